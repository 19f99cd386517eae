#pragma once
// How the feed reads its values: whole numbers and booleans as the feed server writes them.

#include <string>
#include <string_view>

namespace partnerfeed::text {

// Without leading and trailing white space.
std::string Trim(std::string_view s);
// A decimal whole number in the 32-bit range: white space around it and a leading sign are
// allowed, nothing else.
bool ParseInt(std::string_view s, int& out);
// "true" or "false" in any letter case, white space around it allowed.
bool ParseBool(std::string_view s, bool& out);

}  // namespace partnerfeed::text

/*
 * Both parsers trim first and accept only a complete match; on refusal they return false and leave
 * `out` as it was, so a caller's earlier value stands.
 */
#include "partnerfeed/FeedText.h"

#include <cctype>
#include <limits>

namespace partnerfeed::text {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

bool ParseInt(std::string_view s, int& out) {
    const std::string t = Trim(s);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i == t.size())
        return false;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        value = value * 10 + (t[i] - '0');
        // The limit is one above the largest int so that the digits of "-2147483648" get through
        // before the sign is applied. Testing after each digit also keeps a very long number from
        // overflowing `value`.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    // Refuses "2147483648" without a minus, which the loop lets through.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseBool(std::string_view s, bool& out) {
    std::string t = Trim(s);
    // The cast matters for bytes above 127: tolower is undefined for negative char values.
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") {
        out = true;
        return true;
    }
    if (t == "false") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace partnerfeed::text

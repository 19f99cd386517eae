#pragma once
// The consent-region answer: the address of the region query and the rule that reads its
// answer text. The text is searched, not parsed: the ad provider's endpoint has answered in
// more than one shape over the years, and only the one member matters.

#include <string>
#include <string_view>

namespace QorinSDK::Consent {

// The member the answer is read from, with its closing quote and colon (30 characters).
inline constexpr std::string_view kEeaMember = "is_request_in_eea_or_unknown\":";
inline constexpr std::string_view kRegionQueryPath = "/getconfig/pubvendors";

// True when consent must be asked: the member is missing, nothing follows its colon, or what
// follows (after white space) is anything but "false".
bool IsRequestInEeaOrUnknown(std::string_view answerText);

// The region query's address: the kit setting "kit.consent.host" + the query path. Empty
// (with `problem` set) when the host is not an http(s) address, so the query cannot start.
std::string RegionQueryUrl(std::string* problem = nullptr);

}  // namespace QorinSDK::Consent

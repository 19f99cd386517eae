/*
 * Decides from the region answer whether consent is needed and builds the address to ask. Doubt
 * counts as yes: an unreadable answer leads to asking the user.
 */
#include "kit/consent/ConsentRegion.h"

#include "kit/config/KitSettings.h"
#include "platform/services/Http.h"

namespace QorinSDK::Consent {

bool IsRequestInEeaOrUnknown(std::string_view text) {
    const size_t at = text.find(kEeaMember);
    if (at == std::string_view::npos)
        return true;
    std::string_view rest = text.substr(at + kEeaMember.size());
    if (rest.empty())
        return true;
    const size_t start = rest.find_first_not_of(" \t\r\n\v\f");
    rest = start == std::string_view::npos ? std::string_view{} : rest.substr(start);
    // A prefix test, since more JSON usually follows: " false}" gives false, while "true}" or a
    // quoted "false" gives true.
    return !rest.starts_with("false");
}

std::string RegionQueryUrl(std::string* problem) {
    std::string host = Config::KitString("kit.consent.host");
    // The path brings its own slash, so trailing ones are removed; a host made of slashes alone
    // becomes empty and is reported as not configured.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    const std::string url = host + std::string(kRegionQueryPath);
    // The host comes from settings a user can edit: only a web address may be asked, never a
    // local file.
    if (host.empty() || !engine::Http::IsWebAddress(url)) {
        if (problem)
            *problem = host.empty() ? "no consent host configured (kit.consent.host)"
                                    : "the consent host \"" + host + "\" is not an http(s) address";
        return {};
    }
    return url;
}

}  // namespace QorinSDK::Consent

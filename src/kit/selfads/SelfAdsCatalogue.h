#pragma once
// Reading the cross-promotion catalogue document (shipped, stored and remote copies share the
// format): the games under GamesConfig/Games in document order, and GamesConfig/Version.
// Failures are CatalogueError exceptions carrying the type name the kit reports; they never
// leave the catalogue manager.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kit/selfads/SelfAd.h"

namespace QorinSDK::SelfAds {

struct CatalogueError : std::runtime_error {
    CatalogueError(std::string type, const std::string& message)
        : std::runtime_error(message), fullType(std::move(type)) {}
    std::string fullType;  // "System.Xml.XmlException", "System.FormatException", ...
    std::string shortType() const {
        const auto dot = fullType.rfind('.');
        return dot == std::string::npos ? fullType : fullType.substr(dot + 1);
    }
};

// Hands each game to `add` in document order; throws CatalogueError at the first fault (games
// before it have been handed over already).
void ParseCatalogueGames(std::string_view xml, const std::function<void(SelfAdPtr)>& add);
// The document's version; throws CatalogueError when it is not XML or has no integer version.
int ParseCatalogueVersion(std::string_view xml);

// Number readers with the rules of the catalogue: surrounding white space allowed, the whole
// text must be the number, and weights must be finite.
float ParseWeight(std::string_view text);
int ParseVersion(std::string_view text);

}  // namespace QorinSDK::SelfAds

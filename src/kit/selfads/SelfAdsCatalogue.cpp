/*
 * Turns catalogue XML into SelfAd objects and a version number. Both document readers parse
 * through Load, pick their node by path and pass number texts to ParseWeight or ParseVersion. Each
 * failure detected here becomes a CatalogueError whose type name the manager forwards to
 * analytics, so callers need a single catch. Weight slices and the remote flag are not set here;
 * the manager's add callbacks do that.
 */
#include "kit/selfads/SelfAdsCatalogue.h"

#include <charconv>
#include <cmath>

#include "platform/services/XmlDocument.h"

namespace QorinSDK::SelfAds {

namespace {
// Returns a view into the caller's text, so the result must not outlive it. Text of white space
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

engine::XmlDocument Load(std::string_view xml) {
    auto doc = engine::XmlDocument::Parse(xml);
    if (!doc.ok())
        throw CatalogueError("System.Xml.XmlException", doc.error());
    return doc;
}

const char* kFormatMessage = "Input string was not in a correct format.";
}  // namespace

float ParseWeight(std::string_view text) {
    std::string_view t = Trim(text);
    // from_chars doesn't accept a leading plus, so it is removed first: "+2.5" reads as 2.5.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "1.5x". It also accepts "inf" and "nan", which isfinite rejects because they would spoil the
    // running weight sums.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw CatalogueError("System.FormatException",
                             std::string(kFormatMessage) + " Weight: '" + std::string(text) + "'");
    return value;
}

int ParseVersion(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Tested before the format check so that 3000000000 is reported as an overflow and not as bad
    // format.
    if (ec == std::errc::result_out_of_range)
        throw CatalogueError("System.OverflowException",
                             "Value was either too large or too small for an Int32.");
    // "1.2" fails here: the integer reader takes 1 and stops at the dot.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw CatalogueError("System.FormatException", kFormatMessage);
    return value;
}

void ParseCatalogueGames(std::string_view xml, const std::function<void(SelfAdPtr)>& add) {
    const engine::XmlDocument doc = Load(xml);
    const engine::XmlNode games = doc.select("GamesConfig/Games");
    if (!games)
        throw CatalogueError("System.NullReferenceException",
                             "The catalogue has no GamesConfig/Games element.");
    // Child element names under Games are not checked. A field that is absent keeps the SelfAd
    // default, so a game without Weight has weight 0 and gets an empty slice.
    for (const engine::XmlNode& game : games.children()) {
        auto ad = std::make_shared<SelfAd>();
        for (const engine::XmlNode& field : game.children()) {
            const std::string name = field.name();
            // Names match exactly, including the spelling "Pacakge" used by the documents. Unknown
            // fields are ignored, and a repeated field overwrites the earlier one.
            if (name == "Name")
                ad->Name(field.innerText());
            else if (name == "Pacakge")
                ad->Pacakge(field.innerText());
            else if (name == "Icon")
                ad->Icon(field.innerText());
            else if (name == "IconURL")
                ad->IconURL(field.innerText());
            else if (name == "Image")
                ad->Image(field.innerText());
            else if (name == "ImageURL")
                ad->ImageURL(field.innerText());
            else if (name == "Weight")
                ad->Weight(ParseWeight(field.innerText()));
        }
        add(std::move(ad));
    }
}

int ParseCatalogueVersion(std::string_view xml) {
    const engine::XmlDocument doc = Load(xml);
    const engine::XmlNode version = doc.select("GamesConfig/Version");
    if (!version)
        throw CatalogueError("System.NullReferenceException",
                             "The catalogue has no GamesConfig/Version element.");
    return ParseVersion(version.innerText());
}

}  // namespace QorinSDK::SelfAds

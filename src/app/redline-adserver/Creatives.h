#pragma once
// The creatives redline-adserver hands out: a headline, a click-through address and a picture
// it draws itself, in two shapes (a 320x50 strip for banners, a 480x320 card for full-screen
// ads).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace adserver {

struct Creative {
    std::string id;                                 // "night-run"
    std::string headline;                           // "Night Run: the city after dark"
    std::string click;                              // https address of the promoted page
    std::uint32_t top = 0, bottom = 0, accent = 0;  // 0xRRGGBB
};

enum class CreativeShape { Strip, Card };

const std::vector<Creative>& Creatives();
// The picture's name as it appears in /creative/<name>.png: "<id>-strip" or "<id>-card".
std::string CreativePictureName(const Creative& creative, CreativeShape shape);
// The PNG bytes of a picture name; empty when the name is not one of ours.
const std::vector<std::uint8_t>& CreativePicture(std::string_view name);

}  // namespace adserver

#pragma once
// The cross-promotion pictures shipped with the game, drawn in code: an icon and a large
// picture per promoted game of the shipped catalogue, and the three default pictures.

#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace content {

struct PromotedGameArt {
    std::string icon;  // resource name below "SelfAds/Image/"
    std::string image;
    unsigned colorA;  // 0xRRGGBB
    unsigned colorB;
    int motif;  // which pattern is drawn over the gradient
};

// The art of the shipped catalogue's games.
const std::vector<PromotedGameArt>& PromotedGames();
engine::TexturePtr DrawPromoPicture(int width, int height, const PromotedGameArt& art);
// Registers every picture as a texture resource "SelfAds/Image/<name>". With drawing off
// (headless runs, where nobody sees them) each is a single pixel of the game's colour.
void RegisterSelfAdsPictures();
// Whether RegisterSelfAdsPictures draws the art (on by default).
void DrawPictures(bool draw);
bool DrawPictures();

}  // namespace content

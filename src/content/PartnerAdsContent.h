#pragma once
// The partner-ads layer of the legacy feed: its kept object and its two default pictures.

#include "platform/render/Texture.h"

namespace content {

// The default partner picture (a "more games" tile) and the close button, drawn in code.
engine::TexturePtr DrawPartnerDefaultPicture(int size);
engine::TexturePtr DrawPartnerClosePicture(int width, int height);
// Creates the partner-ads object (kept across scene loads) unless one exists already.
void BuildPartnerAds();

}  // namespace content

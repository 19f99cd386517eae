#pragma once
// Pictures of the menu scene, drawn in code once per process: coin and ticket icons, the lock
// and the claimed mark, the bonus prizes and the map previews.

#include "platform/render/Texture.h"

namespace content::pictures {

engine::TexturePtr Coin();
engine::TexturePtr Ticket();
engine::TexturePtr Lock();
engine::TexturePtr Claimed();
// Prize `i` of the bonus strip (0 .. kPrizes - 1): coins, tickets, a gift, a star, a trophy
// and a fuel can, each on its own colour.
inline constexpr int kPrizes = 6;
engine::TexturePtr Prize(int i);
// The preview of map `id` (0 .. 2): a road running into the distance in the map's colours.
engine::TexturePtr MapPreview(int id);
// The main menu's backdrop: a highway running into a dusk sky.
engine::TexturePtr MenuBackdrop();

}  // namespace content::pictures

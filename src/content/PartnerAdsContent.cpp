/*
 * Paints two default partner pictures pixel by pixel and sets up the object that carries the
 * partner-ads components. Both painters turn pixel centres into u and v in 0..1, work out a
 * coverage that fades over about 1.5 pixels, and let Put store it as alpha. BuildPartnerAds stops
 * early if a LoadLevelUnDestroyWLT exists, so the pictures are painted just for a new object.
 */
#include "content/PartnerAdsContent.h"

#include <algorithm>
#include <cmath>

#include "partnerfeed/LoadLevelUnDestroyWLT.h"
#include "partnerfeed/WLTAds.h"
#include "partnerfeed/WLTCheck.h"
#include "platform/core/GameObject.h"

namespace content {

namespace {
// Pixels lie row by row, four bytes each. Clamping first keeps the cast within a byte, and the
// fraction is cut, so 0.5 is stored as 127. x and y are not checked and must lie inside the
// texture.
void Put(engine::Texture& t, int x, int y, float r, float g, float b, float a) {
    std::uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255);
    p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
    p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255);
    p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
}

// Coverage of a rounded square (u, v in 0..1), soft over `edge`.
float RoundedSquare(float u, float v, float radius, float edge) {
    // dx and dy are the distances beyond the inner square on which the corner circles are centred.
    // d is negative inside the outline and 0 on it, where coverage is 0.5.
    const float dx = std::max(std::abs(u - 0.5f) - (0.5f - radius), 0.0f);
    const float dy = std::max(std::abs(v - 0.5f) - (0.5f - radius), 0.0f);
    const float d = std::sqrt(dx * dx + dy * dy) - radius;
    return std::clamp(0.5f - d / edge, 0.0f, 1.0f);
}
}  // namespace

engine::TexturePtr DrawPartnerDefaultPicture(int size) {
    auto tex = std::make_shared<engine::Texture>(size, size);
    tex->name = "PartnerDefault";
    const float edge = 1.5f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float cover = RoundedSquare(u, v, 0.18f, edge);
            // A warm gradient with a play triangle: "another game".
            float r = 0.95f - 0.35f * v, g = 0.45f - 0.25f * v, b = 0.15f + 0.2f * v;
            // tx runs from 0 at u = 0.36 to 1 at u = 0.72 while the allowed |ty| shrinks from 1 to
            // 0: an upright left edge with its tip on the right.
            const float tx = (u - 0.36f) / 0.36f, ty = (v - 0.5f) / 0.3f;
            if (tx >= 0 && tx <= 1 && std::abs(ty) <= 1 - tx)
                r = g = b = 1.0f;
            Put(*tex, x, y, r, g, b, cover);
        }
    }
    return tex;
}

engine::TexturePtr DrawPartnerClosePicture(int width, int height) {
    auto tex = std::make_shared<engine::Texture>(width, height);
    tex->name = "PartnerClose";
    const float edge = 1.5f / static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
            const float du = u - 0.5f, dv = v - 0.5f;
            const float disc =
                std::clamp(0.5f - (std::sqrt(du * du + dv * dv) - 0.44f) / edge, 0.0f, 1.0f);
            // A white cross on a dark disc.
            const float a1 = std::abs(du - dv) / std::sqrt(2.0f);
            // a1 and a2 are the distances from the two diagonals; the limits on du and dv cut the
            // arms off inside the disc.
            const float a2 = std::abs(du + dv) / std::sqrt(2.0f);
            const bool inCross =
                (a1 < 0.06f || a2 < 0.06f) && std::abs(du) < 0.22f && std::abs(dv) < 0.22f;
            const float c = inCross ? 1.0f : 0.12f;
            Put(*tex, x, y, c, c, c, disc * (inCross ? 1.0f : 0.85f));
        }
    }
    return tex;
}

void BuildPartnerAds() {
    if (LoadLevelUnDestroyWLT::Exists())
        return;
    engine::GameObject* go = engine::GameObject::Create("WLTAds");
    go->AddComponent<LoadLevelUnDestroyWLT>();
    go->AddComponent<WLTCheck>();
    auto* ads = go->AddComponent<WLTAds>();
    ads->gameImg = DrawPartnerDefaultPicture(240);
    ads->gameClose = DrawPartnerClosePicture(90, 92);
}

}  // namespace content

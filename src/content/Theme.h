#pragma once
// The game's one visual language: the palette, corner radii, font sizes, spacing and the
// pressed and disabled looks every screen of the menu and the race uses. All sizes are canvas
// units of the 1280x720 reference layout.

#include "platform/math/Vector.h"

namespace content::theme {

using engine::Color;

// Palette.
inline const Color kBackdrop{0.07f, 0.08f, 0.11f, 1};    // opaque screen background
inline const Color kDim{0, 0, 0, 0.72f};                 // behind modal windows
inline const Color kWindow{0.13f, 0.14f, 0.18f, 0.97f};  // windows and cards
inline const Color kCard{0.19f, 0.21f, 0.26f, 1};        // tiles inside windows
inline const Color kAccent{0.95f, 0.36f, 0.13f, 1};      // main actions, highlights
inline const Color kSecondary{0.27f, 0.31f, 0.39f, 1};   // other buttons
inline const Color kPositive{0.2f, 0.66f, 0.32f, 1};     // claim, buy, apply, "in a gate"
inline const Color kDanger{0.78f, 0.12f, 0.12f, 1};      // crash
inline const Color kGold{1.0f, 0.8f, 0.2f, 1};           // coins
inline const Color kBoost{0.25f, 0.62f, 1.0f, 1};        // boost tank and flame
inline const Color kText{0.95f, 0.95f, 0.97f, 1};
inline const Color kMuted{0.66f, 0.69f, 0.75f, 1};
inline const Color kHudPlate{0.05f, 0.06f, 0.09f, 0.62f};   // behind race read-outs
inline const Color kHudControl{0.08f, 0.09f, 0.13f, 0.5f};  // race controls' faces

// Button state tints (the renderer multiplies the face by them).
inline const Color kPressedTint{0.7f, 0.7f, 0.7f, 1};
inline const Color kDisabledTint{0.55f, 0.55f, 0.55f, 0.45f};

// Corner radii.
inline constexpr float kRadius = 10;        // buttons, plates
inline constexpr float kWindowRadius = 16;  // windows
inline constexpr float kRoundRadius = 999;  // pills and discs (held to half the short side)

// Font sizes.
inline constexpr int kFontCaption = 18;
inline constexpr int kFontBody = 24;
inline constexpr int kFontValue = 28;
inline constexpr int kFontTitle = 32;
inline constexpr int kFontBig = 44;

// Spacing.
inline constexpr float kGap = 16;        // between neighbouring controls
inline constexpr float kMargin = 20;     // from the screen edge
inline constexpr float kBarHeight = 56;  // top-bar controls

}  // namespace content::theme

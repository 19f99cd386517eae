#pragma once
// The look of the menu scene's interface: one palette, one button style with pressed and
// disabled tints, framed windows and labels, so every screen reads the same way. All sizes are
// canvas units of the 1280x720 reference layout.

#include <string>

#include "platform/ui/UIFactory.h"

namespace content::garageui {

using engine::Color;
using engine::Vector2;
using engine::ui::Placement;

inline const Color kBackdrop{0.07f, 0.08f, 0.11f, 1};    // opaque screen background
inline const Color kDim{0, 0, 0, 0.72f};                 // behind modal windows
inline const Color kWindow{0.13f, 0.14f, 0.18f, 0.97f};  // windows and cards
inline const Color kCard{0.19f, 0.21f, 0.26f, 1};        // tiles inside windows
inline const Color kAccent{0.95f, 0.36f, 0.13f, 1};      // main actions
inline const Color kSecondary{0.27f, 0.31f, 0.39f, 1};   // other buttons
inline const Color kPositive{0.2f, 0.66f, 0.32f, 1};     // claim, buy, apply
inline const Color kGold{1.0f, 0.8f, 0.2f, 1};           // coins
inline const Color kText{0.95f, 0.95f, 0.97f, 1};
inline const Color kMuted{0.66f, 0.69f, 0.75f, 1};

inline constexpr float kGap = 16;        // between neighbouring controls
inline constexpr float kMargin = 20;     // from the screen edge
inline constexpr float kBarHeight = 56;  // top-bar controls

// Anchored at a point of the parent with the pivot at the same point.
inline Placement At(Vector2 anchor, Vector2 offset, Vector2 size) {
    return Placement::At(anchor, offset, size);
}

// A root canvas of the game's interface: the whole 1280x720 reference layout is shown on any
// screen (4:3, 21:9, portrait), scaled to fit, with the extra room around it.
engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder);

engine::Text* Label(const std::string& name, engine::Transform& parent, const Placement& at,
                    const std::string& text, int fontSize = 24, Color color = kText,
                    bool bold = false);
// A button: coloured face, white caption, darker when pressed, faded when disabled.
engine::Button* MakeButton(const std::string& name, engine::Transform& parent, const Placement& at,
                           const std::string& caption, Color face = kSecondary, int fontSize = 24);
// A full-screen blocker that keeps the pointer from what lies under a screen or a window.
engine::Image* Blocker(const std::string& name, engine::Transform& parent, Color color);
// A framed window with a title along its top.
engine::Image* Window(const std::string& name, engine::Transform& parent, const Placement& at,
                      const std::string& title);
// A plain element that only groups its children.
engine::GameObject* Group(const std::string& name, engine::Transform& parent, const Placement& at);
// A coin or ticket read-out: icon and number on a dark plate; returns the number's label.
engine::Text* Counter(const std::string& plateName, const std::string& textName,
                      engine::Transform& parent, const Placement& at, bool tickets);

// Gives every button below `root` that still has the toolkit's plain white face the game's
// button look (the race scenes' panels, built with the toolkit's defaults).
void StyleButtons(engine::Transform& root);

}  // namespace content::garageui

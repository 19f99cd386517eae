#pragma once
// The building blocks of every screen's interface in the game's look (Theme.h): labels,
// buttons with pressed and disabled tints, framed windows, counters. All sizes are canvas units
// of the 1280x720 reference layout.

#include <string>

#include "content/Theme.h"
#include "platform/ui/UIFactory.h"

namespace content::garageui {

using engine::Color;
using engine::Vector2;
using engine::ui::Placement;

using namespace content::theme;  // the palette, radii, font sizes and spacing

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

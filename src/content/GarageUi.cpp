/*
 * Wraps the toolkit's factory calls and applies the theme's colours and radii on top, so screens
 * built from these helpers look alike. Label is the common base for button captions, window titles
 * and counter numbers. StyleButtons works the other way round: it restyles buttons that already
 * exist, and finds their captions by the child name "Text" that MakeButton also uses.
 */
#include "content/GarageUi.h"

#include "content/GaragePictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content::garageui {

// Expand fits the layout by its tighter side: on a 1024x768 screen the scale is 0.8, the layout
// takes 1024x576 and 192 pixels of height are spare.
engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder) {
    engine::Canvas* canvas = engine::ui::CreateCanvas(name, sortingOrder);
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    return canvas;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const Placement& at,
                    const std::string& text, int fontSize, Color color, bool bold) {
    engine::Text* label = engine::ui::CreateText(name, parent, at, text, fontSize);
    label->color = color;
    label->bold = bold;
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::Transform& parent, const Placement& at,
                           const std::string& caption, Color face, int fontSize) {
    engine::Button* button = engine::ui::CreateButton(name, parent, at);
    auto* image = button->GetComponent<engine::Image>();
    image->color = face;
    image->cornerRadius = kRadius;
    button->colors.pressedColor = kPressedTint;
    button->colors.disabledColor = kDisabledTint;
    // An empty caption creates no "Text" child at all, which leaves room for a caller's own label
    // or icon.
    if (!caption.empty()) {
        engine::Text* text = Label("Text", button->transform(), Placement::Stretch(4), caption,
                                   fontSize, kText, true);
        // The caption stretches over the face, so it is left out of pointer hits and the face
        // receives them.
        text->raycastTarget = false;
    }
    return button;
}

engine::Image* Blocker(const std::string& name, engine::Transform& parent, Color color) {
    return engine::ui::CreateImage(name, parent, Placement::Stretch(), nullptr, color);
}

engine::Image* Window(const std::string& name, engine::Transform& parent, const Placement& at,
                      const std::string& title) {
    engine::Image* window = engine::ui::CreateImage(name, parent, at, nullptr, kWindow);
    window->cornerRadius = kWindowRadius;
    // The accent strip is shortened by one corner radius at each end, which keeps it clear of the
    // frame's rounded corners.
    engine::Image* header = engine::ui::CreateImage(
        "Header", window->transform(), At({0.5f, 1}, {0, -4}, {at.size.x - 2 * kWindowRadius, 5}),
        nullptr, kAccent);
    header->raycastTarget = false;
    header->cornerRadius = kRoundRadius;
    // The title is 150 narrower than the window, 75 on each side when centred. A 48 wide close
    // button set 12 in from the corner needs 60 of that.
    if (!title.empty())
        Label("Title", window->transform(), At({0.5f, 1}, {0, -18}, {at.size.x - 150, 44}), title,
              32, kText, true);
    return window;
}

engine::GameObject* Group(const std::string& name, engine::Transform& parent, const Placement& at) {
    return &engine::ui::CreateElement(name, parent, at)->gameObject();
}

engine::Text* Counter(const std::string& plateName, const std::string& textName,
                      engine::Transform& parent, const Placement& at, bool tickets) {
    engine::Image* plate =
        engine::ui::CreateImage(plateName, parent, at, nullptr, {0, 0, 0, 0.55f});
    plate->cornerRadius = kRadius;
    // The icon is a square with 8 free above and below. On a 170x48 plate it is 32 wide and spans
    // x 8 to 40; the number gets 170 - 32 - 32 = 106 and spans 52 to 158, leaving gaps of 12.
    const float icon = at.size.y - 16;
    engine::ui::CreateImage("Icon", plate->transform(), At({0, 0.5f}, {8, 0}, {icon, icon}),
                            tickets ? pictures::Ticket() : pictures::Coin())
        ->raycastTarget = false;
    engine::Text* number = Label(textName, plate->transform(),
                                 At({1, 0.5f}, {-12, 0}, {at.size.x - icon - 32, at.size.y}), "0",
                                 26, tickets ? kText : kGold, true);
    // Right alignment holds the last digit in place while the number grows to the left.
    number->alignment = engine::Text::Align::MiddleRight;
    return number;
}

void StyleButtons(engine::Transform& root) {
    for (engine::Button* button : root.gameObject().GetComponentsInChildren<engine::Button>(true)) {
        auto* face = button->GetComponent<engine::Image>();
        // A face with a sprite or any colour but plain white was styled on purpose and is left
        // alone, captions included.
        if (!face || face->sprite || !(face->color == Color::white()))
            continue;
        face->color = kSecondary;
        face->cornerRadius = kRadius;
        button->colors.pressedColor = kPressedTint;
        button->colors.disabledColor = kDisabledTint;
        if (engine::Transform* caption = button->transform().Find("Text"))
            if (auto* text = caption->gameObject().GetComponent<engine::Text>()) {
                text->color = kText;
                text->bold = true;
            }
    }
}

}  // namespace content::garageui

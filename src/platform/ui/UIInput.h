#pragma once
// Pointer routing for the interface toolkit. The desktop layer (mouse and touch), tests and the
// automation runner feed pointer events here in screen pixels (y up from the bottom); each
// event is delivered at once to the PointerHandler found from the top-most graphic under the
// pointer: higher canvas sorting order first, then within a canvas whatever draws later (later
// siblings, children over their parents). Only graphics with raycastTarget count; the handler
// objects are the nearest one with an active handler, on the hit object or above it; every active
// handler on that object hears the event (a button and a press listener on one pedal).
//
// Each pointer id is a finger: several can be down at once (a pedal and the steering wheel).
// A press goes to the handler under the pointer; moves past the drag threshold send drags to
// that same handler; the release sends up to it, a click only when the pointer is released over
// the same handler, and an exit (the finger leaves the screen). Hover changes send enter/exit.

#include <string_view>

#include "platform/math/Vector.h"
#include "platform/ui/UI.h"

namespace engine {

class UIInput {
  public:
    // Pointer id the automation helpers below press with, so they never disturb a held finger.
    static constexpr int kAutomationPointerId = 1000;
    // How many pointers can be tracked at once; further ids are ignored.
    static constexpr int kMaxPointers = 16;

    static void PointerDown(Vector2 screenPos, int pointerId = 0);
    static void PointerMove(Vector2 screenPos, int pointerId = 0);
    static void PointerUp(Vector2 screenPos, int pointerId = 0);
    // Lifts a finger without a click (the window lost focus, the touch was cancelled).
    static void CancelPointer(int pointerId);
    static void CancelAll();

    static bool IsPointerDown(int pointerId);
    static int pointersDown();

    // Distance in pixels a pressed pointer must move before drags are sent.
    static float dragThreshold();
    static void dragThreshold(float pixels);

    // The top-most raycast graphic under a screen point, and the handler it routes to.
    static Graphic* RaycastTop(Vector2 screenPos);
    // The object whose handlers an event at that point reaches (all of them hear it).
    static GameObject* HandlerObjectAt(Vector2 screenPos);
    static PointerHandler* HandlerAt(Vector2 screenPos);
    static bool IsPointerOverUI(Vector2 screenPos) { return RaycastTop(screenPos) != nullptr; }

    // Automation: the handler on an active object of that name that a player would reach by
    // touching the centre of the object's rectangle; a covered one, or one whose button or
    // drop-down is not interactable, is not found.
    static PointerHandler* FindClickable(std::string_view objectName);
    // The same test for one object: its handler when the object is shown, uncovered at its
    // centre and interactable, else null.
    static PointerHandler* ClickableOn(const GameObject& go);
    // Presses and releases at that centre; false when nothing of that name can be clicked.
    static bool Click(std::string_view objectName);
    static bool Click(const GameObject& go);
    // Holds a pointer down at that centre (release with PointerUp at the same id).
    static bool PressOn(std::string_view objectName, int pointerId);
    static Vector2 CenterOf(const PointerHandler& handler);
};

}  // namespace engine

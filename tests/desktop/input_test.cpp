// Window events into the engine: the mouse as the interface's finger (y flipped to the
// engine's bottom-up screen), keys by physical position, focus loss releasing everything.

#include <SDL.h>
#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIFactory.h"

namespace desktoptest {
namespace {

using namespace engine;

// Pushes synthetic SDL events onto SDL's queue and checks what the engine's input state and
// buttons make of them. The two static helpers build mouse and key events, which have no effect
// until DrawFrame() or frontend_->PumpEvents() takes them off the queue. The tests therefore push
// first, pump next and check last. The quit test looks at what PumpEvents() returns, not at input
// state.
class InputTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns from that function alone, so it is
        // checked again here before a window is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenFrontend(640, 360);
    }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // The key symbol is not filled in, so a match has to come from the scancode, which stands
        // for a place on the keyboard.
        e.key.keysym.scancode = code;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};

TEST_F(InputTest, AMouseClickReachesTheButtonUnderIt) {
    Canvas* canvas = ui::CreateCanvas("Menu");
    // Two buttons, top half and bottom half of the window: the click must pick by y.
    Button* top = ui::CreateButton("Top", canvas->transform(),
                                   ui::Placement::At({0.5f, 1}, {0, 0}, {1280, 360}), "TOP");
    Button* bottom = ui::CreateButton("Bottom", canvas->transform(),
                                      ui::Placement::At({0.5f, 0}, {0, 0}, {1280, 360}), "BOTTOM");
    int topClicks = 0, bottomClicks = 0;
    top->onClick.AddListener([&] { ++topClicks; });
    bottom->onClick.AddListener([&] { ++bottomClicks; });
    DrawFrame();
    // At canvas scale 0.5 a button is 640x180 pixels, so y 60 lies in the top one. The engine sees
    // 360 - 60 = 300; an unflipped 60 would hit the bottom button.
    Mouse(SDL_MOUSEMOTION, 320, 60);  // window y 60 is near the top
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 60);
    DrawFrame();
    EXPECT_TRUE(top->pressed());
    Mouse(SDL_MOUSEBUTTONUP, 320, 60);
    DrawFrame();
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    EXPECT_NEAR(Input::mousePosition().y, 300, 1) << "engine y counts up from the bottom";
}

TEST_F(InputTest, KeysArriveByPhysicalPositionAndFocusLossReleasesThem) {
    struct Case {
        SDL_Scancode code;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_W, KeyCode::W},         {SDL_SCANCODE_UP, KeyCode::Up},
                 {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                 {SDL_SCANCODE_H, KeyCode::H},         {SDL_SCANCODE_C, KeyCode::C},
                 {SDL_SCANCODE_1, KeyCode::Alpha1},    {SDL_SCANCODE_0, KeyCode::Alpha0}};
    for (const Case& c : cases) {
        Key(c.code, true);
        frontend_->PumpEvents();
        EXPECT_TRUE(Input::GetKey(c.key)) << Input::KeyName(c.key);
        Key(c.code, false);
        frontend_->PumpEvents();
        EXPECT_FALSE(Input::GetKey(c.key)) << Input::KeyName(c.key);
    }
    Key(SDL_SCANCODE_A, true);
    frontend_->PumpEvents();
    // If A were not held here, the last check would pass for nothing. No key-up is pushed, so the
    // focus event alone has to release it.
    ASSERT_TRUE(Input::GetKey(KeyCode::A));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    frontend_->PumpEvents();
    EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "a key let go while away must not stay held";
}

TEST_F(InputTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(frontend_->PumpEvents());
}

}  // namespace
}  // namespace desktoptest

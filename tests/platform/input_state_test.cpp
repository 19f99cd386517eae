// Keyboard, controller and acceleration state: edges last one frame of updates, names map to
// keys, and tilt is emulated from the stick or arrow keys when no sensor reports.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"

using namespace engine;

namespace {

// Sets the shared input state by hand, as a window layer would, and reads it back through the
// queries that game code uses. An engine tick, or the input layer's own EndFrame, separates one
// frame from the next and drops the press and release edges, so the order of setters and frame
// steps decides what each test sees. The state outlives a single test, so the fixture resets the
// engine before and after each one, which clears the input too.
constexpr double kFrame = 1.0 / 60;

struct KeySample {
    bool held, down, up;
    // Lets a whole run of frames be compared as one vector.
    bool operator==(const KeySample&) const = default;
};

// Reads one key in every Update, as game code does.
class KeyWatcher : public Component {
  public:
    explicit KeyWatcher(KeyCode k) : key(k) {}
    KeyCode key;
    std::vector<KeySample> seen;
    // Runs inside Tick, before the edges are dropped, so a key set between two ticks shows its
    // edge in the next sample.
    void Update() override {
        seen.push_back({Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)});
    }
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(InputTest, DownAndUpLastOneFrameHeldLastsUntilRelease) {
    auto* w = GameObject::Create("w")->AddComponent<KeyWatcher>(KeyCode::Space);
    Engine::Get().Tick(kFrame);
    Input::SetKey(KeyCode::Space, true);
    Engine::Get().Tick(kFrame);
    Engine::Get().Tick(kFrame);
    Input::SetKey(KeyCode::Space, false);
    Engine::Get().Tick(kFrame);
    Engine::Get().Tick(kFrame);
    // A tap that starts and ends between two frames still shows both edges once.
    Input::SetKey(KeyCode::Space, true);
    // Held is already false when the frame runs, yet both edges must show: they are kept apart
    // from the held state, or a quick tap would be lost.
    Input::SetKey(KeyCode::Space, false);
    Engine::Get().Tick(kFrame);
    EXPECT_EQ(w->seen, (std::vector<KeySample>{{false, false, false},
                                               {true, true, false},
                                               {true, false, false},
                                               {false, false, true},
                                               {false, false, false},
                                               {false, true, true}}));
}

// The idle answer agrees with reading every key and pad button one by one, whatever was
// pressed, let go, released together or disconnected, in this frame or an earlier one.
TEST_F(InputTest, IdleMeansNoKeyOrButtonReadsDown) {
    // The slow reference answer: it asks for held, down and up of each key and button, so an edge
    // alone is enough to count as not idle.
    auto everyOneReadsUp = [] {
        for (size_t k = 0; k < size_t(KeyCode::Count); ++k)
            if (Input::GetKey(KeyCode(k)) || Input::GetKeyDown(KeyCode(k)) ||
                Input::GetKeyUp(KeyCode(k)))
                return false;
        for (size_t b = 0; b < size_t(GamepadButton::Count); ++b)
            if (Input::GetButton(GamepadButton(b)) || Input::GetButtonDown(GamepadButton(b)) ||
                Input::GetButtonUp(GamepadButton(b)))
                return false;
        return true;
    };
    // The steps a case is built from. Mouse is among them because a held mouse button must not
    // affect the idle answer, which covers keys and pad buttons only.
    enum class Do { KeyDown, KeyUp, PadDown, PadUp, EndFrame, ReleaseAll, Unplug, Plug, Mouse };
    struct Case {
        const char* label;
        std::vector<Do> steps;
    };
    // For "a tap, a frame on", the press makes the state busy, the release keeps it busy through
    // its edges, and only EndFrame makes it idle again.
    const Case cases[] = {
        {"nothing", {}},
        {"a key pressed", {Do::KeyDown}},
        {"held on", {Do::KeyDown, Do::EndFrame}},
        {"let go", {Do::KeyDown, Do::EndFrame, Do::KeyUp}},
        {"let go a frame ago", {Do::KeyDown, Do::EndFrame, Do::KeyUp, Do::EndFrame}},
        {"a tap within a frame", {Do::KeyDown, Do::KeyUp}},
        {"a tap, a frame on", {Do::KeyDown, Do::KeyUp, Do::EndFrame}},
        {"pressed twice", {Do::KeyDown, Do::KeyDown, Do::EndFrame}},
        {"released unpressed", {Do::KeyUp, Do::EndFrame, Do::KeyUp}},
        {"a pad button", {Do::Plug, Do::PadDown, Do::EndFrame}},
        {"a pad button let go", {Do::Plug, Do::PadDown, Do::EndFrame, Do::PadUp, Do::EndFrame}},
        {"unplugged holding", {Do::Plug, Do::PadDown, Do::EndFrame, Do::Unplug}},
        {"unplugged, a frame on", {Do::Plug, Do::PadDown, Do::EndFrame, Do::Unplug, Do::EndFrame}},
        {"all released", {Do::KeyDown, Do::PadDown, Do::EndFrame, Do::ReleaseAll}},
        {"all released, a frame on",
         {Do::KeyDown, Do::PadDown, Do::EndFrame, Do::ReleaseAll, Do::EndFrame}},
        {"only the mouse", {Do::Mouse, Do::EndFrame}},
    };
    for (const Case& c : cases) {
        // Each case starts from a clean state, so a key or pad left over from the previous one
        // cannot change its answer.
        Input::detail::Reset();
        for (Do d : c.steps) {
            switch (d) {
                case Do::KeyDown:
                    Input::SetKey(KeyCode::Left, true);
                    break;
                case Do::KeyUp:
                    Input::SetKey(KeyCode::Left, false);
                    break;
                case Do::PadDown:
                    Input::SetButton(GamepadButton::South, true);
                    break;
                case Do::PadUp:
                    Input::SetButton(GamepadButton::South, false);
                    break;
                case Do::EndFrame:
                    // Moves only the input state on, without running a whole engine tick.
                    Input::detail::EndFrame();
                    break;
                case Do::ReleaseAll:
                    Input::ReleaseAll();
                    break;
                case Do::Unplug:
                    Input::SetGamepadConnected(false);
                    break;
                case Do::Plug:
                    Input::SetGamepadConnected(true);
                    break;
                case Do::Mouse:
                    Input::SetMouseButton(0, true);
                    break;
            }
            // Compared after each step and not just at the end, so an answer that is wrong only
            // for a while is caught too.
            EXPECT_EQ(Input::keysAndButtonsIdle(), everyOneReadsUp()) << c.label;
        }
        // Covers the case without steps, where the loop above checks nothing.
        EXPECT_EQ(Input::keysAndButtonsIdle(), everyOneReadsUp()) << c.label;
    }
    Input::detail::Reset();
}

TEST_F(InputTest, RepeatedPressWhileHeldIsNotANewEdge) {
    Input::SetKey(KeyCode::Left, true);
    // Drops the edge of the first press, so an edge seen afterwards could come only from the
    // repeat.
    Engine::Get().Tick(kFrame);
    Input::SetKey(KeyCode::Left, true);  // key repeat from the window layer
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Left));
    EXPECT_TRUE(Input::GetKey(KeyCode::Left));
}

TEST_F(InputTest, KeyNames) {
    struct Case {
        const char* name;
        KeyCode key;
    } cases[] = {
        {"Left", KeyCode::Left},    {"left", KeyCode::Left},     {"A", KeyCode::A},
        {"Space", KeyCode::Space},  {"Escape", KeyCode::Escape}, {"Esc", KeyCode::Escape},
        {"F11", KeyCode::F11},      {"1", KeyCode::Alpha1},      {"Alpha1", KeyCode::Alpha1},
        {"Enter", KeyCode::Return}, {"", KeyCode::None},         {"Turbo", KeyCode::None}};
    // Case does not matter, some keys have several names, and an empty or unknown name gives None.
    for (const auto& c : cases)
        EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(Input::KeyName(KeyCode::F11), "F11");
    EXPECT_EQ(Input::KeyFromName(Input::KeyName(KeyCode::RightShift)), KeyCode::RightShift);

    // Setting by name reports whether the name is known. An unknown one presses nothing, and "h"
    // and "H" are the same key.
    EXPECT_TRUE(Input::SetKey("h", true));
    EXPECT_TRUE(Input::GetKey("H"));
    EXPECT_FALSE(Input::SetKey("Turbo", true));
    EXPECT_FALSE(Input::GetKey("Turbo"));
}

TEST_F(InputTest, AccelerationFromSensorOrEmulated) {
    // Taken from the input layer, so the checks hold whatever angle counts as full tilt.
    const float tilt = Input::emulatedTilt();
    EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, -1})) << "lying flat";
    Input::SetKey(KeyCode::Right, true);
    EXPECT_FLOAT_EQ(Input::acceleration().x, tilt);
    // A steers left as the left arrow would, so with Right it adds up to 0; letting go of Right
    // then leaves full tilt to the left.
    Input::SetKey(KeyCode::A, true);  // both ways at once cancel out
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0);
    Input::SetKey(KeyCode::Right, false);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -tilt);
    Input::SetKey(KeyCode::A, false);

    Input::SetGamepadConnected(true);
    Input::SetAxis(GamepadAxis::LeftX, 0.5f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.5f * tilt);
    // Half from the stick plus full from the key would be 1.5 times the tilt, so the sum is
    // limited to 1.
    Input::SetKey(KeyCode::Right, true);  // stick and key together stay within full tilt
    EXPECT_FLOAT_EQ(Input::acceleration().x, tilt);

    Input::SetAcceleration({-0.05f, -0.2f, -0.97f});  // a real sensor takes over
    EXPECT_EQ(Input::acceleration(), (Vector3{-0.05f, -0.2f, -0.97f}));
    // The stick and the Right key were held all along, so emulation comes back at full tilt at
    // once.
    Input::ClearAcceleration();
    EXPECT_FLOAT_EQ(Input::acceleration().x, tilt);
}

TEST_F(InputTest, ControllerStateAndDisconnect) {
    Input::SetGamepadConnected(true);
    Input::SetAxis(GamepadAxis::RightTrigger, -1.0f);  // triggers never go negative
    EXPECT_FLOAT_EQ(Input::GetAxis(GamepadAxis::RightTrigger), 0.0f);
    // The upper end is limited as well: 3 reads back as 1.
    Input::SetAxis(GamepadAxis::LeftY, 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis(GamepadAxis::LeftY), 1.0f);
    Input::SetButton(GamepadButton::South, true);
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::South));
    Engine::Get().Tick(kFrame);
    EXPECT_FALSE(Input::GetButtonDown(GamepadButton::South));
    EXPECT_TRUE(Input::GetButton(GamepadButton::South));
    // Unplugging lets go of the button and centres the axis, since no release would come from a
    // pad that is gone.
    Input::SetGamepadConnected(false);
    EXPECT_FALSE(Input::GetButton(GamepadButton::South));
    EXPECT_FLOAT_EQ(Input::GetAxis(GamepadAxis::LeftY), 0.0f);
}

TEST_F(InputTest, ReleaseAllAndResetLeaveNothingHeld) {
    Input::SetKey(KeyCode::W, true);
    Input::SetMouseButton(0, true);
    // Counts as an ordinary release, so the up edge still shows in this frame.
    Input::ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::SetKey(KeyCode::S, true);
    // S is held at this point, so the reset has something to clear.
    Engine::Reset();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetMouseButton(7)) << "out-of-range buttons read false";
}

}  // namespace

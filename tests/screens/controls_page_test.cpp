// The controls page of the garage settings, driven like a player: clicks on a binding, key
// presses and controller buttons; what it binds is in force in the next race at once and is
// written to settings.json in the data directory, next to whatever else the file holds.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/DataDir.h"
#include "platform/services/JsonValue.h"
#include "platform/services/Settings.h"
#include "platform/ui/Input.h"
#include "race/GameMgr.h"
#include "screens/ControlBindings.h"
#include "support/MenuScene.h"
#include "support/TempDir.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;
namespace Input = engine::Input;
using A = ControlAction;

// Runs the menu scene with a temporary data directory, where the page saves its settings.json.
// WriteFile alone puts text on disk that the page meets when it saves; StartWithTheFile also loads
// it into the game's settings and the bindings, as a start of the game would. Key and Pad play
// single presses, and Saved parses what the page has written.
class ControlsPageTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // The current bindings are static and outlive a test, so they are read again here and in
        // TearDown; otherwise a key bound by one test would still be in force in the next.
        ControlBindings::Reload();
        engine::DataDir::Use(data_.path());
    }
    void TearDown() override {
        MenuSceneTest::TearDown();
        ControlBindings::Reload();
    }
    std::filesystem::path File() const { return data_ / "settings.json"; }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file when the method returns. An existing file is replaced.
    void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
    // Gives an empty string when the file does not exist, as nothing can be read from the stream.
    std::string ReadFile() const {
        std::ifstream in(File());
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Text that does not parse is reported as a failure, but the test goes on with an empty value,
    // since the fatal ASSERT macros cannot be used in a method that returns something.
    engine::JsonValue Saved() const {
        auto doc = engine::JsonValue::Parse(ReadFile());
        EXPECT_TRUE(doc && doc->isObject()) << ReadFile();
        return doc ? *doc : engine::JsonValue();
    }
    // The game's start: the settings as the data directory holds them.
    void StartWithTheFile() {
        // The settings have to be in place before Reload, which builds the bindings from them.
        engine::Settings::SetGame(engine::Settings::Load({File()}));
        ControlBindings::Reload();
    }
    void OpenPage() {
        LoadMenu();
        Click("btnPlay");
        Click("btnSet");
        Click("btnControls");
        // A failure here leaves only OpenPage; the calling test still carries on.
        ASSERT_NE(Active("imgControls"), nullptr);
    }
    // The key is down for one frame and up for the next, so calling this again with the same key
    // counts as a new press, as when four presses of Down walk four rows.
    void Key(KeyCode key) const {
        Input::SetKey(key, true);
        Frames(1);
        Input::SetKey(key, false);
        Frames(1);
    }
    // Works like Key for a controller button; the tests connect the gamepad before they use it.
    void Pad(GamepadButton button) const {
        Input::SetButton(button, true);
        Frames(1);
        Input::SetButton(button, false);
        Frames(1);
    }
    test::TempDir data_;
};

TEST_F(ControlsPageTest, ABoostKeyBoundOnThePageBoostsInTheNextRaceAndIsSaved) {
    // The file is on disk but not loaded, so the other sections can survive only if the save reads
    // the file and merges into it.
    WriteFile(R"({"ads": {"fill": 0.5}, "productName": "Mine"})");
    OpenPage();
    Click("btnKey1_boost");
    EXPECT_EQ(TextOf("txtKey1_boost"), "...");
    Key(KeyCode::X);
    EXPECT_EQ(TextOf("txtKey1_boost"), "X");
    EXPECT_EQ(TextOf("txtControlsHint"), "X now does Boost");

    const engine::JsonValue saved = Saved();
    EXPECT_EQ(saved["controls"]["boost"]["keys"].Dump(), R"(["X"])");
    // Changing the key writes the whole binding of the action, including the button that is still
    // the default.
    EXPECT_EQ(saved["controls"]["boost"]["buttons"].Dump(), R"(["South"])");
    EXPECT_FALSE(saved["controls"].has("horn")) << "only what differs from the defaults";
    EXPECT_EQ(saved["ads"]["fill"].asNumber(), 0.5) << "the file's other sections stay";
    EXPECT_EQ(saved["productName"].asString(), "Mine");
    // Nothing may be left beside the settings file once the save is done.
    EXPECT_FALSE(std::filesystem::exists(data_ / "settings.json.part"));
    // The file is not loaded again here, so the X that Reload finds must come from the settings in
    // memory, which the page has to update together with the file.
    ControlBindings::Reload();
    EXPECT_EQ(ControlBindings::Of(A::Boost).keys, std::vector{KeyCode::X})
        << "the game's settings hold the change too";

    Click("btnCloseControls");
    EXPECT_NE(Active("imgSet"), nullptr) << "back on the settings window";
    Click("btnClose");
    Click("btnNext");
    Click("btnNext");
    Click("btnPlay");
    Frames(2);
    ASSERT_NE(GameMgr::Instance, nullptr);
    Seconds(4);  // the count-down
    // The boost checks need a running race: before the start, Space might do nothing for a reason
    // that has nothing to do with the bindings.
    ASSERT_TRUE(GameMgr::Instance->start);
    // The key is held over several frames instead of being tapped with Key, because the boost is
    // checked while the key is down and again after its release.
    Input::SetKey(KeyCode::Space, true);
    Frames(3);
    EXPECT_FALSE(GameMgr::Instance->useFull) << "Space no longer boosts";
    Input::SetKey(KeyCode::Space, false);
    Input::SetKey(KeyCode::X, true);
    Frames(3);
    EXPECT_TRUE(GameMgr::Instance->useFull) << "X boosts";
    Input::SetKey(KeyCode::X, false);
    Frames(3);
    EXPECT_FALSE(GameMgr::Instance->useFull);
}

TEST_F(ControlsPageTest, ResetPutsTheDefaultsBackAndDropsOnlyTheControlsSection) {
    WriteFile(R"({"ads": {"fill": 0.5}, "controls": {"horn": {"keys": "B", "buttons": "East"}}})");
    StartWithTheFile();
    OpenPage();
    EXPECT_EQ(TextOf("txtKey1_horn"), "B");
    EXPECT_EQ(TextOf("txtPad_horn"), "B");  // the pad's east button
    Click("btnResetControls");
    EXPECT_EQ(TextOf("txtKey1_horn"), "H");
    EXPECT_EQ(TextOf("txtPad_horn"), "Y");
    EXPECT_EQ(ControlBindings::Current(), ControlBindings::Defaults());
    const engine::JsonValue saved = Saved();
    // The section is removed as a whole, not filled with the defaults, so the file goes back to
    // holding just the other settings.
    EXPECT_FALSE(saved.has("controls"));
    EXPECT_EQ(saved["ads"]["fill"].asNumber(), 0.5);
    // Loading the file again shows that the defaults come from the disk as well, not just from the
    // table in memory.
    StartWithTheFile();
    EXPECT_EQ(ControlBindings::Current(), ControlBindings::Defaults()) << "and after a restart";
}

TEST_F(ControlsPageTest, EscapeCancelsTheWaitThenLeavesThePage) {
    OpenPage();
    Click("btnKey1_boost");
    Key(KeyCode::Escape);
    EXPECT_EQ(TextOf("txtKey1_boost"), "Space");
    EXPECT_EQ(TextOf("txtControlsHint"), "Nothing changed");
    EXPECT_NE(Active("imgControls"), nullptr) << "Escape ended only the wait";
    // The file did not exist before, so a cancelled wait that saved anyway would create it.
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing to save";
    Click("btnPad_boost");
    Key(KeyCode::Escape);
    EXPECT_EQ(TextOf("txtPad_boost"), "A");
    // No wait is running any more, so this second Escape closes the page and goes back to the
    // settings window.
    Key(KeyCode::Escape);
    EXPECT_EQ(Active("imgControls"), nullptr);
    EXPECT_NE(Active("imgSet"), nullptr);
    EXPECT_EQ(ControlBindings::Current(), ControlBindings::Defaults());
}

TEST_F(ControlsPageTest, AKeyOfAnotherActionIsSwappedOrRefusedAndNoActionIsLeftWithout) {
    OpenPage();
    Click("btnKey1_boost");
    // H is the horn's only key, but the boost's slot holds Space and can give that in return, so
    // the two keys change places.
    Key(KeyCode::H);
    EXPECT_EQ(TextOf("txtKey1_boost"), "H");
    EXPECT_EQ(TextOf("txtKey1_horn"), "Space") << "the horn took the key H replaced";
    EXPECT_EQ(TextOf("txtControlsHint"), "H now does Boost; Horn took the key it replaced");

    Click("btnKey2_camera");
    Key(KeyCode::H);  // the boost's only key, and the camera's second slot has none to give
    EXPECT_EQ(TextOf("txtKey2_camera"), "-");
    EXPECT_EQ(TextOf("txtKey1_boost"), "H");
    EXPECT_EQ(TextOf("txtControlsHint"),
              "H is the only key of Boost: give Boost another key first");

    Click("btnKey2_camera");
    // The camera's second slot is still empty after the refusal. W can be taken without anything
    // in return because the throttle has a second key.
    Key(KeyCode::W);  // the throttle keeps Up
    EXPECT_EQ(TextOf("txtKey2_camera"), "W");
    EXPECT_EQ(TextOf("txtKey1_throttle"), "Up");
    EXPECT_EQ(TextOf("txtKey2_throttle"), "-");

    for (size_t i = 0; i < ControlBindings::kActions; ++i)
        EXPECT_FALSE(ControlBindings::Of(static_cast<A>(i)).keys.empty())
            << ControlBindings::Name(static_cast<A>(i));
    // The bindings are now rebuilt from the file, which must hold all three changed actions: the
    // swap, and both sides of the taken key.
    StartWithTheFile();
    EXPECT_EQ(ControlBindings::Of(A::Horn).keys, std::vector{KeyCode::Space});
    EXPECT_EQ(ControlBindings::Of(A::Camera).keys, (std::vector{KeyCode::C, KeyCode::W}));
    EXPECT_EQ(ControlBindings::Of(A::Throttle).keys, std::vector{KeyCode::Up});
}

// Either key of an action can be cleared, by Backspace while the page waits for a key or by
// Delete or the pad's X on the chosen binding; the last key of the throttle stays.
TEST_F(ControlsPageTest, EitherKeyCanBeClearedAndTheThrottleKeepsItsLastOne) {
    WriteFile(R"({"productName": "Mine"})");
    StartWithTheFile();
    OpenPage();
    // The second key is cleared first, which makes Up the last key and leads to the refusal below.
    Click("btnKey2_throttle");
    Key(KeyCode::Backspace);
    EXPECT_EQ(TextOf("txtKey2_throttle"), "-");
    EXPECT_EQ(TextOf("txtKey1_throttle"), "Up");
    EXPECT_EQ(TextOf("txtControlsHint"), "W no longer does Throttle");
    Click("btnKey1_throttle");
    Key(KeyCode::Backspace);
    EXPECT_EQ(TextOf("txtKey1_throttle"), "Up") << "the throttle keeps its last key";
    EXPECT_EQ(TextOf("txtControlsHint"), "Throttle keeps its last key: give it another key first");

    // Four rows down, the boost: its only key goes with Delete on the chosen binding.
    for (int i = 0; i < 4; ++i)
        Key(KeyCode::Down);
    Key(KeyCode::Delete);
    EXPECT_EQ(TextOf("txtKey1_boost"), "-");
    // The choice is still on the boost's first key, and the pad moves it on from there: one step
    // to the second key, another to the button.
    Input::SetGamepadConnected(true);
    Pad(GamepadButton::DpadRight);
    Pad(GamepadButton::DpadRight);  // its controller button
    Pad(GamepadButton::West);
    EXPECT_EQ(TextOf("txtPad_boost"), "-");
    Input::SetGamepadConnected(false);

    EXPECT_EQ(Saved()["productName"].asString(), "Mine");
    // The emptied boost has to survive a restart, which works only if the file records it as empty
    // and not as absent, since an absent entry would bring Space back.
    StartWithTheFile();
    EXPECT_EQ(ControlBindings::Of(A::Throttle).keys, std::vector{KeyCode::Up});
    EXPECT_TRUE(ControlBindings::Of(A::Boost).keys.empty());
    EXPECT_TRUE(ControlBindings::Of(A::Boost).buttons.empty());
    EXPECT_EQ(ControlBindings::Of(A::Horn), ControlBindings::Default(A::Horn));
}

TEST_F(ControlsPageTest, TheArrowKeysAndTheDpadWalkThePage) {
    OpenPage();
    for (int i = 0; i < 4; ++i)
        Key(KeyCode::Down);
    // The same press of Return that starts the wait must not be taken as the new key; the dots are
    // still there after its release.
    Key(KeyCode::Return);
    EXPECT_EQ(TextOf("txtKey1_boost"), "...") << "Return takes the chosen binding";
    Key(KeyCode::J);
    EXPECT_EQ(TextOf("txtKey1_boost"), "J");

    Input::SetGamepadConnected(true);
    // The choice stays on the boost after J is bound, so one step down reaches the horn.
    Pad(GamepadButton::DpadDown);  // horn
    Pad(GamepadButton::DpadRight);
    Pad(GamepadButton::DpadRight);  // its controller button
    // South both picks the binding and could be bound itself, so the page has to tell the press
    // that starts the wait from the one that ends it.
    Pad(GamepadButton::South);
    EXPECT_EQ(TextOf("txtPad_horn"), "...");
    Pad(GamepadButton::RightShoulder);
    EXPECT_EQ(TextOf("txtPad_horn"), "RB");
    EXPECT_EQ(ControlBindings::Of(A::Horn).buttons, std::vector{GamepadButton::RightShoulder});

    // The horn is the sixth row: five steps up reach the first row and the sixth leaves the list.
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::DpadUp);  // from the first row up to RESET / BACK: BACK
    Pad(GamepadButton::South);
    EXPECT_EQ(Active("imgControls"), nullptr);
    EXPECT_NE(Active("imgSet"), nullptr);
    Input::SetGamepadConnected(false);
}

TEST_F(ControlsPageTest, ADamagedControlsSectionFallsBackToTheDefaultsWithALogLine) {
    // Each text is valid JSON that yields no usable boost binding: the section is a list, the key
    // name is unknown, a number stands where an object belongs, or the lists hold no valid name.
    const char* damaged[] = {
        R"({"controls": ["B"]})",
        R"({"controls": {"boost": {"keys": "Turbo"}}})",
        R"({"controls": {"boost": 7, "nitro": {"keys": "N"}}})",
        R"({"controls": {"boost": {"keys": [], "buttons": [null, 3]}}})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(text);
        // The capture starts before the file is loaded, because the complaint is logged while the
        // bindings are read. It is made anew for each text, so a line from an earlier one cannot
        // satisfy the check.
        engine::Log::Capture log;
        StartWithTheFile();
        OpenPage();
        EXPECT_EQ(TextOf("txtKey1_boost"), "Space");
        EXPECT_EQ(TextOf("txtPad_boost"), "A");
        EXPECT_TRUE(log.Contains("controls: ", engine::Log::Level::Error));
    }
}

TEST_F(ControlsPageTest, ASettingsFileThatIsNotJsonIsLeftAloneAndTheChangeHoldsForTheSession) {
    // The text breaks off in the middle, and it is not loaded at the start, so the page meets it
    // when it tries to save.
    WriteFile("{\"ads\": ");
    engine::Log::Capture log;
    OpenPage();
    Click("btnKey1_horn");
    Key(KeyCode::B);
    EXPECT_EQ(TextOf("txtKey1_horn"), "B");
    // The new key is in force although the save failed.
    EXPECT_EQ(ControlBindings::Of(A::Horn).keys, std::vector{KeyCode::B});
    // The broken file has to stay exactly as it was, since writing a fresh one would lose whatever
    // the player had in it.
    EXPECT_EQ(ReadFile(), "{\"ads\": ");
    EXPECT_NE(TextOf("txtControlsHint").find("for this session only"), std::string::npos);
    EXPECT_TRUE(log.Contains("controls: not saved", engine::Log::Level::Error));
}

}  // namespace

// The controls setting lays the player's keys and buttons over the defaults; a bad entry is
// skipped and never leaves a control without its defaults.

#include <gtest/gtest.h>

#include "platform/services/Settings.h"
#include "screens/ControlBindings.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;
using A = ControlAction;

ControlBindings::Table Read(const char* json) {
    return ControlBindings::FromSettings(engine::Settings::FromTexts({{"settings.json", json}}));
}

const ControlBinding& Of(const ControlBindings::Table& t, A a) {
    return t[static_cast<size_t>(a)];
}

TEST(ControlBindingsTest, WithoutTheSettingEveryActionHasTheReadmeDefaults) {
    auto t = Read("{}");
    EXPECT_EQ(Of(t, A::Throttle).keys, (std::vector{KeyCode::Up, KeyCode::W}));
    EXPECT_EQ(Of(t, A::Boost).keys, std::vector{KeyCode::Space});
    EXPECT_EQ(Of(t, A::Boost).buttons, std::vector{GamepadButton::South});
    EXPECT_EQ(Of(t, A::Pause).buttons, std::vector{GamepadButton::Start});
    EXPECT_EQ(Of(t, A::SteerLeft).buttons, std::vector{GamepadButton::DpadLeft});
}

TEST(ControlBindingsTest, BadEntriesAreSkippedAndTheDefaultsStand) {
    struct Case {
        const char* json;
        A action;
        ControlBinding want;
    } cases[] = {
        {R"({"controls": {"horn": {"keys": ["B", "Turbo", 7, "B"]}}})",
         A::Horn,
         {{KeyCode::B}, {GamepadButton::North}}},
        {R"({"controls": {"horn": {"keys": ["Turbo"]}}})", A::Horn,
         ControlBindings::Default(A::Horn)},
        {R"({"controls": {"horn": {"keys": 3, "buttons": "East"}}})",
         A::Horn,
         {{KeyCode::H}, {GamepadButton::East}}},
        {R"({"controls": {"horn": "B", "nitro": {"keys": "N"}}})", A::Horn,
         ControlBindings::Default(A::Horn)},
        {R"({"controls": ["B"]})", A::Horn, ControlBindings::Default(A::Horn)},
        {R"({"controls": {"steerLeft": {"keys": ["Q", "Left"], "buttons": []}}})",
         A::SteerLeft,
         {{KeyCode::Q, KeyCode::Left}, {GamepadButton::DpadLeft}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto t = Read(c.json);
        EXPECT_EQ(Of(t, c.action), c.want);
        EXPECT_EQ(Of(t, A::Boost), ControlBindings::Default(A::Boost)) << "others untouched";
    }
}

}  // namespace

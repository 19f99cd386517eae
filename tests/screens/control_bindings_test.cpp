// The controls setting lays the player's keys and buttons over the defaults; a bad entry is
// skipped and never leaves a control without its defaults.

#include <gtest/gtest.h>

#include "platform/services/Settings.h"
#include "screens/ControlBindings.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;
using A = ControlAction;

// Takes the text of a whole settings document, not just of its controls section, and builds the
// table from it without touching a file.
ControlBindings::Table Read(const char* json) {
    return ControlBindings::FromSettings(engine::Settings::FromTexts({{"settings.json", json}}));
}

// The table is indexed by the numeric value of the action, so `a` must be a real action; Count
// marks "no action" and has no entry.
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
    // Bad parts are dropped one by one. In the first row "B" is kept once, while "Turbo", the
    // number and the repeated "B" go; the buttons are not mentioned and keep their default. When
    // no usable key is left, as in the second row, the default keys return. Keys and buttons are
    // judged apart: in the third row 3 is no key list, yet "East", a plain string, counts as a
    // list of one. An empty list, as for the buttons in the last row, also means the defaults.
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
        // No row has an entry for the boost, so it shows whether a bad entry spills over to
        // another action.
        EXPECT_EQ(Of(t, A::Boost), ControlBindings::Default(A::Boost)) << "others untouched";
    }
}

// What happens depends on who holds the input and what the slot can give back. H for the boost's
// Space is a swap, as the horn takes Space. W is taken from the throttle, which still has Up. H
// into the boost's empty second slot is refused, since the horn would be left with nothing. An
// action's own other key just changes places, so W in the throttle's first slot turns Up, W into
// W, Up. F11 and Guide are reserved and cannot be bound at all.
TEST(ControlBindingsTest, AssigningAKeyOrButtonNeverLeavesAnActionWithout) {
    using R = BindingChange::Result;
    using S = BindingSlot;
    const auto defaults = ControlBindings::Defaults();
    struct Case {
        const char* what;
        A action;
        S slot;
        KeyCode key;  // None: `button` is assigned instead
        GamepadButton button;
        BindingChange want;
        ControlBinding mine, other;  // afterwards: the action's and `want.other`'s
    } cases[] = {
        {"a free key",
         A::Boost,
         S::Key1,
         KeyCode::X,
         {},
         {R::Assigned},
         {{KeyCode::X}, {GamepadButton::South}},
         {}},
        {"a free second key",
         A::Boost,
         S::Key2,
         KeyCode::X,
         {},
         {R::Assigned},
         {{KeyCode::Space, KeyCode::X}, {GamepadButton::South}},
         {}},
        {"the horn's key for the boost's",
         A::Boost,
         S::Key1,
         KeyCode::H,
         {},
         {R::Swapped, A::Horn},
         {{KeyCode::H}, {GamepadButton::South}},
         {{KeyCode::Space}, {GamepadButton::North}}},
        {"a key of two the throttle has",
         A::Horn,
         S::Key2,
         KeyCode::W,
         {},
         {R::Taken, A::Throttle},
         {{KeyCode::H, KeyCode::W}, {GamepadButton::North}},
         {{KeyCode::Up}, {}}},
        {"the horn's only key into an empty slot",
         A::Boost,
         S::Key2,
         KeyCode::H,
         {},
         {R::Refused, A::Horn},
         defaults[static_cast<size_t>(A::Boost)],
         defaults[static_cast<size_t>(A::Horn)]},
        {"its own other key",
         A::Throttle,
         S::Key1,
         KeyCode::W,
         {},
         {R::Assigned},
         {{KeyCode::W, KeyCode::Up}, {}},
         {}},
        {"the key it has there",
         A::Throttle,
         S::Key2,
         KeyCode::W,
         {},
         {R::Unchanged},
         defaults[static_cast<size_t>(A::Throttle)],
         {}},
        {"the full-screen key",
         A::Horn,
         S::Key1,
         KeyCode::F11,
         {},
         {R::Reserved},
         defaults[static_cast<size_t>(A::Horn)],
         {}},
        {"the camera's button for the horn's",
         A::Horn,
         S::Button,
         KeyCode::None,
         GamepadButton::West,
         {R::Swapped, A::Camera},
         {{KeyCode::H}, {GamepadButton::West}},
         {{KeyCode::C}, {GamepadButton::North}}},
        {"the boost's only button for the throttle, which has none",
         A::Throttle,
         S::Button,
         KeyCode::None,
         GamepadButton::South,
         {R::Refused, A::Boost},
         defaults[static_cast<size_t>(A::Throttle)],
         defaults[static_cast<size_t>(A::Boost)]},
        {"a free button for the brake",
         A::Brake,
         S::Button,
         KeyCode::None,
         GamepadButton::LeftShoulder,
         {R::Assigned},
         {{KeyCode::Down, KeyCode::S}, {GamepadButton::LeftShoulder}},
         {}},
        {"the system's button",
         A::Horn,
         S::Button,
         KeyCode::None,
         GamepadButton::Guide,
         {R::Reserved},
         defaults[static_cast<size_t>(A::Horn)],
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row works on its own copy of the defaults, so no row depends on the ones before it.
        auto table = defaults;
        // The type of the last argument picks the overload of Assign, for a key or for a button.
        const BindingChange got = c.key != KeyCode::None
                                      ? ControlBindings::Assign(table, c.action, c.slot, c.key)
                                      : ControlBindings::Assign(table, c.action, c.slot, c.button);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(Of(table, c.action), c.mine);
        // Results that involve no second action leave `other` at Count, which must not be used as
        // an index.
        if (c.want.other != A::Count) {
            EXPECT_EQ(Of(table, c.want.other), c.other);
        }
        // Whatever the result, three things have to hold: each action still has a key, each action
        // with a button by default still has one, and nothing changed apart from the two actions
        // involved. The throttle has no default button, so it is exempt from the second.
        for (size_t i = 0; i < ControlBindings::kActions; ++i) {
            const auto a = static_cast<A>(i);
            EXPECT_FALSE(table[i].keys.empty()) << ControlBindings::Name(a);
            if (!defaults[i].buttons.empty()) {
                EXPECT_FALSE(table[i].buttons.empty()) << ControlBindings::Name(a);
            }
            if (a != c.action && a != c.want.other) {
                EXPECT_EQ(table[i], defaults[i]) << ControlBindings::Name(a) << " untouched";
            }
        }
    }
}

TEST(ControlBindingsTest, ClearingASlotNeverTakesTheLastKeyOfADrivingControl) {
    using R = BindingChange::Result;
    using S = BindingSlot;
    // Clearing takes out one slot, and the key list keeps no gap: without its first key, Up, W
    // becomes W in the first slot. Needed means the binding is the last one the action must have,
    // and the table stays as it was. That holds for the pause key and the steering button too,
    // while the boost may lose its only key or its button. An empty slot gives Unchanged.
    struct Case {
        const char* what;
        A action;
        S slot;
        R want;
        ControlBinding after;
    } cases[] = {
        {"the throttle's second key", A::Throttle, S::Key2, R::Cleared, {{KeyCode::Up}, {}}},
        {"the throttle's first key: the second moves up",
         A::Throttle,
         S::Key1,
         R::Cleared,
         {{KeyCode::W}, {}}},
        {"the boost's only key", A::Boost, S::Key1, R::Cleared, {{}, {GamepadButton::South}}},
        {"the boost's button", A::Boost, S::Button, R::Cleared, {{KeyCode::Space}, {}}},
        {"the steering's button", A::SteerLeft, S::Button, R::Needed,
         ControlBindings::Default(A::SteerLeft)},
        {"an empty second key", A::Horn, S::Key2, R::Unchanged, ControlBindings::Default(A::Horn)},
        {"the pause's only key", A::Pause, S::Key1, R::Needed, ControlBindings::Default(A::Pause)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = ControlBindings::Defaults();
        EXPECT_EQ(ControlBindings::Clear(table, c.action, c.slot).result, c.want);
        EXPECT_EQ(Of(table, c.action), c.after);
        for (size_t i = 0; i < ControlBindings::kActions; ++i) {
            // Clearing gives the freed input to nobody, so the other actions keep their defaults.
            if (static_cast<A>(i) != c.action) {
                EXPECT_EQ(table[i], ControlBindings::Default(static_cast<A>(i)));
            }
        }
    }
    // Down to their last key, the pedals and the steering keep it (and the steering its button).
    for (A driving : {A::Throttle, A::Brake, A::SteerLeft, A::SteerRight}) {
        SCOPED_TRACE(ControlBindings::Name(driving));
        auto table = ControlBindings::Defaults();
        // The second key goes first, which leaves a single one; the next call is then asked to
        // take the last key and has to refuse.
        EXPECT_EQ(ControlBindings::Clear(table, driving, S::Key2).result, R::Cleared);
        EXPECT_EQ(ControlBindings::Clear(table, driving, S::Key1).result, R::Needed);
        EXPECT_EQ(Of(table, driving).keys.size(), 1u);
    }
}

TEST(ControlBindingsTest, AClearedBindingIsWrittenAsNullAndReadsBackEmpty) {
    auto table = ControlBindings::Defaults();
    // Three different shapes to write: an action without keys, one without a button, and one that
    // merely lost its second key and still has a list.
    ControlBindings::Clear(table, A::Horn, BindingSlot::Key1);
    ControlBindings::Clear(table, A::Boost, BindingSlot::Button);
    ControlBindings::Clear(table, A::Brake, BindingSlot::Key2);
    const auto json = ControlBindings::ToJson(table);
    // Has to be an assertion that ends the test, because the optional is dereferenced below.
    ASSERT_TRUE(json);
    // ToJson returns just the value of the controls section, so it is wrapped into a full document
    // before it is read.
    const auto read = Read(("{\"controls\": " + *json + "}").c_str());
    // Null has to be used for an empty binding: an empty list would bring the defaults back on
    // reading.
    EXPECT_EQ(read, table) << *json;
    EXPECT_TRUE(Of(read, A::Horn).keys.empty()) << *json;
    EXPECT_TRUE(Of(read, A::Boost).buttons.empty()) << *json;
}

TEST(ControlBindingsTest, NullForWhatADrivingControlNeedsKeepsItsDefaults) {
    // Null asks for an empty binding and is honoured where Clear would allow it. The horn loses
    // its key and its button, while the throttle, the pause key and the steering button fall back
    // to their defaults, in line with the Needed result of Clear.
    const auto t = Read(R"({"controls": {"throttle": {"keys": null}, "pause": {"keys": null},
                                        "steerRight": {"buttons": null},
                                        "horn": {"keys": null, "buttons": null}}})");
    EXPECT_EQ(Of(t, A::Throttle), ControlBindings::Default(A::Throttle));
    EXPECT_EQ(Of(t, A::Pause), ControlBindings::Default(A::Pause));
    EXPECT_EQ(Of(t, A::SteerRight), ControlBindings::Default(A::SteerRight));
    EXPECT_EQ(Of(t, A::Horn), ControlBinding{});
}

TEST(ControlBindingsTest, TheWrittenSectionReadsBackAsTheSameBindings) {
    auto table = ControlBindings::Defaults();
    EXPECT_EQ(ControlBindings::ToJson(table), std::nullopt) << "the defaults need no section";
    // The changes cover a filled second slot, a replaced button, and a button for an action that
    // has none by default.
    ControlBindings::Assign(table, A::Boost, BindingSlot::Key2, KeyCode::LeftShift);
    ControlBindings::Assign(table, A::Horn, BindingSlot::Button, GamepadButton::East);
    ControlBindings::Assign(table, A::Throttle, BindingSlot::Button, GamepadButton::RightShoulder);
    const auto json = ControlBindings::ToJson(table);
    ASSERT_TRUE(json);
    // Actions missing from the section are filled from the defaults on reading, so the whole table
    // can be compared.
    EXPECT_EQ(Read(("{\"controls\": " + *json + "}").c_str()), table) << *json;
}

}  // namespace

// The screen base's button bindings and the message toast, on small panels of their own.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIInput.h"
#include "screens/MessageWindow.h"
#include "screens/PanelBase.h"

namespace {

// A minimal panel whose Bind puts six listeners on one button, one for each kind of callback the
// base can register. Each listener appends what it received to heard, so the list shows both the
// arguments and the order of the calls.
class TestPanel : public PanelBase<TestPanel> {
  public:
    engine::Button* btnA = nullptr;
    std::vector<std::string> heard;
    void Bind() {
        RegisterBtn(btnA, RegisterNull([this] { heard.push_back("null"); }));
        RegisterBtn(btnA, RegisterName([this](const std::string& n) { heard.push_back(n); }));
        int n = 7;
        RegisterBtn(btnA, RegisterNum([this](int v) { heard.push_back(std::to_string(v)); }), n);
        n = 8;  // the value is taken when binding
        RegisterBtn(btnA, RegisterBool([this](bool b) { heard.push_back(b ? "true" : "false"); }),
                    true);
        // The callback is handed the button it was bound to, so comparing with btnA yields "self".
        RegisterBtn(btnA, RegisterButton([this](engine::Button* b) {
                        heard.push_back(b == btnA ? "self" : "other");
                    }));
        // The object passed here is the panel's own, named "Panel", and that name is what ends up
        // in heard.
        RegisterBtn(
            btnA, RegisterGameObj([this](engine::GameObject* go) { heard.push_back(go->name()); }),
            UIGameObject);
    }
};

class FrameworkTest : public ::testing::Test {
  protected:
    // The component sits on Holder while the panel it shows is a child object, so the panel can be
    // hidden without switching off its component. UIGameObject and btnA must be set before a test
    // calls Bind, which uses both.
    void SetUp() override {
        engine::Engine::Reset();
        canvas = engine::ui::CreateCanvas("Canvas");
        holder = engine::GameObject::Create("Holder", &canvas->transform());
        panel = holder->AddComponent<TestPanel>();
        panel->UIGameObject = &engine::ui::CreateElement("Panel", holder->transform(),
                                                         engine::ui::Placement::Stretch())
                                   ->gameObject();
        panel->btnA =
            engine::ui::CreateButton("btnA", panel->UIGameObject->transform(),
                                     engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {100, 50}));
        engine::Engine::Get().Tick(1.0 / 60);
    }
    void TearDown() override { engine::Engine::Reset(); }
    engine::Canvas* canvas = nullptr;
    engine::GameObject* holder = nullptr;
    TestPanel* panel = nullptr;
};

TEST_F(FrameworkTest, EveryOverloadAddsOneListenerWithItsArgument) {
    EXPECT_EQ(TestPanel::Instance.get(), panel);
    // Added before Bind, so it must be heard first: binding appends to the listeners already on
    // the button and does not replace them. One listener here and six from Bind give the seven
    // entries expected below.
    panel->btnA->onClick.AddListener([this] { panel->heard.push_back("scene"); });
    panel->Bind();
    panel->btnA->gameObject().name("renamed");  // the name is read at click time
    ASSERT_TRUE(engine::UIInput::Click("renamed"));
    EXPECT_EQ(panel->heard,
              (std::vector<std::string>{"scene", "null", "renamed", "7", "true", "self", "Panel"}));
}

// Bind does not look for earlier bindings, so two calls leave 2 x 6 = 12 listeners. The click on
// the hidden panel must reach none of them, and the one after Show reaches all 12. Had the hidden
// click got through, heard would hold 24 entries.
TEST_F(FrameworkTest, BindingTwiceRunsTwiceAndHidingKeepsTheBindings) {
    panel->Bind();
    panel->Bind();
    panel->Hide();
    EXPECT_FALSE(engine::UIInput::Click("btnA"));
    EXPECT_EQ(TestPanel::Instance.get(), panel);
    panel->Show();
    ASSERT_TRUE(engine::UIInput::Click("btnA"));
    EXPECT_EQ(panel->heard.size(), 12u);
}

// Builds a message window by hand and steps time in frames of 0.05 s. The 0.3 s grow therefore
// takes 6 frames and the 0.6 s hold takes 12, which is where the frame counts in the tests come
// from.
class MessageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
        engine::Image* plate =
            engine::ui::CreateImage("MessageWindow", canvas->transform(),
                                    engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {300, 60}));
        window = plate->gameObject().AddComponent<MessageWindow>();
        // The text must be in place before a message is shown, since Show writes into it.
        window->txt =
            engine::ui::CreateText("txt", plate->transform(), engine::ui::Placement::Stretch(), "");
        // After Init and one frame the window is switched off at scale 0, the state the first test
        // checks before it shows anything.
        window->Init();
        engine::Engine::Get().Tick(kFrame);
    }
    void TearDown() override { engine::Engine::Reset(); }
    float Scale() const { return window->transform().localScale().x; }
    bool Shown() const { return window->gameObject().activeSelf(); }
    void Frames(int n) { engine::Engine::Get().RunFrames(n, kFrame); }
    static constexpr double kFrame = 0.05;
    MessageWindow* window = nullptr;
};

TEST_F(MessageTest, GrowsHoldsShrinksAndSwitchesOff) {
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Scale(), 0.0f);
    MessageWindow::Show("Upgrade Success");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(window->txt->text(), "Upgrade Success");
    float last = Scale();
    for (int i = 0; i < 5; ++i) {  // 0.25 s into the 0.3 s grow
        Frames(1);
        EXPECT_GT(Scale(), last);
        last = Scale();
    }
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // 6 + 11 = 17 frames make 0.85 s, just short of the 0.9 s at which grow and hold are over.
    Frames(11);  // the 0.6 s hold
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Shown());
    // Now at 19 frames, 0.95 s, so the shrink has begun.
    Frames(2);
    EXPECT_LT(Scale(), 1.0f);
    // At 25 frames, 1.25 s, the shrink is over and the window has switched itself off.
    Frames(6);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(MessageTest, ANewMessageRestartsTheGrowFromTheScaleReached) {
    MessageWindow::Show("first");
    // Two of the six grow frames, which leaves the scale strictly between 0 and 1 for the second
    // message to take over.
    Frames(2);
    const float reached = Scale();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    MessageWindow::Show("second");
    EXPECT_EQ(window->txt->text(), "second");
    // It goes on growing from where the first one was (its first step runs at once).
    EXPECT_GE(Scale(), reached);
    EXPECT_LT(Scale(), 1.0f);
    // The first message's shrink never runs: the second holds a full 0.6 s after its grow.
    Frames(5 + 11);
    // Five frames finish the grow, because its first step already ran inside Show, and 11 of the
    // 12 hold frames have passed.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // One frame ends the hold and the other seven cover the shrink.
    Frames(8);
    EXPECT_FALSE(Shown());
}

TEST_F(MessageTest, WithoutAWindowAMessageIsOnlyLogged) {
    // The frame that follows lets the destruction take effect, after which Instance tests false
    // and Show has no window to write to.
    engine::Destroy(&window->gameObject());
    Frames(1);
    MessageWindow::Show("nobody sees this");  // no crash, nothing shown
    EXPECT_FALSE(MessageWindow::Instance);
}

}  // namespace

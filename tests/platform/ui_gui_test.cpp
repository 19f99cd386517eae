// The immediate-mode pass: picture buttons answer clicks in the frame of the release, the first
// button called takes a press, and every call is recorded for the renderer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ImGuiPass.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIInput.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// A component whose GUI pass is a test-supplied function.
class GuiProbe : public Component {
  public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw)
            draw();
    }
};

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(800, 600);
        probe = GameObject::Create("feed")->AddComponent<GuiProbe>();
        picture = std::make_shared<Texture>(60, 60);
        close = std::make_shared<Texture>(45, 46);
        // A full-screen picture with its close button called first, as the partner feed does.
        probe->draw = [this] {
            if (GUI::Button(Rect(470, 200, 45, 46), close))
                closes.push_back(frame);
            if (GUI::Button(Rect(400, 200, 115, 200), picture))
                opens.push_back(frame);
            GUI::DrawTexture(Rect(400, 200, 115, 200), picture);
            GUI::Label(Rect(10, 10, 100, 20), "Hello");
        };
    }
    void TearDown() override {
        Engine::Reset();
        Screen::SetSize(1280, 720);
    }
    void Frame() {
        ++frame;
        Engine::Get().Tick(kFrame);
    }
    // GUI point (top-left origin) to a screen point (y up).
    static Vector2 At(float x, float y) { return {x, 600 - y}; }
    static void Tap(Vector2 p) {
        UIInput::PointerDown(p);
        UIInput::PointerUp(p);
    }

    GuiProbe* probe = nullptr;
    TexturePtr picture, close;
    std::vector<int> opens, closes;
    int frame = 0;
};

TEST_F(GuiTest, TapBetweenFramesClicksOnceInTheNextPass) {
    UIInput::PointerDown(At(420, 300));
    UIInput::PointerUp(At(420, 300));
    Frame();
    Frame();
    EXPECT_EQ(opens, std::vector<int>{1});
    EXPECT_TRUE(closes.empty());
}

TEST_F(GuiTest, FirstButtonCalledTakesThePressEvenUnderALaterOne) {
    UIInput::PointerDown(At(480, 210));  // inside both rectangles
    Frame();
    UIInput::PointerUp(At(480, 210));
    Frame();
    EXPECT_EQ(closes, std::vector<int>{2}) << "reported in the pass of the release";
    EXPECT_TRUE(opens.empty());
}

TEST_F(GuiTest, ReleaseOutsideThePressedButtonIsNoClick) {
    UIInput::PointerDown(At(420, 300));
    Frame();
    UIInput::PointerMove(At(100, 100));
    UIInput::PointerUp(At(100, 100));
    Frame();
    UIInput::PointerDown(At(100, 100));  // press outside, release inside
    UIInput::PointerUp(At(420, 300));
    Frame();
    EXPECT_TRUE(opens.empty());
}

TEST_F(GuiTest, TwoTapsInOneFrameAreSpreadOverTwoPasses) {
    Tap(At(420, 300));
    Tap(At(480, 210));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(opens, std::vector<int>{1});
    EXPECT_EQ(closes, std::vector<int>{2});
}

TEST_F(GuiTest, DrawListRecordsTheLatestPass) {
    Frame();
    auto list = GUI::drawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, GUI::DrawCommand::Kind::Button);
    EXPECT_EQ(list[0].texture, close);
    EXPECT_EQ(list[2].kind, GUI::DrawCommand::Kind::Texture);
    EXPECT_EQ(list[2].rect, Rect(400, 200, 115, 200));
    EXPECT_EQ(list[3].text, "Hello");

    probe->gameObject().SetActive(false);  // nothing drawn: the list empties
    Frame();
    EXPECT_TRUE(GUI::drawList().empty());
}

TEST_F(GuiTest, TintAppliesToLaterCallsOfThePass) {
    probe->draw = [this] {
        GUI::DrawTexture(Rect(0, 0, 10, 10), picture);
        GUI::color({1, 1, 1, 0.5f});
        GUI::DrawTexture(Rect(0, 0, 10, 10), picture);
    };
    Frame();
    Frame();
    auto list = GUI::drawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color.a, 1.0f) << "each pass starts untinted";
    EXPECT_EQ(list[1].color.a, 0.5f);
}

}  // namespace

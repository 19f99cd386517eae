// The menu scene's settings window: toggles and drop-downs store at once; the next race
// applies them.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/PreferenceStore.h"
#include "race/InputSystem.h"
#include "race/PlayShare.h"
#include "savedstate/SetManager.h"
#include "screens/CarsViewPresenter.h"
#include "screens/SetViewPresenter.h"
#include "support/MenuScene.h"

namespace {

// Every case starts with the settings window already open: the fixture loads the menu and clicks
// btnPlay before btnSet. A case that needs the bare garage has to click btnClose first.
class SettingsTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadMenu();
        Click("btnPlay");
        Click("btnSet");
    }
    SetManager& Settings() { return *SetManager::Instance; }
    // Opens a drop-down and picks an entry the way a player does.
    void Choose(const std::string& drop, int entry, const std::string& caption) {
        // The list must be opened first, since the second click looks for an entry by its index
        // and caption: entry 2 of dropControl is clicked as "Item 2: Steering wheel".
        Click(drop);
        Click("Item " + std::to_string(entry) + ": " + caption);
    }
};

TEST_F(SettingsTest, OpensOverTheGarageWithTheStoredValues) {
    ASSERT_NE(Active("SetPanel"), nullptr);
    EXPECT_NE(Active("imgSet"), nullptr);
    EXPECT_EQ(TextOf("txtSound"), "ON");
    EXPECT_EQ(TextOf("txtMirrors"), "OFF");
    EXPECT_EQ(SetViewPresenter::Instance->dropControl->value(), Settings().ControlType());
    EXPECT_FALSE(Clickable("btnNext"));  // the garage under it is out of reach
}

TEST_F(SettingsTest, ADropDownChangeIsStoredAtOnceAndTheNextRaceUsesIt) {
    Choose("dropControl", 2, "Steering wheel");
    EXPECT_EQ(Settings().ControlType(), 2);
    // The window is still open here, so a change that reached the preferences only on closing
    // would fail this check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("STR_CONTROL"), 2);
    EXPECT_EQ(SetViewPresenter::Instance->dropControl->captionText->text(), "Steering wheel");
    Choose("dropCamera", 3, "Cockpit");
    EXPECT_EQ(Settings().CameraType(), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("STR_CAMERA"), 3);

    Click("btnClose");
    EXPECT_EQ(Active("SetPanel"), nullptr);
    EXPECT_NE(Active("CarsPanel"), nullptr);
    // Walks on from the garage to the race. The ASSERT below ends the case if Play2 was not
    // reached, because the InputSystem checks mean nothing in another scene.
    Click("btnNext");
    Click("btnNext");
    Click("btnPlay");
    ASSERT_EQ(engine::Engine::Get().activeScene().name, "Play2");
    Frames(2);
    ASSERT_NE(InputSystem::Instance, nullptr);
    // Control type 2 must switch wControll on and aControll off; checking both catches a race that
    // shows the two together.
    EXPECT_TRUE(InputSystem::Instance->wControll->activeInHierarchy());
    EXPECT_FALSE(InputSystem::Instance->aControll->activeInHierarchy());
}

TEST_F(SettingsTest, SoundAndMirrorTogglesWriteCapitalWords) {
    Click("btnSound");
    // The sound caption is the reverse of its flag: SoundMute() true reads "OFF", while
    // UseMirrors() true reads "ON".
    EXPECT_TRUE(Settings().SoundMute());
    EXPECT_EQ(TextOf("txtSound"), "OFF");
    Click("btnSound");
    EXPECT_FALSE(Settings().SoundMute());
    EXPECT_EQ(TextOf("txtSound"), "ON");
    Click("btnMirrors");
    EXPECT_TRUE(Settings().UseMirrors());
    EXPECT_EQ(TextOf("txtMirrors"), "ON");
}

TEST_F(SettingsTest, OpeningFromPaintModeKeepsThePreview) {
    Click("btnClose");
    // Reads the material anew at each call, so the same lambda gives the saved, the previewed and
    // the restored colour.
    auto paint = [] {
        return CarsViewPresenter::Instance->playShare->bodyMaterial->GetColor("_DiffuseColor");
    };
    const engine::Color saved = paint();
    Click("btnColor");
    Click("btnColors3");
    const engine::Color preview = paint();
    // If the previewed colour equalled the saved one, the two comparisons below could not tell
    // keeping the preview from restoring the paint.
    ASSERT_NE(preview, saved);
    Click("btnSet");
    EXPECT_EQ(Active("imgColor"), nullptr);
    EXPECT_EQ(paint(), preview);  // the preview stays on the turntable meanwhile
    Click("btnClose");
    // Showing the garage again puts the saved colour back.
    EXPECT_NE(Active("imgData"), nullptr);
    EXPECT_EQ(paint(), saved);
}

}  // namespace

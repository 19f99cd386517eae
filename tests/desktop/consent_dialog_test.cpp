// The consent dialog as the window draws it: a modal window over the game, its switch green
// while on and grey once slid off.

#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "content/KitTemplates.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "platform/core/Resources.h"
#include "platform/ui/UIInput.h"

namespace desktoptest {
namespace {

using QorinSDK::Consent::SdkGDPRConsentDialog;

class ConsentDialogTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenFrontend(1280, 720);
        content::RegisterKitContent();
    }
    // The middle of the switch, in 0..1 of the window (top-down).
    static Rgb SwitchColour(const engine::desktop::Pixels& p, const SdkGDPRConsentDialog& d) {
        const auto r = d.m_SlidingToggle->GetComponent<engine::RectTransform>()->screenRect();
        // Sample beside the knob: left part when on (knob on the right) and right part when off.
        const float fx = (r.x + r.w * (d.m_SlidingToggle->isOn() ? 0.2f : 0.8f)) / p.width;
        const float fy = 1.0f - (r.y + r.h * 0.5f) / p.height;
        return At(p, fx, fy);
    }
};

TEST_F(ConsentDialogTest, TheSwitchIsGreenWhileOnAndGreyOnceSlidOff) {
    auto* dialog =
        SdkGDPRConsentDialog::Show({"https://ads.example/privacy", "https://engine.example/privacy",
                                    "https://game.example/privacy"},
                                   {});
    ASSERT_TRUE(dialog);
    auto p = DrawFrame();
    EXPECT_TRUE(IsGreenish(SwitchColour(p, *dialog)));
    ASSERT_TRUE(engine::UIInput::Click("SlidingToggle"));
    p = DrawFrame();
    const Rgb off = SwitchColour(p, *dialog);
    EXPECT_FALSE(IsGreenish(off));
    EXPECT_LT(std::abs(off.r - off.b), 40) << "grey-blue track";
}

}  // namespace
}  // namespace desktoptest

/*
 * Builds the privacy consent dialog, the terms dialog and the policy link row they share, and
 * registers them as prefabs under resource paths. Each dialog has a landscape and a portrait
 * template made by one builder, with a flag choosing canvas, window and text sizes. A builder lays
 * out canvas, blocker and window first, then fills the window and hands the finished controls to
 * the dialog component on the root. Link rows come from the registered link template, so that path
 * must be registered before a dialog is built.
 */
#include "content/ConsentTemplates.h"

#include <memory>

#include "content/GarageUi.h"
#include "kit/consent/PolicyLink.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "kit/consent/TermsOfServiceDialog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIFactory.h"

namespace content {

namespace {

namespace gu = garageui;
using engine::Color;
using engine::Vector2;
using engine::ui::Placement;
using QorinSDK::Consent::PolicyLink;
using QorinSDK::Consent::SdkGDPRConsentDialog;
using QorinSDK::Consent::TermsOfServiceDialog;

// Above the game's screens, the cross-promotion panels and the loading overlay.
constexpr int kDialogOrder = 1200;
// Colours the link caption; the underline reuses its red, green and blue at half opacity.
const Color kLink{0.45f, 0.72f, 1.0f, 1};

// Sets the units for all sizes and offsets below: 1280 x 720 in landscape, 720 x 1280 in portrait.
// The 660-wide portrait window thus leaves 30 units free on each side.
void MakeCanvas(engine::GameObject& root, bool portrait) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = kDialogOrder;
    canvas->referenceResolution = portrait ? Vector2{720, 1280} : Vector2{1280, 720};
}

// The modal window both dialogs share: a blocker over the screen and a titled window.
engine::Image* DialogWindow(engine::GameObject& root, const char* name, bool portrait,
                            const char* title) {
    // Created before the window, so as the earlier sibling it is drawn beneath it.
    gu::Blocker("ImgBlocker", root.transform(), gu::kDim);
    const Vector2 size = portrait ? Vector2{660, 980} : Vector2{980, 600};
    return gu::Window(name, root.transform(), gu::At({0.5f, 0.5f}, {0, 0}, size), title);
}

// Looks the template up by path on each call. The consent dialog only stores the result, but the
// terms dialog instantiates from it at once and has no null check.
std::shared_ptr<const engine::Prefab> LinkTemplate() {
    return engine::Resources::LoadPrefab(kPolicyLinkTemplate);
}

void BuildConsentDialog(engine::GameObject& root, bool portrait) {
    MakeCanvas(root, portrait);
    auto* window = DialogWindow(root, "SdkGDPRConsentDialog", portrait, "Your privacy");
    auto& w = window->transform();
    // Content column inside the window: 600 of 660 leaves margins of 30, 900 of 980 leaves 40.
    const float width = portrait ? 600 : 900;
    gu::Label("TxtExplain", w, gu::At({0.5f, 1}, {0, -80.0f}, {width, portrait ? 200.0f : 120.0f}),
              "Redline Highway is free because of ads. With your consent our ad partners may "
              "use data about this device to show ads that suit you. Without it you still see "
              "ads, just less personal ones. You can change this later in Settings.",
              24, gu::kMuted);
    // The switch row, the policies heading and the link list are all placed from this height, so
    // changing it moves them together.
    const float rowY = portrait ? -320 : -205;
    gu::Label("TxtPersonalization", w, gu::At({0.5f, 1}, {-90, rowY}, {width - 200, 60}),
              "Personalised ads", 28, gu::kText, true)
        ->alignment = engine::Text::Align::MiddleLeft;
    // In portrait the switch is centred at x = 230 and spans 175 to 285, while the label to its
    // left ends at 110.
    engine::Toggle* toggle = engine::ui::CreateSwitch(
        "SlidingToggle", w, gu::At({0.5f, 1}, {width / 2 - 70, rowY}, {110, 50}), true);
    if (auto* knob = toggle->handle.get())
        knob->GetComponent<engine::Image>()->color = gu::kText;
    // The track's colour while off; the fill added next covers it when the switch is on, except
    // for a 3-unit edge.
    toggle->GetComponent<engine::Image>()->color = gu::kSecondary;
    // The track turns the accent colour while on.
    auto* fill = engine::ui::CreateImage("Fill", toggle->transform(), Placement::Stretch(3),
                                         nullptr, gu::kPositive);
    // Taps must pass through the fill to the switch.
    fill->raycastTarget = false;
    // First among the siblings, so the knob is drawn over the fill and not hidden by it.
    fill->transform().SetSiblingIndex(0);
    toggle->graphic = fill;
    // The graphic was swapped after the switch was made, so the fill has to be brought in line
    // with the current state.
    toggle->UpdateVisuals();

    gu::Label("TxtPolicies", w, gu::At({0.5f, 1}, {0, rowY - 60}, {width, 40}),
              "Read how we and our partners use data:", 22, gu::kMuted)
        ->alignment = engine::Text::Align::MiddleLeft;
    // Height for three slots of 56; a link row is 48 high, which leaves 8 spare in each.
    auto* policies = engine::ui::CreateElement(
        "PrivacyPolicies", w, gu::At({0.5f, 1}, {0, rowY - 88}, {width, 3 * 56.0f}));
    engine::Button* close = gu::MakeButton("BtnClose", w, gu::At({0.5f, 0}, {0, 28}, {320, 70}),
                                           "Save and continue", gu::kAccent, 28);

    // The fields are filled after AddComponent returns, so code running inside that call cannot
    // use them yet.
    auto* dialog = root.AddComponent<SdkGDPRConsentDialog>();
    dialog->m_PrivacyPolicies = policies;
    dialog->m_PrivacyPolicyPrefab = LinkTemplate();
    dialog->m_SlidingToggle = toggle;
    dialog->m_BtnClose = close;
}

void BuildTermsDialog(engine::GameObject& root, bool portrait) {
    MakeCanvas(root, portrait);
    auto* window = DialogWindow(root, "TermsOfServiceDialog", portrait, "Terms of Service");
    auto& w = window->transform();
    const float width = portrait ? 600 : 900;
    gu::Label("TxtExplain", w, gu::At({0.5f, 1}, {0, -100}, {width, 140}),
              "Before you play, please read our Terms of Service and our Privacy Policy. "
              "Tapping Accept means you agree to them.",
              26, gu::kMuted);
    // Centres the row's anchors and pivot, so `y` runs from the window's middle to the row's
    // middle. The returned component sits on the template's root, where BuildPolicyLink puts it.
    auto addLink = [&](const char* name, float y) {
        engine::GameObject* row = LinkTemplate()->Instantiate(&w);
        row->name(name);
        if (auto* rt = row->GetComponent<engine::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {0, y};
        }
        return row->GetComponent<PolicyLink>();
    };
    // The rows are 80 apart in portrait and 70 in landscape, so at 48 high they keep gaps of 32
    // and 22.
    PolicyLink* terms = addLink("TermsOfService", portrait ? 40 : 20);
    PolicyLink* privacy = addLink("PrivacyPolicy", portrait ? -40 : -50);
    engine::Button* close = gu::MakeButton("BtnClose", w, gu::At({0.5f, 0}, {0, 40}, {320, 70}),
                                           "Accept", gu::kAccent, 28);
    auto* dialog = root.AddComponent<TermsOfServiceDialog>();
    dialog->m_TermsOfService = terms;
    dialog->m_PrivacyPolicy = privacy;
    dialog->m_BtnClose = close;
}

void BuildPolicyLink(engine::GameObject& root) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->sizeDelta = {860, 48};
    auto* img = root.AddComponent<engine::Image>();
    img->color = Color{1, 1, 1, 0.04f};
    auto* button = root.AddComponent<engine::Button>();
    auto* caption = engine::ui::CreateText("Text", root.transform(), Placement::Stretch(6), "", 22);
    caption->color = kLink;
    caption->alignment = engine::Text::Align::MiddleLeft;
    // 848 is the row's 860 less the caption's inset of 6 on both sides.
    auto* underline = engine::ui::CreateImage("Underline", root.transform(),
                                              Placement::At({0.5f, 0}, {0, 4}, {848, 2}), nullptr,
                                              Color{kLink.r, kLink.g, kLink.b, 0.5f});
    underline->raycastTarget = false;
    auto* link = root.AddComponent<PolicyLink>();
    link->txtCaption = caption;
    link->button = button;
}

// The path serves as both the resource key and the prefab's name.
void Register(const std::string& path, engine::Prefab::Builder build) {
    engine::Resources::RegisterPrefab(path,
                                      std::make_shared<engine::Prefab>(path, std::move(build)));
}

}  // namespace

// The link template goes first because both dialogs load it by path. The "Width" paths get the
// landscape layout, the "Hight" paths the portrait one.
void RegisterConsentTemplates() {
    Register(kPolicyLinkTemplate, BuildPolicyLink);
    Register(SdkGDPRConsentDialog::m_PrefabPathWidth,
             [](engine::GameObject& root) { BuildConsentDialog(root, false); });
    Register(SdkGDPRConsentDialog::m_PrefabPathHight,
             [](engine::GameObject& root) { BuildConsentDialog(root, true); });
    Register(TermsOfServiceDialog::m_PrefabPathWidth,
             [](engine::GameObject& root) { BuildTermsDialog(root, false); });
    Register(TermsOfServiceDialog::m_PrefabPathHight,
             [](engine::GameObject& root) { BuildTermsDialog(root, true); });
}

}  // namespace content

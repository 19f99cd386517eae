/*
 * Registers the kit's screens and buttons as prefabs, each a builder that adds components and
 * named children to the root object it is given. Small helpers set up canvases, dress buttons and
 * assemble whole panels, and the registering functions tie the results to paths such as
 * "SelfAds/MoreAdsCanvasH". The panels look their children up by name, so renaming a child here
 * breaks the panel that needs it. Panels start hidden, with empty game pictures and names; on the
 * two-slot ones SlotNames then keeps the captions in step with the games chosen. A path has to be
 * registered here before its template can be used.
 */
#include "content/KitTemplates.h"

#include <memory>

#include "content/ConsentTemplates.h"
#include "content/HudPictures.h"
#include "content/SelfAdsPictures.h"
#include "content/Theme.h"
#include "kit/selfads/FullSelfAdsPanel.h"
#include "kit/selfads/MoreSelfAdsPanel.h"
#include "kit/tools/SdkLoading.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Placement;

const Color kDim = theme::kDim;
const Color kPanel = theme::kWindow;
const Color kAccent = theme::kAccent;

// Writes the names of the games a two-slot panel shows under their pictures, each frame from
// the panel component the kit adds to the panel object.
class SlotNames : public engine::Component {
  public:
    // Filled by GameSlot through its `caption` reference while the panel is built. A null label is
    // skipped by Set, so a panel with one caption would also work.
    engine::Text* name1 = nullptr;
    engine::Text* name2 = nullptr;
    void Update() override {
        QorinSDK::SelfAds::SelfAdPtr a, b;
        // The panel component is looked up anew each frame, because the template does not add it
        // itself. Until one of the two kinds is present the captions are left as they are.
        if (auto* more = GetComponent<QorinSDK::SelfAds::MoreSelfAdsPanel>()) {
            a = more->m_ImageSelfAd1;
            b = more->m_ImageSelfAd2;
        } else if (auto* full = GetComponent<QorinSDK::SelfAds::FullSelfAdsPanel>()) {
            a = full->m_ImageSelfAd1;
            b = full->m_ImageSelfAd2;
        } else {
            return;
        }
        Set(name1, a);
        Set(name2, b);
    }

  private:
    static void Set(engine::Text* t, const QorinSDK::SelfAds::SelfAdPtr& ad) {
        if (!t)
            return;
        // An empty slot gives an empty caption, which clears the name of a game that has gone. The
        // conditional yields a temporary string, and binding it to the const reference keeps it
        // alive to the end of the function.
        const std::string& want = ad ? ad->Name() : std::string();
        // Writing only on a difference keeps a per-frame update from setting the same text again
        // and again.
        if (t->text() != want)
            t->text(want);
    }
};

engine::Text* Label(const char* name, engine::Transform& parent, const Placement& at,
                    const std::string& text, int size, Color color = theme::kText,
                    bool bold = true) {
    engine::Text* t = engine::ui::CreateText(name, parent, at, text, size);
    t->color = color;
    t->bold = bold;
    return t;
}

// Gives a button the theme's look: fill, corner radius, pressed and disabled tints. The button
// must have an Image on its own object, as that pointer is used unchecked. The caption is
// optional: it is recoloured only if there is a child named "Text" that carries a Text component,
// so labels with other names, such as "TxtGameName", keep their own style.
void Face(engine::Button* b, Color color, float radius = theme::kRadius) {
    auto* img = b->GetComponent<engine::Image>();
    img->color = color;
    img->cornerRadius = radius;
    b->colors.pressedColor = theme::kPressedTint;
    b->colors.disabledColor = theme::kDisabledTint;
    if (engine::Transform* caption = b->transform().Find("Text"))
        if (auto* text = caption->gameObject().GetComponent<engine::Text>()) {
            text->color = theme::kText;
            text->bold = true;
        }
}

// Makes the root a full-screen canvas laid out for 1280x720, or 720x1280 when upright; the sizes
// and positions in the panel builders are in these units. The orders in use are 500 for banners,
// 600 for more games, 700 for full-screen panels and 1000 for the loading overlay, so keep a new
// canvas's order in step with what it should cover.
void MakeCanvas(engine::GameObject& root, int order, bool portrait) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->Stretch();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    canvas->referenceResolution = portrait ? Vector2{720, 1280} : Vector2{1280, 720};
}

// Makes the template's root itself the button, with a fixed size instead of a stretched one, so
// the whole tile takes the press. The callers switch off raycastTarget on the icon they lay over
// it for the same reason.
void MakeButtonRoot(engine::GameObject& root, Vector2 size) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    auto* img = root.AddComponent<engine::Image>();
    img->color = kPanel;
    img->cornerRadius = theme::kRadius;
    root.AddComponent<engine::Button>();
}

engine::Button* ButtonWithPicture(const char* name, engine::Transform& parent, const Placement& at,
                                  const char* pictureName) {
    engine::Button* b = engine::ui::CreateButton(name, parent, at);
    Face(b, theme::kCard);
    // The picture starts empty and is found by the name the caller passes. It must not take the
    // press, or it would stand between the pointer and the button beneath it.
    engine::ui::CreateImage(pictureName, b->transform(), Placement::Stretch(6))->raycastTarget =
        false;
    return b;
}

// A game's large picture with its name on a strip below it.
engine::Button* GameSlot(const char* name, engine::Transform& parent, const Placement& at,
                         engine::Text*& caption) {
    engine::Button* b = engine::ui::CreateButton(name, parent, at);
    Face(b, theme::kCard);
    Placement picture = Placement::Stretch(6);
    // Moves the picture up and shortens it to leave room for the caption. In a slot 310 high the
    // picture is 310 - 56 = 254 high with its centre 22 above the middle, which leaves 155 - 127 -
    // 22 = 6 above it and 155 - 127 + 22 = 50 below it for the 36-high name.
    picture.anchoredPosition = {0, 22};
    picture.size = {-12, -56};
    engine::ui::CreateImage("Img", b->transform(), picture)->raycastTarget = false;
    // Hands the label back through the reference, so the caller's SlotNames field points at it
    // once the slot is built.
    caption = Label("TxtGameName", b->transform(),
                    Placement::At({0.5f, 0}, {0, 6}, {at.size.x - 20, 36}), "", theme::kFontBody);
    return b;
}

engine::Button* CloseButton(const char* name, engine::Transform& parent, const Placement& at) {
    engine::Button* b = engine::ui::CreateButton(name, parent, at);
    Face(b, kAccent, theme::kRoundRadius);
    // The cross takes 60 percent of the button, for example 42 of 70 units.
    engine::ui::CreateImage("Icon", b->transform(),
                            Placement::At({0.5f, 0.5f}, {0, 0}, at.size * 0.6f),
                            pictures::CrossIcon())
        ->raycastTarget = false;
    return b;
}

// Builds the more-games window: a dimmed full-screen image, a centred window with two game slots
// and a quit button, and a further game's icon and the close button in the screen's corners. Those
// last two hang on the dimmed image and not on the window, so they stay at the screen's edge
// whatever the window's size.
void BuildMorePanel(engine::Transform& canvas, const char* name, bool portrait) {
    auto* panel = engine::ui::CreateImage(name, canvas, Placement::Stretch(), nullptr, kDim);
    const Vector2 bg = portrait ? Vector2{640, 1000} : Vector2{1100, 560};
    auto* imgBg = engine::ui::CreateImage("ImgBg", panel->transform(),
                                          Placement::At({0.5f, 0.5f}, {0, 0}, bg), nullptr, kPanel);
    imgBg->cornerRadius = theme::kWindowRadius;
    Label("Title", imgBg->transform(), Placement::At({0.5f, 1}, {0, -16}, {bg.x - 200, 48}),
          "MORE GAMES", theme::kFontTitle);
    // The slots lie side by side, or one above the other when upright, with 30 units between them.
    // Across, each is 500 wide and centred 265 from the middle, so the inner edges are at -15 and
    // 15; upright, they cover 75 to 405 and -285 to 45.
    const Vector2 big = portrait ? Vector2{560, 330} : Vector2{500, 310};
    const Vector2 p1 = portrait ? Vector2{0, 240} : Vector2{-265, 10};
    const Vector2 p2 = portrait ? Vector2{0, -120} : Vector2{265, 10};
    // Has to sit on the panel object, where its GetComponent calls look for the panel, and has to
    // exist before the slots are built, since they write into its two fields.
    auto* names = panel->gameObject().AddComponent<SlotNames>();
    GameSlot("BtnGame1", imgBg->transform(), Placement::At({0.5f, 0.5f}, p1, big), names->name1);
    GameSlot("BtnGame2", imgBg->transform(), Placement::At({0.5f, 0.5f}, p2, big), names->name2);
    Face(engine::ui::CreateButton("BtnExit", imgBg->transform(),
                                  Placement::At({0.5f, 0}, {0, 30}, {260, 72}), "Quit Game"),
         theme::kSecondary);
    ButtonWithPicture("BtnSelfAd", panel->transform(), Placement::At({0, 1}, {40, -40}, {140, 140}),
                      "ImgIcon");
    CloseButton("BtnClose", panel->transform(), Placement::At({1, 1}, {-30, -30}, {70, 70}));
    // Hidden only after it is complete; whoever shows the panel switches this one object on, and
    // its children come with it.
    panel->gameObject().SetActive(false);
}

// Builds the full-screen panel: two game slots, a count-down, a close button with a greyed cover,
// and a window that asks before leaving. Creation order matters here, because later siblings lie
// over earlier ones: the cover must follow the close button, and the question must come last to
// lie over everything.
void BuildFullPanel(engine::Transform& canvas, const char* name, bool portrait) {
    // Opaque: it stands in for a full-screen advertisement.
    auto* panel =
        engine::ui::CreateImage(name, canvas, Placement::Stretch(), nullptr, theme::kBackdrop);
    auto* imgBg = engine::ui::CreateElement("ImgBg", panel->transform(), Placement::Stretch(40));
    // Sized against the canvas less the 40-unit border on each side. Across, the slots reach 300 +
    // 280 = 580 of the 600 units on either side of the middle; upright, 620 of the 640 units of
    // width are used.
    const Vector2 big = portrait ? Vector2{620, 460} : Vector2{560, 440};
    const Vector2 p1 = portrait ? Vector2{0, 260} : Vector2{-300, -20};
    const Vector2 p2 = portrait ? Vector2{0, -260} : Vector2{300, -20};
    auto* names = panel->gameObject().AddComponent<SlotNames>();
    GameSlot("BtnGame1", imgBg->transform(), Placement::At({0.5f, 0.5f}, p1, big), names->name1);
    GameSlot("BtnGame2", imgBg->transform(), Placement::At({0.5f, 0.5f}, p2, big), names->name2);
    ButtonWithPicture("BtnSelfAd", panel->transform(), Placement::At({0, 1}, {30, -30}, {120, 120}),
                      "ImgIcon");

    // The count-down: the seconds left in white on a dark disc inside a ring that runs down.
    auto* countDown = engine::ui::CreateImage("ImgCountDown", panel->transform(),
                                              Placement::At({1, 1}, {-124, -30}, {76, 76}),
                                              pictures::SoftDisc(), Color{1, 1, 1, 0});
    auto* disc = engine::ui::CreateImage("Disc", countDown->transform(), Placement::Stretch(4),
                                         nullptr, Color{0, 0, 0, 0.75f});
    disc->cornerRadius = theme::kRoundRadius;
    disc->raycastTarget = false;
    // The faint full ring stays as a track behind the coloured one, which lies inside it at the
    // same size.
    auto* ringBg =
        engine::ui::CreateImage("ImgCountDownBg", countDown->transform(), Placement::Stretch(),
                                pictures::Ring(), Color{1, 1, 1, 0.25f});
    auto* ring = engine::ui::CreateImage("ImgCountDown", ringBg->transform(), Placement::Stretch(),
                                         pictures::Ring(), kAccent);
    // Filled mode lets the ring be drawn as a partial circle, so the count-down can shorten it
    // without a new picture.
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    Label("TxtCountDown", countDown->transform(), Placement::Stretch(), "5", 32);

    // Set 3 units lower than the count-down because it is 6 units shorter: 33 + 35 and 30 + 38
    // both put the centre 68 below the top edge.
    CloseButton("BtnClose", panel->transform(), Placement::At({1, 1}, {-30, -33}, {70, 70}));
    // Over the close button until it may be used: the same button, greyed.
    auto* closeDisable = engine::ui::CreateImage("CloseDisable", panel->transform(),
                                                 Placement::At({1, 1}, {-30, -33}, {70, 70}),
                                                 nullptr, Color{0.3f, 0.32f, 0.36f, 1});
    closeDisable->cornerRadius = theme::kRoundRadius;
    engine::ui::CreateImage("Icon", closeDisable->transform(),
                            Placement::At({0.5f, 0.5f}, {0, 0}, {42, 42}), pictures::CrossIcon(),
                            Color{1, 1, 1, 0.35f})
        ->raycastTarget = false;

    auto* confirm = engine::ui::CreateImage("ImgConfirmWindow", panel->transform(),
                                            Placement::Stretch(), nullptr, kDim);
    auto* box =
        engine::ui::CreateImage("ImgBg", confirm->transform(),
                                Placement::At({0.5f, 0.5f}, {0, 0}, {600, 300}), nullptr, kPanel);
    box->cornerRadius = theme::kWindowRadius;
    Label("TxtConfirm", box->transform(), Placement::At({0.5f, 1}, {0, -50}, {560, 100}),
          "Leave now and lose the reward?", 30, theme::kText, false);
    Face(engine::ui::CreateButton("BtnResume", box->transform(),
                                  Placement::At({0.5f, 0}, {-140, 50}, {240, 76}), "Keep watching"),
         theme::kPositive);
    // Shares the name "BtnClose" with the corner button but sits inside the question window, so
    // the parent tells the two apart.
    Face(engine::ui::CreateButton("BtnClose", box->transform(),
                                  Placement::At({0.5f, 0}, {140, 50}, {240, 76}), "Leave"),
         theme::kSecondary);
    // Hidden on its own as well as with the panel, so that showing the panel does not bring up the
    // question at once.
    confirm->gameObject().SetActive(false);
    panel->gameObject().SetActive(false);
}

// Builds the one-game panel, where the whole card is a button and the close button lies on its
// corner. It adds no SlotNames, so "TxtName" stays empty until other code fills it.
void BuildFullCenterPanel(engine::Transform& canvas, const char* name, bool portrait) {
    auto* panel = engine::ui::CreateImage(name, canvas, Placement::Stretch(), nullptr, kDim);
    const Vector2 size = portrait ? Vector2{640, 900} : Vector2{900, 600};
    engine::Button* game = engine::ui::CreateButton("BtnGame1", panel->transform(),
                                                    Placement::At({0.5f, 0.5f}, {0, 0}, size));
    Face(game, kPanel, theme::kWindowRadius);
    engine::ui::CreateImage("Img", game->transform(),
                            Placement::At({0.5f, 1}, {0, -20}, {size.x - 40, size.y * 0.6f}))
        ->raycastTarget = false;
    engine::ui::CreateImage("ImgIcon", game->transform(),
                            Placement::At({0, 0}, {30, 30}, {140, 140}))
        ->raycastTarget = false;
    // Starts 200 units in, past the icon that ends at 30 + 140 = 170, and stops 30 short of the
    // right edge: on the 900-wide card it is 900 - 230 = 670 wide.
    Label("TxtName", game->transform(), Placement::At({0, 0}, {200, 70}, {size.x - 230, 80}), "",
          40)
        ->alignment = engine::Text::Align::MiddleLeft;
    CloseButton("BtnClose", game->transform(), Placement::At({1, 1}, {-10, -10}, {70, 70}));
    panel->gameObject().SetActive(false);
}

// The path serves both as the registry's key and as the prefab's own name, so the two cannot drift
// apart.
void Register(const std::string& path, engine::Prefab::Builder build) {
    engine::Resources::RegisterPrefab(path,
                                      std::make_shared<engine::Prefab>(path, std::move(build)));
}

}  // namespace

void RegisterKitTemplates() {
    Register("SdkLoading", [](engine::GameObject& root) {
        MakeCanvas(root, 1000, false);
        auto* dim = engine::ui::CreateImage("ImgLoading", root.transform(), Placement::Stretch(),
                                            nullptr, kDim);
        // Makes the dimmed background a button over the whole screen, so a press anywhere on it
        // reaches the listener added below.
        dim->gameObject().AddComponent<engine::Button>();
        engine::ui::CreateText("TxtLoading", dim->transform(),
                               Placement::At({0.5f, 0.5f}, {0, -120}, {600, 60}), "Loading...", 36);
        auto* ring = engine::ui::CreateImage("ImgLoadBg", dim->transform(),
                                             Placement::At({0.5f, 0.5f}, {0, 20}, {120, 120}),
                                             nullptr, Color{1, 1, 1, 0.15f});
        engine::ui::CreateImage("ImgLoad", ring->transform(),
                                Placement::At({0.5f, 1}, {0, -10}, {24, 24}), nullptr, kAccent);
        auto* overlay = root.AddComponent<QorinSDK::Tools::SdkLoading>();
        // The listener keeps this reference by value and asks it for the overlay at each press, so
        // a press after the overlay is gone does nothing instead of following a stale pointer.
        engine::Ref<QorinSDK::Tools::SdkLoading> ref(overlay);
        dim->gameObject().GetComponent<engine::Button>()->onClick.AddListener([ref] {
            if (auto* o = ref.get())
                o->ClickHide();
        });
    });
    Register("SelfAds/BtnIconSelfAds", [](engine::GameObject& root) {
        MakeButtonRoot(root, {120, 150});
        engine::ui::CreateImage("ImgIcon", root.transform(),
                                Placement::At({0.5f, 1}, {0, -5}, {110, 110}))
            ->raycastTarget = false;
        engine::ui::CreateText("TxtName", root.transform(),
                               Placement::At({0.5f, 0}, {0, 16}, {120, 28}), "", 16);
    });
    Register("SelfAds/BtnBannerSelfAds1", [](engine::GameObject& root) {
        MakeButtonRoot(root, {640, 100});
        engine::ui::CreateImage("ImgIcon", root.transform(),
                                Placement::At({0, 0.5f}, {50, 0}, {90, 90}))
            ->raycastTarget = false;
        engine::ui::CreateText("TxtName", root.transform(),
                               Placement::At({0, 0.5f}, {330, 0}, {440, 60}), "", 32);
    });
    Register("SelfAds/BtnBannerSelfAds2", [](engine::GameObject& root) {
        MakeButtonRoot(root, {600, 500});
        engine::ui::CreateImage("ImgIcon", root.transform(),
                                Placement::At({0.5f, 1}, {0, -10}, {580, 400}))
            ->raycastTarget = false;
        engine::ui::CreateText("TxtName", root.transform(),
                               Placement::At({0.5f, 0}, {0, 45}, {560, 60}), "", 32);
    });
    // Registers three canvases for each orientation, with paths ending in "H" or "V". The builders
    // capture `portrait` by value because they run after this loop's variable has gone.
    for (bool portrait : {false, true}) {
        const std::string suffix = portrait ? "V" : "H";
        Register("SelfAds/BannerSelfAdsCanvas" + suffix, [portrait](engine::GameObject& root) {
            MakeCanvas(root, 500, portrait);
            engine::ui::CreateElement("Panel", root.transform(), Placement::Stretch());
        });
        Register("SelfAds/MoreAdsCanvas" + suffix, [portrait](engine::GameObject& root) {
            MakeCanvas(root, 600, portrait);
            BuildMorePanel(root.transform(),
                           portrait ? "MoreSelfAdsPanelVertical" : "MoreSelfAdsPanelHorizontal",
                           portrait);
        });
        Register("SelfAds/FullAdsCanvas" + suffix, [portrait](engine::GameObject& root) {
            MakeCanvas(root, 700, portrait);
            BuildFullPanel(root.transform(),
                           portrait ? "FullSelfAdsPanelVertical" : "FullSelfAdsPanelHorizontal",
                           portrait);
            // Shares the canvas with the two-slot panel. Both start hidden, so either can be shown
            // without the other.
            BuildFullCenterPanel(
                root.transform(),
                portrait ? "FullCenterSelfAdsPanelVertical" : "FullCenterSelfAdsPanelHorizontal",
                portrait);
        });
    }
}

void RegisterKitContent() {
    RegisterSelfAdsPictures();
    RegisterKitTemplates();
    RegisterConsentTemplates();
}

}  // namespace content

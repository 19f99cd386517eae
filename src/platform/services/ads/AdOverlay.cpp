/*
 * Builds the ad panels as canvases that outlive scene loads and runs their timers and buttons. A
 * banner starts hidden and is driven from outside through SetCreative and SetVisible, while a
 * full-screen card is built in one go, holds the game and then runs on its own Update. Update adds
 * up real time, grants the reward and unlocks the close button; Close ends the card and reports
 * it. The flag holding_ ties the one time hold to one release, whether Close or OnDestroy gets
 * there first. The built-in pictures are drawn pixel by pixel and cached behind a mutex, apart
 * from the panels.
 */
#include "platform/services/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Host.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"

namespace engine::ads {

namespace {

using ui::Placement;

// Canvas units per density-independent pixel of a banner size (the canvas is 1280 x 720).
constexpr float kUnitsPerDp = 2.0f;
// Above the game's screens and the kit's loading overlay (1000).
constexpr int kBannerOrder = 900;
constexpr int kFullScreenOrder = 2000;

const Color kDim{0.02f, 0.02f, 0.04f, 0.92f};
const Color kCard{0.97f, 0.97f, 0.96f, 1};
const Color kInk{0.1f, 0.1f, 0.12f, 1};
const Color kBadge{0.98f, 0.75f, 0.1f, 1};
const Color kClose{0.2f, 0.2f, 0.22f, 1};

// Anchors are fractions of the canvas with y pointing up, so Top has y = 1. A value outside the
// enum falls through to bottom centre.
Vector2 AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

GameObject* MakeRoot(const char* name, int order) {
    Canvas* canvas = ui::CreateCanvas(name, order);
    GameObject& root = canvas->gameObject();
    root.GetComponent<RectTransform>()->Stretch();
    DontDestroyOnLoad(&root);
    return &root;
}

// The badge image lets pointers through, so a tap on it still reaches the button beneath.
void Badge(Transform& parent) {
    auto* badge = ui::CreateImage("ImgAdBadge", parent, Placement::At({0, 1}, {6, -6}, {56, 30}),
                                  nullptr, kBadge);
    badge->raycastTarget = false;
    Text* t = ui::CreateText("TxtAdBadge", badge->transform(), Placement::Stretch(), "Ad", 20);
    t->color = kInk;
}

// Colours of the built-in creatives.
struct Palette {
    // The gradient starts from a at pixel (0, 0) and nears b at the opposite corner.
    Color a, b;
    const char* headline;
    const char* click;
};
const Palette kPalettes[] = {
    {{0.95f, 0.35f, 0.15f, 1},
     {0.55f, 0.05f, 0.25f, 1},
     "Nitro Rush - race the night city",
     "https://ads.redlinestudio.example/nitro-rush"},
    {{0.15f, 0.55f, 0.95f, 1},
     {0.05f, 0.15f, 0.45f, 1},
     "Drift Kings - slide into first",
     "https://ads.redlinestudio.example/drift-kings"},
    {{0.25f, 0.8f, 0.35f, 1},
     {0.05f, 0.3f, 0.2f, 1},
     "Truck Hauler - deliver on time",
     "https://ads.redlinestudio.example/truck-hauler"},
    {{0.85f, 0.75f, 0.2f, 1},
     {0.45f, 0.2f, 0.05f, 1},
     "Moto Sprint - lean into every bend",
     "https://ads.redlinestudio.example/moto-sprint"},
};

// Clamps before converting, since a float outside the byte's range has no defined conversion, and
// adds 0.5 to round: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A diagonal gradient with speed stripes and a sun disc.
TexturePtr DrawPicture(int w, int h, const Palette& p) {
    auto tex = std::make_shared<Texture>(w, h);
    const float cx = w * 0.72f, cy = h * 0.4f, r = std::min(w, h) * 0.28f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Averages the two fractions, so t stays in [0, 1): pixel (160, 25) of a 320 x 50
            // picture gives (0.5 + 0.5) * 0.5 = 0.5.
            const float t = (static_cast<float>(x) / w + static_cast<float>(y) / h) * 0.5f;
            float c[3] = {p.a.r + (p.b.r - p.a.r) * t, p.a.g + (p.b.g - p.a.g) * t,
                          p.a.b + (p.b.b - p.a.b) * t};
            // One slanted band in five is a stripe. At h = 50 a band is 50 / 6 = 8 pixels wide
            // along x, repeating every 40; the minimum of 4 also prevents a division by zero for
            // tiny heights.
            const bool stripe = ((x + 2 * y) / std::max(4, h / 6)) % 5 == 0;
            const float dx = x - cx, dy = y - cy;
            const bool sun = dx * dx + dy * dy < r * r;
            // Both effects blend towards white and keep a 0..1 value in range; the sun wins where
            // they overlap.
            for (float& v : c) {
                if (sun)
                    v = v * 0.3f + 0.7f;
                else if (stripe)
                    v = v * 0.75f + 0.25f;
            }
            // Four bytes per pixel, row by row. The cast makes the whole index size_t arithmetic,
            // so it cannot overflow int.
            std::uint8_t* px = &tex->pixels[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = Channel(c[0]);
            px[1] = Channel(c[1]);
            px[2] = Channel(c[2]);
            px[3] = 255;
        }
    }
    tex->name = "ad-creative";
    return tex;
}

}  // namespace

// Any seed is valid because it wraps around the palettes: seed 6 gives index 2 and the id
// "builtin-2".
Creative BuiltInCreative(bool fullScreen, unsigned seed) {
    const Palette& p = kPalettes[seed % (sizeof(kPalettes) / sizeof(kPalettes[0]))];
    Creative c;
    // The literal 4 must equal the number of entries in kPalettes, or ids and pictures stop
    // matching.
    c.id = "builtin-" + std::to_string(seed % 4);
    c.headline = p.headline;
    c.click = p.click;
    // Drawn once per palette and size, then shared (textures are read-only once made).
    static std::mutex lock;
    static TexturePtr drawn[2][sizeof(kPalettes) / sizeof(kPalettes[0])];
    const size_t index = seed % (sizeof(kPalettes) / sizeof(kPalettes[0]));
    // Held while drawing too, so a second thread wanting the same picture waits for it instead of
    // drawing it again.
    std::lock_guard<std::mutex> guard(lock);
    TexturePtr& slot = drawn[fullScreen ? 1 : 0][index];
    if (!slot)
        slot = fullScreen ? DrawPicture(480, 320, p) : DrawPicture(320, 50, p);
    c.picture = slot;
    return c;
}

AdOverlay* AdOverlay::CreateBanner(AdSize size, AdPosition position, Events events) {
    GameObject* root = MakeRoot(BannerName, kBannerOrder);
    const Vector2 anchor = AnchorOf(position);
    // A 320 x 50 banner becomes 640 x 100 canvas units.
    const Vector2 units{size.width * kUnitsPerDp, size.height * kUnitsPerDp};
    Button* strip =
        ui::CreateButton("btnAdBanner", root->transform(), Placement::At(anchor, {0, 0}, units));
    strip->GetComponent<Image>()->color = kCard;
    // Picture and headline start empty. SetCreative finds them by path, so these object names must
    // stay in step with the ones it looks up.
    ui::CreateImage("ImgAd", strip->transform(), Placement::Stretch(), nullptr)->raycastTarget =
        false;
    Text* headline =
        ui::CreateText("TxtAdHeadline", strip->transform(),
                       Placement::At({0.5f, 0.5f}, {30, 0}, {units.x - 100, 40}), "", 22);
    headline->color = Color::white();
    Badge(strip->transform());
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->kind_ = Kind::Banner;
    overlay->events_ = std::move(events);
    // The listener holds a Ref rather than a raw pointer, so a click after the overlay is gone
    // does nothing.
    Ref<AdOverlay> self(overlay);
    strip->onClick.AddListener([self] {
        if (auto* o = self.get())
            o->Click();
    });
    root->SetActive(false);
    return overlay;
}

// The kind must be Interstitial or Rewarded, because Update and Close return at once for a banner.
// The returned pointer is good only until the card is destroyed.
AdOverlay* AdOverlay::ShowFullScreen(Kind kind, const Creative& creative, bool allowSkip,
                                     Events events) {
    GameObject* root =
        MakeRoot(kind == Kind::Rewarded ? RewardedName : InterstitialName, kFullScreenOrder);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->kind_ = kind;
    overlay->events_ = std::move(events);
    // Either the service setting or the creative can allow skipping. This has to be set before
    // BuildCard, which reads it to decide whether the close button starts visible.
    overlay->allowSkip_ = allowSkip || creative.skippable;
    overlay->BuildCard(creative);
    Time::AddHold();
    overlay->holding_ = true;
    return overlay;
}

void AdOverlay::BuildCard(const Creative& creative) {
    creative_ = creative;
    Transform& root = transform();
    // The dim backdrop takes every pointer the card's buttons do not.
    ui::CreateImage("ImgAdBackdrop", root, Placement::Stretch(), nullptr, kDim);
    Button* card =
        ui::CreateButton(OpenButtonName, root, Placement::At({0.5f, 0.5f}, {0, -20}, {740, 590}));
    card->GetComponent<Image>()->color = kCard;
    ui::CreateImage("ImgAd", card->transform(), Placement::At({0.5f, 1}, {0, -16}, {690, 440}),
                    creative.picture)
        ->raycastTarget = false;
    Text* headline =
        ui::CreateText("TxtAdHeadline", card->transform(),
                       Placement::At({0.5f, 0}, {0, 78}, {700, 50}), creative.headline, 32);
    headline->color = kInk;
    Text* cta =
        ui::CreateText("TxtAdAction", card->transform(),
                       Placement::At({0.5f, 0}, {0, 28}, {740, 30}), "Tap to learn more", 20);
    cta->color = Color{0.35f, 0.35f, 0.4f, 1};
    Badge(card->transform());
    Text* count = ui::CreateText("TxtAdCountDown", root,
                                 Placement::At({1, 1}, {-220, -32}, {260, 40}), "", 26);
    countDown_ = count;
    Button* close =
        ui::CreateButton(CloseButtonName, root, Placement::At({1, 1}, {-40, -36}, {56, 56}), "X");
    close->GetComponent<Image>()->color = kClose;
    close_ = close;
    Ref<AdOverlay> self(this);
    card->onClick.AddListener([self] {
        if (auto* o = self.get())
            o->Click();
    });
    close->onClick.AddListener([self] {
        if (auto* o = self.get())
            o->Close();
    });
    closeAllowed_ = allowSkip_;
    close->gameObject().SetActive(closeAllowed_);
    // Fills in the count-down text now, so the card does not wait for its next frame with a blank
    // label.
    Update();
}

// The paths exist only under a banner; on a full-screen card this changes just the stored
// click-through data.
void AdOverlay::SetCreative(const Creative& creative) {
    creative_ = creative;
    if (Transform* t = transform().Find("btnAdBanner/ImgAd"))
        t->gameObject().GetComponent<Image>()->sprite = creative.picture;
    if (Transform* t = transform().Find("btnAdBanner/TxtAdHeadline"))
        t->gameObject().GetComponent<Text>()->text(creative.headline);
}

void AdOverlay::SetVisible(bool visible) {
    if (gameObject().activeSelf() != visible)
        gameObject().SetActive(visible);
}

// The clicked event is raised even when the creative has no link or the host refuses to open it.
void AdOverlay::Click() {
    if (!creative_.click.empty() && !Host::OpenURL(creative_.click))
        Log::Warning("Ads: refused to open the click-through " + creative_.click);
    if (events_.clicked)
        events_.clicked();
}

void AdOverlay::Close() {
    if (kind_ == Kind::Banner || closed_ || !closeAllowed_)
        return;
    // Set first, so that a repeated Close or a later Update does nothing. A rewarded card skipped
    // at 2 s therefore never earns its reward.
    closed_ = true;
    if (holding_) {
        holding_ = false;
        Time::ReleaseHold();
    }
    // Copied so the callback does not depend on the overlay's lifetime. It runs last, with the
    // hold released and destruction requested, so a handler that checks FullScreenAdShowing does
    // not count this card.
    auto closed = events_.closed;
    Destroy(&gameObject());
    gameObject().SetActive(false);
    if (closed)
        closed();
}

void AdOverlay::Update() {
    if (kind_ == Kind::Banner || closed_)
        return;
    // Unscaled time keeps the count-down moving while the game is held.
    elapsed_ += Time::unscaledDeltaTime();
    const float limit = kind_ == Kind::Rewarded ? kRewardAfter : kInterstitialCloseAfter;
    const float left = limit - elapsed_;
    if (kind_ == Kind::Rewarded && !rewarded_ && left <= 0) {
        // Set before the callback, so the reward is granted once even if the handler leads back
        // here.
        rewarded_ = true;
        if (events_.rewarded)
            events_.rewarded();
    }
    if (!closeAllowed_ && left <= 0) {
        closeAllowed_ = true;
        if (auto* c = close_.get())
            c->gameObject().SetActive(true);
    }
    if (auto* t = countDown_.get()) {
        // Rounds up, so 1.8 s left reads "2 s" and zero appears only when the time is up.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
        if (kind_ == Kind::Rewarded)
            t->text(rewarded_ ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s");
        else
            t->text(closeAllowed_ && left <= 0 ? "" : "Close in " + std::to_string(seconds) + " s");
    }
}

// Covers destruction without Close: the hold is returned, but no closed event is raised. After
// Close the flag is already false, so nothing is released twice.
void AdOverlay::OnDestroy() {
    if (holding_) {
        holding_ = false;
        Time::ReleaseHold();
    }
}

}  // namespace engine::ads

/*
 * Draws the partner buttons and full-screen pictures anew in each GUI pass, using pooled UI
 * objects. Start sets the display scales, builds the layers and reads the cached feed before it
 * starts the request for a newer one. OnGUI then walks the shared partner list: BeginPass zeroes
 * the pool counts, DrawButton reuses or creates one slot per picture, and EndPass hides the slots
 * left over. A finished download only raises the static reload flag, which the next pass acts on.
 */
#include "partnerfeed/WLTAds.h"

#include <exception>
#include <string>

#include "kit/config/SDKMgr.h"
#include "kit/inspector/KitSnapshot.h"
#include "kit/tools/FileManager.h"
#include "partnerfeed/AdsIds.h"
#include "partnerfeed/FeedServices.h"
#include "partnerfeed/LoadLevelUnDestroyWLT.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Host.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"

WLTAds* WLTAds::wltAds = nullptr;
AdsWL WLTAds::adsWL;
float WLTAds::xScale = 1.0f;
float WLTAds::yScale = 1.0f;

namespace {
// Over the screens and dialogs, under the toasts and the kit's loading overlay.
constexpr int kSortingOrder = 35;

engine::Transform& Layer(const char* name, engine::Transform& parent) {
    return engine::ui::CreateElement(name, parent, engine::ui::Placement::Stretch())->transform();
}
}  // namespace

void WLTAds::Start() {
    // Both scales come from the width, so pictures keep their proportions: a 1200-pixel-wide
    // screen gives 1.5 for each. They must be set before loadTextures, which passes them to the
    // picture cache.
    xScale = static_cast<float>(engine::Screen::width()) / 800.0f;
    yScale = xScale;
    wltAds = this;
    AdsIds::LoadFromSettings();
    // What the kit inspector may show of the feed: never the app signature itself.
    QorinSDK::Inspector::SetPartnerFeedSource([] {
        QorinSDK::Inspector::PartnerFeedSnapshot s;
        s.partners = static_cast<int>(AdsWL::gameWLManager.gameWLS.size());
        s.feedVersion = AdsWL::gameWLManager.id;
        s.appSignatureSet = !AdsIds::chartboostAppSign.empty();
        return s;
    });
    BuildLayer();

    try {
        // An exception while reading, parsing or loading ends only this block; the request below
        // still starts.
        const auto bytes =
            QorinSDK::Tools::FileManager().ReadFile(partnerfeed::DataFilePath(AdsWL::kCacheFile));
        adsWL.ParseWeaponsXml(std::string(bytes.begin(), bytes.end()));
        AdsWL::gameWLManager.loadTextures();
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("AdsWL: no cached feed yet (") + e.what() + ")");
    }

    // Started after the cached document is parsed, so that its version is already in the manager
    // when the request is made.
    StartCoroutine(adsWL.getAds());

    // Waits for both default pictures. At scale 1.5 the first becomes 90 x 90 and the close
    // picture 67 x 69, as 67.5 is cut down.
    const auto scaled = partnerfeed::ScalePictures(
        {{gameImg, {static_cast<int>(60 * xScale), static_cast<int>(60 * yScale)}},
         {gameClose, {static_cast<int>(45 * xScale), static_cast<int>(46 * yScale)}}});
    gameImgTmp = scaled[0];
    gameCloseTmp = scaled[1];
}

void WLTAds::OnDestroy() {
    // Leaves the pointer alone when another instance has taken it over since.
    if (wltAds == this)
        wltAds = nullptr;
}

void WLTAds::BuildLayer() {
    engine::GameObject& self = gameObject();
    // A canvas already on the object keeps its own sorting order and scale mode.
    if (!self.GetComponent<engine::Canvas>()) {
        if (!self.GetComponent<engine::RectTransform>())
            self.AddComponent<engine::RectTransform>();
        auto* canvas = self.AddComponent<engine::Canvas>();
        canvas->sortingOrder = kSortingOrder;
        // GUI pixels are screen pixels.
        canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        canvas->constantScaleFactor = 1.0f;
    }
    // Separate parents keep the three kinds apart however late a pooled object is created: a
    // button added in a later pass still goes under the button layer.
    buttonLayer_ = &Layer("WLTButtons", self.transform());
    fullLayer_ = &Layer("WLTFullPictures", self.transform());
    closeLayer_ = &Layer("WLTFullCloses", self.transform());
}

// Groups the states exactly as ShowsIn does, so the flag that shows a button and the position it
// gets belong together. NONE and unlisted values count as the store.
engine::Vector2 WLTAds::StatePosition(GameStateWLT state) {
    const GameWLManager& m = AdsWL::gameWLManager;
    switch (state) {
        case GameStateWLT::MENU:
            return m.menuShowPos;
        case GameStateWLT::EXIT:
            return m.exitShowPos;
        case GameStateWLT::PAUSE:
        case GameStateWLT::GAMEPLAY:
        case GameStateWLT::GAMEOVER:
            return m.playShowPos;
        case GameStateWLT::NONE:
        default:
            return m.storeShowPos;
    }
}

bool WLTAds::ShowsIn(const GameWL& gamewl, GameStateWLT state) {
    switch (state) {
        case GameStateWLT::MENU:
            return gamewl.bMenuShow;
        case GameStateWLT::EXIT:
            return gamewl.bExitShow;
        case GameStateWLT::PAUSE:
        case GameStateWLT::GAMEPLAY:
        case GameStateWLT::GAMEOVER:
            return gamewl.bPlayShow;
        case GameStateWLT::NONE:
        default:
            return gamewl.bStoreShow;
    }
}

void WLTAds::OnGUI() {
    // Several downloads finished between two passes cost one reload.
    if (AdsWL::bUpdateImageToBtn) {
        AdsWL::gameWLManager.loadTextures();
        AdsWL::bUpdateImageToBtn = false;
    }
    AdsWL::gameWLManager.collectTextures();  // pictures the worker has decoded since
    const GameStateWLT state = GameR::gameState;
    const engine::Vector2 pos = StatePosition(state);
    // startx is a running cursor that ShowAdsBtn moves right, so it must be set again in each
    // pass. At scale 1.5 the menu position (25, 25) becomes 37.5, 37.5 and the gap 7.5.
    startx = pos.x * xScale;
    starty = pos.y * yScale;
    space = 5 * xScale;

    BeginPass();
    const double now = engine::Time::time();
    for (GameWL& wl : AdsWL::gameWLManager.gameWLS) {
        if (wl.adtype == 1) {
            // A full-screen entry waits for its own picture; during play it is not drawn, and
            // EndPass then hides a picture that was open.
            if (state == GameStateWLT::GAMEPLAY || !wl.texture)
                continue;
            // A preShowTime of 0 means nothing has been shown yet. Otherwise the interval must be
            // exceeded: with 180 seconds and a last time of 100, a showing can start just after
            // 280, not at 280. Opening clears bSwitchPage, so later entries in the same pass do
            // not start another showing.
            if (bSwitchPage && (preShowTime == 0 || now - preShowTime > wl.showinterval) &&
                wl.hasShowCount < wl.showcount) {
                bShowFullAds = true;
                bSwitchPage = false;
                preShowTime = now;
                wl.hasShowCount += 1;
            }
            // The flag outlives the pass, so an open picture is drawn again each time until its
            // close button clears it.
            if (bShowFullAds)
                ShowAdsFullads(wl);
        } else if (wl.adtype == 0) {
            if (ShowsIn(wl, state))
                ShowAdsBtn(wl);
        }
    }
    EndPass();
}

void WLTAds::ShowAdsBtn(GameWL& gamewl) {
    // The default picture stands in while the entry's own is pending, missing or refused.
    const engine::TexturePtr picture = gamewl.texture ? gamewl.texture : gameImgTmp;
    if (!picture)
        return;
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    const std::string package = gamewl.package;
    DrawButton(buttons_, buttonsUsed_, *buttonLayer_, "WLTButton",
               engine::Rect(startx, starty, w, h), picture, [package] { OpenPackage(package); });
    // With 90-pixel pictures at scale 1.5, a button at 37.5 puts the next one at 135. An entry
    // without any picture returns earlier and leaves no gap.
    startx += w + space;
}

void WLTAds::ShowAdsFullads(GameWL& gamewl) {
    const engine::TexturePtr picture = gamewl.texture ? gamewl.texture : gameImgTmp;
    if (!picture)
        return;
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    // Centres the picture: 900 pixels wide on a 1200-pixel screen starts at 150. A 67-pixel close
    // button then sits at 983, flush with the picture's top right corner.
    const float x0 = (static_cast<float>(engine::Screen::width()) - w) / 2;
    const float y0 = (static_cast<float>(engine::Screen::height()) - h) / 2;
    const std::string package = gamewl.package;
    DrawButton(fulls_, fullsUsed_, *fullLayer_, "WLTFull", engine::Rect(x0, y0, w, h), picture,
               [package] { OpenPackage(package); });
    if (!gameCloseTmp)
        return;
    const float cw = static_cast<float>(gameCloseTmp->width);
    const float ch = static_cast<float>(gameCloseTmp->height);
    // The action is stored in a slot and runs on a later click, so it holds a Ref that can be
    // tested instead of a bare pointer.
    engine::Ref<WLTAds> self(this);
    DrawButton(closes_, closesUsed_, *closeLayer_, "WLTFullClose",
               engine::Rect(x0 + w - cw, y0, cw, ch), gameCloseTmp, [self] {
                   if (WLTAds* ads = self.get()) {
                       // Overwrites the time set at opening, so the interval to the next showing
                       // counts from the close.
                       ads->preShowTime = engine::Time::time();
                       ads->bShowFullAds = false;
                       ads->bSwitchPage = true;
                   }
               });
}

void WLTAds::BeginPass() {
    buttonsUsed_ = fullsUsed_ = closesUsed_ = 0;
}

void WLTAds::EndPass() {
    for (auto* pool : {&buttons_, &fulls_, &closes_}) {
        const size_t used = pool == &buttons_ ? buttonsUsed_
                            : pool == &fulls_ ? fullsUsed_
                                              : closesUsed_;
        for (size_t i = used; i < pool->size(); ++i) {
            Slot& s = (*pool)[i];
            // Drops the old action, so a leftover slot cannot open the partner it last showed; the
            // object itself is kept for reuse.
            s.action = {};
            if (s.object->activeSelf())
                s.object->SetActive(false);
        }
    }
}

bool WLTAds::DrawButton(std::vector<Slot>& pool, size_t& used, engine::Transform& layer,
                        const std::string& baseName, const engine::Rect& rect,
                        const engine::TexturePtr& picture, std::function<void()> action) {
    if (!buttonLayer_)
        return false;
    // Slots are handed out in order from 0 and the pool never shrinks, so a new slot is needed
    // only when index equals the size.
    const size_t index = used++;
    if (index == pool.size()) {
        // "WLTButton0", "WLTButton1", ...; the first full-screen picture is "WLTFull".
        std::string name = baseName;
        if (baseName == "WLTButton" || index > 0)
            name += std::to_string(index);
        engine::Image* image = engine::ui::CreateImage(name, layer, engine::ui::Placement());
        auto* button = image->gameObject().AddComponent<engine::Button>();
        // The listener keeps the pool and an index, not a Slot pointer, because push_back may move
        // the slots. It looks up the action at click time, so one listener serves whichever
        // partner the slot shows in a given pass.
        std::vector<Slot>* slots = &pool;
        button->onClick.AddListener([slots, index] {
            if (index < slots->size() && (*slots)[index].action) {
                auto run = (*slots)[index].action;  // the action may redraw the pool
                run();
            }
        });
        pool.push_back(Slot{&image->gameObject(), image, {}});
    }
    Slot& slot = pool[index];
    auto* rt = slot.object->GetComponent<engine::RectTransform>();
    // GUI rectangles are from the top-left, y downward.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {rect.x, -rect.y};
    rt->sizeDelta = {rect.width, rect.height};
    slot.image->sprite = picture;
    slot.action = std::move(action);
    if (!slot.object->activeSelf())
        slot.object->SetActive(true);
    return true;
}

void WLTAds::OpenPackage(const std::string& package) {
    // Matches "http" only at the very start and in lower case; anything else is handed to the kit
    // as a package identifier.
    if (package.rfind("http", 0) == 0) {
        if (!engine::Host::OpenURL(package))
            engine::Log::Warning("AdsWL: not a web address that can be opened: " + package);
        return;
    }
    QorinSDK::SDKMgr::Download(package);
}

void WLTAds::DownloadImg(const GameWL& gamewl) {
    if (!partnerfeed::IsPictureFileName(gamewl.filename)) {
        // An entry with neither file name nor address simply has no picture, so it is skipped
        // without a warning.
        if (!gamewl.filename.empty() || !gamewl.img.empty())
            engine::Log::Warning("AdsWL: picture file name refused: " + gamewl.filename);
        return;
    }
    if (!partnerfeed::IsRemoteAddress(gamewl.img)) {
        engine::Log::Warning("AdsWL: picture address is not http(s), not downloaded: " +
                             gamewl.img);
        return;
    }
    // The callback captures nothing, so it does not depend on this component still existing when
    // the file is written.
    StartCoroutine(partnerfeed::DownloadPicture(
        gamewl.img, partnerfeed::DataFilePath(gamewl.filename),
        partnerfeed::PictureUse(xScale, yScale), [] { AdsWL::bUpdateImageToBtn = true; }));
}

void WLTAds::DownloadImg() {
    // Works on a copy, so a change to the shared list while downloads are being started cannot
    // invalidate the loop.
    const std::vector<GameWL> entries = AdsWL::gameWLManager.gameWLS;
    for (const GameWL& wl : entries)
        DownloadImg(wl);
}

// Resets static state only; the layers and pools of a living component stay.
void WLTAds::ResetForTests() {
    wltAds = nullptr;
    xScale = yScale = 1.0f;
    AdsWL::ResetForTests();
    AdsIds::admobBannerId.clear();
    AdsIds::admobFullId.clear();
    AdsIds::admobRewardId.clear();
    AdsIds::unityId.clear();
    AdsIds::googleAnalysisId.clear();
    AdsIds::chartboostAppId.clear();
    AdsIds::chartboostAppSign.clear();
    LoadLevelUnDestroyWLT::Instance = nullptr;
    // An empty function takes away the source that Start registered.
    QorinSDK::Inspector::SetPartnerFeedSource({});
}

#pragma once
// The partner-ads layer on screen: at start it reads the cached feed, asks the feed server for
// a newer one and scales the default pictures; on every GUI pass it draws the partner buttons
// of the current game state and, at most `showcount` times per run and `showinterval` seconds
// of game time apart, the full-screen partner picture with its close button.
//
// The drawing is immediate-mode in form (each pass says what is on screen) and lands on the
// interface toolkit: every button or picture of the pass takes an element of a canvas kept by
// this component, named in drawing order ("WLTButton0", "WLTButton1", ... for the buttons,
// "WLTFull" and "WLTFullClose" for the full-screen picture), so players and scripts reach them
// like any other control. Unused elements are hidden.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "partnerfeed/AdsWL.h"
#include "partnerfeed/GameWL.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/ImGuiPass.h"
#include "race/GameR.h"

namespace engine {
class Button;
class Image;
class GameObject;
class Transform;
}  // namespace engine

class WLTAds : public engine::Component {
  public:
    static WLTAds* wltAds;
    static AdsWL adsWL;
    static float xScale;
    static float yScale;

    // Default partner picture and close picture (set by the content).
    engine::TexturePtr gameImg;
    engine::TexturePtr gameClose;
    engine::TexturePtr gameImgTmp;
    engine::TexturePtr gameCloseTmp;
    float startx = 20;
    float starty = 10;
    float space = 10;
    bool bSwitchPage = true;
    double preShowTime = 0;
    bool bShowFullAds = false;

    void Start() override;
    void OnGUI() override;
    void OnDestroy() override;

    void ShowAdsBtn(GameWL& gamewl);
    void ShowAdsFullads(GameWL& gamewl);
    void DownloadImg(const GameWL& gamewl);
    void DownloadImg();

    // Opens a partner's page: an address beginning with "http" in the browser, anything else
    // as a store package.
    static void OpenPackage(const std::string& package);
    // Where the buttons of `state` start (reference pixels) and whether `gamewl` shows there.
    static engine::Vector2 StatePosition(GameStateWLT state);
    static bool ShowsIn(const GameWL& gamewl, GameStateWLT state);

    // Back to the start-of-process state (tests).
    static void ResetForTests();

  private:
    struct Slot {
        engine::GameObject* object = nullptr;
        engine::Image* image = nullptr;
        std::function<void()> action;
    };
    // One pass of drawing onto the kept elements.
    void BeginPass();
    void EndPass();
    bool DrawButton(std::vector<Slot>& pool, size_t& used, engine::Transform& layer,
                    const std::string& baseName, const engine::Rect& rect,
                    const engine::TexturePtr& picture, std::function<void()> action);
    void BuildLayer();

    engine::Transform* buttonLayer_ = nullptr;
    engine::Transform* fullLayer_ = nullptr;
    engine::Transform* closeLayer_ = nullptr;
    std::vector<Slot> buttons_;
    std::vector<Slot> fulls_;
    std::vector<Slot> closes_;
    size_t buttonsUsed_ = 0;
    size_t fullsUsed_ = 0;
    size_t closesUsed_ = 0;
};

#pragma once
// The kit inspector: a debug panel over the game that shows, live, every placement with its
// units in waterfall order (load state, last state, time since the request, last error), the
// consent region and choices, and the latest analytics events. It only reads the kit
// (KitSnapshot) and lets every click through to the game. F2 toggles it when the debug keys
// are on; `redline --kit-inspector` opens it at start. With the toggle key on, B and N also
// show or hide the first and the second banner placement (the game itself shows none), so a
// developer can watch a banner walk its waterfall.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

namespace QorinSDK::Inspector {

class KitInspector : public engine::Component {
  public:
    static constexpr const char* kObjectName = "KitInspector";
    static constexpr float kRefreshSeconds = 0.2f;  // real time between redraws of the texts

    // Creates the inspector (kept across scene loads) once; `toggleKey` lets F2 open and
    // close it.
    static KitInspector& Install(bool toggleKey);
    static KitInspector* Find();
    static void Open();
    static void Close();
    static bool IsOpen();

    void Update() override;
    // Re-reads the kit now.
    void Refresh();

    bool toggleKey = false;
    bool bannerShown = false, banner2Shown = false;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> txtTitle, txtPlacements, txtConsent, txtEvents, txtEventsOlder;

  private:
    void Build();
    float m_SinceRefresh = 0;
};

}  // namespace QorinSDK::Inspector

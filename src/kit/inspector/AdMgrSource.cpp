/*
 * Copies the state of AdMgr's managers and their units into plain snapshot structs for the
 * inspector. RegisterAdMgrSource installs a callback; when it is called, it looks up the AdMgr
 * object and hands each manager to Add, which appends one placement with its units in list order.
 * No pointer to the ad layer is kept between calls, so AdMgr may appear or go away at any time.
 */
#include "kit/inspector/AdMgrSource.h"

#include "kit/ad/AdBase.h"
#include "kit/ad/AdMgr.h"
#include "kit/ad/NetworkUnits.h"
#include "kit/ad/selfads/SelfAdUnits.h"
#include "kit/inspector/KitSnapshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace QorinSDK::Inspector {

namespace {

// A dynamic_cast also accepts derived classes and the first match wins, so a class has to be
// tested before any base it derives from. A unit that matches nothing is listed as "unit".
std::string KindOf(Ad::IAd& unit) {
    namespace S = Ad::SelfAds;
    if (dynamic_cast<S::Interstitial*>(&unit))
        return "SelfAds.Interstitial";
    if (dynamic_cast<S::InterstitialCenter*>(&unit))
        return "SelfAds.InterstitialCenter";
    if (dynamic_cast<S::Banner*>(&unit))
        return "SelfAds.Banner";
    if (dynamic_cast<S::Reward*>(&unit))
        return "SelfAds.Reward";
    if (dynamic_cast<Ad::Banner*>(&unit))
        return "Banner";
    if (dynamic_cast<Ad::Interstitial*>(&unit))
        return "Interstitial";
    if (dynamic_cast<Ad::Reward*>(&unit))
        return "Reward";
    return "unit";
}

void Add(std::vector<PlacementSnapshot>& out, const char* name, const Ad::AdManagerBase* mgr) {
    if (!mgr)
        return;
    PlacementSnapshot p;
    p.name = name;
    p.adType = Ad::Name(mgr->ADType());
    p.inited = mgr->IsInited();
    p.loaded = mgr->IsLoaded();
    // Read once per placement, so the ages of its units are measured from the same moment.
    const double now = engine::Time::realtimeSinceStartup();
    for (const Ad::IAdPtr& unit : mgr->AdList()) {
        if (!unit)
            continue;
        UnitSnapshot u;
        u.id = unit->Id();
        u.adUnitId = unit->AdUnitId();
        u.kind = KindOf(*unit);
        u.loadState = Ad::Name(unit->AdLoadState());
        u.adState = Ad::Name(unit->AdState());
        // Compares addresses, not ids, so units that share an id are still told apart.
        u.showing = mgr->CurShowedAd() == unit.get();
        if (const auto* base = dynamic_cast<const Ad::AdBase*>(unit.get())) {
            // A negative request time leaves the age empty, which the panel prints as "never".
            // Otherwise a request at 10.0 seen at 12.5 gives 2.5, and the clamp keeps the age from
            // going below zero.
            if (base->m_RequestTime >= 0)
                u.secondsSinceRequest = std::max(0.0, now - base->m_RequestTime);
            u.lastError = base->m_LastError;
        }
        p.units.push_back(std::move(u));
    }
    out.push_back(std::move(p));
}

}  // namespace

void RegisterAdMgrSource() {
    SetPlacementSource([](std::vector<PlacementSnapshot>& out) {
        // Looked up, never created: the inspector must not start the ad layer.
        engine::GameObject* go = engine::GameObject::Find("AdMgr");
        auto* mgr = go ? go->GetComponent<Ad::AdMgr>() : nullptr;
        if (!mgr)
            return;
        Add(out, "BannerManager", mgr->BannerManager.get());
        Add(out, "BannerManager_2", mgr->BannerManager_2.get());
        Add(out, "InterstitialManager", mgr->InterstitialManager.get());
        Add(out, "RewardManager", mgr->RewardManager.get());
    });
}

}  // namespace QorinSDK::Inspector

#pragma once
// A read-only picture of the kit's state for the kit inspector: every placement with its units
// in waterfall order, the consent region and choices, and the latest analytics events. The ad
// layer fills the placements through a registered source; the inspector never changes what it
// reads.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorinSDK::Inspector {

struct UnitSnapshot {
    int id = 0;
    std::string adUnitId;
    std::string kind;       // the unit's class ("Banner", "SelfAds.Reward", ...)
    std::string loadState;  // the unit's load state (an AdState name)
    std::string adState;    // its last reported state
    std::optional<double> secondsSinceRequest;  // none: never requested
    std::string lastError;                      // empty: none so far
    bool showing = false;                       // the placement's shown unit
};

struct PlacementSnapshot {
    std::string name;    // "BannerManager", "InterstitialManager", ...
    std::string adType;  // "Banner", "Itt", "Reward"
    bool inited = false;
    bool loaded = false;
    std::vector<UnitSnapshot> units;  // waterfall order
};

struct EventSnapshot {
    double secondsAgo = 0;
    std::string name;
};

// The legacy partner feed, as far as a tool may see it: its app signature only as set or not.
struct PartnerFeedSnapshot {
    int partners = 0;
    int feedVersion = -1;
    bool appSignatureSet = false;
};

struct KitSnapshot {
    bool adLayer = false;  // a placement source is registered
    std::vector<PlacementSnapshot> placements;
    // Stored values; none when the key is absent.
    std::optional<int> EU, SureEU, EU_AcceptPersonalizedAds, IsAdsPersonalization,
        IsTermsOfServiceAccepted;
    std::optional<bool> regionAnswer;   // this run's region answer, none until one arrived
    std::vector<EventSnapshot> events;  // newest first, at most 50
    std::optional<PartnerFeedSnapshot> partnerFeed;  // none until the feed registers
};

// Fills the placements; registered by the ad layer.
using PlacementSource = std::function<void(std::vector<PlacementSnapshot>&)>;
void SetPlacementSource(PlacementSource source);

// Reads the partner feed; registered by the feed's layer when it starts.
using PartnerFeedSource = std::function<PartnerFeedSnapshot()>;
void SetPartnerFeedSource(PartnerFeedSource source);

KitSnapshot TakeSnapshot();

// The snapshot as the lines the inspector shows, one block per section.
struct SnapshotText {
    std::string placements, consent;
    std::vector<std::string> events;  // one line per event, newest first
};
SnapshotText Describe(const KitSnapshot& snapshot);

}  // namespace QorinSDK::Inspector

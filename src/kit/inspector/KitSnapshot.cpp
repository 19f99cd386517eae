/*
 * Gathers the kit's state into one value and turns that value into text. The ad layer and the
 * partner feed register callbacks, so this code reads them without depending on either.
 * TakeSnapshot calls the registered callbacks and adds the stored preferences, the cached region
 * answer and the recent events. Describe works from the snapshot alone and queries nothing, so its
 * output depends only on its argument.
 */
#include "kit/inspector/KitSnapshot.h"

#include <cmath>
#include <cstdio>

#include "kit/analytics/Analytics.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "kit/consent/TermsOfServiceDialog.h"
#include "platform/core/Time.h"
#include "platform/services/PreferenceStore.h"

namespace QorinSDK::Inspector {

namespace {

// A static inside a function is created on the first call, so a source can be registered even
// during the start-up of other static objects.
PlacementSource& Source() {
    static PlacementSource source;
    return source;
}

std::optional<int> Stored(const char* key) {
    // Checked first because GetInt's default would make a missing key look like a stored 0; the
    // panel shows "-" for the one and "0" for the other.
    if (!engine::PlayerPrefs::HasKey(key))
        return std::nullopt;
    return engine::PlayerPrefs::GetInt(key, 0);
}

std::string Value(const std::optional<int>& v) {
    return v ? std::to_string(*v) : std::string("-");
}

std::string Seconds(double s) {
    char buf[32];
    // One decimal below 100 seconds, none from there on: 12.34 gives "12.3s" and 250.4 gives
    // "250s".
    if (s < 100)
        std::snprintf(buf, sizeof buf, "%.1fs", s);
    else
        std::snprintf(buf, sizeof buf, "%.0fs", s);
    return buf;
}

PartnerFeedSource& FeedSource() {
    static PartnerFeedSource source;
    return source;
}

}  // namespace

void SetPartnerFeedSource(PartnerFeedSource source) {
    FeedSource() = std::move(source);
}

void SetPlacementSource(PlacementSource source) {
    // Replaces the earlier source. Passing an empty function unregisters it, and the next snapshot
    // then reports no ad layer.
    Source() = std::move(source);
}

KitSnapshot TakeSnapshot() {
    KitSnapshot s;
    if (const PlacementSource& source = Source()) {
        // Tells only that a source is registered. The source may still add no placements, and the
        // text then has neither placements nor the "no ad layer" line.
        s.adLayer = true;
        source(s.placements);
    }
    s.EU = Stored("EU");
    s.SureEU = Stored("SureEU");
    s.EU_AcceptPersonalizedAds = Stored("EU_AcceptPersonalizedAds");
    s.IsAdsPersonalization = Stored("IsAdsPersonalization");
    s.IsTermsOfServiceAccepted = Stored(Consent::TermsOfServiceDialog::IsTermsOfServiceAcceptedStr);
    // Reads the cache directly. Calling IsGDPRApplicable() here could start a download and block
    // the frame just to draw the panel.
    s.regionAnswer = Consent::SdkGDPRConsentDialog::m_isGDPRApplicable;
    if (const PartnerFeedSource& feed = FeedSource())
        s.partnerFeed = feed();
    const double now = engine::Time::realtimeSinceStartup();
    const auto& recent = Analytics::Analytics::Recent();
    // Walks the list backwards so that its last entry comes first. Ages are measured from a single
    // time and do not go below zero.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        s.events.push_back({std::max(0.0, now - it->time), it->name});
    return s;
}

SnapshotText Describe(const KitSnapshot& s) {
    SnapshotText t;
    if (!s.adLayer)
        t.placements = "no ad layer\n";
    // One line per unit: marker (">" shown), id, class, unit id, load state / last state /
    // time since the request; a second line only for a failure.
    for (const auto& p : s.placements) {
        t.placements += p.name + " [" + p.adType + "]" + (p.inited ? "" : " not ready") +
                        (p.loaded ? " loaded" : "") + "\n";
        if (p.units.empty())
            t.placements += "  (no units)\n";
        for (const auto& u : p.units) {
            t.placements += std::string(u.showing ? " > " : "   ") + std::to_string(u.id) + " " +
                            u.kind + " " + u.adUnitId + "  " + u.loadState + " / " + u.adState +
                            " / " +
                            (u.secondsSinceRequest ? Seconds(*u.secondsSinceRequest) + " ago"
                                                   : std::string("never")) +
                            "\n";
            if (!u.lastError.empty())
                t.placements += "       last error: " + u.lastError + "\n";
        }
    }
    // The region answer has three states: "-" before any answer, then one text each for true and
    // false. A failed query is cached as true, which is why that text says "or unknown".
    t.consent =
        "region answer (this run): " +
        std::string(!s.regionAnswer ? "-"
                                    : (*s.regionAnswer ? "in EEA or unknown" : "outside EEA")) +
        "\nEU " + Value(s.EU) + "   SureEU " + Value(s.SureEU) + "   EU_AcceptPersonalizedAds " +
        Value(s.EU_AcceptPersonalizedAds) + "\nIsAdsPersonalization " +
        Value(s.IsAdsPersonalization) + "   IsTermsOfServiceAccepted " +
        Value(s.IsTermsOfServiceAccepted) + "\n";
    // Without a registered feed the line is left out altogether. The signature appears only as
    // "set" or "not set", since the snapshot carries no more than that flag.
    if (s.partnerFeed)
        t.consent += "partner feed v" + std::to_string(s.partnerFeed->feedVersion) + ": " +
                     std::to_string(s.partnerFeed->partners) +
                     (s.partnerFeed->partners == 1 ? " partner" : " partners") +
                     ", app signature " + (s.partnerFeed->appSignatureSet ? "set" : "not set") +
                     "\n";
    for (const auto& e : s.events)
        t.events.push_back(Seconds(e.secondsAgo) + "  " + e.name);
    return t;
}

}  // namespace QorinSDK::Inspector

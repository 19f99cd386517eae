/*
 * Builds event names, records them and passes them to FireBaseAnalytics once FireBaseMgr reports
 * itself initialised. Until then names wait in EventList, and the next enabled Event call after
 * that sends them ahead of its own. The list overload joins its elements and feeds the single-name
 * overload, so each name passes the same cut and the same gate.
 */
#include "kit/analytics/Analytics.h"

#include <algorithm>

#include "kit/analytics/FireBaseAnalytics.h"
#include "kit/remoteconfig/FireBaseMgr.h"
#include "platform/core/Time.h"

namespace QorinSDK::Analytics {

std::vector<std::string> Analytics::EventList;
bool Analytics::IsEnableAnalytics = true;
std::vector<Analytics::EventP> Analytics::EventPDouble, Analytics::EventPInt,
    Analytics::EventPString, Analytics::EventPParameters;

std::string Analytics::CheckEventNameLength(std::string_view name) {
    // The service accepts at most 40 characters; one is kept in reserve as the kit always did.
    if (name.size() > kMaxNameLength)
        return std::string(name.substr(0, kMaxNameLength));
    return std::string(name);
}

namespace {
std::deque<Analytics::RecentEvent>& RecentList() {
    static std::deque<Analytics::RecentEvent> recent;
    return recent;
}
}  // namespace

const std::deque<Analytics::RecentEvent>& Analytics::Recent() {
    return RecentList();
}

void Analytics::Event(const std::string& rawName) {
    const std::string name = CheckEventNameLength(rawName);
    auto& recent = RecentList();
    // Dropping the oldest entry first keeps the record at 50 or fewer.
    if (recent.size() == kRecentEvents)
        recent.pop_front();
    recent.push_back({engine::Time::realtimeSinceStartup(), name});
    auto& mgr = QorinSDK::RemoteConfig::FireBaseMgr::Instance();
    if (!mgr.FirebaseInitialized()) {
        EventList.push_back(name);
        return;
    }
    // While disabled, a name is recorded but not sent, and names already held stay in EventList.
    if (!IsEnableAnalytics)
        return;
    // Emptied before sending, so no held name can go out twice; clear() is needed because a
    // moved-from vector's content is unspecified.
    auto held = std::move(EventList);
    EventList.clear();
    for (const auto& h : held)
        FireBaseAnalytics::Event(h);
    FireBaseAnalytics::Event(name);
}

// For {"A","B","C"} with startIn {0} this logs "A", then "A_B_C". Indices outside the list match
// nothing, and an empty list logs nothing.
void Analytics::Event(const std::vector<std::string>& strs, const std::vector<int>& startIn) {
    if (strs.empty())
        return;
    auto listed = [&](int i) {
        return std::find(startIn.begin(), startIn.end(), i) != startIn.end();
    };
    std::string name;
    const int last = static_cast<int>(strs.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (i > 0)
            name += "_";
        name += strs[static_cast<size_t>(i)];
        if (listed(i))
            Event(name);
    }
    // The full name is logged once: if the last index was listed, the loop has already sent it.
    if (!listed(last))
        Event(name);
}

void Analytics::Reset() {
    EventList.clear();
    RecentList().clear();
    IsEnableAnalytics = true;
    EventPDouble.clear();
    EventPInt.clear();
    EventPString.clear();
    EventPParameters.clear();
}

}  // namespace QorinSDK::Analytics

#pragma once
// The kit's analytics facade. Event names are built from element lists joined with "_", with
// optional prefix events (the name built so far, sent after the listed element indices), cut to
// the service's 39-character limit, and held back until the backend service is ready. Main
// thread only (the held list has no lock).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace QorinSDK::Analytics {

class Analytics {
  public:
    struct EventPParam {
        std::string Param;
        double DoubleValue = 0;
        std::int32_t IntValue = 0;
        std::string StringValue;
        std::vector<std::string> ParamValue;
    };
    struct EventP {
        std::string Key;
        ::QorinSDK::Analytics::Analytics::EventPParam EventPParam;
    };

    static constexpr size_t kMaxNameLength = 39;

    // Names logged before the service was ready, in order.
    static std::vector<std::string> EventList;
    static bool IsEnableAnalytics;
    static std::vector<EventP> EventPDouble, EventPInt, EventPString, EventPParameters;

    // The names most recently logged (held or sent, after the cut), newest last, with the real
    // time since start-up they were logged at: what the kit inspector lists.
    struct RecentEvent {
        double time = 0;
        std::string name;
    };
    static constexpr size_t kRecentEvents = 50;
    static const std::deque<RecentEvent>& Recent();

    static void Event(const std::string& name);
    static void Event(const std::vector<std::string>& strs, const std::vector<int>& startIn = {});
    static std::string CheckEventNameLength(std::string_view name);

    // Back to the start-of-process state (tests).
    static void Reset();
};

}  // namespace QorinSDK::Analytics

#pragma once
// Adapter between the analytics facade and the backend service. Every call is posted to the
// main-thread dispatcher and reaches the service in posting order during the next update.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/Backend.h"

namespace QorinSDK::Analytics {

class FireBaseAnalytics {
  public:
    static void InitializeFirebase();
    static void Event(const std::string& name);
    static void Event(const std::string& name, const std::string& parameterName,
                      double parameterValue);
    static void Event(const std::string& name, const std::string& parameterName,
                      std::int32_t parameterValue);
    static void Event(const std::string& name, const std::string& parameterName,
                      const std::string& parameterValue);
    static void Event(const std::string& name,
                      const std::vector<engine::backend::Parameter>& parameters);
};

}  // namespace QorinSDK::Analytics

#pragma once
// Downloads bytes across frames for the kit (a task the caller's component runs).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace QorinSDK::Tools {

class HttpDownload {
  public:
    // `getData` receives the body, or null when the download failed; it runs before the
    // download's analytics events.
    using Callback = std::function<void(const std::vector<std::uint8_t>* data)>;
    static engine::Task GetData(std::string uri, Callback getData);
};

}  // namespace QorinSDK::Tools

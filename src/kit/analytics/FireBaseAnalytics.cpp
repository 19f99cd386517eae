/*
 * Forwards events to the backend's analytics service. The Event overloads post a closure to
 * UnityThread, which logs a line and then makes the service call, so nothing has reached the
 * service when they return. InitializeFirebase is the exception: it calls the service directly, on
 * the calling thread.
 */
#include "kit/analytics/FireBaseAnalytics.h"

#include <algorithm>

#include "kit/tools/UnityThread.h"
#include "platform/core/Log.h"

namespace QorinSDK::Analytics {

using engine::backend::Parameter;
using QorinSDK::Tools::UnityThread;

void FireBaseAnalytics::InitializeFirebase() {
    engine::Log::Info("FireBase: Initializing analytics");
    engine::backend::Analytics().SetCollectionEnabled(true);
    // 1800 seconds, that is a session time-out of half an hour.
    engine::backend::Analytics().SetSessionTimeoutSeconds(30 * 60);
}

void FireBaseAnalytics::Event(const std::string& name) {
    // The name is captured by value because the closure runs after this call has returned, when
    // the caller's string may be gone.
    UnityThread::executeInUpdate([name] {
        // An empty name is dropped without a log line or a service call.
        if (name.empty())
            return;
        std::string serviceName = name;
        // Firebase event names allow letters, digits and underscores but no dots, so "level.1" is
        // sent as "level_1".
        std::replace(serviceName.begin(), serviceName.end(), '.', '_');
        engine::Log::Info("FireBase Event: " + serviceName);
        engine::backend::Analytics().LogEvent(serviceName);
    });
}

void FireBaseAnalytics::Event(const std::string& name, const std::string& parameterName,
                              double parameterValue) {
    UnityThread::executeInUpdate([=] {
        engine::Log::Info("FireBase Event: " + name + " parameterName:" + parameterName +
                          " parameterValue:" + std::to_string(parameterValue));
        engine::backend::Analytics().LogEvent(name, {Parameter{parameterName, parameterValue}});
    });
}

// An int argument selects this overload and a float or double the one above, so whole numbers stay
// integers; widening to 64 bits loses nothing.
void FireBaseAnalytics::Event(const std::string& name, const std::string& parameterName,
                              std::int32_t parameterValue) {
    UnityThread::executeInUpdate([=] {
        engine::Log::Info("FireBase Event: " + name + " parameterName:" + parameterName +
                          " parameterValue:" + std::to_string(parameterValue));
        engine::backend::Analytics().LogEvent(
            name, {Parameter{parameterName, static_cast<std::int64_t>(parameterValue)}});
    });
}

void FireBaseAnalytics::Event(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
    UnityThread::executeInUpdate([=] {
        engine::Log::Info("FireBase Event: " + name + " parameterName:" + parameterName +
                          " parameterValue:" + parameterValue);
        engine::backend::Analytics().LogEvent(name, {Parameter{parameterName, parameterValue}});
    });
}

void FireBaseAnalytics::Event(const std::string& name, const std::vector<Parameter>& parameters) {
    // Copies the whole parameter list into the closure, so the caller may change or free its
    // vector straight away.
    UnityThread::executeInUpdate([=] {
        engine::Log::Info("FireBase Event: " + name +
                          " parameters:" + std::to_string(parameters.size()));
        engine::backend::Analytics().LogEvent(name, parameters);
    });
}

}  // namespace QorinSDK::Analytics

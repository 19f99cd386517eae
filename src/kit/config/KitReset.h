#pragma once
// Puts every process-wide piece of the kit back to its start-of-process state: held analytics
// names, the backend stand-in, the service manager, the dispatcher's queues, the singletons'
// records and the configuration instance. For tests, after engine::Engine::Reset().

namespace QorinSDK {
void ResetKitState();
}  // namespace QorinSDK

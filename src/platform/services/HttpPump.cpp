#include "platform/services/HttpPump.h"

namespace engine {
void EnsureHttpPumpRegistered() {}
}  // namespace engine

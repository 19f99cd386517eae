// The one file of this test executable that replaces operator new with the counting one.
#include "AllocCounter.h"

#include "support/CountingNew.h"

namespace traffic_test {
std::size_t AllocationCount() {
    return static_cast<std::size_t>(counting::Allocations());
}
}  // namespace traffic_test

#pragma once
// Counts heap allocations made through operator new in this test executable.

#include <cstddef>

namespace traffic_test {
std::size_t AllocationCount();
}

#pragma once
// Counts heap allocations made through operator new in this test executable (the plain and
// nothrow forms are replaced here, with their matching deletes).

#include <cstddef>

namespace traffic_test {
std::size_t AllocationCount();
}

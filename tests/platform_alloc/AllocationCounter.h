#pragma once
// The allocation counter of this test executable (operator new is replaced in
// allocation_test.cpp); it only counts while `counting` is set.

#include <atomic>

namespace alloctest {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace alloctest

#pragma once
// Replaces the global operator new/delete of an executable with versions that count every heap
// allocation, so benchmarks and tests can show that a warm race step allocates nothing.
// Include it from exactly ONE source file of an executable (the replacements are ordinary
// definitions); other files read the count through counting::Allocations().
// The replacements take memory from malloc, so free() is the matching release.

// GCC cannot see that the replaced new and delete pair up once it inlines both into callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace counting {
inline std::atomic<long long> allocations{0};
inline long long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

inline void* Alloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
inline void* AlignedAlloc(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
inline void* OrThrow(void* p) {
    if (!p)
        throw std::bad_alloc();
    return p;
}
}  // namespace counting

void* operator new(std::size_t size) {
    return counting::OrThrow(counting::Alloc(size));
}
void* operator new[](std::size_t size) {
    return counting::OrThrow(counting::Alloc(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counting::Alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counting::Alloc(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return counting::OrThrow(counting::AlignedAlloc(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return counting::OrThrow(counting::AlignedAlloc(size, a));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

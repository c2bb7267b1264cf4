/*
 * Replaces the global new and delete operators so that each request through them raises one
 * process-wide counter, which NoteAllocation also raises. Memory comes from malloc, so the deletes
 * hand it to free. Frees leave the counter alone: it tells how many allocations were made, not how
 * many are live.
 */
#include "bench/common/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
void NoteAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // The nothrow form must report failure as null, so the bad_alloc from Allocate stops here.
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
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

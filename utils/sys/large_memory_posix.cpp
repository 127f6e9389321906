#include "sys/large_memory.h"

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>

namespace sys {

namespace {

constexpr std::size_t kHugePage = kLargePageBytes;

std::size_t RoundUp(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
    // A whole number of huge pages on a huge page boundary: the mapping is
    // made larger by one huge page and trimmed at both ends.
    std::size_t size = RoundUp(bytes);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    std::size_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(memory, size, MADV_HUGEPAGE);  // a request; without it the memory works all the same
#endif
    return memory;
}

void FreeLarge(void* memory, std::size_t bytes) {
    if (memory) munmap(memory, RoundUp(bytes));
}

void GiveLargeBlocksBack() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // a fixed bound is never raised
#endif
}

}  // namespace sys

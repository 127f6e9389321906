#include "sys/large_memory.h"

#include <windows.h>

namespace sys {

void* AllocateLarge(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    // Committed pages come zeroed.
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeLarge(void* memory, std::size_t) {
    if (memory) VirtualFree(memory, 0, MEM_RELEASE);
}

void GiveLargeBlocksBack() {
    // The Windows heap maps its large blocks apart and gives them back when
    // they are freed.
}

}  // namespace sys

// Large tables of zeroed memory that a program fills once and drops whole
// (palgen's colour counts, for instance). The system may map them two
// megabytes at a time, so filling them costs a few page faults instead of
// one per 4 KB page; on a virtual machine those faults are dear.
#pragma once

#include <cstddef>
#include <new>

namespace sys {

// The unit in which the system may map large tables: sizes that are whole
// multiples of it waste nothing.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// Zeroed memory of at least the given size, aligned to 4096 bytes or more;
// none when the system has none to give.
void* AllocateLarge(std::size_t bytes);
// Gives back memory from AllocateLarge, with the size it was asked for.
void FreeLarge(void* memory, std::size_t bytes);

// From here on, every block of 128 KB or more that the program allocates is
// a mapping of its own, given back to the system as soon as it is freed. By
// default the C library raises that bound each time such a block is freed
// and keeps the larger blocks freed after that for reuse, so a program whose
// buffers grow with the files it reads ends up holding memory it no longer
// uses. Called by a program's main, before its work; does nothing where the
// C library has no such setting.
void GiveLargeBlocksBack();

// An allocator of large tables for standard containers.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* memory = AllocateLarge(count * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t count) { FreeLarge(memory, count * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

}  // namespace sys

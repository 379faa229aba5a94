/*
 * Hands out memory in whole 2 MiB pages and asks Linux to back it with huge pages; smaller
 * requests go to malloc.
 */
#include "shared/huge_pages.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t kHuge = std::size_t{2} << 20;
}

void adviseHugePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The start rounds up and the end down: 1 MiB to 5 MiB gives 2 MiB to 4 MiB.
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* allocateHugePages(std::size_t bytes, std::size_t& granted) {
    void* data = nullptr;
    if (bytes < kHuge) {
        // Zero becomes one, since malloc(0) may return null, which would count as failure.
        granted = std::max<std::size_t>(bytes, 1);
        data = std::malloc(granted);
    } else {
        granted = (bytes + kHuge - 1) / kHuge * kHuge;
        data = std::aligned_alloc(kHuge, granted);
        if (data) adviseHugePages(data, granted);
    }
    if (!data) throw std::bad_alloc();
    return data;
}

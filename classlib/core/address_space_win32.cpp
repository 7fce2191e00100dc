#include <windows.h>

#include "classlib/core/address_space.h"

uint64_t AddressSpacePlatform::FreeBytes() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const auto granularity = static_cast<uintptr_t>(system.dwAllocationGranularity);
    auto address = reinterpret_cast<uintptr_t>(system.lpMinimumApplicationAddress);
    const auto last = reinterpret_cast<uintptr_t>(system.lpMaximumApplicationAddress);
    uint64_t free = 0;
    MEMORY_BASIC_INFORMATION region{};
    while (address <= last && VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof region)) {
        const auto base = reinterpret_cast<uintptr_t>(region.BaseAddress);
        const uintptr_t end = base + region.RegionSize;
        if (end <= address) break;  // the top of the address space
        // Windows reports reserved pages without a protection; under Wine
        // the free stretches it keeps for the program's own allocations
        // read as reserved, inaccessible pages.
        if (region.State == MEM_FREE || (region.State == MEM_RESERVE && region.Protect == PAGE_NOACCESS)) {
            const uintptr_t usable = (base + granularity - 1) / granularity * granularity;
            if (usable < end) free += end - usable;
        }
        address = end;
    }
    return free;
}

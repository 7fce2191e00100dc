/*
 * Estimates free address space as the soft RLIMIT_AS less the process's mapped size, read in pages
 * from the first field of /proc/self/statm.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "classlib/core/address_space.h"

uint64_t AddressSpacePlatform::FreeBytes() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // An unreadable statm counts as nothing mapped, which reports the whole limit.
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const uint64_t mapped = static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

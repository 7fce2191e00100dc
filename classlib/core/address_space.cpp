/*
 * Caps the platform's free address space by one process-wide limit; each TAddressSpaceLimit swaps
 * its own in and restores the previous one, so nested limits must end in reverse order.
 */
#include "classlib/core/address_space.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> limit{UINT64_MAX};

}  // namespace

uint64_t FreeAddressSpace() {
    return std::min(AddressSpacePlatform::FreeBytes(), limit.load());
}

TAddressSpaceLimit::TAddressSpaceLimit(uint64_t bytes) : previous_(limit.exchange(bytes)) {}

TAddressSpaceLimit::~TAddressSpaceLimit() {
    limit = previous_;
}

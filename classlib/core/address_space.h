// How much address space the process has left. A 32-bit program runs out
// of it long before the machine runs out of memory, and a C++ runtime that
// runs out of it entirely cannot even raise the failure; a large job asks
// here first.
#pragma once
#include <cstdint>

// Bytes of the process's address space that nothing holds yet: on Windows
// its free regions, each from the first 64 KB boundary in it on (where
// allocations begin), and under Wine the stretches it keeps free for the
// program; elsewhere the soft limit on the address space less
// what the process has mapped, or UINT64_MAX without a limit. Never more
// than a living TAddressSpaceLimit allows.
uint64_t FreeAddressSpace();

// While one lives, FreeAddressSpace reports at most `bytes`: tests stand in
// for a process short of address space with it.
class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(uint64_t bytes);
    ~TAddressSpaceLimit();
    TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
    TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;

private:
    uint64_t previous_;
};

namespace AddressSpacePlatform {
// FreeAddressSpace without a limit.
uint64_t FreeBytes();
}  // namespace AddressSpacePlatform

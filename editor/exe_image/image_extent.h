// Where a program file's own image ends: the end of its headers or of the
// last section's data, whichever lies further (32-bit and 64-bit images).
// A document appended to the program starts there or later. Certificates
// and symbols are not part of the image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Reads `count` bytes of the program file at `offset` into `into`; false
// when the file does not hold them all.
using TProgramBytes = std::function<bool(int64_t offset, void* into, size_t count)>;

// -1 when the bytes hold no PE image (or not its whole headers).
int64_t ProgramImageEnd(const TProgramBytes& read);
// -1 also when the file cannot be read.
int64_t ProgramImageEnd(const std::string& fileName);
// Of a program file whose first `size` bytes are at `head`; -1 also when
// its headers reach beyond them.
int64_t ProgramImageEnd(const uint8_t* head, size_t size);

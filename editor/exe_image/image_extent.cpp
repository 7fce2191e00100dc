#include "editor/exe_image/image_extent.h"

#include <algorithm>
#include <cstring>

#include "classlib/core/file_mode_scope.h"
#include "classlib/core/untyped_file.h"

namespace {

template <class T>
bool ReadAt(const TProgramBytes& read, int64_t offset, T& value) {
    return read(offset, &value, sizeof value);
}

}  // namespace

int64_t ProgramImageEnd(const TProgramBytes& read) {
    uint16_t mz = 0;
    int32_t peOffset = 0;
    uint32_t signature = 0;
    if (!ReadAt(read, 0, mz) || mz != 0x5A4D || !ReadAt(read, 0x3C, peOffset) || peOffset < 0 ||
        !ReadAt(read, peOffset, signature) || signature != 0x00004550)
        return -1;
    const int64_t pe = peOffset;
    uint16_t sections = 0, optionalSize = 0, magic = 0;
    if (!ReadAt(read, pe + 6, sections) || !ReadAt(read, pe + 20, optionalSize) || !ReadAt(read, pe + 24, magic))
        return -1;
    // The optional header's fixed part: 96 bytes for 32-bit images (PE32),
    // 112 for 64-bit ones (PE32+, whose image base takes 8 bytes); both keep
    // SizeOfHeaders at 60. The section table follows the whole optional
    // header, data directories included.
    const uint16_t fixedPart = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
    uint32_t headersSize = 0;
    if (fixedPart == 0 || optionalSize < fixedPart || !ReadAt(read, pe + 24 + 60, headersSize)) return -1;
    int64_t table = pe + 24 + optionalSize;
    // Certificates and symbols are not part of the image: a signature added
    // behind the appended document must not move the document's start.
    int64_t end = std::max<int64_t>(table + 40LL * sections, headersSize);
    for (uint16_t i = 0; i < sections; ++i) {
        uint32_t rawSize = 0, rawPointer = 0;
        int64_t entry = table + 40LL * i;
        if (!ReadAt(read, entry + 16, rawSize) || !ReadAt(read, entry + 20, rawPointer)) return -1;
        end = std::max<int64_t>(end, static_cast<int64_t>(rawPointer) + rawSize);
    }
    return end;
}

int64_t ProgramImageEnd(const std::string& fileName) {
    TUntypedFile file;
    {
        TFileModeScope readOnly(0);
        file.Assign(fileName);
        file.Reset(1);
    }
    if (IOResult() != 0) return -1;
    return ProgramImageEnd([&](int64_t offset, void* into, size_t count) {
        file.Seek(offset);
        int32_t read = 0;
        file.BlockRead(into, static_cast<int32_t>(count), read);
        return IOResult() == 0 && read == static_cast<int32_t>(count);
    });
}

int64_t ProgramImageEnd(const uint8_t* head, size_t size) {
    return ProgramImageEnd([&](int64_t offset, void* into, size_t count) {
        if (offset < 0 || static_cast<uint64_t>(offset) > size || count > size - static_cast<size_t>(offset))
            return false;
        std::memcpy(into, head + offset, count);
        return true;
    });
}

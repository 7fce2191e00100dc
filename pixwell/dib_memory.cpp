/*
 * Allocates image records with calloc and keeps a process-wide map, guarded by one mutex, from
 * each record's Info block to the Bits block and palette it owns. CreateImage registers a new
 * Info/Bits pair, AdoptPalette attaches a palette to an entry later, and ReleaseImage removes the
 * entry before freeing, so a repeated release finds nothing and frees nothing.
 */
#include "pixwell/dib_memory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Palette stays nullptr until AdoptPalette sets it.
struct TOwned {
    void* Bits;
    void* Palette;
};

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::map<const void*, TOwned>& Registry() {
    static std::map<const void*, TOwned> registry;
    return registry;
}

}  // namespace

bool CreateImage(TDIB& dib, int32_t width, int32_t height, int32_t bitCount, const TRGBQuad* table,
                 uint32_t colorCount) {
    std::memset(&dib, 0, sizeof dib);
    if (!IsSupportedBitCount(bitCount) || height <= 0 || height > kMaxDimension || colorCount > 256) return false;
    if (bitCount <= 8 && colorCount > (1u << bitCount)) return false;
    const int64_t rowBytes = RowBytes(width, bitCount);
    if (rowBytes == 0 || rowBytes * height > kMaxPixelBytes) return false;

    const size_t infoSize = sizeof(TBitmapInfoHeader) + colorCount * sizeof(TRGBQuad);
    const size_t bitsSize = static_cast<size_t>(rowBytes * height);
    void* info = std::calloc(1, infoSize);
    void* bits = std::calloc(1, bitsSize);
    if (!info || !bits) {
        std::free(info);
        std::free(bits);
        return false;
    }
    try {
        // Inserting into the map can throw; the catch frees both blocks so nothing leaks and `dib`
        // stays zeroed.
        std::lock_guard guard(RegistryLock());
        Registry()[info] = TOwned{bits, nullptr};
    } catch (...) {
        std::free(info);
        std::free(bits);
        return false;
    }

    auto* header = static_cast<TBitmapInfoHeader*>(info);
    header->biSize = sizeof(TBitmapInfoHeader);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<uint16_t>(bitCount);
    header->biCompression = kBiRgb;
    header->biSizeImage = static_cast<uint32_t>(bitsSize);
    header->biClrUsed = colorCount;
    // header + 1 is the first byte after the header, where the table starts; without a table,
    // calloc has already zeroed the entries.
    if (table && colorCount > 0) std::memcpy(header + 1, table, colorCount * sizeof(TRGBQuad));

    dib.Info = info;
    dib.InfoSize = static_cast<uint32_t>(infoSize);
    dib.Bits = bits;
    dib.BitsSize = static_cast<uint32_t>(bitsSize);
    dib.BytesPerLine = static_cast<int32_t>(rowBytes);
    return true;
}

void AdoptPalette(const void* info, void* palette) {
    std::lock_guard guard(RegistryLock());
    auto found = Registry().find(info);
    // An unknown `info` is ignored, so the palette stays with the caller.
    if (found != Registry().end()) found->second.Palette = palette;
}

bool ReleaseImage(const void* info, void*& palette) {
    palette = nullptr;
    TOwned owned{};
    {
        std::lock_guard guard(RegistryLock());
        auto found = Registry().find(info);
        if (found == Registry().end()) return false;
        owned = found->second;
        // Erasing under the lock, before freeing, means a second call with the same `info` takes
        // the false branch.
        Registry().erase(found);
    }
    std::free(const_cast<void*>(info));
    std::free(owned.Bits);
    palette = owned.Palette;
    return true;
}

void DiscardImage(TDIB& dib) {
    void* palette = nullptr;
    ReleaseImage(dib.Info, palette);
    std::memset(&dib, 0, sizeof dib);
}

/*
 * Shared image lists for button glyphs. TGlyphList hands out slots in an image list of one cell
 * size: freed slots are reused, and the list only grows. TGlyphCache keeps one list per cell size,
 * and it frees a list only once no slot in it is used. TGlyphStateImages builds each face state's
 * image on first use from a cell of a glyph bitmap, and puts it in the list of that cell size. On
 * release, it frees its slots, then the list, then the shared cache once that is empty.
 */
#include "controls/glyph_cache.h"

#include <commctrl.h>

#include <algorithm>

#include "classlib/core/class_builder.h"
#include "classlib/graphics/bitmap.h"
#include "classlib/gui/scoped_win32.h"

namespace {

// A monochrome mask of the image's cells: white where the image has the
// colour.
TGdiObject MaskOfColour(HBITMAP image, COLORREF colour, int width, int height) {
    // A monochrome bitmap of the image's size.
    TWindowDC screen(nullptr);
    TGdiObject mask(CreateBitmap(width, height, 1, 1, nullptr));
    TMemoryDC imageDC(screen.Get()), maskDC(screen.Get());
    TSelectedObject selectedImage(imageDC.Get(), image), selectedMask(maskDC.Get(), mask.Get());
    ::SetBkColor(imageDC.Get(), colour);
    // When a colour bitmap is copied into a monochrome one, pixels matching the source's
    // background colour become white and all others black. That makes the colour's pixels the
    // mask's white pixels.
    BitBlt(maskDC.Get(), 0, 0, width, height, imageDC.Get(), 0, 0, SRCCOPY);
    return mask;
}

COLORREF BottomLeftPixel(HBITMAP image, int height) {
    TWindowDC screen(nullptr);
    TMemoryDC imageDC(screen.Get());
    TSelectedObject selected(imageDC.Get(), image);
    // The bottom-left pixel is at (0, height - 1).
    return GetPixel(imageDC.Get(), 0, height - 1);
}

}  // namespace

const TClassInfo& TGlyphList::StaticClass() {
    static const TClassInfo info =
        DefineClass<TGlyphList>("TGlyphList", &TImageList::StaticClass(), [](auto&) {});
    return info;
}

TGlyphList::TGlyphList(int width, int height) : TImageList(nullptr) {
    SetWidth(width);
    SetHeight(height);
}

int TGlyphList::AllocateSlot() {
    // Reuses the first free slot. For example, used_ {true, false} gives slot 1.
    auto clear = std::find(used_.begin(), used_.end(), false);
    int index = static_cast<int>(clear - used_.begin());
    // With no free slot, a blank image is appended and used_ grows to the list's image count. The
    // new slot is the index Add returns.
    if (clear == used_.end()) {
        TWindowDC screen(nullptr);
        TGdiObject blank(CreateCompatibleBitmap(screen.Get(), Width(), Height()));
        // Raises when the system has no room for the image.
        index = Add(static_cast<HBITMAP>(blank.Get()), nullptr);
        used_.resize(static_cast<size_t>(ImageList_GetImageCount(Handle())), false);
    }
    // Only marks the slot used; AddBitmap does the counting.
    used_[static_cast<size_t>(index)] = true;
    return index;
}

int TGlyphList::AddBitmap(HBITMAP image, HBITMAP mask) {
    const int index = AllocateSlot();
    if (mask) {
        // Masked image lists want the transparent pixels black.
        const int width = Width(), height = Height();
        TWindowDC screen(nullptr);
        TGdiObject prepared(CreateCompatibleBitmap(screen.Get(), width, height));
        {
            TMemoryDC preparedDC(screen.Get()), imageDC(screen.Get()), maskDC(screen.Get());
            TSelectedObject selectedPrepared(preparedDC.Get(), prepared.Get()), selectedImage(imageDC.Get(), image),
                selectedMask(maskDC.Get(), mask);
            // Copies the image first so the mask can then be applied onto the copy.
            BitBlt(preparedDC.Get(), 0, 0, width, height, imageDC.Get(), 0, 0, SRCCOPY);
            ::SetBkColor(preparedDC.Get(), RGB(255, 255, 255));
            ::SetTextColor(preparedDC.Get(), RGB(0, 0, 0));
            // When the mask is copied to colour, its white becomes white and its black becomes
            // black. ANDing the copy with the inverted mask keeps image pixels under black mask
            // pixels and turns the rest black.
            BitBlt(preparedDC.Get(), 0, 0, width, height, maskDC.Get(), 0, 0, 0x00220326);  // destination and not mask
        }
        // The prepared image replaces the blank in the slot, together with the mask.
        ImageList_Replace(Handle(), index, static_cast<HBITMAP>(prepared.Get()), mask);
    } else {
        ImageList_Replace(Handle(), index, image, nullptr);
    }
    // Counts used slots, so ReleaseList can tell when none are left.
    ++used_count_;
    return index;
}

int TGlyphList::AddMaskedBitmap(HBITMAP image, TColor maskColor) {
    const COLORREF transparent = maskColor == clDefault ? BottomLeftPixel(image, Height())
                                                        : static_cast<COLORREF>(ColorToRGB(maskColor));
    TGdiObject mask = MaskOfColour(image, transparent, Width(), Height());
    return AddBitmap(image, static_cast<HBITMAP>(mask.Get()));
}

int TGlyphList::AddSourceCell(TBitmap& source, int cellIndex, TBitmap& cell, TColor maskColor) {
    const int width = cell.Width(), height = cell.Height();
    // Cell i of a strip starts at i times the cell width. For example, cell 2 of 16-pixel cells
    // spans x 32 to 48.
    cell.Canvas()->CopyRect(Rect(0, 0, width, height), *source.Canvas(),
                            Rect(cellIndex * width, 0, (cellIndex + 1) * width, height));
    cell.Dormant();  // the handle leaves the canvas's device context
    return AddMaskedBitmap(cell.Handle(), maskColor);
}

void TGlyphList::FreeSlot(int index) {
    // An out-of-range or already free slot is ignored, so freeing twice never lowers the count
    // twice.
    if (index < 0 || index >= static_cast<int>(used_.size()) || !used_[static_cast<size_t>(index)]) return;
    used_[static_cast<size_t>(index)] = false;
    --used_count_;
}

const TClassInfo& TGlyphCache::StaticClass() {
    static const TClassInfo info = DefineClass<TGlyphCache>("TGlyphCache", &TObject::StaticClass(), [](auto&) {});
    return info;
}

TGlyphCache::~TGlyphCache() {
    for (TGlyphList* list : lists_) list->Free();
}

TGlyphList* TGlyphCache::AcquireList(int width, int height) {
    for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height) return *it;
    TGlyphList* list = New<TGlyphList>(width, height);
    lists_.push_back(list);
    return list;
}

void TGlyphCache::ReleaseList(TGlyphList* list) {
    // A list with any used slot stays, since other glyphs may still hold slots in it.
    if (!list || list->UsedCount() != 0) return;
    lists_.erase(std::remove(lists_.begin(), lists_.end(), list), lists_.end());
    list->Free();
}

TGlyphCache& TSharedGlyphCache::Need() {
    // The cache is made on first need.
    if (!cache_) cache_ = New<TGlyphCache>();
    return *cache_;
}

void TSharedGlyphCache::FreeIfEmpty() {
    if (cache_ && cache_->IsEmpty()) {
        cache_->Free();
        cache_ = nullptr;
    }
}

TGlyphStateImages::TGlyphStateImages(TSharedGlyphCache& cache, int stateCount)
    : cache_(cache), indexes_(static_cast<size_t>(stateCount), -1) {
    // Makes sure the cache exists from the start.
    cache_.Need();
}

TGlyphStateImages::~TGlyphStateImages() {
    Release();
    cache_.FreeIfEmpty();
}

void TGlyphStateImages::Release() {
    for (int& index : indexes_) {
        // Frees only the slots this glyph built; unbuilt states are already -1.
        if (list_ && index >= 0) list_->FreeSlot(index);
        index = -1;
    }
    // Frees the list only if these were its last used slots.
    if (TGlyphCache* cache = cache_.Get()) cache->ReleaseList(list_);
    list_ = nullptr;
}

int TGlyphStateImages::Build(int state, TBitmap& source, int cellCount, const TAddState& add) {
    constexpr int Up = 0, Down = 2;
    // A bitmap with fewer than three cells has no down image, so down uses the up image.
    if (state == Down && cellCount < 3) state = Up;
    int& index = indexes_[static_cast<size_t>(state)];
    // An image already built is reused.
    if (index != -1) return index;
    if (source.Width() == 0 || source.Height() == 0 || source.Empty()) return -1;
    // Cells lie side by side. For example, a 64 by 16 bitmap with 4 cells gives 16 by 16 cells.
    const int cellWidth = source.Width() / cellCount, cellHeight = source.Height();
    // More cells than pixels: nothing to draw.
    if (cellWidth <= 0) return -1;
    // The list is chosen by cell size on the first build and kept for the later states.
    if (!list_) list_ = cache_.Need().AcquireList(cellWidth, cellHeight);
    TOwned<TBitmap> cell(New<TBitmap>());
    cell->SetSize(cellWidth, cellHeight);
    cell->Canvas()->Brush().SetColor(clBtnFace);
    // A state past the last cell takes cell 0. For example, state 4 with 2 cells uses cell 0.
    index = add(*list_, *cell, state, state < cellCount ? state : 0);
    source.Dormant();
    return index;
}

int GlyphCellCount(int width, int height, int maxCells, int current) {
    // Keeps the current count unless the width is a whole multiple of the height; a width of 0
    // also keeps it.
    if (height <= 0 || width <= 0 || width % height != 0) return current;
    const int count = width / height;
    // For example, 56 by 14 gives 4 cells, but 1 when maxCells is 3.
    return count > maxCells ? 1 : count;
}

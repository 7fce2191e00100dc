// The image lists behind the button glyphs. A glyph list holds the images
// of one cell size in reusable slots (freeing a slot only marks it free;
// the list never shrinks); a glyph cache holds the lists in use, one per
// cell size. Each button unit keeps its own process-wide cache; a glyph
// keeps the images of its face states there.
#pragma once
#include <functional>
#include <vector>

#include "classlib/comctrls/imglist.h"
#include "classlib/core/object.h"

class TBitmap;

class TGlyphList : public TImageList {
    DECLARE_CLASS(TGlyphList, TImageList)
public:
    TGlyphList(int width, int height);

    // Puts a copy of the image into a free slot and returns the slot; with
    // a mask, the mask's white pixels are transparent.
    int AddBitmap(HBITMAP image, HBITMAP mask);
    // The same with the pixels of the mask colour transparent (clDefault:
    // the colour of the image's bottom-left pixel).
    int AddMaskedBitmap(HBITMAP image, TColor maskColor);
    // Copies cell `cellIndex` of the source into `cell` (a bitmap of the
    // cell size) and adds that as AddMaskedBitmap does.
    int AddSourceCell(TBitmap& source, int cellIndex, TBitmap& cell, TColor maskColor);
    void FreeSlot(int index);
    int UsedCount() const { return used_count_; }

private:
    int AllocateSlot();
    std::vector<bool> used_;
    int used_count_ = 0;
};

// The glyph lists of a unit, one per cell size in use.
class TGlyphCache : public TObject {
    DECLARE_CLASS(TGlyphCache, TObject)
public:
    ~TGlyphCache() override;

    // The list of that size (the most recent first), made when missing.
    TGlyphList* AcquireList(int width, int height);
    // Frees the list when none of its slots is used any more; nullptr is
    // ignored.
    void ReleaseList(TGlyphList* list);
    bool IsEmpty() const { return lists_.empty(); }
    int ListCount() const { return static_cast<int>(lists_.size()); }

private:
    std::vector<TGlyphList*> lists_;
};

// A unit's one cache: made when a glyph first needs it, freed when a glyph
// goes and leaves it empty.
class TSharedGlyphCache {
public:
    // nullptr while there is none.
    TGlyphCache* Get() const { return cache_; }
    TGlyphCache& Need();
    void FreeIfEmpty();

private:
    TGlyphCache* cache_ = nullptr;
};

// The images of one glyph's face states in its unit's cache. The states
// are numbered as the cells of the glyph bitmap: up 0, disabled 1, down 2,
// then the states of the button kind.
class TGlyphStateImages {
public:
    // Makes the unit's cache when it does not exist.
    TGlyphStateImages(TSharedGlyphCache& cache, int stateCount);
    // Releases the images and frees the cache when it is then empty.
    ~TGlyphStateImages();
    TGlyphStateImages(const TGlyphStateImages&) = delete;
    TGlyphStateImages& operator=(const TGlyphStateImages&) = delete;

    // The list holding the images, nullptr until the first is built.
    TGlyphList* List() const { return list_; }
    // -1 while not built.
    int Index(int state) const { return indexes_[static_cast<size_t>(state)]; }

    // Frees every slot of this glyph, and its list when they were the list's
    // last, and forgets the list.
    void Release();

    // Adds the image of a state to the list and returns its slot; given a
    // bitmap of the cell size whose brush is the face colour, and the
    // state's cell in the source bitmap.
    using TAddState = std::function<int(TGlyphList& list, TBitmap& cell, int state, int cellIndex)>;
    // The slot of the state's image, made by `add` when missing. Down with
    // fewer than 3 cells is the up image; a state past the cells takes cell
    // 0. -1 when the source has no cell to draw.
    int Build(int state, TBitmap& source, int cellCount, const TAddState& add);

private:
    TSharedGlyphCache& cache_;
    TGlyphList* list_ = nullptr;
    std::vector<int> indexes_;
};

// The cells a glyph bitmap of that size holds: width / height when the
// width is a whole multiple of the height (1 when that is above
// `maxCells`), otherwise `current`. A bitmap 0 wide holds no cells.
int GlyphCellCount(int width, int height, int maxCells, int current);

/*
 * Wraps the generic item ID list routines so that every list they create is allocated with the COM
 * task allocator and handed back in an owning TItemIdList. Size and count queries pass straight
 * through, and a static empty list serves as the desktop's root.
 */
#include "shell/item_id_list.h"

#include "shell/lists/item_id_lists.h"

namespace {

// A block is given back by an owner that takes it and goes at once.
const TItemIdAllocator kTaskAllocator{[](std::size_t size) { return CoTaskMemAlloc(size); },
                                      [](void* block) { TTaskMemory<void> owned(block); }};

// The allocator's block is taken over by the returned list, so the caller does not free it
// separately.
TItemIdList Owned(void* block) {
    return TItemIdList(static_cast<ITEMIDLIST*>(block));
}

}  // namespace

TItemIdList ItemIdListAlloc(std::size_t size) {
    return Owned(IdListAlloc(kTaskAllocator, size));
}

std::size_t ItemIdListSize(const ITEMIDLIST* list) {
    return IdListSize(list);
}

int ItemIdListCount(const ITEMIDLIST* list) {
    return IdListCount(list);
}

TItemIdList ItemIdListConcat(const ITEMIDLIST* first, const ITEMIDLIST* second) {
    return Owned(IdListConcat(kTaskAllocator, first, second));
}

TItemIdList ItemIdListCopy(const ITEMIDLIST* list) {
    return Owned(IdListCopy(kTaskAllocator, list));
}

TItemIdList ItemIdListItem(const ITEMIDLIST* list, int index) {
    return Owned(IdListItem(kTaskAllocator, list, index));
}

TItemIdList ItemIdListTruncate(const ITEMIDLIST* list, int count) {
    return Owned(IdListTruncate(kTaskAllocator, list, count));
}

// The empty list is one zero 16-bit terminator in static storage, so the pointer stays valid for
// the whole run and is owned by no TItemIdList.
const ITEMIDLIST* EmptyItemIdList() {
    static const unsigned short terminator = 0;
    return reinterpret_cast<const ITEMIDLIST*>(&terminator);
}

#include "editor/document/document_room.h"

#include <cstring>

#include "classlib/core/address_space.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/treenodes.h"
#include "editor/document/document_holder.h"
#include "editor/document/entry_data.h"

namespace {

// What the heap adds to every block: its header and the rounding up.
constexpr uint64_t kBlockOverhead = 16;

// A string kept in a block of its own: its bytes, the zero and the block's.
uint64_t BlockBytes(uint64_t strings, uint64_t bytes) {
    return bytes + strings * (1 + kBlockOverhead);
}

// What a tree view window keeps for each node it shows, on top of the
// tree's own node: the window's item with a short text and the view's map
// from node to item (measured under Wine: about 340 bytes in a 32-bit
// program, 450 in a 64-bit one); the window keeps a text as 2-byte
// characters.
constexpr uint64_t kWindowItemBytes = sizeof(void*) == 4 ? 384 : 512;
constexpr uint64_t kWindowBytesPerTextByte = 2;

// A document's value: its nodes, and the strings too long to be kept in
// them.
uint64_t ValueBytes(const TDocumentExtent& extent) {
    return extent.Nodes * sizeof(TDocumentNode) + BlockBytes(extent.LongStrings, extent.LongStringBytes);
}

// A document's tree: its nodes, each in its parent's list of children (with
// the room that list grows by) and shown in a window; long node texts; the
// entries' records and their three strings, each in a block of its own.
uint64_t TreeBytes(const TDocumentExtent& extent) {
    const uint64_t node = sizeof(TTreeNode) + kBlockOverhead + 2 * sizeof(void*) + kWindowItemBytes;
    return extent.Nodes * node + extent.NodeTextBytes * kWindowBytesPerTextByte +
           BlockBytes(extent.LongStrings, extent.LongStringBytes) +
           extent.Entries * (sizeof(TEntryData) + kBlockOverhead) +
           BlockBytes(3 * extent.Entries, extent.EntryStringBytes);
}

}  // namespace

TDocumentExtent ExtentOf(TMenuDocumentHolder& holder) {
    TDocumentExtent extent;
    TTreeNode* root = holder.MenuTree().GetFirstNode();
    if (!root) return extent;
    for (TTreeNode* node = root->GetNext(); node; node = node->GetNext()) {
        ++extent.Nodes;
        extent.AddString(node->Text().size(), false);
        if (node->ImageIndex() == 0) continue;
        ++extent.Entries;
        if (const auto* entry = static_cast<const TEntryData*>(node->Data())) {
            for (const char* s : {entry->Text, entry->LinkedFile, entry->LinkedPicture})
                extent.AddString(s ? std::strlen(s) : 0, true);
        }
    }
    return extent;
}

uint64_t OpeningBytes(const TDocumentExtent& incoming, const TDocumentExtent& held) {
    const uint64_t grown = TreeBytes(incoming), gone = TreeBytes(held);
    return ValueBytes(incoming) + ValueBytes(held) + (grown > gone ? grown - gone : 0);
}

void CheckRoomToOpen(const TDocumentExtent& incoming, TMenuDocumentHolder& holder) {
    const uint64_t needed = OpeningBytes(incoming, ExtentOf(holder)) + kRoomBesidesOpening;
    if (needed > FreeAddressSpace()) throw EOutOfMemory(LoadStr(SOutOfMemory));
}

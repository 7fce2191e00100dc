// Whether a document fits in memory, told before anything of it is built:
// a 32-bit program has 2 GB of address space, which a document of a few
// million nodes fills, and a program that runs into the end of it gets
// there slowly and may fail where it cannot report it.
#pragma once
#include <cstdint>

#include "editor/document/document_codec.h"

class TMenuDocumentHolder;

// The extent of the document the holder has below its root.
TDocumentExtent ExtentOf(TMenuDocumentHolder& holder);

// The most memory that opening a document of `incoming` extent in place of
// one of `held` extent takes at once, beyond its bytes read already: the
// incoming document as a value, the held one as a value (kept to put it
// back), and what the incoming tree needs beyond the held one's, which
// goes before it comes; a node of a tree counted with the item a window
// showing it keeps. Errs on the large side.
uint64_t OpeningBytes(const TDocumentExtent& incoming, const TDocumentExtent& held);

// What the rest of the program keeps of the address space while a
// document opens (painting, dialogs, the system's own libraries).
constexpr uint64_t kRoomBesidesOpening = uint64_t{64} << 20;

// Raises EOutOfMemory when opening a document of `incoming` extent in
// place of the holder's would not leave kRoomBesidesOpening of the free
// address space.
void CheckRoomToOpen(const TDocumentExtent& incoming, TMenuDocumentHolder& holder);

// A menu document (.qbx) as bytes: the tree below the root in pre-order
// with link tags, the end tag 99, the settings, the two fonts. The
// functions here work on memory alone and keep no state between calls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "editor/document/document_value.h"

enum TDocumentTag : uint8_t { TagFirstChild = 0, TagNextSibling = 1, TagParent = 2, TagEndOfTree = 99 };

// The deepest a node of a document may lie below the root (the root's
// children lie 1 deep): far deeper than any menu, shallow enough for
// every tree and window to take.
constexpr int kMaxDocumentDepth = 4096;

// What the tree of a document holds, counted without keeping any of it.
struct TDocumentExtent {
    size_t Nodes = 0;
    size_t Entries = 0;
    // The bytes of the nodes' texts; of the entries' texts, linked files and
    // linked pictures.
    uint64_t NodeTextBytes = 0;
    uint64_t EntryStringBytes = 0;
    // The strings of the nodes (their texts included) too long to be kept
    // inside a std::string, and their bytes.
    size_t LongStrings = 0;
    uint64_t LongStringBytes = 0;

    // Counts a string of a node: its text, or one of an entry's three.
    void AddString(uint64_t length, bool ofEntry);
};

// The extent of the tree that bytes begins with; of a tree that cannot be
// read, the extent of the nodes before the fault.
TDocumentExtent MeasureMenuDocument(std::string_view bytes);

// The document that bytes begins with; what follows its second font is
// never looked at. Raises EInOutError with the file layer's code and
// message: end of file (100) for a document cut short or a string running
// past the end, an invalid image for a node beside the root or deeper than
// kMaxDocumentDepth. Unknown tags are skipped, and a climb above the root
// stays at the root.
TMenuDocument ParseMenuDocument(std::string_view bytes);
// The same, for bytes whose extent the caller has measured already.
TMenuDocument ParseMenuDocument(std::string_view bytes, const TDocumentExtent& extent);

// The bytes of doc, which ParseMenuDocument reads back as doc (a font name
// is cut to 255 bytes, a switch stored as 0 or 1).
std::string SerialiseMenuDocument(const TMenuDocument& doc);
// The same bytes handed to `piece` in order, in pieces of about pieceBytes
// (a piece ends after a node; the last may be shorter).
void SerialiseMenuDocument(const TMenuDocument& doc, const std::function<void(std::string_view)>& piece,
                           size_t pieceBytes);

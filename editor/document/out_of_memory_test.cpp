// Reading a document when memory runs out, at every allocation the open
// makes, or when it would not fit at all; and what a document read keeps
// in memory. This test program's allocations by new go through the
// counter below, so a test can make any one of them fail as a full heap
// (or a container asked for more than it can hold) would, and can tell how
// many bytes are in use.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include "classlib/core/address_space.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "editor/document/document_binding.h"
#include "editor/document/document_codec.h"
#include "editor/document/document_room.h"
#include "editor/document/document_file.h"
#include "editor/document/sample_document_test.h"

namespace {

// Allocations still to go before one fails; below 0, none fails.
std::atomic<long> allocations_to_failure{-1};
std::atomic<bool> allocation_failed{false};
// The failing allocation raises std::length_error instead of std::bad_alloc.
std::atomic<bool> fail_as_too_long{false};
// Allocations made, and the bytes asked for that are not given back yet.
std::atomic<long> allocations{0};
std::atomic<long long> bytes_in_use{0};

// While it lives, the allocation `after` allocations from now fails, once.
class TFailingAllocation {
public:
    explicit TFailingAllocation(long after, bool asTooLong = false) {
        allocation_failed = false;
        fail_as_too_long = asTooLong;
        allocations_to_failure = after;
    }
    ~TFailingAllocation() { allocations_to_failure = -1; }
    TFailingAllocation(const TFailingAllocation&) = delete;
    TFailingAllocation& operator=(const TFailingAllocation&) = delete;

    bool Failed() const { return allocation_failed; }
};

// Each block starts with its size, in room that keeps the rest aligned.
constexpr std::size_t kSizeRoom = 16;

void* Allocate(std::size_t size) {
    if (allocations_to_failure >= 0 && allocations_to_failure-- == 0) {
        allocation_failed = true;
        if (fail_as_too_long) throw std::length_error("vector::reserve");
        throw std::bad_alloc();
    }
    auto* block = static_cast<char*>(std::malloc(size + kSizeRoom));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    ++allocations;
    bytes_in_use += static_cast<long long>(size);
    return block + kSizeRoom;
}

void Release(void* memory) noexcept {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kSizeRoom;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    bytes_in_use -= static_cast<long long>(size);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}

namespace {

// A document unlike the sample: more nodes and entries, other settings
// and fonts.
void BuildOther(TTestHolder& h) {
    for (int c = 0; c < 3; ++c) {
        TTreeNode* category = h.AddCategory(h.Root(), "Category " + std::to_string(c));
        for (int e = 0; e < 3; ++e)
            h.AddEntry(h.AddCategory(category, "Inner"), "Entry " + std::to_string(e), "text", "file.exe", "a.bmp");
    }
    TMenuSettings settings;
    settings.Caption = "Other";
    settings.WindowColor = 0x123456;
    h.SetMenuSettings(settings);
    h.CaptionFont().SetName("Courier New");
}

// Opens the other document in place of the sample, making each allocation
// of the open fail in turn (as too long a container when asTooLong): each
// time the class library's out-of-memory error is raised and the sample
// stays whole.
void OpenFailingAtEveryAllocation(bool asTooLong) {
    TTestHolder other;
    BuildOther(other);
    const std::string file = "out_of_memory.qbx";
    ASSERT_TRUE(WriteMenuDocument(other, file));
    const TMenuDocument stored = CaptureMenuDocument(other);

    TTestHolder holder;
    BuildSample(holder);
    holder.MenuTree().SetSelected(holder.Root());  // as every open leaves it
    const TMenuDocument open = CaptureMenuDocument(holder);
    const int openCount = holder.MenuTree().Count();

    long failures = 0;
    for (long after = 0;; ++after) {
        bool read = false;
        std::string raised;
        bool failed;
        {
            TFailingAllocation failing(after, asTooLong);
            try {
                read = ReadMenuDocument(holder, file);
            } catch (const EOutOfMemory& e) {
                raised = e.Message();
            } catch (const std::exception& e) {
                raised = std::string("not EOutOfMemory: ") + e.what();
            }
            failed = failing.Failed();
        }
        if (!failed) {
            EXPECT_TRUE(read);
            EXPECT_EQ(CaptureMenuDocument(holder), stored);
            break;
        }
        ++failures;
        ASSERT_EQ(raised, LoadStr(SOutOfMemory)) << "allocation " << after;
        ASSERT_EQ(holder.MenuTree().Count(), openCount) << "allocation " << after;
        ASSERT_EQ(CaptureMenuDocument(holder), open) << "allocation " << after;
    }
    EXPECT_GT(failures, 40);  // the file, the parsed nodes, the tree, the records
    std::remove(file.c_str());
}

TEST(DocumentMemory, MemoryRunningOutAnywhereInAnOpenIsReportedAndTheOpenDocumentStays) {
    OpenFailingAtEveryAllocation(false);
}

TEST(DocumentMemory, AContainerTooLongAnywhereInAnOpenIsReportedAsRunningOutOfMemory) {
    OpenFailingAtEveryAllocation(true);
}

// Entries in one category, each with a short text, file and picture.
void WriteEntries(const std::string& file, int entries) {
    TTestHolder holder;
    TTreeNode* category = holder.AddCategory(holder.Root(), "All");
    for (int i = 0; i < entries; ++i) holder.AddEntry(category, "Entry " + std::to_string(i), "Text", "a.exe", "");
    ASSERT_TRUE(WriteMenuDocument(holder, file));
}

// A node of a tree read from a document takes less room than 32 pointers,
// its place in its parent's list of children included: a leaf keeps no
// list of its own. (The entries' records and strings are blocks of the C
// heap, which this count leaves out.)
TEST(DocumentMemory, ATreeReadFromADocumentKeepsLittlePerNode) {
    const int entries = 20000;
    const std::string file = "per_node.qbx";
    WriteEntries(file, entries);
    TTestHolder holder;
    const long long before = bytes_in_use;
    ASSERT_TRUE(ReadMenuDocument(holder, file));
    ASSERT_EQ(holder.MenuTree().Count(), entries + 2);
    const double perNode = static_cast<double>(bytes_in_use - before) / (entries + 1);
    EXPECT_LT(perNode, 32.0 * sizeof(void*));
    std::remove(file.c_str());
}

// Opening the file in the holder, which shows the sample, is refused with
// the out-of-memory message before anything of the file's tree is made;
// the holder keeps the sample.
void ExpectRefusedAtOnce(const std::string& file) {
    TTestHolder holder;
    BuildSample(holder);
    holder.MenuTree().SetSelected(holder.Root());  // as every open leaves it
    const TMenuDocument open = CaptureMenuDocument(holder);
    const long allocationsBefore = allocations;
    try {
        ReadMenuDocument(holder, file);
        ADD_FAILURE() << file << " was read";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), LoadStr(SOutOfMemory));
    }
    EXPECT_LT(allocations - allocationsBefore, 100) << "nothing of the tree is made";
    EXPECT_EQ(CaptureMenuDocument(holder), open);
}

// A document is refused as too big for memory before its tree is built
// when the address space left cannot take it, the open document kept; the
// same document opens where there is room for it.
TEST(DocumentMemory, ADocumentTooBigForTheAddressSpaceLeftIsRefusedBeforeItIsBuilt) {
    const int entries = 50000;
    const std::string file = "too_big.qbx";
    WriteEntries(file, entries);
    {
        // Room for the rest of the program and a few megabytes more: not
        // for 50,000 nodes, let alone a window's items of them.
        TAddressSpaceLimit limit(kRoomBesidesOpening + 4 * (uint64_t{1} << 20));
        ExpectRefusedAtOnce(file);
    }
    {
        TAddressSpaceLimit limit(kRoomBesidesOpening + (uint64_t{256} << 20));
        TTestHolder holder;
        BuildSample(holder);
        ASSERT_TRUE(ReadMenuDocument(holder, file));
        EXPECT_EQ(holder.MenuTree().Count(), entries + 2);
    }
    std::remove(file.c_str());
}

// Five million nodes (35 MB) would take more than the 2 GB of address
// space of a 32-bit program: it refuses them at once with the
// out-of-memory message, instead of building them until nothing is left,
// and keeps its document.
TEST(DocumentMemory, FiveMillionNodesAreRefusedAtOnceByA32BitProgram) {
    if (sizeof(void*) != 4) GTEST_SKIP() << "a 64-bit program has the address space for them";
    const std::string file = "five_million.qbx";
    {
        // Categories without a text side by side below the root: a tag, the
        // text's length, the kind and the selected byte.
        const std::string first("\x00\x00\x00\x00\x00\x00\x00", 7), next("\x01\x00\x00\x00\x00\x00\x00", 7);
        const int nodes = 5000000;
        std::string tree;
        tree.reserve(static_cast<size_t>(nodes) * 7 + 200);
        tree = first;
        for (int i = 1; i < nodes; ++i) tree += next;
        tree += SerialiseMenuDocument(TMenuDocument{});
        std::ofstream(file, std::ios::binary) << tree;
    }
    ExpectRefusedAtOnce(file);
    std::remove(file.c_str());
}

}  // namespace

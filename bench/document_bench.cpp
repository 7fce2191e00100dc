// Writing, reading and replacing a menu document of many entries, flat (all
// in one category) or nested (categories of ten, a hundred deep), and the
// memory a tree read from a document holds; one case a process, so that no
// case starts on a heap another one left behind (tools/bench.sh starts
// each run). Prints one line of "name value" pairs: seconds, processor
// seconds, bytes per node and the nodes read.
//   document_bench flat|nested ENTRIES
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/document/document_binding.h"
#include "editor/document/document_codec.h"
#include "editor/document/document_file.h"
#include "editor/document/test_holder_test.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bytes the C library's heap has handed out and not taken back, block
// headers and rounding included (every allocation of this program, by new
// or by malloc, comes from there).
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of this process so far, in seconds: on a busy machine it
// shows what the case itself costs.
double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Flat(TTestHolder& holder, int entries) {
    TTreeNode* category = holder.AddCategory(holder.Root(), "All");
    for (int i = 0; i < entries; ++i)
        holder.AddEntry(category, "Entry " + std::to_string(i), "Text of the entry", "setup.exe", "pics\\a.bmp");
}

// Every category holds nine entries and one subcategory, a hundred levels
// down; then the next top-level category starts another such chain.
void Nested(TTestHolder& holder, int entries) {
    constexpr int kLevels = 100;
    TTreeNode* category = nullptr;
    for (int i = 0, level = kLevels; i < entries; ++i) {
        if (level == kLevels) {
            category = holder.AddCategory(holder.Root(), "Level 0");
            level = 0;
        }
        if (i % 10 == 9) {
            category = holder.AddCategory(category, "Level " + std::to_string(++level));
            continue;
        }
        holder.AddEntry(category, "Entry " + std::to_string(i), "Text of the entry", "setup.exe", "pics\\a.bmp");
    }
}

void Measure(const std::string& shape, int entries) {
    const std::string file = "/tmp/quillory-bench-" + std::to_string(getpid()) + ".qbx";
    TTestHolder source;
    (shape == "flat" ? Flat : Nested)(source, entries);
    auto start = Clock::now();
    const double processorStart = ProcessorSeconds();
    WriteMenuDocument(source, file);
    const double write = Seconds(start);
    const double writeProcessor = ProcessorSeconds() - processorStart;

    const size_t heapBefore = HeapInUse();
    TTestHolder holder;
    start = Clock::now();
    ReadMenuDocument(holder, file);
    const double read = Seconds(start);
    // What the holder keeps of the document once it is read: the tree's
    // nodes, their child lists, the entry records and their strings.
    const double heldPerNode =
        static_cast<double>(HeapInUse() - heapBefore) / static_cast<double>(holder.MenuTree().Count() - 1);
    start = Clock::now();
    ReadMenuDocument(holder, file);  // replaces the whole tree just read
    const double replace = Seconds(start);
    std::remove(file.c_str());

    // The steps apart, in processor time: capturing the holder's document
    // and making its bytes; parsing the bytes and building the tree from
    // them (replacing the one there, as reading does).
    double mark = ProcessorSeconds();
    auto step = [&mark] {
        const double now = ProcessorSeconds(), spent = now - mark;
        mark = now;
        return spent;
    };
    const TMenuDocument captured = CaptureMenuDocument(source);
    const double capture = step();
    const std::string bytes = SerialiseMenuDocument(captured);
    const double serialise = step();
    const TMenuDocument parsed = ParseMenuDocument(bytes);
    const double parse = step();
    ApplyMenuDocument(holder, parsed);
    const double build = step();

    std::printf("write %.6f write-cpu %.6f read %.6f replace %.6f capture-cpu %.6f serialise-cpu %.6f "
                "parse-cpu %.6f build-cpu %.6f bytes-per-node %.1f nodes %d\n",
                write, writeProcessor, read, replace, capture, serialise, parse, build, heldPerNode,
                holder.MenuTree().Count());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string shape = argc == 3 ? argv[1] : "";
    const int entries = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((shape != "flat" && shape != "nested") || entries <= 0) {
        std::fprintf(stderr, "usage: document_bench flat|nested ENTRIES\n");
        return 2;
    }
    Measure(shape, entries);
    return 0;
}

// Reading, replacing and writing menu documents of many entries, flat (all
// in one category) and nested (categories of ten, a hundred deep), and
// the memory a tree read from a document holds. Each case runs in a process
// of its own, so no case starts on a heap another one left behind.
//   document_bench [entries...]   (default 10000 100000 1000000)
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/document_binding.h"
#include "editor/document/document_codec.h"
#include "editor/document/document_file.h"
#include "editor/document/test_holder_test.h"

extern char** environ;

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

// The goal for writing this many entries, in seconds; 0 when there is none.
double WriteGoal(int entries) {
    return entries == 100000 ? 0.3 : entries == 1000000 ? 3.0 : 0;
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

    char goal[32] = "";
    if (WriteGoal(entries) > 0) std::snprintf(goal, sizeof goal, " (goal %.1f s)", WriteGoal(entries));
    std::printf("%-7s %7d entries: write %7.3f s (processor %.3f s)%s, read %7.3f s, read replacing the same "
                "%7.3f s (%d nodes)\n",
                shape.c_str(), entries, write, writeProcessor, goal, read, replace, holder.MenuTree().Count());
    std::printf("%-7s %7d entries, processor time: capture %.3f s, serialise %.3f s, parse %.3f s, build the tree "
                "%.3f s\n",
                shape.c_str(), entries, capture, serialise, parse, build);
    std::printf("%-7s %7d entries, memory: %.0f bytes per node of the tree read (heap in use after the read less "
                "before, over the nodes below the root)\n",
                shape.c_str(), entries, heldPerNode);
}

// Runs one case in a new process of this program.
bool RunApart(const char* self, const char* shape, int entries) {
    std::string count = std::to_string(entries);
    std::vector<char*> args{const_cast<char*>(self), const_cast<char*>("--case"), const_cast<char*>(shape),
                            count.data(), nullptr};
    std::fflush(stdout);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
        Measure(argv[2], std::atoi(argv[3]));
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000, 1000000};
    int status = 0;
    for (int entries : sizes) {
        for (const char* shape : {"flat", "nested"}) {
            if (!RunApart(argv[0], shape, entries)) {
                std::printf("%-7s %7d entries: the case failed\n", shape, entries);
                status = 1;
            }
        }
    }
    return status;
}

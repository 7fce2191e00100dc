// Timings of the Windows programs for tools/bench.sh (run under Wine), in
// rounds whose sides take turns at going first, so that every side meets
// the same load; one line "name seconds ..." a round, or a line
// "failed: ..." and exit code 1 when a side did not finish.
//   wine_bench --starts ROUNDS ENTRIES   a bare program showing one
//     window, the runtime until its player window is painted and the editor
//     until its tree shows a document of ENTRIES entries, each a whole
//     process timed from its creation.
//   wine_bench --build PAIRS ENTRIES   building a menu executable (template
//     and a document of ENTRIES entries in, the executable out, the closing
//     message box answered here) beside copying the executable's bytes as
//     cp does, both inside this process; first a line "bytes N".
//   wine_bench --shown ROUNDS SIZES...   the editor started on a document of
//     each size until its tree shows it, and on the largest in categories
//     of 100.
//   wine_bench --emptying ROUNDS SMALLER SIZES...   File/New confirmed in the
//     editor showing a document of each size, until its tree shows the root
//     alone, and File/Open of a document of SMALLER entries in the editor
//     showing the largest, from confirming the file dialog until the tree
//     shows it.
//   wine_bench --limits [too-big] [entries] [deep]   documents beyond what
//     the programs take, each program started from this one as Explorer
//     starts it (tools/large-documents.sh runs it from the 32-bit build);
//     fails when one is not handled as it should be.
// Works in bin\bench\.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classlib/core/byte_fields.h"
#include "classlib/owners/kernel_handle.h"
#include "classlib/gui/callback_barrier.h"
#include "classlib/gui/win32.h"

#include <psapi.h>

#include "classlib/platform/interaction.h"
#include "editor/builder/exe_builder.h"
#include "editor/document/document_codec.h"
#include "editor/document/document_file.h"
#include "editor/document/nested_document_test.h"
#include "editor/document/test_holder_test.h"

namespace {

constexpr DWORD kGiveUpMs = 60000;

// The builder reports by message box; the bench keeps the last text.
class TRecordedBoxes : public TInteraction {
public:
    TRecordedBoxes() { SetInteraction(this); }
    ~TRecordedBoxes() override { SetInteraction(nullptr); }
    int MessageBox(void*, const char* text, const char*, unsigned) override {
        Last = text ? text : "";
        return IDOK;
    }
    std::string Last;
};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string ProgramFolder() {
    char name[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, name, MAX_PATH);
    std::string path = name;
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The first window the enumeration meets that `matches`.
struct WindowSearch {
    explicit WindowSearch(std::function<bool(HWND)> test) : matches(std::move(test)) {}
    std::function<bool(HWND)> matches;
    HWND found = nullptr;
    std::exception_ptr error;
};

BOOL CALLBACK SearchProc(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    return CallbackBarrier(search->error, FALSE, [&]() -> BOOL {
        if (!search->matches(window)) return TRUE;
        search->found = window;
        return FALSE;
    });
}

HWND VisibleTopWindow(DWORD processId, const char* className) {
    WindowSearch search([&](HWND window) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        return pid == processId && IsWindowVisible(window) && ClassOf(window) == className;
    });
    EnumWindows(SearchProc, reinterpret_cast<LPARAM>(&search));
    if (search.error) std::rethrow_exception(search.error);
    return search.found;
}

HWND TreeViewOf(HWND top) {
    WindowSearch search([](HWND window) {
        std::string name = ClassOf(window);
        return name == "TTreeView" || name == "SysTreeView32";
    });
    EnumChildWindows(top, SearchProc, reinterpret_cast<LPARAM>(&search));
    if (search.error) std::rethrow_exception(search.error);
    return search.found;
}

// Visible, handling messages and nothing left to paint.
bool Painted(HWND window) {
    DWORD_PTR result = 0;
    return IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE) &&
           SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

// Polls until `ready` holds, twice in a row so that a window caught
// between being shown and being invalidated does not count as painted;
// the seconds since `start`, or -1 when the process ended or gave up first.
double SecondsUntil(double start, HANDLE process, const std::function<bool()>& ready,
                    double giveUpSeconds = kGiveUpMs / 1000.0) {
    int inARow = 0;
    while (Now() - start < giveUpSeconds) {
        if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return -1;
        inARow = ready() ? inARow + 1 : 0;
        if (inARow == 2) return Now() - start;
        Sleep(1);
    }
    return -1;
}

// A program started from this one as Explorer starts it, on `argument`
// (none when empty), in `folder`; ended, when it still runs, with this.
class TStartedProgram {
public:
    TStartedProgram(const std::string& exe, const std::string& argument, const std::string& folder) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION info{};
        std::string line = "\"" + exe + "\"" + (argument.empty() ? "" : " \"" + argument + "\"");
        if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &info))
            return;
        process_.Reset(info.hProcess);
        thread_.Reset(info.hThread);
        id_ = info.dwProcessId;
    }
    ~TStartedProgram() { End(0); }
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    HANDLE Process() const { return process_.Get(); }
    DWORD ProcessId() const { return id_; }
    bool Ended() const { return WaitForSingleObject(Process(), 0) == WAIT_OBJECT_0; }
    // Ends the program with `code`, unless it has ended, and waits for it.
    void End(UINT code) {
        if (!process_ || Ended()) return;
        TerminateProcess(Process(), code);
        WaitForSingleObject(Process(), 10000);
    }

private:
    TKernelHandle process_, thread_;
    DWORD id_ = 0;
};

// Starts the program and polls until `ready` finds what it waits for;
// returns the seconds from the start, or -1 when the program did not get
// there. The program is ended afterwards.
double TimeStart(const std::string& exe, const std::string& argument, const std::string& folder,
                 const std::function<bool(DWORD)>& ready) {
    const double start = Now();
    TStartedProgram program(exe, argument, folder);
    if (!program.Started()) return -1;
    return SecondsUntil(start, program.Process(), [&] { return ready(program.ProcessId()); });
}

// Painted, and so are all of its visible child windows (the player's page
// is painted in a child window after the frame).
bool PaintedWithChildren(HWND window) {
    if (!Painted(window)) return false;
    WindowSearch unpainted([](HWND child) { return IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE); });
    EnumChildWindows(window, SearchProc, reinterpret_cast<LPARAM>(&unpainted));
    if (unpainted.error) std::rethrow_exception(unpainted.error);
    return !unpainted.found;
}

std::function<bool(DWORD)> WindowPainted(const char* className) {
    return [className](DWORD pid) {
        HWND window = VisibleTopWindow(pid, className);
        return window && PaintedWithChildren(window);
    };
}

// All entries in one category, or in categories of `perCategory` each.
void WriteFlatDocument(const std::string& file, int entries, int perCategory = 0) {
    TTestHolder holder;
    TTreeNode* category = holder.AddCategory(holder.Root(), "All");
    for (int i = 0; i < entries; ++i) {
        if (perCategory > 0 && i % perCategory == 0)
            category = holder.AddCategory(holder.Root(), "Category " + std::to_string(i / perCategory));
        holder.AddEntry(category, "Entry " + std::to_string(i), "Text of the entry", "setup.exe", "");
    }
    WriteMenuDocument(holder, file);
}

// The editor's main window and its tree are painted, and the tree holds a
// number of items that `holds` accepts.
bool EditorTreePainted(DWORD pid, const std::function<bool(int)>& holds) {
    HWND main = VisibleTopWindow(pid, "TMainForm");
    if (!main) return false;
    HWND tree = TreeViewOf(main);
    return tree && holds(static_cast<int>(SendMessageA(tree, TVM_GETCOUNT, 0, 0))) && Painted(main) && Painted(tree);
}

// Seconds from starting the editor with the document until its tree holds
// all entries and it is painted; -1 when it did not get there.
double EditorShown(const std::string& bin, const std::string& work, const std::string& document, int entries) {
    return TimeStart(bin + "Quillory.exe", document, work, [entries](DWORD pid) {
        return EditorTreePainted(pid, [entries](int items) { return items >= entries; });
    });
}

// One side of a round: the key its seconds are printed under, what it is
// (for a failure) and its timed run, giving -1 when it did not finish.
struct TSide {
    std::string key, what;
    std::function<double()> time;
};

// Runs the sides in turn, round after round, the first side moving on by
// one each round; prints each round's seconds on one line. Returns false,
// having said which, when a side did not finish.
bool Rounds(int rounds, const std::vector<TSide>& sides) {
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> seconds(sides.size());
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t side = (static_cast<size_t>(round) + k) % sides.size();
            seconds[side] = sides[side].time();
            if (seconds[side] < 0) {
                std::printf("failed: %s did not get there within %d s, or its program did not start or ended\n",
                            sides[side].what.c_str(), static_cast<int>(kGiveUpMs / 1000));
                return false;
            }
        }
        for (size_t side = 0; side < sides.size(); ++side)
            std::printf("%s%s %.6f", side ? " " : "", sides[side].key.c_str(), seconds[side]);
        std::printf("\n");
        std::fflush(stdout);
    }
    return true;
}

// Files written into the working folder for one measurement, deleted
// with this.
class TBenchFiles {
public:
    TBenchFiles() = default;
    ~TBenchFiles() {
        for (const std::string& name : names_) DeleteFileA(name.c_str());
    }
    TBenchFiles(const TBenchFiles&) = delete;
    TBenchFiles& operator=(const TBenchFiles&) = delete;
    // The name, kept to be deleted.
    std::string Add(const std::string& name) {
        names_.push_back(name);
        return name;
    }

private:
    std::vector<std::string> names_;
};

// A document of `entries` entries in one category (or in categories of
// `perCategory`), named after its size.
std::string SizedDocument(TBenchFiles& files, const std::string& work, int entries, int perCategory = 0) {
    const std::string name = files.Add(work + "large-" + std::to_string(entries) +
                                       (perCategory ? "-in-" + std::to_string(perCategory) : "") + ".qbx");
    WriteFlatDocument(name, entries, perCategory);
    return name;
}

// The bare program, the runtime and the editor on a document of `entries`
// entries, each started anew until its window is painted.
bool Starts(const std::string& bin, const std::string& work, int rounds, int entries) {
    TBenchFiles files;
    const std::string menu = files.Add(work + "menu.exe"), small = files.Add(work + "menu.qbx");
    WriteFlatDocument(small, 3);
    const std::string document = SizedDocument(files, work, entries);
    TRecordedBoxes boxes;
    if (!CreateExeFromTemplate(bin + "Playstub.dat", small, menu)) {
        std::printf("failed: building the runtime's menu: %s\n", boxes.Last.c_str());
        return false;
    }
    return Rounds(rounds, {{"bare", "the bare window",
                            [&] { return TimeStart(bin + "bare_window.exe", "", work, WindowPainted("TBareWindow")); }},
                           {"runtime", "the runtime's player window",
                            [&] { return TimeStart(menu, "", work, WindowPainted("TPlayForm")); }},
                           {"editor", "the editor on " + std::to_string(entries) + " entries",
                            [&] { return EditorShown(bin, work, document, entries); }}});
}

// Copies `from` to `to` as cp does: the target made anew, the bytes read
// and written in blocks of 128 KiB. Returns false when a step failed.
bool CopyBytes(const std::string& from, const std::string& to) {
    TKernelHandle in(CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    TKernelHandle out(
        CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in || !out) return false;
    std::vector<char> block(128 * 1024);
    for (;;) {
        DWORD read = 0, written = 0;
        if (!ReadFile(in.Get(), block.data(), static_cast<DWORD>(block.size()), &read, nullptr)) return false;
        if (read == 0) return true;
        if (!WriteFile(out.Get(), block.data(), read, &written, nullptr) || written != read) return false;
    }
}

// Seconds of one call; -1 when it failed.
double TimeCall(const std::function<bool()>& call) {
    const double start = Now();
    const bool done = call();
    const double seconds = Now() - start;
    return done ? seconds : -1;
}

// Building a menu executable from a document of `entries` entries beside
// copying the executable's bytes, after one untimed run of each.
bool BuildBesideCopy(const std::string& bin, const std::string& work, int pairs, int entries) {
    TBenchFiles files;
    const std::string document = SizedDocument(files, work, entries);
    const std::string built = files.Add(work + "built.exe"), copy = files.Add(work + "copied.exe");
    TRecordedBoxes boxes;
    auto build = [&] { return CreateExeFromTemplate(bin + "Playstub.dat", document, built); };
    auto copyBytes = [&] { return CopyBytes(built, copy); };
    if (!build()) {
        std::printf("failed: building the menu executable: %s\n", boxes.Last.c_str());
        return false;
    }
    if (!copyBytes()) {
        std::printf("failed: copying the menu executable\n");
        return false;
    }
    WIN32_FILE_ATTRIBUTE_DATA about{};
    GetFileAttributesExA(built.c_str(), GetFileExInfoStandard, &about);
    std::printf("bytes %lu\n", static_cast<unsigned long>(about.nFileSizeLow));
    return Rounds(pairs, {{"build", "building the menu executable", [&] { return TimeCall(build); }},
                          {"copy", "copying the menu executable", [&] { return TimeCall(copyBytes); }}});
}

// The editor started on a document of each size, and on the largest in
// categories of 100, until its tree shows all entries.
bool Shown(const std::string& bin, const std::string& work, int rounds, const std::vector<int>& sizes) {
    TBenchFiles files;
    std::vector<TSide> sides;
    for (int entries : sizes) {
        const std::string document = SizedDocument(files, work, entries);
        sides.push_back({"shown-" + std::to_string(entries), "the editor on " + std::to_string(entries) + " entries",
                         [=] { return EditorShown(bin, work, document, entries); }});
    }
    const int largest = sizes.back();
    const std::string grouped = SizedDocument(files, work, largest, 100);
    sides.push_back({"categories-" + std::to_string(largest),
                     "the editor on " + std::to_string(largest) + " entries in categories of 100",
                     [=] { return EditorShown(bin, work, grouped, largest); }});
    return Rounds(rounds, sides);
}

// --- File/New and File/Open in an editor that shows a large document ---------

// The editor started on a document, ended when this goes.
class TRunningEditor {
public:
    TRunningEditor(const std::string& bin, const std::string& work, const std::string& document, int entries,
                   double giveUpSeconds = kGiveUpMs / 1000.0)
        : program_(bin + "Quillory.exe", document, work) {
        if (!program_.Started()) return;
        const double start = Now();
        if (SecondsUntil(start, Process(), [&] { return Shows([entries](int items) { return items >= entries; }); },
                         giveUpSeconds) < 0)
            return;
        shown_seconds_ = Now() - start;
        main_ = VisibleTopWindow(ProcessId(), "TMainForm");
        tree_ = TreeViewOf(main_);
    }

    bool Ready() const { return main_ && tree_; }
    HANDLE Process() const { return program_.Process(); }
    DWORD ProcessId() const { return program_.ProcessId(); }
    bool Ended() const { return program_.Ended(); }
    HWND Main() const { return main_; }
    // Seconds from the start until the tree first showed the document.
    double ShownSeconds() const { return shown_seconds_; }
    bool Shows(const std::function<bool(int)>& holds) const { return EditorTreePainted(ProcessId(), holds); }

    // Clicks a point of the main window's client area by the messages a
    // click gives the window under it (the tool row's buttons have none).
    void Click(int x, int y) const {
        POINT p{x, y};
        HWND target = ChildWindowFromPointEx(main_, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!target) return;
        MapWindowPoints(main_, target, &p, 1);
        PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        PostMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }

    // The dialog or message box the editor shows next, once it has the
    // keyboard focus; nullptr when none comes.
    HWND NextDialog(HWND after = nullptr) const {
        HWND dialog = nullptr;
        SecondsUntil(Now(), Process(), [&] {
            dialog = VisibleTopWindow(ProcessId(), "#32770");
            return dialog && dialog != after && FocusIn(dialog);
        });
        return dialog != after ? dialog : nullptr;
    }

private:
    static bool FocusIn(HWND dialog) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
        return info.hwndFocus && (info.hwndFocus == dialog || IsChild(dialog, info.hwndFocus));
    }

    TStartedProgram program_;
    HWND main_ = nullptr, tree_ = nullptr;
    double shown_seconds_ = -1;
};

// Where the tool row's New and Open buttons are, in the main window.
constexpr POINT kNewButton{39, 13}, kOpenButton{111, 13};

void PressOk(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// Runs File/Open in the editor up to its file dialog, confirmed and naming
// `file`; returns that dialog, for the caller to press its OK button;
// nullptr when the editor did not get there.
HWND FileOpenDialog(const TRunningEditor& editor, const std::string& file) {
    editor.Click(kOpenButton.x, kOpenButton.y);
    HWND box = editor.NextDialog();
    if (!box) return nullptr;
    PressOk(box);
    HWND files = editor.NextDialog(box);
    if (!files) return nullptr;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(files, nullptr), &info);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(info.hwndFocus, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()), SMTO_ABORTIFHUNG,
                             5000, &result))
        return nullptr;
    return files;
}

// Seconds from confirming File/New in an editor that shows `document`
// until its tree shows the root alone, painted; -1 when it did not get there.
double NewAfter(const std::string& bin, const std::string& work, const std::string& document, int entries) {
    TRunningEditor editor(bin, work, document, entries);
    if (!editor.Ready()) return -1;
    editor.Click(kNewButton.x, kNewButton.y);
    HWND box = editor.NextDialog();
    if (!box) return -1;
    const double start = Now();
    PressOk(box);
    return SecondsUntil(start, editor.Process(), [&] { return editor.Shows([](int items) { return items == 1; }); });
}

// Seconds from confirming the file dialog of File/Open, naming `next` (of
// `nextItems` tree items), in an editor that shows `document`, until its
// tree shows the next document, painted; -1 when it did not get there.
double OpenAfter(const std::string& bin, const std::string& work, const std::string& document, int entries,
                 const std::string& next, int nextItems) {
    TRunningEditor editor(bin, work, document, entries);
    if (!editor.Ready()) return -1;
    HWND files = FileOpenDialog(editor, next);
    if (!files) return -1;
    const double start = Now();
    PressOk(files);
    return SecondsUntil(start, editor.Process(),
                        [&] { return editor.Shows([nextItems](int items) { return items == nextItems; }); });
}

// File/New after a document of each size, and File/Open of one of
// `smaller` entries after the largest.
bool Emptying(const std::string& bin, const std::string& work, int rounds, int smaller, const std::vector<int>& sizes) {
    TBenchFiles files;
    std::vector<TSide> sides;
    std::string largest;
    for (int entries : sizes) {
        largest = SizedDocument(files, work, entries);
        sides.push_back({"new-" + std::to_string(entries), "File/New after " + std::to_string(entries) + " entries",
                         [=] { return NewAfter(bin, work, largest, entries); }});
    }
    const std::string next = SizedDocument(files, work, smaller);
    sides.push_back({"open", "File/Open of " + std::to_string(smaller) + " entries after " +
                                 std::to_string(sizes.back()),
                     [=] { return OpenAfter(bin, work, largest, sizes.back(), next, smaller + 2); }});
    return Rounds(rounds, sides);
}

// --- Documents too big for the address space, and deeper than any menu ------
// (--limits; meant for the 32-bit build, the one we ship, whose programs
// have 2 GB of address space.)

constexpr double kLimitsGiveUpSeconds = 900;

// Documents are written byte by byte here: far larger ones than a holder
// in this program could hold.
void AppendString(std::string& out, const std::string& s) {
    AppendLittleEndian<int32_t>(out, static_cast<int32_t>(s.size()));
    out += s;
}

void AppendCategory(std::string& out, char tag, const std::string& text) {
    out += tag;
    AppendString(out, text);
    out.append(2, '\0');  // kind, selected
}

void AppendEntry(std::string& out, char tag, const std::string& text) {
    out += tag;
    AppendString(out, text);
    out += '\1';
    AppendString(out, "Text of the entry");
    AppendString(out, "setup.exe");
    AppendString(out, "");
    out += '\0';
}

bool WriteTree(const std::string& file, const std::string& tree) {
    const std::string rest = SerialiseMenuDocument(TMenuDocument{});  // the end tag, the settings, the fonts
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(tree.data(), 1, tree.size(), out) == tree.size() &&
                         std::fwrite(rest.data(), 1, rest.size(), out) == rest.size();
    return std::fclose(out) == 0 && written;
}

// One category holding nodes - 1 empty ones: 7 bytes a node.
bool WriteMinimalNodes(const std::string& file, int nodes) {
    std::string tree;
    tree.reserve(static_cast<size_t>(nodes) * 7);
    AppendCategory(tree, 0, "");
    if (nodes > 1) AppendCategory(tree, 0, "");
    for (int i = 2; i < nodes; ++i) AppendCategory(tree, 1, "");
    return WriteTree(file, tree);
}

// One category holding the entries.
bool WriteEntries(const std::string& file, int entries) {
    std::string tree;
    AppendCategory(tree, 0, "All");
    for (int i = 0; i < entries; ++i) AppendEntry(tree, i == 0 ? 0 : 1, "Entry " + std::to_string(i));
    return WriteTree(file, tree);
}

std::string Megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", bytes / (1024.0 * 1024.0));
    return text;
}

// The most memory the process has had in use at once, as Windows counts
// it (Wine: the most the process has held in the machine's memory).
std::string PeakMemory(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return "peak memory unknown";
    return "peak working set " + Megabytes(static_cast<double>(counters.PeakWorkingSetSize));
}

std::string TitleOf(HWND window) {
    char title[512] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

// The longest text of the box's static controls: its message.
std::string BoxText(HWND box) {
    std::string text;
    WindowSearch statics([&](HWND child) {
        char t[1024] = {};
        if (ClassOf(child) == "Static" && GetWindowTextA(child, t, sizeof t) > static_cast<int>(text.size())) text = t;
        return false;
    });
    EnumChildWindows(box, SearchProc, reinterpret_cast<LPARAM>(&statics));
    if (statics.error) std::rethrow_exception(statics.error);
    return text;
}

// How a program ended, for the report.
std::string EndOf(HANDLE process) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    char text[64];
    std::snprintf(text, sizeof text, "ended with exit code 0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// A visible message box of the process other than `besides`, once it
// shows its text; nullptr when the process ends or none comes in time.
HWND MessageBoxOf(DWORD pid, HANDLE process, HWND besides, double giveUpSeconds) {
    HWND box = nullptr;
    SecondsUntil(
        Now(), process,
        [&] {
            box = VisibleTopWindow(pid, "#32770");
            return box && box != besides && !BoxText(box).empty();
        },
        giveUpSeconds);
    return box && box != besides && IsWindow(box) ? box : nullptr;
}

// Seconds for the report, to a tenth.
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

struct TLimitsCheck {
    std::string bin, work;
    int failures = 0;

    void Report(bool ok, const std::string& line) {
        if (!ok) ++failures;
        std::printf("  %s %s\n", ok ? "ok:    " : "FAILED:", line.c_str());
        std::fflush(stdout);
    }

    // Reports that the editor showed no message box within `took`.
    void ReportNoBox(const std::string& what, const std::string& took, HANDLE editor, bool ended) {
        Report(false, what + ": no message box; after " + took + " the editor " +
                          (ended ? EndOf(editor) : "still runs") + " (" + PeakMemory(editor) + ")");
    }

    // The editor shows small.qbx (3 entries), opens `document` through
    // File/Open and answers the box that refuses it with `expected`; the
    // editor then still shows small.qbx.
    void RefusedKeepingTheOpenDocument(const std::string& what, const std::string& document,
                                       const std::string& expected) {
        const std::string small = work + "small.qbx";
        TRunningEditor editor(bin, work, small, 5);
        if (!editor.Ready()) return Report(false, what + ": the editor did not show small.qbx");
        HWND files = FileOpenDialog(editor, document);
        if (!files) return Report(false, what + ": the editor's file dialog did not come");
        const double start = Now();
        PressOk(files);
        HWND box = MessageBoxOf(editor.ProcessId(), editor.Process(), files, kLimitsGiveUpSeconds);
        const std::string took = SecondsText(Now() - start);
        if (!box) return ReportNoBox(what, took, editor.Process(), editor.Ended());
        const std::string text = BoxText(box);
        const std::string memory = PeakMemory(editor.Process());
        PressOk(box);
        const bool kept =
            SecondsUntil(Now(), editor.Process(), [&] {
                return !IsWindowVisible(box) && editor.Shows([](int items) { return items == 5; }) &&
                       TitleOf(editor.Main()) == "Vortel Quillory 1.1 - [small.qbx]";
            }) >= 0;
        Report(text == expected && kept, what + ": \"" + text + "\" after " + took + ", the open document " +
                                             (kept ? "kept" : "NOT kept") + " (" + memory + ")");
    }

    // The editor started on `document` (as Windows starts a program for a
    // document) shows the box refusing it with `expected`, then the empty
    // document.
    void RefusedAtStart(const std::string& what, const std::string& document, const std::string& expected) {
        TStartedProgram editor(bin + "Quillory.exe", document, work);
        if (!editor.Started()) return Report(false, what + ": the editor did not start");
        const DWORD pid = editor.ProcessId();
        const double start = Now();
        HWND box = MessageBoxOf(pid, editor.Process(), nullptr, kLimitsGiveUpSeconds);
        const std::string took = SecondsText(Now() - start);
        if (!box) {
            ReportNoBox(what, took, editor.Process(), editor.Ended());
            return editor.End(1);
        }
        const std::string text = BoxText(box);
        const std::string memory = PeakMemory(editor.Process());
        PressOk(box);
        const bool empty = SecondsUntil(Now(), editor.Process(), [&] {
                               HWND main = VisibleTopWindow(pid, "TMainForm");
                               return main && !IsWindowVisible(box) &&
                                      EditorTreePainted(pid, [](int items) { return items == 1; }) &&
                                      TitleOf(main) == "Vortel Quillory 1.1 - [noname.qbx]";
                           }) >= 0;
        editor.End(0);
        Report(text == expected && empty, what + ": \"" + text + "\" after " + took + ", then " +
                                              (empty ? "the empty document" : "NOT the empty document") + " (" +
                                              memory + ")");
    }

    // The editor started on `document` shows all its `items`; then File/New
    // leaves the root alone and the editor goes on.
    void OpensAndEmpties(const std::string& what, const std::string& document, int items) {
        TRunningEditor editor(bin, work, document, items, kLimitsGiveUpSeconds);
        if (!editor.Ready()) {
            const bool ended = editor.Ended();
            std::string shown = "the editor " + EndOf(editor.Process());
            if (!ended) {
                HWND main = VisibleTopWindow(editor.ProcessId(), "TMainForm");
                HWND tree = main ? TreeViewOf(main) : nullptr;
                shown = "its tree shows " +
                        std::to_string(tree ? static_cast<int>(SendMessageA(tree, TVM_GETCOUNT, 0, 0)) : 0) +
                        " items, its title \"" + (main ? TitleOf(main) : "") + "\"";
            }
            return Report(false, what + ": not shown whole; " + shown + " (" + PeakMemory(editor.Process()) + ")");
        }
        char shown[96];
        std::snprintf(shown, sizeof shown, "%d items shown after %.1f s (", items, editor.ShownSeconds());
        const std::string memory = PeakMemory(editor.Process());
        editor.Click(kNewButton.x, kNewButton.y);
        HWND box = editor.NextDialog();
        if (!box) return Report(false, what + ": " + shown + memory + "), File/New asked nothing");
        const double start = Now();
        PressOk(box);
        const double emptied = SecondsUntil(
            start, editor.Process(), [&] { return editor.Shows([](int n) { return n == 1; }); }, kLimitsGiveUpSeconds);
        char after[64];
        std::snprintf(after, sizeof after, "), File/New after %.1f s", emptied);
        Report(emptied >= 0, what + ": " + shown + memory +
                                 (emptied >= 0 ? after : "), File/New: the editor " + EndOf(editor.Process())));
    }

    // A menu executable carrying `document` starts (answering the box it
    // shows first with `box`, when not empty) and quits cleanly.
    void MenuStartsAndQuits(const std::string& what, const std::string& document, const std::string& expectedBox) {
        const std::string exe = work + "limits.exe";
        TRecordedBoxes built;
        if (!CreateExeFromTemplate(bin + "Playstub.dat", document, exe))
            return Report(false, what + ": building failed: " + built.Last);
        TStartedProgram menu(exe, "", work);
        if (!menu.Started()) return Report(false, what + ": the menu did not start");
        std::string shown;
        if (!expectedBox.empty()) {
            HWND box = MessageBoxOf(menu.ProcessId(), menu.Process(), nullptr, kLimitsGiveUpSeconds);
            shown = box ? BoxText(box) : "(none)";
            if (box) PressOk(box);
        }
        HWND player = nullptr;
        SecondsUntil(
            Now(), menu.Process(),
            [&] {
                player = VisibleTopWindow(menu.ProcessId(), "TPlayForm");
                return player && PaintedWithChildren(player);
            },
            kLimitsGiveUpSeconds);
        if (!player) {
            menu.End(1);
            return Report(false, what + ": no player window; the menu " + EndOf(menu.Process()));
        }
        PostMessageA(player, WM_CLOSE, 0, 0);
        const bool ended = WaitForSingleObject(menu.Process(), static_cast<DWORD>(kLimitsGiveUpSeconds * 1000)) ==
                           WAIT_OBJECT_0;
        DWORD code = 1;
        GetExitCodeProcess(menu.Process(), &code);
        if (!ended) menu.End(1);
        Report(ended && code == 0 && shown == expectedBox,
               what + (expectedBox.empty() ? "" : ": \"" + shown + "\"") + ": the player showed and " +
                   (ended ? EndOf(menu.Process()) : "did not end"));
        DeleteFileA(exe.c_str());
    }
};

// The editor and the runtime on documents beyond what they take: too big
// for the address space (refused with the out-of-memory message, the open
// document kept), 2 M entries (shown whole), nested deeper than the limit
// (refused as damaged) and as deep as it allows (emptied by File/New,
// quit from a menu executable). Returns the failures.
int CheckLimits(const std::string& bin, const std::string& work, const std::vector<std::string>& parts) {
    auto wanted = [&parts](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    TLimitsCheck check{bin, work};
    std::printf("Documents beyond the limits, in the %d-bit editor and runtime:\n", static_cast<int>(sizeof(void*) * 8));
    WriteFlatDocument(work + "small.qbx", 3);
    const std::string outOfMemory = "Zu wenig Arbeitsspeicher.";
    const std::string damaged = "Ung\xFCltiges Stream-Format.";
    const std::string document = work + "limits.qbx";
    if (sizeof(void*) == 4 && wanted("too-big")) {
        for (int nodes : {10000000, 43000000}) {
            WriteMinimalNodes(document, nodes);
            const std::string what =
                std::to_string(nodes) + " minimal nodes (" + std::to_string(nodes * 7 / 1000000) + " MB)";
            check.RefusedKeepingTheOpenDocument(what + " by File/Open", document, outOfMemory);
            check.RefusedAtStart(what + " named at the start", document, outOfMemory);
        }
    }
    if (wanted("entries")) {
        WriteEntries(document, 2000000);
        check.OpensAndEmpties("2,000,000 entries in one category", document, 2000002);
    }
    if (wanted("deep")) {
        WriteNestedDocument(document, 100000);
        check.RefusedKeepingTheOpenDocument("100,000 levels", document, damaged);
        check.MenuStartsAndQuits("a menu 100,000 levels deep", document, damaged);
        WriteNestedDocument(document, kMaxDocumentDepth);
        check.OpensAndEmpties(std::to_string(kMaxDocumentDepth) + " levels", document, kMaxDocumentDepth + 1);
        check.MenuStartsAndQuits("a menu " + std::to_string(kMaxDocumentDepth) + " levels deep", document, "");
    }
    DeleteFileA(document.c_str());
    DeleteFileA((work + "small.qbx").c_str());
    return check.failures;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::vector<int> numbers;
    for (int i = 2; i < argc; ++i) numbers.push_back(std::atoi(argv[i]));
    const bool counts = !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), [](int n) { return n > 0; });
    const std::string bin = ProgramFolder();
    const std::string work = bin + "bench\\";
    CreateDirectoryA(work.c_str(), nullptr);
    CopyFileA((bin + "Pixwell.dll").c_str(), (work + "Pixwell.dll").c_str(), FALSE);
    if (mode == "--limits") return CheckLimits(bin, work, std::vector<std::string>(argv + 2, argv + argc)) == 0 ? 0 : 1;
    if (mode == "--starts" && counts && numbers.size() == 2)
        return Starts(bin, work, numbers[0], numbers[1]) ? 0 : 1;
    if (mode == "--build" && counts && numbers.size() == 2)
        return BuildBesideCopy(bin, work, numbers[0], numbers[1]) ? 0 : 1;
    if (mode == "--shown" && counts && numbers.size() >= 2)
        return Shown(bin, work, numbers[0], std::vector<int>(numbers.begin() + 1, numbers.end())) ? 0 : 1;
    if (mode == "--emptying" && counts && numbers.size() >= 3) {
        const std::vector<int> sizes(numbers.begin() + 2, numbers.end());
        return Emptying(bin, work, numbers[0], numbers[1], sizes) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: wine_bench --starts ROUNDS ENTRIES | --build PAIRS ENTRIES | --shown ROUNDS SIZES... |\n"
                 "       --emptying ROUNDS SMALLER SIZES... | --limits [too-big] [entries] [deep]\n");
    return 2;
}

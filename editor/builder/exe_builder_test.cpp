#include "editor/builder/exe_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "classlib/core/file_backend.h"
#include "classlib/core/fileutils.h"
#include "classlib/core/paths.h"
#include "classlib/testing/gui_testing.h"
#include "classlib/gui/scoped_win32.h"
#include "editor/exe_image/pe_test_images.h"
#include "test_support/file_contents.h"

namespace {

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

using Bytes = std::vector<uint8_t>;

void PutSignature(Bytes& image, size_t at) {
    std::memcpy(image.data() + at, "ZEBRIQUT", 8);
    for (size_t i = 8; i < 20; ++i) image[at + i] = static_cast<uint8_t>(0xA0 + i);
}

// Gives image (0x400 bytes or more) the headers of a 32-bit program whose
// one section runs from 0x400 to its end.
void PutHeaders(Bytes& image) {
    pe_test_images::PutPeHeaders(image, 0x10B, 224, {{0x400, static_cast<uint32_t>(image.size() - 0x400)}});
}

// A program image of `size` bytes filled with `fill`, with the signature
// at `markerAt`.
Bytes ProgramImage(size_t size = 0x800, uint8_t fill = 0x33, size_t markerAt = 0x600) {
    Bytes image(size, fill);
    PutHeaders(image);
    PutSignature(image, markerAt);
    return image;
}

// The template stores every byte of the image plus one.
Bytes Template(const Bytes& image) {
    Bytes t = image;
    for (uint8_t& b : t) b = static_cast<uint8_t>(b + 1);
    return t;
}

int32_t IntAt(const Bytes& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The names in a folder matching pattern.
std::set<std::string> NamesIn(const std::string& folder, const char* pattern = "*") {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    TFileSearch search(FindFirstFileA((folder + pattern).c_str(), &found));
    if (!search) return names;
    do names.insert(found.cFileName);
    while (FindNextFileA(search.Get(), &found));
    names.erase(".");
    names.erase("..");
    return names;
}

struct BuildFiles {
    std::string Template, Document, Target;
};

// Each test works in a folder of its own under the test output, made
// afresh and removed with everything in it when the test ends, passed or
// failed; the working folder is left as the test found it.
class ExeBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        working_ = IncludeTrailingBackslash(GetCurrentDir());
        folder_ = working_ + "ExeBuilder." + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        RemoveFolder();  // left by a run that was cut short
        before_ = NamesIn(working_);
        ASSERT_TRUE(ForceDirectories(folder_)) << folder_;
    }
    void TearDown() override {
        RemoveFolder();
        EXPECT_EQ(NamesIn(working_), before_) << "the working folder changed";
    }

    const std::string& Folder() const { return folder_; }  // with a trailing backslash
    std::string In(const std::string& name) const { return folder_ + name; }
    BuildFiles Files() const { return {In("build_template.dat"), In("build_doc.qbx"), In("build_target.exe")}; }
    // Files a build left beside its target.
    int SideFiles() const { return static_cast<int>(NamesIn(folder_, "~qb*.tmp").size()); }

private:
    void RemoveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder_), ignored);
    }

    std::string working_, folder_;
    std::set<std::string> before_;
};

TEST_F(ExeBuilder, PatchesEverySignatureOfTheFirstBlockThatHoldsOne) {
    Bytes image(5000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
    image[10] = 0x00;  // stored as 01
    image[11] = 0xFF;  // stored as 00: restored to FF
    PutSignature(image, 100);
    PutSignature(image, 1500);
    PutSignature(image, 2100);  // a later block: left alone
    PutSignature(image, 2048 - 15);  // straddles the first block's end: not found there
    PutHeaders(image);
    const BuildFiles files = Files();
    WriteFileBytes(files.Template, Template(image));
    Bytes document = {0, 1, 2, 99, 250};
    WriteFileBytes(files.Document, document);

    TScriptedInteraction seam;
    ASSERT_TRUE(CreateExeFromTemplate(files.Template, files.Document, files.Target));
    Bytes out = ReadFileBytes(files.Target);
    ASSERT_EQ(out.size(), image.size() + document.size());
    EXPECT_EQ(out[10], 0x00);
    EXPECT_EQ(out[11], 0xFF);
    for (size_t at : {size_t(100), size_t(1500)}) {
        EXPECT_EQ(IntAt(out, at), 5000) << at;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()) + at + 4, 4), "IQUT");
        EXPECT_EQ(IntAt(out, at + 16), 0);
        EXPECT_EQ(out[at + 8], 0xA8);  // between the patched fields: untouched
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()) + 2100, 8), "ZEBRIQUT");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()) + 2048 - 15, 8), "ZEBRIQUT");
    EXPECT_EQ(Bytes(out.begin() + 5000, out.end()), document);
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "The exe file could be successfully created.");
    EXPECT_EQ(seam.Boxes[0].Caption, "Exe file created");
    EXPECT_EQ(seam.Boxes[0].Flags, unsigned(MB_TASKMODAL | MB_ICONINFORMATION));
}

// Both patched fields must lie in the block: the last place a signature
// is found is 20 bytes before the block's end.
TEST_F(ExeBuilder, FindsASignatureUpToTwentyBytesBeforeTheBlocksEnd) {
    const int32_t count = 40;
    for (size_t at : {size_t(0), size_t(7), size_t(20), size_t(21)}) {
        Bytes block(count + 8, 'Z');
        PutSignature(block, at);
        const bool fits = at + 20 <= count;
        EXPECT_EQ(PatchDocumentMarker(block.data(), count, 1234), fits ? int32_t(at) : -1) << at;
        if (fits) EXPECT_EQ(IntAt(block, at), 1234) << at;
        else EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()) + at, 8), "ZEBRIQUT");
    }
}

TEST_F(ExeBuilder, ReportsATemplateWithoutSignatureAsCorrupted) {
    const BuildFiles files = Files();
    WriteFileBytes(files.Template, Template(Bytes(3000, 0x41)));
    WriteFileBytes(files.Document, {1, 2, 3});
    TScriptedInteraction seam;
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, files.Target));
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "File Playstub.dat is corrupted!");
    EXPECT_FALSE(seam.Boxes[0].HasCaption);
    EXPECT_EQ(seam.Boxes[1].Text, "Could not create file!");
    EXPECT_FALSE(FileExists(files.Target)) << "a failed build leaves no executable";
    EXPECT_EQ(SideFiles(), 0);
}

// A template is judged by its program's headers, 32-bit or 64-bit: the
// image they name must lie in the template, with the marker inside it.
// Bytes behind the image (a certificate, say) are carried along.
TEST_F(ExeBuilder, BuildsOnlyFromATemplateThatHoldsItsWholeImage) {
    struct TCase {
        const char* Name;
        size_t ImageEnd, FileSize, MarkerAt, PeOffsetAt = 0x80;
        bool Builds;
    };
    const TCase cases[] = {
        {"whole", 0x3000, 0x3000, 0x2000, 0x80, true},
        {"bytes behind the image", 0x3000, 0x3200, 0x2000, 0x80, true},
        {"marker at the image's end", 0x3000, 0x3000, 0x3000 - 20, 0x80, true},
        {"one byte short", 0x3000, 0x2FFF, 0x2000, 0x80, false},
        {"cut after its marker", 0x3000, 0x2400, 0x2000, 0x80, false},
        {"marker behind the image", 0x3000, 0x3200, 0x3100, 0x80, false},
        {"marker across the image's end", 0x3000, 0x3200, 0x3000 - 19, 0x80, false},
        {"headers beyond the first blocks", 0x3000, 0x3000, 0x2000, 0x1000, false},
    };
    const BuildFiles files = Files();
    const Bytes document = {0, 1, 2, 99};
    WriteFileBytes(files.Document, document);
    for (uint16_t magic : {uint16_t(0x10B), uint16_t(0x20B)}) {
        for (const TCase& c : cases) {
            const std::string what = std::string(c.Name) + (magic == 0x20B ? " (64-bit)" : " (32-bit)");
            Bytes image(c.FileSize, 0x44);
            std::string headers = pe_test_images::PeImage(
                magic, magic == 0x20B ? 240 : 224, {{0x400, 0x1000}, {0x1400, uint32_t(c.ImageEnd - 0x1400)}});
            if (c.PeOffsetAt != 0x80) {  // the same headers further on
                headers.insert(0x80, c.PeOffsetAt - 0x80, '\0');
                const uint32_t pe = uint32_t(c.PeOffsetAt);
                std::memcpy(headers.data() + 0x3C, &pe, 4);
            }
            std::copy(headers.begin(), headers.begin() + 0x400 + (c.PeOffsetAt - 0x80), image.begin());
            PutSignature(image, c.MarkerAt);
            WriteFileBytes(files.Template, Template(image));
            const Bytes old = {'o', 'l', 'd'};
            WriteFileBytes(files.Target, old);
            TScriptedInteraction seam;
            EXPECT_EQ(CreateExeFromTemplate(files.Template, files.Document, files.Target), c.Builds) << what;
            ASSERT_EQ(seam.Boxes.size(), c.Builds ? 1u : 2u) << what;
            if (c.Builds) {
                const Bytes built = ReadFileBytes(files.Target);
                ASSERT_EQ(built.size(), c.FileSize + document.size()) << what;
                EXPECT_EQ(IntAt(built, c.MarkerAt), int32_t(c.FileSize)) << what;
            } else {
                EXPECT_EQ(seam.Boxes[0].Text, "File Playstub.dat is corrupted!") << what;
                EXPECT_EQ(seam.Boxes[1].Text, "Could not create file!") << what;
                EXPECT_EQ(ReadFileBytes(files.Target), old) << what;
            }
            EXPECT_EQ(SideFiles(), 0) << what;
        }
    }
}

// The template shipped beside the test programs, as the editor reads it.
Bytes ShippedTemplate() {
    return ReadFileBytes(IncludeTrailingBackslash(ExtractFilePath(ParamStr(0))) + "Playstub.dat");
}

// Where the signature stands in a template (stored plus one).
size_t StoredSignatureAt(const Bytes& stored) {
    const std::string signature = "[FCSJRVU";
    const std::string bytes(stored.begin(), stored.end());
    return bytes.find(signature);
}

// A template cut short builds no menu: its program would not start, or
// would find no document. The executable already there stays as it was,
// and where there was none, none is made.
TEST_F(ExeBuilder, ACutTemplateIsRefusedAndTheOldExecutableKept) {
    const Bytes shipped = ShippedTemplate();
    const size_t marker = StoredSignatureAt(shipped);
    ASSERT_NE(marker, std::string::npos);
    const struct {
        const char* Name;
        size_t Size;
    } cuts[] = {{"cut after its marker", marker + 20},
                {"one byte short", shipped.size() - 1},
                {"only its headers", 1024},
                {"empty", 0}};
    const BuildFiles files = Files();
    WriteFileBytes(files.Document, {0, 1, 2, 99});
    const Bytes old = {'o', 'l', 'd', ' ', 'm', 'e', 'n', 'u'};
    for (const auto& cut : cuts) {
        WriteFileBytes(files.Template, Bytes(shipped.begin(), shipped.begin() + static_cast<ptrdiff_t>(cut.Size)));
        for (bool existing : {true, false}) {
            if (existing) WriteFileBytes(files.Target, old);
            else std::remove(files.Target.c_str());
            TScriptedInteraction seam;
            EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, files.Target)) << cut.Name;
            ASSERT_EQ(seam.Boxes.size(), 2u) << cut.Name;
            EXPECT_EQ(seam.Boxes[0].Text, "File Playstub.dat is corrupted!") << cut.Name;
            EXPECT_FALSE(seam.Boxes[0].HasCaption);
            EXPECT_EQ(seam.Boxes[0].Flags, unsigned(MB_TASKMODAL | MB_ICONINFORMATION));
            EXPECT_EQ(seam.Boxes[1].Text, "Could not create file!") << cut.Name;
            if (existing) EXPECT_EQ(ReadFileBytes(files.Target), old) << cut.Name;
            else EXPECT_FALSE(FileExists(files.Target)) << cut.Name;
            EXPECT_EQ(SideFiles(), 0) << cut.Name;
        }
    }
}

// The shipped template builds: its program part is the whole template,
// and the offset in its marker is where the document starts.
TEST_F(ExeBuilder, TheShippedTemplateBuildsAWholeMenu) {
    const Bytes shipped = ShippedTemplate();
    const size_t marker = StoredSignatureAt(shipped);
    ASSERT_NE(marker, std::string::npos);
    const BuildFiles files = Files();
    WriteFileBytes(files.Template, shipped);
    const Bytes document = {0, 1, 2, 99, 0};
    WriteFileBytes(files.Document, document);
    TScriptedInteraction seam;
    ASSERT_TRUE(CreateExeFromTemplate(files.Template, files.Document, files.Target));
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "The exe file could be successfully created.");
    const Bytes built = ReadFileBytes(files.Target);
    ASSERT_EQ(built.size(), shipped.size() + document.size());
    EXPECT_EQ(IntAt(built, marker), static_cast<int32_t>(shipped.size()));
    EXPECT_EQ(Bytes(built.begin() + static_cast<ptrdiff_t>(shipped.size()), built.end()), document);
    EXPECT_EQ(built[0], 'M');
    EXPECT_EQ(built[1], 'Z');
}

TEST_F(ExeBuilder, MissingTemplateOrDocumentFailWithTheirBoxes) {
    const BuildFiles files = Files();
    WriteFileBytes(files.Document, {1});
    TScriptedInteraction seam;
    EXPECT_FALSE(CreateExeFromTemplate(In("no-such-template.dat"), files.Document, files.Target));
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not open the file Playstub.dat!");
    EXPECT_EQ(seam.Boxes[1].Text, "Could not create file!");
    EXPECT_FALSE(FileExists(files.Target));

    // An executable already there stays as it was.
    WriteFileBytes(files.Template, Template(ProgramImage()));
    WriteFileBytes(files.Target, {'o', 'l', 'd'});
    seam.Boxes.clear();
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, In("no-such-document.qbx"), files.Target));
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not open QBX file!");
    EXPECT_EQ(seam.Boxes[1].Text, "Could not create file!");
    EXPECT_EQ(ReadFileBytes(files.Target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(SideFiles(), 0);
}

TEST_F(ExeBuilder, AWriteCutShortAtTheEndOfTheMediumFailsTheBuild) {
    Bytes image = ProgramImage(40000);
    const BuildFiles files = Files();
    WriteFileBytes(files.Template, Template(image));
    WriteFileBytes(files.Document, Bytes(500, 7));
    const Bytes old = {'o', 'l', 'd'};
    void* owner = reinterpret_cast<void*>(static_cast<intptr_t>(0x1234));
    for (size_t limit : {size_t(33 * 1024), image.size() + 200}) {  // cut in the template, in the document
        WriteFileBytes(files.Target, old);
        TScriptedInteraction seam;
        {
            FileBackend::TFileSizeLimitForTesting medium(static_cast<int64_t>(limit));
            EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, files.Target, owner)) << limit;
        }
        ASSERT_EQ(seam.Boxes.size(), 1u) << limit;
        EXPECT_EQ(seam.Boxes[0].Text, "Could not create file!");
        EXPECT_FALSE(seam.Boxes[0].HasCaption);
        EXPECT_EQ(seam.Boxes[0].Flags, unsigned(MB_TASKMODAL | MB_ICONINFORMATION));
        EXPECT_EQ(seam.Boxes[0].Owner, owner);
        EXPECT_EQ(ReadFileBytes(files.Target), old) << limit;
        EXPECT_EQ(SideFiles(), 0);
    }
}

TEST_F(ExeBuilder, AFolderThatTakesNoFileFailsWithOneBox) {
    const BuildFiles files = Files();
    WriteFileBytes(files.Template, Template(ProgramImage()));
    WriteFileBytes(files.Document, {1});
    TScriptedInteraction seam;
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, In("no-such-folder\\menu.exe")));
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not create file!");
}

// Run as an administrator (as the tests are), the system would let the
// build write the file anyway: the mark alone must keep it.
TEST_F(ExeBuilder, ATargetMarkedReadOnlyIsRefusedAndKept) {
    const BuildFiles files = Files();
    WriteFileBytes(files.Template, Template(ProgramImage()));
    WriteFileBytes(files.Document, {7, 7});
    const Bytes old = {'o', 'l', 'd'};
    WriteFileBytes(files.Target, old);
    ASSERT_TRUE(SetFileAttributesA(files.Target.c_str(), FILE_ATTRIBUTE_READONLY));
    TScriptedInteraction seam;
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, files.Target));
    const DWORD attributes = GetFileAttributesA(files.Target.c_str());
    SetFileAttributesA(files.Target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(files.Target), old);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u) << "still marked read-only";
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not create file!");
    EXPECT_FALSE(seam.Boxes[0].HasCaption);
    EXPECT_EQ(SideFiles(), 0);
}

TEST_F(ExeBuilder, RefusesToWriteOverItsOwnSources) {
    const BuildFiles files = Files();
    Bytes stored = Template(ProgramImage());
    WriteFileBytes(files.Template, stored);
    WriteFileBytes(files.Document, {7, 7});
    TScriptedInteraction seam;
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, files.Template));
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, In(".\\build_doc.qbx")));
    // Another name of the same file.
    const std::string link = In("build_link.exe");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), files.Document.c_str(), nullptr));
    EXPECT_FALSE(CreateExeFromTemplate(files.Template, files.Document, link));
    EXPECT_EQ(ReadFileBytes(files.Template), stored);
    EXPECT_EQ(ReadFileBytes(files.Document), (Bytes{7, 7}));
    ASSERT_EQ(seam.Boxes.size(), 3u);
    for (const auto& box : seam.Boxes) EXPECT_EQ(box.Text, "Could not create file!");
}

TEST_F(ExeBuilder, TemporaryDocumentTakesTheFirstFreeNumber) {
    ASSERT_FALSE(TemporaryFolder().empty());
    EXPECT_EQ(FreeTemporaryDocument(Folder()), In("tf0.qbx"));
    WriteFileBytes(In("tf0.qbx"), {0});
    WriteFileBytes(In("tf1.qbx"), {0});
    EXPECT_EQ(FreeTemporaryDocument(Folder()), In("tf2.qbx"));
    std::remove(In("tf0.qbx").c_str());
    EXPECT_EQ(FreeTemporaryDocument(Folder()), In("tf0.qbx")) << "the first free number, not the next one";
}

TEST_F(ExeBuilder, AutorunFileHasTwoLinesWithCrLf) {
    ASSERT_TRUE(WriteAutorunFile(Folder(), "menu.exe"));
    Bytes content = ReadFileBytes(In("autorun.inf"));
    EXPECT_EQ(std::string(content.begin(), content.end()), "[autorun]\r\nopen=menu.exe\r\n");
    EXPECT_FALSE(WriteAutorunFile(In("no-such-folder\\"), "menu.exe"));

    // A name with blanks is quoted, or it would be read up to its first one.
    ASSERT_TRUE(WriteAutorunFile(Folder(), "Start Men\xFC.exe"));
    content = ReadFileBytes(In("autorun.inf"));
    EXPECT_EQ(std::string(content.begin(), content.end()), "[autorun]\r\nopen=\"Start Men\xFC.exe\"\r\n");
}

TEST_F(ExeBuilder, AFailedAutorunFileLeavesTheOldOneAsItWas) {
    const Bytes old = {'[', 'a', 'u', 't', 'o', 'r', 'u', 'n', ']', '\r', '\n', 'o', 'l', 'd'};
    for (int64_t limit : {0, 5, 12, 20}) {  // the medium ends in the first line, in the second, at its end
        WriteFileBytes(In("autorun.inf"), old);
        {
            FileBackend::TFileSizeLimitForTesting medium(limit);
            EXPECT_FALSE(WriteAutorunFile(Folder(), "menu.exe")) << limit;
        }
        EXPECT_EQ(ReadFileBytes(In("autorun.inf")), old) << limit;
        EXPECT_EQ(SideFiles(), 0) << limit;
    }
}

}  // namespace

/*
 * Tests three runtime pieces against the running test program, found through ParamStr(0). The
 * first is the document marker, which must report no document in an unpatched build. The second is
 * the offset where the program's own image ends inside its file. The third is an older colour
 * combo box whose entry names switch with its language and whose language and colour survive a
 * write to component text and a read back.
 */
#include <gtest/gtest.h>

#include "classlib/gui/application.h"
#include "runtime/document_marker.h"
#include "classlib/core/filer.h"
#include "classlib/core/fileutils.h"
#include "classlib/gui/forms.h"
#include "editor/exe_image/image_extent.h"
#include "runtime/older_color_combo_box.h"
#include "classlib/core/file_mode_scope.h"
#include "classlib/core/untyped_file.h"

namespace {

// Exposes the protected EntryName so the tests can read an entry's text by index.
class TNamedOlderBox : public TOlderColorComboBox {
public:
    explicit TNamedOlderBox(TComponent* owner) : TOlderColorComboBox(owner) {}
    std::string Name(int index) const { return EntryName(index); }
};

TEST(Runtime, AnUnpatchedMarkerMeansNoDocument) {
    EXPECT_FALSE(DocumentAttached());
    EXPECT_EQ(MarkerOffset(), 0x5242455A);  // "ZEBR" as read before patching
}

TEST(Runtime, TheProgramImageEndsInsideItsFile) {
    std::string self = ParamStr(0);
    int64_t end = ProgramImageEnd(self);
    TUntypedFile file;
    {
        // The file is assigned and opened only while the mode scope is active; IOResult is then
        // checked before its size is used.
        TFileModeScope readOnly(0);
        file.Assign(self);
        file.Reset(1);
    }
    ASSERT_EQ(IOResult(), 0);
    // The image end must lie past the first kilobyte and within the file, and a path that does not
    // exist gives -1 instead.
    EXPECT_GT(end, 1024);
    EXPECT_LE(end, file.FileSize());
    EXPECT_EQ(ProgramImageEnd("no-such-program.exe"), -1);
    EXPECT_EQ(ProgramImageEnd(self + "-missing"), -1);
}

TEST(Runtime, TheOlderColourBoxShowsGermanNamesForItsSecondLanguage) {
    // The class is registered before any component text is read back.
    RegisterClass(TOlderColorComboBox::StaticClass());
    auto form = MakeOwned<TForm>(nullptr);
    auto* box = new TNamedOlderBox(form.get());
    box->SetParent(form.get());
    EXPECT_EQ(box->Name(16), "More...");
    // After SetLanguage, entries 16 and 15 return the second language's texts instead of the first
    // language's "More...".
    box->SetLanguage(TOlderLanguage::Portuguese);
    EXPECT_EQ(box->Name(16), "Mehr...");
    EXPECT_EQ(box->Name(15), "Wei\xDF");

    box->SetName("Box1");
    box->SetColorValue(14215660);
    // The text must carry the language property and an object header for Box1 with the class name
    // it is written under.
    std::string text = WriteComponentToText(box);
    EXPECT_NE(text.find("Language = lgPortuguese"), std::string::npos);
    EXPECT_NE(text.find("object Box1: TPrismColorComboBox"), std::string::npos);
    // The first box gives up the name Box1, so the copy under the same owner can take that name
    // from the text without a clash.
    box->SetName("");
    auto* copy = new TOlderColorComboBox(form.get());
    copy->SetParent(form.get());
    ReadComponentFromText(copy, text);
    // Reading the text restores the language as ordinal 1 and the same colour value that was
    // written.
    EXPECT_EQ(static_cast<int>(copy->Language()), 1);
    EXPECT_EQ(copy->ColorValue(), 14215660);
}

}  // namespace

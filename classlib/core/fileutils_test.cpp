/*
 * Tests DeleteFile in a scratch folder and ParseCommandLine's splitting rules on literal command
 * lines.
 */
#include "classlib/core/fileutils.h"

#include <gtest/gtest.h>

#include "classlib/core/paths.h"
#include "classlib/core/scratch_folder_test.h"
#include "classlib/core/streams.h"
#include "classlib/core/strutils.h"

namespace {

class FileUtils : public ScratchFolderTest {};

using Params = std::vector<std::string>;

}  // namespace

TEST_F(FileUtils, DeleteFileReportsWhetherItDeleted) {
    std::string file = MakeFile("d.txt");
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
    ASSERT_TRUE(CreateDir(scratch.Path("sub")));
    // A folder is not a file, so DeleteFile refuses it and the folder stays.
    EXPECT_FALSE(DeleteFile(scratch.Path("sub")));
    EXPECT_TRUE(DirectoryExists(scratch.Path("sub")));
}

TEST(CommandLine, ClassicSplittingRules) {
    EXPECT_EQ(ParseCommandLine("menu.exe a  b\tc"), (Params{"menu.exe", "a", "b", "c"}));
    EXPECT_EQ(ParseCommandLine("\"C:\\Program Files\\menu.exe\" /x"), (Params{"C:\\Program Files\\menu.exe", "/x"}));
    EXPECT_EQ(ParseCommandLine("p a\"b c\"d"), (Params{"p", "ab cd"}));
    EXPECT_EQ(ParseCommandLine("p \"\" x"), (Params{"p", "", "x"}));
    EXPECT_EQ(ParseCommandLine("p \"open end"), (Params{"p", "open end"}));
    // Backslashes are ordinary characters: a trailing one stays, and one before a quote stays
    // while the quote still toggles grouping.
    EXPECT_EQ(ParseCommandLine("p C:\\dir\\ \"a\\\"b"), (Params{"p", "C:\\dir\\", "a\\b"}));
    // Blank-only and empty lines give no parameters at all, not a single empty one.
    EXPECT_EQ(ParseCommandLine("  "), (Params{}));
    EXPECT_EQ(ParseCommandLine(""), (Params{}));
}


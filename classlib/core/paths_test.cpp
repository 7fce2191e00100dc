/*
 * Checks the path helpers with GoogleTest by passing literal Windows paths and comparing exact
 * strings. The cases cover splitting at the last separator or drive colon, drives including UNC
 * server and share prefixes, extensions and trailing separators. They also cover paths made
 * relative to an executable's folder. The expected strings fix which separator survives: extracted
 * parts keep the input's mix of '\' and '/', while the relative paths MakeRelativeToExe builds use
 * backslashes only.
 */
#include "classlib/core/paths.h"

#include <gtest/gtest.h>

TEST(Paths, SplittingAtBackslashAndColon) {
    EXPECT_EQ(ExtractFilePath("C:\\CD\\menu.exe"), "C:\\CD\\");
    // "C:menu.exe" has no separator, so the ':' alone ends the folder part and everything after it
    // is the name.
    EXPECT_EQ(ExtractFilePath("C:menu.exe"), "C:");
    EXPECT_EQ(ExtractFilePath("menu.exe"), "");
    EXPECT_EQ(ExtractFileName("C:\\CD\\menu.exe"), "menu.exe");
    EXPECT_EQ(ExtractFileName("C:menu.exe"), "menu.exe");
    // A name that ends in a separator has an empty file part.
    EXPECT_EQ(ExtractFileName("C:\\CD\\"), "");
}

TEST(Paths, ForwardSlashesSeparateAsBackslashesDo) {
    const std::string typed = "Z:\\cds/cd2/menu.exe";
    // Extracted parts keep the separators as typed; nothing is rewritten to '\'.
    EXPECT_EQ(ExtractFilePath(typed), "Z:\\cds/cd2/");
    EXPECT_EQ(ExtractFileName(typed), "menu.exe");
    EXPECT_EQ(ExtractFileDir(typed), "Z:\\cds/cd2");
    // A root keeps its separator, here a '/', so the result is "Z:/" and not "Z:".
    EXPECT_EQ(ExtractFileDir("Z:/menu.exe"), "Z:/");
    EXPECT_EQ(ExtractFileDir("/menu.exe"), "/");
    // The dot belongs to a folder name before the last separator, so the file has no extension.
    EXPECT_EQ(ExtractFileExt("C:/my.dir/readme"), "");
    // The UNC drive is found with forward slashes too, and the result keeps them.
    EXPECT_EQ(ExtractFileDrive("//server/share/dir/a.txt"), "//server/share");
    EXPECT_EQ(IncludeTrailingBackslash("Z:\\cds/cd2/"), "Z:\\cds/cd2/");
    // Only the appended separator is a backslash; the existing '/' stay as typed.
    EXPECT_EQ(IncludeTrailingBackslash("Z:\\cds/cd2"), "Z:\\cds/cd2\\");
    EXPECT_EQ(ExcludeTrailingBackslash("Z:\\cds/cd2/"), "Z:\\cds/cd2");
    EXPECT_TRUE(IsPathDelimiter("a/b", 1));
    // Links become relative to the folder the executable lands in, however
    // either was spelt; what is written uses backslashes.
    EXPECT_EQ(MakeRelativeToExe("Z:\\cds\\cd2\\docs\\a.txt", typed), "docs\\a.txt");
    // Both paths lie under "Z:\cds\cd2\" once '/' counts as a separator, so only "docs\a.txt"
    // remains, rebuilt with '\'.
    EXPECT_EQ(MakeRelativeToExe("Z:/cds/cd2/docs/a.txt", "Z:\\cds\\cd2\\menu.exe"), "docs\\a.txt");
    // "z:" matches "Z:" and "CDS" matches "cds" without regard to case, so only "cd2" differs.
    // That one extra base folder becomes a single "..\".
    EXPECT_EQ(MakeRelativeToExe("z:/CDS/other/a.txt", typed), "..\\other\\a.txt");
    // Rooted but without a drive, so the path stays unchanged although the exe has a drive.
    EXPECT_EQ(MakeRelativeToExe("/cds/a.txt", typed), "/cds/a.txt");
}

TEST(Paths, FileDirKeepsOnlyTheRootsBackslash) {
    EXPECT_EQ(ExtractFileDir("C:\\CD\\menu.exe"), "C:\\CD");
    EXPECT_EQ(ExtractFileDir("C:\\menu.exe"), "C:\\");
    EXPECT_EQ(ExtractFileDir("\\menu.exe"), "\\");
    // A drive-relative name has no separator to strip, so its folder is just "C:".
    EXPECT_EQ(ExtractFileDir("C:menu.exe"), "C:");
    EXPECT_EQ(ExtractFileDir("docs\\a.txt"), "docs");
    EXPECT_EQ(ExtractFileDir("a.txt"), "");
    // For a UNC path, the trailing separator after the share is dropped; the share is not kept as
    // a root with a separator.
    EXPECT_EQ(ExtractFileDir("\\\\server\\share\\a.txt"), "\\\\server\\share");
    EXPECT_EQ(ExtractFileDir(""), "");
}

TEST(Paths, Drives) {
    EXPECT_EQ(ExtractFileDrive("C:\\CD\\menu.exe"), "C:");
    EXPECT_EQ(ExtractFileDrive("d:x"), "d:");
    EXPECT_EQ(ExtractFileDrive("\\\\server\\share\\dir\\a.txt"), "\\\\server\\share");
    EXPECT_EQ(ExtractFileDrive("\\\\server\\share"), "\\\\server\\share");
    // The separator after the server name is not part of the drive.
    EXPECT_EQ(ExtractFileDrive("\\\\server\\"), "\\\\server");
    EXPECT_EQ(ExtractFileDrive("\\\\server"), "\\\\server");
    EXPECT_EQ(ExtractFileDrive("\\dir\\a.txt"), "");
    EXPECT_EQ(ExtractFileDrive("docs\\a.txt"), "");
    // Without a ':' in second place, a single letter is no drive.
    EXPECT_EQ(ExtractFileDrive("C"), "");
}

TEST(Paths, Extensions) {
    EXPECT_EQ(ExtractFileExt("C:\\CD\\a.tar.gz"), ".gz");
    EXPECT_EQ(ExtractFileExt("C:\\my.dir\\readme"), "");
    // A trailing dot gives ".", which differs from "" for a name with no dot at all.
    EXPECT_EQ(ExtractFileExt("file."), ".");
}

TEST(Paths, TrailingBackslash) {
    EXPECT_EQ(IncludeTrailingBackslash("C:\\CD"), "C:\\CD\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\CD\\"), "C:\\CD\\");
    // An empty path becomes a single backslash, which reads as a root.
    EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\CD\\"), "C:\\CD");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\CD"), "C:\\CD");
    EXPECT_EQ(ExcludeTrailingBackslash(""), "");
    EXPECT_TRUE(IsPathDelimiter("a\\b", 1));
    EXPECT_FALSE(IsPathDelimiter("a\\b", 0));
    // Index 3 is one past the end of the three-character string, so the result is false and no
    // read happens outside the string.
    EXPECT_FALSE(IsPathDelimiter("a\\b", 3));
    EXPECT_FALSE(IsPathDelimiter("a\\b", -1));
}

TEST(Paths, RelativeToTheMenuExecutable) {
    const std::string exe = "C:\\CD\\menu.exe";
    EXPECT_EQ(MakeRelativeToExe("C:\\CD\\a.txt", exe), "a.txt");
    EXPECT_EQ(MakeRelativeToExe("C:\\CD\\docs\\a.txt", exe), "docs\\a.txt");
    // Trace: the exe folder is "C:\CD\" and the target is "C:\other\a.txt". They share "C:\", the
    // base's one further folder "CD" gives "..\", and "other\a.txt" follows.
    EXPECT_EQ(MakeRelativeToExe("C:\\other\\a.txt", exe), "..\\other\\a.txt");
    // Folders match without regard to case, but the result keeps the target's own spelling
    // "Docs\A.txt".
    EXPECT_EQ(MakeRelativeToExe("c:\\cd\\Docs\\A.txt", exe), "Docs\\A.txt");
    EXPECT_EQ(MakeRelativeToExe("D:\\x\\a.txt", exe), "D:\\x\\a.txt");
    EXPECT_EQ(MakeRelativeToExe("docs\\a.txt", exe), "docs\\a.txt");
    // A rooted path without a drive is never rewritten, even when its folders match the exe's.
    EXPECT_EQ(MakeRelativeToExe("\\CD\\a.txt", exe), "\\CD\\a.txt");
    EXPECT_EQ(MakeRelativeToExe("", exe), "");
    // A file in the drive root is one level above "CD", so one "..\" precedes the name.
    EXPECT_EQ(MakeRelativeToExe("C:\\a.txt", exe), "..\\a.txt");
}

TEST(Paths, RelativeAcrossDeeperNestings) {
    // The executable sits three folders below the root of C:.
    const std::string exe = "C:\\Projekte\\CD\\Men\xFC\\start.exe";
    EXPECT_EQ(MakeRelativeToExe("C:\\Projekte\\CD\\Men\xFC\\bilder\\2024\\a.jpg", exe), "bilder\\2024\\a.jpg");
    EXPECT_EQ(MakeRelativeToExe("C:\\Projekte\\CD\\daten\\x.pdf", exe), "..\\daten\\x.pdf");
    EXPECT_EQ(MakeRelativeToExe("C:\\Projekte\\alt\\v1\\x.pdf", exe), "..\\..\\alt\\v1\\x.pdf");
    // The exe folder is three levels deep and none of its folders is shared, so the result has
    // three "..\" before the name.
    EXPECT_EQ(MakeRelativeToExe("C:\\x.pdf", exe), "..\\..\\..\\x.pdf");
    // "PROJEKTE\cd" matches the first two exe folders without regard to case. The third exe folder
    // is unshared, so one "..\" precedes "x.pdf".
    EXPECT_EQ(MakeRelativeToExe("C:\\PROJEKTE\\cd\\x.pdf", exe), "..\\x.pdf");
    // A folder that merely starts like the exe's is a different folder.
    EXPECT_EQ(MakeRelativeToExe("C:\\Projekte\\CD2\\x.pdf", exe), "..\\..\\CD2\\x.pdf");
    // A folder passed with a trailing backslash is its own ExtractFilePath, so a file directly
    // inside it comes back bare.
    EXPECT_EQ(MakeRelativeToExe("C:\\Projekte\\CD\\Men\xFC\\x.pdf", "C:\\Projekte\\CD\\Men\xFC\\"), "x.pdf");
}

TEST(Paths, ExtractRelativePathDrivesAndRoots) {
    // Server and share form the drive and compare without case. The shared "cd" folder is then
    // dropped, leaving "a\b.txt".
    EXPECT_EQ(ExtractRelativePath("\\\\srv\\share\\cd\\menu.exe", "\\\\SRV\\Share\\cd\\a\\b.txt"), "a\\b.txt");
    // Different shares are different drives, so the destination comes back unchanged.
    EXPECT_EQ(ExtractRelativePath("\\\\srv\\one\\menu.exe", "\\\\srv\\two\\b.txt"), "\\\\srv\\two\\b.txt");
    // The base is rooted and the destination is drive-relative; they are not both rooted, so
    // nothing is made relative.
    EXPECT_EQ(ExtractRelativePath("C:\\CD\\menu.exe", "C:docs\\a.txt"), "C:docs\\a.txt");
    // Neither path has a drive and neither is rooted, so the shared "base" folder is still
    // dropped.
    EXPECT_EQ(ExtractRelativePath("base\\menu.exe", "base\\sub\\a.txt"), "sub\\a.txt");
    // The expected "..\" counts only "sub" as a further base folder, so the doubled separator adds
    // no level.
    EXPECT_EQ(ExtractRelativePath("C:\\CD\\\\sub\\menu.exe", "C:\\CD\\a.txt"), "..\\a.txt");
    // An empty base has an empty folder, so nothing is shared and no "..\" is added; the
    // destination comes back as given.
    EXPECT_EQ(ExtractRelativePath("", "a.txt"), "a.txt");
}

/*
 * Checks command-line tokenizing, counting, indexing and splitting, including quotes, empty pairs,
 * unclosed quotes and paths of several hundred characters, and the delimited-list reader on empty
 * tokens.
 */
#include "controls/text_tokens.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects every token of the line up to the first empty one, as CountCommandLineParams counts
// them.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char* p = NextCommandLineToken(line.c_str(), token); !token.empty();
         p = NextCommandLineToken(p, token))
        tokens.push_back(token);
    return tokens;
}

TEST(CommandLine, QuotesGroupBlanksAndAreNeverCopied) {
    // The blank run, the tab and the quoted "b c" followed by d show both kinds of blank and quote
    // joining.
    EXPECT_EQ(Tokens("prog.exe  a \"b c\"d \t e"), (std::vector<std::string>{"prog.exe", "a", "b cd", "e"}));
    // An empty quoted pair is skipped, not returned.
    EXPECT_EQ(Tokens("\"\" x \"\"  \"\" y"), (std::vector<std::string>{"x", "y"}));
    // A line of blanks and empty pairs has no tokens at all.
    EXPECT_TRUE(Tokens("  \"\"  \"\" ").empty());
    // An unclosed quote runs to the end.
    EXPECT_EQ(Tokens("a \"b c"), (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(CountCommandLineParams("a b  c"), 3);
    EXPECT_EQ(CommandLineParam("a b c", 1), "b");
    // Index 3 of three tokens reads past the end and gives an empty string.
    EXPECT_EQ(CommandLineParam("a b c", 3), "");
}

TEST(CommandLine, LongPathsAreKeptWhole) {
    std::string path = "C:\\" + std::string(300, 'x') + "\\file name.exe";
    std::string line = "\"" + path + "\" /q";
    EXPECT_EQ(Tokens(line), (std::vector<std::string>{path, "/q"}));
    std::string program, params;
    // The trailing parameter has a blank in its path, so the split quotes it again.
    SplitProgramAndParams(line + " \"" + path + "\"", program, params);
    EXPECT_EQ(program, path);
    EXPECT_EQ(params, "/q \"" + path + "\"");
}

TEST(CommandLine, SplitRequotesOnlyParametersWithBlanks) {
    std::string program, params;
    SplitProgramAndParams("\"C:\\My Programs\\run.exe\" -x \"two words\"", program, params);
    EXPECT_EQ(program, "C:\\My Programs\\run.exe");
    EXPECT_EQ(params, "-x \"two words\"");
    SplitProgramAndParams("run.exe", program, params);
    EXPECT_EQ(program, "run.exe");
    EXPECT_EQ(params, "");
    SplitProgramAndParams("   ", program, params);
    EXPECT_EQ(program, "");
}

TEST(DelimitedToken, ConsecutiveDelimitersGiveEmptyTokens) {
    const std::string text = "a;;b";
    int position = 1;
    EXPECT_EQ(ExtractDelimitedToken(text, position, ";"), "a");
    // After "a" the position passes the first ';' to 3; the empty token there moves it to 4, and
    // "b" ends it at 5, which is length + 1.
    EXPECT_EQ(position, 3);
    EXPECT_EQ(ExtractDelimitedToken(text, position, ";"), "");
    EXPECT_EQ(ExtractDelimitedToken(text, position, ";"), "b");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(ExtractDelimitedToken(text, position, ";"), "");
    EXPECT_EQ(position, 5);
    // Long folder lists are read whole, token by token.
    std::string longFolder(400, 'f');
    std::string folders = longFolder + ";" + longFolder;
    position = 1;
    EXPECT_EQ(ExtractDelimitedToken(folders, position, ";"), longFolder);
    EXPECT_EQ(ExtractDelimitedToken(folders, position, ";"), longFolder);
}

}  // namespace

// Reading texts token by token: the parameters of a command line and the
// parts of a delimited list.
#pragma once
#include <string>

// The next blank-separated token of a command line from `position`:
// double quotes group blanks into a token and are never copied; an empty
// quoted pair is skipped. Tokens have no length limit (long paths are kept
// whole). Returns where reading stopped; the token is empty at the end.
const char* NextCommandLineToken(const char* position, std::string& token);
int CountCommandLineParams(const char* commandLine);
// The token at the 0-based index, empty when there are fewer.
std::string CommandLineParam(const char* commandLine, int index);
// Token 0 is the program; the others are joined by one blank, those with
// a blank quoted again.
void SplitProgramAndParams(const std::string& commandLine, std::string& program, std::string& params);

// The text from the 1-based `position` up to the next delimiter; the
// position moves past that one delimiter (to length + 1 at the end).
std::string ExtractDelimitedToken(const std::string& text, int& position, const std::string& delimiters);

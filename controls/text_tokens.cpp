/*
 * Splits command lines into blank-separated tokens with double-quote grouping, and delimited lists
 * by 1-based position. Counting and indexing both read from the start of the line, token after
 * token, until the wanted one or an empty token.
 */
#include "controls/text_tokens.h"

#include "classlib/core/scope_exit.h"
#include "controls/zero_terminated_copies.h"

const char* NextCommandLineToken(const char* p, std::string& token) {
    token.clear();
    // Control characters 1 to 32 count as blanks; 0 is the terminator and stops every loop below.
    auto isBlank = [](char c) { return c >= 1 && static_cast<unsigned char>(c) <= 32; };
    for (;;) {
        while (isBlank(*p)) ++p;
        // Leading empty quote pairs are skipped, so "" "" x yields x rather than an empty token
        // that would end reading.
        if (p[0] == '"' && p[1] == '"') {
            p += 2;
            continue;
        }
        break;
    }
    while (static_cast<unsigned char>(*p) > 32) {
        if (*p == '"') {
            ++p;
            while (*p && *p != '"') token += *p++;
            // An unclosed quote takes the rest of the line; a closing one is stepped over and
            // reading goes on, so "b c"d gives "b cd".
            if (*p) ++p;
        } else {
            token += *p++;
        }
    }
    return p;
}

int CountCommandLineParams(const char* commandLine) {
    int count = 0;
    std::string token;
    for (const char* p = NextCommandLineToken(commandLine, token); !token.empty(); p = NextCommandLineToken(p, token))
        ++count;
    return count;
}

std::string CommandLineParam(const char* commandLine, int index) {
    std::string token;
    const char* p = commandLine;
    for (int i = 0; i <= index; ++i) {
        p = NextCommandLineToken(p, token);
        if (token.empty()) break;
    }
    // A negative index reads nothing and gives an empty token.
    return index >= 0 ? token : std::string();
}

void SplitProgramAndParams(const std::string& commandLine, std::string& program, std::string& params) {
    program.clear();
    params.clear();
    char* line = NewZeroTerminatedCopy(commandLine);
    TScopeExit dispose([line] { DisposeZeroTerminatedCopy(line); });
    const int count = CountCommandLineParams(line);
    if (count < 1) return;
    program = CommandLineParam(line, 0);
    for (int i = 1; i < count; ++i) {
        std::string token = CommandLineParam(line, i);
        if (token.find(' ') != std::string::npos) token = '"' + token + '"';
        params += token;
        if (i < count - 1) params += ' ';
    }
}

std::string ExtractDelimitedToken(const std::string& text, int& position, const std::string& delimiters) {
    const int length = static_cast<int>(text.size());
    if (position < 1) position = 1;
    int i = position;
    auto isDelimiter = [&](int at) { return delimiters.find(text[static_cast<size_t>(at - 1)]) != std::string::npos; };
    while (i <= length && !isDelimiter(i)) ++i;
    std::string result;
    if (i > position) result = text.substr(static_cast<size_t>(position - 1), static_cast<size_t>(i - position));
    // Stepping over the delimiter only when one was found leaves the position at length + 1 once
    // the text is used up.
    if (i <= length) ++i;
    position = i;
    return result;
}

// Texts longer than a window takes as its name when it is made, for tests
// of controls that must pass any text a document can hold whole.
#pragma once
#include <cstddef>
#include <string>

// Exactly `length` characters of numbered lines, each ended by CR LF but
// perhaps the last, which never ends in a lone CR.
inline std::string LinesOfText(size_t length) {
    std::string text;
    for (int line = 1; text.size() < length; ++line)
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog\r\n";
    text.resize(length);
    if (!text.empty() && text.back() == '\r') text.back() = '.';
    return text;
}

// Exactly `length` characters on one line.
inline std::string LineOfText(size_t length) {
    std::string text;
    for (int word = 1; text.size() < length; ++word) text += std::to_string(word) + " ";
    text.resize(length);
    return text;
}

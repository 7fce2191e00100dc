/*
 * Copies include c_str's terminating zero and come from new[], so only DisposeZeroTerminatedCopy
 * frees them.
 */
#include "controls/zero_terminated_copies.h"

#include <cstring>

char* NewZeroTerminatedCopy(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void DisposeZeroTerminatedCopy(char* text) { delete[] text; }

// Zero-terminated copies of texts, for routines that take character
// buffers.
#pragma once
#include <string>

// A new zero-terminated copy (length + 1 characters); free it with
// DisposeZeroTerminatedCopy.
char* NewZeroTerminatedCopy(const std::string& text);
void DisposeZeroTerminatedCopy(char* text);
inline std::string AssignStringValue(const std::string& text) { return text; }

// Included by a test program's helpers: under Windows a fault (a stray
// access in the code under test) ends the test program at once, with the
// fault's code on stderr, instead of waiting in Wine's debugger, so such a
// run fails quickly. Elsewhere it does nothing.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <cstdio>

namespace test_support {

inline LONG WINAPI EndOnFault(EXCEPTION_POINTERS* fault) {
    std::fprintf(stderr, "fatal exception 0x%08lx\n", fault->ExceptionRecord->ExceptionCode);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}
inline const bool kFaultsEndTheProcess = (SetUnhandledExceptionFilter(EndOnFault), true);

}  // namespace test_support
#endif

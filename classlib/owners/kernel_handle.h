// Sole owner of a kernel handle (file, thread, mutex, event, process) for
// the length of a scope (CloseHandle); see scoped_handle.h.
#pragma once
#include "classlib/owners/scoped_handle.h"

struct TCloseHandleStep {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using TKernelHandle = TScopedHandle<HANDLE, TCloseHandleStep>;

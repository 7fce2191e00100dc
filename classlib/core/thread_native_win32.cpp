/*
 * Implements the native thread interface on Windows. CreateSuspendedThread builds a TWin32Thread,
 * which starts a C-runtime thread in the suspended state through a static trampoline that unpacks
 * the entry function and its argument. Start resumes that thread, WaitEnded waits on its handle,
 * and SetPriority maps the position of a TThreadPriority value to a Win32 priority level.
 */
#include <windows.h>

#include <process.h>

#include "classlib/owners/kernel_handle.h"
#include "classlib/core/thread.h"
#include "classlib/core/thread_native.h"

namespace thread_native {
namespace {

struct TStart {
    void (*entry)(void*);
    void* argument;
};

class TWin32Thread : public TNativeThread {
public:
    TWin32Thread(void (*entry)(void*), void* argument) : start_{entry, argument} {
        unsigned id = 0;
        // The C runtime's own start, so that it keeps its per-thread data.
        handle_.Reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Trampoline, &start_, CREATE_SUSPENDED, &id)));
        if (!handle_) throw EThread("Thread creation error: the system gave no thread");
        id_ = id;
    }
    void Start() override { ResumeThread(handle_.Get()); }
    bool WaitEnded(int timeoutMs) override {
        // A negative timeout waits without limit and 0 only polls. Any result other than
        // WAIT_OBJECT_0, timeout or failure alike, counts as not ended.
        return WaitForSingleObject(handle_.Get(), timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs)) ==
               WAIT_OBJECT_0;
    }
    uintptr_t Handle() const override { return reinterpret_cast<uintptr_t>(handle_.Get()); }
    uint32_t Id() const override { return id_; }
    void SetPriority(int priority) override {
        // Listed in the order of TThreadPriority, so the enum's numeric value indexes the table.
        static const int kPriorities[] = {THREAD_PRIORITY_IDLE,   THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,
                                          THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL,
                                          THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
        // Values outside 0 to 6 are ignored.
        if (priority >= 0 && priority < 7) SetThreadPriority(handle_.Get(), kPriorities[priority]);
    }

private:
    static unsigned __stdcall Trampoline(void* parameter) {
        // The object may be gone once entry returns (a thread that frees
        // itself): nothing of it is touched afterwards.
        TStart start = *static_cast<TStart*>(parameter);
        start.entry(start.argument);
        return 0;
    }

    TStart start_;
    TKernelHandle handle_;
    uint32_t id_ = 0;
};

}  // namespace

std::unique_ptr<TNativeThread> CreateSuspendedThread(void (*entry)(void*), void* argument) {
    return std::make_unique<TWin32Thread>(entry, argument);
}

uint32_t CurrentThreadId() {
    return GetCurrentThreadId();
}

}  // namespace thread_native

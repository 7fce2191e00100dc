#include "classlib/gui/thread_end.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "classlib/gui/win32.h"

namespace {

using TThreadEndCalls = std::vector<std::pair<void (*)(void*), void*>>;

// The thread's calls, on the heap, reached through a slot of the system's
// thread-local storage, which lasts as long as the thread.
DWORD CallsSlot() {
    static const DWORD slot = TlsAlloc();
    return slot;
}

std::unique_ptr<TThreadEndCalls> TakeCalls() {
    auto* calls = static_cast<TThreadEndCalls*>(TlsGetValue(CallsSlot()));
    TlsSetValue(CallsSlot(), nullptr);
    return std::unique_ptr<TThreadEndCalls>(calls);
}

// Holds nothing: its destructor only marks the thread's end. A call may
// register another one; it is run too.
struct TThreadEndRunner {
    ~TThreadEndRunner() {
        while (std::unique_ptr<TThreadEndCalls> calls = TakeCalls())
            for (auto call = calls->rbegin(); call != calls->rend(); ++call) call->first(call->second);
    }
};

}  // namespace

void AtThreadEnd(void (*done)(void* value), void* value) {
    auto* calls = static_cast<TThreadEndCalls*>(TlsGetValue(CallsSlot()));
    if (!calls) {
        thread_local TThreadEndRunner runner;
        auto made = std::make_unique<TThreadEndCalls>();
        if (!TlsSetValue(CallsSlot(), made.get())) throw std::bad_alloc();
        calls = made.release();
    }
    calls->emplace_back(done, value);
}

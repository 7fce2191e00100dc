/*
 * Runs methods on the main thread for other threads and manages the lifetime of TThread objects. A
 * worker's Synchronize puts a request that lives on its own stack onto a shared queue, lists
 * itself as a waiter, calls the optional wake-up and then blocks on the shared condition variable.
 * It wakes when CheckSynchronize, running on the main thread, has run the request and marked it
 * done. Each TThread wraps a native thread created suspended whose entry is Run: Execute, then
 * DoTerminate, then finished_ is set under the shared mutex and waiters are notified. WaitFor on
 * the main thread keeps draining the queue while it waits, so a worker blocked in Synchronize can
 * still end.
 */
#include "classlib/core/thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "classlib/core/thread_native.h"

namespace {

// Taken at program start, on the thread that runs the program.
const uint32_t g_main_thread_id = thread_native::CurrentThreadId();

// One call handed to the main thread. It lives on the waiting thread's stack, so the queue holds
// only pointers, and the waiter must not return before done is set.
struct TSyncRequest {
    const TThreadMethod* method;
    std::exception_ptr error;
    bool done = false;
};

// One lock and one signal for all of it: a request queued, a request done,
// a thread finished. Waiters check their own condition.
std::mutex g_sync_mutex;
std::condition_variable g_sync_changed;
std::deque<TSyncRequest*> g_sync_queue;
// The threads inside Synchronize, from queueing until woken.
std::vector<const TThread*> g_sync_waiters;
// Copied out under the lock and called without it, so a wake-up is never run while g_sync_mutex is
// held.
std::function<void()> g_wake_main_thread;

// A thread killed from outside never says it finished: the main thread's
// wait looks at the system's thread this often as well.
constexpr auto kKilledThreadPoll = std::chrono::milliseconds(100);

}  // namespace

bool IsMainThread() {
    return thread_native::CurrentThreadId() == g_main_thread_id;
}

void SetWakeMainThread(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(g_sync_mutex);
    g_wake_main_thread = std::move(wake);
}

bool CheckSynchronize() {
    if (!IsMainThread()) throw EThread("CheckSynchronize called on a thread other than the main thread");
    std::deque<TSyncRequest*> requests;
    {
        std::lock_guard<std::mutex> lock(g_sync_mutex);
        // Swapping the whole queue out lets the methods run without the lock. Workers can keep
        // queueing meanwhile, and requests that arrive after the swap wait for the next call.
        requests.swap(g_sync_queue);
    }
    for (TSyncRequest* request : requests) {
        std::exception_ptr error;
        try {
            (*request->method)();
        } catch (...) {
            // Captured rather than propagated, so the remaining requests still run and each waiter
            // gets its own error back.
            error = std::current_exception();
        }
        // done and error are written under the lock because the waiter reads done in its wait
        // predicate under the same lock.
        std::lock_guard<std::mutex> lock(g_sync_mutex);
        request->error = error;
        request->done = true;
    }
    // One notify after the batch wakes every waiter; each one checks its own done flag.
    if (!requests.empty()) g_sync_changed.notify_all();
    return !requests.empty();
}

bool IsWaitingForMainThread(const TThread* thread) {
    std::lock_guard<std::mutex> lock(g_sync_mutex);
    return std::find(g_sync_waiters.begin(), g_sync_waiters.end(), thread) != g_sync_waiters.end();
}

void TThread::Synchronize(TThread* thread, const TThreadMethod& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    // The wait below keeps this stack frame alive until the main thread has marked the request
    // done.
    TSyncRequest request{&method, nullptr, false};
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(g_sync_mutex);
        g_sync_queue.push_back(&request);
        g_sync_waiters.push_back(thread);
        wake = g_wake_main_thread;
    }
    // Wakes a main thread blocked in WaitFor, whose predicate also watches for a non-empty queue.
    g_sync_changed.notify_all();
    if (wake) wake();
    {
        std::unique_lock<std::mutex> lock(g_sync_mutex);
        g_sync_changed.wait(lock, [&] { return request.done; });
        // Erased only after waking, so the thread stays listed for IsWaitingForMainThread for the
        // whole wait.
        g_sync_waiters.erase(std::find(g_sync_waiters.begin(), g_sync_waiters.end(), thread));
    }
    // What the method raised on the main thread is raised again here, on the calling thread.
    if (request.error) std::rethrow_exception(request.error);
}

// The native thread always starts suspended, and suspended_ is true. AfterConstruction decides
// whether to start it, once the derived object is fully built, because Run calls the virtual
// Execute.
TThread::TThread(bool createSuspended)
    : native_(thread_native::CreateSuspendedThread(&TThread::Run, this)),
      create_suspended_(createSuspended),
      suspended_(true) {}

TThread::~TThread() = default;

void TThread::AfterConstruction() {
    if (!create_suspended_) Resume();
}

void TThread::BeforeDestruction() {
    // Waiting for its own thread would never return, so a thread freed from within Run skips the
    // terminate-and-wait.
    bool ownThread = thread_native::CurrentThreadId() == ThreadID();
    if (!ownThread && !finished_.load()) {
        Terminate();
        // A suspended thread is started so that Run can see Terminated, skip Execute and end;
        // without this, WaitFor would block forever.
        if (suspended_.load()) Resume();
        WaitFor();
    }
}

void TThread::Resume() {
    // exchange lets Start happen at most once, however often Resume is called.
    if (suspended_.exchange(false)) native_->Start();
}

void TThread::Terminate() {
    terminated_.store(true);
}

int TThread::WaitFor() {
    if (IsMainThread()) {
        for (;;) {
            CheckSynchronize();
            // A zero timeout only polls the system thread.
            if (native_->WaitEnded(0)) break;
            std::unique_lock<std::mutex> lock(g_sync_mutex);
            // wait_for returns the predicate's value. A wake caused by a queued request goes round
            // the loop again to run it, and only finished_ breaks out.
            if (g_sync_changed.wait_for(lock, kKilledThreadPoll,
                                        [&] { return finished_.load() || !g_sync_queue.empty(); }) &&
                finished_.load())
                break;
        }
    }
    // After finished_ is set the thread still has to leave Run, so the system thread itself is
    // waited for before return_value_ is read.
    native_->WaitEnded(-1);
    return return_value_.load();
}

void TThread::SetPriority(TThreadPriority value) {
    priority_ = value;
    native_->SetPriority(static_cast<int>(value));
}

uintptr_t TThread::Handle() const {
    return native_->Handle();
}

uint32_t TThread::ThreadID() const {
    return native_->Id();
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::Run(void* self) {
    auto* thread = static_cast<TThread*>(self);
    try {
        if (!thread->Terminated()) thread->Execute();
    } catch (...) {
        // Kept rather than raised: no caller on this thread could catch it.
        thread->fatal_exception_ = std::current_exception();
    }
    // Read before finished_ is set, because after that a waiter may already have freed the object.
    bool freeThread = thread->FreeOnTerminate();
    try {
        thread->DoTerminate();
    } catch (...) {
        // An exception from Execute takes precedence; one from DoTerminate is kept only when
        // Execute ended normally.
        if (!thread->fatal_exception_) thread->fatal_exception_ = std::current_exception();
    }
    {
        // From here on a waiter may free the object.
        std::lock_guard<std::mutex> lock(g_sync_mutex);
        thread->finished_.store(true);
    }
    g_sync_changed.notify_all();
    if (freeThread) thread->Free();
}

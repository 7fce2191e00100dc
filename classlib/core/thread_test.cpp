/*
 * Tests TThread and the main-thread call queue with googletest, covering start and return value,
 * suspended creation, Synchronize, exception forwarding, OnTerminate, freeing and the wake-up
 * hook. Each blocking step goes through Bounded, which runs a watcher thread that ends the process
 * if the step outlasts kWaitBoundSeconds. TLambdaThread turns a lambda into Execute and can report
 * its destruction through a promise. The tests rely on running on the thread that started the
 * program, so their WaitFor calls also serve the workers' Synchronize calls.
 */
#include "classlib/core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "classlib/core/thread_native.h"

namespace {

// Every wait of these tests has a bound. A thread that hangs still uses
// the test's data, so no later test could run safely: a wait that outlasts
// its bound ends the test program at once, saying which wait it was.
constexpr int kWaitBoundSeconds = 20;

template <typename Wait>
auto Bounded(const char* what, Wait wait) {
    // Shared with the watcher by reference; over tells it that the guarded wait has returned.
    struct TWatch {
        std::mutex mutex;
        std::condition_variable changed;
        bool over = false;
    } watch;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Built before the watcher starts, so the failure message can name the test from the other
    // thread.
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "?";
    std::thread watcher([&watch, &name, what] {
        std::unique_lock<std::mutex> lock(watch.mutex);
        // Returns as soon as over is set within the bound; a timeout falls through to the failure
        // message.
        if (watch.changed.wait_for(lock, std::chrono::seconds(kWaitBoundSeconds), [&] { return watch.over; })) return;
        std::fprintf(stderr, "[  FAILED  ] %s: %s did not end within %d s; the test program stops here\n", name.c_str(),
                     what, kWaitBoundSeconds);
        std::fflush(stdout);
        std::fflush(stderr);
        // _Exit ends at once without destructors or atexit handlers, which could touch data the
        // hung thread still uses. Because it flushes nothing, both streams are flushed by hand
        // first.
        std::_Exit(1);
    });
    // Its destructor stops and joins the watcher on every way out of wait, exceptions included, so
    // the watcher never outlives watch.
    struct TEnd {
        TWatch& watch;
        std::thread& watcher;
        ~TEnd() {
            {
                std::lock_guard<std::mutex> lock(watch.mutex);
                watch.over = true;
            }
            watch.changed.notify_all();
            watcher.join();
        }
    } end{watch, watcher};
    // The return type follows the wait lambda, so WaitFor's value passes through and void waits
    // return nothing.
    return wait();
}

// A thread whose Execute is a test's lambda.
class TLambdaThread : public TThread {
public:
    TLambdaThread(bool suspended, std::function<void(TLambdaThread&)> body)
        : TThread(suspended), body_(std::move(body)) {}
    ~TLambdaThread() override {
        // Lets a test see that the destructor ran, even when the object was freed on another
        // thread.
        if (destroyed) destroyed->set_value();
    }
    using TThread::SetReturnValue;
    using TThread::Synchronize;

    std::atomic<bool> ran{false};
    std::promise<void>* destroyed = nullptr;

protected:
    void Execute() override {
        ran.store(true);
        body_(*this);
    }

private:
    std::function<void(TLambdaThread&)> body_;
};

}  // namespace

TEST(Thread, RunsExecuteAndGivesItsReturnValue) {
    uint32_t executedOn = 0;
    auto thread = MakeOwned<TLambdaThread>(false, [&](TLambdaThread& t) {
        executedOn = t.ThreadID();
        t.SetReturnValue(42);
    });
    EXPECT_EQ(Bounded("WaitFor", [&] { return thread->WaitFor(); }), 42);
    EXPECT_TRUE(thread->Finished());
    // Execute ran on a thread other than the test's.
    EXPECT_NE(executedOn, thread_native::CurrentThreadId());
    EXPECT_FALSE(thread->FatalException());
}

TEST(Thread, CreatedSuspendedWaitsForResume) {
    auto thread = MakeOwned<TLambdaThread>(true, [](TLambdaThread&) {});
    EXPECT_TRUE(thread->Suspended());
    EXPECT_FALSE(thread->ran.load());
    thread->Resume();
    EXPECT_FALSE(thread->Suspended());
    Bounded("WaitFor", [&] { return thread->WaitFor(); });
    EXPECT_TRUE(thread->ran.load());
}

TEST(Thread, SynchronizedMethodsRunOnTheMainThreadWhileItWaits) {
    std::vector<std::string> log;
    auto thread = MakeOwned<TLambdaThread>(false, [&](TLambdaThread& t) {
        for (int i = 0; i < 3; ++i)
            t.Synchronize([&log, i] { log.push_back((IsMainThread() ? "main " : "other ") + std::to_string(i)); });
    });
    Bounded("WaitFor of a thread that synchronizes", [&] { return thread->WaitFor(); });
    EXPECT_EQ(log, (std::vector<std::string>{"main 0", "main 1", "main 2"}));
}

TEST(Thread, SynchronizeOnTheMainThreadRunsAtOnce) {
    bool ran = false;
    // The thread argument may be null here: on the main thread the method runs directly.
    TThread::Synchronize(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Thread, ExceptionsOfSynchronizedMethodsReachTheCallingThread) {
    std::string caught;
    auto thread = MakeOwned<TLambdaThread>(false, [&](TLambdaThread& t) {
        try {
            t.Synchronize([] { throw EConvertError("bad value"); });
        } catch (const EConvertError& e) {
            caught = e.Message();
        }
        // Not caught in Execute, so Run keeps it as FatalException.
        t.Synchronize([] { throw EListError("escapes"); });
    });
    Bounded("WaitFor of a thread whose synchronized methods raise", [&] { return thread->WaitFor(); });
    EXPECT_EQ(caught, "bad value");
    ASSERT_TRUE(thread->FatalException());
    EXPECT_THROW(std::rethrow_exception(thread->FatalException()), EListError);
}

TEST(Thread, OnTerminateRunsOnTheMainThreadAfterExecute) {
    std::vector<std::string> log;
    auto thread = MakeOwned<TLambdaThread>(true, [&](TLambdaThread& t) {
        t.Synchronize([&] { log.push_back("execute"); });
    });
    thread->OnTerminate = [&](TObject* sender) {
        log.push_back(sender == thread.get() && IsMainThread() ? "terminate on main" : "terminate elsewhere");
    };
    thread->Resume();
    Bounded("WaitFor of a thread with OnTerminate", [&] { return thread->WaitFor(); });
    EXPECT_EQ(log, (std::vector<std::string>{"execute", "terminate on main"}));
}

TEST(Thread, FreeingARunningThreadTerminatesItAndWaits) {
    std::atomic<bool> looping{false}, ended{false};
    // Made with New and not owned, since Free is the call under test.
    auto* thread = New<TLambdaThread>(false, [&](TLambdaThread& t) {
        while (!t.Terminated()) {
            looping.store(true);
            std::this_thread::yield();
        }
        t.Synchronize([] {});  // the main thread's wait keeps serving
        ended.store(true);
    });
    Bounded("the thread's start", [&] {
        while (!looping.load()) std::this_thread::yield();
    });
    EXPECT_TRUE(thread->ran.load());
    Bounded("Free of a running thread", [&] { thread->Free(); });
    EXPECT_TRUE(ended.load()) << "Free returns only once Execute has seen Terminated and ended";
}

TEST(Thread, FreeingASuspendedThreadNeverRunsExecute) {
    auto* thread = New<TLambdaThread>(true, [](TLambdaThread&) { ADD_FAILURE() << "Execute ran"; });
    std::promise<void> destroyed;
    thread->destroyed = &destroyed;
    Bounded("Free of a suspended thread", [&] { thread->Free(); });
    // A zero timeout only checks: the destructor must already have run when Free returned.
    EXPECT_EQ(destroyed.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(Thread, FreeOnTerminateFreesTheObjectOnItsThread) {
    std::promise<void> destroyed;
    std::future<void> gone = destroyed.get_future();
    auto* thread = New<TLambdaThread>(true, [](TLambdaThread&) {});
    thread->destroyed = &destroyed;
    thread->SetFreeOnTerminate(true);
    thread->Resume();
    // The promise is set by the destructor running on the worker's own thread.
    Bounded("the thread's freeing itself", [&] { gone.wait(); });
}

TEST(Thread, QueuedMethodsWakeTheMainThreadAndWaitForIt) {
    std::promise<void> woken;
    std::future<void> wake = woken.get_future();
    // The hook is set for the whole program, so it is cleared again once the wake has happened;
    // the promise can be set only once.
    SetWakeMainThread([&] { woken.set_value(); });
    bool ran = false;
    auto thread = MakeOwned<TLambdaThread>(false, [&](TLambdaThread& t) { t.Synchronize([&] { ran = true; }); });
    Bounded("the wake-up", [&] { wake.wait(); });
    SetWakeMainThread(nullptr);
    EXPECT_FALSE(ran);  // queued until the main thread looks
    // The worker is still blocked in Synchronize, so exactly one queued method is found and run.
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_TRUE(ran);
    Bounded("WaitFor", [&] { return thread->WaitFor(); });
    // The worker has ended, so the queue is empty and nothing runs.
    EXPECT_FALSE(CheckSynchronize());
}

TEST(Thread, OnlyTheMainThreadRunsQueuedMethods) {
    std::string error;
    std::thread other([&] {
        try {
            CheckSynchronize();
        } catch (const EThread& e) {
            error = e.Message();
        }
    });
    Bounded("the other thread", [&] { other.join(); });
    // CheckSynchronize raises EThread on any thread but the main one.
    EXPECT_FALSE(error.empty());
}

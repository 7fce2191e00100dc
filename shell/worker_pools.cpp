/*
 * Creates the two shared worker pools on the first start and frees them on the matching last stop;
 * a second start returns the same pools, and only the second stop clears both to null.
 */
#include "shell/worker_pools.h"

#include "classlib/core/unit_starts.h"
#include "shell/thread_pool.h"

TWorkerThreadPool* ShellWorkerPool = nullptr;
TWorkerThreadPool* ShellHelperWorkerPool = nullptr;

namespace {

TUnitStartCount shellPoolStarts;
TUnitStartCount helperPoolStarts;

void StartPool(TUnitStartCount& starts, TWorkerThreadPool*& pool) {
    if (starts.Start()) pool = New<TWorkerThreadPool>(true);
}

void StopPool(TUnitStartCount& starts, TWorkerThreadPool*& pool) {
    if (starts.Stop()) FreeAndNil(pool);
}

}  // namespace

void StartWorkerPools() {
    StartPool(shellPoolStarts, ShellWorkerPool);
    StartPool(helperPoolStarts, ShellHelperWorkerPool);
}

// Stops in the reverse of start order, so the helper pool goes first.
void StopWorkerPools() {
    StopPool(helperPoolStarts, ShellHelperWorkerPool);
    StopPool(shellPoolStarts, ShellWorkerPool);
}

// Work left for the end of a thread. The toolchain's thread_local objects
// cannot do it themselves: when a thread ends, the storage of its
// thread_local variables is freed before their destructors run, so a
// destructor that reads its object (or any thread_local) reads freed
// memory. What is registered here is kept apart from that storage, and
// each call gets its value as it was registered.
#pragma once

// Calls done(value) when this thread ends, or, on the program's main
// thread, when the program ends, where a thread_local object's destructor
// would run; the calls registered last come first.
void AtThreadEnd(void (*done)(void* value), void* value);

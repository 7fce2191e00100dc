/*
 * Keeps one process-wide Mersenne Twister engine behind a mutex, created on first use by
 * Generator(). Randomize reseeds it under that lock from the high-resolution clock's tick count.
 */
#include "classlib/core/random.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>

namespace {

struct TGenerator {
    std::mutex lock;
    std::mt19937 engine;  // default seed: a fixed sequence until Randomize
};

TGenerator& Generator() {
    static TGenerator generator;
    return generator;
}

}  // namespace

void Randomize() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    TGenerator& g = Generator();
    std::lock_guard<std::mutex> guard(g.lock);
    // The low and high 32 bits of the tick count both go into the seed sequence.
    std::seed_seq seed{static_cast<uint32_t>(ticks), static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32)};
    g.engine.seed(seed);
}

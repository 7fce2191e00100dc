// The process's pseudo-random generator. Its sequence is the same on every
// run until Randomize() seeds it from the clock, as both programs do at
// start. Safe to call from any thread.
#pragma once

void Randomize();

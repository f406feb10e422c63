#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

// Keeps a value or a result opaque to the optimiser without benchmark::DoNotOptimize, which
// Debian's 1.7.1 miscompiles on small values at -O2.
template <typename T> inline void Opaque(T& value) {
    asm volatile("" : "+m"(value) : : "memory");
}

// A benchmark that measures the wrong thing is worse than none: every benchmarked call's
// output is checked once, and a wrong one ends the run.
inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark output check failed: %s\n", what);
        std::exit(1);
    }
}

#pragma once

// Heap allocations made by the whole benchmark program so far; benchmarks report the difference
// over their loop as allocations per iteration.
long long AllocationCount();

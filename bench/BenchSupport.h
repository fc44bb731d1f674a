#pragma once
// What the files of the bench binary share. Only one of them may replace the global operator new;
// that file counts every allocation and may export the count here. Weak: until it does, the address
// of BenchAllocationCount is null and the other benchmarks leave their allocation counters out.
[[gnu::weak]] long long BenchAllocationCount();

// The process's allocations so far, or -1 when nothing counts them.
inline long long BenchAllocationsSoFar() {
  return BenchAllocationCount ? BenchAllocationCount() : -1;
}

#pragma once
// What the files of the bench binary share. Only one of them may replace the global operator new;
// that file counts every allocation and may export the count here. Weak: until it does, the address
// of BenchAllocationCount is null and the other benchmarks leave their allocation counters out.
[[gnu::weak]] long long BenchAllocationCount();
// While on, and SPLITSHOT_TRACE_ALLOCATIONS=N is set, the first N allocations print their call stack
// to stderr: how a stray allocation in a measured loop is found.
[[gnu::weak]] void BenchTraceAllocations(bool on);

// The process's allocations so far, or -1 when nothing counts them.
inline long long BenchAllocationsSoFar() {
  return BenchAllocationCount ? BenchAllocationCount() : -1;
}

inline void BenchTraceAllocationsWhile(bool on) {
  if (BenchTraceAllocations) BenchTraceAllocations(on);
}

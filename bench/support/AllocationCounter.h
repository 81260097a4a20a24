// Counts every heap allocation of a benchmark program: linking this replaces the global
// operator new, so a benchmark can show what a steady frame allocates.
#pragma once

namespace bench_support {

/// Allocations made so far by operator new, plus those reported through CountAllocation.
long AllocationCount();
/// Counts an allocation made outside operator new (Bullet's allocator hook).
void CountAllocation();

}  // namespace bench_support

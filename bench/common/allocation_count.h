#pragma once
// Counts every allocation of a benchmark program, so it can show that steady frames allocate
// nothing. Linking this library replaces the global operator new and delete; libraries with
// allocators of their own (Bullet, Detour) report theirs through NoteAllocation.
namespace bench {

/// Allocations so far, from any thread. Take the difference around the frames to check.
long AllocationCount();
/// Counts one allocation made outside operator new.
void NoteAllocation();

}  // namespace bench

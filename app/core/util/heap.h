#pragma once

// How the program's memory goes back to the system. A library of 100,000 songs is some 80 MB of
// small blocks, built again by every load beside the one it replaces; these keep what a load
// frees from staying with the process.

namespace heap {

// Once, at the start of the process, before any thread but the first runs. glibc otherwise
// raises the size from which a block comes straight from the system to that of the largest such
// block freed so far: after the first load freed its scratch, the next library's lists and
// tables came from the heaps, among small blocks that kept their pages resident after the lists
// were freed (at 100,000 songs, ten "Refresh Data" left 25 to 50 MB more). Nothing elsewhere.
void keepLargeBlocksApart();

// Hands what the heaps hold free back to the system: worth its cost after a large library was
// replaced. Nothing where the system's allocator does it by itself.
void returnFreeMemory();

}  // namespace heap

#pragma once
// Giving the system back the memory under bytes that are no longer needed, while the block that
// holds them stays allocated to its owner.

// Gives back the whole pages of memory that lie inside [begin, end), and none that reaches past
// either end; their bytes are lost (they may read as zeros or as anything else until written).
// Returns where the last page given back ends, `begin` when none is: a later call over the
// bytes that follow starts there. Where the system has no such call, nothing is given back.
char* ReleasePages(char* begin, char* end);

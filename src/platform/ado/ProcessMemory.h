#pragma once
// Grids requery their recordsets again and again (every refresh, sort and
// filter); each read of a large table takes tens of megabytes at once. By
// default the C library hands such blocks back to the system on release and
// the next read pays again to have fresh pages mapped. The programs call
// this once at start so that released memory stays in the process for reuse.

void keepReleasedMemoryForReuse();

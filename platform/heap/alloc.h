// The far heap of a real-mode program: what it allocates is counted so that farcoreleft()
// gives a plausible, shrinking figure, and every block records its size so that readers of
// image blocks can refuse a header that claims more bytes than lie behind it.
#pragma once

#include <cstddef>
#include <cstdint>

// Starts from 400 KB free. Returns null when the request does not fit what is left.
void* farmalloc(unsigned long nbytes);
void* farcalloc(unsigned long nunits, unsigned long unitsz);
void farfree(void* block);
unsigned long farcoreleft();

namespace heap {

// Bytes from p to the end of the live heap block that contains p, or -1 when p does not
// point into a block from farmalloc (a static or stack buffer: the caller must trust it).
long bytes_after(const void* p);

// Back to a fresh heap of 400 KB; for tests. Blocks still live stay valid but uncounted.
void reset_accounting();

}  // namespace heap

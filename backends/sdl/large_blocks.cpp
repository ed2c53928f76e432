#include "backends/sdl/large_blocks.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorest::sdl {

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    // 1 MiB: a 512 x 512 picture and up. Smaller blocks (the renderer's
    // per-frame scratch among them) stay on the heap: at 256 KiB their
    // mappings cost a third more time a frame. Setting it also stops glibc
    // from moving it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace quorest::sdl

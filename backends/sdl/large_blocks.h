#pragma once
// The window's large, short-lived blocks (rasterised pictures, texture pixels,
// the rasteriser's strips) go back to the system when they are freed.
//
// glibc serves a block above its mmap threshold with a mapping of its own and
// returns it on free, but it raises that threshold to the size of every such
// block freed, so from then on pictures of that size come from the heap, and
// the heap keeps what they leave behind: a level-3 song peaked at 203-221 MB
// that way with the software renderer (145 MB with the threshold held), and
// at 210 MB with GL under an X server (176 MB). Holding it at a fixed size
// keeps every large block in its own mapping.
namespace quorest::sdl {

// Call once, before the window's first pictures; a no-op outside glibc.
void returnLargeBlocksOnFree();

}  // namespace quorest::sdl

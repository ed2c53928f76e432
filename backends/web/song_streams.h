#pragma once
// The songs the page decodes as they play: a song's clip gets a stream
// (platform/audio/sample_stream.h) whose head the page fills when the scene
// loads, and whose ring the page keeps filled a few seconds ahead of the
// place the mixer reads, told each frame before the mixer renders.
#include <string>

namespace quorest {
class Runtime;
struct AudioClip;
}  // namespace quorest

namespace quorest::web {

// The frames a stream keeps: its first seconds whole (every start from the
// top, a restart after a retry, finds them while the page's decoder begins
// again past them), and a ring of over five seconds around the place read.
constexpr long long kSongHeadFrames = 3 * 48000;  // the page decides; this is what it decodes
constexpr long long kSongRingFrames = 1 << 18;    // 5.46 s

// The sound reader for songs (Assets::setSoundReader): false when `path` is
// not a song; else the clip is a stream of it, or silent when the page could
// not have it in time (with a warning in `rt`'s log).
bool readSong(Runtime& rt, const std::string& path, AudioClip& clip);
// Before the mixer renders: each song's place read, to the page, and the
// frames its ring holds, from it.
void feedSongs(Runtime& rt);
// Samples the mixer read from songs' streams that had not come (silence).
long long songFramesMissed(Runtime& rt);

}  // namespace quorest::web

#pragma once
// Short sounds of the game: countdown voice, miss groan, chimes, jingles, UI blips.
#include <string>
#include <vector>

#include "tools/songgen/render.h"

namespace songgen {

// Every effect, rendered (not yet normalised).
std::vector<SoundOut> renderEffects();

// Names of every sound the game's content table lists, without ".wav".
const std::vector<std::string>& expectedSounds();

}  // namespace songgen

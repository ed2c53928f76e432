#pragma once
// The band: drums, bass, pads, keys, plucked arpeggios and leads, each a
// function that renders one event additively into a buffer.
#include <string>

#include "tools/songgen/dsp.h"

namespace songgen {

enum class Drum { Kick, Snare, Clap, Hat, OpenHat, Crash, Ride, TomHigh, TomMid, TomLow, Rim, Shaker };

// Parses a drum name from a score ("kick", "snare", ...); throws on others.
Drum drumByName(const std::string& name);

// A pitched event; times in seconds.
struct Tone {
    double time = 0;
    double length = 0;
    double midi = 60;
    double velocity = 1;
};

// Kits: "soft", "funk", "heavy".
void renderDrum(Buffer& out, Drum d, double time, double velocity, const std::string& kit, std::uint64_t seed);
// Presets: "round", "pluck", "reese".
void renderBass(Buffer& out, const Tone& t, const std::string& preset);
// Presets: "warm", "strings", "dark", "choir".
void renderPad(Buffer& out, const Tone& t, const std::string& preset, std::uint64_t seed);
// Presets: "epiano", "stab", "organ".
void renderKeys(Buffer& out, const Tone& t, const std::string& preset);
// Presets: "pluck", "bell", "glass".
void renderPluck(Buffer& out, const Tone& t, const std::string& preset);
// Presets: "bell", "flute", "square", "saw", "brass".
void renderLead(Buffer& out, const Tone& t, const std::string& preset, std::uint64_t seed);

// Throws std::runtime_error naming the part when a preset is unknown.
void checkPreset(const std::string& part, const std::string& preset);

}  // namespace songgen

#pragma once
// A small formant singer: a glottal buzz and breath noise through a cascade of
// vocal-tract resonances that move from phone to phone. Sung syllables
// ("la", "bop", "skree") and spoken words ("three", "go") use the same engine.
#include <string>
#include <vector>

#include "tools/songgen/dsp.h"

namespace songgen {

// How one character's voice sounds.
struct VoiceProfile {
    std::string name;
    double formantScale = 1.0;   // 1 adult male, ~1.15 female, ~1.25 child
    double transpose = 0.0;      // semitones added to written pitches
    double breath = 0.04;        // aspiration mixed into the buzz
    double tilt = 1800.0;        // source brightness (Hz of the one-pole tilt)
    double vibratoRate = 5.4;    // Hz
    double vibratoDepth = 0.25;  // semitones, reached after the delay
    double vibratoDelay = 0.18;  // seconds
    double scoop = 0.8;          // semitones below the note at onset
    double jitter = 0.06;        // random pitch wander, semitones
    double drive = 0.0;          // 0 clean; >0 waveshaped (growl)
    double ringHz = 0.0;         // ring modulation for alien voices
    double ringMix = 0.0;
    double pulseWidth = 0.0;  // 0 = saw buzz, >0 mixes a pulse buzz (beepy)
    double gain = 1.0;
    std::vector<std::string> syllables;  // sung when a phrase gives no lyrics
};

// The cast of the game.
VoiceProfile voiceByName(const std::string& name);

// One sung note: syllable on a pitch. The vowel starts at `onset` (seconds
// into `out`); consonants before the vowel are placed just before it.
struct SungNote {
    std::string syllable;
    double onset = 0;      // seconds, vowel start
    double length = 0.4;   // seconds, vowel start to release start
    double midi = 60;      // written pitch (profile transpose is added)
    double fromMidi = -1;  // previous pitch for a slide into the note, or -1
    double velocity = 1.0;
};

// Renders a note additively into `out` (grows it when needed).
void singNote(Buffer& out, const VoiceProfile& v, const SungNote& n, std::uint64_t seed);

// Speaks a word given as phones (e.g. {"th","r","ee"}), on a pitch contour
// from `midiStart` to `midiEnd`, vowel of `vowelLength` seconds starting at `onset`.
void speakWord(Buffer& out, const VoiceProfile& v, const std::vector<std::string>& phones, double onset,
               double vowelLength, double midiStart, double midiEnd, std::uint64_t seed, double velocity = 1.0);

// Throws std::runtime_error when a syllable cannot be sung.
void checkSyllable(const std::string& syllable);

}  // namespace songgen

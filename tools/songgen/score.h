#pragma once
// Song scores (content/songs/*.json): parsed into flat lists of timed events.
// The format is described in docs/song-format.md.
#include <array>
#include <string>
#include <vector>

#include "tools/songgen/instruments.h"

namespace songgen {

enum Lane { kLeft = 0, kDown = 1, kUp = 2, kRight = 3 };
enum class Side { Opponent = 0, Player = 1 };

// Turn values of the battle timeline: 1 opponent, 2 player, 3 and 4 centre (duet).
bool sideMaySing(Side side, int turn);

struct VoiceNote {
    double beat = 0, length = 0;  // beats from the music's start
    double velocity = 1.0;        // loudness of the sung note, 0..1
    int midi = 60;
    std::string syllable;
    int lanes = 0;  // bit per Lane
    Side side = Side::Player;
    std::string origin;  // for messages: "vocals[3] (phrase x), note 5"
};

struct DrumHit {
    double beat;
    Drum drum;
    double velocity;
};

struct ToneEvent {
    double beat, length;
    double midi;
    double velocity;
};

struct Cue {
    int tick;
    int turn;
};

struct TrackPlan {
    std::string file;                // sound name, without ".wav"
    std::vector<std::string> parts;  // "music", "player", "opponent"
    double peakDb = -1.5;            // normalised peak
};

// Per-lane sung clips (the level-1 singer): one short note per lane.
struct LaneClips {
    bool enabled = false;
    std::string prefix;         // e.g. "Lirabel_Vocal_"
    std::array<int, 4> midi{};  // pitch per lane
    std::array<std::string, 4> syllable;
    std::array<int, 4> then{-1, -1, -1, -1};  // a second pitch the note turns to, or -1
    double leadIn = 0.135;                    // seconds of lead-in before the vowel
    double length = 0.4;                      // sung length
};

struct ChartPlan {
    bool enabled = false;
    double opponentStart = 0, playerStart = 0, rise = 0, target = 0;
};

// A section of the arrangement, for the report.
struct Section {
    std::string name;
    double beat = 0, beats = 0;
};

struct Mix {
    double drums = 0.8, bass = 0.7, pad = 0.35, keys = 0.45, arp = 0.3, lead = 0.45, reverb = 0.22;
    double voice = 1.0, voiceReverb = 0.18, voiceEcho = 0.0;
    double air = 7.0;    // dB of high shelf above 5 kHz on the band
    double width = 2.2;  // gain of the band's side above 300 Hz
};

struct Score {
    std::string path;  // file it came from
    std::string title;
    int level = 0;  // 1..3 for battle songs, 0 for menu loops
    bool loop = false;
    double beatSeconds = kBeat;
    int tempoBeats = 1, tempoTicks = 1;  // battle songs: so many beats in so many clock ticks
    int beatsPerBar = 4;
    int startTick = 0, endTick = 0;
    int introTurn = 0;  // turn before the first cue
    std::vector<Cue> cues;
    ChartPlan chart;
    LaneClips laneClips;
    std::array<std::string, 2> voice;  // profile per side
    std::string kit = "soft", bassSound = "round", padSound = "warm", keysSound = "epiano", arpSound = "pluck",
                leadSound = "bell";
    Mix mix;
    std::vector<TrackPlan> tracks;

    std::vector<DrumHit> drums;
    std::vector<ToneEvent> bass, pad, keys, arp, lead;
    std::vector<VoiceNote> voices;  // both sides, sorted by time
    std::vector<Section> sections;
    double musicBeats = 0;    // where the arrangement ends
    double endHoldBeats = 0;  // length of the final chord, when the song ends on one

    double seconds(double beat) const { return beat * beatSeconds; }
    // The battle clock's tick (fractional) at a beat, and the beat of a tick.
    double tickAt(double beat) const { return startTick + seconds(beat) / kBeat; }
    double beatOfTick(double tick) const { return (tick - startTick) * kBeat / beatSeconds; }
    // Seconds the music may last: from the start tick to the end tick.
    double availableSeconds() const { return (endTick - startTick) * kBeat; }
    int turnAt(double beat) const;
};

// Reads and checks a score; throws std::runtime_error with the file and place.
Score loadScore(const std::string& path);

// Checks the vocal notes against the timeline: turns, lane spacing, song bounds.
// `musicSeconds` is the rendered music length. Throws on the first fault.
void checkNotes(const Score& s, double musicSeconds);

// Same-lane notes of one side must be at least this far apart.
constexpr double kMinLaneGap = 0.3;
// Note times may not come earlier than this after the music starts.
constexpr double kFirstNoteAt = 0.5;
// Half of the hit window: a note enters its target this long before its time.
constexpr double kHalfWindow = 0.135;
// Two player notes in two lanes closer than this are a chord: one finger at a
// time cannot play it on a phone, so the player's side has none.
constexpr double kChordGap = 0.1;

const char* laneName(int lane);

}  // namespace songgen

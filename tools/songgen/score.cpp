// Score reader: JSON in, flat timed events out. Every error names the file,
// the place in it and what was expected.
#include "tools/songgen/score.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/songgen/voice.h"
#include "platform/base/json_checks.h"

namespace songgen {

using nlohmann::json;

namespace {

// Tolerance for beat positions. They are sums of grid steps, and steps such as 1/3 or 1/6 have no
// exact double, so edges that should meet can differ in the last bits.
constexpr double kEps = 1e-9;

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

// Carries the score's file name into the readers, so that each fault can be reported as file, JSON
// path and expectation. The typed getters return the default for an absent key and throw for a
// value of the wrong type.
struct Ctx {
    std::string file;
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        songgen::fail(file, where, what);
    }

    // Refuses a key outside the list, so a misspelt optional key is reported instead of silently
    // falling back to its default. It also refuses anything but an object, which lets callers look
    // up keys right after this call.
    void allowKeys(const json& o, std::initializer_list<const char*> keys, const std::string& where) const {
        if (!o.is_object()) fail(where, "expected an object");
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (const char* k : keys) ok = ok || it.key() == k;
            if (!ok) {
                std::string all;
                for (const char* k : keys) all += std::string(all.empty() ? "" : ", ") + k;
                fail(where + "/" + it.key(), "unknown key (expected one of: " + all + ")");
            }
        }
    }
    // Whole and fractional JSON numbers both pass. When `required` is set, a missing key throws
    // and `def` is not used.
    double num(const json& o, const char* key, const std::string& where, double def, bool required = false) const {
        if (!o.contains(key)) {
            if (required) fail(where + "/" + key, "missing (expected a number)");
            return def;
        }
        if (!o[key].is_number()) fail(where + "/" + key, "expected a number");
        return o[key].get<double>();
    }
    // Goes by how the number is written: 4 passes, while 4.0 is a floating-point value to the JSON
    // library and is refused.
    int integer(const json& o, const char* key, const std::string& where, int def, bool required = false) const {
        if (!o.contains(key)) {
            if (required) fail(where + "/" + key, "missing (expected a whole number)");
            return def;
        }
        if (!o[key].is_number_integer()) fail(where + "/" + key, "expected a whole number");
        return o[key].get<int>();
    }
    // `required` asks for the key to be present, not for a non-empty text; callers that need
    // content check for it themselves.
    std::string str(const json& o, const char* key, const std::string& where, const std::string& def,
                    bool required = false) const {
        if (!o.contains(key)) {
            if (required) fail(where + "/" + key, "missing (expected a text)");
            return def;
        }
        if (!o[key].is_string()) fail(where + "/" + key, "expected a text");
        return o[key].get<std::string>();
    }
    bool boolean(const json& o, const char* key, const std::string& where, bool def) const {
        if (!o.contains(key)) return def;
        if (!o[key].is_boolean()) fail(where + "/" + key, "expected true or false");
        return o[key].get<bool>();
    }
};

// Splits at any run of whitespace, so no word is ever empty; parseSteps reads the first character
// of a token without checking its size because of this.
std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// "C#5" -> 73; returns false when the text is not a pitch. `rest` gets what follows.
bool parsePitch(const std::string& t, int& midi, std::string& rest) {
    if (t.empty()) return false;
    // Semitones above C, indexed from the letter A, so A is 9, B is 11 and C is 0.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (t[0] < 'A' || t[0] > 'G') return false;
    int pc = base[t[0] - 'A'];
    size_t i = 1;
    // The shifted value is left unwrapped, so an accidental can cross the octave line: Cb4 becomes
    // 12 * 5 - 1 = 59, the same key as B3.
    if (i < t.size() && t[i] == '#') pc += 1, ++i;
    else if (i < t.size() && t[i] == 'b') pc -= 1, ++i;
    // The octave is a single digit from 0 to 8. Whatever follows it goes to `rest`, where phrases
    // expect lane letters and other callers demand nothing.
    if (i >= t.size() || t[i] < '0' || t[i] > '8') return false;
    const int oct = t[i] - '0';
    ++i;
    midi = 12 * (oct + 1) + pc;
    rest = t.substr(i);
    return true;
}

// One onset in a token line, with its length after holds.
struct Step {
    // Both in beats; `at` counts from the start of the line, not of the song.
    double at, len;
    std::string tok;
    int index;  // token number, for messages
};

// Token lines: "." rest, "_" hold the last onset, "|" bar line, "@N" grid of
// 1/N beat; anything else is an onset of one grid step.
std::vector<Step> parseSteps(const Ctx& cx, const std::string& text, double grid, double& total,
                             const std::string& where) {
    // A cursor walks the line and moves one grid step for each rest, hold or onset. With a grid of
    // 0.5, "C5 _ . E5" gives C5 at 0 lasting 1 beat, E5 at 1.5 lasting 0.5, and a total of 2.
    std::vector<Step> out;
    double at = 0;
    int index = 0;
    for (const auto& tok : splitWords(text)) {
        // Bar lines and grid changes are counted too, so the number in a message matches the
        // position of the token as written.
        ++index;
        if (tok == "|") continue;
        // A grid change takes no time. It holds from here until the next "@" token or the end of
        // the line, and replaces the grid passed in: "@4" makes steps of 0.25 beat.
        if (tok[0] == '@') {
            const std::string n = tok.substr(1);
            if (n != "1" && n != "2" && n != "3" && n != "4" && n != "6" && n != "8")
                cx.fail(where, "token " + std::to_string(index) + " \"" + tok +
                                   "\": grid must be @1, @2, @3, @4, @6 or @8 (steps per beat)");
            grid = 1.0 / std::stoi(n);
            continue;
        }
        if (tok == ".") {
            at += grid;
            continue;
        }
        if (tok == "_") {
            // A hold is valid only while the last onset reaches up to the cursor. In "C5 . _" the
            // rest has moved the cursor past the end of C5, so the hold is refused.
            if (out.empty() || std::fabs(out.back().at + out.back().len - at) > kEps)
                cx.fail(where, "token " + std::to_string(index) + " \"_\": nothing sounding to hold");
            out.back().len += grid;
            at += grid;
            continue;
        }
        out.push_back({at, grid, tok, index});
        at += grid;
    }
    // Rests at the end count towards the total, so a pattern can be filled up to whole bars with
    // ".".
    total = at;
    return out;
}

// Accepts a written grid within a millionth of a known one and returns the known value, so
// 0.333333 becomes the closest double to 1/3 and the small error does not add up over many steps.
double gridOf(const Ctx& cx, const json& o, const std::string& where, double def) {
    const double g = cx.num(o, "grid", where, def);
    static const double ok[] = {1.0, 0.5, 1.0 / 3, 0.25, 1.0 / 6, 0.125, 2.0, 4.0};
    for (double v : ok)
        if (std::fabs(v - g) < 1e-6) return v;
    cx.fail(where + "/grid", "expected 4, 2, 1, 0.5, 0.25 or 0.125 beats (or 1/3, 1/6)");
}

// `root` and `bass` run from 0 (C) to 11 (B), and `intervals` are semitones above the root. The
// two differ in a slash chord: G/B has root 7 and bass 11.
struct Chord {
    int root = 0, bass = 0;  // pitch classes
    std::vector<int> intervals;
    std::string name;
};

// Reads a letter, an optional accidental, a quality that must match the table exactly, and an
// optional bass after a slash. Bbmaj7 gives root 11 - 1 = 10 with intervals 0, 4, 7, 11. Returns
// false when the text does not fit, and the caller words the error.
bool parseChord(const std::string& t, Chord& c) {
    if (t.empty() || t[0] < 'A' || t[0] > 'G') return false;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};
    size_t i = 1;
    int root = base[t[0] - 'A'];
    if (i < t.size() && t[i] == '#') root += 1, ++i;
    else if (i < t.size() && t[i] == 'b') root -= 1, ++i;
    std::string rest = t.substr(i), slash;
    // The slash is split off before the quality is looked up, since the table holds qualities
    // without a bass.
    const size_t sl = rest.find('/');
    if (sl != std::string::npos) {
        slash = rest.substr(sl + 1);
        rest = rest.substr(0, sl);
    }
    static const std::map<std::string, std::vector<int>> q = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},       {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},        {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},       {"add9", {0, 4, 7, 14}},    {"madd9", {0, 3, 7, 14}},   {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},     {"9", {0, 4, 7, 10, 14}},   {"m9", {0, 3, 7, 10, 14}},  {"7sus4", {0, 5, 7, 10}},
        {"dim7", {0, 3, 6, 9}},   {"m7b5", {0, 3, 6, 10}},    {"7b9", {0, 4, 7, 10, 13}}, {"5", {0, 7}},
        {"mmaj7", {0, 3, 7, 11}}, {"maj9", {0, 4, 7, 11, 14}}};
    auto it = q.find(rest);
    if (it == q.end()) return false;
    // A flat on C gives -1 and a sharp on B gives 12; the double modulo brings both back into 0 to
    // 11, as % keeps the sign of a negative number.
    c.root = ((root % 12) + 12) % 12;
    c.intervals = it->second;
    c.bass = c.root;
    if (!slash.empty()) {
        Chord b;
        // The bass must be a bare note name. It is parsed as a chord itself, and a bare name
        // yields the major triad 0, 4, 7, so C/Gm is refused here. G/B would yield that triad too,
        // hence the extra test that turns down a second slash.
        if (!parseChord(slash, b) || b.intervals != std::vector<int>{0, 4, 7} || slash.find('/') != std::string::npos)
            return false;
        c.bass = b.root;
    }
    c.name = t;
    return true;
}

// Chord tones folded into one octave window, ascending (pads, keys, arpeggios).
std::vector<int> voicing(const Chord& c, int low) {
    std::vector<int> out;
    for (int iv : c.intervals) {
        // Each tone is moved by octaves into low to low + 11. With low at 55, C major's 0, 4, 7
        // become 60, 64 and 55, so the result is the inversion 55, 60, 64 and chords stay in one
        // register as they change.
        int m = c.root + iv;
        while (m < low) m += 12;
        while (m >= low + 12) m -= 12;
        out.push_back(m);
    }
    std::sort(out.begin(), out.end());
    // Tones an octave apart would fold onto the same note; arpMidi counts through this list by
    // index, so it has to be ascending without repeats.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// `beat` is relative to the cycle in parseChordCycle's result and an absolute song beat once
// placeChords has placed it.
struct ChordSpan {
    double beat, len;
    Chord chord;
};

// Returns the last span that starts at or before the beat, whatever its length, which relies on
// the spans being in time order. The result is null if none has started; placeChords puts a span
// on a section's first beat, so the section's own steps find one. The pointer goes stale when the
// vector grows.
const ChordSpan* chordAt(const std::vector<ChordSpan>& spans, double beat) {
    const ChordSpan* found = nullptr;
    for (const auto& s : spans)
        if (s.beat <= beat + kEps) found = &s;
    return found;
}

// Gives the lane's index, which callers turn into a bit with 1 << lane, or -1 for a character that
// is no lane letter.
int laneOf(char c) {
    switch (c) {
        case 'l':
            return kLeft;
        case 'd':
            return kDown;
        case 'u':
            return kUp;
        case 'r':
            return kRight;
    }
    return -1;
}

// `at` and `len` are beats from the phrase's start. `lanes` is a bit mask in which 0 means no lane
// was written; readVocals carries that on and assignSideLanes then looks for one.
struct PhraseNote {
    double at, len;
    int midi;
    int lanes;
    int index;
};

// Empty `lyrics` make readVocal take syllables from the voice's own list.
struct Phrase {
    std::vector<PhraseNote> notes;
    std::vector<std::string> lyrics;
    double length = 0;
};

// Turns a phrase's token line into notes. Lane letters may follow a pitch when the phrase is sung,
// and are refused when it is placed as a lead line, so the same phrase can be valid in one use and
// not in the other.
Phrase parsePhrase(const Ctx& cx, const json& p, const std::string& where, bool lanesAllowed) {
    cx.allowKeys(p, {"grid", "notes", "lyrics"}, where);
    Phrase out;
    const double grid = gridOf(cx, p, where, 0.5);
    const std::string text = cx.str(p, "notes", where, "", true);
    auto steps = parseSteps(cx, text, grid, out.length, where + "/notes");
    for (const auto& st : steps) {
        int midi = 0;
        std::string rest;
        if (!parsePitch(st.tok, midi, rest))
            cx.fail(where + "/notes", "token " + std::to_string(st.index) + " \"" + st.tok +
                                          "\": expected a pitch such as C5, F#4 or Bb3, \".\", \"_\" or \"|\"");
        int lanes = 0;
        for (char ch : rest) {
            const int l = laneOf(ch);
            if (l < 0 || !lanesAllowed)
                cx.fail(where + "/notes", "token " + std::to_string(st.index) + " \"" + st.tok + "\": " +
                                              (lanesAllowed ? "lanes are written l, d, u, r after the pitch"
                                                            : "lead lines take no lanes"));
            // Letters add up, so "C5lr" asks for the left and the right lane at once. checkNotes
            // later refuses such a pair for the player.
            lanes |= 1 << l;
        }
        out.notes.push_back({st.at, st.len, midi, lanes, st.index});
    }
    if (p.contains("lyrics")) {
        out.lyrics = splitWords(cx.str(p, "lyrics", where, ""));
        // Syllables are checked while the phrase's path is still at hand, so a fault points at the
        // lyrics and not at a note built from them.
        for (const auto& s : out.lyrics) {
            try {
                checkSyllable(s);
            } catch (const std::exception& e) {
                cx.fail(where + "/lyrics", e.what());
            }
        }
    }
    return out;
}

// `steps` keep their tokens as text, because a bass, keys or arp token gets its pitch from the
// chord under it, known only when the pattern is placed. Drum hits need no chord and are resolved
// at once.
struct Pattern {
    std::string kind;  // drums, bass, keys, arp
    double length = 0;
    std::vector<DrumHit> hits;  // drums, beats from pattern start
    std::vector<Step> steps;    // others
};

// Works out the kind from the keys: bass, keys or arp if one of these is there, otherwise a drum
// pattern whose keys are drum names. The length must come to whole bars, which also keeps it above
// zero for the loops in placeSteps and placeDrums that advance by it.
Pattern parsePattern(const Ctx& cx, const json& p, const std::string& where, int beatsPerBar) {
    Pattern out;
    if (!p.is_object()) cx.fail(where, "expected an object");
    if (p.contains("bass") || p.contains("keys") || p.contains("arp")) {
        out.kind = p.contains("bass") ? "bass" : p.contains("keys") ? "keys" : "arp";
        cx.allowKeys(p, {"grid", "bass", "keys", "arp"}, where);
        const double grid = gridOf(cx, p, where, 0.5);
        out.steps =
            parseSteps(cx, cx.str(p, out.kind.c_str(), where, "", true), grid, out.length, where + "/" + out.kind);
        // Tokens are checked here so that a fault names the pattern. arpMidi and parseDegree
        // depend on this check: they read the first character as a digit without testing it again.
        for (const auto& st : out.steps) {
            bool ok = false;
            if (out.kind == "keys") ok = st.tok == "x" || st.tok == "X" || st.tok == "o";
            else {
                // Octave marks are taken off a copy only for the check; the stored token keeps
                // them for arpMidi and parseDegree to count.
                std::string t = st.tok;
                while (!t.empty() && (t.back() == '\'' || t.back() == ',')) t.pop_back();
                int m;
                std::string rest;
                if (out.kind == "bass" && parsePitch(t, m, rest) && rest.empty()) ok = true;
                else if (t.size() == 1 && t[0] >= (out.kind == "arp" ? '0' : '1') &&
                         t[0] <= (out.kind == "arp" ? '9' : '8'))
                    ok = true;
            }
            if (!ok)
                cx.fail(where + "/" + out.kind,
                        "token " + std::to_string(st.index) + " \"" + st.tok + "\": " +
                            (out.kind == "keys"   ? "expected x (hit), X (accent) or o (soft)"
                             : out.kind == "bass" ? "expected a degree 1..8 (with ' or , for octaves) or a pitch"
                                                  : "expected a chord-tone index 0..9 (with ' or , for octaves)"));
        }
    } else {
        // There is no list of allowed keys here, as drumByName turns down any key that names no
        // drum.
        out.kind = "drums";
        const double grid = gridOf(cx, p, where, 0.25);
        size_t steps = 0;
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (it.key() == "grid") continue;
            Drum d;
            try {
                d = drumByName(it.key());
            } catch (const std::exception& e) {
                cx.fail(where + "/" + it.key(), e.what());
            }
            if (!it.value().is_string()) cx.fail(where + "/" + it.key(), "expected a text of x, X, o and .");
            // Counts the steps of this line. Spaces and bar lines are skipped without counting, so
            // they can be used freely to make the line readable.
            size_t k = 0;
            for (char ch : it.value().get<std::string>()) {
                if (ch == ' ' || ch == '|') continue;
                double vel = 0;
                if (ch == 'x') vel = 0.8;
                else if (ch == 'X') vel = 1.0;
                else if (ch == 'o') vel = 0.4;
                else if (ch != '.')
                    cx.fail(where + "/" + it.key(), std::string("unexpected '") + ch + "' (expected x, X, o or .)");
                // With a grid of 0.25, an x in the sixth place has k = 5 and lands on beat 1.25. A
                // "." adds no hit but still moves k on.
                if (vel > 0) out.hits.push_back({k * grid, d, vel});
                ++k;
            }
            // The first line has nothing to be compared with, as `steps` is still 0; it sets the
            // length that the following lines must match.
            if (steps && k != steps)
                cx.fail(where + "/" + it.key(), "all lines of a drum pattern must be equally long");
            steps = k;
        }
        if (!steps) cx.fail(where, "a drum pattern needs at least one line");
        out.length = steps * grid;
        // Hits were gathered drum by drum, so they are put in time order across the whole kit.
        std::sort(out.hits.begin(), out.hits.end(), [](const DrumHit& a, const DrumHit& b) { return a.beat < b.beat; });
    }
    // In 4-beat bars, 8 beats give 2 and pass, while 6 beats give 1.5 and fail. The tolerance
    // absorbs the rounding of triplet grids.
    const double bars = out.length / beatsPerBar;
    if (std::fabs(bars - std::round(bars)) > 1e-6 || bars < 0.5)
        cx.fail(where, "a pattern must last whole bars (it lasts " + std::to_string(out.length) + " beats)");
    return out;
}

// Resolves a bass token to semitones above the chord's root, with the octave marks counted
// separately into `octave`. The chord decides the size of the third, fifth, sixth and seventh, so
// one pattern fits major, minor and altered chords.
int parseDegree(const std::string& tok, const Chord& c, int& octave) {
    std::string t = tok;
    octave = 0;
    // Each ' adds an octave and each , takes one off, so "5''" gives 2 and "5'," gives 0.
    while (!t.empty() && (t.back() == '\'' || t.back() == ',')) {
        octave += t.back() == '\'' ? 1 : -1;
        t.pop_back();
    }
    int m;
    std::string rest;
    // A written pitch is returned shifted down by 1000 so that bassMidi can tell it from a degree:
    // E2 is MIDI note 40 and comes back as -960.
    if (parsePitch(t, m, rest)) return -1000 + m;  // absolute
    const int d = t[0] - '0';
    auto has = [&](int iv) { return std::find(c.intervals.begin(), c.intervals.end(), iv) != c.intervals.end(); };
    switch (d) {
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            // Minor chords give 3, major chords 4 and sus4 chords 5. A chord with none of these,
            // such as a bare fifth, falls back to 4.
            return has(3) ? 3 : has(4) ? 4 : has(5) ? 5 : 4;
        case 4:
            return 5;
        case 5:
            // A diminished chord gives 6 and an augmented one 8, so the bass does not play a plain
            // fifth against the altered one.
            return has(6) ? 6 : has(8) ? 8 : 7;
        case 6:
            return has(8) ? 8 : 9;
        case 7:
            // A major seventh gives 11. The 9 of a dim7 counts as its seventh only together with
            // the flat fifth, 6; in a sixth chord the 9 is a sixth, so degree 7 gives 10 there.
            return has(11) ? 11 : has(9) && has(6) ? 9 : 10;
        default:
            // Degree 8, the octave: parsePattern lets no other digit get this far.
            return 12;
    }
}

}  // namespace

// Turn 1 belongs to the opponent, turn 2 to the player, and 3 and 4 to both. In turn 0, which a
// song may have as its intro, neither side sings.
bool sideMaySing(Side side, int turn) {
    if (turn == 3 || turn == 4) return true;
    return side == Side::Opponent ? turn == 1 : turn == 2;
}

// The position in the table is the lane index used for the bits in `lanes`. The names also serve
// as the JSON keys of /laneClips, so changing one changes the score format.
const char* laneName(int lane) {
    static const char* names[4] = {"left", "down", "up", "right"};
    return lane >= 0 && lane < 4 ? names[lane] : "?";
}

// The last cue at or before the beat wins, and a cue holds from its own tick on. With cues at tick
// 8 (turn 1) and tick 16 (turn 2), tick 12 is in turn 1, tick 16 in turn 2, and anything before 8
// in introTurn. The loop needs the cues in clock order, which readCues enforces.
int Score::turnAt(double beat) const {
    int turn = introTurn;
    for (const auto& c : cues)
        if (tickAt(beat) >= c.tick - kEps) turn = c.turn;
    return turn;
}

namespace {

// The score's JSON; a parse error names its line and column.
json readScoreJson(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, so the parser's byte offset can be
    // counted through the same text.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A problem found by this scan ends the load before the parser sees the text.
    if (const auto p = quorest::json_checks::scan(text))
        throw std::runtime_error(path + ": " + quorest::json_checks::describe(*p));
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // turn the byte offset into a line and column
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') line++, col = 1;
            else col++;
        }
        throw std::runtime_error(path + ":" + std::to_string(line) + ":" + std::to_string(col) +
                                 ": bad JSON: " + e.what());
    } catch (const json::out_of_range& e) {
        throw std::runtime_error(path + ": bad JSON: " + e.what());  // a number beyond a double (1e400)
    }
}

// So many beats in so many ticks of the 0.67 s clock: the turn cues, which
// fall on ticks, then fall on the song's grid.
void readTempo(const Ctx& cx, const json& t, Score& s) {
    cx.allowKeys(t, {"beats", "ticks"}, "/tempo");
    s.tempoBeats = cx.integer(t, "beats", "/tempo", 1, true);
    s.tempoTicks = cx.integer(t, "ticks", "/tempo", 1, true);
    if (s.tempoBeats < 1 || s.tempoBeats > 8) cx.fail("/tempo/beats", "expected 1 to 8");
    if (s.tempoTicks < 1 || s.tempoTicks > 8) cx.fail("/tempo/ticks", "expected 1 to 8");
    // Four beats in three ticks make a beat three quarters of kBeat. Both numbers being in range
    // is not enough: readHeader still checks the resulting beat length.
    s.beatSeconds = kBeat * s.tempoTicks / s.tempoBeats;
}

// Reads the top-level settings that the later readers depend on, above all the level, the beat
// length and the bar length.
void readHeader(const Ctx& cx, const json& j, Score& s) {
    // Lists the keys of the whole score, including those read by other functions, so a new
    // top-level section has to be added here before its reader can see it.
    cx.allowKeys(j,
                 {"title",     "level",   "loop",        "beat",   "tempo",     "beatsPerBar", "startTick", "endTick",
                  "introTurn", "cues",    "chart",       "voices", "laneClips", "sounds",      "mix",       "tracks",
                  "patterns",  "phrases", "arrangement", "lead",   "vocals",    "comment"},
                 "");
    s.title = cx.str(j, "title", "", "", true);
    s.level = cx.integer(j, "level", "", 0);
    s.loop = cx.boolean(j, "loop", "", false);
    s.beatSeconds = cx.num(j, "beat", "", kBeat);
    if (s.level != 0 && j.contains("beat"))
        cx.fail("/beat", "battle songs give their tempo as /tempo, beats in clock ticks");
    // Runs after "beat" has been read and overwrites it, so a given tempo decides. The range check
    // below then covers either source.
    if (j.contains("tempo")) readTempo(cx, j["tempo"], s);
    if (s.beatSeconds < 0.2 || s.beatSeconds > 2)
        cx.fail(j.contains("tempo") ? "/tempo" : "/beat", "expected a beat of 0.2 to 2 seconds");
    s.beatsPerBar = cx.integer(j, "beatsPerBar", "", 4);
    if (s.beatsPerBar < 2 || s.beatsPerBar > 8) cx.fail("/beatsPerBar", "expected 2 to 8");
    if (s.level < 0 || s.level > 3) cx.fail("/level", "expected 1, 2 or 3 (or 0 for a menu loop)");
}

// Needs startTick and endTick to be set already. An empty list is accepted and leaves the whole
// song in introTurn.
void readCues(const Ctx& cx, const json& j, Score& s) {
    if (!j.contains("cues") || !j["cues"].is_array()) cx.fail("/cues", "expected a list of [tick, turn] pairs");
    int last = s.startTick;
    for (size_t i = 0; i < j["cues"].size(); ++i) {
        const auto& c = j["cues"][i];
        const std::string w = "/cues/" + std::to_string(i);
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer())
            cx.fail(w, "expected [tick, turn]");
        Cue cue{c[0].get<int>(), c[1].get<int>()};
        if (cue.turn < 1 || cue.turn > 4) cx.fail(w, "turn must be 1..4");
        // The first cue may sit on startTick itself, hence the test on i. Later ones must come
        // strictly after the one before, so no tick has two turns and turnAt can rely on the
        // order.
        if (cue.tick <= last && i > 0) cx.fail(w, "cues must come in clock order");
        if (cue.tick < s.startTick || cue.tick > s.endTick) cx.fail(w, "cue outside the song");
        last = cue.tick;
        s.cues.push_back(cue);
    }
}

// Heights from which chartJson works out where each arrow starts. Each side has its own start,
// while the rise and the target are shared.
void readChart(const Ctx& cx, const json& j, Score& s) {
    if (!j.contains("chart")) cx.fail("/chart", "missing (battle songs write charts)");
    const auto& ch = j["chart"];
    cx.allowKeys(ch, {"opponentStart", "playerStart", "rise", "target"}, "/chart");
    s.chart.enabled = true;
    s.chart.opponentStart = cx.num(ch, "opponentStart", "/chart", 0, true);
    s.chart.playerStart = cx.num(ch, "playerStart", "/chart", 0, true);
    s.chart.rise = cx.num(ch, "rise", "/chart", 0, true);
    s.chart.target = cx.num(ch, "target", "/chart", 0);
    // chartJson divides by the rise to work back from a written height to its arrival time.
    if (s.chart.rise <= 0) cx.fail("/chart/rise", "must be above 0");
}

// A battle song's span on the clock, its turn cues and its chart.
void readBattle(const Ctx& cx, const json& j, Score& s) {
    // The ticks come first because readCues holds the cues to this span.
    s.startTick = cx.integer(j, "startTick", "", 0, true);
    s.endTick = cx.integer(j, "endTick", "", 0, true);
    if (s.endTick <= s.startTick) cx.fail("/endTick", "must come after startTick");
    s.introTurn = cx.integer(j, "introTurn", "", 0, true);
    if (s.introTurn < 0 || s.introTurn > 4) cx.fail("/introTurn", "expected a turn 0..4");
    readCues(cx, j, s);
    readChart(cx, j, s);
}

// A side without a voice keeps an empty name. That is allowed as long as nothing asks it to sing:
// readTrack, readVocal and readLaneClips each refuse a side whose name is empty.
void readVoices(const Ctx& cx, const json& v, Score& s) {
    cx.allowKeys(v, {"player", "opponent"}, "/voices");
    s.voice[static_cast<int>(Side::Player)] = cx.str(v, "player", "/voices", "");
    s.voice[static_cast<int>(Side::Opponent)] = cx.str(v, "opponent", "/voices", "");
    for (const auto& name : s.voice) {
        if (name.empty()) continue;
        // Looks the name up just to find out whether it exists; rendering looks it up again by
        // name.
        try {
            (void)voiceByName(name);
        } catch (const std::exception& e) {
            cx.fail("/voices", e.what());
        }
    }
}

void readSounds(const Ctx& cx, const json& so, Score& s) {
    cx.allowKeys(so, {"kit", "bass", "pad", "keys", "arp", "lead"}, "/sounds");
    // The current value is passed as the default, so a sound left out keeps the one Score starts
    // with.
    s.kit = cx.str(so, "kit", "/sounds", s.kit);
    s.bassSound = cx.str(so, "bass", "/sounds", s.bassSound);
    s.padSound = cx.str(so, "pad", "/sounds", s.padSound);
    s.keysSound = cx.str(so, "keys", "/sounds", s.keysSound);
    s.arpSound = cx.str(so, "arp", "/sounds", s.arpSound);
    s.leadSound = cx.str(so, "lead", "/sounds", s.leadSound);
    // The checks run after all six names are in, so they cover the defaults as well as the names
    // written in the score.
    try {
        checkPreset("kit", s.kit);
        checkPreset("bass", s.bassSound);
        checkPreset("pad", s.padSound);
        checkPreset("keys", s.keysSound);
        checkPreset("arp", s.arpSound);
        checkPreset("lead", s.leadSound);
    } catch (const std::exception& e) {
        cx.fail("/sounds", e.what());
    }
}

// A level left out keeps Score's default. The part levels are the peaks that levelParts scales
// each part to, so they compare directly with one another whatever the sounds are.
void readMix(const Ctx& cx, const json& m, Score& s) {
    cx.allowKeys(
        m,
        {"drums", "bass", "pad", "keys", "arp", "lead", "reverb", "voice", "voiceReverb", "voiceEcho", "air", "width"},
        "/mix");
    s.mix.drums = cx.num(m, "drums", "/mix", s.mix.drums);
    s.mix.bass = cx.num(m, "bass", "/mix", s.mix.bass);
    s.mix.pad = cx.num(m, "pad", "/mix", s.mix.pad);
    s.mix.keys = cx.num(m, "keys", "/mix", s.mix.keys);
    s.mix.arp = cx.num(m, "arp", "/mix", s.mix.arp);
    s.mix.lead = cx.num(m, "lead", "/mix", s.mix.lead);
    s.mix.reverb = cx.num(m, "reverb", "/mix", s.mix.reverb);
    s.mix.voice = cx.num(m, "voice", "/mix", s.mix.voice);
    s.mix.voiceReverb = cx.num(m, "voiceReverb", "/mix", s.mix.voiceReverb);
    s.mix.voiceEcho = cx.num(m, "voiceEcho", "/mix", s.mix.voiceEcho);
    s.mix.air = cx.num(m, "air", "/mix", s.mix.air);
    if (s.mix.air < 0 || s.mix.air > 15) cx.fail("/mix/air", "expected 0 to 15 dB");
    // A factor on the difference between the sides above 300 Hz: 1 leaves the stereo picture as it
    // was mixed.
    s.mix.width = cx.num(m, "width", "/mix", s.mix.width);
    if (s.mix.width < 1 || s.mix.width > 4) cx.fail("/mix/width", "expected 1 to 4");
}

// Must run after readVoices, since it refuses a sung part whose side has no voice.
TrackPlan readTrack(const Ctx& cx, const json& t, const std::string& w, const Score& s) {
    cx.allowKeys(t, {"file", "parts", "peak"}, w);
    TrackPlan ts;
    ts.file = cx.str(t, "file", w, "", true);
    if (ts.file.empty() || ts.file.find_first_of("/\\.") != std::string::npos)
        cx.fail(w + "/file", "expected a plain sound name without folder or extension");
    ts.peakDb = cx.num(t, "peak", w, -1.5);
    // The level that toPcm scales the track's highest sample to. At the default of -1.5 dB that is
    // about 0.84 of full scale.
    if (ts.peakDb > -1.1 || ts.peakDb < -20) cx.fail(w + "/peak", "expected -20 to -1.1 dBFS");
    if (!t.contains("parts") || !t["parts"].is_array() || t["parts"].empty())
        cx.fail(w + "/parts", "expected a list of music, player, opponent");
    for (const auto& p : t["parts"]) {
        if (!p.is_string() || (p != "music" && p != "player" && p != "opponent"))
            cx.fail(w + "/parts", "expected music, player or opponent");
        ts.parts.push_back(p.get<std::string>());
        // Index 1 is the player and 0 the opponent, the same order as the Side values used to fill
        // `voice`.
        if ((p == "player" && s.voice[1].empty()) || (p == "opponent" && s.voice[0].empty()))
            cx.fail(w + "/parts", "part \"" + p.get<std::string>() + "\" needs a voice in /voices");
    }
    return ts;
}

void readTracks(const Ctx& cx, const json& j, Score& s) {
    if (!j.contains("tracks") || !j["tracks"].is_array() || j["tracks"].empty())
        cx.fail("/tracks", "expected a list of output tracks");
    // The list's order is kept in the result, and the first track is the one whose section levels
    // go into the report.
    for (size_t i = 0; i < j["tracks"].size(); ++i)
        s.tracks.push_back(readTrack(cx, j["tracks"][i], "/tracks/" + std::to_string(i), s));
}

// The named patterns and phrases that the arrangement, lead and vocals place.
struct Library {
    // A reference, so the library must not outlive the Ctx in loadScore.
    const Ctx& cx;
    std::map<std::string, Pattern> patterns;
    // Kept as raw JSON because whether lane letters are allowed depends on where the phrase is
    // placed. The cost is that a phrase is parsed afresh at each placement.
    std::map<std::string, json> phrases;

    // Finds a pattern and makes sure it is of the kind the caller can place, as a drum pattern has
    // no steps and the others have no hits. The reference points into the map, so it holds while
    // the library lives unchanged.
    const Pattern& pattern(const std::string& name, const char* kind, const std::string& where) const {
        auto it = patterns.find(name);
        if (it == patterns.end()) cx.fail(where, "no pattern named \"" + name + "\"");
        if (it->second.kind != kind)
            cx.fail(where, "pattern \"" + name + "\" is a " + it->second.kind + " pattern, expected " + kind);
        return it->second;
    }
    // Returns a copy of its own for each placement, so readPlacedLyrics can replace the lyrics
    // without touching other uses of the phrase.
    Phrase phrase(const std::string& name, const std::string& where, bool lanes) const {
        auto it = phrases.find(name);
        if (it == phrases.end()) cx.fail(where, "no phrase named \"" + name + "\"");
        return parsePhrase(cx, it->second, "/phrases/" + name, lanes);
    }
};

// Patterns are checked here; phrases when placed, as lead lines or sung.
Library readLibrary(const Ctx& cx, const json& j, int beatsPerBar) {
    Library lib{cx, {}, {}};
    if (j.contains("patterns")) {
        if (!j["patterns"].is_object()) cx.fail("/patterns", "expected an object of named patterns");
        for (auto it = j["patterns"].begin(); it != j["patterns"].end(); ++it)
            lib.patterns[it.key()] = parsePattern(cx, it.value(), "/patterns/" + it.key(), beatsPerBar);
    }
    if (j.contains("phrases")) {
        if (!j["phrases"].is_object()) cx.fail("/phrases", "expected an object of named phrases");
        for (auto it = j["phrases"].begin(); it != j["phrases"].end(); ++it) lib.phrases[it.key()] = it.value();
    }
    return lib;
}

// Where a section sits in the song and how loud it plays.
struct Section {
    // The section's JSON path, the prefix for messages about it.
    std::string where;
    // The start in song beats, the length in beats, and a factor on the velocity of whatever the
    // section places.
    double t0, len, vel;
    bool ending;
    double holdLen;  // the final chord rings for the section less one beat, then releases
};

// Checks one section's keys, works out its length in beats and records it in Score::sections for
// the level report. `cursor` is the song beat at which the sections before it end.
Section readSectionHead(const Ctx& cx, const json& sec, size_t si, size_t count, double cursor, Score& s) {
    const std::string w = "/arrangement/" + std::to_string(si);
    cx.allowKeys(sec,
                 {"name", "bars", "beats", "chords", "pad", "keys", "arp", "bass", "drums", "fill", "crash", "end",
                  "velocity", "comment"},
                 w);
    // Equal answers mean that both are given or neither is, and either way the length would be
    // unclear.
    if (sec.contains("bars") == sec.contains("beats")) cx.fail(w, "give either bars or beats");
    const int bars = cx.integer(sec, "bars", w, 0);
    const int beatCount = cx.integer(sec, "beats", w, 0);
    if (sec.contains("bars") && bars < 1) cx.fail(w + "/bars", "expected at least 1");
    if (sec.contains("beats") && beatCount < 1) cx.fail(w + "/beats", "expected at least 1");
    const double len = sec.contains("bars") ? bars * s.beatsPerBar : beatCount;
    const bool ending = cx.boolean(sec, "end", w, false);
    // An ending holds one chord and lets it ring out, so nothing may follow it.
    if (ending && si + 1 != count) cx.fail(w + "/end", "only the last section can be the ending");
    const double vel = cx.num(sec, "velocity", w, 1.0);
    s.sections.push_back({cx.str(sec, "name", w, "section " + std::to_string(si + 1)), cursor, len});
    // An ending of 4 beats holds its chord for 3 and leaves the last for the release. The hold
    // never drops below one beat, even in a one-beat ending.
    return {w, cursor, len, vel, ending, ending ? std::max(1.0, len - 1.0) : 0};
}

// "Am F:2 G:2": chords of a bar each unless given beats; `cycleLen` gets their total.
std::vector<ChordSpan> parseChordCycle(const Ctx& cx, const std::string& text, const std::string& w, int beatsPerBar,
                                       double& cycleLen) {
    // In 4-beat bars "Am F:2 G:2" gives Am at 0 for 4 beats, F at 4 for 2 and G at 6 for 2, with a
    // cycle length of 8.
    std::vector<ChordSpan> cycle;
    double cl = 0;
    for (const auto& tok : splitWords(text)) {
        std::string name = tok;
        double beats = beatsPerBar;
        const size_t colon = tok.find(':');
        if (colon != std::string::npos) {
            name = tok.substr(0, colon);
            // std::stod throws when no number follows the colon; the catch turns that into an
            // error naming the token.
            try {
                beats = std::stod(tok.substr(colon + 1));
            } catch (...) {
                cx.fail(w + "/chords", "\"" + tok + "\": expected chord:beats");
            }
            // Lengths above zero also make sure that placeChords' loop, which advances by the
            // cycle's length, moves on.
            if (beats <= 0) cx.fail(w + "/chords", "\"" + tok + "\": length must be above 0");
        }
        Chord c;
        if (!parseChord(name, c))
            cx.fail(w + "/chords", "\"" + tok + "\": expected a chord such as C, Am, F#m7, Bbmaj7, G/B, Dsus4");
        cycle.push_back({cl, beats, c});
        cl += beats;
    }
    cycleLen = cl;
    return cycle;
}

// The section's chords, its cycle repeated to fill it, or the last chord held
// on; they are added to `spans` and returned.
std::vector<ChordSpan> placeChords(const Ctx& cx, const json& sec, const Section& sc, int beatsPerBar,
                                   std::vector<ChordSpan>& spans) {
    const std::string& w = sc.where;
    std::vector<ChordSpan> local;
    if (sec.contains("chords")) {
        double cl = 0;
        const auto cycle = parseChordCycle(cx, cx.str(sec, "chords", w, ""), w, beatsPerBar, cl);
        // An empty cycle has length 0, and the loop below would never end.
        if (cycle.empty()) cx.fail(w + "/chords", "expected at least one chord");
        if (cl > sc.len + kEps) cx.fail(w + "/chords", "the chords last longer than the section");
        // An 8-beat cycle in a 12-beat section plays once in full, and its second pass stops after
        // 4 beats: chords starting at or past the end are dropped and one that crosses it is
        // shortened.
        for (double at = 0; at < sc.len - kEps; at += cl)
            for (const auto& c : cycle)
                if (at + c.beat < sc.len - kEps)
                    local.push_back({sc.t0 + at + c.beat, std::min(c.len, sc.len - at - c.beat), c.chord});
    } else if (!spans.empty()) {
        // A section without chords takes one span of the last chord for its full length, so its
        // pad is struck once at the start instead of repeating the earlier rhythm.
        local.push_back({sc.t0, sc.len, spans.back().chord});  // hold on
    } else {
        cx.fail(w + "/chords", "the first section needs chords");
    }
    // Sections are placed in order, which keeps `spans` sorted for chordAt. The section's own
    // chords are also returned apart, so placePads does not place the earlier sections' chords
    // again.
    spans.insert(spans.end(), local.begin(), local.end());
    return local;
}

void placePads(const Ctx& cx, const json& sec, const Section& sc, const std::vector<ChordSpan>& local, Score& s) {
    if (!sec.contains("pad")) return;
    // For the pad the value is a level, not a pattern name: its rhythm is the chord changes
    // themselves. The tones are folded into G3 to F#4 (55 to 66).
    const double lvl = cx.num(sec, "pad", sc.where, 0);
    for (const auto& c : local)
        for (int m : voicing(c.chord, 55))
            s.pad.push_back({c.beat, sc.ending ? sc.holdLen : c.len, double(m), lvl * sc.vel});
}

// A pattern's steps repeated through the section, cut at its end; an ending
// section holds the first step instead.
template <class Each>
void placeSteps(const Section& sc, const Pattern& p, Each&& each) {
    // Calls `each` with a step and its absolute song beat. The step's own `at` stays relative to
    // the pattern, so callers must place the note by the second argument.
    const double plen = sc.ending ? 0 : p.length;
    if (sc.ending) {
        if (!p.steps.empty()) each(Step{0, sc.holdLen, p.steps.front().tok, 0}, sc.t0);
        return;
    }
    // Ends because parsePattern refuses patterns shorter than half a bar, so plen is above zero
    // outside an ending.
    for (double at = 0; at < sc.len - kEps; at += plen)
        for (const auto& st : p.steps)
            if (at + st.at < sc.len - kEps) {
                Step cut = st;
                // In a 6-beat section with a 4-beat pattern, the second pass starts at 4. A 2-beat
                // step at 1 would run from 5 to 7 and is cut to min(2, 6 - 4 - 1) = 1 beat.
                cut.len = std::min(st.len, sc.len - at - st.at);
                each(cut, sc.t0 + at + st.at);
            }
}

void placeKeys(const Ctx& cx, const json& sec, const Section& sc, const Library& lib,
               const std::vector<ChordSpan>& spans, Score& s) {
    if (!sec.contains("keys")) return;
    const auto& p = lib.pattern(cx.str(sec, "keys", sc.where, ""), "keys", sc.where + "/keys");
    placeSteps(sc, p, [&](const Step& st, double b) {
        // The chord is taken at the onset, so a step held across a chord change keeps the chord it
        // began with. The pointer needs no null check because placeChords has already covered this
        // section.
        const ChordSpan* c = chordAt(spans, b);
        const double v = st.tok == "X" ? 1.0 : st.tok == "o" ? 0.5 : 0.8;
        for (int m : voicing(c->chord, 55)) s.keys.push_back({b, st.len, double(m), v * sc.vel});
    });
}

// An arpeggio token: a chord-tone index counting up from C4, ' and , shift octaves.
int arpMidi(const std::string& tok, const Chord& chord) {
    // The window starts at C4 (60), so for C major the tones are 60, 64 and 67, whatever inversion
    // that makes for other chords.
    auto tones = voicing(chord, 60);
    int oct = 0;
    std::string t = tok;
    while (!t.empty() && (t.back() == '\'' || t.back() == ',')) {
        oct += t.back() == '\'' ? 1 : -1;
        t.pop_back();
    }
    const int idx = t[0] - '0';
    const int n = static_cast<int>(tones.size());
    // Indexes beyond the chord's tones carry on an octave higher. For C major, index 4 is tones[1]
    // + 12 * 1 = 76, and "4," comes back down to 64.
    return tones[idx % n] + 12 * (idx / n + oct);
}

void placeArp(const Ctx& cx, const json& sec, const Section& sc, const Library& lib,
              const std::vector<ChordSpan>& spans, Score& s) {
    if (!sec.contains("arp")) return;
    const auto& p = lib.pattern(cx.str(sec, "arp", sc.where, ""), "arp", sc.where + "/arp");
    placeSteps(sc, p, [&](const Step& st, double b) {
        const ChordSpan* c = chordAt(spans, b);
        s.arp.push_back({b, st.len, double(arpMidi(st.tok, c->chord)), sc.vel});
    });
}

// A bass token: a degree of the chord or a written pitch, ' and , shift octaves.
int bassMidi(const std::string& tok, const Chord& chord) {
    // Turns a token into a MIDI note in three cases: a written pitch, the chord's bass note, or
    // another degree counted from the root and kept above that bass note.
    int oct = 0;
    const int iv = parseDegree(tok, chord, oct);
    int m;
    if (iv <= -900) {
        // Undoes parseDegree's shift; a written pitch does not follow the chord, though octave
        // marks still move it.
        m = iv + 1000;
    } else {
        // the chord's bass note sits in E1..D#2; other degrees count from the root, above the bass
        const int bassM = 28 + ((chord.bass - 28) % 12 + 12) % 12;
        // Degree 1 plays the note after the slash where there is one, so G/B gets a B and not a G.
        if (iv == 0) {
            m = bassM;
        } else {
            // For F/C the bass note is 36 and the root 29, so degree 3 comes to 33, below the
            // bass; the loop lifts it to 45.
            m = 28 + ((chord.root - 28) % 12 + 12) % 12 + iv;
            while (m <= bassM) m += 12;
            // Degree 8 is the octave of the bass note, not of the root: over F/C it gives 48, a C.
            if (iv == 12) m = bassM + 12;
        }
    }
    return m + 12 * oct;
}

void placeBass(const Ctx& cx, const json& sec, const Section& sc, const Library& lib,
               const std::vector<ChordSpan>& spans, Score& s) {
    if (!sec.contains("bass")) return;
    const auto& p = lib.pattern(cx.str(sec, "bass", sc.where, ""), "bass", sc.where + "/bass");
    placeSteps(sc, p, [&](const Step& st, double b) {
        const ChordSpan* c = chordAt(spans, b);
        s.bass.push_back({b, st.len, double(bassMidi(st.tok, c->chord)), sc.vel});
    });
}

// Accepts one name or a list. An empty list is refused because placeDrums takes the step count
// modulo the number of names.
std::vector<std::string> drumPatternNames(const Ctx& cx, const json& d, const std::string& w) {
    std::vector<std::string> names;
    if (d.is_string()) names.push_back(d.get<std::string>());
    else if (d.is_array()) {
        for (const auto& n : d) {
            if (!n.is_string()) cx.fail(w + "/drums", "expected pattern names");
            names.push_back(n.get<std::string>());
        }
    } else cx.fail(w + "/drums", "expected a pattern name or a list of them");
    if (names.empty()) cx.fail(w + "/drums", "expected at least one pattern");
    return names;
}

// The drum patterns in turn until the fill, which closes the section.
void placeDrums(const Ctx& cx, const json& sec, const Section& sc, const Library& lib, Score& s) {
    if (!sec.contains("drums")) return;
    const std::string& w = sc.where;
    const auto names = drumPatternNames(cx, sec["drums"], w);
    // Relative to the section, like `at` below; sc.t0 is added when a hit is stored. A 4-beat fill
    // in a 16-beat section starts at 12, and without a fill the patterns run to the section's end.
    double fillAt = sc.len;
    const Pattern* fill = nullptr;
    if (sec.contains("fill")) {
        fill = &lib.pattern(cx.str(sec, "fill", w, ""), "drums", w + "/fill");
        if (fill->length > sc.len + kEps) cx.fail(w + "/fill", "the fill is longer than the section");
        fillAt = sc.len - fill->length;
    }
    double at = 0;
    size_t k = 0;
    while (at < fillAt - kEps) {
        // The names take turns, starting over at the end of the list, and each section begins
        // again with the first.
        const auto& p = lib.pattern(names[k % names.size()], "drums", w + "/drums");
        // Hits from the fill's start on are dropped, so a pattern still running there is cut off
        // and the two do not sound together.
        for (const auto& h : p.hits)
            if (at + h.beat < fillAt - kEps) s.drums.push_back({sc.t0 + at + h.beat, h.drum, h.velocity * sc.vel});
        at += p.length;
        ++k;
    }
    if (fill)
        for (const auto& h : fill->hits) s.drums.push_back({sc.t0 + fillAt + h.beat, h.drum, h.velocity * sc.vel});
}

// A crash on the downbeat if asked; an ending section opens with kick and crash.
void placeAccents(const Ctx& cx, const json& sec, const Section& sc, Score& s) {
    // Accents are added on top of whatever the patterns already play on that beat.
    if (cx.boolean(sec, "crash", sc.where, false)) s.drums.push_back({sc.t0, Drum::Crash, 0.8 * sc.vel});
    if (sc.ending) {
        s.drums.push_back({sc.t0, Drum::Kick, sc.vel});
        s.drums.push_back({sc.t0, Drum::Crash, sc.vel});
        s.endHoldBeats = sc.len;
    }
}

// Lays the sections end to end. The chords of a section must be placed before its keys, arp and
// bass, because those look up the chord under each step.
void readArrangement(const Ctx& cx, const json& j, const Library& lib, Score& s) {
    if (!j.contains("arrangement") || !j["arrangement"].is_array() || j["arrangement"].empty())
        cx.fail("/arrangement", "expected a list of sections");
    // Shared by all sections, so one without chords can hold on to the last chord before it.
    std::vector<ChordSpan> spans;
    double cursor = 0;
    const auto& arr = j["arrangement"];
    for (size_t si = 0; si < arr.size(); ++si) {
        const auto& sec = arr[si];
        const Section sc = readSectionHead(cx, sec, si, arr.size(), cursor, s);
        const auto local = placeChords(cx, sec, sc, s.beatsPerBar, spans);
        placePads(cx, sec, sc, local, s);
        placeKeys(cx, sec, sc, lib, spans, s);
        placeArp(cx, sec, sc, lib, spans, s);
        placeBass(cx, sec, sc, lib, spans, s);
        placeDrums(cx, sec, sc, lib, s);
        placeAccents(cx, sec, sc, s);
        cursor += sc.len;
    }
    // The arrangement alone sets the song's length in beats, which a loop is folded to; lead and
    // vocals placed later do not extend it.
    s.musicBeats = cursor;
}

void readLead(const Ctx& cx, const json& lead, const Library& lib, Score& s) {
    if (!lead.is_array()) cx.fail("/lead", "expected a list of placed phrases");
    for (size_t i = 0; i < lead.size(); ++i) {
        const auto& pl = lead[i];
        const std::string w = "/lead/" + std::to_string(i);
        cx.allowKeys(pl, {"at", "phrase", "transpose", "velocity"}, w);
        // Counted in beats from the start of the song, not of a section.
        const double at = cx.num(pl, "at", w, 0, true);
        const int tr = cx.integer(pl, "transpose", w, 0);
        const double vel = cx.num(pl, "velocity", w, 1.0);
        // The last argument refuses lane letters, which mean nothing in a line that makes no chart
        // notes.
        Phrase ph = lib.phrase(cx.str(pl, "phrase", w, "", true), w + "/phrase", false);
        for (const auto& n : ph.notes) s.lead.push_back({at + n.at, n.len, double(n.midi + tr), vel});
    }
}

void readLaneClip(const Ctx& cx, const json& lc, int l, Score& s) {
    const std::string w = std::string("/laneClips/") + laneName(l);
    if (!lc.contains(laneName(l))) cx.fail(w, "missing");
    const auto& o = lc[laneName(l)];
    cx.allowKeys(o, {"pitch", "syllable", "then"}, w);
    std::string rest;
    // The pitch must fill the whole text: "C5l" is refused, since the lane comes from the key and
    // not from a letter.
    if (!parsePitch(cx.str(o, "pitch", w, "", true), s.laneClips.midi[l], rest) || !rest.empty())
        cx.fail(w + "/pitch", "expected a pitch such as C5");
    // Without "then" the entry keeps Score's default. renderLaneClip reads a value of 0 or more as
    // a second pitch to glide to halfway through the clip.
    if (o.contains("then")) {
        int m = 0;
        if (!parsePitch(cx.str(o, "then", w, "", true), m, rest) || !rest.empty())
            cx.fail(w + "/then", "expected a pitch such as C5");
        s.laneClips.then[l] = m;
    }
    s.laneClips.syllable[l] = cx.str(o, "syllable", w, "la");
    try {
        checkSyllable(s.laneClips.syllable[l]);
    } catch (const std::exception& e) {
        cx.fail(w + "/syllable", e.what());
    }
}

// The level-1 singer sings one recorded clip per lane.
void readLaneClips(const Ctx& cx, const json& lc, Score& s) {
    cx.allowKeys(lc, {"prefix", "left", "down", "up", "right", "leadIn", "length"}, "/laneClips");
    // Besides asking for the clips, this makes readVocal hold the opponent's notes to the four
    // lane pitches, so lane clips have to be read before the vocals.
    s.laneClips.enabled = true;
    s.laneClips.prefix = cx.str(lc, "prefix", "/laneClips", "", true);
    s.laneClips.leadIn = cx.num(lc, "leadIn", "/laneClips", 0.135);
    s.laneClips.length = cx.num(lc, "length", "/laneClips", 0.4);
    for (int l = 0; l < 4; ++l) readLaneClip(cx, lc, l, s);
    // Index 0 is the opponent, the voice renderLaneClip sings with.
    if (s.voice[0].empty()) cx.fail("/laneClips", "needs an opponent voice in /voices");
}

// Lyrics given where a phrase is placed replace the phrase's own.
void readPlacedLyrics(const Ctx& cx, const json& pl, const std::string& w, Phrase& ph) {
    if (!pl.contains("lyrics")) return;
    // Replaces the whole list, so the phrase's own lyrics are not used to fill up a shorter one;
    // readVocal starts over from the first syllable instead.
    ph.lyrics = splitWords(cx.str(pl, "lyrics", w, ""));
    for (const auto& syl : ph.lyrics) {
        try {
            checkSyllable(syl);
        } catch (const std::exception& e) {
            cx.fail(w + "/lyrics", e.what());
        }
    }
}

// A lane-clip singer sings only her four lane pitches, each in its own lane.
void fitLaneClip(const Ctx& cx, const Score& s, VoiceNote& v) {
    // The lane is found from the pitch after transposing, so a transposed phrase must still land
    // on the four pitches.
    int lane = -1;
    for (int l = 0; l < 4; ++l)
        if (s.laneClips.midi[l] == v.midi) lane = l;
    if (lane < 0) cx.fail(v.origin, "this singer only sings her four lane pitches");
    // The written mask has to equal this one lane exactly, so a note written in two lanes is
    // refused as well.
    if (v.lanes && v.lanes != (1 << lane))
        cx.fail(v.origin, std::string("the pitch belongs to the ") + laneName(lane) + " lane");
    v.lanes = 1 << lane;
    // The clip's syllable replaces whatever the lyrics or the voice's list gave, since the lane's
    // sound is fixed.
    v.syllable = s.laneClips.syllable[lane];
}

// One placed phrase of a side's singing; `sung` counts each side's notes so
// far, to pick the voice's own syllables in turn when no lyrics are given.
void readVocal(const Ctx& cx, const json& pl, const std::string& w, const Library& lib, std::array<size_t, 2>& sung,
               Score& s) {
    // Places one phrase as sung notes at song beats, moving pitches but not written lanes when it
    // transposes. The notes are appended in reading order; readVocals sorts them afterwards.
    cx.allowKeys(pl, {"side", "at", "phrase", "transpose", "lyrics", "velocity"}, w);
    const std::string side = cx.str(pl, "side", w, "", true);
    if (side != "player" && side != "opponent") cx.fail(w + "/side", "expected player or opponent");
    const Side sd = side == "player" ? Side::Player : Side::Opponent;
    if (s.voice[static_cast<int>(sd)].empty()) cx.fail(w + "/side", "no voice for this side in /voices");
    const double at = cx.num(pl, "at", w, 0, true);
    const int tr = cx.integer(pl, "transpose", w, 0);
    const double vvel = cx.num(pl, "velocity", w, 1.0);
    if (vvel <= 0 || vvel > 1) cx.fail(w + "/velocity", "expected above 0, up to 1");
    const std::string name = cx.str(pl, "phrase", w, "", true);
    Phrase ph = lib.phrase(name, w + "/phrase", true);
    readPlacedLyrics(cx, pl, w, ph);
    const VoiceProfile prof = voiceByName(s.voice[static_cast<int>(sd)]);
    for (size_t k = 0; k < ph.notes.size(); ++k) {
        const auto& n = ph.notes[k];
        VoiceNote v;
        v.beat = at + n.at;
        v.length = n.len;
        v.midi = n.midi + tr;
        // Can only be checked after transposing, so the message names both the phrase's token and
        // the note it became.
        if (v.midi < 0 || v.midi > 127)
            cx.fail(w + "/transpose", "phrase \"" + name + "\" token " + std::to_string(n.index) +
                                          " transposed to MIDI note " + std::to_string(v.midi) + ", outside 0 to 127");
        v.velocity = vvel;
        v.lanes = n.lanes;
        v.side = sd;
        // Kept with the note so that checkNotes, which runs long after reading, can still point at
        // the placement and the token.
        v.origin = w + " (phrase \"" + name + "\", token " + std::to_string(n.index) + ")";
        auto& pool = ph.lyrics.empty() ? prof.syllables : ph.lyrics;
        // Lyrics start afresh with each placed phrase, while the voice's own syllables go on
        // across phrases. With three of them, a 4-note phrase sings 0, 1, 2, 0 and the next phrase
        // begins at 1.
        v.syllable = ph.lyrics.empty() ? pool[(sung[static_cast<int>(sd)]) % pool.size()] : pool[k % pool.size()];
        // Notes sung to lyrics are counted too, so the voice's own list moves on past them.
        ++sung[static_cast<int>(sd)];
        if (sd == Side::Opponent && s.laneClips.enabled) fitLaneClip(cx, s, v);
        s.voices.push_back(v);
    }
}

// The sung notes of both sides, in time order, the opponent first at a tie.
void readVocals(const Ctx& cx, const json& j, const Library& lib, Score& s) {
    if (j.contains("vocals")) {
        const auto& vocals = j["vocals"];
        if (!vocals.is_array()) cx.fail("/vocals", "expected a list of placed phrases");
        if (s.level == 0) cx.fail("/vocals", "menu loops have no sung parts");
        std::array<size_t, 2> sung{0, 0};
        for (size_t i = 0; i < vocals.size(); ++i)
            readVocal(cx, vocals[i], "/vocals/" + std::to_string(i), lib, sung, s);
    }
    // assignSideLanes, checkNotes and renderVoice compare each note with the one before it on the
    // same side, which makes sense only in time order. The stable sort keeps notes of one side on
    // the same beat in the order they were placed.
    std::stable_sort(s.voices.begin(), s.voices.end(), [](const VoiceNote& a, const VoiceNote& b) {
        if (a.beat != b.beat) return a.beat < b.beat;
        return a.side < b.side;
    });
}

// Lanes to try for a note written without one, following the melody's contour.
std::array<int, 4> laneOrder(const VoiceNote& v, const VoiceNote* prev, int prevLane) {
    // Returns all four lanes, best first, from the step in semitones since the previous note:
    // larger rises lean right, small rises up, small falls down and larger falls left. The later
    // entries are there for when the better lanes are too recently used.
    const int d = prev ? v.midi - prev->midi : 0;
    // With no lane before it (the first note, or one that found no lane), a
    // note's pitch picks its lane.
    if (!prev || (d == 0 && prevLane < 0)) return {v.midi % 4, (v.midi + 1) % 4, (v.midi + 2) % 4, (v.midi + 3) % 4};
    if (d > 2) return {kRight, kUp, kLeft, kDown};
    if (d > 0) return {kUp, kRight, kDown, kLeft};
    // A repeated pitch stays in its lane. The bit flips then reach the other three without
    // repeats: from down (1) the order is 1, 2, 0, 3. prevLane cannot be negative here, as the
    // line above has dealt with that.
    if (d == 0) return {prevLane, prevLane ^ 3, prevLane ^ 1, prevLane ^ 2};
    if (d >= -2) return {kDown, kLeft, kUp, kRight};
    return {kLeft, kDown, kRight, kUp};
}

// Times of the lanes a side's notes were written in, so a chosen lane keeps clear of them too.
std::array<std::vector<double>, 4> writtenLaneTimes(const Score& s, int sd) {
    // Has to be collected before any lane is assigned, as it cannot tell a chosen lane from a
    // written one.
    std::array<std::vector<double>, 4> written;
    for (const auto& v : s.voices)
        if (static_cast<int>(v.side) == sd)
            for (int l = 0; l < 4; ++l)
                if (v.lanes & (1 << l)) written[l].push_back(s.seconds(v.beat));
    return written;
}

// Gives each of a side's notes written without lanes the first lane of its
// contour order that is free behind it and ahead of it.
void assignSideLanes(Score& s, int sd) {
    // Works forward through the side's notes. Looking back at `lastAt` covers written and chosen
    // lanes alike, and looking ahead covers the written ones, so a choice does not crowd a lane
    // the score has fixed.
    const auto written = writtenLaneTimes(s, sd);
    auto clearAhead = [&](int l, double t) {
        // Notes at or before t are passed over here; `lastAt` takes care of those already visited.
        for (double w : written[l])
            if (w > t + 1e-9 && w - t < kMinLaneGap + 1e-6) return false;
        return true;
    };
    // Far enough in the past that the first note finds every lane free behind it.
    std::array<double, 4> lastAt{-1e9, -1e9, -1e9, -1e9};
    const VoiceNote* prev = nullptr;
    int prevLane = -1;
    for (auto& v : s.voices) {
        if (static_cast<int>(v.side) != sd) continue;
        const double t = s.seconds(v.beat);
        // Written lanes are left alone. If no lane is free the mask stays 0, and checkNotes
        // reports the note. The gap asked for here is a hair wider than the one checkNotes
        // demands, so rounding cannot make a chosen lane fail there.
        if (!v.lanes)
            for (int l : laneOrder(v, prev, prevLane))
                if (t - lastAt[l] >= kMinLaneGap + 1e-6 && clearAhead(l, t)) {
                    v.lanes = 1 << l;
                    break;
                }
        // Done for written notes too, so they steer the contour and block their lanes. For a note
        // in several lanes, the highest index becomes prevLane.
        for (int l = 0; l < 4; ++l)
            if (v.lanes & (1 << l)) {
                lastAt[l] = t;
                prevLane = l;
            }
        // Moves on even when the note found no lane, so the next interval is still measured from
        // the melody's last note. The pointer stays good because the loop changes the notes but
        // does not add any.
        prev = &v;
    }
}

}  // namespace

// Reads a whole score and throws std::runtime_error on the first fault. The order matters: the
// header sets the beat and bar lengths, voices come before the tracks, lane clips and vocals that
// need them, lane clips before vocals, and free lanes are chosen last, once all sung notes are
// sorted. The timing rules are not checked here; renderSong calls checkNotes for them.
Score loadScore(const std::string& path) {
    Ctx cx{path};
    const json j = readScoreJson(path);
    Score s;
    s.path = path;
    readHeader(cx, j, s);
    if (s.level > 0) readBattle(cx, j, s);
    if (j.contains("voices")) readVoices(cx, j["voices"], s);
    if (j.contains("sounds")) readSounds(cx, j["sounds"], s);
    if (j.contains("mix")) readMix(cx, j["mix"], s);
    readTracks(cx, j, s);
    const Library lib = readLibrary(cx, j, s.beatsPerBar);
    readArrangement(cx, j, lib, s);
    if (j.contains("lead")) readLead(cx, j["lead"], lib, s);
    if (j.contains("laneClips")) readLaneClips(cx, j["laneClips"], s);
    readVocals(cx, j, lib, s);
    for (int sd = 0; sd < 2; ++sd) assignSideLanes(s, sd);
    return s;
}

// Throws on the first note that breaks a rule of the charts. renderSong calls it twice for battle
// songs: with the available time before rendering, so faults show up early, and with the real
// length of the music afterwards.
void checkNotes(const Score& s, double musicSeconds) {
    const double limit = s.availableSeconds();
    if (s.level > 0 && musicSeconds > limit + 1e-9) {
        std::ostringstream m;
        m << "the music lasts " << musicSeconds << " s but must end by the end tick, " << limit << " s after the start";
        fail(s.path, "/arrangement", m.str());
    }
    // The latest note per side and lane, and per side alone. Both start as null, so a first note
    // skips the comparisons.
    std::array<std::array<const VoiceNote*, 4>, 2> last{};
    std::array<const VoiceNote*, 2> prev{};
    for (const auto& v : s.voices) {
        const double t = s.seconds(v.beat);
        const int sd = static_cast<int>(v.side);
        const char* side = v.side == Side::Player ? "player" : "opponent";
        if (!v.lanes) fail(s.path, v.origin, "no lane left free for this note (four notes within 0.3 s)");
        if (t < kFirstNoteAt) fail(s.path, v.origin, "notes may not come before 0.5 s into the song");
        // The half window after the note must fit in the music too, not just the note's onset.
        if (t + kHalfWindow > musicSeconds) fail(s.path, v.origin, "the note comes after the music has ended");
        const int turn = s.turnAt(v.beat);
        if (!sideMaySing(v.side, turn)) {
            std::ostringstream m;
            m << "a " << side << " note at beat " << v.beat << " (tick " << s.tickAt(v.beat) << ") falls in turn "
              << turn << ", where the " << side << " does not sing";
            fail(s.path, v.origin, m.str());
        }
        // Compares with the same side's previous note only, so the two sides may sing at once. A
        // note may begin exactly where the last one ends.
        if (prev[sd] && v.beat < prev[sd]->beat + prev[sd]->length - 1e-9) {
            std::ostringstream m;
            m << "overlaps the " << side << "'s previous note " << prev[sd]->origin
              << "; one voice sings one note at a time";
            fail(s.path, v.origin, m.str());
        }
        // The rules on chords bind the player alone; an opponent note may take several lanes.
        if (v.side == Side::Player) {
            // one finger at a time: no two lanes at once, nor within a chord's gap
            if (v.lanes & (v.lanes - 1))
                fail(s.path, v.origin, "a player note in two lanes at once is a chord, which one finger cannot play");
            // Two close notes in the same lane pass here and are left to the lane gap check below.
            if (prev[sd] && t - s.seconds(prev[sd]->beat) < kChordGap - 1e-9 && prev[sd]->lanes != v.lanes) {
                std::ostringstream m;
                m << "only " << t - s.seconds(prev[sd]->beat) << " s after the player's note " << prev[sd]->origin
                  << " in another lane: a chord, which one finger cannot play (keep " << kChordGap << " s)";
                fail(s.path, v.origin, m.str());
            }
        }
        prev[sd] = &v;
        // Applies to both sides, lane by lane: a note in two lanes is compared with the last note
        // of each.
        for (int l = 0; l < 4; ++l) {
            if (!(v.lanes & (1 << l))) continue;
            if (const VoiceNote* p = last[sd][l]) {
                const double gap = t - s.seconds(p->beat);
                if (gap < kMinLaneGap - 1e-9) {
                    std::ostringstream m;
                    m << "only " << gap << " s after the previous " << side << " note in the " << laneName(l)
                      << " lane (" << p->origin << "); notes of one lane must be at least 0.3 s apart";
                    fail(s.path, v.origin, m.str());
                }
            }
            last[sd][l] = &v;
        }
    }
}

}  // namespace songgen

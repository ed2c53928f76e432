// Generated sounds and note charts: songgen is deterministic, every sound the
// content table names is there and healthy, the songs fit their clock window,
// and the charts land on their beats inside the right turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "tests/support/paths.h"
#include "tools/songgen/analyse.h"
#include "tools/songgen/wav_io.h"

namespace fs = std::filesystem;
using quorest::test::binaryDir;
using quorest::test::contentDir;
using quorest::test::generatedDir;

namespace {

// Seconds in one clock tick. The level timeline counts ticks while charts and sounds count seconds
// from the song's start, so the two are compared only through this value: in a level with
// startTick 12, a note at 6.7 s falls on tick 12 + 10 = 22.
constexpr double kTick = 0.67;

// The sounds table of docs/content-names.md.
const std::vector<std::string> kSounds = {"Audio_3",
                                          "Audio_2",
                                          "Audio_1",
                                          "Audio_GO",
                                          "HUONGDAN",
                                          "vs_voice_1",
                                          "Pendulo",
                                          "Pendulo_Vocal",
                                          "Level3_Music",
                                          "Level3_MusicVocal_1",
                                          "Level3_MusicVocal_2",
                                          "Lirabel_Vocal_L",
                                          "Lirabel_Vocal_R",
                                          "Lirabel_Vocal_U",
                                          "Lirabel_Vocal_D",
                                          "MissVoice",
                                          "StarSound",
                                          "Thua_Sound",
                                          "Thua_Sound_1",
                                          "Skarnoth_Speak",
                                          "title_music",
                                          "title_start",
                                          "menu_music",
                                          "menu_list_music",
                                          "confirm",
                                          "blip_up",
                                          "blip_down",
                                          "difficulty_tick",
                                          "results_open",
                                          "score_tick",
                                          "results_music",
                                          "defeat_sting",
                                          "battle_wait_music",
                                          "battle_wait_music_2",
                                          "battle_wait_music_3"};

// What the battle knows of each level, read from content/levels.json: the
// charts and sounds songgen writes from the scores must fit it.
struct Level {
    int number;
    double beat;      // seconds: each song its own tempo, a ratio of the clock tick
    int playerNotes;  // the accuracy rule's divisor: accuracy reads as the share of notes hit
    int startTick, endTick;
    double opponentStart, playerStart, rise;
    int introTurn;                          // the turn before the first cue
    // Must be in ascending tick order, since turnAt lets the last matching entry win.
    std::vector<std::pair<int, int>> cues;  // tick, turn
    std::vector<std::string> tracks;        // music first
    std::string playerVoice;                // the track a miss silences
    bool voiceAlone;                        // it holds the player's voice only
};

std::vector<Level> readLevels() {
    std::ifstream in(contentDir() + "/levels.json");
    EXPECT_TRUE(in.good()) << "levels.json";
    const auto doc = nlohmann::json::parse(in);
    std::vector<Level> out;
    for (const auto& j : doc.at("levels")) {
        Level lv;
        lv.number = static_cast<int>(out.size()) + 1;
        const auto& tl = j.at("timeline");
        lv.startTick = tl.at("startTick");
        lv.endTick = tl.at("endTick");
        for (const auto& c : tl.at("cues")) lv.cues.emplace_back(c.at(0), c.at(1));
        const auto& car = j.at("carriers");
        lv.opponentStart = car.at("opponentStart");
        lv.playerStart = car.at("playerStart");
        lv.rise = car.at("rise");
        lv.playerNotes = j.at("accuracyDivisor");
        // the song's tempo, so many beats in so many clock ticks (a tick a beat when not given)
        std::ifstream score(contentDir() + "/songs/level" + std::to_string(lv.number) + ".json");
        const auto s = nlohmann::json::parse(score);
        lv.beat = s.contains("tempo")
                      ? kTick * s["tempo"].at("ticks").get<double>() / s["tempo"].at("beats").get<double>()
                      : kTick;
        const auto& play = j.at("play");
        // Before the first cue the camera's intro sets the turn; where it sets
        // none (the tutorial's warm-up) the player sings.
        lv.introTurn = play.at("intro").at("turn");
        if (lv.introTurn == 0) lv.introTurn = 2;
        const auto& song = j.at("song");
        // A clip is a song clip's name or a path "sounds/NAME.wav": the sound NAME.
        auto soundOf = [](std::string clip) {
            if (clip.rfind("sounds/", 0) == 0 && clip.size() > 11 && clip.substr(clip.size() - 4) == ".wav")
                clip = clip.substr(7, clip.size() - 11);
            return clip;
        };
        for (const char* key : {"music", "body", "djtable"})
            if (!song.at(key).get<std::string>().empty()) lv.tracks.push_back(soundOf(song.at(key)));
        lv.playerVoice = soundOf(song.at(play.at("playerVoice") == "djtable" ? "djtable" : "body"));
        // A track that keeps sounding in the centre turns carries both voices.
        lv.voiceAlone = !play.at("voiceKeptInCentre").get<bool>();
        out.push_back(lv);
    }
    return out;
}

// The table is read on the first call, inside a running test, so a failed expectation or a parse
// error is reported there and not during static initialisation. If reading throws, the next call
// tries again.
const std::vector<Level>& levels() {
    static const std::vector<Level> table = readLevels();
    return table;
}

// The turn in force t seconds into the song. With startTick 12, introTurn 2 and cues {14, 1} and
// {20, 2}, t = 2.68 gives tick 16 and so turn 1.
int turnAt(const Level& lv, double t) {
    const double tick = lv.startTick + t / kTick;
    int turn = lv.introTurn;
    // There is no early exit: each cue already reached overrides the one before it. The 1e-6 lets
    // a note exactly on a cue count as inside the new turn even when the division lands a hair
    // below the whole tick.
    for (const auto& [cueTick, cueTurn] : lv.cues)
        if (tick >= cueTick - 1e-6) turn = cueTurn;
    return turn;
}

// Turns 3 and 4 admit both sides; otherwise turn 1 belongs to the opponent and turn 2 to the
// player.
bool maySing(bool player, int turn) { return turn == 3 || turn == 4 || turn == (player ? 2 : 1); }

// Each generated file is read once per test run.
const songgen::WavData& readSound(const std::string& dir, const std::string& name) {
    // A std::map keeps its elements in place when others are added, so a test may hold one sound's
    // reference while it reads more. There is no lock, so calls must not overlap between threads.
    static std::map<std::string, songgen::WavData> cache;
    const std::string path = dir + "/sounds/" + name + ".wav";
    auto it = cache.find(path);
    if (it == cache.end()) {
        songgen::WavData w;
        std::string err;
        // This does not stop the caller: after a failed read, w is cached as it stands, and later
        // reads of the same path return it without reporting the error again.
        EXPECT_TRUE(songgen::readWavFile(path, w, err)) << err;
        it = cache.emplace(path, std::move(w)).first;
    }
    return it->second;
}

// The side is part of the file name, "player" or "opponent": level 2 and "player" read
// charts/level2_player.json.
nlohmann::json readChart(int level, const char* side) {
    const std::string path = generatedDir() + "/charts/level" + std::to_string(level) + "_" + side + ".json";
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return nlohmann::json::parse(in);
}

struct Note {
    std::string tag;
    // Two accounts of the same note: y is its place on the carrier, t its arrival in seconds of
    // song time. The chart test checks that they agree.
    double y, t;
};

// Keeps the order of the file, which the lane spacing check depends on.
std::vector<Note> notesOf(const nlohmann::json& chart) {
    std::vector<Note> out;
    for (const auto& n : chart.at("notes")) out.push_back({n.at("tag"), n.at("y"), n.at("t")});
    return out;
}

// file_size throws when the file is missing, so an absent file cannot pass as an empty one.
std::vector<char> bytesOf(const fs::path& p) {
    std::vector<char> out(static_cast<size_t>(fs::file_size(p)));
    std::ifstream in(p, std::ios::binary);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    return out;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    const auto x = bytesOf(a), y = bytesOf(b);
    // Sizes are compared first, so memcmp never runs past the end of the shorter buffer.
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0;
}

double peakOf(const songgen::WavData& w) {
    int p = 0;
    // Widened to int before abs, because the lowest 16-bit sample, -32768, has no positive
    // counterpart in 16 bits. It then counts as a peak of exactly 1.0.
    for (auto s : w.samples) p = std::max(p, std::abs(int(s)));
    return p / 32768.0;
}

// RMS of all channels between two times in seconds.
double rmsBetween(const songgen::WavData& w, double from, double to) {
    const size_t ch = static_cast<size_t>(std::max(1, w.channels));
    // Whole frames are counted first and then multiplied by the channels, so a window starts on a
    // frame's first channel: 0.5 s of 48 kHz stereo starts at sample 48000. A negative start is
    // raised to 0, since converting it to size_t would be undefined.
    const size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate) * ch;
    // A window that runs past the end is cut to the samples there are, and the mean is taken over
    // those alone.
    const size_t b = std::min(w.samples.size(), static_cast<size_t>(to * w.rate) * ch);
    double e = 0;
    for (size_t i = a; i < b; ++i) e += double(w.samples[i]) * w.samples[i];
    // Testing b > a first covers windows that are empty or start after the sound ends. They give 0
    // instead of a division by zero or a wrapped unsigned difference.
    return b > a ? std::sqrt(e / double(b - a)) / 32768.0 : 0.0;
}

}  // namespace

TEST(Songgen, TwoRunsWriteTheSameBytes) {
    const std::string tool = binaryDir() + "/tools/songgen/songgen";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const std::string a = quorest::test::tempDir("songgen-a"), b = quorest::test::tempDir("songgen-b");
    // The shell opens log.txt before songgen starts, so the output directory must already exist.
    // The log lies among the generated files, which is why both listings below leave it out.
    auto run = [&](const std::string& out) {
        const std::string cmd = "\"" + tool + "\" --scores \"" + contentDir() + "/songs\" --out \"" + out + "\" > \"" +
                                out + "/log.txt\" 2>&1";
        return std::system(cmd.c_str());
    };
    // Both runs go at once, each in its own directory. A future from std::async waits in its
    // destructor, so if the first assertion returns early the second run still finishes before the
    // strings and the lambda go away.
    auto ra = std::async(std::launch::async, run, a), rb = std::async(std::launch::async, run, b);
    ASSERT_EQ(ra.get(), 0) << "see " << a << "/log.txt";
    ASSERT_EQ(rb.get(), 0) << "see " << b << "/log.txt";
    std::set<std::string> files;
    // Paths are made relative to each run's own directory; otherwise the two sets could never be
    // equal.
    for (const auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file() && e.path().filename() != "log.txt") files.insert(fs::relative(e.path(), a).string());
    std::set<std::string> filesB;
    for (const auto& e : fs::recursive_directory_iterator(b))
        if (e.is_regular_file() && e.path().filename() != "log.txt") filesB.insert(fs::relative(e.path(), b).string());
    EXPECT_EQ(files, filesB);
    // The sounds of the table and of every level's song, and two charts a level.
    std::set<std::string> expected;
    // A sound named both here and by a level's song counts once, as this is a set.
    for (const auto& name : kSounds) expected.insert("sounds/" + name + ".wav");
    for (const auto& lv : levels()) {
        for (const auto& track : lv.tracks) expected.insert("sounds/" + track + ".wav");
        for (const char* side : {"opponent", "player"})
            expected.insert("charts/level" + std::to_string(lv.number) + "_" + side + ".json");
    }
    // Equality works both ways: a missing file fails, and so does an extra one. A new generated
    // sound therefore has to be added to kSounds or used by a level.
    EXPECT_EQ(files, expected);
    for (const auto& f : files) EXPECT_TRUE(sameBytes(fs::path(a) / f, fs::path(b) / f)) << f << " differs";
    fs::remove_all(a);
    fs::remove_all(b);
}

// Runs songgen on one altered copy of the level-1 score; returns its exit code and output.
std::pair<int, std::string> runOnAlteredScore(const std::function<void(nlohmann::json&)>& alter) {
    std::ifstream in(contentDir() + "/songs/level1.json");
    nlohmann::json score = nlohmann::json::parse(in);
    alter(score);
    const std::string dir = quorest::test::tempDir("songgen-bad");
    fs::create_directories(dir + "/songs");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // score before songgen opens it.
    std::ofstream(dir + "/songs/level1.json") << score.dump(1);
    const std::string cmd = "\"" + binaryDir() + "/tools/songgen/songgen\" --partial --scores \"" + dir +
                            "/songs\" --out \"" + dir + "/out\" > \"" + dir + "/log.txt\" 2>&1";
    // This is the raw status from std::system, where on Linux an exit code of 1 reads as 256.
    // Compare it with 0 only.
    const int rc = std::system(cmd.c_str());
    std::ifstream log(dir + "/log.txt");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. The log must be read before the directory is removed.
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return {rc, text};
}

// A game maps its sound files: a new build of the songs must leave a mapped
// file's old bytes in place (new file renamed over it), never truncate it.
TEST(Songgen, RewritingASoundLeavesAMappedCopyWhole) {
    const std::string file = quorest::test::tempDir("songgen-map") + "/tone.wav";
    std::string error;
    // 48000 samples are 96000 bytes, many memory pages, so the mapping's last page lies far beyond
    // the ten-sample file written later.
    ASSERT_TRUE(songgen::writeWavFile(file, std::vector<std::int16_t>(48000, 1000), 48000, 1, error)) << error;
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const size_t size = static_cast<size_t>(fs::file_size(file));
    // The mapping stays valid after the descriptor is closed and keeps referring to the file
    // opened here, even once its name points to another one.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_TRUE(songgen::writeWavFile(file, std::vector<std::int16_t>(10, -5), 48000, 1, error)) << error;
    // Reading the last mapped page would raise SIGBUS had the file been cut.
    const auto* bytes = static_cast<const unsigned char*>(map);
    std::int16_t last = 0;
    // The last two bytes of the file are its last sample. memcpy reads them without assuming any
    // alignment.
    std::memcpy(&last, bytes + size - 2, 2);
    EXPECT_EQ(last, 1000);
    ::munmap(map, size);
    songgen::WavData now;
    ASSERT_TRUE(songgen::readWavFile(file, now, error)) << error;
    EXPECT_EQ(now.samples.size(), 10u);
    // The temporary file must have been renamed, not copied and left behind.
    EXPECT_FALSE(fs::exists(file + ".part"));
}

TEST(Songgen, RefusesScoresThatBreakTheTimelineNamingThePlace) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> alter;
        std::vector<const char*> message;
    };
    const std::vector<Case> cases = {
        {"a player note in the opponent's turn",
         [](nlohmann::json& j) {
             j["vocals"].push_back({{"side", "player"}, {"at", 15}, {"phrase", "p1"}});
         },
         {"level1.json", "/vocals/", "turn 1", "does not sing"}},
        {"two notes of one lane 0.17 s apart",
         [](nlohmann::json& j) {
             j["phrases"]["twice"] = {{"grid", 0.25}, {"notes", "C4l C4l"}};
             j["vocals"].push_back({{"side", "player"}, {"at", 12}, {"phrase", "twice"}});
         },
         {"level1.json", "\"twice\"", "left lane", "0.3 s apart"}},
        {"music past the end tick",
         [](nlohmann::json& j) {
             auto& a = j["arrangement"];
             a.insert(a.end() - 1, nlohmann::json::object({{"bars", 3}, {"chords", "F"}, {"pad", 0.5}}));
         },
         {"level1.json", "/arrangement", "must end by the end tick"}},
        {"a player chord",
         [](nlohmann::json& j) {
             j["phrases"]["both"] = {{"grid", 0.5}, {"notes", "C4lr"}};
             j["vocals"].push_back({{"side", "player"}, {"at", 12}, {"phrase", "both"}});
         },
         {"level1.json", "\"both\"", "chord", "one finger"}},
        {"two player notes in two lanes 0.08 s apart",
         [](nlohmann::json& j) {
             j["phrases"]["flam"] = {{"grid", 0.125}, {"notes", "C4l D4r"}};
             j["vocals"].push_back({{"side", "player"}, {"at", 12}, {"phrase", "flam"}});
         },
         {"level1.json", "\"flam\"", "chord", "0.1 s"}},
        {"a tempo out of range",
         [](nlohmann::json& j) {
             j["tempo"] = {{"beats", 9}, {"ticks", 2}};
         },
         {"level1.json", "/tempo/beats", "expected 1 to 8"}},
        {"a sung note transposed below MIDI note 0",
         [](nlohmann::json& j) {
             j["vocals"].push_back({{"side", "player"}, {"at", 12}, {"phrase", "p1"}, {"transpose", -126}});
         },
         {"level1.json", "/transpose", "outside 0 to 127"}},
        {"a token that is no pitch",
         [](nlohmann::json& j) { j["phrases"]["o1"]["notes"] = "C5 H5"; },
         {"level1.json", "/phrases/o1/notes", "token 2", "expected a pitch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [rc, text] = runOnAlteredScore(c.alter);
        EXPECT_NE(rc, 0);
        for (const char* m : c.message)
            EXPECT_NE(text.find(m), std::string::npos) << "missing \"" << m << "\" in: " << text;
    }
}

TEST(Sounds, EverySoundOfTheTableIsAHealthy48kHz16BitFile) {
    // About 0.891 of full scale.
    const double ceiling = std::pow(10.0, -1.0 / 20.0);  // -1 dBFS
    for (const auto& name : kSounds) {
        SCOPED_TRACE(name);
        const auto& w = readSound(generatedDir(), name);
        EXPECT_EQ(w.rate, 48000);
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        const double peak = peakOf(w);
        EXPECT_LT(peak, ceiling);
        EXPECT_GT(peak, 0.1);  // normalised, not silent
        // Catches what the peak check lets through: one sample at 0.5 in a second of mono silence
        // has an RMS of only about 0.002.
        EXPECT_GT(rmsBetween(w, 0, w.seconds()), 0.01);
    }
}

// DC wastes a small speaker's headroom and thumps where a sound starts and stops.
TEST(Sounds, NoGeneratedSoundCarriesDc) {
    int checked = 0;
    for (const auto& e : fs::directory_iterator(generatedDir() + "/sounds")) {
        if (e.path().extension() != ".wav") continue;
        const auto& w = readSound(generatedDir(), e.path().stem().string());
        EXPECT_LT(songgen::worstDc(w), 0.002) << e.path().filename();
        ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(kSounds.size()));
}

TEST(Sounds, TheDcMeasureFindsAnOffsetAndLetsBassBe) {
    songgen::WavData w;
    w.rate = 48000;
    w.channels = 2;
    // 2 s of a loud 41 Hz note, the right side 0.005 off zero for its second half
    for (int i = 0; i < 96000; ++i) {
        const double bass = 0.5 * std::sin(2 * 3.14159265358979 * 41.2 * i / 48000.0);
        w.samples.push_back(static_cast<std::int16_t>(std::lround(bass * 32767)));
        w.samples.push_back(static_cast<std::int16_t>(std::lround((bass + (i >= 48000 ? 0.005 : 0.0)) * 32767)));
    }
    EXPECT_NEAR(songgen::worstDc(w), 0.005, 0.0002);
    for (size_t i = 1; i < w.samples.size(); i += 2) w.samples[i] = w.samples[i - 1];
    EXPECT_LT(songgen::worstDc(w), 0.0002);
}

// A loop's end runs on into its start: the step across the join is one the
// music makes anyway in the 10 ms either side of it (the mixer fades the very
// first start in).
TEST(Sounds, LoopsJoinWithoutAStep) {
    for (const char* name : {"title_music", "menu_music", "menu_list_music", "results_music", "battle_wait_music",
                             "battle_wait_music_2", "battle_wait_music_3"}) {
        SCOPED_TRACE(name);
        const auto& w = readSound(generatedDir(), name);
        const size_t ch = static_cast<size_t>(w.channels), frames = w.samples.size() / ch, near = 480;
        ASSERT_GT(frames, 2 * near);
        for (size_t c = 0; c < ch; ++c) {
            auto at = [&](size_t f) { return static_cast<int>(w.samples[f * ch + c]); };
            int around = 0;
            for (size_t f = 1; f < near; ++f)
                around = std::max({around, std::abs(at(f) - at(f - 1)), std::abs(at(frames - f) - at(frames - f - 1))});
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), around) << "channel " << c;
        }
    }
}

TEST(Sounds, EffectsHaveTheirLengths) {
    const std::map<std::string, std::pair<double, double>> lengths = {
        {"Skarnoth_Speak", {0.03, 0.08}}, {"score_tick", {0.01, 0.05}},   {"MissVoice", {0.15, 0.6}},
        {"Thua_Sound", {1.8, 3.2}},       {"Thua_Sound_1", {1.8, 3.2}},   {"title_music", {18, 22}},
        {"defeat_sting", {0.8, 1.6}},     {"results_music", {12, 24}},    {"Audio_GO", {0.3, 1.5}},
        {"blip_up", {0.03, 0.2}},         {"Lirabel_Vocal_L", {0.4, 1.2}}};
    for (const auto& [name, range] : lengths) {
        const auto& w = readSound(generatedDir(), name);
        EXPECT_GE(w.seconds(), range.first) << name;
        EXPECT_LE(w.seconds(), range.second) << name;
    }
}

TEST(Sounds, LaneVoicesHaveALeadInSoTheSungNoteLandsOnTheBeat) {
    // played when a note enters its target, 0.135 s before the note's time
    for (const char* lane : {"L", "D", "U", "R"}) {
        const auto& w = readSound(generatedDir(), std::string("Lirabel_Vocal_") + lane);
        // The stretch from 0.07 to 0.14 s is left unmeasured, so the voice may begin there. A
        // factor of 8 is about 18 dB, and because the comparison is strict a silent file fails as
        // well.
        const double lead = rmsBetween(w, 0.0, 0.07), sung = rmsBetween(w, 0.14, 0.45);
        EXPECT_LT(lead * 8, sung) << lane;
    }
}

TEST(Songs, MusicFitsBetweenStartAndEndTickAndPlaysOnTheBeat) {
    for (const auto& lv : levels()) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        const double window = (lv.endTick - lv.startTick) * kTick;
        for (const auto& track : lv.tracks) {
            const auto& w = readSound(generatedDir(), track);
            EXPECT_LE(w.seconds(), window) << track;
        }
        const auto& music = readSound(generatedDir(), lv.tracks.front());
        EXPECT_GT(music.seconds(), window - 5.0);  // the song fills its window
        // an ending, not a cut: the last second is much quieter than the song
        EXPECT_LT(rmsBetween(music, music.seconds() - 0.3, music.seconds()) * 10,
                  rmsBetween(music, 0, music.seconds()));
        EXPECT_GT(songgen::beatContrast(music, lv.beat, 0, music.seconds()), 2.0);
    }
}

TEST(Charts, NotesArriveOnTimeInTheirTurnsAndLanesStayApart) {
    for (const auto& lv : levels()) {
        const double music = readSound(generatedDir(), lv.tracks.front()).seconds();
        for (const bool player : {false, true}) {
            const char* side = player ? "player" : "opponent";
            SCOPED_TRACE("level " + std::to_string(lv.number) + " " + side);
            const auto chart = readChart(lv.number, side);
            const double start = player ? lv.playerStart : lv.opponentStart;
            EXPECT_EQ(chart.at("level"), lv.number);
            EXPECT_EQ(chart.at("side"), side);
            EXPECT_DOUBLE_EQ(chart.at("start").get<double>(), start);
            EXPECT_DOUBLE_EQ(chart.at("rise").get<double>(), lv.rise);
            EXPECT_DOUBLE_EQ(chart.at("target").get<double>(), 0.0);
            EXPECT_NEAR(chart.at("area")[0].get<double>(), 0.8, 1e-9);
            // rise / 0.02 is the carrier's speed per second, so the area grows with it: a rise of
            // 0.1 is 5 a second and gives 0.27 * 5 - 0.9 = 0.45.
            EXPECT_NEAR(chart.at("area")[1].get<double>(), 0.27 * lv.rise / 0.02 - 0.9, 1e-6);
            const std::string suffix = player ? "_2" : "_1";
            const std::array<std::string, 4> tags = {"Arrow_Left" + suffix, "Arrow_Down" + suffix, "Arrow_Up" + suffix,
                                                     "Arrow_Right" + suffix};
            // Declared inside the side loop, so the first note of a lane is never compared with
            // one from another chart.
            std::map<std::string, double> lastInLane;
            const auto notes = notesOf(chart);
            // Fatal, because an empty chart would pass every check in the loop below.
            ASSERT_FALSE(notes.empty());
            for (const auto& n : notes) {
                EXPECT_NE(std::find(tags.begin(), tags.end(), n.tag), tags.end()) << n.tag;
                // The note reaches the target at 0 when start + y + the distance risen is 0. With
                // start -5, y -1 and rise 0.1 that takes 60 steps of 0.02 s, so 1.2 s.
                const double arrival = (0.0 - start - n.y) / lv.rise * 0.02;
                // Half a step of 0.02 s, the most a time can be off when rounded to the nearest
                // step.
                EXPECT_LE(std::fabs(arrival - n.t), 0.01) << "note at " << n.t;
                EXPECT_GT(n.t, 0.0);
                EXPECT_LE(n.t + 0.135, music) << "note after the music";
                // With a beat of 0.67 s, a note at 1.005 s is 1.5 beats in, or 36 twenty-fourths.
                // The tolerance below is a fiftieth of one such part.
                const double beats = n.t / lv.beat * 24;  // on the song's grid (down to 1/24 beat)
                EXPECT_NEAR(beats, std::round(beats), 0.02) << "note at " << n.t;
                EXPECT_TRUE(maySing(player, turnAt(lv, n.t)))
                    << "note at " << n.t << " s (tick " << lv.startTick + n.t / kTick << ") in turn "
                    << turnAt(lv, n.t);
                if (lastInLane.count(n.tag)) {
                    // Compares with the lane's previous note in file order, so notes out of time
                    // order within a lane give a negative gap and fail too. The 1e-9 absorbs
                    // rounding when the gap is exactly 0.3 s.
                    EXPECT_GE(n.t - lastInLane[n.tag], 0.3 - 1e-9) << n.tag << " at " << n.t;
                }
                lastInLane[n.tag] = n.t;
            }
        }
    }
}

TEST(Charts, ThePlayerHasTheRulesNumberOfNotesAndNoChord) {
    // a chord: two notes in two lanes closer than one finger moves (the one-touch guard drops the second)
    for (const auto& lv : levels()) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        auto notes = notesOf(readChart(lv.number, "player"));
        // The divisor in levels.json and the number of notes in the score have to change together.
        EXPECT_EQ(static_cast<int>(notes.size()), lv.playerNotes);
        // Sorted by time across all lanes, so checking neighbours is enough: if each of them is
        // 0.1 s apart, so is every other pair.
        std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.t < b.t; });
        for (size_t i = 1; i < notes.size(); ++i)
            EXPECT_GE(notes[i].t - notes[i - 1].t, 0.1 - 1e-9)
                << notes[i - 1].tag << " at " << notes[i - 1].t << " and " << notes[i].tag << " at " << notes[i].t;
    }
}

TEST(Songs, TheChorusIsClearlyLouderThanTheVerse) {
    // RMS of the band over a verse and over a chorus, by the arrangement's times
    struct Span {
        const char* track;
        // Fixed times within each song: a change to its arrangement or tempo means measuring these
        // spans again.
        double verseFrom, verseTo, chorusFrom, chorusTo;  // seconds
    };
    for (const Span& s : {Span{"HUONGDAN", 10.7, 32.2, 48.2, 59.0}, Span{"Pendulo", 7.1, 35.7, 42.9, 57.2},
                          Span{"Level3_Music", 5.4, 40.2, 77.7, 120.6}}) {
        const auto& w = readSound(generatedDir(), s.track);
        const double verse = rmsBetween(w, s.verseFrom, s.verseTo), chorus = rmsBetween(w, s.chorusFrom, s.chorusTo);
        // 1.5 dB is an RMS ratio of about 1.19.
        EXPECT_GT(20 * std::log10(chorus / verse), 1.5) << s.track;
    }
}

// Level 2 opens with a turn a beginner reads (quarter notes), then builds.
TEST(Charts, LevelTwoOpensWithAnEasyTurn) {
    const Level& lv = levels()[1];
    const auto notes = notesOf(readChart(2, "player"));
    // the first player turn: from the first cue that gives the player the turn to the next cue
    size_t first = 0;
    while (first < lv.cues.size() && lv.cues[first].second != 2) ++first;
    ASSERT_LT(first + 1, lv.cues.size());
    const double from = (lv.cues[first].first - lv.startTick) * kTick,
                 to = (lv.cues[first + 1].first - lv.startTick) * kTick;
    int count = 0;
    for (const auto& n : notes) count += n.t >= from - 1e-6 && n.t < to - 1e-6;
    EXPECT_GT(count, 4);
    EXPECT_LE(count / (to - from), 2.0) << count << " notes in " << to - from << " s";
}

// A chart with a shape: rests, syncopations and quick pairs, not one steady
// eighth from start to end. No gap between two player notes (in 1/24 beats)
// stands for more than half of the gaps of levels 2 and 3; level 1's steady
// pulse teaches, and may.
TEST(Charts, LevelsTwoAndThreeHaveNoSingleRhythm) {
    for (const int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Level& lv = levels()[static_cast<size_t>(level - 1)];
        auto notes = notesOf(readChart(level, "player"));
        std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.t < b.t; });
        std::map<long, int> gaps;
        for (size_t i = 1; i < notes.size(); ++i) ++gaps[std::lround((notes[i].t - notes[i - 1].t) / lv.beat * 24)];
        int most = 0;
        for (const auto& [gap, n] : gaps) most = std::max(most, n);
        EXPECT_LE(most * 2, static_cast<int>(notes.size()) - 1);
        EXPECT_GE(gaps.size(), 4u);
    }
}

// A phone held sideways has its two speakers for the stereo image, and small
// speakers want air: the band is spread (the music's sides correlate no more
// than 0.85), its choruses carry the 6-12 kHz band within about 12 dB of the
// 60-250 Hz one, and it stays about as loud as it was (-14 to -11 LUFS).
TEST(Songs, TheBandIsWideBrightAndLoudEnough) {
    struct Chorus {
        const char* track;
        double from, to;  // seconds, by the arrangement
    };
    for (const Chorus& c : {Chorus{"HUONGDAN", 48.2, 67.0}, Chorus{"Pendulo", 78.6, 107.2},
                            Chorus{"Level3_Music", 77.7, 120.6}, Chorus{"Level3_Music", 142.0, 184.9}}) {
        SCOPED_TRACE(c.track);
        const auto& w = readSound(generatedDir(), c.track);
        EXPECT_LE(songgen::correlationLR(w, 0, w.seconds()), 0.85);
        EXPECT_LE(songgen::bandDb(w, 60, 250, c.from, c.to) - songgen::bandDb(w, 6000, 12000, c.from, c.to), 12.5)
            << "chorus at " << c.from << " s";
        const double lufs = songgen::loudnessLufs(w);
        EXPECT_GT(lufs, -14.0);
        EXPECT_LT(lufs, -11.0);
    }
}

TEST(Songs, TheMetersReadKnownSignals) {
    // a full-scale 1 kHz sine in one channel reads -3.0 LUFS (the standard's
    // own check), so at half scale in both -6.0; the same sine in the left only against noise in the right
    // correlates near 0; a 8 kHz tone stands in the air band, not the low one
    songgen::WavData w;
    w.rate = 48000;
    w.channels = 2;
    std::uint64_t seed = 1;
    for (int i = 0; i < 48000 * 3; ++i) {
        const double v = std::sin(2 * 3.14159265358979 * 1000.0 * i / 48000.0);
        w.samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767 * 0.5)));
        w.samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767 * 0.5)));
    }
    EXPECT_NEAR(songgen::loudnessLufs(w), -3.01 - 6.02 + 3.01, 0.1);
    EXPECT_NEAR(songgen::correlationLR(w, 0, 3), 1.0, 1e-6);
    for (size_t i = 1; i < w.samples.size(); i += 2) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        w.samples[i] = static_cast<std::int16_t>(static_cast<int>(seed >> 49) - 16384);
    }
    EXPECT_LT(std::fabs(songgen::correlationLR(w, 0, 3)), 0.02);
    songgen::WavData air = w;
    for (size_t i = 0; i < air.samples.size(); ++i)
        air.samples[i] = static_cast<std::int16_t>(
            std::lround(16000 * std::sin(2 * 3.14159265358979 * 8000.0 * double(i / 2) / 48000.0)));
    EXPECT_GT(songgen::bandDb(air, 6000, 12000, 0.5, 3) - songgen::bandDb(air, 60, 250, 0.5, 3), 60);
}

TEST(Charts, NoteDensityGrowsFromLevelToLevel) {
    std::vector<double> perSecond;
    for (const auto& lv : levels()) {
        const double music = readSound(generatedDir(), lv.tracks.front()).seconds();
        const size_t n =
            notesOf(readChart(lv.number, "player")).size() + notesOf(readChart(lv.number, "opponent")).size();
        perSecond.push_back(n / music);
    }
    EXPECT_LT(perSecond[0] * 1.5, perSecond[1]);
    EXPECT_LT(perSecond[1] * 1.1, perSecond[2]);
}

TEST(Charts, ThePlayersVoiceSingsThePlayersNotes) {
    // where the player's voice has a track of its own
    for (const auto& lv : levels()) {
        // A track that holds both voices is meant to sound on the opponent's notes, so the
        // comparison would not apply.
        if (!lv.voiceAlone) continue;
        SCOPED_TRACE(lv.playerVoice);
        const auto& w = readSound(generatedDir(), lv.playerVoice);
        double atPlayer = 0, atOpponent = 0;
        const auto mine = notesOf(readChart(lv.number, "player")), theirs = notesOf(readChart(lv.number, "opponent"));
        // Adds up the mean loudness over the 0.12 s after each note, dividing as it goes. With no
        // notes the loop never runs and the mean stays 0.
        for (const auto& n : mine) atPlayer += rmsBetween(w, n.t, n.t + 0.12) / mine.size();
        for (const auto& n : theirs) atOpponent += rmsBetween(w, n.t, n.t + 0.12) / theirs.size();
        // Strict, so a silent voice track fails instead of passing as 0 against 0.
        EXPECT_GT(atPlayer, 10 * atOpponent);
    }
}

TEST(Sounds, SongsAreStereoWithTheTwoSingersApart) {
    // RMS of one channel over the 0.15 s after each note of one side
    auto sideLevel = [](const songgen::WavData& w, const std::vector<Note>& notes, int channel) {
        double e = 0;
        long n = 0;
        for (const auto& note : notes)
            for (size_t f = static_cast<size_t>(note.t * w.rate); f < static_cast<size_t>((note.t + 0.15) * w.rate);
                 ++f) {
                if (2 * f + 1 >= w.samples.size()) break;
                const double v = w.samples[2 * f + static_cast<size_t>(channel)];
                e += v * v;
                ++n;
            }
        return n ? std::sqrt(e / double(n)) : 0.0;
    };
    for (const char* music : {"HUONGDAN", "Pendulo", "Level3_Music"})
        EXPECT_EQ(readSound(generatedDir(), music).channels, 2) << music;
    // level 2 holds both singers in one track: the opponent on the left, VS on the right
    const auto& w = readSound(generatedDir(), "Pendulo_Vocal");
    ASSERT_EQ(w.channels, 2);
    const auto player = notesOf(readChart(2, "player")), opponent = notesOf(readChart(2, "opponent"));
    EXPECT_GT(sideLevel(w, player, 1), 1.3 * sideLevel(w, player, 0));
    EXPECT_GT(sideLevel(w, opponent, 0), 1.3 * sideLevel(w, opponent, 1));
}

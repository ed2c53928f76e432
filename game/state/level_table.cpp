/*
 * Turns levels.json into a LevelTable and looks levels up in it. load() resolves the path,
 * readFile() reads the bytes and parse() walks the JSON with Reader, which carries each value's
 * place so that a refusal can name it. readLevel() fills one LevelFacts from top to bottom, and
 * later checks lean on fields read earlier: cue ticks on the timeline's start and end, the intro's
 * kind on the look's clockFromSetUp. A failed check throws ContentError, so a caller gets a whole
 * table or none.
 */
#include "game/state/level_table.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/base/json_checks.h"

namespace quorest::game {

namespace {

using nlohmann::json;

constexpr char kFile[] = "levels.json";

// Reads one JSON value with its place (a JSON pointer) for messages.
class Reader {
public:
    Reader(const std::string& file, const json& value, std::string where)
        : file_(file), v_(value), where_(std::move(where)) {}

    // For a missing music clip in the second level the message ends in "/levels/1/song/music:
    // missing"; the root, whose place is empty, is shown as "/".
    [[noreturn]] void fail(const std::string& what) const {
        throw ContentError(file_ + ": " + (where_.empty() ? "/" : where_) + ": " + what);
    }

    Reader at(const std::string& key) const {
        if (!v_.is_object()) fail("expected an object");
        auto it = v_.find(key);
        if (it == v_.end()) Reader(file_, v_, where_ + "/" + key).fail("missing");
        return Reader(file_, *it, where_ + "/" + key);
    }
    // Callers check the length first, through size() or numbers(): an index past the end would
    // throw the JSON library's own exception, not a ContentError.
    Reader at(std::size_t i) const { return Reader(file_, v_.at(i), where_ + "/" + std::to_string(i)); }

    // Refuses keys outside `known`, so a mistyped key does not pass silently.
    void onlyKeys(std::initializer_list<const char*> known) const {
        if (!v_.is_object()) fail("expected an object");
        // Finds only keys too many; a known key that is absent is refused later, when at() asks
        // for it. "comment" is allowed at the root and in a level but is not read.
        for (const auto& [key, value] : v_.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Reader(file_, value, where_ + "/" + key).fail("unknown key");
        }
    }

    std::size_t size(std::size_t least) const {
        if (!v_.is_array()) fail("expected a list");
        if (v_.size() < least) fail("expected at least " + std::to_string(least) + " entries");
        return v_.size();
    }
    bool isText() const { return v_.is_string(); }

    // The index of the text among `names`.
    int choice(std::initializer_list<const char*> names) const {
        const std::string s = text(true);
        int i = 0;
        std::string list;
        for (const char* n : names) {
            if (s == n) return i;
            list += std::string(i++ ? ", " : "") + "\"" + n + "\"";
        }
        fail("expected one of " + list + ", not \"" + s + "\"");
    }

    std::string text(bool mayBeEmpty = false) const {
        if (!v_.is_string()) fail("expected a text");
        std::string s = v_.get<std::string>();
        if (s.empty() && !mayBeEmpty) fail("expected a text that is not empty");
        return s;
    }
    bool flag() const {
        if (!v_.is_boolean()) fail("expected true or false");
        return v_.get<bool>();
    }
    int integer(int least, int most) const {
        // A 2.0 is refused too, since the parser holds it as a floating-point number. The range is
        // compared in 64 bits before narrowing, so 4294967297 cannot turn into 1.
        if (!v_.is_number_integer()) fail("expected a whole number");
        const auto n = v_.get<std::int64_t>();
        if (n < least || n > most)
            fail("expected " + std::to_string(least) + " to " + std::to_string(most) + ", not " + std::to_string(n));
        return static_cast<int>(n);
    }
    float number() const {
        if (!v_.is_number()) fail("expected a number");
        return static_cast<float>(v_.get<double>());
    }
    std::vector<float> numbers(std::size_t n) const {
        // The exact count lets vec3(), color() and readLook() index the result without further
        // tests.
        if (!v_.is_array() || v_.size() != n) fail("expected a list of " + std::to_string(n) + " numbers");
        std::vector<float> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(at(i).number());
        return out;
    }
    Vec3 vec3() const {
        const auto v = numbers(3);
        return {v[0], v[1], v[2]};
    }
    Color color() const {
        const auto v = numbers(4);
        return {v[0], v[1], v[2], v[3]};
    }

private:
    // The file name and the JSON value are borrowed, so both must outlive the Reader; parse()
    // keeps them alive through the whole reading.
    const std::string& file_;
    const json& v_;
    std::string where_;
};

constexpr int kMaxTick = 60 * 60 * 60;  // an hour of ticks

// startTick and endTick of `lv` must be read already, as they bound the tick. [63, 2, "pose 4"]
// gives tick 63, clock 1:03, turn 2 and pose 4, with voice left false.
TurnCue readCue(const Reader& r, const LevelFacts& lv, int previous) {
    const std::size_t n = r.size(2);
    if (n > 3) r.fail("expected [tick, turn] or [tick, turn, \"voice\" or \"pose N\"]");
    TurnCue c;
    c.tick = r.at(0).integer(lv.startTick, lv.endTick);
    if (c.tick <= previous) r.at(0).fail("cues must come in clock order");
    c.at = clockAt(c.tick);
    c.turn = r.at(1).integer(1, 4);
    if (n == 3) {
        const std::string extra = r.at(2).text();
        if (extra == "voice") {
            c.voice = true;
        } else if (extra.size() == 6 && extra.rfind("pose ", 0) == 0 && extra[5] >= '0' && extra[5] <= '8') {
            // The text is exactly six characters here, so the digit is the last one; "pose 10" is
            // too long and does not get this far.
            c.pose = extra[5] - '0';
        } else {
            r.at(2).fail("expected \"voice\" or \"pose N\" with a pose 0 to 8, not \"" + extra + "\"");
        }
    }
    return c;
}

// Must run after readLook(), whose clockFromSetUp the descent check uses. The two-way choices
// become bools by comparing the index with 1, the second name.
void readPlay(const Reader& play, LevelFacts& lv) {
    play.onlyKeys({"difficulties", "opponent", "skin", "playerVoice", "voiceKeptInCentre", "litThreshold",
                   "playerPoseHold", "intro", "breath"});
    lv.tutorialDifficulties = play.at("difficulties").choice({"all", "tutorial"}) == 1;
    lv.singerOpponent = play.at("opponent").choice({"figure", "singer"}) == 1;
    // The index is cast straight to the enum, so the names must keep the enum's order: "" is None
    // (0), "Dorrak" 1, "Skarnoth" 2. Intro and Breath below work the same way.
    lv.skin = static_cast<LevelFacts::Skin>(play.at("skin").choice({"", "Dorrak", "Skarnoth"}));
    lv.playerVoiceOnDJtable = play.at("playerVoice").choice({"body", "djtable"}) == 1;
    lv.voiceKeptInCentre = play.at("voiceKeptInCentre").flag();
    lv.litThreshold = play.at("litThreshold").integer(0, 100000);
    lv.playerPoseHold = play.at("playerPoseHold").integer(0, 100000);

    const Reader intro = play.at("intro");
    // The kind is read before onlyKeys() runs, since it decides which keys are allowed: a pan with
    // a "panToX" is refused.
    lv.intro = static_cast<LevelFacts::Intro>(intro.at("kind").choice({"pan", "descent"}));
    if (lv.intro == LevelFacts::Intro::Descent) {
        intro.onlyKeys({"kind", "panToX", "turn"});
        lv.introPanX = intro.at("panToX").number();
        if (lv.clockFromSetUp) intro.at("kind").fail("a descent waits for the dialogue: set look/clockFromSetUp false");
    } else {
        intro.onlyKeys({"kind", "turn"});
    }
    lv.introTurn = intro.at("turn").integer(0, 4);

    const Reader breath = play.at("breath");
    lv.breath = static_cast<LevelFacts::Breath>(breath.at("zoom").choice({"none", "soft", "smoke"}));
    // Without a breath, "fromTick" is refused and breathFromTick stays 0; breathesAt() tests the
    // kind first, so that 0 starts nothing.
    if (lv.breath == LevelFacts::Breath::None) {
        breath.onlyKeys({"zoom"});
    } else {
        breath.onlyKeys({"zoom", "fromTick"});
        lv.breathFromTick = breath.at("fromTick").integer(0, kMaxTick);
    }
}

// The battle's look: camera, lights, where the stage's pieces stand.
void readLook(const Reader& look, LevelFacts& lv) {
    // Each key listed here is also fetched below, so none is optional: leaving one out fails with
    // its place. A new look value needs both a name in this list and its own read.
    look.onlyKeys({"clockFromSetUp", "cameraFrom",     "cameraTo",        "cameraOpponent",  "cameraPlayer",
                   "lights",         "topMap2",        "topPosition",     "topScale",        "speakerPosition",
                   "speakerSeat",    "backPosition",   "backScale",       "animationSpeeds", "enemyScale",
                   "ghostColor",     "minionPosition", "minion2Position", "ghostScale",      "playerStand",
                   "enemyStand"});
    lv.clockFromSetUp = look.at("clockFromSetUp").flag();
    const auto from = look.at("cameraFrom").numbers(2), to = look.at("cameraTo").numbers(2);
    lv.fromCamX = from[0];
    lv.fromCamY = from[1];
    lv.toCamX = to[0];
    lv.toCamY = to[1];
    lv.cam1 = look.at("cameraOpponent").vec3();
    lv.cam2 = look.at("cameraPlayer").vec3();
    lv.lightColor = look.at("lights").color();
    lv.topIsMap2 = look.at("topMap2").flag();
    lv.topPosition = look.at("topPosition").vec3();
    lv.topScale = look.at("topScale").vec3();
    lv.speakerPosition = look.at("speakerPosition").vec3();
    lv.speakerSeat = look.at("speakerSeat").vec3();
    lv.backPosition = look.at("backPosition").vec3();
    lv.backScale = look.at("backScale").vec3();
    const auto speeds = look.at("animationSpeeds").numbers(3);
    lv.speedPlayer = speeds[0];
    lv.speedBody = speeds[1];
    lv.speedEnemy = speeds[2];
    lv.enemyScale = look.at("enemyScale").vec3();
    lv.ghostColor = look.at("ghostColor").color();
    lv.minionPosition = look.at("minionPosition").vec3();
    lv.minion2Position = look.at("minion2Position").vec3();
    lv.ghostScale = look.at("ghostScale").vec3();
    lv.playerStand = look.at("playerStand").vec3();
    lv.enemyStand = look.at("enemyStand").vec3();
}

LevelFacts readLevel(const Reader& r, int number) {
    r.onlyKeys(
        {"comment", "title", "menu", "opponent", "accuracyDivisor", "song", "timeline", "carriers", "look", "play"});
    LevelFacts lv;
    // The number comes from the entry's position, so reordering the file renumbers the levels.
    lv.number = number;
    lv.title = r.at("title").text();
    const Reader menu = r.at("menu");
    menu.onlyKeys({"name", "opponent", "markerY"});
    lv.menuName = menu.at("name").text();
    lv.menuOpponent = menu.at("opponent").text(true);
    lv.menuMarkerY = menu.at("markerY").number();
    lv.opponent = r.at("opponent").text();
    lv.accuracyDivisor = r.at("accuracyDivisor").integer(1, 1000000);

    const Reader song = r.at("song");
    song.onlyKeys({"music", "body", "djtable"});
    lv.musicClip = song.at("music").text();
    lv.bodyClip = song.at("body").text(true);
    lv.djtableClip = song.at("djtable").text(true);

    // The countdown and the song start fall in the clock's first minute.
    const Reader tl = r.at("timeline");
    tl.onlyKeys({"countdownTick", "startTick", "riseAfterTick", "endTick", "cues"});
    // The limits leave room for four countdown ticks before the song: a countdownTick of 10 allows
    // a startTick from 14, and the highest, 55, still allows 59.
    lv.countdownTick = tl.at("countdownTick").integer(1, 55);
    lv.startTick = tl.at("startTick").integer(lv.countdownTick + 4, 59);
    lv.riseAfterTick = tl.at("riseAfterTick").integer(0, 59);
    lv.endTick = tl.at("endTick").integer(lv.startTick + 1, kMaxTick);
    lv.end = clockAt(lv.endTick);
    const Reader cues = tl.at("cues");
    const std::size_t n = cues.size(0);
    // Below any tick a cue may have, so the first cue can stand on startTick itself.
    int previous = -1;
    for (std::size_t i = 0; i < n; ++i) {
        lv.cues.push_back(readCue(cues.at(i), lv, previous));
        previous = lv.cues.back().tick;
    }

    const Reader car = r.at("carriers");
    car.onlyKeys({"opponent", "player", "opponentStart", "playerStart", "rise"});
    lv.opponentCarrier = car.at("opponent").text();
    lv.playerCarrier = car.at("player").text();
    lv.opponentStart = car.at("opponentStart").number();
    lv.playerStart = car.at("playerStart").number();
    lv.rise = car.at("rise").number();
    if (!(lv.rise > 0)) car.at("rise").fail("expected a rise above 0");

    readLook(r.at("look"), lv);
    readPlay(r.at("play"), lv);
    return lv;
}

}  // namespace

LevelTable LevelTable::parse(const std::string& text, const std::string& file) {
    if (const auto p = json_checks::scan(text)) throw ContentError(file + ": " + json_checks::describe(*p));
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's exception is turned into ContentError, so bad syntax and bad content reach
        // the caller as one type.
        throw ContentError(file + ": not valid JSON (" + e.what() + ")");
    }
    const Reader root(file, doc, "");
    root.onlyKeys({"comment", "levels"});
    const Reader levels = root.at("levels");
    // At least one level is required, so a table fresh from parse() is not empty; a
    // default-constructed LevelTable is the empty case that nearest() tests for.
    const std::size_t n = levels.size(1);
    LevelTable t;
    for (std::size_t i = 0; i < n; ++i) t.levels_.push_back(readLevel(levels.at(i), static_cast<int>(i) + 1));
    return t;
}

LevelTable LevelTable::load(const Assets& assets) {
    const auto path = assets.resolve(kFile);
    if (!path) throw ContentError(std::string(kFile) + ": not found in the content folders");
    return readFile(*path);
}

LevelTable LevelTable::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text, path);
}

const LevelFacts* LevelTable::nearest(int level) const {
    // front() and back() need a level to exist. In a table of three, 0 gives level 1, 7 gives
    // level 3, and 2 gives the entry at index 1.
    if (levels_.empty()) return nullptr;
    if (level < 1) return &levels_.front();
    if (level > count()) return &levels_.back();
    return &levels_[static_cast<std::size_t>(level - 1)];
}

const LevelFacts* LevelTable::find(int level) const {
    // Refuses where nearest() clamps: in a table of three, 0 and 4 give nullptr. A pointer
    // returned points into levels_, so it must not outlive the table.
    if (level < 1 || level > count()) return nullptr;
    return &levels_[static_cast<std::size_t>(level - 1)];
}

}  // namespace quorest::game

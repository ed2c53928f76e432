// The level table: reading content/levels.json, and refusing a broken one
// with the place and the fix.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/battle/control_light.h"
#include "game/state/level_table.h"
#include "platform/assets/assets.h"
#include "tests/support/game_fixture.h"

using namespace quorest;
using nlohmann::json;

namespace {

// One level with every key; cases change a copy.
json oneLevel() {
    // The text is parsed afresh on every call, so a caller owns its copy and may change it freely.
    // The values must stay valid together: each refusal case below breaks one thing in them and
    // expects that thing to be reported.
    return json::parse(R"({"levels": [{
      "title": "Song", "menu": {"name": "Name", "opponent": "", "markerY": -1}, "opponent": "Lirabel", "accuracyDivisor": 10,
      "song": {"music": "HUONGDAN", "body": "", "djtable": "vs_voice_1"},
      "timeline": {"countdownTick": 3, "startTick": 7, "riseAfterTick": 6, "endTick": 130,
                   "cues": [[20, 1], [63, 2, "voice"], [125, 1, "pose 5"]]},
      "carriers": {"opponent": "A", "player": "B", "opponentStart": -10, "playerStart": -12.5, "rise": 0.1},
      "look": {"clockFromSetUp": true, "cameraFrom": [1, 2], "cameraTo": [3, 4],
               "cameraOpponent": [1, 2, -10], "cameraPlayer": [3, 4, -10], "lights": [0, 0, 0, 0],
               "topMap2": false, "topPosition": [0, 4, 0], "topScale": [1, 1, 0], "speakerPosition": [1, 1, 0], "speakerSeat": [0, 0, 0],
               "backPosition": [1, 1, 0], "backScale": [1, 1, 0], "animationSpeeds": [1, 2, 3],
               "enemyScale": [0, 0, 0], "ghostColor": [1, 1, 1, 0.5], "minionPosition": [1, 1, 0],
               "minion2Position": [1, 1, 0], "ghostScale": [1, 1, 0],
               "playerStand": [2, -5, 0], "enemyStand": [-7, -5, 0]},
      "play": {"difficulties": "tutorial", "opponent": "singer", "skin": "", "playerVoice": "djtable",
               "voiceKeptInCentre": false, "litThreshold": 400, "playerPoseHold": 1000,
               "intro": {"kind": "pan", "turn": 0}, "breath": {"zoom": "smoke", "fromTick": 70}}}]})");
}

}  // namespace

TEST(LevelTable, ReadsTicksAsClockValuesAndCuesWithTheirExtras) {
    const auto t = game::LevelTable::parse(oneLevel().dump(), "levels.json");
    // ASSERT rather than EXPECT here and at the pointer and cue-count checks, since the lines
    // after them dereference or index what was found.
    ASSERT_EQ(t.count(), 1);
    const game::LevelFacts* lv = t.find(1);
    ASSERT_NE(lv, nullptr);
    // Levels are numbered from 1, so with one level both 0 and 2 fall outside, and find answers
    // null for them.
    EXPECT_EQ(t.find(0), nullptr);
    EXPECT_EQ(t.find(2), nullptr);
    EXPECT_TRUE(t.isLast(1));
    // A tick is a count of sixtieths of the clock's larger unit: endTick 130 is 2 * 60 + 10, and
    // the cue at 63 below becomes {1, 3}.
    EXPECT_EQ(lv->end, (game::ClockTime{2, 10}));
    ASSERT_EQ(lv->cues.size(), 3u);
    EXPECT_EQ(lv->cues[1].at, (game::ClockTime{1, 3}));
    EXPECT_TRUE(lv->cues[1].voice);
    // A cue's third element is optional and holds either the voice mark or a pose; -1 stands for
    // no pose.
    EXPECT_EQ(lv->cues[1].pose, -1);
    EXPECT_EQ(lv->cues[2].pose, 5);
    EXPECT_FALSE(lv->cues[2].voice);
    EXPECT_TRUE(lv->usesDJtable());
    // The enemy's speed is the last of the three animationSpeeds.
    EXPECT_EQ(lv->speedEnemy, 3.0f);
    EXPECT_TRUE(lv->tutorialDifficulties && lv->singerOpponent && lv->playerVoiceOnDJtable);
    EXPECT_EQ(lv->skin, game::LevelFacts::Skin::None);
    // fromTick 70 is {1, 10}: the breath is off at tick 69 and on from 70 itself.
    EXPECT_FALSE(lv->breathesAt(1, 9));
    EXPECT_TRUE(lv->breathesAt(1, 10));
    // Unlike find, nearest falls back to an existing level for a number outside the table.
    EXPECT_EQ(t.nearest(0), lv);
    EXPECT_EQ(t.nearest(4), lv);
}

TEST(LevelTable, RefusesABrokenTableNamingThePlace) {
    // alter breaks a fresh copy of the valid level; message is only a part of the expected error,
    // so a range's upper limit can be left off.
    struct Case {
        const char* what;
        std::function<void(json&)> alter;
        const char* message;
    };
    // Returns a reference, so the edits land in the copy that is then dumped and parsed.
    const auto L = [](json& j) -> json& { return j["levels"][0]; };
    const Case cases[] = {
        {"no levels", [](json& j) { j["levels"] = json::array(); }, "/levels: expected at least 1 entries"},
        {"a mistyped key",
         [&](json& j) {
             // Indexing adds the key and leaves the real title in place, so the unknown key is the
             // only fault.
             L(j)["titel"] = "x";
         },
         "/levels/0/titel: unknown key"},
        {"a missing title", [&](json& j) { L(j).erase("title"); }, "/levels/0/title: missing"},
        {"a divisor of 0",
         [&](json& j) {
             L(j)["accuracyDivisor"] = 0;
         },
         "/levels/0/accuracyDivisor: expected 1 to"},
        {"a song start inside the countdown",
         [&](json& j) {
             // The valid level starts at 7, exactly on the lower limit.
             L(j)["timeline"]["startTick"] = 5;
         },
         "/levels/0/timeline/startTick: expected 7 to 59, not 5"},
        {"an end before the start",
         [&](json& j) {
             // Equal to startTick: the song must last at least one tick. All three cues now lie
             // past the end too, yet the end is what must be reported.
             L(j)["timeline"]["endTick"] = 7;
         },
         "/timeline/endTick: expected 8"},
        {"cues out of order",
         [&](json& j) {
             // The same tick as cue 0, so equal times are refused as well as falling ones.
             L(j)["timeline"]["cues"][1][0] = 20;
         },
         "/timeline/cues/1/0: cues must come in clock order"},
        {"a cue after the end",
         [&](json& j) {
             // One tick past endTick 130.
             L(j)["timeline"]["cues"][2][0] = 131;
         },
         "/timeline/cues/2/0: expected"},
        {"a turn 5",
         [&](json& j) {
             L(j)["timeline"]["cues"][0][1] = 5;
         },
         "/timeline/cues/0/1: expected 1 to 4"},
        {"an unknown cue extra",
         [&](json& j) {
             L(j)["timeline"]["cues"][0].push_back("loud");
         },
         "expected \"voice\" or \"pose N\""},
        {"a rise of 0",
         [&](json& j) {
             L(j)["carriers"]["rise"] = 0;
         },
         "/carriers/rise: expected a rise above 0"},
        {"a position of two numbers",
         [&](json& j) {
             // A braced list whose first element is not a string becomes a JSON array, here with
             // two entries.
             L(j)["look"]["topPosition"] = {0, 4};
         },
         "/look/topPosition: expected a list of 3 numbers"},
        {"an unknown skin",
         [&](json& j) {
             // A valid opponent name in this same level, but not a skin.
             L(j)["play"]["skin"] = "Lirabel";
         },
         "/play/skin: expected one of \"\", \"Dorrak\", \"Skarnoth\", not \"Lirabel\""},
        {"a breath without its start",
         [&](json& j) {
             L(j)["play"]["breath"].erase("fromTick");
         },
         "/play/breath/fromTick: missing"},
        {"a descent with the clock running from set-up",
         [&](json& j) {
             // Pairs that each begin with a string become a JSON object. The level's
             // clockFromSetUp stays true, and that is what clashes with a descent.
             L(j)["play"]["intro"] = {{"kind", "descent"}, {"panToX", -6}, {"turn", 2}};
         },
         "/play/intro/kind: a descent waits for the dialogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json j = oneLevel();
        c.alter(j);
        try {
            game::LevelTable::parse(j.dump(), "levels.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The text must begin with the file name given to parse; rfind from position 0 tests
            // only the start.
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("levels.json: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
    // Text cut off mid-array fails in the JSON reader itself, and must still surface as a
    // ContentError.
    EXPECT_THROW(game::LevelTable::parse("{\"levels\": [", "levels.json"), ContentError);
}

TEST(LevelTable, TheGamesTableNamesSongClipsTheConductorHas) {
    const auto& t = test::levelTable();
    ASSERT_GE(t.count(), 3);
    for (const auto& lv : t.all()) {
        SCOPED_TRACE(lv.title);
        // The music clip may not be empty, while the body and djtable clips may.
        EXPECT_TRUE(game::isSongClipName(lv.musicClip));
        for (const std::string* clip : {&lv.bodyClip, &lv.djtableClip})
            EXPECT_TRUE(clip->empty() || game::isSongClipName(*clip)) << *clip;
    }
    EXPECT_FALSE(game::isSongClipName("Pendulo_Vocals"));
    EXPECT_TRUE(game::isSongClipName("sounds/level4.wav"));
}

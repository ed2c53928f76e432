// The battle reads only the level being played: the other levels' carriers
// are there but empty, and their song clips and waiting loops are silent
// until a battle of their own reads them.
#include <gtest/gtest.h>

#include "game/battle/control_light.h"
#include "game/companions/wait_music.h"
#include "platform/loader/scene_loader.h"
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test;
using namespace quorest::test::battle;

namespace {

// The clip a conductor field holds, as the assets keep it.
const AudioClip& conductorClip(headless::HeadlessGame& g, const std::string& field) {
    Behaviour& b = component<game::ControlLight>(g, "Light");
    const FieldInfo* f = gameRegistry().find("ControlLight")->field(field);
    if (!f) throw std::runtime_error("no conductor field " + field);
    return *g.runtime().assets().clips().at(f->read(b).get<std::string>());
}

std::vector<std::string> songClips(const game::LevelFacts& lv) {
    std::vector<std::string> out;
    for (const std::string* c : {&lv.musicClip, &lv.bodyClip, &lv.djtableClip})
        if (!c->empty()) out.push_back(*c);
    return out;
}

class OnlyThePlayedLevel : public ::testing::TestWithParam<int> {};

TEST_P(OnlyThePlayedLevel, IsReadIntoTheBattle) {
    const int level = GetParam();
    Battle b(level, 6, /*setUp=*/false);  // as loaded: the set-up removes carriers it does not use
    for (const game::LevelFacts& lv : levelTable().all()) {
        const bool played = lv.number == level;
        for (const std::string* carrier : {&lv.opponentCarrier, &lv.playerCarrier}) {
            SceneObject& c = object(*b.g, *carrier);  // there, whichever level is played
            if (played) EXPECT_FALSE(c.children().empty()) << *carrier;
            else EXPECT_TRUE(c.children().empty()) << *carrier << " holds another level's notes";
        }
        for (const std::string& clip : songClips(lv)) {
            const AudioClip& a = conductorClip(*b.g, clip);
            EXPECT_EQ(a.leftOut, !played) << clip;
            if (played) EXPECT_GT(a.frames(), 0) << clip;
            else EXPECT_EQ(a.sampleCount(), 0u) << clip << " was read for level " << level;
        }
        // The waiting music's own loop for that level.
        Behaviour& wait = component<game::WaitMusic>(*b.g, "Music_Wait");
        const std::string field = "LevelMusic_" + std::to_string(lv.number);
        const FieldInfo* f = gameRegistry().find("WaitMusic")->field(field);
        ASSERT_NE(f, nullptr) << field;
        const AudioClip& loop = *b.g->runtime().assets().clips().at(f->read(wait).get<std::string>());
        const bool sourceClip =
            &loop == object(*b.g, "Music_Wait").part<AudioSource>()->clip;  // its fallback, always read
        if (played) {
            EXPECT_GT(loop.frames(), 0) << field;
        } else if (!sourceClip) {
            EXPECT_EQ(loop.sampleCount(), 0u) << field << " was read for level " << level;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, OnlyThePlayedLevel, ::testing::Values(1, 2, 3));

TEST(OnlyThePlayedLevel, TheNextBattleReadsItsOwnLevel) {
    Battle b(1, 6, /*setUp=*/false);
    const game::LevelFacts& third = *levelFacts(3);
    const AudioClip* before = &conductorClip(*b.g, third.musicClip);
    ASSERT_TRUE(before->leftOut);

    b.store().setInt("Level2", 3);
    b.g->runtime().startScene("battle");
    const AudioClip& after = conductorClip(*b.g, third.musicClip);
    EXPECT_EQ(&after, before);  // the same clip, now read
    EXPECT_FALSE(after.leftOut);
    EXPECT_GT(after.frames(), 0);
    EXPECT_FALSE(object(*b.g, third.playerCarrier).children().empty());
    EXPECT_TRUE(object(*b.g, levelFacts(1)->playerCarrier).children().empty());
}

}  // namespace

// The sounds a load would read, found without building the scene, are the
// ones the load reads: the played level's songs, not the others'.
TEST_P(OnlyThePlayedLevel, ItsSoundsAreKnownBeforeTheLoad) {
    Battle b(GetParam(), 6, /*setUp=*/false);
    Runtime& rt = b.g->runtime();
    std::set<std::string> read;
    for (auto& [path, clip] : rt.assets().clips())
        if (!clip->leftOut) read.insert(path);
    const std::set<std::string> found =
        SceneLoader(rt.registry(), rt).soundsOf(rt.scenes().build()[rt.scenes().activeIndex()].file);
    EXPECT_EQ(found, read);
    for (const std::string& field : songClips(*levelFacts(GetParam()))) {
        const std::string& path = conductorClip(*b.g, field).path;
        EXPECT_EQ(found.count(path), 1u) << path;
    }
}

TEST(OnlyThePlayedLevel, AReleasedSongIsSilentUntilALoadReadsItAgain) {
    Battle b(3, 6, /*setUp=*/false);
    Runtime& rt = b.g->runtime();
    const AudioClip* clip = &conductorClip(*b.g, levelFacts(3)->musicClip);
    const std::string music = clip->path;
    const long long frames = clip->frames();
    ASSERT_GT(frames, 0);
    rt.assets().releaseClip(music);  // not playing yet: the battle is not set up
    EXPECT_TRUE(clip->leftOut);
    EXPECT_EQ(clip->sampleCount(), 0u);
    EXPECT_EQ(rt.assets().clip(music), clip);  // read again, into the same clip
    EXPECT_EQ(clip->frames(), frames);
}

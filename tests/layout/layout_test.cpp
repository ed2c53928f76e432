// Every scene at every landscape shape a phone has (4:3 to 21:9), with and
// without the banner: labels and controls whole inside the view, no two
// controls on top of each other, nothing to read or touch under the banner,
// and the stage art covering the view at every camera position of every level.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "game/battle/control_light.h"
#include "game/companions/show_text.h"
#include "game/menus/click_zo.h"
#include "platform/ads/local_ad_service.h"
#include "tests/layout/layout_check.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::test::layout {
namespace {

struct Shape {
    const char* name;
    int w, h;
    bool banner;
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& i) {
    std::string n = i.param.name;
    for (char& c : n)
        if (c == ':' || c == '.') c = '_';
    return n + (i.param.banner ? "_banner" : "");
}

const Shape kShapes[] = {
    {"4:3", 960, 720, false},    {"4:3", 960, 720, true},     {"16:9", 1280, 720, false},
    {"16:9", 1280, 720, true},   {"18:9", 1440, 720, false},  {"18:9", 1440, 720, true},
    {"19.5:9", 2340, 1080, false}, {"19.5:9", 2340, 1080, true}, {"20:9", 1600, 720, false},
    {"20:9", 1600, 720, true},   {"21:9", 1680, 720, false},  {"21:9", 1680, 720, true},
};

class Layout : public ::testing::TestWithParam<Shape> {
public:
    std::unique_ptr<headless::HeadlessGame> open(const std::string& scene, std::vector<std::pair<std::string, SettingsStore::Value>> sets = {}) {
        auto o = defaultOptions();
        o.fps = 50;
        o.width = GetParam().w;
        o.height = GetParam().h;
        o.sets = std::move(sets);
        auto g = startScene(scene, o);
        if (GetParam().banner) {
            AdService& ads = g->runtime().ads();
            ads.initialise("1234567", true);
            ads.update(LocalAdService::kLoadSeconds + 0.1);
            ads.setBannerPosition(BannerPosition::BottomCenter);
            ads.showBanner("Banner_Android");
            EXPECT_TRUE(ads.bannerShown());
        }
        g->frame();
        return g;
    }
    // Checks the frame shown now; `where` says what the player was looking at.
    // Problems of one kind (the same object, the same check) are reported once,
    // with where they were first seen and how often.
    void look(headless::HeadlessGame& g, const std::string& where) {
        const Frame f = frameOf(g.runtime());
        for (const std::string& p : check(g.runtime(), f)) {
            const std::string kind = where.substr(0, where.find(' ', where.find(' ') + 1)) + p.substr(0, p.find(':'));
            auto [it, fresh] = seen_.try_emplace(kind, where + ": " + p, 0);
            ++it->second.second;
        }
    }
    void TearDown() override {
        for (auto& [kind, first] : seen_)
            ADD_FAILURE() << first.first << (first.second > 1 ? " (seen " + std::to_string(first.second) + " times)" : "");
    }
    std::map<std::string, std::pair<std::string, int>> seen_;
};

TEST_P(Layout, Title) {
    auto g = open("title");
    g->runSeconds(1.1);
    look(*g, "title, first caption");
    g->runSeconds(2.5);
    look(*g, "title, prompt shown");
}

TEST_P(Layout, MenuTitleWordLevelListAndOptions) {
    auto g = open("menu");
    auto& cz = component<game::ClickZo>(*g, "TextTitle");
    for (int i = 0; i < 400 && cz.GDtran != 1; ++i) g->frame();
    look(*g, "menu, title word");
    g->tap("TextTitle");
    for (int i = 0; i < 1000 && cz.GDtran != 3; ++i) g->frame();
    look(*g, "menu, level list");
    g->tap("TextCaiDat");
    g->runFrames(3);
    look(*g, "menu, options panel");
}

void playThrough(Layout& t, headless::HeadlessGame& g, int level, void (Layout::*look)(headless::HeadlessGame&, const std::string&)) {
    auto& light = component<game::ControlLight>(g, "Light");
    for (int i = 0; i < 20000 && g.runtime().scene().name() == "battle"; ++i) {
        g.frame();
        if (i % 25 == 0 && g.runtime().scene().name() == "battle") {
            std::ostringstream where;
            where << "level " << level << " at " << light.Phut << ":" << light.Giay << ", camera x "
                  << g.runtime().scene().find("Main Camera")->localPosition.x;
            (t.*look)(g, where.str());
        }
    }
}

TEST_P(Layout, BattleEveryCameraPositionOfEveryLevel) {
    for (int level : {1, 2, 3}) {
        auto g = open("battle", {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{6}}});
        if (level == 3) {
            // Through the dialogue: the panel with the opponent's line, then the player's.
            auto& talk = component<game::Show_Text>(*g, "Dialogue_Tap");
            g->runSeconds(6);
            look(*g, "level 3, dialogue line 1");
            for (int page = 1; page < 7; ++page) {
                g->tap("Dialogue_Tap");
                g->runSeconds(6);
                if (page == 1) look(*g, "level 3, dialogue line 2 (the player)");
            }
            EXPECT_EQ(talk.Page, 7);
        }
        playThrough(*this, *g, level, &Layout::look);
        EXPECT_EQ(g->runtime().scene().name(), "results") << "level " << level;
    }
}

TEST_P(Layout, PauseAndDefeat) {
    auto g = open("battle", {{"Level2", std::int32_t{2}}, {"DoKho", std::int32_t{5}}});
    g->runSeconds(10);
    g->click("Pausebutt");
    g->runFrames(3);
    look(*g, "battle, paused");
    g->click("Menu_2");
    g->runFrames(3);
    look(*g, "battle, paused, difficulty panel");
    auto g2 = open("battle", {{"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{5}}});
    g2->runSeconds(10);
    component<game::ControlLight>(*g2, "Light").Diem_Enemy = 1.0e6f;
    g2->runSeconds(3);
    look(*g2, "battle, defeat screen");
}

TEST_P(Layout, Results) {
    auto g = open("results", {{"Level2", std::int32_t{2}}, {"SoDiem", std::int32_t{8550}}, {"SoMiss", std::int32_t{3}},
                              {"SoCXac", std::int32_t{96}}, {"SoSaoLV", std::int32_t{3}}, {"DoKho", std::int32_t{4}},
                              {"DiemCao", std::int32_t{123450}}});
    g->runSeconds(4);
    look(*g, "results");
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(kShapes), shapeName);

}  // namespace
}  // namespace quorest::test::layout

#pragma once
// Shared helpers of the lanes tests: a stand-in conductor, a rising note
// carrier, and a game on the fixture scenes tests/fixtures/lanes_*.json.
//
// FixtureLight is a ControlLight that keeps only the shared state the lanes
// and buttons use (level, points, volumes, pop-up slots, audio sources); it has
// no clock, HUD, camera or pose holds, so a test sees exactly what the lanes
// and buttons did. Its ChayNao is the conductor's own. FixtureRise raises a
// note carrier by `rise` per fixed step and puts each of its notes in its lane
// column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_game.h"
#include "game/battle/control_light.h"
#include "game/lanes/input_buttons.h"
#include "game/lanes/opponent_lanes.h"
#include "game/lanes/player_lanes.h"
#include "game/menus/chinh_do_kho.h"
#include "game/register.h"
#include "platform/audio/audio_source.h"
#include "platform/contact/trigger_area.h"
#include "platform/loader/registry.h"
#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"

namespace quorest::test::lanes {

class FixtureLight : public game::ControlLight {
public:
    void created() override {
        game::ControlLight::created();  // the level table
        // Bound at creation: the difficulty panel's set-up already refreshes the caption.
        caption.Inform_Text = &findPart<Label>("Inform_Text");
        sound.Audio_Lirabel_1 = &findPart<AudioSource>("Body");
        sound.Audio_Lirabel_2 = &findPart<AudioSource>("DJtable");
        sound.Audio_Miss_Player = &findPart<AudioSource>("Player");
        auto* popup = &findPart<SpriteRenderer>("Popup");
        for (int k = 0; k < kSlots; ++k) Khen_s[k] = Nghin_C_s[k] = Tram_C_s[k] = Chuc_C_s[k] = DV_C_s[k] = popup;
    }
    void setUp() override {
        CDK = &findComponent<game::ChinhDoKho>("Menu_2");
        match.Level = store().hasKey("Level2") ? store().getInt("Level2") : 1;
        sound.Vol_3 = store().hasKey("AmLuongGiong") ? store().getFloat("AmLuongGiong") : 0.5f;
        score.Diem_Player = score.Diem_Enemy = 500;
        sound.Audio_Lirabel_1->volume = sound.Audio_Lirabel_2->volume = sound.Vol_3;
    }
    void fixedStep() override {}
    void frame() override {}
};

class FixtureRise : public Behaviour {
public:
    float rise = 0.12f;  // carrier units per fixed step

    void setUp() override {
        for (SceneObject* n : object().children()) {
            const std::string& t = n->tag();
            float x = 0;
            if (t.rfind("Arrow_Left", 0) == 0) x = -2.2596f;
            else if (t.rfind("Arrow_Down", 0) == 0) x = -0.7596002f;
            else if (t.rfind("Arrow_Up", 0) == 0) x = 0.7403998f;
            else if (t.rfind("Arrow_Right", 0) == 0) x = 2.2f;
            n->localPosition.x = x;
        }
    }
    void fixedStep() override { object().localPosition.y += rise; }
};

inline const ComponentRegistry& lanesRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        game::registerAll(r);
        r.add<FixtureLight>("FixtureLight")
            .field("MissVoice", &FixtureLight::MissVoice)
            .field("Lirabel_Vocal_L", &FixtureLight::Lirabel_Vocal_L)
            .field("Lirabel_Vocal_D", &FixtureLight::Lirabel_Vocal_D)
            .field("Lirabel_Vocal_U", &FixtureLight::Lirabel_Vocal_U)
            .field("Lirabel_Vocal_R", &FixtureLight::Lirabel_Vocal_R)
            .field("LoiKhen_Hay", &FixtureLight::LoiKhen_Hay)
            .field("LoiKhen_Dinh", &FixtureLight::LoiKhen_Dinh)
            .field("LoiKhen_Miss", &FixtureLight::LoiKhen_Miss)
            .looksUp({"Inform_Text", "Body", "DJtable", "Player", "Popup", "Menu_2"});
        r.add<FixtureRise>("FixtureRise").field("rise", &FixtureRise::rise);
        return r;
    }();
    return registry;
}

struct Setup {
    int level = 2;
    int difficulty = 5;  // stored "DoKho": the panel's DoHard
    int layout = 0;      // stored "CaiDatDangPhim"; 0: absent
    bool handheld = false;
    int width = 1280, height = 720;
    std::string scene = "fixtures/lanes_battle.json";
    bool firstFrame = true;  // run the first frame (set-up) in the constructor
    bool strict = false;     // stored strict presses
};

// A started game on a lanes fixture, run up to its first frame (set-up done, no fixed step yet).
class LanesGame {
public:
    explicit LanesGame(const Setup& s = {}) {
        headless::SimOptions o = defaultOptions();
        o.scene = s.scene;
        o.sets.push_back({"Level2", s.level});
        o.sets.push_back({"DoKho", s.difficulty});
        if (s.layout != 0) o.sets.push_back({"CaiDatDangPhim", s.layout});
        if (s.strict) o.sets.push_back({"StrictPresses", std::int32_t{1}});
        o.handheld = s.handheld;
        o.width = s.width;
        o.height = s.height;
        g_ = std::make_unique<headless::HeadlessGame>(lanesRegistry(), o);
        g_->start();
        if (s.firstFrame) g_->frame();  // set-up; 1/60 s runs no fixed step yet
    }

    headless::HeadlessGame& game() { return *g_; }
    long long steps() { return g_->runtime().time().fixedSteps(); }
    void step(long long n = 1) { g_->runSteps(n); }

    SceneObject& obj(const std::string& name) { return object(*g_, name); }
    template <class T>
    T& comp(const std::string& name) {
        return component<T>(*g_, name);
    }
    game::ControlLight& light() { return comp<FixtureLight>("Light"); }
    game::Arrow_DOWN_1& opponent() { return comp<game::Arrow_DOWN_1>("Arrow_D"); }
    game::Arrow_DOWN_2& player() { return comp<game::Arrow_DOWN_2>("Arrow_Dr"); }
    game::ChinhDoKho& panel() { return comp<game::ChinhDoKho>("Menu_2"); }
    FixtureRise& carrier(const std::string& name) { return comp<FixtureRise>(name); }

    // The i-th note (chart order) of a carrier.
    SceneObject& note(const std::string& carrierName, int i) { return *obj(carrierName).children().at(i); }

    static bool overlapping(const SceneObject& a, const SceneObject& b) {
        return worldBox(*a.part<TriggerArea>()).overlaps(worldBox(*b.part<TriggerArea>()));
    }
    // Runs fixed steps until the note touches the target (its entry has then
    // been reported, in that step's contact pass).
    void stepUntilInside(const SceneObject& note, const std::string& target, int maxSteps = 2000) {
        const SceneObject& t = obj(target);
        for (int i = 0; i < maxSteps && !overlapping(note, t); ++i) step();
        ASSERT_TRUE(overlapping(note, t)) << "the note never reached " << target;
    }
    // Runs fixed steps until the note has left the target (exit reported).
    void stepUntilOutside(const SceneObject& note, const std::string& target, int maxSteps = 2000) {
        const SceneObject& t = obj(target);
        for (int i = 0; i < maxSteps && overlapping(note, t); ++i) step();
        ASSERT_FALSE(overlapping(note, t)) << "the note stayed in " << target;
    }

    // Runs fixed steps until the note has entered and left the target.
    void stepThrough(const SceneObject& note, const std::string& target) {
        stepUntilInside(note, target);
        stepUntilOutside(note, target);
    }

    // One frame with raw input events (mouse down/up without the runner's click).
    void input(const std::vector<InputEvent>& events) { g_->runtime().frame(1.0 / 60.0, events); }
    Vec2 point(const std::string& objectName) {
        auto p = g_->screenPointOf(objectName);
        EXPECT_TRUE(p.has_value()) << objectName << " is not on screen";
        return p.value_or(Vec2{-1, -1});
    }

    std::string spriteOf(const Image* img) { return img && img->sprite ? img->sprite->path : ""; }
    std::string spriteOf(const SpriteRenderer* r) { return r && r->sprite ? r->sprite->path : ""; }

private:
    std::unique_ptr<headless::HeadlessGame> g_;
};

inline bool sameColour(const Color& a, const Color& b) {
    auto near = [](float x, float y) { return std::abs(x - y) < 1e-5f; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

}  // namespace quorest::test::lanes

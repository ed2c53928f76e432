/*
 * Plays one battle in a headless game and reports how it went. playLevel loads the battle scene,
 * attaches a Bot to it, wires the bot to the lanes' permissions and buttons, then runs frame after
 * frame until a defeat, a change of scene or the frame limit. The bot counts notes and presses
 * straight into the result, while the loop samples clock and health. Component references are good
 * only while the battle scene lasts, so the final figures of a finished song come from the store.
 */
#include "tools/balance/play.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include "backends/headless/headless_game.h"
#include "game/battle/control_light.h"
#include "game/lanes/input_buttons.h"
#include "game/lanes/player_lanes.h"
#include "game/register.h"
#include "game/state/level_table.h"
#include "platform/loader/registry.h"

namespace quorest::balance {

namespace {

const ComponentRegistry& registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        game::registerAll(reg);
        return reg;
    }();
    return r;
}

// Watches the player lanes' hit permissions; each permission that goes up is
// the next note to reach its target, pressed or left to pass as the plan says.
class Bot : public Behaviour {
public:
    // Both arrays use the same lane order: left, down, up, right. The pointers lead straight to
    // the components' own flags, so each step sees their current value.
    std::array<const bool*, 4> permission{};
    std::array<std::function<void()>, 4> press;
    const std::vector<bool>* plan = nullptr;
    std::array<bool, 4> was{};
    // kept by the caller: the bot goes with the battle scene
    int* notes = nullptr;
    int* pressed = nullptr;

    void fixedStep() override {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const bool up = *permission[lane];
            // Only the change from down to up counts: down, up, up, down, up makes two notes. When
            // two lanes rise in the same step, the one earlier in the array takes the lower note
            // number.
            if (up && !was[lane]) {
                const auto k = static_cast<std::size_t>((*notes)++);
                if (k < plan->size() && (*plan)[k]) {
                    press[lane]();
                    ++*pressed;
                }
            }
            // Read again because the press may have lowered the permission. Storing the value from
            // before the press would hide a new note whose permission is up again by the next
            // step.
            was[lane] = *permission[lane];
        }
    }
};

template <class T>
T& find(Runtime& rt, const char* object) {
    // A missing object and a missing component both throw, so callers can bind the result to a
    // reference without a check.
    SceneObject* o = rt.scene().findAny(object);
    T* t = o ? o->behaviour<T>() : nullptr;
    if (!t) throw std::runtime_error(std::string("balance: the battle scene has no component on \"") + object + "\"");
    return *t;
}

// Points of 30 against 10 give 75 percent. Before anyone has scored, the share is an even 50.
double healthOf(const game::ControlLight& c) {
    const double all = double(c.score.Diem_Player) + double(c.score.Diem_Enemy);
    return all > 0 ? double(c.score.Diem_Player) / all * 100.0 : 50.0;
}

const game::LevelTable& table(const Roots& roots) {
    static std::string path;
    static game::LevelTable t;
    // One table is kept and read again only when the content folder changes. The returned
    // reference then shows the new table, so it should not be held across calls with other roots.
    if (path != roots.content + "/levels.json") {
        path = roots.content + "/levels.json";
        t = game::LevelTable::readFile(path);
    }
    return t;
}

}  // namespace

int levelCount(const Roots& roots) {
    // Counts up from 1 to the first number not found, so levels have to be numbered without gaps:
    // 1, 2, 4 would count as two.
    int n = 0;
    while (table(roots).find(n + 1)) ++n;
    return n;
}

int firstDifficulty(const Roots& roots, int level) {
    const game::LevelFacts* f = table(roots).find(level);
    return f && f->tutorialDifficulties ? 5 : 1;
}

PlayResult playLevel(const Roots& roots, int level, int difficulty, const std::vector<bool>& hits, unsigned seed) {
    return playLevel(roots, level, difficulty, hits, seed, Listening{});
}

PlayResult playLevel(const Roots& roots, int level, int difficulty, const std::vector<bool>& hits, unsigned seed,
                     const Listening& listening) {
    headless::SimOptions o;
    o.contentRoots = {roots.content, roots.generated};
    o.quiet = true;
    o.seed = seed;
    o.scene = "battle";
    o.sets = {{"Level2", level}, {"DoKho", difficulty}};
    o.sets.insert(o.sets.end(), listening.sets.begin(), listening.sets.end());
    o.soundSink = listening.sink;
    headless::HeadlessGame g(registry(), o);
    // Comes before start(), so a listener can get ready before the battle begins.
    if (listening.ready) listening.ready(g.runtime());
    g.start();
    Runtime& rt = g.runtime();

    static const ComponentType botType = [] {
        ComponentType t;
        t.name = "BalanceBot";
        t.make = [] { return std::make_unique<Bot>(); };
        return t;
    }();
    SceneObject* lightObject = rt.scene().findAny("Light");
    if (!lightObject) throw std::runtime_error("balance: the battle scene has no \"Light\"");
    auto& bot = static_cast<Bot&>(rt.attachBehaviour(*lightObject, botType));
    PlayResult r;
    r.level = level;
    r.difficulty = difficulty;
    // fixedStep follows these pointers unchecked, so all of them, and the permissions and presses
    // below, have to be set before the first frame.
    bot.plan = &hits;
    bot.notes = &r.notes;
    bot.pressed = &r.hits;
    bot.permission = {
        &find<game::Arrow_LEFT_2>(rt, "Arrow_Lr").ChoPhepDo, &find<game::Arrow_DOWN_2>(rt, "Arrow_Dr").ChoPhepDo,
        &find<game::Arrow_UP_2>(rt, "Arrow_Ur").ChoPhepDo, &find<game::Arrow_RIGHT_2>(rt, "Arrow_Rr").ChoPhepDo};
    // Each capture binds to the component itself and not to a copy, so a press acts on the button
    // in the scene.
    bot.press = {[&b = find<game::Button_Left>(rt, "Key_Left")] { b.OnPointerDown1(); },
                 [&b = find<game::Buttton_Down>(rt, "Key_Down")] { b.OnPointerDown1(); },
                 [&b = find<game::Button_Up>(rt, "Key_Up")] { b.OnPointerDown1(); },
                 [&b = find<game::Button_Right>(rt, "Key_Right")] { b.OnPointerDown1(); }};
    auto& light = find<game::ControlLight>(rt, "Light");

    g.frame();                                      // set-up
    if (level == 3) light.clock.BatDauGame = true;  // the pre-song dialogue, tapped through at once
    int lastTick = -1;
    // a song of the longest level lasts some 210 s; ten minutes of frames is a generous bound
    for (long frame = 0; frame < 60L * 600; ++frame) {
        const int tick = light.clock.Phut * 60 + light.clock.Giay;
        const double health = healthOf(light);
        // Curve and minimum take samples only while this flag is up; the end values are taken in
        // every frame. Starting lastTick at -1 lets tick 0 have its point too.
        if (light.clock.MiniMap_Scale && tick != lastTick) {
            r.curve.push_back({tick, health});
            lastTick = tick;
        }
        if (light.clock.MiniMap_Scale) r.minHealth = std::min(r.minHealth, health);
        // Sampled before the frame runs, because that frame may replace the scene and leave light
        // dangling. The last sample before the change therefore stands as the end of the battle.
        r.endHealth = health;
        r.endTick = tick;
        r.misses = light.score.Miss;
        if (light.defeat.VS_Chet_1) {
            r.defeated = true;
            r.stars = 0;
            break;
        }
        g.frame();
        // From here on only the store is read. Its miss count replaces the one sampled before the
        // last frame. If the frame limit is reached instead, the result keeps its last samples, no
        // defeat and 0 stars.
        if (rt.scene().name() != "battle") {  // the song ended and was recorded: the results follow
            r.stars = rt.store().getInt("SoSaoLV");
            r.misses = rt.store().getInt("SoMiss");
            break;
        }
    }
    return r;
}

}  // namespace quorest::balance

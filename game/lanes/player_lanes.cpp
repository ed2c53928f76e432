/*
 * Runs the player's four lanes through templates, with Ply supplying each lane's note tag and
 * route to the player state kept on Arrow_DOWN_2. An entering note raises the lane's permission
 * and is remembered in inTarget; if it leaves with the permission still up, countPlayerMiss
 * updates the shared state and tells the conductor. Nothing here lights a target: fixedStep just
 * times one that is already lit and turns it dark. created() must run before the other handlers,
 * which use the pointers it binds.
 */
#include "game/lanes/player_lanes.h"

#include "game/conductor/conductor.h"
#include "game/lanes/lane_common.h"
#include "platform/audio/audio_source.h"
#include "platform/base/random.h"
#include "platform/loader/registry.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

using namespace lanes;

// What tells the four player lanes apart.
template <class L>
struct Ply;
template <>
struct Ply<Arrow_LEFT_2> {
    static constexpr const char* kTag = "Arrow_Left_2";
    // Needs ARR_D_1 bound by created(); Arrow_DOWN_2 holds the state and returns itself.
    static Arrow_DOWN_2& state(Arrow_LEFT_2& l) { return *l.ARR_D_1; }
};
template <>
struct Ply<Arrow_DOWN_2> {
    static constexpr const char* kTag = "Arrow_Down_2";
    static Arrow_DOWN_2& state(Arrow_DOWN_2& l) { return l; }
};
template <>
struct Ply<Arrow_UP_2> {
    static constexpr const char* kTag = "Arrow_Up_2";
    static Arrow_DOWN_2& state(Arrow_UP_2& l) { return *l.ARR_D_1; }
};
template <>
struct Ply<Arrow_RIGHT_2> {
    static constexpr const char* kTag = "Arrow_Right_2";
    static Arrow_DOWN_2& state(Arrow_RIGHT_2& l) { return *l.ARR_D_1; }
};

// BienDeml is forced false after the scene's value was loadable, so a lane starts unlit. The
// ARR_D_1 line is discarded for Arrow_DOWN_2, which has no such member.
template <class L>
void bind(L& l) {
    l.MuiTen = &l.template ownPart<Image>();
    l.BienDeml = false;
    l.CT_L = &l.template findComponent<Conductor>("Light");
    if constexpr (!std::is_same_v<L, Arrow_DOWN_2>) l.ARR_D_1 = &l.template findComponent<Arrow_DOWN_2>("Arrow_Dr");
}

// An unlit lane returns at once and its SoDem does not move, so whoever lights a target has to
// start the count at 0 to get the full time.
template <class L>
void litTimer(L& l) {
    runLitTimer(l, litThreshold(l.CT_L->levels(), l.CT_L->level()), [&] { l.MuiTen->sprite = l.MuiTen_NO; });
}

// Each lane remembers one note: a second one entering takes over inTarget and raises the
// permission again.
template <class L>
void noteEnters(L& l, SceneObject& other) {
    if (!hasTag(other, Ply<L>::kTag)) return;
    l.ChoPhepDo = true;
    l.inTarget = &other;
}

// A note that leaves the target with the permission still raised was missed.
template <class L>
void noteLeaves(L& l, SceneObject& other) {
    // Done ahead of the permission test, because a note that was hit has its permission spent and
    // would otherwise leave a stale pointer behind. The comparison keeps a newer note that has
    // entered since.
    if (l.inTarget == &other) l.inTarget = nullptr;
    if (!hasTag(other, Ply<L>::kTag) || !l.ChoPhepDo) return;
    // The lane passes itself as well as the state, since the voice's pitch is drawn from the
    // calling behaviour's random source. Lowering the permission afterwards keeps this miss from
    // being counted twice.
    countPlayerMiss(Ply<L>::state(l), l);
    l.ChoPhepDo = false;
}

// inTarget is not among the registered fields. The null tests in the read-only entries cover the
// time before created(), and the looksUp names must match those that bind searches for.
template <class L>
void registerLane(ComponentRegistry& registry, const char* name) {
    auto b = registry.add<L>(name);
    b.field("ChoPhepDo", &L::ChoPhepDo)
        .field("MuiTen_Blue", &L::MuiTen_Blue)
        .field("MuiTen_Green", &L::MuiTen_Green)
        .field("MuiTen_Tim", &L::MuiTen_Tim)
        .field("MuiTen_Red", &L::MuiTen_Red)
        .field("MuiTen_NO", &L::MuiTen_NO)
        .field("BienDeml", &L::BienDeml)
        .field("SoDem", &L::SoDem)
        .readOnly("CT_L", [](const L& l) { return detail::readObject(l.CT_L ? &l.CT_L->object() : nullptr); })
        .readOnly("MuiTen", [](const L& l) { return detail::readSprite(l.MuiTen ? l.MuiTen->sprite : nullptr); })
        .looksUp({"Light"});
    if constexpr (std::is_same_v<L, Arrow_DOWN_2>) {
        b.field("VS_Status", &L::VS_Status)
            .field("BienDem", &L::BienDem)
            .field("LoaiThietBi", &L::LoaiThietBi)
            .field("Miss", &L::Miss)
            .field("SoDemMiss", &L::SoDemMiss);
    } else {
        b.readOnly("ARR_D_1", [](const L& l) {
             return detail::readObject(l.ARR_D_1 ? &l.ARR_D_1->object() : nullptr);
         }).looksUp({"Arrow_Dr"});
    }
}

}  // namespace

// Uses the conductor pointer of the state, so Arrow_DOWN_2 must already be bound, whichever lane
// calls.
void countPlayerMiss(Arrow_DOWN_2& s, Behaviour& by) {
    Conductor& c = *s.CT_L;
    // The miss voice plays at most once per cooldown.
    if (!s.Miss) {
        c.playMissVoice(by.random().between(1.0f, 1.7f));
        s.Miss = true;
        // Reset inside the branch, so a miss during the cooldown does not prolong it.
        s.SoDemMiss = 0;
    }
    // Outside the cooldown test on purpose of counting: two misses ten steps apart play one voice
    // but reach the conductor twice.
    c.playerMisses();
    // Falling (7) and down (8) outrank the miss pose; the hold counter below restarts in either
    // case.
    if (!isDefeatPose(s.VS_Status)) s.VS_Status = kPoseMiss;
    s.BienDem = 0;
}

void Arrow_LEFT_2::created() { bind(*this); }
void Arrow_LEFT_2::fixedStep() { litTimer(*this); }
void Arrow_LEFT_2::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_LEFT_2::contactExit(SceneObject& other) { noteLeaves(*this, other); }

void Arrow_DOWN_2::created() { bind(*this); }
// The four lanes share this cooldown, yet it is counted here alone, so it advances once per step
// and not four times.
void Arrow_DOWN_2::fixedStep() {
    litTimer(*this);
    // Miss-voice cooldown: 50 fixed steps; its end also brings back a vocal
    // track on "DJtable" without a hit.
    if (Miss) {
        if (SoDemMiss < kMissCooldown) {
            SoDemMiss += kCountPerStep;
        } else {
            SoDemMiss = 0;
            // Reached once per cooldown, on the 51st step after the miss: fifty steps count to
            // 1000 and the next ends it. The conductor is called while Miss is still true.
            CT_L->missCooldownOver();
            Miss = false;
        }
    }
}
void Arrow_DOWN_2::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_DOWN_2::contactExit(SceneObject& other) { noteLeaves(*this, other); }

void Arrow_UP_2::created() { bind(*this); }
void Arrow_UP_2::fixedStep() { litTimer(*this); }
void Arrow_UP_2::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_UP_2::contactExit(SceneObject& other) { noteLeaves(*this, other); }

void Arrow_RIGHT_2::created() { bind(*this); }
void Arrow_RIGHT_2::fixedStep() { litTimer(*this); }
void Arrow_RIGHT_2::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_RIGHT_2::contactExit(SceneObject& other) { noteLeaves(*this, other); }

void registerPlayerLanes(ComponentRegistry& registry) {
    registerLane<Arrow_LEFT_2>(registry, "Arrow_LEFT_2");
    registerLane<Arrow_DOWN_2>(registry, "Arrow_DOWN_2");
    registerLane<Arrow_UP_2>(registry, "Arrow_UP_2");
    registerLane<Arrow_RIGHT_2>(registry, "Arrow_RIGHT_2");
}

}  // namespace quorest::game

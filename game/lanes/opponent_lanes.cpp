/*
 * Runs the opponent's four lanes through templates over the lane class, with Opp supplying each
 * lane's note tag, pose code, lit sprite and route to the pose state kept on Arrow_DOWN_1.
 * created() must come first, since the other handlers use the pointers it binds. An entering note
 * makes the draw, the repeated stay contacts act on it, and fixedStep turns the target dark again.
 * The flags BienDeml (per lane) and Miss (shared by the four) keep those repeated contacts from
 * acting anew each time.
 */
#include "game/lanes/opponent_lanes.h"

#include "game/conductor/conductor.h"
#include "game/lanes/lane_common.h"
#include "platform/audio/audio_source.h"
#include "platform/base/random.h"
#include "platform/loader/registry.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

using namespace lanes;

// What tells the four opponent lanes apart.
template <class L>
struct Opp;
template <>
struct Opp<Arrow_LEFT_1> {
    static constexpr const char* kTag = "Arrow_Left_1";
    // Codes follow the pose list of Arrow_DOWN_1 (1 left, 2 right, 3 up, 4 down), not the order of
    // these specialisations.
    static constexpr int kCode = 1;
    static const Sprite* lit(const Arrow_LEFT_1& l) { return l.MuiTen_Blue; }
    // Dereferences the pointer bound in created(), so it may not be called earlier. Arrow_DOWN_1
    // returns itself instead.
    static Arrow_DOWN_1& state(Arrow_LEFT_1& l) { return *l.ARR_D_1; }
};
template <>
struct Opp<Arrow_DOWN_1> {
    static constexpr const char* kTag = "Arrow_Down_1";
    static constexpr int kCode = 4;
    static const Sprite* lit(const Arrow_DOWN_1& l) { return l.MuiTen_Green; }
    static Arrow_DOWN_1& state(Arrow_DOWN_1& l) { return l; }
};
template <>
struct Opp<Arrow_UP_1> {
    static constexpr const char* kTag = "Arrow_Up_1";
    static constexpr int kCode = 3;
    static const Sprite* lit(const Arrow_UP_1& l) { return l.MuiTen_Tim; }
    static Arrow_DOWN_1& state(Arrow_UP_1& l) { return *l.ARR_D_1; }
};
template <>
struct Opp<Arrow_RIGHT_1> {
    static constexpr const char* kTag = "Arrow_Right_1";
    static constexpr int kCode = 2;
    static const Sprite* lit(const Arrow_RIGHT_1& l) { return l.MuiTen_Red; }
    static Arrow_DOWN_1& state(Arrow_RIGHT_1& l) { return *l.ARR_D_1; }
};

// Arrow_DOWN_1 has no ARR_D_1 member; if constexpr discards that line for it, which lets one
// template compile for all four classes.
template <class L>
void bind(L& l) {
    l.MuiTen = &l.template ownPart<SpriteRenderer>();
    l.BienDeml = false;
    l.CT_L = &l.template findComponent<Conductor>("Light");
    if constexpr (!std::is_same_v<L, Arrow_DOWN_1>) l.ARR_D_1 = &l.template findComponent<Arrow_DOWN_1>("Arrow_D");
}

// With a threshold of 100, five steps raise SoDem from 0 to 100 and the sixth swaps in the dark
// sprite. A threshold of 0, given when the table yields no level, turns the target dark on the
// next step.
template <class L>
void litTimer(L& l) {
    runLitTimer(l, litThreshold(l.CT_L->levels(), l.CT_L->level()), [&] { l.MuiTen->sprite = l.MuiTen_NO; });
}

// A singer opponent takes the lane's pose (held while the note is in the target).
template <class L>
void singerPose(L& l) {
    Arrow_DOWN_1& s = Opp<L>::state(l);
    s.Lirabel_Status = Opp<L>::kCode;
    // Restarts the hold count that the conductor raises, so repeating this call during contact
    // keeps the pose from running out.
    s.BienDem = 0;
}

// On a singer level the conductor hears of the note here, before the draw and whatever it gives.
// Null level facts skip the singing but still draw. RanDom_Nut belongs to the lane, not the note,
// so a second note entering replaces the draw for both. A missRange of 11 gives draws 0 to 10, all
// sung; with 20, the nine values 11 to 19 are misses.
template <class L>
void noteEnters(L& l, SceneObject& other) {
    if (!hasTag(other, Opp<L>::kTag)) return;
    Conductor& c = *l.CT_L;
    const LevelFacts* lv = c.levelFacts();
    if (lv && lv->singerOpponent) {
        singerPose(l);
        c.opponentSings(Opp<L>::kCode);
    }
    // Whole number in [0, DoKho); 0 when DoKho is 0.
    l.RanDom_Nut = l.random().below(c.missRange());
}

template <class L>
void noteStays(L& l, SceneObject& other) {
    if (!hasTag(other, Opp<L>::kTag)) return;
    Conductor& c = *l.CT_L;
    Arrow_DOWN_1& s = Opp<L>::state(l);
    const LevelFacts* lv = c.levelFacts();
    if (lv && lv->singerOpponent) singerPose(l);
    // BienDeml makes the first contact light the target and later ones pass by. The draw is not
    // cleared, so a note still in contact after the lit timer ends lights it again.
    if (l.RanDom_Nut >= 0 && l.RanDom_Nut <= 10 && !l.BienDeml) {
        // Sung: the target lights up and the opponent strikes the lane's pose.
        l.BienDeml = true;
        // Singer levels already had their pose set above, and without level facts no strike pose
        // is set at all.
        if (lv && !lv->singerOpponent) {
            s.BienDem = 0;
            s.Dorrak_Status = Opp<L>::kCode;
        }
        l.MuiTen->sprite = Opp<L>::lit(l);
        l.SoDem = 0;
    } else if (l.RanDom_Nut > 10 && !s.Miss) {
        // Missed: only one opponent miss per cooldown, and it favours the player.
        s.Miss = true;
        // Miss and its counter live on Arrow_DOWN_1, so a miss in one lane holds back misses in
        // all four. A note still in contact when the cooldown ends can register its miss then,
        // since its draw remains above 10.
        s.SoDemMiss = 0;
        s.BienDem = 0;
        s.Dorrak_Status = kPoseMiss;
        c.opponentMisses(l.random().between(1.0f, 1.7f));
    }
}

// The member names are used through L, so each lane class must keep the same names. The read-only
// entries test for null because the pointers are empty until created() has run. The looksUp names
// are the objects bind searches for; change both together.
template <class L>
void registerLane(ComponentRegistry& registry, const char* name) {
    auto b = registry.add<L>(name);
    b.field("MuiTen_Blue", &L::MuiTen_Blue)
        .field("MuiTen_Green", &L::MuiTen_Green)
        .field("MuiTen_Tim", &L::MuiTen_Tim)
        .field("MuiTen_Red", &L::MuiTen_Red)
        .field("MuiTen_NO", &L::MuiTen_NO)
        .field("BienDeml", &L::BienDeml)
        .field("SoDem", &L::SoDem)
        .field("RanDom_Nut", &L::RanDom_Nut)
        .readOnly("CT_L", [](const L& l) { return detail::readObject(l.CT_L ? &l.CT_L->object() : nullptr); })
        .readOnly("MuiTen", [](const L& l) { return detail::readSprite(l.MuiTen ? l.MuiTen->sprite : nullptr); })
        .looksUp({"Light"});
    if constexpr (std::is_same_v<L, Arrow_DOWN_1>) {
        b.field("Lirabel_Status", &L::Lirabel_Status)
            .field("BienDem", &L::BienDem)
            .field("Dorrak_Status", &L::Dorrak_Status)
            .field("SoDemMiss", &L::SoDemMiss)
            .field("Miss", &L::Miss);
    } else {
        b.readOnly("ARR_D_1", [](const L& l) {
             return detail::readObject(l.ARR_D_1 ? &l.ARR_D_1->object() : nullptr);
         }).looksUp({"Arrow_D"});
    }
}

}  // namespace

void Arrow_LEFT_1::created() { bind(*this); }
void Arrow_LEFT_1::fixedStep() { litTimer(*this); }
void Arrow_LEFT_1::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_LEFT_1::contactStay(SceneObject& other) { noteStays(*this, other); }

void Arrow_DOWN_1::created() { bind(*this); }
void Arrow_DOWN_1::fixedStep() {
    litTimer(*this);
    // Opponent-miss cooldown: no lane registers another miss for 50 fixed steps.
    if (Miss) {
        // Fifty steps bring the counter from 0 to 1000 and the next one clears Miss, so a new miss
        // can register from the 51st step on.
        if (SoDemMiss < kMissCooldown) {
            SoDemMiss += kCountPerStep;
        } else {
            SoDemMiss = 0;
            Miss = false;
        }
    }
}
void Arrow_DOWN_1::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_DOWN_1::contactStay(SceneObject& other) { noteStays(*this, other); }

void Arrow_UP_1::created() { bind(*this); }
void Arrow_UP_1::fixedStep() { litTimer(*this); }
void Arrow_UP_1::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_UP_1::contactStay(SceneObject& other) { noteStays(*this, other); }

void Arrow_RIGHT_1::created() { bind(*this); }
void Arrow_RIGHT_1::fixedStep() { litTimer(*this); }
void Arrow_RIGHT_1::contactEnter(SceneObject& other) { noteEnters(*this, other); }
void Arrow_RIGHT_1::contactStay(SceneObject& other) { noteStays(*this, other); }

void registerOpponentLanes(ComponentRegistry& registry) {
    registerLane<Arrow_LEFT_1>(registry, "Arrow_LEFT_1");
    registerLane<Arrow_DOWN_1>(registry, "Arrow_DOWN_1");
    registerLane<Arrow_UP_1>(registry, "Arrow_UP_1");
    registerLane<Arrow_RIGHT_1>(registry, "Arrow_RIGHT_1");
}

}  // namespace quorest::game

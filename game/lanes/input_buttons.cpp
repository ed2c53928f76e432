#include "game/lanes/input_buttons.h"

#include "game/conductor/conductor.h"
#include "game/state/battle_tables.h"
#include "game/lanes/lane_common.h"
#include "game/lanes/player_lanes.h"
#include "game/lanes/timing_mark.h"
#include "game/state/timing_settings.h"
#include "game/menus/chinh_do_kho.h"
#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/input/pointers.h"
#include "platform/loader/registry.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"
#include "platform/view/screen.h"

namespace quorest::game {

namespace {

using namespace lanes;

// One button's numbers in the layouts: x per layout column and screen class.
struct Column {
    float layout1X;
    float layout1Y;
    float narrowX;  // layouts 2 and 3, narrow screen
    float wideX;    // layouts 2 and 3, wide screen
    float pad4NarrowX;
    float pad4WideX;
};

// What tells the four buttons apart.
template <class B>
struct Btn;
template <>
struct Btn<Button_Left> {
    static constexpr int kCode = 1;
    static constexpr Color kPad{1, 0, 0.9f, 1};
    static constexpr Column kCol{-1.4f, -0.5f, -4.255f, -4.1f, -13.224f, -13.64f};
    static Arrow_LEFT_2& lane(Button_Left& b) { return *b.ARR_L_2; }
    static const Sprite* lit(const Arrow_LEFT_2& l) { return l.MuiTen_Blue; }
    static void bindLane(Button_Left& b) { b.ARR_L_2 = &b.findComponent<Arrow_LEFT_2>("Arrow_Lr"); }
};
template <>
struct Btn<Buttton_Down> {
    static constexpr int kCode = 4;
    static constexpr Color kPad{0, 1, 0.2f, 1};
    static constexpr Column kCol{0.21f, -0.5f, -2.349f, -2.04f, -8.598f, -8.735f};
    static Arrow_DOWN_2& lane(Buttton_Down& b) { return *b.ARR_D_1; }
    static const Sprite* lit(const Arrow_DOWN_2& l) { return l.MuiTen_Green; }
    static void bindLane(Buttton_Down&) {}  // the player state is also the lane
};
template <>
struct Btn<Button_Up> {
    static constexpr int kCode = 3;
    static constexpr Color kPad{0.1f, 0, 1, 1};
    static constexpr Column kCol{0.2f, 1.15f, -0.39f, 0.08f, -3.973f, -3.831f};
    static Arrow_UP_2& lane(Button_Up& b) { return *b.ARR_U_2; }
    static const Sprite* lit(const Arrow_UP_2& l) { return l.MuiTen_Tim; }
    static void bindLane(Button_Up& b) { b.ARR_U_2 = &b.findComponent<Arrow_UP_2>("Arrow_Ur"); }
};
template <>
struct Btn<Button_Right> {
    static constexpr int kCode = 2;
    static constexpr Color kPad{1, 0.9f, 0, 1};
    static constexpr Column kCol{1.86f, -0.5f, 1.45f, 2.24f, 0.656f, 1.073f};
    static Arrow_RIGHT_2& lane(Button_Right& b) { return *b.ARR_R_2; }
    static const Sprite* lit(const Arrow_RIGHT_2& l) { return l.MuiTen_Red; }
    static void bindLane(Button_Right& b) { b.ARR_R_2 = &b.findComponent<Arrow_RIGHT_2>("Arrow_Rr"); }
};

template <class B>
const Sprite* padSprite(const B& b) {
    if constexpr (std::is_same_v<B, Button_Right>) return b.MuiTenPhim_2;
    else return b.BTR->MuiTenPhim_2;
}

template <class B>
bool spectator(const B& b) {
    return b.CDK->DoHard == kSpectatorDifficulty;
}

template <class B>
Color pressedColour(const B& b) {
    return b.DangBanPhim == 4 ? Btn<B>::kPad : Color{0, 0.7f, 1, 1};
}
template <class B>
Color releasedColour(const B& b) {
    if (b.DangBanPhim != 4) return Color{1, 1, 1, 1};
    Color c = Btn<B>::kPad;
    c.a = 0.2f;
    return c;
}

// Exactly one finger on the screen, or spectator mode, or not a handheld
// device, or strict presses: a resting finger then presses nothing, so two
// thumbs may play (one holding a button, the other tapping).
template <class B>
bool guardPasses(const B& b) {
    return b.pointers().touchCount() == 1 || spectator(b) || b.ARR_D_1->LoaiThietBi == 1 || b.Strict;
}

// Pointer events can reach a button in the frame its scene starts, before its
// set-up has bound its partners; such events are dropped.
template <class B>
bool bound(const B& b) {
    return b.CDK != nullptr;
}

// The pause panel holds game time at 0: the buttons under it press nothing.
template <class B>
bool paused(const B& b) {
    return b.time().timeScale() == 0;
}

// `sinceStep`: seconds from the last fixed step to the press (a finger or key
// between two steps); the press routine run by a step presses at the step.
// `byPlayer`: a finger, the mouse, a key or a controller's button went down
// on the button (not a held press, not the spectator player). `byKey`: a key
// or a game controller's button, which the guard lets through: it counts
// fingers, and on a phone with a pad or a keyboard none are down.
template <class B>
void press(B& b, double sinceStep = 0, bool byPlayer = false, bool byKey = false) {
    if (!bound(b) || paused(b) || !(byKey || guardPasses(b))) return;
    b.MuiTen->color = pressedColour(b);
    auto& lane = Btn<B>::lane(b);
    if (!lane.ChoPhepDo) {
        // Strict presses: while the notes are in play, a press that meets no
        // note of its lane in the target (none there, or one already hit) is
        // a miss, so pressing at random costs what a missed note costs.
        if (byPlayer && b.Strict && !spectator(b) && b.CT_L->notesInPlay()) countPlayerMiss(*b.ARR_D_1, b);
        return;
    }

    Conductor& c = *b.CT_L;
    Arrow_DOWN_2& s = *b.ARR_D_1;
    if (!isDefeatPose(s.VS_Status)) s.VS_Status = Btn<B>::kCode;
    s.BienDem = 0;
    // Light the target; a lit one starts its lit time over.
    if (!lane.BienDeml || lane.SoDem != 0) {
        lane.BienDeml = true;
        lane.MuiTen->sprite = Btn<B>::lit(lane);
        lane.SoDem = 0;
    }
    c.playerHits();
    lane.ChoPhepDo = false;
    if (b.Strict && b.Mark && lane.inTarget)
        if (const LevelFacts* lv = c.levelFacts())
            b.Mark->show(pressErrorMs(*lane.inTarget, lane.object(), lv->rise, sinceStep), lane.object());
}

template <class B>
void setPhim(B& b) {
    b.MuiTen = &b.template ownPart<Image>();
    b.Nut_Arrow = &b.object();
    SceneObject& r = *b.Nut_Arrow;
    if (spectator(b)) {
        r.localScale = {0, 0, 0};
        return;
    }
    const Column& col = Btn<B>::kCol;
    const bool wide = b.TyLeManHinh;
    switch (b.DangBanPhim) {
        case 1:
            r.localPosition = {col.layout1X, col.layout1Y, 0};
            // 1.6 rather than 1.8: at 1.8 the cross's buttons lie 1.65 apart
            // and overlap, so a finger between two pressed the wrong one.
            r.localScale = {1.6f, 1.6f, 0};
            r.size = {1, 1};
            break;
        case 2:
        case 3: {
            const bool low = b.DangBanPhim == 3;
            r.localPosition = {wide ? col.wideX : col.narrowX, low ? 0.0f : 6.5f, 0};
            // The low row at 1.85 rather than 2: its narrow columns are 1.91 apart.
            const float s = low ? 1.85f : 1.5f;
            r.localScale = {s, s, 0};
            r.size = {1, 1};
            break;
        }
        case 4:
            r.localPosition = {wide ? col.pad4WideX : col.pad4NarrowX, wide ? 3.5f : 3.58f, 0};
            r.localScale = {1.4f, 1.4f, 0};
            r.size = wide ? Vec2{3.5f, 6.2f} : Vec2{3.3f, 6.3f};
            break;
        default:
            break;  // an unknown layout leaves the button as the scene placed it
    }
}

// The camera sizing and the screen class: narrow (aspect class 1) or wide
// (class 2), and the layout applied at once; other classes leave the class as
// it was and the first fixed step applies the layout.
template <class B>
void fitButton(B& b) {
    const Screen& scr = b.screen();
    b.unitsPerPixel = battle::kViewWidth / static_cast<float>(scr.width());
    b.desiredHalfHeight = battle::restHalfHeight(scr.width(), scr.height());
    const int aspectClass = static_cast<int>(b.MainCame->aspect);
    if (aspectClass == 1) {
        b.TyLeManHinh = false;
        setPhim(b);
    } else if (aspectClass == 2) {
        b.TyLeManHinh = true;
        setPhim(b);
    }
}

template <class B>
void createButton(B& b) {
    if constexpr (!std::is_same_v<B, Button_Right>) b.BTR = &b.template findComponent<Button_Right>("Key_Right");
    b.CT_L = &b.template findComponent<Conductor>("Light");
    b.CDK = &b.template findComponent<ChinhDoKho>("Menu_2");
    b.ARR_D_1 = &b.template findComponent<Arrow_DOWN_2>("Arrow_Dr");
    Btn<B>::bindLane(b);
    b.MuiTen = &b.template ownPart<Image>();
    b.Nut_Arrow = &b.object();
    b.MainCame = &b.template findPart<Camera>("Main Camera");

    SettingsStore& st = b.store();
    b.DangBanPhim = storedButtonLayout(st);
    b.Strict = strictPresses(st);
    if (SceneObject* mark = b.object().scene().find("TimingMark")) b.Mark = mark->template behaviour<TimingMark>();
    if constexpr (std::is_same_v<B, Button_Left>)
        b.ARR_D_1->LoaiThietBi = b.pointers().deviceClass() == DeviceClass::Handheld ? 2 : 1;

    // Size the camera so the screen spans 14.3162 world units across (taller
    // on screens wider than 2:1, as the conductor sizes it).
    fitButton(b);
    b.MainCame->halfHeight = b.desiredHalfHeight;

    // Initial look.
    const bool watching = spectator(b);
    if (b.DangBanPhim == 1 || ((b.DangBanPhim == 2 || b.DangBanPhim == 3) && !watching)) {
        b.MuiTen->color = Color{1, 1, 1, 1};
        b.MuiTen->sprite = b.MuiTenPhim_1;
    } else if (b.DangBanPhim == 4 && !watching) {
        b.MuiTen->color = releasedColour(b);
        b.MuiTen->sprite = padSprite(b);
    }
}

template <class B>
void stepButton(B& b) {
    if (b.trangthai) press(b);
    // Hidden in spectator mode, and on the defeat screen, which needs only its own controls.
    if (!spectator(b) && !b.CT_L->defeated()) setPhim(b);
    else b.object().localScale = {0, 0, 0};
}

// A pointer that enters while it is itself held - a finger sliding on, the
// mouse dragged on with its button down - keeps pressing. A key presses once,
// on key down (its pointer-down), and a hovering mouse never presses, whatever
// else is held.
template <class B>
void pointerEnters(B& b, const PointerEvent& e) {
    if (!bound(b) || !guardPasses(b)) return;
    // Strict presses: entering presses nothing; the landing's own press does.
    if (!b.Strict && e.kind != PointerKind::Key && b.pointers().held(e)) {
        b.trangthai = true;
        press(b);
    } else {
        b.trangthai = false;
        b.MuiTen->color = releasedColour(b);
    }
}

template <class B>
void pointerLeaves(B& b) {
    if (!bound(b)) return;
    b.trangthai = false;
    b.MuiTen->color = releasedColour(b);
}

template <class B>
void registerButton(ComponentRegistry& registry, const char* name) {
    auto r = registry.add<B>(name);
    r.rank(5)
        .field("trangthai", &B::trangthai)
        .field("DangBanPhim", &B::DangBanPhim)
        .field("TyLeManHinh", &B::TyLeManHinh)
        .field("MuiTenPhim_1", &B::MuiTenPhim_1)
        .field("unitsPerPixel", &B::unitsPerPixel)
        .field("desiredHalfHeight", &B::desiredHalfHeight)
        .field("Strict", &B::Strict)
        .readOnly("Nut_Arrow", [](const B& b) { return detail::readObject(b.Nut_Arrow); })
        .readOnly("ARR_D_1", [](const B& b) { return detail::readObject(b.ARR_D_1 ? &b.ARR_D_1->object() : nullptr); })
        .readOnly("CT_L", [](const B& b) { return detail::readObject(b.CT_L ? &b.CT_L->object() : nullptr); })
        .readOnly("CDK", [](const B& b) { return detail::readObject(b.CDK ? &b.CDK->object() : nullptr); })
        .readOnly("MuiTen", [](const B& b) { return detail::readSprite(b.MuiTen ? b.MuiTen->sprite : nullptr); })
        .readOnly("MainCame",
                  [](const B& b) { return detail::readObject(b.MainCame ? &b.MainCame->object() : nullptr); })
        .operation("OnPointerDown1", &B::OnPointerDown1)
        .operation("SetPhim", &B::SetPhim)
        .looksUp({"Light", "Menu_2", "Arrow_Dr", "Main Camera"});
    if constexpr (std::is_same_v<B, Button_Right>) {
        r.field("MuiTenPhim_2", &B::MuiTenPhim_2)
            .readOnly("ARR_R_2",
                      [](const B& b) { return detail::readObject(b.ARR_R_2 ? &b.ARR_R_2->object() : nullptr); })
            .looksUp({"Arrow_Rr"});
    } else {
        r.readOnly("BTR", [](const B& b) {
             return detail::readObject(b.BTR ? &b.BTR->object() : nullptr);
         }).looksUp({"Key_Right"});
        if constexpr (std::is_same_v<B, Button_Left>)
            r.readOnly("ARR_L_2", [](const B& b) {
                 return detail::readObject(b.ARR_L_2 ? &b.ARR_L_2->object() : nullptr);
             }).looksUp({"Arrow_Lr"});
        if constexpr (std::is_same_v<B, Button_Up>)
            r.readOnly("ARR_U_2", [](const B& b) {
                 return detail::readObject(b.ARR_U_2 ? &b.ARR_U_2->object() : nullptr);
             }).looksUp({"Arrow_Ur"});
    }
}

}  // namespace

#define QUOREST_BUTTON_BODY(B)                                                   \
    void B::setUp() { createButton(*this); }                                     \
    void B::screenChanged() { fitButton(*this); }                                \
    void B::fixedStep() { stepButton(*this); }                                   \
    void B::pointerEnter(const PointerEvent& e) { pointerEnters(*this, e); }     \
    void B::pointerLeave(const PointerEvent&) { pointerLeaves(*this); }          \
    void B::pointerDown(const PointerEvent& e) {                                 \
        press(*this, time().inputSinceStep(), true, e.kind == PointerKind::Key); \
    }                                                                            \
    void B::pointerUp(const PointerEvent&) {                                     \
        if (bound(*this)) MuiTen->color = releasedColour(*this);                 \
    }                                                                            \
    void B::OnPointerDown1() { press(*this); }                                   \
    void B::SetPhim() { setPhim(*this); }

QUOREST_BUTTON_BODY(Button_Left)
QUOREST_BUTTON_BODY(Buttton_Down)
QUOREST_BUTTON_BODY(Button_Up)
QUOREST_BUTTON_BODY(Button_Right)

#undef QUOREST_BUTTON_BODY

void registerInputButtons(ComponentRegistry& registry) {
    registerButton<Button_Left>(registry, "Button_Left");
    registerButton<Buttton_Down>(registry, "Buttton_Down");
    registerButton<Button_Up>(registry, "Button_Up");
    registerButton<Button_Right>(registry, "Button_Right");
}

}  // namespace quorest::game

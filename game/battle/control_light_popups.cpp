// Rating pop-ups and the combo counter: eleven slots, each a rating word and
// four digits. A claim (by a button or a player lane) writes the slot's code
// into Chay_Status and calls ChayNao; the slot frees 70 fixed steps later.
#include "game/battle/control_light.h"
#include "platform/anim/animation.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// Animator parameters, looked up once.
const AnimParamId kChayParam = animParamId("Chay");

}  // namespace

std::string comboText(int combo) {
    std::string n = std::to_string(combo);
    if (combo <= 9) return "000" + n;
    if (combo <= 99) return "00" + n;
    if (combo <= 999) return "0" + n;
    return n;
}

void ControlLight::ChayNao() {
    const auto code = popups.code();
    if (!code) return;
    const int i = code->index;
    if (code->hit) {
        Khen_s[i]->sprite = i < 5 ? LoiKhen_Hay : LoiKhen_Dinh;
        popups.SoDem[i] = comboText(score.TongPhimBam_0);
    } else {
        Khen_s[i]->sprite = LoiKhen_Miss;
    }
    ChayDi();
}

const Sprite* ControlLight::digitSprite(char c) const {
    const Sprite* digits[] = {So_0, So_1, So_2, So_3, So_4, So_5, So_6, So_7, So_8, So_9};
    return digits[c - '0'];
}

void ControlLight::ChayDi() {
    const auto code = popups.code();
    if (!code) return;
    const int i = code->index;
    SpriteRenderer* places[] = {Nghin_C_s[i], Tram_C_s[i], Chuc_C_s[i], DV_C_s[i]};
    if (!code->hit) {
        for (auto* p : places) p->sprite = nullptr;
        return;
    }
    const std::string& text = popups.SoDem[i];
    for (std::size_t d = 0; d < 4; ++d) {
        if (d >= text.size()) break;
        const char c = text[d];
        if (c >= '0' && c <= '9') places[d]->sprite = digitSprite(c);
    }
}

void ControlLight::popupParameters() {
    for (int i = 0; i < kSlots; ++i) {
        const bool busy = popups.Chay[i];
        Khen[i]->setBool(kChayParam, busy);
        Nghin_C[i]->setBool(kChayParam, busy);
        Tram_C[i]->setBool(kChayParam, busy);
        Chuc_C[i]->setBool(kChayParam, busy);
        DV_C[i]->setBool(kChayParam, busy);
    }
}

}  // namespace quorest::game

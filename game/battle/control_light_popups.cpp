// Rating pop-ups and the combo counter: eleven slots, each a rating word and
// four digits. A claim (by a button or a player lane) writes the slot's code
// into Chay_Status and calls ChayNao; the slot frees 70 fixed steps later.
#include <optional>

#include "game/battle/control_light.h"
#include "platform/anim/animation.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// Animator parameters, looked up once.
const AnimParamId kChayParam = animParamId("Chay");

struct SlotCode {
    int index;  // 0..10
    bool hit;
};

// "1".."11" is a hit in slot 1..11, "1b".."11b" a miss; anything else is nothing.
std::optional<SlotCode> parseCode(const std::string& c) {
    std::size_t digits = 0;
    while (digits < c.size() && c[digits] >= '0' && c[digits] <= '9') ++digits;
    if (digits == 0 || digits > 2 || c[0] == '0') return std::nullopt;
    const std::string rest = c.substr(digits);
    if (!rest.empty() && rest != "b") return std::nullopt;
    const int k = std::stoi(c.substr(0, digits));
    if (k < 1 || k > ControlLight::kSlots) return std::nullopt;
    return SlotCode{k - 1, rest.empty()};
}

constexpr int kSlotLifetime = 1400;  // 70 fixed steps at 20 per step

}  // namespace

std::string comboText(int combo) {
    const std::string n = std::to_string(combo);
    if (combo <= 9) return "000" + n;
    if (combo <= 99) return "00" + n;
    if (combo <= 999) return "0" + n;
    return n;
}

void ControlLight::ChayNao() {
    const auto code = parseCode(Chay_Status);
    if (!code) return;
    const int i = code->index;
    if (code->hit) {
        Khen_s[i]->sprite = i < 5 ? LoiKhen_Hay : LoiKhen_Dinh;
        SoDem[i] = comboText(TongPhimBam_0);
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
    const auto code = parseCode(Chay_Status);
    if (!code) return;
    const int i = code->index;
    SpriteRenderer* places[] = {Nghin_C_s[i], Tram_C_s[i], Chuc_C_s[i], DV_C_s[i]};
    if (!code->hit) {
        for (auto* p : places) p->sprite = nullptr;
        return;
    }
    const std::string& text = SoDem[i];
    for (std::size_t d = 0; d < 4; ++d) {
        if (d >= text.size()) break;
        const char c = text[d];
        if (c >= '0' && c <= '9') places[d]->sprite = digitSprite(c);
    }
}

void ControlLight::slotTimers() {
    for (int i = 0; i < kSlots; ++i) {
        if (!Chay[i]) continue;
        if (BienDem[i] < kSlotLifetime) {
            BienDem[i] += 20;
        } else {
            BienDem[i] = 0;
            Chay[i] = false;
        }
    }
}

void ControlLight::popupParameters() {
    for (int i = 0; i < kSlots; ++i) {
        const bool busy = Chay[i];
        Khen[i]->setBool(kChayParam, busy);
        Nghin_C[i]->setBool(kChayParam, busy);
        Tram_C[i]->setBool(kChayParam, busy);
        Chuc_C[i]->setBool(kChayParam, busy);
        DV_C[i]->setBool(kChayParam, busy);
    }
}

}  // namespace quorest::game

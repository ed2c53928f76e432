#include "game/companions/skin_enemy.h"

#include "game/conductor/conductor.h"
#include "platform/anim/animation.h"
#include "platform/loader/registry.h"
#include "platform/scene/scene.h"

namespace quorest::game {

void Skin_Enemy::setUp() {
    Bang1 = &find("Canvas_ArrowLeft_Fall");
    Bang2 = &find("Canvas_ArrowRight_Fall");
    Bang1b = &find("Canvas_ArrowLeft_Fall_2");
    Bang2b = &find("Canvas_ArrowRight_Fall_2");
    CTL = &findComponent<Conductor>("Light");
    figure_ = &ownPart<Animator>();
    // Both skins are scene data; a scene without them is refused here rather
    // than leaving the figure without a controller in the middle of a battle.
    if (!Dorrak_Skin || !Skarnoth_Skin)
        throw SceneDataFault(object().scene().file() + ": Skin_Enemy on \"" + object().name() +
                             "\" needs both Dorrak_Skin and Skarnoth_Skin");

    // A removed chart is freed at the end of the frame: its field forgets it.
    auto drop = [this](const std::string& name) {
        for (SceneObject** field : {&Bang1, &Bang2, &Bang1b, &Bang2b})
            if (*field && (*field)->name() == name) {
                removeObject(**field);
                *field = nullptr;
                return;
            }
        removeObject(find(name));
    };
    // The carriers of every level before the played one, from the level table.
    if (const LevelFacts* played = CTL->levelFacts())
        for (const LevelFacts& lv : CTL->levels().all()) {
            if (lv.number >= played->number) break;
            drop(lv.opponentCarrier);
            drop(lv.playerCarrier);
        }
}

void Skin_Enemy::frame() {
    const LevelFacts* lv = CTL->levelFacts();
    if (!lv) return;
    if (lv->skin == LevelFacts::Skin::Skarnoth) SkarnothSkin();
    else if (lv->skin == LevelFacts::Skin::Dorrak) DorrakSkin();
}

void Skin_Enemy::DorrakSkin() { figure_->setController(Dorrak_Skin); }
void Skin_Enemy::SkarnothSkin() { figure_->setController(Skarnoth_Skin); }

}  // namespace quorest::game

namespace quorest::game {

void registerSkinEnemy(ComponentRegistry& registry) {
    using T = Skin_Enemy;
    registry.add<T>("Skin_Enemy")
        .rank(10)
        .field("Dorrak_Skin", &T::Dorrak_Skin)
        .field("Skarnoth_Skin", &T::Skarnoth_Skin)
        .readOnly("CTL", [](const T& t) { return detail::readObject(t.CTL ? &t.CTL->object() : nullptr); })
        .readOnly("Bang1", [](const T& t) { return detail::readObject(t.Bang1); })
        .readOnly("Bang2", [](const T& t) { return detail::readObject(t.Bang2); })
        .readOnly("Bang1b", [](const T& t) { return detail::readObject(t.Bang1b); })
        .readOnly("Bang2b", [](const T& t) { return detail::readObject(t.Bang2b); })
        .operation("DorrakSkin", &T::DorrakSkin)
        .operation("SkarnothSkin", &T::SkarnothSkin)
        .looksUp({"Canvas_ArrowLeft_Fall", "Canvas_ArrowRight_Fall", "Canvas_ArrowLeft_Fall_2",
                  "Canvas_ArrowRight_Fall_2", "Light"});
}

}  // namespace quorest::game

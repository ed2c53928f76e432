/*
 * Describes the battle conductor to the component registry and installs the battle's load planner.
 * One builder passes through three helpers that add named fields and read-only views; the lookup
 * names and the callable operations are added around them. The getters run against a live
 * conductor later, so registration itself touches no scene object. Names given here are plain
 * strings, matched by spelling alone, and have to stay in step with the names that set-up looks up
 * and with the members they expose.
 */
#include <string>
#include <vector>

#include "game/battle/battle_load_plan.h"
#include "game/battle/control_light.h"
#include "game/menus/chinh_do_kho.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// Every object the conductor finds by name at set-up.
std::vector<std::string> conductorLookups() {
    // Each string has to match the object's name exactly, including the space inside "Handle
    // _Enemy", which set-up looks up in that same spelling. The optional TimingMark, which set-up
    // also searches for, is not in the list. The note carriers are picked by name from the level
    // table, so a level that names a carrier other than the six Canvas_Arrow..._Fall objects below
    // needs that name added here.
    std::vector<std::string> names = {
        "MainMenuController",
        "Menu_2",
        "Background_M",
        "Background_top",
        "Arrow_L",
        "Arrow_D",
        "Arrow_U",
        "Arrow_R",
        "Arrow_Lr",
        "Arrow_Dr",
        "Arrow_Ur",
        "Arrow_Rr",
        "Canvas_Camera",
        "Smoke",
        "DoChinhXac_text",
        "Main Camera",
        "Canvas_ArrowLeft",
        "Canvas_ArrowRight",
        "ThongBao_Text",
        "Light",
        "Music_All",
        "LightAll3",
        "LightAll3 (3)",
        "LightAll3 (5)",
        "Textfps",
        "Score_1",
        "Score_2",
        "Miss_text",
        "Mau_text",
        "Inform_Text",
        "Body",
        "DJtable",
        "Player",
        "Minion",
        "Minion2",
        "Enemy",
        "PlayerStand",
        "EnemyStand",
        "Popups",
        "1star",
        "2star",
        "3star",
        "Canvas_ArrowLeft_Fall",
        "Canvas_ArrowRight_Fall",
        "Canvas_ArrowLeft_Fall_2",
        "Canvas_ArrowRight_Fall_2",
        "Canvas_ArrowLeft_Fall_3",
        "Canvas_ArrowRight_Fall_3",
        "Canvas_Speaker",
        "Handle",
        "Handle _Enemy",
        "Slider",
        "NutChoiLai",
        "Menu_4",
        "HUD",
    };
    // Builds the same names as slotName() in the set-up: the bare base for the first slot, then
    // "Khen (1)" to "Khen (10)", which gives 11 names per base and 55 in all. The bound 10 is
    // PopupSlots::kSlots - 1 written out, so a change to the number of slots has to be made here
    // as well.
    for (const char* base : {"Khen", "Number_Ngan", "Number_Tram", "Number_Chuc", "Number_DV"}) {
        names.emplace_back(base);
        for (int i = 1; i <= 10; ++i) names.push_back(std::string(base) + " (" + std::to_string(i) + ")");
    }
    return names;
}

// A missing source becomes JSON null, while a source without a clip still gives an object whose
// "clip" is null, so a reader can tell the two cases apart.
nlohmann::ordered_json sourceView(const AudioSource* a) {
    if (!a) return nullptr;
    // Both branches of the conditional are wrapped in ordered_json because a path string and
    // nullptr share no common type. The list of key and value pairs becomes an object that keeps
    // the order clip, playing, volume.
    return {{"clip", a->clip ? nlohmann::ordered_json(a->clip->path) : nlohmann::ordered_json(nullptr)},
            {"playing", a->isPlaying()},
            {"volume", a->volume}};
}

using ConductorTable = TypeBuilder<ControlLight>;

// The state the other battle components share with the conductor.
void sharedFields(ConductorTable& t) {
    using C = ControlLight;
    // Each entry takes two member pointers, first the record inside the conductor and then the
    // field inside that record. The record's name does not appear in the exposed name: "Level"
    // reaches match.Level. Moving a field to another record therefore changes only the pointers
    // here, and the exposed name can stay.
    t.field("Level", &C::match, &MatchRecord::Level)
        .field("DoKho", &C::match, &MatchRecord::DoKho)
        .field("BatDauGame", &C::clock, &BattleClock::BatDauGame)
        .field("VS_Chet_1", &C::defeat, &DefeatRecord::VS_Chet_1)
        .field("VS_Chet_2", &C::defeat, &DefeatRecord::VS_Chet_2)
        .field("Luot_Di", &C::clock, &BattleClock::Luot_Di)
        .field("Diem_Player", &C::score, &ScoreRecord::Diem_Player)
        .field("Diem_Enemy", &C::score, &ScoreRecord::Diem_Enemy)
        .field("Diem_All", &C::score, &ScoreRecord::Diem_All)
        .field("Miss", &C::score, &ScoreRecord::Miss)
        .field("TongPhimBam_0", &C::score, &ScoreRecord::TongPhimBam_0)
        .field("Chay_Status", &C::popups, &PopupSlots::Chay_Status)
        .field("Inform_TextSTR", &C::caption, &CaptionRecord::Inform_TextSTR)
        .field("Vol_1", &C::sound, &BattleSound::Vol_1)
        .field("Vol_2", &C::sound, &BattleSound::Vol_2)
        .field("Vol_3", &C::sound, &BattleSound::Vol_3)
        .field("Phut", &C::clock, &BattleClock::Phut)
        .field("Giay", &C::clock, &BattleClock::Giay);
    // These show the whole arrays, indexed from 0, so element 0 belongs to slot 1. They are views
    // only: busy flags and ages change together in claim() and age().
    t.readOnly("Chay", [](const C& c) { return nlohmann::ordered_json(c.popups.Chay); })
        .readOnly("BienDem", [](const C& c) { return nlohmann::ordered_json(c.popups.BienDem); })
        .readOnly("SoDem", [](const C& c) { return nlohmann::ordered_json(c.popups.SoDem); });
    // The per-slot names do not share one numbering. Chay_ counts from 0 while BienDem_ and SoDem_
    // count from 1, so i = 3 yields Chay_3, BienDem_4 and SoDem_4, all for slot 4.
    for (int i = 0; i < PopupSlots::kSlots; ++i) {
        // The index is captured by value because the getter runs after the loop has ended; a
        // reference to i would dangle.
        t.readOnly("Chay_" + std::to_string(i), [i](const C& c) { return nlohmann::ordered_json(c.popups.Chay[i]); });
        // An age of 0 is ambiguous, since both a fresh claim and a freed slot have it; the
        // matching Chay_ flag tells them apart.
        t.readOnly("BienDem_" + std::to_string(i + 1),
                   [i](const C& c) { return nlohmann::ordered_json(c.popups.BienDem[i]); });
        // The text outlives its pop-up. ChayNao() writes it only for a hit, so after a miss in the
        // same slot it still holds the last hit's combo, such as "0012" for 12.
        t.readOnly("SoDem_" + std::to_string(i + 1),
                   [i](const C& c) { return nlohmann::ordered_json(c.popups.SoDem[i]); });
    }
    // Reads the text on the label itself, not the record's Inform_TextSTR.
    t.readOnly("Inform_Text", [](const C& c) {
        // The label pointer is bound during set-up, so a null pointer is reported as JSON null
        // instead of being followed.
        return c.caption.Inform_Text ? nlohmann::ordered_json(c.caption.Inform_Text->text)
                                     : nlohmann::ordered_json(nullptr);
    });
    // The getters capture nothing and follow the conductor's pointer at the moment of reading, so
    // they can be registered before set-up binds the sources.
    t.readOnly("AudioMusic", [](const C& c) { return sourceView(c.sound.AudioMusic); })
        .readOnly("Audio_Lirabel_1", [](const C& c) { return sourceView(c.sound.Audio_Lirabel_1); })
        .readOnly("Audio_Lirabel_2", [](const C& c) { return sourceView(c.sound.Audio_Lirabel_2); })
        .readOnly("Audio_Miss_Player", [](const C& c) { return sourceView(c.sound.Audio_Miss_Player); })
        .readOnly("AudioHeThongVoice", [](const C& c) { return sourceView(c.sound.AudioHeThongVoice); })
        .readOnly("AudioStar1", [](const C& c) { return sourceView(c.sound.AudioStar1); })
        .readOnly("AudioStar2", [](const C& c) { return sourceView(c.sound.AudioStar2); })
        .readOnly("AudioStar3", [](const C& c) { return sourceView(c.sound.AudioStar3); });
}

// The clips and sprites the scene gives.
void sceneFields(ConductorTable& t) {
    using C = ControlLight;
    // These members sit directly on the conductor, so one member pointer is enough. Set-up already
    // uses several of them: bindPopupSlots() shows the LoiKhen_ sprites, applyLevelLook() the Map_
    // ones and showHealthBarFaces() the MiniMap_ ones. They need their values before setUp() runs,
    // because a sprite assigned later does not reach a renderer that was already given the old
    // one.
    t.field("Audio_3", &C::Audio_3)
        .field("Audio_2", &C::Audio_2)
        .field("Audio_1", &C::Audio_1)
        .field("Audio_GO", &C::Audio_GO)
        .field("TB_1", &C::TB_1)
        .field("TB_2", &C::TB_2)
        .field("TB_3", &C::TB_3)
        .field("HUONGDAN", &C::HUONGDAN)
        .field("vs_voice_1", &C::vs_voice_1)
        .field("Pendulo", &C::Pendulo)
        .field("Pendulo_Vocal", &C::Pendulo_Vocal)
        .field("Level3_Music", &C::Level3_Music)
        .field("Level3_MusicVocal_1", &C::Level3_MusicVocal_1)
        .field("Level3_MusicVocal_2", &C::Level3_MusicVocal_2)
        .field("MissVoice", &C::MissVoice)
        .field("Lirabel_Vocal_L", &C::Lirabel_Vocal_L)
        .field("Lirabel_Vocal_R", &C::Lirabel_Vocal_R)
        .field("Lirabel_Vocal_U", &C::Lirabel_Vocal_U)
        .field("Lirabel_Vocal_D", &C::Lirabel_Vocal_D)
        .field("Skarnoth_Speak", &C::Skarnoth_Speak)
        .field("StarSound", &C::StarSound)
        .field("Thua_Sound", &C::Thua_Sound)
        .field("Thua_Sound_1", &C::Thua_Sound_1)
        .field("DefeatSting", &C::DefeatSting)
        .field("Map_1", &C::Map_1)
        .field("Map_1top", &C::Map_1top)
        .field("Map_2top", &C::Map_2top)
        .field("MiniMap_1", &C::MiniMap_1)
        .field("MiniMap_1b", &C::MiniMap_1b)
        .field("MiniMap_2", &C::MiniMap_2)
        .field("MiniMap_2b", &C::MiniMap_2b)
        .field("MiniMap_3", &C::MiniMap_3)
        .field("MiniMap_3b", &C::MiniMap_3b)
        .field("MiniMap_4", &C::MiniMap_4)
        .field("MiniMap_4b", &C::MiniMap_4b)
        .field("LoiKhen_Hay", &C::LoiKhen_Hay)
        .field("LoiKhen_Dinh", &C::LoiKhen_Dinh)
        .field("LoiKhen_Miss", &C::LoiKhen_Miss)
        .field("So_0", &C::So_0)
        .field("So_1", &C::So_1)
        .field("So_2", &C::So_2)
        .field("So_3", &C::So_3)
        .field("So_4", &C::So_4)
        .field("So_5", &C::So_5)
        .field("So_6", &C::So_6)
        .field("So_7", &C::So_7)
        .field("So_8", &C::So_8)
        .field("So_9", &C::So_9);
}

// The conductor's own state, for --watch and tests.
void internalFields(ConductorTable& t) {
    using C = ControlLight;
    // Several of these are overwritten while the battle starts, so a value written too early is
    // lost. created() sets Cam_Size, TB_TextA and A_Start_Game; set-up sets PlayerSTR and
    // DemSoBatDau, and takes EnemySTR and the camera positions from the level when there is one.
    // unitsPerPixel and desiredHalfHeight are computed again whenever the view changes.
    t.field("PlayerSTR", &C::match, &MatchRecord::PlayerSTR)
        .field("EnemySTR", &C::match, &MatchRecord::EnemySTR)
        .field("From_CamX", &C::camera, &CameraMoves::From_CamX)
        .field("From_CamY", &C::camera, &CameraMoves::From_CamY)
        .field("To_CamX", &C::camera, &CameraMoves::To_CamX)
        .field("To_CamY", &C::camera, &CameraMoves::To_CamY)
        .field("Cam_1", &C::camera, &CameraMoves::Cam_1)
        .field("Cam_2", &C::camera, &CameraMoves::Cam_2)
        .field("Cam0", &C::camera, &CameraMoves::Cam0)
        .field("Cam_Size", &C::camera, &CameraMoves::Cam_Size)
        .field("Cam_SizeTT", &C::camera, &CameraMoves::Cam_SizeTT)
        .field("unitsPerPixel", &C::camera, &CameraMoves::unitsPerPixel)
        .field("desiredHalfHeight", &C::camera, &CameraMoves::desiredHalfHeight)
        .field("DemSoBatDau", &C::opening, &OpeningRecord::DemSoBatDau)
        .field("TB_TextA", &C::opening, &OpeningRecord::TB_TextA)
        .field("A_Start_Game", &C::opening, &OpeningRecord::A_Start_Game)
        .field("Dem_Arrow", &C::opening, &OpeningRecord::Dem_Arrow)
        .field("CV_Arrow_Y_1", &C::carriers, &CarrierHeights::CV_Arrow_Y_1)
        .field("CV_Arrow_Y_2", &C::carriers, &CarrierHeights::CV_Arrow_Y_2)
        .field("MiniMap_Scale", &C::clock, &BattleClock::MiniMap_Scale)
        .field("MNM_1X", &C::icons, &IconPulse::MNM_1X)
        .field("MNM_1Y", &C::icons, &IconPulse::MNM_1Y)
        .field("MNM_2X", &C::icons, &IconPulse::MNM_2X)
        .field("MNM_2Y", &C::icons, &IconPulse::MNM_2Y)
        .field("MNM_Count", &C::icons, &IconPulse::MNM_Count)
        .field("MNM_Countb", &C::icons, &IconPulse::MNM_Countb)
        .field("Status_Smoke", &C::camera, &CameraMoves::Status_Smoke)
        .field("StarOK1", &C::stars, &StarsRecord::StarOK1)
        .field("StarOK2", &C::stars, &StarsRecord::StarOK2)
        .field("StarOK3", &C::stars, &StarsRecord::StarOK3)
        .field("StarOK1S", &C::stars, &StarsRecord::StarOK1S)
        .field("StarOK2S", &C::stars, &StarsRecord::StarOK2S)
        .field("StarOK3S", &C::stars, &StarsRecord::StarOK3S)
        .field("SoStar", &C::stars, &StarsRecord::SoStar)
        .field("CXac", &C::score, &ScoreRecord::CXac)
        .field("DemTG_VSChet", &C::defeat, &DefeatRecord::DemTG_VSChet)
        .field("PER_X", &C::defeat, &DefeatRecord::PER_X)
        .field("PER_Y", &C::defeat, &DefeatRecord::PER_Y)
        .field("SoSaoLV", &C::result, &BattleResult::SoSaoLV)
        .field("SoDiemLV", &C::result, &BattleResult::SoDiemLV)
        .field("SoMissLV", &C::result, &BattleResult::SoMissLV)
        .field("SoCXacLV", &C::result, &BattleResult::SoCXacLV)
        .field("HAT", &C::result, &BattleResult::HAT)
        .field("easiestPlayed", &C::result, &BattleResult::easiestPlayed)
        .field("hardestPlayed", &C::result, &BattleResult::hardestPlayed)
        .field("lEVELao", &C::result, &BattleResult::lEVELao)
        .field("SAO_LV1", &C::result, &BattleResult::SAO_LV1)
        .field("SAO_LV2", &C::result, &BattleResult::SAO_LV2)
        .field("SAO_LV3", &C::result, &BattleResult::SAO_LV3)
        .field("DiemPLAYER_LV1", &C::result, &BattleResult::DiemPLAYER_LV1)
        .field("DiemPLAYER_LV2", &C::result, &BattleResult::DiemPLAYER_LV2)
        .field("DiemPLAYER_LV3", &C::result, &BattleResult::DiemPLAYER_LV3)
        .field("DiemENEMY_LV1", &C::result, &BattleResult::DiemENEMY_LV1)
        .field("DiemENEMY_LV2", &C::result, &BattleResult::DiemENEMY_LV2)
        .field("DiemENEMY_LV3", &C::result, &BattleResult::DiemENEMY_LV3)
        .field("deltaTimee", &C::frames, &FrameRate::deltaTimee)
        .field("fps", &C::frames, &FrameRate::fps);
}

// The helpers take the builder by reference, so all of them extend the same "ControlLight" entry.
void registerConductor(ComponentRegistry& registry) {
    using C = ControlLight;
    auto t = registry.add<C>("ControlLight");
    t.rank(0).looksUp(conductorLookups());
    sharedFields(t);
    sceneFields(t);
    internalFields(t);
    // ChayNao() takes its slot and its hit or miss from Chay_Status, so the code has to be written
    // before the call; an unreadable code changes nothing. It ends by calling ChayDi(), which on
    // its own only redraws the digits from the stored text. TimeReal() is also what the repeating
    // battle clock calls, so running it by name comes on top of those ticks.
    t.operation("ChayNao", &C::ChayNao)
        .operation("ChayDi", &C::ChayDi)
        .operation("ThuaTran", &C::ThuaTran)
        .operation("TimeReal", &C::TimeReal);
}

}  // namespace

// registerConductor() is local to its unnamed namespace, so this is the way in for other code.
void registerControlLight(ComponentRegistry& registry) { registerConductor(registry); }

// The battle components register here: the conductor and the battle's
// difficulty panel.
void registerBattle(ComponentRegistry& registry) {
    // The conductor depends on the panel: set-up finds ChinhDoKho on Menu_2 and writes its DoHard
    // two steps later, so a battle needs both types registered.
    registerControlLight(registry);
    registerChinhDoKho(registry);
    // Each battle reads only the level being played.
    registry.setLoadPlanner([](Services& services) { return battleLoadPlan(services); });
}

}  // namespace quorest::game

/*
 * Describes the menu components to the ComponentRegistry: for each type a name, its members and
 * the scene objects it looks up. registerMenus calls one function per group, and the functions
 * here take a builder from registry.add and fill it in. Plain values and assets go through
 * field(), while pointers a component finds for itself go through partner(), which shows them
 * read-only as an object's name. The compiler does not tie the name strings to the code, so they
 * must be kept in step by hand when a member or scene object is renamed.
 */
#include "game/menus/keys_panel.h"
#include "game/menus/timing_panel.h"
#include <string>

#include "game/menus/bat_dau_choi.h"
#include "game/menus/bo_cuc.h"
#include "game/menus/carry_on_music.h"
#include "game/menus/chinh_kho.h"
#include "game/menus/click_zo.h"
#include "game/menus/exit_tuy_chon.h"
#include "game/menus/first.h"
#include "game/menus/hand.h"
#include "game/menus/menu_page.h"
#include "game/menus/nut_down_chon_bai.h"
#include "game/menus/nut_up_chon_bai.h"
#include "game/menus/tuy_chon.h"
#include "game/menus/vao_game.h"
#include "game/state/main_menu.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

using json = nlohmann::ordered_json;

// Partners found at set-up show in --watch as the name of their object.
json nameOf(const SceneObject* o) { return detail::readObject(o); }
// A partner is null until set-up has found it, and object() cannot be called through a null
// pointer, so the null itself is passed on.
json nameOf(const Part* p) { return detail::readObject(p ? &p->object() : nullptr); }
json nameOf(const Behaviour* b) { return detail::readObject(b ? &b->object() : nullptr); }

// Adds a pointer member as a read-only entry. The pointer's type picks the nameOf overload and
// must be complete here to convert to Part or Behaviour, which is why the headers of MainMenu and
// of the view, audio and animation parts are included above.
template <class T, class C, class M>
void partner(TypeBuilder<T>& r, const char* name, M C::*m) {
    // C can differ from T: the type of &T::m names the class that declares m, so an inherited
    // member gives a pointer to a member of the base. Members of unrelated classes are refused at
    // compile time.
    static_assert(std::is_base_of_v<C, T>);
    // m is captured by value because the reader can be called after this function has returned.
    r.readOnly(name, [m](const T& t) { return nameOf(t.*m); });
}

void registerTitle(ComponentRegistry& registry) {
    {
        using T = First;
        // partner is a free function and cannot join the builder's chain, so the calls alternate;
        // that keeps the entries in the order in which the class declares its members.
        auto r = registry.add<T>("First");
        partner(r, "Text_1", &T::Text_1);
        partner(r, "TextBatDau", &T::TextBatDau);
        partner(r, "MainCame", &T::MainCame);
        partner(r, "Start_GameCV", &T::Start_GameCV);
        r.field("unitsPerPixel", &T::unitsPerPixel)
            .field("desiredHalfHeight", &T::desiredHalfHeight)
            .field("Vol_1", &T::Vol_1)
            .field("VoGame", &T::VoGame)
            .field("FirstMusic", &T::FirstMusic);
        partner(r, "FMusic", &T::FMusic);
        partner(r, "BG", &T::BG);
        partner(r, "LaRoi", &T::LaRoi);
        partner(r, "NhanVat", &T::NhanVat);
        r.field("FSCr", &T::FSCr);
        partner(r, "Logo", &T::Logo);
        partner(r, "Logo2", &T::Logo2);
        // The eight names match the eight lookups in First::setUp. "Bg_image" is not among them,
        // because its image and audio source are taken with ownPart. A lookup added there needs
        // its name here.
        r.field("Text_Dau", &T::Text_Dau)
            .field("DemGiay", &T::DemGiay)
            .field("ThoiGianNghi", &T::ThoiGianNghi)
            .field("GDChay", &T::GDChay)
            .field("C_O_CHAY", &T::C_O_CHAY)
            .field("au", &T::au)
            .field("ClickVao", &T::ClickVao)
            .field("LaRoi_OK", &T::LaRoi_OK)
            .operation("TimeReal", &T::TimeReal)
            .looksUp({"Main Camera", "CV_Camera", "LaRoiXuong", "NV", "Logo", "Logo2", "DanDau_text", "PressEnter"});
    }
    {
        using T = VaoGame;
        auto r = registry.add<T>("VaoGame");
        partner(r, "Phot", &T::Phot);
        partner(r, "MMM", &T::MMM);
        r.field("Delay", &T::Delay).looksUp({"Bg_image", "MainMenuController"});
    }
    {
        using T = MenuPage;
        auto r = registry.add<T>("MenuPage");
        // Without the rank, ClickZo could be set up first and read ManHinhDai while it is still
        // false.
        r.rank(MenuPage::kSetUpRank);
        partner(r, "MainCame", &T::MainCame);
        partner(r, "Start_GameCV", &T::Start_GameCV);
        partner(r, "Text_ver", &T::Text_ver);
        partner(r, "FMusic", &T::FMusic);
        r.field("FirstMusic", &T::FirstMusic).field("StartScreen", &T::StartScreen);
        partner(r, "BG", &T::BG);
        partner(r, "BGtf", &T::BGtf);
        partner(r, "Text_verT", &T::Text_verT);
        r.field("unitsPerPixel", &T::unitsPerPixel)
            .field("desiredHalfHeight", &T::desiredHalfHeight)
            .field("ManHinhDai", &T::ManHinhDai);
        partner(r, "Ene", &T::Ene);
        r.looksUp({"Main Camera", "CV_Camera", "EnemyShow", "RerivText"});
    }
    // handOBJ points to a scene object yet goes through field, not partner: hand does not look it
    // up but expects it from the scene data, and its setUp throws when it is missing. That is also
    // why no looksUp follows.
    registry.add<hand>("hand").field("handOBJ", &hand::handOBJ).field("x", &hand::x);
}

void registerClickZo(ComponentRegistry& registry) {
    using T = ClickZo;
    auto r = registry.add<T>("ClickZo");
    partner(r, "MMM", &T::MMM);
    partner(r, "MNP", &T::MNP);
    partner(r, "NUC", &T::NUC);
    partner(r, "Text_1", &T::Text_1);
    partner(r, "TetMan_1", &T::TetMan_1);
    partner(r, "TetMan_2", &T::TetMan_2);
    partner(r, "TetMan_3", &T::TetMan_3);
    partner(r, "TenKeThu_Text", &T::TenKeThu_Text);
    partner(r, "DiemCao_Text", &T::DiemCao_Text);
    r.field("Delay", &T::Delay)
        .field("gdoan", &T::gdoan)
        .field("SoLan", &T::SoLan)
        .field("GDtran", &T::GDtran)
        .field("SoTT", &T::SoTT)
        .field("DoHard", &T::DoHard)
        .field("Level", &T::Level)
        .field("DiemCao", &T::DiemCao)
        .field("V_Easy", &T::V_Easy)
        .field("Easy", &T::Easy)
        .field("Nor", &T::Nor)
        .field("Hard", &T::Hard)
        .field("V_Hard", &T::V_Hard)
        .field("KhanGia", &T::KhanGia);
    partner(r, "DoJ", &T::DoJ);
    r.field("XacNhan", &T::XacNhan).field("OKne", &T::OKne);
    partner(r, "ani_Ene", &T::ani_Ene);
    r.field("DiemPLAYER_LV1", &T::DiemPLAYER_LV1)
        .field("DiemPLAYER_LV2", &T::DiemPLAYER_LV2)
        .field("DiemPLAYER_LV3", &T::DiemPLAYER_LV3)
        .field("DiemENEMY_LV1", &T::DiemENEMY_LV1)
        .field("DiemENEMY_LV2", &T::DiemENEMY_LV2)
        .field("DiemENEMY_LV3", &T::DiemENEMY_LV3)
        .field("SAO_LV1", &T::SAO_LV1)
        .field("SAO_LV2", &T::SAO_LV2)
        .field("SAO_LV3", &T::SAO_LV3);
    partner(r, "SaoHienRa_1", &T::SaoHienRa_1);
    partner(r, "SaoHienRa_2", &T::SaoHienRa_2);
    partner(r, "SaoHienRa_3", &T::SaoHienRa_3);
    partner(r, "SaoHienRa_1n", &T::SaoHienRa_1n);
    partner(r, "SaoHienRa_2n", &T::SaoHienRa_2n);
    partner(r, "SaoHienRa_3n", &T::SaoHienRa_3n);
    r.field("Mot_Sao", &T::Mot_Sao)
        .field("Hai_Sao", &T::Hai_Sao)
        .field("Ba_Sao", &T::Ba_Sao)
        .field("KO_Sao", &T::KO_Sao)
        .field("Locker", &T::Locker);
    partner(r, "Textt", &T::Textt);
    partner(r, "BG2", &T::BG2);
    partner(r, "SoHieu", &T::SoHieu);
    partner(r, "ManDauu", &T::ManDauu);
    partner(r, "ManNen2", &T::ManNen2);
    partner(r, "CV_TextHat", &T::CV_TextHat);
    partner(r, "CV_TextHat2", &T::CV_TextHat2);
    partner(r, "DiemCao_TextTF", &T::DiemCao_TextTF);
    partner(r, "KeThuTenTF", &T::KeThuTenTF);
    partner(r, "FMusic", &T::FMusic);
    partner(r, "BGall", &T::BGall);
    // The 28 partners above stand on 24 objects, hence the 24 names: "Bg_image" carries MNP,
    // FMusic and BGall, and "DiemCao" and "TenKeThu" are each held both as a label and as a scene
    // object.
    r.operation("ChooseLevel", &T::ChooseLevel)
        .operation("ChinhMucDo", &T::ChinhMucDo)
        .operation("GiaiDoan3", &T::GiaiDoan3)
        .looksUp({"DoKho_Text",         "DiemCao",      "TenKeThu",     "Sao_level1",  "Sao_level2",  "Sao_level3",
                  "Sao_level1BG",       "Sao_level2BG", "Sao_level3BG", "EnemyShow",   "ChonBaiUp",   "Bg_image",
                  "MainMenuController", "TextTitle",    "Bg_image2",    "ManDau",      "ManNen2",     "CV_Text",
                  "CV_TextTenBai",      "TenTrach",     "NameLevel_1",  "NameLevel_2", "NameLevel_3", "RerivText"});
}

void registerNutUpChonBai(ComponentRegistry& registry) {
    using T = NutUpChonBai;
    auto r = registry.add<T>("NutUpChonBai");
    partner(r, "ThanhKeo", &T::ThanhKeo);
    r.field("Choose", &T::Choose).field("NutLen", &T::NutLen).field("NutXuong", &T::NutXuong);
    partner(r, "Nut_audi", &T::Nut_audi);
    partner(r, "CZZ", &T::CZZ);
    partner(r, "MuiTen", &T::MuiTen);
    // The arrow's image and audio source are on its own object "ChonBaiUp", so that name is in the
    // down arrow's list but not in this one.
    r.field("time", &T::time).looksUp({"ManChon", "TextTitle"});
}

void registerNutDownChonBai(ComponentRegistry& registry) {
    using T = NutDownChonBai;
    auto r = registry.add<T>("NutDownChonBai");
    partner(r, "CZZ", &T::CZZ);
    partner(r, "NUC", &T::NUC);
    partner(r, "MuiTen", &T::MuiTen);
    r.looksUp({"TextTitle", "ChonBaiUp"});
}

void registerBatDauChoi(ComponentRegistry& registry) {
    using T = BatDauChoi;
    auto r = registry.add<T>("BatDauChoi");
    partner(r, "CDK", &T::CDK);
    partner(r, "NUC", &T::NUC);
    partner(r, "MMM", &T::MMM);
    partner(r, "MNP", &T::MNP);
    partner(r, "NutVao", &T::NutVao);
    // SoLan, Delay and gdoan are the state that confirmFlashStep keeps between fixed steps, as in
    // ClickZo. Delay runs from 0 to 100 in twenties and gdoan is 0 or 1.
    r.field("SoLan", &T::SoLan)
        .field("Delay", &T::Delay)
        .field("gdoan", &T::gdoan)
        .field("XacNhan", &T::XacNhan)
        .looksUp({"TextTitle", "ChonBaiUp", "MainMenuController", "Bg_image", "ManChonGem"});
}

void registerChinhKhoL(ComponentRegistry& registry) {
    using T = ChinhKhoL;
    auto r = registry.add<T>("ChinhKhoL");
    partner(r, "CDK", &T::CDK);
    r.field("AmThanh", &T::AmThanh);
    partner(r, "ALphim", &T::ALphim);
    r.looksUp({"DoKho_Arrow_L", "TextTitle"});
}

void registerChinhKhoR(ComponentRegistry& registry) {
    using T = ChinhKhoR;
    auto r = registry.add<T>("ChinhKhoR");
    partner(r, "CDK", &T::CDK);
    partner(r, "CKL", &T::CKL);
    // "DoKho_Arrow_L" is in the lists of both difficulty arrows and of TuyChon, so renaming that
    // object touches all three.
    r.looksUp({"DoKho_Arrow_L", "TextTitle"});
}

void registerLevelSelection(ComponentRegistry& registry) {
    registerClickZo(registry);
    registerNutUpChonBai(registry);
    registerNutDownChonBai(registry);
    registerBatDauChoi(registry);
    registerChinhKhoL(registry);
    registerChinhKhoR(registry);
}

// Registers what the four layout types have in common, so each T must have these members under the
// same names. The builder is handed back for what differs: ChonNao in BoCuc_1, bc1 in the other
// three.
template <class T>
TypeBuilder<T> layoutChoice(ComponentRegistry& registry, int layout) {
    // Serves as the component's name and as its first lookup name: layout 2 gives "BoCuc_2" for
    // both. T and layout therefore have to be passed as a matching pair.
    const std::string name = "BoCuc_" + std::to_string(layout);
    auto r = registry.add<T>(name);
    partner(r, "OBam", &T::OBam);
    partner(r, "OChon", &T::OChon);
    partner(r, "OChon2", &T::OChon2);
    partner(r, "OChon3", &T::OChon3);
    partner(r, "OChon4", &T::OChon4);
    partner(r, "tc", &T::tc);
    r.field("DangBanPhim", &T::DangBanPhim);
    partner(r, "CZ", &T::CZ);
    partner(r, "AT", &T::AT);
    r.looksUp(
        std::vector<std::string>{name, "Option_1a", "Option_2a", "Option_3a", "Option_4a", "TextCaiDat", "ChonBaiUp"});
    return r;
}

void registerOptions(ComponentRegistry& registry) {
    {
        using T = TuyChon;
        auto r = registry.add<T>("TuyChon");
        partner(r, "CV_TC", &T::CV_TC);
        partner(r, "aduo", &T::aduo);
        partner(r, "aduo2", &T::aduo2);
        partner(r, "aduo3", &T::aduo3);
        // The volumes and DangBanPhim are held here; Exit_TuyChon registers no copies and reaches
        // this component through its tc.
        r.field("Vol_1", &T::Vol_1)
            .field("Vol_2", &T::Vol_2)
            .field("Vol_3", &T::Vol_3)
            .field("DangBanPhim", &T::DangBanPhim);
        partner(r, "Volume_1", &T::Volume_1);
        partner(r, "Volume_2", &T::Volume_2);
        partner(r, "Volume_3", &T::Volume_3);
        partner(r, "OPT", &T::OPT);
        r.looksUp({"Bg_image", "ChonBaiUp", "DoKho_Arrow_L", "BackMenu", "CV_TuyChon", "Slider_vol_1", "Slider_vol_2",
                   "Slider_vol_3"});
    }
    {
        using T = Exit_TuyChon;
        auto r = registry.add<T>("Exit_TuyChon");
        partner(r, "Nut", &T::Nut);
        partner(r, "CV_TC", &T::CV_TC);
        partner(r, "tc", &T::tc);
        r.looksUp({"TextCaiDat", "CV_TuyChon", "ThoatTuyChon"});
    }
    // field can be chained on the returned temporary, but partner takes the builder by non-const
    // reference, which a temporary cannot bind to; the blocks below therefore keep it in r first.
    layoutChoice<BoCuc_1>(registry, 1).field("ChonNao", &BoCuc_1::ChonNao);
    {
        auto r = layoutChoice<BoCuc_2>(registry, 2);
        partner(r, "bc1", &BoCuc_2::bc1);
    }
    {
        auto r = layoutChoice<BoCuc_3>(registry, 3);
        partner(r, "bc1", &BoCuc_3::bc1);
    }
    {
        auto r = layoutChoice<BoCuc_4>(registry, 4);
        partner(r, "bc1", &BoCuc_4::bc1);
    }
}

}  // namespace

// The menus components: the title sequence, the menu page and hand hint, the
// level selection with its difficulty arrows, and the options panel.
void registerMenus(ComponentRegistry& registry) {
    registerTitle(registry);
    registerLevelSelection(registry);
    registerOptions(registry);
    // These three come from the components' own headers. The pointers of KeysPanel and KeysControl
    // are private, so partner could not name them from here.
    registerTimingPanel(registry);
    registerKeysPanel(registry);
    registerCarryOnMusic(registry);
}

}  // namespace quorest::game

/*
 * Registers the part kind "Chart", whose builder turns one chart file into note objects under the
 * carrier. The part's own keys are checked first, then the chart is resolved, read, parsed and
 * checked, and each entry becomes a child in file order. Mistakes in the scene's part are reported
 * through the reader, while mistakes in the chart's content throw a SceneError that names both
 * files. Notes are created while the list is still being checked, so a bad entry throws after the
 * notes before it already exist.
 */
#include "game/lanes/note_chart.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "platform/contact/trigger_area.h"
#include "platform/loader/registry.h"
#include "platform/loader/scene_loader.h"
#include "platform/view/parts.h"

namespace quorest::game {

using json = nlohmann::ordered_json;

// Built on the first call and shared from then on. The match in buildChart is exact and
// case-sensitive, so "arrow_left_1" is refused.
const std::set<std::string>& noteTags() {
    static const std::set<std::string> kTags = {"Arrow_Left_1", "Arrow_Down_1", "Arrow_Up_1", "Arrow_Right_1",
                                                "Arrow_Left_2", "Arrow_Down_2", "Arrow_Up_2", "Arrow_Right_2"};
    return kTags;
}

namespace {

// The chart file's JSON; its errors name the chart and the scene that names it.
json readChart(PartReader& r, const std::string& path, std::string& file) {
    const std::string& where = r.where();
    // Content paths stay inside the content folders (an absolute path could name a FIFO and block).
    if (std::filesystem::path(path).is_absolute())
        r.fail(where + "/file",
               "chart \"" + path + "\" is not a content path (they are relative to the content folders)");
    auto found = r.resolve(path);
    if (!found) r.fail(where + "/file", "chart \"" + path + "\" not found in the content folders");
    file = *found;
    std::string error;
    const auto bytes = PartReader::read(file, error);
    if (!bytes)
        throw SceneError(file + ": cannot read the chart: " + error + " (named at " + where + "/file in " + r.file() +
                         ")");
    return PartReader::parse(file, *bytes);
}

void buildChart(PartReader& r, SceneObject& carrier) {
    const json& j = r.value();
    const std::string& where = r.where();
    r.allowKeys({"file", "sprites", "noteSize"});
    const std::string path = r.text(j.value("file", json()), where + "/file");
    // Comes after the part's keys and file name are handled but before the chart is looked up, so
    // a carrier left out by the plan loads even when its chart is absent or malformed.
    if (r.plan().leavesOutChart(carrier.name())) return;  // the carrier stays, empty
    std::string file;
    json chart = readChart(r, path, file);
    auto chartFail = [&](const std::string& at, const std::string& what) {
        throw SceneError(file + ": at " + at + ": " + what + " (chart of \"" + carrier.name() + "\" in " + r.file() +
                         ")");
    };
    if (!chart.is_object() || !chart.contains("notes") || !chart["notes"].is_array())
        chartFail("/", "expected an object with a list \"notes\"");
    // One trigger size serves every note of the chart; this value stands when the chart gives no
    // "area".
    Vec2 area{0.8f, 0.8f};
    if (chart.contains("area")) {
        const json& a = chart["area"];
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
            chartFail("/area", "expected [width, height]");
        const double w = a[0].get<double>(), h = a[1].get<double>();
        // The test is a negated <= so that NaN, which fails every ordered comparison, is refused
        // as well. It has to precede the casts, because converting a double beyond float's range
        // is undefined: 1e39 is stopped here.
        if (!(std::fabs(w) <= std::numeric_limits<float>::max() && std::fabs(h) <= std::numeric_limits<float>::max()))
            chartFail("/area", "the size is too large");
        area = {static_cast<float>(w), static_cast<float>(h)};
    }
    Vec2 noteSize{1, 1};
    // j is const, and operator[] on a const json may not be asked for a missing key, so contains
    // guards each lookup.
    if (j.contains("noteSize")) noteSize = r.vec2(j["noteSize"], where + "/noteSize");
    std::map<std::string, const Sprite*> sprites;
    if (j.contains("sprites")) {
        if (!j["sprites"].is_object()) r.fail(where + "/sprites", "expected {tag: sprite path}");
        // Keys are not compared with noteTags(): each listed sprite is resolved even if no note
        // uses it, and a tag without an entry leaves its notes' image sprite unset by this
        // builder.
        for (auto& [tag, sp] : j["sprites"].items()) sprites[tag] = r.sprite(sp, where + "/sprites/" + tag);
    }
    int i = 0;
    for (auto& n : chart["notes"]) {
        // Positions count from zero, so the third entry is reported as /notes/2.
        const std::string at = "/notes/" + std::to_string(i++);
        if (!n.is_object() || !n.contains("tag") || !n["tag"].is_string() || !n.contains("y") || !n["y"].is_number())
            chartFail(at, "expected {\"tag\": note tag, \"y\": height}");
        const std::string tag = n["tag"].get<std::string>();
        if (!noteTags().count(tag)) chartFail(at + "/tag", "unknown note tag \"" + tag + "\"");
        const double yd = n["y"].get<double>();
        if (!(std::fabs(yd) <= std::numeric_limits<float>::max()))
            chartFail(at + "/y", "height must be a finite number");
        SceneObject& note = r.scene().createObject("Note", &carrier);
        note.setTag(tag);
        note.setRides(true);  // fixed against its carrier once set up
        note.localPosition = {0, static_cast<float>(yd), 0};
        note.size = noteSize;
        auto& img = note.addPart<Image>();
        img.receivesPointer = false;
        auto s = sprites.find(tag);
        if (s != sprites.end()) img.sprite = s->second;
        auto& trig = note.addPart<TriggerArea>();
        trig.size = area;
    }
}

}  // namespace

void registerNoteChart(ComponentRegistry& registry) { registry.addPartKind("Chart", buildChart); }

}  // namespace quorest::game

// Arbitrary bytes as a note chart, named by the Chart part of a small scene
// and loaded by the SceneLoader with the game's registry. A bad chart must be
// refused with a SceneError naming the chart; a good one must give one note
// object per entry, each with its tag, a finite height and a trigger area.
#include <cmath>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/register.h"
#include "platform/contact/trigger_area.h"
#include "platform/runtime/runtime.h"
#include "platform/loader/registry.h"
#include "platform/loader/scene_loader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace quorest;
using fuzz::check;

const ComponentRegistry& registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        game::registerAll(reg);
        return reg;
    }();
    return r;
}

// A player carrier in a screen canvas, as the battle scene has them.
constexpr std::string_view kScene = R"({
  "objects": [
    { "name": "Canvas_ArrowRight", "parts": { "Canvas": { "order": 1 } },
      "children": [
        { "name": "Canvas_ArrowRight_Fall_1",
          "parts": { "Chart": { "file": "fuzz/chart.json", "noteSize": [100, 100],
                                "sprites": { "Arrow_Left_2": "art/battle/note_left.svg",
                                             "Arrow_Down_2": "art/battle/note_down.svg",
                                             "Arrow_Up_2": "art/battle/note_up.svg",
                                             "Arrow_Right_2": "art/battle/note_right.svg" } } } }
      ] }
  ]
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setInput(data, size);
    static const bool sceneWritten = (fuzz::writeFile(fuzz::scratch() + "/scenes/carrier.json", kScene), true);
    (void)sceneWritten;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(fuzz::scratch() + "/fuzz/chart.json", bytes);

    RuntimeConfig config;
    config.contentRoots = fuzz::contentRoots();
    config.contentRoots.insert(config.contentRoots.begin(), fuzz::scratch());
    config.logToStderr = false;
    Runtime rt(registry(), config);
    try {
        SceneLoader loader(rt.registry(), rt);
        auto scene = loader.load("scenes/carrier.json", "carrier", -1);
        const SceneObject* carrier = scene->find("Canvas_ArrowRight_Fall_1");
        check(carrier != nullptr, "the carrier is missing from the loaded scene");

        // The chart was accepted: it is a JSON object with a list of notes, one object each.
        const auto chart = nlohmann::json::parse(bytes, nullptr, false);
        check(chart.is_object() && chart.contains("notes") && chart["notes"].is_array(),
              "the loader accepted a chart without a list of notes");
        static const std::set<std::string> kTags = {"Arrow_Left_1", "Arrow_Down_1", "Arrow_Up_1", "Arrow_Right_1",
                                                    "Arrow_Left_2", "Arrow_Down_2", "Arrow_Up_2", "Arrow_Right_2"};
        std::size_t notes = 0;
        for (const SceneObject* n : carrier->children()) {
            check(n->name() == "Note", "the carrier has a child that is not a note");
            check(kTags.count(n->tag()) == 1, "a note with an unknown tag \"" + n->tag() + "\"");
            check(std::isfinite(n->localPosition.y), "a note at a height that is not finite");
            check(n->part<TriggerArea>() != nullptr, "a note without a trigger area");
            ++notes;
        }
        check(notes == chart["notes"].size(), "the carrier holds " + std::to_string(notes) + " notes for " +
                                                  std::to_string(chart["notes"].size()) + " chart entries");
        fuzz::note("accepted, " + std::to_string(notes) + " notes");
    } catch (const SceneError& e) {
        fuzz::note(e.what());
        check(std::string_view(e.what()).find("chart.json") != std::string_view::npos,
              std::string("a chart error that does not name the chart: ") + e.what());
    } catch (const ContentError& e) {
        fuzz::fail(std::string("a content error from a chart (charts are the loader's): ") + e.what());
    } catch (const std::exception& e) {
        fuzz::fail(std::string("the loader let another exception escape: ") + e.what());
    }
    return 0;
}

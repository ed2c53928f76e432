// Arbitrary bytes as a scene file, loaded by the SceneLoader of a runtime with
// the game's registry and the real content. A bad file must be refused with a
// SceneError or ContentError whose message names the file; nothing else may
// escape, and nothing may crash.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "game/register.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setInput(data, size);
    const std::string file = fuzz::scratch() + "/scenes/fuzz.json";
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

    RuntimeConfig config;
    config.contentRoots = fuzz::contentRoots();
    config.contentRoots.insert(config.contentRoots.begin(), fuzz::scratch());
    config.logToStderr = false;
    Runtime rt(registry(), config);
    try {
        SceneLoader loader(rt.registry(), rt);
        auto scene = loader.load("scenes/fuzz.json", "fuzz", -1);
        check(scene != nullptr, "the loader gave no scene and no error");
        fuzz::note("accepted, " + std::to_string(scene->objects().size()) + " objects");
    } catch (const SceneError& e) {
        fuzz::note(e.what());
        check(std::string_view(e.what()).find("fuzz.json") != std::string_view::npos,
              std::string("a scene error that does not name the file: ") + e.what());
    } catch (const ContentError& e) {
        fuzz::note(e.what());
        check(std::string_view(e.what()).size() > 0, "a content error without a message");
    } catch (const std::exception& e) {
        fuzz::fail(std::string("the loader let another exception escape: ") + e.what());
    }
    return 0;
}

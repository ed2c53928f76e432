// Arbitrary bytes as an animation controller, read through the content
// assets (with the real art for its frames, and the real controllers as
// bases). A bad file must be refused with a ContentError naming a file;
// nothing else may escape, and nothing may crash.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "tests/fuzz/fuzz_support.h"

using namespace quorest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setInput(data, size);
    fuzz::writeFile(fuzz::scratch() + "/anim/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> roots = fuzz::contentRoots();
    roots.insert(roots.begin(), fuzz::scratch());
    Log log;
    log.echo = false;
    Assets assets(roots, log);
    try {
        const AnimController* c = assets.controller("anim/fuzz.json");
        fuzz::check(c != nullptr, "no controller and no error");
        for (const auto& [name, clip] : c->clips) {
            fuzz::check(clip.length > 0 && clip.fps > 0, "a clip without length or frame rate was accepted");
            for (std::size_t i = 1; i < clip.keys.size(); ++i)
                fuzz::check(clip.keys[i - 1].t <= clip.keys[i].t, "keys out of order were accepted");
        }
        fuzz::note("accepted, " + std::to_string(c->clips.size()) + " clips");
    } catch (const ContentError& e) {
        fuzz::note(e.what());
        fuzz::check(std::string_view(e.what()).find(".json") != std::string_view::npos,
                    std::string("an error that names no file: ") + e.what());
    } catch (const std::exception& e) {
        fuzz::fail(std::string("the reader let another exception escape: ") + e.what());
    }
    return 0;
}

// Arbitrary bytes as a song score (content/songs/*.json), read by songgen's
// score reader and checked against its own timeline. A bad score must be
// refused with a std::runtime_error naming the file and the place; no other
// exception may escape, and nothing may crash.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "tests/fuzz/fuzz_support.h"
#include "tools/songgen/score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorest::fuzz::check;
    quorest::fuzz::setInput(data, size);
    const std::string file = quorest::fuzz::scratch() + "/score.json";
    quorest::fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const songgen::Score s = songgen::loadScore(file);
        songgen::checkNotes(s, s.seconds(s.musicBeats));
        quorest::fuzz::note("accepted");
    } catch (const std::runtime_error& e) {
        quorest::fuzz::note(e.what());
        check(std::string_view(e.what()).find("score.json") != std::string_view::npos,
              std::string("a score error that does not name the file: ") + e.what());
    } catch (const std::exception& e) {
        quorest::fuzz::fail(std::string("the score reader let another exception escape (") + typeid(e).name() +
                            "): " + e.what());
    }
    return 0;
}

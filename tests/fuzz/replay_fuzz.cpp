// Arbitrary bytes as a recording, read by the replay reader. A bad file must
// be refused with a runtime_error naming the file; nothing else may escape,
// and nothing may crash or read past a bound.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "backends/common/input_record.h"
#include "tests/fuzz/fuzz_support.h"

using namespace quorest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setInput(data, size);
    const std::string file = fuzz::scratch() + "/fuzz.jsonl";
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const record::Recording r = record::read(file);
        for (const auto& f : r.frames) {
            fuzz::check(f.delta >= 0 && f.delta <= 3600, "a frame delta out of range was accepted");
            fuzz::check(f.width == 0 || (f.width >= record::kMinScreen && f.width <= record::kMaxScreen),
                        "a screen width out of range was accepted");
            for (const auto& e : f.input)
                fuzz::check(e.pointer >= -1 && e.pointer <= record::kMaxPointer, "a pointer out of range was accepted");
        }
        fuzz::check(r.header.width >= record::kMinScreen && r.header.width <= record::kMaxScreen,
                    "a header screen out of range was accepted");
        fuzz::note("accepted, " + std::to_string(r.frames.size()) + " frames");
    } catch (const std::runtime_error& e) {
        fuzz::note(e.what());
        fuzz::check(std::string_view(e.what()).find("fuzz.jsonl") != std::string_view::npos,
                    std::string("an error that does not name the file: ") + e.what());
    } catch (const std::exception& e) {
        fuzz::fail(std::string("the reader let another exception escape: ") + e.what());
    }
    return 0;
}

/*
 * Turns content paths into sprites, sound clips and animation controllers, held in maps by path so
 * that a second request gets the same object. A request looks in its map first and only then goes
 * through contentFile() and resolve() to a file to read. The objects sit behind unique_ptr, so the
 * raw pointers handed out stay valid as the maps grow. A sprite or clip that cannot be read is
 * stored as a placeholder, while a controller that cannot be read throws and is not stored.
 * controller() calls itself for a base, which must be complete before the controller on top of it
 * is linked.
 */
#include "platform/assets/assets.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/controller_file.h"
#include "platform/base/file_read.h"
#include "platform/base/json_checks.h"
#include "platform/base/log.h"
#include "platform/assets/svg_check.h"

namespace quorest {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

Assets::Assets(std::vector<std::string> roots, Log& log) : roots_(std::move(roots)), log_(log) {}

std::optional<std::string> Assets::resolve(const std::string& path) const {
    // Content paths are relative and stay inside the content roots.
    fs::path p(path);
    // An absolute path skips the roots and comes back as given if it exists. contentFile() turns
    // such paths away before they get here.
    if (p.is_absolute()) return fs::exists(p) ? std::optional<std::string>(path) : std::nullopt;
    // Compared part by part: "art/../a.svg" is refused even though it would stay inside the root,
    // while a file named "a..b.svg" passes.
    for (auto& part : p)
        if (part == "..") return std::nullopt;
    // The first root that has the file wins. The error_code form makes a failed lookup count as
    // "not here" instead of throwing, and directories and FIFOs are passed over.
    for (auto& r : roots_) {
        fs::path f = fs::path(r) / p;
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f.string();
    }
    return std::nullopt;
}

namespace {

// The file of a content path named by a scene or controller. Content paths are
// relative to the content roots: an absolute one ("/dev/stdin", a FIFO) is not
// content, and reading it could block the game at start.
std::optional<std::string> contentFile(const Assets& assets, const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute()) return std::nullopt;
    return assets.resolve(path);
}

// A positive finite size from the digits and dots the patterns below match
// ("100", "12.5"); "." or a run of digits beyond a float's range is no size.
bool sizeOf(const std::string& text, float& v) {
    char* end = nullptr;
    // strtof reports overflow through errno and does not reset it on success, so an older error
    // would otherwise refuse a good number.
    errno = 0;
    v = std::strtof(text.c_str(), &end);
    return end != text.c_str() && errno == 0 && std::isfinite(v) && v > 0;
}

}  // namespace

// On failure `error` says why. w and h are written only once a usable size is found, so they keep
// the caller's values unless the structure check is what fails.
bool readSvgSize(const std::string& file, float& w, float& h, std::string& error) {
    std::string readError;
    const auto whole = readWholeFile(file, readError, {4u << 20, true});
    if (!whole) {
        error = readError;
        return false;
    }
    // Only the first 4096 bytes are searched for the tag, so an <svg> that starts later is
    // reported as no SVG.
    const std::string head = whole->substr(0, 4096);
    const auto svg = head.find("<svg");
    if (svg == std::string::npos) {
        error = "not an SVG file (no <svg> element)";
        return false;
    }
    const auto end = head.find('>', svg);
    const std::string tag = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    // The value of attribute `name` (preceded by white space) inside the tag.
    auto attrValue = [&](const char* name, std::string& out) {
        const std::string key = name;
        // A hit inside a longer name is passed over and the search goes on: for "width", the one
        // in "stroke-width" follows a '-' and not white space.
        for (std::size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            std::size_t p = at + key.size();
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p >= tag.size() || tag[p] != '=') continue;
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
            const char q = tag[p++];
            const std::size_t close = tag.find(q, p);
            if (close == std::string::npos) return false;
            out = tag.substr(p, close - p);
            return true;
        }
        return false;
    };
    // A leading number of digits and dots ("100", "100px", " 12.5").
    auto leadingSize = [](const std::string& text, float& v) {
        std::size_t p = 0;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
        std::size_t e = p;
        while (e < text.size() && (std::isdigit(static_cast<unsigned char>(text[e])) || text[e] == '.')) ++e;
        // e == p means no leading digit or dot, as in "auto" or "-5". Such a width or height sends
        // the caller on to the viewBox.
        return e > p && sizeOf(text.substr(p, e - p), v);
    };
    // Past its size, the rest of the file must be a whole document too.
    auto wholeDocument = [&] {
        error = svgStructureError(*whole);
        return error.empty();
    };
    std::string ws, hs, vb;
    float fw = 0, fh = 0;
    // Both must be usable, or neither counts. Reading into locals keeps half a pair out of w and
    // h.
    if (attrValue("width", ws) && attrValue("height", hs) && leadingSize(ws, fw) && leadingSize(hs, fh)) {
        w = fw;
        h = fh;
        return wholeDocument();
    }
    if (attrValue("viewBox", vb)) {
        // The four numbers may be split by commas or spaces: "0,0,64,32" becomes "0 0 64 32" and
        // gives 64 by 32. The first two only have to be present.
        for (char& c : vb)
            if (c == ',') c = ' ';
        std::istringstream parts(vb);
        std::string x, y, vw, vh;
        float fvw = 0, fvh = 0;
        if ((parts >> x >> y >> vw >> vh) && leadingSize(vw, fvw) && leadingSize(vh, fvh)) {
            w = fvw;
            h = fvh;
            return wholeDocument();
        }
        error = "the <svg> element's viewBox has no usable size";
        return false;
    }
    error = "the <svg> element has no width/height or viewBox";
    return false;
}

const Sprite* Assets::sprite(const std::string& path) {
    auto it = sprites_.find(path);
    // Placeholders are found here too, which is why a missing file is warned about once and not at
    // each request.
    if (it != sprites_.end()) return it->second.get();
    auto s = std::make_unique<Sprite>();
    s->path = path;
    auto file = contentFile(*this, path);
    std::string error;
    float w = 100, h = 100;
    if (!file) {
        s->placeholder = true;
        log_.warning("art \"" + path + "\" not found in the content folders; drawing a placeholder");
    } else if (!readSvgSize(*file, w, h, error)) {
        s->placeholder = true;
        log_.warning(*file + ": " + error + "; drawing a placeholder");
    } else {
        s->file = *file;
    }
    // 100 px make one unit, so a 64 by 32 px drawing is 0.64 by 0.32. A file that is not found
    // keeps the starting 100 by 100 and becomes 1 by 1.
    s->width = w / 100.0f;
    s->height = h / 100.0f;
    const Sprite* out = s.get();
    sprites_.emplace(path, std::move(s));
    return out;
}

const AudioClip* Assets::clip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end() && !it->second->leftOut) return it->second.get();
    // A left-out clip is filled in place and not replaced, so pointers handed out earlier see the
    // sound arrive.
    AudioClip* c =
        it != clips_.end() ? it->second.get() : clips_.emplace(path, std::make_unique<AudioClip>()).first->second.get();
    c->path = path;
    c->leftOut = false;
    if (soundReader_ && soundReader_(path, *c)) return c;
    auto file = contentFile(*this, path);
    std::string error;
    if (!file) {
        c->placeholder = true;
        log_.warning("sound \"" + path + "\" not found in the content folders; it will be silent");
    } else if (!readWav(*file, *c, error)) {
        c->placeholder = true;
        // Whatever readWav() stored before it failed is dropped, so the placeholder holds no
        // partial sound.
        c->samples.clear();
        c->pcm.clear();
        c->stream.reset();
        log_.warning(*file + ": " + error + "; it will be silent");
    }
    return c;
}

// Only the sound data goes. The entry stays in the map, because others may still hold its pointer.
void Assets::releaseClip(const std::string& path) {
    auto it = clips_.find(path);
    if (it == clips_.end() || it->second->leftOut) return;
    AudioClip& c = *it->second;
    c.stream.reset();
    c.pcm.clear();
    c.samples.clear();
    // clear() alone keeps the vector's memory reserved; this asks for it to be given back.
    c.samples.shrink_to_fit();
    // clip() only ever sets this flag to true, so it is reset here for the next read to decide
    // afresh.
    c.placeholder = false;
    c.leftOut = true;
}

const AudioClip* Assets::leftOutClip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second.get();
    auto c = std::make_unique<AudioClip>();
    c->path = path;
    c->leftOut = true;
    return clips_.emplace(path, std::move(c)).first->second.get();
}

namespace {

// Controllers being read, innermost last: an override controller reads its
// base first, and a base that leads back to one of them would never end.
std::vector<std::string>& controllerChain() {
    static std::vector<std::string> chain;
    return chain;
}

// Keeps a path on the chain for as long as its controller is being read. The destructor also runs
// when a ContentError passes through, so a failed read does not make a later request look like a
// loop.
struct InChain {
    explicit InChain(const std::string& path) { controllerChain().push_back(path); }
    ~InChain() { controllerChain().pop_back(); }
    InChain(const InChain&) = delete;
    InChain& operator=(const InChain&) = delete;
};

}  // namespace

const AnimController* Assets::controller(const std::string& path) {
    auto it = controllers_.find(path);
    // Only finished controllers are in the map. One that is still being read is not found here and
    // reaches the loop test below.
    if (it != controllers_.end()) return it->second.get();
    auto file = contentFile(*this, path);
    if (!file) throw ContentError("animation controller \"" + path + "\" not found in the content folders");
    // If "a" has base "b" and "b" has base "a", the second request for "a" finds it on the chain
    // and reports "a" -> "b" -> "a".
    for (const auto& reading : controllerChain()) {
        if (reading != path) continue;
        std::string chain;
        for (const auto& c : controllerChain()) chain += "\"" + c + "\" -> ";
        throw ContentError(*file + ": its base controllers lead back to it: " + chain + "\"" + path + "\"");
    }
    // With 16 controllers already being read, a 17th is refused before its file is opened.
    if (controllerChain().size() >= static_cast<std::size_t>(kMaxControllerChain))
        throw ContentError(*file + ": base controllers chained deeper than " + std::to_string(kMaxControllerChain) +
                           " levels (from \"" + controllerChain().front() + "\")");
    const InChain reading(path);
    std::string error;
    const auto bytes = readWholeFile(*file, error);
    if (!bytes) throw ContentError(*file + ": cannot read the animation controller: " + error);
    if (const auto p = json_checks::scan(*bytes)) throw ContentError(*file + ": " + json_checks::describe(*p));
    json j;
    try {
        j = json::parse(*bytes);
    } catch (const std::exception& e) {
        throw ContentError(*file + ": not valid JSON: " + e.what());
    }
    auto c = std::make_unique<AnimController>();
    c->path = path;
    if (j.is_object() && j.contains("base")) {
        if (!j["base"].is_string()) throw ContentError(*file + ": at /base: expected a controller's path");
        // The base comes back already linked, as link() needs. The map owns it, so a plain pointer
        // is enough.
        c->base = controller(j["base"].get<std::string>());
    }
    readController(j, *file, *c, [this](const std::string& s) { return sprite(s); });
    // Names resolved once: every state's clip (after overrides) and every transition's states must exist.
    try {
        c->link();
    } catch (const std::invalid_argument& e) {
        throw ContentError(*file + ": " + e.what());
    }
    const AnimController* out = c.get();
    // Stored only after link() succeeds. A throw before this point discards the controller, and
    // the next request reads the file again.
    controllers_.emplace(path, std::move(c));
    return out;
}

}  // namespace quorest

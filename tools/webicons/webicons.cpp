// webicons: the game's PNG icons, rasterised from its icon (an SVG) the way
// the game rasterises its art (SDL2_image).
//
//   webicons <icon.svg> <out-folder> <background #rrggbb>
//   webicons --hicolor <icon.svg> <out-folder> <size>...
//
// The second form writes the desktop's icon theme sizes, each as
// <out-folder>/<size>x<size>/apps/quorest.png (the icon as drawn).
//
// The first form, the web build's home-screen icons:
// Writes icon-192.png and icon-512.png (the icon as drawn, transparent
// corners), icon-maskable-512.png (the icon shrunk into the middle 72 % on a
// full square of the background, so a launcher's circle or squircle mask
// never cuts into it) and apple-touch-icon.png (180 px, the same full
// square: iOS fills transparency with black and rounds the corners itself).
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

SDL_Surface* rasterise(const std::string& svg, int size) {
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (!rw) {
        std::fprintf(stderr, "webicons: cannot open %s: %s\n", svg.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "webicons: cannot rasterise %s: %s\n", svg.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return out;
}

bool save(SDL_Surface* s, const std::string& file) {
    if (IMG_SavePNG(s, file.c_str()) == 0) return true;
    std::fprintf(stderr, "webicons: cannot write %s: %s\n", file.c_str(), IMG_GetError());
    return false;
}

bool plain(const std::string& svg, const std::string& file, int size) {
    SDL_Surface* s = rasterise(svg, size);
    if (!s) return false;
    const bool ok = save(s, file);
    SDL_FreeSurface(s);
    return ok;
}

// The icon at `share` of the side, centred on a full square of `bg`.
bool onSquare(const std::string& svg, const std::string& file, int size, double share, SDL_Color bg) {
    const int inner = static_cast<int>(std::lround(size * share));
    SDL_Surface* icon = rasterise(svg, inner);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = icon && out;
    if (ok) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, bg.r, bg.g, bg.b, 255));
        SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_BLEND);
        SDL_Rect at{(size - icon->w) / 2, (size - icon->h) / 2, icon->w, icon->h};
        ok = SDL_BlitSurface(icon, nullptr, out, &at) == 0 && save(out, file);
    }
    if (icon) SDL_FreeSurface(icon);
    if (out) SDL_FreeSurface(out);
    return ok;
}

bool colour(const char* text, SDL_Color& c) {
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(text, "#%2x%2x%2x", &r, &g, &b) != 3) return false;
    c = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 255};
    return true;
}

// The icon theme's sizes: <dir>/<n>x<n>/apps/quorest.png for each size given.
int hicolor(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: webicons --hicolor <icon.svg> <out-folder> <size>...\n");
        return 2;
    }
    const std::string svg = argv[2], dir = argv[3];
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 8 || size > 1024) {
            std::fprintf(stderr, "webicons: a size is a whole number of pixels from 8 to 1024, not \"%s\"\n", argv[i]);
            return 2;
        }
        const std::string n = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(dir) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "webicons: cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
            return 1;
        }
        if (!plain(svg, (folder / "quorest.png").string(), static_cast<int>(size))) return 1;
    }
    IMG_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--hicolor") return hicolor(argc, argv);
    SDL_Color bg{};
    if (argc != 4 || !colour(argv[3], bg)) {
        std::fprintf(stderr, "usage: webicons <icon.svg> <out-folder> <background #rrggbb>\n");
        return 2;
    }
    const std::string svg = argv[1], dir = argv[2];
    const bool ok = plain(svg, dir + "/icon-192.png", 192) && plain(svg, dir + "/icon-512.png", 512) &&
                    onSquare(svg, dir + "/icon-maskable-512.png", 512, 0.72, bg) &&
                    onSquare(svg, dir + "/apple-touch-icon.png", 180, 0.86, bg);
    IMG_Quit();
    return ok ? 0 : 1;
}

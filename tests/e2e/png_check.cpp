// png_check: is a screenshot a real picture?
//
//   png_check FILE [--min-colours N] [--max-share F] [--expect RRGGBB:TOL:SHARE]...
//
// Fails (exit 1, saying why) when the picture has fewer than N distinct colours
// (default 200), when one colour covers more than F of it (default 0.95), or
// when fewer than SHARE of its pixels lie within TOL (per channel) of an
// expected colour. Prints the picture's most common colours either way.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One --expect argument, parsed. The channels and tol are on the 0 to 255 scale, share is a
// fraction of the whole picture, and text keeps the argument as typed for the report line.
struct Expect {
    int r, g, b, tol;
    double share;
    std::string text;
};

// Splits the colour by shifts: "FF8000:10:0.25" gives r 255, g 128, b 0, tol 10, share 0.25.
// Unless all three parts convert it returns false and leaves e untouched.
bool parseExpect(const std::string& s, Expect& e) {
    unsigned rgb = 0;
    int tol = 0;
    double share = 0;
    if (std::sscanf(s.c_str(), "%6x:%d:%lf", &rgb, &tol, &share) != 3) return false;
    e = {static_cast<int>((rgb >> 16) & 255),
         static_cast<int>((rgb >> 8) & 255),
         static_cast<int>(rgb & 255),
         tol,
         share,
         s};
    return true;
}

}  // namespace

// Exit code 2 means a bad command line, 1 an unreadable picture or a failed check, 0 a pass. The
// checks at the end all run before the exit, so one run reports every failure.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: png_check FILE [--min-colours N] [--max-share F] [--expect RRGGBB:TOL:SHARE]...\n");
        return 2;
    }
    long minColours = 200;
    double maxShare = 0.95;
    std::vector<Expect> expects;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "png_check: %s needs a value\n", a.c_str());
            return 2;
        }
        // Steps past the value as well, so the loop's own increment lands on the next option.
        const std::string v = argv[++i];
        if (a == "--min-colours") minColours = std::atol(v.c_str());
        else if (a == "--max-share") maxShare = std::atof(v.c_str());
        else if (a == "--expect") {
            Expect e;
            if (!parseExpect(v, e)) {
                std::fprintf(stderr, "png_check: bad --expect %s (RRGGBB:TOL:SHARE)\n", v.c_str());
                return 2;
            }
            expects.push_back(e);
        } else {
            std::fprintf(stderr, "png_check: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    SDL_Surface* raw = IMG_Load(argv[1]);
    if (!raw) {
        std::fprintf(stderr, "png_check: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // RGBA32 puts the bytes in memory as R, G, B, A whatever the machine's byte order, which the
    // pixel loop's indexing relies on. The conversion makes a new surface, so the loaded one can
    // go at once, even if the conversion failed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        std::fprintf(stderr, "png_check: %s\n", SDL_GetError());
        return 1;
    }
    const long total = static_cast<long>(s->w) * s->h;
    std::unordered_map<unsigned, long> counts;
    // Runs parallel to expects: near[k] counts the pixels that match expects[k].
    std::vector<long> near(expects.size(), 0);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is a row's length in bytes and may include padding, so rows are found by it
        // and not by width times four.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
            // Packs the pixel as 0xRRGGBB without its alpha, so pixels that differ only in
            // transparency count as one colour.
            ++counts[(static_cast<unsigned>(r) << 16) | (static_cast<unsigned>(g) << 8) | static_cast<unsigned>(b)];
            for (std::size_t k = 0; k < expects.size(); ++k) {
                const Expect& e = expects[k];
                // The limits are inclusive: a channel of 128 with a tolerance of 10 takes 118 to
                // 138. A pixel may count towards several expected colours.
                if (std::abs(r - e.r) <= e.tol && std::abs(g - e.g) <= e.tol && std::abs(b - e.b) <= e.tol) ++near[k];
            }
        }
    }
    SDL_FreeSurface(s);
    // The count comes first in the pair so that sorting orders by it. The reverse iterators put
    // the largest first, which makes top[0] the most common colour for the share check.
    std::vector<std::pair<long, unsigned>> top;
    top.reserve(counts.size());
    for (auto& [c, n] : counts) top.emplace_back(n, c);
    std::sort(top.rbegin(), top.rend());
    std::printf("%s: %ld pixels, %zu colours; most common:", argv[1], total, counts.size());
    for (std::size_t i = 0; i < std::min<std::size_t>(8, top.size()); ++i)
        std::printf(" #%06X %.1f%%", top[i].second,
                    100.0 * static_cast<double>(top[i].first) / static_cast<double>(total));
    std::printf("\n");
    int failures = 0;
    if (static_cast<long>(counts.size()) < minColours) {
        std::printf("FAIL: %zu distinct colours, fewer than %ld: not a real picture\n", counts.size(), minColours);
        ++failures;
    }
    // Only a share above the limit fails: with 10,000 pixels and 0.95, a colour on 9,500 of them
    // still passes.
    if (!top.empty() && static_cast<double>(top[0].first) > maxShare * static_cast<double>(total)) {
        std::printf("FAIL: #%06X covers %.1f%% of the picture (at most %.1f%%)\n", top[0].second,
                    100.0 * static_cast<double>(top[0].first) / static_cast<double>(total), 100 * maxShare);
        ++failures;
    }
    for (std::size_t k = 0; k < expects.size(); ++k) {
        const double share = static_cast<double>(near[k]) / static_cast<double>(total);
        std::printf("%s %s: %.2f%% of the pixels\n", share >= expects[k].share ? "ok  " : "FAIL",
                    expects[k].text.c_str(), 100 * share);
        // Uses the same comparison as the printed ok or FAIL, so a share exactly equal to the one
        // asked for passes in both.
        if (share < expects[k].share) ++failures;
    }
    return failures ? 1 : 0;
}

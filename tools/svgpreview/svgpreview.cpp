// svgpreview: look at SVG art as the game's loader rasterises it.
//
//   svgpreview render <in.svg> <out.png> [width height]
//       One SVG at the given size (default: its own width and height).
//   svgpreview sheet <out.png> <cell> <columns> <in.svg>...
//       A contact sheet: every SVG fitted into a cell x cell square (aspect
//       kept) on a checkerboard, so transparent areas show. Files are laid
//       out left to right, top to bottom, in the order given; the layout is
//       printed on standard output.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rasterise an SVG file at w x h (0 x 0: natural size). Null on failure.
SDL_Surface* loadSvg(const std::string& path, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        std::fprintf(stderr, "svgpreview: cannot open %s: %s\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // The loader leaves the stream open, so it is closed here whether or not rasterising worked.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "svgpreview: cannot rasterise %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // Callers get one known pixel format whatever the loader produced, and must free the returned
    // surface themselves.
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return out;
}

// The count includes the program name and the mode, so 4 means no size was given and 6 means both
// were. Returns 2 for wrong usage, 1 for a failed load or save and 0 on success.
int render(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: svgpreview render <in.svg> <out.png> [width height]\n");
        return 2;
    }
    int w = argc == 6 ? std::atoi(argv[4]) : 0;
    int h = argc == 6 ? std::atoi(argv[5]) : 0;
    SDL_Surface* s = loadSvg(argv[2], w, h);
    if (!s) return 1;
    int rc = IMG_SavePNG(s, argv[3]) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "svgpreview: cannot write %s: %s\n", argv[3], IMG_GetError());
    SDL_FreeSurface(s);
    return rc;
}

// A square's shade follows the parity of its column plus row: with 8-pixel squares, (8, 0) gives 1
// and is light, (8, 8) gives 2 and is dark. SDL clips squares that overhang the right or bottom
// edge.
void checkerboard(SDL_Surface* sheet, int square) {
    for (int y = 0; y < sheet->h; y += square) {
        for (int x = 0; x < sheet->w; x += square) {
            bool dark = ((x / square) + (y / square)) % 2 == 0;
            Uint32 c = dark ? SDL_MapRGB(sheet->format, 90, 90, 100) : SDL_MapRGB(sheet->format, 130, 130, 140);
            SDL_Rect r{x, y, square, square};
            SDL_FillRect(sheet, &r, c);
        }
    }
}

int sheet(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: svgpreview sheet <out.png> <cell> <columns> <in.svg>...\n");
        return 2;
    }
    // The lower bounds also cover text that atoi turns into 0, which would otherwise make `cols` a
    // zero divisor below.
    const int cell = std::max(16, std::atoi(argv[3]));
    const int cols = std::max(1, std::atoi(argv[4]));
    const int pad = 6;
    std::vector<std::string> files(argv + 5, argv + argc);
    const int count = static_cast<int>(files.size());
    // Rounds up so a partly filled last row gets its space: 7 files in 3 columns need 3 rows.
    const int rows = (count + cols - 1) / cols;
    const int stride = cell + pad;
    // The extra `pad` closes the right and bottom borders. Three columns of 100-pixel cells give 3
    // * 106 + 6 = 324 pixels.
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, cols * stride + pad, rows * stride + pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        std::fprintf(stderr, "svgpreview: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 20, 20, 24));
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        // Column and row come from remainder and quotient: with 3 columns and 100-pixel cells,
        // file 4 lands in column 1, row 1, at (112, 112).
        const int cx = pad + (i % cols) * stride;
        const int cy = pad + (i / cols) * stride;
        // Drawing the pattern on a cell-sized tile makes it start at each cell's own corner and
        // keeps it out of the padding.
        SDL_Surface* bg = SDL_CreateRGBSurfaceWithFormat(0, cell, cell, 32, SDL_PIXELFORMAT_ARGB8888);
        checkerboard(bg, 8);
        SDL_Rect cellRect{cx, cy, cell, cell};
        SDL_BlitSurface(bg, nullptr, out, &cellRect);
        SDL_FreeSurface(bg);

        // The first load only measures the drawing. It is then rasterised again at the fitted
        // size, so the shapes are drawn for that size rather than scaled as pixels.
        SDL_Surface* natural = loadSvg(files[i], 0, 0);
        if (!natural) {
            ++failures;
            // A solid red cell marks the file that failed, and the remaining files keep their
            // positions.
            SDL_FillRect(out, &cellRect, SDL_MapRGB(out->format, 200, 0, 0));
            continue;
        }
        // The tighter side decides the scale: a 200 x 100 drawing in a 100-pixel cell gets k = 0.5
        // and becomes 100 x 50. The minimum of 1 below stops a very thin drawing from rounding to
        // 0, which loadSvg treats as a request for natural size.
        const double k = std::min(static_cast<double>(cell) / natural->w, static_cast<double>(cell) / natural->h);
        const int w = std::max(1, static_cast<int>(natural->w * k));
        const int h = std::max(1, static_cast<int>(natural->h * k));
        SDL_FreeSurface(natural);
        SDL_Surface* img = loadSvg(files[i], w, h);
        if (!img) {
            ++failures;
            continue;
        }
        // Blending lets the checkerboard show through transparent pixels instead of being
        // overwritten by them.
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        // Centres the image using its actual size; the 100 x 50 example sits 25 pixels below the
        // cell's top.
        SDL_Rect dst{cx + (cell - img->w) / 2, cy + (cell - img->h) / 2, img->w, img->h};
        SDL_BlitSurface(img, nullptr, out, &dst);
        SDL_FreeSurface(img);
        std::printf("%3d  row %d col %d  %s\n", i, i / cols, i % cols, files[i].c_str());
    }
    int rc = IMG_SavePNG(out, argv[2]) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "svgpreview: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(out);
    // The sheet is saved even when some files failed, but the exit code still reports them.
    return rc != 0 || failures != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: svgpreview render|sheet ...\n");
        return 2;
    }
    // No subsystem is requested, since the work is done on surfaces in memory and needs no window.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "svgpreview: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const std::string mode = argv[1];
    // An unknown mode leaves this value in place, giving the same exit code as wrong usage.
    int rc = 2;
    if (mode == "render") {
        rc = render(argc, argv);
    } else if (mode == "sheet") {
        rc = sheet(argc, argv);
    } else {
        std::fprintf(stderr, "svgpreview: unknown mode '%s' (render or sheet)\n", mode.c_str());
    }
    IMG_Quit();
    SDL_Quit();
    return rc;
}

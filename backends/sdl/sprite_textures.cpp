#include "backends/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "backends/sdl/sprite_tiles.h"
#include "backends/sdl/svg_viewport.h"
#include "backends/sdl/texture_eviction.h"
#include "platform/base/log.h"
#include "platform/view/sprite.h"

namespace quorest::sdl {

namespace {

constexpr long long kForgetItems = 600;  // frames an item's size is remembered after it was last drawn
constexpr long long kSteadyFrames = 60;  // frames without a size change before an item is drawn 1:1
constexpr long long kKeepFrames = 120;   // under the bound, textures drawn this recently stay
constexpr long long kHoldFrames = 1;     // over the bound, only what the frame just drawn needs stays
constexpr long long kHoldSourceFrames =
    8;  // a bucket's kept picture drawn this recently stays (its item may settle now)

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

// Multiplies an ARGB8888 surface by a tint (0xRRGGBBAA), as the renderers'
// colour and alpha modulation does: each channel times the tint's, over 255.
void applyTint(SDL_Surface* s, Uint32 tint) {
    const Uint32 tr = tint >> 24, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = (p >> 24) * ta / 255, r = ((p >> 16) & 0xFF) * tr / 255, g = ((p >> 8) & 0xFF) * tg / 255,
                         b = (p & 0xFF) * tb / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

int bucketIndex(float scale) { return static_cast<int>(std::lround(std::log2(SpriteTextures::bucket(scale)) * 4.0f)); }

// Mirrors a 32-bit surface in place: 1 left to right, 2 top to bottom.
void mirror(SDL_Surface* s, int flip) {
    auto row = [&](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); };
    if (flip & 1)
        for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
    if (flip & 2)
        for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(row(y), row(y) + s->w, row(s->h - 1 - y));
}

// Rasters larger than this are made in strips on several threads: the
// rasteriser's time goes with the pixels it fills.
constexpr long long kStripPixels = 160 * 1024;
constexpr int kMaxStrips = 8;

}  // namespace

// One picture to make, off the main thread: an SVG rasterised (in strips when
// it is large), a tile of one, or a bucket's picture stretched to an exact size.
struct SpriteTextures::Job {
    Key key;
    const std::vector<unsigned char>* bytes = nullptr;
    SDL_Surface* from = nullptr;  // stretch this instead of rasterising
    int rasterWidth = 0, rasterHeight = 0;
    int outW = 0, outH = 0;              // the texture's exact size (0 x 0: a bucket's, as rasterised)
    std::string tileDoc;                 // a tile: the document of its region alone
    std::vector<std::string> stripDocs;  // the document cut into strips, top to bottom
    std::vector<SDL_Surface*> strips;
    SDL_Surface* result = nullptr;
    bool opaque = false;
    Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;  // an opaque picture ends in this format
    std::string error;

    // A tile, rasterised with its margin, which is cut off (into ARGB on the way).
    void runTile() {
        SDL_RWops* rw = SDL_RWFromConstMem(tileDoc.data(), static_cast<int>(tileDoc.size()));
        SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, rasterWidth, rasterHeight);
        SDL_RWclose(rw);
        if (!raster) {
            error = IMG_GetError();
            return;
        }
        result = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect inside{1, 1, outW, outH};
        SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_NONE);
        if (result && SDL_BlitSurface(raster, &inside, result, nullptr) != 0) {
            SDL_FreeSurface(result);
            result = nullptr;
        }
        if (!result) error = SDL_GetError();
        SDL_FreeSurface(raster);
    }

    // The first phase: a strip, or the whole picture (strip -1).
    void runPart(int strip) {
        if (strip >= 0) {
            const std::string& doc = stripDocs[static_cast<std::size_t>(strip)];
            SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
            strips[static_cast<std::size_t>(strip)] = IMG_LoadSizedSVG_RW(rw, rasterWidth, 0);
            SDL_RWclose(rw);
            if (!strips[static_cast<std::size_t>(strip)]) error = IMG_GetError();
            return;
        }
        if (!tileDoc.empty()) {
            runTile();
            return;
        }
        if (from) {
            result = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, from->format->format);
            if (result && SDL_SoftStretchLinear(from, nullptr, result, nullptr) != 0) {
                SDL_FreeSurface(result);
                result = nullptr;
            }
            if (result) return;
        }
        if (bytes && !bytes->empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            result = IMG_LoadSizedSVG_RW(rw, std::clamp(rasterWidth, 1, kMaxSide), 0);  // keeps the aspect
            SDL_RWclose(rw);
            if (!result) error = IMG_GetError();
        }
    }

    // The second phase: strips joined, ARGB, the exact size, opacity.
    void assemble() {
        SDL_Surface* s = result;
        if (!strips.empty()) {
            s = SDL_CreateRGBSurfaceWithFormat(0, rasterWidth, rasterHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            // Each strip copied in (and into ARGB on the way), then let go.
            int y = 0;
            for (SDL_Surface*& part : strips) {
                if (!part || !s) {
                    if (s) SDL_FreeSurface(s);
                    s = nullptr;
                    break;
                }
                SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
                SDL_Rect at{0, y, part->w, part->h};
                SDL_BlitSurface(part, nullptr, s, &at);
                y += part->h;
                SDL_FreeSurface(part);
                part = nullptr;
            }
            for (SDL_Surface* part : strips)
                if (part) SDL_FreeSurface(part);
            strips.clear();
        }
        // ARGB, the order of the usual window formats: the renderers' fast copies.
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = argb;
        }
        // Rasterised with one scale for both sides: stretched once if the aspect differs.
        if (s && outW > 0 && (s->w != outW || s->h != outH)) {
            SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
            if (fit && SDL_SoftStretchLinear(s, nullptr, fit, nullptr) == 0) {
                SDL_FreeSurface(s);
                s = fit;
            } else if (fit) {
                SDL_FreeSurface(fit);
            }
        }
        if (s && key.flip && !from) mirror(s, key.flip);
        if (s && key.tint != kNoTint) applyTint(s, key.tint);
        if (s) opaque = allOpaque(s);
        if (s && opaque && opaqueFormat != s->format->format) {
            if (SDL_Surface* o = SDL_ConvertSurfaceFormat(s, opaqueFormat, 0)) {
                SDL_FreeSurface(s);
                s = o;
            }
        }
        result = s;
    }
};

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) {
        // The window's format, when it is a 32-bit one without alpha that the renderer takes.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        const Uint32 f = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        if (SDL_BITSPERPIXEL(f) == 24 && SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_ALPHA(f))
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == f) opaqueFormat_ = f;
    }
}

void SpriteTextures::setUnscaled(bool unscaled) {
    if (unscaled == unscaled_) return;
    unscaled_ = unscaled;
    for (auto& [k, e] : entries_)
        if (k.w > 0) SDL_SetTextureScaleMode(e.t.texture, unscaled_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

SDL_Texture* SpriteTextures::makeTexture(SDL_Surface* s) {
    if (!software_) return SDL_CreateTextureFromSurface(renderer_, s);
    // Streaming, so the picture can copy the pixels itself (software_ only).
    SDL_Texture* t = SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t ? t : SDL_CreateTextureFromSurface(renderer_, s);
}

SpriteTextures::~SpriteTextures() {
    for (auto& [k, e] : entries_) {
        if (e.t.texture) SDL_DestroyTexture(e.t.texture);
        if (e.source) SDL_FreeSurface(e.source);
    }
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

float SpriteTextures::bucket(float scale) {
    if (!(scale > 0)) return 0;
    const float k = std::ceil(std::log2(scale) * 4.0f - 1e-4f);
    return std::exp2(k / 4.0f);
}

SDL_Texture* SpriteTextures::placeholder() {
    if (placeholder_) return placeholder_;
    // 8 x 8 cells of 8 pixels, drawn with nearest sampling so the cells stay sharp.
    constexpr int kSide = 64, kCell = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? black : magenta;
    }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

const std::vector<unsigned char>* SpriteTextures::fileBytes(const std::string& file) {
    auto it = files_.find(file);
    if (it != files_.end()) return &it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return &files_.emplace(file, std::move(bytes)).first->second;
}

bool SpriteTextures::tileable(const std::string& file, float natW, float natH) {
    auto it = tileable_.find(file);
    if (it != tileable_.end()) return it->second;
    // Tiles narrow the root's viewBox: only where it has the picture's own proportions.
    const std::vector<unsigned char>* bytes = fileBytes(file);
    const SvgRoot root = bytes ? findSvgRoot(*bytes) : SvgRoot{};
    const bool ok = root.ok && std::fabs(root.vb[2] / root.vb[3] - natW / natH) <= 1e-3f * natW / natH;
    return tileable_[file] = ok;
}

SpriteTextures::Key SpriteTextures::plan(const Sprite& sprite, int w, int h, unsigned long long id, int maxSide,
                                         int flip, Uint32 tint) {
    if (sprite.placeholder || sprite.file.empty() || failed_.count(sprite.file)) return Key{};
    const float natW = std::max(1.0f, sprite.width * 100.0f), natH = std::max(1.0f, sprite.height * 100.0f);
    // At the window's own pixels a larger picture (a backdrop reaching past
    // the screen) stays exact, in tiles when it is large, and only the part
    // on screen is copied (the software renderer scales with a slow general
    // copy; for every renderer a bucket of it would pass the cache's bound).
    const bool canTile = unscaled_;
    const int sideLimit = canTile ? kMaxTiledSide : kMaxSide;
    if (software_ || canTile) maxSide *= 2;
    maxSide = std::clamp(maxSide, 64, sideLimit);
    bool huge = w > maxSide || h > maxSide;
    w = std::clamp(w, 1, sideLimit);
    h = std::clamp(h, 1, sideLimit);
    const bool large = static_cast<long long>(w) * h > kTilePixels || w > kMaxSide || h > kMaxSide;
    const bool tiled = canTile && large && tileable(sprite.file, natW, natH);
    huge = huge || (!tiled && (w > kMaxSide || h > kMaxSide));  // no texture that large
    // Exact when the item is new or kept its size since the last frame; a
    // bucket while its size changes from frame to frame.
    // (Game code moves things on fixed steps, so at a high frame rate a pulse
    // holds each size for several frames: steady means some 60 frames.)
    auto [it, fresh] = motion_.try_emplace(id);
    Motion& m = it->second;
    const bool back = m.lastFrame < frame_ - 1;  // not drawn in the last frame: as new
    if (!fresh && !back && (w != m.lastW || h != m.lastH)) m.lastChange = frame_;
    if (back) m.lastChange = -1000;
    // A tint is baked in once the item has kept it a while (a fade is drawn tinted).
    if (fresh || back || tint != m.lastTint) m.lastTintChange = frame_;
    const bool steady = frame_ - m.lastChange >= kSteadyFrames;
    const bool tintSteady = frame_ - m.lastTintChange >= kSteadyFrames;
    m.lastW = w;
    m.lastH = h;
    m.lastTint = tint;
    m.lastFrame = frame_;
    if (steady && !huge) return Key{sprite.file, flip, w, h, 0, software_ && tintSteady ? tint : kNoTint, tiled};
    float scale = std::max(static_cast<float>(w) / natW, static_cast<float>(h) / natH);
    const int bucketSide = huge ? std::min(maxSide, kMaxSide) : kMaxSide;
    scale = std::clamp(scale, 1.0f / 64.0f, static_cast<float>(bucketSide) / std::max(natW, natH));
    return Key{sprite.file, flip, 0, 0, bucketIndex(scale)};
}

// A tile: its region of the viewBox over its pixels (of the mirrored picture
// when mirrored: the region is mirrored back, the pixels after rasterising).
void SpriteTextures::setUpTile(Job& job, const Key& key) {
    job.bytes = fileBytes(key.file);
    if (!job.bytes) return;
    const SvgRoot root = findSvgRoot(*job.bytes);
    const SDL_Rect t = tileRect(key.w, key.h, key.tile);
    const int x = key.flip & 1 ? key.w - t.x - t.w : t.x, y = key.flip & 2 ? key.h - t.y - t.h : t.y;
    const float ux = root.vb[2] / static_cast<float>(key.w), uy = root.vb[3] / static_cast<float>(key.h);
    // A pixel more on every side, cut off after: the tile's edge pixels are
    // then rasterised as inside ones (at the picture's own edge too).
    job.tileDoc = svgRegion(*job.bytes, root, root.vb[0] + static_cast<float>(x - 1) * ux,
                            root.vb[1] + static_cast<float>(y - 1) * uy, static_cast<float>(t.w + 2) * ux,
                            static_cast<float>(t.h + 2) * uy, t.w + 2, t.h + 2);
    job.rasterWidth = t.w + 2;
    job.rasterHeight = t.h + 2;
    job.outW = t.w;
    job.outH = t.h;
}

void SpriteTextures::setUp(Job& job, const Sprite& sprite, const Key& key) {
    job.key = key;
    const float natW = std::max(1.0f, sprite.width * 100.0f), natH = std::max(1.0f, sprite.height * 100.0f);
    job.opaqueFormat = opaqueFormat_;
    if (key.tile >= 0) {
        setUpTile(job, key);
        return;
    }
    job.outW = key.w;
    job.outH = key.h;
    if (key.w > 0) {
        const float scale = std::max(static_cast<float>(key.w) / natW, static_cast<float>(key.h) / natH);
        job.rasterWidth = static_cast<int>(std::ceil(natW * scale - 1e-3f));
        // A bucket's picture at most one octave larger: stretched down instead of rasterised.
        const int need = bucketIndex(scale);
        auto b = entries_.lower_bound(Key{key.file, key.flip, 0, 0, need});
        if (b != entries_.end() && b->first.file == key.file && b->first.flip == key.flip && b->first.w == 0 &&
            b->first.bucket <= need + 4)
            job.from = bucketPicture(b->second);
    } else {
        job.rasterWidth = static_cast<int>(std::ceil(natW * std::exp2(static_cast<float>(key.bucket) / 4.0f)));
    }
    if (job.from) return;
    job.bytes = fileBytes(sprite.file);
    if (!job.bytes) return;
    job.rasterWidth = std::clamp(job.rasterWidth, 1, kMaxSide);
    job.rasterHeight = std::max(1, static_cast<int>(std::lround(natH * static_cast<float>(job.rasterWidth) / natW)));
    const long long px = static_cast<long long>(job.rasterWidth) * job.rasterHeight;
    const SvgRoot root = findSvgRoot(*job.bytes);
    // Strips only where the viewBox has the picture's own proportions.
    if (px < 2 * kStripPixels || !root.ok || std::fabs(root.vb[2] / root.vb[3] - natW / natH) > 1e-3f * natW / natH)
        return;
    const int n = static_cast<int>(std::min<long long>(kMaxStrips, px / kStripPixels));
    const float unitsPerRow = root.vb[3] / static_cast<float>(job.rasterHeight);
    for (int i = 0; i < n; ++i) {
        const int y0 = job.rasterHeight * i / n, y1 = job.rasterHeight * (i + 1) / n;
        job.stripDocs.push_back(svgRegion(*job.bytes, root, root.vb[0],
                                          root.vb[1] + static_cast<float>(y0) * unitsPerRow, root.vb[2],
                                          static_cast<float>(y1 - y0) * unitsPerRow, job.rasterWidth, y1 - y0));
    }
    job.strips.assign(static_cast<std::size_t>(n), nullptr);
}

void SpriteTextures::finish(Job& job) {
    if (job.from) ++stretched_;
    else ++rasterised_;
    if (!job.result) {
        log_.warning(job.key.file + ": cannot draw this SVG (" + job.error + "); drawing a placeholder");
        failed_[job.key.file] = true;
        return;
    }
    Entry e;
    e.t.opaque = job.opaque;
    e.t.texture = makeTexture(job.result);
    e.pixels = static_cast<long long>(job.result->w) * job.result->h;
    e.lastUsed = frame_;
    if (!e.t.texture) {
        log_.warning(job.key.file + ": cannot make a texture (" + std::string(SDL_GetError()) + ")");
        failed_[job.key.file] = true;
        SDL_FreeSurface(job.result);
        return;
    }
    SDL_SetTextureBlendMode(e.t.texture, SDL_BLENDMODE_BLEND);
    // Exact textures are drawn 1:1: filtering them only costs.
    if (job.key.w > 0 && unscaled_) SDL_SetTextureScaleMode(e.t.texture, SDL_ScaleModeNearest);
    if (job.key.w == 0 && !software_) {
        // Kept to stretch exact sizes from (the software renderer's texture holds its pixels).
        e.source = job.result;
        e.sourcePixels = e.pixels;
        e.pixels *= 2;
    } else {
        SDL_FreeSurface(job.result);
    }
    pixels_ += e.pixels;
    entries_[job.key] = e;
}

void SpriteTextures::prepare(const std::vector<std::pair<const Sprite*, Key>>& planned) {
    std::vector<Job> jobs;
    std::vector<Key> queued;
    for (auto& [sprite, key] : planned) {
        if (key.file.empty() || (key.tiled && key.tile < 0) || entries_.count(key) || failed_.count(key.file)) continue;
        if (std::find(queued.begin(), queued.end(), key) != queued.end()) continue;
        queued.push_back(key);
        jobs.emplace_back();
        setUp(jobs.back(), *sprite, key);
    }
    if (jobs.empty()) return;
    // Phase one: every strip and every whole picture; phase two: each picture put together.
    std::vector<std::pair<std::size_t, int>> parts;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (jobs[j].strips.empty()) parts.emplace_back(j, -1);
        for (int k = 0; k < static_cast<int>(jobs[j].strips.size()); ++k) parts.emplace_back(j, k);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    auto inPool = [&](std::size_t count, const std::function<void(std::size_t)>& fn) {
        const std::size_t workers = std::min<std::size_t>({count, cores, 8});
        if (workers <= 1) {
            for (std::size_t i = 0; i < count; ++i) fn(i);
            return;
        }
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (std::size_t w = 0; w < workers; ++w)
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < count; i = next++) fn(i);
            });
        for (auto& t : pool) t.join();
    };
    inPool(parts.size(), [&](std::size_t i) { jobs[parts[i].first].runPart(parts[i].second); });
    inPool(jobs.size(), [&](std::size_t i) { jobs[i].assemble(); });
    releaseViews();
    for (auto& j : jobs) finish(j);
}

SpriteTextures::Texture SpriteTextures::fetch(const Sprite& sprite, const Key& key) {
    if (key.file.empty() || (key.tiled && key.tile < 0) || failed_.count(key.file)) return {placeholder(), false};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        prepare({{&sprite, key}});
        it = entries_.find(key);
        if (it == entries_.end()) return {placeholder(), false};
    }
    it->second.lastUsed = frame_;
    return it->second.t;
}

SDL_Surface* SpriteTextures::bucketPicture(Entry& e) {
    if (e.source || !software_) return e.source;
    // The software renderer's streaming texture holds its pixels: a view of
    // them, the texture locked until releaseViews().
    for (auto& [t, view] : views_)
        if (t == e.t.texture) return view;
    Uint32 format = 0;
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    if (SDL_QueryTexture(e.t.texture, &format, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(e.t.texture, nullptr, &pixels, &pitch) != 0)
        return nullptr;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    if (!view) {
        SDL_UnlockTexture(e.t.texture);
        return nullptr;
    }
    views_.emplace_back(e.t.texture, view);
    return view;
}

void SpriteTextures::releaseViews() {
    for (auto& [t, view] : views_) {
        SDL_FreeSurface(view);
        SDL_UnlockTexture(t);
    }
    views_.clear();
}

SpriteTextures::Pixels SpriteTextures::scaledCopy(const Key& key, int w, int h, unsigned long long id) {
    if (!software_ || key.w != 0 || key.file.empty() || w <= 0 || h <= 0) return {};
    const auto e = entries_.find(key);
    if (e == entries_.end()) return {};
    ScaledCopy& c = scaled_[id];
    c.lastUsed = frame_;
    const bool opaque = e->second.t.opaque;
    if (c.made && c.key == key && c.w == w && c.h == h) return {c.pixels.data(), w * 4, opaque};
    c.made = false;
    c.key = key;
    c.w = w;
    c.h = h;
    // The same linear stretch the renderer makes for a scaled copy, into a
    // buffer the item keeps (it grows to the largest size it is drawn at).
    SDL_Surface* from = bucketPicture(e->second);
    if (!from) return {};
    c.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(c.pixels.data(), w, h, 32, w * 4, from->format->format)) {
        c.made = SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        SDL_FreeSurface(to);
    }
    releaseViews();
    if (!c.made) return {};
    return {c.pixels.data(), w * 4, opaque};
}

void SpriteTextures::endFrame() {
    // Scaled copies live only while their item is drawn.
    for (auto it = scaled_.begin(); it != scaled_.end();)
        it = it->second.lastUsed < frame_ ? scaled_.erase(it) : std::next(it);
    ++frame_;
    if (frame_ % 256 == 0)
        for (auto it = motion_.begin(); it != motion_.end();)
            it = it->second.lastFrame < frame_ - kForgetItems ? motion_.erase(it) : std::next(it);
    if (pixels_ <= kBudgetPixels) return;
    std::vector<std::map<Key, Entry>::iterator> at;
    std::vector<CachedUse> uses;
    at.reserve(entries_.size());
    uses.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        at.push_back(it);
        uses.push_back({it->second.pixels, it->second.source ? it->second.sourcePixels : 0, it->second.lastUsed});
    }
    const TextureLimits limits{kBudgetPixels, kBoundPixels, kKeepFrames, kHoldSourceFrames, kHoldFrames};
    for (const TextureDrop& d : texturesToDrop(uses, pixels_, frame_, limits)) {
        Entry& e = at[d.index]->second;
        if (d.sourceOnly) {
            SDL_FreeSurface(e.source);
            e.source = nullptr;
            e.pixels -= e.sourcePixels;
            pixels_ -= e.sourcePixels;
            continue;
        }
        pixels_ -= e.pixels;
        SDL_DestroyTexture(e.t.texture);
        if (e.source) SDL_FreeSurface(e.source);
        entries_.erase(at[d.index]);
    }
}

}  // namespace quorest::sdl

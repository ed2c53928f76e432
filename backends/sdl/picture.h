#pragma once
// The picture: what a frame shows, drawn with an SDL renderer.
//
// present() runs inside the frame, while the game holds the mixer's lock: it
// only copies the frame's draw list (the house ads are overlay items at its
// end) into plain values. draw()
// runs after the frame, without the lock, so rasterising art, rendering text or
// waiting for vsync never keeps the sound device waiting.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sprite_textures.h"
#include "backends/sdl/text_renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/view/draw_list.h"

namespace quorest::sdl {

class Picture : public Presenter {
public:
    Picture(SDL_Renderer* renderer, Log& log);

    // Copies what the frame shows (step 7 of the frame).
    void present(Runtime& rt) override;
    // Draws the copied frame into the renderer's target (not presented).
    void draw();
    // Reads the drawn frame back and writes it as PNG; false (with error()) on failure.
    bool saveScreenshot(const std::string& file);

    const std::string& error() const { return error_; }
    int itemsDrawn() const { return drawn_; }
    int itemsScaled() const { return scaled_; }  // drawn from a bucket, scaled
    int itemsCaptured() const { return static_cast<int>(shots_.size()); }
    SpriteTextures& sprites() { return sprites_; }
    TextRenderer& texts() { return texts_; }

private:
    struct Shot {
        DrawItem::Kind kind = DrawItem::SpriteQuad;
        unsigned long long id = 0;           // the object's creation number
        float cx = 0, cy = 0, w = 0, h = 0;  // pixels; negative size: mirrored
        Color color;
        const Sprite* sprite = nullptr;  // owned by the runtime's assets
        bool preserveAspect = false;
        bool overlay = false;  // drawn over the whole window, not only the view
        // Bars.
        float fraction = 0;
        Color back, fill;
        bool fromRight = false;
        // Labels.
        TextStyle text;
    };
    // Where a sprite goes in whole pixels, and the texture it needs.
    struct Placed {
        const Sprite* sprite = nullptr;
        SDL_Rect rect{};
        SpriteTextures::Key key;
        unsigned long long id = 0;
    };
    Placed place(const Sprite* sprite, const SDL_FRect& dst, unsigned long long id, int flip, Color tint);
    void drawSprite(const Placed& p, Color tint);
    void drawTiles(const Placed& p, Color tint);
    void tilesOf(const Placed& p, const SDL_Rect& area);
    // The software renderer: a 1:1 copy of a streaming texture, untinted,
    // faded by `alpha`, made straight into the window's pixels (clipped to
    // clip_); false where it cannot be (then the renderer draws it).
    bool drawDirect(SDL_Texture* t, const SDL_Rect& rect, Uint8 alpha);
    // The same from pixels of the picture's own (a scaled copy).
    bool drawPixels(const SpriteTextures::Pixels& px, const SDL_Rect& rect, Uint8 alpha);
    void copyPixels(const SpriteTextures::Pixels& px, const SDL_Rect& rect, const SDL_Rect& area, Uint8 alpha);
    // The first shot drawn (shots_.size() if none), and whether it hides all of `area`.
    std::size_t firstDrawn() const;
    bool coveredBy(std::size_t shot, const SDL_Rect& area);
    // The steps of draw(): whether the picture is drawn at the window's own
    // pixels (and where straight into them), where each sprite goes, the
    // window and view cleared, each shot drawn.
    bool chooseTarget();
    void placeSprites();
    void clearView(bool unscaled);
    void drawShot(std::size_t i);
    void drawSprite(const Sprite* sprite, const SDL_FRect& dst, unsigned long long id);
    void drawRect(const SDL_FRect& r, Color c);
    void drawText(const TextStyle& style, float x, float y, TextAlign align, float boxW, float alpha);

    SDL_Renderer* renderer_;
    Log& log_;
    SpriteTextures sprites_;
    TextRenderer texts_;
    std::vector<DrawItem> list_;
    std::vector<Shot> shots_;
    std::vector<Placed> placed_;  // per shot
    std::vector<int> tiles_;      // scratch: the tiles of one picture
    Color background_{0, 0, 0, 1};
    int width_ = 1280, height_ = 720;  // the window
    int viewTop_ = 0, viewH_ = 720;    // the game's view in it
    int drawn_ = 0, scaled_ = 0;
    SDL_Surface* target_ = nullptr;  // the window's pixels, for drawDirect; null: none this frame
    SDL_Rect clip_{};                // where drawing is clipped to
    std::string error_;
};

}  // namespace quorest::sdl

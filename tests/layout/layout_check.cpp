#include "tests/layout/layout_check.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "game/battle/control_light.h"
#include "platform/contact/trigger_area.h"
#include "platform/runtime/runtime.h"
#include "platform/view/hand.h"
#include "platform/view/parts.h"
#include "platform/view/rich_text.h"

namespace quorest::test::layout {

namespace {

// The window's text rules: font px from the label's size and its space's
// scale, 4..400 px, bold or regular DejaVu Sans, wrapping at the box's width.
class Fonts {
public:
    Fonts() {
        if (!TTF_WasInit()) TTF_Init();
    }
    ~Fonts() {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
    }
    TTF_Font* get(int px, bool bold) {
        px = std::clamp(px, 4, 400);
        auto& f = fonts_[{px, bold}];
        if (!f)
            f = TTF_OpenFont(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             px);
        return f;
    }

private:
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

Box itemBox(const DrawItem& d) {
    const float hw = std::fabs(d.w) * 0.5f, hh = std::fabs(d.h) * 0.5f;
    return {d.cx - hw, d.cy - hh, d.cx + hw, d.cy + hh};
}

bool overlaps(const Box& a, const Box& b, float slack) {
    return a.x0 + slack < b.x1 && b.x0 + slack < a.x1 && a.y0 + slack < b.y1 && b.y0 + slack < a.y1;
}

bool isBackdrop(const DrawItem& d) {
    if (d.color.a < 0.99f) return false;
    if (d.kind == DrawItem::ImageQuad && !d.sprite) return true;  // a solid panel (the battle's black cover)
    if (d.kind != DrawItem::SpriteQuad && d.kind != DrawItem::ImageQuad) return false;
    if (!d.sprite) return false;
    const std::string& p = d.sprite->path;
    for (const char* art : {"art/stage/map_", "art/title/title_picture", "art/menu/background",
                            "art/results/background", "art/ui/white.svg"})
        if (p.rfind(art, 0) == 0) return true;
    return false;
}

// A control: an element that takes the player's touch and does something
// with it (a behaviour, click actions, a row face passing on its pointers, a
// slider to drag). Invisible catch-alls (the title's touch area) are not
// looked at: they are meant to cover the screen.
bool isControl(const DrawItem& d) {
    if (!d.receivesPointer || !d.object) return false;
    const SceneObject& o = *d.object;
    if (d.kind == DrawItem::Bar) return true;
    const Image* img = d.kind == DrawItem::ImageQuad ? o.part<Image>() : nullptr;
    const Label* lab = d.kind == DrawItem::Text ? o.part<Label>() : nullptr;
    const bool relays = (img && !img->pointerTo.empty()) || (lab && !lab->pointerTo.empty());
    if (!relays && o.behaviours().empty() && !o.part<Button>()) return false;
    if (d.kind == DrawItem::ImageQuad && d.color.a <= 0.01f) return false;
    return true;
}

// The singers' figures on the stage: the player, the opponent and the
// level-1 singer on the speakers.
bool isFigure(const DrawItem& d) {
    if (!d.object || d.kind != DrawItem::SpriteQuad || !d.sprite) return false;
    const std::string& n = d.object->name();
    return n == "Player" || n == "Enemy" || n == "Body";
}

bool isPlayer(const DrawItem& d) { return isFigure(d) && d.object->name() == "Player"; }

// The ghosts in the crowd: stage decoration that must never stand on a
// lane's target, where it hides the notes' arrival.
bool isGhost(const DrawItem& d) {
    if (!d.object || d.kind != DrawItem::SpriteQuad || !d.sprite || d.color.a <= 0.01f) return false;
    const std::string& n = d.object->name();
    return n == "Minion" || n == "Minion2";
}

// A piece of a rating pop-up: anything under the group "Popups".
bool isPopup(const DrawItem& d) {
    for (const SceneObject* o = d.object; o; o = o->parent())
        if (o->name() == "Popups") return true;
    return false;
}

// The slot a pop-up's piece shows: its word and digits share the name's
// number ("Khen (3)", "Number_DV (3)"; none for the first slot).
std::string slotOf(const DrawItem& d) {
    const std::string& n = d.object->name();
    const auto open = n.rfind(" (");
    return open == std::string::npos ? "" : n.substr(open);
}

// A lane's target: a drawn arrow with a trigger area that is not a note (the
// notes ride their carriers and leave the view by design).
bool isLaneTarget(const DrawItem& d) {
    return d.object && d.sprite && d.object->part<TriggerArea>() && !d.object->rides();
}

// Where the battle's camera stands: resting on a turn's target (not sliding,
// not in the opening or the defeat), and whether that turn is the player's.
// A scene without the conductor is a still picture: always at rest, and the
// player's figure is looked at as in the player's turn.
struct CameraRest {
    bool rest = true;
    bool playerTurn = true;
};

CameraRest cameraRest(const Runtime& rt) {
    Scene& scene = const_cast<Runtime&>(rt).scene();
    SceneObject* light = scene.find("Light");
    const auto* c = light ? light->behaviour<game::ControlLight>() : nullptr;
    const SceneObject* cam = scene.find("Main Camera");
    if (!c || !cam) return {};
    if (c->defeat.VS_Chet_1) return {false, false};
    float target = 0;
    switch (c->clock.Luot_Di) {
        case 1:
            target = c->camera.Cam_1.x;
            break;
        case 2:
            target = c->camera.Cam_2.x;
            break;
        case 3:
        case 4:
            target = -3.27f;
            break;
        default:
            return {false, false};
    }
    // The breathing zoom's first breath can start narrower than the rest
    // view (on tall screens); the camera is at rest once it is back.
    const Camera* lens = cam->part<Camera>();
    const bool rest = cam->localPosition.x == target && lens && lens->halfHeight >= c->camera.desiredHalfHeight - 1e-3f;
    return {rest, rest && c->clock.Luot_Di == 2};
}

// One of the battle's four input buttons: their layouts place them as a
// group, a cross's arms meeting by design.
bool isLaneKey(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->name() == "Buttons") return true;
    return false;
}

std::string nameOf(const DrawItem& d) { return d.object ? "\"" + d.object->name() + "\"" : "(unnamed)"; }

std::string boxText(const Box& b) {
    std::ostringstream s;
    s << "[" << std::lround(b.x0) << "," << std::lround(b.y0) << " .. " << std::lround(b.x1) << "," << std::lround(b.y1)
      << "]";
    return s.str();
}

}  // namespace

Box touchBox(const DrawItem& d) {
    Box b = itemBox(d);
    b.x0 -= d.touchPadX;
    b.x1 += d.touchPadX;
    b.y0 -= d.touchPadY;
    b.y1 += d.touchPadY;
    return b;
}

Box faceOf(const Box& f) { return {f.x0 + f.w() * 0.2f, f.y0, f.x1 - f.w() * 0.2f, f.y0 + f.h() * 0.4f}; }

std::optional<Box> textBox(const DrawItem& d, int* smallestPx) {
    if (d.kind != DrawItem::Text || !d.label || d.label->text.empty()) return std::nullopt;
    const Label& l = *d.label;
    const float pxf = l.fontSize * std::fabs(d.unitPixels);
    if (pxf < 1) return std::nullopt;
    const int px = static_cast<int>(std::lround(pxf));
    auto pxOf = [&](float size) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(px) * size)), 4, 400);
    };
    const RichText rich = parseRichText(l.text);
    const MeasureText measure = [&](std::string_view t, float size) -> float {
        TTF_Font* f = fonts().get(pxOf(size), l.bold);
        if (!f || t.empty()) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, std::string(t).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const float wrap = d.wrapWidth;
    const auto lines = layoutRichText(rich, wrap, measure);
    float width = 0, height = 0;
    bool ink = false;
    int smallest = 0;
    for (const auto& line : lines) {
        float lh = 0;
        if (line.runs.empty()) {
            if (TTF_Font* f = fonts().get(pxOf(line.size), l.bold)) lh = static_cast<float>(TTF_FontLineSkip(f));
        }
        for (const auto& r : line.runs) {
            if (TTF_Font* f = fonts().get(pxOf(r.size), l.bold))
                lh = std::max(lh, static_cast<float>(TTF_FontLineSkip(f)));
            if (r.text.find_first_not_of(' ') != std::string::npos) {
                ink = true;
                smallest = smallest ? std::min(smallest, pxOf(r.size)) : pxOf(r.size);
            }
        }
        width = std::max(width, std::ceil(line.width));
        height += lh;
    }
    if (!ink || width <= 0 || height <= 0) return std::nullopt;
    if (smallestPx) *smallestPx = smallest;
    const float boxW = std::fabs(d.w);
    float x = d.cx - width * 0.5f;
    if (l.align == TextAlign::Left) x = d.cx - boxW * 0.5f;
    else if (l.align == TextAlign::Right) x = d.cx + boxW * 0.5f - width;
    return Box{x, d.cy - height * 0.5f, x + width, d.cy + height * 0.5f};
}

Frame frameOf(const Runtime& rt) {
    Frame f;
    const Screen& s = const_cast<Runtime&>(rt).screen();
    f.windowW = s.windowWidth();
    f.windowH = s.windowHeight();
    f.viewTop = s.viewTop();
    f.viewLeft = s.viewLeft();
    f.insetLeft = s.insetLeft();
    f.insetTop = s.insetTop();
    f.insetRight = s.insetRight();
    f.insetBottom = s.insetBottom();
    f.viewW = s.width();
    f.viewH = s.height();
    f.dpi = s.dpi();
    f.world = viewInfo(rt.scene(), f.viewW, f.viewH).camera != nullptr;
    // The scene's items; the banner from the overlay the frontends draw.
    std::vector<DrawItem> all;
    rt.drawList(all);
    for (const DrawItem& d : all) {
        if (d.overlay == DrawItem::Overlay::None) f.items.push_back(d);
        else if (d.overlay == DrawItem::Overlay::Cover || d.overlay == DrawItem::Overlay::Close) f.card.push_back(d);
        else if (d.overlay == DrawItem::Overlay::Banner && !f.banner) {
            const Box b = itemBox(d);
            f.banner = BannerArea{b.x0, b.y0, b.w(), b.h()};
        }
    }
    return f;
}

namespace {

// The house ad card: its art at its own shape, its close control a thumb's
// size inside the window and the safe area, its words at the reader's size.
void checkCard(const Frame& f, std::vector<std::string>& out) {
    const float thumb = hand::touchPixels(f.dpi), letter = hand::textPixels(f.dpi);
    const float W = static_cast<float>(f.windowW), H = static_cast<float>(f.windowH);
    const Box safe{static_cast<float>(f.insetLeft), static_cast<float>(f.insetTop),
                   W - static_cast<float>(f.insetRight), H - static_cast<float>(f.insetBottom)};
    auto inSafe = [&](const Box& b) {
        return b.x0 >= safe.x0 - 1 && b.y0 >= safe.y0 - 1 && b.x1 <= safe.x1 + 1 && b.y1 <= safe.y1 + 1;
    };
    auto css = [&](float px) { return std::to_string(std::lround(hand::cssPixels(px, f.dpi))) + " CSS px"; };
    for (const DrawItem& d : f.card) {
        if (d.overlay == DrawItem::Overlay::Close) {
            const Box b = touchBox(d);
            if (thumb > 0 && std::min(b.w(), b.h()) + 0.5f < thumb)
                out.push_back("the ad card's close control smaller than a thumb: " + boxText(b) + ", " +
                              css(std::min(b.w(), b.h())));
            if (!inSafe(b)) out.push_back("the ad card's close control outside the safe area: " + boxText(b));
        } else if (d.kind == DrawItem::Text) {
            int px = 0;
            const auto t = textBox(d, &px);
            if (!t) continue;
            if (letter > 0 && static_cast<float>(px) + 0.5f < letter)
                out.push_back("the ad card's label too small to read: " + css(static_cast<float>(px)));
            if (!inSafe(*t)) out.push_back("the ad card's label outside the safe area: " + boxText(*t));
        } else if (d.sprite && d.sprite->width > 0 && d.sprite->height > 0) {
            const float drawn = std::fabs(d.w) / std::fabs(d.h), art = d.sprite->width / d.sprite->height;
            if (std::fabs(drawn / art - 1) > 0.01f)
                out.push_back("the ad card's art stretched: drawn " + boxText(itemBox(d)) + " from art of " +
                              std::to_string(std::lround(d.sprite->width)) + " x " +
                              std::to_string(std::lround(d.sprite->height)));
        }
    }
}

}  // namespace

std::vector<std::string> check(const Runtime& rt, const Frame& f) {
    std::vector<std::string> out;
    checkCard(f, out);
    const Box view{static_cast<float>(f.viewLeft), static_cast<float>(f.viewTop),
                   static_cast<float>(f.viewLeft + f.viewW), static_cast<float>(f.viewTop + f.viewH)};
    // The safe area's insets: a phone's rounded corners, notch and gesture bar.
    const float W = static_cast<float>(f.windowW), H = static_cast<float>(f.windowH);
    std::vector<Box> insets;
    if (f.insetLeft > 0) insets.push_back({0, 0, static_cast<float>(f.insetLeft), H});
    if (f.insetRight > 0) insets.push_back({W - static_cast<float>(f.insetRight), 0, W, H});
    if (f.insetTop > 0) insets.push_back({0, 0, W, static_cast<float>(f.insetTop)});
    if (f.insetBottom > 0) insets.push_back({0, H - static_cast<float>(f.insetBottom), W, H});
    auto inInset = [&](const Box& b) {
        for (const Box& i : insets)
            if (overlaps(b, i, 0)) return true;
        return false;
    };
    const float tol = 1.0f;  // pixels of rounding
    auto inside = [&](const Box& b) {
        return b.x0 >= view.x0 - tol && b.y0 >= view.y0 - tol && b.x1 <= view.x1 + tol && b.y1 <= view.y1 + tol;
    };
    auto onView = [&](const Box& b) { return overlaps(b, view, 0); };
    std::optional<Box> banner;
    if (f.banner) banner = Box{f.banner->x, f.banner->y, f.banner->x + f.banner->w, f.banner->y + f.banner->h};

    struct Control {
        const DrawItem* item;
        Box box;
        const SceneObject* owner;
    };
    std::vector<Control> controls;
    const float thumb = hand::touchPixels(f.dpi), letter = hand::textPixels(f.dpi);
    auto css = [&](float px) { return std::to_string(std::lround(hand::cssPixels(px, f.dpi))) + " CSS px"; };
    struct Text {
        const DrawItem* item;
        Box box;
        std::size_t at;  // place in the drawing order
    };
    // Opaque pictures (panels): a label under one is hidden by it.
    std::vector<std::pair<std::size_t, Box>> covers;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        const DrawItem& d = f.items[i];
        if (d.kind == DrawItem::ImageQuad && d.sprite && d.color.a >= 0.9f) covers.emplace_back(i, itemBox(d));
    }
    auto hiddenBetween = [&](const Text& below, const Text& above) {
        for (auto& [i, b] : covers)
            if (i > below.at && i < above.at && b.x0 <= below.box.x0 && b.y0 <= below.box.y0 && b.x1 >= below.box.x1 &&
                b.y1 >= below.box.y1)
                return true;
        return false;
    };
    std::vector<Text> texts;
    for (const DrawItem& d : f.items) {
        if (d.color.a <= 0.01f && d.kind == DrawItem::Text) continue;
        int px = 0;
        if (auto t = textBox(d, &px)) {
            const Box b = *t;
            if (onView(b) && !inside(b))
                out.push_back("label " + nameOf(d) + " partly outside the view: " + boxText(b));
            if (banner && overlaps(b, *banner, 0))
                out.push_back("label " + nameOf(d) + " under the banner: " + boxText(b));
            if (inInset(b)) out.push_back("label " + nameOf(d) + " in the safe area's inset: " + boxText(b));
            if (onView(b) && letter > 0 && !d.label->fine && static_cast<float>(px) + 0.5f < letter)
                out.push_back("label " + nameOf(d) + " too small to read: " + css(static_cast<float>(px)) + ", under " +
                              css(letter));
            if (onView(b)) texts.push_back({&d, b, static_cast<std::size_t>(&d - f.items.data())});
        }
        if (isControl(d)) {
            const Box b = touchBox(d);
            // A catch-all over the whole view (a panel's dim) is meant to cover it.
            if (b.x0 <= view.x0 && b.y0 <= view.y0 && b.x1 >= view.x1 && b.y1 >= view.y1) continue;
            if (onView(b) && thumb > 0 && std::min(b.w(), b.h()) + 0.5f < thumb)
                out.push_back("control " + nameOf(d) + " smaller than a thumb: " + boxText(b) + ", " +
                              css(std::min(b.w(), b.h())) + " on its short side");
            if (onView(b) && !inside(b))
                out.push_back("control " + nameOf(d) + " partly outside the view: " + boxText(b));
            if (banner && overlaps(b, *banner, 0))
                out.push_back("control " + nameOf(d) + " under the banner: " + boxText(b));
            if (inInset(b)) out.push_back("control " + nameOf(d) + " in the safe area's inset: " + boxText(b));
            // Only controls the player can reach: the one hit at its own centre.
            const Vec2 centre{d.cx, d.cy};
            const SceneObject* owner = rt.hitTest(centre);
            const SceneObject* self = d.object;
            const Image* img = d.kind == DrawItem::ImageQuad ? self->part<Image>() : nullptr;
            if (img && !img->pointerTo.empty()) self = rt.scene().find(img->pointerTo);
            if (owner && owner == self) controls.push_back({&d, b, owner});
        }
    }
    // A label on a panel keeps inside the panel's frame line: the panel art's
    // inner line ends 24 of its 600 x 400 units in from the edge, and the
    // label's line boxes (the space above its capitals and under its letters
    // included) stay within it. A label belongs to the panel it hangs under,
    // or to a panel of its own group drawn under its centre.
    std::vector<std::pair<std::size_t, const DrawItem*>> panels;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        const DrawItem& d = f.items[i];
        if (d.kind == DrawItem::ImageQuad && d.sprite && d.object && d.color.a > 0.01f &&
            d.sprite->path == "art/ui/panel.svg")
            panels.emplace_back(i, &d);
    }
    auto under = [](const SceneObject* o, const SceneObject* above) {
        for (; o; o = o->parent())
            if (o == above) return true;
        return false;
    };
    // The panel a drawn item at `at` belongs to, and that panel's frame line.
    auto panelOf = [&](const DrawItem& d, std::size_t at) -> const DrawItem* {
        const DrawItem* own = nullptr;
        for (auto& [i, p] : panels)
            if (under(d.object, p->object)) own = p;  // the innermost is listed last
        if (!own)
            for (auto& [i, p] : panels) {
                const Box pb = itemBox(*p);
                if (i < at && under(d.object, p->object->parent()) && d.cx > pb.x0 && d.cx < pb.x1 && d.cy > pb.y0 &&
                    d.cy < pb.y1)
                    own = p;
            }
        return own;
    };
    auto frameLine = [](const DrawItem& panel) {
        const Box pb = itemBox(panel);
        return Box{pb.x0 + pb.w() * 24.0f / 600.0f, pb.y0 + pb.h() * 24.0f / 400.0f, pb.x1 - pb.w() * 24.0f / 600.0f,
                   pb.y1 - pb.h() * 24.0f / 400.0f};
    };
    auto within = [&](const Box& b, const Box& inner) {
        return b.x0 >= inner.x0 - tol && b.y0 >= inner.y0 - tol && b.x1 <= inner.x1 + tol && b.y1 <= inner.y1 + tol;
    };
    for (const Text& t : texts) {
        if (!t.item->object) continue;
        const DrawItem* own = panelOf(*t.item, t.at);
        if (own && !within(t.box, frameLine(*own)))
            out.push_back("label " + nameOf(*t.item) + " outside its panel's frame " + nameOf(*own) + ": " +
                          boxText(t.box) + " in " + boxText(frameLine(*own)));
    }
    // So does a picture on a panel that takes no presses (a row's marker, a
    // badge); a dim over the whole view is no picture on it.
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        const DrawItem& d = f.items[i];
        if (d.kind != DrawItem::ImageQuad || !d.sprite || !d.object || d.receivesPointer || d.color.a <= 0.01f ||
            d.sprite->path == "art/ui/panel.svg")
            continue;
        const DrawItem* own = panelOf(d, i);
        if (own && std::fabs(d.w) < std::fabs(own->w) && !within(itemBox(d), frameLine(*own)))
            out.push_back("picture " + nameOf(d) + " outside its panel's frame " + nameOf(*own) + ": " +
                          boxText(itemBox(d)) + " in " + boxText(frameLine(*own)));
    }
    // No label on another (lines' boxes hold the space under their letters:
    // 2 pixels of it may touch).
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].item->object != texts[j].item->object && overlaps(texts[i].box, texts[j].box, 2.0f) &&
                !hiddenBetween(texts[i], texts[j]))
                out.push_back("labels " + nameOf(*texts[i].item) + " and " + nameOf(*texts[j].item) +
                              " overlap: " + boxText(texts[i].box) + " and " + boxText(texts[j].box));
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].owner == controls[j].owner) continue;
            if (isLaneKey(controls[i].owner) && isLaneKey(controls[j].owner)) continue;
            if (overlaps(controls[i].box, controls[j].box, 1.0f))
                out.push_back("controls " + nameOf(*controls[i].item) + " and " + nameOf(*controls[j].item) +
                              " overlap: " + boxText(controls[i].box) + " and " + boxText(controls[j].box));
        }

    // The stage: no singer cut by a side of the view while the camera rests;
    // the pop-ups never on the player's figure, and whole in view in the
    // player's turn; in that turn no opaque control on the player's figure
    // either (the figure is the player's main sign of hits and misses).
    const CameraRest at = cameraRest(rt);
    std::optional<Box> player;
    std::vector<std::pair<const DrawItem*, Box>> faces, targets, popups;
    for (const DrawItem& d : f.items) {
        if (isPlayer(d)) player = itemBox(d);
        if (isFigure(d) && d.color.a > 0.01f) faces.emplace_back(&d, faceOf(itemBox(d)));
        if (isLaneTarget(d) && d.color.a > 0.01f) targets.emplace_back(&d, itemBox(d));
        if (isPopup(d) && d.sprite && d.color.a > 0.01f) popups.emplace_back(&d, itemBox(d));
    }
    // Nothing the player presses or reads on a lane's target, nor, while the
    // camera rests, on a singer's face. A paused game (a panel open over it)
    // is not being watched.
    const bool playing = const_cast<Runtime&>(rt).time().timeScale() > 0;
    for (const Control& c : controls) {
        if (!playing) break;
        for (auto& [t, tb] : targets)
            if (overlaps(c.box, tb, 1.0f))
                out.push_back("control " + nameOf(*c.item) + " over lane arrow " + nameOf(*t) + ": " + boxText(c.box) +
                              " and " + boxText(tb));
        if (at.rest && c.item->color.a >= 0.5f)
            for (auto& [fig, fb] : faces)
                if (overlaps(itemBox(*c.item), fb, 1.0f))
                    out.push_back("control " + nameOf(*c.item) + " on the face of " + nameOf(*fig) + ": " +
                                  boxText(itemBox(*c.item)) + " and " + boxText(fb));
    }
    // No singer in front of another's face: the figure drawn later hides
    // what it stands on.
    if (at.rest)
        for (std::size_t i = 0; i < faces.size(); ++i)
            for (std::size_t j = i + 1; j < faces.size(); ++j)
                if (overlaps(itemBox(*faces[j].first), faces[i].second, 1.0f))
                    out.push_back("figure " + nameOf(*faces[j].first) + " in front of the face of " +
                                  nameOf(*faces[i].first) + ": " + boxText(itemBox(*faces[j].first)) + " and " +
                                  boxText(faces[i].second));
    if (at.rest && playing)
        for (const Text& t : texts)
            for (auto& [fig, fb] : faces)
                if (overlaps(t.box, fb, 2.0f))
                    out.push_back("label " + nameOf(*t.item) + " on the face of " + nameOf(*fig) + ": " +
                                  boxText(t.box) + " and " + boxText(fb));
    // Pop-ups apart from one another.
    for (std::size_t i = 0; i < popups.size(); ++i)
        for (std::size_t j = i + 1; j < popups.size(); ++j)
            if (slotOf(*popups[i].first) != slotOf(*popups[j].first) &&
                overlaps(popups[i].second, popups[j].second, 1.0f))
                out.push_back("pop-ups " + nameOf(*popups[i].first) + " and " + nameOf(*popups[j].first) +
                              " overlap: " + boxText(popups[i].second) + " and " + boxText(popups[j].second));
    for (const DrawItem& d : f.items) {
        const Box b = itemBox(d);
        if (at.rest && isFigure(d) &&
            ((b.x0 < view.x0 - tol && b.x1 > view.x0 + tol) || (b.x0 < view.x1 - tol && b.x1 > view.x1 + tol)))
            out.push_back("figure " + nameOf(d) + " cut by a side of the view: " + boxText(b));
        if (isPopup(d) && d.sprite) {
            if (player && overlaps(b, *player, 0))
                out.push_back("pop-up " + nameOf(d) + " on the player's figure: " + boxText(b));
            if (at.playerTurn && !inside(b))
                out.push_back("pop-up " + nameOf(d) + " partly outside the view: " + boxText(b));
        }
        if (at.playerTurn && player && isControl(d) && d.color.a >= 0.5f && overlaps(b, *player, 0))
            out.push_back("control " + nameOf(d) + " on the player's figure: " + boxText(b));
        if (isLaneTarget(d) && !inside(b))
            out.push_back("lane arrow " + nameOf(d) + " partly outside the view: " + boxText(b));
        if (isGhost(d))
            for (auto& [t, tb] : targets)
                if (overlaps(b, tb, 1.0f))
                    out.push_back("ghost " + nameOf(d) + " on lane arrow " + nameOf(*t) + ": " + boxText(b) + " and " +
                                  boxText(tb));
    }
    // No label over a lane's target: the player watches the targets all song.
    // A line's box holds the space under its letters: 2 pixels of it may
    // touch a target.
    for (const DrawItem& t : f.items) {
        if (t.color.a <= 0.01f) continue;
        const auto tb = textBox(t);
        if (!tb) continue;
        for (const DrawItem& d : f.items)
            if (isLaneTarget(d) && d.color.a > 0.01f && overlaps(*tb, itemBox(d), 2.0f))
                out.push_back("label " + nameOf(t) + " over lane arrow " + nameOf(d) + ": " + boxText(*tb) + " and " +
                              boxText(itemBox(d)));
    }

    if (f.world) {
        // Every 8th pixel of the view must lie on stage art (or a solid cover).
        std::vector<Box> backs;
        for (const DrawItem& d : f.items)
            if (isBackdrop(d)) backs.push_back(itemBox(d));
        int gaps = 0;
        Box first{};
        for (float y = view.y0 + 2; y < view.y1 - 1; y += 8)
            for (float x = view.x0 + 2; x < view.x1 - 1; x += 8) {
                bool covered = false;
                for (const Box& b : backs)
                    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) {
                        covered = true;
                        break;
                    }
                if (!covered) {
                    if (!gaps) first = {x, y, x, y};
                    first = {std::min(first.x0, x), std::min(first.y0, y), std::max(first.x1, x),
                             std::max(first.y1, y)};
                    ++gaps;
                }
            }
        if (gaps) {
            std::ostringstream s;
            s << "the stage art leaves the view bare: " << gaps << " sample points within " << boxText(first);
            out.push_back(s.str());
        }
    }
    return out;
}

}  // namespace quorest::test::layout

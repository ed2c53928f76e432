// The runtime's side of keyboard and pad focus: which controls take a focus
// now, the ring drawn around the focused one, and the focus events.
#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/view/draw_list.h"
#include "platform/view/parts.h"

namespace quorest {

namespace {

// The object a press on a drawn item reaches (an image or label may hand its
// presses to another object).
SceneObject* owner(const Scene& scene, const DrawItem& d) {
    auto* obj = const_cast<SceneObject*>(d.object);
    const std::string* to = nullptr;
    if (d.kind == DrawItem::ImageQuad) to = &obj->part<Image>()->pointerTo;
    else if (d.kind == DrawItem::Text) to = &obj->part<Label>()->pointerTo;
    if (to && !to->empty()) return scene.find(*to);
    return obj;
}

// Something hears the press: a behaviour or a button's click actions; or a
// slider the player drags, which the arrows then step.
bool answersPresses(const SceneObject& o) {
    const auto* slider = o.part<Slider>();
    return !o.behaviours().empty() || o.part<Button>() != nullptr || (slider && slider->draggable);
}

}  // namespace

std::vector<FocusTarget> Runtime::focusTargets() const {
    std::vector<DrawItem> list;
    frameItems(list);
    return focusTargetsIn(list);
}

std::vector<FocusTarget> Runtime::focusTargetsIn(const std::vector<DrawItem>& list) const {
    std::vector<FocusTarget> out;
    if (!scene_) return out;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const DrawItem& d = *it;
        if (!d.receivesPointer || !d.object || d.overlay != DrawItem::Overlay::None) continue;
        SceneObject* o = owner(*scene_, d);
        if (!o || !o->focusable() || o->hidden() || !o->activeInTree() || !answersPresses(*o)) continue;
        if (std::any_of(out.begin(), out.end(), [o](const FocusTarget& t) { return t.object == o; })) continue;
        // Only what a press at its centre reaches: nothing behind an open panel's dim.
        if (hitIn(list, {d.cx, d.cy}) != o) continue;
        out.push_back({o, d.cx, d.cy, std::fabs(d.w), std::fabs(d.h)});
    }
    orderByPlace(out);
    return out;
}

void Runtime::focusRing(std::vector<DrawItem>& out) const {
    std::vector<FocusTarget> targets = focusTargetsIn(out);
    const SceneObject* f = focus_.focused();
    auto t = std::find_if(targets.begin(), targets.end(), [f](const FocusTarget& x) { return x.object == f; });
    if (!f || t == targets.end()) return;
    // 1.4 mm of bright yellow (over 4 CSS px on a phone) inside a dark edge, so it
    // reads over any art; where the density is not known, a phone's share of
    // the screen's height (a 360 px tall view at 4.5 px).
    const float dpi = screen_.dpi();
    const float line = std::max(3.0f, dpi > 0 ? 1.4f / 25.4f * dpi : static_cast<float>(screen_.height()) / 80.0f);
    // Around the control's art, kept inside the window.
    const float ww = static_cast<float>(screen_.windowWidth()), wh = static_cast<float>(screen_.windowHeight());
    const float reach = line * 2.5f;
    const float x0 = std::max(reach, t->cx - t->w / 2), x1 = std::min(ww - reach, t->cx + t->w / 2);
    const float y0 = std::max(reach, t->cy - t->h / 2), y1 = std::min(wh - reach, t->cy + t->h / 2);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    auto frame = [&](float gap, float width, Color c) {
        const float w = std::max(0.0f, x1 - x0) + 2 * gap, h = std::max(0.0f, y1 - y0) + 2 * gap;
        auto bar = [&](float cx, float cy, float bw, float bh) {
            DrawItem d;
            d.kind = DrawItem::ImageQuad;
            d.cx = cx, d.cy = cy, d.w = bw, d.h = bh;
            d.color = c;
            out.push_back(d);
        };
        bar(cx, cy - (h + width) / 2, w + 2 * width, width);
        bar(cx, cy + (h + width) / 2, w + 2 * width, width);
        bar(cx - (w + width) / 2, cy, width, h);
        bar(cx + (w + width) / 2, cy, width, h);
    };
    frame(0, line * 2.0f, {0.05f, 0.02f, 0.1f, 0.9f});
    frame(line * 0.5f, line, {1.0f, 0.86f, 0.1f, 1.0f});
}

// Left and Right on a focused slider the player drags move its value a step
// that way (its handle's way on a slider filled from the right); Up and Down
// still move the focus.
bool Runtime::stepSlider(FocusStep how, const std::vector<FocusTarget>& targets) {
    if (how != FocusStep::Left && how != FocusStep::Right) return false;
    SceneObject* f = focus_.shown() ? focus_.focused() : nullptr;
    if (!f || std::none_of(targets.begin(), targets.end(), [f](const FocusTarget& t) { return t.object == f; }))
        return false;
    auto* s = f->part<Slider>();
    if (!s || !s->draggable) return false;
    const float lo = std::min(s->minValue, s->maxValue), hi = std::max(s->minValue, s->maxValue);
    const float step = s->step > 0 ? s->step : (hi - lo) / 20.0f;
    const bool up = (how == FocusStep::Right) != s->fromRight;
    s->setValue(std::clamp(s->value() + (up ? step : -step), lo, hi));
    return true;
}

void Runtime::applyFocus(const InputEvent& e) {
    if (e.type == InputEvent::FocusUp) {
        auto it = focusPressed_.find(e.pointer);
        if (it == focusPressed_.end()) return;
        InputEvent up{InputEvent::ObjectUp, e.pointer, {}, it->second};
        focusPressed_.erase(it);
        pointers_.handle(
            up, *scene_, [this](Vec2 p) { return hitTest(p); }, [this](const SceneObject& o) { return sliderSpan(o); });
        return;
    }
    const std::vector<FocusTarget> targets = focusTargets();
    SceneObject* preferred = e.object.empty() ? nullptr : scene_->find(e.object);
    if (preferred && !pressable(*preferred)) preferred = nullptr;
    if (e.type == InputEvent::FocusMove) {
        if (!stepSlider(e.step, targets)) focus_.step(e.step, targets, preferred);
        return;
    }
    // Confirm: the focused control once the ring shows; else the key's own
    // binding, as before any focus moved.
    if (focusPressed_.count(e.pointer)) return;  // key repeat
    SceneObject* pick = focus_.shown() ? focus_.settle(targets, preferred) : nullptr;
    if (!pick) pick = preferred;
    if (!pick) pick = focus_.settle(targets, nullptr);
    focus_.show(true);
    if (!pick) return;
    // The ring follows what Enter pressed, where it can take the focus.
    if (std::any_of(targets.begin(), targets.end(), [pick](const FocusTarget& t) { return t.object == pick; }))
        focus_.set(pick);
    focusPressed_[e.pointer] = pick->name();
    InputEvent down{InputEvent::ObjectDown, e.pointer, {}, pick->name()};
    pointers_.handle(
        down, *scene_, [this](Vec2 p) { return hitTest(p); }, [this](const SceneObject& o) { return sliderSpan(o); });
}

}  // namespace quorest

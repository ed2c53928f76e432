#pragma once
// A test component for the window tests: counts the pointer callbacks it gets
// and, on each click, draws a random number and writes it to the store, so a
// replay that went wrong shows in the store.
#include <string>

#include "game/ads/house_ads.h"
#include "platform/scene/behaviour.h"
#include "platform/loader/registry.h"

namespace quorest::test {

struct Probe : Behaviour {
    int downs = 0, ups = 0, clicks = 0, enters = 0, leaves = 0;
    int keyDowns = 0, fingerDowns = 0, mouseDowns = 0;
    int lastFinger = -99;
    float lastX = -1, lastY = -1;
    int fixedSteps = 0;
    int focusLosses = 0;

    void fixedStep() override { ++fixedSteps; }
    void focusLost() override { ++focusLosses; }
    void pointerEnter(const PointerEvent&) override { ++enters; }
    void pointerLeave(const PointerEvent&) override { ++leaves; }
    void pointerDown(const PointerEvent& e) override {
        ++downs;
        if (e.kind == PointerKind::Key) ++keyDowns;
        if (e.kind == PointerKind::Finger) {
            ++fingerDowns;
            lastFinger = e.pointer;
        }
        if (e.kind == PointerKind::Mouse) ++mouseDowns;
        lastX = e.screen.x;
        lastY = e.screen.y;
    }
    void pointerUp(const PointerEvent&) override { ++ups; }
    void pointerClick(const PointerEvent&) override {
        ++clicks;
        store().setInt(object().name() + ".clicks", clicks);
        store().setInt(object().name() + ".draw", random().below(1000000));
        store().setFloat(object().name() + ".time", static_cast<float>(time().now()));
        store().save();
    }
};

inline void registerProbe(ComponentRegistry& r) {
    game::registerHouseAds(r);  // the window tests show the game's house ads
    r.add<Probe>("Probe")
        .field("downs", &Probe::downs)
        .field("ups", &Probe::ups)
        .field("clicks", &Probe::clicks)
        .field("keyDowns", &Probe::keyDowns)
        .field("fingerDowns", &Probe::fingerDowns)
        .field("mouseDowns", &Probe::mouseDowns)
        .field("focusLosses", &Probe::focusLosses);
}

// A registry holding only the probe, made once.
inline const ComponentRegistry& probeRegistry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        registerProbe(reg);
        return reg;
    }();
    return r;
}

}  // namespace quorest::test

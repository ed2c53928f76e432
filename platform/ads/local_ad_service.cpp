#include "platform/ads/local_ad_service.h"

#include <algorithm>

#include "platform/ads/banner_area.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/view/hand.h"

namespace quorest {

namespace {

// The box comes in by its top left corner, while a draw item is placed by its centre: x 320 with w
// 640 gives cx 640.
DrawItem overlayItem(DrawItem::Overlay role, float x, float y, float w, float h, Color color, const Sprite* sprite) {
    DrawItem d;
    // A sprite is drawn stretched over the box; no sprite: a plain rectangle.
    d.kind = sprite ? DrawItem::SpriteQuad : DrawItem::ImageQuad;
    d.overlay = role;
    d.cx = x + w * 0.5f;
    d.cy = y + h * 0.5f;
    d.w = w;
    d.h = h;
    d.color = color;
    d.sprite = sprite;
    return d;
}

// "TEST" in bold yellow with a dark outline, `px` pixels high, centred at (cx, cy).
DrawItem testMark(Label& label, DrawItem::Overlay role, float cx, float cy, float px) {
    // The item points to this label, so the label must outlive the draw list. Banner and card have
    // one each because both marks can be in the same list.
    label.text = "TEST";
    label.fontSize = std::max(8.0f, px);
    label.color = {1.0f, 230.0f / 255.0f, 0.0f, 1.0f};
    label.outline = {0, 0, 0, 255};
    label.outlineWidth = std::max(1.0f, label.fontSize / 12.0f);
    label.bold = true;
    DrawItem d;
    d.kind = DrawItem::Text;
    d.overlay = role;
    d.label = &label;
    d.cx = cx;
    d.cy = cy;
    d.w = label.fontSize * 5;  // room for the word on one line
    d.h = label.fontSize * 1.5f;
    d.color = label.color;
    d.unitPixels = 1;
    return d;
}

}  // namespace

void LocalAdService::initialise(const std::string& gameId, bool testMode) {
    initialised_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    for (const HouseAdPlacement& p : ads_.placements) {
        readyAt_[p.name] = clock_ + kLoadSeconds;
        announced_[p.name] = false;
    }
}

bool LocalAdService::isReady(const std::string& placement) const {
    auto it = readyAt_.find(placement);
    // A placement that initialise did not list has no entry and is never ready.
    return initialised_ && it != readyAt_.end() && clock_ >= it->second;
}

void LocalAdService::show(const std::string& placement) {
    if (!isReady(placement)) {
        if (listener_) listener_->onAdFinished(placement, AdResult::Failed);
        return;
    }
    if (!card_.empty()) return;  // one card at a time
    card_ = placement;
    for (const HouseAdPlacement& p : ads_.placements)
        if (p.name == placement && !p.card.empty()) cardSprite_ = assets_.sprite(p.card);
    if (!closeSprite_ && !ads_.close.empty()) closeSprite_ = assets_.sprite(ads_.close);
    cardOpenedAt_ = clock_;
    ++cardsShown_;
    if (listener_) listener_->onAdStarted(placement);
}

void LocalAdService::showBanner(const std::string& placement) {
    if (!isReady(placement)) return;
    bannerShown_ = true;
    if (!ads_.banner.empty()) bannerSprite_ = assets_.sprite(ads_.banner);
}

void LocalAdService::overlay(const ViewInfo& view, std::vector<DrawItem>& out) const {
    const float sw = static_cast<float>(view.screenW), sh = static_cast<float>(view.screenH);
    if (bannerShown_) {
        const BannerArea a = bannerArea(view.screenW, view.screenH, bannerPos_);
        const float x = a.x, y = a.y, w = a.w, h = a.h;
        out.push_back(overlayItem(DrawItem::Overlay::Banner, x, y, w, h,
                                  bannerSprite_ ? Color{} : Color{0.2f, 0.2f, 0.2f, 1}, bannerSprite_));
        if (testMode_)
            out.push_back(testMark(bannerMark_, DrawItem::Overlay::Banner, x + h * 0.9f, y + h * 0.5f, h * 0.36f));
    }
    if (!card_.empty()) {
        out.push_back(overlayItem(DrawItem::Overlay::Cover, 0, 0, sw, sh, {0, 0, 0, 1}, nullptr));
        // The card's art at its own shape, as large as the window holds it,
        // centred on the black.
        float aw = sw, ah = sh;
        if (cardSprite_ && cardSprite_->width > 0 && cardSprite_->height > 0) {
            const float fit = std::min(sw / cardSprite_->width, sh / cardSprite_->height);
            aw = cardSprite_->width * fit;
            ah = cardSprite_->height * fit;
        }
        const float ax = (sw - aw) * 0.5f, ay = (sh - ah) * 0.5f, ka = ah / 720.0f;
        if (cardSprite_) out.push_back(overlayItem(DrawItem::Overlay::Cover, ax, ay, aw, ah, {}, cardSprite_));
        // The art's top left, clear of the close control; never under the reader's size.
        if (testMode_)
            out.push_back(testMark(cardMark_, DrawItem::Overlay::Cover, ax + 110.0f * ka, ay + 50.0f * ka,
                                   std::max(56.0f * ka, hand::textPixels(view.dpi) * 1.5f)));
        // The close control: a dark square with a white cross, at the top
        // right of the safe area, a thumb wide where the density is known.
        const float kc = std::min(sw, sh) / 720.0f;
        const float side = std::max({32.0f, 56.0f * kc, hand::touchPixels(view.dpi)}), margin = 16.0f * kc;
        const float x = sw - static_cast<float>(view.insetRight) - side - margin;
        const float y = static_cast<float>(view.insetTop) + margin;
        out.push_back(overlayItem(DrawItem::Overlay::Close, x, y, side, side, {0, 0, 0, 0.75f}, nullptr));
        if (closeSprite_) out.push_back(overlayItem(DrawItem::Overlay::Close, x, y, side, side, {}, closeSprite_));
    }
}

void LocalAdService::closeCard() {
    if (card_.empty()) return;
    // Copied because card_ is cleared before the listener is told, which lets the listener show
    // another card from its callback.
    const std::string placement = card_;
    const bool full = clock_ - cardOpenedAt_ >= kCardSeconds;
    card_.clear();
    cardSprite_ = nullptr;
    // The placement loads its next card.
    readyAt_[placement] = clock_ + kLoadSeconds;
    announced_[placement] = false;
    // The new load has already begun, so isReady is false for this placement inside the callback.
    if (listener_) listener_->onAdFinished(placement, full ? AdResult::Finished : AdResult::Skipped);
}

void LocalAdService::update(double seconds) {
    clock_ += seconds;
    // A card closed here has had its full time and reports Finished; the close control before that
    // moment reports Skipped.
    if (!card_.empty() && clock_ - cardOpenedAt_ >= kCardSeconds) closeCard();
    for (auto& [p, at] : readyAt_) {
        if (!announced_[p] && clock_ >= at) {
            // Set before the call, so one load is announced once even if the listener calls back
            // into the service.
            announced_[p] = true;
            if (listener_) listener_->onAdReady(p);
        }
    }
}

}  // namespace quorest

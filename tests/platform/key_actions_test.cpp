// The actions players rebind: a key offered while one waits is bound, stored
// and saved, or refused with what the player reads; the player's key
// replaces the defaults; "Defaults" gives them back.
#include <gtest/gtest.h>

#include "platform/input/key_actions.h"
#include "platform/store/settings_store.h"

using namespace quorest;

namespace {

KeyActions gameLike() {
    KeyActions k;
    k.define({{"left", "Left lane", "PhimTrai", {"Left", "D"}},
              {"down", "Down lane", "PhimXuong", {"Down", "F"}},
              {"confirm", "Confirm", "PhimChon", {"Return", "Keypad Enter"}}});
    return k;
}

}  // namespace

TEST(KeyActions, OfferedKeysAreBoundOrRefusedWithWhatThePlayerReads) {
    const struct {
        const char* key;
        const char* message;
        bool stillAsking;
        const char* leftKey;  // the left lane's key afterwards
    } cases[] = {
        {"F", "F is taken by Down lane", true, "Left"},
        {"keypad enter", "Keypad Enter is taken by Confirm", true, "Left"},
        {"Tab", "Tab moves the focus", true, "Left"},
        {"F11", "F11 is full screen", true, "Left"},
        {"Pad A", "Pad buttons stay as they are", true, "Left"},
        {"Right Shift", "Right Shift cannot be bound", true, "Left"},
        {"Escape", "Left lane kept: Left", false, "Left"},
        {"D", "Left lane: D", false, "D"},  // one of its own defaults: now its only key
        {"a", "Left lane: A", false, "A"},
    };
    for (const auto& c : cases) {
        KeyActions k = gameLike();
        SettingsStore store;
        k.capture("left");
        const int before = k.changes();
        EXPECT_TRUE(k.offer(c.key, store)) << c.key;
        EXPECT_EQ(k.message(), c.message) << c.key;
        EXPECT_EQ(k.capturing(), c.stillAsking ? "left" : "") << c.key;
        EXPECT_GT(k.changes(), before);
        EXPECT_EQ(k.keyText(*k.find("left"), store), c.leftKey) << c.key;
    }
}

TEST(KeyActions, ThePlayersKeyReplacesTheDefaultsUntilTheyAreRestored) {
    KeyActions k = gameLike();
    SettingsStore store;
    EXPECT_FALSE(k.offer("A", store));  // nothing asked for
    EXPECT_EQ(k.actionOf("d", store)->name, "left");
    k.capture("left");
    k.offer("A", store);
    EXPECT_EQ(store.getInt("PhimTrai"), 'A');
    EXPECT_EQ(k.actionOf("A", store)->name, "left");
    EXPECT_EQ(k.actionOf("Left", store), nullptr);
    EXPECT_EQ(k.actionOf("D", store), nullptr);
    // Left is free now: the down lane may have it, and the left lane may not take F.
    k.capture("down");
    k.offer("Left", store);
    EXPECT_EQ(k.keysOf(*k.find("down"), store), std::vector<std::string>{"Left"});
    k.restoreDefaults(store);
    EXPECT_EQ(k.message(), "All keys back to defaults");
    EXPECT_EQ(k.keysOf(*k.find("left"), store), (std::vector<std::string>{"Left", "D"}));
    EXPECT_EQ(k.keysOf(*k.find("down"), store), (std::vector<std::string>{"Down", "F"}));
    // An unknown action is never asked for; a cancel leaves the keys.
    k.capture("jump");
    EXPECT_EQ(k.capturing(), "");
    k.capture("left");
    k.cancel();
    EXPECT_EQ(k.capturing(), "");
    EXPECT_EQ(k.keyText(*k.find("left"), store), "Left");
}

TEST(KeyActions, StoredKeyNumbersReadBackAndStayPut) {
    // Kept in players' files: these must never change.
    EXPECT_EQ(storedKeyCode("A"), 65);
    EXPECT_EQ(storedKeyCode("left"), 1001);
    EXPECT_EQ(storedKeyCode("Keypad Enter"), 1013);
    EXPECT_EQ(storedKeyCode("F12"), 1212);
    EXPECT_EQ(storedKeyCode("Right Shift"), 0);
    for (const char* name : {"A", "Z", "0", "9", "Space", "Return", "Left", "Down", "Keypad 7", "F1"})
        EXPECT_EQ(keyNameOfCode(storedKeyCode(name)), name);
    EXPECT_EQ(keyNameOfCode(0), "");
    EXPECT_EQ(keyNameOfCode(99999), "");
}

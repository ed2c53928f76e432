#pragma once
// A headless game on the real content (or on fixture scenes), for tests.
#include <memory>
#include <string>

#include "backends/headless/headless_game.h"
#include "game/state/level_table.h"
#include "platform/loader/registry.h"

namespace quorest::test {

// The registry with every game component.
const ComponentRegistry& gameRegistry();

// Options with the content roots of this build (source content, generated
// content, and tests/fixtures), an in-memory store and quiet logs.
headless::SimOptions defaultOptions();

// A game on a scene of the build ("battle") or a fixture file ("fixtures/x.json"
// is looked up in tests/), already started.
std::unique_ptr<headless::HeadlessGame> startGame(headless::SimOptions options);
std::unique_ptr<headless::HeadlessGame> startScene(const std::string& scene,
                                                   headless::SimOptions options = defaultOptions());

// The first behaviour of type T on an object of the active scene (fails the test if absent).
template <class T>
T& component(headless::HeadlessGame& g, const std::string& object) {
    SceneObject* o = g.runtime().scene().findAny(object);
    if (!o) throw std::runtime_error("no object \"" + object + "\" in the scene");
    T* t = o->behaviour<T>();
    if (!t) throw std::runtime_error("no such component on \"" + object + "\"");
    return *t;
}

SceneObject& object(headless::HeadlessGame& g, const std::string& name);

// The game's level table (content/levels.json), read once.
const game::LevelTable& levelTable();
// Level n of it, or nullptr.
inline const game::LevelFacts* levelFacts(int n) { return levelTable().find(n); }
// The first number past the table: "Level2" after the last level's song.
inline int pastLastLevel() { return levelTable().count() + 1; }

}  // namespace quorest::test

/*
 * Builds headless games for tests and looks up objects and level data for them. startScene only
 * sets the scene and passes on to startGame, which joins the options to the shared registry and
 * starts the game.
 */
#include "tests/support/game_fixture.h"

#include "game/register.h"
#include "tests/support/paths.h"

namespace quorest::test {

const ComponentRegistry& gameRegistry() {
    // Built on the first call and kept until the process ends, so references to it stay good from
    // test to test.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        game::registerAll(r);
        return r;
    }();
    return registry;
}

headless::SimOptions defaultOptions() {
    headless::SimOptions o;
    o.contentRoots = {contentDir(), generatedDir(), sourceDir() + "/tests"};
    o.quiet = true;
    return o;
}

std::unique_ptr<headless::HeadlessGame> startGame(headless::SimOptions options) {
    auto g = std::make_unique<headless::HeadlessGame>(gameRegistry(), std::move(options));
    g->start();
    return g;
}

std::unique_ptr<headless::HeadlessGame> startScene(const std::string& scene, headless::SimOptions options) {
    options.scene = scene;
    return startGame(std::move(options));
}

SceneObject& object(headless::HeadlessGame& g, const std::string& name) {
    SceneObject* o = g.runtime().scene().findAny(name);
    // The throw ends the test with the missing name, before a null pointer is dereferenced.
    if (!o) throw std::runtime_error("no object \"" + name + "\" in the scene");
    return *o;
}

}  // namespace quorest::test

namespace quorest::test {

const game::LevelTable& levelTable() {
    static const game::LevelTable table = game::LevelTable::readFile(contentDir() + "/levels.json");
    return table;
}

}  // namespace quorest::test

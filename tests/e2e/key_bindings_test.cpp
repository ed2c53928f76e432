// Keyboard bindings: parsing content/input.json and looking keys up per scene.
#include <gtest/gtest.h>

#include "backends/sdl/key_bindings.h"
#include "platform/assets/assets.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

// Covers lookup order. A key bound in the scene's own block gives only that block's objects, and
// the "*" block answers only for keys the scene leaves out.
TEST(KeyBindings, SceneBindingsComeBeforeEveryScene) {
    const auto k = KeyBindings::parse(R"({"scenes": {
        "battle": {"Left": "Key_Left", "D": ["Key_Left"], "Escape": "Pausebutt", "Return": ["Menu_1", "OK"]},
        "*": {"Return": "Start", "Space": ["Start"]}}})",
                                      "input.json");
    EXPECT_EQ(k.objects("battle", SDLK_LEFT), (std::vector<std::string>{"Key_Left"}));
    // A lone string and a one-element array must read as the same list, so both spellings stay
    // valid in the file.
    EXPECT_EQ(k.objects("battle", SDLK_d), (std::vector<std::string>{"Key_Left"}));
    // Return is bound in both blocks. The battle's two objects come back in file order without
    // "Start" added, so the lists replace each other and are not merged.
    EXPECT_EQ(k.objects("battle", SDLK_RETURN), (std::vector<std::string>{"Menu_1", "OK"}));
    EXPECT_EQ(k.objects("battle", SDLK_SPACE), (std::vector<std::string>{"Start"}));
    EXPECT_EQ(k.objects("menu", SDLK_RETURN), (std::vector<std::string>{"Start"}));
    EXPECT_TRUE(k.objects("menu", SDLK_LEFT).empty());
    // Counts keys per scene, not objects: four in "battle" plus two in "*" make 6, though Return
    // alone names two objects.
    EXPECT_EQ(k.size(), 6u);
}

// Each message is matched as a fragment of the exception's text. Most hold the path to the faulty
// entry, down to an array index such as "/Left/1", so whoever edits the file can find it.
TEST(KeyBindings, BadFilesAreRefusedWithThePlace) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"bindings": {}})", "input.json: /: expected {\"scenes\""},
        {R"({"scenes": {"battle": []}})", "/scenes/battle: expected an object"},
        {R"({"scenes": {"battle": {"Lefty": "Key_Left"}}})", "/scenes/battle/Lefty: \"Lefty\" is not a key name"},
        {R"({"scenes": {"battle": {"Left": 3}}})", "/scenes/battle/Left: expected an object name"},
        {R"({"scenes": {"battle": {"Left": []}}})", "/scenes/battle/Left: expected an object name"},
        {R"({"scenes": {"battle": {"Left": ["A", 2]}}})", "/scenes/battle/Left/1: expected an object name"},
        {R"({"scenes": {"battle": {"Left": "A", "left": "B"}}})", "bound twice"},
        {R"({"scenes": {"battle": {"@left": "A"}}})",
         "/scenes/battle/@left: \"left\" is not one of the file's actions"},
        {R"({"scenes": {}, "keys": {}})", "/keys: unknown field"},
    };
    for (auto& c : cases) {
        try {
            KeyBindings::parse(c.text, "input.json");
            // Reached only if parse returned without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Reads the game's real bindings file, so an edit there that leaves a lane, pause or confirm
// without a key fails here.
TEST(KeyBindings, TheGamesBindingsReadAndNameRealKeys) {
    const std::string file = test::contentDir() + "/input.json";
    const auto k = KeyBindings::load(file);
    // The lanes, pause and confirm by their actions (whatever keys the player gave them).
    const struct {
        const char* action;
        const char* object;
    } lanes[] = {{"left", "Key_Left"}, {"down", "Key_Down"}, {"up", "Key_Up"}, {"right", "Key_Right"}};
    // An exact match: each lane action must press its own button and nothing else. Pause and
    // confirm below need only lead to some object.
    for (auto& l : lanes) EXPECT_EQ(k.objectsOfAction("battle", l.action), (std::vector<std::string>{l.object}));
    EXPECT_FALSE(k.objectsOfAction("battle", "pause").empty());
    EXPECT_FALSE(k.objects("battle", SDLK_ESCAPE).empty());
    for (const char* scene : {"title", "menu", "results"}) {
        EXPECT_FALSE(k.objects(scene, SDLK_SPACE).empty()) << scene;
        EXPECT_FALSE(k.objectsOfAction(scene, "confirm").empty()) << scene;
    }
    // The pad: the d-pad and the face buttons on the lanes, Start to pause.
    EXPECT_EQ(k.objects("battle", KeyBindings::keyOf("Pad Left")), (std::vector<std::string>{"Key_Left"}));
    // One lane can have several pad buttons, so X must give the same object as the d-pad's left.
    EXPECT_EQ(k.objects("battle", KeyBindings::keyOf("Pad X")), (std::vector<std::string>{"Key_Left"}));
    EXPECT_FALSE(k.objects("battle", KeyBindings::keyOf("Pad Start")).empty());
}

}  // namespace
}  // namespace quorest::sdl

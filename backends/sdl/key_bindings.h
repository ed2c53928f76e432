#pragma once
// Keyboard bindings from content/input.json: per scene, key names (SDL's key
// names: "Left", "D", "Space", "Return", "Escape", ...) bound to the names of
// scene objects. A bound key going down acts as a finger entering and pressing
// the first of its objects that is on screen; going up, as it releasing and
// leaving. The scene "*" binds keys in every scene (a scene's own binding of a
// key comes first). Game-controller buttons are bound by their names ("Pad A",
// "Pad Up", ...: backends/common/key_router.h), which stand for keys of their own.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace quorest::sdl {

class KeyBindings {
public:
    // Parses the bindings; throws std::runtime_error naming the file, the place
    // (a JSON pointer) and what was expected.
    static KeyBindings parse(const std::string& text, const std::string& fileName);
    static KeyBindings load(const std::string& file);
    // The key a name stands for (any case): SDL's key names and the pad's
    // button names; SDLK_UNKNOWN for none.
    static SDL_Keycode keyOf(const std::string& name);

    // The objects a key is bound to in a scene, in order of preference (empty: unbound).
    const std::vector<std::string>& objects(const std::string& scene, SDL_Keycode key) const;
    // The objects a scene binds an action to ("@left"), in order of preference.
    const std::vector<std::string>& objectsOfAction(const std::string& scene, const std::string& action) const;
    // Every scene name with bindings ("*" included).
    std::vector<std::string> scenes() const;
    // Every object a scene's own bindings name.
    std::vector<std::string> objectsOf(const std::string& scene) const;
    std::size_t size() const;

private:
    std::map<std::string, std::map<SDL_Keycode, std::vector<std::string>>> scenes_;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> actions_;  // scene -> action -> objects
};

// The name a game controller's button is bound by; null for buttons the game
// does not use.
const char* padButtonName(SDL_GameControllerButton b);

}  // namespace quorest::sdl

#pragma once
// What the runtime offers the behaviours of its scenes, and the scene loader:
// the clock, timers, the store, the screen, ads, assets ... The runtime
// (platform/runtime/) implements it; the areas below the runtime see only
// this face, so none of them includes the runtime.
namespace quorest {

class AdService;
class Assets;
class GameTime;
class Log;
class KeyActions;
class Pointers;
class Random;
class Scene;
class SceneObject;
class SceneSwitcher;
class Screen;
class Sequences;
class SettingsStore;
class Timers;

class Services {
public:
    virtual SettingsStore& store() = 0;
    virtual GameTime& time() = 0;
    virtual Timers& timers() = 0;
    virtual Sequences& sequences() = 0;
    virtual Random& random() = 0;
    virtual Log& log() = 0;
    virtual Screen& screen() = 0;
    virtual SceneSwitcher& scenes() = 0;
    virtual AdService& ads() = 0;
    virtual Pointers& pointers() = 0;
    // The actions the player rebinds, and their keys.
    virtual KeyActions& keyActions() = 0;
    virtual Assets& assets() = 0;
    // The scene running now; none before the first load.
    virtual Scene* activeScene() = 0;
    // Removes an object now (no more callbacks); it is freed at the frame's end.
    virtual void removeObject(SceneObject& obj) = 0;

protected:
    virtual ~Services() = default;
};

}  // namespace quorest

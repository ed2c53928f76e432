#pragma once
// The runtime: one running game. It owns the services (clock, timers,
// sequences, contacts, pointers, mixer, screen, store, random, log, ads,
// assets), the active scene, and the frame loop. No global state: tests can run
// two runtimes side by side.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/audio/mixer.h"
#include "platform/contact/contacts.h"
#include "platform/input/focus.h"
#include "platform/input/key_actions.h"
#include "platform/input/pointers.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/scene_switcher.h"
#include "platform/loader/registry.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/time/game_time.h"
#include "platform/time/sequence.h"
#include "platform/time/timers.h"
#include "platform/view/portrait_notice.h"
#include "platform/view/screen.h"

namespace quorest {

struct RuntimeConfig {
    std::vector<std::string> contentRoots;  // searched in order
    std::string storePath;                  // "" keeps the store in memory
    std::uint64_t seed = 1;
    int screenWidth = 1280, screenHeight = 720;
    DeviceClass device = DeviceClass::Other;
    bool logToStderr = true;
    // Without a real audio device, playback advances with the frames (headless).
    bool audioFollowsFrames = true;
};

// Draws a frame (window frontend); called at step 7 of the frame.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present(class Runtime& rt) = 0;
};

class Runtime : public Services {
public:
    Runtime(const ComponentRegistry& registry, RuntimeConfig config);
    ~Runtime();

    // Reads the build list (content path, e.g. "build.json") and loads scene 0.
    void startBuild(const std::string& buildFile);
    // The build list's scenes, checked (one name each); throws SceneError
    // naming the file and what is wrong.
    std::vector<BuildEntry> readBuildList(const std::string& buildFile) const;
    // Loads one scene file (a scene of the build by name, or any file) as the first scene.
    // Called during a frame (from a callback), it is a request like any other:
    // the scene changes at the frame's end.
    void startScene(const std::string& nameOrFile);

    // One frame of `delta` real seconds: input, set-up, fixed steps, frame
    // callbacks, timers and sequences, animation, picture, scene change.
    // A fault raised by a callback (set-up, a step, a timer, a timed sequence)
    // leaves through here. Not to be called from inside a frame.
    void frame(double delta, const std::vector<InputEvent>& input = {}, Presenter* presenter = nullptr);

    // True while the frame loop walks the scene or a new scene's created()
    // callbacks run: scene changes, removals and new objects asked meanwhile
    // are queued and take effect at the frame's end (new objects at the next
    // set-up point), never under a walk.
    bool busy() const { return busy_; }

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }

    const ComponentRegistry& registry() const { return registry_; }
    Assets& assets() override { return assets_; }
    SettingsStore& store() override { return store_; }
    const SettingsStore& store() const { return store_; }
    GameTime& time() override { return time_; }
    Timers& timers() override { return timers_; }
    Sequences& sequences() override { return sequences_; }
    Contacts& contacts() { return contacts_; }
    Pointers& pointers() override { return pointers_; }
    KeyActions& keyActions() override { return keyActions_; }
    const KeyActions& keyActions() const { return keyActions_; }
    Mixer& mixer() { return mixer_; }
    // A frontend whose sound device gave this frame's delta tells where the
    // device plays now (seconds of the mixer's output), before frame(): the
    // frame then sets the mixer's clock from it.
    void setSoundPosition(double seconds) { soundPosition_ = seconds; }
    Screen& screen() override { return screen_; }
    Random& random() override { return random_; }
    Log& log() override { return log_; }
    SceneSwitcher& scenes() override { return switcher_; }
    AdService& ads() override { return *ads_; }
    Scene* activeScene() override { return scene_.get(); }
    void setAdService(std::unique_ptr<AdService> ads);

    // What the frame shows, in window pixels: the scene's draw list in the
    // game's view, then the overlay items over the window (overlay()).
    void drawList(std::vector<DrawItem>& out) const;
    // What is drawn over the game, appended: the ads, and the portrait notice
    // while the window is upright.
    void overlay(std::vector<DrawItem>& out) const;
    // Topmost pointer-receiving UI object under a screen point; none where
    // an overlay that takes presses (an ad card) lies over it.
    SceneObject* hitTest(Vec2 screen) const;
    // A bound key may press the object now: it is active and shown, and where
    // it is drawn to take presses, a press at its centre reaches it (an open
    // panel's dim takes presses meant for what lies behind it).
    bool pressable(const SceneObject& obj) const;
    // The first of these objects a bound key may press now, or none.
    SceneObject* firstPressable(const std::vector<std::string>& names) const;
    // The controls keys and pads may focus now, in order of place: focusable
    // objects whose press reaches them (only the open panel's, while one is open).
    std::vector<FocusTarget> focusTargets() const;
    Focus& focus() { return focus_; }
    const Focus& focus() const { return focus_; }
    // Where a draggable slider lies on screen now (nothing when it is not drawn).
    std::optional<SliderSpan> sliderSpan(const SceneObject& slider) const;
    // Creates a behaviour of a registered type on an object (scene loading).
    Behaviour& attachBehaviour(SceneObject& obj, const ComponentType& type);

    // Called by Behaviour::removeObject and the game: remove now, free at frame end.
    void removeObject(SceneObject& obj) override;

    // A scene change now (used at start and by the frame loop's last step);
    // queued like a request when the runtime is busy.
    void changeScene(int buildIndex);

private:
    void loadInto(const std::string& file, const std::string& name, int index);
    void runSetUps();
    void runFixedStep();
    void tellFocusLost();
    // The scene's items and the overlay, without the focus ring (drawList() adds it).
    void frameItems(std::vector<DrawItem>& out) const;
    SceneObject* hitIn(const std::vector<DrawItem>& list, Vec2 screen) const;
    std::vector<FocusTarget> focusTargetsIn(const std::vector<DrawItem>& list) const;
    void focusRing(std::vector<DrawItem>& out) const;
    void applyFocus(const InputEvent& e);
    bool stepSlider(FocusStep how, const std::vector<FocusTarget>& targets);
    // Applies one input event that happened at game time `at`.
    void applyInput(const InputEvent& e, double at);
    // Applies the waiting input that happened before game time `before`, in order.
    void applyInputBefore(double before);
    // Runs the timers and timed sequences due by game time `upTo`.
    void runTimersAndSequences(double upTo);
    // The null device: advances the sound by `seconds`.
    void advanceSound(double seconds);
    // The steps of a frame, in order.
    void takeInput(const std::vector<InputEvent>& input, double frameStart, double deltaStart, double delta);
    bool runFixedSteps(double delta);  // true when the frame's sound was played first
    void runFrameCallbacks();
    void purgeRemoved();
    void applyQueuedChanges();
    friend class BusyScope;
    void fitView();

    const ComponentRegistry& registry_;
    RuntimeConfig config_;
    Log log_;
    Assets assets_;
    SettingsStore store_;
    GameTime time_;
    Timers timers_;
    Sequences sequences_;
    Contacts contacts_;
    Pointers pointers_;
    Focus focus_;
    KeyActions keyActions_;
    std::map<int, std::string> focusPressed_;  // confirm key -> the object it pressed
    Mixer mixer_;
    double soundOwed_ = 0;       // sound frames owed to the null device, under one
    double soundPosition_ = -1;  // the device's position given for this frame, or -1
    Screen screen_;
    Random random_;
    SceneSwitcher switcher_;
    std::unique_ptr<AdService> ads_;
    PortraitNotice portrait_;
    std::unique_ptr<Scene> scene_;
    // Input that happened later than the frame's start, with its game time,
    // waiting for the fixed step it falls before (in time order).
    std::deque<std::pair<double, InputEvent>> timedInput_;
    bool busy_ = false;
    std::optional<std::string> pendingStart_;  // a startScene() asked while busy
    int viewW_ = 0, viewH_ = 0;                // the view the scene was last fitted to
};

}  // namespace quorest

#pragma once

#include "engine/scene.h"

namespace blorvy {

class AudioSource;

/// Owns the scene graph and runs the step. Private to the engine.
class World {
public:
    static World& get();

    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };
    std::vector<SceneEntry> scenes;
    std::vector<std::function<void()>> sceneEndActions;
    std::function<void(const std::string&)> setUpFailureAction;
    std::optional<int> requestedScene;
    int sceneIndex = -1, visit = 0;
    std::string sceneName;
    Environment environment;

    Node root{""};
    std::vector<Component*> components;

    void step();
    void shutDown();
    /// In how many steps the first timer of a component, or the first wait said in the last step, falls due, at the
    /// time scale of now; none without one.
    std::optional<long> stepsToNextTimer() const;

    /// See "engine/full_screen.h".
    void interruptFor(Node& node);
    bool isInterrupted() const { return mInterruption.has_value(); }

    void adopt(Component& component);
    void destroyLater(Node& node) { mDoomedNodes.emplace_back(node); }
    void destroyLater(Component& component) { mDoomedComponents.emplace_back(component); }
    void destroyNow(const std::vector<Node*>& nodes);

    /// Runs one hook, and logs what it throws.
    static void call(Component& component, void (Component::*hook)());
    static void guarded(const Component* owner, const std::function<void()>& action);

private:
    struct Interruption {
        Handle<Node> node;
        float timeScale;
        std::vector<AudioSource*> silenced;
    };

    void endInterruption();
    bool takesPart(const Component& component) const;
    void changeScene();
    void endSetUp();
    void endScene(bool everything);
    void startNewComponents();
    void runPhase(void (Component::*hook)(), unsigned char idle);
    void runTimers();
    void runGui();
    void destroyDoomed();
    void retire(Component& component);

    std::optional<Interruption> mInterruption;
    /// From a scene's build to the start hooks of what it built; what throws in that time is noted.
    bool mSettingUp = false;
    std::optional<std::string> mSetUpFailure;
    std::vector<Handle<Node>> mDoomedNodes;
    std::vector<Handle<Component>> mDoomedComponents;
    std::vector<Component*> mWalked;
    std::vector<Component*> mUnstarted; ///< in the order of `components`
    std::vector<std::pair<int, size_t>> mGuiOrder;
    /// Counts the components that came and went; `mGuiOrder` was made at the count `mGuiOrderOf`.
    std::uint64_t mComponentsChanged = 0, mGuiOrderOf = ~std::uint64_t{0};
    /// Destroyed objects stay in memory until the step ends, so that a hook can destroy its own node.
    std::vector<std::unique_ptr<Object>> mGraveyard;
};

/// What the step calls in the engine's other files.
namespace inner {

void advanceClock();
/// In how many steps the first wait that the last step said ends falls due; see `Time::dueIn`.
std::optional<long> stepsToSaidWait();
void restartSceneClock();
void resetClock();
void readInput();
void forgetTouchStart();
bool touchBeganInThisScene();
void resetInput();
void beginGuiPass();
void beginGuiOf(Component* component);
void endGuiPass(bool record);
void endSubmissions(bool record);
void stopOneShots();
void readMicrophone();
void unloadPreferences();

} // namespace inner
} // namespace blorvy

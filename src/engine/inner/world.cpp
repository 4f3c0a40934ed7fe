/*
 * Runs the game step by step: clock and input first, then a requested scene change, timers, the
 * components' hooks phase by phase, the cameras and at last the destruction of what was doomed.
 * `takesPart` decides whose hooks run while a node interrupts the game or a scene is about to
 * leave. Hooks go through `call` and other actions through `guarded`, so an exception is logged
 * and the step goes on. Hooks may create and destroy freely, because walks use copies or start
 * over, and destroyed objects wait in `mGraveyard` until `destroyDoomed` frees them.
 */
#include "engine/inner/world.h"

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/microphone.h"
#include "engine/preferences.h"

#include <algorithm>
#include <utility>

namespace blorvy {

World& World::get() {
    // Never destroyed: components must not run their destructors after the statics that they use are gone.
    static World& world = *std::make_unique<World>().release();
    return world;
}

namespace {

/// Logs what a hook threw; `what` is null for what is no exception.
void reportFailure(const Component* owner, const char* what, bool settingUp, std::optional<std::string>& setUpFailure) {
    const std::string who = owner ? owner->className() : "The set-up";
    if (what)
        log::error("{} failed in scene \"{}\": {}", who, World::get().sceneName, what);
    else
        log::error("{} failed in scene \"{}\" with an unknown failure", who, World::get().sceneName);
    // Later failures of the same set-up are logged but not kept; `endSetUp` reports the first.
    if (settingUp && !setUpFailure) setUpFailure = what ? what : "an unknown failure";
}

} // namespace

void World::guarded(const Component* owner, const std::function<void()>& action) {
    World& world = get();
    try {
        action();
    } catch (const std::exception& failure) {
        reportFailure(owner, failure.what(), world.mSettingUp, world.mSetUpFailure);
    } catch (...) {
        reportFailure(owner, nullptr, world.mSettingUp, world.mSetUpFailure);
    }
}

void World::call(Component& component, void (Component::*hook)()) {
    // Hooks run hundreds of times a step, so this one goes without a function object.
    try {
        (component.*hook)();
    } catch (const std::exception& failure) {
        World& world = get();
        reportFailure(&component, failure.what(), world.mSettingUp, world.mSetUpFailure);
    } catch (...) {
        World& world = get();
        reportFailure(&component, nullptr, world.mSettingUp, world.mSetUpFailure);
    }
}

void World::interruptFor(Node& node) {
    // A second interruption only replaces the node. Saving the state again would record the scale
    // 0 that the first one set, and time would stand still after the end.
    if (!mInterruption) {
        mInterruption = {.timeScale = Time::scale()};
        Time::setScale(0);
        for (AudioSource* source : AudioSource::all()) {
            if (!source->isPlaying()) continue;
            source->pause();
            // Sources that were already paused are not noted, so they stay paused afterwards.
            mInterruption->silenced.push_back(source);
        }
    }
    mInterruption->node = node;
}

void World::endInterruption() {
    Time::setScale(mInterruption->timeScale);
    // The noted pointers are only compared, not followed, so a source that has left
    // `AudioSource::all()` in the meantime does no harm.
    for (AudioSource* source : AudioSource::all())
        if (std::ranges::count(mInterruption->silenced, source)) source->resume();
    mInterruption.reset();
}

void World::step() {
    if (mInterruption && !mInterruption->node) endInterruption();
    inner::advanceClock();
    inner::readInput();
    TextField::takeTyping();
    inner::readMicrophone();
    AudioSource::advanceAll();
    // A scene requested during an interruption waits until the interrupting node is gone.
    if (requestedScene && !mInterruption) {
        changeScene();
        // Comes before `endSetUp`, so that a start hook that throws makes the set-up fail just as
        // the build itself does.
        startNewComponents();
        endSetUp();
    }

    startNewComponents();
    // During an interruption even the real-time timers stand still.
    if (!mInterruption) runTimers();
    runPhase(&Component::update, Component::kIdleUpdate);
    runPhase(&Component::animate, Component::kIdleAnimate);
    runPhase(&Component::lateUpdate, Component::kIdleLateUpdate);
    runGui();

    for (size_t i = 0; i < Camera::all().size(); ++i)
        if (Camera* camera = Camera::all()[i]; camera->target && takesPart(*camera)) camera->render();
    // A scene that is leaving has skipped hooks, so its last whole picture stays.
    inner::endGuiPass(!requestedScene || mInterruption);
    // Unlike the gui pass above, this is not recorded for a leaving scene even when an
    // interruption is on.
    inner::endSubmissions(!requestedScene);
    destroyDoomed();
    DevicePrefs::save();
}

bool World::takesPart(const Component& component) const {
    if (!component.isRunning()) return false;
    // Only components on the interrupting node itself take part, not those on its children.
    if (mInterruption) return mInterruption->node == component.mNode;
    if (!requestedScene) return true;
    const Node* top = component.mNode;
    while (top->parent()) top = top->parent();
    // The mark counts at the top of the branch alone; one on a lower node changes nothing here.
    return top->mKept;
}

void World::startNewComponents() {
    // Only those not yet started are walked, in the order of the components.
    for (size_t i = 0; i < mUnstarted.size();) {
        Component& component = *mUnstarted[i++];
        // A component that cannot take part yet stays in the list and is looked at again on the
        // next call.
        if (!takesPart(component)) continue;
        // Marked and taken off the list before the hook runs, so a hook that throws is not run a
        // second time.
        component.mStarted = true;
        mUnstarted.erase(mUnstarted.begin() + static_cast<std::ptrdiff_t>(i - 1));
        call(component, &Component::start);
        i = 0; // it may have added, removed or activated others
    }
}

void World::runPhase(void (Component::*hook)(), unsigned char idle) {
    // What the phase before has created gets its start hook before this phase reaches it.
    startNewComponents();
    // Hooks may add and remove components, so a copy is walked, in a buffer kept from step to step.
    std::vector<Component*> walked = std::exchange(mWalked, {});
    // A component that a hook retires lies in the graveyard until `destroyDoomed`, so the pointers
    // in the copy stay valid throughout the walk.
    walked.assign(components.begin(), components.end());
    for (Component* component : walked)
        if (!(component->mIdle & idle) && component->mStarted && takesPart(*component)) call(*component, hook);
    mWalked = std::move(walked);
}

void World::runTimers() {
    // Counting and acting are two passes, since an action may add or remove timers and components,
    // which would upset the loops over them.
    std::vector<std::pair<Component*, unsigned>> due;
    for (Component* component : components)
        for (auto& timer : component->mTimers) {
            timer.left -= timer.realTime ? Time::kStep : Time::delta();
            // The margin absorbs rounding: a timer left at 0.00001 s falls due now and not one
            // step later.
            if (timer.left < 1e-4) due.emplace_back(component, timer.id);
        }
    for (const auto& [component, id] : due) {
        if (!component->isAlive() || (requestedScene && !takesPart(*component))) continue;
        // Looked up again by its number, because an action run just before may have removed this
        // timer or moved it within the vector.
        const auto timer = std::ranges::find(component->mTimers, id, &Component::Timer::id);
        if (timer == component->mTimers.end()) continue;
        // Moved out and erased first, so the action can set new timers on the same component while
        // it runs.
        const auto action = std::move(timer->action);
        component->mTimers.erase(timer);
        guarded(component, action);
    }
}

std::optional<long> World::stepsToNextTimer() const {
    if (mInterruption) return std::nullopt;
    std::optional<long> first = inner::stepsToSaidWait();
    for (const Component* component : components)
        for (const auto& timer : component->mTimers) {
            const double perStep = timer.realTime ? Time::kStep : Time::delta();
            if (perStep <= 0) continue;
            // Agrees with `runTimers`, margin included: at 0.02 s a step, 0.05 s left gives 2.495,
            // so 3 steps, and 0.04 s gives 1.995, so 2. A timer that is already due still needs
            // the next step, hence at least 1.
            const long steps = std::max(1L, static_cast<long>(std::ceil((timer.left - 1e-4) / perStep)));
            first = std::min(first.value_or(steps), steps);
        }
    return first;
}

void World::runGui() {
    startNewComponents();
    // By depth, and else in the order of the components, in buffers kept from step to step. Those whose class draws
    // nothing are left out.
    std::vector<std::pair<int, size_t>> order = std::exchange(mGuiOrder, {});
    // The order of the step before holds the same components while none came or went, and then seldom needs sorting.
    bool known = mGuiOrderOf == mComponentsChanged;
    // The stored indices fit `components` only while the two counts agree, so `known` is tested
    // before each use. Depths are read afresh, as they may change without a component coming or
    // going.
    for (auto& [depth, i] : order) {
        if (!known) break;
        known = !(components[i]->mIdle & Component::kIdleGui);
        depth = components[i]->guiDepth;
    }
    if (!known) {
        order.clear();
        for (size_t i = 0; i < components.size(); ++i)
            if (!(components[i]->mIdle & Component::kIdleGui)) order.emplace_back(components[i]->guiDepth, i);
        mGuiOrderOf = mComponentsChanged;
    }
    // Pairs compare by depth and then by index: (0, 7) comes before (5, 2), and (5, 2) before (5,
    // 4).
    if (!std::ranges::is_sorted(order)) std::ranges::sort(order);
    std::vector<Component*> frontToBack = std::exchange(mWalked, {});
    frontToBack.clear();
    // Pointers replace the indices here, because a gui hook that adds or removes components shifts
    // the positions.
    for (const auto& [depth, i] : order) frontToBack.push_back(components[i]);
    mGuiOrder = std::move(order);
    inner::beginGuiPass();
    for (Component* component : frontToBack) {
        if (!component->mStarted || !takesPart(*component)) continue;
        inner::beginGuiOf(component);
        call(*component, &Component::onGui);
    }
    inner::beginGuiOf(nullptr);
    mWalked = std::move(frontToBack);
}

void World::adopt(Component& component) {
    ++mComponentsChanged;
    // Goes behind those of equal order: into the orders 0, 0, 5 a new 0 is put at index 2. Among
    // equals, the oldest thus runs first.
    components.insert(std::ranges::upper_bound(components, component.order(), {}, &Component::order), &component);
    mUnstarted.insert(std::ranges::upper_bound(mUnstarted, component.order(), {}, &Component::order), &component);
    // Runs at once, with the component already in both lists; its start hook waits for
    // `startNewComponents`.
    call(component, &Component::onCreate);
}

void World::retire(Component& component) {
    // Does nothing the second time, as a component may be doomed twice or go along with its node.
    // Calling `onDestroy` is left to the callers.
    if (!component.isAlive()) return;
    component.expire();
    ++mComponentsChanged;
    std::erase(components, &component);
    std::erase(mUnstarted, &component);
    auto& siblings = component.mNode->mComponents;
    const auto owner = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    // Ownership moves before the slot is erased; otherwise the erasure would delete a component
    // whose hook may still be running.
    mGraveyard.push_back(std::move(*owner));
    siblings.erase(owner);
}

void World::destroyNow(const std::vector<Node*>& nodes) {
    const auto componentsBelow = [&] {
        std::vector<Component*> found;
        for (Node* top : nodes)
            top->forEach([&](Node& node) {
                for (const auto& component : node.mComponents) found.push_back(component.get());
            });
        return found;
    };
    for (Component* component : componentsBelow())
        if (!std::exchange(component->mEnded, true)) call(*component, &Component::onDestroy);
    // Gathered anew, since the hooks may have added or retired components since the first walk.
    for (Component* component : componentsBelow()) retire(*component);
    for (Node* top : nodes) {
        // A hook may already have destroyed this node through a nested call. One still alive must
        // have a parent, from whose children it is taken.
        if (!top->isAlive()) continue;
        top->forEach([](Node& node) { node.expire(); });
        auto& siblings = top->mParent->mChildren;
        const auto owner = std::ranges::find(siblings, top, &std::unique_ptr<Node>::get);
        // Only the top node is moved; its descendants expire with it but stay owned by it. Its
        // components were buried before it.
        mGraveyard.push_back(std::move(*owner));
        siblings.erase(owner);
        top->mParent = nullptr;
        Node::changedHierarchy();
    }
}

void World::destroyDoomed() {
    // Hooks and destructors may doom further objects, so this goes on until all three lists are
    // empty.
    while (!mDoomedComponents.empty() || !mDoomedNodes.empty() || !mGraveyard.empty()) {
        for (const auto& handle : std::exchange(mDoomedComponents, {}))
            if (Component* component = handle.get()) {
                if (!std::exchange(component->mEnded, true)) call(*component, &Component::onDestroy);
                retire(*component);
            }
        for (const auto& handle : std::exchange(mDoomedNodes, {}))
            if (Node* node = handle.get()) destroyNow({node});
        // In the order of burial, so that a component's destructor still finds its node.
        for (auto& object : std::exchange(mGraveyard, {})) object.reset();
    }
}

void World::endScene(bool everything) {
    while (true) { // a destruction hook may create more
        // A copy, because `destroyNow` takes nodes out of the root's children.
        std::vector<Node*> leaving = root.children();
        std::erase_if(leaving, [&](Node* node) { return node->mKept && !everything; });
        if (leaving.empty()) break;
        destroyNow(leaving);
        destroyDoomed();
    }
    for (const auto& action : sceneEndActions) guarded(nullptr, action);
    inner::stopOneShots();
    inner::forgetTouchStart();
    microphone::discard();
    assets::endScene();
    environment = {};
}

void World::changeScene() {
    const int next = *requestedScene;
    if (sceneIndex >= 0) endScene(false);
    // Cleared only after the old scene has ended, so a request made by its destruction hooks is
    // dropped, while one made by the new build holds for a later step.
    requestedScene.reset();
    sceneIndex = next;
    sceneName = scenes[next].name;
    ++visit;
    inner::restartSceneClock();
    mSettingUp = true;
    // The build runs from a copy, which stays whole even if it changes `scenes`.
    guarded(nullptr, std::function(scenes[next].build));
}

void World::endSetUp() {
    // Cleared first, so failures while the broken scene is torn down are logged but not noted as
    // failures of a set-up.
    mSettingUp = false;
    if (!mSetUpFailure) return;
    log::error("The scene \"{}\" could not be set up, and is left: {}", sceneName, *mSetUpFailure);
    mSetUpFailure.reset();
    endScene(false);
    if (setUpFailureAction) guarded(nullptr, [&] { setUpFailureAction(sceneName); });
}

void World::shutDown() {
    for (Component* component : std::vector(components))
        if (component->isAlive()) call(*component, &Component::onApplicationQuit);
    endScene(true);
    destroyDoomed();
    requestedScene.reset();
    // Dropped without `endInterruption`, so no source is resumed.
    mInterruption.reset();
    mSettingUp = false;
    mSetUpFailure.reset();
    // With -1, the next `changeScene` finds no scene to end.
    sceneIndex = -1;
    sceneName.clear();
    inner::beginGuiPass();
    inner::endGuiPass(true);
    inner::endSubmissions(false);
    inner::endSubmissions(true);
    inner::unloadPreferences();
    inner::resetClock();
    inner::resetInput();
}

} // namespace blorvy

#pragma once

#include "engine/component.h"
#include "flow/flags.h"

namespace blorvy {

/// Every scene change passes through here: it runs the content loader behind a hopping pux and opens `mTargetScene`.
class LoaderScene final : public Component, public LoaderSceneFlags {
public:
    /// Unlike `Common::ChangeScene`, it does not give way to a waiting school sign-on.
    static void Load(const std::string& target);
    /// Where play goes on when a scene cannot be set up: the activity board, or the start screen when that is the
    /// scene, or when nobody is signed in.
    static void leaveFailedScene(const std::string& failed);

    void onCreate() override;
    void start() override;
    void update() override;
    void onGui() override;

private:
    void startLoading();
    void openTarget();

    float mAnimFrame = 1;
    float delay = 0;
    int loadingIndex = 0;
};

} // namespace blorvy

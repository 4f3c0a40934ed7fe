/*
 * Registers the start-up scenes by name, each with a function that spawns its object, and plugs
 * the server session and Login into the hooks through which other code calls them.
 */
#include "startup/scenes.h"

#include "engine/scene.h"
#include "profile/learner_hooks.h"
#include "server/session.h"
#include "startup/first_run.h"
#include "startup/loader_scene.h"
#include "startup/login.h"

namespace blorvy {

void addStartupScenes() {
    scene::add("LoadNewScene", [] { scene::spawn<LoadNewScene>(); });
    scene::add("StartScreen", [] { scene::spawn<Login>(); });
    scene::add("LoaderScene", [] { scene::spawn<LoaderScene>(); });
}

void connectSession() {
    LearnerHooks::SaveAsset.connect(Duvazuz::SaveAsset);
    LearnerHooks::report.connect(Duvazuz::SendReport);
    LearnerHooks::GetNewTimeStamp.connect(Duvazuz::GetNewTimeStamp);
    LearnerHooks::hasToken.connect(Duvazuz::hasToken);
    // Wrapped in a function so that each call reads the address of that moment, not the one at
    // connection.
    LearnerHooks::email.connect([] { return Duvazuz::email; });
    LearnerHooks::ChangeLessonLearned.connect(Duvazuz::ChangeLessonLearned);
    LearnerHooks::forgetLogin.connect([] {
        Login::ClearPuxData();
        Duvazuz::loginOK = false;
    });
    SessionHooks::loadSceneOnLogin.connect(Login::LoadSceneOnLogin);
}

} // namespace blorvy

#include "autoplay/startup/start_screen_player.h"

#include "autoplay/frame/run.h"

namespace blorvy::autoplay {
namespace {

/// The length of the text that a field shows, unless that is the field's hint.
std::size_t lengthOfText(const Child& child, const gui::ButtonItem& field) {
    for (const gui::Item& item : child.screen().items)
        if (!item.text.empty() && item.text != field.name && field.rect.contains(item.clip.center()) &&
            item.clip.height < field.rect.height)
            return item.text.size();
    return 0;
}

void retype(Child& child, const gui::ButtonItem& field, const std::string& text) {
    child.tap(field.rect.center());
    for (std::size_t left = lengthOfText(child, field); left > 0; --left) child.pressKey(Key::Backspace);
    child.type(text);
}

/// The parent signs in, and the child picks the first class and its own pux.
class StartScreenPlayer final : public Player {
public:
    void play(Child& child) override {
        if (child.tapButton("accept")) return;
        if (child.button("login")) {
            mPicked = false;
            typeSignIn(child, kEmail, kPassword);
            child.wait(1);
        } else if (child.text("Choose your class!")) {
            child.tap(child.buttons().back().rect.center());
        } else if (child.button("switch")) {
            chooseLearner(child);
        }
    }

private:
    void chooseLearner(Child& child) {
        const std::string firstName = Run::learnerName.substr(0, Run::learnerName.find(' '));
        // The child listens to the screen's lines, which say whom to touch.
        if (!mPicked && child.silence() < 0.3f) return child.wait(0.2f);
        if (mPicked) {
            child.snapshot("learners");
            child.tapButton("start");
        } else {
            mPicked = child.tapButton(firstName);
            if (!mPicked) child.tapButton("down");
        }
        child.wait(1);
    }

    bool mPicked = false;
};

const Plays kStartScreen{{.scenes = {"StartScreen"}, .player = make<StartScreenPlayer>, .lesson = 0}};

} // namespace

void typeSignIn(Child& child, const std::string& email, const std::string& password) {
    // The fields come first on the form, and are named in the screen's language.
    const auto controls = child.buttons();
    retype(child, controls.at(0), email);
    retype(child, controls.at(1), password);
    child.tap(child.button("login").value().center());
}

} // namespace blorvy::autoplay

#include "autoplay/frame/player.h"
#include "buckets/bucket_data.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "flow/flags.h"
#include "profile/pux_main.h"
#include "teaching/web/page_driver.h"

#include <algorithm>

namespace blorvy::autoplay {
namespace {

constexpr float kSilenceBeforeAnswer = 0.6f;

/// Answers the questions of a lesson page. The question shows what it is about as a button "hear ..."; the child takes
/// the choice that reads most like it, and where none does, tries them in turn.
class PagePlayer final : public Player {
public:
    void play(Child& child) override {
        if (child.silence() < kSilenceBeforeAnswer) return;
        auto choices = child.buttons("page:");
        const auto cue = std::ranges::find_if(choices, [](const auto& one) { return one.name.starts_with(kCue); });
        if (cue == choices.end()) return;
        const std::string wanted = text::lower(cue->name.substr(kCue.size()));
        std::erase_if(choices, [](const auto& one) { return one.name.starts_with(kCue) || one.name == "page:coins"; });
        std::ranges::stable_sort(choices, std::greater(), [&](const gui::ButtonItem& choice) {
            const std::string name = text::lower(choice.name.substr(choice.name.find(':') + 1));
            return (name == wanted) + name.starts_with(wanted) + name.ends_with(wanted);
        });
        child.snapshot("question-" + wanted);
        child.tap((child.answersRight() ? choices.front() : choices.back()).rect.center());
        child.wait(0.5f);
    }

private:
    static constexpr std::string_view kCue = "page:hear ";
};

/// Taps whatever glows on the puppet's board, once the coach has finished. There are no wrong answers.
class BoardPlayer final : public Player {
public:
    void play(Child& child) override {
        const auto targets = child.buttons("board:");
        if (targets.empty() || child.silence() < kSilenceBeforeAnswer) return;
        child.snapshot(text::replace(targets[0].name, ":", "-"));
        child.tap(targets[child.pick(targets.size())].rect.center());
        child.wait(0.3f);
    }
};

/// A finished page stays on the screen, but is no longer the child's business.
bool isPageRunning(const Child& child) {
    return GameSelector::SP && GameSelector::SP->state == GameSelector::State::running &&
           child.picture(WebView::kPictureName);
}

const PlaysOverlay kPages{{.isShowing = isPageRunning, .player = make<PagePlayer>, .rank = 6}};
const PlaysOverlay kBoard{
    {.isShowing = [](const Child&) { return IA2Flags::mWorking; }, .player = make<BoardPlayer>, .rank = 5}};
const Plays kWorkbook{{.scenes = {"Workbook"}, .lesson = 5, .mode = 10}};
const Plays kBucketPage{{.scenes = {"Teaching"}, .prepare = [] {
                             constexpr int kAntonyms = 102, kInteractiveGame = 1;
                             PuxMain::SetBucketList({kAntonyms});
                             BucketData::setLevel(0);
                             BucketData::setGame(kInteractiveGame);
                         }}};

} // namespace
} // namespace blorvy::autoplay

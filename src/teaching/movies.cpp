/*
 * Shows movies as pages that cover the screen. PlayMovieSafe looks for a page of the movie's name
 * and adds it to the queue of the one MovieScreen, which it creates together with a page player
 * when there is none. The screen starts the front movie, waits until its page completes or is
 * skipped, notes whether it was shown, and destroys the shared node when the queue is empty.
 */
#include "teaching/movies.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/files.h"
#include "engine/full_screen.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/ui.h"
#include "profile/pux_main.h"
#include "teaching/classroom.h"
#include "teaching/web/bridge.h"
#include "teaching/web/page_driver.h"

#include <deque>

namespace blorvy::AB {
namespace {

constexpr int kMovieDepth = -1000;

struct Movie {
    std::string name; ///< without ".mp4"
    bool isStory;
    bool skippable;
};

bool gLastMovieShown = false;

/// Shows its movies one after another while the scene stands still. It shares the node of its page.
class MovieScreen final : public Component {
public:
    static inline Handle<MovieScreen> The;
    std::deque<Movie> movies;

    void onCreate() override {
        The = this;
        guiDepth = kMovieDepth - 1; // asked for the pointer before the page
        fullScreen::giveTo(node());
    }

    void update() override {
        auto& driver = *node().get<GameSelector>();
        if (!mStarted) return startFirst(driver);
        if (driver.state != GameSelector::State::completed && !mSkipped) return;
        // A skipped movie counts as shown too, unless its page failed.
        gLastMovieShown = !driver.failed;
        movies.pop_front();
        // With mStarted cleared, the next update starts the movie now at the front.
        mStarted = mSkipped = false;
        driver.stop();
        if (movies.empty()) node().destroy();
    }

    void onGui() override {
        // The page lies at kMovieDepth, between the two: the classroom is drawn one step behind it
        // and the skip controls one step before it.
        gui::setDepth(kMovieDepth + 1);
        teaching::drawClassroomAround(GameSelector::kDefaultFrame);
        gui::setDepth(kMovieDepth - 1);
        if (movies.empty() || !movies.front().skippable) return;
        const bool arrow = ui::iconButton({530, 22, 88, 88}, ui::Icon::Skip);
        // The arrow is asked first, before the button that fills the screen. The tap is gathered
        // with |= because it must last until the next update reads it.
        mSkipped |= gui::button(kScreen, "movie") || arrow;
    }

    void onDestroy() override { HtmlCommunication::pageCategory = mScenesCategory; }

private:
    void startFirst(GameSelector& driver) {
        const Movie& movie = movies.front();
        HtmlCommunication::pageCategory = movie.isStory ? PageCategory::storybot : PageCategory::teaching;
        // Another lesson's story is a preview, and starts at its beginning.
        const int half = movie.name == StoryFolders::GetStoryPath(0) ? Curriculum::bookHalf : 1;
        driver.CanvasPosition(1, 1, 1, 1, true);
        driver.StartTeaching(movie.name, !movie.isStory, half);
        mStarted = true;
    }

    // Taken when the component is made, before startFirst changes the category, so that onDestroy
    // can put it back.
    const PageCategory mScenesCategory = HtmlCommunication::pageCategory;
    bool mStarted = false, mSkipped = false;
};

bool hasPage(const std::string& folder, const std::string& name) {
    const std::string file = "htmlassets/" + folder + "/" + name + ".json";
    return files::isConfined(file) && std::filesystem::exists(files::contentFolder() / file);
}

} // namespace

void PlayMovieSafe(const std::string& fileName, bool skippable) {
    log::info("****** PLAY MOVIE: {}", fileName);
    const std::string name = text::replace(text::lower(GetFileName(fileName)), ".mp4", "");
    const bool isStory = hasPage("stories", name);
    if (!isStory && !hasPage("segments", name)) {
        // Without this, wasLastMovieShown would still answer for the movie before.
        gLastMovieShown = false;
        return log::warning("PlayMovie - missing file : {}", fileName);
    }
    // The next line relies on onCreate having set The while the component was added.
    if (!MovieScreen::The) GameSelector::create(kMovieDepth).node().add<MovieScreen>();
    MovieScreen::The->movies.push_back({name, isStory, skippable || PuxMain::GetDemoMode()});
}

void PlayMovie(const std::string& fileName) {
    PlayMovieSafe(fileName);
}

// The names are in lower case by then, so "active" also catches "Interactive":
// "07_cvc/Interactive_A1.swf" is passed over.
void PlayIntroTeachingMovie(int lesson) {
    for (const std::string& entry : DataSet::ofLesson(lesson).TeachingLessons)
        if (const std::string movie = movieOfEntry(entry); !text::contains(movie, "active")) PlayMovieSafe(movie);
}

std::string movieOfEntry(const std::string& entry) {
    return text::replace(text::lower(text::replace(entry, "/", "_")), ".swf", ".mp4");
}

bool wasLastMovieShown() {
    return gLastMovieShown;
}

} // namespace blorvy::AB

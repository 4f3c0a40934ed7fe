/*
 * Turns the command line into the options of one simulated session, plays it and tells how it
 * went. The parser fills the options, Run plays with them, and the report taken after play()
 * supplies the optional JSON file, the fault lines on stderr, the summary on stdout and the exit
 * status. That status is 0 for a finished run with nothing to complain of, 1 for a run that fell
 * short and 2 for an exception, which covers a report that cannot be written.
 */
#include "autoplay/frame/run.h"
#include "engine/files.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <sys/resource.h>

namespace {

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kilobytes, so 204800 gives 200. The figure is the peak since the
    // process began, not what is in use now.
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    using namespace blorvy;
    autoplay::Options options;
    std::string reportFile;

    CLI::App app("A simulated child who plays the real game through real input.");
    app.add_option("--lesson", options.lesson, "Start in this lesson instead of as a new learner")
        ->check(CLI::Range(1, 69));
    // Exactly one option of this group must be given: neither goal, or both, is a parse error.
    auto* goal = app.add_option_group("goal")->require_option(1);
    // 70 is allowed here, one more than --lesson takes, so that a run can play lesson 69 to its
    // end.
    goal->add_option("--until-lesson", options.untilLesson, "Play until this lesson is reached")
        ->check(CLI::Range(1, 70));
    goal->add_option("--scene", options.scene, "Open this scene and play until it is left");
    app.add_option("--mode", options.mode, "Start in this mode")->check(CLI::Range(1, 22));
    app.add_option("--half", options.half, "Start in this half of the book")->check(CLI::Range(1, 2));
    app.add_option("--accuracy", options.accuracy, "The share of right answers")->check(CLI::Range(0.0, 1.0));
    app.add_option("--seed", options.seed, "The seed of the game and of the child");
    app.add_option("--language", options.language, "The learner's language")->check(CLI::IsMember({"en", "es", "ko"}));
    app.add_option("--restart-every", options.restartEvery, "Quit and sign in again, about this many seconds apart")
        ->check(CLI::PositiveNumber);
    // The leading ! negates the flag: giving --no-recording stores false, and leaving it out keeps
    // the default from Options.
    app.add_flag("!--no-recording", options.recording, "A learner who may not record, as is usual");
    app.add_option("--data", options.data, "Use and keep this data folder")->type_name("DIR");
    app.add_option("--server", options.server, "Use this server of the same data folder")->type_name("URL");
    app.add_option("--shots", options.shots, "Save pictures of every scene here")->type_name("DIR");
    app.add_option("--shot-every", options.shotEvery, "Seconds between pictures")->check(CLI::PositiveNumber);
    app.add_option("--transcript", options.transcript, "Write what the child hears")->type_name("FILE");
    app.add_option("--report", reportFile, "Write the report as JSON")->type_name("FILE");
    // On a parse error or --help this macro prints and returns from main, so no run is started.
    CLI11_PARSE(app, argc, argv);

    try {
        autoplay::Run run(options);
        run.play();
        const autoplay::Report report = run.report();
        if (!reportFile.empty() && !files::write(std::filesystem::absolute(reportFile), report.toJson()))
            throw std::runtime_error("Cannot write " + reportFile);
        for (const std::string& fault : report.faults()) fmt::print(stderr, "{}\n", fault);
        // What the child heard as it played is read as a teacher would: every fault fails the run.
        for (const std::string& fault : report.heard) fmt::print(stderr, "heard in {}\n", fault);
        for (const std::string& fault : report.shown) fmt::print(stderr, "shown in {}\n", fault);
        // 3600 steps make a minute of play, so 5400 steps print as 1.5 minutes.
        fmt::print("{} in lesson {} after {} scenes, {:.1f} minutes of play, {:.1f} s, {} MB at most\n",
                   report.finished ? "Finished" : "Did not finish", report.lesson, report.scenes.size(),
                   report.steps / 3600.0, report.wallSeconds, peakMegabytes());
        return report.finished && report.faults().empty() && report.heard.empty() && report.shown.empty() ? 0 : 1;
    } catch (const std::exception& failure) {
        fmt::print(stderr, "blorvy-autoplay: {}\n", failure.what());
        return 2;
    }
}

/*
 * Serves an account folder to games, or administers it from the command line. `run` declares the
 * subcommands and their options, and parsing writes the values into its local variables. It then
 * opens one AccountStore on the data folder and carries out the chosen command on it. Except for
 * `list`, a command goes ahead only if the folder can be written. `serve` holds the main thread
 * until a signal arrives, while the other commands do their work and end. Failures travel as
 * exceptions up to `main`, which prints them and gives exit status 1.
 */
#include "accounts/account_server.h"

#include <CLI/CLI.hpp>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

namespace {

using namespace blorvy::accounts;

constexpr int kDefaultPort = 8470;

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/ana the result is
// /home/ana/.local/share/blorvy; without HOME it is relative to the working directory.
std::filesystem::path defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "blorvy";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/blorvy";
}

// Gives "" at the end of input. A line that ends in CR LF loses both, so a password piped from
// such a file matches the same one typed at a terminal.
std::string readLine() {
    std::string line;
    std::getline(std::cin, line);
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

// Saves the terminal's settings, clears only the echo flag for one line of input, and puts the
// saved settings back. The prompt goes to standard error, which keeps it out of redirected output.
std::string askUnseen(const char* prompt) {
    termios shown{};
    tcgetattr(STDIN_FILENO, &shown);
    termios hidden = shown;
    hidden.c_lflag &= ~ECHO;
    tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    std::cerr << prompt << std::flush;
    const std::string line = readLine();
    tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    // With echo off, the user's Enter does not show either, so the cursor is moved to the next
    // line here.
    std::cerr << '\n';
    return line;
}

// Piped input is read as a single line with no prompt and no repetition. At a terminal the
// password is asked for twice, and a difference throws before the caller hands anything to the
// store.
std::string readPassword() {
    if (!isatty(STDIN_FILENO)) return readLine();
    const std::string password = askUnseen("Password: ");
    if (askUnseen("Once more: ") != password) throw std::runtime_error("the two passwords differ");
    return password;
}

/// "" when the folder can be made and written, else what the system said.
std::string writeProblem(const std::filesystem::path& folder) {
    // The error_code overload reports failure without throwing, for instance when part of the path
    // is a regular file. A folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    return access(folder.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
}

// Returns normally on SIGINT or SIGTERM, which lets the program exit with 0, and throws the
// reported damage on SIGUSR1, which makes it exit with 1.
void serveUntilInterrupted(AccountStore& store, ServerOptions options) {
    // Blocked before the server's threads start, so that only the wait below receives them.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    // A damaged file ends the server, so that whoever runs it hears of it; the games keep their work meanwhile.
    std::mutex mutex;
    // Declared before the server and so destroyed after it: the callback refers to both the mutex
    // and this text for as long as the server exists.
    std::string damage;
    options.onDamage = [&](const std::string& problem) {
        {
            const std::lock_guard lock(mutex);
            damage = problem;
        }
        // Sent only after the text is stored. The signal is blocked, so it stays pending until
        // `sigwait` takes it, even when damage is found before the wait begins.
        kill(getpid(), SIGUSR1);
    };
    const AccountServer server(store, options);
    // std::endl flushes, so a program that reads the address through a pipe gets it at once and
    // not when the server ends.
    std::cout << server.url() << std::endl;
    int signal = 0;
    sigwait(&endings, &signal);
    // Released before the server is destroyed, since it is declared later, so a callback waiting
    // for the mutex can still finish.
    const std::lock_guard lock(mutex);
    if (signal == SIGUSR1) throw std::runtime_error(damage);
}

// Prints each account's address with its learners indented below, as in "(F, en-US), class Owls,
// moves to lesson 12" after the name. A class, lesson or assessment value of 0 means there is
// none, and its part is left out.
void list(AccountStore& store) {
    for (const Account& account : store.accounts()) {
        fmt::print("{}\n", account.email);
        for (const Learner& learner : store.learners(account.id)) {
            std::string line = fmt::format("  {} ({}, {})", learner.fullName(), learner.gender, learner.language);
            if (learner.classId != 0) line += ", class " + learner.className;
            if (learner.recording) line += ", recording on";
            if (learner.lessonOrder != 0) line += fmt::format(", moves to lesson {}", learner.lessonOrder);
            if (learner.changeAssess != 0 || learner.eoyAssess != 0) line += ", assessment ordered";
            fmt::print("{}\n", line);
            // The number at the end of each line is the one that `take-up` expects as NUMBER.
            for (const SetAsidePlay& play : store.setAside(learner.id))
                fmt::print("    set aside {:%Y-%m-%d %H:%M} when another device's save took its place: take-up {}\n",
                           fmt::localtime(static_cast<std::time_t>(play.setAsideAt)), play.id);
        }
    }
}

// Gives 0 on success and CLI11's own code when the command line is refused; later failures are
// thrown.
int run(int argc, char** argv) {
    CLI::App app("The account server of Blorvy Puxes.", "blorvy-server");
    app.set_version_flag("--version", "blorvy-server " BLORVY_VERSION, "Show the version");
    // At most one; that there is one is checked after parsing, so that a wrong option is named first.
    app.require_subcommand(0, 1);
    std::filesystem::path data = defaultDataFolder();
    app.add_option("--data", data, "Folder that holds the accounts")->type_name("DIR");

    // Shared by all the subcommands that take them. This works because at most one subcommand is
    // accepted in a run.
    std::string email, name;
    const auto accountCommand = [&](const char* command, const char* description) {
        CLI::App* added = app.add_subcommand(command, description);
        added->add_option("EMAIL", email, "The account's e-mail address")->required();
        return added;
    };
    // Builds on accountCommand, so EMAIL comes before NAME on the command line.
    const auto learnerCommand = [&](const char* command, const char* description) {
        CLI::App* added = accountCommand(command, description);
        added->add_option("NAME", name, "The learner's first name, or \"First Last\"")->required();
        return added;
    };

    // The port is set before its option is declared, because capture_default_str copies the value
    // held at that moment into the help text.
    ServerOptions options{.port = kDefaultPort};
    CLI::App* serve = app.add_subcommand("serve", "Serve until interrupted; prints the address");
    serve->add_option("--listen", options.address, "Any but loopback needs --cert and --key")->type_name("ADDRESS");
    serve->add_option("--port", options.port, "0 picks a free port")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    serve->add_option("--cert", options.certificate, "TLS certificate (PEM)")->check(CLI::ExistingFile);
    serve->add_option("--key", options.key, "The certificate's private key (PEM)")->check(CLI::ExistingFile);

    const CLI::App* addAccount =
        accountCommand("add-account", "Add an account; the password comes from the terminal or standard input");
    const CLI::App* setPassword =
        accountCommand("set-password", "Change a password; it comes from the terminal or standard input");

    NewLearner learner;
    CLI::App* addLearner = learnerCommand("add-learner", "Add a learner to an account");
    addLearner->add_option("--gender", learner.gender)->check(CLI::IsMember({"F", "M"}));
    addLearner->add_option("--language", learner.language)->check(CLI::IsMember({"en-US", "es-MX", "ko-KR"}));
    addLearner->add_option("--class", learner.className, "The learner's class")->type_name("NAME");
    addLearner->add_flag("--recording", learner.recording, "Let the learner record readings");

    int lesson = 0;
    CLI::App* setLesson = learnerCommand("set-lesson", "Move a learner to a lesson at the next sign-in");
    setLesson->add_option("LESSON", lesson, "1 to 69")->required()->check(CLI::Range(1, 69));

    // The keys serve twice: as the words accepted for KIND and, after parsing, as the way to the
    // enum value. As KIND is required and checked against them, `kinds.at(kind)` finds its entry.
    const std::map<std::string, Assessment> kinds = {{"back-to-school", Assessment::BackToSchool},
                                                     {"mid-year", Assessment::MidYear},
                                                     {"end-of-year", Assessment::EndOfYear}};
    std::string kind;
    int level = 1;
    CLI::App* orderAssessment = learnerCommand("order-assessment", "Have a learner assessed at the next sign-in");
    orderAssessment->add_option("KIND", kind)->required()->check(CLI::IsMember(kinds));
    orderAssessment->add_option("--level", level, "1 to 12: where an end-of-year assessment starts")
        ->check(CLI::Range(1, 12));

    const CLI::App* listAll = app.add_subcommand("list", "List the accounts and their learners");

    std::int64_t setAsideId = 0;
    CLI::App* takeUp = learnerCommand(
        "take-up", "Make a learner's play that was set aside the profile again; the one held now is set aside");
    takeUp->add_option("NUMBER", setAsideId, "As `list` shows it")->required();

    // Returns from `run` on a bad command line, and also after --help or --version, so none of
    // these creates the data folder.
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::string commands;
        // The empty filter yields every declared subcommand, whereas the call without arguments
        // above yields only those found on the command line.
        for (const CLI::App* command : app.get_subcommands({}))
            commands += (commands.empty() ? "" : ", ") + command->get_name();
        return app.exit(CLI::Error("RequiredError", "Say what to do: " + commands, CLI::ExitCodes::RequiredError));
    }

    // Only `list` reads without writing: anything else in a folder that cannot be written would fail, at once or later.
    if (const std::string problem = writeProblem(data); !*listAll && !problem.empty())
        throw std::runtime_error(fmt::format("The folder {} cannot be written ({}), so nothing could be saved there. "
                                             "Nothing was changed. Make the folder writable, or choose another one "
                                             "with --data; list only reads it.",
                                             data.string(), problem));
    AccountStore store(data);
    // NAME was parsed into the shared variable, so `add-learner` needs it copied into the record.
    learner.name = name;
    // Each test asks whether that subcommand was parsed, so at most one of these lines acts.
    // Passwords are read only once the store has opened.
    if (*serve) serveUntilInterrupted(store, options);
    if (*addAccount) store.addAccount(email, readPassword());
    if (*setPassword) store.setPassword(email, readPassword());
    if (*addLearner) store.addLearner(email, learner);
    // The store's calls for a learner take an id, so the name is first looked up within the
    // account.
    if (*setLesson) store.setLesson(store.learnerNamed(email, name).id, lesson);
    if (*orderAssessment) store.orderAssessment(store.learnerNamed(email, name).id, kinds.at(kind), level);
    if (*listAll) list(store);
    if (*takeUp) store.takeUp(store.learnerNamed(email, name).id, setAsideId);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        // Standard error carries the message, so standard output holds only what the commands
        // print.
        std::fputs(fmt::format("blorvy-server: {}\n", error.what()).c_str(), stderr);
        return 1;
    }
}

/*
 * Bakes what the registered steps define into the output folder, running only the jobs whose
 * products are neither in place nor in the cache. The steps fill a shared State with outputs, jobs
 * and calls; `run` then alternates between queued jobs and deferred calls until none are left,
 * runs the closing calls and places the outputs. A digest, the key, names each product and ties
 * outputs, jobs, tickets and cache entries together. A job whose files are already right is passed
 * over, and made when its product is needed after all. Errors in steps and calls are collected,
 * while Unbakeable passes through and ends the run.
 */
#include "bake/bake.h"

#include "bake/core/cache.h"
#include "bake/core/inputs.h"
#include "bake/core/workers.h"
#include "bake/text.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace blorvy::bake {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The list is local to the function so that it exists as soon as the first Step is constructed, in
// whichever source file that happens; the order in which globals of different files are
// constructed is not fixed.
std::vector<const Step*>& registry() {
    static std::vector<const Step*> steps;
    return steps;
}

/// `test` of each of `count` things, asked on as many threads as `workers`, at most eight: one by one, looking at
/// thousands of files takes long.
std::vector<char> askOfEach(size_t count, int workers, const std::function<bool(size_t)>& test) {
    // Of `char`, not `bool`: a vector of bool packs several answers into one byte, and threads
    // that write neighbouring answers would then race.
    std::vector<char> answers(count);
    const size_t threads = std::clamp(workers, 1, 8);
    std::exception_ptr failure;
    std::mutex failing;
    {
        // The pool's scope ends before `failure` is looked at: each jthread joins when it is
        // destroyed, so by then every answer is written.
        std::vector<std::jthread> pool;
        for (size_t first = 0; first < threads; ++first)
            pool.emplace_back([&, first] {
                try {
                    // Each thread takes every `threads`-th index: with 3 threads and 8 things,
                    // thread 1 answers 1, 4 and 7. No index belongs to two threads, so the answers
                    // need no lock, but `test` itself runs on several threads at once.
                    for (size_t i = first; i < count; i += threads) answers[i] = test(i);
                } catch (...) {
                    // An exception that left a thread would end the program. When several threads
                    // fail, the last failure is the one that is thrown again.
                    const std::lock_guard lock(failing);
                    failure = std::current_exception();
                }
            });
    }
    if (failure) std::rethrow_exception(failure);
    return answers;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One line that is rewritten on a terminal; elsewhere a new line now and then.
class Progress {
public:
    explicit Progress(size_t total) : mTotal(total) {}
    ~Progress() {
        if (mTerminal) fmt::print(stderr, "\r\033[K");
    }

    void show(size_t done) {
        // `mShown` starts at construction, so work that is done within the first interval shows
        // nothing at all. The division below needs a total above 0, which `runJobs` sees to by
        // returning early when it has no jobs.
        if (secondsSince(mShown) < (mTerminal ? 0.2 : 15)) return;
        mShown = Clock::now();
        fmt::print(stderr, "Baking voices, music and pictures: {} of {} ({}%){}", done, mTotal, done * 100 / mTotal,
                   mTerminal ? '\r' : '\n');
    }

private:
    size_t mTotal;
    bool mTerminal = isatty(STDERR_FILENO);
    Clock::time_point mShown = Clock::now();
};

} // namespace

std::string Where::text() const {
    return line > 0 ? fmt::format("{}:{}", file, line) : file;
}

std::vector<std::string> Line::fields(size_t least) const {
    // `Bake::lines` strips trailing tabs, so empty fields at the end of a line are lost from its
    // text; the padding lets a caller index them all the same. Fields beyond `least` are kept.
    std::vector<std::string> result = split(text, '\t');
    if (result.size() < least) result.resize(least);
    return result;
}

std::string outputFile(Kind kind, std::string_view path) {
    // The added slashes let one search find a bad part at either end too: "a/.." becomes "/a/../",
    // while an empty path, a leading slash and a trailing one each give "//". A name such as
    // "a..b" passes.
    const std::string framed = fmt::format("/{}/", path);
    if (framed.find("/../") != std::string::npos || framed.find("//") != std::string::npos ||
        framed.find_first_of("\t\n\\") != std::string::npos)
        throw Error(fmt::format("\"{}\" is not a valid path", path));
    if (kind == Kind::Verbatim) return std::string(path);

    std::string file = lower(path);
    // After lowering, so that "House.PNG" as a picture becomes "house.png". One ending is dropped
    // at most: "a.txt.png" keeps its ".txt".
    if (file.ends_with(".txt") || file.ends_with(".xml") || file.ends_with(".png")) file.resize(file.size() - 4);
    // In the order of Kind, which indexes it. `Verbatim` has no entry and must have returned
    // above.
    constexpr const char* kExtensions[] = {".png", ".ogg", ".glb", ".txt"};
    return file + kExtensions[int(kind)];
}

std::string thisProgram() {
    // Whole, because a build tool may run it from another folder than the one in which its messages are read.
    std::error_code failed;
    // With an error code this gives an empty path instead of throwing, and the bare name serves
    // then.
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    return program.empty() ? "blorvy-bake" : program.string();
}

// The registry keeps the address of this very object, so a Step has to stay where it is for as
// long as steps may be run, as a constant at namespace scope does.
Step::Step(std::string stepName, std::function<void(Bake&)> body, int stepOrder)
    : name(std::move(stepName)), run(std::move(body)), order(stepOrder) {
    registry().push_back(this);
}

std::vector<const Step*> Step::all() {
    // Sorts a copy, because the order of registration can differ from one build to the next. The
    // name breaks ties, so that steps of equal order always run in the same sequence.
    std::vector<const Step*> steps = registry();
    std::sort(steps.begin(), steps.end(),
              [](const Step* a, const Step* b) { return std::tie(a->order, a->name) < std::tie(b->order, b->name); });
    return steps;
}

struct Bake::State {
    struct Output {
        // The digest of the bytes, or of a job's kind and recipe: equal keys stand for the same
        // product.
        std::string key;
        Where where;
        std::optional<std::string> bytes; ///< none when a job makes it
        // False for what a step outside --only defined: `has` and the check for double definitions
        // still see it, but it is not placed.
        bool selected = true;
    };
    struct Pending {
        std::string key;
        Where where;
        std::string name;
        std::function<Product()> make;
        std::vector<std::string> files; ///< the output files that it was added for
    };
    struct Deferred {
        // Set again when the call runs, so that its errors and outputs count as those of the step
        // that asked for it.
        std::string step;
        std::function<void()> call;
    };

    // The cache is built from the member, as `given` has been moved from by then; `settings` must
    // therefore stay declared before `cache`.
    explicit State(Settings given) : settings(std::move(given)), cache(settings.cache) {}

    /// Every step runs even under --only, so that what they share is whole; only the selected ones have any effect.
    bool selected() const {
        // An empty step name counts as selected. That is the state before the run, while jobs run
        // and in closing calls.
        return settings.only.empty() || step.empty() || std::count(settings.only.begin(), settings.only.end(), step);
    }

    void define(Bake& bake, Kind kind, std::string_view path, Output output);
    /// Looks at each of these output files on the disk, once a bake: whether it is the product that it should be.
    void learnWhichAreCurrent(const std::vector<std::string>& files);
    // Throws for a file that has not been through `learnWhichAreCurrent` before.
    bool isCurrent(const std::string& file) const { return current.at(file); }
    void runJobs(Bake& bake);
    /// Makes the products of jobs that were passed over because their files were current, where one is needed
    /// after all. Returns the failures, each with where its job was added.
    std::vector<std::pair<Where, std::string>> hold(const std::vector<std::string>& keys);
    size_t placeOutputs(Bake& bake);
    /// The cache's file of a product that a step asks for, made now if it was passed over; throws when it failed.
    std::filesystem::path product(const std::string& key);

    Settings settings;
    Cache cache;
    /// Read when the steps run: a bake with nothing changed does not need the record of thirty thousand files.
    std::optional<OutputFolder> folder;
    std::map<std::string, std::string> installed; ///< the digest of each installed file that steps read
    std::unordered_map<std::string, bool> current;
    std::map<std::string, FileId> identities; ///< of the current files
    /// Jobs whose files were current, so that the cache was not asked for their products, by key.
    std::unordered_map<std::string, Pending> passedOver;
    /// What steps have asked of the cache so far: entries never change, and some are asked for hundreds of times.
    std::unordered_set<std::string> inCache;
    std::unordered_map<std::string, std::string> notes;
    std::string step;
    std::string programKey;
    std::unordered_map<std::string, Output> outputs;
    // Keys stay here after their jobs have run, so a deferred call that adds an equal recipe does
    // not start the job again.
    std::unordered_set<std::string> queued;
    std::vector<Pending> pending;
    std::vector<Deferred> deferred;
    std::vector<std::function<void()>> closing;
    std::vector<std::string> errors;
    size_t made = 0;
};

void Bake::State::define(Bake& bake, Kind kind, std::string_view path, Output output) {
    output.selected = selected();
    // `try_emplace` leaves `output` untouched when the file is already there, which is why its key
    // and place can still be read below.
    const auto [found, added] = outputs.try_emplace(outputFile(kind, path), std::move(output));
    if (added) return;
    Output& first = found->second;
    // The same product wanted twice is placed if either step is selected. A job's key and that of
    // written bytes are digests of different things, so a path given to both clashes even if the
    // bytes would be equal.
    if (first.key == output.key)
        first.selected |= output.selected;
    else
        bake.error(output.where, fmt::format("\"{}\" is already defined ({})", path, first.where.text()));
}

void Bake::State::learnWhichAreCurrent(const std::vector<std::string>& files) {
    std::vector<std::string> unknown;
    for (const std::string& file : files)
        if (!current.contains(file)) unknown.push_back(file);
    std::sort(unknown.begin(), unknown.end());
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    std::vector<std::optional<FileId>> found(unknown.size());
    // The threads only read the shared maps, and each writes its own element of `found`. The maps
    // are filled afterwards on this thread, since they cannot take writes from several at once.
    const std::vector<char> answers = askOfEach(unknown.size(), settings.workers, [&](size_t i) {
        found[i] = folder->currentFile(unknown[i], outputs.at(unknown[i]).key);
        return found[i].has_value();
    });
    for (size_t i = 0; i < unknown.size(); ++i) {
        current.emplace(unknown[i], answers[i] != 0);
        if (found[i]) identities.emplace(unknown[i], *found[i]);
    }
}

void Bake::State::runJobs(Bake& bake) {
    // A file that is its product already stands for that product, which the cache is then not asked for: a bake
    // with nothing changed looks at each file once.
    std::vector<std::string> files;
    for (const Pending& job : pending) files.insert(files.end(), job.files.begin(), job.files.end());
    learnWhichAreCurrent(files);
    // A job without files, wanted for its note or bytes alone, is never in place: `all_of` would
    // be true for its empty list, and the cache would not be asked.
    const auto inPlace = [&](const Pending& job) {
        return !job.files.empty() &&
               std::ranges::all_of(job.files, [&](const std::string& file) { return isCurrent(file); });
    };
    std::vector<Pending> jobs;
    const std::vector<char> held = askOfEach(
        pending.size(), settings.workers, [&](size_t i) { return inPlace(pending[i]) || cache.holds(pending[i].key); });
    for (size_t i = 0; i < pending.size(); ++i) {
        // Each job goes one of three ways: it is made now, it is remembered with its `make` in
        // case its product is asked for later, or its product is known to be in the cache.
        if (!held[i])
            jobs.push_back(std::move(pending[i]));
        else if (inPlace(pending[i]))
            passedOver.emplace(pending[i].key, std::move(pending[i]));
        else
            inCache.insert(pending[i].key);
    }
    pending.clear();
    if (jobs.empty()) return;

    std::map<size_t, std::string> failures;
    {
        Progress progress(jobs.size());
        // The work is done in a worker process, so a product reaches this one through the cache
        // and not through memory.
        const auto work = [&](size_t index) {
            // Another checkout's bake may have made it meanwhile.
            if (!cache.holds(jobs[index].key)) cache.store(jobs[index].key, jobs[index].make());
        };
        failures = runInWorkers(jobs.size(), settings.workers, work, [&](size_t done) {
            if (!settings.quiet) progress.show(done);
        });
    }
    made += jobs.size() - failures.size();
    // The step name is empty while jobs run, so `error` reports every failure, whatever --only
    // says. The failed key enters neither `inCache` nor `passedOver`, by which `product` knows it
    // later.
    for (const auto& [index, message] : failures) bake.error(jobs[index].where, jobs[index].name + ": " + message);
}

std::vector<std::pair<Where, std::string>> Bake::State::hold(const std::vector<std::string>& keys) {
    std::vector<Pending> jobs;
    // Keys that were not passed over are skipped: their jobs have run already. An entry is erased
    // whatever comes of it, so a repeated key is handled once and a failed job is not tried again.
    for (const std::string& key : keys)
        if (const auto found = passedOver.find(key); found != passedOver.end()) {
            if (!cache.holds(key)) jobs.push_back(std::move(found->second));
            passedOver.erase(found);
        }
    const auto failures = runInWorkers(jobs.size(), settings.workers, [&](size_t index) {
        if (!cache.holds(jobs[index].key)) cache.store(jobs[index].key, jobs[index].make());
    });
    made += jobs.size() - failures.size();
    std::vector<std::pair<Where, std::string>> told;
    for (const auto& [index, message] : failures)
        told.emplace_back(jobs[index].where, jobs[index].name + ": " + message);
    return told;
}

size_t Bake::State::placeOutputs(Bake& bake) {
    // After an error a step may have stopped half way, and what it did not get to is not stale.
    if (settings.only.empty() && errors.empty())
        folder->removeStale([&](const std::string& file) { return outputs.contains(file); });

    std::vector<std::string> selected;
    for (const auto& [file, output] : outputs)
        if (output.selected) selected.push_back(file);
    learnWhichAreCurrent(selected);
    std::vector<std::string> stale, needed;
    for (const std::string& file : selected)
        if (!isCurrent(file)) {
            stale.push_back(file);
            // A product can be missing though its job was passed over: a second job with the same
            // recipe queues nothing, so its file may be stale while the first job's file was
            // current.
            if (!outputs.at(file).bytes) needed.push_back(outputs.at(file).key);
        }
    for (const auto& [where, message] : hold(needed)) bake.error(where, message);
    const std::vector<char> isChanged = askOfEach(stale.size(), settings.workers, [&](size_t i) {
        const Output& output = outputs.at(stale[i]);
        // A product that could not be made has no file in the cache. Its output is left out here,
        // and what stood in the folder before is not touched.
        return output.bytes || fs::exists(cache.file(output.key));
    });
    std::vector<std::string> changed;
    for (size_t i = 0; i < stale.size(); ++i)
        if (isChanged[i]) changed.push_back(stale[i]);
    folder->forget(changed);
    for (const std::string& file : changed) {
        const Output& output = outputs.at(file);
        if (output.bytes)
            folder->write(file, output.key, *output.bytes);
        else
            folder->link(file, output.key, cache.file(output.key));
    }
    folder->listUnlisted(settings.workers);
    // What a bake that changes nothing finds was shared by the bake before.
    for (const std::string& file : changed) identities.erase(file);
    if (!changed.empty()) folder->shareEqualFiles(identities);
    folder->save();
    return changed.size();
}

Bake::Bake(Settings settings) : mState(std::make_unique<State>(std::move(settings))) {}

// Defined here, where State is a complete type, as the unique_ptr needs that to delete it.
Bake::~Bake() = default;

const Settings& Bake::settings() const {
    return mState->settings;
}

std::vector<std::string> Bake::sources(std::string_view folder, std::string_view ending) const {
    std::vector<std::string> found;
    const fs::path root = settings().source / folder;
    // A folder that does not exist is no error and has no sources.
    if (!fs::is_directory(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename();
        if (entry.is_regular_file() && !name.starts_with('.') && name.ends_with(ending))
            found.push_back(entry.path().lexically_relative(settings().source));
    }
    // Directories are listed in no fixed order; sorting gives the steps the same sequence on every
    // machine.
    std::sort(found.begin(), found.end());
    return found;
}

std::string Bake::read(const std::string& source) const {
    return readFile(settings().source / source);
}

std::string Bake::readInstalled(const std::filesystem::path& file) {
    std::string bytes = readFile(file);
    // `run` passes these digests on when it records a successful bake. A system file read in any
    // other way is not among them.
    mState->installed[file] = digest(bytes);
    return bytes;
}

std::vector<Line> Bake::lines(const std::string& source) const {
    const std::string text = read(source);
    std::vector<Line> result;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        // For a line of nothing but blanks the search gives npos, and npos + 1 is 0, so the whole
        // line is erased. The "\r" of a Windows line ending goes too.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        ++number;
        // Skipped lines are counted as well, so that the number agrees with an editor's. A "#"
        // makes a comment in the first column only; an indented one is content.
        if (!line.empty() && line[0] != '#') result.push_back({{"content/" + source, number}, std::move(line)});
        start = end + 1;
    }
    return result;
}

Ticket Bake::add(Job job) {
    // The kind goes into the key as a digit: the recipe "x" gives the digest of "1x" for a sound
    // and of "3x" for a text, hence two products.
    const std::string key = digest(char('0' + int(job.kind)) + job.recipe);
    if (job.where.file.empty()) job.where.file = "step " + mState->step;
    std::vector<std::string> files;
    for (const std::string& path : job.paths) {
        mState->define(*this, job.kind, path, {key, job.where});
        files.push_back(outputFile(job.kind, path));
    }
    // The outputs of an unselected step are defined, but its job is not queued. Its key is not
    // entered in `queued` either, as that is tested second, so a selected step with the same
    // recipe can still queue the job.
    if (mState->selected() && mState->queued.insert(key).second)
        mState->pending.push_back(
            {key, job.where, job.paths.empty() ? "job" : job.paths[0], std::move(job.make), std::move(files)});
    return {key};
}

void Bake::write(Kind kind, std::string_view path, std::string bytes, const Where& where) {
    // Values in braces are evaluated from left to right, so the digest is taken before the bytes
    // are moved away.
    mState->define(*this, kind, path,
                   {digest(bytes), where.file.empty() ? Where{"step " + mState->step} : where, std::move(bytes)});
}

bool Bake::has(Kind kind, std::string_view path) const {
    return mState->outputs.contains(outputFile(kind, path));
}

void Bake::later(std::function<void()> call) {
    // The call of an unselected step is dropped, since the jobs whose results it might ask for
    // were not queued.
    if (mState->selected()) mState->deferred.push_back({mState->step, std::move(call)});
}

void Bake::atEnd(std::function<void()> call) {
    mState->closing.push_back(std::move(call));
}

fs::path Bake::State::product(const std::string& key) {
    if (inCache.contains(key)) return cache.file(key);
    // Neither known to be cached nor passed over: the job has been run, and a missing file means
    // that it failed.
    if (!passedOver.contains(key)) {
        if (!fs::exists(cache.file(key))) throw Error("needs the result of a job that failed");
    } else {
        // One key gives at most one failure, so this loop throws once or not at all.
        for (const auto& [where, message] : hold({key})) throw Error(where, message);
    }
    inCache.insert(key);
    return cache.file(key);
}

std::string Bake::note(const Ticket& ticket) const {
    const auto found = mState->notes.find(ticket.key);
    if (found != mState->notes.end()) return found->second;
    // Called for its effect: it makes a product that was passed over, or throws, before the cache
    // is asked for the note.
    mState->product(ticket.key);
    return mState->notes.emplace(ticket.key, mState->cache.note(ticket.key)).first->second;
}

std::string Bake::bytes(const Ticket& ticket) const {
    return readFile(mState->product(ticket.key));
}

std::string Bake::remember(const std::string& recipe, const std::function<std::string()>& find) {
    // A job's key is the digest of a text that starts with a digit, so a fact with the same recipe
    // as a job gets a key of its own.
    const std::string key = digest("fact " + recipe);
    if (!mState->inCache.contains(key) && !mState->cache.holds(key)) {
        // Waits for a single worker. The fact comes back by way of the cache, and a failure as a
        // message, which is thrown here to end the calling step.
        const auto failures = runInWorkers(1, 1, [&](size_t) { mState->cache.store(key, {find()}); });
        if (!failures.empty()) throw Error(failures.at(0));
    }
    mState->inCache.insert(key);
    return bytes({key});
}

const std::string& Bake::programKey() {
    if (mState->programKey.empty()) mState->programKey = digest(readFile("/proc/self/exe"));
    return mState->programKey;
}

void Bake::error(const Where& where, const std::string& message) {
    // What an unselected step complains of is neither shown nor counted, so it does not fail the
    // run.
    if (!mState->selected()) return;
    const std::string place = where.file.empty() ? "step " + mState->step : where.text();
    mState->errors.push_back(fmt::format("{}: error: {}", place, message));
    if (!settings().quiet) fmt::print(stderr, "{}\n", mState->errors.back());
}

// The order of the handlers matters: both Unbakeable and Error are std::exceptions too, and the
// last handler would swallow the one and lose the place of the other. A place that an Error brings
// along wins over `where`.
void Bake::attempt(const Where& where, const std::function<void()>& work) {
    try {
        work();
    } catch (const Unbakeable&) {
        throw;
    } catch (const Error& failure) {
        error(failure.where.file.empty() ? where : failure.where, failure.what());
    } catch (const std::exception& failure) {
        error(where, failure.what());
    }
}

const std::vector<std::string>& Bake::errors() const {
    return mState->errors;
}

bool Bake::run() {
    const auto start = Clock::now();
    State& state = *mState;
    const auto report = [&](size_t files, size_t placed) {
        if (!settings().quiet)
            fmt::print("Content: {} files, {} updated, {} newly made, {} errors, {:.1f} s\n", files, placed, state.made,
                       state.errors.size(), secondsSince(start));
    };
    // What was added before the run is not among the inputs, and is always done.
    const bool onlySteps = state.outputs.empty() && state.pending.empty() && state.deferred.empty() &&
                           state.closing.empty() && mShared.empty();
    const Inputs inputs(settings().source, programKey(), settings().only);
    if (const auto files = onlySteps ? inputs.unchangedIn(settings().output) : std::nullopt) {
        report(*files, 0);
        return true;
    }
    // From here on the folder may change, so the record of the last bake goes first; `keep` makes
    // a new one only after a bake without errors.
    Inputs::forget(settings().output);
    state.folder.emplace(settings().output);

    for (const Step* step : Step::all()) {
        state.step = step->name;
        attempt({}, [&] { step->run(*this); });
    }
    // A deferred call may read a note and add a job made from it, and that job may be awaited by
    // another deferred call: each such link takes one more round.
    while (!state.pending.empty() || !state.deferred.empty()) {
        state.step.clear();
        state.runJobs(*this);
        // The list is taken out first, because a call may itself use `later` and so add to
        // `state.deferred` while this loop runs.
        for (const State::Deferred& deferred : std::exchange(state.deferred, {})) {
            state.step = deferred.step;
            attempt({}, deferred.call);
        }
    }
    state.step.clear();
    for (const auto& call : state.closing) attempt({}, call);
    const size_t placed = state.placeOutputs(*this);
    if (onlySteps && state.errors.empty()) {
        // A file put into a folder or taken out of it changes the folder's time.
        std::set<std::string> folders;
        for (const auto& [file, output] : state.outputs)
            for (fs::path folder = fs::path(file).parent_path(); !folder.empty() && folders.insert(folder).second;)
                folder = folder.parent_path();
        inputs.keep(settings().output, state.installed, folders, state.outputs.size());
    }
    report(state.outputs.size(), placed);
    return state.errors.empty();
}

} // namespace blorvy::bake

#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace blorvy::bake {

/// A place in a source file, for messages. Line 0 stands for the whole file.
struct Where {
    std::string file;
    int line = 0;

    std::string text() const;
};

/// Bad content. Thrown in a step it ends that step, in a job that job; the rest is still baked and the run fails.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    Error(Where at, const std::string& message) : std::runtime_error(message), where(std::move(at)) {}

    Where where;
};

/// Something missing that no content makes up for, such as a tool that cannot be had: the bake stops at once, so that
/// the cause is the last thing it says.
class Unbakeable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A line of a source file that is neither blank nor a "#" comment.
struct Line {
    Where where;
    std::string text; ///< without its trailing blanks

    /// The trimmed, tab-separated fields, padded with empty ones up to `least`.
    std::vector<std::string> fields(size_t least = 0) const;
};

/// How to run this program from anywhere, for messages that suggest a command.
std::string thisProgram();

enum class Kind { Picture, Sound, Model, Text, Verbatim };

/// The file of a logical path below the output folder: lower case, a trailing ".txt", ".xml" or ".png" dropped, the
/// kind's extension added. `Verbatim` keeps the name. Throws for a path that would leave the folder.
std::string outputFile(Kind kind, std::string_view path);

/// What a job makes: a file's bytes, and facts about it (such as word timings) that are cached with it.
struct Product {
    std::string bytes;
    std::string note = {};
};

/// Slow work whose result is cached. Jobs with equal recipes run once.
struct Job {
    Kind kind = Kind::Text;
    std::vector<std::string> paths; ///< logical paths that all get the product; none when only the note is wanted
    std::string recipe;             ///< everything that the product depends on, including a version of the code
    Where where = {};
    /// Runs later, in a worker process: capture by value, and expect no side effect to reach the step.
    std::function<Product()> make;
};

/// Names a job's product.
struct Ticket {
    std::string key;
};

struct Settings {
    std::filesystem::path source; ///< the content folder
    std::filesystem::path output;
    std::filesystem::path cache;
    std::vector<std::string> only = {}; ///< the steps whose outputs are made; all when empty
    int workers = 1;
    bool quiet = false;
};

/// One run of the bake. Steps read sources and say what is to be made; then the jobs that the cache lacks run in
/// parallel; then the `later` calls run, which may add more. When no source, installed file or baked file has changed
/// since the last bake into the folder that succeeded, no step runs: whatever a step reads must come from the content
/// folder, `readInstalled` or a job's recipe.
class Bake {
public:
    explicit Bake(Settings settings);
    ~Bake();

    const Settings& settings() const;

    /// The files below a folder of the content whose names end in `ending`, sorted, relative to the content folder.
    std::vector<std::string> sources(std::string_view folder, std::string_view ending = "") const;
    std::string read(const std::string& source) const;
    std::vector<Line> lines(const std::string& source) const;
    /// A file that comes with the system, such as the pronouncing dictionary: when it changes, the next bake runs its
    /// steps again as for a changed source.
    std::string readInstalled(const std::filesystem::path& file);

    /// Defining a path twice is an error, unless both definitions are the same.
    Ticket add(Job job);
    /// An output that is at hand already.
    void write(Kind kind, std::string_view path, std::string bytes, const Where& where = {});
    /// Whether a step has defined this output so far. In a `later` call that covers every step.
    bool has(Kind kind, std::string_view path) const;

    /// Runs once every step has run and the jobs added so far are done.
    void later(std::function<void()> call);
    /// Runs after every other call, whichever steps are selected: for a file to which many steps contribute.
    void atEnd(std::function<void()> call);
    /// The note and the bytes of a finished job, for `later` calls and the jobs they add. They throw if it failed.
    std::string note(const Ticket& ticket) const;
    std::string bytes(const Ticket& ticket) const;
    /// A small fact that a step needs at once and that is slow to find: taken from the cache, or worked out now.
    std::string remember(const std::string& recipe, const std::function<std::string()>& find);

    /// Changes whenever this program does: the recipe of what is made from code alone, such as a model.
    const std::string& programKey();

    /// Reports bad content and goes on; the run will fail.
    void error(const Where& where, const std::string& message);
    /// Runs `work` and reports what it throws against `where`, so that one bad line does not hide the next.
    void attempt(const Where& where, const std::function<void()>& work);
    const std::vector<std::string>& errors() const;

    /// The run's one `T`, made from the bake on first use: what several steps share.
    template <class T>
    T& shared() {
        std::any& slot = mShared[typeid(T)];
        if (!slot.has_value()) slot = std::make_shared<T>(*this);
        return *std::any_cast<std::shared_ptr<T>&>(slot);
    }

    /// Runs the registered steps and their jobs. False when there were errors.
    bool run();

private:
    struct State;
    std::unique_ptr<State> mState;
    std::map<std::type_index, std::any> mShared;
};

/// Registers a step: `const Step kStep("quizzes", bakeQuizzes);` in any source file below this folder.
/// Steps run by rising `order`, then by name; those that only read content/script and the like have order 0.
struct Step {
    Step(std::string name, std::function<void(Bake&)> run, int order = 50);

    static std::vector<const Step*> all();

    std::string name;
    std::function<void(Bake&)> run;
    int order;
};

} // namespace blorvy::bake

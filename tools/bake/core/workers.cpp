/*
 * Shares jobs out among forked processes and gathers what became of each one. The parent maps
 * shared memory before it forks, so the job counter and the outcomes are common to it and its
 * workers. Workers take indexes from the counter until none are left, while the parent reaps and
 * replaces them, and reads the outcomes once the last has gone.
 */
#include "bake/core/workers.h"

#include "bake/bake.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <span>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace blorvy::bake {

namespace {

/// An array of zeroed values that forked processes share.
template <class T>
class SharedArray {
public:
    // The mapping starts zeroed and no constructor of T runs, so T must be usable as all zero
    // bytes. A count of 0 would make mmap fail.
    explicit SharedArray(size_t count) {
        void* memory = mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw Error("out of memory");
        mItems = {static_cast<T*>(memory), count};
    }
    SharedArray(const SharedArray&) = delete;
    ~SharedArray() { munmap(mItems.data(), mItems.size_bytes()); }

    T& operator[](size_t index) { return mItems[index]; }

private:
    std::span<T> mItems;
};

struct Counters {
    std::atomic<size_t> next;
    std::atomic<size_t> done;
};

// All zeroes mean a job that never finished: a worker that dies leaves an empty message, which is
// reported as a crash.
struct Outcome {
    bool succeeded;
    char message[255];
};

[[noreturn]] void serve(size_t count, Counters& counters, SharedArray<Outcome>& outcomes,
                        const std::function<void(size_t)>& work) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Each index is handed out once, so a job that kills its worker is not tried again.
    for (size_t index = counters.next++; index < count; index = counters.next++) {
        try {
            work(index);
            outcomes[index].succeeded = true;
        } catch (const std::exception& failure) {
            // The last byte is never written and stays zero, which ends a message that was cut
            // short.
            std::strncpy(outcomes[index].message, failure.what(), sizeof(Outcome::message) - 1);
        }
        ++counters.done;
    }
    _exit(0);
}

} // namespace

std::map<size_t, std::string> runInWorkers(size_t count, int workers, const std::function<void(size_t)>& work,
                                           const std::function<void(size_t)>& progress) {
    if (count == 0) return {};
    SharedArray<Counters> counters(1);
    SharedArray<Outcome> outcomes(count);
    const size_t wanted = std::min<size_t>(std::max(workers, 1), count);

    std::vector<pid_t> running;
    while (counters[0].next < count || !running.empty()) {
        // This also replaces a worker that a job has brought down.
        while (running.size() < wanted && counters[0].next < count) {
            // Otherwise the child would inherit unwritten output and could print it a second time.
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child < 0) throw Error("cannot start a worker process");
            if (child == 0) serve(count, counters[0], outcomes, work);
            running.push_back(child);
        }
        usleep(progress ? 20000 : 500);
        std::erase_if(running, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
        if (progress) progress(counters[0].done);
    }

    std::map<size_t, std::string> failures;
    for (size_t index = 0; index < count; ++index) {
        const Outcome& outcome = outcomes[index];
        if (!outcome.succeeded) failures[index] = outcome.message[0] ? outcome.message : "the worker crashed on this";
    }
    return failures;
}

} // namespace blorvy::bake

/*
 * Runs queued tasks one at a time on a single thread, which starts when a task is first queued to
 * run and is joined by `stop` or at program exit. A task's state changes only under the worker's
 * mutex, so whoever first moves it on from Waiting, be it the thread, `finish` or `dropIfWaiting`,
 * settles who does the work. The queues hold weak pointers and may keep entries already dealt
 * with, which the thread passes over by their state.
 */
#include "engine/ahead.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace blorvy::ahead {
namespace {

class Worker {
public:
    ~Worker() { stop(); }

    void stop() {
        {
            const std::lock_guard lock(mMutex);
            mEnded = true;
            mWaiting.clear();
            mHeld.clear();
        }
        mChanged.notify_all();
        // Joined without the mutex, which the thread needs to mark its task done and to see
        // `mEnded`.
        if (mThread.joinable()) mThread.join();
        const std::lock_guard lock(mMutex);
        // Cleared, or a thread started later would leave its loop at once.
        mEnded = false;
        mThread = std::thread();
    }

    void give(const std::shared_ptr<Task>& task, bool held) {
        const std::lock_guard lock(mMutex);
        if (held) return mHeld.push_back(task);
        mWaiting.push_back(task);
        start();
    }

    void hurry(const std::shared_ptr<Task>& task) {
        const std::lock_guard lock(mMutex);
        if (task->state != Task::State::Waiting) return;
        // Where it was queued or held it stays as well, to be passed over once it has been done.
        mWaiting.push_front(task);
        start();
    }

    void startHeld() {
        const std::lock_guard lock(mMutex);
        if (mHeld.empty()) return;
        mWaiting.insert(mWaiting.end(), mHeld.begin(), mHeld.end());
        mHeld.clear();
        start();
    }

    void finish(Task& task) {
        std::unique_lock lock(mMutex);
        if (task.state == Task::State::Waiting) {
            // Claimed before the mutex is released, so that the thread passes over the queue entry
            // when it comes to it.
            task.state = Task::State::Running;
            lock.unlock();
            task.work();
            lock.lock();
            task.state = Task::State::Done;
            return;
        }
        mChanged.wait(lock, [&] { return task.state == Task::State::Done; });
    }

    // Does not block: for a task running or done it returns false at once, and `takeIfBegun` then
    // waits through `finish`.
    bool dropIfWaiting(Task& task) {
        const std::lock_guard lock(mMutex);
        if (task.state != Task::State::Waiting) return false;
        task.state = Task::State::Done;
        return true;
    }

    bool isIdle() {
        const std::lock_guard lock(mMutex);
        return mWaiting.empty() && !mRunning;
    }

private:
    // Called with the mutex held. All waiters are woken, since callers in `finish` share the
    // condition and a single wake-up could reach one of them instead of the thread.
    void start() {
        if (!mThread.joinable())
            mThread = std::thread([this] {
                pthread_setname_np(pthread_self(), "read ahead");
                run();
            });
        mChanged.notify_all();
    }

    void run() {
        std::unique_lock lock(mMutex);
        while (true) {
            mChanged.wait(lock, [this] { return !mWaiting.empty() || mEnded; });
            if (mEnded) return;
            // Keeps the task alive while its work runs, even if its giver lets go meanwhile.
            const std::shared_ptr<Task> task = mWaiting.front().lock();
            mWaiting.pop_front();
            if (!task || task->state != Task::State::Waiting) continue;
            task->state = Task::State::Running;
            mRunning = true;
            lock.unlock();
            task->work();
            lock.lock();
            mRunning = false;
            task->state = Task::State::Done;
            mChanged.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::weak_ptr<Task>> mWaiting;
    std::vector<std::weak_ptr<Task>> mHeld;
    std::thread mThread;
    bool mEnded = false, mRunning = false;
};

Worker& worker() {
    static Worker instance;
    return instance;
}

} // namespace

void give(const std::shared_ptr<Task>& task, bool held) {
    worker().give(task, held);
}

void hurry(const std::shared_ptr<Task>& task) {
    worker().hurry(task);
}

void startHeld() {
    worker().startHeld();
}

void finish(Task& task) {
    worker().finish(task);
}

bool dropIfWaiting(Task& task) {
    return worker().dropIfWaiting(task);
}

bool isIdle() {
    return worker().isIdle();
}

void stop() {
    worker().stop();
}

} // namespace blorvy::ahead

/*
 * Runs work on the calling thread and at most one more, and falls back to the caller alone when no
 * thread starts. The queue keeps its job states, slot flags and positions under one mutex, and
 * both threads claim jobs through the same routine, which drops the lock while the job runs.
 * Changes that can unblock a waiter are announced on one condition variable, and waiters recheck
 * the state after waking.
 */
#include "sys/two_cores.h"

#include <system_error>

namespace sys {

bool HasSecondCore() { return std::thread::hardware_concurrency() > 1; }

bool ForkJoin(const std::function<void()>& here, const std::function<void()>& aside) {
    std::thread second;
    if (HasSecondCore()) {
        try {
            second = std::thread(aside);
        } catch (const std::system_error&) {}
    }
    if (!second.joinable()) {
        here();
        aside();
        return false;
    }
    // Joins even when here() throws: destroying a thread that is still joinable would end the
    // program, and aside may still be using the caller's data.
    struct JoinOnExit {
        std::thread& thread;
        ~JoinOnExit() { thread.join(); }
    } join{second};
    here();
    return true;
}

OrderedWorkQueue::OrderedWorkQueue(std::size_t count, std::size_t slots, std::function<void(std::size_t, Lane)> run,
                                   bool useWorker)
    : count_(count),
      slots_(slots < 1 ? 1 : slots),
      run_(std::move(run)),
      state_(count, State::Waiting),
      slotInUse_(slots_, false) {
    // With fewer than two jobs there is nothing to do ahead, so everything runs in Await.
    if (!useWorker || count_ < 2 || !HasSecondCore()) return;
    try {
        worker_ = std::thread(&OrderedWorkQueue::WorkerLoop, this);
    } catch (const std::system_error&) {}
}

OrderedWorkQueue::~OrderedWorkQueue() { Stop(); }

void OrderedWorkQueue::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that the worker cannot check the flag, miss the notification and
        // then sleep for good.
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::size_t OrderedWorkQueue::NextClaimable() const {
    std::size_t m = next_;
    // The window starts at the job the caller asked for last: with wanted_ 4 and 3 slots, jobs 4
    // to 6 may start, while job 7 would overwrite slot 1, which holds job 4.
    if (m >= count_ || m >= wanted_ + slots_) return count_;
    // Its slot is still written by a job that was given up.
    if (slotInUse_[m % slots_]) return count_;
    return m;
}

// Expects the lock held and returns with it held, but releases it around run_ so both threads can
// work at once. State, slot and next_ are set before the release, so the other thread cannot claim
// the same job or slot.
void OrderedWorkQueue::RunClaimed(std::size_t index, Lane lane, std::unique_lock<std::mutex>& lock) {
    state_[index] = State::Working;
    slotInUse_[index % slots_] = true;
    next_ = index + 1;
    lock.unlock();
    run_(index, lane);
    lock.lock();
    state_[index] = State::Done;
    slotInUse_[index % slots_] = false;
    changed_.notify_all();
}

void OrderedWorkQueue::Await(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Moving the window forward also lets go of the result taken before, which may free a slot for
    // a waiting worker; hence the wake-up.
    wanted_ = index;
    changed_.notify_all();
    for (;;) {
        if (state_[index] == State::Done) return;
        if (state_[index] == State::Waiting) {
            // Nobody has started it: jobs between the last one run and it are given up.
            if (slotInUse_[index % slots_]) {
                changed_.wait(lock);
                continue;
            }
            RunClaimed(index, Lane::Caller, lock);
            return;
        }
        // The worker is at it: do a later job meanwhile, or wait.
        std::size_t later = NextClaimable();
        if (later < count_) {
            RunClaimed(later, Lane::Caller, lock);
            continue;
        }
        changed_.wait(lock);
    }
}

void OrderedWorkQueue::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Once next_ reaches the end nothing is left to claim, even if the caller is still running
        // a job.
        if (stopping_ || next_ >= count_) return;
        std::size_t job = NextClaimable();
        if (job < count_) {
            RunClaimed(job, Lane::Worker, lock);
            continue;
        }
        changed_.wait(lock);
    }
}

}  // namespace sys

// The two ways the tool set works on two cores. Both fall back to the
// calling thread alone, in the same order of work, when no second thread can
// be started; what a program prints and writes never depends on which ran.
//
// ForkJoin: a one-shot split of a job into two independent halves.
// OrderedWork: a list of jobs done ahead of a caller that takes their
// results one after the other, in list order (read-ahead, compress-ahead).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sys {

// Whether a second thread is worth starting at all: false on one core.
bool HasSecondCore();

// Runs here on the calling thread and aside on a second one, and returns
// when both are done. The two must not touch each other's data. Without a
// second thread (one core, or none could be started) runs here, then aside,
// on the calling thread. Returns whether aside ran on a thread of its own.
bool ForkJoin(const std::function<void()>& here, const std::function<void()>& aside);

// Which thread does a job: the caller's, or the worker's. A job may keep
// scratch or totals per lane without locks.
enum class Lane { Caller = 0, Worker = 1 };

// The bookkeeping of OrderedWork, apart from its results.
class OrderedWorkQueue {
public:
    // Jobs are claimed in list order by whichever thread is free; at most
    // slots jobs from the one the caller takes on are held (claimed, done or
    // being read by the caller).
    OrderedWorkQueue(std::size_t count, std::size_t slots, std::function<void(std::size_t, Lane)> run, bool useWorker);
    ~OrderedWorkQueue();  // Stop()
    OrderedWorkQueue(const OrderedWorkQueue&) = delete;
    OrderedWorkQueue& operator=(const OrderedWorkQueue&) = delete;

    // Makes job index (not below the last one asked for) done: runs it here
    // when nobody has started it, and while the worker is at it, runs later
    // jobs here instead of waiting idle. Jobs before index that were not
    // asked for are given up (done if started, their results unused).
    void Await(std::size_t index);
    // The worker ends after the job it is at; later jobs are run by Await.
    void Stop();
    // Whether a worker thread was started.
    bool HasWorker() const { return worker_.joinable(); }

private:
    enum class State : unsigned char { Waiting, Working, Done };

    void WorkerLoop();
    // The next job nobody has started whose slot is free; count_ when none.
    std::size_t NextClaimable() const;  // with the lock held
    void RunClaimed(std::size_t index, Lane lane, std::unique_lock<std::mutex>& lock);

    std::size_t count_;
    std::size_t slots_;
    std::function<void(std::size_t, Lane)> run_;
    std::vector<State> state_;
    std::vector<bool> slotInUse_;  // a job is writing into the slot
    std::size_t next_ = 0;         // the first job nobody has started
    std::size_t wanted_ = 0;       // the job the caller asked for last
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
};

// A list of count jobs whose results the caller takes in list order while a
// worker thread does later ones ahead. Each job fills a Result held in one
// of slots + 1 places that are reused from job to job (buffers inside a
// Result keep their memory); a job's result stays valid until the caller
// takes the next one. work(index, lane, result) must not touch what other
// jobs touch, except through lane-owned data.
template <typename Result>
class OrderedWork {
public:
    using Work = std::function<void(std::size_t index, Lane lane, Result& result)>;

    // slots: jobs done ahead of the one taken (at least 1). useWorker:
    // whether a worker may be started (callers decide by the size of the
    // work); when none can be started every job runs in Take.
    OrderedWork(std::size_t count, std::size_t slots, Work work, bool useWorker)
        : results_(slots + 1),
          queue_(
              count, slots + 1,
              [this, work = std::move(work)](std::size_t index, Lane lane) {
                  work(index, lane, results_[index % results_.size()]);
              },
              useWorker) {}

    // The result of job index; indexes must not decrease from call to call.
    Result& Take(std::size_t index) {
        queue_.Await(index);
        return results_[index % results_.size()];
    }
    void Stop() { queue_.Stop(); }
    bool HasWorker() const { return queue_.HasWorker(); }

private:
    std::vector<Result> results_;  // before queue_: the worker writes into them until queue_ is gone
    OrderedWorkQueue queue_;
};

}  // namespace sys

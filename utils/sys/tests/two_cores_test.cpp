/*
 * Checks the two-thread helpers by what a caller can observe: both halves of a fork have run on
 * return, and a job list hands out its results in index order without running a job twice. The
 * jobs write text computed from their index alone into reused buffers, so a result read from the
 * wrong slot or overwritten too early shows up as a mismatch. The lists are taken in full, with
 * gaps, and past a stop of the worker.
 */
#include "sys/two_cores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(ForkJoin, RunsBothHalvesBeforeReturning) {
    std::vector<int> halves(2, 0);
    sys::ForkJoin([&] { halves[0] = 1; }, [&] { halves[1] = 2; });
    EXPECT_EQ(halves, (std::vector<int>{1, 2}));
}

// A job's result: a text that depends on its index only, built in a buffer
// that is reused from job to job.
struct Text {
    std::string text;
    std::size_t index = 0;
};

void Fill(std::size_t index, Text& result) {
    // Lengths run from 1 to 97 and letters through 26, so neighbouring jobs differ in both: job
    // 100 gives four times 'w'.
    result.text.assign(index % 97 + 1, char('a' + index % 26));
    result.index = index;
}

TEST(OrderedWork, GivesEveryResultInListOrderWithAndWithoutAWorker) {
    for (bool useWorker : {false, true}) {
        // Atomic because the caller and the worker may both be inside the job function at once.
        std::atomic<int> runs{0};
        sys::OrderedWork<Text> work(
            500, 2,
            [&](std::size_t index, sys::Lane, Text& result) {
                ++runs;
                Fill(index, result);
            },
            useWorker);
        for (std::size_t i = 0; i < 500; ++i) {
            Text& got = work.Take(i);
            Text expected;
            Fill(i, expected);
            ASSERT_EQ(got.index, i);
            ASSERT_EQ(got.text, expected.text);
        }
        work.Stop();
        EXPECT_EQ(runs.load(), 500) << "every job runs once";
    }
}

TEST(OrderedWork, SkippedJobsAreGivenUpAndTheRestStayInOrder) {
    // The fixed seed repeats the same counts, slots and gaps in each run, though not the same
    // thread timing.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::size_t count = 1 + random() % 60;
        std::size_t slots = 1 + random() % 3;
        std::vector<std::atomic<int>> runs(count);
        {
            sys::OrderedWork<Text> work(
                count, slots,
                [&](std::size_t index, sys::Lane, Text& result) {
                    ++runs[index];
                    Fill(index, result);
                },
                true);
            // The first index may already lie beyond a short list; then nothing is taken and only
            // construction and destruction are exercised.
            for (std::size_t i = random() % 3; i < count; i += 1 + random() % 3) {
                Text& got = work.Take(i);
                ASSERT_EQ(got.index, i);
                ASSERT_EQ(got.text.size(), i % 97 + 1);
            }
        }
        // The queue is gone by now and its worker joined, so the counters are final. A skipped job
        // may have run ahead or not at all, hence at most 1 rather than exactly 1.
        for (std::size_t i = 0; i < count; ++i) ASSERT_LE(runs[i].load(), 1) << "job " << i;
    }
}

TEST(OrderedWork, AfterStopTheCallerDoesTheRest) {
    std::atomic<int> byWorker{0};
    sys::OrderedWork<Text> work(
        100, 2,
        [&](std::size_t index, sys::Lane lane, Text& result) {
            if (lane == sys::Lane::Worker) ++byWorker;
            Fill(index, result);
        },
        true);
    EXPECT_EQ(work.Take(0).index, 0u);
    work.Stop();
    // Stop has joined the worker, so any later increase could only come from a job run in the
    // wrong lane.
    int before = byWorker.load();
    for (std::size_t i = 1; i < 100; ++i) ASSERT_EQ(work.Take(i).index, i);
    EXPECT_EQ(byWorker.load(), before);
}

}  // namespace

/*
 * Tests a runner that takes numbered units through cost, produce and consume, on the calling
 * thread or on workers, and must hand results over in index order. RunUnits builds the three
 * operations from a RunSpec, with failures planted at chosen units, and a Trace records what was
 * called. CountingPlatform stands between the runner and real threads, so a test can set the
 * hardware report, count workers and refuse a start. Thread counts taken from /proc before and
 * after a run show that no worker is left. The last test covers the separate assignment of units
 * to shards by cost.
 */
#include "convert/ConversionUnits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tdm::convert {
namespace {

// The threads of this process as the kernel lists them.
std::size_t TaskCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// A joined thread may stay listed for a moment while the kernel reaps it.
bool TasksBackTo(std::size_t baseline) {
    for (int attempt = 0; attempt < 500 && TaskCount() > baseline; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return TaskCount() == baseline;
}

// A platform reporting a chosen number of hardware threads that counts the
// workers it starts and ends, and refuses the start numbered `refuseAt`.
struct CountingPlatform {
    unsigned hardware = 4;
    int refuseAt = -1;
    // Shared pointers let the copied lambdas and the worker threads update the same counters that
    // the test reads after the run.
    std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> ended = std::make_shared<std::atomic<int>>(0);

    ConversionRunnerPlatform Make() const {
        return ConversionRunnerPlatform{
            [hardware = hardware] { return hardware; },
            [refuseAt = refuseAt, started = started, ended = ended](std::function<void()> work) {
                // started is the number of the next start, counted from 0: with refuseAt 2 the
                // first two succeed and the third throws, and -1 refuses none. Reading and adding
                // are separate steps, so the numbering relies on one thread doing the starting.
                if (started->load() == refuseAt) {
                    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                            "thread refused");
                }
                ++*started;
                return std::thread([work = std::move(work), ended] {
                    work();
                    // Counted after the work returns, so ended equal to started means that each
                    // worker ran to its end.
                    ++*ended;
                });
            }};
    }
};

// What one run did: the consume sequence and the operations called.
struct Trace {
    // Plain vectors without a lock: they rely on consume calls never overlapping. The counters
    // below are atomic because produce runs on several workers at once.
    std::vector<std::uint64_t> consumed;
    std::vector<std::string> results;
    std::atomic<int> costCalls{0};
    std::atomic<int> produced{0};
    std::atomic<int> active{0};
    std::atomic<int> mostActive{0};
};

// The result of unit u depends on u alone; a moved-from result is emptied.
std::string ResultOf(std::uint64_t unit) {
    return "unit " + std::to_string(unit) + std::string(unit % 7, '*');
}

struct RunSpec {
    std::uint64_t count = 10;
    int jobs = 4;
    std::uint64_t budget = 1000;
    std::uint64_t unitCost = 10;
    // Signed, so that -1 can mean never; unit numbers are cast to the same type for the
    // comparison.
    std::int64_t produceThrowsAt = -1;
    std::int64_t costThrowsAt = -1;
    std::int64_t consumeFalseAt = -1;
    std::int64_t consumeThrowsAt = -1;
    bool varyTime = false;
};

bool RunUnits(const RunSpec& spec, Trace& trace, const ConversionRunnerPlatform& platform) {
    const std::function<std::uint64_t(std::uint64_t)> cost = [&](std::uint64_t unit) -> std::uint64_t {
        ++trace.costCalls;
        if (static_cast<std::int64_t>(unit) == spec.costThrowsAt) {
            throw std::runtime_error("cost of unit " + std::to_string(unit));
        }
        return spec.unitCost;
    };
    const std::function<std::string(std::uint64_t)> produce = [&](std::uint64_t unit) {
        const int now = ++trace.active;
        int most = trace.mostActive.load();
        // Raises the maximum without a lock. A failed exchange reloads most with the current
        // value, and the loop ends once that is no lower than now.
        while (now > most && !trace.mostActive.compare_exchange_weak(most, now)) {
        }
        // Later units finish first when the times vary.
        std::this_thread::sleep_for(std::chrono::microseconds(spec.varyTime ? (spec.count - unit) * 300 : 200));
        // Both counters change before the planted exception, so a failing unit does not stay
        // counted as active. With varyTime and 24 units, unit 0 has slept at least 7200
        // microseconds here, and unit 23 at least 300.
        --trace.active;
        ++trace.produced;
        if (static_cast<std::int64_t>(unit) == spec.produceThrowsAt) {
            throw std::runtime_error("produce of unit " + std::to_string(unit));
        }
        return ResultOf(unit);
    };
    const std::function<bool(std::uint64_t, std::string&)> consume = [&](std::uint64_t unit, std::string& result) {
        // The throw comes before the unit is recorded and the false return after it. Throwing at 5
        // therefore leaves units 0 to 4 in consumed, while false at 2 leaves 0 to 2.
        if (static_cast<std::int64_t>(unit) == spec.consumeThrowsAt) {
            throw std::logic_error("consume of unit " + std::to_string(unit));
        }
        trace.consumed.push_back(unit);
        trace.results.push_back(std::move(result));
        return static_cast<std::int64_t>(unit) != spec.consumeFalseAt;
    };
    return RunConversionUnits<std::string>(spec.count, spec.jobs, spec.budget, cost, produce, consume, platform);
}

std::vector<std::uint64_t> Units(std::uint64_t first, std::uint64_t end) {
    std::vector<std::uint64_t> units;
    for (std::uint64_t unit = first; unit < end; ++unit) {
        units.push_back(unit);
    }
    return units;
}

TEST(ConversionUnitsTest, ThreadCountFollowsJobsHardwareAndUnits) {
    struct Case {
        std::uint64_t count;
        int jobs;
        unsigned hardware;
        int threads;
    };
    // Zero or negative jobs fall back to the hardware count, and a hardware count of 0 to one
    // thread. Units cap the result, 8 jobs for 3 units giving 3, but hardware does not cap an
    // explicit job count: 8 jobs on 2 hardware threads stay 8.
    const Case cases[] = {
        {0, 8, 4, 1}, {1, 8, 4, 1}, {5, 0, 4, 4}, {5, -3, 4, 4}, {5, 0, 0, 1},
        {5, 1, 16, 1}, {3, 8, 4, 3}, {100, 8, 2, 8}, {2, 2, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConversionThreadCount(c.count, c.jobs, c.hardware), c.threads)
            << c.count << " units, jobs " << c.jobs << ", " << c.hardware << " hardware threads";
    }
}

// Sequential and parallel runs alike: which operations run, which units are
// consumed, what the call gives, and that no worker outlives it.
TEST(ConversionUnitsTest, RunsTable) {
    struct Case {
        const char* name;
        RunSpec spec;
        unsigned hardware;
        // 0 means that the units run on the calling thread, as they do when the thread count is 1.
        int workers;
        bool result;
        const char* thrown;  // the exception's text, or nullptr
        std::vector<std::uint64_t> consumed;
    };
    // A failure at one unit must still let the earlier units be consumed and no later one, even if
    // workers have already produced later results.
    const Case cases[] = {
        {"no units", {.count = 0, .jobs = 8}, 4, 0, true, nullptr, {}},
        {"one unit with eight jobs", {.count = 1, .jobs = 8}, 4, 0, true, nullptr, {0}},
        {"jobs 0 and four hardware threads", {.count = 5, .jobs = 0}, 4, 4, true, nullptr, Units(0, 5)},
        {"jobs 0 and no hardware-thread report", {.count = 5, .jobs = 0}, 0, 0, true, nullptr, Units(0, 5)},
        {"more jobs than units", {.count = 3, .jobs = 16}, 4, 3, true, nullptr, Units(0, 3)},
        {"parallel produce throws at unit 3",
         {.count = 10, .jobs = 4, .produceThrowsAt = 3}, 4, 4, false, "produce of unit 3", Units(0, 3)},
        {"sequential produce throws at unit 3",
         {.count = 10, .jobs = 1, .produceThrowsAt = 3}, 4, 0, false, "produce of unit 3", Units(0, 3)},
        {"parallel consume false at unit 2", {.count = 10, .jobs = 4, .consumeFalseAt = 2}, 4, 4, false, nullptr,
         Units(0, 3)},
        {"sequential consume false at unit 2", {.count = 10, .jobs = 1, .consumeFalseAt = 2}, 4, 0, false, nullptr,
         Units(0, 3)},
        {"commit false at unit 3 of 10", {.count = 10, .jobs = 8, .consumeFalseAt = 3}, 4, 8, false, nullptr,
         Units(0, 4)},
        {"cost throws at unit 4", {.count = 10, .jobs = 4, .costThrowsAt = 4}, 4, 4, false, "cost of unit 4",
         Units(0, 4)},
        {"consume throws at unit 5", {.count = 10, .jobs = 4, .consumeThrowsAt = 5}, 4, 4, false,
         "consume of unit 5", Units(0, 5)},
        {"convert throws at unit 5 of many", {.count = 40, .jobs = 8, .produceThrowsAt = 5}, 4, 8, false,
         "produce of unit 5", Units(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t baseline = TaskCount();
        CountingPlatform counting;
        counting.hardware = c.hardware;
        Trace trace;
        bool result = false;
        std::string thrown;
        try {
            result = RunUnits(c.spec, trace, counting.Make());
        } catch (const std::exception& error) {
            thrown = error.what();
        }
        EXPECT_EQ(thrown, c.thrown ? c.thrown : "");
        if (!c.thrown) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(trace.consumed, c.consumed);
        // Early failures do not lower the number of workers: all are started, and all have ended
        // when the call returns or throws.
        EXPECT_EQ(counting.started->load(), c.workers);
        EXPECT_EQ(counting.ended->load(), c.workers);
        EXPECT_TRUE(TasksBackTo(baseline));
        // One unit at a time leaves the budget nothing to limit, and cost must not be called at
        // all.
        if (c.workers == 0) {
            EXPECT_EQ(trace.costCalls.load(), 0);
            EXPECT_EQ(trace.mostActive.load(), c.spec.count == 0 ? 0 : 1);
        }
        if (c.spec.count == 0) {
            EXPECT_EQ(trace.produced.load(), 0);
        }
        for (std::size_t index = 0; index < trace.results.size(); ++index) {
            EXPECT_EQ(trace.results[index], ResultOf(trace.consumed[index]));
        }
    }
}

TEST(ConversionUnitsTest, EveryJobCountConsumesTheSameSequence) {
    std::vector<std::string> expected;
    for (std::uint64_t unit = 0; unit < 24; ++unit) {
        expected.push_back(ResultOf(unit));
    }
    // 1 takes the path without workers; the others must match it although, with varyTime, later
    // units tend to finish first.
    for (const int jobs : {1, 2, 8, 16}) {
        SCOPED_TRACE(jobs);
        Trace trace;
        EXPECT_TRUE(RunUnits({.count = 24, .jobs = jobs, .varyTime = true}, trace, SystemConversionRunnerPlatform()));
        EXPECT_EQ(trace.consumed, Units(0, 24));
        EXPECT_EQ(trace.results, expected);
    }
}

// Units larger than the budget, or a budget below every cost: one unit at a
// time, in index order, as in a sequential run.
TEST(ConversionUnitsTest, BudgetBelowEveryCostRunsOneUnitAtATime) {
    // A cost of 6 never fits a budget of 5, so a unit must be let in alone; waiting for room would
    // never end.
    for (const std::uint64_t count : {2, 9}) {
        SCOPED_TRACE(count);
        Trace trace;
        EXPECT_TRUE(RunUnits({.count = count, .jobs = 8, .budget = 5, .unitCost = 6}, trace,
                        SystemConversionRunnerPlatform()));
        EXPECT_EQ(trace.consumed, Units(0, count));
        EXPECT_EQ(trace.mostActive.load(), 1);
    }
}

// A budget of two units' costs: never more than two units produced at once,
// results waiting for the consumer included.
TEST(ConversionUnitsTest, BudgetBoundsUnitsInFlight) {
    Trace trace;
    EXPECT_TRUE(RunUnits({.count = 16, .jobs = 8, .budget = 20, .unitCost = 10, .varyTime = true}, trace,
                    SystemConversionRunnerPlatform()));
    EXPECT_EQ(trace.consumed, Units(0, 16));
    // 20 / 10 allows two units. The check is an upper bound because thread timing may keep them
    // from overlapping.
    EXPECT_LE(trace.mostActive.load(), 2);
}

TEST(ConversionUnitsTest, ThreadThatCannotStartEndsTheRunAfterTheStartedOnes) {
    for (const int refuseAt : {0, 2}) {
        SCOPED_TRACE(refuseAt);
        const std::size_t baseline = TaskCount();
        CountingPlatform counting;
        counting.refuseAt = refuseAt;
        Trace trace;
        EXPECT_THROW((void)RunUnits({.count = 10, .jobs = 4}, trace, counting.Make()), std::system_error);
        // The number of the refused start equals the number of workers started before it: none for
        // 0, two for 2. These must end before the exception reaches the caller, and no result may
        // be consumed.
        EXPECT_EQ(counting.started->load(), refuseAt);
        EXPECT_EQ(counting.ended->load(), refuseAt);
        EXPECT_TRUE(trace.consumed.empty());
        EXPECT_TRUE(TasksBackTo(baseline));
    }
}

TEST(ConversionUnitsTest, EmptyOperationIsRefused) {
    const std::function<std::uint64_t(std::uint64_t)> cost = [](std::uint64_t) { return std::uint64_t{1}; };
    const std::function<int(std::uint64_t)> produce;
    const std::function<bool(std::uint64_t, int&)> consume = [](std::uint64_t, int&) { return true; };
    // The empty produce must be found before it is called; calling it would throw
    // std::bad_function_call instead.
    EXPECT_THROW((void)RunConversionUnits<int>(3, 2, 10, cost, produce, consume), std::invalid_argument);
}

TEST(ConversionUnitsTest, ShardAssignment) {
    struct Case {
        std::vector<std::uint64_t> costs;
        int shards;
        std::vector<int> expected;
    };
    // The rows fit placing the costliest unit first on the least loaded shard, ties going to the
    // shard with fewer units and then the lower number. For costs 1, 4, 4, 2 on three shards, the
    // 4s go to 0 and 1, the 2 goes to shard 2, and the 1 joins it there. A shard count of zero or
    // less acts as one.
    const Case cases[] = {
        {{5, 5, 3, 0, 0}, 2, {0, 1, 0, 1, 1}},
        {{1, 4, 4, 2}, 3, {2, 0, 1, 2}},
        {{3, 1, 2}, 0, {0, 0, 0}},
        {{3, 1, 2}, -2, {0, 0, 0}},
        {{}, 4, {}},
        {{0, 0, 0, 0}, 3, {0, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssignUnitsToShards(c.costs, c.shards), c.expected) << c.costs.size() << " units, " << c.shards;
    }
}

}  // namespace
}  // namespace tdm::convert

// The importer's parallel runner of independent conversion units, and the
// split of units between cooperating executions.
//
// The sprite and the map conversions each turn a numbered list of units (a
// sprite, a map image) into pack files. RunConversionUnits produces the units
// on worker threads and hands every result to `consume` on the calling
// thread, strictly in unit order, so every job count stores the same pack
// bytes in the same order. A cost budget bounds the memory of units started
// and not yet handed over: units start in index order, a unit that does not
// fit waits (no later unit overtakes it), and a unit always starts when
// nothing is in flight, so one larger than the budget still runs, alone.
//
// Every worker a run starts is stopped and joined before the call returns or
// throws: no thread outlives the call. Exceptions reach the caller in unit
// order: when unit k is the lowest whose cost or produce throws, units 0 to
// k - 1 are consumed and then k's exception leaves the call. An exception from
// consume, or a worker that cannot be started, leaves the call after the
// started workers have ended.
//
// AssignUnitsToShards gives every cooperating execution the same split of the
// same costs, so each takes its own units without talking to the others.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace tdm::convert {

// The budgets of the two conversions that run units: finished but unwritten
// results may hold this many bytes.
inline constexpr std::uint64_t kSpriteUnitBudget = 805306368;   // 768 MiB
inline constexpr std::uint64_t kMapImageUnitBudget = 1073741824;  // 1 GiB

// The number of threads of a run: `jobs` (0 or less: `hardwareThreads`, and
// sequential when that is 0), at least 1, at most max(count, 1). 1 means the
// calling thread runs every unit itself.
[[nodiscard]] int ConversionThreadCount(std::uint64_t count, int jobs, unsigned hardwareThreads);

// The shard number (0 to shards - 1; a `shardCount` of 0 or less is one shard)
// of every unit, indexed by unit: the costliest units first (a stable order,
// equal costs by index), each to the least loaded shard (the lowest number
// among equal loads), a unit of cost 0 loading its shard by 1.
[[nodiscard]] std::vector<int> AssignUnitsToShards(std::span<const std::uint64_t> costs, int shardCount);

// What a run needs of the platform; tests replace it to report a number of
// hardware threads or to refuse a thread.
struct ConversionRunnerPlatform {
    // The number of hardware threads (0 when the platform does not know).
    std::function<unsigned()> hardwareThreads;
    // Starts a thread running `work`; throws (std::system_error) when it cannot.
    std::function<std::thread(std::function<void()> work)> startThread;
};

// The platform's own hardware-thread count and std::thread.
[[nodiscard]] const ConversionRunnerPlatform& SystemConversionRunnerPlatform();

// Runs units 0 to count - 1 (see the top of this file). `cost` is called on
// workers with the run's lock held, maybe several times per unit: it must be
// cheap and give one value per unit; it is never called in a sequential run.
// `produce` runs on workers (on the calling thread when sequential) with no
// lock held and must be safe to call from several threads at once. `consume`
// runs on the calling thread only, once per unit in increasing order, and may
// move from the result; false ends the run. True when every unit was consumed
// and every consume returned true, false once a consume returned false (units
// after it are never consumed, even when produced). The three operations must
// not be empty (std::invalid_argument otherwise).
template <typename Result>
[[nodiscard]] bool RunConversionUnits(std::uint64_t count, int jobs, std::uint64_t budget,
                                      const std::function<std::uint64_t(std::uint64_t)>& cost,
                                      const std::function<Result(std::uint64_t)>& produce,
                                      const std::function<bool(std::uint64_t, Result&)>& consume,
                                      const ConversionRunnerPlatform& platform = SystemConversionRunnerPlatform());

namespace detail {

// The state one parallel run shares with its workers, under one mutex.
template <typename Result>
struct ConversionRun {
    // One started unit not yet handed over.
    struct UnitSlot {
        std::optional<Result> result;
        std::exception_ptr error;
        std::uint64_t cost = 0;
    };

    std::mutex mutex;
    // The consumer waits for its next unit's outcome; workers wait for
    // budget. Each wakes only whom it concerns: a finished unit the consumer,
    // freed budget one worker, which passes the turn on while units fit.
    std::condition_variable resultReady;
    std::condition_variable budgetFreed;
    int waitingWorkers = 0;
    bool stop = false;
    std::uint64_t nextUnit = 0;
    std::uint64_t count = 0;
    std::uint64_t budget = 0;
    std::uint64_t inFlight = 0;
    std::map<std::uint64_t, UnitSlot> slots;
    // A failure of a worker's own bookkeeping (no unit to charge it to).
    std::exception_ptr workerFailure;
    const std::function<std::uint64_t(std::uint64_t)>* cost = nullptr;
    const std::function<Result(std::uint64_t)>* produce = nullptr;

    void StopAll() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        resultReady.notify_all();
        budgetFreed.notify_all();
    }

    // Claims the next unit that fits the budget; false when the worker is to
    // end. A cost that throws claims its unit with the exception as outcome,
    // so the consumer meets it in unit order.
    bool Claim(std::unique_lock<std::mutex>& lock, std::uint64_t& unit, bool& failed) {
        for (;;) {
            if (stop || nextUnit >= count) {
                return false;
            }
            std::uint64_t unitCost = 0;
            std::exception_ptr costError;
            try {
                unitCost = (*cost)(nextUnit);
            } catch (...) {
                costError = std::current_exception();
            }
            if (costError || inFlight == 0 || (unitCost <= budget && inFlight <= budget - unitCost)) {
                unit = nextUnit++;
                UnitSlot& slot = slots[unit];
                slot.cost = costError ? 0 : unitCost;
                slot.error = costError;
                inFlight += slot.cost;
                failed = costError != nullptr;
                if (waitingWorkers > 0 && nextUnit < count) {
                    budgetFreed.notify_one();  // the next unit may fit too
                }
                return true;
            }
            ++waitingWorkers;
            budgetFreed.wait(lock);
            --waitingWorkers;
        }
    }

    void Work() {
        try {
            std::unique_lock lock(mutex);
            for (;;) {
                std::uint64_t unit = 0;
                bool failed = false;
                if (!Claim(lock, unit, failed)) {
                    return;
                }
                if (failed) {
                    lock.unlock();
                    resultReady.notify_one();
                    lock.lock();
                    continue;
                }
                lock.unlock();
                std::optional<Result> produced;
                std::exception_ptr error;
                try {
                    produced.emplace((*produce)(unit));
                } catch (...) {
                    error = std::current_exception();
                }
                lock.lock();
                UnitSlot& slot = slots[unit];
                if (error) {
                    slot.error = error;
                } else {
                    slot.result = std::move(produced);
                }
                lock.unlock();
                resultReady.notify_one();
                lock.lock();
            }
        } catch (...) {
            // Only the bookkeeping itself (memory) gets here.
            {
                std::lock_guard lock(mutex);
                if (!workerFailure) {
                    workerFailure = std::current_exception();
                }
                stop = true;
            }
            resultReady.notify_all();
            budgetFreed.notify_all();
        }
    }
};

}  // namespace detail

template <typename Result>
bool RunConversionUnits(std::uint64_t count, int jobs, std::uint64_t budget,
                        const std::function<std::uint64_t(std::uint64_t)>& cost,
                        const std::function<Result(std::uint64_t)>& produce,
                        const std::function<bool(std::uint64_t, Result&)>& consume,
                        const ConversionRunnerPlatform& platform) {
    if (!cost || !produce || !consume) {
        throw std::invalid_argument("RunConversionUnits: an empty operation");
    }
    const unsigned hardware = jobs <= 0 && platform.hardwareThreads ? platform.hardwareThreads() : 0;
    const int threads = ConversionThreadCount(count, jobs, hardware);
    if (threads <= 1) {
        for (std::uint64_t unit = 0; unit < count; ++unit) {
            Result result = produce(unit);
            if (!consume(unit, result)) {
                return false;
            }
        }
        return true;
    }

    detail::ConversionRun<Result> run;
    run.count = count;
    run.budget = budget;
    run.cost = &cost;
    run.produce = &produce;

    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    std::exception_ptr firstError;
    bool running = true;
    const auto finish = [&] {
        run.StopAll();
        for (std::thread& worker : workers) {
            worker.join();
        }
    };
    try {
        for (int index = 0; index < threads; ++index) {
            workers.push_back(platform.startThread([&run] { run.Work(); }));
        }
        for (std::uint64_t unit = 0; unit < count && running && !firstError; ++unit) {
            std::optional<Result> result;
            {
                std::unique_lock lock(run.mutex);
                run.resultReady.wait(lock, [&] {
                    if (run.workerFailure) {
                        return true;
                    }
                    const auto found = run.slots.find(unit);
                    return found != run.slots.end() && (found->second.result || found->second.error);
                });
                const auto found = run.slots.find(unit);
                if (found != run.slots.end() && (found->second.result || found->second.error)) {
                    result = std::move(found->second.result);
                    firstError = found->second.error;
                } else {
                    firstError = run.workerFailure;
                }
            }
            if (!firstError) {
                running = consume(unit, *result);
            }
            result.reset();
            {
                std::lock_guard lock(run.mutex);
                const auto found = run.slots.find(unit);
                if (found != run.slots.end()) {
                    run.inFlight -= found->second.cost;
                    run.slots.erase(found);
                }
            }
            run.budgetFreed.notify_one();
        }
    } catch (...) {
        // A thread that cannot start, or a consume that throws.
        finish();
        throw;
    }
    finish();
    if (firstError) {
        std::rethrow_exception(firstError);
    }
    return running;
}

}  // namespace tdm::convert

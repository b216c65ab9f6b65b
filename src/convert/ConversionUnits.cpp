/*
 * Does the sums behind a parallel run: a thread count bounded by the work at hand, and a greedy
 * split of costs over shards. Both depend on their arguments alone; the one shared object is the
 * constant default platform.
 */
#include "convert/ConversionUnits.h"

#include <algorithm>
#include <numeric>

namespace tdm::convert {

int ConversionThreadCount(std::uint64_t count, int jobs, unsigned hardwareThreads) {
    std::uint64_t wanted = jobs > 0 ? static_cast<std::uint64_t>(jobs) : hardwareThreads;
    wanted = std::max<std::uint64_t>(wanted, 1);
    // With no units this still gives 1, so RunConversionUnits takes its sequential path and starts
    // no thread.
    const std::uint64_t units = std::max<std::uint64_t>(count, 1);
    return static_cast<int>(std::min(units, wanted));
}

std::vector<int> AssignUnitsToShards(std::span<const std::uint64_t> costs, int shardCount) {
    const std::size_t shards = shardCount > 0 ? static_cast<std::size_t>(shardCount) : 1;
    std::vector<std::uint64_t> loads(shards, 0);
    std::vector<std::size_t> order(costs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t left, std::size_t right) { return costs[left] > costs[right]; });
    std::vector<int> assigned(costs.size(), 0);
    // Costs {5, 3, 3, 1} on two shards: 5 goes to shard 0, both 3s to shard 1 (loads 0, then 3,
    // against 5), 1 to shard 0 (5 against 6), which gives {0, 1, 1, 0}.
    for (const std::size_t unit : order) {
        const auto lightest = std::min_element(loads.begin(), loads.end());
        assigned[unit] = static_cast<int>(lightest - loads.begin());
        *lightest += costs[unit] == 0 ? 1 : costs[unit];
    }
    return assigned;
}

const ConversionRunnerPlatform& SystemConversionRunnerPlatform() {
    static const ConversionRunnerPlatform platform{
        [] { return std::thread::hardware_concurrency(); },
        [](std::function<void()> work) { return std::thread(std::move(work)); },
    };
    return platform;
}

}  // namespace tdm::convert

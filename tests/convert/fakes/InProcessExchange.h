// A work exchange whose shards and gatherer live in one process: results
// emitted by any shard are kept by (kind, unit) and handed to the gatherer's
// fetch. Tests run every shard, then the gatherer, over the same store. Emit
// and fetch may run on several worker threads at once.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "convert/UnitExchange.h"

namespace tdm::convert::testing {

class InProcessExchange {
public:
    // The exchange of shard `index` of `count`.
    UnitExchange Shard(std::int32_t index, std::int32_t count) {
        UnitExchange exchange;
        exchange.shard = ConversionShard{index, count};
        exchange.emit = [this, index](std::string_view kind, std::uint64_t unit, const ConversionUnitResult& result) {
            const std::lock_guard<std::mutex> hold(lock_);
            emitted.push_back({index, unit});
            results_[{std::string(kind), unit}] = result;
        };
        return exchange;
    }

    // The exchange of the gathering execution.
    UnitExchange Gatherer() {
        UnitExchange exchange;
        exchange.fetch = [this](std::string_view kind, std::uint64_t unit, ConversionUnitResult& result) {
            const std::lock_guard<std::mutex> hold(lock_);
            fetched.push_back(unit);
            const auto found = results_.find({std::string(kind), unit});
            if (found == results_.end()) {
                return false;
            }
            result = found->second;
            return true;
        };
        return exchange;
    }

    // Drops a unit's result, as when the worker that converted it was lost.
    void Forget(std::string_view kind, std::uint64_t unit) { results_.erase({std::string(kind), unit}); }

    // Replaces a unit's result (a worker answering something else).
    void Put(std::string_view kind, std::uint64_t unit, ConversionUnitResult result) {
        results_[{std::string(kind), unit}] = std::move(result);
    }

    // (shard index, unit) of every emit, in call order; units of every fetch.
    std::vector<std::pair<std::int32_t, std::uint64_t>> emitted;
    std::vector<std::uint64_t> fetched;

private:
    std::mutex lock_;
    std::map<std::pair<std::string, std::uint64_t>, ConversionUnitResult> results_;
};

}  // namespace tdm::convert::testing

// Failure injection: the "fail-" commands arm a list of buildings for
// breakdowns, strike, break and count them, and check the number that wore
// one level against the breakdown model's odds ("fail-report"); the probes
// "fail-stamped" and "fail-inspected". The armed list keeps object ids: an
// entry whose building is gone is left out of every count and strike. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::building {
struct Building;
}

namespace tdm::test {

// What "fail-report" reads of one armed building.
struct ArmedSample {
    std::int32_t level = 0;  // damage level now
    std::int32_t armed = 0;  // damage level when armed
    std::int32_t stamp = 0;  // hour of its last breakdown check
    bool inspection = false;
    bool broken = false;
    bool closed = false;
    bool urgent = false;
    std::int32_t faults = 0;
};

struct FailureReport {
    bool passed = false;
    std::string line;  // "autotest: PASS|FAILED fail-report ..."
};

// min(failage x age + failpercent, 90) / 100, summed in 64 bits (a
// negative sum stays negative).
[[nodiscard]] double BuildingFailureChance(std::int32_t failage, std::int32_t age, std::int32_t failpercent);

// The statistical check over the samples with the chance p of the last
// armed building, at game hour `hours`; `argument` is the command's first
// word or empty.
[[nodiscard]] FailureReport ReportFailures(const std::vector<ArmedSample>& samples, double p, bool allowed,
                                           std::int64_t hours, std::string_view argument);

// The handler: true for a "fail-" name without a world or with a matching
// sub-command; false otherwise. Conversions of number words throw the
// standard exceptions.
bool FailureInjectionCommand(std::string_view name, const std::vector<std::string>& args);

// "fail-stamped" and "fail-inspected"; false for other names or without a
// world.
bool ReadFailureProbe(std::string_view name, double& value);

// Empties the armed list.
void ClearArmedBuildings();

// The buildings of the armed list that still exist, in list order.
[[nodiscard]] std::vector<building::Building*> ArmedBuildings();

}  // namespace tdm::test

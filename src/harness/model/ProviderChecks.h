// The provider choice checks: two observers recompute every provider search
// and every slot score the game makes against the provider model, the
// command "provider-force" drives the searches, scores and reference prices
// through a fixed set of cases, and "provider-report" prints the results.
// Process-wide records, main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::building {
struct Building;
class Providers;
struct ProviderSearchRecord;
}  // namespace tdm::building

namespace tdm::test::model {

// The results of one observer: like HelperStats without skips.
struct ProviderStats {
    std::uint32_t calls = 0;
    std::uint32_t bad = 0;
    std::array<std::uint32_t, 3> branches{};
    std::string first_failure;
};

// How often each forced case ran; they only grow.
struct ProviderCaseCounters {
    std::uint32_t empty = 0;
    std::uint32_t excluded = 0;
    std::uint32_t distant = 0;
    std::uint32_t user_closed = 0;
    std::uint32_t broken = 0;
    std::uint32_t ranking = 0;
    std::uint32_t beach_closed = 0;
    std::uint32_t rental_checks = 0;
    std::uint32_t event_checks = 0;
};

// The records: "provider" (branches empty/found/refused) and
// "provider-score" (first/second/event).
ProviderStats& ProviderSearchStats();
ProviderStats& ProviderScoreStats();
const ProviderCaseCounters& ProviderCases();

// Installs both observers into the providers and the buildings; true.
bool InstallProviderChecks();

// The search observer: the record's table, family list and results against
// the model. Checks go into "provider".
void ObserveFindProvider(const building::ProviderSearchRecord& record);
// The score observer: (building, slot, sex, score). Checks go into "provider-score".
void ObserveProviderScore(const building::Building& building, std::int32_t slot, std::int32_t sex, double score);

void RecordProviderCheck(ProviderStats& stats, std::string_view label, bool ok);
// Logs the counters and PASS (no failed check) or FAILED, then resets them.
void PrintProviderStats(std::string_view name, ProviderStats& stats, std::string_view branch_names);

// The forced cases on the table for guest `guest`; they leave the table, the
// building, its definition and the grid's areas as they found them.
void RunProviderCases(building::Providers& providers, std::int32_t guest);

// "provider-force" and "provider-report" (arguments ignored); false for any other name.
bool ProviderCommand(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test::model

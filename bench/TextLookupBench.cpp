// Text-table lookups over a full table of 4500 entries: a key in its stored
// spelling (a short probe from its home slot), a missing key and a key in
// another letter case (both a walk over every slot). One lookup per
// iteration, so the reported time is the time per lookup.
#include <cctype>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/text/TextTable.h"

namespace {

using tdm::content::TextEntry;
using tdm::content::TextTable;
using tdm::content::TextTableHolder;

constexpr int kEntries = 4500;

// Keys shaped like the game's: a subject, a number and a role.
std::string KeyOf(int i) {
    static const char* const kSubjects[] = {"MENU", "BUILDING", "GUEST", "STAFF", "EVENT", "TIP", "SCENARIO", "GOAL"};
    static const char* const kRoles[] = {"NAME", "DESC", "TITLE", "HINT", "LABEL"};
    return std::string(kSubjects[i % 8]) + "_" + std::to_string(i / 8) + "_" + kRoles[i % 5];
}

const TextTable& FullTable() {
    static const TextTableHolder table = [] {
        std::vector<TextEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            entries.push_back({KeyOf(i), u"Some visible text of the game"});
        }
        return TextTable::Assemble("en", std::move(entries));
    }();
    return *table;
}

// Every 37th key, so that lookups spread over the index.
std::vector<std::string> Keys(bool lower, const char* suffix) {
    std::vector<std::string> keys;
    for (int i = 0; i < kEntries; i += 37) {
        std::string key = KeyOf(i) + suffix;
        if (lower) {
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

void RunLookups(benchmark::State& state, const std::vector<std::string>& keys) {
    const TextTable& table = FullTable();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup(keys[next].c_str()));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextLookupHit(benchmark::State& state) { RunLookups(state, Keys(false, "")); }
void BM_TextLookupMiss(benchmark::State& state) { RunLookups(state, Keys(false, "_missing")); }
void BM_TextLookupWrongCase(benchmark::State& state) { RunLookups(state, Keys(true, "")); }

BENCHMARK(BM_TextLookupHit);
BENCHMARK(BM_TextLookupMiss);
BENCHMARK(BM_TextLookupWrongCase);

}  // namespace

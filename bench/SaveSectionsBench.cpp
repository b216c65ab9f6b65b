// The island's map section and the save-slot summary beside nlohmann-json in
// the same run: the 128 x 128 section written (target: within 2 times one
// ordered_json dump of it) and read into a grid (target: within 1 times one
// json::parse of its text), and a slot's summary read from the front of a
// 5 MB save document (target: under 1 % of parsing the whole document).
//
// The section's two lists are 256 KiB blocks each that every iteration frees
// and takes again; glibc's default settings hand such blocks back to the
// kernel, so that each write would mostly time fresh pages faulting in. The
// process keeps freed memory instead (the same for ours and the yardsticks).
//
// The *VsReference benchmarks time ours and the yardstick alternately in each
// iteration and report both per call, their ratio and the target ratio
// (counters ours_us, reference_us, ratio, target_ratio; the label says
// whether the run met the target).
#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <istream>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <nlohmann/json.hpp>

#include "object/Grid.h"
#include "object/GridSection.h"
#include "save/SaveSlotSummary.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const bool kKeepFreedMemory = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

// A 128 x 128 island with nine areas and runs of cell words.
tdm::object::Grid& Island() {
    static tdm::object::Grid& grid = [] () -> tdm::object::Grid& {
        static tdm::object::Grid island(128, 128, 64);
        std::mt19937 random(67);
        for (int i = 0; i < 9; ++i) {
            tdm::object::GridArea area;
            area.closed = i % 3 == 0;
            i < 6 ? island.AddBeachArea(area) : island.AddSeaArea(area);
        }
        std::uint32_t word = 0;
        for (tdm::object::GridCell& cell : island.cells()) {
            if (random() % 6 == 0) {
                word = static_cast<std::uint32_t>(random()) & 0x11FF7F1Fu;
            }
            cell.flags = word;
            cell.height = static_cast<std::uint16_t>(random() % 400);
        }
        island.set_island_size(9000);
        return island;
    }();
    return grid;
}

ordered_json WrittenSection() {
    ordered_json section;
    std::string error;
    if (!tdm::object::WriteMapSection(Island(), section, error)) {
        throw std::runtime_error(error);
    }
    return section;
}

void BM_MapSectionWrite(benchmark::State& state) {
    const tdm::object::Grid& grid = Island();
    for (auto _ : state) {
        ordered_json section;
        std::string error;
        benchmark::DoNotOptimize(tdm::object::WriteMapSection(grid, section, error));
        benchmark::DoNotOptimize(section);
    }
}
BENCHMARK(BM_MapSectionWrite)->Unit(benchmark::kMicrosecond);

// The yardstick of the write: one dump of the section written.
void BM_MapSectionDumpReference(benchmark::State& state) {
    const ordered_json section = WrittenSection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(section.dump());
    }
}
BENCHMARK(BM_MapSectionDumpReference)->Unit(benchmark::kMicrosecond);

void BM_MapSectionRead(benchmark::State& state) {
    const json section = json::parse(WrittenSection().dump());
    tdm::object::Grid& grid = Island();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(tdm::object::ReadMapSection(section, grid, error));
    }
}
BENCHMARK(BM_MapSectionRead)->Unit(benchmark::kMicrosecond);

// The yardstick of the read: one parse of the section's text.
void BM_MapSectionParseReference(benchmark::State& state) {
    const std::string text = WrittenSection().dump();
    for (auto _ : state) {
        benchmark::DoNotOptimize(json::parse(text));
    }
}
BENCHMARK(BM_MapSectionParseReference)->Unit(benchmark::kMicrosecond);

// A save document of about 5 MB: format, version and header first, then the
// world's sections and many objects.
const std::string& LargeDocument() {
    static const std::string text = [] {
        ordered_json document = {{"format", "tdm.save"}, {"version", 2}};
        document["header"] = {{"saved_at", 1790841600u}, {"scenario", "s3"}, {"sandbox", false},
                              {"title", "MAIN_S3_TITLE"}, {"title_text", "Palm Bay"}, {"day", 12},
                              {"day_time", 9.5}, {"cash", 1500.25}, {"guests", 1500},
                              {"packs", {{{"id", "base"}, {"content_version", "1"},
                                          {"pack_hash", std::string(64, 'a')}}}},
                              {"converted_from", nullptr}};
        document["map"] = WrittenSection();
        ordered_json objects = ordered_json::array();
        std::mt19937 random(5);
        std::string text;
        for (std::uint32_t id = 0; text.size() < 5u << 20; ++id) {
            ordered_json guest = {{"id", id}, {"kind", "guest"}, {"type", "tourist"},
                                  {"pos", {random() % 4096, random() % 4096, 0.0}}};
            ordered_json& values = guest["guest"]["desires"] = ordered_json::array();
            for (int i = 0; i < 26; ++i) {
                values.push_back(static_cast<double>(random() % 4000) / 8.0);
            }
            objects.push_back(std::move(guest));
            if (id % 1000 == 999) {
                document["objects"] = objects;
                text = document.dump();
            }
        }
        return text;
    }();
    return text;
}

// An input stream over text in memory, without a copy.
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(const std::string& text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

void BM_SlotSummary(benchmark::State& state) {
    const std::string& text = LargeDocument();
    for (auto _ : state) {
        TextBuffer buffer(text);
        std::istream stream(&buffer);
        tdm::save::SaveSlotSummary summary;
        if (!tdm::save::ReadSaveSlotSummary(stream, summary)) {
            state.SkipWithError("no summary");
            break;
        }
        benchmark::DoNotOptimize(summary);
    }
    state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SlotSummary)->Unit(benchmark::kMicrosecond);

// The yardstick of the summary: one parse of the whole document.
void BM_SlotDocumentParseReference(benchmark::State& state) {
    const std::string& text = LargeDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(json::parse(text));
    }
}
BENCHMARK(BM_SlotDocumentParseReference)->Unit(benchmark::kMicrosecond);

// The three targets, each measured beside its yardstick in the same run.
void BM_MapSectionWriteVsReference(benchmark::State& state) {
    const tdm::object::Grid& grid = Island();
    const ordered_json written = WrittenSection();
    CompareWithReference(
        state,
        [&] {
            ordered_json section;
            std::string error;
            benchmark::DoNotOptimize(tdm::object::WriteMapSection(grid, section, error));
            return section;
        },
        [&] { return written.dump(); }, 2.0, "write within 2x of ordered_json::dump");
}
BENCHMARK(BM_MapSectionWriteVsReference)->Unit(benchmark::kMicrosecond);

void BM_MapSectionReadVsReference(benchmark::State& state) {
    const std::string text = WrittenSection().dump();
    const json section = json::parse(text);
    tdm::object::Grid& grid = Island();
    CompareWithReference(
        state,
        [&] {
            std::string error;
            return tdm::object::ReadMapSection(section, grid, error);
        },
        [&] { return json::parse(text); }, 1.0, "read within 1x of json::parse");
}
BENCHMARK(BM_MapSectionReadVsReference)->Unit(benchmark::kMicrosecond);

void BM_SlotSummaryVsReference(benchmark::State& state) {
    const std::string& text = LargeDocument();
    bool found = true;
    CompareWithReference(
        state,
        [&] {
            TextBuffer buffer(text);
            std::istream stream(&buffer);
            tdm::save::SaveSlotSummary summary;
            found = tdm::save::ReadSaveSlotSummary(stream, summary) && found;
            return summary;
        },
        [&] { return json::parse(text); }, 0.01,
        "summary under 1% of parsing the whole document");
    if (!found) state.SkipWithError("no summary");
    state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SlotSummaryVsReference)->Unit(benchmark::kMicrosecond);

}  // namespace

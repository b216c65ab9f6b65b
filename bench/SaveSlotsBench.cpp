// Scanning the save folder: 100 slot documents of 4 MB each, listed through
// their headers alone, beside reading the first 4 KiB of each file. The scan
// stops parsing where a header ends, so it should stay within 2x of the bare
// reads whatever the size of the worlds behind the headers.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "CompareWithReference.h"
#include "savegame/SaveSlotList.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 100;
constexpr std::size_t kDocumentBytes = 4u << 20;

// A save folder below the temp directory, written once per process.
class SlotFolder {
public:
    SlotFolder() : root_(fs::temp_directory_path() / "tdm-save-slots-bench") {
        const fs::path folder = root_ / "savegames";
        fs::create_directories(folder);
        std::string world(kDocumentBytes, ' ');
        for (std::size_t i = 0; i + 16 < world.size(); i += 16) {
            world.replace(i, 15, "[1, 2, 3, 4.5],");
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            const fs::path path = folder / ("save" + std::to_string(slot) + ".tdm.save");
            if (fs::exists(path) && fs::file_size(path) > kDocumentBytes) {
                continue;
            }
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file
                << R"({"format": "tdm.save", "version": 2, "header": {"saved_at": )" << 1700000000 + slot
                << R"(, "scenario": "s1", "sandbox": false, "title": "MAINSS_S1_TITLE", "title_text": "Bay", )"
                << R"("day": 3, "day_time": 9.5, "cash": 1200.5, "guests": 40, "packs": [{"id": "base"}]}, )"
                << R"("world": {"cells": [)" << world << "0]}}";
        }
        tdm::save::SetSaveRoot(root_);
    }
    const fs::path& Folder() const { return root_; }

private:
    fs::path root_;
};

const SlotFolder& Folder() {
    static const SlotFolder folder;
    return folder;
}

// The reference: the first 4 KiB of every slot file, read in name order.
std::size_t ReadFileHeads() {
    std::size_t total = 0;
    std::array<char, 4096> buffer{};
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder().Folder() / "savegames")) {
        std::ifstream file(entry.path(), std::ios::binary);
        file.read(buffer.data(), buffer.size());
        total += static_cast<std::size_t>(file.gcount());
    }
    return total;
}

void BM_ScanSaveSlots(benchmark::State& state) {
    Folder();
    CompareWithReference(
        state,
        [] {
            tdm::savegame::SaveSlotList slots = tdm::savegame::ScanSaveSlotFiles();
            tdm::savegame::SortSlotsByTime(slots);
            if (slots.size() != kSlots) {
                std::abort();
            }
            return slots;
        },
        [] { return ReadFileHeads(); }, 2.0, "within 2x of reading each file's first 4 KiB");
}
BENCHMARK(BM_ScanSaveSlots)->Unit(benchmark::kMillisecond);

}  // namespace

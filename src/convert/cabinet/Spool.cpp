/*
 * Keeps named scratch streams in one of two ways, as a file per entry or as a byte vector per
 * entry. In both, a map from name to storage decides which entries exist: Create registers a name,
 * Append and Read fail for a name that is not in the map, and Remove takes it out. Appends go to
 * the end while reads may start at any offset, so the file version repositions its one stream per
 * entry on every call.
 */
#include "convert/cabinet/Spool.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace tdm::convert {

namespace {

class DirectorySpool final : public Spool {
public:
    explicit DirectorySpool(std::filesystem::path directory)
        : directory_(std::move(directory)), prefix_("spool-" + std::to_string(std::random_device()()) + "-") {}

    ~DirectorySpool() override {
        for (auto& [name, stream] : entries_) {
            // Close comes first because Windows normally refuses to delete a file that is still
            // open. The error_code overload keeps a failed remove from throwing out of the
            // destructor.
            stream.close();
            std::error_code ignored;
            std::filesystem::remove(FilePath(name), ignored);
        }
    }

    bool Create(std::string_view name) override {
        // Dropping an old entry first makes try_emplace insert a fresh, closed stream; open fails
        // on a stream that is already open.
        Remove(name);
        std::error_code ignored;
        // A failure here needs no check of its own, because the open below then fails and good()
        // reports it.
        std::filesystem::create_directories(directory_, ignored);
        auto [entry, inserted] = entries_.try_emplace(std::string(name));
        entry->second.open(FilePath(entry->first),
                           std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
        return entry->second.good();
    }

    bool Append(std::string_view name, std::span<const std::uint8_t> bytes) override {
        const auto entry = entries_.find(name);
        if (entry == entries_.end()) {
            return false;
        }
        std::fstream& stream = entry->second;
        // Reading and writing share one position in a file stream and Read moves it, so each
        // append seeks back to the end.
        stream.seekp(0, std::ios::end);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return !stream.fail() && !stream.bad();
    }

    bool Read(std::string_view name, std::uint64_t offset, std::span<std::uint8_t> bytes) override {
        const auto entry = entries_.find(name);
        if (entry == entries_.end()) {
            return false;
        }
        std::fstream& stream = entry->second;
        // Seeks and reads do nothing while failbit is set. Clearing here and again after the read
        // keeps one short read from failing later calls.
        stream.clear();
        stream.seekg(static_cast<std::streamoff>(offset));
        stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::streamsize got = stream.gcount();
        stream.clear();
        if (static_cast<std::uint64_t>(got) != bytes.size()) {
            return false;
        }
        // Reading zero bytes matches an empty span at any offset, so the offset is checked
        // separately. With 10 bytes stored, offset 10 succeeds and 11 fails, as in MemorySpool.
        return !bytes.empty() || EndAtLeast(stream, offset);
    }

    void Remove(std::string_view name) override {
        const auto entry = entries_.find(name);
        if (entry == entries_.end()) {
            return;
        }
        entry->second.close();
        std::error_code ignored;
        std::filesystem::remove(FilePath(entry->first), ignored);
        // The erase comes last because FilePath above still needs the entry's key.
        entries_.erase(entry);
    }

private:
    std::filesystem::path FilePath(const std::string& name) const { return directory_ / (prefix_ + name); }

    // An empty read succeeds only at or before the end of the entry.
    static bool EndAtLeast(std::fstream& stream, std::uint64_t offset) {
        stream.seekg(0, std::ios::end);
        const std::streamoff end = stream.tellg();
        stream.clear();
        return end >= 0 && static_cast<std::uint64_t>(end) >= offset;
    }

    const std::filesystem::path directory_;
    const std::string prefix_;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::fstream, std::less<>> entries_;
};

class MemorySpool final : public Spool {
public:
    bool Create(std::string_view name) override {
        entries_[std::string(name)].clear();
        return true;
    }

    bool Append(std::string_view name, std::span<const std::uint8_t> bytes) override {
        const auto entry = entries_.find(name);
        if (entry == entries_.end()) {
            return false;
        }
        entry->second.insert(entry->second.end(), bytes.begin(), bytes.end());
        return true;
    }

    bool Read(std::string_view name, std::uint64_t offset, std::span<std::uint8_t> bytes) override {
        const auto entry = entries_.find(name);
        if (entry == entries_.end()) {
            return false;
        }
        const std::vector<std::uint8_t>& stored = entry->second;
        // Testing the offset first keeps the subtraction from wrapping. With 10 bytes stored,
        // offset 8 and a span of 3, only 2 bytes remain and the read fails.
        if (offset > stored.size() || stored.size() - offset < bytes.size()) {
            return false;
        }
        std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
        return true;
    }

    void Remove(std::string_view name) override {
        const auto entry = entries_.find(name);
        if (entry != entries_.end()) {
            entries_.erase(entry);
        }
    }

    bool HoldsInMemory(std::string_view name) override { return entries_.find(name) != entries_.end(); }

private:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> entries_;
};

}  // namespace

bool Spool::HoldsInMemory(std::string_view) {
    return false;
}

std::unique_ptr<Spool> OpenDirectorySpool(const std::filesystem::path& directory) {
    return std::make_unique<DirectorySpool>(directory);
}

std::unique_ptr<Spool> OpenMemorySpool() {
    return std::make_unique<MemorySpool>();
}

}  // namespace tdm::convert

/*
 * Lists the WAV files of the search folders once, then lends out their bytes on demand by
 * reference count. InitSampleBackend has to run first, because the SampleBank constructor loads
 * from the folders it stores, and with none it finds no entries and takes the fatal path. The set
 * of entries is fixed after that load; only their images, counts and idle times change. Acquire
 * reads an image and counts a user, Release gives it back, and Update, called with the elapsed
 * time, frees what has stayed unused.
 */
#include "audio/SampleBank.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>

#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"

namespace tdm::audio {

namespace {

// Unreferenced images older than this are dropped.
constexpr float kIdleLimitSeconds = 5.0f;

std::filesystem::path g_packSounds;
std::vector<std::filesystem::path> g_searchFolders;

// Changes only a to z, whatever the locale; other bytes stay, so accented letters in a name must
// match exactly.
std::string AsciiUpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool IsDirectory(const std::filesystem::path& folder) {
    // The error_code form makes a missing or unreadable folder answer false instead of throwing.
    std::error_code error;
    return std::filesystem::status(folder, error).type() == std::filesystem::file_type::directory;
}

}  // namespace

struct SampleEntry {
    std::string key;  // the file name, ASCII upper-cased
    std::filesystem::path path;
    // The size found at listing time; Acquire reads exactly this many bytes.
    std::uint32_t size = 0;
    std::vector<std::uint8_t> data;  // empty until acquired and after it is dropped
    // Seconds without a user, counted only while the image is held.
    float idle = 0.0f;
    std::int32_t references = 0;
};

// Holds the entries and a map from each upper-cased key to a position in them. The vector does not
// change size after Load, so an entry pointer from Find stays good.
class SampleBankImpl {
public:
    // Lists the folders in order; a name already taken by an earlier file
    // is skipped, so the first folder wins. False, with the bank empty, when
    // a folder cannot be listed, a file's size is unreadable or 0, or nothing
    // was found.
    bool Load(const std::vector<std::filesystem::path>& folders) {
        Clear();
        for (const std::filesystem::path& folder : folders) {
            // A missing overlay folder is normal.
            if (IsDirectory(folder) && !LoadFolder(folder)) {
                Clear();
                return false;
            }
        }
        if (entries.empty()) {
            return false;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const SampleEntry& a, const SampleEntry& b) { return a.key < b.key; });
        // Sorting has moved the entries, so the positions noted while listing are stale. If
        // ZAP.WAV was listed at 0 and ANT.WAV at 1, they are now at 1 and 0.
        index.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            index.emplace(entries[i].key, i);
        }
        return true;
    }

    SampleEntry* Find(std::string_view key) {
        const auto found = index.find(AsciiUpperText(key));
        return found == index.end() ? nullptr : &entries[found->second];
    }

    std::vector<SampleEntry> entries;
    std::unordered_map<std::string, std::size_t> index;

private:
    void Clear() {
        entries.clear();
        index.clear();
    }

    // False on an enumeration error or a file without a usable size.
    bool LoadFolder(const std::filesystem::path& folder) {
        std::error_code error;
        std::filesystem::directory_iterator it(folder, error);
        if (error) {
            return false;
        }
        for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (error) {
                return false;
            }
            // A separate error code: an entry whose kind cannot be told is skipped and does not
            // fail the whole folder.
            std::error_code kind_error;
            if (!it->is_regular_file(kind_error) ||
                AsciiUpperText(it->path().extension().string()) != ".WAV") {
                continue;
            }
            std::string key = AsciiUpperText(it->path().filename().string());
            // The upper-cased name also catches two files of one folder that differ only in case;
            // the one listed first is kept.
            if (index.contains(key)) {
                continue;
            }
            std::error_code size_error;
            const std::uintmax_t size = it->file_size(size_error);
            // The size is kept in 32 bits, so a file of exactly 4294967296 bytes becomes 0 and is
            // refused like an empty one.
            if (size_error || static_cast<std::uint32_t>(size) == 0) {
                return false;
            }
            // The key is copied here and moved away on the next line, and entries.size() is the
            // position the new entry is about to take; the order of these two lines matters.
            index.emplace(key, entries.size());
            entries.push_back(SampleEntry{std::move(key), it->path(), static_cast<std::uint32_t>(size), {}, 0.0f, 0});
        }
        // A failed increment turns the iterator into the end iterator, so the loop ends without
        // another pass and the error shows up only here.
        if (error) {
            return false;
        }
        // The index is rebuilt once the entries are sorted.
        return true;
    }
};

void InitSampleBackend(const std::filesystem::path& game_directory) {
    const std::filesystem::path pack_root = game_directory / foundation::ActivePackRoot();
    g_packSounds = pack_root / "sounds";
    // The overlay comes first because Load keeps the first file of a name.
    g_searchFolders = {foundation::ModOverlayRoot(pack_root) / "sounds", g_packSounds};
    foundation::LogPrint("samples: backend SDL3 WAV / pack bank");
    foundation::LogPrint("samples: 3D backend SDL3 stereo spatializer");
}

const std::filesystem::path& PackSoundsFolder() { return g_packSounds; }

const std::vector<std::filesystem::path>& SampleSearchFolders() { return g_searchFolders; }

SampleBank::SampleBank() : impl_(std::make_unique<SampleBankImpl>()) {
    if (!impl_->Load(g_searchFolders)) {
        foundation::FatalError("samples: cannot read the converted .wav files in %s", g_packSounds.string().c_str());
    }
    RefreshCounters();
}

// Defined here, where SampleBankImpl is complete, as unique_ptr needs the full type to delete it.
SampleBank::~SampleBank() = default;

const std::uint8_t* SampleBank::Acquire(std::string_view key, std::uint32_t& size) {
    size = 0;
    SampleEntry* entry = impl_->Find(key);
    if (entry == nullptr) {
        return nullptr;
    }
    // Empty data marks an image that is not held; sizes of 0 were refused at load, so a held image
    // is never empty.
    if (entry->data.empty()) {
        std::ifstream file(entry->path, std::ios::binary);
        entry->data.assign(entry->size, 0);
        file.read(reinterpret_cast<char*>(entry->data.data()), static_cast<std::streamsize>(entry->size));
        // A file that has become shorter since the listing fails here too. The swap frees the
        // memory, which clear() need not do, and leaves the entry ready for another try.
        if (!file) {
            std::vector<std::uint8_t>().swap(entry->data);
            RefreshCounters();
            return nullptr;
        }
    }
    ++entry->references;
    size = entry->size;
    RefreshCounters();
    return entry->data.data();
}

void SampleBank::Release(std::string_view key) {
    SampleEntry* entry = impl_->Find(key);
    if (entry == nullptr) {
        return;
    }
    // The old count is compared, so this is true only when the last user leaves. The image stays
    // in memory for Update to age, and a new Acquire before then needs no disk read.
    if (entry->references-- == 1) {
        entry->idle = 0.0f;
    }
}

bool SampleBank::Contains(std::string_view key) const { return impl_->Find(key) != nullptr; }

void SampleBank::Update(float seconds) {
    for (SampleEntry& entry : impl_->entries) {
        if (entry.data.empty() || entry.references != 0) {
            continue;
        }
        entry.idle += seconds;
        // The limit itself is still allowed: with steps of 0.5 seconds the tenth call reaches 5.0
        // and keeps the image, and the eleventh drops it. Pointers lent out earlier are dead from
        // then on.
        if (entry.idle > kIdleLimitSeconds) {
            std::vector<std::uint8_t>().swap(entry.data);
        }
    }
    RefreshCounters();
}

bool SampleBank::Query(std::string_view key, std::int32_t& references, std::uint32_t& size) const {
    const std::string upper = AsciiUpperText(key);
    for (const SampleEntry& entry : impl_->entries) {
        if (entry.key == upper) {
            references = entry.references;
            size = entry.size;
            return true;
        }
    }
    // Both outputs are left as they were when the key is unknown.
    return false;
}

void SampleBank::RefreshCounters() {
    entryCount_ = static_cast<std::int32_t>(impl_->entries.size());
    std::uint32_t bytes = 0;
    for (const SampleEntry& entry : impl_->entries) {
        // Adds up the images in memory, not the file sizes; an entry without an image adds 0.
        bytes += static_cast<std::uint32_t>(entry.data.size());
    }
    cachedBytes_ = bytes;
}

}  // namespace tdm::audio

/*
 * Serves an installation's paths from a parsed cabinet: sorted maps lead from a path to a position
 * in the cabinet's file list, and the bytes come from a memory cache or the spool, depending on
 * the expanded size. OpenCdSource finds and parses the header, takes the data group's name from a
 * marker file, and fills the maps before handing the view out; cabinet files go in before the
 * executable, which yields to them. From then on the maps are only read, while the const Read
 * changes the cache and the spool record under one mutex.
 */
#include "convert/cabinet/CdSource.h"

#include <algorithm>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "convert/cabinet/Cabinet.h"
#include "convert/cabinet/Spool.h"
#include "foundation/SafeRelativePath.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kHeaderName = "data1.hdr";
// Used twice: found as a plain file it marks an installed game, and inside the cabinet its group
// names the data group.
constexpr std::string_view kDataGroupFile = "Data/Sprites/LDSprite.hdr";
constexpr std::string_view kExecutable = "Lidoria.exe";

class CdSource final : public ByteSource {
public:
    CdSource(const ByteSource& cd, Spool& spool, Cabinet cabinet, std::string header_path, CdSourceOptions options)
        : cd_(cd), spool_(spool), cabinet_(std::move(cabinet)), header_path_(std::move(header_path)),
          options_(options) {
        // The root exists from the start, so listing "" gives an empty list, not a missing
        // directory, even when nothing is added.
        directories_.try_emplace(std::string());
    }

    // Removes just the entries this view extracted completely itself; the spool must therefore
    // still exist here.
    ~CdSource() override {
        if (!options_.keep_spooled) {
            for (const std::uint32_t index : spooled_) {
                spool_.Remove(SpoolEntryName(index));
            }
        }
    }

    // Shows every file of the data group that is stored in the cabinet, in
    // file-list order; the first file of a path wins. A path that is absolute
    // or has an empty, "." or ".." component comes only from damage and is left
    // out, so listings never name such components and no path of the view
    // leads outside the installation.
    void AddDataGroup(const std::string& group) {
        const std::vector<CabinetFile>& files = cabinet_.Files();
        for (std::size_t position = 0; position < files.size(); ++position) {
            const CabinetFile& file = files[position];
            if (file.group != group || !IsStoredInCabinet(file) || !foundation::IsSafeRelativePath(file.path)) {
                continue;
            }
            AddToView(file.path);
            // Stores the position in Files(), not file.index: unused entries are left out of that
            // list, so if entry 0 is unused, the file with index 1 sits at position 0.
            files_.try_emplace(file.path, position);
        }
    }

    // The executable beside the cabinet, unless the cabinet maps its path.
    void AddOutsideFile(const std::string& path) {
        if (files_.contains(path)) {
            return;
        }
        AddToView(path);
        outside_.insert(path);
    }

    std::optional<std::vector<Entry>> List(std::string_view path) const override {
        const auto directory = directories_.find(path);
        // A file's path has no list of its own, so it gives the same empty answer as an unknown
        // path.
        if (directory == directories_.end()) {
            return std::nullopt;
        }
        return directory->second;
    }

    std::optional<std::uint64_t> Stat(std::string_view path) const override {
        if (outside_.contains(path)) {
            return cd_.Stat(path);
        }
        const auto file = files_.find(path);
        if (file == files_.end()) {
            return std::nullopt;
        }
        return cabinet_.Files()[file->second].expanded_size;
    }

    std::optional<std::uint64_t> Check(std::string_view path, std::string& reason) const override {
        if (outside_.contains(path)) {
            return cd_.Check(path, reason);
        }
        // Answers from the file table without extracting anything, so damaged cabinet bytes show
        // up only in Read. A path missing from the view gives no size and an empty reason.
        reason.clear();
        return Stat(path);
    }

    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
        if (outside_.contains(path)) {
            return cd_.Read(path, offset, bytes);
        }
        const auto mapped = files_.find(path);
        if (mapped == files_.end()) {
            return false;
        }
        const CabinetFile& file = cabinet_.Files()[mapped->second];
        // The first test keeps the subtraction from wrapping, and no sum of offset and length is
        // formed that could overflow. With 100 bytes, a read of 20 at offset 90 fails because 10
        // is less than 20; an empty read at offset 100 passes.
        if (offset > file.expanded_size || file.expanded_size - offset < bytes.size()) {
            return false;
        }
        // Held through extraction and copying: a second reader of the same file waits and then
        // finds it ready, and no other read can evict the cached bytes while they are being
        // copied.
        std::lock_guard lock(mutex_);
        // A file of exactly the limit still goes to memory, matching ExtractToMemory, which
        // refuses only sizes above it.
        if (file.expanded_size > options_.memory_limit) {
            return Spooled(file) && spool_.Read(SpoolEntryName(file.index), offset, bytes);
        }
        const std::vector<std::uint8_t>* cached = Cached(file);
        if (cached == nullptr) {
            return false;
        }
        // The range was checked against expanded_size, which is also the cached length, since
        // extraction fails on any other length.
        std::copy_n(cached->begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
        return true;
    }

    std::string NativePath(std::string_view path) const override {
        if (path.empty() || outside_.contains(path)) {
            return cd_.NativePath(path);
        }
        // Names a place inside the cabinet, as in "<native path of the header>: Data/a.txt". The
        // path is not looked up, so an unknown one gets the same form.
        return cd_.NativePath(header_path_) + ": " + std::string(path);
    }

private:
    struct CacheElement {
        std::uint32_t index;
        std::vector<std::uint8_t> bytes;
    };

    // Each component of a/b/c joins the list of the directory before it once;
    // every component but the last is a directory.
    void AddToView(std::string_view path) {
        // For "Data/Sprites/a.spr", the root's list gains the directory "Data", the list of "Data"
        // gains the directory "Sprites", and the list of "Data/Sprites" gains the file "a.spr".
        // Indexing the map creates a directory's list when it is first reached.
        std::string directory;
        for (std::size_t start = 0;;) {
            const std::size_t slash = path.find('/', start);
            const bool last = slash == std::string_view::npos;
            const std::string name(path.substr(start, last ? std::string_view::npos : slash - start));
            std::vector<Entry>& entries = directories_[directory];
            const bool listed = std::any_of(entries.begin(), entries.end(),
                                            [&name](const Entry& entry) { return entry.name == name; });
            if (!listed) {
                entries.push_back(Entry{name, !last});
            }
            if (last) {
                return;
            }
            directory = directory.empty() ? name : directory + "/" + name;
            start = slash + 1;
        }
    }

    // Called under the mutex. The file's bytes complete in the spool,
    // extracting them on the first call.
    bool Spooled(const CabinetFile& file) const {
        if (spooled_.contains(file.index)) {
            return true;
        }
        const std::string entry = SpoolEntryName(file.index);
        // An entry accepted here is not recorded in spooled_, so the destructor leaves it in the
        // spool.
        if (spool_.HoldsInMemory(entry)) {
            return true;
        }
        if (!spool_.Create(entry)) {
            spool_.Remove(entry);
            return false;
        }
        std::string ignored;
        const bool extracted = cabinet_.Extract(
            file, [this, &entry](std::span<const std::uint8_t> piece) { return spool_.Append(entry, piece); },
            ignored);
        if (!extracted) {
            spool_.Remove(entry);
            return false;
        }
        // Recorded only after the size and MD5 checks have passed, so a partly written entry never
        // counts as complete.
        spooled_.insert(file.index);
        return true;
    }

    // Called under the mutex. The file's bytes from the memory cache, extracting
    // them when they are not there; null when the extraction fails.
    const std::vector<std::uint8_t>* Cached(const CabinetFile& file) const {
        const auto hit = std::find_if(cache_.begin(), cache_.end(),
                                      [&file](const CacheElement& element) { return element.index == file.index; });
        if (hit != cache_.end()) {
            // Splicing relinks the element at the front without copying its bytes.
            cache_.splice(cache_.begin(), cache_, hit);
            return &cache_.front().bytes;
        }
        std::vector<std::uint8_t> bytes;
        std::string ignored;
        if (!cabinet_.ExtractToMemory(file, bytes, ignored, options_.memory_limit)) {
            return nullptr;
        }
        cache_bytes_ += bytes.size();
        cache_.push_front(CacheElement{file.index, std::move(bytes)});
        // The new file is counted first, then the oldest go. With a limit of 100, a cached 60 and
        // a new 50 make 110, so the 60 is dropped. Keeping at least one element protects the file
        // whose bytes are returned. Until eviction, old and new contents together can reach twice
        // the limit.
        while (cache_.size() > 1 && cache_bytes_ > options_.memory_limit) {
            cache_bytes_ -= cache_.back().bytes.size();
            cache_.pop_back();
        }
        return &cache_.front().bytes;
    }

    const ByteSource& cd_;
    Spool& spool_;
    const Cabinet cabinet_;
    const std::string header_path_;
    const CdSourceOptions options_;
    std::map<std::string, std::size_t, std::less<>> files_;  // cabinet path -> position in the file list
    std::set<std::string, std::less<>> outside_;
    std::map<std::string, std::vector<Entry>, std::less<>> directories_;

    // Guards the three members below and this view's reading and filling of the spool; they are
    // mutable because Read is const.
    mutable std::mutex mutex_;
    mutable std::list<CacheElement> cache_;  // most recently used first
    mutable std::uint64_t cache_bytes_ = 0;
    mutable std::set<std::uint32_t> spooled_;
};

}  // namespace

bool IsCdRoot(const ByteSource& source) {
    return !ResolveInstallPath(source, kDataGroupFile) && ResolveInstallPath(source, kHeaderName).has_value();
}

std::string SpoolEntryName(std::uint32_t index) {
    return "cabinet-" + std::to_string(index);
}

std::unique_ptr<ByteSource> OpenCdSource(const ByteSource& cd, Spool& spool, std::string& error,
                                         CdSourceOptions options) {
    const auto header_path = ResolveInstallPath(cd, kHeaderName);
    if (!header_path) {
        error = std::string(kHeaderName) + " not found under " + cd.NativePath("");
        return nullptr;
    }
    std::optional<Cabinet> cabinet = OpenCabinet(cd, *header_path, error);
    if (!cabinet) {
        return nullptr;
    }
    const CabinetFile* marker = cabinet->Find(kDataGroupFile, error);
    // Also reached when two entries match the marker's path, as the data group would then be
    // ambiguous.
    if (marker == nullptr) {
        return nullptr;
    }
    // Copied because marker points into the cabinet, which is moved into the view next.
    const std::string data_group = marker->group;
    auto source = std::make_unique<CdSource>(cd, spool, std::move(*cabinet), *header_path, options);
    source->AddDataGroup(data_group);
    // A CD without the executable still opens; the view then simply lacks that file.
    if (const auto executable = ResolveInstallPath(cd, kExecutable)) {
        source->AddOutsideFile(*executable);
    }
    return source;
}

}  // namespace tdm::convert

#include "convert/source/DirectorySource.h"

#include <mutex>
#include <system_error>

#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"
#include "os/ReadOnlyFile.h"

namespace tdm::convert {

namespace {

// Whether an installation path may be joined to the root: the empty path (the
// root itself), or a safe relative path, which may end in a single "/", as in
// "Data/Maps/".
bool IsInsideRoot(std::string_view path) {
    if (path.empty()) {
        return true;
    }
    if (path.back() == '/') {
        path.remove_suffix(1);
    }
    return foundation::IsSafeRelativePath(path);
}

class DirectorySource final : public ByteSource {
public:
    explicit DirectorySource(std::filesystem::path root) : root_(std::move(root)) {}

    std::optional<std::vector<Entry>> List(std::string_view path) const override {
        if (!IsInsideRoot(path)) {
            return std::nullopt;
        }
        std::optional<std::vector<foundation::DirEntry>> entries = foundation::ListDirectoryChecked(Map(path));
        if (!entries) {
            return std::nullopt;
        }
        std::vector<Entry> listing;
        listing.reserve(entries->size());
        for (foundation::DirEntry& entry : *entries) {
            listing.push_back(Entry{std::move(entry.name), entry.is_directory});
        }
        return listing;
    }

    std::optional<std::uint64_t> Stat(std::string_view path) const override {
        if (!IsInsideRoot(path)) {
            return std::nullopt;
        }
        std::error_code ec;
        const std::filesystem::path mapped = Map(path);
        if (!std::filesystem::is_regular_file(std::filesystem::status(mapped, ec)) || ec) {
            return std::nullopt;
        }
        const std::uintmax_t size = std::filesystem::file_size(mapped, ec);
        if (ec) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(size);
    }

    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
        if (!IsInsideRoot(path)) {
            return false;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        std::string ignored;
        return OpenCached(path, ignored) && file_->ReadAt(offset, bytes);
    }

    std::optional<std::uint64_t> Check(std::string_view path, std::string& reason) const override {
        reason.clear();
        if (!IsInsideRoot(path)) {
            return std::nullopt;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (!OpenCached(path, reason)) {
            return std::nullopt;
        }
        return file_->Size();
    }

    std::string NativePath(std::string_view path) const override { return Map(path).string(); }

private:
    std::filesystem::path Map(std::string_view path) const {
        return path.empty() ? root_ : root_ / std::filesystem::path(std::string(path));
    }

    // Called under the mutex: the file at `path` open in file_, reusing it
    // when it is the one read last. It is opened without blocking and only
    // when it is a regular file, so a FIFO or a device never stalls a read;
    // a failed open leaves nothing cached.
    bool OpenCached(std::string_view path, std::string& reason) const {
        if (file_ && cached_path_ == path) {
            return true;
        }
        file_.reset();
        cached_path_.clear();
        file_ = os::ReadOnlyFile::Open(Map(path), reason);
        if (!file_) {
            return false;
        }
        cached_path_ = path;
        return true;
    }

    const std::filesystem::path root_;
    mutable std::mutex mutex_;
    mutable std::optional<os::ReadOnlyFile> file_;
    mutable std::string cached_path_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenDirectorySource(const std::filesystem::path& root) {
    return std::make_unique<DirectorySource>(root);
}

}  // namespace tdm::convert

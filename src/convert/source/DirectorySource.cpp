#include "convert/source/DirectorySource.h"

#include <fstream>
#include <mutex>
#include <system_error>

#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"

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
        if (!stream_.is_open() || cached_path_ != path) {
            if (stream_.is_open()) {
                stream_.close();
            }
            stream_.clear();
            cached_path_.clear();
            stream_.open(Map(path), std::ios::binary);
            if (!stream_.is_open()) {
                stream_.clear();
                return false;
            }
            cached_path_ = path;
        }
        stream_.clear();
        stream_.seekg(static_cast<std::streamoff>(offset));
        if (!stream_) {
            return false;
        }
        stream_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const auto got = static_cast<std::uint64_t>(stream_.gcount());
        if (got != bytes.size()) {
            return false;
        }
        // An empty span seeks without reading: past the end is a failure too.
        if (bytes.empty()) {
            const std::optional<std::uint64_t> size = Stat(path);
            return size && offset <= *size;
        }
        return true;
    }

    std::string NativePath(std::string_view path) const override { return Map(path).string(); }

private:
    std::filesystem::path Map(std::string_view path) const {
        return path.empty() ? root_ : root_ / std::filesystem::path(std::string(path));
    }

    const std::filesystem::path root_;
    mutable std::mutex mutex_;
    mutable std::ifstream stream_;
    mutable std::string cached_path_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenDirectorySource(const std::filesystem::path& root) {
    return std::make_unique<DirectorySource>(root);
}

}  // namespace tdm::convert

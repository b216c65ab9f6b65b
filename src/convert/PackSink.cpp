/*
 * Stores and reads pack files below one root directory, and supplies the base behaviour for sinks
 * that do not override it. A store first passes Admit, which checks the path and its letter case
 * against earlier ones, then Map turns it into a native path. Reads and removals check only that
 * the path is a safe relative one. Paths that callers see use "/", and failures come back as false
 * or an empty value, with a message where the method takes one.
 */
#include "convert/PackSink.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "foundation/AsciiCase.h"
#include "foundation/FileRead.h"
#include "foundation/FileReplace.h"
#include "foundation/SafeRelativePath.h"
#include "os/ReadOnlyFile.h"

namespace tdm::convert {

namespace {

// Bounds the buffer of one ReadPieces call, whatever the size of the file.
constexpr std::size_t kPieceSize = 65536;

class DirectorySink final : public PackSink {
public:
    explicit DirectorySink(std::filesystem::path root) : root_(std::move(root)) {}

    // Opening truncates the target, so its old content is gone even when the write then fails. Use
    // ReplaceFile where the old content matters.
    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override {
        if (!Admit(path, error)) {
            return false;
        }
        const std::filesystem::path target = Map(path);
        std::error_code ec;
        // The result is not looked at: if the folder could not be made, opening the file fails and
        // the check below reports it.
        std::filesystem::create_directories(target.parent_path(), ec);
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        if (file.is_open()) {
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Closed before the check, because buffered bytes may only fail when they are flushed.
            file.close();
        }
        if (!file) {
            error = NativePath(path) + ": cannot write";
            return false;
        }
        return true;
    }

    bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override {
        if (!Admit(path, error)) {
            return false;
        }
        const std::filesystem::path target = Map(path);
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        // The one message of a failed store, whatever the cause.
        std::string reason;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The old content is replaced through a helper instead of being truncated in place as in
        // WriteFile.
        if (!foundation::ReplaceFileContents(target, text, reason)) {
            error = NativePath(path) + ": cannot write";
            return false;
        }
        return true;
    }

    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override {
        if (!foundation::IsSafeRelativePath(path)) {
            return std::nullopt;
        }
        const std::filesystem::path source = Map(path);
        std::error_code ec;
        // Follows links, so a link to a regular file can be read. Directories, devices and missing
        // files give no value.
        if (!std::filesystem::is_regular_file(std::filesystem::status(source, ec)) || ec) {
            return std::nullopt;
        }
        return foundation::ReadBinaryFile(source);
    }

    // Touches no member but the constant root_, so several threads can read through one sink
    // without taking the lock.
    bool ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error) override {
        std::string reason;
        // An unsafe path is not opened and leaves `reason` empty, so it is reported as "cannot
        // read".
        const std::optional<os::ReadOnlyFile> file =
            foundation::IsSafeRelativePath(path) ? os::ReadOnlyFile::Open(Map(path), reason) : std::nullopt;
        if (!file) {
            error = std::string(path) + (reason == "not a regular file" ? ": not a regular file" : ": cannot read");
            return false;
        }
        std::vector<std::uint8_t> piece(kPieceSize);
        for (std::uint64_t offset = 0; offset < file->Size(); offset += piece.size()) {
            // A file of 150000 bytes comes in pieces of 65536, 65536 and 18928. The offset then
            // advances by the size just read and meets the file size exactly. An empty file gives
            // no piece and still succeeds.
            piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, file->Size() - offset)));
            if (!file->ReadAt(offset, piece)) {
                error = std::string(path) + ": cannot read";
                return false;
            }
            // A refusal by the consumer leaves `error` as it was; the caller has to know why it
            // stopped.
            if (!consume(piece)) {
                return false;
            }
        }
        return true;
    }

    bool RemoveFile(std::string_view path) override {
        if (!foundation::IsSafeRelativePath(path)) {
            return false;
        }
        std::error_code ec;
        std::filesystem::remove(Map(path), ec);
        // Removing a file that does not exist sets no error code, so true means that nothing is
        // left at the path.
        return !ec;
    }

    bool ListFiles(std::vector<std::string>& paths, std::string& error) override {
        paths.clear();
        std::error_code ec;
        // A root that does not exist yet is an empty pack, not a failure.
        if (std::filesystem::status(root_, ec).type() == std::filesystem::file_type::not_found) {
            return true;
        }
        std::filesystem::recursive_directory_iterator it(root_, ec);
        if (ec) {
            error = NativePath("") + ": cannot list (" + ec.message() + ")";
            return false;
        }
        // A failed increment sets `ec` and makes the iterator equal to `end`. The loop then stops
        // as if finished, so the check after it is what tells a broken walk from a complete one.
        for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
            std::error_code status_ec;
            const std::filesystem::file_status status = it->status(status_ec);
            // A dangling link is no file; any other unreadable entry could be
            // one, and a manifest without it would be wrong.
            if (status_ec && status.type() != std::filesystem::file_type::not_found) {
                error = it->path().string() + ": cannot list (" + status_ec.message() + ")";
                return false;
            }
            // A FIFO, socket or device is listed too: reading it fails with
            // its own message rather than the pack silently lacking a file.
            if (status.type() == std::filesystem::file_type::directory ||
                status.type() == std::filesystem::file_type::not_found) {
                continue;
            }
            std::string relative = it->path().lexically_relative(root_).generic_string();
            for (char& c : relative) {
                if (c == '\\') {
                    c = '/';
                }
            }
            paths.push_back(std::move(relative));
        }
        if (ec) {
            error = NativePath("") + ": cannot list (" + ec.message() + ")";
            return false;
        }
        return true;
    }

    std::string NativePath(std::string_view path) const override { return Map(path).string(); }

private:
    std::filesystem::path Map(std::string_view path) const {
        // Joining an empty path would add a trailing separator to the root, so the root is
        // returned as it is.
        return path.empty() ? root_ : root_ / std::filesystem::path(std::string(path));
    }

    // Refuses unsafe paths and a spelling that differs only in case from one
    // written before; remembers the spelling of an admitted path.
    bool Admit(std::string_view path, std::string& error) {
        if (!foundation::IsSafeRelativePath(path)) {
            error = std::string(path) + ": not a relative path inside the pack";
            return false;
        }
        // Lookup and insertion happen under one lock, so two threads storing "a.png" and "A.png"
        // cannot both be admitted.
        std::lock_guard<std::mutex> lock(mutex_);
        // After "Maps/A.png", the path "maps/a.png" finds the same key with another spelling and
        // is refused: on a file system that ignores case both would be one file. The same spelling
        // again is admitted, so a file can be rewritten.
        const auto [it, inserted] = written_.try_emplace(foundation::AsciiLowerText(path), path);
        if (!inserted && it->second != path) {
            error = NativePath(path) + ": differs only in letter case from " + it->second + ", written before";
            return false;
        }
        return true;
    }

    const std::filesystem::path root_;
    // Guards written_ alone; the file operations run outside it.
    std::mutex mutex_;
    // Every path written so far by its lower-case form, with its spelling.
    std::unordered_map<std::string, std::string> written_;
};

}  // namespace

std::string PackSink::NativePath(std::string_view path) const {
    return std::string(path);
}

// The fallback holds the whole file in memory and passes it as a single piece, so here even an
// empty file reaches the consumer once.
bool PackSink::ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
    if (!bytes) {
        error = std::string(path) + ": cannot read";
        return false;
    }
    return consume(*bytes);
}

// The fallback is a plain write and keeps the old content on failure only if the sink's WriteFile
// does.
bool PackSink::ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    return WriteFile(path, bytes, error);
}

bool PackSink::Write(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    return WriteFile(path, bytes, error);
}

// Only remembers the root. The disk is first touched by a later call, and stores create the
// folders they need.
std::unique_ptr<PackSink> OpenDirectorySink(const std::filesystem::path& root) {
    return std::make_unique<DirectorySink>(root);
}

}  // namespace tdm::convert

// Files opened for reading without ever waiting on them.
//
// The importer reads files that someone else put in place: a FIFO, a socket
// or a device may stand where a file of the original game or of a pack
// should be. Opening a FIFO for reading waits for a writer, and a device such
// as /dev/zero reads without end. A ReadOnlyFile is opened with O_NONBLOCK, so
// the open itself never waits, and then accepted only when fstat shows a
// regular file; its size is the one fstat saw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tdm::os {

class ReadOnlyFile {
public:
    // Opens `path` for reading, following symbolic links. Empty with `reason`
    // set when it cannot be opened ("cannot open (<system reason>)") or is not
    // a regular file ("not a regular file"; a directory included).
    [[nodiscard]] static std::optional<ReadOnlyFile> Open(const std::filesystem::path& path, std::string& reason);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The size in bytes when the file was opened.
    std::uint64_t Size() const { return size_; }

    // Fills `bytes` from `offset`: true only when all of them were read (a
    // range past the end fails; an empty span succeeds at or before the end
    // of the file as it is now). Retries after signals and short reads. Any
    // thread; reads do not move a shared position.
    [[nodiscard]] bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;

private:
    ReadOnlyFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

// The text the system gives for an error number, as strerror words it.
std::string SystemErrorText(int error_number);

}  // namespace tdm::os

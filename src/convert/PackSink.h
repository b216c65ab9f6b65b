// The writable view of the data pack being built, which every conversion step
// writes through.
//
// Files are addressed by pack paths: UTF-8 byte strings relative to the pack
// root, components separated by "/", no leading "/". The manifest writer
// checks the stricter rule of stored names (lower case, IsValidPackPath) when
// it lists the pack; the sink itself only keeps every path inside the pack.
// Pack paths are often built from outside data (sprite, map and cabinet
// names), so DirectorySink refuses, for writing, reading and removing alike, a
// path that is empty, absolute, holds a NUL byte, or has an empty, "." or ".."
// component ("\" counts as a separator here too).
//
// Within one sink, a write of a path that differs only in letter case from a
// path written earlier through the same sink is an error rather than a silent
// second file (or, on a case-insensitive file system, a silent overwrite).
// Writing the same spelling again replaces the file.
//
// A sink is shared by reference by the steps of one command; DirectorySink may
// be called from several worker threads at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert {

class PackSink {
public:
    virtual ~PackSink() = default;

    // Stores the whole content under the path, creating parent directories and
    // replacing an existing file. On false `error` is replaced by one line; on
    // true it is left alone. A failed write may leave a partial file.
    [[nodiscard]] virtual bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes,
                                         std::string& error) = 0;

    // The whole file; empty optional when there is no readable regular file at
    // the path.
    virtual std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) = 0;

    // Receives the bytes of a file in order, piece by piece; answering false
    // stops the read.
    using PieceConsumer = std::function<bool(std::span<const std::uint8_t>)>;

    // Hands the file's bytes to `consume` in pieces of at most 65,536 bytes,
    // so that memory does not grow with the file's size. On false `error` is
    // replaced by one line: "<path>: not a regular file" for a FIFO, socket
    // or device (never waited on), else "<path>: cannot read" (pack paths),
    // or whatever stopped the consumer left there. The default reads the
    // whole file with ReadFile.
    [[nodiscard]] virtual bool ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error);

    // Removes the file; true when that reported no error (a missing file is no
    // error).
    virtual bool RemoveFile(std::string_view path) = 0;

    // The pack paths of every file below the root at any depth, in no
    // particular order: DirectorySink lists every entry that is not a
    // directory (a FIFO or a device too, which ReadPieces then refuses), so a
    // manifest never leaves out what stands in the pack. False with one line in `error` when the listing could
    // not be completed: a manifest built from a shorter list would describe a
    // pack that is not there. A root that does not exist lists as empty.
    [[nodiscard]] virtual bool ListFiles(std::vector<std::string>& paths, std::string& error) = 0;

    // The text naming the file in messages; the default is the pack path.
    virtual std::string NativePath(std::string_view path) const;

    // Like WriteFile, but the old file is replaced whole or not at all (a
    // temporary file renamed over it), for files a user relies on, such as
    // pack.json. The default forwards to WriteFile.
    [[nodiscard]] virtual bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes,
                                           std::string& error);

    // What every step calls to store one file: WriteFile with the same
    // arguments.
    [[nodiscard]] bool Write(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error);
};

// A new sink over the directory `root`, as given (not made absolute, not
// checked); never fails. The caller owns it.
std::unique_ptr<PackSink> OpenDirectorySink(const std::filesystem::path& root);

}  // namespace tdm::convert

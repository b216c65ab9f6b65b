// The InstallShield cabinet of the original CDs: its header and file table,
// and the extraction of single files out of its data volumes.
//
// A cabinet is a header file, data1.hdr, that describes every file, and data
// volumes named "data<N>.cab" beside it that hold the files' bytes. Only the
// one version written on the original CDs is read (header version 0x0100600C,
// file entries of 87 bytes). OpenCabinet parses the header completely into a
// Cabinet, which is immutable afterwards and may be read from several threads.
//
// Extraction reads a file's stored bytes from its volume through the same
// ByteSource, inflates compressed files chunk by chunk (each chunk a raw deflate
// stream), hands the bytes on in pieces of at most 65,536 bytes, and checks the
// length and the MD5 digest recorded in the file entry at the end. Memory per
// extraction stays bounded by one output buffer and one chunk, whatever the
// size of the file.
//
// Every offset, count and size taken from the header is checked against the
// length of the file it points into before it is used, so a damaged header
// ends in a clear error and never makes the reader allocate more than the
// header's and the volumes' sizes allow.
#pragma once

#include <array>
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

class ByteSource;

// Bits of CabinetFile::flags.
inline constexpr std::uint16_t kCabinetFileSplitOrObfuscated = 0x0003;
inline constexpr std::uint16_t kCabinetFileCompressed = 0x0004;
inline constexpr std::uint16_t kCabinetFileUnused = 0x0008;

// One usable entry of the cabinet's file table.
struct CabinetFile {
    std::string path;   // UTF-8: "<directory>/<name>", or the name alone when the directory's name is empty
    std::string group;  // UTF-8 name of the file group that lists the file; empty when none does
    std::uint32_t index = 0;  // position in the file table
    std::uint16_t flags = 0;
    std::uint16_t volume = 0;  // the N of "data<N>.cab"
    std::uint64_t expanded_size = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t data_offset = 0;
    std::array<std::uint8_t, 16> md5{};
};

// True when the file's bytes lie in a cabinet volume (compressed, or a data
// offset other than 0); the other entries lie next to the cabinet on the CD.
bool IsStoredInCabinet(const CabinetFile& file);

// Receives an extracted file's bytes in order; answering false stops the
// extraction. Called on the extracting thread.
using CabinetConsumer = std::function<bool(std::span<const std::uint8_t>)>;

// A parsed cabinet header. Movable, not copyable; built only by OpenCabinet
// and OpenCabinetFile and not changed afterwards.
class Cabinet {
public:
    Cabinet(Cabinet&&) = default;
    Cabinet& operator=(Cabinet&&) = default;
    Cabinet(const Cabinet&) = delete;
    Cabinet& operator=(const Cabinet&) = delete;
    ~Cabinet();

    // The source the header was read from; it must outlive the cabinet unless
    // the cabinet owns it (OpenCabinetFile).
    const ByteSource& Source() const { return *source_; }
    // The installation path of the header's directory ("" for the root); the
    // volumes are looked up there.
    const std::string& Directory() const { return directory_; }
    // Every entry not marked unused, in file-table order (so an index can be
    // missing).
    const std::vector<CabinetFile>& Files() const { return files_; }

    // The file whose path equals `path` after folding A-Z to a-z; null with
    // `error` set to "<path> is not in the cabinet", or, when two entries
    // match, "<path> is in more than one file group (<group>, <group>)".
    const CabinetFile* Find(std::string_view path, std::string& error) const;

    // Streams the file's bytes to `consume` and checks size and MD5. On false
    // `error` holds "<cabinet path>: <message>" and the consumer may already
    // have received some pieces; on true `error` is left as it was. Several
    // extractions may run at once when the source's reads are thread-safe.
    [[nodiscard]] bool Extract(const CabinetFile& file, const CabinetConsumer& consume, std::string& error) const;

    // The whole file in `bytes` (emptied first). Fails before reading anything
    // when the expanded size exceeds `limit`; after another failure `bytes`
    // holds the pieces delivered before it.
    [[nodiscard]] bool ExtractToMemory(const CabinetFile& file, std::vector<std::uint8_t>& bytes,
                                       std::string& error, std::uint64_t limit) const;

private:
    friend std::optional<Cabinet> OpenCabinet(const ByteSource&, std::string_view, std::string&);
    friend std::optional<Cabinet> OpenCabinetFile(const std::filesystem::path&, std::string&);
    Cabinet(const ByteSource& source, std::string directory, std::vector<CabinetFile> files);

    std::shared_ptr<const ByteSource> owner_;  // set only by OpenCabinetFile
    const ByteSource* source_;
    std::string directory_;
    std::vector<CabinetFile> files_;
};

// Parses the header at installation path `header_path` of `source`. On failure
// the result is empty and `error` holds "<native path of the header>: <message>"
// (or "cannot read <native path>"); `error` is emptied first.
[[nodiscard]] std::optional<Cabinet> OpenCabinet(const ByteSource& source, std::string_view header_path,
                                                 std::string& error);

// Opens the header at a file-system path: a directory source over the path's
// directory (the current directory when the path has none), which the
// cabinet then owns, and OpenCabinet on the last component.
[[nodiscard]] std::optional<Cabinet> OpenCabinetFile(const std::filesystem::path& header, std::string& error);

}  // namespace tdm::convert

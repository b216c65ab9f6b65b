// Extraction of one file out of its cabinet volume.
#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>

#include "convert/cabinet/Cabinet.h"
#include "convert/graphics/Md5.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

namespace {

constexpr std::uint32_t kSignature = 0x28635349;
constexpr std::uint32_t kVersion = 0x0100600C;
// A volume starts with a 20-byte header; no file's bytes lie inside it.
constexpr std::uint64_t kVolumeHeaderSize = 20;
constexpr std::size_t kPieceSize = 65536;
// Deflate cannot expand data by more than this factor; it bounds what a
// compressed file's stored bytes can honestly inflate to.
constexpr std::uint64_t kDeflateMaximumRatio = 1032;

std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Owns a raw-deflate inflater for the length of one extraction.
class Inflater {
public:
    Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Ready() const { return ready_; }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Everything one extraction carries: where it reads, the digest and count of
// what it delivered, and the consumer behind the gate.
class Extraction {
public:
    Extraction(const ByteSource& source, std::string volume_path, const CabinetFile& file,
               const CabinetConsumer& consume)
        : source_(source), volume_path_(std::move(volume_path)), file_(file), consume_(consume),
          position_(file.data_offset) {}

    bool Run(std::string& message) {
        const bool delivered = (file_.flags & kCabinetFileCompressed) != 0 ? Inflate(message) : Copy(message);
        return delivered && Check(message);
    }

private:
    // Every piece of output passes here: into the digest and the count, and to
    // the consumer only while the count stays within the listed size.
    bool Gate(std::span<const std::uint8_t> piece) {
        md5_.Update(piece);
        delivered_ += piece.size();
        if (delivered_ > file_.expanded_size) {
            return false;
        }
        return consume_(piece);
    }

    bool ReadAt(std::span<std::uint8_t> bytes) {
        if (!source_.Read(volume_path_, position_, bytes)) {
            return false;
        }
        position_ += bytes.size();
        return true;
    }

    // Stored bytes of a compressed file: chunks of a 2-byte little-endian
    // length and that many bytes of one raw deflate stream each.
    bool Inflate(std::string& message) {
        Inflater inflater;
        if (!inflater.Ready()) {
            message = "inflateInit2 failed";
            return false;
        }
        z_stream& stream = inflater.Stream();
        std::vector<std::uint8_t> output(kPieceSize);
        std::vector<std::uint8_t> chunk;
        std::uint64_t remaining = file_.compressed_size;
        while (remaining >= 2) {
            std::array<std::uint8_t, 2> length_field{};
            if (!ReadAt(length_field)) {
                break;
            }
            remaining -= 2;
            const std::uint32_t length = length_field[0] | (std::uint32_t{length_field[1]} << 8);
            if (length > remaining) {
                message = "chunk runs past the stored size";
                return false;
            }
            chunk.resize(length);
            if (!ReadAt(chunk)) {
                message = "read error";
                return false;
            }
            if (!InflateChunk(stream, chunk, output, message)) {
                return false;
            }
            remaining -= length;
        }
        if (remaining != 0) {
            message = "truncated chunk header";
            return false;
        }
        return true;
    }

    bool InflateChunk(z_stream& stream, std::vector<std::uint8_t>& chunk, std::vector<std::uint8_t>& output,
                      std::string& message) {
        inflateReset(&stream);
        stream.next_in = chunk.data();
        stream.avail_in = static_cast<uInt>(chunk.size());
        for (;;) {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            const int result = inflate(&stream, Z_SYNC_FLUSH);
            const std::size_t produced = output.size() - stream.avail_out;
            if (produced != 0 && !Gate(std::span<const std::uint8_t>(output.data(), produced))) {
                message = "output aborted or larger than listed";
                return false;
            }
            if (result == Z_STREAM_END) {
                return true;
            }
            if (result == Z_OK) {
                // With input left, or with the buffer filled to the brim (more
                // may be pending inside the inflater), inflate again.
                if (stream.avail_in != 0 || stream.avail_out == 0) {
                    continue;
                }
                return true;
            }
            if (result == Z_BUF_ERROR && produced == 0 && stream.avail_in == 0) {
                return true;
            }
            message = "corrupt compressed data";
            return false;
        }
    }

    bool Copy(std::string& message) {
        std::vector<std::uint8_t> output(kPieceSize);
        std::uint64_t remaining = file_.expanded_size;
        while (remaining != 0) {
            const std::span<std::uint8_t> piece(output.data(), std::min<std::uint64_t>(kPieceSize, remaining));
            if (!ReadAt(piece)) {
                message = "read error";
                return false;
            }
            if (!Gate(piece)) {
                message = "output aborted or larger than listed";
                return false;
            }
            remaining -= piece.size();
        }
        return true;
    }

    bool Check(std::string& message) {
        if (delivered_ != file_.expanded_size) {
            message = "size differs from the listed " + std::to_string(file_.expanded_size) + " bytes";
            return false;
        }
        std::array<std::uint8_t, 16> digest{};
        md5_.Final(digest);
        if (digest != file_.md5) {
            message = "MD5 mismatch (damaged CD or cabinet)";
            return false;
        }
        return true;
    }

    const ByteSource& source_;
    const std::string volume_path_;
    const CabinetFile& file_;
    const CabinetConsumer& consume_;
    std::uint64_t position_;
    Md5 md5_;
    std::uint64_t delivered_ = 0;
};

// Finds the file's volume and checks that its stored bytes lie inside it.
bool LocateStoredBytes(const ByteSource& source, const std::string& directory, const CabinetFile& file,
                       std::string& volume_path, std::string& message) {
    const std::string volume = "data" + std::to_string(file.volume) + ".cab";
    const auto resolved = ResolveInstallPath(source, directory.empty() ? volume : directory + "/" + volume);
    if (!resolved) {
        message = volume + " not found next to the header";
        return false;
    }
    // A volume that cannot be opened, or is no regular file (a FIFO would
    // stall the read of its header), says so before anything is read.
    std::string reason;
    const auto size = source.Check(*resolved, reason);
    if (!size && !reason.empty()) {
        message = volume + ": " + reason;
        return false;
    }
    std::array<std::uint8_t, kVolumeHeaderSize> head{};
    if (!source.Read(*resolved, 0, head) || LoadLittleEndian32(head.data()) != kSignature ||
        LoadLittleEndian32(head.data() + 4) != kVersion) {
        message = volume + " is not a matching cabinet volume";
        return false;
    }
    const bool compressed = (file.flags & kCabinetFileCompressed) != 0;
    const std::uint64_t stored = compressed ? file.compressed_size : file.expanded_size;
    if (!size || file.data_offset < kVolumeHeaderSize || file.data_offset > *size ||
        *size - file.data_offset < stored) {
        message = "stored bytes lie outside " + volume;
        return false;
    }
    volume_path = *resolved;
    return true;
}

}  // namespace

bool Cabinet::Extract(const CabinetFile& file, const CabinetConsumer& consume, std::string& error) const {
    std::string message;
    std::string volume_path;
    bool ok = false;
    if (!IsStoredInCabinet(file)) {
        message = "not stored in the cabinet (it lies next to it on the CD)";
    } else if ((file.flags & kCabinetFileSplitOrObfuscated) != 0) {
        message = "split or obfuscated files are not supported";
    } else if (LocateStoredBytes(*source_, directory_, file, volume_path, message)) {
        Extraction extraction(*source_, std::move(volume_path), file, consume);
        ok = extraction.Run(message);
    }
    if (!ok) {
        error = file.path + ": " + message;
    }
    return ok;
}

bool Cabinet::ExtractToMemory(const CabinetFile& file, std::vector<std::uint8_t>& bytes, std::string& error,
                              std::uint64_t limit) const {
    bytes.clear();
    if (file.expanded_size > limit) {
        error = file.path + ": " + std::to_string(file.expanded_size) + " bytes is too large to extract into memory";
        return false;
    }
    // The first piece arrives only after the stored bytes were found inside
    // their volume, so the reservation is bounded by what the volume holds.
    const bool compressed = (file.flags & kCabinetFileCompressed) != 0;
    const std::uint64_t honest = compressed ? file.compressed_size * kDeflateMaximumRatio : file.expanded_size;
    const std::uint64_t reserve = std::min(file.expanded_size, honest);
    try {
        return Extract(
            file,
            [&bytes, reserve](std::span<const std::uint8_t> piece) {
                if (bytes.empty()) {
                    bytes.reserve(static_cast<std::size_t>(reserve));
                }
                bytes.insert(bytes.end(), piece.begin(), piece.end());
                return true;
            },
            error);
    } catch (const std::bad_alloc&) {
        error = file.path + ": not enough memory for " + std::to_string(file.expanded_size) + " bytes";
        return false;
    }
}

}  // namespace tdm::convert

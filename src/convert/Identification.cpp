#include "convert/InstallationIdentity.h"

#include <algorithm>
#include <array>

#include "convert/cabinet/Cabinet.h"
#include "foundation/Sha256.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kExecutableName = "Lidoria.exe";
constexpr std::string_view kSpriteHeaderPath = "Data/Sprites/LDSprite.hdr";
constexpr std::string_view kCabinetHeaderName = "data1.hdr";
// The sprite archive header is small; anything this large is not one.
constexpr std::uint64_t kCabinetHeaderLimit = 64ull * 1024 * 1024;
constexpr std::size_t kHashPieceSize = 1 << 16;
constexpr std::size_t kStampLength = 19;

struct DataStamp {
    std::string_view stamp;  // 19 characters, followed by a 0 byte in the header
    std::int32_t revision;
};

constexpr std::array<DataStamp, 2> kDataStamps = {{
    {"2002:08:20 14:19:21", 0},
    {"2002:08:06 16:16:02", 1},
}};

// What identification needs of the sprite archive header: its first bytes
// (the build stamp), its digest, and the name that messages give it.
struct SpriteHeader {
    std::vector<std::uint8_t> head;
    std::string digest;
    std::string name;
};

// The digest of a file of at most kWholeFileLimit bytes, read in pieces so
// that memory does not grow with its size, and its first bytes (up to the
// size of `head`, which is cut to what the file holds); false with the
// message of CheckSourceFile, or "cannot read <path>".
bool HashSourceFile(const ByteSource& source, std::string_view path, std::string& digest,
                    std::vector<std::uint8_t>& head, std::string& error) {
    const std::optional<std::uint64_t> size = CheckSourceFile(source, path, kWholeFileLimit, error);
    if (!size) {
        return false;
    }
    foundation::Sha256 hash;
    std::vector<std::uint8_t> piece(kHashPieceSize);
    for (std::uint64_t offset = 0; offset < *size; offset += piece.size()) {
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kHashPieceSize, *size - offset)));
        if (!source.Read(path, offset, piece)) {
            error = "cannot read " + source.NativePath(path);
            return false;
        }
        if (offset == 0) {
            head.assign(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min(head.size(), piece.size())));
        }
        hash.Update(piece);
    }
    if (*size == 0) {
        head.clear();
    }
    digest = hash.FinishHex();
    return true;
}

// The installed header; false with the message when it resolves but cannot be
// read, or, with `found` false, when it does not resolve.
bool ReadInstalledHeader(const ByteSource& source, SpriteHeader& header, bool& found, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, kSpriteHeaderPath);
    found = path.has_value();
    if (!found) {
        return false;
    }
    header.name = source.NativePath(*path);
    header.head.resize(kStampLength + 1);
    return HashSourceFile(source, *path, header.digest, header.head, error);
}

// The header out of a CD root's cabinet; `found` false when there is no
// data1.hdr.
bool ReadCabinetHeader(const ByteSource& source, SpriteHeader& header, bool& found, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, kCabinetHeaderName);
    found = path.has_value();
    if (!found) {
        return false;
    }
    std::optional<Cabinet> cabinet = OpenCabinet(source, *path, error);
    if (!cabinet) {
        return false;
    }
    const CabinetFile* file = cabinet->Find(kSpriteHeaderPath, error);
    if (file == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!cabinet->ExtractToMemory(*file, bytes, error, kCabinetHeaderLimit)) {
        return false;
    }
    header.digest = foundation::Sha256Hex(bytes);
    bytes.resize(std::min<std::size_t>(bytes.size(), kStampLength + 1));
    header.head = std::move(bytes);
    header.name = source.NativePath(*path) + ": " + file->path;
    return true;
}

}  // namespace

std::optional<std::int32_t> FindKnownExecutable(std::string_view sha256, std::span<const KnownExecutable> table) {
    for (const KnownExecutable& entry : table) {
        if (entry.sha256 == sha256) {
            return entry.build;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> FindDataRevision(std::span<const std::uint8_t> header) {
    if (header.size() <= kStampLength || header[kStampLength] != 0) {
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(header.data()), kStampLength);
    for (const DataStamp& entry : kDataStamps) {
        if (text == entry.stamp) {
            return entry.revision;
        }
    }
    return std::nullopt;
}

std::string_view ExeBuildName(std::int32_t build) {
    return build == 0 ? "digital-2002-10" : "cd-2002-08";
}

std::string_view DataRevisionName(std::int32_t revision) {
    return revision == 0 ? "eu-2002-08" : "uk-2002-08";
}

bool IdentifyInstallation(const ByteSource& source, InstallationIdentity& identity, std::string& error,
                          std::span<const KnownExecutable> table) {
    identity = InstallationIdentity{};
    error.clear();

    const std::optional<std::string> exe_path = ResolveInstallPath(source, kExecutableName);
    if (!exe_path) {
        error = std::string(kExecutableName) + " not found under " + source.NativePath("");
        return false;
    }
    std::string exe_hash;
    std::vector<std::uint8_t> no_head;
    if (!HashSourceFile(source, *exe_path, exe_hash, no_head, error)) {
        return false;
    }
    const std::optional<std::int32_t> build = FindKnownExecutable(exe_hash, table);
    if (!build) {
        error = source.NativePath(*exe_path) + " is not a supported Lidoria.exe (sha256 " + exe_hash + ")";
        return false;
    }

    SpriteHeader header;
    bool found = false;
    if (!ReadInstalledHeader(source, header, found, error)) {
        if (found) {
            return false;
        }
        if (!ReadCabinetHeader(source, header, found, error)) {
            if (!found) {
                error = std::string(kSpriteHeaderPath) + " (or a CD's " + std::string(kCabinetHeaderName) +
                        ") not found under " + source.NativePath("");
            }
            return false;
        }
    }
    const std::optional<std::int32_t> revision = FindDataRevision(header.head);
    if (!revision) {
        error = header.name + " has an unrecognized build stamp";
        return false;
    }

    identity.exe_build = *build;
    identity.data_revision = *revision;
    identity.file_hashes[*exe_path] = exe_hash;
    identity.file_hashes[std::string(kSpriteHeaderPath)] = header.digest;
    return true;
}

}  // namespace tdm::convert

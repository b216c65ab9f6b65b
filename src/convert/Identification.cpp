#include "convert/InstallationIdentity.h"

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

struct DataStamp {
    std::string_view stamp;  // 19 characters, followed by a 0 byte in the header
    std::int32_t revision;
};

constexpr std::array<DataStamp, 2> kDataStamps = {{
    {"2002:08:20 14:19:21", 0},
    {"2002:08:06 16:16:02", 1},
}};
constexpr std::size_t kStampLength = 19;

// The sprite archive header's bytes and the name that messages give it.
struct SpriteHeader {
    std::vector<std::uint8_t> bytes;
    std::string name;
};

// The installed header; false with the message when it resolves but cannot be
// read, or, with `found` false, when it does not resolve.
bool ReadInstalledHeader(const ByteSource& source, SpriteHeader& header, bool& found, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, kSpriteHeaderPath);
    found = path.has_value();
    if (!found) {
        return false;
    }
    header.name = source.NativePath(*path);
    std::optional<std::vector<std::uint8_t>> bytes = ReadSourceFile(source, *path);
    if (!bytes) {
        error = "cannot read " + header.name;
        return false;
    }
    header.bytes = std::move(*bytes);
    return true;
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
    if (!cabinet->ExtractToMemory(*file, header.bytes, error, kCabinetHeaderLimit)) {
        return false;
    }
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
    const std::optional<std::vector<std::uint8_t>> exe = ReadSourceFile(source, *exe_path);
    if (!exe) {
        error = "cannot read " + source.NativePath(*exe_path);
        return false;
    }
    const std::string exe_hash = foundation::Sha256Hex(*exe);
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
    const std::optional<std::int32_t> revision = FindDataRevision(header.bytes);
    if (!revision) {
        error = header.name + " has an unrecognized build stamp";
        return false;
    }

    identity.exe_build = *build;
    identity.data_revision = *revision;
    identity.file_hashes[*exe_path] = exe_hash;
    identity.file_hashes[std::string(kSpriteHeaderPath)] = foundation::Sha256Hex(header.bytes);
    return true;
}

}  // namespace tdm::convert

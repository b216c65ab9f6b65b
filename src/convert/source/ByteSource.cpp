#include "convert/source/ByteSource.h"

#include "foundation/AsciiCase.h"

namespace tdm::convert {

std::string ByteSource::NativePath(std::string_view path) const {
    return std::string(path);
}

bool ByteSource::ReadFile(std::string_view path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                          std::string& error) const {
    bytes.clear();
    const std::optional<std::uint64_t> size = Stat(path);
    if (!size) {
        error = "cannot read " + NativePath(path);
        return false;
    }
    if (*size > limit) {
        error = NativePath(path) + ": larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    if (*size == 0) {
        return true;
    }
    bytes.resize(static_cast<std::size_t>(*size));
    if (!Read(path, 0, bytes)) {
        bytes.clear();
        error = "cannot read " + NativePath(path);
        return false;
    }
    return true;
}

std::optional<std::string> ResolveInstallPath(const ByteSource& source, std::string_view path) {
    std::string resolved;
    std::string_view remainder = path;
    while (!remainder.empty()) {
        const std::size_t slash = remainder.find('/');
        const std::string_view component = remainder.substr(0, slash);
        remainder = slash == std::string_view::npos ? std::string_view() : remainder.substr(slash + 1);

        const std::optional<std::vector<ByteSource::Entry>> listing = source.List(resolved);
        if (!listing || component.empty()) {
            return std::nullopt;
        }
        const ByteSource::Entry* match = nullptr;
        for (const ByteSource::Entry& entry : *listing) {
            if (entry.name == component) {
                match = &entry;
                break;
            }
            if (match == nullptr && foundation::EqualsIgnoringAsciiCase(entry.name, component)) {
                match = &entry;
            }
        }
        if (match == nullptr) {
            return std::nullopt;
        }
        if (!resolved.empty()) {
            resolved += '/';
        }
        resolved += match->name;
    }
    return resolved;
}

std::optional<std::vector<std::uint8_t>> ReadSourceFile(const ByteSource& source, std::string_view path) {
    const std::optional<std::uint64_t> size = source.Stat(path);
    if (!size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    if (!source.Read(path, 0, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tdm::convert

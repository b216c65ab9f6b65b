#include "convert/executable/OriginalExecutable.h"

namespace tdm::convert {

std::optional<PeImage> ReadOriginalExecutable(const ByteSource& source, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, "Lidoria.exe");
    if (!path) {
        error = "Lidoria.exe not found in " + source.NativePath("");
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = ReadSourceFile(source, *path);
    if (!bytes) {
        error = "cannot read " + source.NativePath(*path);
        return std::nullopt;
    }
    return ParsePeImage(std::move(*bytes), error);
}

}  // namespace tdm::convert

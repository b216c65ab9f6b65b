#include "convert/executable/OriginalExecutable.h"

namespace tdm::convert {

std::optional<PeImage> ReadOriginalExecutable(const ByteSource& source, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, "Lidoria.exe");
    if (!path) {
        error = "Lidoria.exe not found in " + source.NativePath("");
        return std::nullopt;
    }
    // Bounded like every other read of the executable: the originals are a
    // few MB, and a huge or endless file must not be taken into memory.
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(*path, kWholeFileLimit, bytes, error)) {
        return std::nullopt;
    }
    return ParsePeImage(std::move(bytes), error);
}

}  // namespace tdm::convert

/*
 * Copies the icon and the cursors out of the executable into the sink. WriteResources parses the
 * executable once, then builds and writes one file after another through a single byte buffer.
 * ConvertResources wraps it to reset the count and to turn an exception into an error message.
 */
#include "convert/ResourceConversion.h"

#include <exception>
#include <vector>

#include "convert/executable/IconResources.h"

namespace tdm::convert {

namespace {

bool WriteResources(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    const std::optional<PeImage> image = LoadLidoriaExecutable(source, error);
    if (!image) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!BuildIconFile(*image, kProgramIconGroup, false, bytes, error) || !sink.Write("icon.ico", bytes, error)) {
        return false;
    }
    // Raised only after the write has succeeded, so after a failure the count covers just the
    // files stored in full.
    ++count;
    for (const std::uint32_t id : kCursorGroups) {
        if (!BuildIconFile(*image, id, true, bytes, error) ||
            !sink.Write("cursor_" + std::to_string(id) + ".cur", bytes, error)) {
            return false;
        }
        ++count;
    }
    return true;
}

}  // namespace

std::optional<PeImage> LoadLidoriaExecutable(const ByteSource& source, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, "Lidoria.exe");
    if (!path) {
        error = "Lidoria.exe not found in " + source.NativePath("");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::string read_error;
    if (!source.ReadFile(*path, kWholeFileLimit, bytes, read_error)) {
        // The size is asked for only after a failed read, to tell a file that is too large from
        // one that cannot be read; when Stat gives no size, the file counts as unreadable.
        const std::optional<std::uint64_t> size = source.Stat(*path);
        if (size && *size > kWholeFileLimit) {
            error = read_error;
            return std::nullopt;
        }
        bytes.clear();
    }
    std::optional<PeImage> image = ParsePeImage(std::move(bytes), error);
    if (!image) {
        // At this point error still holds the parser's message, and the path is put in front of
        // it.
        error = source.NativePath(*path) + ": " + error;
    }
    return image;
}

bool ConvertResources(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    count = 0;
    try {
        return WriteResources(source, sink, count, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace tdm::convert

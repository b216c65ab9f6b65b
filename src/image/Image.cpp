#include "image/Image.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/FileRead.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "image/DecodedImage.h"

namespace tdm::render {
namespace {

// The path of the last disk load that failed.
std::string& LastMissing() {
    static std::string path;
    return path;
}

// The file a disk path names: an absolute path as it is, a relative one found
// below the current directory without regard to case after one leading "./"
// (in either separator) is dropped.
std::optional<std::filesystem::path> FindDiskFile(std::string_view path) {
    std::string text(path);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (!text.empty() && text.front() == '/') {
        return std::filesystem::path(text);
    }
    std::string_view relative = text;
    while (relative.starts_with("./")) {
        relative.remove_prefix(2);
    }
    return foundation::FindPathNoCase(".", relative);
}

// `old_path` is the game's own name of the image, `mapped` the pack file
// EngineImagePath gives for it. A file the pack does not hold was never
// written by the import (its images step converts every such picture the
// installation has), so importing the same installation again would not help:
// the message names the file and the step. A file that is there but cannot be
// read asks for the import again.
std::unique_ptr<Image> LoadPackImage(std::string_view old_path, const std::filesystem::path& mapped) {
    const std::filesystem::path relative = mapped.lexically_relative("packs/base");
    const std::filesystem::path resolved = foundation::ResolvePackPath(foundation::ActivePackRoot(), relative);
    DecodedImage decoded;
    std::string error;
    if (resolved.empty()) {
        error = "not a pack image";
    } else if (std::error_code missing; !std::filesystem::exists(resolved, missing)) {
        std::string original(old_path);
        std::replace(original.begin(), original.end(), '\\', '/');
        while (original.starts_with("./")) {
            original.erase(0, 2);
        }
        foundation::FatalError(
            "Cannot load %s: the pack has no such file. The import's images step writes it from the "
            "installation's %s; import from an installation that holds that file",
            resolved.generic_string().c_str(), original.c_str());
    } else if (LoadEngineImage(resolved, decoded, error)) {
        return Image::FromDecoded(decoded);
    }
    foundation::FatalError("Cannot load %s: %s. Import the game data again", resolved.string().c_str(),
                           error.c_str());
}

}  // namespace

std::uint8_t* Image::Pixels() {
    if (bitsPerPixel == 16) {
        return pixels16.empty() ? nullptr : reinterpret_cast<std::uint8_t*>(pixels16.data());
    }
    return pixelBytes.empty() ? nullptr : pixelBytes.data();
}

const std::uint8_t* Image::Pixels() const {
    return const_cast<Image*>(this)->Pixels();
}

std::size_t Image::PixelByteCount() const {
    return bitsPerPixel == 16 ? pixels16.size() * 2 : pixelBytes.size();
}

Image& Image::InitEmpty(Image& image, std::int32_t width, std::int32_t height, std::int32_t bits,
                        bool withPalette) {
    if (width < 0 || height < 0) {
        foundation::FatalInvariant("Image::InitEmpty", "negative image size");
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        foundation::FatalInvariant("Image::InitEmpty", "bits per pixel not 8, 16, 24 or 32");
    }
    ReleasePixels(image);
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    image.bytesPerPixel = bits / 8;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bits == 16) {
        image.pixels16.assign(count, 0);
    } else {
        image.pixelBytes.assign(count * static_cast<std::size_t>(image.bytesPerPixel), 0);
    }
    if (withPalette) {
        image.palette = std::make_unique<std::array<std::uint8_t, 768>>();
    }
    return image;
}

Image& Image::InitBlank(Image& image, std::int32_t width, std::int32_t height) {
    ReleasePixels(image);
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 16;
    image.bytesPerPixel = 2;
    return image;
}

std::unique_ptr<Image> Image::FromDecoded(const DecodedImage& decoded) {
    auto image = std::make_unique<Image>();
    InitEmpty(*image, decoded.width, decoded.height, decoded.bits, !decoded.palette.empty());
    if (decoded.pixels.size() != image->PixelByteCount() ||
        (!decoded.palette.empty() && decoded.palette.size() != image->palette->size())) {
        foundation::FatalInvariant("Image::FromDecoded", "decoded pixel or palette bytes do not match the size");
    }
    if (!decoded.pixels.empty()) {
        std::copy(decoded.pixels.begin(), decoded.pixels.end(), image->Pixels());
    }
    if (image->palette) {
        std::copy(decoded.palette.begin(), decoded.palette.end(), image->palette->begin());
    }
    return image;
}

std::unique_ptr<Image> Image::LoadFile(std::string_view path) { return LoadWith(&DecodeTiff, path); }

std::unique_ptr<Image> Image::LoadFileNoThrow(std::string_view path) { return LoadWith(&DecodeTiffNoThrow, path); }

std::unique_ptr<Image> Image::LoadWith(ImageDecoder decoder, std::string_view path) {
    const std::filesystem::path mapped = EngineImagePath(std::string(path));
    if (!mapped.empty()) {
        return LoadPackImage(path, mapped);
    }
    const std::string text(path);
    if (const std::optional<std::filesystem::path> file = FindDiskFile(path)) {
        if (const std::optional<std::vector<std::uint8_t>> bytes = foundation::ReadBinaryFile(*file)) {
            DecodedImage decoded;
            // The game's decode of a TIFF without samples per pixel has bits
            // 0, which no image holds: such a file cannot be loaded either.
            const auto holdable = [&decoded] {
                return decoded.bits == 8 || decoded.bits == 16 || decoded.bits == 24 || decoded.bits == 32;
            };
            if (decoder(bytes->data(), bytes->size(), decoded) && holdable()) {
                return FromDecoded(decoded);
            }
        }
    }
    foundation::LogPrint("image: cannot load %s", text.c_str());
    LastMissing() = text;
    return nullptr;
}

const std::string& Image::LastMissingFile() { return LastMissing(); }

void Image::Delete(std::unique_ptr<Image>& image) {
    if (image) {
        ReleasePixels(*image);
        image.reset();
    }
}

void Image::ReleasePixels(Image& image) {
    image.pixelBytes = {};
    image.pixels16 = {};
    image.palette.reset();
    image.palette16.reset();
}

}  // namespace tdm::render

/*
 * Converts the palette table, cursor, screens and haze pictures one after another, passing each
 * finished file to a shared counting writer. Pictures go through ConvertEngineImage, which runs
 * the strict decode as a gate and then replaces its PNG with one made from the game's own decode.
 * Functions report failure by returning false with a message in `error`, which lets the steps be
 * joined with && so that the first failure skips the rest.
 */
#include "convert/ImageConversion.h"

#include <exception>
#include <map>

#include "convert/graphics/IndexedTiff.h"
#include "convert/graphics/PngEncoder.h"
#include "convert/graphics/TgaRgba.h"
#include "foundation/AsciiCase.h"
#include "foundation/SchemaSet.h"
#include "image/DecodedImage.h"

namespace tdm::convert {
namespace {

constexpr std::string_view kPaletteModifiers = "Data/Sprites/PaletteModifiers.bin";
constexpr std::size_t kPaletteModifierBytes = 2304;  // 12 tables x 64 colours x RGB

// Sets the message and returns false in one expression, so a caller can write `return Fail(...)`.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The image name is relative to the document's own directory, where the PNG is stored. The colour
// and table counts are the PNG's width and height, so they must change together with the encoding
// in ConvertPaletteModifiers.
nlohmann::ordered_json PaletteModifiersDocument() {
    nlohmann::ordered_json document;
    document["format"] = "tdm.palette_modifiers";
    document["version"] = 1;
    document["image"] = "palette_modifiers.png";
    document["colors"] = 64;
    document["tables"] = 12;
    return document;
}

// The hotspot is fixed at the top-left corner and is not taken from the TGA.
nlohmann::ordered_json CursorDocument() {
    nlohmann::ordered_json document;
    document["format"] = "tdm.image";
    document["version"] = 1;
    document["image"] = "cursor.png";
    document["hotspot"] = nlohmann::ordered_json::array({0, 0});
    return document;
}

bool Store(const FileWriter& write, std::string_view path, const std::vector<std::uint8_t>& bytes,
           std::string& error) {
    return write(path, bytes, error);
}

bool ConvertCursor(const ByteSource& source, const json_schema::Registry& registry, const FileWriter& write,
                   std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> png;
    // The PNG is stored before the document that names it, so a document that fails validation
    // leaves the PNG in the pack. The transparency flag reaches only the strict decode, not the
    // pixels stored.
    return ReadInstallFile(source, "Data/cursor.tga", bytes, error) &&
           ConvertEngineImage(bytes, false, true, png, error) && Store(write, "images/cursor.png", png, error) &&
           StoreValidatedDocument(registry, CursorDocument(), "images/cursor.json", write, error);
}

// Screen key to installation path, ordered by the key's bytes.
bool IndexScreens(const ByteSource& source, std::map<std::string, std::string>& screens, std::string& error) {
    const std::optional<std::string> directory = ResolveInstallPath(source, "Data/Screens");
    // An unresolved directory and one that cannot be listed both end up as an empty optional and
    // share one message.
    const std::optional<std::vector<ByteSource::Entry>> listing =
        directory ? source.List(*directory) : std::nullopt;
    if (!listing) {
        return Fail(error, "missing Data/Screens directory");
    }
    for (const ByteSource::Entry& entry : *listing) {
        // The last dot splits the name, so "TITLE.TGA" gives the key "title". A file named just
        // ".tga" has no key and is skipped, like files with other extensions.
        const std::size_t dot = entry.name.rfind('.');
        if (dot == std::string::npos || dot == 0 ||
            foundation::AsciiLowerText(std::string_view(entry.name).substr(dot)) != ".tga") {
            continue;
        }
        const std::string key = foundation::AsciiLowerText(std::string_view(entry.name).substr(0, dot));
        // Lower-casing can make two files collide, for example "Title.tga" and "title.TGA" on a
        // case-sensitive file system. That is refused, since both would be stored under the same
        // pack path.
        if (!render::IsLowerSnakeName(key.data(), key.data() + key.size()) || screens.count(key) != 0) {
            return Fail(error, "invalid or duplicate screen key");
        }
        // The path keeps the spelling from the listing, so it can be read without resolving it
        // again.
        screens[key] = *directory + "/" + entry.name;
    }
    if (screens.empty()) {
        return Fail(error, "no TGA screens found");
    }
    return true;
}

// The game draws a screen only when it is an 8-bit picture: any other is
// converted as it is, and `report` (when given) says so.
bool ConvertScreens(const ByteSource& source, const FileWriter& write, std::vector<std::string>* report,
                    std::string& error) {
    std::map<std::string, std::string> screens;
    if (!IndexScreens(source, screens, error)) {
        return false;
    }
    // The map's order makes the order of the stored files, and of the warnings, independent of how
    // the directory was listed.
    for (const auto& [key, path] : screens) {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> png;
        // Failures are collected in a local message so that the final error can put the file's
        // path in front of it.
        std::string message;
        std::int32_t bits = 0;
        if (!source.ReadFile(path, kImageReadLimit, bytes, message) ||
            !ConvertEngineImage(bytes, false, false, png, message, &bits) ||
            !Store(write, "images/screens/" + key + ".png", png, message)) {
            return Fail(error, source.NativePath(path) + ": " + message);
        }
        // The warning follows the store, so a 24-bit screen, say, is in the pack and also
        // reported.
        if (bits != 8 && report != nullptr) {
            report->push_back("warning: " + source.NativePath(path) + ": a " + std::to_string(bits) +
                              "-bit screen, which the game does not draw (it draws 8-bit screens only)");
        }
    }
    return true;
}

bool ConvertHaze(const ByteSource& source, const FileWriter& write, std::string& error) {
    // The six frames are all required. n = 3 reads wibble_03.tif and stores images/haze/3.png, and
    // a missing frame ends the step.
    for (int n = 0; n <= 5; ++n) {
        const std::string path = "Data/Haze/wibble_0" + std::to_string(n) + ".tif";
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> png;
        std::string message;
        const std::optional<std::string> resolved = ResolveInstallPath(source, path);
        if (!resolved) {
            message = "missing installation file: " + path;
        }
        // For an unresolved path the first test already succeeds, so the optional is not
        // dereferenced and the message set above is kept.
        if (!resolved || !source.ReadFile(*resolved, kImageReadLimit, bytes, message) ||
            !ConvertEngineImage(bytes, true, false, png, message) ||
            !Store(write, "images/haze/" + std::to_string(n) + ".png", png, message)) {
            return Fail(error, path + ": " + message);
        }
    }
    return true;
}

}  // namespace

bool ReadInstallFile(const ByteSource& source, std::string_view path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    const std::optional<std::string> resolved = ResolveInstallPath(source, path);
    if (!resolved) {
        return Fail(error, "missing installation file: " + std::string(path));
    }
    return source.ReadFile(*resolved, kImageReadLimit, bytes, error);
}

bool ConvertPaletteModifiers(std::span<const std::uint8_t> bytes, const json_schema::Registry& registry,
                             const FileWriter& write, std::string& error) {
    // The exact size matters to the encoding below, which takes the bytes directly as 64 x 12 x 3
    // = 2304 samples.
    if (bytes.size() != kPaletteModifierBytes) {
        return Fail(error, "PaletteModifiers.bin must contain 2304 bytes");
    }
    const nlohmann::ordered_json document = PaletteModifiersDocument();
    // Validating before the first write means that a schema failure here stores neither the PNG
    // nor the document.
    if (!json_schema::ValidateAgainstSchema(registry, "tdm.palette_modifiers", document, error)) {
        return false;
    }
    // Table t, colour c, component k at (t x 64 + c) x 3 + k: the rows of a
    // 64 x 12 RGB image, stored order kept.
    const std::vector<std::uint8_t> png = EncodePng(64, 12, 3, bytes);
    if (png.empty()) {
        return Fail(error, "cannot encode palette modifiers");
    }
    return write("sprites/palette_modifiers.png", png, error) &&
           StoreValidatedDocument(registry, document, "sprites/palette_modifiers.json", write, error);
}

// The two formats differ in channels: TIFF indices become a one-channel gray PNG, without their
// palette, while a TGA becomes four-channel RGBA. An empty result from the encoder means failure
// in both cases.
bool DecodeImageToPng(std::span<const std::uint8_t> bytes, bool isTiff, bool transparentIndex0,
                      std::vector<std::uint8_t>& png, std::string& error) {
    std::vector<std::uint8_t> pixels;
    if (isTiff) {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!DecodeIndexedTiff(bytes, width, height, pixels, error, false)) {
            return false;
        }
        png = EncodePng(static_cast<int>(width), static_cast<int>(height), 1, pixels);
    } else {
        int width = 0;
        int height = 0;
        if (!DecodeTgaRgba(bytes, transparentIndex0, width, height, pixels, error)) {
            return false;
        }
        png = EncodePng(width, height, 4, pixels);
    }
    if (png.empty()) {
        return Fail(error, "cannot encode image");
    }
    return true;
}

bool ConvertEngineImage(std::span<const std::uint8_t> bytes, bool isTiff, bool transparentIndex0,
                        std::vector<std::uint8_t>& png, std::string& error, std::int32_t* bits) {
    // This PNG serves as a check only: on success it is overwritten below, but a failure to decode
    // or encode it rejects the file.
    if (!DecodeImageToPng(bytes, isTiff, transparentIndex0, png, error)) {
        return false;
    }
    render::DecodedImage image;
    // The game's TGA decoder is not given `transparentIndex0`, so that flag cannot alter the
    // stored picture.
    const bool decoded = isTiff ? render::DecodeTiffNoThrow(bytes.data(), bytes.size(), image)
                                : render::DecodeTga(bytes.data(), bytes.size(), image);
    if (!decoded) {
        return Fail(error, "unsupported engine image layout");
    }
    // The depth is handed out before encoding, so it may be set even when the call then fails.
    if (bits != nullptr) {
        *bits = image.bits;
    }
    // With a palette, the pixels are stored as indices beside it. Without one, the depth gives the
    // channel count: 24 bits make 3 channels and 32 bits make 4.
    png = image.palette.empty() ? EncodePng(image.width, image.height, image.bits / 8, image.pixels)
                                : EncodePngIndexed(image.width, image.height, image.pixels, image.palette);
    // Clearing has to wait until here because the encoding reads the image's pixels and palette.
    image.Clear();
    if (png.empty()) {
        return Fail(error, "cannot encode engine image");
    }
    return true;
}

bool ConvertImages(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                   std::string& error, std::vector<std::string>* report) {
    // Both outputs are reset before any work, so results of an earlier call do not linger. A full
    // run counts ten files plus one per screen: 12 screens give 22.
    count = 0;
    if (report != nullptr) {
        report->clear();
    }
    const FileWriter write = CountingFileWriter(sink, count);
    try {
        std::vector<std::uint8_t> modifiers;
        // The order of this chain is the order of the files in the pack. On a failure `count`
        // still tells how many were stored before it.
        return ReadInstallFile(source, kPaletteModifiers, modifiers, error) &&
               ConvertPaletteModifiers(modifiers, registry, write, error) &&
               ConvertCursor(source, registry, write, error) && ConvertScreens(source, write, report, error) &&
               ConvertHaze(source, write, error);
    } catch (const std::exception& failure) {
        return Fail(error, failure.what());
    }
}

}  // namespace tdm::convert

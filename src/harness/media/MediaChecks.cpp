// The media file checks.
#include "harness/media/MediaChecks.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "audio/Mp3Scan.h"
#include "audio/Playlist.h"
#include "foundation/Log.h"
#include "harness/media/MediaGameDirectory.h"
#include "image/DecodedImage.h"
#include "image/Image.h"

namespace tdm::test {

namespace {

// A larger file is no picture of the game's and counts as not loaded.
constexpr std::uintmax_t kMaxImageBytes = 64u << 20;

// A length of -1 stands for no text at all, which keeps it apart from an empty text of length 0;
// the sum is 0 in both cases.
struct TextReading {
    std::int32_t length = -1;
    std::uint32_t sum = 0;
};

// "AB" gives length 2 and sum 65 + 66 = 131. The bytes are added as unsigned, so one above 127
// adds 128 to 255 whether or not char is signed.
TextReading ReadText(const std::optional<std::string>& text) {
    TextReading reading;
    if (text) {
        reading.length = static_cast<std::int32_t>(text->size());
        for (char c : *text) {
            reading.sum += static_cast<unsigned char>(c);
        }
    }
    return reading;
}

// The playlist's own folder rule, with no music output: nothing plays.
class NoMusic final : public audio::MusicOutput {
public:
    bool PlayMusic(const std::string&) override { return false; }
    void StopMusic() override {}
    void PauseMusic() override {}
    void ResumeMusic() override {}
    bool IsMusicPlaying() override { return false; }
    bool IsMusicPaused() override { return false; }
};

// Builds a new playlist on every call, so no state passes from one check to the next.
audio::Playlist SilentPlaylist() { return audio::Playlist(MediaGameDirectory(), std::make_unique<NoMusic>()); }

std::string TrackDirectory(const std::string& folder, const std::string& file) {
    return SilentPlaylist().TrackDirectory(folder, file);
}

// The playlist's own tag reader on a track of the two words.
void Id3Read(const std::string& folder, const std::string& file) {
    audio::PlaylistTrack track;
    track.folder = folder;
    track.fileName = file;
    SilentPlaylist().ReadId3(track);
    const TextReading artist = ReadText(track.artist);
    const TextReading title = ReadText(track.title);
    // The tag is 1 only when both artist and title are present; if just one is, its own length
    // still shows it, beside -1 for the other.
    foundation::LogPrint("autotest: id3-read %s tag=%d artist-len=%d title-len=%d artist-sum=%u title-sum=%u",
                         file.c_str(), track.artist && track.title ? 1 : 0, artist.length, title.length,
                         artist.sum, title.sum);
}

void Mp3Scan(const std::string& folder, const std::string& file) {
    audio::Mp3Scan scan;
    std::string directory = TrackDirectory(folder, file);
    // ScanMp3 takes folder and file separately, so trailing separators are cut: "music//" becomes
    // "music". The size test comes first, which leaves a lone "/" whole and keeps back() from
    // being called on an empty string.
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) {
        directory.pop_back();
    }
    audio::ScanMp3(scan, directory, file);
    foundation::LogPrint("autotest: mp3-scan %s frames=%d ms=%d bitrate=%d rate=%d junk=%d bytes=%d valid=%d",
                         file.c_str(), scan.frames, scan.lengthMs, scan.bitrate, scan.sampleRate,
                         scan.junkBytes, scan.frameBytes, scan.valid != 0 ? 1 : 0);
}

// Takes everything from the last dot: "a/b.TGA" gives ".tga". A name without a dot gives an empty
// string, and "v1.2/pic" gives ".2/pic"; ImageLoad reports both as unsupported. Only A-Z is
// folded, independent of the locale.
std::string LowerExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string_view::npos ? std::string{} : std::string(path.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

// The whole file, or nothing when it cannot be read or is too large.
std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& path) {
    // With an error code the file queries report failure through their results instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxImageBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, as when the file shrank after its size was taken, also fails
    // here. A file of zero bytes passes as an empty vector and is left to the decoder.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

void ImageLoad(const std::string& path) {
    if (!RequireSafeMediaPath("image-load", path)) {
        return;
    }
    const std::string extension = LowerExtension(path);
    // Both decoders share one signature, so the extension alone decides and the steps after it are
    // common.
    render::ImageDecoder decoder = nullptr;
    if (extension == ".tga") {
        decoder = &render::DecodeTga;
    } else if (extension == ".tif" || extension == ".tiff") {
        decoder = &render::DecodeTiffNoThrow;
    } else {
        foundation::LogPrint("autotest: FAILED image-load: unsupported extension '%s'", extension.c_str());
        return;
    }
    // The decoded record is what the engine's image holds (Image::FromDecoded
    // copies it whole); it is not copied through an image here, because a
    // record of no pixels, which a TGA of width 0 decodes to, is no image.
    render::DecodedImage record;
    bool loaded = false;
    if (const auto bytes = ReadImageFile(MediaPath(path))) {
        // Decoded into a separate object, so that whatever a failed decoder leaves behind does not
        // reach the report; the line then shows the values of an untouched record.
        render::DecodedImage decoded;
        if (decoder(bytes->data(), bytes->size(), decoded)) {
            record = std::move(decoded);
            loaded = true;
        }
    }
    const std::uint64_t digest = record.Hash64();
    // Folds the 64-bit digest to the 32 bits that are logged by combining both halves with
    // exclusive or: 0x0000000100000003 gives 1 ^ 3 = 2.
    const auto hash = static_cast<std::uint32_t>((digest >> 32) ^ (digest & 0xFFFFFFFFu));
    foundation::LogPrint("autotest: image-load %s loaded=%d width=%d height=%d bpp=%d palette=%d hash=%u",
                         path.c_str(), loaded ? 1 : 0, record.width, record.height, record.bits,
                         record.palette.empty() ? 0 : 1, hash);
}

}  // namespace

// The result tells whether the words formed one of these commands, not whether the check found
// anything.
bool Mp3CheckCommand(std::string_view name, const std::vector<std::string>& args) {
    const bool id3 = name == "id3-read";
    if ((!id3 && name != "mp3-scan") || args.size() != 2) {
        return false;
    }
    // A refused path still returns true, because the command was recognised; no file is opened.
    // The file word is tested only once the folder has passed.
    if (!RequireSafeMediaFolder(name, args[0]) || !RequireSafeMediaPath(name, args[1])) {
        return true;
    }
    if (id3) {
        Id3Read(args[0], args[1]);
    } else {
        Mp3Scan(args[0], args[1]);
    }
    return true;
}

bool ImageLoadCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "image-load" || args.size() != 1) {
        return false;
    }
    // The result of the load shows only in the log; a refused path or an unsupported extension
    // also returns true.
    ImageLoad(args[0]);
    return true;
}

}  // namespace tdm::test

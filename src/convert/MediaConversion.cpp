/*
 * Copies the soundtrack and the movie from an installation into the pack with their bytes
 * unchanged. ConvertMedia resets the count and turns exceptions into messages, while CopyMedia
 * walks the soundtrack listing, derives a target from each track name and hands the file on to
 * CopyCheckedFile. That function tests the first bytes with one of the two head checks before it
 * loads the whole file and stores it. Failures travel back as false with a message.
 */
#include "convert/MediaConversion.h"

#include <array>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "foundation/AsciiCase.h"
#include "foundation/ContentKey.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kSoundtrack = "Data/Soundtrack";
constexpr std::string_view kMovie = "Data/Movies/MorvaskMovie.mpg";

// The stem of a track's name, or nothing when the name is no track's.
std::optional<std::string_view> TrackStem(std::string_view name) {
    // The last dot counts, so "Theme.01.MP3" has the stem "Theme.01". The name ".mp3" is no track,
    // because its stem would be empty.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    if (!foundation::EqualsIgnoringAsciiCase(name.substr(dot), ".mp3")) {
        return std::nullopt;
    }
    return name.substr(0, dot);
}

bool CopyMedia(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    const std::optional<std::string> directory = ResolveInstallPath(source, kSoundtrack);
    const std::optional<std::string> movie = ResolveInstallPath(source, kMovie);
    std::optional<std::vector<ByteSource::Entry>> entries;
    if (directory) {
        entries = source.List(*directory);
    }
    // Both places are looked up before the first copy, so a missing movie stops the step before a
    // track is written.
    if (!entries || !movie) {
        error = "missing installation Data/Soundtrack or Data/Movies/MorvaskMovie.mpg";
        return false;
    }

    std::map<std::string, std::string, std::less<>> names_by_key;
    for (const ByteSource::Entry& entry : *entries) {
        if (entry.is_directory) {
            continue;
        }
        const std::optional<std::string_view> stem = TrackStem(entry.name);
        if (!stem) {
            continue;
        }
        const std::string key = foundation::AsciiLowerText(*stem);
        if (!foundation::IsContentKey(key)) {
            error = "track " + entry.name + " has a name that is not a content key";
            return false;
        }
        const std::string target = "music/" + key + ".mp3";
        // After "Battle.mp3", the name "battle.MP3" gives the same key "battle" and stops here,
        // before it could overwrite music/battle.mp3.
        if (const auto earlier = names_by_key.find(key); earlier != names_by_key.end()) {
            error = "tracks " + earlier->second + " and " + entry.name + " both convert to " + target;
            return false;
        }
        names_by_key.emplace(key, entry.name);
        if (!CopyCheckedFile(source, *directory + "/" + entry.name, sink, target, LooksLikeMp3, "an MP3", error)) {
            return false;
        }
        ++count;
    }

    if (!CopyCheckedFile(source, *movie, sink, "video/intro.mpg", LooksLikeMpegProgramStream,
                         "an MPEG-1 program stream", error)) {
        return false;
    }
    ++count;
    return true;
}

}  // namespace

bool LooksLikeMp3(std::span<const std::uint8_t> head) {
    if (head.size() >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        return true;
    }
    // The mask keeps the three highest bits: 0xFB gives 0xE0 and passes, 0xDF gives 0xC0 and
    // fails. The size is tested first so that a short head is not read past its end.
    return head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

bool LooksLikeMpegProgramStream(std::span<const std::uint8_t> head) {
    return head.size() >= 4 && head[0] == 0x00 && head[1] == 0x00 && head[2] == 0x01 && head[3] == 0xBA;
}

bool CopyCheckedFile(const ByteSource& source, std::string_view source_path, PackSink& sink,
                     std::string_view target_path, HeadCheck check, std::string_view what, std::string& error) {
    std::array<std::uint8_t, 4> head{};
    // A head that cannot be read gives the same message as one that fails the check.
    if (!source.Read(source_path, 0, head) || !check(head)) {
        error = source.NativePath(source_path) + " is not " + std::string(what);
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadSourceFile(source, source_path);
    if (!bytes) {
        error = "cannot copy " + source.NativePath(source_path) + " to " + sink.NativePath(target_path);
        return false;
    }
    return sink.Write(target_path, *bytes, error);
}

bool ConvertMedia(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    count = 0;
    try {
        return CopyMedia(source, sink, count, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace tdm::convert

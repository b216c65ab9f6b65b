// Where the game finds the pack files that are not documents: the intro movie
// and the music tracks, and the check that a required game file can be opened.
//
// Pack files resolve through the mod overlay first (ResolvePackPath). Texts are
// UTF-8 path texts, as the play lists and the movie player take them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tdm::foundation {

// The directory text of the built-in play list; only it is mapped into the pack.
inline constexpr std::string_view kBuiltInMusicDirectory = "packs/base/music/";

// "video/intro.mpg" of the pack, the overlay's copy when there is one.
std::string IntroMoviePath(const std::filesystem::path& pack_root);

// The directory of a music track: for the built-in play list's directory the
// directory that actually holds "music/<file>" (overlay or pack), followed by
// "/"; any other directory text unchanged. A file name that is not a plain
// relative name inside the pack leaves the directory unchanged too.
std::string MusicFilePath(const std::filesystem::path& pack_root, std::string_view directory,
                          std::string_view file_name);

// MusicFilePath followed by the file name.
std::string MusicFilePathWithSuffix(const std::filesystem::path& pack_root, std::string_view directory,
                                    std::string_view file_name);

// Whether the file opens for reading; otherwise false with
// "<path>: cannot open (Import the game data again)" in `error`.
[[nodiscard]] bool CheckGameFileOpens(std::string_view path, std::string& error);

// A game file the program cannot do without: outside headless runs a file
// that does not open ends the program through FatalError with
// "<path>: cannot open (Import the game data again)"; headless runs do not
// look.
void RequireGameFile(std::string_view path);

}  // namespace tdm::foundation

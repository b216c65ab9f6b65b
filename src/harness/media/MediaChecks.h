// The media file checks: scripts run the game's own MP3 scan, its ID3v1
// reader and its TGA and TIFF decoders on a named file and log what they
// found, for a test to compare with its own reading of the file.
//
//   "id3-read <folder> <file>"  the playlist's tag reader on the track
//   "mp3-scan <folder> <file>"  the playlist's frame scan of the file
//   "image-load <path>"         DecodeTga (".tga") or DecodeTiffNoThrow
//                               (".tif", ".tiff"), the extension compared
//                               in lower case
//
// Folders follow the playlist's rule (Playlist::TrackDirectory: the built-in
// music folder inside the active pack, any other folder below the game
// directory); image paths are below the game directory. Every path word
// must be relative without "." or ".." (RequireSafeMediaPath). An unreadable
// or malformed file is not a failure of the command: the line reports tag 0,
// valid 0 or loaded 0. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// "id3-read" and "mp3-scan" with exactly two arguments; false for anything else.
bool Mp3CheckCommand(std::string_view name, const std::vector<std::string>& args);

// "image-load" with exactly one argument; false for anything else.
bool ImageLoadCommand(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test

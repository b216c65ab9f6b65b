// The files of a converted island: the map document and its image layers.
//
// A map lives in the pack as maps/<key>/ holding map.json ("tdm.map") and four
// PNG layers: terrain.png (128 x 128, one terrain index per tile), height.png
// (any size, 8-bit), color.png (4096 x 4096 RGB) and depth.png (4096 x 4096,
// 16-bit gray); the water shimmer sheets live in maps/water/<n>.png. The game
// still names maps by the original game's paths held in the scenario record
// (data/Scenario/<name>/<name>grid.dat, <name>.biz, wateranim<n>.bin), so the
// readers derive the map key from such a path first. Layers are read under
// their fixed file names, whatever the document's paths say.
//
// Every reader resolves its file under the pack root through the mod overlay,
// returns a boolean and, on failure, one line that starts with the file's
// resolved path (or the bad game-data path unchanged) followed by ": " and the
// message; messages naming a missing or malformed converted file end with
// "(Import the game data again)". Whether a failure is fatal is the caller's
// decision. A failed reader may leave its output partly filled.
//
// The pack root directory is set once at start-up (main thread) and read
// afterwards; the readers themselves keep no state and may run on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/PackFileBytes.h"

namespace tdm::content {

// Tiles of the terrain layer per side, and pixels of the colour and depth
// layers per side.
inline constexpr std::int32_t kMapTerrainSide = 128;
inline constexpr std::int32_t kMapImageSide = 4096;
inline constexpr std::int32_t kWaterSheetWidth = 1920;
inline constexpr std::int32_t kWaterSheetHeight = 512;

// An 8-bit image: width x height bytes, rows top to bottom.
struct HeightImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// The colour layer as 5-6-5 pixels and the depth layer as 16-bit values, each
// kMapImageSide x kMapImageSide, rows top to bottom.
struct MapImages {
    std::vector<std::uint16_t> color;
    std::vector<std::uint16_t> depth;
};

// Min x, min y, max x, max y in world coordinates.
struct EventArea {
    std::int32_t min_x = 0;
    std::int32_t min_y = 0;
    std::int32_t max_x = 0;
    std::int32_t max_y = 0;
};

// The game directory joined with the active pack root, as set by
// SetPackRootDirectory (empty before).
const std::filesystem::path& PackRootDirectory();

// Sets the pack root directory to `game_dir` joined with ActivePackRoot() (an
// absolute pack root stands by itself). Start-up, main thread.
void SetPackRootDirectory(const std::filesystem::path& game_dir);

// The map key of a game-data path: its last component (after the last '/' or
// '\'), A-Z lower-cased, without `suffix` (a lower-case text). Empty when the
// component is not longer than the suffix, does not end in it, or keeps a
// byte other than a-z, 0-9 and '_' once it is removed.
std::string MapKeyFromPath(std::string_view path, std::string_view suffix);

// MapKeyFromPath with the suffix ".biz".
std::string MapKeyFromBizPath(std::string_view path);

// maps/<key>/<file_name> resolved under `pack_root`, the key taken from a
// grid path (suffix "grid.dat"). False with "<grid path>: not a map grid path".
[[nodiscard]] bool MapGridPath(const std::filesystem::path& pack_root, std::string_view grid_path,
                               std::string_view file_name, std::filesystem::path& out, std::string& error);

// Whether the map's document has a "height" member (whatever its value).
// False with "<path>: not a map document (Import the game data again)" when
// the file is not a JSON object.
[[nodiscard]] bool ReadMapHasHeight(const std::filesystem::path& pack_root, std::string_view grid_path,
                                    bool& has_height, std::string& error);

// height.png, 8-bit gray or palette, of any size. A decoder failure is
// "<path>: <decoder message>".
[[nodiscard]] bool ReadMapHeightImage(const std::filesystem::path& pack_root, std::string_view grid_path,
                                      HeightImage& out, std::string& error);

// terrain.png as 16,384 tile flag words, column by column: word x * 128 + y is
// tile (x, y). Errors: the decoder's, "<path>: terrain is not 128 x 128
// (Import the game data again)", "<path>: terrain index <i> has no legend
// entry (Import the game data again)".
[[nodiscard]] bool ReadMapTerrain(const std::filesystem::path& pack_root, std::string_view grid_path,
                                  std::vector<std::uint32_t>& out, std::string& error);

// The document's "event_area". Errors: those of MapGridPath and
// ReadPackFileBytes, or "<path>: invalid event_area: " followed by "expected
// four coordinates", "expected integer coordinates", "coordinate out of
// range", "reversed bounds" or the JSON library's own text (a document that
// does not parse, is not an object or lacks the member).
[[nodiscard]] bool ReadMapEventArea(const std::filesystem::path& pack_root, std::string_view grid_path,
                                    EventArea& out, std::string& error);

// maps/<key>/color.png and depth.png. Errors: the decoder's, "<path>: colour
// is not 4096 x 4096 RGB8 (Import the game data again)", "<path>: depth is
// not 4096 x 4096 16-bit gray (Import the game data again)". A key that would
// leave the pack finds no file ("cannot open"). The depth image is decoded on
// a second thread while the calling thread decodes the colour image; the
// colour's error comes first. On failure either layer may hold part of its
// image.
[[nodiscard]] bool ReadMapColorAndDepth(const std::filesystem::path& pack_root, std::string_view map_key,
                                        MapImages& out, std::string& error);

// The water sheet maps/water/<n>.png of a game-data path ending in
// wateranim<n>.bin, one byte per pixel, exactly 1920 x 512. Errors: "<game-data
// path>: not a water animation path", the decoder's, "<path>: water sheet is
// not 1920 x 512 (Import the game data again)".
[[nodiscard]] bool ReadWaterAnimation(const std::filesystem::path& pack_root, std::string_view water_path,
                                      std::vector<std::uint8_t>& out, std::string& error);

}  // namespace tdm::content

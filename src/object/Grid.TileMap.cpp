// The tile class map that the GUI writes beside the scenario: one class word
// per tile, the form in which the original game's editors read the grid.
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/FileReplace.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"
#include "object/Grid.h"
#include "object/TileFlags.h"

namespace tdm::object {

namespace {

// The class of a flag word, or none when the word has no class of its own
// (the file then repeats the class written before it).
std::optional<std::uint32_t> TileClass(std::uint32_t t) {
    if ((t & tile_flags::kGrass) != 0) {
        return tile_flags::kGrassWord;
    }
    if ((t & (tile_flags::kShallowWater | tile_flags::kDeepSea)) != 0) {
        return tile_flags::kShallowWaterWord;
    }
    if (t == 0x10 || t == 0x20 || t == 0x8040 || t == 0x80) {
        return t;
    }
    if ((t & tile_flags::kSand) != 0) {
        return tile_flags::kSandWord;
    }
    if ((t & tile_flags::kBeach) != 0) {
        return tile_flags::kBeach;
    }
    return std::nullopt;
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            components.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return components;
}

// The file of `relative` under `root`: each folder found without regard to
// case (or made with the given spelling), and the file name matched the same
// way when a file of that name exists. False with a reason.
bool LocateUnder(const std::filesystem::path& root, std::string_view relative, std::filesystem::path& out,
                 std::string& error) {
    const std::vector<std::string_view> components = SplitComponents(relative);
    std::filesystem::path current = root;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string name(components[i]);
        if (std::optional<std::filesystem::path> found = foundation::FindPathNoCase(current, name)) {
            current = *found;
            continue;
        }
        current /= name;
        if (i + 1 == components.size()) {
            break;
        }
        std::error_code ec;
        std::filesystem::create_directory(current, ec);
        if (ec) {
            error = "cannot make the folder " + current.string() + ": " + ec.message();
            return false;
        }
    }
    out = current;
    return true;
}

}  // namespace

std::string Grid::TileMapFileBytes() const {
    std::string bytes;
    bytes.reserve(kTileMapFileBytes);
    std::uint32_t previous = 0;
    for (std::uint32_t x = 0; x < kGridColumns; ++x) {
        for (std::uint32_t y = 0; y < kGridRows; ++y) {
            previous = TileClass(CellAt(x, y).flags).value_or(previous);
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<char>((previous >> shift) & 0xFF));
            }
        }
    }
    return bytes;
}

void Grid::WriteTileMapFile() const {
    (void)WriteTileMapFileUnder(foundation::PathFromString(foundation::CurrentDirectoryString()));
}

bool Grid::WriteTileMapFileUnder(const std::filesystem::path& game_dir) const {
    std::string error;
    std::filesystem::path path;
    if (!foundation::IsSafeRelativePath(grid_path_)) {
        error = "not a relative path inside the game directory";
    } else if (LocateUnder(game_dir, grid_path_, path, error) &&
               foundation::ReplaceFileContents(path, TileMapFileBytes(), error)) {
        return true;
    }
    foundation::LogPrint("grid: tile map not written to %s (%s)", grid_path_.c_str(), error.c_str());
    return false;
}

}  // namespace tdm::object

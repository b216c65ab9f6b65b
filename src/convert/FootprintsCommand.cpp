/*
 * Prints the footprint grids found in an installed game's executable, one FootprintLine text per
 * grid and then their number. The building list is read first, because its keys tell
 * FindFootprintGrids what to look for in the parsed image. Each stage needs the result of the one
 * before it, so a failure writes one error line to `err` and returns 1, before anything has gone
 * to `out`.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "convert/BuildingList.h"
#include "convert/ToolCommands.h"
#include "convert/executable/FootprintGrids.h"
#include "convert/executable/PeImage.h"
#include "convert/source/DirectorySource.h"

namespace tdm::convert {

// `words` must hold at least two entries, as the installation path is taken from words[1].
int FootprintsCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    const std::string installation(words[1]);
    const std::unique_ptr<ByteSource> source = OpenDirectorySource(std::filesystem::path(installation));
    std::string error;
    BuildingList list;
    if (!ReadBuildingList(*source, list, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    const std::optional<std::string> exe = ResolveInstallPath(*source, "Lidoria.exe");
    if (!exe) {
        err << "error: Lidoria.exe not found in " << installation << '\n';
        return 1;
    }
    std::optional<std::vector<std::uint8_t>> bytes = ReadSourceFile(*source, *exe);
    if (!bytes) {
        err << "error: cannot read " << source->NativePath(*exe) << '\n';
        return 1;
    }
    // The buffer is moved into the parser, so `bytes` is not const and must not be read after this
    // point.
    const std::optional<PeImage> image = ParsePeImage(std::move(*bytes), error);
    if (!image) {
        err << "error: " << source->NativePath(*exe) << ": " << error << '\n';
        return 1;
    }
    std::set<std::string> keys;
    for (const BuildingEntry& building : list.buildings) {
        keys.insert(building.key);
    }
    std::vector<FootprintGrid> grids;
    if (!FindFootprintGrids(*image, keys, grids, error)) {
        err << "error: " << source->NativePath(*exe) << ": " << error << '\n';
        return 1;
    }
    for (const FootprintGrid& grid : grids) {
        out << FootprintLine(grid);
    }
    out << grids.size() << " footprints\n";
    return 0;
}

}  // namespace tdm::convert

// tdm_load_catalog <game directory> <guest set>: loads the catalogue of the
// pack packs/base below the game directory the way the game does, first
// with ReadBuildingCatalog, then as a world's WorldParams::Construct with the
// guest set, for the end-to-end tests of the importer. Prints one line per
// building ("building <id> <key> <width>x<height> <footprint width>x<height>",
// "-" without a footprint) and per scenery item ("scenery <id> <key> <name>"),
// then the guest count; a failure prints its line and exits non-zero.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "content/CatalogReader.h"
#include "content/WorldParams.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tdm_load_catalog <game directory> <guest set>\n";
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    tdm::content::WorldParams read;
    std::string error;
    if (!tdm::content::ReadBuildingCatalog(std::filesystem::path("packs") / "base", read, error)) {
        std::cerr << "ReadBuildingCatalog: " << error << '\n';
        return 1;
    }
    std::unique_ptr<tdm::content::WorldParams> world = tdm::content::WorldParams::Construct(argv[2]);
    if (world->building_count != read.building_count || world->scenery_count != read.scenery_count) {
        std::cerr << "WorldParams::Construct read other counts than ReadBuildingCatalog\n";
        return 1;
    }
    for (const tdm::content::BuildingDefinition& building : world->buildings) {
        std::cout << "building " << building.id << ' ' << building.key << ' ' << building.width << 'x'
                  << building.height << ' ';
        if (building.footprint) {
            std::cout << building.footprint->width << 'x' << building.footprint->height << '\n';
        } else {
            std::cout << "-\n";
        }
    }
    for (const tdm::content::SceneryDefinition& scenery : world->scenery) {
        std::cout << "scenery " << scenery.id << ' ' << scenery.key << ' ' << scenery.name << '\n';
    }
    std::cout << "guests " << world->guest_count << '\n';
    tdm::content::WorldParams::Destroy(std::move(world));
    return 0;
}

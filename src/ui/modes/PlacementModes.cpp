/*
 * Connects mode numbers to the placement mode classes. InstallPlacementModes stores one MakeRow
 * instance per number, and each of these calls back into CreatePlacementMode, so the switch there
 * is the single place that picks a class.
 */
#include "ui/modes/PlacementModes.h"

#include "ui/modes/GuiModePlaceBuilding.h"
#include "ui/modes/GuiModePlaceScenery.h"
#include "ui/modes/GuiModePlaceSurface.h"

namespace tdm::ui {
namespace {

// The number is a template argument because a plain function pointer cannot carry it;
// MakeRow<kModePlaceGrass>, for instance, takes just the manager and still knows its mode.
template <std::int32_t Number>
std::unique_ptr<GuiMode> MakeRow(GUIManager& manager) {
    return CreatePlacementMode(Number, manager);
}

}  // namespace

std::unique_ptr<GuiMode> CreatePlacementMode(std::int32_t number, GUIManager& manager) {
    switch (number) {
        case kModePlaceScenery:
            return std::make_unique<GuiModePlaceScenery>(manager);
        case kModePlaceBuilding:
            return std::make_unique<GuiModePlaceBuilding>(manager);
        case kModePlacePavement:
            return std::make_unique<GuiModePlacePavement>(manager);
        case kModePlaceGrass:
            return std::make_unique<GuiModePlaceGrass>(manager);
        default:
            return nullptr;
    }
}

// A new placement mode needs a row here as well as a case in the switch; without the row the
// factory is not given a maker for it.
bool InstallPlacementModes() {
    SetGuiModeMaker(kModePlaceScenery, &MakeRow<kModePlaceScenery>);
    SetGuiModeMaker(kModePlaceBuilding, &MakeRow<kModePlaceBuilding>);
    SetGuiModeMaker(kModePlacePavement, &MakeRow<kModePlacePavement>);
    SetGuiModeMaker(kModePlaceGrass, &MakeRow<kModePlaceGrass>);
    return true;
}

}  // namespace tdm::ui

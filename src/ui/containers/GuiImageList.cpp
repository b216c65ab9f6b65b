/*
 * Fills a grid of thumbnails from the world's catalogue and turns a press into a script value and,
 * for scenery, a placement mode. GatherEntries collects the content, BuildItems turns it into
 * images, and entry i and image i belong together. SetVisible starts the cycle by forcing one
 * refresh through Tick; afterwards Tick repeats it while autoRefresh is set. SelectIndex has to
 * run before ApplyMode, because the paths list chooses its mode from the script value just
 * written. Labels hold screen coordinates of their own and are moved and drawn apart from the
 * images.
 */
#include "ui/containers/GuiImageList.h"

#include <algorithm>
#include <array>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/PathTiles.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "ui/controls/ControlValues.h"
#include "ui/manager/GUIManager.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {


foundation::Counter gImageList("ui.gui-image-list");

constexpr float kRefreshSeconds = 2.0f;
constexpr std::int32_t kLastBuildingCategory = 2;
constexpr std::int32_t kPathsCategory = 4;
constexpr std::int32_t kFirstSceneryCategory = 3;
constexpr std::int32_t kCategoryCount = 10;
constexpr std::uint32_t kNoneBuilt = 0xFFFF0000u;
constexpr std::uint32_t kAllFinished = 0x000000u;
constexpr std::uint32_t kSomeBuilding = 0xFF8000u;
constexpr std::int32_t kLabelWidth = 50;
constexpr std::int32_t kLabelHeight = 15;
constexpr std::int32_t kLabelInset = 3;
constexpr std::int32_t kHighlightMargin = 2;
constexpr std::size_t kLabelUnits = 64;

struct Category {
    std::string_view key;
    const char* sheet;  // the scenery and building sheet; paths choose per entry
};

// The position in this table is the category number, so the order matters: 0 to 2 are buildings, 3
// to 9 scenery, and 4 must stay the paths. The number also picks the sheet in GatherEntries.
constexpr std::array<Category, kCategoryCount> kCategories = {{
    {"BUILD_HOTEL_SMALL", "UI3_bp_thumb"},
    {"BUILD_FOOD_SMALL", "UI3_bp_thumb"},
    {"BUILD_LEISURE_SMALL", "UI3_bp_thumb"},
    {"BUILD_FURN_SMALL", "UI3_sc_thumb_furn"},
    {"BUILD_PATHS_SMALL", "UI3_sc_thumb_path"},
    {"BUILD_PLANTS_SMALL", "UI3_sc_thumb_flower"},
    {"BUILD_ORNAMENTS_SMALL", "UI3_sc_thumb_orn"},
    {"BUILD_TREES_SMALL", "UI3_sc_thumb_tree"},
    {"BUILD_SHRUBS_SMALL", "UI3_sc_thumb_plant"},
    {"BUILD_BILLBOARD_SMALL", "UI3_sc_thumb_bill"},
}};
constexpr const char* kGreyBuildingSheet = "UI3_bp_thumb_grey";
constexpr const char* kGrassSheet = "UI3_sc_thumb_grass";

std::int32_t CategoryOfKey(std::string_view key) {
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        if (kCategories[i].key == key) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

// Only a to z are changed, whatever the locale: the prefix BUILD_TIPTEXT_ and the key snack_2 give
// BUILD_TIPTEXT_SNACK_2.
std::string UpperKey(const char* prefix, std::string_view name) {
    std::string key = prefix;
    for (const char c : name) {
        key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

std::u16string Decimal(std::uint32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end()).substr(0, kLabelUnits);
}

bool IsBuildingCategory(std::int32_t category) { return category >= 0 && category <= kLastBuildingCategory; }

}  // namespace

GuiImageList::GuiImageList(const foundation::Rect& rectangle, std::string_view category_key,
                           std::string_view highlight_sprite, std::int32_t gap_x, std::int32_t gap_y)
    : GuiLeaf(rectangle) {
    gImageList.Bump();
    kind = kKindImageList;
    category = CategoryOfKey(category_key);
    gapX = gap_x;
    gapY = gap_y;
    highlight = std::make_unique<GuiImage>(rectangle, highlight_sprite);
}

GuiImageList::~GuiImageList() { gImageList.Bump(); }

// Appends without clearing, so callers empty the entries first. Returning early for a missing
// world leaves autoRefresh as it was, and the list tries again at the next refresh.
void GuiImageList::GatherEntries() {
    gImageList.Bump();
    const world::World* world = game::GetWorld();
    if (world == nullptr || world->params() == nullptr) {
        return;
    }
    const content::WorldParams& params = *world->params();
    if (IsBuildingCategory(category)) {
        for (std::size_t i = 0; i < params.buildings.size(); ++i) {
            const content::BuildingDefinition& building = params.buildings[i];
            const auto index = static_cast<std::int32_t>(i);
            if (building.category != category) {
                continue;
            }
            ImageListEntry entry;
            entry.tooltipKey = UpperKey("BUILD_TIPTEXT_", building.key);
            entry.frame = building.icon;
            entry.id = index;
            // Locked is tested first, so a locked kind appears grey and unlabelled whatever
            // BuildingAllowed says. A kind that is neither locked nor allowed is left out, which
            // is one reason why an entry's grid position and its catalogue index can differ.
            if (BuildingKindLocked(*world, index)) {
                entry.spriteName = kGreyBuildingSheet;
            } else if (world::World::BuildingAllowed(*world, index)) {
                entry.spriteName = kCategories[static_cast<std::size_t>(category)].sheet;
                const std::uint32_t count = world::World::CountBuildings(*world, index);
                const std::uint32_t finished = world::World::CountFinishedBuildings(*world, index);
                entry.hasLabel = true;
                entry.labelText = Decimal(count);
                // Zero must be tested first, since 0 finished of 0 would otherwise count as all
                // finished. With 3 in the world and 2 finished the label gets kSomeBuilding.
                entry.labelColour = count == 0 ? kNoneBuilt : finished == count ? kAllFinished : kSomeBuilding;
            } else {
                continue;
            }
            entries.push_back(std::move(entry));
        }
        return;
    }
    // Scenery numbers its categories from 0, so list category 4, the paths, looks for scenery
    // category 1.
    const std::int32_t scenery_kind = category - kFirstSceneryCategory;
    const object::PathTiles* tiles = game::GameContext::Get().pathTiles;
    for (std::size_t i = 0; i < params.scenery.size(); ++i) {
        const content::SceneryDefinition& scenery = params.scenery[i];
        if (scenery.category != scenery_kind) {
            continue;
        }
        ImageListEntry entry;
        entry.tooltipKey = UpperKey("SP_DESC_", scenery.name);
        entry.id = static_cast<std::int32_t>(i);
        entry.spriteName = kCategories[static_cast<std::size_t>(category)].sheet;
        entry.frame = scenery.icon;
        if (category == kPathsCategory) {
            if (IsGrassSurface(scenery)) {
                entry.spriteName = kGrassSheet;
            } else {
                // Path surfaces other than grass take their frame from the current variant of the
                // path tiles, not from their icon; without tiles it is frame 0.
                entry.frame = tiles != nullptr ? tiles->GetVariantNumber() : 0;
            }
        }
        entries.push_back(std::move(entry));
    }
    // Scenery needs one gathering per showing, so the repeat is switched off; SetVisible switches
    // it on again.
    autoRefresh = false;
}

void GuiImageList::AddLabel(const ImageListEntry& entry, const GuiImage& image) {
    if (entry.hasLabel) {
        labels.push_back({entry.labelText, 0, entry.labelColour, image.rect.left + kLabelInset, image.rect.top,
                          kLabelWidth});
    }
}

// Only adds to items and labels, so both must be empty on entry or thumbnails appear twice.
void GuiImageList::BuildItems() {
    gImageList.Bump();
    if (entries.empty()) {
        return;
    }
    const render::SpriteBank* bank = game::GetSpriteBank();
    const gui_canvas::SpriteMetrics size =
        bank != nullptr ? bank->SpriteMetricsOf(entries.front().spriteName) : gui_canvas::SpriteMetrics{};
    std::int32_t x = rect.left;
    std::int32_t y = rect.top;
    for (const ImageListEntry& entry : entries) {
        // The first cell of a row is exempt, so a list narrower than one thumbnail still gets one
        // per row. With edges 0 and 100, width 40 and gap 10, cells start at 0 and 50; the third
        // would end at 140 and wraps.
        if (x != rect.left && x + size.width > rect.right) {
            x = rect.left;
            y += size.height + gapY;
        }
        auto image = std::make_unique<GuiImage>(foundation::Rect{x, y, x + size.width, y + size.height},
                                                entry.spriteName);
        image->SetTooltip(entry.tooltipKey);
        image->SetFrame(entry.frame);
        image->SetVisible(true);
        AddLabel(entry, *image);
        items.push_back(std::move(image));
        x += size.width + gapX;
    }
}

void GuiImageList::ClearContent() {
    entries.clear();
    labels.clear();
    items.clear();
}

void GuiImageList::SetVisible(bool on) {
    gImageList.Bump();
    GuiLeaf::SetVisible(on);
    if (!on) {
        ClearContent();
        return;
    }
    // Must come before Tick, because a scenery list turned this off after its last gathering and
    // would otherwise stay empty.
    autoRefresh = true;
    ClearContent();
    // A full interval makes the refresh due whatever the timer held. With no items yet, it only
    // gathers entries, and BuildItems then makes the images.
    Tick(kRefreshSeconds);
    BuildItems();
    if (!items.empty()) {
        selected = 0;
        SelectIndex(0);
    }
    ApplyMode();
}

void GuiImageList::Tick(float dt) {
    gImageList.Bump();
    GUIManager* gui = HostGuiManager();
    // In this mode nothing stays selected, so Draw leaves out the highlight. This repeats on every
    // tick while the mode lasts and thumbnails exist.
    if (gui != nullptr && gui->CurrentMode() == kModeDozer && !items.empty()) {
        selected = -1;
        gui->InvalidateOpenDialogs(false);
    }
    if (autoRefresh) {
        refreshTimer += dt;
        if (refreshTimer >= kRefreshSeconds) {
            const std::size_t shown = items.size();
            entries.clear();
            labels.clear();
            refreshTimer = 0.0f;
            GatherEntries();
            // The test for nothing shown leaves the first build to SetVisible; building here as
            // well would make every thumbnail twice.
            if (entries.size() != shown && shown != 0) {
                // Another number of entries: the thumbnails are built anew.
                items.clear();
                BuildItems();
            } else {
                for (std::size_t i = 0; i < items.size() && i < entries.size(); ++i) {
                    items[i]->SetSprite(entries[i].spriteName);
                    items[i]->SetFrame(entries[i].frame);
                    AddLabel(entries[i], *items[i]);
                }
            }
            Invalidate();
            ApplyMode();
        }
    }
    for (const auto& item : items) {
        item->Tick(dt);
    }
}

bool GuiImageList::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gImageList.Bump();
    GuiLeaf::MouseEvent(x, y, state);
    std::int32_t clicked = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->MouseEvent(x, y, state);
        // The press flag is taken and cleared here, so one press selects once; images after this
        // one do not get the event.
        if (items[i]->pressed) {
            items[i]->pressed = false;
            clicked = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (clicked < 0) {
        return false;
    }
    if (clicked == selected) {
        return true;
    }
    PlayButtonClick();
    selected = clicked;
    SelectIndex(clicked);
    ApplyMode();
    return true;
}

void GuiImageList::SelectIndex(std::int32_t index) {
    gImageList.Bump();
    GUIManager* gui = HostGuiManager();
    if (gui == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        return;
    }
    gui->SetScriptValue(IsBuildingCategory(category) ? 0 : 5, entries[static_cast<std::size_t>(index)].id);
}

void GuiImageList::ApplyMode() {
    gImageList.Bump();
    GUIManager* gui = HostGuiManager();
    if (gui == nullptr || IsBuildingCategory(category)) {
        return;
    }
    if (category != kPathsCategory) {
        gui->RequestMode(kModePlaceScenery);
        return;
    }
    const world::World* world = game::GetWorld();
    const std::int32_t index = gui->ScriptValue(5);
    // The script value is checked against the catalogue before it is used as an index; when a
    // check fails, pavement is the result.
    const bool grass = world != nullptr && world->params() != nullptr && index >= 0 &&
                       static_cast<std::size_t>(index) < world->params()->scenery.size() &&
                       IsGrassSurface(world->params()->scenery[static_cast<std::size_t>(index)]);
    gui->RequestMode(grass ? kModePlaceGrass : kModePlacePavement);
}

void GuiImageList::Apply() {
    gImageList.Bump();
    // The dozer mode leaves -1 behind, so applying the list again starts from the first thumbnail.
    if (selected == -1) {
        selected = 0;
    }
    if (!items.empty()) {
        SelectIndex(selected);
    }
    ApplyMode();
}

void GuiImageList::Draw() {
    gImageList.Bump();
    if (!dirty) {
        return;
    }
    for (const auto& item : items) {
        item->Draw();
    }
    if (!items.empty() && selected >= 0 && static_cast<std::size_t>(selected) < items.size()) {
        // One frame image serves the whole grid: it is placed here from the chosen thumbnail, 2
        // pixels up and left, so MoveBy need not shift it.
        const foundation::Rect& chosen = items[static_cast<std::size_t>(selected)]->rect;
        highlight->SetPosition(chosen.left - kHighlightMargin, chosen.top - kHighlightMargin);
        highlight->dirty = true;
        highlight->Draw();
    }
    render::LiveCanvas canvas;
    for (const ImageListLabel& label : labels) {
        canvas.SetTextAlign(label.fontSlot, 0);
        canvas.SetTextValue2(label.fontSlot, 0);
        canvas.SetTextValue1(label.fontSlot, static_cast<std::int32_t>(label.colour));
        canvas.SetTextBox(label.fontSlot, label.x, label.y, label.width, kLabelHeight);
        canvas.DrawTextWrapped(label.fontSlot, 0, 0, label.text);
    }
    dirty = false;
}

void GuiImageList::MoveBy(std::int32_t dx, std::int32_t dy) {
    gImageList.Bump();
    GuiLeaf::MoveBy(dx, dy);
    for (const auto& item : items) {
        item->MoveBy(dx, dy);
    }
    // Label coordinates were copied from the images when the labels were made, so they do not
    // follow on their own.
    for (ImageListLabel& label : labels) {
        label.x += dx;
        label.y += dy;
    }
}

void GuiImageList::Invalidate() {
    gImageList.Bump();
    dirty = true;
    for (const auto& item : items) {
        item->Invalidate();
    }
    highlight->Invalidate();
}

}  // namespace tdm::ui

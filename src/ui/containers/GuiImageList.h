// A grid of thumbnails of the objects the player can place, bound to one
// catalogue category (the build panel's hotels, food and leisure, the
// scenery panel's furniture, paths and grass, plants, ornaments, trees,
// shrubs and billboards).
//
// Shown, the list gathers its entries from the catalogue and the running
// world, builds one image per entry in rows that wrap at its right edge,
// labels building thumbnails with their count in the world, and refreshes
// building grids every 2 seconds (a locked kind turns to its normal sheet
// and gains its label when it unlocks). A press on a thumbnail selects its
// entry: the entry's catalogue index goes into GUI script value 0
// (buildings) or 5 (scenery), and the scenery lists switch the GUI into the
// matching placement mode. Hidden, it keeps nothing but the selection.
//
// The list owns its entries, thumbnails, labels and highlight frame.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/GuiImage.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

// One thumbnail's content.
struct ImageListEntry {
    const char* spriteName = nullptr;  // one of the sheet names; static text
    std::int32_t frame = 0;
    std::string tooltipKey;
    std::int32_t id = -1;              // catalogue index
    std::u16string labelText;          // at most 64 units
    std::uint32_t labelColour = 0;     // 0xRRGGBB (0xFFFF0000 for none built)
    bool hasLabel = false;
};

// A count label on a building thumbnail.
struct ImageListLabel {
    std::u16string text;
    std::int32_t fontSlot = 0;
    std::uint32_t colour = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 50;
};

class GuiImageListData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t category = 0;
    std::int32_t gapX = 0;
    std::int32_t gapY = 0;
    std::unique_ptr<GuiImage> highlight;
    std::int32_t selected = 0;
    float refreshTimer = 0.0f;
    bool autoRefresh = true;
    std::vector<ImageListEntry> entries;
    std::vector<std::unique_ptr<GuiImage>> items;
    std::vector<ImageListLabel> labels;
};

class GuiImageList final : public GuiLeaf<GuiImageListData> {
public:
    // The category from its layout key (any other key: 0, hotels).
    GuiImageList(const foundation::Rect& rectangle, std::string_view category_key, std::string_view highlight_sprite,
                 std::int32_t gap_x, std::int32_t gap_y);
    ~GuiImageList() override;

    void Draw() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    // A click on an empty spot of the list's tab page: the selection (0 when
    // none) is written again and the scenery lists request their mode.
    void Apply() override;
    const char* ClassName() const override { return "GuiImageList"; }

    // The category's entries from the catalogue and the world (none without a world).
    void GatherEntries();
    // One thumbnail per entry in wrapping rows, with the entries' labels.
    void BuildItems();
    // Writes entry i's catalogue index into the category's script value.
    void SelectIndex(std::int32_t index);
    // Categories 3-9 request their placement mode.
    void ApplyMode();

private:
    void ClearContent();
    void AddLabel(const ImageListEntry& entry, const GuiImage& image);
};

}  // namespace tdm::ui

// The tables over a headless s1 world with the real guest, building and staff
// classes: the gathers and their timing, the browser filters and sorts, the
// scroll bar and the selection, the rows whose objects leave, and the staff
// list's pages and shift buttons as commands; then the browsers of a layout
// drawn by the GUI manager with the pack's fonts and sprites against their
// golden pictures, and their rows in the order of the chosen column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "staff/Staff.h"
#include "staff/StaffClasses.h"
#include "ui/UiCounters.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDialog.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/manager/GUIManager.h"
#include "ui/manager/GuiMode.h"
#include "ui/widgets/GuiTable.h"
#include "ui/widgets/GuiTableColumn.h"
#include "ui/widgets/GuiTableDrivers.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::ui {
namespace {

constexpr std::int32_t kRowHeight = 15;

class TablesWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        building::InstallBuildingClass();
        guest::InstallGuestClass();
        staff::InstallStaffClasses();
        world_ = &headless_.Build("s1");
        host_.core = &core_;
        // 12 guests of both types with distinct happiness, 8 buildings, 6 staff.
        for (std::int32_t i = 0; i < 12; ++i) {
            world::GuestCreation guest;
            world::CopyCreationText(guest.key, sizeof guest.key, i % 3 == 0 ? "guest_01" : "guest_00");
            const object::WorldPoint point =
                world_->grid()->TileCentrePoint(40 + static_cast<std::uint32_t>(i), 50);
            guest.x = point.x;
            guest.y = point.y;
            auto* made = guest::AsGuest(world_->CreateGuest(guest));
            ASSERT_NE(made, nullptr);
            made->happiness = 0.05f * static_cast<float>((i * 7) % 12);
            guests_.push_back(made);
        }
        const char* placed[] = {"bar", "toilet", "lifeguard_post", "bar", "toilet", "lifeguard_post",
                                "bar", "toilet"};
        for (std::int32_t i = 0; i < 8; ++i) {
            world::BuildingCreation building;
            world::CopyCreationText(building.key, sizeof building.key, placed[i]);
            building.column = 30 + 3 * i;
            building.row = 60;
            auto* made = building::AsBuilding(world_->CreateBuilding(building));
            ASSERT_NE(made, nullptr) << placed[i];
            made->income_today = static_cast<float>((i * 5) % 8);
            buildings_.push_back(made);
        }
        const std::pair<const char*, std::int32_t> hires[] = {{"cleaner", 3},  {"mechanic", 2},
                                                              {"cleaner", 3},  {"lifeguard", 1},
                                                              {"mechanic", 2}, {"cleaner", 3}};
        for (const auto& [key, kind] : hires) {
            world::StaffCreation member;
            world::CopyCreationText(member.key, sizeof member.key, key);
            auto* made = staff::AsStaff(world_->CreateStaff(member, kind));
            ASSERT_NE(made, nullptr) << key;
            staff_.push_back(made);
        }
    }

    std::vector<std::int32_t> IdsOf(const std::vector<object::Base*>& objects) {
        std::vector<std::int32_t> ids;
        for (const object::Base* object : objects) {
            ids.push_back(object->id);
        }
        return ids;
    }

    std::unique_ptr<GuiTable> Table(const char* name, std::int32_t max_rows, bool selectable) {
        return std::make_unique<GuiTable>(foundation::Rect{100, 100, 500, 100 + max_rows * kRowHeight},
                                          foundation::Rect{502, 100, 516, 100 + max_rows * kRowHeight}, name,
                                          kRowHeight, max_rows, selectable);
    }

    world::testing::HeadlessWorld headless_;
    world::World* world_ = nullptr;
    fakes::FakeGuiHost host_;
    fakes::FakeGuiGameCore core_;
    std::vector<guest::Guest*> guests_;
    std::vector<building::Building*> buildings_;
    std::vector<staff::Staff*> staff_;
};

TEST_F(TablesWorldTest, GuestBrowserFiltersByGenderSortsByHappinessAndGathersEveryFourSeconds) {
    for (const std::int32_t filter : {1, 3, 4}) {
        host_.script_values[1] = filter;
        auto table = Table("GUESTS", 20, false);
        table->SetVisible(true);
        std::vector<guest::Guest*> expected;
        for (guest::Guest* guest : guests_) {
            const bool female = guest->Type().gender != 0;
            if (filter == 1 || (filter == 3 && !female) || (filter == 4 && female)) {
                expected.push_back(guest);
            }
        }
        // The world's start-up guests come too; only ours are compared, in order.
        std::vector<std::int32_t> ours;
        for (const std::int32_t id : table->rows) {
            if (std::any_of(expected.begin(), expected.end(),
                            [id](const guest::Guest* g) { return g->id == id; })) {
                ours.push_back(id);
            }
        }
        std::stable_sort(expected.begin(), expected.end(), [](const guest::Guest* a, const guest::Guest* b) {
            return a->happiness > b->happiness;
        });
        std::vector<std::int32_t> want;
        for (const guest::Guest* g : expected) {
            want.push_back(g->id);
        }
        EXPECT_EQ(ours, want) << "filter " << filter;
        EXPECT_EQ(host_.script_values[6], table->rowCount);
        for (const std::int32_t id : table->rows) {
            const auto* guest = guest::AsGuest(world_->objects()->FindById(id));
            ASSERT_NE(guest, nullptr);
            if (filter != 1) {
                EXPECT_EQ(guest->Type().gender != 0, filter == 4) << "filter " << filter;
            }
        }
    }

    host_.script_values[1] = 1;
    auto table = Table("GUESTS", 30, false);
    table->SetVisible(true);
    const std::int32_t before = table->rowCount;
    guests_[0]->waiting_for_death = true;
    table->Tick(3.9f);
    EXPECT_EQ(table->rowCount, before) << "no gather before 4 s";
    table->Tick(0.2f);
    EXPECT_EQ(table->rowCount, before - 1) << "a deleted guest leaves at the next gather";
}

TEST_F(TablesWorldTest, BuildingBrowserFiltersAndSortsByIncomeAndKeepsEveryBuildingWithoutAFilter) {
    host_.script_values[2] = 19;
    auto table = Table("BUILDINGS", 20, true);
    table->SetVisible(true);
    std::vector<object::Base*> expected;
    for (object::Base* object : world_->objects()->buildings()) {
        const auto* b = building::AsBuilding(object);
        if (b != nullptr && b->definition != nullptr && b->definition->commodity_count >= 1) {
            expected.push_back(object);
        }
    }
    std::stable_sort(expected.begin(), expected.end(), [](const object::Base* a, const object::Base* b) {
        return building::AsBuilding(a)->income_today > building::AsBuilding(b)->income_today;
    });
    EXPECT_EQ(table->rows, IdsOf(expected));
    EXPECT_EQ(table->selectedRow, 0) << "a selectable table that gains rows selects row 0";

    host_.script_values[2] = 20;
    table->Tick(4.0f);
    EXPECT_EQ(table->rowCount, static_cast<std::int32_t>(world_->objects()->buildings().size()));
}

TEST_F(TablesWorldTest, ScrollBarComesAtTwelveRowsOfTenAndGoesAtTenWithTheSelectionInRange) {
    host_.script_values[10] = 6;
    // Staff list of all pages, 6 members + the world's own: trim to exactly 12 rows.
    auto table = Table("GUESTS", 10, true);
    host_.script_values[1] = 1;
    std::vector<object::Base*> all = world_->objects()->guests();
    for (std::size_t i = 12; i < all.size(); ++i) {
        all[i]->waiting_for_death = true;
    }
    table->SetVisible(true);
    ASSERT_EQ(table->rowCount, std::min<std::int32_t>(12, static_cast<std::int32_t>(all.size())));
    ASSERT_EQ(table->rowCount, 12);
    ASSERT_NE(table->scrollBar, nullptr);
    EXPECT_EQ(table->visibleRows, 10);
    ASSERT_TRUE(table->MouseWheel(150, 110, -1));
    table->Tick(0.0f);
    EXPECT_GT(table->scrollPos, 0);
    // A click below the last shown row of the full table selects the last row.
    table->MouseEvent(150, 100 + 10 * kRowHeight, kPointerPressed);
    EXPECT_EQ(table->selectedRow, 11);
    EXPECT_EQ(host_.script_values[12], table->rows[11]);

    all[10]->waiting_for_death = true;
    all[11]->waiting_for_death = true;
    table->Tick(4.0f);
    EXPECT_EQ(table->rowCount, 10);
    EXPECT_EQ(table->scrollBar, nullptr);
    EXPECT_EQ(table->scrollPos, 0);
    EXPECT_EQ(table->selectedRow, 9) << "the selection moves to the last row";

    // A row whose guest left between gathers resolves to nothing until the
    // next gather, which drops it.
    const std::int32_t gone = table->rows[3];
    world_->objects()->FindById(gone)->waiting_for_death = true;
    EXPECT_EQ(table->RowObject(3), nullptr);
    EXPECT_EQ(table->RowId(3), gone);
    table->Tick(4.0f);
    EXPECT_EQ(std::count(table->rows.begin(), table->rows.end(), gone), 0);
}

TEST_F(TablesWorldTest, StaffPagesOrderByIdOrTitleAndShiftButtonsPushCommands) {
    host_.script_values[10] = 0;  // cleaners
    auto table = Table("STAFF_LIST", 10, true);
    table->SetVisible(true);
    std::vector<std::int32_t> cleaners;
    for (const staff::Staff* member : staff_) {
        if (member->type == 11) {
            cleaners.push_back(member->id);
        }
    }
    std::vector<std::int32_t> listed;
    for (const std::int32_t id : table->rows) {
        if (std::find(cleaners.begin(), cleaners.end(), id) != cleaners.end()) {
            listed.push_back(id);
        }
        EXPECT_EQ(world_->objects()->FindById(id)->type, 11);
    }
    EXPECT_EQ(listed, cleaners) << "a single-profession page orders by object id";
    EXPECT_TRUE(std::is_sorted(table->rows.begin(), table->rows.end()));
    EXPECT_EQ(host_.script_values[12], table->rows.empty() ? -1 : table->rows[0]);

    host_.script_values[10] = 6;
    table->Tick(4.0f);
    EXPECT_GE(table->rowCount, 6);
    staff_[0]->sacked = 1;
    table->Tick(4.0f);
    EXPECT_EQ(std::count(table->rows.begin(), table->rows.end(), staff_[0]->id), 0) << "sacked staff leave";

    staff::Staff& member = *staff_[1];
    member.start_time = 0;
    member.end_time = 8;
    PushStaffShift(member, false);
    member.start_time = 23;
    member.end_time = 7;
    PushStaffShift(member, true);
    const std::string id = std::to_string(member.id);
    EXPECT_EQ(core_.commands, (std::vector<std::string>{"set-staff-shift staff=" + id + " start=23 end=7",
                                                        "set-staff-shift staff=" + id + " start=0 end=8"}));
    EXPECT_EQ(ShiftedStaffHour(40, false), 23);
    EXPECT_EQ(ShiftedStaffHour(31, false), 30);
}

TEST_F(TablesWorldTest, ShiftDriversNeedAStaffId) {
    ASSERT_TRUE(InstallGuiTableDrivers());
    const foundation::Counter* up = foundation::FindCounter(kCounterGuiTableShiftUp);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(up->driver, nullptr);
    staff_[2]->start_time = 23;
    staff_[2]->end_time = 7;
    up->driver(staff_[2]->id);
    up->driver(guests_[0]->id);
    const std::string shifted = "set-staff-shift staff=" + std::to_string(staff_[2]->id) + " start=0 end=8";
    EXPECT_EQ(core_.commands, (std::vector<std::string>{shifted})) << "a guest id pushes nothing";
}

// The browsers of the layout "test_browsers" (a guest browser, a building
// browser and the staff list, with picture, text, filter, GOTO and shift
// columns) over the same world, drawn by the GUI manager with the world
// pack's fonts, sprites and object-browser buttons.
class BrowserScreenTest : public TablesWorldTest {
protected:
    void SetUp() override {
        // The pack's sprites are registered before the world's objects take theirs.
        screen_ = std::make_unique<test::ScreenWorld>(800, 600, world::testing::WorldGameDir());
        TablesWorldTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(content::GuiLayouts::Process().Load(world::testing::WorldGameDir()));
        ASSERT_TRUE(content::GuiContent::Process().Load(world::testing::WorldGameDir()));
        // The world pack's bank is read deferred (some of its sprites are
        // documents only): the GUI draws from the GUI pack's whole bank.
        render::SpriteAnim::InitDirectory(test::GuiGame());
        render::SpriteBank::InitDirectory(test::GuiGame());
        gui_bank_.LoadFromDirectory(false);
        render::SpriteBank::Register(&gui_bank_);
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("test_browsers.gui");
        gui_->RequestMode(kModeDefault);  // the dialogs are composed in a mode
        // Distinct values of every sort key, in no order of creation.
        for (std::size_t i = 0; i < guests_.size(); ++i) {
            guests_[i]->cash = static_cast<float>((i * 37) % 29) * 3.0f;
        }
        for (std::size_t i = 0; i < buildings_.size(); ++i) {
            building::Building& b = *buildings_[i];
            const auto v = static_cast<std::int32_t>(i);
            b.cost_today = static_cast<float>((v * 3) % 8) + 0.5f;
            b.profit_today = static_cast<float>((v * 7) % 8) - 3.0f;
            b.average_profit = static_cast<float>((v * 5 + 2) % 8) * 1.5f;
            b.age = (v * 3 + 1) % 8;
            b.visits_today = (v * 5 + 3) % 8;
            b.faults = (v * 7 + 1) % 8;
            b.repair_state = (v * 3) % 4;
        }
    }

    void TearDown() override {
        gui_.reset();
        // The world gives its sprites back to the bank that made them.
        render::SpriteAnim::InitDirectory(world::testing::WorldGameDir());
        render::SpriteBank::InitDirectory(world::testing::WorldGameDir());
        render::SpriteBank::Register(&screen_->bank);
        headless_.Destroy();
        screen_.reset();
    }

    // One GUI frame of `dt` seconds.
    void Frame(float dt) {
        core_.frame_time = dt;
        gui_->Update(dt);
    }

    // Opens the dialog alone and gives its table a gather.
    GuiTable& Open(const char* dialog) {
        for (const char* other : {"GuestBrowser", "BuildingBrowser", "StaffBrowser"}) {
            gui_->CloseDialog(other);
        }
        Frame(0.02f);
        EXPECT_TRUE(gui_->OpenDialog(dialog, nullptr, false)) << dialog;
        Frame(0.02f);
        EXPECT_EQ(gui_->CountOpenDialogs(), 1);
        GuiTable* table = nullptr;
        for (const DialogEntry& entry : gui_->OpenDialogs()) {
            for (GuiWidget* child : entry.dialog->children) {
                if (auto* found = dynamic_cast<GuiTable*>(child); found != nullptr && entry.dialog->name == dialog) {
                    table = found;
                }
            }
        }
        EXPECT_NE(table, nullptr) << dialog;
        return *table;
    }

    // The texts a column's filter cell shows, row by row.
    std::vector<std::u16string> FilterTexts(const GuiTable& table) {
        std::vector<std::u16string> texts;
        for (const GuiTableColumn* column : table.columns) {
            if (column->filter == nullptr) {
                continue;
            }
            EXPECT_EQ(column->filter->cellKind, FilterCell::kText) << column->filter->variable;
            for (std::int32_t r = 0; r < table.rowCount; ++r) {
                char16_t text[object::kVariableTextCapacity] = {};
                table.RowObject(r)->GetVariableText(column->filter->variable.c_str(), text);
                texts.emplace_back(text);
            }
        }
        return texts;
    }

    std::unique_ptr<test::ScreenWorld> screen_;
    render::SpriteBank gui_bank_;
    fakes::FakeGuiSound sound_;
    std::unique_ptr<GUIManager> gui_;
};

// The number in a cell text ("$-3", "12"): its sign, digits and point.
double CellNumber(const std::u16string& text) {
    std::string digits;
    for (const char16_t c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.') {
            digits += static_cast<char>(c);
        }
    }
    return digits.empty() ? std::nan("") : std::stod(digits);
}

// Each browser drawn alone into the frame: the guest browser by happiness
// (filter 1: smileys, names, happiness bars, GOTO buttons), the building
// browser by income today (filter 19: names, income texts, the selected
// row's GOTO over its highlight) and the staff list's page of all staff
// (job titles, hours between the shift buttons, the selected row's GOTO).
TEST_F(BrowserScreenTest, EachBrowserDrawnOverTheWorldEqualsItsGoldenPicture) {
    const struct {
        const char* dialog;
        const char* golden;
        std::int32_t value;
        std::int32_t filter;
        std::int32_t cells;  // GOTO or shift buttons made for the shown rows
    } cases[] = {
        {"GuestBrowser", "guest_browser", 1, 1, 1},
        {"BuildingBrowser", "building_browser", 2, 19, 1},
        {"StaffBrowser", "staff_list", 10, 6, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.golden);
        gui_->SetScriptValue(k.value, k.filter);
        GuiTable& table = Open(k.dialog);
        ASSERT_GT(table.rowCount, 0);
        EXPECT_EQ(table.visibleRows, std::min(table.rowCount, table.maxRows));
        std::int32_t buttons = 0;
        for (const GuiTableColumn* column : table.columns) {
            EXPECT_EQ(column->rowHeight, table.rowHeight);
            if (column->cellKind == kCellButton) {
                EXPECT_EQ(static_cast<std::int32_t>(column->buttons.size()), table.visibleRows) << column->name;
                for (std::size_t r = 0; r < column->buttons.size(); ++r) {
                    EXPECT_EQ(column->buttons[r]->rect.top, table.rect.top + static_cast<std::int32_t>(r) * 15)
                        << column->name;
                }
                ++buttons;
            }
        }
        EXPECT_EQ(buttons, k.cells);
        screen_->renderer->ClearSurface(0);
        gui_->InvalidateOpenDialogs(true);
        gui_->Draw();
        gui_->Compose();
        const std::filesystem::path drawn = std::filesystem::path(TDM_GUI_PICTURES) / (std::string(k.golden) + ".png");
        std::filesystem::create_directories(drawn.parent_path());
        ASSERT_TRUE(test::WriteBackBufferPicture(*screen_->renderer, drawn));
        test::ExpectGoldenPicture(drawn, k.golden);
    }
}

// The rows follow the value the filter column shows: the guests' cash and
// every numeric building column, largest first, and the column turns from
// the happiness bar into the chosen text at the next pass; the opening-hours
// filters show the hours but order the rows by name.
TEST_F(BrowserScreenTest, TheRowsFollowTheChosenColumnLargestFirst) {
    gui_->SetScriptValue(1, 1);
    GuiTable& guests = Open("GuestBrowser");
    for (const GuiTableColumn* column : guests.columns) {
        if (column->filter != nullptr) {
            EXPECT_EQ(column->filter->cellKind, FilterCell::kBar);
            EXPECT_NE(column->filter->bar, nullptr);
        }
    }
    gui_->SetScriptValue(1, 2);
    Frame(4.0f);
    std::vector<double> cash;
    for (const std::u16string& text : FilterTexts(guests)) {
        cash.push_back(CellNumber(text));
    }
    ASSERT_EQ(static_cast<std::int32_t>(cash.size()), guests.rowCount);
    EXPECT_TRUE(std::is_sorted(cash.rbegin(), cash.rend())) << "guests by cash";
    EXPECT_GT(cash.front(), cash.back());

    const struct {
        std::int32_t filter;
        std::function<double(const building::Building&)> value;
    } columns[] = {
        {18, [](const building::Building& b) { return b.repair_state; }},
        {19, [](const building::Building& b) { return b.income_today; }},
        {20, [](const building::Building& b) { return b.cost_today; }},
        {21, [](const building::Building& b) { return b.profit_today; }},
        {22, [](const building::Building& b) { return b.average_profit; }},
        {26, [](const building::Building& b) { return b.age; }},
        {27, [](const building::Building& b) { return b.visits_today; }},
        {28, [](const building::Building& b) { return b.faults; }},
    };
    gui_->SetScriptValue(2, 19);
    GuiTable& buildings = Open("BuildingBrowser");
    for (const auto& c : columns) {
        SCOPED_TRACE(c.filter);
        gui_->SetScriptValue(2, c.filter);
        Frame(4.0f);
        ASSERT_GT(buildings.rowCount, 1);
        std::vector<double> values;
        for (std::int32_t r = 0; r < buildings.rowCount; ++r) {
            values.push_back(c.value(*building::AsBuilding(buildings.RowObject(r))));
        }
        EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
        EXPECT_GT(values.front(), values.back());
        const std::vector<std::u16string> texts = FilterTexts(buildings);
        ASSERT_EQ(static_cast<std::int32_t>(texts.size()), buildings.rowCount);
        if (c.filter != 18 && c.filter != 26) {  // the repair state and the age show as words
            for (std::size_t r = 0; r < texts.size(); ++r) {
                EXPECT_EQ(CellNumber(texts[r]), values[r]) << "row " << r << " shows its own value";
            }
        }
    }
    for (const std::int32_t filter : {24, 25}) {
        gui_->SetScriptValue(2, filter);
        Frame(4.0f);
        std::vector<std::u16string> names;
        for (std::int32_t r = 0; r < buildings.rowCount; ++r) {
            char16_t text[object::kVariableTextCapacity] = {};
            buildings.RowObject(r)->GetVariableText("BUILDING_NAME", text);
            names.emplace_back(text);
        }
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "filter " << filter << " orders by name";
        for (const GuiTableColumn* column : buildings.columns) {
            if (column->filter != nullptr) {
                EXPECT_EQ(column->filter->variable, "BUILDING_OPENHOURS");
            }
        }
    }
}

}  // namespace
}  // namespace tdm::ui

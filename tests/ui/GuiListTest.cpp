// The drop-down lists on a headless s1 world with the GUI manager as their
// host, driven by the mouse and wheel events a container hands them: the
// scroll bar at exactly maxRows rows and one more, separators, the wheel at
// both ends, the resolution list, an event list with a show running, hiding,
// and the beer and show drivers queueing their commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "object/Manager.h"
#include "render/DisplayResolutions.h"
#include "render/Renderer.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiList.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::ui {
namespace {

constexpr std::int32_t kRowHeight = 20;

class GuiListTest : public ::testing::Test {
protected:
    void SetUp() override {
        building::InstallBuildingClass();
        building::InstallSceneryClass();
        world_ = &headless_.Build("s1");
        renderer_.Construct(nullptr, 800, 600, 1);
        core_.world = true;
        core_.settings = &settings_;
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen(nullptr);
    }
    void TearDown() override { gui_.reset(); }

    // A shown list of the kind with its rows filled by one Tick, rows
    // kRowHeight high.
    std::unique_ptr<GuiList> MakeList(const char* name, std::int32_t max_rows, std::int32_t drop_up = 0) {
        auto list = std::make_unique<GuiList>(foundation::Rect{100, 100, 300, 120}, name, 0xFFFFFF, 0,
                                              max_rows, 0, drop_up);
        list->rowHeight = kRowHeight;
        list->SetVisible(true);
        list->Tick(0.0f);
        return list;
    }
    std::unique_ptr<GuiList> ScenarioList(std::int32_t rows, std::int32_t max_rows) {
        core_.scenarioNames.clear();
        for (std::int32_t i = 0; i < rows; ++i) {
            core_.scenarioNames.push_back(u"scenario " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        }
        return MakeList("Scenario", max_rows);
    }
    // A press on row `row` of the open panel.
    static bool PressRow(GuiList& list, std::int32_t row) {
        return list.MouseEvent(150, list.panel->rect.top + row * kRowHeight + kRowHeight / 2, 1);
    }

    // The first building of the scenario, given show slots when it has none.
    building::Building* BuildingWithShows() {
        for (object::Base* object : world_->objects()->GetObjectsOfType(2)) {
            auto* building = dynamic_cast<building::Building*>(object);
            if (building == nullptr) {
                continue;
            }
            if (building->events == nullptr) {
                building->events.reset(new building::BuildingEvents());
                building->events->Init(building->id);
            }
            return building;
        }
        return nullptr;
    }

    world::testing::HeadlessWorld headless_;
    world::World* world_ = nullptr;
    render::Renderer renderer_;
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    std::unique_ptr<GUIManager> gui_;
};

TEST_F(GuiListTest, NamesPickTheKindInAnyLetterCaseAndUnknownNamesFilterGuests) {
    EXPECT_EQ(GuiListKindOfName("BeerList"), kListBeer);
    EXPECT_EQ(GuiListKindOfName("beerLIST"), kListBeer);
    EXPECT_EQ(GuiListKindOfName("EventType2"), kListEventType2);
    EXPECT_EQ(GuiListKindOfName("CocktailList"), kListCocktail);
    EXPECT_EQ(GuiListKindOfName("NoSuchList"), kListGuestFilter);
}

// With exactly maxRows rows the panel holds them all and has no scroll bar;
// one more adds a scroll bar and the panel stays maxRows rows high. A drop-up
// list opens its panel above.
TEST_F(GuiListTest, AScrollBarAppearsOnlyBeyondMaxRows) {
    const struct {
        std::int32_t rows;
        std::int32_t drop_up;
        bool bar;
    } cases[] = {{5, 0, false}, {6, 0, true}, {6, 1, true}, {1, 1, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.rows) + " up " + std::to_string(k.drop_up));
        core_.scenarioNames.assign(static_cast<std::size_t>(k.rows), u"s");
        std::unique_ptr<GuiList> list = MakeList("Scenario", 5, k.drop_up);
        ASSERT_EQ(list->rows.size(), static_cast<std::size_t>(k.rows));
        EXPECT_FALSE(list->MouseEvent(150, 110, 1)) << "the opening press is not taken";
        ASSERT_EQ(list->open, 1);
        EXPECT_EQ(list->scrollBar != nullptr, k.bar);
        const std::int32_t shown = std::min(k.rows, 5);
        EXPECT_EQ(list->panel->rect.bottom - list->panel->rect.top, shown * kRowHeight + 2);
        EXPECT_EQ(list->panel->rect.top < list->rect.top, k.drop_up != 0);
    }
}

// A press on the open list closes it and keeps the selection; a separator
// keeps the panel open; a row selects, applies (script value 4) and closes.
TEST_F(GuiListTest, PressesOnTheOpenPanelSelectRowsButNotSeparators) {
    std::unique_ptr<GuiList> list = ScenarioList(3, 8);
    list->AddRow(nullptr, -1);
    list->AddWideRow(u"last", 9);
    list->MouseEvent(150, 110, 1);
    EXPECT_TRUE(list->MouseEvent(150, 110, 1)) << "a press on the list itself";
    EXPECT_EQ(list->open, 0);
    EXPECT_EQ(list->selected, 0);

    list->MouseEvent(150, 110, 1);
    EXPECT_FALSE(PressRow(*list, 3)) << "the separator";
    EXPECT_EQ(list->open, 1);
    EXPECT_TRUE(PressRow(*list, 4));
    EXPECT_EQ(list->open, 0);
    EXPECT_EQ(list->selected, 4);
    EXPECT_EQ(gui_->ScriptValue(4), 9);

    list->MouseEvent(150, 110, 1);
    EXPECT_FALSE(list->MouseEvent(500, 500, 1)) << "a press elsewhere closes";
    EXPECT_EQ(list->open, 0);
}

// The wheel over the closed list steps over separators and stops at both
// ends; the last row is taken even when it is a separator. A list without
// rows or without a row height selects nothing.
TEST_F(GuiListTest, TheWheelStepsOverSeparatorsAndStopsAtBothEnds) {
    std::unique_ptr<GuiList> list = ScenarioList(2, 8);
    list->AddRow(nullptr, -1);
    list->AddWideRow(u"third", 7);
    list->AddRow(nullptr, -1);
    const struct {
        std::int32_t wheel;
        std::int32_t selected;
    } steps[] = {{-120, 1}, {-120, 3}, {-120, 4}, {-120, 4}, {120, 3}, {120, 1}, {120, 0}, {120, 0}};
    for (const auto& step : steps) {
        EXPECT_TRUE(list->MouseWheel(110, 110, step.wheel));
        EXPECT_EQ(list->selected, step.selected) << step.wheel;
    }
    EXPECT_FALSE(list->MouseWheel(500, 500, -120)) << "not over the text area";

    std::unique_ptr<GuiList> empty = ScenarioList(0, 8);
    EXPECT_FALSE(empty->MouseWheel(110, 110, -120));
    EXPECT_EQ(empty->selected, 0);
    std::unique_ptr<GuiList> flat = ScenarioList(3, 8);
    flat->rowHeight = 0;
    flat->MouseEvent(150, 110, 1);
    EXPECT_FALSE(flat->MouseEvent(150, flat->panel->rect.top + 1, 1));
    EXPECT_EQ(flat->selected, 0) << "a row height of 0 selects nothing";
}

// The resolution list: supported modes only, the current height selected
// (0 when absent), a choice asking for its screen size.
TEST_F(GuiListTest, TheResolutionListSelectsTheCurrentHeightAndAsksForTheChosenSize) {
    renderer_.modeFlags.fill(1);
    std::unique_ptr<GuiList> list = MakeList("ResolutionList", 10);
    const auto entries = render::GetDisplayResolutions();
    ASSERT_EQ(list->rows.size(), entries.size());
    std::int32_t current = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].height == 600) {
            current = static_cast<std::int32_t>(i);
        }
    }
    EXPECT_EQ(list->selected, current);
    const std::int32_t other = list->rows.size() > 1 && current == 0 ? 1 : 0;
    list->Select(other);
    gui_->Update(0.02f);
    if (list->rows[static_cast<std::size_t>(other)].value != 600) {
        ASSERT_EQ(core_.resolutions.size(), 1u);
        EXPECT_EQ(core_.resolutions[0].second, list->rows[static_cast<std::size_t>(other)].value);
    }
    renderer_.modeFlags.fill(0);
    std::unique_ptr<GuiList> none = MakeList("ResolutionList", 10);
    EXPECT_TRUE(none->rows.empty()) << "no supported modes";
    EXPECT_EQ(none->selected, 0);
}

// An event list of a slot whose show runs shows only "in progress", and
// choosing it queues nothing; hiding any list sets script value 7 to 0.
TEST_F(GuiListTest, AnEventListWithAShowRunningOffersOnlyTheRunningRow) {
    building::Building* stage = BuildingWithShows();
    ASSERT_NE(stage, nullptr) << "the fixture scenario has a building with shows";
    stage->events->running = true;
    stage->events->current_slot = 1;
    gui_->SetCurrentOwner(stage);
    std::unique_ptr<GuiList> list = MakeList("EventType1", 5);
    ASSERT_EQ(list->rows.size(), 1u);
    EXPECT_EQ(list->rows[0].value, kEventInProgressValue);
    list->Select(0);
    EXPECT_TRUE(core_.commands.empty());
    list->Tick(0.0f);
    EXPECT_EQ(list->rows.size(), 1u) << "refilled every tick";

    gui_->SetScriptValue(7, 1);
    list->SetVisible(false);
    EXPECT_EQ(gui_->ScriptValue(7), 0);
    EXPECT_TRUE(list->rows.empty());
    stage->events->running = false;
}

// The drivers: the beer driver queues set-beer for the first offered beer
// that is not the building's, the show driver set-show for slot 1; without
// a building both log their failure and queue nothing.
TEST_F(GuiListTest, TheBeerAndShowDriversQueueTheirCommands) {
    ASSERT_TRUE(InstallGuiListDrivers());
    building::Building* bar = BuildingWithShows();
    ASSERT_NE(bar, nullptr);
    auto& params = *world_->params();
    ASSERT_GE(params.beers.size(), 2u);
    for (auto& beer : params.beers) {
        beer.offered = 1;
    }
    for (auto& event : params.events) {
        event.available = 1;
    }
    bar->beer = 0;
    foundation::FindCounter(kCounterGuiListBeer)->driver(bar->id);
    ASSERT_EQ(core_.commands.size(), 1u);
    EXPECT_NE(core_.commands[0].find("set-beer"), std::string::npos) << core_.commands[0];
    EXPECT_NE(core_.commands[0].find(params.beers[1].key), std::string::npos) << core_.commands[0];
    EXPECT_EQ(gui_->CurrentOwner(), nullptr) << "the owner is put back";
    core_.commands.clear();
    foundation::FindCounter(kCounterGuiListShow)->driver(bar->id);
    ASSERT_EQ(core_.commands.size(), 1u);
    EXPECT_NE(core_.commands[0].find("set-show"), std::string::npos) << core_.commands[0];
    core_.commands.clear();
    foundation::FindCounter(kCounterGuiListBeer)->driver(-77);
    foundation::FindCounter(kCounterGuiListShow)->driver(-77);
    EXPECT_TRUE(core_.commands.empty());
}

}  // namespace
}  // namespace tdm::ui

// The services above the tables, recording what the tables ask of them (the
// guests' table phases, their tint, and the renderer's draws), a sprite bank
// of eight- and four-direction sprites, a scope that registers them, and the
// table definitions of the tables' tests:
// a two-chair restaurant table with a waiter, the fishing trip's serve table
// and a bench without a table sprite.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "building/TableServices.h"
#include "content/TableDefinition.h"
#include "content/WorldParams.h"
#include "object/Base.h"
#include "object/fakes/FakeSprites.h"

namespace tdm::building::fakes {

class FakeTableGuests : public TableGuests {
public:
    std::int32_t ActionState(const object::Base& guest) const override {
        const auto found = phases.find(guest.id);
        return found != phases.end() ? found->second : 0;
    }
    void SetActionState(object::Base& guest, std::int32_t phase) override { phases[guest.id] = phase; }
    float PaletteTone(object::Base& guest) override { return 0.25f * static_cast<float>(guest.id % 4); }
    float FoodIllness(const object::Base& guest) const override { return guest.id % 2 == 0 ? 0.5f : 0.0f; }

    std::map<std::int32_t, std::int32_t> phases;  // guest id -> action_state
};

// A sprite bank whose instances have eight directions, or four for the
// sprite names listed.
class TableSpriteBank : public object::fakes::FakeSpriteBank {
public:
    object::SpriteInstance* NewInstance(std::string_view sprite) override {
        object::SpriteInstance* instance = FakeSpriteBank::NewInstance(sprite);
        if (instance != nullptr) {
            static_cast<object::fakes::FakeSpriteInstance*>(instance)->directions =
                std::find(four_directions.begin(), four_directions.end(), sprite) != four_directions.end() ? 4 : 8;
        }
        return instance;
    }
    std::vector<std::string> four_directions;
};

class FakeTableSprites : public TableSprites {
public:
    // The screen point is the world point truncated, the depth its y + 1000.
    TableScreenPlacement Place(const object::SpriteInstance&, object::WorldPoint point) const override {
        return {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y),
                static_cast<std::int32_t>(point.y) + 1000};
    }
    void DrawAtWorld(object::SpriteInstance& instance, object::WorldPoint point, float) override {
        draws.push_back(Name(instance) + " world " + Point(point));
    }
    void DrawAtScreen(object::SpriteInstance& instance, TableScreenPlacement at, float) override {
        draws.push_back(Name(instance) + " screen " + Screen(at));
    }
    void DrawAtWorldEx(object::SpriteInstance& instance, object::WorldPoint point, float, float tone,
                       float illness) override {
        draws.push_back(Name(instance) + " world " + Point(point) + Tint(tone, illness));
    }
    void DrawAtScreenEx(object::SpriteInstance& instance, TableScreenPlacement at, float, float tone,
                        float illness) override {
        draws.push_back(Name(instance) + " screen " + Screen(at) + Tint(tone, illness));
    }

    std::vector<std::string> draws;  // "<sprite> world|screen <where>[ tint <tone> <illness>]"

private:
    static std::string Name(const object::SpriteInstance& instance) {
        return static_cast<const object::fakes::FakeSpriteInstance&>(instance).name;
    }
    static std::string Point(object::WorldPoint point) {
        return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    }
    static std::string Screen(TableScreenPlacement at) {
        return std::to_string(at.x) + "," + std::to_string(at.y) + " depth " + std::to_string(at.depth);
    }
    static std::string Tint(float tone, float illness) {
        return " tint " + std::to_string(static_cast<int>(tone * 100.0f)) + " " +
               std::to_string(static_cast<int>(illness * 100.0f));
    }
};

// Registers the fakes (and the sprite bank) for its lifetime.
class TableServicesScope {
public:
    TableServicesScope()
        : old_guests_(SetTableGuests(&guests)),
          old_sprites_(SetTableSprites(&sprites)),
          old_bank_(object::GetSpriteBankServices()) {
        object::SetSpriteBankServices(&bank);
    }
    ~TableServicesScope() {
        SetTableGuests(old_guests_);
        SetTableSprites(old_sprites_);
        object::SetSpriteBankServices(old_bank_);
    }
    TableServicesScope(const TableServicesScope&) = delete;
    TableServicesScope& operator=(const TableServicesScope&) = delete;

    FakeTableGuests guests;
    FakeTableSprites sprites;
    TableSpriteBank bank;

private:
    TableGuests* old_guests_;
    TableSprites* old_sprites_;
    object::SpriteBankServices* old_bank_;
};

// The tables of the tests, by id.
inline constexpr std::int32_t kRestaurantTable = 0;
inline constexpr std::int32_t kFishingSeats = 1;
inline constexpr std::int32_t kBench = 2;
inline constexpr std::int32_t kJacuzzi = 3;

// A definition with chairs at `positions`, facing `dirs`, each walking over
// `paths` (indices into `walk_points`).
inline content::TableDefinition MakeTableDefinition(std::int32_t id, const char* key,
                                                    std::vector<std::array<float, 2>> walk_points,
                                                    std::vector<std::array<float, 2>> positions,
                                                    std::vector<std::int32_t> dirs,
                                                    std::vector<std::vector<std::int32_t>> paths) {
    content::TableDefinition def;
    def.id = id;
    def.key = key;
    def.name = key;
    def.walk_point_count = static_cast<std::int32_t>(walk_points.size());
    def.walk_points = std::move(walk_points);
    def.chair_count = static_cast<std::int32_t>(positions.size());
    def.chair_position_count = def.chair_count;
    def.chair_positions = std::move(positions);
    def.chair_direction_count = def.chair_count;
    def.chair_directions = std::move(dirs);
    for (std::vector<std::int32_t>& path : paths) {
        path.insert(path.begin(), static_cast<std::int32_t>(path.size()));
    }
    def.chair_walk_list_count = def.chair_count;
    def.chair_walk_lists = std::move(paths);
    def.sit_down_anim = "sit";
    def.get_up_anim = "stand_up";
    return def;
}

// The restaurant table: two chairs, chair 0 walking over two points and
// chair 1 over one, serve points, a waiter and two meal animations. The
// fishing trip's seats: a serve table of two chairs with one walk point
// each, no sprites. The bench: two chairs without a table sprite, no waiter.
inline void AddTableDefinitions(content::WorldParams& params) {
    content::TableDefinition restaurant = MakeTableDefinition(
        kRestaurantTable, "dinner_table", {{-40.0f, 0.0f}, {-20.0f, 10.0f}, {0.0f, -30.0f}},
        {{8.0f, 0.0f}, {-8.0f, 0.0f}}, {2, 6}, {{0, 1}, {2}});
    restaurant.table_sprite = "dinner_table_spr";
    restaurant.chair_sprite = "dinner_chair";
    restaurant.sat_down_anims = {"eat_soup", "eat_fish"};
    restaurant.sat_down_anim_count = 2;
    restaurant.has_waiter = true;
    restaurant.waiter_sprite = "waiter_man";
    restaurant.waiter_walk_anim = "w_walk";
    restaurant.waiter_serve_anim = "w_serve";
    restaurant.waiter_call_anim = "g_call";
    restaurant.waiter_wait_anim = "g_wait";
    restaurant.serve_point_count = 2;
    restaurant.serve_points = {{5.0f, 5.0f}, {-5.0f, 5.0f}};
    restaurant.table_offset = {2, -3};

    content::TableDefinition fishing = MakeTableDefinition(
        kFishingSeats, "FISHBOAT1", {{10.0f, 0.0f}}, {{0.0f, 0.0f}, {0.0f, 0.0f}}, {0, 4}, {{0}, {0}});
    fishing.table_sprite = "NONE";
    fishing.chair_sprite = "NONE";
    fishing.serve_table = true;

    content::TableDefinition bench = MakeTableDefinition(
        kBench, "bench_seat", {{0.0f, 20.0f}}, {{4.0f, 0.0f}, {-4.0f, 0.0f}}, {1, 5}, {{0}, {0}});
    bench.table_sprite = "NONE";
    bench.chair_sprite = "bench_chair";
    bench.sat_down_anims = {"rest"};
    bench.sat_down_anim_count = 1;

    // The jacuzzi: its bubbles and its shower stand at the building.
    content::TableDefinition jacuzzi =
        MakeTableDefinition(kJacuzzi, "jacuzzi_seat", {{0.0f, 20.0f}}, {{0.0f, 20.0f}}, {4}, {{0}});
    jacuzzi.table_sprite = "Jacuzzi_bubble";
    jacuzzi.chair_sprite = "Beach_shower_water";
    jacuzzi.table_offset = {3, -6};

    params.tables = {restaurant, fishing, bench, jacuzzi};
    params.table_count = 4;
}

}  // namespace tdm::building::fakes

// The guest record: construction from its type in the fixed order of draws
// (against an independent model), the values of a new guest, the bed and
// wake hours across midnight, the census, the names, destruction, and the
// class-3 creation through the world's creator.
#include "guest/Guest.h"

#include <bit>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "object/FatalExpectations.h"
#include "support/TestSupport.h"
#include "world/WorldCreation.h"

namespace tdm::guest {
namespace {

using fakes::Hex;

using ::testing::ElementsAre;

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

// The model's line of a guest.
std::string Dump(std::size_t index, const Guest& guest) {
    std::ostringstream line;
    line << index;
    for (const float value : guest.person) line << ' ' << Hex(value);
    for (const float value : guest.opinion) line << ' ' << Hex(value);
    const std::u16string& name = guest.display_name;
    const std::size_t space = name.find(u' ');
    line << ' ' << Hex(guest.happiness) << ' ' << guest.nights_to_stay << ' ' << Hex(guest.bed_time) << ' '
         << Hex(guest.wake_time) << ' ' << Utf8(name.substr(0, space)) << '|' << Utf8(name.substr(space + 1));
    return line.str();
}

std::string TypeLine(const content::GuestDefinition& type) {
    std::ostringstream line;
    line << "type " << type.gender << ' ' << int{type.nights_minimum} << ' ' << int{type.nights_maximum} << ' '
         << Hex(type.money) << ' ' << Hex(type.sunburn_time);
    for (const auto& range : type.preferences) line << ' ' << Hex(range.low) << ' ' << Hex(range.high);
    for (const auto& range : type.opinion_start) line << ' ' << Hex(range.low) << ' ' << Hex(range.high);
    line << ' ' << Hex(type.sleep_time.low) << ' ' << Hex(type.sleep_time.high) << ' ' << Hex(type.wake_time.low)
         << ' ' << Hex(type.wake_time.high);
    return line.str();
}

const content::GuestDefinition& TypeOf(const content::WorldParams& params, const char* key) {
    return params.guests[static_cast<std::size_t>(params.GetGuestId(key))];
}

// The texts of a name pool's keys, each after a space.
std::string PoolLine(const content::WorldParams& params, std::size_t first_slot, std::int32_t count) {
    std::string line;
    for (std::int32_t i = 0; i < count; ++i) {
        line += ' ' + Utf8(content::LookupText(params.names[first_slot + static_cast<std::size_t>(i)].data()));
    }
    return line;
}

TEST(GuestConstructionTest, TwoHundredGuestsFromSeedOneMatchTheModel) {
    for (const bool surnames : {true, false}) {
        SCOPED_TRACE(surnames ? "with surnames" : "no surnames");
        fakes::GuestTestWorld world(surnames);
        // Wider ranges than the fixture's, so every draw shows in the values.
        for (content::GuestDefinition& type : world.params->guests) {
            type.preferences[4] = {0.0f, 1.0f};
            type.opinion_start[0] = {0.9f, 0.1f};  // drawn downwards
        }
        std::ostringstream cases;
        cases << "seed 1\n";
        for (const char* key : fakes::kFixtureTypeKeys) cases << TypeLine(TypeOf(*world.params, key)) << '\n';
        cases << "pool m" << PoolLine(*world.params, 0, world.params->male_name_count) << "\npool f"
              << PoolLine(*world.params, 140, world.params->female_name_count) << "\npool s"
              << PoolLine(*world.params, 280, world.params->surname_count) << '\n';
        cases << "construct 200\n";

        foundation::GameSrand(1);
        std::vector<std::string> dumps;
        for (std::size_t i = 0; i < 200; ++i) {
            const Guest guest(fakes::kFixtureTypeKeys[i % 4]);
            dumps.push_back(Dump(i, guest));
        }
        fakes::ExpectModelAnswers(cases.str(), dumps);
    }
}

TEST(GuestConstructionTest, ANewGuestStartsFromItsTypeAndTheWorld) {
    fakes::GuestTestWorld world;
    world.world.game_day = 4;
    world.world.clock.day_time = 13.5f;
    world.world.clock.game_time = 777.25f;
    game::GameContext& context = game::GameContext::Get();
    const Guest& guest = world.Make("F026");
    const content::GuestDefinition& type = world.params->guests[fakes::kFemale026];
    EXPECT_EQ(guest.link0, &type);
    EXPECT_EQ(context.lastGuestType, &type);
    EXPECT_EQ(std::string(guest.name), "F026");
    EXPECT_TRUE(guest.missed_purchase);
    EXPECT_EQ(guest.desires[kLotion], -1.0f);
    for (std::size_t i = 0; i < kDesireCount; ++i) {
        if (i != kLotion) {
            EXPECT_EQ(guest.desires[i], 0.0f) << i;
        }
    }
    EXPECT_EQ(guest.oxygen, 100);
    EXPECT_EQ(guest.current, -1);
    EXPECT_EQ(guest.best, -2);
    EXPECT_EQ(guest.worst, -2);
    EXPECT_EQ(guest.best_type, -1);
    EXPECT_EQ(guest.worst_type, -1);
    EXPECT_EQ(guest.staying_at, -1);
    EXPECT_EQ(guest.fight_person, -1);
    EXPECT_EQ(guest.destination_object, -1);
    EXPECT_THAT(guest.thoughts, ElementsAre(-1, -1, -1));
    EXPECT_EQ(guest.cash, type.money);
    EXPECT_EQ(guest.sunburn, type.sunburn_time);
    EXPECT_EQ(guest.day_arrived, 4);
    EXPECT_EQ(guest.time_arrived, 13.5f);
    EXPECT_EQ(guest.last_update, 777.25f);
    EXPECT_EQ(guest.walk_animation, "D_WALK_NORMAL");
    EXPECT_EQ(guest.stand_animation, "D_STAND_NORMAL");
    EXPECT_EQ(guest.tolerance[0], type.tolerances[0].low);
    EXPECT_EQ(guest.tolerance[13], type.tolerances[6].high);
    double sum = 0.0;
    for (const float value : guest.opinion) sum += value;
    EXPECT_NEAR(guest.happiness, sum / 7.0, 1e-6);
    ASSERT_NE(guest.smile_icon, nullptr);
    ASSERT_NE(guest.mood_icon, nullptr);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(guest.smile_icon)->name, "UI3_hud_smile");
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(guest.mood_icon)->name, "UI3_thoughtbubble");
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(guest.mood_icon)->play_mode, 3);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(guest.smile_icon)->play_mode, 3);
    EXPECT_EQ(guest.Script(), nullptr);  // no script host
}

TEST(GuestConstructionTest, HoursAcrossMidnightStayBelowTwentyFour) {
    fakes::GuestTestWorld world;
    bool late_bed = false, early_bed = false, late_wake = false, early_wake = false;
    for (int i = 0; i < 10000; ++i) {
        const Guest bed("m025");    // sleeps 22-2
        const Guest wake("f026");   // wakes 23-1
        ASSERT_TRUE((bed.bed_time >= 22.0f && bed.bed_time < 24.0f) || (bed.bed_time >= 0.0f && bed.bed_time <= 2.0f))
            << bed.bed_time;
        ASSERT_TRUE((wake.wake_time >= 23.0f && wake.wake_time < 24.0f) ||
                    (wake.wake_time >= 0.0f && wake.wake_time <= 1.0f))
            << wake.wake_time;
        ASSERT_TRUE(wake.bed_time >= 1.0f && wake.bed_time <= 8.0f) << wake.bed_time;  // an ordinary range
        late_bed |= bed.bed_time >= 22.0f;
        early_bed |= bed.bed_time <= 2.0f;
        late_wake |= wake.wake_time >= 23.0f;
        early_wake |= wake.wake_time <= 1.0f;
    }
    EXPECT_TRUE(late_bed && early_bed && late_wake && early_wake);
}

TEST(GuestConstructionTest, NightsRunFromFewestToMostAndAReversedRangeStaysAtTheFewest) {
    fakes::GuestTestWorld world;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(Guest("m025").nights_to_stay);
        const std::uint64_t before = foundation::GameRandCalls();
        const Guest reversed("f075");  // nights 3-1
        EXPECT_EQ(reversed.nights_to_stay, 3);
        EXPECT_EQ(foundation::GameRandCalls() - before, 26u);  // the draw is still made
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
}

TEST(GuestConstructionTest, TheCensusCountsEachTypeInItsGenderAndBandCell) {
    fakes::GuestTestWorld world;
    game::GameContext& context = game::GameContext::Get();
    struct Case {
        const char* key;
        std::size_t cell;
    };
    const Case cases[] = {{"m025", 0}, {"f026", 4}, {"m074", 1}, {"f075", 5}};
    std::vector<std::unique_ptr<Guest>> guests;
    for (const Case& c : cases) {
        guests.push_back(std::make_unique<Guest>(c.key));
        guests.push_back(std::make_unique<Guest>(c.key));
        EXPECT_EQ(context.guestCounters[c.cell], 2) << c.key;
        EXPECT_EQ(guests.back()->CensusCell(), static_cast<std::int32_t>(c.cell)) << c.key;
    }
    EXPECT_EQ(context.liveGuests, 8);
    EXPECT_THAT(context.guestCounters, ElementsAre(2, 2, 0, 0, 2, 2));
    guests.clear();
    EXPECT_EQ(context.liveGuests, 0);
    EXPECT_THAT(context.guestCounters, ElementsAre(0, 0, 0, 0, 0, 0));
}

TEST(GuestConstructionTest, BandsSplitAtTheFixedBounds) {
    struct Case {
        float attractive;
        std::int32_t band;
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.25f, 0}, Case{0.2599f, 0}, Case{0.26f, 1}, Case{0.74f, 1},
                         Case{0.7401f, 2}, Case{0.75f, 2}, Case{1.0f, 2}}) {
        EXPECT_EQ(AttractivenessBand(c.attractive), c.band) << c.attractive;
    }
}

TEST(GuestConstructionTest, NamesComeFromTheGenderPoolAndTheSurnames) {
    {
        fakes::GuestTestWorld world;
        std::set<std::u16string> male, female;
        for (int i = 0; i < 60; ++i) {
            male.insert(Guest::BuildName(world.params->guests[fakes::kMale025]));
            female.insert(Guest::BuildName(world.params->guests[fakes::kFemale026]));
        }
        EXPECT_TRUE(male.count(u"Arne Smith") && male.count(u"Cai Young")) << male.size();
        for (const auto& name : female) {
            EXPECT_TRUE(name.starts_with(u"Dora ") || name.starts_with(u"Edda ") || name.starts_with(u"Fenna "))
                << Utf8(name);
        }
        EXPECT_EQ(male.size(), 9u);
    }
    fakes::GuestTestWorld world(false);
    foundation::GameSrand(3);
    const std::uint64_t before = foundation::GameRandCalls();
    const std::u16string name = Guest::BuildName(world.params->guests[fakes::kMale025]);
    EXPECT_EQ(foundation::GameRandCalls() - before, 2u);
    EXPECT_TRUE(name == u"Arne " || name == u"Bodo " || name == u"Cai ") << Utf8(name);
}

TEST(GuestConstructionTest, DestructionReleasesTheSprites) {
    fakes::GuestTestWorld world;
    auto guest = std::make_unique<Guest>("m025");
    guest->attached = world.bank.NewInstance("balloon");
    const int released = world.bank.released;
    guest.reset();
    EXPECT_EQ(world.bank.released - released, 3);
}

TEST(GuestConstructionTest, AnUnknownTypeKeyIsTheCataloguesFatalError) {
    fakes::GuestTestWorld world;
    object::testing::FatalLog log;
    log.ExpectFatal([] { Guest guest("nobody"); }, "Unrecognized guest type \"nobody\" in the gameplay data");
}

TEST(GuestCreatorTest, TheWorldsClassThreeStepsPlaceTheGuestWithItsSprite) {
    fakes::GuestTestWorld world;
    world.objects->SetKeylines(1);
    object::Base* object = world.objects->Create("f026", object::kGuestClass);
    object->SetType(object::kGuestClass);
    world::GuestCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "f026");
    payload.x = 120.0f;
    payload.y = 340.0f;
    const world::ClassCreator creator = world::GetClassCreator(object::kGuestClass);
    ASSERT_NE(creator.set_up, nullptr);
    Guest& guest = *AsGuest(object);
    SetUpCreatedGuest(guest, payload);
    EXPECT_EQ(guest.pos.x, 120.0f);
    EXPECT_EQ(guest.pos.y, 340.0f);
    ASSERT_NE(guest.sprite, nullptr);
    const auto& sprite = *static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite);
    EXPECT_EQ(sprite.name, "f026_sprite");
    EXPECT_EQ(sprite.keyline, 1);
    EXPECT_EQ(sprite.current, 1);  // the type's default animation 1 differs from the new instance's 0
    EXPECT_EQ(sprite.animation_switches, 1);
    EXPECT_EQ(creator.guest_gender(*object), 1);
    EXPECT_FALSE(creator.leaving_early(*object));
    EXPECT_EQ(creator.happiness(*object), guest.happiness);
}

}  // namespace
}  // namespace tdm::guest

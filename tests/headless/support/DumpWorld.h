// The world the dump tests and the dump benchmark fingerprint: the headless
// s1 world of the fixture pack with the real staff classes (StaffWorld) and
// the real construction manager, ticked two game hours in, then given one
// object of every family made by its real class: a bar with a guest queue
// and staff and a toilet without a queue, guests with and without a path
// (one riding a jet ski, one naming an object that is no vehicle), a jet
// ski, a scenery, a table, a shark, a performer, one member of every staff
// kind, a construction job, delayed messages and a lightning strike.
//
// Everything is seeded, so two of these from the same seed dump alike.
// Only one lives at a time (the world and the classes' slots are global).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/Performer.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/Route.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "weather/Weather.h"
#include "world/World.h"

namespace tdm::headless::testing {

class DumpWorld {
public:
    struct Options {
        std::uint32_t seed = 1;
        float hours = 2.0f;           // game hours ticked before the objects are added
        std::int32_t extra_guests = 0;  // further guests, every third with a path
    };

    DumpWorld() : DumpWorld(Options{}) {}
    explicit DumpWorld(const Options& options) : draws_before_(foundation::GameRandCalls()), staff_("s1", options.seed) {
        staff::ConstructionManager::Install();
        auto manager = std::make_unique<staff::ConstructionManager>();
        construction_ = manager.get();
        world().ReplacePart(world::kPartConstruction,
                            static_cast<world::WorldConstructionManager*>(manager.release()));
        Tick(options.hours);
        AddFamilies(options.extra_guests);
    }
    ~DumpWorld() { staff::ConstructionManager::Uninstall(); }
    DumpWorld(const DumpWorld&) = delete;
    DumpWorld& operator=(const DumpWorld&) = delete;

    world::World& world() { return staff_.world(); }
    // The game random draws since this world's seeding began.
    std::uint64_t Draws() const { return foundation::GameRandCalls() - draws_before_; }
    object::Manager& objects() { return staff_.objects(); }
    staff::ConstructionManager& construction() { return *construction_; }

    building::Building* bar = nullptr;
    building::Building* toilet = nullptr;
    guest::Guest* walker = nullptr;  // with a path of three steps
    guest::Guest* rider = nullptr;   // on the jet ski, no path
    guest::Guest* lost = nullptr;    // names the toilet as its vehicle
    building::Vehicle* jet_ski = nullptr;
    std::vector<staff::Staff*> staff;

    // A guest of the fixture's types made by its class, with a path of
    // `steps` tiles when `steps` is above 0.
    guest::Guest& AddGuest(const char* key, std::int32_t steps) {
        auto* guest = guest::AsGuest(Make<guest::Guest>(key, object::kGuestClass));
        Require(guest != nullptr, "a guest");
        if (steps > 0) {
            auto route = std::make_shared<object::path::Route>();
            for (std::int32_t i = 0; i < steps; ++i) {
                route->steps.push_back({static_cast<std::uint32_t>(60 + i), static_cast<std::uint32_t>(62 - i)});
            }
            route->start = route->steps.front();
            route->stop = route->steps.back();
            route->time_stamp = world().clock.game_time;
            route->type = 1;
            guest->path = object::RouteHolder::OnRoute(route, false);
        }
        return *guest;
    }

private:
    static void Require(bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "dump world set-up failed: %s\n", what);
            std::abort();
        }
    }

    // The object of the class made through the class's own constructor,
    // its factory lent for the call.
    template <typename T>
    object::Base* Make(const char* key, std::uint8_t class_id) {
        const object::ObjectFactory previous = object::GetObjectFactory(class_id);
        object::SetObjectFactory(class_id, [](const char* name) -> std::unique_ptr<object::Base> {
            return std::make_unique<T>(name);
        });
        object::Base* made = objects().Create(key, class_id);
        object::SetObjectFactory(class_id, previous);
        made->SetType(class_id);
        return made;
    }

    void Tick(float hours) {
        world::World& w = world();
        w.SetGameSpeedLevel(2);
        const std::int32_t day = w.clock.game_day;
        const float until = w.clock.day_time + hours;
        for (std::int32_t frames = 0; w.clock.game_day == day && w.clock.day_time < until; ++frames) {
            Require(frames < 1000000, "the clock to move");
            w.Update();
        }
    }

    void AddFamilies(std::int32_t extra_guests) {
        bar = building::AsBuilding(Make<building::Building>("bar", object::kBuildingClass));
        toilet = building::AsBuilding(Make<building::Building>("toilet", object::kBuildingClass));
        Require(bar != nullptr && toilet != nullptr, "the buildings");
        bar->SetPositionXYZ(3900.0f, 3950.0f, 0.0f);
        bar->open_status = building::kOpen;

        walker = &AddGuest("guest_00", 3);
        rider = &AddGuest("guest_01", 0);
        lost = &AddGuest("guest_00", 0);
        jet_ski = building::AsVehicle(Make<building::Vehicle>("jetskivehicle", 4));
        Require(jet_ski != nullptr, "the jet ski");
        rider->vehicle = jet_ski->id;
        lost->vehicle = toilet->id;
        walker->cash = 125.5f;

        bar->queue = std::make_unique<building::BuildingQueue>(12, 3900.0f, 3990.0f, 0.0f, 1.0f, bar->id);
        bar->queue->Enqueue(walker->id, 0, false);
        bar->queue->Enqueue(lost->id, 1, false);

        Make<building::Scenery>("scenery_99", 1)->SetPositionXYZ(3968.0f, 3968.0f, 0.0f);
        Make<building::Furniture>("waiter_table", building::kTableClass);
        Make<building::Shark>("Shark", 13);
        Make<building::Cabaret>("cabaret", building::kCabaretClass);

        struct Hiring {
            std::uint8_t class_id;
            const char* key;
        };
        for (const Hiring& hiring : {Hiring{staff::kBuilderClass, "builder"}, Hiring{staff::kCleanerClass, "cleaner"},
                                     Hiring{staff::kLifeguardClass, "lifeguard"}, Hiring{staff::kMechanicClass, "mechanic"},
                                     Hiring{staff::kRepClass, "rep"}, Hiring{staff::kSecurityGuardClass, "security"},
                                     Hiring{staff::kServiceStaffClass, "barman"}, Hiring{staff::kSnootyStaffClass, "snooty"}}) {
            staff::Staff* member = staff_.Hire(hiring.class_id, hiring.key, 3900.0f, 3900.0f, 0.0f, bar->id);
            Require(member != nullptr, hiring.key);
            staff.push_back(member);
        }
        bar->staff[0] = staff.back()->id;
        bar->staff[1] = staff[6]->id;
        bar->male_staff = 1;
        bar->female_staff = 1;

        staff::ConstructionJob& job = construction_->OpenJob(toilet->id, staff::JobParameters{40, 20, true});
        job.work_points[0] = {3910, 3920, 2};
        job.work_points[1] = {3930, 3940, 0};
        construction_->AddBuilder(staff.front()->id);

        for (std::int32_t i = 0; i < extra_guests; ++i) {
            guest::Guest& guest = AddGuest(i % 2 == 0 ? "guest_00" : "guest_01", i % 3 == 0 ? 4 : 0);
            guest.SetPositionXYZ(3800.0f + static_cast<float>(i % 20) * 10.0f, 3800.0f + static_cast<float>(i / 20) * 10.0f,
                                 0.0f);
        }

        object::Message later;
        later.sender = object::kWorldId;
        later.receiver = bar->id;
        later.type = 108;
        later.data = 7;
        later.float_data = 2.5f;
        later.extra = 99;
        world().messages()->PostDelayed(later, 30.0f);
        later.receiver = toilet->id;
        world().messages()->PostDelayed(later, 45.0f);

        weather::Weather& sky = *world().weather();
        sky.strike_level = 2;
        sky.strikes = true;
        sky.striking_building = true;
        sky.strike_building = bar->id;
        sky.strike_time = world().clock.game_time;
        sky.strike_point = {3900.0f, 3950.0f, 12.0f};
        sky.strike_area = {3800, 3850, 4000, 4050};
        sky.light_flash = true;
        sky.flash_time = 0.25f;
    }

    std::uint64_t draws_before_;
    staff::testing::StaffWorld staff_;
    staff::ConstructionManager* construction_ = nullptr;
};

}  // namespace tdm::headless::testing

// The five working kinds' own rules in the staff frame, as traces: a member
// in a state receives a message (or is sacked) and the test records its
// state afterwards, the messages it posted, what became of the job it held
// with the cleaning or repair manager, and the player messages of its
// reports, once for all members of the kind until the next new day.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/Prop.h"
#include "object/fakes/FakeSprites.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;

// Every posted message is held, the guests' too (the staff world delivers those).
bool HoldAll(object::MessageHandler&, const object::Message& message) {
    // Entered with delay 0, so both hooks fill one list in the order of posting. Nothing is
    // delivered from here: a state change that a member posts to itself stays in the list and its
    // state does not move.
    testing::HeldMessages().push_back({message, 0.0f});
    return true;
}
bool HoldAllDelayed(object::MessageHandler&, const object::Message& message, float delay) {
    // The delay is kept in the entry, but Held() does not print it, so a trace cannot tell a
    // delayed message from an immediate one.
    testing::HeldMessages().push_back({message, delay});
    return true;
}

// A world with a home building and members of one kind.
struct KindScene {
    explicit KindScene(std::uint8_t kind, const char* key, const char* home_key = "bar") {
        // The home has to exist before the first Hire, which reads home->id.
        home = &world.MakeBuilding(home_key);
        member = Hire(kind, key);
        guest::InstallGuestClass();
        // The hooks go in once the world member is built, because they take the place of the staff
        // world's own, which deliver the guests' messages.
        object::MessageHandler::SetHooks(&HoldAll, &HoldAllDelayed);
        // Drops whatever hiring posted, so a trace starts from an empty list.
        testing::HeldMessages().clear();
    }

    // Further members share the home of the first. The member pointer is left alone, so From, Held
    // and As keep referring to the one hired by the constructor. May return null, which the tests
    // rule out for the first member before using it.
    Staff* Hire(std::uint8_t kind, const char* key) {
        Staff* made = world.Hire(kind, key, 100.0f, 100.0f, 0.0f, home->id);
        if (made != nullptr) {
            made->happiness = 1.0f;  // no unhappiness report in the way
        }
        return made;
    }
    template <typename Kind>
    Kind& As() {
        // Kind must be the type the scene was built with: a mismatch makes the cast null, and the
        // result is dereferenced unchecked.
        return *dynamic_cast<Kind*>(member);
    }

    // Each call makes another object under the same name, so guests are told apart by id and a
    // test can create as many as it needs. The guest class must be installed first, which the
    // constructor does.
    guest::Guest& Guest() {
        object::Base* made = world.objects().Create("guest_00", object::kGuestClass);
        made->SetType(object::kGuestClass);
        return *guest::AsGuest(made);
    }
    // A prop of the name: a bin or a piece of litter for the cleaning
    // manager, a repaired object for the repair manager.
    object::Prop& Prop(const char* name) {
        // The scenery factory is shared state. It is swapped only around this one Create and put
        // back right after, so scenery made elsewhere still gets its usual type.
        const object::ObjectFactory previous = object::GetObjectFactory(object::kSceneryClass);
        object::SetObjectFactory(object::kSceneryClass, [](const char* n) -> std::unique_ptr<object::Base> {
            return std::make_unique<object::Prop>(n);
        });
        object::Base* made = world.objects().Create(name, object::kSceneryClass);
        object::SetObjectFactory(object::kSceneryClass, previous);
        made->SetType(object::kSceneryClass);
        return *object::AsProp(made);
    }

    // The receiver field is the first member, even when a test hands the message to a second one.
    // Since the tests call ReceiveMessage directly, the object it is called on does the handling.
    object::Message From(std::int32_t sender, std::int32_t type, std::int32_t data = 0) const {
        object::Message message;
        message.sender = sender;
        message.receiver = member->id;
        message.type = type;
        message.data = data;
        return message;
    }

    // The held messages as "to:type/data/extra", the receiver "self" or its id.
    std::string Held() const {
        std::string out;
        for (const testing::HeldMessage& held : testing::HeldMessages()) {
            const object::Message& m = held.message;
            // A message of type 3 with data 104 from the member to itself reads "self:3/104/0".
            // Several are joined by one space in posting order, and an empty list gives "". A
            // second member of the kind appears by its id, not as "self".
            out += (out.empty() ? "" : " ") + (m.receiver == member->id ? std::string("self") : std::to_string(m.receiver)) +
                   ":" + std::to_string(m.type) + "/" + std::to_string(m.data) + "/" + std::to_string(m.extra);
        }
        return out;
    }
    // The keys of the player messages, shown and waiting.
    std::vector<std::string> Told() {
        // Repeats are kept: a key reported twice is listed twice, which the checks for a single
        // report rely on. Entries from the history come before the waiting ones.
        std::vector<std::string> keys;
        const world::FeedbackManager& feedback = *world.world().feedback();
        for (const auto& entry : feedback.history) {
            keys.push_back(entry.message.key);
        }
        for (const auto& entry : feedback.pending) {
            keys.push_back(entry.message.key);
        }
        return keys;
    }
    world::FeedbackManager& Feedback() { return *world.world().feedback(); }
    world::CleaningManager& Cleaning() { return *world.world().cleaning(); }
    world::RepairManager& Repairs() { return *world.world().repair(); }

    // Where the cleaning job of the object stands: "taken", "waiting" or "none".
    std::string CleaningJob(std::int32_t object) {
        // The active jobs are searched first, so "taken" wins should the object be in both lists.
        for (const world::ActiveCleaningJob& job : Cleaning().active_jobs) {
            if (job.object == object) {
                return "taken";
            }
        }
        for (const world::CleaningJob& job : Cleaning().jobs) {
            if (job.object == object) {
                return "waiting";
            }
        }
        return "none";
    }
    // The same for the repair job: "taken <type>", "waiting" or "none".
    std::string RepairJob(std::int32_t object) {
        // A negative type means that nobody holds the job. Type 0 is a real one, hence the test
        // for >= 0: a claimed job of type 0 reads "taken 0".
        if (const std::int32_t type = Repairs().GetJobType(object); type >= 0) {
            return "taken " + std::to_string(type);
        }
        // Both queues give the same "waiting"; a trace does not show which of the two the job went
        // back to.
        for (const world::RepairQueue* queue : {&Repairs().building_jobs, &Repairs().scenery_jobs}) {
            for (const world::RepairJob& job : *queue) {
                if (job.object == object) {
                    return "waiting";
                }
            }
        }
        return "none";
    }

    // Declared first, so it is built before the sprites and destroyed after them. Both are ready
    // when the constructor body hires the first member.
    StaffWorld world{"s1", 1};
    fakes::FakeStaffSprites sprites;
    // Plain pointers to objects made through the world; the scene does not delete them.
    building::Building* home = nullptr;
    Staff* member = nullptr;
};

std::uint64_t Calls(const char* label) {
    // A label with no counter yet reads as 0. Callers take a reading before and after the event
    // and compare the difference, so calls counted earlier do not matter.
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// What a trace case does to the member: a message from the home, from the
// destination object or from the member itself (the player's order, 86),
// or the sack.
enum class Event { kHomeLetsGo, kObjectGone, kDirected, kSacked };

// The event goes straight to the member instead of through the message hooks, so the held list
// shows only what is posted in answer. The home and the destination send the same type 44; the
// sender's id alone tells the two cases apart.
void Apply(KindScene& scene, Event event, std::int32_t destination) {
    switch (event) {
        case Event::kHomeLetsGo:
            scene.member->ReceiveMessage(scene.From(scene.home->id, 44));
            break;
        case Event::kObjectGone:
            scene.member->ReceiveMessage(scene.From(destination, 44));
            break;
        case Event::kDirected:
            scene.member->ReceiveMessage(scene.From(scene.member->id, 86));
            break;
        case Event::kSacked:
            scene.member->Sack();
            break;
    }
}

// --- Cleaner ---

TEST(CleanerTest, StateAndMessageTraces) {
    struct Case {
        const char* what;
        std::uint32_t state;
        // Matters in state 131, where it decides whether the cleaner gives up the job when the
        // home lets it go.
        std::uint8_t cant_do_job;
        Event event;
        std::uint32_t after;
        const char* held;  // "self" stands for the cleaner, "#" for nothing
        const char* job;   // the bin's cleaning job afterwards
    };
    // Losing the home or being sacked leads to 76 from every state listed; a job in hand goes back
    // to "waiting", while a resting cleaner leaves it alone. A removed object takes its job with
    // it while the cleaner is on the way (109 to 114 by walking states), but during the work
    // itself only a 57 carrying the state is posted. For an order, 104 is merely posted, and since
    // the hooks hold it the state stays as it was.
    const Case cases[] = {
        {"home gone walking to litter", 109, 0, Event::kHomeLetsGo, 76, "", "waiting"},
        {"home gone cleaning a toilet", 115, 0, Event::kHomeLetsGo, 76, "", "waiting"},
        {"home gone while directed", 131, 0, Event::kHomeLetsGo, 76, "", "waiting"},
        {"home gone directed after a declined order", 131, 1, Event::kHomeLetsGo, 76, "", "taken"},
        {"home gone while resting", 107, 0, Event::kHomeLetsGo, 76, "", "taken"},
        {"toilet removed on the way", 111, 0, Event::kObjectGone, 104, "self:21/0/0", "none"},
        {"bin removed on the way", 112, 0, Event::kObjectGone, 104, "self:21/0/0", "none"},
        {"object removed while directed", 131, 1, Event::kObjectGone, 104, "self:21/0/0", "none"},
        {"litter removed while sweeping", 110, 0, Event::kObjectGone, 110, "self:57/0/110", "taken"},
        {"toilet removed while cleaning", 115, 0, Event::kObjectGone, 115, "self:57/0/115", "taken"},
        {"toilet removed on the second way", 114, 0, Event::kObjectGone, 114, "self:107/0/0", "none"},
        {"object removed while idle", 117, 0, Event::kObjectGone, 117, "", "taken"},
        {"directed walking to a bin", 112, 0, Event::kDirected, 112, "self:21/0/0 self:3/104/0", "waiting"},
        {"directed walking to litter", 109, 0, Event::kDirected, 109, "self:21/0/0 self:3/104/0", "waiting"},
        {"directed while emptying a bin", 113, 0, Event::kDirected, 113, "", "taken"},
        {"sacked mid-job", 113, 0, Event::kSacked, 76, "", "waiting"},
        {"sacked while resting", 108, 0, Event::kSacked, 76, "", "taken"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no job, held message or player message carries over from
        // the row before.
        KindScene scene(kCleanerClass, "cleaner");
        ASSERT_NE(scene.member, nullptr);
        Cleaner& cleaner = scene.As<Cleaner>();
        // One bin serves every row, also those about litter or toilets. The expected results
        // follow from the cleaner's state, not from the kind of object.
        const object::Prop& bin = scene.Prop("bin");
        // The job is claimed before the event, so "taken" in the table means the event left it
        // alone, "waiting" that it was handed back, and "none" that it was dropped.
        scene.Cleaning().ClaimJob(bin.id, false);
        cleaner.destination_object = bin.id;
        cleaner.SetState(c.state);
        cleaner.cant_do_job = c.cant_do_job;
        Apply(scene, c.event, bin.id);
        EXPECT_EQ(cleaner.state, c.after) << c.what;
        EXPECT_EQ(scene.Held(), c.held) << c.what;
        EXPECT_EQ(scene.CleaningJob(bin.id), c.job) << c.what;
        // Losing the home ends in state 76 just as the sack does; this flag is what separates the
        // two.
        EXPECT_EQ(cleaner.sacked, c.event == Event::kSacked ? 1 : 0) << c.what;
    }
}

TEST(CleanerTest, NoToiletsIsToldOnceForAllCleanersUntilTheNewDay) {
    KindScene scene(kCleanerClass, "cleaner");
    ASSERT_NE(scene.member, nullptr);
    // The report needs a world without toilets, so the test stops here if the scenario brings one.
    ASSERT_TRUE(scene.world.objects().GetBuildingsOfKind(building::behaviours::kToilet).empty());
    auto& first = scene.As<Cleaner>();
    auto& second = *dynamic_cast<Cleaner*>(scene.Hire(kCleanerClass, "cleaner"));
    // The hiring value has the bit set: no check.
    first.required_feedback = 0;
    first.Update();
    EXPECT_TRUE(scene.Told().empty());
    // Setting required_feedback to 0 and clearing bit 0x4 lets the check run. It sets the bit
    // again for both cleaners, but only the first one's report reaches the player, because the
    // mark for it is shared by the kind.
    for (Cleaner* cleaner : {&first, &second}) {
        cleaner->required_feedback = 0;
        cleaner->feedback_status &= ~0x4u;
        cleaner->Update();
        EXPECT_NE(cleaner->feedback_status & 0x4u, 0u);
    }
    EXPECT_EQ(scene.Told(), std::vector<std::string>{"FEEDBACK_CLEANER_NO_TOILETS"});
    EXPECT_EQ(first.current_feedback, 0x4u);
    ASSERT_FALSE(scene.world.gui.buttons.empty());
    EXPECT_EQ(scene.world.gui.buttons.back().first, "CleanerIcon");
    // The new day clears the cleaners' word; a toilet then silences the check.
    first.toilets_today = first.bins_today = first.litter_today = 4;
    // Type 38 from the world is the new day. Only the first cleaner receives it, yet it clears the
    // shared word, so the second can tell the same report again and the total rises to 2.
    first.ReceiveMessage(scene.From(object::kWorldId, 38));
    EXPECT_EQ(first.toilets_today + first.bins_today + first.litter_today, 0);
    second.required_feedback = 0;
    second.feedback_status &= ~0x4u;
    second.Update();
    EXPECT_EQ(scene.Told().size(), 2u);
    // The following new day clears the word once more, so a mark left from the last report cannot
    // be why the count stays at 2: the toilet is.
    scene.world.MakeBuilding("toilet");
    first.required_feedback = 0;
    first.feedback_status &= ~0x4u;
    first.ReceiveMessage(scene.From(object::kWorldId, 38));
    first.Update();
    EXPECT_EQ(scene.Told().size(), 2u);
}

TEST(CleanerTest, TheBusyToiletCheckConsumesItsBitEvenWithoutABusyToilet) {
    KindScene scene(kCleanerClass, "cleaner");
    ASSERT_NE(scene.member, nullptr);
    auto& cleaner = scene.As<Cleaner>();
    // With a toilet present, the report of missing toilets cannot be the one that is told.
    scene.world.MakeBuilding("toilet");
    cleaner.required_feedback = 0;
    cleaner.feedback_status &= ~0x2u;
    cleaner.Update();
    EXPECT_NE(cleaner.feedback_status & 0x2u, 0u);
    // The bit was used up by the Update before, so this busy toilet is not looked at: nothing is
    // told and the flag stays 1 until the bit is cleared.
    cleaner.busy_toilet = 1;
    cleaner.Update();
    EXPECT_TRUE(scene.Told().empty());
    EXPECT_EQ(cleaner.busy_toilet, 1);
    // Clearing the bit lets the check run again. It now finds the waiting flag, tells the player
    // and sets busy_toilet back to 0.
    cleaner.feedback_status &= ~0x2u;
    cleaner.Update();
    EXPECT_EQ(scene.Told(), std::vector<std::string>{"FEEDBACK_CLEANER_TOILETS_BUSY"});
    EXPECT_EQ(cleaner.busy_toilet, 0);
    EXPECT_EQ(scene.world.gui.buttons.back(), (std::pair<std::string, std::int32_t>{"CleanerIcon", 0}));
}

// --- Lifeguard ---

TEST(LifeguardTest, StateAndMessageTraces) {
    struct Case {
        const char* what;
        std::uint32_t state;
        std::uint8_t saving;
        // How far the rescue is: the rows with 0 and 1 are on the way to the swimmer, the row with
        // 2 is bringing the swimmer back.
        std::int32_t action_state;
        Event event;
        std::uint32_t after;
        const char* held;  // "G" stands for the guest's id
        // The swimmer's action_state after the event. It is set to 1 before each case, so 1 means
        // untouched and 2 that the lifeguard changed it.
        std::int32_t guest_rescue_state;
        std::uint8_t rescue_then_death;
    };
    // A rescue delays the departure. On the way to the swimmer the lifeguard stays in 80, posts 76
    // to itself and sets the swimmer to 2; when bringing the swimmer back it posts nothing and
    // only notes the departure in rescue_then_death. Without a rescue it goes to 76 at once. An
    // order is ignored during a rescue, otherwise it posts a stop and 78.
    const Case cases[] = {
        {"home gone without a rescue", 78, 0, 0, Event::kHomeLetsGo, 76, "", 1, 0},
        {"home gone on the way to a swimmer", 80, 1, 1, Event::kHomeLetsGo, 80, "self:3/76/0", 2, 0},
        {"home gone bringing a swimmer back", 80, 1, 2, Event::kHomeLetsGo, 80, "", 1, 1},
        {"sacked on the way to a swimmer", 80, 1, 0, Event::kSacked, 80, "self:3/76/0", 2, 0},
        {"sacked on the tower", 83, 0, 0, Event::kSacked, 76, "", 1, 0},
        {"directed while patrolling", 78, 0, 0, Event::kDirected, 78, "self:21/0/0 self:3/78/0", 1, 0},
        {"directed on the way to the tower", 81, 0, 0, Event::kDirected, 81, "self:21/0/0 self:3/78/0", 1, 0},
        {"directed while rescuing", 80, 1, 0, Event::kDirected, 80, "", 1, 0},
    };
    for (const Case& c : cases) {
        KindScene scene(kLifeguardClass, "lifeguard", "lifeguard_post");
        ASSERT_NE(scene.member, nullptr);
        auto& lifeguard = scene.As<Lifeguard>();
        guest::Guest& swimmer = scene.Guest();
        swimmer.action_state = 1;
        // Set for every row, also those with saving 0, so the table shows that the saving flag
        // decides and not the presence of a guest id.
        lifeguard.saving_guest = swimmer.id;
        lifeguard.saving = c.saving;
        lifeguard.action_state = c.action_state;
        lifeguard.SetState(c.state);
        // No row here uses the event of a removed object, so the destination 0 is never read.
        Apply(scene, c.event, 0);
        EXPECT_EQ(lifeguard.state, c.after) << c.what;
        EXPECT_EQ(scene.Held(), c.held) << c.what;
        EXPECT_EQ(swimmer.action_state, c.guest_rescue_state) << c.what;
        EXPECT_EQ(lifeguard.rescue_then_death, c.rescue_then_death) << c.what;
    }
}

TEST(LifeguardTest, ReportsOfCallOutsDrowningsAndDeclinedOrders) {
    KindScene scene(kLifeguardClass, "lifeguard", "lifeguard_post");
    ASSERT_NE(scene.member, nullptr);
    auto& first = scene.As<Lifeguard>();
    auto& second = *dynamic_cast<Lifeguard*>(scene.Hire(kLifeguardClass, "lifeguard"));
    // Eight call-outs never report; nine report once for both lifeguards.
    for (const std::int32_t times : {8, 9}) {
        for (Lifeguard* lifeguard : {&first, &second}) {
            // The count and the bit are set afresh for each lifeguard in each round, so the same
            // check runs four times and only the count differs. Of the two runs with 9, the second
            // finds the report already told.
            lifeguard->times_called_out = times;
            lifeguard->required_feedback = 0;
            lifeguard->feedback_status &= ~0x4u;
            lifeguard->Update();
        }
    }
    EXPECT_EQ(scene.Told(), std::vector<std::string>{"FEEDBACK_LIFEGUARD_SWIM_IN_TROUBLE"});
    // A drowning waits while bit 0x2 is set.
    first.guest_drowned = 1;
    first.required_feedback = 0;
    first.Update();
    EXPECT_EQ(first.guest_drowned, 1);
    first.feedback_status &= ~0x2u;
    first.Update();
    EXPECT_EQ(first.guest_drowned, 0);
    EXPECT_EQ(scene.Told().back(), "FEEDBACK_LIFEGUARD_GUESTS_DROWNED");
    // An order declined because the guest is fine; while cant_do_job stays
    // set, a further cleared decline bit is told too.
    guest::Guest& fine = scene.Guest();
    fine.SetState(13);
    // The call returns true even though the order is declined; the decline shows only in
    // cant_do_job.
    ASSERT_TRUE(second.DirectToObject(fine.id));
    EXPECT_EQ(second.cant_do_job, 1);
    second.Update();
    EXPECT_EQ(scene.Told().back(), "FEEDBACK_LIFEGUARD_IS_OK");
    EXPECT_EQ(scene.world.gui.buttons.back(), (std::pair<std::string, std::int32_t>{"LifeguardIcon", 0}));
    // Opens the checks again after the report just made. Since cant_do_job is still 1, clearing
    // 0x8 is enough to get the second decline message.
    second.required_feedback = 0;
    second.feedback_status &= ~0x8u;
    second.Update();
    EXPECT_EQ(scene.Told().back(), "FEEDBACK_LIFEGUARD_CANT_SAVE");
    EXPECT_EQ(second.cant_do_job, 1);
    // The four are the call-outs, the drowning, the guest who is fine and the guest who can't be
    // saved, each told once.
    EXPECT_EQ(scene.Told().size(), 4u);
    // The new day clears the day's counts.
    first.saves = 3;
    first.drowned = 2;
    first.ReceiveMessage(scene.From(object::kWorldId, 38));
    EXPECT_EQ(first.saves + first.drowned, 0);
}

// --- Mechanic ---

TEST(MechanicTest, StateAndMessageTraces) {
    struct Case {
        const char* what;
        std::uint32_t state;
        std::int32_t job_type;
        // Whether the mechanic counts as having a job. It decides the outcome in states 91 and
        // 131, but not for a lost home in 93, where the job is handed back even with 0.
        std::uint8_t found_repair;
        std::uint8_t cant_do_job;
        // The flag on the object itself. It matters for a type 2 job in state 88: with it set the
        // mechanic posts 107 to itself, without it nothing happens.
        bool repair_assigned;
        Event event;
        std::uint32_t after;
        const char* held;
        const char* job;  // the object's repair job afterwards
    };
    // If the object goes, the job is dropped and the mechanic returns to 91, except for a type 2
    // job under repair, which stays taken. If the mechanic goes, the job returns to "waiting",
    // except for type 3, which is dropped and not queued again. Resting mechanics, and those who
    // declined an order, leave the job as it is when the home lets go.
    const Case cases[] = {
        {"scenery gone while repairing", 88, 1, 1, 0, true, Event::kObjectGone, 91, "", "none"},
        {"watered plant gone", 88, 3, 1, 0, true, Event::kObjectGone, 91, "", "none"},
        {"broken object gone, still taken", 88, 2, 1, 0, true, Event::kObjectGone, 88, "self:107/0/0", "taken 2"},
        {"broken object gone, no longer taken", 88, 2, 1, 0, false, Event::kObjectGone, 88, "", "taken 2"},
        {"object gone on the way", 93, 0, 1, 0, false, Event::kObjectGone, 91, "", "none"},
        {"object gone while choosing", 91, 0, 0, 0, false, Event::kObjectGone, 91, "", "none"},
        {"object gone while directed with a job", 131, 0, 1, 0, false, Event::kObjectGone, 91, "", "none"},
        {"object gone while directed without one", 131, 0, 0, 0, false, Event::kObjectGone, 131, "", "taken 0"},
        {"object gone while resting", 89, 0, 1, 0, false, Event::kObjectGone, 89, "", "taken 0"},
        {"home gone on the way", 93, 2, 0, 0, false, Event::kHomeLetsGo, 76, "", "waiting"},
        {"home gone choosing with a job", 91, 1, 1, 0, false, Event::kHomeLetsGo, 76, "", "waiting"},
        {"home gone choosing without a job", 91, 1, 0, 0, false, Event::kHomeLetsGo, 76, "", "taken 1"},
        {"home gone directed after a decline", 131, 1, 1, 1, false, Event::kHomeLetsGo, 76, "", "taken 1"},
        {"home gone directed", 131, 1, 1, 0, false, Event::kHomeLetsGo, 76, "", "waiting"},
        {"home gone while resting", 89, 1, 1, 0, false, Event::kHomeLetsGo, 76, "", "taken 1"},
        {"sacked mid-repair", 88, 2, 1, 0, false, Event::kSacked, 76, "", "waiting"},
        {"sacked with a watering job", 88, 3, 1, 0, false, Event::kSacked, 76, "", "none"},
        {"directed on the way", 93, 2, 1, 0, false, Event::kDirected, 93, "self:21/0/0 self:3/91/0", "waiting"},
        {"directed while repairing", 88, 2, 1, 0, false, Event::kDirected, 88, "", "taken 2"},
    };
    for (const Case& c : cases) {
        KindScene scene(kMechanicClass, "mechanic");
        ASSERT_NE(scene.member, nullptr);
        auto& mechanic = scene.As<Mechanic>();
        object::Prop& broken = scene.Prop("swing");
        scene.Repairs().ClaimJob(broken.id, false, c.job_type);
        // Set after the claim, so the flag has the row's value whatever claiming does to it.
        broken.SetRepairAssigned(c.repair_assigned);
        mechanic.destination_object = broken.id;
        mechanic.found_repair = c.found_repair;
        mechanic.cant_do_job = c.cant_do_job;
        mechanic.SetState(c.state);
        Apply(scene, c.event, broken.id);
        EXPECT_EQ(mechanic.state, c.after) << c.what;
        EXPECT_EQ(scene.Held(), c.held) << c.what;
        EXPECT_EQ(scene.RepairJob(broken.id), c.job) << c.what;
    }
}

TEST(MechanicTest, DirectedOnTheWayFacesDirectionFourOrTheLastOne) {
    // The wanted direction is 4. A sprite with 8 directions has it, while one with 4 has only 0 to
    // 3, so the last one, 3, is taken instead.
    for (const std::int32_t directions : {8, 4}) {
        KindScene scene(kMechanicClass, "mechanic");
        ASSERT_NE(scene.member, nullptr);
        auto& instance = *dynamic_cast<object::fakes::FakeSpriteInstance*>(scene.member->sprite);
        instance.directions = directions;
        // In state 93 an order is obeyed; in 88 it would be ignored and the sprite would not be
        // turned.
        scene.member->SetState(93);
        scene.member->ReceiveMessage(scene.From(scene.member->id, 86));
        EXPECT_EQ(instance.facing, directions == 8 ? 4 : 3);
    }
}

TEST(MechanicTest, TooBusyIsToldByTheFirstAndOnlyThoughtByTheOthers) {
    KindScene scene(kMechanicClass, "mechanic");
    ASSERT_NE(scene.member, nullptr);
    auto& first = scene.As<Mechanic>();
    auto& second = *dynamic_cast<Mechanic*>(scene.Hire(kMechanicClass, "mechanic"));
    // Without urgent jobs the check only consumes its bit.
    first.required_feedback = 0;
    first.feedback_status &= ~0x2u;
    first.Update();
    EXPECT_NE(first.feedback_status & 0x2u, 0u);
    EXPECT_TRUE(scene.Told().empty());
    object::Prop& broken = scene.Prop("swing");
    // A breakdown counts as urgent, which the assertion below confirms before the reports are
    // tested.
    scene.Repairs().AddJob(broken.id, world::repair_type::kBreakdown);
    ASSERT_NE(scene.Repairs().CountUrgentJobs(), 0);
    // Both mechanics start alike. The first tells the player and ends with required_feedback 0;
    // the second finds the report already made, keeps 0x2 pending and counts one feedback message
    // of its own.
    for (Mechanic* mechanic : {&first, &second}) {
        mechanic->required_feedback = 0;
        mechanic->feedback_status &= ~0x2u;
        mechanic->Update();
    }
    EXPECT_EQ(scene.Told(), std::vector<std::string>{"FEEDBACK_MECHANIC_TOO_BUSY"});
    EXPECT_EQ(first.required_feedback, 0u);
    EXPECT_EQ(second.required_feedback, 0x2u);
    EXPECT_EQ(second.feedback_messages, 1);
    // The pending bit suspends the second one's checks.
    second.feedback_status &= ~0x2u;
    second.Update();
    // A check that ran would have set the bit again, as it did for the first mechanic above, so a
    // bit still clear proves that none took place.
    EXPECT_EQ(second.feedback_status & 0x2u, 0u);
    // The new day clears the day's counts.
    first.inspections_today = first.repairs_today = first.vandals_today = first.watered_today = 2;
    first.ReceiveMessage(scene.From(object::kWorldId, 38));
    EXPECT_EQ(first.inspections_today + first.repairs_today + first.vandals_today + first.watered_today, 0);
}

// --- Rep ---

TEST(RepTest, StateAndMessageTraces) {
    struct Case {
        const char* what;
        std::uint32_t state;
        // Tells whether the rep is busy with a guest while in states 8 and 131. In state 9 the
        // guest is released without it, and in 7 it has no effect.
        std::uint8_t sent_to_guest;
        Event event;
        std::uint32_t after;
        bool guest_released;
        const char* held;  // the rep's own messages
        std::uint64_t actions;  // rep and security actions run
    };
    // Leaving for 76 releases the guest only if the rep was talking or had been sent to one. When
    // another building lets go, a patrolling rep stops and runs one action to move on, while a
    // talking rep does nothing. An order is ignored once the rep has been sent to a guest.
    const Case cases[] = {
        {"home gone while talking", 9, 0, Event::kHomeLetsGo, 76, true, "", 0},
        {"home gone patrolling, sent to the guest", 8, 1, Event::kHomeLetsGo, 76, true, "", 0},
        {"home gone patrolling", 8, 0, Event::kHomeLetsGo, 76, false, "", 0},
        {"home gone directed, sent to the guest", 131, 1, Event::kHomeLetsGo, 76, true, "", 0},
        {"home gone while resting", 7, 1, Event::kHomeLetsGo, 76, false, "", 0},
        {"building lets go while patrolling", 8, 0, Event::kObjectGone, 8, false, "self:21/0/0", 1},
        {"building lets go while talking", 9, 0, Event::kObjectGone, 9, false, "", 0},
        {"directed while patrolling", 8, 0, Event::kDirected, 8, false, "self:21/0/0 self:3/8/0", 0},
        {"directed when sent to a guest", 8, 1, Event::kDirected, 8, false, "", 0},
        {"sacked mid-talk", 9, 0, Event::kSacked, 76, true, "", 0},
        {"sacked while resting", 7, 0, Event::kSacked, 76, false, "", 0},
    };
    for (const Case& c : cases) {
        KindScene scene(kRepClass, "rep");
        ASSERT_NE(scene.member, nullptr);
        auto& rep = scene.As<Rep>();
        const guest::Guest& guest = scene.Guest();
        // A second building besides the home, so that its 44 is not taken for the home letting go.
        const building::Building& other = scene.world.MakeBuilding("bar");
        rep.talking_guest = guest.id;
        rep.sent_to_guest = c.sent_to_guest;
        rep.destination_object = other.id;
        rep.SetState(c.state);
        const std::uint64_t before = Calls(counters::kRepSecurityActions);
        Apply(scene, c.event, other.id);
        EXPECT_EQ(rep.state, c.after) << c.what;
        std::string own;
        bool released = false;
        for (const testing::HeldMessage& held : testing::HeldMessages()) {
            if (held.message.receiver == guest.id) {
                // The release is a message of type 3 with data 12 from the rep. The flag is
                // overwritten by each message to the guest, so the last one counts.
                released = held.message.type == 3 && held.message.data == 12 && held.message.sender == rep.id;
            }
        }
        // Held() prints messages to others too, so these are removed first. This must come after
        // the search above, which needs the guest's message.
        testing::HeldMessages().erase(std::remove_if(testing::HeldMessages().begin(), testing::HeldMessages().end(),
                                                     [&](const testing::HeldMessage& held) {
                                                         return held.message.receiver != rep.id;
                                                     }),
                                      testing::HeldMessages().end());
        own = scene.Held();
        EXPECT_EQ(released, c.guest_released) << c.what;
        // The walk on to the next building posts its own messages after the stop.
        if (c.actions == 0) {
            EXPECT_EQ(own, c.held) << c.what;
        } else {
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // stop has to come first, and whatever the walk posts after it is accepted.
            EXPECT_EQ(own.rfind(c.held, 0), 0u) << c.what << ": " << own;
        }
        EXPECT_EQ(Calls(counters::kRepSecurityActions) - before, c.actions) << c.what;
    }
}

TEST(RepTest, SixAgreeingAnswersAreToldOnceForAllReps) {
    KindScene scene(kRepClass, "rep");
    ASSERT_NE(scene.member, nullptr);
    auto& first = scene.As<Rep>();
    auto& second = *dynamic_cast<Rep*>(scene.Hire(kRepClass, "rep"));
    // Five low answers on prices (three of 0, two of 1) are not enough; the sixth is.
    for (const std::int32_t value : {0, 1, 0, 1, 0}) {
        first.RecordAnswer(3, value);
    }
    EXPECT_TRUE(scene.Told().empty());
    EXPECT_EQ(first.required_feedback, 1u);
    // The low cells 0 and 1 now hold 4 and 2, together 6, so they are counted as one group and not
    // cell by cell. Telling the report clears both.
    first.RecordAnswer(3, 0);
    EXPECT_EQ(scene.Told(), std::vector<std::string>{"FEEDBACK_REP_EXPENSIVE"});
    // The mark for this report in the word shared by all reps; it is what keeps the second rep
    // silent below.
    EXPECT_EQ(scene.Feedback().StaffMessages(kRepClass), 0x10u);
    EXPECT_EQ(first.counters[3][0] + first.counters[3][1], 0);
    EXPECT_EQ(first.feedback_status, 0u);
    // Marked: the second rep's six low answers stay untold and wait.
    for (std::int32_t i = 0; i < 6; ++i) {
        second.RecordAnswer(3, 1);
    }
    EXPECT_EQ(scene.Told().size(), 1u);
    // An untold report does not clear its cells, so the six low answers are still there when the
    // high ones arrive.
    EXPECT_EQ(second.counters[3][1], 6);
    EXPECT_EQ(second.feedback_status, 3u);
    EXPECT_EQ(second.required_feedback, 0u);
    // High answers on the topic still can be told, and clear only cells 3 and 4.
    second.counters[3][2] = 2;
    // The first five answers are high and the 2 is neutral, raising cell 2 from 2 to 3. The last 3
    // is the sixth high answer and triggers the report. Cells 3 and 4 are cleared, while the six
    // low answers stay in cell 1.
    for (const std::int32_t value : {3, 4, 4, 3, 4, 2, 3}) {
        second.RecordAnswer(3, value);
    }
    EXPECT_EQ(scene.Told().back(), "FEEDBACK_REP_PRICE_RIGHT");
    EXPECT_EQ(second.counters[3], (std::array<std::int32_t, 5>{0, 6, 3, 0, 0}));
    // Neutral answers are counted and never evaluated.
    second.required_feedback = 1;
    // Eight is more than the six that suffice for a report, so the unchanged required_feedback
    // shows that neutral answers are not evaluated at all.
    for (std::int32_t i = 0; i < 8; ++i) {
        second.RecordAnswer(5, 2);
    }
    EXPECT_EQ(second.counters[5][2], 8);
    EXPECT_EQ(second.required_feedback, 1u);
    // The new day clears the word and the day's figures.
    second.happiness_boost_today = 0.5f;
    second.guests_talked_to_today = 4;
    second.ReceiveMessage(scene.From(object::kWorldId, 38));
    EXPECT_EQ(scene.Feedback().StaffMessages(kRepClass), 0u);
    EXPECT_EQ(second.guests_talked_to_today, 0);
    EXPECT_EQ(second.happiness_boost_today, 0.0f);
    // The new day clears the word but not the messages already told.
    EXPECT_EQ(scene.Told().size(), 2u);
}

TEST(RepTest, AnUnhappyRepTellsItOnlyWhileEvaluating) {
    KindScene scene(kRepClass, "rep");
    ASSERT_NE(scene.member, nullptr);
    auto& rep = scene.As<Rep>();
    rep.happiness = 0.3f;
    rep.Update();
    EXPECT_TRUE(scene.Told().empty());
    // Without this the low happiness goes unreported, as the Update before shows.
    rep.RearmUnhappiness();
    rep.Update();
    EXPECT_EQ(scene.Told().size(), 1u);
    // The pending unhappiness bit 0x800000 stands beside bit 0x1, which is not lost by the report.
    EXPECT_EQ(rep.required_feedback, 0x800001u);
    // Out-of-table answers change nothing.
    const auto counts = rep.counters;
    // One topic above the table, one below it, and an answer just past the last of the five cells,
    // 0 to 4.
    rep.RecordAnswer(7, 0);
    rep.RecordAnswer(-1, 0);
    rep.RecordAnswer(0, 5);
    EXPECT_EQ(rep.counters, counts);
}

// --- Security guard ---

TEST(SecurityGuardTest, StateAndMessageTraces) {
    // The guest's id is known only once the scene exists, so the table holds this marker. It must
    // differ from -1 and 0, which the rows use for no offender.
    constexpr std::int32_t kTheGuest = -100;  // stands for the offender's id
    struct Case {
        const char* what;
        std::uint32_t state;
        std::int32_t offender;
        std::uint8_t cant_do_job;
        Event event;
        std::uint32_t after;
        bool guest_released;
        const char* held;
        std::uint64_t actions;
    };
    // The offender is released only from a state that deals with one (125, 127, or 131 without a
    // declined order) and only if the id is neither -1 nor 0. A patrolling guard releases nobody,
    // even with an offender's id set. When a building lets go, only the patrolling guard stops and
    // runs one action.
    const Case cases[] = {
        {"home gone while escorting", 127, kTheGuest, 0, Event::kHomeLetsGo, 76, true, "", 0},
        {"home gone while reprimanding", 125, kTheGuest, 0, Event::kHomeLetsGo, 76, true, "", 0},
        {"home gone escorting no offender (-1)", 127, -1, 0, Event::kHomeLetsGo, 76, false, "", 0},
        {"home gone escorting no offender (0)", 127, 0, 0, Event::kHomeLetsGo, 76, false, "", 0},
        {"home gone while directed", 131, kTheGuest, 0, Event::kHomeLetsGo, 76, true, "", 0},
        {"home gone directed after a decline", 131, kTheGuest, 1, Event::kHomeLetsGo, 76, false, "", 0},
        {"home gone while patrolling", 120, kTheGuest, 0, Event::kHomeLetsGo, 76, false, "", 0},
        {"building lets go while patrolling", 120, -1, 0, Event::kObjectGone, 120, false, "self:21/0/0", 1},
        {"building lets go while resting", 123, -1, 0, Event::kObjectGone, 123, false, "", 0},
        {"directed while patrolling", 120, -1, 0, Event::kDirected, 120, false, "self:21/0/0 self:3/119/0", 0},
        {"directed while detaining", 126, kTheGuest, 0, Event::kDirected, 126, false, "", 0},
        {"sacked while escorting", 127, kTheGuest, 0, Event::kSacked, 76, true, "", 0},
        {"sacked while patrolling", 120, kTheGuest, 0, Event::kSacked, 76, false, "", 0},
    };
    for (const Case& c : cases) {
        KindScene scene(kSecurityGuardClass, "security");
        ASSERT_NE(scene.member, nullptr);
        auto& guard = scene.As<SecurityGuard>();
        const guest::Guest& guest = scene.Guest();
        const building::Building& other = scene.world.MakeBuilding("bar");
        // Replaces the marker by the real id; -1 and 0 pass through unchanged.
        guard.offender = c.offender == kTheGuest ? guest.id : c.offender;
        guard.cant_do_job = c.cant_do_job;
        guard.destination_object = other.id;
        guard.SetState(c.state);
        const std::uint64_t before = Calls(counters::kRepSecurityActions);
        Apply(scene, c.event, other.id);
        EXPECT_EQ(guard.state, c.after) << c.what;
        bool released = false;
        std::vector<testing::HeldMessage> own;
        for (const testing::HeldMessage& held : testing::HeldMessages()) {
            if (held.message.receiver == guard.id) {
                own.push_back(held);
            } else {
                // Once the release has been seen, a further message to anyone but the guard fails
                // the case.
                EXPECT_FALSE(released) << c.what << ": a second message to another object";
                released = held.message.receiver == guest.id && held.message.type == 3 && held.message.data == 12;
            }
        }
        // Leaves only the guard's own messages for Held() to print.
        testing::HeldMessages() = own;
        EXPECT_EQ(released, c.guest_released) << c.what;
        // Looking for an offender may post its own messages after the stop.
        if (c.actions == 0) {
            EXPECT_EQ(scene.Held(), c.held) << c.what;
        } else {
            EXPECT_EQ(scene.Held().rfind(c.held, 0), 0u) << c.what << ": " << scene.Held();
        }
        EXPECT_EQ(Calls(counters::kRepSecurityActions) - before, c.actions) << c.what;
    }
}

TEST(SecurityGuardTest, BinsVandalsAndFightsAreToldOnceForAllGuards) {
    KindScene scene(kSecurityGuardClass, "security");
    ASSERT_NE(scene.member, nullptr);
    auto& first = scene.As<SecurityGuard>();
    auto& second = *dynamic_cast<SecurityGuard*>(scene.Hire(kSecurityGuardClass, "security"));
    // The limit tested below is for exactly three bins, so none may be there beforehand.
    ASSERT_EQ(scene.world.objects().CountNamed("bin"), 0u);
    // The three names differ only in case, and all of them have to count for 45 guests to be
    // within the limit.
    scene.Prop("bin");
    scene.Prop("Bin");
    scene.Prop("BIN");
    // The scenario's own guests count too.
    const std::uint32_t present = scene.world.objects().CountOfType(object::kGuestClass);
    // The loop below can only add guests. With more than 45 already present the exact limit could
    // not be reached.
    ASSERT_LE(present, 45u);
    // Runs one Update with only the given bits cleared, so the other checks stay used up. A mask
    // such as 0xC arms two checks at once.
    auto check = [&](SecurityGuard& guard, std::uint32_t bit) {
        guard.required_feedback = 0;
        guard.feedback_status &= ~bit;
        guard.Update();
    };
    // 45 guests on three bins are enough; the 46th is one too many.
    for (std::uint32_t i = present; i < 45; ++i) {
        scene.Guest();
    }
    check(first, 0x2);
    EXPECT_TRUE(scene.Told().empty());
    EXPECT_NE(first.feedback_status & 0x2u, 0u);
    scene.Guest();
    check(first, 0x2);
    check(second, 0x2);
    EXPECT_EQ(scene.Told(), std::vector<std::string>{"FEEDBACK_SECURITYGUARD_NO_BINS"});
    EXPECT_EQ(scene.world.gui.buttons.back(), (std::pair<std::string, std::int32_t>{"SecurityGuardIcon", 0}));
    // Five vandalisms or fights are not told; six are, once for both guards.
    first.vandals = 5;
    first.fights = 5;
    check(first, 0xC);
    // At five the bits stay clear, unlike the bin check, which uses up its bit even when it tells
    // nothing. The vandal and fight checks can therefore run again as the counts grow.
    EXPECT_EQ(first.feedback_status & 0xCu, 0u);
    EXPECT_EQ(scene.Told().size(), 1u);
    for (SecurityGuard* guard : {&first, &second}) {
        guard->vandals = 6;
        guard->fights = 6;
        check(*guard, 0xC);
    }
    EXPECT_EQ(scene.Told(), (std::vector<std::string>{"FEEDBACK_SECURITYGUARD_NO_BINS",
                                                      "FEEDBACK_SECURITYGUARD_VANDALS",
                                                      "FEEDBACK_SECURITYGUARD_FIGHTS"}));
    // The second guard's bits are touched too, although its reports were already told by the
    // first.
    EXPECT_NE(second.feedback_status & 0xCu, 0u);
    // The new day: every count of the day and the fines to 0, the word cleared.
    first.minor_fines_today = first.serious_fines_today = first.jailed = first.cautioned = 3;
    first.fine_total_today = 12.5f;
    first.ReceiveMessage(scene.From(object::kWorldId, 38));
    EXPECT_EQ(first.minor_fines_today + first.serious_fines_today + first.vandals + first.fights + first.jailed +
                  first.cautioned,
              0);
    EXPECT_EQ(first.fine_total_today, 0.0f);
    EXPECT_EQ(scene.Feedback().StaffMessages(kSecurityGuardClass), 0u);
}

// --- Every kind ---

// Each kind's reports go to its category of player messages: a suppressed
// category drops them, a neighbouring one does not.
TEST(WorkingKindsTest, EachKindReportsInItsCategory) {
    struct Case {
        std::uint8_t kind;
        const char* key;
        std::int32_t category;
        // Brings the member to the point where its next Update makes exactly one report. The
        // lambdas capture nothing, so they convert to a plain function pointer.
        void (*provoke)(KindScene&);
    };
    const Case cases[] = {
        {kCleanerClass, "cleaner", 12,
         [](KindScene& s) {
             auto& c = s.As<Cleaner>();
             // The flag and the cleared bit are both needed: with the bit still set the flag would
             // only wait.
             c.busy_toilet = 1;
             c.feedback_status &= ~0x2u;
         }},
        {kLifeguardClass, "lifeguard", 8,
         [](KindScene& s) {
             s.As<Lifeguard>().times_called_out = 9;
             s.As<Lifeguard>().feedback_status &= ~0x4u;
         }},
        {kMechanicClass, "mechanic", 9,
         [](KindScene& s) {
             s.Repairs().AddJob(s.Prop("swing").id, world::repair_type::kBreakdown);
             s.As<Mechanic>().feedback_status &= ~0x2u;
         }},
        {kRepClass, "rep", 7,
         [](KindScene& s) {
             // The six low answers are written straight into the table and not recorded through
             // RecordAnswer, so the report has to come from the Update below.
             s.As<Rep>().counters[0][0] = 6;
             s.As<Rep>().guest_opinion_value = 0;
         }},
        {kSecurityGuardClass, "security", 13,
         [](KindScene& s) {
             s.As<SecurityGuard>().vandals = 6;
             // Bit 0x2 is set to keep the bin check out of the way and 0x4 is cleared to arm the
             // vandal check. Otherwise a bin report could add to the count of one.
             s.As<SecurityGuard>().feedback_status = (s.As<SecurityGuard>().feedback_status | 0x2u) & ~0x4u;
         }},
    };
    for (const Case& c : cases) {
        // The neighbour is often another kind's category: 7 + 1 is the lifeguard's 8, 8 + 1 the
        // mechanic's 9 and 12 + 1 the guard's 13. A report filed under the wrong one of these
        // would show up here.
        for (const std::int32_t suppressed : {c.category, c.category + 1}) {
            KindScene scene(c.kind, c.key);
            ASSERT_NE(scene.member, nullptr);
            scene.Feedback().suppressed[0] = static_cast<std::uint32_t>(suppressed);
            scene.Feedback().suppressed_count = 1;
            c.provoke(scene);
            *scene.member->Feedback().required = 0;
            scene.member->Update();
            // Suppressed reports must be missing from the history and from the waiting list alike,
            // since Told() reads both.
            EXPECT_EQ(scene.Told().size(), suppressed == c.category ? 0u : 1u) << c.key << " " << suppressed;
        }
    }
}

}  // namespace
}  // namespace tdm::staff

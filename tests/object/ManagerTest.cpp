/*
 * Runs the object manager inside a fake world and checks ids, slots, list order, destruction,
 * fatal creations and the reading of a save. The ObjectWorld of a test owns the manager, which is
 * also reachable through game::GetObjectManager until it is destructed. The later tests cover
 * results the manager keeps between queries, the tally and the building lists by behaviour, and
 * compare them with a plain walk of the lists. A name or behaviour written straight into an object
 * or its record has to be announced with Recount before the next query.
 */
#include "object/Manager.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "object/FatalExpectations.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

using fakes::FakeObject;
using ::testing::ElementsAre;

// Turns a list of objects into ids so that matchers can print it. A null entry becomes -100, which
// no created object carries, so a hole shows up as a mismatch instead of a crash.
std::vector<std::int32_t> Ids(const std::vector<Base*>& objects) {
    std::vector<std::int32_t> ids;
    for (const Base* object : objects) {
        ids.push_back(object != nullptr ? object->id : -100);
    }
    return ids;
}

TEST(ManagerTest, IdsGrowAndAreNeverReused) {
    fakes::ObjectWorld w(false);
    EXPECT_EQ(game::GetObjectManager(), w.manager.get());
    Base& a = w.Create(5);
    Base& b = w.Create(2);
    Base& c = w.Create(3);
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(c.id, 2);
    EXPECT_TRUE(w.manager->DestroyObject(1));
    EXPECT_FALSE(w.manager->DestroyObject(1));
    EXPECT_FALSE(w.manager->DestroyObject(999));
    // Id 1 is free by now, yet the counter goes on to 3, so an old id can never name a newer
    // object.
    EXPECT_EQ(w.Create(5).id, 3);
    // Two negative ids that Create does not hand out, one destroyed id and one the counter has not
    // reached.
    for (const std::int32_t id : {-1, -2, 1, 999}) {
        EXPECT_EQ(w.manager->FindById(id), nullptr) << id;
    }
    EXPECT_EQ(w.manager->FindById(2), &c);
    // Create does not set the class id: the caller does.
    EXPECT_EQ(w.manager->Create("raw", 5)->type, 0);
}

// The two removal rules differ because the order of the buildings carries meaning (see the sort by
// y), while guests may change places, which saves shifting the rest.
TEST(ManagerTest, RemovalKeepsBuildingsInOrderAndFillsOtherHolesFromTheBack) {
    fakes::ObjectWorld w(false);
    for (int i = 0; i < 4; ++i) {
        w.Create(2);  // ids 0-3
    }
    for (int i = 0; i < 4; ++i) {
        w.Create(3);  // ids 4-7
    }
    // Guest slots start at 500, so ids 4 to 7 sit in slots 500 to 503.
    EXPECT_EQ(w.manager->SlotOfId(7), 503);
    EXPECT_TRUE(w.manager->DestroyObject(5));
    EXPECT_THAT(w.manager->guest_ids(), ElementsAre(4, 7, 6));
    EXPECT_EQ(w.manager->SlotOfId(7), 501);  // the last guest moved into the hole
    EXPECT_TRUE(w.manager->DestroyObject(1));
    // Here the later buildings close up by one instead: slots 0, 1, 2 now hold ids 0, 2, 3.
    EXPECT_THAT(w.manager->building_ids(), ElementsAre(0, 2, 3));
    // The id list and the pointer list are separate views and have to be changed in step.
    EXPECT_THAT(Ids(w.manager->buildings()), ElementsAre(0, 2, 3));
    EXPECT_EQ(w.manager->SlotOfId(12345), -1);
    EXPECT_EQ(w.manager->ObjectAtSlot(-1), nullptr);
    // Slot 3 lies in the building range but past the three that are left; slot 2000 is the first
    // one for other objects, and none exist.
    EXPECT_EQ(w.manager->ObjectAtSlot(3), nullptr);
    EXPECT_EQ(w.manager->ObjectAtSlot(2000), nullptr);
}

// Only the newest building is moved, so the sort has to follow each creation, once its y is set.
// The list grows as 0; 1 0; 1 0 2; 3 1 0 2; 3 1 0 2 4; and the last building, with y 50, stops
// behind 2 and before 4.
TEST(ManagerTest, BuildingsSortByYWithTheNewestBehindEqualOnes) {
    fakes::ObjectWorld w(false);
    const float ys[] = {50, 10, 50, 5, 70, 50};
    for (const float y : ys) {
        Base& b = w.Create(2);
        b.SetPositionXYZ(0, y, 0);
        w.manager->SortNewestBuilding();
    }
    // ids by y: 3 (5), 1 (10), 0, 2, 5 (50, in creation order), 4 (70).
    EXPECT_THAT(w.manager->building_ids(), ElementsAre(3, 1, 0, 2, 5, 4));
    EXPECT_THAT(Ids(w.manager->buildings()), ElementsAre(3, 1, 0, 2, 5, 4));
}

// FindById answers from the id map what the slot search names, through
// random creations, destructions and a teardown.
TEST(ManagerTest, FindByIdAgreesWithTheSlotSearch) {
    fakes::ObjectWorld w(false);
    // A fixed seed makes the sequence of steps repeat, so a failing step can be reproduced.
    std::mt19937 random(16);
    std::vector<std::int32_t> live;
    // Class 2 goes to the buildings and class 3 to the guests; 1, 5 and 13 share the list of
    // others.
    const std::uint8_t classes[] = {1, 2, 3, 5, 13};
    for (int step = 0; step < 3000; ++step) {
        // Two steps in three create on average, so the lists keep growing while removals still
        // punch holes into them. An empty world must create, since there is nothing to pick.
        if (live.empty() || random() % 3 != 0) {
            live.push_back(w.Create(classes[random() % 5]).id);
        } else {
            const std::size_t pick = random() % live.size();
            EXPECT_TRUE(w.manager->DestroyObject(live[pick]));
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        // Every id is looked up both ways, so the comparison runs only at each 500th step.
        if (step % 500 == 0) {
            // The range takes in negative ids, live and destroyed ones, and two ids past the last
            // one handed out. The cast keeps the comparison signed for the negative start.
            for (std::int32_t id = -3; id < static_cast<std::int32_t>(w.manager->next_id()) + 2; ++id) {
                // An id without an object gives slot -1, and ObjectAtSlot(-1) is null, so both
                // sides also agree on missing objects.
                ASSERT_EQ(w.manager->FindById(id), w.manager->ObjectAtSlot(w.manager->SlotOfId(id))) << id;
            }
        }
    }
    EXPECT_EQ(w.manager->buildings().size() + w.manager->guests().size() + w.manager->others().size(), live.size());
}

// Records the order of destruction, and what FindById answers meanwhile.
class Witness : public FakeObject {
public:
    using FakeObject::FakeObject;
    // Writes the own id, then "!" if there is no manager or it still finds this object, then "+"
    // if the peer can still be found. "2+" thus means that object 2 was already out of the id map
    // while its peer was alive.
    ~Witness() override {
        const Manager* manager = game::GetObjectManager();
        log->push_back(std::to_string(id) + (manager != nullptr && manager->FindById(id) == nullptr ? "" : "!") +
                       (manager != nullptr && manager->FindById(peer) != nullptr ? "+" : ""));
    }
    // Not owned. It must be set before the object is destroyed, because the destructor writes
    // through it unchecked.
    std::vector<std::string>* log = nullptr;
    // The default names no object, so a witness without a peer logs no "+".
    std::int32_t peer = -1;
};

TEST(ManagerTest, DestructGoesBuildingsGuestsOthersAndClearsTheSlot) {
    // Declared outside the block so that it outlives the witnesses, which write to it while they
    // are destroyed.
    std::vector<std::string> log;
    {
        fakes::ObjectWorld w(false);
        // Each class gets the Witness factory, since the Witness references below are only valid
        // if the manager really builds that type.
        for (std::uint8_t id = 1; id <= kMaxClassId; ++id) {
            SetObjectFactory(id, [](const char* name) -> std::unique_ptr<Base> { return std::make_unique<Witness>(name); });
        }
        // Created in the reverse of the expected destruction order, so going by creation order
        // would give a different log.
        auto& other = w.Create<Witness>(5);   // id 0
        auto& guest = w.Create<Witness>(3);   // id 1
        auto& building = w.Create<Witness>(2);  // id 2
        for (Witness* x : {&other, &guest, &building}) {
            x->log = &log;
        }
        building.peer = other.id;  // still found while the buildings go
        other.peer = building.id;  // already gone
        // No entry in the log may carry "!", so the manager has to stay registered while its
        // objects go, and the global slot is cleared only after that. The guest has no peer and
        // logs a bare "1"; object 0 logs no "+" because building 2 went first.
        Manager::Destruct(std::move(w.manager));
        EXPECT_EQ(game::GetObjectManager(), nullptr);
    }
    EXPECT_THAT(log, ElementsAre("2+", "1", "0"));
}

TEST(ManagerTest, FatalCreations) {
    testing::FatalLog fatal;
    // Neither id belongs to a known class: 0 is what a raw object carries before its class is set,
    // and 21 is too high.
    for (const std::uint8_t class_id : {0, 21}) {
        fatal.ExpectFatal(
            [class_id] {
                fakes::ObjectWorld w(false);
                w.manager->Create("x", class_id);
            },
            "Cannot create an object of an unrecognized type");
    }
    fatal.ExpectFatal(
        [] {
            fakes::ObjectWorld w(false);
            // A known class without a factory ends in the same error as an unknown class id.
            SetObjectFactory(7, nullptr);
            w.manager->Create("x", 7);
        },
        "Cannot create an object of an unrecognized type");
    // One class for each list, with the limit of that list and the message that names it.
    const struct {
        std::uint8_t class_id;
        std::size_t limit;
        const char* message;
    } lists[] = {
        {2, kBuildingLimit, "No free slot left for a new building"},
        {3, kGuestLimit, "No free slot left for a new guest"},
        {1, kOtherLimit, "No free slot left for a new object"},
    };
    for (const auto& l : lists) {
        fatal.ExpectFatal(
            [&l] {
                fakes::ObjectWorld w(false);
                // Filling the list right up to its limit has to succeed; only the creation after
                // the loop is fatal.
                for (std::size_t i = 0; i < l.limit; ++i) {
                    w.manager->Create("x", l.class_id);
                }
                // Marks in the error output that the loop got through, which tells an early
                // failure from the expected one.
                std::fprintf(stderr, "limit reached\n");
                w.manager->Create("x", l.class_id);
            },
            l.message);
    }
}

// Prepares a small valid save that the tests read as it is or damage in one place.
class ReadObjectsTest : public ::testing::Test {
protected:
    // Two buildings, one guest and two others with ids 10-14 and next_id 20.
    void SetUp() override {
        SavedObjectList& list = w_.save_load.list;
        list.buildings = 2;
        list.guests = 1;
        list.others = 2;
        // Unused slots hold 0, which is also a valid id. The three counts above therefore decide
        // how many slots of each range are read, not the slot contents.
        list.ids_by_slot.assign(kSlotCount, 0);
        list.ids_by_slot[0] = 10;
        list.ids_by_slot[1] = 11;
        // The ranges begin at slot 0 for buildings, 500 for guests and 2000 for others, the same
        // places a running manager uses.
        list.ids_by_slot[500] = 12;
        list.ids_by_slot[2000] = 13;
        list.ids_by_slot[2001] = 14;
        list.next_id = 20;
        list.keyline = true;
        // Entries follow the order of the lists: buildings, guests, then others. The hotel has y
        // 90 and comes before the bar with y 30, so sorting while loading would swap ids 10 and
        // 11.
        w_.save_load.entries = {{2, "hotel", {0, 90, 0}}, {2, "bar", {0, 30, 0}}, {3, "guest", {}}, {13, "Shark", {}},
                                {1, "palm", {}}};
    }
    fakes::ObjectWorld w_{false};
};

TEST_F(ReadObjectsTest, RebuildsTheListsInTheirSavedOrder) {
    w_.manager->ReadObjects();
    EXPECT_THAT(w_.manager->building_ids(), ElementsAre(10, 11));  // not sorted
    EXPECT_THAT(w_.manager->guest_ids(), ElementsAre(12));
    EXPECT_THAT(w_.manager->other_ids(), ElementsAre(13, 14));
    // The entries are read one after another from the first to the last, with none skipped or read
    // twice.
    EXPECT_THAT(w_.save_load.loaded, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_TRUE(w_.manager->keyline());
    EXPECT_EQ(w_.manager->FindById(13)->type, 13);
    EXPECT_STREQ(w_.manager->FindById(14)->name, "palm");
    EXPECT_EQ(w_.manager->FindById(10)->pos.y, 90.0f);
    // The counter resumes at the saved next_id, not at the highest loaded id plus one, which would
    // be 15.
    EXPECT_EQ(w_.Create(5).id, 20);
}

TEST_F(ReadObjectsTest, RefusesIdsAndNamesItCannotKeep) {
    testing::FatalLog fatal;
    const struct {
        // Spoils one detail of the valid save. Id 11 already belongs to the second building;
        // next_id 14 would hand out the id of the last object again; guest slots 500 to 1999 hold
        // 1500 guests, so 1501 would run into the range of the others; and a list of ten slots
        // does not even reach the guests.
        void (*damage)(fakes::FakeSaveLoad&);
        const char* message;
    } cases[] = {
        {[](fakes::FakeSaveLoad& s) { s.list.ids_by_slot[2001] = 11; }, "objects: duplicate or reserved id 11"},
        {[](fakes::FakeSaveLoad& s) { s.list.ids_by_slot[500] = -1; }, "objects: duplicate or reserved id -1"},
        {[](fakes::FakeSaveLoad& s) { s.list.ids_by_slot[0] = -2; }, "objects: duplicate or reserved id -2"},
        {[](fakes::FakeSaveLoad& s) { s.list.next_id = 14; }, "objects: next_id 14 is not above id 14"},
        {[](fakes::FakeSaveLoad& s) { s.entries[3].name = std::string(32, 's'); }, "objects: name of object 13 too long"},
        {[](fakes::FakeSaveLoad& s) { s.list.guests = 1501; }, "objects: too many guests"},
        {[](fakes::FakeSaveLoad& s) { s.list.ids_by_slot.resize(10); }, "objects: the id list does not hold 18500 slots"},
    };
    for (const auto& c : cases) {
        fatal.ExpectFatal(
            [&] {
                c.damage(w_.save_load);
                w_.manager->ReadObjects();
            },
            std::string("tdm.save load: ") + c.message);
    }
}

// Marks for the tally tests: a name starting with 'L', the buildings' list,
// class 1 among the others.
TallyMarks TestMarks(const Base& object, ObjectList list) {
    // The values 1, 2 and 4 are bits for marks 0, 1 and 2. "Litter" of class 1 among the others
    // gives 1 + 4 = 5, and a building called "Lido" gives 1 + 2 = 3.
    return static_cast<TallyMarks>((object.name[0] == 'L' ? 1 : 0) |
                                   (list == ObjectList::kBuildings ? 2 : 0) |
                                   (object.type == 1 && list == ObjectList::kOthers ? 4 : 0));
}

// Another classifier: every object carries mark 7.
TallyMarks MarkSeven(const Base&, ObjectList) {
    // Bit 7 is one that TestMarks never sets, so counts left over from the other classifier would
    // show.
    return 0x80;
}

// What a walk of the three lists counts under `classify`.
ObjectTally Walked(const Manager& manager, TallyClassifier classify) {
    ObjectTally tally;
    // The order has to match ObjectList, because the index is cast to it below and also selects
    // the row of of_class.
    const std::vector<Base*>* lists[] = {&manager.buildings(), &manager.guests(), &manager.others()};
    for (std::size_t k = 0; k < 3; ++k) {
        for (const Base* object : *lists[k]) {
            ++tally.of_class[k][object->type];
            const TallyMarks marks = classify(*object, static_cast<ObjectList>(k));
            for (std::size_t mark = 0; mark < kTallyMarkCount; ++mark) {
                // Adds bit number `mark` of the marks, so marks of 5 raise the counts of marks 0
                // and 2.
                tally.marked[mark] += (marks >> mark) & 1u;
            }
        }
    }
    return tally;
}

// The manager's objects as a pending save, read back into a fresh manager.
void SaveAndLoad(fakes::ObjectWorld& w) {
    fakes::FakeSaveLoad& save = w.save_load;
    // Starts from an empty save, since a case may have filled it before.
    save.list = SavedObjectList{};
    save.entries.clear();
    save.list.ids_by_slot.assign(kSlotCount, 0);
    const Manager& old = *w.manager;
    const struct {
        const std::vector<Base*>* objects;
        std::uint32_t* count;
        std::size_t base;
    } lists[] = {{&old.buildings(), &save.list.buildings, 0},
                 {&old.guests(), &save.list.guests, kGuestSlotBase},
                 {&old.others(), &save.list.others, kOtherSlotBase}};
    for (const auto& list : lists) {
        *list.count = static_cast<std::uint32_t>(list.objects->size());
        for (std::size_t i = 0; i < list.objects->size(); ++i) {
            const Base& object = *(*list.objects)[i];
            // The position in the list plus the base of its range is the slot, so the second guest
            // goes to slot 501.
            save.list.ids_by_slot[list.base + i] = object.id;
            save.entries.push_back({object.type, object.name, object.pos});
        }
    }
    // Has to be read before the manager is destructed, because `old` refers to that manager.
    save.list.next_id = old.next_id();
    // From here on all pointers to the old objects are dead; only the copies in the save and the
    // ids remain usable. The old manager leaves the global slot before the new one is constructed.
    Manager::Destruct(std::move(w.manager));
    w.manager = Manager::Construct();
    w.manager->ReadObjects();
}

// The kept tally equals a walk of the lists after every step of a
// sequence of creations, destructions, announced changes and loads. Steps:
// "c<class> <name>" creates; "d<n>" destroys the n-th object created;
// "n<n> <name>" renames it and "k<n> <class>" changes its class, each
// announced; "churn <count>" creates and destroys that many; "s" saves and
// loads back; "t" and "u" compare the tally under TestMarks and MarkSeven.
TEST(ManagerTally, KeptCountsEqualAWalkOfTheLists) {
    const struct {
        const char* what;
        // Objects are numbered from 0 in the order of the "c" steps, and churn does not count. In
        // the second case "c2 Loo" is object 3, and after "d1", "d2", "d3" the last tally has to
        // match empty lists.
        std::vector<std::string> steps;
    } cases[] = {
        {"creations before the first tally",
         {"c1 Litter", "c2 Lido", "c3 guest", "c11 cleaner", "c1 palm", "t"}},
        {"creations and destructions between tallies",
         {"t", "c1 Litter", "c1 Bin", "c2 bar", "t", "d0", "c2 Loo", "t", "d1", "d2", "d3", "t"}},
        {"an object destroyed before it is counted", {"t", "c1 Litter", "c8 mechanic", "d0", "t"}},
        {"announced renames and class changes",
         {"c1 palm", "c1 bin", "c2 bar", "t", "n0 Litter", "k1 11", "n2 Lounge", "t", "n0 Litter", "t"}},
        {"a change announced before the first tally", {"c1 palm", "n0 Litter", "k0 5", "t"}},
        {"a load after tallies",
         {"c2 Lido", "c1 Litter", "c3 guest", "c1 palm", "t", "d1", "s", "t", "c1 Leaf", "t"}},
        {"a load before any tally", {"c1 Litter", "c11 cleaner", "c2 bar", "s", "t", "d0", "t"}},
        {"churn between tallies", {"c1 Litter", "t", "churn 300", "t", "churn 5", "c1 Leaf", "t"}},
        {"another classifier, then the first again",
         {"c1 Litter", "c2 bar", "t", "u", "c1 Leaf", "d0", "u", "t"}},
    };
    for (const auto& c : cases) {
        fakes::ObjectWorld w(false);
        // Ids instead of pointers, because a load replaces the objects but keeps their ids.
        std::vector<std::int32_t> created;
        for (const std::string& step : c.steps) {
            // Drops the command letter, so "c1 Litter" is read as the number 1 and the text
            // "Litter".
            std::istringstream words(step.substr(1));
            std::string text;
            int number = 0;
            // Has to come before the test for 'c', which would take "churn" for a creation.
            if (step.starts_with("churn")) {
                std::istringstream(step.substr(5)) >> number;
                for (int i = 0; i < number; ++i) {
                    // Alternates between the others and the buildings. The name starts with 'L',
                    // so an object that stayed counted after its destruction would change mark 0
                    // as well.
                    ASSERT_TRUE(w.manager->DestroyObject(w.Create(i % 2 == 0 ? 1 : 2, "Lost").id));
                }
            } else if (step[0] == 'c') {
                words >> number >> text;
                created.push_back(w.Create(static_cast<std::uint8_t>(number), text.c_str()).id);
            } else if (step[0] == 'd') {
                words >> number;
                ASSERT_TRUE(w.manager->DestroyObject(created.at(static_cast<std::size_t>(number))))
                    << c.what << ", " << step;
            } else if (step[0] == 'n' || step[0] == 'k') {
                // For "k" the text is the new class in digits; for "n" it is the new name.
                words >> number >> text;
                const std::int32_t id = created.at(static_cast<std::size_t>(number));
                Base& object = *w.manager->FindById(id);
                if (step[0] == 'n') {
                    // Cuts a long name to the size of the array and always ends it with a zero.
                    std::snprintf(object.name, sizeof object.name, "%s", text.c_str());
                } else {
                    object.SetType(static_cast<std::uint8_t>(std::stoi(text)));
                }
                // The name is written directly, so the manager learns of it only through this
                // call. It comes after the change because the new state is what gets counted.
                w.manager->Recount(id);
            } else if (step == "s") {
                SaveAndLoad(w);
            } else {
                // Steps "t" and "u" both end here. Switching classifier in a running world must
                // not mix the counts of the two.
                const TallyClassifier classify = step == "u" ? &MarkSeven : &TestMarks;
                EXPECT_TRUE(w.manager->Tally(classify) == Walked(*w.manager, classify))
                    << c.what << ", " << step;
            }
        }
    }
}

// Recounting an id no list holds (never handed out, the world's, destroyed)
// changes nothing.
TEST(ManagerTally, RecountOfAnIdNoListHoldsChangesNothing) {
    fakes::ObjectWorld w(false);
    w.Create(1, "Litter");
    const std::int32_t gone = w.Create(1, "Leaf").id;
    // A copy, so the later tally cannot alter it: it keeps 2 for "Litter" and "Leaf", while the
    // new one has 1.
    const ObjectTally before = w.manager->Tally(&TestMarks);
    ASSERT_TRUE(w.manager->DestroyObject(gone));
    for (const std::int32_t id : {999, -2, gone}) {
        w.manager->Recount(id);
    }
    EXPECT_EQ(before.Marked(0), 2u);
    EXPECT_EQ(w.manager->Tally(&TestMarks).Marked(0), 1u);
    EXPECT_EQ(w.manager->Tally(&TestMarks).OfClass(ObjectList::kOthers, 1), 1u);
}

}  // namespace
}  // namespace tdm::object

namespace tdm::object {
namespace {

// The buildings of a behaviour as a walk of the building list finds them.
std::vector<Base*> WalkForKind(const Manager& manager, const BuildingServices& services, std::int32_t kind) {
    std::vector<Base*> found;
    for (Base* building : manager.buildings()) {
        // The type is tested as well as the list, since a building has no class id until its
        // creator sets one. Null is ruled out first because the other tests read the object.
        if (building != nullptr && building->type == kBuildingClass && services.Behaviour(*building) == kind) {
            found.push_back(building);
        }
    }
    return found;
}

// Random creations (some given their class id only later), removals, moves
// into place by y, behaviour changes announced with Recount and a swap of
// the building services between queries: the kept lists by behaviour answer
// as the walk does after each step.
TEST(ManagerKinds, ListsByBehaviourFollowEveryChangeOfTheBuildings) {
    fakes::ObjectWorld w(false);
    // A second set of records for the same buildings, so swapping the services changes the answers
    // without touching an object.
    fakes::FakeBuildings other;
    std::mt19937 random(132);
    std::vector<Base*> untyped;
    const auto check = [&](int step) {
        // Fetched on each call because a step may have swapped the services. Kinds 0 to 3 are the
        // behaviours the steps hand out.
        const BuildingServices& services = *GetBuildingServices();
        for (std::int32_t kind = 0; kind < 4; ++kind) {
            EXPECT_EQ(Ids(w.manager->GetBuildingsOfKind(kind)), Ids(WalkForKind(*w.manager, services, kind)))
                << "step " << step << " kind " << kind;
        }
    };
    for (int step = 0; step < 400; ++step) {
        const std::size_t count = w.manager->buildings().size();
        switch (random() % 7) {
        case 0:
        case 1: {
            // Leaves only the switch, so the check still runs. Creating past the limit would be
            // fatal.
            if (count >= kBuildingLimit) break;
            Base* made = w.manager->Create("building", kBuildingClass);
            made->pos.y = static_cast<float>(random() % 50);
            // Both services get their own random behaviour, so the expected lists usually differ
            // after a swap.
            w.buildings.records[made->id].behaviour = static_cast<std::int32_t>(random() % 4);
            other.records[made->id].behaviour = static_cast<std::int32_t>(random() % 4);
            if (random() % 6 == 0) {
                untyped.push_back(made);  // its class id follows after a query
            } else {
                made->SetType(kBuildingClass);
            }
            // Half of the buildings stay where Create put them, so the kept lists must follow both
            // appended and moved buildings.
            if (random() % 2 == 0) w.manager->SortNewestBuilding();
            break;
        }
        case 2:
            // Sets the class with no Recount afterwards, so SetType alone has to bring these
            // buildings into the answers.
            for (Base* building : untyped) building->SetType(kBuildingClass);
            untyped.clear();
            break;
        case 3:
            if (count > 0) {
                const std::int32_t id = w.manager->buildings()[random() % count]->id;
                // Must happen before the destruction: the pointer would dangle, and the comparison
                // reads the id through it.
                std::erase_if(untyped, [id](const Base* b) { return b->id == id; });
                EXPECT_TRUE(w.manager->DestroyObject(id));
            }
            break;
        case 4:
            if (count > 0) {
                Base* changed = w.manager->buildings()[random() % count];
                // Changes only the world's own records. While the other services are active, the
                // Recount must leave the answers as they were.
                w.buildings.records[changed->id].behaviour = static_cast<std::int32_t>(random() % 4);
                w.manager->Recount(changed->id);
            }
            break;
        case 5:
            SetBuildingServices(GetBuildingServices() == &other ? static_cast<BuildingServices*>(&w.buildings)
                                                                : &other);
            break;
        default:
            if (count > 0) {
                // A building taken out of the class drops out at once, and
                // comes back with it.
                Base* changed = w.manager->buildings()[random() % count];
                // May be 0 for a building still waiting for its class, so the old value is put
                // back rather than kBuildingClass. The object stays in the building list
                // throughout.
                const std::uint8_t kept = changed->type;
                changed->SetType(5);
                check(step);
                changed->SetType(kept);
            }
            break;
        }
        check(step);
    }
    // `other` is destroyed before the world, so the world's own services are put back first.
    SetBuildingServices(&w.buildings);
}

}  // namespace
}  // namespace tdm::object

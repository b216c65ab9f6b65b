/*
 * Drives the message handler with scripted posts and compares what the fake receivers got. Post
 * delivers at once unless the world is paused, PostDelayed puts the message into a queue, and
 * Update hands out the due ones in queue order. Receivers that share a journal append "id:type" to
 * it, which shows the order across objects. Time moves only when a test sets the game time of the
 * world.
 */
#include "object/MessageHandler.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

using fakes::FakeObject;

// Builds a message for the tests. The default sender is an ordinary one, which a pause holds back.
// Callers keep the message in a variable because posting may write its time into it.
Message To(std::int32_t receiver, std::int32_t type, std::int32_t sender = 5) {
    Message m;
    m.sender = sender;
    m.receiver = receiver;
    m.type = type;
    return m;
}

// The handler's edge cases as one table: each case sets the world up, posts,
// updates, and lists what reached whom.
TEST(MessageHandlerTest, DeliveryCases) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the world and its two
        // objects as arguments.
        void (*run)(fakes::ObjectWorld& w, std::vector<FakeObject*>& o);
        std::vector<std::string> delivered;  // "id:type" in delivery order
    };
    const Case cases[] = {
        {"a paused world queues, sender -3 passes",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             w.world.paused = true;
             w.world.game_time = 10.0f;
             Message held = To(o[0]->id, 40);
             w.handler->Post(held);
             // The held message is stamped just after the current time, 10 + 0.0001, so an Update
             // at the same game time does not let it through.
             EXPECT_FLOAT_EQ(held.time, 10.0001f);
             Message urgent = To(o[0]->id, 41, kUnpausableSender);
             w.handler->Post(urgent);
             w.handler->Update();  // game time has not moved on
             EXPECT_EQ(o[0]->received.size(), 1u);
             // The world is still paused. Update goes by time alone, and 10.1 is past 10.0001.
             w.world.game_time = 10.1f;
             w.handler->Update();
         },
         {"0:41", "0:40"}},
        {"delay 0 waits for the next update",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             Message m = To(o[0]->id, 42);
             w.handler->PostDelayed(m, 0.0f);
             EXPECT_TRUE(o[0]->received.empty());
             w.handler->Update();
         },
         {"0:42"}},
        {"queue order, not time order",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             // A is due at 5 and B at 4. At 4.5 only B goes out; at 6 both A and C are due, and
             // C's time of 6 - 10 = -4 does not put it ahead of A.
             Message a = To(o[0]->id, 1), b = To(o[1]->id, 2);
             w.handler->PostDelayed(a, 5.0f);
             w.handler->PostDelayed(b, 4.0f);
             w.world.game_time = 4.5f;
             w.handler->Update();  // only B is due
             w.world.game_time = 6.0f;
             Message c = To(o[1]->id, 3);
             w.handler->PostDelayed(c, -10.0f);
             w.handler->Update();  // A was queued before C
         },
         {"1:2", "0:1", "1:3"}},
        {"a NaN time is due",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             Message m = To(o[0]->id, 9);
             // Ordered comparisons with NaN are false, so a test for "still in the future" lets
             // the message go, while one for "already due" would keep it in the queue for good.
             w.handler->PostDelayed(m, NAN);
             w.handler->Update();
         },
         {"0:9"}},
        {"an unknown receiver drops the message",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             // The id is copied first, because the object is gone after DestroyObject and its
             // pointer has to leave the list.
             const std::int32_t gone = o[1]->id;
             w.manager->DestroyObject(gone);
             o.pop_back();
             Message m = To(gone, 8);
             w.handler->Post(m);
             EXPECT_FALSE(w.handler->Dispatch(nullptr, m, nullptr));
             Message later = To(gone, 8);
             w.handler->PostDelayed(later, 0.0f);
             w.handler->Update();
         },
         {}},
        {"clearing keeps 22, 31, 56, 63, 84 and other receivers",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             for (const std::int32_t type : {3, 22, 23, 31, 56, 63, 84}) {
                 // The two receivers alternate, so the expected list also shows that clearing
                 // keeps the order of what remains. Only 3 and 23 vanish for the first object.
                 Message m = To(o[0]->id, type);
                 w.handler->PostDelayed(m, 1.0f);
                 Message n = To(o[1]->id, type);
                 w.handler->PostDelayed(n, 1.0f);
             }
             w.handler->ClearDelayedForReceiver(o[0]->id);
             w.world.game_time = 2.0f;
             w.handler->Update();
         },
         {"1:3", "0:22", "1:22", "1:23", "0:31", "1:31", "0:56", "1:56", "0:63", "1:63", "0:84", "1:84"}},
        {"a delayed message waits for an update, an immediate one arrives at once",
         [](fakes::ObjectWorld& w, std::vector<FakeObject*>& o) {
             // The first object re-posts from inside its ReceiveMessage through the queue.
             Message first = To(o[0]->id, 50);
             w.handler->PostDelayed(first, 0.0f);
             w.handler->Update();
             ASSERT_EQ(o[0]->received.size(), 1u);
             // No Update follows, so 51 stays in the queue and is missing from the delivered list,
             // while 52 overtakes it.
             Message again = To(o[1]->id, 51);
             w.handler->PostDelayed(again, 0.0f);
             Message now = To(o[1]->id, 52);
             w.handler->Post(now);
         },
         {"0:50", "1:52"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case restarts the ids, so the two objects are 0 and 1 as the
        // expected strings assume.
        fakes::ObjectWorld w(false);
        std::vector<FakeObject*> objects = {&w.Create<FakeObject>(5), &w.Create<FakeObject>(5)};
        std::vector<std::string> journal;
        for (FakeObject* object : objects) {
            object->journal = &journal;
        }
        c.run(w, objects);
        EXPECT_EQ(journal, c.delivered);
    }
}

// A receiver that posts with delay 0 while an Update delivers to it.
class Reposter : public FakeObject {
public:
    using FakeObject::FakeObject;
    // Records the message first, then answers type 60 with a 61 to itself. A 61 posts nothing, so
    // the chain ends there.
    bool ReceiveMessage(const Message& message) override {
        FakeObject::ReceiveMessage(message);
        if (message.type == 60) {
            Message next = To(id, 61);
            game::GetMessageHandler()->PostDelayed(next, 0.0f);
        }
        return true;
    }
};

TEST(MessageHandlerTest, AMessageQueuedDuringAnUpdateWaitsForTheNext) {
    fakes::ObjectWorld w(false);
    // The class needs this factory, since the reference below requires the object to be a
    // Reposter.
    SetObjectFactory(5, [](const char* name) -> std::unique_ptr<Base> { return std::make_unique<Reposter>(name); });
    auto& object = w.Create<Reposter>(5);
    Message m = To(object.id, 60);
    w.handler->PostDelayed(m, 0.0f);
    w.handler->Update();
    // The 61 has no delay and is due at once, yet it stays queued. Otherwise a receiver that keeps
    // posting to itself could hold one Update forever.
    EXPECT_EQ(object.received.size(), 1u);
    EXPECT_EQ(w.handler->delayed().size(), 1u);
    w.handler->Update();
    EXPECT_EQ(object.received.size(), 2u);
}

TEST(MessageHandlerTest, CodeEightyThreeGoesToAStopAndTheComplaintsHut) {
    // One building of behaviour 12 gets the message, or the first 13 if there is no 12, even where
    // a 13 stands earlier in the list. The first 14 gets it too, and the answer is true just in
    // the cases that have a 14.
    const struct {
        std::vector<std::int32_t> behaviours;  // of the buildings, in list order
        std::vector<int> reached;              // building indexes that get the message
        bool answer;
    } cases[] = {
        {{12, 12, 13}, {0}, false},
        {{13, 12, 13, 14}, {1, 3}, true},
        {{13, 13}, {0}, false},
        {{14, 5, 14}, {0}, true},  // neither stop: only the first hut
        {{5}, {}, false},
    };
    for (const auto& c : cases) {
        fakes::ObjectWorld w(false);
        std::vector<FakeObject*> buildings;
        for (const std::int32_t behaviour : c.behaviours) {
            FakeObject& b = w.Create<FakeObject>(2, "building");
            w.buildings.records[b.id].behaviour = behaviour;
            buildings.push_back(&b);
        }
        // A building without a definition is never chosen.
        FakeObject& bare = w.Create<FakeObject>(2, "bare");
        (void)bare;
        // Addressed to the world but passed on to buildings: the receiver is rewritten to the id
        // of each one, the data stays, and the world itself gets nothing.
        Message m = To(kWorldId, 83);
        m.data = 77;
        EXPECT_EQ(w.handler->Dispatch(nullptr, m, nullptr), c.answer);
        std::vector<int> reached;
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            if (!buildings[i]->received.empty()) {
                EXPECT_EQ(buildings[i]->received[0].data, 77);
                EXPECT_EQ(buildings[i]->received[0].receiver, buildings[i]->id);
                reached.push_back(static_cast<int>(i));
            }
        }
        EXPECT_EQ(reached, c.reached);
        EXPECT_TRUE(w.world.received.empty());
    }
}

TEST(MessageHandlerTest, WorldMessagesHooksAndRegistration) {
    fakes::ObjectWorld w(false);
    EXPECT_EQ(game::GetMessageHandler(), w.handler.get());
    Message m = To(kWorldId, 3);
    w.handler->Post(m);
    ASSERT_EQ(w.world.received.size(), 1u);
    // A hook that takes the message leaves it unstamped and undelivered.
    static int seen = 0;
    // The hooks are plain function pointers that cannot capture, so they count in a static
    // variable. Returning true means the hook has taken the message.
    MessageHandler::SetHooks([](MessageHandler&, const Message&) { return ++seen > 0; },
                             [](MessageHandler&, const Message&, float) { return ++seen > 0; });
    Message taken = To(kWorldId, 3);
    // A value that stamping would overwrite, so finding it unchanged shows that neither call wrote
    // a time.
    taken.time = 123.0f;
    w.handler->Post(taken);
    w.handler->PostDelayed(taken, 1.0f);
    // The hooks belong to the class, not to this handler, so they would stay in force for later
    // tests.
    MessageHandler::SetHooks(nullptr, nullptr);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(taken.time, 123.0f);
    // Still the one message posted before the hooks were set.
    EXPECT_EQ(w.world.received.size(), 1u);
    EXPECT_TRUE(w.handler->delayed().empty());
    MessageHandler::Destruct(std::move(w.handler));
    EXPECT_EQ(game::GetMessageHandler(), nullptr);
}

}  // namespace
}  // namespace tdm::object

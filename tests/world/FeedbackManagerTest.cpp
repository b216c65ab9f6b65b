// The feedback manager: scripted message flows (notice, queue, history,
// suppression, removal and the missed-desire report) each written into a
// trace and compared with the expected one; the staff words, the commodity
// keys, the history walk and loading the vocabulary.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/text/TextTable.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "support/TestSupport.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/ManagerCounters.h"
#include "world/support/LogLines.h"
#include "world/support/CodePageContexts.h"
#include "world/support/ManagerTestWorld.h"

namespace tdm::world {
namespace {

// Drives feedback managers against a fake world and GUI and compares what they show, queue,
// remember and report. Every test starts with a vocabulary read from a scratch game directory and
// a text table with a single key. The scripted cases feed steps to a manager and build one string
// from its notices, removals and lists; the later tests call single operations directly. The
// installed vocabulary is shared state outside the fixture, so the fixture saves it before loading
// its own and puts it back at the end. The context declared here is handed to the section loads.
const world_save::ReadContext kCodePage = testing::CodePageReadContext();

// The 100 suppressed ids of a section, the first ones given.
nlohmann::json SuppressedIds(std::initializer_list<int> first) {
    // A section's list must have the full length whatever suppressed_count says, since two ids
    // alone are refused as "not a list of 100". The loop only pads: SuppressedIds({5, 9}) gives 5,
    // 9 and 98 zeros, and a longer argument would not be cut.
    nlohmann::json ids = nlohmann::json::array();
    for (const int id : first) ids.push_back(id);
    while (ids.size() < kFeedbackSuppressedLimit) ids.push_back(0);
    return ids;
}

namespace fs = std::filesystem;

// Cuts each UTF-16 unit down to one char, so the result is exact only for ASCII, which the
// scripted texts are.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The importer's vocabulary with one more row, whose type number lies above 255.
std::string VocabularyText() {
    // ordered_json keeps the members in file order when the document is written out again.
    nlohmann::ordered_json document =
        nlohmann::ordered_json::parse(test::ReadFileBytes(fs::path(TDM_GOLDEN_DIR) / "feedback_vocabulary.json"));
    // The row goes last because the loading test looks for it with message_types.back(). 261 is
    // 256 + 5, so a manager that kept only the low byte would silence type 5; the scripted case
    // with this word expects type 5 to be shown.
    document["message_types"].push_back({{"word", "MESS_TYPE_HUGE"}, {"type", 261}});
    return document.dump(1);
}

// A game directory whose base pack holds `vocabulary` (none when empty).
class GameDirectory {
public:
    explicit GameDirectory(const std::string& vocabulary) {
        // An empty string leaves the scratch directory without packs, which is how the loading
        // test reaches the "cannot open" line.
        if (vocabulary.empty()) return;
        fs::create_directories(dir_.path() / "packs" / "base" / "scripts");
        test::WriteFileBytes(dir_.path() / "packs" / "base" / kFeedbackVocabularyFile, vocabulary);
    }
    // The reference points into dir_ and must not outlive this object.
    const fs::path& path() const { return dir_.path(); }

private:
    test::ScratchDirectory dir_{"feedback-game"};
    test::ScopedEnv pack_{"TDM_PACK"};
};

// The message stays a key in the queue and the history; the text table is asked when the history
// is walked.
struct Key { const char* key; std::int32_t object; std::int32_t type; };
// The message is marked wide, and RemoveByText passes it over even when it reads the same as the
// key.
struct Text { const char16_t* text; std::int32_t object; std::int32_t type; };
// Showing a message makes the fake notice busy again, so the scripts put Busy{false} before each
// further message that is meant to be shown.
struct Busy { bool busy; };
struct Tick {};
struct Hour { float hour; };
struct Word { const char* word; };
// Overwrites the family's count rather than adding to it: Missed{3, 6} means six misses at the
// next Tick.
struct Missed { std::int32_t family; std::int32_t count; };
struct RemoveObject { std::int32_t object; };
struct RemoveText { const char* key; };
struct Invalidate { std::int32_t object; };
struct Look {};
using Step = std::variant<Key, Text, Busy, Tick, Hour, Word, Missed, RemoveObject, RemoveText, Invalidate, Look>;

// The name is more than a label. One that starts with "no GUI" runs without a GUI manager, and one
// that starts with "a report" must end with suppress_world set, so renaming a case can change what
// it checks.
struct FeedbackCase {
    const char* name;
    std::vector<Step> steps;
    // "show:<message>/<passes>" for every notice, "removed=<n>" for every
    // removal, and at each Look the queue, the history (message@object) and
    // the missed-desire counts above 0 (family:count).
    const char* trace;
};

// The removal case, traced: K1 for object 7 is shown at once and enters the history, then four
// messages wait. RemoveText{"K1"} takes the two entries held as keys and leaves the ready text,
// and "k2" finds nothing because case counts. RemoveObject{7} then takes K2, and Invalidate{8}
// turns the last entry into K1@-1. The history still says K1@7, as removal works on the queue
// alone.
const std::vector<FeedbackCase> kCases = {
    {"seventeen messages under a busy notice leave the sixteen newest waiting",
     {Busy{true}, Key{"K1", 1, 3}, Key{"K2", 1, 3}, Key{"K3", 1, 3}, Key{"K4", 1, 3}, Key{"K5", 1, 3}, Key{"K6", 1, 3},
      Key{"K7", 1, 3}, Key{"K8", 1, 3}, Key{"K9", 1, 3}, Key{"K10", 1, 3}, Key{"K11", 1, 3}, Key{"K12", 1, 3},
      Key{"K13", 1, 3}, Key{"K14", 1, 3}, Key{"K15", 1, 3}, Key{"K16", 1, 3}, Key{"K17", 1, 3}, Look{}},
     "q=[K2@1,K3@1,K4@1,K5@1,K6@1,K7@1,K8@1,K9@1,K10@1,K11@1,K12@1,K13@1,K14@1,K15@1,K16@1,K17@1] h=[] m=[]"},
    {"seven messages shown in turn leave the six newest in the history",
     {Text{u"T1", 1, 3}, Busy{false}, Text{u"T2", 2, 3}, Busy{false}, Text{u"T3", 3, 3}, Busy{false},
      Key{"K4", 4, 3}, Busy{false}, Text{u"T5", 5, 3}, Busy{false}, Text{u"T6", -1, 3}, Busy{false},
      Text{u"T7", -2, 3}, Look{}},
     "show:T1/2 show:T2/2 show:T3/2 show:K4/2 show:T5/2 show:T6/2 show:T7/2 q=[] "
     "h=[T2@2,T3@3,K4@4,T5@5,T6@-1,T7@-2] m=[]"},
    {"with six waiting a tick shows the first with one pass, with five waiting with two",
     {Busy{true}, Key{"K1", 1, 3}, Key{"K2", 1, 3}, Key{"K3", 1, 3}, Key{"K4", 1, 3}, Key{"K5", 1, 3}, Key{"K6", 1, 3},
      Busy{false}, Tick{}, Busy{false}, Tick{}, Tick{}, Look{}},
     "show:K1/1 show:K2/2 q=[K3@1,K4@1,K5@1,K6@1] h=[K1@1,K2@1] m=[]"},
    {"no GUI manager: the notice counts as busy and messages wait",
     {Busy{true}, Text{u"T1", 1, 3}, Tick{}, Look{}},
     "q=[T1@1] h=[] m=[]"},
    {"a suppressed type also silences its type plus 256; a number above 255 silences nothing",
     {Word{"MESS_TYPE_HUGE"}, Key{"K1", 1, 5}, Busy{false}, Key{"K2", 1, 261}, Busy{false}, Word{"MESS_TYPE_GUEST"},
      Key{"K3", 1, 261}, Key{"K4", 1, 5}, Key{"K5", 1, 4}, Word{"mess_type_guest"}, Word{"MESS_TYPE_NOTHING"}, Look{}},
     "show:K1/2 show:K2/2 show:K5/2 q=[] h=[K1@1,K2@1,K5@1] m=[]"},
    {"removing by text keeps ready texts equal to the key; removing by object keeps the history; "
     "invalidating turns history and queue ids into -1",
     {Key{"K1", 7, 3}, Busy{true}, Key{"K1", 8, 3}, Text{u"K1", 8, 3}, Key{"K2", 7, 3}, Key{"K1", 7, 3},
      RemoveText{"K1"}, RemoveText{"k2"}, Look{}, RemoveObject{7}, Invalidate{8}, Look{}},
     "show:K1/2 removed=2 removed=0 q=[K1@8,K2@7] h=[K1@7] m=[] removed=1 q=[K1@-1] h=[K1@7] m=[]"},
    {"a check at 23.5 skips 23.8 and runs at 0.2; a new manager first checks past 1.5",
     {Busy{true}, Hour{1.5f}, Missed{3, 6}, Tick{}, Look{}, Hour{1.51f}, Tick{}, Look{}, Hour{23.5f}, Missed{3, 6},
      Tick{}, Missed{4, 6}, Hour{23.8f}, Tick{}, Look{}, Hour{0.2f}, Tick{}, Look{}},
     "q=[] h=[] m=[3:6] q=[FEEDBACK_FIRSTAID@-2] h=[] m=[] q=[FEEDBACK_FIRSTAID@-2,FEEDBACK_FIRSTAID@-2] h=[] "
     "m=[4:6] q=[FEEDBACK_FIRSTAID@-2,FEEDBACK_FIRSTAID@-2,FEEDBACK_HEADACHE@-2] h=[] m=[]"},
    {"counts of 5 stay; sunbathing and swimming are never reported and reset only with another report",
     {Busy{true}, Hour{2.0f}, Missed{1, 5}, Missed{12, 9}, Missed{13, 7}, Tick{}, Look{}, Missed{10, 6}, Hour{3.0f},
      Tick{}, Look{}},
     "q=[] h=[] m=[1:5,12:9,13:7] q=[FEEDBACK_SOUVENIRS@-2] h=[] m=[1:5]"},
    {"a report goes through the adding path: suppressed, or shown when the notice is free",
     {Word{"MESS_TYPE_GUEST"}, Hour{2.0f}, Missed{0, 8}, Tick{}, Look{}, Word{"MESS_TYPE_WORLD"}, Hour{3.0f},
      Missed{0, 8}, Tick{}, Look{}},
     "q=[] h=[] m=[] q=[] h=[] m=[]"},
};

class FeedbackManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the load below, which replaces the installed vocabulary when it
        // succeeds.
        saved_ = content::FeedbackVocabulary::Get();
        GameDirectory game(VocabularyText());
        // A fatal failure here skips the test body, but TearDown still runs and puts saved_ back.
        ASSERT_TRUE(FeedbackManager::LoadVocabulary(game.path()));
        // The only key with a text. FEEDBACK_NOT_THERE in the history walk relies on being absent
        // here.
        texts_ = content::TextTable::Assemble("en", {{"FEEDBACK_TOILET", u"Nowhere to go"}});
    }
    // saved_ can be moved from because gtest builds a new fixture object for each test.
    void TearDown() override { content::FeedbackVocabulary::Install(std::move(saved_)); }

    std::string State(const FeedbackManager& manager) {
        // wide tells which field holds the message. A ready text K1 and the key K1 therefore print
        // alike, and only the script tells them apart.
        const auto message = [](const FeedbackMessage& m) { return m.wide ? Narrow(m.text) : m.key; };
        std::string text = "q=[";
        for (std::size_t i = 0; i < manager.pending.size(); ++i) {
            text += (i ? "," : "") + message(manager.pending[i].message) + "@" + std::to_string(manager.pending[i].object);
        }
        text += "] h=[";
        for (std::size_t i = 0; i < manager.history.size(); ++i) {
            text += (i ? "," : "") + message(manager.history[i].message) + "@" + std::to_string(manager.history[i].object);
        }
        text += "] m=[";
        bool first = true;
        // Zero counts are left out, so a reset count shows as a missing entry: 1:5,12:9,13:7
        // becomes 1:5 once the souvenirs report has cleared the others.
        for (std::int32_t family = 0; family < kCommodityFamilies; ++family) {
            const std::int32_t count = world.fakes.providers.MissedDesires(family);
            if (count == 0) continue;
            text += (first ? "" : ",") + std::to_string(family) + ":" + std::to_string(count);
            first = false;
        }
        return text + "]";
    }

    testing::ManagerTestWorld world;
    content::FeedbackVocabulary saved_;
    content::TextTableHolder texts_;
};

// Each case gets a new manager, while the GUI, the counts and the clock belong to the fixture and
// are set back by hand before the steps. State added to the fakes and used by a script needs the
// same reset, or one case would leak into the next.
TEST_F(FeedbackManagerTest, ScriptedMessageFlowsGiveTheExpectedNoticesAndLists) {
    for (const FeedbackCase& test : kCases) {
        const bool without_gui = std::string(test.name).starts_with("no GUI");
        // The previous GUI manager is returned here and restored at the end of the round.
        ManagerGui* gui = SetManagerGui(without_gui ? nullptr : &world.fakes.gui);
        world.fakes.gui.shown.clear();
        world.fakes.gui.notice_free = true;
        // With all counts at 0, a Tick in a script without Missed steps has nothing to report.
        world.fakes.providers.missed.fill(0);
        world.fakes.world.day_time = 9.0f;
        std::unique_ptr<FeedbackManager> manager = FeedbackManager::Construct();
        std::string trace;
        auto record = [&trace](const std::string& item) { trace += (trace.empty() ? "" : " ") + item; };
        // Index of the first notice not yet in the trace; 0 is right because the list was cleared
        // above.
        std::size_t shown = 0;
        for (const Step& step : test.steps) {
            // One branch at most matches a step. A type added to Step needs its own branch here,
            // as an unmatched step does nothing and raises no failure.
            if (const Key* key = std::get_if<Key>(&step)) {
                manager->AddKey(key->key, key->object, key->type);
            } else if (const Text* text = std::get_if<Text>(&step)) {
                manager->AddText(text->text, text->object, text->type);
            } else if (const Busy* busy = std::get_if<Busy>(&step)) {
                world.fakes.gui.notice_free = !busy->busy;
            } else if (std::holds_alternative<Tick>(step)) {
                // In the case with six waiting, the first Tick shows K1 with one pass and the
                // second shows K2 with two, five being left by then. The third shows nothing
                // because K2 still holds the notice.
                manager->Update();
            } else if (const Hour* hour = std::get_if<Hour>(&step)) {
                // Only the clock moves; a check waits for the next Tick. After the check at 23.5,
                // the Tick at 23.8 is 0.3 hours later and skipped, while 0.2 is 0.7 hours later
                // across midnight and runs.
                world.fakes.world.day_time = hour->hour;
            } else if (const Word* word = std::get_if<Word>(&step)) {
                // MESS_TYPE_GUEST silences types 5 and 261 (5 + 256) but not 4, so of K3, K4 and
                // K5 only K5 is shown.
                manager->AddScenarioMessage(word->word);
            } else if (const Missed* missed = std::get_if<Missed>(&step)) {
                world.fakes.providers.missed[static_cast<std::size_t>(missed->family)] = missed->count;
            } else if (const RemoveObject* remove = std::get_if<RemoveObject>(&step)) {
                record("removed=" + std::to_string(manager->RemoveByObject(remove->object)));
            } else if (const RemoveText* remove_text = std::get_if<RemoveText>(&step)) {
                record("removed=" + std::to_string(manager->RemoveByText(remove_text->key)));
            } else if (const Invalidate* invalidate = std::get_if<Invalidate>(&step)) {
                manager->InvalidateObject(invalidate->object);
            } else if (std::holds_alternative<Look>(step)) {
                record(State(*manager));
            }
            // Emptied after every step rather than at the end, so each notice stands in the trace
            // right behind the step that raised it. A step may raise none.
            for (; shown < world.fakes.gui.shown.size(); ++shown) {
                const auto& notice = world.fakes.gui.shown[shown];
                record("show:" + (notice.by_key ? notice.key : Narrow(notice.text)) + "/" +
                       std::to_string(notice.passes));
            }
        }
        EXPECT_EQ(trace, test.trace) << test.name;
        // Checks both directions: the flag is set in the case that sends MESS_TYPE_WORLD and clear
        // in the others, including the one that sends only MESS_TYPE_GUEST.
        EXPECT_TRUE(manager->suppress_world == std::string(test.name).starts_with("a report")) << test.name;
        // The manager goes before the GUI is put back, so it never meets a GUI other than the one
        // its case chose.
        FeedbackManager::Destruct(std::move(manager));
        SetManagerGui(gui);
    }
}

TEST_F(FeedbackManagerTest, TheHistoryWalkRunsOldestFirstAndStaysAtItsEnd) {
    std::unique_ptr<FeedbackManager> manager = FeedbackManager::Construct();
    // The clock is set before each append because an entry carries the day and hour at which it
    // was added.
    world.fakes.world.game_day = 3;
    world.fakes.world.day_time = 14.25f;
    manager->AppendHistoryKey("FEEDBACK_TOILET", 4);
    world.fakes.world.game_day = 4;
    world.fakes.world.day_time = 1.5f;
    // An unknown key is still an entry: the walk gives an empty text for it, not the null that
    // marks the end.
    manager->AppendHistoryKey("FEEDBACK_NOT_THERE", -2);
    manager->AppendHistoryText(u"Ready", -1);
    // -7 is none of the expected values, so an output that BeginHistory left unwritten would be
    // noticed.
    float hour = -7.0f;
    std::int32_t day = -7;
    std::int32_t object = -7;
    struct Expected {
        const char16_t* text;  // null: the end
        float hour;
        std::int32_t day;
        std::int32_t object;
    };
    // The two end rows check that asking again past the end gives the same answer. Hour and day
    // become 0 there, while object keeps the -1 of the Ready entry.
    const Expected walk[] = {{u"Nowhere to go", 14.25f, 3, 4}, {u"", 1.5f, 4, -2}, {u"Ready", 1.5f, 4, -1},
                             {nullptr, 0.0f, 0, -1}, {nullptr, 0.0f, 0, -1}};
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        const std::optional<std::u16string> text =
            i == 0 ? manager->BeginHistory(hour, day, object) : manager->NextHistory(hour, day, object);
        // Fatal on purpose: the text comparison below may only run when the expected text is not
        // null.
        ASSERT_EQ(text.has_value(), walk[i].text != nullptr) << i;
        if (text.has_value()) {
            EXPECT_EQ(*text, walk[i].text) << i;
        }
        EXPECT_EQ(hour, walk[i].hour) << i;
        EXPECT_EQ(day, walk[i].day) << i;
        EXPECT_EQ(object, walk[i].object) << i << ": past the end the object is left alone";
    }
    // Appends shift the entries under a walk that has reached the end: it stays there.
    manager->AppendHistoryText(u"Later", 5);
    EXPECT_FALSE(manager->NextHistory(hour, day, object).has_value());
    // BeginHistory rewinds a walk that has reached its end.
    EXPECT_EQ(manager->BeginHistory(hour, day, object), u"Nowhere to go");
    FeedbackManager::Destruct(std::move(manager));
}

TEST_F(FeedbackManagerTest, StaffWordsAndCommodityKeys) {
    std::unique_ptr<FeedbackManager> manager = FeedbackManager::Construct();
    // The range goes beyond the staff classes 6 to 12 on both sides, to show that marks for other
    // classes are dropped.
    for (std::int32_t staff_class = 3; staff_class <= 14; ++staff_class) {
        // Each class gets its own bit and then bit 0. Class 9 must end as 0x200 | 1 = 0x201, so
        // the second mark has to add to the word and not replace it.
        manager->MarkStaffMessage(1u << staff_class, staff_class);
        manager->MarkStaffMessage(1u, staff_class);
    }
    // Ordered by staff class, so class n is words[n - 6]: class 11 is index 5, cleaner_messages.
    const std::uint32_t* words[] = {&manager->staff_messages, &manager->lifeguard_messages,
                                    &manager->mechanic_messages, &manager->rep_messages,
                                    &manager->builder_messages, &manager->cleaner_messages,
                                    &manager->security_guard_messages};
    for (std::int32_t staff_class = 3; staff_class <= 14; ++staff_class) {
        const bool staff = staff_class >= 6 && staff_class <= 12;
        EXPECT_EQ(manager->StaffMessages(staff_class), staff ? (1u << staff_class) | 1u : 0u) << staff_class;
        if (staff) {
            EXPECT_EQ(*words[staff_class - 6], (1u << staff_class) | 1u) << staff_class;
        }
    }
    // Clearing class 8 must leave its neighbour 9 alone; class 3 has no word, and clearing it is
    // accepted all the same.
    manager->ClearStaffMessages(8);
    manager->ClearStaffMessages(3);
    EXPECT_EQ(manager->StaffMessages(8), 0u);
    EXPECT_EQ(manager->StaffMessages(9), (1u << 9) | 1u);

    EXPECT_EQ(FeedbackManager::CommodityMessageKey(0), "FEEDBACK_ACCOMMODATION");
    EXPECT_EQ(FeedbackManager::CommodityMessageKey(12), "FEEDBACK_SUNBATHING");
    EXPECT_EQ(FeedbackManager::CommodityMessageKey(25), "FEEDBACK_SCARED");
    // The 26 keys cover families 0 to 25, so 26 and -1 are the nearest numbers outside on either
    // side.
    EXPECT_FALSE(FeedbackManager::CommodityMessageKey(26).has_value());
    EXPECT_FALSE(FeedbackManager::CommodityMessageKey(-1).has_value());
    FeedbackManager::Destruct(std::move(manager));
}

TEST_F(FeedbackManagerTest, LoadingTheVocabularyLogsItsOutcomeAndKeepsThePreviousOneOnFailure) {
    struct Case {
        std::string document;  // empty: no file
        bool loads;
        const char* line;
    };
    // The failures come first because each is checked against the fixture's extra row. The load at
    // the end drops that row, and a failure placed after it would no longer find it.
    const Case cases[] = {
        {"", false, "feedback vocabulary unavailable (cannot open)"},
        {"{\"format\": ", false, "feedback vocabulary unavailable (not valid JSON)"},
        {R"({"format": "tdm.feedback_vocabulary", "version": 2})", false,
         "feedback vocabulary unavailable (unsupported format/version)"},
        {test::ReadFileBytes(fs::path(TDM_GOLDEN_DIR) / "feedback_vocabulary.json"), true,
         "feedback vocabulary loaded ()"},
    };
    for (const Case& test : cases) {
        GameDirectory game(test.document);
        // Created after the fixture's own load and anew in each round, so it holds the lines of
        // this load alone.
        testing::LogLines log;
        EXPECT_EQ(FeedbackManager::LoadVocabulary(game.path()), test.loads) << test.line;
        ASSERT_EQ(log.lines.size(), 1u) << test.line;
        // Matching from the closing bracket of the prefix to the newline means that nothing may
        // stand before or after the expected text.
        EXPECT_NE(log.lines[0].find(std::string("] ") + test.line + "\n"), std::string::npos) << log.lines[0];
        // A failure leaves the vocabulary of the fixture (with its extra row); a load replaces it.
        const auto& types = content::FeedbackVocabulary::Get().message_types;
        EXPECT_EQ(types.back().word == "MESS_TYPE_HUGE", !test.loads) << test.line;
        EXPECT_EQ(content::FeedbackVocabulary::Get().commodity_keys.size(), 26u);
    }
}

TEST_F(FeedbackManagerTest, PublicOperationsCountOnceAndTheReportPathDoesNot) {
    // The result is dereferenced unchecked, so the label must name an existing counter.
    const auto calls = [](const char* label) { return foundation::FindCounter(label)->calls.load(); };
    std::unique_ptr<FeedbackManager> manager = FeedbackManager::Construct();
    // Earlier tests in the same process may have counted already, so only differences are
    // compared.
    const std::uint64_t keys = calls(counters::kFeedbackAddKey);
    const std::uint64_t updates = calls(counters::kFeedbackUpdate);
    world.fakes.world.day_time = 3.0f;
    // Nine misses are above the 5 that stay unreported, and hour 3 is past the first check at 1.5.
    // Update therefore reports family 0 itself, which takes the notice without raising the AddKey
    // counter.
    world.fakes.providers.missed[0] = 9;
    manager->Update();
    manager->AddKey("K", 1, 3);
    EXPECT_EQ(world.fakes.gui.shown.size(), 1u) << "the report was shown; the key found the notice busy";
    EXPECT_EQ(calls(counters::kFeedbackAddKey), keys + 1);
    EXPECT_EQ(calls(counters::kFeedbackUpdate), updates + 1);
    FeedbackManager::Destruct(std::move(manager));
}

TEST_F(FeedbackManagerTest, LoadingASectionReplacesEveryFieldOrNamesTheFirstFault) {
    // The list keeps its full length, so the load gets past the length check and fails on the
    // element at index 1.
    nlohmann::json bad_ids = SuppressedIds({5});
    bad_ids[1] = "six";
    // A named string, because the table below holds only a pointer into it.
    const std::string kBadSuppressed = nlohmann::json{{"suppressed", bad_ids}}.dump();
    struct Case {
        const char* section;
        const char* error;
    };
    const Case faults[] = {
        {"[]", "FeedbackManager.section is not an object"},
        {R"({"pending": 3})", "FeedbackManager.pending: not a list"},
        {R"({"pending": [{"object": 1, "wide": true, "text": 5}]})", "FeedbackManager.text: not a text"},
        {R"({"suppressed": [5, 6]})", "FeedbackManager.suppressed: not a list of 100"},
        {R"({"history": [{"hour": "late"}]})", "FeedbackManager.hour: not a float"},
        {R"({"suppressed_count": 101})", "FeedbackManager.suppressed_count: more than 100"},
        {kBadSuppressed.c_str(), "FeedbackManager.suppressed: not an integer"},
    };
    std::unique_ptr<FeedbackManager> manager = FeedbackManager::Construct();
    // The notice is free, so the text goes straight into the history and gives each refused
    // section something it could damage.
    manager->AddText(u"Kept", 3, 3);
    for (const Case& test : faults) {
        std::string error;
        EXPECT_FALSE(manager->Load(nlohmann::json::parse(test.section), &kCodePage, error)) << test.section;
        EXPECT_EQ(error, test.error) << test.section;
        ASSERT_EQ(manager->history.size(), 1u) << "a failed load leaves the manager as it was";
        EXPECT_EQ(manager->history[0].message.text, u"Kept");
    }
    // In this brace form a list of name and value pairs becomes an object, while a list of such
    // objects stays an array, so history is an array of two. The hour written as "f32:3f800000"
    // gives the float by its bits in hex, here 1.0.
    nlohmann::json section = {
        {"history", {{{"object", -2}, {"day", 4}, {"hour", 13.5}, {"wide", true}, {"text", "Caf\u00e9 open"}},
                     {{"object", 7}, {"day", 5}, {"hour", "f32:3f800000"}, {"wide", false}, {"text", "FEEDBACK_TOILET"}}}},
        {"cleaner_messages", 6},
        {"rep_messages", 4294967295u},
        {"suppressed_count", 2},
        {"suppress_world", true},
        {"suppressed", SuppressedIds({5, 9})},
        {"last_missed_desires_check", 23.5},
    };
    // push_back turns the missing member into an array. Eighteen entries are two more than the
    // queue holds; the load keeps the newest sixteen, so K0 and K1 go and K2 stands in front.
    for (int i = 0; i < 18; ++i) section["pending"].push_back({{"object", i}, {"wide", false}, {"text", "K" + std::to_string(i)}});
    std::string error;
    ASSERT_TRUE(manager->Load(section, &kCodePage, error)) << error;
    ASSERT_EQ(manager->pending.size(), 16u);
    EXPECT_EQ(manager->pending.front().message.key, "K2");
    ASSERT_EQ(manager->history.size(), 2u);
    EXPECT_EQ(manager->history[0].message.text, u"Caf\u00e9 open");
    EXPECT_EQ(manager->history[0].day, 4);
    EXPECT_EQ(manager->history[1].hour, 1.0f);
    EXPECT_EQ(manager->StaffMessages(11), 6u);
    // The largest 32-bit word, to show that the top bit survives the load.
    EXPECT_EQ(manager->StaffMessages(9), 0xFFFFFFFFu);
    EXPECT_TRUE(manager->suppress_world);
    EXPECT_FALSE(manager->suppress_objects);
    EXPECT_EQ(manager->last_missed_desires_check, 23.5f);
    world.fakes.gui.notice_free = true;
    // The Kept message is already in the list, so the check below looks at the growth.
    const std::size_t shown = world.fakes.gui.shown.size();
    manager->AddKey("K", 1, 261);  // low byte 5: suppressed
    // 10 is not among the loaded ids 5 and 9, so this one gets through.
    manager->AddKey("K", 1, 10);
    EXPECT_EQ(world.fakes.gui.shown.size(), shown + 1);
    float hour = 0.0f;
    std::int32_t day = 0;
    std::int32_t object = 0;
    EXPECT_EQ(manager->BeginHistory(hour, day, object), u"Caf\u00e9 open");
    EXPECT_EQ(object, -2);
    // The loaded entry was not wide, so its text is looked up like that of a key added during
    // play.
    EXPECT_EQ(manager->NextHistory(hour, day, object), u"Nowhere to go");
    FeedbackManager::Destruct(std::move(manager));
}

}  // namespace
}  // namespace tdm::world

// The event state text against its python transcription
// (tests/fixtures/harness_models.py) and the canonical example of a fresh
// stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "building/BuildingEvents.h"
#include "harness/drives/EventState.h"

namespace tdm::test {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    // getline yields nothing after a final tab, so "a\t" would give one field. The extra empty one
    // keeps a blank last column and the field count that the caller asserts.
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

// Reads a comma-separated list in order. A comma after the last id adds nothing, so "12,15," gives
// 12 and 15, and an empty string gives an empty queue. An empty word between two commas would make
// stoll throw.
std::deque<std::int32_t> Ids(const std::string& list) {
    std::deque<std::int32_t> ids;
    std::istringstream in(list);
    std::string word;
    while (std::getline(in, word, ',')) {
        ids.push_back(static_cast<std::int32_t>(std::stoll(word)));
    }
    return ids;
}

// strtod also takes hexadecimal floating-point text, which carries a value exactly where a decimal
// print could round it. Text that holds no number gives 0 rather than an error.
float HexFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

TEST(EventState, TextAgreesWithTheTranscriptionOnRandomRecords) {
    std::ifstream file(std::string(TDM_HARNESS_MODEL_DIR) + "/event_state_cases.txt");
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        // Three leading fields, six for each of the three slots and two expected texts make 23.
        // This must hold before the fixed indices below are used, the last of them being f[22].
        ASSERT_EQ(f.size(), 3u + 3u * 6u + 2u) << line;
        building::BuildingEvents events;
        events.building_id = static_cast<std::int32_t>(std::stoll(f[0]));
        events.current_slot = std::stoi(f[1]);
        events.running = f[2] == "1";
        for (std::size_t i = 0; i < 3; ++i) {
            building::BuildingEvents::EventSlot& slot = events.slots[i];
            // Slot 2 starts at 3 + 6 * 2 = 15, so its last field is f[20] and the expected texts
            // follow at f[21] and f[22].
            const std::size_t at = 3 + 6 * i;
            slot.event_id = static_cast<std::int32_t>(std::stoll(f[at]));
            slot.start = HexFloat(f[at + 1]);
            slot.duration = HexFloat(f[at + 2]);
            slot.price = HexFloat(f[at + 3]);
            slot.performers = Ids(f[at + 4]);
            slot.audience = Ids(f[at + 5]);
            // The stored counts are not what the text shows.
            slot.performer_count = 99;
            slot.audience_count = -3;
        }
        EXPECT_EQ(FormatEventState(events, true), f[21]);
        EXPECT_EQ(FormatEventState(events, false), f[22]);
        ++cases;
    }
    // An empty or cut-off case file would otherwise pass with few or no comparisons made. The
    // number has to change together with the fixture.
    EXPECT_EQ(cases, 202);
}

TEST(EventState, FreshStageAndPerformerQueueRead) {
    building::BuildingEvents events;
    events.building_id = 41;
    const float starts[] = {9.0f, 13.0f, 16.0f};
    // Just the id, starts and durations are set, so the event of -1, the zero price, the empty
    // lists and active=0 in the expected text pin the defaults of a fresh record.
    for (std::size_t i = 0; i < 3; ++i) {
        events.slots[i].start = starts[i];
        events.slots[i].duration = 2.5f;
    }
    EXPECT_EQ(FormatEventState(events, false),
              "owner=41 active=0 [0 event=-1 start=9 duration=2.5 price=0 actors=0: guests=0:]"
              " [1 event=-1 start=13 duration=2.5 price=0 actors=0: guests=0:]"
              " [2 event=-1 start=16 duration=2.5 price=0 actors=0: guests=0:]");
    // The slot's performer_count is left alone here, so the 2 in "actors=2:12,15," can come just
    // from the length of this list. A comma follows each id, the last one included.
    events.slots[1].performers = {12, 15};
    events.current_slot = 1;
    const std::string text = FormatEventState(events, true);
    // rfind with position 0 can match only at the start of the text, which makes this a prefix
    // test. The flag passed as true is what adds "slot=1"; the text made with false above has no
    // such field.
    EXPECT_EQ(text.rfind("owner=41 slot=1 active=0 [0 ", 0), 0u) << text;
    EXPECT_NE(text.find("[1 event=-1 start=13 duration=2.5 price=0 actors=2:12,15, guests=0:]"), std::string::npos)
        << text;
    EXPECT_EQ(QueueIds(events.slots[1].performers), (std::vector<std::int32_t>{12, 15}));
}

}  // namespace
}  // namespace tdm::test

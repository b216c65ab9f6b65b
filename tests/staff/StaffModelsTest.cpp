// The staff against a plain python3 reading of the fixture catalogue and a
// transcription of the game's random numbers (tests/fixtures/staff_models.py):
// each staff type's start values, and the display names with their two
// draws from the seeds 1 to 50.
#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/WorldParams.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "object/Manager.h"
#include "staff/Staff.h"
#include "staff/support/StaffWorld.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;

// The match is on the kind plus a space at the line's start, so "type" takes "type ..." but not
// "types ...". When cases.txt cannot be opened the list is empty, and the callers' size assertions
// fail instead of their loops passing with nothing checked.
std::vector<std::string> CaseLines(const std::string& kind) {
    std::ifstream in(std::string(TDM_STAFF_MODEL_DIR) + "/cases.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kind + " ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Base 16 takes the digits with or without a leading 0x; text that does not start with a number
// makes stoul throw.
std::uint32_t Hex(const std::string& text) { return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)); }

// The line's words before the '|' and the name after it.
std::vector<std::string> Words(const std::string& line, std::string* name = nullptr) {
    const std::size_t bar = line.find('|');
    if (name != nullptr) {
        *name = bar == std::string::npos ? "" : line.substr(bar + 1);
    }
    // Without a bar, npos as the length takes the whole line, so lines without a name go through
    // the same path.
    std::istringstream in(line.substr(0, bar));
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(StaffModelsTest, EveryStaffTypeStartsAsTheCatalogueSays) {
    const std::vector<std::string> lines = CaseLines("type");
    ASSERT_EQ(lines.size(), 11u);
    StaffWorld staff_world;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::vector<std::string> w = Words(line);
        ASSERT_EQ(w.size(), 12u);
        // Word 0 is the kind, so the key is word 1 and the class number word 2. The hire lines
        // below carry the seed as word 1, which moves both up by one.
        const Staff* staff = staff_world.Hire(static_cast<std::uint8_t>(std::stoi(w[2])), w[1].c_str());
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->type, std::stoi(w[2]));
        EXPECT_STREQ(staff->name, w[1].c_str());
        EXPECT_EQ(staff->wage, std::stoi(w[3]));
        EXPECT_EQ(Bits(staff->happiness), Hex(w[4]));
        EXPECT_EQ(Bits(staff->salary_expectation), Hex(w[5]));
        EXPECT_EQ(staff->start_time, std::stoi(w[6]));
        EXPECT_EQ(staff->end_time, std::stoi(w[7]));
        EXPECT_EQ(Bits(staff->scale), Hex(w[8]));
        EXPECT_EQ(Bits(staff->expectation_growth), Hex(w[9]));
        EXPECT_EQ(Bits(staff->target_happiness), Hex(w[10]));
        EXPECT_EQ(Bits(staff->happiness_rate), Hex(w[11]));
    }
}

TEST(StaffModelsTest, DisplayNamesFollowTheRandomNumbersFromEachSeed) {
    const std::vector<std::string> lines = CaseLines("hire");
    ASSERT_EQ(lines.size(), 50u * 8u);
    StaffWorld staff_world;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string name;
        const std::vector<std::string> w = Words(line, &name);
        ASSERT_EQ(w.size(), 6u);
        // The seed is set right before the hire, so the member's draws are the first ones after
        // it; a draw in between would shift the name.
        foundation::GameSrand(static_cast<std::uint32_t>(std::stoul(w[1])));
        // The counter is read after seeding and compared by difference, so it need not start at 0.
        const std::uint64_t calls = foundation::GameRandCalls();
        Staff* staff = staff_world.Hire(static_cast<std::uint8_t>(std::stoi(w[3])), w[2].c_str());
        ASSERT_NE(staff, nullptr);
        // The mover's draw, then the first name's and the number's.
        EXPECT_EQ(foundation::GameRandCalls() - calls, 3u);
        EXPECT_EQ(foundation::WideToUtf8(staff->display_name), name);
        // Each member goes before the next is hired; otherwise 400 of them would pile up in the
        // one world.
        staff_world.objects().DestroyObject(staff->id);
    }
}

// An empty half of the name table gives an empty first word instead of a
// division by zero; the two draws still happen in their order.
TEST(StaffModelsTest, AnEmptyNameHalfGivesAnEmptyFirstWord) {
    const std::vector<std::string> lines = CaseLines("empty");
    ASSERT_EQ(lines.size(), 10u);
    StaffWorld staff_world;
    // One cleaner serves all ten lines: GenerateDisplayName is called on it directly, without a
    // new hire, so the mover's draw falls away and 2 draws are expected, not 3.
    Staff* staff = staff_world.Hire(kCleanerClass, "cleaner");
    ASSERT_NE(staff, nullptr);
    content::WorldParams* params = content::WorldParams::Get();
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string name;
        const std::vector<std::string> w = Words(line, &name);
        ASSERT_EQ(w.size(), 7u);
        const bool female = w[2] == "1";
        std::int32_t& half = female ? params->female_name_count : params->male_name_count;
        const std::int32_t kept = half;
        half = 0;
        foundation::GameSrand(static_cast<std::uint32_t>(std::stoul(w[1])));
        const std::uint64_t calls = foundation::GameRandCalls();
        staff->GenerateDisplayName(female, w[3], std::stoi(w[4]));
        // Put back before the checks, so that the next line, which may want the other half, finds
        // the table whole whatever the checks say.
        half = kept;
        EXPECT_EQ(foundation::GameRandCalls() - calls, 2u);
        EXPECT_EQ(foundation::WideToUtf8(staff->display_name), name);
    }
}

}  // namespace
}  // namespace tdm::staff

// The providers' list hash and search against their python3 transcription
// (tests/fixtures/provider_models.py): 1,000 random building lists and 1,000
// random searches over twelve rental shops, each in a beach area of its own,
// with the game's random numbers from each case's seed.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Providers.h"
#include "building/fakes/BuildingTestWorld.h"
#include "content/text/TextTable.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"

namespace tdm::building {
namespace {

constexpr std::size_t kPool = 12;
// Serves both as the index of the providers' list and as the family asked for in each search.
constexpr std::int32_t kSunbatheList = 12;

// A file that can't be opened gives an empty list, which the size checks at the start of both
// tests then report.
std::vector<std::string> Lines(const char* name) {
    std::ifstream in(std::string(TDM_PROVIDER_MODEL_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The cases store floats as the hex of their bits, so no decimal rounding comes between the two
// programs: "3f800000" becomes exactly 1.0.
float FromBits(const std::string& hex) {
    const auto value = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    float f = 0.0f;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

// A line holds a count, that many ids and the expected hash in hex.
TEST(ProvidersModelTest, TheListHashMatchesTheTranscription) {
    const std::vector<std::string> lines = Lines("hash_cases.txt");
    ASSERT_EQ(lines.size(), 1000u);
    std::vector<std::unique_ptr<object::Base>> objects;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::size_t n = 0;
        in >> n;
        std::vector<object::Base*> list;
        for (std::size_t i = 0; i < n; ++i) {
            // Objects are kept from line to line and given new ids; a new one is made only when a
            // line is longer than all before it.
            if (objects.size() <= i) {
                objects.push_back(std::make_unique<object::Base>("listed"));
            }
            in >> objects[i]->id;
            list.push_back(objects[i].get());
        }
        std::string hash;
        in >> hash;
        EXPECT_EQ(Providers::HashBuildingList(list), std::stoull(hash, nullptr, 16)) << line;
    }
}

// The shops are built once and shared by all the searches. Each case therefore has to set every
// shop's state again before it seeds and searches.
TEST(ProvidersModelTest, SearchesMatchTheTranscription) {
    fakes::BuildingTestWorld world;
    // Twelve lilo hires: family SUNBATHE, one rental slot, open all day.
    content::WorldParams& params = *world.params;
    params.commodity_families.push_back({2, "SUNBATHE", "Sun"});
    for (const char* key : {"ACCOMDTN", "AMUSEMNT", "FIRSTAID", "PILLS", "PARTYFUN", "SHOWER", "SNACKS",
                            "SOFTDRNK", "SOUVENIR", "SPORTFUN", "SWIMFUN", "RELIEF", "WATERFUN", "STROLL", "LEAVE",
                            "VANDAL", "FIGHT", "FLIRT", "NONE", "LOTION"}) {
        // The id is the vector's size before the push, so it equals the position the family gets.
        params.commodity_families.push_back(
            {static_cast<std::int32_t>(params.commodity_families.size()), key, key});
    }
    params.commodity_family_count = static_cast<std::int32_t>(params.commodity_families.size());
    params.commodities.push_back({4, "Lilos", "Lilo", 2});
    params.commodity_count = 5;
    // Rewrites the stall's definition in place, which must happen before Make looks for
    // "lilo_hire" below.
    content::BuildingDefinition& hire = params.buildings[fakes::kStall];
    hire.key = "lilo_hire";
    hire.commodity_ids[0] = 4;
    hire.opening_hours = fakes::kAllDay;
    std::vector<content::TextEntry> texts;
    for (const char* kind : {"c", "b"}) {
        for (int digit = 1; digit <= 3; ++digit) {
            const std::string key = std::string(*kind == 'c' ? "GUEST_THOUGHT_CLOSED_lilo_hire"
                                                             : "GUEST_THOUGHT_BEACH_CLOSED_Lilos") +
                                    std::to_string(digit);
            // Short texts that name their origin: c1 to c3 for a closed shop, b1 to b3 for a
            // closed beach. The checks at the end rebuild them from a case's kind and digit.
            const std::string text = std::string(kind) + std::to_string(digit);
            texts.push_back({key, std::u16string(text.begin(), text.end())});
        }
    }
    const content::TextTableHolder table = content::TextTable::Assemble("en", texts);

    const std::vector<std::string> lines = Lines("search_cases.txt");
    // One line with the shops' tiles, then 1,000 searches.
    ASSERT_EQ(lines.size(), 1001u);
    std::istringstream pool(lines[0]);
    std::string word;
    pool >> word;
    std::vector<Building*> shops;
    for (std::size_t i = 0; i < kPool; ++i) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        pool >> column >> row;
        shops.push_back(&world.Make("lilo_hire", column, row));
        object::GridArea area;
        area.x0 = area.x1 = static_cast<std::int32_t>(column);
        area.y0 = area.y1 = static_cast<std::int32_t>(row);
        area.tiles = {{column, row}};
        // Areas are added in the order of the shops, so beach area i belongs to shop i; the loop
        // over the cases depends on that.
        world.objects.grid->AddBeachArea(area);
        ++world.record->buildings;
    }
    Providers providers;
    // Called once, after all twelve shops exist. Later cases change only whether shops and beaches
    // are open and how strong the offer is, not which shops are listed.
    providers.Rebuild();
    ASSERT_EQ(providers.List(kSunbatheList).size(), kPool);

    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::istringstream in(lines[n]);
        std::uint32_t seed = 0;
        ProviderSearch search;
        std::int32_t pass = 0;
        in >> seed >> search.sex >> search.column >> search.row >> pass >> word;
        search.family = kSunbatheList;
        search.guest = 4242;
        // The case gives a position in the pool; a negative one means no shop is passed over, and
        // -7 goes in instead of an id.
        search.pass_over = pass >= 0 ? shops[static_cast<std::size_t>(pass)]->id : -7;
        for (std::size_t i = 0; i < kPool; ++i) {
            std::int32_t state = 0;
            std::string male;
            std::string female;
            in >> state >> male >> female;
            Building& shop = *shops[i];
            // One number sets three things. States 0 and 1 open the shop, 2 and 3 close it by the
            // user, higher ones close it without the user's flag; odd states close the beach too.
            // State 3 is thus a shop closed by the user on a closed beach.
            shop.open_status = state <= 1 ? kOpen : kClosed;
            shop.user_closed = state == 2 || state == 3;
            world.objects.grid->beach_areas()[i].closed = state % 2 == 1;
            shop.commodity_intensity[0] = {FromBits(male), FromBits(female)};
            // Thoughts left by the previous case would otherwise be counted below.
            shop.thoughts.clear();
        }
        std::int32_t id = 0;
        std::int32_t found = 0;
        std::int32_t passed = 0;
        ProviderResult expected;
        in >> word >> id >> found >> passed >> expected.closed >> expected.beach_closed >> word;
        // Seeded directly before the search, so its first draw is the first number of the case's
        // seed.
        foundation::GameSrand(seed);
        ProviderResult result;
        providers.FindProvider(search, result);
        SCOPED_TRACE(lines[n]);
        // The expected id is a position in the pool as well; a negative one means that the
        // result's id must be 0.
        EXPECT_EQ(result.id, id >= 0 ? shops[static_cast<std::size_t>(id)]->id : 0);
        EXPECT_EQ(result.found, found != 0);
        EXPECT_EQ(result.passed_over, passed != 0);
        EXPECT_EQ(result.closed, expected.closed);
        EXPECT_EQ(result.beach_closed, expected.beach_closed);
        std::vector<std::string> thoughts;
        for (std::string thought; in >> thought;) {
            thoughts.push_back(thought);
        }
        if (!thoughts.empty() && thoughts[0] == "-") {
            thoughts.clear();
        }
        std::size_t with_thought = 0;
        for (const Building* shop : shops) {
            with_thought += shop->thoughts.size();
        }
        // The total must match before single shops are checked, so a thought at a shop the case
        // doesn't name is caught too.
        EXPECT_EQ(with_thought, thoughts.size());
        for (const std::string& thought : thoughts) {
            const char kind = thought[0];
            // For a thought "c:3:2" the conversion starts at the third character and stops at the
            // next colon, giving shop 3; the digit after the last colon makes the text "c2".
            const std::size_t index = std::stoul(thought.substr(2));
            const std::string digit = thought.substr(thought.rfind(':') + 1);
            const Building& shop = *shops[index];
            ASSERT_EQ(shop.thoughts.size(), 1u) << thought;
            const std::string text(std::string(1, kind) + digit);
            EXPECT_EQ(shop.thoughts.front()->text, std::u16string(text.begin(), text.end()));
            EXPECT_EQ(shop.thoughts.front()->guest, 4242);
        }
    }
}

}  // namespace
}  // namespace tdm::building

/*
 * Exercises lookup by name in a linked chain of parameter slots. ParameterChain builds the chain
 * through AppendGameParameterSlot, and the tests pass its head to FindGameParameter or to the
 * typed getters. A lookup walks from the head and takes the first slot whose full name matches,
 * type letter included. On a miss the getters leave the caller's variable alone, while
 * FindGameParameter sets its slot pointer to null.
 */
#include "content/tuning/GameParameterLookup.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"

namespace tdm::content {
namespace {

// A chain made slot by slot, owned by the test.
class ParameterChain {
public:
    ParameterChain& Add(std::string_view name, bool flag, std::int32_t integer,
                        std::optional<std::string_view> text = std::nullopt) {
        AppendGameParameterSlot(head_, name, flag, integer, 0.0f, text, kAllocator);
        return *this;
    }
    const GameParameterSlot* head() const { return head_; }

private:
    // Blocks sit in a function-local static, so slots stay valid until the process ends, even
    // after their ParameterChain is gone. Growing the vector moves the owning pointers but not the
    // blocks, so links between slots hold.
    static void* Allocate(std::size_t bytes) {
        Blocks().push_back(std::make_unique<std::byte[]>(bytes));
        return Blocks().back().get();
    }
    [[noreturn]] static void Fatal(const char* format, ...) { throw std::runtime_error(format); }
    static std::vector<std::unique_ptr<std::byte[]>>& Blocks() {
        static std::vector<std::unique_ptr<std::byte[]>> blocks;
        return blocks;
    }
    static constexpr ParameterAllocator kAllocator{Fatal, Allocate};

    GameParameterSlot* head_ = nullptr;
};

TEST(GameParameterLookupTest, TheFirstSlotOfANameWinsAndTheTypeLetterKeepsNamesApart) {
    ParameterChain chain;
    chain.Add("bSOUND_ENABLED", true, 0)
        .Add("iDAY_LENGTH_IN_SECONDS", false, 600)
        .Add("bDAY_LENGTH_IN_SECONDS", false, 0)
        .Add("iDAY_LENGTH_IN_SECONDS", false, 5)
        .Add("sDEBUGFONT_NAME", false, 0, "Arial")
        .Add("sDEBUGFONT_NAME", false, 0, "Mono");

    const GameParameterSlot* slot = nullptr;
    ASSERT_TRUE(FindGameParameter(chain.head(), "iDAY_LENGTH_IN_SECONDS", slot));
    // Comparing addresses proves the second slot was found, not the fourth, which has the same
    // name but holds 5.
    EXPECT_EQ(slot, chain.head()->next);

    std::int32_t seconds = -1;
    EXPECT_TRUE(GetInt(chain.head(), seconds, "iDAY_LENGTH_IN_SECONDS"));
    EXPECT_EQ(seconds, 600);
    bool flag = true;
    EXPECT_TRUE(GetBool(chain.head(), flag, "bDAY_LENGTH_IN_SECONDS"));
    EXPECT_FALSE(flag);
    const char* text = nullptr;
    EXPECT_TRUE(GetString(chain.head(), text, "sDEBUGFONT_NAME"));
    EXPECT_STREQ(text, "Arial");

    // Another type letter, another case or a prefix is another name.
    std::int32_t sound = 7;
    EXPECT_FALSE(GetInt(chain.head(), sound, "iSOUND_ENABLED"));
    EXPECT_FALSE(GetInt(chain.head(), sound, "isound_enabled"));
    EXPECT_FALSE(GetInt(chain.head(), sound, "iDAY_LENGTH"));
    EXPECT_EQ(sound, 7);
}

TEST(GameParameterLookupTest, AnAbsentNameKeepsTheCallersValue) {
    ParameterChain chain;
    chain.Add("bPLAY_MOVIE", true, 0).Add("iDEBUGFONT_SIZE", false, 12);
    for (const GameParameterSlot* table : {chain.head(), static_cast<const GameParameterSlot*>(nullptr)}) {
        bool flag = true;
        std::int32_t integer = 42;
        const char* text = "default";
        // Starts at the table head, so in the first pass the null check below shows that a miss
        // overwrites the pointer.
        const GameParameterSlot* slot = table;
        EXPECT_FALSE(GetBool(table, flag, "bNIGHT_DAY_ENABLED"));
        EXPECT_FALSE(GetInt(table, integer, "iDAY_LENGTH_IN_SECONDS"));
        EXPECT_FALSE(GetString(table, text, "sDEBUGFONT_NAME"));
        EXPECT_FALSE(FindGameParameter(table, "", slot));
        EXPECT_TRUE(flag);
        EXPECT_EQ(integer, 42);
        EXPECT_STREQ(text, "default");
        EXPECT_EQ(slot, nullptr);
    }
    // A slot of the name without a text gives a null text.
    const char* text = "default";
    // Getters match on the name and do not check the type letter, so a true result from GetString
    // does not promise a non-null text.
    EXPECT_TRUE(GetString(chain.head(), text, "bPLAY_MOVIE"));
    EXPECT_EQ(text, nullptr);
}

TEST(GameParameterLookupTest, GettersCountTheirCallsAndFindDoesNot) {
    ParameterChain chain;
    chain.Add("bPLAY_MOVIE", true, 0);
    foundation::Counter* counter = foundation::FindCounter("GameParameters.calls");
    ASSERT_EQ(counter, &GameParameterCalls());
    // The counter is shared by the whole process and other tests raise it too, so only the
    // difference is compared. A hit, a miss and a call on a null table each add one, giving 3.
    const std::uint64_t before = counter->calls.load();
    bool flag = false;
    std::int32_t integer = 0;
    const char* text = nullptr;
    const GameParameterSlot* slot = nullptr;
    GetBool(chain.head(), flag, "bPLAY_MOVIE");
    GetInt(chain.head(), integer, "iMISSING");
    GetString(nullptr, text, "sMISSING");
    EXPECT_TRUE(FindGameParameter(chain.head(), "bPLAY_MOVIE", slot));
    EXPECT_EQ(counter->calls.load() - before, 3u);
}

}  // namespace
}  // namespace tdm::content

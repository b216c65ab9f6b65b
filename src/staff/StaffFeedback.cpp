// The feedback texts of the staff: the common table, one table per working
// kind, the lookup that chooses a key for a set of feedback bits, and the
// three remembered thoughts.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "content/StaffDefinition.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

// Turns feedback bits into a text key and the key's text into a thought the member remembers. The
// lookup walks tables in which the first matching row wins, so row order is priority, and a kind's
// own table goes before the common one. PushThought counts the call and StoreThought does the
// work: it asks GetFeedbackText for a key, fetches the text, cuts it to size and puts it in front
// of the older thoughts. A lookup may advance the game's random generator.
foundation::Counter push_thought_counter(counters::kStaffPushThought);
foundation::Counter get_feedback_text_counter(counters::kStaffGetFeedbackText);
foundation::Counter reduce_selection_counter(counters::kStaffReduceSelectionToHover);

// Mode 0: the first key; 1: one of the first three; 2: one of the first
// three for a man, of the last three for a woman.
struct FeedbackEntry {
    // The rows below carry one bit apiece, but the caller's bits may hold several at once.
    std::uint32_t mask;
    // FindKey passes over a row whose mode is above 2.
    std::uint8_t mode;
    // Entries left out are null. Mode 1 needs three keys and mode 2 all six, or a random pick
    // could return null, which callers take for no match.
    std::array<const char*, 6> keys;
};

// These bits do not overlap those of the kind tables, so one word can carry both sorts. Order
// decides between rows: 0x00600000 matches the first two and gives FEEDBACK_STAFF_CANT_DO_JOB.
constexpr FeedbackEntry kCommonTable[] = {
    {0x00400000, 0, {"FEEDBACK_STAFF_CANT_DO_JOB"}},
    {0x00200000, 0, {"FEEDBACK_STAFF_NEXT_JOB_I_DO"}},
    {0x00800000, 0, {"FEEDBACK_STAFFTHOUGHT_UNHAPPY"}},
    {0x01000000, 0, {"FEEDBACK_STAFFTHOUGHT_STARTWORK"}},
    {0x02000000, 0, {"FEEDBACK_STAFFTHOUGHT_ENDWORK"}},
    {0x04000000, 0, {"FEEDBACK_STAFFTHOUGHT_PAYRISE"}},
    {0x08000000, 0, {"FEEDBACK_STAFFTHOUGHT_PAYCUT"}},
    {0x10000000, 0, {"FEEDBACK_STAFF_SACKED"}},
    {0x40000000, 1, {"FEEDBACK_STAFF_DIRECTED_01", "FEEDBACK_STAFF_DIRECTED_02", "FEEDBACK_STAFF_DIRECTED_03"}},
    {0x80000000, 1, {"FEEDBACK_STAFF_OVERWORKED_00", "FEEDBACK_STAFF_OVERWORKED_01", "FEEDBACK_STAFF_OVERWORKED_02"}},
};

// Low bits have a meaning per kind: 0x2 is the woken-up text here but the busy toilets in the
// cleaner's table. A lookup with the wrong kind therefore finds a wrong text rather than none.
constexpr FeedbackEntry kBuilderTable[] = {
    {0x2, 0, {"FEEDBACK_BUILDER_WOKEN_UP"}},
    {0x100000, 0, {"FEEDBACK_BUILDER_UNHAPPY"}},
    {0x4, 0, {"FEEDBACK_BUILDER_FULL_QUOTA"}},
    {0x20000000, 1,
     {"FEEDBACK_BUILDER_INNERTOUGHT_STANDIDLE_01", "FEEDBACK_BUILDER_INNERTOUGHT_STANDIDLE_02",
      "FEEDBACK_BUILDER_INNERTOUGHT_STANDIDLE_03"}},
    {0x8, 1,
     {"FEEDBACK_BUILDER_INNERTOUGHT_CONSTRUCT_01", "FEEDBACK_BUILDER_INNERTOUGHT_CONSTRUCT_02",
      "FEEDBACK_BUILDER_INNERTOUGHT_CONSTRUCT_03"}},
    {0x10, 1,
     {"FEEDBACK_BUILDER_INNERTOUGHT_DEMOLISH_01", "FEEDBACK_BUILDER_INNERTOUGHT_DEMOLISH_02",
      "FEEDBACK_BUILDER_INNERTOUGHT_DEMOLISH_03"}},
    {0x20, 1,
     {"FEEDBACK_BUILDER_INNERTOUGHT_WHISTLING_01", "FEEDBACK_BUILDER_INNERTOUGHT_WHISTLING_02",
      "FEEDBACK_BUILDER_INNERTOUGHT_WHISTLING_03"}},
};

// The rows are not in bit order: 0x6 gives FEEDBACK_CLEANER_NO_TOILETS because 0x4 stands before
// 0x2. Sorting them would change which text wins.
constexpr FeedbackEntry kCleanerTable[] = {
    {0x4, 0, {"FEEDBACK_CLEANER_NO_TOILETS"}},
    {0x2, 0, {"FEEDBACK_CLEANER_TOILETS_BUSY"}},
    {0x100000, 0, {"FEEDBACK_CLEANER_UNHAPPY"}},
    {0x8, 1,
     {"FEEDBACK_CLEANER_INNERTOUGHT_EMPTYBIN_01", "FEEDBACK_CLEANER_INNERTOUGHT_EMPTYBIN_02",
      "FEEDBACK_CLEANER_INNERTOUGHT_EMPTYBIN_03"}},
    {0x10, 1,
     {"FEEDBACK_CLEANER_INNERTOUGHT_CLEANTOILET_01", "FEEDBACK_CLEANER_INNERTOUGHT_CLEANTOILET_02",
      "FEEDBACK_CLEANER_INNERTOUGHT_CLEANTOILET_03"}},
    {0x40, 1,
     {"FEEDBACK_CLEANER_INNERTOUGHT_CLEANLITTER_01", "FEEDBACK_CLEANER_INNERTOUGHT_CLEANLITTER_02",
      "FEEDBACK_CLEANER_INNERTOUGHT_CLEANLITTER_03"}},
    {0x20, 1,
     {"FEEDBACK_CLEANER_INNERTOUGHT_GOSTROLL_01", "FEEDBACK_CLEANER_INNERTOUGHT_GOSTROLL_02",
      "FEEDBACK_CLEANER_INNERTOUGHT_GOSTROLL_03"}},
    {0x20000000, 1,
     {"FEEDBACK_CLEANER_INNERTOUGHT_STANDIDLE_01", "FEEDBACK_CLEANER_INNERTOUGHT_STANDIDLE_02",
      "FEEDBACK_CLEANER_INNERTOUGHT_STANDIDLE_03"}},
};

// The unhappy row stands before 0x40 and 0x80, so 0x100040 gives FEEDBACK_LIFEGUARD_UNHAPPY and
// not the guest in trouble.
constexpr FeedbackEntry kLifeguardTable[] = {
    {0x2, 0, {"FEEDBACK_LIFEGUARD_GUESTS_DROWNED"}},
    {0x4, 0, {"FEEDBACK_LIFEGUARD_SWIM_IN_TROUBLE"}},
    {0x8, 0, {"FEEDBACK_LIFEGUARD_CANT_SAVE"}},
    {0x10, 0, {"FEEDBACK_LIFEGUARD_ALREADY_SAVED"}},
    {0x20, 0, {"FEEDBACK_LIFEGUARD_IS_OK"}},
    {0x100000, 0, {"FEEDBACK_LIFEGUARD_UNHAPPY"}},
    {0x40, 0, {"FEEDBACK_LIFEGUARD_GUESTINTROUBLE"}},
    {0x80, 0, {"FEEDBACK_LIFEGUARD_GUESTRESCUED"}},
    {0x20000000, 2,
     {"FEEDBACK_LIFEGUARD_INNERTOUGHT_MALE_STANDIDLE_01", "FEEDBACK_LIFEGUARD_INNERTOUGHT_MALE_STANDIDLE_02",
      "FEEDBACK_LIFEGUARD_INNERTOUGHT_MALE_STANDIDLE_03", "FEEDBACK_LIFEGUARD_INNERTOUGHT_FEMALE_STANDIDLE_01",
      "FEEDBACK_LIFEGUARD_INNERTOUGHT_FEMALE_STANDIDLE_02", "FEEDBACK_LIFEGUARD_INNERTOUGHT_FEMALE_STANDIDLE_03"}},
};

// Unhappiness comes second here: it gives way to 0x2 but wins over the reports of finished work,
// so 0x100008 yields FEEDBACK_MECHANIC_UNHAPPY.
constexpr FeedbackEntry kMechanicTable[] = {
    {0x2, 0, {"FEEDBACK_MECHANIC_TOO_BUSY"}},
    {0x100000, 0, {"FEEDBACK_MECHANIC_UNHAPPY"}},
    {0x4, 0, {"FEEDBACK_MECHANIC_INNERTOUGHT_INSPECTIONMADE"}},
    {0x8, 0, {"FEEDBACK_MECHANIC_BUILDING_INNERTOUGHT_REPAIRMADE"}},
    {0x10, 0, {"FEEDBACK_MECHANIC_SCENERY_INNERTOUGHT_REPAIRMADE"}},
    {0x20, 0, {"FEEDBACK_MECHANIC_SCENERY_INNERTOUGHT_WATERED"}},
    {0x20000000, 1,
     {"FEEDBACK_MECHANIC_INNERTOUGHT_STANDIDLE_01", "FEEDBACK_MECHANIC_INNERTOUGHT_STANDIDLE_02",
      "FEEDBACK_MECHANIC_INNERTOUGHT_STANDIDLE_03"}},
};

// Standing idle is listed before patrolling, so with 0x20020000 an idle text is chosen.
constexpr FeedbackEntry kRepTable[] = {
    {0x2, 0, {"FEEDBACK_REP_BEAUTY"}},
    {0x4, 0, {"FEEDBACK_REP_CROWDED"}},
    {0x8, 0, {"FEEDBACK_REP_NO_TOTTY"}},
    {0x10, 0, {"FEEDBACK_REP_EXPENSIVE"}},
    {0x20, 0, {"FEEDBACK_REP_BORING"}},
    {0x40, 0, {"FEEDBACK_REP_DIRTY"}},
    {0x80, 0, {"FEEDBACK_REP_DANGER"}},
    {0x100, 0, {"FEEDBACK_REP_PEACEFUL"}},
    {0x200, 0, {"FEEDBACK_REP_NOT_CROWDED"}},
    {0x400, 0, {"FEEDBACK_REP_GOOD_TOTTY"}},
    {0x800, 0, {"FEEDBACK_REP_PRICE_RIGHT"}},
    {0x1000, 0, {"FEEDBACK_REP_LOTS_TO_DO"}},
    {0x2000, 0, {"FEEDBACK_REP_CLEAN"}},
    {0x4000, 0, {"FEEDBACK_REP_SAFE"}},
    {0x8000, 0, {"FEEDBACK_REP_LOW_SALES"}},
    {0x10000, 0, {"FEEDBACK_REP_HIGH_SALES"}},
    {0x100000, 0, {"FEEDBACK_REP_UNHAPPY"}},
    {0x20000000, 2,
     {"FEEDBACK_REP_INNERTOUGHT_MALE_STANDIDLE_01", "FEEDBACK_REP_INNERTOUGHT_MALE_STANDIDLE_02",
      "FEEDBACK_REP_INNERTOUGHT_MALE_STANDIDLE_03", "FEEDBACK_REP_INNERTOUGHT_FEMALE_STANDIDLE_01",
      "FEEDBACK_REP_INNERTOUGHT_FEMALE_STANDIDLE_02", "FEEDBACK_REP_INNERTOUGHT_FEMALE_STANDIDLE_03"}},
    {0x20000, 2,
     {"FEEDBACK_REP_INNERTOUGHT_MALE_PATROLLING_01", "FEEDBACK_REP_INNERTOUGHT_MALE_PATROLLING_02",
      "FEEDBACK_REP_INNERTOUGHT_MALE_PATROLLING_03", "FEEDBACK_REP_INNERTOUGHT_FEMALE_PATROLLING_01",
      "FEEDBACK_REP_INNERTOUGHT_FEMALE_PATROLLING_02", "FEEDBACK_REP_INNERTOUGHT_FEMALE_PATROLLING_03"}},
};

// The keys use two prefixes, SECURITYGUARD and SECURITY. They are passed to the text lookup as
// written, so making them uniform would ask for different texts.
constexpr FeedbackEntry kSecurityGuardTable[] = {
    {0x2, 0, {"FEEDBACK_SECURITYGUARD_NO_BINS"}},
    {0x4, 0, {"FEEDBACK_SECURITYGUARD_VANDALS"}},
    {0x8, 0, {"FEEDBACK_SECURITYGUARD_FIGHTS"}},
    {0x10, 0, {"FEEDBACK_SECURITYGUARD_JAILFULL"}},
    {0x100000, 0, {"FEEDBACK_SECURITY_UNHAPPY"}},
    {0x20, 0, {"FEEDBACK_SECURITY_SUSPICIOUS"}},
    {0x40, 0, {"FEEDBACK_SECURITY_FINE_LITTER"}},
    {0x80, 0, {"FEEDBACK_SECURITY_FINE_VANDALISM"}},
    {0x100, 0, {"FEEDBACK_SECURITY_FINE_FIGHTING"}},
    {0x200, 0, {"FEEDBACK_SECURITY_DETAIN_LITTER"}},
    {0x400, 0, {"FEEDBACK_SECURITY_DETAIN_VANDAL"}},
    {0x800, 0, {"FEEDBACK_SECURITY_DETAIN_FIGHTER"}},
    {0x20000000, 1,
     {"FEEDBACK_SECURITY_INNERTOUGHT_STANDIDLE_01", "FEEDBACK_SECURITY_INNERTOUGHT_STANDIDLE_02",
      "FEEDBACK_SECURITY_INNERTOUGHT_STANDIDLE_03"}},
};

std::span<const FeedbackEntry> KindTable(std::int32_t kind) {
    switch (kind) {
        case kBuilderFeedback:
            return kBuilderTable;
        case kCleanerFeedback:
            return kCleanerTable;
        case kLifeguardFeedback:
            return kLifeguardTable;
        case kMechanicFeedback:
            return kMechanicTable;
        case kRepFeedback:
            return kRepTable;
        case kSecurityGuardFeedback:
            return kSecurityGuardTable;
        default:
            // A kind without a case, kCommonFeedback among them, gets an empty table, and the
            // lookup falls back to the common one.
            return {};
    }
}

// The key of the first entry sharing a bit with `bits`; null when none.
const char* FindKey(std::span<const FeedbackEntry> table, std::uint32_t bits, bool female) {
    for (const FeedbackEntry& entry : table) {
        if ((entry.mask & bits) == 0 || entry.mode > 2) {
            continue;
        }
        // Returns before the random call, so a mode 0 row leaves the generator where it was.
        if (entry.mode == 0) {
            return entry.keys[0];
        }
        // Gives 0, 1 or 2, provided GameRand is not negative: a negative remainder would become a
        // huge index in the cast.
        const auto pick = static_cast<std::size_t>(foundation::GameRand() % 3);
        // For a woman in mode 2 a pick of 1 gives keys[4]; for a man, or in mode 1, it gives
        // keys[1].
        return entry.keys[entry.mode == 2 && female ? 3 + pick : pick];
    }
    return nullptr;
}

// The text cut to what a thought holds, never between the two halves of a
// surrogate pair.
std::size_t ThoughtLength(const char16_t* text) {
    std::size_t length = 0;
    // Stops one unit short of the full size, which leaves room for the closing zero.
    while (text[length] != u'\0' && length < kThoughtUnits - 1) {
        ++length;
    }
    // Applies when the text was cut and the last unit kept is the first half of a pair. If the
    // limit falls between 0xD83D and 0xDE00, the length drops by one and the whole character goes.
    if (length == kThoughtUnits - 1 && text[length] != u'\0' && text[length - 1] >= 0xD800 &&
        text[length - 1] <= 0xDBFF) {
        --length;
    }
    return length;
}

}  // namespace

const char* Staff::GetFeedbackText(std::uint32_t bits) {
    get_feedback_text_counter.Bump();
    // Searches the common table alone, so a kind's bit such as 0x2 gives null here.
    return LookUpFeedbackText(kCommonFeedback, bits);
}

const char* Staff::LookUpFeedbackText(std::int32_t kind, std::uint32_t bits) const {
    // A member without a definition gets the male texts.
    const bool female = definition != nullptr && definition->female != 0;
    // Runs before the kind's table and even when its result is dropped, so it can use up a random
    // number. With 0xA0000000 a builder's lookup draws twice; swapping or skipping a search would
    // shift later random results.
    const char* common = FindKey(kCommonTable, bits, female);
    if (const char* own = FindKey(KindTable(kind), bits, female); own != nullptr) {
        return own;
    }
    return common;
}

void Staff::PushThought(std::uint32_t bits) {
    push_thought_counter.Bump();
    StoreThought(bits);
}

void Staff::StoreThought(std::uint32_t bits) {
    const char* key = GetFeedbackText(bits);
    // Starts zeroed, so the units after the text are equal too when whole thoughts are compared
    // below. With no key or no text the thought stays empty and is stored like any other.
    Thought text{};
    if (key != nullptr) {
        const char16_t* found = content::LookupText(key);
        if (found != nullptr) {
            std::copy_n(found, ThoughtLength(found), text.begin());
        }
    }
    // Compares with the newest thought alone, so A, B, A is kept as three entries. Rows with
    // random texts can add a new entry for the same bits.
    if (feedback_messages >= 1 && thoughts[0] == text) {
        return;
    }
    // The first thought needs no shifting, and the other two slots stay as they are because the
    // count says they are not filled.
    if (feedback_messages <= 0) {
        thoughts[0] = text;
        feedback_messages = 1;
        return;
    }
    // Moves the oldest slot first; the other way round would copy the newest text into all three.
    thoughts[2] = thoughts[1];
    thoughts[1] = thoughts[0];
    thoughts[0] = text;
    // From a full list the count stays at kThoughtCount, and the text that was in the last slot is
    // gone.
    feedback_messages = std::min<std::int32_t>(feedback_messages + 1, static_cast<std::int32_t>(kThoughtCount));
}

void Staff::ReduceSelectionToHover() {
    reduce_selection_counter.Bump();
    // Level 2 alone is lowered; 0, 1, 3 and other values stay as they are.
    if (select_level == 2) {
        select_level = 1;
    }
}

}  // namespace tdm::staff

// The staff dialogs' variables: the UTF-8 dump of every variable of each
// kind against tests/golden/staff_dialogs.txt (TDM_UPDATE_GOLDEN=1 rewrites
// it), the number forms against printf(1), the activity texts and the
// buffers a variable leaves alone, the effects of the settings, and the
// unknown names that end the program.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "foundation/TextConversion.h"
#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;

// Returns what the object writes for the name. The last unit is forced to zero, so the string ends
// even when the object writes nothing. With the default fill, an untouched buffer and an emptied
// one both read as ""; with u'#' the untouched one comes back as kVariableTextCapacity + 7 marks
// and the emptied one as "".
std::u16string Text(object::Base& object, const char* name, char16_t fill = u'\0') {
    std::vector<char16_t> buffer(kVariableTextCapacity + 8, fill);
    buffer.back() = u'\0';
    object.GetVariableText(name, buffer.data());
    return std::u16string(buffer.data());
}

std::string Utf8(object::Base& object, const char* name) { return foundation::WideToUtf8(Text(object, name)); }

// The value travels by address as one 32-bit integer. For settings that hold a float, the callers
// pass the float's bit pattern in that integer, not its value converted to a whole number.
void Set(object::Base& object, const char* name, std::int32_t value) { object.SetVariable(name, &value); }

// The thoughts are cleared before copying, so that zeros follow the copied units and end each
// text; both texts must therefore be shorter than a thought's array. The third thought stays
// empty, which fits the count of 2.
void Think(Staff& staff, std::u16string_view first, std::u16string_view second) {
    staff.thoughts = {};
    std::copy(first.begin(), first.end(), staff.thoughts[0].begin());
    std::copy(second.begin(), second.end(), staff.thoughts[1].begin());
    staff.feedback_messages = 2;
}

// A building whose dialog text of "BUILDING_NAME" is its own.
struct NamedBuilding : building::Building {
    explicit NamedBuilding(const char* key) : Building(key) {}
    void GetVariableText(const char* name, char16_t* out) override {
        asked.push_back(name);
        const std::u16string text = u"Sandcastle Café";
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = u'\0';
    }
    std::vector<std::string> asked;
};

// Swaps the factory of the building class for one Create call and puts the previous one back at
// once, so buildings made later are ordinary ones again. The downcast at the end holds because the
// factory installed here built the object.
NamedBuilding& MakeNamedBuilding(StaffWorld& world, const char* key) {
    const object::ObjectFactory previous = object::GetObjectFactory(object::kBuildingClass);
    object::SetObjectFactory(object::kBuildingClass, [](const char* name) -> std::unique_ptr<object::Base> {
        return std::make_unique<NamedBuilding>(name);
    });
    object::Base* made = world.objects().Create(key, object::kBuildingClass);
    object::SetObjectFactory(object::kBuildingClass, previous);
    made->SetType(object::kBuildingClass);
    return *static_cast<NamedBuilding*>(made);
}

// --- The dump ---

constexpr const char* kBaseNames[] = {
    "STAFF_WAGES", "STAFF_WAGES_SLIDER", "STAFF_DAY_WAGES_$", "STAFF_HAPPY_PERCENT", "STAFF_HOME", "STAFF_HIRED_ON",
    "STAFF_START_HOUR", "STAFF_END_HOUR", "STAFF_HOUR_SEP", "STAFF_FEEDBACK_MESS0", "STAFF_FEEDBACK_MESS1",
    "STAFF_FEEDBACK_MESS2", "STAFF_FEEDBACK_MESS0_TIP", "STAFF_DISMISS_CONFIRM"};

struct KindCase {
    const char* label;
    std::uint8_t class_id;
    const char* key;
    std::vector<const char*> names;  // the kind's own, before the base's
    std::vector<std::uint32_t> states;
};

// Both ends are included. The eight states in front are the same for each kind, so the dump also
// shows how a kind answers states outside its own range: Range(75, 75) gives nine states, these
// eight and 75.
std::vector<std::uint32_t> Range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> states = {0, 1, 2, 6, 76, 77, 131, 132};
    for (std::uint32_t state = first; state <= last; ++state) {
        states.push_back(state);
    }
    return states;
}

TEST(StaffDialogTest, EveryVariableOfEachKindAsGolden) {
    StaffWorld world;
    building::Building& bar = world.MakeBuilding("bar");
    building::Building& post = world.MakeBuilding("lifeguard_post");
    const std::vector<KindCase> kinds = {
        {"builder", kBuilderClass, "builder", {"STAFF_NAME", "STAFF_JOB_TITLE", "BUILDER_CURRENT_BUILD"}, Range(95, 103)},
        {"cleaner", kCleanerClass, "cleaner",
         {"STAFF_NAME", "STAFF_JOB_TITLE", "CLEANER_TOILETS", "CLEANER_BINS", "CLEANER_LITTER", "TOILETS_CLEANED",
          "BINS_EMPTIED", "LITTER_SWEPT"},
         Range(104, 117)},
        {"lifeguard", kLifeguardClass, "lifeguard_f",
         {"STAFF_NAME", "STAFF_JOB_TITLE", "RESCUE_ATTEMPTS_TODAY", "RESCUES_TODAY", "STAFF_BEACH_OPEN",
          "STAFF_BEACH_OPEN_STATUS_1"},
         Range(78, 87)},
        {"mechanic", kMechanicClass, "mechanic",
         {"STAFF_NAME", "STAFF_JOB_TITLE", "MECHANIC_REPAIR", "MECHANIC_VANDALS", "MECHANIC_WATER", "INSPECT_TODAY",
          "REPAIRS_TODAY", "VANDAL_REPAIRS_TODAY", "WATERED_TODAY"},
         Range(88, 94)},
        {"rep", kRepClass, "rep_f",
         {"STAFF_NAME", "STAFF_JOB_TITLE", "GUESTS_TODAY", "HAPPINESS_BOOST_TODAY", "REP_GUEST_TIME"}, Range(7, 11)},
        {"security", kSecurityGuardClass, "security",
         {"STAFF_NAME", "STAFF_JOB_TITLE", "GUARD_CAUTIONED_TODAY", "GUARD_DETAINED_TODAY", "GUARD_FINES_TODAY_$",
          "SECURITY_HARSHNESS", "GUARD_FINE_MINOR", "GUARD_FINE_MINOR_AMOUNT", "GUARD_FINE_SERIOUS",
          "GUARD_FINE_SERIOUS_AMOUNT"},
         Range(118, 130)},
        {"service", kServiceStaffClass, "barman", {}, Range(75, 75)},
    };
    std::string dump;
    for (const KindCase& kind : kinds) {
        Staff* member = world.Hire(kind.class_id, kind.key, 100.0f, 100.0f, 0.0f,
                                   kind.class_id == kLifeguardClass ? post.id : bar.id);
        ASSERT_NE(member, nullptr) << kind.label;
        member->wage = 12;
        // Just below one: a percentage cut towards zero shows 99, a rounded one would show 100.
        member->happiness = 0.999f;
        member->hired_on = 4;
        Think(*member, u"Sonnenschein ☀ über dem Strand", u"Ça va");
        if (auto* builder = dynamic_cast<Builder*>(member)) {
            builder->destination_object = bar.id;
        } else if (auto* cleaner = dynamic_cast<Cleaner*>(member)) {
            cleaner->clean_toilets = 1;
            cleaner->clean_litter = 1;
            cleaner->toilets_today = 4;
            cleaner->bins_today = 9;
            cleaner->litter_today = 31;
        } else if (auto* lifeguard = dynamic_cast<Lifeguard*>(member)) {
            lifeguard->saves = 2;
            lifeguard->drowned = 1;
        } else if (auto* mechanic = dynamic_cast<Mechanic*>(member)) {
            mechanic->jobs = kMechanicBreakdowns | kMechanicWatering;
            mechanic->inspections_today = 6;
            mechanic->repairs_today = 2;
            mechanic->vandals_today = 1;
            mechanic->watered_today = 13;
        } else if (auto* rep = dynamic_cast<Rep*>(member)) {
            rep->guests_talked_to_today = 17;
            rep->happiness_boost_today = 12.7f;
            rep->time_with_guests = 93.25f;
        } else if (auto* guard = dynamic_cast<SecurityGuard*>(member)) {
            guard->cautioned = 3;
            guard->jailed = 1;
            guard->fine_total_today = 250.9f;
            guard->tolerance = 0.6f;
            guard->minor_fine_amount = 25.0f;
            guard->serious_fine_amount = -150.5f;
        }
        for (const char* name : kind.names) {
            dump += std::string(kind.label) + ' ' + name + '=' + Utf8(*member, name) + '\n';
        }
        for (const char* name : kBaseNames) {
            dump += std::string(kind.label) + ' ' + name + '=' + Utf8(*member, name) + '\n';
        }
        // The states come after the names because SetState stays in force: the other variables are
        // read while the member is still in the state it was hired in.
        for (const std::uint32_t state : kind.states) {
            member->SetState(state);
            dump += std::string(kind.label) + " STAFF_ACTIVITY@" + std::to_string(state) + '=' +
                    Utf8(*member, "STAFF_ACTIVITY") + '\n';
        }
    }
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/staff_dialogs.txt";
    // In update mode the dump is written first and read back below, so the comparison passes
    // whatever the dump holds. The change then has to be judged from the difference in the golden
    // file.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

// --- Number forms ---

TEST(StaffDialogTest, MoneyPercentAndFixedFormsAgreeWithPrintf) {
    StaffWorld world;
    auto* rep = dynamic_cast<Rep*>(world.Hire(kRepClass, "rep"));
    auto* guard = dynamic_cast<SecurityGuard*>(world.Hire(kSecurityGuardClass, "security"));
    ASSERT_TRUE(rep != nullptr && guard != nullptr);
    std::ostringstream cases;
    std::vector<std::string> answers;
    // One printf(1) run per case: the format and its argument (an integer,
    // or the float's exact decimal value).
    const auto expect = [&](std::string shown, const char* format, const std::string& argument) {
        // Nothing is compared here. Case lines and answers are gathered side by side and handed
        // over together at the end of the test, so each call must add exactly one of both, or
        // later answers would meet the wrong cases.
        cases << format << ' ' << argument << '\n';
        answers.push_back(std::move(shown));
    };
    // Sixty decimals write the floats used here without rounding: 0.0000005f is a multiple of
    // 2^-44, so its digits end by the 44th decimal. The buffer holds the 67 characters of
    // 123456.789f, but would cut off the largest floats, which have 39 whole digits.
    const auto exact = [](float value) {
        char text[96];
        std::snprintf(text, sizeof text, "%.60f", static_cast<double>(value));
        return std::string(text);
    };
    for (const std::int32_t wage : {0, 5, 12, 99999, -3}) {
        rep->wage = wage;
        expect(Utf8(*rep, "STAFF_DAY_WAGES_$"), "$%d", std::to_string(wage * 10));
    }
    struct Percent {
        float happiness;
        std::int32_t shown;  // happiness x 100, truncated towards zero
    };
    // The expected integers are written by hand, so the script checks the form and this table
    // checks the cut: 0.505 makes 50.5 and shows 50; -0.0199 makes -1.99 and shows -1, where
    // rounding down would give -2.
    for (const Percent& p : {Percent{0.999f, 99}, Percent{0.0f, 0}, Percent{1.0f, 100}, Percent{0.505f, 50},
                             Percent{-0.0199f, -1}}) {
        rep->happiness = p.happiness;
        expect(Utf8(*rep, "STAFF_HAPPY_PERCENT"), "%d%%", std::to_string(p.shown));
    }
    // The small values test the sixth decimal. -2.5e-7f is printed as -0.000000, with its sign,
    // and 0.0000005f is stored a little below 5e-7, so it gives 0.000000 and not 0.000001. An
    // argument shortened to a few digits would lose that difference.
    for (const float time : {0.0f, 93.25f, 1.0f / 3.0f, 123456.789f, -2.5e-7f, 0.0000005f}) {
        rep->time_with_guests = time;
        expect(Utf8(*rep, "REP_GUEST_TIME"), "%f", exact(time));
    }
    for (const float tolerance : {0.3f, 0.6f, -0.5f}) {
        guard->tolerance = tolerance;
        expect(Utf8(*guard, "SECURITY_HARSHNESS"), "%f", exact(tolerance));
    }
    guard->fine_total_today = 250.9f;
    expect(Utf8(*guard, "GUARD_FINES_TODAY_$"), "$%d", "250");
    guard->minor_fine_amount = -19.99f;
    expect(Utf8(*guard, "GUARD_FINE_MINOR"), "$%d", "-19");
    // Converting a float that the integer type cannot hold is undefined in C++, so the test pins
    // down the answer for such an amount: $0.
    guard->serious_fine_amount = 3.0e20f;  // beyond the 64-bit range
    expect(Utf8(*guard, "GUARD_FINE_SERIOUS"), "$%d", "0");
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_PRINTF_FORMS_SCRIPT}, cases.str(), answers, "printf form");
}

// --- Activity texts and untouched buffers ---

TEST(StaffDialogTest, ActivityTextsByKindAndState) {
    StaffWorld world;
    Staff* cleaner = world.Hire(kCleanerClass, "cleaner");
    Staff* rep = world.Hire(kRepClass, "rep");
    Staff* builder = world.Hire(kBuilderClass, "builder");
    Staff* barman = world.Hire(kServiceStaffClass, "barman");
    ASSERT_TRUE(cleaner && rep && builder && barman);
    // The expected text carries the key, so a wrong choice can be read from the failure. Three
    // outcomes occur: the text of a key, "Not done yet", as for a builder in state 2, and the
    // empty text, as for a rep in state 10.
    struct Case {
        Staff* member;
        std::uint32_t state;
        std::u16string text;
    };
    const Case cases[] = {
        {cleaner, 110, u"Text of CLEANER_CLEANING_LITTER"},
        {cleaner, 131, u"Text of BEING_DIRECTED"},
        {cleaner, 77, u"Text of REQUIRES_ATTENTION"},
        {cleaner, 76, u"Text of SACKED"},
        {cleaner, 118, u"Not done yet"},  // a guard's state
        {rep, 10, u""},
        {rep, 9, u"Text of REPRESENTATIVE_TALKING"},
        {builder, 2, u"Not done yet"},
        {builder, 0, u""},
        {builder, 103, u"Text of BUILDER_IDLE"},
        {barman, 1, u"Text of STARTING_WORK"},
        {barman, 75, u"Not done yet"},
    };
    for (const Case& c : cases) {
        c.member->SetState(c.state);
        EXPECT_EQ(Text(*c.member, "STAFF_ACTIVITY", u'#'), c.text) << c.member->type << ' ' << c.state;
    }

    // A name that writes nothing: the builder and the staff base leave the
    // caller's text, the other kinds empty it first.
    cleaner->home = -5;
    builder->home = -5;
    barman->home = -5;
    EXPECT_EQ(Text(*cleaner, "STAFF_HOME", u'#'), u"");
    // The buffer holds kVariableTextCapacity + 8 units and the last is the end mark, so a length
    // of kVariableTextCapacity + 7 means that not one unit was set to zero. The cleaner, with the
    // same home of -5, must give "" instead.
    EXPECT_EQ(Text(*builder, "STAFF_HOME", u'#').size(), kVariableTextCapacity + 7);
    EXPECT_EQ(Text(*builder, "BUILDER_CURRENT_BUILD", u'#').size(), kVariableTextCapacity + 7);
    EXPECT_EQ(Text(*barman, "STAFF_HOME", u'#').size(), kVariableTextCapacity + 7);
}

TEST(StaffDialogTest, PackTemplatesGoThroughTheCheckedFormatter) {
    StaffWorld world;
    Staff* cleaner = world.Hire(kCleanerClass, "cleaner");
    ASSERT_NE(cleaner, nullptr);
    cleaner->hired_on = 7;
    // Each row gives two templates and what they must become with one integer each, 7 and 400:
    // "%05d" pads 400 to 00400, and "%x" writes it as 190, since 1 x 256 + 9 x 16 = 400. "%s%n"
    // must not reach a printf-like call with an integer, because both conversions would use it as
    // an address.
    struct Case {
        std::u16string day;
        std::u16string dismiss;
        std::u16string day_shown;
        std::u16string dismiss_shown;
    };
    // The cleaner's recommended wage is 40: a severance of 400.
    const Case cases[] = {
        {u"Day %d", u"Pay $%05d?", u"Day 7", u"Pay $00400?"},
        {u"Day %d of %d", u"%s%n", u"Day %d of %d", u"%s%n"},  // not matching one integer: shown as they stand
        {u"No day", u"%x!", u"No day", u"190!"},
    };
    for (const Case& c : cases) {
        // Each row brings its own table. Variables and keys differ in name: STAFF_HIRED_ON takes
        // its template from STAFF_DAY_TEXT, and STAFF_DISMISS_CONFIRM takes it from
        // STAFFB_DISMISS_CONFIRM, with a B.
        const content::TextTableHolder texts =
            content::TextTable::Assemble("en", {{"STAFF_DAY_TEXT", c.day}, {"STAFFB_DISMISS_CONFIRM", c.dismiss}});
        EXPECT_EQ(Text(*cleaner, "STAFF_HIRED_ON"), c.day_shown);
        EXPECT_EQ(Text(*cleaner, "STAFF_DISMISS_CONFIRM"), c.dismiss_shown);
    }
}

TEST(StaffDialogTest, TheBuilderAsksItsDestinationForItsName) {
    StaffWorld world;
    auto* builder = dynamic_cast<Builder*>(world.Hire(kBuilderClass, "builder"));
    ASSERT_NE(builder, nullptr);
    NamedBuilding& site = MakeNamedBuilding(world, "bar");
    builder->destination_object = site.id;
    EXPECT_EQ(Text(*builder, "BUILDER_CURRENT_BUILD"), u"Sandcastle Café");
    // Checked before the builder gets another destination. ElementsAre wants exactly this list, so
    // asking twice, or for a second name, fails as well.
    EXPECT_THAT(site.asked, ::testing::ElementsAre("BUILDING_NAME"));
    // A plain building answers the text of its name key.
    building::Building& plain = world.MakeBuilding("bar");
    builder->destination_object = plain.id;
    EXPECT_EQ(Text(*builder, "BUILDER_CURRENT_BUILD", u'#'), u"Beach Bar");
}

TEST(StaffDialogTest, KindsHandOnWithoutTheBaseCounter) {
    StaffWorld world;
    Staff* cleaner = world.Hire(kCleanerClass, "cleaner");
    Staff* barman = world.Hire(kServiceStaffClass, "barman");
    ASSERT_TRUE(cleaner && barman);
    foundation::Counter* base = foundation::FindCounter("objects.staff-text.base");
    foundation::Counter* kind = foundation::FindCounter("objects.staff-text.cleaner");
    foundation::Counter* base_set = foundation::FindCounter("objects.staff-set-variable");
    ASSERT_TRUE(base && kind && base_set);
    // Calls made before this point, hiring included, may already have raised the counters, so the
    // checks use the difference from these values.
    const std::uint64_t base_before = base->calls.load();
    const std::uint64_t kind_before = kind->calls.load();
    const std::uint64_t set_before = base_set->calls.load();
    // The text is dropped; the call is made for its counts. A cleaner asked for STAFF_WAGES, a
    // name of the base, must raise the cleaner's counter by one and leave the base's alone, and
    // setting it must leave the base's set counter alone too.
    Text(*cleaner, "STAFF_WAGES");
    Set(*cleaner, "STAFF_WAGES", 20);
    EXPECT_EQ(kind->calls.load(), kind_before + 1);
    EXPECT_EQ(base->calls.load(), base_before);
    EXPECT_EQ(base_set->calls.load(), set_before);
    Text(*barman, "STAFF_WAGES");
    Set(*barman, "STAFF_WAGES", 20);
    EXPECT_EQ(base->calls.load(), base_before + 1);
    EXPECT_EQ(base_set->calls.load(), set_before + 1);
}

// --- Settings ---

TEST(StaffDialogTest, TheWageSettingThinksAndRecomputesTheTarget) {
    StaffWorld world;
    Staff* cleaner = world.Hire(kCleanerClass, "cleaner");
    ASSERT_NE(cleaner, nullptr);
    foundation::Counter* pushes = foundation::FindCounter("objects.staff-push-thought");
    foundation::Counter* recalculations = foundation::FindCounter("objects.staff-recalculate-happiness-target");
    ASSERT_TRUE(pushes && recalculations);
    struct Case {
        const char* name;
        std::int32_t before;
        std::int32_t value;
        std::int32_t stored;
        const char16_t* thought;
    };
    // A thought is pushed on each setting, even when the wage stays the same: a larger wage is a
    // rise and anything else a cut, so 10 after 10 counts as a pay cut.
    const Case cases[] = {
        {"STAFF_WAGES", 10, 3, 5, u"Text of FEEDBACK_STAFFTHOUGHT_PAYCUT"},
        {"STAFF_WAGES", 10, 40, 40, u"Text of FEEDBACK_STAFFTHOUGHT_PAYRISE"},
        {"STAFF_WAGES", 10, 10, 10, u"Text of FEEDBACK_STAFFTHOUGHT_PAYCUT"},
        {"STAFF_WAGES_SLIDER", 30, 4, 5, u"Text of FEEDBACK_STAFFTHOUGHT_PAYCUT"},
        // Unsigned: -1 is the largest wage, a rise, and not raised to 5.
        {"STAFF_WAGES", 10, -1, -1, u"Text of FEEDBACK_STAFFTHOUGHT_PAYRISE"},
        {"STAFF_WAGES", -1, 7, 7, u"Text of FEEDBACK_STAFFTHOUGHT_PAYCUT"},
    };
    for (const Case& c : cases) {
        // The setting changes fields that the checks read. Without this reset a row would begin
        // with the thought of the row before and with happiness_changing already at 1.
        cleaner->wage = c.before;
        cleaner->salary_expectation = 40.0f;
        cleaner->hours_in_row = 0;
        cleaner->happiness = 0.5f;
        cleaner->happiness_changing = 0;
        cleaner->thoughts = {};
        cleaner->feedback_messages = 0;
        const std::uint64_t pushed = pushes->calls.load();
        const std::uint64_t recalculated = recalculations->calls.load();
        Set(*cleaner, c.name, c.value);
        EXPECT_EQ(cleaner->wage, c.stored) << c.name << ' ' << c.before << ' ' << c.value;
        EXPECT_EQ(std::u16string(cleaner->thoughts[0].data()), c.thought) << c.value;
        // The target is wage / expectation x 0.75, at most 1: a wage of 5 gives 5 / 40 x 0.75 =
        // 0.09375, and its rate below is (0.09375 - 0.5) x 0.5 = -0.203125. The cast matters for
        // -1: as an unsigned wage it is capped to 1, while a signed one would make the target
        // negative.
        const double target = std::min(1.0, static_cast<std::uint32_t>(c.stored) / 40.0 * 0.75);
        EXPECT_FLOAT_EQ(cleaner->target_happiness, static_cast<float>(target)) << c.value;
        EXPECT_FLOAT_EQ(cleaner->happiness_rate, static_cast<float>((target - 0.5) * 0.5)) << c.value;
        EXPECT_EQ(cleaner->happiness_changing, 1);
        // The thought was pushed and the target worked out, as seen above, yet neither counter may
        // move: the setting must not pass through the counted forms of these two steps.
        EXPECT_EQ(pushes->calls.load(), pushed);
        EXPECT_EQ(recalculations->calls.load(), recalculated);
    }
}

TEST(StaffDialogTest, TheKindsSettings) {
    StaffWorld world;
    auto* guard = dynamic_cast<SecurityGuard*>(world.Hire(kSecurityGuardClass, "security"));
    auto* mechanic = dynamic_cast<Mechanic*>(world.Hire(kMechanicClass, "mechanic"));
    auto* cleaner = dynamic_cast<Cleaner*>(world.Hire(kCleanerClass, "cleaner"));
    auto* rep = dynamic_cast<Rep*>(world.Hire(kRepClass, "rep"));
    ASSERT_TRUE(guard && mechanic && cleaner && rep);

    struct Harshness {
        std::uint32_t bits;
        std::uint32_t stored;
        std::int32_t level;
    };
    // The numbers at the side are the tolerance times 5. Level 2 is reached from both signs, with
    // 0.6 and -0.5, while 1e30 and the not-a-numbers give 0. The quiet bit is 0x00400000:
    // 0x7F800001 becomes 0x7FC00001, and 0xFFC00000 has it already and stays.
    const Harshness harshness[] = {
        {std::bit_cast<std::uint32_t>(0.3f), std::bit_cast<std::uint32_t>(0.3f), 0},   // 1.5
        {std::bit_cast<std::uint32_t>(0.5f), std::bit_cast<std::uint32_t>(0.5f), 1},   // 2.5
        {std::bit_cast<std::uint32_t>(0.6f), std::bit_cast<std::uint32_t>(0.6f), 2},   // 3
        {std::bit_cast<std::uint32_t>(-0.5f), std::bit_cast<std::uint32_t>(-0.5f), 2},  // -2.5
        {std::bit_cast<std::uint32_t>(0.0f), 0u, 0},
        {std::bit_cast<std::uint32_t>(1e30f), std::bit_cast<std::uint32_t>(1e30f), 0},  // beyond 64 bits
        {0x7F800001u, 0x7FC00001u, 0},  // a signalling not-a-number gets its quiet bit
        {0xFFC00000u, 0xFFC00000u, 0},
    };
    for (const Harshness& h : harshness) {
        // 7 is no level in the table, so a setting that leaves the old level in place fails even
        // where 0 is expected.
        guard->tolerance_level = 7;
        Set(*guard, "SECURITY_HARSHNESS", static_cast<std::int32_t>(h.bits));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(guard->tolerance), h.stored) << std::hex << h.bits;
        EXPECT_EQ(guard->tolerance_level, h.level) << std::hex << h.bits;
    }

    // Job bits follow bit 0 of the value.
    mechanic->jobs = 0;
    // 1 and 3 have bit 0 set and switch their jobs on; 2 is binary 10, so watering stays off
    // although the value is not zero.
    Set(*mechanic, "MECHANIC_REPAIR", 1);
    Set(*mechanic, "MECHANIC_VANDALS", 3);
    Set(*mechanic, "MECHANIC_WATER", 2);
    EXPECT_EQ(mechanic->jobs, kMechanicBreakdowns | kMechanicVandalism);
    Set(*mechanic, "MECHANIC_WATER", -1);
    Set(*mechanic, "MECHANIC_REPAIR", 0);
    EXPECT_EQ(mechanic->jobs, kMechanicVandalism | kMechanicWatering);
    EXPECT_EQ(Text(*mechanic, "MECHANIC_REPAIR"), u"0");
    EXPECT_EQ(Text(*mechanic, "MECHANIC_WATER"), u"1");

    // The cleaner's choices take the low byte.
    Set(*cleaner, "CLEANER_BINS", 0x101);
    Set(*cleaner, "CLEANER_TOILETS", 0x100);
    Set(*cleaner, "CLEANER_LITTER", 0xFF);
    EXPECT_EQ(cleaner->clean_bins, 1);
    EXPECT_EQ(cleaner->clean_toilets, 0);
    EXPECT_EQ(cleaner->clean_litter, 255);
    EXPECT_EQ(Text(*cleaner, "CLEANER_LITTER"), u"255");

    // The rep's time keeps the raw bits, a signalling not-a-number included.
    for (const std::uint32_t bits : {0x40490FDBu, 0x7F800001u, 0x80000000u}) {
        // Unlike the guard's harshness, where 0x7F800001 gains a quiet bit, the pattern must
        // survive unchanged. Bits are compared because 0x80000000 is minus zero, which equals zero
        // as a float.
        Set(*rep, "REP_GUEST_TIME", static_cast<std::int32_t>(bits));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(rep->time_with_guests), bits);
    }
    rep->time_with_guests = 0.5f;
    EXPECT_EQ(Text(*rep, "REP_GUEST_TIME"), u"0.500000");
}

TEST(StaffDialogTest, TheLifeguardOpensAndClosesTheSeaOfItsPost) {
    StaffWorld world;
    building::Building& post = world.MakeBuilding("lifeguard_post");
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard", 0.0f, 0.0f, 0.0f, post.id));
    ASSERT_NE(lifeguard, nullptr);
    object::Grid* grid = game::GameContext::Get().grid;
    ASSERT_NE(grid, nullptr);
    grid->AddBeachArea(object::GridArea{});
    grid->AddSeaArea(object::GridArea{});
    // The post has one influence_area index for its beach and its sea, so the two areas added here
    // must stand at the same place in their lists. With equal lengths the last index, size - 1,
    // names them both.
    ASSERT_EQ(grid->beach_areas().size(), grid->sea_areas().size());
    post.influence_area = static_cast<std::int32_t>(grid->beach_areas().size()) - 1;
    Set(*lifeguard, "STAFF_BEACH_OPEN", 0);  // beach open, sea closed
    EXPECT_TRUE(post.IsAreaAccess(1));
    EXPECT_EQ(Text(*lifeguard, "STAFF_BEACH_OPEN"), u"0");
    Set(*lifeguard, "STAFF_BEACH_OPEN", 9);  // both open
    EXPECT_TRUE(post.IsAreaAccess(0));
    EXPECT_EQ(Text(*lifeguard, "STAFF_BEACH_OPEN"), u"1");
    EXPECT_EQ(Text(*lifeguard, "STAFF_BEACH_OPEN_STATUS_ANY"), u"1");
    // Without a home nothing is shown or changed.
    lifeguard->home = -5;
    Set(*lifeguard, "STAFF_BEACH_OPEN", 0);
    EXPECT_TRUE(post.IsAreaAccess(0));
    EXPECT_EQ(Text(*lifeguard, "STAFF_BEACH_OPEN", u'#'), u"");
}

// --- Unknown names ---

TEST(StaffDialogDeathTest, UnknownNamesEndTheProgram) {
    // In this style GoogleTest starts the test program anew for each death check and runs this
    // test up to the statement. The lines before the loop therefore run again in each child and
    // must build the same world there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StaffWorld world;
    // EXPECT_EXIT matches its pattern against the child's standard error, so the message is found
    // only if the log goes there.
    test::LogToStandardError();
    Staff* guard = world.Hire(kSecurityGuardClass, "security");
    Staff* barman = world.Hire(kServiceStaffClass, "barman");
    ASSERT_TRUE(guard && barman);
    for (Staff* member : {guard, barman}) {
        // STAFF_WAGE is the start of the valid STAFF_WAGES, so comparing just the beginnings would
        // accept it; it must be refused.
        EXPECT_EXIT(Text(*member, "STAFF_WAGE"), ::testing::ExitedWithCode(5),
                    test::LiteralPattern("A script read unrecognized staff variable \"STAFF_WAGE\""));
        EXPECT_EXIT(Set(*member, "CLEANER_BINS", 1), ::testing::ExitedWithCode(5),
                    test::LiteralPattern("A script set unrecognized staff variable \"CLEANER_BINS\""));
    }
}

}  // namespace
}  // namespace tdm::staff

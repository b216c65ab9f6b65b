// The checks of the per-tick desire and opinion updates, the weather's
// desire modifiers, the price score, the end of a visit and the spot
// opinions, and the weather activation report.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/GuestServices.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "object/SpriteInstance.h"
#include "weather/Weather.h"

namespace tdm::test::model {

namespace {

using guest::kDesireCount;
using guest::kOpinionCount;

// The desires that grow, by growth-rate index.
constexpr std::array<std::size_t, 12> kGrowingDesires = {1, 2, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16};
// The data value that the message of spot kinds 6 and 7 has to carry; CheckDoSpotOpinion compares
// the captured message with it.
constexpr std::int32_t kSpotSearchDesire = 12;

// Uses the stream's default format, six significant digits, where std::to_string would print six
// fixed decimals: an error of 0.0000025 reads 2.5e-06 here instead of being rounded to 0.000003 or
// so.
std::string StreamNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The records a purchase or a spot changes.
struct OpinionRecords {
    std::array<float, kOpinionCount> opinion{};
    bool best_flag = false;
    bool worst_flag = false;
    std::int32_t best = 0;
    std::int32_t worst = 0;
    std::int32_t best_type = 0;
    std::int32_t worst_type = 0;
    float best_score = 0.0f;
    float worst_score = 0.0f;
};

// Fills the aggregate by position, so the order here must follow the order of the members of
// OpinionRecords. Best and worst ids, and likewise the types and scores, share a type: swapping
// two of them would still compile and mix up the records.
OpinionRecords RecordsOf(const guest::Guest& guest) {
    return {guest.opinion,   guest.best_spot_opinion, guest.worst_spot_opinion, guest.best,       guest.worst,
            guest.best_type, guest.worst_type,        guest.best_score,         guest.worst_score};
}

// The seven opinions and the two scores nearly, flags, ids and types exactly.
bool SameOpinionRecords(const OpinionRecords& a, const OpinionRecords& b) {
    for (std::size_t i = 0; i < kOpinionCount; ++i) {
        if (!NearlyEqual(a.opinion[i], b.opinion[i])) {
            return false;
        }
    }
    return a.best_flag == b.best_flag && a.worst_flag == b.worst_flag && a.best == b.best &&
           a.worst == b.worst && a.best_type == b.best_type && a.worst_type == b.worst_type &&
           NearlyEqual(a.best_score, b.best_score) && NearlyEqual(a.worst_score, b.worst_score);
}

// The result may be null, and CheckWeatherModifiers then expects no change of the desires.
const float* CurrentWeatherModifiers() {
    return guest::GetGuestWorld().WeatherModifiers();
}

}  // namespace

// One instance for the whole run, created at the first call and handed out by reference, so the
// counts add up over all guests and ticks until a caller assigns a fresh value.
DesireModelStats& DesireStats() {
    static DesireModelStats stats;
    return stats;
}
WeatherModifierStats& WeatherStats() {
    static WeatherModifierStats stats;
    return stats;
}
OpinionModelStats& OpinionStats() {
    static OpinionModelStats stats;
    return stats;
}
SpotOpinionEvents& SpotEvents() {
    static SpotOpinionEvents events{};
    return events;
}

// Copies the hook table once, at the first call; later changes of guest::Hooks() do not show here.
// That first call has to come before a check is put into the table, otherwise the check would find
// itself as the live routine and call itself without end.
guest::GuestHooks& LiveRoutines() {
    static guest::GuestHooks live = guest::Hooks();
    return live;
}

// Works out the expected desires, drunkenness and illness from the guest's state before the tick,
// runs the live routine on the guest and compares the two. With the checks disabled it only passes
// the call on.
void CheckUpdateDesires(guest::Guest& guest) {
    const guest::GuestStep live = LiveRoutines().update_desires;
    if (!ModelChecksEnabled()) {
        if (live != nullptr) {
            live(guest);
        }
        return;
    }
    const double dt = guest::GetGuestWorld().DeltaTime();
    const content::GuestDefinition& type = guest.Type();
    // The expectation starts from a copy, because the live routine overwrites the desires it is
    // computed from.
    std::array<float, kDesireCount> want = guest.desires;
    const auto decay = [dt](float& value, float rate) {
        // The subtraction runs in double and is rounded to float only when stored. The floor is
        // zero: 0.02 with dt 0.1 and rate 0.5 would give -0.03 and becomes 0.
        value = static_cast<float>(std::max(0.0, value - dt * rate));
    };
    decay(want[guest::kFlirt], type.flirt_decay);
    decay(want[guest::kFight], type.fight_decay);
    decay(want[guest::kVandal], type.vandalise_decay);
    // The growth rates lie densely in guest.person while the desires they feed do not: rate 2
    // drives desire 5 and rate 3 desire 6. The order of kGrowingDesires is therefore part of the
    // rule.
    for (std::size_t rate = 0; rate < kGrowingDesires.size(); ++rate) {
        float& desire = want[kGrowingDesires[rate]];
        desire = static_cast<float>(desire + dt * guest.person[rate]);
    }
    // The cap covers the whole array, so a desire that neither grows nor decays is also expected
    // to be cut to 1.
    for (float& desire : want) {
        desire = std::min(desire, 1.0f);
    }
    const float want_drunk = static_cast<float>(std::max(0.0, guest.drunk - dt * type.drunk_decay));
    bool want_ill = guest.ill;
    float want_food_ill = guest.food_ill;
    // A guest who is already ill keeps both values. A healthy one falls ill above 0.99, and the
    // level then jumps to 1 in place of decaying: 0.995 becomes 1 with the flag set, while 0.9
    // only loses dt times the decay rate.
    if (!guest.ill) {
        if (guest.food_ill > 0.99f) {
            want_ill = true;
            want_food_ill = 1.0f;
        } else {
            want_food_ill = static_cast<float>(std::max(0.0, guest.food_ill - dt * type.ill_decay));
        }
    }
    if (live != nullptr) {
        live(guest);
    }
    DesireModelStats& stats = DesireStats();
    ++stats.calls;
    double error = 0.0;
    // Differences that NearlyEqual accepts leave the error at exactly zero, which is why the test
    // below can ask for an error above 0 without a tolerance of its own.
    const auto compare = [&error](double actual, double expected) {
        if (!NearlyEqual(actual, expected)) {
            error = std::max(error, std::fabs(actual - expected));
        }
    };
    for (std::size_t i = 0; i < kDesireCount; ++i) {
        compare(guest.desires[i], want[i]);
        // Counts desires and not guests: one call adds 3 when three expected desires stand at the
        // cap.
        stats.at_cap += want[i] >= 1.0f ? 1 : 0;
    }
    compare(guest.drunk, want_drunk);
    compare(guest.food_ill, want_food_ill);
    const bool flag_ok = guest.ill == want_ill;
    // However many values differ, a call counts as one mismatch. The illness flag has no size of
    // error, so it is tested on its own and printed separately.
    if (error > 0.0 || !flag_ok) {
        ++stats.mismatches;
        stats.max_error = std::max(stats.max_error, static_cast<float>(error));
        // Only the first failure is kept as text; later ones show in the count and the largest
        // error.
        if (stats.first_mismatch.empty()) {
            stats.first_mismatch = "first bad: guest=" + std::to_string(guest.id) +
                                   " dt=" + StreamNumber(dt) + " error=" + StreamNumber(error) +
                                   " flagOk=" + (flag_ok ? "1" : "0");
        }
    }
}

// Predicts beauty and cleanliness before the live routine runs, but tests happiness afterwards
// against the opinions the routine left behind, so that part holds whatever the drift did.
void CheckUpdateOpinions(guest::Guest& guest) {
    const guest::GuestStep live = LiveRoutines().update_opinions;
    if (!ModelChecksEnabled()) {
        if (live != nullptr) {
            live(guest);
        }
        return;
    }
    const std::uint32_t state = guest.state;
    // In these four states the live routine still runs, but the call is counted as skipped and
    // nothing is compared.
    const bool applies = state != 37 && state != 38 && state != 40 && state != 41;
    // Has to be read before the live call, which may change the opinions. With variety below this
    // limit the two drifts are left uncompared, while happiness is still checked.
    const bool compared = applies && guest.opinion[guest::kVariety] >= 0.000001f;
    const guest::GuestWorld& world = guest::GetGuestWorld();
    const double scenic = world.ScenicValue();
    const double litter = world.Litter();
    // Tolerances and effects are stored in pairs, low bound first: opinion 3 has its low value at
    // index 6 and its high value at index 7.
    const auto t = [&guest](std::int32_t opinion, bool high) {
        return static_cast<double>(guest.tolerance[static_cast<std::size_t>(2 * opinion + (high ? 1 : 0))]);
    };
    const auto e = [&guest](std::int32_t opinion, bool high) {
        return guest.OpinionEffect(2 * opinion + (high ? 1 : 0));
    };
    // The opinions are stored as floats: so is the expectation.
    const float want_beauty = static_cast<float>(
        DriftValue(guest.opinion[guest::kBeauty], scenic, t(guest::kBeauty, false), t(guest::kBeauty, true),
                   e(guest::kBeauty, false), e(guest::kBeauty, true)));
    const float want_clean = static_cast<float>(DriftValueInverse(
        guest.opinion[guest::kCleanliness], litter, t(guest::kCleanliness, false),
        t(guest::kCleanliness, true), e(guest::kCleanliness, false), e(guest::kCleanliness, true)));
    if (live != nullptr) {
        live(guest);
    }
    OpinionModelStats& stats = OpinionStats();
    ++stats.calls;
    if (!applies) {
        ++stats.skipped;
        return;
    }
    double sum = 0.0;
    for (const float value : guest.opinion) {
        sum += value;
    }
    // The factor is one seventh, so happiness has to be the mean of the seven opinions: seven
    // times 0.5 sums to 3.5 and gives 0.5. The largest error recorded in these stats is that of
    // happiness alone.
    const double error = std::fabs(guest.happiness - sum * 0.14285715);
    stats.max_error = std::max(stats.max_error, static_cast<float>(error));
    stats.happiness_bad += error > 0.00001 ? 1 : 0;
    if (compared) {
        ++stats.beauty_checked;
        ++stats.cleanliness_checked;
        stats.beauty_bad += std::fabs(guest.opinion[guest::kBeauty] - want_beauty) > 0.00001 ? 1 : 0;
        stats.cleanliness_bad += std::fabs(guest.opinion[guest::kCleanliness] - want_clean) > 0.00001 ? 1 : 0;
    }
}

// Compares on each call, without asking ModelChecksEnabled, and feeds the counts that
// ReportWeatherActivation prints.
void CheckWeatherModifiers(guest::Guest& guest, const float* modifiers) {
    const guest::WeatherModifiersOperation live = LiveRoutines().apply_weather_modifiers;
    const std::array<float, kDesireCount> kept = guest.desires;
    if (live != nullptr) {
        live(guest, modifiers);
    }
    WeatherModifierStats& stats = WeatherStats();
    ++stats.calls;
    // The live routine gets the pointer as it came, null included; the expectation replaces null
    // by the world's current modifiers, and without those expects an addition of 0.
    const float* current = modifiers != nullptr ? modifiers : CurrentWeatherModifiers();
    bool mismatch = false;
    for (std::size_t i = 0; i < kDesireCount; ++i) {
        const double add = current != nullptr ? current[i] : 0.0;
        // The expected result is the plain sum with no cap: a desire of 0.9 with a modifier of 0.2
        // has to come out as 1.1.
        mismatch = mismatch || !NearlyEqual(guest.desires[i], kept[i] + add);
        stats.max_delta[i] = std::max(stats.max_delta[i], guest.desires[i] - kept[i]);
    }
    stats.mismatches += mismatch ? 1 : 0;
}

// Expects a bargain to set the price score and raise the price opinion, and any other price to
// leave both alone. The result of the live routine is returned unchanged, or false when there is
// none.
bool CheckUpdatePriceScore(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().update_price_score;
    const auto run = [live, &guest] { return live != nullptr && live(guest); };
    if (!ModelChecksEnabled()) {
        return run();
    }
    HelperStats& stats = Stats().price_score;
    building::Building* building = DestinationBuilding(guest);
    // Without a destination building there is no price to predict from, so the routine runs
    // unchecked.
    if (building == nullptr) {
        ++stats.skipped;
        return run();
    }
    const double price = building->GetSlotPrice(guest.desired_commodity_slot);
    const double reference = building->GetSlotReferencePrice(guest.desired_commodity_slot);
    // A reference of zero or less cannot divide the price; the ratio is then the price plus 1, so
    // a free item counts as 1 and a price of 4 as 5.
    const double ratio = reference > 0.0 ? price / reference : price + 1.0;
    const float low = guest.tolerance[2 * guest::kPrice];
    // The old opinion and score are taken before the run, since both may be overwritten by it.
    const float old_opinion = guest.opinion[guest::kPrice];
    const float old_score = guest.price_score;
    const bool result = run();
    ++stats.calls;
    // Only a ratio strictly below the low tolerance is cheap. A price of 6 against a reference of
    // 10 gives 0.6: with a tolerance of 0.8 it is cheap, and a rise of 0.25 takes an opinion of
    // 0.9 to the cap of 1.
    const bool cheap = ratio < low;
    ++stats.branches[cheap ? 1 : 0];
    const double rise = guest.Type().opinion_effects[guest::kPrice].low;
    RecordHelperCheck(stats, "price score", NearlyEqual(guest.price_score, cheap ? rise : old_score), &guest);
    RecordHelperCheck(
        stats, "price opinion",
        NearlyEqual(guest.opinion[guest::kPrice], cheap ? std::min(1.0, old_opinion + rise) : old_opinion),
        &guest);
    return result;
}

// Predicts how a finished visit enters the opinions and the best and worst records, then checks
// that the routine has cleared the components, so that the next visit starts from zero.
bool CheckUpdatePurchaseOpinion(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().update_purchase_opinion;
    const auto run = [live, &guest] { return live != nullptr && live(guest); };
    if (!ModelChecksEnabled()) {
        return run();
    }
    HelperStats& stats = Stats().purchase_opinion;
    OpinionRecords want = RecordsOf(guest);
    int branch = 1;
    // A missed purchase is judged by the current score and leaves the opinions alone; otherwise
    // the sum of the four components replaces this value.
    float visit = guest.current_score;
    if (guest.missed_purchase) {
        branch = 0;
    } else {
        // Only the upper end is limited here: a negative queue or safety score lowers the opinion,
        // and the expectation has no floor at 0.
        want.opinion[guest::kCrowding] = std::min(1.0f, guest.opinion[guest::kCrowding] + guest.queue_score);
        want.opinion[guest::kSafety] = std::min(1.0f, guest.opinion[guest::kSafety] + guest.safety_score);
        // Scored as the routine stores it (single precision, this order), so
        // a sum that rounds onto the best or worst score is no new record.
        visit = guest.clean_score + guest.queue_score + guest.price_score + guest.safety_score;
        branch = guest.clean_score < 0.0f ? 2 : 1;
    }
    // A visit made as an activity leaves the records alone, though its opinions have already been
    // counted above.
    if (!guest.activity) {
        // Both comparisons are strict, so a tie keeps the older record, and one visit sets at most
        // one of the two. Scores of 0.3, 0.2, 0.1 and 0.2 make 0.8 and replace a best of 0.5.
        if (visit > guest.best_score) {
            want.best_score = visit;
            // A cleared flag goes with the id and type of the visited object; for a spot event the
            // flag is set and the same id field holds the event's kind.
            want.best_flag = false;
            want.best = guest.current;
            want.best_type = guest.current_type;
        } else if (visit < guest.worst_score) {
            want.worst_score = visit;
            want.worst_flag = false;
            want.worst = guest.current;
            want.worst_type = guest.current_type;
        }
    }
    const bool result = run();
    ++stats.calls;
    ++stats.branches[static_cast<std::size_t>(branch)];
    RecordHelperCheck(stats, "records/opinions", SameOpinionRecords(RecordsOf(guest), want), &guest);
    // The components are compared with exactly zero, because they have to be reset and not merely
    // become small.
    RecordHelperCheck(stats, "flag and components cleared",
                      !guest.missed_purchase && guest.price_score == 0.0f && guest.queue_score == 0.0f &&
                          guest.safety_score == 0.0f && guest.clean_score == 0.0f,
                      &guest);
    RecordHelperCheck(stats, "score reset", guest.current_score == 0.0f, &guest);
    return result;
}

// Rebuilds the effect of one spot event from the records taken before the run and compares
// opinions, records, mood icon and, for two kinds, the posted message.
bool CheckDoSpotOpinion(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().do_spot_opinion;
    const auto run = [live, &guest] { return live != nullptr && live(guest); };
    if (!ModelChecksEnabled()) {
        return run();
    }
    HelperStats& stats = Stats().spot_opinion;
    if (guest.current_message == nullptr) {
        ++stats.skipped;
        return run();
    }
    const std::int32_t kind = guest.current_message->data;
    const content::GuestDefinition& type = guest.Type();
    // Kind 5 is ignored for a type whose gender is not 0, and the four states ignore the kinds
    // below 8: in state 22 a kind 4 changes nothing, but a kind 8 still counts.
    const bool ignored =
        (kind == 5 && type.gender != 0) ||
        ((guest.state == 22 || guest.state == 23 || guest.state == 54 || guest.state == 55) && kind < 8);
    const OpinionRecords before = RecordsOf(guest);
    ResetCapture(&guest);
    // Cleared before the run so that a message seen in an earlier one cannot satisfy the message
    // check at the end.
    Capture().state_change_seen = false;
    const bool result = run();
    Capture().current_guest = nullptr;
    ++stats.calls;
    SpotOpinionEvents& events = SpotEvents();
    const OpinionRecords after = RecordsOf(guest);
    if (ignored || kind < 0 || kind > 10) {
        // The last slot is shared by ignored events and kinds outside 0 to 10. An ignored event
        // ends here after the comparison; a kind such as 11 goes on to the switch, matches no case
        // and has to leave the records as they were.
        ++events[11];
        if (ignored) {
            RecordHelperCheck(stats, "ignored event", SameOpinionRecords(after, before), &guest);
            return result;
        }
    } else {
        ++events[static_cast<std::size_t>(kind)];
    }
    OpinionRecords want = before;
    const auto& fx = type.opinion_effects;
    const float w = before.worst_score;
    // Every worst spot stores the score it was compared by: the vomit's
    // fall of cleanliness as a fall, the drownings' and sharks' as twice the
    // safety fall (not a rise of cleanliness or the crowding fall).
    const auto worst = [&want, w](std::int32_t k, float compare, float stored) {
        // A new worst has to lie strictly below the old one: with -0.2 recorded, -0.3 replaces it
        // and another -0.2 does not. The worst type is left untouched, as a spot has none to give.
        if (w > compare) {
            want.worst_flag = true;
            want.worst = k;
            want.worst_score = stored;
        }
    };
    const float clean = fx[guest::kCleanliness].high;
    const float safety = fx[guest::kSafety].high;
    const float crowding = fx[guest::kCrowding].high;
    switch (kind) {
        case 0:
            want.opinion[guest::kCleanliness] -= clean;
            worst(0, -clean, -clean);
            break;
        case 1:
            want.opinion[guest::kCleanliness] -= clean;
            worst(1, -clean, -clean);
            break;
        case 2: {
            want.opinion[guest::kCleanliness] -= clean;
            want.opinion[guest::kSafety] -= safety;
            want.opinion[guest::kBeauty] -= fx[guest::kBeauty].high;
            // One event lowers three opinions but is recorded once, with their sum: falls of 0.1,
            // 0.05 and 0.2 give a score of -0.35.
            const float total = -clean - fx[guest::kBeauty].high - safety;
            worst(2, total, total);
            break;
        }
        case 3:
            want.opinion[guest::kSafety] -= safety;
            worst(3, -safety, -safety);
            break;
        case 4:
        case 5: {
            const float rise = fx[guest::kAttractiveness].low;
            want.opinion[guest::kAttractiveness] += rise;
            // The rise itself is compared with the best score, not the opinion it leads to, and a
            // tie keeps the older record.
            if (rise > before.best_score) {
                want.best_flag = true;
                want.best = kind;
                want.best_score = rise;
            }
            break;
        }
        case 6:
        case 7:
            want.opinion[guest::kCrowding] -= crowding;
            worst(kind, -crowding, -crowding);
            break;
        case 8:
        case 9:
        case 10:
            want.opinion[guest::kSafety] -= 2.0f * safety;
            worst(kind, -2.0f * safety, -2.0f * safety);
            break;
        default:
            break;
    }
    // The limits apply to the opinions only, after the records are set: a fall of 0.3 takes an
    // opinion of 0.05 to 0 while the recorded score stays -0.3.
    for (float& value : want.opinion) {
        value = static_cast<float>(Clamp01(value));
    }
    const bool same = SameOpinionRecords(after, want);
    if (!same) {
        foundation::LogPrint(
            "autotest: spot kind %u: high %d/%u/%g want %d/%u/%g, low %d/%u/%g want %d/%u/%g, opinions %g %g "
            "%g %g "
            "%g %g %g want %g %g %g %g %g %g %g",
            static_cast<unsigned>(kind), after.best_flag ? 1 : 0, static_cast<unsigned>(after.best),
            static_cast<double>(after.best_score), want.best_flag ? 1 : 0, static_cast<unsigned>(want.best),
            static_cast<double>(want.best_score), after.worst_flag ? 1 : 0,
            static_cast<unsigned>(after.worst), static_cast<double>(after.worst_score),
            want.worst_flag ? 1 : 0, static_cast<unsigned>(want.worst), static_cast<double>(want.worst_score),
            static_cast<double>(after.opinion[0]), static_cast<double>(after.opinion[1]),
            static_cast<double>(after.opinion[2]), static_cast<double>(after.opinion[3]),
            static_cast<double>(after.opinion[4]), static_cast<double>(after.opinion[5]),
            static_cast<double>(after.opinion[6]), static_cast<double>(want.opinion[0]),
            static_cast<double>(want.opinion[1]), static_cast<double>(want.opinion[2]),
            static_cast<double>(want.opinion[3]), static_cast<double>(want.opinion[4]),
            static_cast<double>(want.opinion[5]), static_cast<double>(want.opinion[6]));
    }
    RecordHelperCheck(stats, "opinions/records", same, &guest);
    if (kind >= 0 && kind <= 10) {
        // Kinds 4 and 5, the two that raise an opinion, show frame 0 and the others frame 1. The
        // timer has to be exactly 2, so it must not have run on before this check.
        const std::int32_t frame = kind == 4 || kind == 5 ? 0 : 1;
        RecordHelperCheck(
            stats, "icon and timer",
            guest.mood_icon != nullptr && guest.mood_icon_frame == frame && guest.mood_icon_time == 2.0f,
            &guest);
    }
    if (kind == 6 || kind == 7) {
        RecordHelperCheck(stats, "message",
                          Capture().state_change_seen && Capture().state_change_data == kSpotSearchDesire,
                          &guest);
    }
    return result;
}

// Runs one schedule update and reports the weather modifier checks made during it, but only if the
// update moved on to another schedule entry.
void ReportWeatherActivation(weather::Weather& weather) {
    const std::uint32_t entry = weather.next_event;
    const std::uint32_t kind = weather.state;
    WeatherModifierStats& stats = WeatherStats();
    // Starts the counts afresh just before the update, so that the report covers this activation
    // and no earlier one. They are also cleared when no entry turns out to be due.
    stats = WeatherModifierStats{};
    weather.UpdateSchedule();
    if (weather.next_event == entry) {
        return;
    }
    std::string modifiers;
    for (std::size_t i = 0; i < weather.desire_modifiers.size(); ++i) {
        if (weather.desire_modifiers[i] != 0.0f) {
            modifiers += " [" + std::to_string(i) + "]=" + StreamNumber(weather.desire_modifiers[i]);
        }
    }
    foundation::LogPrint(
        "autotest: weather activated kind %u->%u entry=%d/%d guests=%u mismatches=%u modifiers:%s "
        "max-softdrinks-delta=%.4f",
        kind, weather.state, static_cast<int>(weather.next_event), static_cast<int>(weather.schedule.size()),
        stats.calls, stats.mismatches, modifiers.c_str(),
        static_cast<double>(stats.max_delta[guest::kSoftDrinks]));
    // A mismatch outweighs everything else, and a pass needs at least one guest checked: 12 calls
    // with 1 mismatch fail, 12 without pass, and no calls at all give SKIP, not a pass.
    const char* verdict = stats.mismatches != 0 ? "FAILED" : (stats.calls != 0 ? "PASS" : "SKIP");
    foundation::LogPrint("autotest: %s weather-modifiers", verdict);
}

}  // namespace tdm::test::model

// How a visit and the sights on the way move a guest's opinions: the price
// paid and the price asked, the queue, the building's safety, the visit's
// sum with the best and worst spot of the day, and the spot opinions.
#include <algorithm>
#include <string>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestPlaces.h"
#include "object/Manager.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// Each counter is bumped on entry, so calls that return early for lack of a building are counted
// too.
foundation::Counter alter_price_counter(counters::kAlterPriceOpinion);
foundation::Counter alter_queue_counter(counters::kAlterQueueOpinion);
foundation::Counter alter_safety_counter(counters::kAlterSafetyOpinion);
foundation::Counter do_spot_counter(counters::kDoSpotOpinion);
foundation::Counter update_purchase_counter(counters::kUpdatePurchaseOpinion);
foundation::Counter update_price_score_counter(counters::kUpdatePriceScore);

// The tolerance array is flat, with two entries for each opinion: low at twice the opinion's index
// and high right after it.
constexpr std::int32_t kPriceLow = 2 * kPrice;
constexpr std::int32_t kPriceHigh = 2 * kPrice + 1;
constexpr std::int32_t kCrowdingLow = 2 * kCrowding;
constexpr std::int32_t kCrowdingHigh = 2 * kCrowding + 1;
constexpr std::int32_t kSafetyLow = 2 * kSafety;
constexpr std::int32_t kSafetyHigh = 2 * kSafety + 1;
constexpr std::int32_t kGoHomeState = 41;

// One row of the spot table.
struct Spot {
    const char* thought;
    const char* male_sound;
    const char* female_sound;
};
// Indexed by the spot kind, so the order is fixed and the 11 rows match the 0-10 check in
// DoSpotOpinion. A null sound plays nothing. The keys of rows 6 and 7 end in an underscore because
// the commodity key is appended to them.
constexpr std::array<Spot, 11> kSpots = {{
    {"GUEST_THOUGHT_TOILET_STENCH", "guest_male_stench", "guest_female_stench"},
    {"GUEST_THOUGHT_VOMIT", "guest_male_vomit", "guest_female_vomit"},
    {"GUEST_THOUGHT_VANDALISM", "guest_male_vandalism", "guest_female_vandalism"},
    {"GUEST_THOUGHT_FIGHT", "guest_male_fight", "guest_female_fight"},
    {"GUEST_THOUGHT_TOPLESS", "guest_male_topless", nullptr},
    {"GUEST_THOUGHT_WET_T_SHIRT", "guest_male_wet_shirt", nullptr},
    {"GUEST_THOUGHT_QUEUE_CLOSED_", "guest_male_queue_closed", "guest_female_queue_closed"},
    {"GUEST_THOUGHT_QUEUE_BROKEN_", nullptr, nullptr},
    {"GUEST_THOUGHT_EATEN", nullptr, nullptr},
    {"GUEST_THOUGHT_RUN_FROM_SHARK", nullptr, nullptr},
    {"GUEST_THOUGHT_DROWNED", nullptr, nullptr},
}};

// The price ratio against a reference: price / reference, or price + 1
// without a reference price.
double PriceRatio(double price, double reference) { return reference > 0.0 ? price / reference : price + 1.0; }

// The commodity key of a slot in a building type's list; empty outside the tables.
std::string CommodityOfType(std::int32_t building_type, std::int32_t slot) {
    // Needs only the building type, so UpdatePurchaseOpinion can name the commodity without
    // looking the building up.
    const std::int32_t commodity = SlotCommodity(building_type, slot);
    return commodity >= 0 ? content::WorldParams::Get()->GetCommodityName(commodity) : std::string();
}

void Limit(float& value) { value = std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// A non-null result is sure to have a definition, which lets AlterQueueOpinion read it unchecked.
// A negative id means no building.
building::Building* LiveBuilding(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    object::Base* object = objects != nullptr && id >= 0 ? objects->FindById(id) : nullptr;
    if (object == nullptr || object->type != object::kBuildingClass) {
        return nullptr;
    }
    building::Building* building = building::AsBuilding(object);
    return building != nullptr && building->definition != nullptr ? building : nullptr;
}

float Guest::OpinionEffect(std::int32_t index) const {
    // Two consecutive indices share a pair: 6 is the low value of pair 3 and 7 its high value. The
    // methods here use low values for rises and high values for falls.
    const content::GuestRange& pair = Type().opinion_effects[static_cast<std::size_t>(index / 2)];
    return index % 2 == 0 ? pair.low : pair.high;
}

void Guest::AddThoughtFor(std::int32_t building_id, const std::string& key) {
    // The guest gets the thought even when the building is gone; the building receives the text
    // and the guest's id only while it is live.
    const std::int32_t index = AddThought(key.c_str());
    if (building::Building* building = LiveBuilding(building_id); building != nullptr) {
        building->AddThought(content::GetTextString(index), id);
    }
}

void Guest::AlterPriceOpinion() {
    alter_price_counter.Bump();
    building::Building* building = LiveBuilding(destination_object);
    if (building == nullptr) {
        return;
    }
    const double price = current_message != nullptr ? current_message->float_data : 0.0f;
    // The asked price comes from the message and counts as 0 without one. A price of 6 against a
    // reference of 4 gives 1.5, and so does a price of 0.5 without a reference.
    const double ratio = PriceRatio(price, building->GetSlotReferencePrice(desired_commodity_slot));
    if (!(ratio > tolerance[kPriceHigh])) {
        return;
    }
    const float fall = OpinionEffect(7);
    // With this flag set, UpdatePurchaseOpinion keeps current_score instead of rebuilding it from
    // the partial scores, so the fall taken below survives.
    missed_purchase = true;
    opinion[kPrice] -= fall;
    current_score -= fall;
    MarkBad();
    PlayPurchaseSound(false);
    AddBuildingThought(*building, "GUEST_THOUGHT_EXSPENSIVE_" + CommodityKeyOf(*building, desired_commodity_slot));
    opinion[kPrice] = std::max(0.0f, opinion[kPrice]);
}

void Guest::UpdatePriceScore() {
    update_price_score_counter.Bump();
    building::Building* building = LiveBuilding(destination_object);
    if (building == nullptr) {
        return;
    }
    // Here the price comes from the building's slot, not from a message, and a ratio below the low
    // tolerance counts as cheap.
    const double ratio = PriceRatio(building->GetSlotPrice(desired_commodity_slot),
                                    building->GetSlotReferencePrice(desired_commodity_slot));
    if (!(ratio < tolerance[kPriceLow])) {
        return;
    }
    const float rise = OpinionEffect(6);
    // The score waits for the visit's sum, but the price opinion rises at once.
    // UpdatePurchaseOpinion therefore leaves this opinion out, as adding it again would count it
    // twice.
    price_score = rise;
    opinion[kPrice] = std::min(1.0f, opinion[kPrice] + rise);
    MarkGood();
    AddBuildingThought(*building, "GUEST_THOUGHT_CHEAP_" + CommodityKeyOf(*building, desired_commodity_slot));
}

void Guest::AlterQueueOpinion() {
    alter_queue_counter.Bump();
    building::Building* building = LiveBuilding(destination_object);
    if (building == nullptr) {
        return;
    }
    const float low = tolerance[kCrowdingLow];
    const float high = tolerance[kCrowdingHigh];
    // A building with max_queue 0 is given the low tolerance as its length, so a whole tolerance
    // of 3 gives 3, which is not short. A missing queue object counts as empty.
    const std::int32_t length = building->definition->max_queue != 0
                                    ? (building->queue != nullptr ? static_cast<std::int32_t>(building->queue->guests().size()) : 0)
                                    : static_cast<std::int32_t>(low);
    if (static_cast<float>(length) < low) {
        // Only the score is raised here; the crowding opinion receives it in UpdatePurchaseOpinion
        // if the purchase is not missed.
        queue_score += OpinionEffect(2);
        action_state = 1;
    } else if (static_cast<float>(length) > high) {
        const std::int32_t index =
            AddThought(("GUEST_THOUGHT_LONG_" + CommodityKeyOf(*building, desired_commodity_slot)).c_str());
        GiveUpCrowdedPurchase(*building, index, OpinionEffect(3), OpinionEffect(9));
    } else {
        action_state = 1;
    }
    Limit(opinion[kCrowding]);
}

void Guest::AlterSafetyOpinion() {
    alter_safety_counter.Bump();
    building::Building* building = LiveBuilding(destination_object);
    if (building == nullptr) {
        return;
    }
    // Repair states 0 to 3 give 0.99, 0.66, 0.33 and 0. With a low tolerance of 0.5, states 0 and
    // 1 are accepted and state 2 turns the guest away.
    const double safety = (3 - building->repair_state) * 0.33;
    if (safety >= tolerance[kSafetyLow]) {
        action_state = 1;
        // Safety between the two tolerances is accepted but earns no score.
        if (safety > tolerance[kSafetyHigh]) {
            safety_score = OpinionEffect(12);
        }
    } else {
        AddBuildingThought(*building, "GUEST_THOUGHT_UNSAFE_" + CommodityKeyOf(*building, desired_commodity_slot));
        MarkBad();
        PlayPurchaseSound(false);
        const float fall = OpinionEffect(13);
        current_score -= fall;
        missed_purchase = true;
        action_state = 0;
        opinion[kSafety] -= fall;
        MissedDesire();
        // Refusal by the building the guest is staying at ends the whole stay and sends it home.
        // Refusal anywhere else sends it to search for another desire.
        if (destination_object == staying_at) {
            leaving_early = true;
            AddThought("GUEST_THOUGHT_THIS_IS_CRAP");
            PostToSelf(object::kChangeState, kGoHomeState, 0.0f, false);
        } else {
            PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kSearchDesire), 0.0f, false);
        }
    }
    Limit(opinion[kSafety]);
}

void Guest::UpdatePurchaseOpinion() {
    update_purchase_counter.Bump();
    if (!missed_purchase) {
        // Replaces whatever current_score held, which is why a missed purchase has to skip it: its
        // falls were already taken there.
        current_score = clean_score + queue_score + price_score + safety_score;
        // A negative clean score decides the mood by itself, even when the queue or safety score
        // is good. A merely nice visit adds a thought but marks nothing good.
        if (clean_score >= 0.0f) {
            const bool excellent = queue_score > 0.0f || safety_score > 0.0f;
            if (!activity) {
                AddThoughtFor(current, std::string(excellent ? "GUEST_THOUGHT_EXCELLENT_" : "GUEST_THOUGHT_NICE_") +
                                           CommodityOfType(current_type, desired_commodity_slot));
            }
            if (excellent) {
                MarkGood();
                PlayPurchaseSound(true);
            }
        } else {
            if (!activity) {
                AddThoughtFor(current, "GUEST_THOUGHT_TOILET_STENCH");
            }
            MarkBad();
        }
    }
    if (missed_purchase) {
        missed_purchase = false;
    } else {
        opinion[kCrowding] = std::min(1.0f, opinion[kCrowding] + queue_score);
        opinion[kSafety] = std::min(1.0f, opinion[kSafety] + safety_score);
    }
    // The partial scores are cleared only after the opinions have taken them, so that the next
    // visit starts from zero.
    price_score = queue_score = safety_score = clean_score = 0.0f;
    if (!activity) {
        // Both comparisons are strict, so an equal score keeps the earlier record, and one visit
        // changes either the best or the worst, not both. The best and worst fields hold a
        // building id here but a spot kind in DoSpotOpinion; the flags tell which, so they must be
        // written together.
        if (current_score > best_score) {
            best_spot_opinion = false;
            best = current;
            best_type = current_type;
            best_score = current_score;
        } else if (current_score < worst_score) {
            worst_spot_opinion = false;
            worst = current;
            worst_type = current_type;
            worst_score = current_score;
        }
    }
    current_score = 0.0f;
}

void Guest::DoSpotOpinion() {
    do_spot_counter.Bump();
    const std::int32_t kind = current_message != nullptr ? current_message->data : -1;
    const bool female = Type().gender != 0;
    if (kind == 5 && female) {
        return;
    }
    // In these four states the kinds below 8 are ignored, while 8 to 10 still take effect.
    if (kind < 8 && (state == 22 || state == 23 || state == 54 || state == 55)) {
        return;
    }
    std::string key;
    if (kind >= 0 && kind <= 10) {
        const float beauty_fall = OpinionEffect(1);
        const float crowding_fall = OpinionEffect(3);
        const float attraction_rise = OpinionEffect(4);
        const float cleanliness_fall = OpinionEffect(11);
        const float safety_fall = OpinionEffect(13);
        // Holds the full change, before any limit is applied to the opinions. For kind 2, falls of
        // 0.1, 0.05 and 0.2 give -0.35.
        float score = 0.0f;
        switch (kind) {
        case 0:
        case 1:
            opinion[kCleanliness] -= cleanliness_fall;
            score = -cleanliness_fall;
            break;
        case 2:
            opinion[kCleanliness] -= cleanliness_fall;
            opinion[kBeauty] -= beauty_fall;
            opinion[kSafety] -= safety_fall;
            score = -cleanliness_fall - beauty_fall - safety_fall;
            break;
        case 3:
            opinion[kSafety] -= safety_fall;
            score = -safety_fall;
            break;
        case 4:
        case 5:
            opinion[kAttractiveness] += attraction_rise;
            score = attraction_rise;
            break;
        case 6:
        case 7:
            opinion[kCrowding] -= crowding_fall;
            score = -crowding_fall;
            break;
        default:
            // Kinds 8 to 10 cost twice the usual safety fall.
            opinion[kSafety] -= 2.0f * safety_fall;
            score = -2.0f * safety_fall;
            break;
        }
        // Spots compete with building visits for the same best and worst records, kinds 4 and 5
        // for the best and the rest for the worst.
        if (kind == 4 || kind == 5) {
            if (attraction_rise > best_score) {
                best_spot_opinion = true;
                best = kind;
                best_score = attraction_rise;
            }
        } else if (score < worst_score) {
            worst_spot_opinion = true;
            worst = kind;
            worst_score = score;
        }
        SetMoodIconFrame(kind == 4 || kind == 5 ? 0 : 1);
        key = kSpots[static_cast<std::size_t>(kind)].thought;
        if (kind == 6 || kind == 7) {
            const object::Manager* objects = game::GetObjectManager();
            // For these two kinds activity_person is the id of the building whose commodity
            // completes the key. If it is not found, the key stays as it is in the table, and the
            // guest still goes back to searching.
            const object::Base* building = objects != nullptr ? objects->FindById(activity_person) : nullptr;
            key += building != nullptr ? CommodityKeyOf(*building, desired_commodity_slot) : std::string();
            PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kSearchDesire), 0.0f, false);
        }
    }
    AddThought(key.c_str());
    // The switch adds and subtracts without limits, so every opinion is brought back to 0-1 here.
    for (float& value : opinion) {
        Limit(value);
    }
    if (kind >= 0 && kind <= 10) {
        const Spot& spot = kSpots[static_cast<std::size_t>(kind)];
        if (const char* sound = female ? spot.female_sound : spot.male_sound; sound != nullptr) {
            PlayRandomSound(sound);
        }
    }
}

}  // namespace tdm::guest

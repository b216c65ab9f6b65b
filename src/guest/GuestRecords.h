// The records of a guest's save entry (kind "guest"): "guest", "moving",
// "base" and "sprite", then four late members added to "guest" directly
// (topless, times_blocked, mood_icon_time, worst).
//
// "guest" members in written order: tolerance (14), person (13), desires
// (26), opinion (7), rides {last (5), start, end}, inventory (5),
// desired_commodity_slot, vehicle, activity, stop_action, walk_points (three
// {x, y, z}), walk_point, drunk, oxygen, cash, name, happiness,
// walk_animation, stand_animation, fidget, current_animation,
// return_animation, leave_state, attached (only while the guest has an
// attached sprite), event, action_state, repeat_action, attached_offset_x,
// attached_offset_y, fight_person, activity_person, just_littered,
// time_littered, staying_at, wake_time, bed_time, nights_to_stay,
// day_arrived, time_arrived, time_to_leave, last_ids (2), last_activity (2
// bytes), array_pos, sunburn, lotion, applied_lotion, best_spot_opinion,
// best, best_type, best_score, worst_spot_opinion, worst_type, worst_score,
// current, current_type, current_score, price_score, queue_score,
// safety_score, clean_score, missed_purchase, food_ill, ill, last_good,
// last_bad, has_sat_down, leaving_early, thoughts (3), offence_state,
// time_of_offence, last_update. The building kinds are keys of the
// "buildings" catalogue (null for none).
//
// Reading goes through a GuestStateReader; an error in "guest" leaves
// "moving" and "base" unread. The late members are applied by the load once
// all objects exist (ApplyGuestExtras); an absent one keeps the guest's
// value. An attached sprite read from the record replaces the guest's, which
// goes back to the sprite bank when the guest is one of the live object
// manager's (a guest read outside it, as the document check does, holds
// sprites that are not the bank's).
//
// Main thread only.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tdm::object {
class ObjectStateWriter;
}

namespace tdm::guest {

struct Guest;
class GuestStateReader;

void WriteGuestState(const Guest& guest, object::ObjectStateWriter& writer);
void ReadGuestState(Guest& guest, GuestStateReader& reader);
// Sets topless, times_blocked, mood_icon_time and worst of `record` (the
// entry's "guest" object).
void WriteGuestExtras(const Guest& guest, nlohmann::ordered_json& record);
// The late members of a loaded "guest" object that are present, each
// converted by the JSON library as a number (topless keeps the low byte); a
// value of another type gives that library's error text and false.
bool ApplyGuestExtras(Guest& guest, const nlohmann::json& record, std::string& error);

// Fills the record row of class 3.
void InstallGuestRecordRow();

}  // namespace tdm::guest

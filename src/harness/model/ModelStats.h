// The HelperStats of every checked guest routine, one per report name.
#pragma once

#include "harness/model/ModelChecks.h"

namespace tdm::test::model {

struct RoutineStats {
    HelperStats queue_opinion;
    HelperStats safety_opinion;
    HelperStats price_opinion;
    HelperStats price_score;
    HelperStats purchase_opinion;
    HelperStats spot_opinion;
    HelperStats bed_time;
    HelperStats leave_resort;
    HelperStats drowning;
    HelperStats swim_action;
    HelperStats bad_guts;
    HelperStats fight_point;
    HelperStats fight_person;
    HelperStats fight_msgs;
    HelperStats vandal_look;
    HelperStats vandalise_bin;
    HelperStats repeat_action;
    HelperStats sunbathe_point;
    HelperStats swim_point;
};

// The process-wide records.
[[nodiscard]] RoutineStats& Stats();

}  // namespace tdm::test::model

// The manager reports and fixtures of the test harness, and the start-up
// power check.
//
// "cleaning-report", "feedback-report" and "repair-report" log a service
// manager's counters beside the objects it serves; the matching fixtures
// fill the manager with a fixed, varied set of requests (normal and urgent,
// first and repeated) over the resort's own objects, so later steps can
// watch staff work through them. "startup-power" places a building as a
// scenario's start-up does and checks the power shedding rule on it.
//
// Numbers are read leniently (ArgumentReaders.h); an argument with no
// leading number, or one out of range, logs "autotest: FAILED <name>
// invalid arguments" and changes nothing. Main thread, inside the game
// core's update.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::object {
struct Base;
}

namespace tdm::test {

// The shedding rule a building finished at start-up must follow: shut for
// power when the use exceeds the output, unless it draws no power (POWER
// below 1) or it is a HANDYMAN while the installed maximum exceeds the
// output.
[[nodiscard]] bool ExpectStartupShed(std::string_view name, std::int32_t power, float use, float max,
                                     float output);

// The objects of a cleaning kind (0 litter, 1 bin, 2 toilet): the building
// list, then the scenery among the other objects, each in list order.
[[nodiscard]] std::vector<object::Base*> ObjectsOfCleaningKind(std::int32_t kind);
// The scenery objects (class 1) among the other objects, in order.
[[nodiscard]] std::vector<object::Base*> SceneryObjects();

// The handlers: false for any name but their own ("startup-power" also with
// fewer than three arguments), else true whatever the outcome.
[[nodiscard]] bool StartupPowerCommand(std::string_view name, const std::vector<std::string>& args);
[[nodiscard]] bool CleaningReportCommand(std::string_view name, const std::vector<std::string>& args);
[[nodiscard]] bool FeedbackReportCommand(std::string_view name, const std::vector<std::string>& args);
[[nodiscard]] bool RepairReportCommand(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test

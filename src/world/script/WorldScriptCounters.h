// The instrumentation counter labels of the world scripts.
#pragma once

namespace tdm::world {

// Holds the text labels that tie a counter to the code that feeds it. The world script test
// drivers take four of them, the two ending in .drive and two ending in -fixture, and pass each
// both to a foundation::Counter and to SetCounterDriver, so the two calls agree because they share
// one constant. Being inline constexpr, the labels can be included by many sources without
// duplicate definitions.
inline constexpr const char* kCounterScriptConstruct = "world.script-construct";
inline constexpr const char* kCounterScriptDestruct = "world.script-destruct";
inline constexpr const char* kCounterScriptLoad = "world.script-load";
inline constexpr const char* kCounterGetScriptValue = "world.get-script-value";
inline constexpr const char* kCounterSetScriptValue = "world.set-script-value";
// The get driver is installed under this label, but its failure line prints the plain one without
// .drive.
inline constexpr const char* kCounterGetScriptValueDrive = "world.get-script-value.drive";
inline constexpr const char* kCounterSetScriptValueDrive = "world.set-script-value.drive";
inline constexpr const char* kCounterScriptFindState = "world.script-find-state";
inline constexpr const char* kCounterScriptExecuteCommand = "world.script-execute-command";
inline constexpr const char* kCounterScriptEvalCondition = "world.script-eval-condition";
inline constexpr const char* kCounterScriptEvalConditionFixture = "world.script-eval-condition-fixture";
inline constexpr const char* kCounterScriptExecuteCommandFixture = "world.script-execute-command-fixture";
inline constexpr const char* kCounterScriptStartNewGame = "world.script-start-new-game";
inline constexpr const char* kCounterScriptStartLoadedGame = "world.script-start-loaded-game";
inline constexpr const char* kCounterScriptEnterState = "world.script-enter-state";
inline constexpr const char* kCounterScriptRunOnExitList = "world.script-run-on-exit-list";
inline constexpr const char* kCounterScriptRunOnUpdateList = "world.script-run-on-update-list";
inline constexpr const char* kCounterScriptDispatchMessage = "world.script-dispatch-message";
inline constexpr const char* kCounterScriptSetState = "world.script-set-state";

}  // namespace tdm::world

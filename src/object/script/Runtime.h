// The object-script runtime's building blocks: running a command list
// against an object and evaluating a condition. The counted operations
// (Load, RunOnEntry ... SendMessageDelayed) are ObjectScript's (ObjectScript.h).
#pragma once

#include <cstdint>

#include "object/ScriptValue.h"
#include "object/script/ObjectScript.h"

namespace tdm::script_program {

void ExecuteScriptCommands(const ObjectScriptCommand* list, object::Base& object);
bool EvalScriptCondition(object::Base& object, const ObjectScriptOperand& left, const ObjectScriptOperand& right,
                         std::uint32_t op);

// The views of a value: byte, integer payload, float; 0 for texts and non-values.
std::int64_t ScriptValueToInteger(object::ScriptValue value);
float ScriptValueToFloat(object::ScriptValue value);
double ScriptValueToDouble(object::ScriptValue value);

// Add, Minus, Divide and Multiply of a target and a source value. An integer
// target divided by 0 stays as it is.
object::ScriptValue ApplyScriptArithmetic(std::uint32_t kind, object::ScriptValue target, object::ScriptValue source);

}  // namespace tdm::script_program

// The one-line text form of a gameplay command: the kind's name, then for
// every field of the kind in record order a blank, the field name, '=' and
// the value (CommandValues.h), for example
//     set-price building=17 slot=2 price=1.5
// A kind without fields is its name alone ("resume-game").
//
// The command queue logs every command in this form, replays store it, bots
// and chaos runs quote it, and test scripts are read through ParseCommandText.
//
// Reading a line: it is cut into tokens at runs of blanks and tabs (no other
// byte separates tokens: a carriage return or line feed stays part of the
// token it touches). The first token is the kind name, compared byte for byte
// with the 36 names; every further token is an item whose field name is the
// bytes before its first '=' (never empty) and whose value is everything
// after it. Items may stand in any order, a field name at most once, every
// field of the kind must be present and no other item may be. Exactly one
// message comes out of a failed parse, the first of:
//     "empty command"
//     "expected field=value, got '<token>'"         (items are checked first)
//     "duplicate field <name>"
//     "no such command '<name>'"
//     "<kind>: missing field <field>"                (first field in record order)
//     "<kind>: bad value '<value as written>' for <field>"
//     "<kind>: no such field <name>"                 (first unread item in line order)
// Writing a parsed line gives its canonical form: items in record order,
// single blanks, integers without leading zeros, floats shortest, texts with
// plain bytes unescaped and upper-case escapes.
//
// Nothing here logs or keeps state; every function may run on any thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "context/commands/CommandValues.h"
#include "context/commands/GameCommand.h"

namespace tdm::game {

// Reads one command line. On failure the result is empty and, when `error` is
// given, *error holds the message; on success *error is not touched.
[[nodiscard]] std::optional<GameCommand> ParseCommandText(std::string_view line, std::string* error = nullptr);

// The name lookup step of ParseCommandText: reads the fields of the kind named
// `name` from the line's items (whose names are distinct), or fails with
// "no such command '<name>'".
[[nodiscard]] std::optional<GameCommand> FindCommandByName(std::string_view name, std::span<FieldPair> pairs,
                                                           std::string* error = nullptr);

// The written form of a command as a new string (no line end).
std::string FormatCommand(const GameCommand& command);

// FormatCommand appended to `out`.
void AppendCommandText(std::string& out, const GameCommand& command);

// The constant name of the command's kind.
std::string_view CommandName(const GameCommand& command);

}  // namespace tdm::game

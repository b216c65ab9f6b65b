// The three vocabulary documents the game's script compilers and feedback
// manager load at start-up: scripts/object_vocabulary.json (engine states and
// messages), scripts/world_vocabulary.json (messages) and
// scripts/feedback_vocabulary.json (the fixed words of the feedback system,
// the same for every installation).
//
// No schema of these kinds is carried: they are written unvalidated and the
// game's loaders check them. Text form of all three: the members in the
// order written, pretty-printed with one space of indent per level, then one
// line feed; all text is 7-bit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "convert/executable/EngineTables.h"

namespace tdm::convert {

// [{"id": ..., "name": ...}, ...] in vector order.
nlohmann::ordered_json VocabularyEntriesToJson(const std::vector<VocabularyEntry>& entries);

// The whole text of scripts/feedback_vocabulary.json, final line feed included.
std::string BuildFeedbackVocabulary();

// Writes `document` in the vocabulary text form through PackSink::Write;
// false with the sink's message.
[[nodiscard]] bool WriteVocabularyDocument(PackSink& sink, std::string_view path,
                                           const nlohmann::ordered_json& document, std::string& error);

// Writes the object-script vocabulary, the world-script vocabulary and the
// feedback vocabulary, in that order; the first failed write ends it with the
// sink's message.
[[nodiscard]] bool WriteScriptVocabularies(PackSink& sink, const EngineTables& tables, std::string& error);

}  // namespace tdm::convert

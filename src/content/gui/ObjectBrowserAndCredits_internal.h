// The object-browser and credits reader with its schema texts passed in, so
// that tests can show that the texts' layout does not change what is read.
// Internal to content/gui and its tests.
#pragma once

#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "content/gui/ObjectBrowserAndCredits.h"

namespace tdm::content::detail {

// ReadObjectBrowserAndCreditsDocuments validating with the schemas among
// `schema_texts` whose parsed "$id" is "tdm.object_browser" and
// "tdm.credits"; "no embedded schema <id>" when either is missing.
[[nodiscard]] bool ReadObjectBrowserAndCreditsDocuments(const nlohmann::json& object_browser,
                                                        const nlohmann::json& credits,
                                                        std::span<const char* const> schema_texts,
                                                        GuiContentDocuments& content, std::string& error);

}  // namespace tdm::content::detail

// The field names the object manager's section may hold: "class", the
// manager's own counts and id table, and every field of every object block.
// Any other name recorded in that section is dropped. Built once on first
// use (thread-safe), read-only afterwards.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tdm::headless {

inline constexpr std::size_t kObjectFieldNameCount = 150;

// The names in field-table order.
std::span<const std::string_view> ObjectFieldNameList();
// Whether the name is one of them.
bool IsObjectFieldName(std::string_view name);

}  // namespace tdm::headless

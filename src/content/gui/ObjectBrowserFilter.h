// The filter kinds of the object browser: the columns its guest and building
// lists can sort and filter by, numbered 1-28. Kinds 1-16 are guest filters,
// 17-28 building filters. Constant data; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::content {

inline constexpr std::int32_t kFirstGuestFilterKind = 1;
inline constexpr std::int32_t kLastGuestFilterKind = 16;
inline constexpr std::int32_t kFirstBuildingFilterKind = 17;
inline constexpr std::int32_t kLastBuildingFilterKind = 28;

// The kind of a filter name, compared exactly (case included); -1 when the
// name is not in the table.
std::int32_t ObjectBrowserFilterKind(std::string_view name);

// The name of a filter kind; the empty text for a kind outside 1-28. Static text.
const char* ObjectBrowserFilterName(std::int32_t kind);

}  // namespace tdm::content

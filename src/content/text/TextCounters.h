// Labels of the instrumentation counters of the text table; they are also the
// operations' names in automatic-test scripts.
#pragma once

namespace tdm::content {

inline constexpr const char* kCounterTextTableConstruct = "ui.text-table-construct";
inline constexpr const char* kCounterTextTableFindKey = "ui.text-table-find-key";
inline constexpr const char* kCounterTextTableGetString = "ui.text-table-get-string";
inline constexpr const char* kCounterTextLookup = "ui.text-lookup";
inline constexpr const char* kCounterTextLookupWide = "ui.text-lookup-wide";

}  // namespace tdm::content

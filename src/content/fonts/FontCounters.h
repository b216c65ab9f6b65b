// Labels of the instrumentation counters of the font code.
#pragma once

namespace tdm::content {

inline constexpr const char* kCounterBitmapFontConstruct = "ui.bitmap-font-construct";
inline constexpr const char* kCounterGdiFontConstruct = "ui.gdi-font-construct";

}  // namespace tdm::content

// Widget selectors: how a script names one widget below a dialog. Two words,
// either a class of the widget class table and a number n (the n-th widget
// of that class, counted from 0 in pre-order from the root, the root
// included), or "tip" and a tooltip key (the first widget, in the same
// order, whose tooltip is exactly that key). A table's header is not
// visited; a widget whose children cannot be read ends the search. Main
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tdm::ui {
class GuiWidget;
}  // namespace tdm::ui

namespace tdm::test {

class GuiReaders;

// The middle of the widget's rectangle, both halves truncated towards zero.
std::pair<std::int32_t, std::int32_t> WidgetCentre(const ui::GuiWidget& widget);

// The widget, or null with the reason in `error` (left alone on success).
ui::GuiWidget* ResolveWidgetSelector(const GuiReaders& readers, ui::GuiWidget* root,
                                     const std::vector<std::string>& words, std::string& error);

}  // namespace tdm::test

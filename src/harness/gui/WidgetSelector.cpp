/*
 * Turns two selector words into a test and runs it over the widget tree from a root. Both selector
 * forms share one depth-first walk, which has GuiReaders check a widget before the test looks at
 * it. The order of that walk defines what a number means, so changing it would renumber the
 * widgets that scripts name.
 */
#include "harness/gui/WidgetSelector.h"

#include <cstdlib>
#include <functional>
#include <unordered_set>

#include "harness/gui/GuiReaders.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::test {
namespace {

// The closing NUL counts too, so keys of up to 255 bytes can match.
constexpr std::size_t kTooltipLimit = 256;

bool IsTip(const std::string& word) {
    return word.size() == 3 && (word[0] == 't' || word[0] == 'T') && (word[1] == 'i' || word[1] == 'I') &&
           (word[2] == 'p' || word[2] == 'P');
}

// Pre-order from the root; the first widget `match` accepts.
ui::GuiWidget* Search(const GuiReaders& readers, ui::GuiWidget* root,
                      const std::function<bool(const ui::GuiWidget&)>& match) {
    std::vector<ui::GuiWidget*> stack{root};
    std::unordered_set<const ui::GuiWidget*> visited;
    std::vector<ui::GuiWidget*> children;
    while (!stack.empty()) {
        ui::GuiWidget* widget = stack.back();
        stack.pop_back();
        // A widget that is reachable twice, or through a cycle, is tested and counted once.
        if (!visited.insert(widget).second) {
            continue;
        }
        if (!readers.ReadableWidget(widget)) {
            return nullptr;
        }
        if (match(*widget)) {
            return widget;
        }
        const ui::GuiWidget* header = nullptr;
        if (!readers.ReadWidgetChildren(widget, children, header)) {
            return nullptr;
        }
        // Pushed in reverse so that the first child is popped next: children A and B go on as B,
        // A, and A's whole subtree comes before B.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> WidgetCentre(const ui::GuiWidget& widget) {
    // Edges 10 and 15 give 12; edges -3 and 0 give -1.
    return {(widget.rect.left + widget.rect.right) / 2, (widget.rect.top + widget.rect.bottom) / 2};
}

ui::GuiWidget* ResolveWidgetSelector(const GuiReaders& readers, ui::GuiWidget* root,
                                     const std::vector<std::string>& words, std::string& error) {
    static const char* const kShape = "selector must be `<Class> <n>` or `tip <KEY>`";
    if (words.size() != 2) {
        error = kShape;
        return nullptr;
    }
    if (IsTip(words[0])) {
        const std::string& key = words[1];
        ui::GuiWidget* found = Search(readers, root, [&](const ui::GuiWidget& widget) {
            std::string tip;
            return widget.tooltipKey.has_value() &&
                   readers.ReadCString(widget.tooltipKey->c_str(), kTooltipLimit, tip) && tip == key;
        });
        // Null can also mean that the walk stopped at something unreadable; the message is the
        // same.
        if (found == nullptr) {
            error = "no widget with tooltip " + key;
        }
        return found;
    }
    const std::int32_t type = GuiWidgetClassType(words[0]);
    if (type < 0) {
        error = kShape;
        return nullptr;
    }
    const long wanted = std::strtol(words[1].c_str(), nullptr, 10);
    long count = 0;
    ui::GuiWidget* found = Search(readers, root, [&](const ui::GuiWidget& widget) {
        // The counter moves only on widgets of the wanted kind: for number 2, the first two
        // compare as 0 and 1 and the third is accepted.
        return widget.kind == type && count++ == wanted;
    });
    if (found == nullptr) {
        error = "dialog has no " + words[0] + " number " + words[1];
    }
    return found;
}

}  // namespace tdm::test

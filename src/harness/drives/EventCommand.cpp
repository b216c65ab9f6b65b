// The event and save command handler.
#include "harness/drives/EventCommand.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/drives/EventState.h"
#include "harness/drives/SaveCommands.h"
#include "harness/runner/Dispatcher.h"

namespace tdm::test {

namespace {

constexpr std::array<std::string_view, 7> kOwnNames{
    "load-slot", "convert-save", "save-tdm", "load-tdm-save", "event-load-index", "save-panel", "save-confirm"};

bool IsOwnName(std::string_view name) {
    for (const std::string_view own : kOwnNames) {
        if (own == name) {
            return true;
        }
    }
    return false;
}

// The standard signed conversion (leading blanks, a sign, digits; the rest
// ignored); nothing without digits or outside 32 bits.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The save and load commands that need no world; false when the name and
// argument count are none of them.
bool SaveLoadCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "load-slot" && args.size() == 1) {
        (void)LoadSlotCommand(args[0], false);
    } else if (name == "convert-save" && args.size() == 2) {
        const std::optional<std::filesystem::path> old_save = SafeScriptPath(name, args[0]);
        const std::optional<std::filesystem::path> target = old_save ? SafeScriptPath(name, args[1]) : std::nullopt;
        if (old_save && target) {
            (void)ConvertSaveCommand(args[0], *old_save, args[1], *target);
        }
    } else if (name == "save-tdm" && args.size() == 1) {
        if (const std::optional<std::filesystem::path> path = SafeScriptPath(name, args[0])) {
            (void)SaveTdmCommand(args[0], *path);
        }
    } else if (name == "load-tdm-save" && args.size() == 1) {
        if (const std::optional<std::filesystem::path> path = SafeScriptPath(name, args[0])) {
            (void)LoadTdmSave(args[0], *path);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool EventCommand(std::string_view name, const std::vector<std::string>& args) {
    if (!IsOwnName(name)) {
        return false;
    }
    if (SaveLoadCommand(name, args)) {
        return true;
    }
    if (game::GetWorld() == nullptr) {
        const std::string text(name);
        foundation::LogPrint("autotest: FAILED %s requires a world", text.c_str());
        return true;
    }
    if (name == "event-load-index" && args.size() == 1) {
        if (const std::optional<std::int32_t> index = WholeNumber(args[0])) {
            SetExpectedEventIndex(*index);
        } else {
            LogHandlerFailure("event-load-index: bad index '" + args[0] + "'");
        }
    } else if (name == "save-panel") {
        SavePanelCommand();
    } else if (name == "save-confirm") {
        SaveConfirmCommand();
    }
    return true;
}

void BootSavedSlot(const std::string& slot) { (void)LoadSlotCommand(slot, false); }

}  // namespace tdm::test

// The display resolutions the player can pick: built once at start-up from
// the primary monitor's size, looked up by the GUI, the text table and the
// renderer, with a built-in list of four legacy modes while no scan has run.
//
// The lists live in one DisplayResolutions whose keys never move: every
// entry's key points into its resolution's own key buffer, which the text
// table recognises by address (content/text/DisplayResolutionLabels.h). The
// scan runs once; a second scan changes nothing. Main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace tdm::render {

struct DisplayResolution {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string key;      // "1024_768"
    std::u16string label;  // u"1024x768"
};

// One list-box entry: offered when the renderer's mode flag `modeIndex` is set.
struct DisplayModeEntry {
    std::int32_t modeIndex = 0;
    const char* key = nullptr;
    std::int32_t height = 0;
};

class DisplayResolutions {
public:
    // Keeps the candidate sizes (640x480 ... 3840x2160) that fit the monitor,
    // drops those of the monitor's height, adds the monitor's own size, sorts
    // by width then height, and builds the entries (mode index 1) with their
    // all-zero terminator. Logs "resolutions: " and every key followed by a
    // blank. Only the first scan counts.
    void Scan(std::int32_t monitor_width, std::int32_t monitor_height);

    // The entries without the terminator (which follows them): the scanned
    // ones, or before a scan the built-in four.
    std::span<const DisplayModeEntry> Entries() const;
    const std::deque<DisplayResolution>& Resolutions() const { return resolutions_; }

    const DisplayResolution* FindByHeight(std::int32_t height) const;
    bool WidthForHeight(std::int32_t height, std::int32_t& width) const;
    bool HasWidth(std::int32_t width) const;
    // The label of the resolution whose key buffer is at exactly `key`, or null.
    const char16_t* LabelForKey(const char* key) const;

private:
    bool scanned_ = false;
    std::deque<DisplayResolution> resolutions_;  // elements never move
    std::vector<DisplayModeEntry> entries_;
};

// The process's list. ScanDisplayResolutions also makes its labels the text
// table's answer for its keys.
DisplayResolutions& GetDisplayResolutionList();
void ScanDisplayResolutions(std::int32_t monitor_width, std::int32_t monitor_height);
std::span<const DisplayModeEntry> GetDisplayResolutions();
const DisplayResolution* FindResolutionByHeight(std::int32_t height);
bool WidthForHeight(std::int32_t height, std::int32_t& width);
bool HasResolutionWidth(std::int32_t width);
const char16_t* ResolutionLabelForKey(const char* key);

// The decimal text of `value` as a wide text.
std::u16string DecimalWideText(std::int64_t value);

}  // namespace tdm::render

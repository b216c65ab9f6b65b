/*
 * Turns the monitor's size into a sorted list of resolutions, then builds list-box entries whose
 * key pointers lead back into that list's strings. The free functions at the end forward to one
 * shared instance. Until ScanDisplayResolutions has run, the entries come from a built-in table,
 * while the lookups by height, width and key search the still empty resolution list and find
 * nothing.
 */
#include "render/DisplayResolutions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "content/text/DisplayResolutionLabels.h"
#include "foundation/Log.h"

namespace tdm::render {

namespace {

constexpr std::array<std::pair<std::int32_t, std::int32_t>, 9> kCandidates{{{640, 480},
                                                                            {800, 600},
                                                                            {1024, 768},
                                                                            {1280, 720},
                                                                            {1280, 960},
                                                                            {1600, 900},
                                                                            {1920, 1080},
                                                                            {2560, 1440},
                                                                            {3840, 2160}}};

// The all-zero last row is the terminator. Entries() hands out the first 4 rows, so that number
// has to change together with this table.
constexpr std::array<DisplayModeEntry, 5> kBuiltIn{{{0, "640_480", 480},
                                                    {1, "800_600", 600},
                                                    {2, "1024_768", 768},
                                                    {3, "1280_960", 960},
                                                    {0, nullptr, 0}}};

}  // namespace

void DisplayResolutions::Scan(std::int32_t monitor_width, std::int32_t monitor_height) {
    if (scanned_) {
        return;
    }
    scanned_ = true;
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
    for (const auto& size : kCandidates) {
        // The height test keeps heights unique, because the candidates' own heights all differ. On
        // a 1920x1080 monitor the 1920x1080 candidate is dropped here and comes back once as the
        // monitor's own size; on 1366x768 the 1024x768 candidate gives way to 1366x768.
        if (size.first <= monitor_width && size.second <= monitor_height && size.second != monitor_height) {
            sizes.push_back(size);
        }
    }
    sizes.emplace_back(monitor_width, monitor_height);
    std::sort(sizes.begin(), sizes.end());
    std::string keys;
    for (const auto& [width, height] : sizes) {
        const std::string w = std::to_string(width);
        const std::string h = std::to_string(height);
        resolutions_.push_back({width, height, w + "_" + h, DecimalWideText(width) + u"x" + DecimalWideText(height)});
        keys += resolutions_.back().key + " ";
    }
    entries_.reserve(resolutions_.size() + 1);
    // A second pass, because the keys must be in their final place before their addresses are
    // taken. A short key can be stored inside its std::string object, so moving a resolution would
    // leave these pointers dangling; push_back on a deque moves no element.
    for (const DisplayResolution& resolution : resolutions_) {
        entries_.push_back({1, resolution.key.c_str(), resolution.height});
    }
    entries_.push_back({});
    foundation::LogPrint("resolutions: %s", keys.c_str());
}

std::span<const DisplayModeEntry> DisplayResolutions::Entries() const {
    if (entries_.empty()) {
        return std::span(kBuiltIn).first(4);
    }
    // After a scan there are at least two entries, the monitor's size and the terminator, so the
    // subtraction cannot wrap.
    return std::span(entries_).first(entries_.size() - 1);
}

const DisplayResolution* DisplayResolutions::FindByHeight(std::int32_t height) const {
    const auto found = std::find_if(resolutions_.begin(), resolutions_.end(),
                                    [height](const DisplayResolution& r) { return r.height == height; });
    return found == resolutions_.end() ? nullptr : &*found;
}

// Leaves `width` untouched when no resolution has this height.
bool DisplayResolutions::WidthForHeight(std::int32_t height, std::int32_t& width) const {
    const DisplayResolution* resolution = FindByHeight(height);
    if (resolution == nullptr) {
        return false;
    }
    width = resolution->width;
    return true;
}

bool DisplayResolutions::HasWidth(std::int32_t width) const {
    return std::any_of(resolutions_.begin(), resolutions_.end(),
                       [width](const DisplayResolution& r) { return r.width == width; });
}

const char16_t* DisplayResolutions::LabelForKey(const char* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    for (const DisplayResolution& resolution : resolutions_) {
        // Compares addresses, not text: an equal "800_600" held in another buffer, such as the
        // built-in table's, gets null.
        if (resolution.key.c_str() == key) {
            return resolution.label.c_str();
        }
    }
    return nullptr;
}

DisplayResolutions& GetDisplayResolutionList() {
    static DisplayResolutions list;
    return list;
}

void ScanDisplayResolutions(std::int32_t monitor_width, std::int32_t monitor_height) {
    GetDisplayResolutionList().Scan(monitor_width, monitor_height);
    // Registered after the scan, so the finder already has labels to give when the text table
    // first asks.
    content::SetDisplayResolutionLabelFinder(&ResolutionLabelForKey);
}

std::span<const DisplayModeEntry> GetDisplayResolutions() { return GetDisplayResolutionList().Entries(); }
const DisplayResolution* FindResolutionByHeight(std::int32_t height) {
    return GetDisplayResolutionList().FindByHeight(height);
}
bool WidthForHeight(std::int32_t height, std::int32_t& width) {
    return GetDisplayResolutionList().WidthForHeight(height, width);
}
bool HasResolutionWidth(std::int32_t width) { return GetDisplayResolutionList().HasWidth(width); }
const char16_t* ResolutionLabelForKey(const char* key) { return GetDisplayResolutionList().LabelForKey(key); }

std::u16string DecimalWideText(std::int64_t value) {
    // Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace tdm::render

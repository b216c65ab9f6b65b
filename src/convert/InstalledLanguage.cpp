#include "convert/InstalledLanguage.h"

#include <array>
#include <charconv>
#include <string_view>

#include "foundation/IniFile.h"

namespace tdm::convert {

namespace {

// Lidoria.ini stores the language as its index in this list.
constexpr std::array<std::string_view, 6> kLanguageCodes = {"en", "fr", "it", "de", "es", "pl"};
// The original settings file is a few hundred bytes.
constexpr std::uint64_t kSettingsLimit = 1024 * 1024;

}  // namespace

std::string ReadInstalledLanguage(const ByteSource& source) {
    const std::optional<std::string> path = ResolveInstallPath(source, "Lidoria.ini");
    if (!path) {
        return {};
    }
    std::string ignored;
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(*path, kSettingsLimit, bytes, ignored)) {
        return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::optional<std::string> value = foundation::IniFindValue(text, "Language", "Language");
    if (!value || value->empty()) {
        return {};
    }
    std::size_t index = 0;
    const char* end = value->data() + value->size();
    const auto [stop, ec] = std::from_chars(value->data(), end, index);
    if (ec != std::errc() || stop != end || index >= kLanguageCodes.size()) {
        return {};
    }
    return std::string(kLanguageCodes[index]);
}

}  // namespace tdm::convert

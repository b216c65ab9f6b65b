#include "convert/InstalledLanguage.h"

#include <array>
#include <charconv>
#include <string_view>

#include "foundation/IniFile.h"

namespace tdm::convert {

namespace {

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
    if (ec != std::errc() || stop != end || index >= kTextTableFiles.size()) {
        return {};
    }
    return std::string(kTextTableFiles[index].code);
}

bool InstalledTextLanguage(const ByteSource& source, std::string_view code) {
    for (const TextTableFile& row : kTextTableFiles) {
        if (row.code == code) {
            return ResolveInstallPath(source, "Data/" + std::string(row.file_name)).has_value();
        }
    }
    return false;
}

std::string ImportTextLanguage(const ByteSource& source, std::string_view preferred) {
    const std::string installed = ReadInstalledLanguage(source);
    if (!installed.empty() && InstalledTextLanguage(source, installed)) {
        return installed;
    }
    if (InstalledTextLanguage(source, preferred)) {
        return std::string(preferred);
    }
    for (const TextTableFile& row : kTextTableFiles) {
        if (InstalledTextLanguage(source, row.code)) {
            return std::string(row.code);
        }
    }
    return {};
}

}  // namespace tdm::convert

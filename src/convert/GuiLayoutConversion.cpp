/*
 * Turns the GUI scripts of an installation into UTF-8 layout files and one list document that
 * names them. ConvertGuiLayouts resets the count and catches exceptions around ConvertLayouts,
 * which does the work. That indexes the script directory by base name and language, picks files in
 * the fixed order of the layout and language tables, and decodes and writes each one. The list
 * document goes out last, through the same counting writer as the layout files.
 */
#include "convert/GuiLayoutConversion.h"

#include <exception>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "convert/InstalledLanguage.h"
#include "convert/StepDocuments.h"
#include "foundation/AsciiCase.h"
#include "foundation/TextConversion.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kScriptDirectory = "Data/Script/GUI";
constexpr std::string_view kScriptExtension = ".lde";
constexpr std::string_view kFallback = "*";
constexpr std::string_view kFirstLine = "#tdm-gui 1\n";
constexpr std::uint64_t kScriptLimit = 4194304;

// One layout file to write: the layout and language it serves, the script
// it comes from and its name under gui/.
struct GuiLayoutFile {
    // Both views point at the constant tables of the header, so a record stays valid after the
    // index is gone. The two strings are owned.
    std::string_view layout;
    std::string_view language;
    std::string source;
    std::string file;
};

// Walks the constant tables rather than the index, so the result does not depend on the
// directory's listing order, and scripts that no table row names are left out.
std::vector<GuiLayoutFile> ChooseLayoutFiles(const GuiScriptIndex& index) {
    std::vector<GuiLayoutFile> files;
    for (const GuiLayoutSource& row : kGuiLayoutSources) {
        // Index keys are lower-cased, so the table's "MainMenu" has to be looked up as "mainmenu".
        const auto scripts = index.find(foundation::AsciiLowerText(row.script));
        if (scripts == index.end()) {
            continue;
        }
        for (const std::string_view language : kGuiLayoutLanguages) {
            // With scripts for "*", "de" and "pl", main_menu gets all three but reset_menu only
            // "*" and "pl".
            if (row.fallback_and_polish_only && language != kFallback && language != "pl") {
                continue;
            }
            const auto script = scripts->second.find(std::string(language));
            if (script == scripts->second.end()) {
                continue;
            }
            // The fallback takes the bare name and other languages a suffix: "intro.gui" against
            // "intro_fr.gui".
            std::string file(row.output);
            if (language != kFallback) {
                file += "_";
                file += language;
            }
            files.push_back({row.layout, language, script->second, file + ".gui"});
        }
    }
    return files;
}

std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The script is read and decoded in full before the sink is touched, so a script that fails to
// decode writes nothing.
bool WriteLayoutFile(const ByteSource& source, const GuiLayoutFile& record, const FileWriter& write,
                     std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(record.source, kScriptLimit, bytes, error)) {
        return false;
    }
    std::u16string text;
    std::string message;
    if (!DecodeGuiScript(bytes, record.language == "pl", text, message)) {
        error = std::string(FileName(record.source)) + ": " + message;
        return false;
    }
    std::string out(kFirstLine);
    // A unit takes at most three bytes in UTF-8, so this is an upper bound and the loop never has
    // to grow the string.
    out.reserve(kFirstLine.size() + text.size() * 3);
    for (const char16_t unit : text) {
        AppendUtf8Unit(out, unit);
    }
    return write("gui/" + record.file, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()),
                 error);
}

bool ConvertLayouts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                    std::string& error) {
    GuiScriptIndex index;
    // A directory that cannot be resolved or listed leaves the index empty and ends in the same
    // message as one without usable scripts.
    if (const std::optional<std::string> directory = ResolveInstallPath(source, kScriptDirectory)) {
        if (const auto entries = source.List(*directory)) {
            index = IndexGuiScripts(*entries, *directory);
        }
    }
    const std::vector<GuiLayoutFile> files = ChooseLayoutFiles(index);
    if (files.empty()) {
        error = "no GUI scripts found in installation Data/Script/GUI";
        return false;
    }

    // A layout without a "*" script is dropped whole, even when it has language files. The step
    // fails only if no layout has one.
    std::set<std::string_view> with_fallback;
    for (const GuiLayoutFile& record : files) {
        if (record.language == kFallback) {
            with_fallback.insert(record.layout);
        }
    }
    if (with_fallback.empty()) {
        error = "no GUI layout has a fallback file";
        return false;
    }

    const FileWriter write = CountingFileWriter(sink, count);
    nlohmann::ordered_json layouts = nlohmann::ordered_json::object();
    std::set<std::string> written;
    for (const GuiLayoutFile& record : files) {
        if (!with_fallback.contains(record.layout)) {
            continue;
        }
        // Must come before the duplicate test: reset_menu shares main_menu.gui with main_menu and
        // still needs its own entry in the list.
        layouts[std::string(record.layout)][std::string(record.language)] = record.file;
        // A shared file comes from the same script both times, so it is written and counted once.
        if (!written.insert(record.file).second) {
            continue;
        }
        if (!WriteLayoutFile(source, record, write, error)) {
            return false;
        }
    }

    nlohmann::ordered_json document;
    document["format"] = "tdm.gui_layouts";
    document["version"] = 1;
    document["layouts"] = std::move(layouts);
    return StoreValidatedDocument(registry, document, "gui/layouts.json", write, error);
}

}  // namespace

GuiScriptIndex IndexGuiScripts(std::span<const ByteSource::Entry> entries, std::string_view directory) {
    GuiScriptIndex index;
    for (const ByteSource::Entry& entry : entries) {
        const std::string_view name = entry.name;
        // The length test keeps out a file named just ".lde", whose base name would be empty, and
        // stops the subtraction below from wrapping.
        if (entry.is_directory || name.size() <= kScriptExtension.size() ||
            !foundation::EqualsIgnoringAsciiCase(name.substr(name.size() - kScriptExtension.size()),
                                                 kScriptExtension)) {
            continue;
        }
        std::string_view stem = name.substr(0, name.size() - kScriptExtension.size());
        std::string language(kFallback);
        // "Intro_fr.lde" gives the stem "Intro" and passes "fr" on as the language text. Without
        // an underscore the language stays "*".
        if (const std::size_t underscore = stem.find('_'); underscore != std::string_view::npos) {
            language = TextTableLanguage(stem.substr(underscore + 1));
            // Skipped rather than filed under "*", where it could take the place of the real
            // fallback script.
            if (language.empty()) {
                continue;
            }
            stem = stem.substr(0, underscore);
        }
        std::string path(directory);
        path += "/";
        path += name;
        // try_emplace keeps an existing entry, which is what makes the first listed script win.
        index[foundation::AsciiLowerText(stem)].try_emplace(std::move(language), std::move(path));
    }
    return index;
}

// The euro sign 0x20AC takes the last branch and gives E2 82 AC; 0xE9 takes the middle one and
// gives C3 A9.
void AppendUtf8Unit(std::string& out, char16_t unit) {
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

bool DecodeGuiScript(std::span<const std::uint8_t> bytes, bool polish, std::u16string& text, std::string& error) {
    if (bytes.empty()) {
        error = "GUI layout is empty";
        return false;
    }
    const foundation::CodePage page = polish ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
    text.assign(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A stored 0xBE becomes 0x41, the letter A. Values below 0x80 are the same in both code
        // pages and skip the lookup.
        const std::uint8_t c = static_cast<std::uint8_t>(bytes[i] ^ 0xFF);
        const char32_t mapped = c < 0x80 ? c : foundation::CodePageToUnicode(page, c);
        // U+FFFD marks a byte without a character, which then keeps its own value so that the text
        // still has one unit per byte.
        text[i] = mapped == U'\uFFFD' ? char16_t{c} : static_cast<char16_t>(mapped);
    }
    return true;
}

bool ConvertGuiLayouts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                       std::string& error) {
    count = 0;
    // Exceptions become an ordinary failure with their text as the message. The count keeps the
    // files written up to then.
    try {
        return ConvertLayouts(source, sink, registry, count, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tdm::convert

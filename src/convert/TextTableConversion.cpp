/*
 * Converts the installed text tables to JSON, one document per language. ConvertTexts looks up
 * each known file and passes its bytes to ConvertTextTable, which decodes them into key and value
 * pairs, widens the values through the language's code page and stores the validated result.
 * Tables that are not installed are skipped, but finding none at all is an error.
 */
#include "convert/TextTableConversion.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "convert/InstalledLanguage.h"
#include "foundation/TextConversion.h"

namespace tdm::convert {

namespace {

constexpr char16_t kQuote = u'"';
constexpr std::uint64_t kTableLimit = 16777216;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Every high surrogate must be followed directly by a low one, and a low one may not stand alone;
// the extra step skips the second half of a good pair.
bool WellFormed(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) {
                return false;
            }
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

// Units 0x00-0xFF as bytes of the code page; a byte it lacks stays as it was.
std::u16string WidenValue(std::u16string_view value, foundation::CodePage page) {
    // Units above 0xFF are already Unicode and pass unchanged. Under Windows-1250 the unit 0xB3
    // becomes U+0142.
    std::u16string wide(value);
    for (char16_t& unit : wide) {
        if (unit <= 0xFF) {
            const char32_t mapped = foundation::CodePageToUnicode(page, static_cast<std::uint8_t>(unit));
            if (mapped != U'\uFFFD') {
                unit = static_cast<char16_t>(mapped);
            }
        }
    }
    return wide;
}

}  // namespace

bool DecodeTextTableUnits(std::span<const std::uint8_t> bytes, std::u16string& units, std::string& error) {
    if (bytes.empty() || bytes.size() % 2 != 0) {
        error = "text table is empty or has an odd size";
        return false;
    }
    units.assign(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k) {
        // The complement is computed as an int, so the cast cuts it back to one byte. Stored BE FF
        // gives low 0x41 and high 0, the letter A.
        const unsigned low = static_cast<std::uint8_t>(~bytes[2 * k]);
        const unsigned high = static_cast<std::uint8_t>(~bytes[2 * k + 1]);
        units[k] = static_cast<char16_t>(high * 256 + low);
    }
    return true;
}

bool DecodeTextTable(std::span<const std::uint8_t> bytes, std::vector<TextTablePair>& pairs, std::string& error) {
    std::u16string units;
    if (!DecodeTextTableUnits(bytes, units, error)) {
        return false;
    }
    pairs.clear();
    const std::size_t length = units.size();
    bool have_key = false;
    std::string key;
    std::size_t i = 0;
    // Looks one unit ahead for an opening quote, so unit 0 is never taken as one. After a string,
    // i rests on its closing quote and the search resumes behind it, which keeps that quote from
    // opening the next string. In x"a" "b" the strings start at units 2 and 6.
    while (i + 1 < length) {
        if (units[i + 1] != kQuote) {
            ++i;
            continue;
        }
        const std::size_t begin = i + 2;
        std::size_t end = begin;
        // Without a closing quote the string runs to the end of the table, and the outer loop then
        // stops.
        while (end < length && units[end] != kQuote) {
            ++end;
        }
        i = end;
        std::u16string_view text(units.data() + std::min(begin, length), end - std::min(begin, end));
        // Cuts the text only; i already stands at the closing quote, so what follows the zero is
        // skipped.
        if (const std::size_t nul = text.find(u'\0'); nul != std::u16string_view::npos) {
            text = text.substr(0, nul);
        }
        // Strings alternate between key and value. A last key with no value after it adds no pair.
        if (!have_key) {
            key.clear();
            for (const char16_t unit : text) {
                if (unit > 127) {
                    error = "text key is not ASCII";
                    return false;
                }
                key.push_back(static_cast<char>(unit));
            }
            have_key = true;
            continue;
        }
        pairs.push_back({key, std::u16string(text)});
        have_key = false;
        // Reaching the limit ends decoding without an error, and the pairs so far are kept.
        if (pairs.size() >= kMaxTextTablePairs) {
            break;
        }
    }
    return true;
}

bool ConvertTextTable(std::string_view code, std::span<const std::uint8_t> bytes,
                      const json_schema::Registry& registry, const FileWriter& write, std::string& error) {
    std::vector<TextTablePair> pairs;
    if (!DecodeTextTable(bytes, pairs, error)) {
        return false;
    }
    if (pairs.empty()) {
        error = "text table has no pairs";
        return false;
    }
    const foundation::CodePage page =
        code == "pl" ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const TextTablePair& pair : pairs) {
        const std::u16string wide = WidenValue(pair.value, page);
        // Checked after widening and before the UTF-8 conversion, so the message can name the key.
        if (!WellFormed(wide)) {
            error = "text value of " + pair.key + " has an unpaired surrogate";
            return false;
        }
        // Two-element arrays rather than object members keep the table's order and any repeated
        // keys.
        entries.push_back(nlohmann::ordered_json::array({pair.key, foundation::WideToUtf8(wide)}));
    }
    nlohmann::ordered_json document;
    document["format"] = "tdm.text";
    document["version"] = 1;
    document["language"] = std::string(code);
    document["entries"] = std::move(entries);
    return StoreValidatedDocument(registry, document, "text/" + std::string(code) + ".json", write, error);
}

bool ConvertTexts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                  std::string& error) {
    count = 0;
    // ValidateDocument and the JSON library can throw; the handler turns that into an ordinary
    // failure.
    try {
        const FileWriter write = CountingFileWriter(sink, count);
        bool found = false;
        for (const TextTableFile& row : kTextTableFiles) {
            const std::optional<std::string> path =
                ResolveInstallPath(source, "Data/" + std::string(row.file_name));
            if (!path) {
                continue;
            }
            std::vector<std::uint8_t> bytes;
            if (!source.ReadFile(*path, kTableLimit, bytes, error)) {
                return false;
            }
            // Kept apart from error so that the file name can be put in front.
            std::string message;
            if (!ConvertTextTable(row.code, bytes, registry, write, message)) {
                error = std::string(row.file_name) + ": " + message;
                return false;
            }
            found = true;
        }
        if (!found) {
            error = "no text tables found in installation Data/";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tdm::convert

/*
 * Turns a save document into an OldSave in stages, each ending the run with false and an error
 * text when it fails. LoadSaveAsRecords checks the caller's document, fills schema defaults into a
 * copy and hands that to OpenJsonSource. There a second copy has its map cells unpacked and its
 * form tested, ReadHeader fills the header, and ReadOldSaveSections walks the rest through a
 * JsonSource. The title and the walk's payloads go into one shared PayloadStore, which the result
 * holds because its records are only views. The document copies are dropped on return.
 */
#include "save/oldsave/LoadSaveAsRecords.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"
#include "save/SaveChecks.h"
#include "save/SaveForms.h"
#include "save/oldsave/JsonSource.h"
#include "save/oldsave/OldSaveParse.h"

namespace tdm::convert {
namespace {

using nlohmann::json;

// The scenario number of "s<n>" or "sandbox<n>", minus 1: digits after the
// prefix as a signed decimal (leading blanks and a sign allowed, stopping at
// the first other character). Nothing for a text without digits there or
// outside the 32-bit range, or for a scenario below 0 ("s0").
std::optional<std::int32_t> ScenarioNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // Seven characters are skipped for "sandbox3", which gives 3 and returns 2; one is skipped for
    // "s12", which returns 11. A bare "sandbox" leaves no digits and gives nothing.
    std::size_t at = text.size() >= 7 && text.starts_with("sandbox") ? 7 : 1;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t value = 0;
    const std::size_t first = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow on a long run of digits.
        // 2147483648 passes here as the magnitude of the lowest negative number; without a minus
        // sign the range test below refuses it.
        if (value > 2147483648ll) {
            return std::nullopt;
        }
    }
    if (at == first) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    // A save never holds a scenario below 0 (the parse of an original refuses it).
    if (value > 2147483647ll || value - 1 < 0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value - 1);
}

bool HeaderFail(std::string_view member, std::string_view message, std::string& error) {
    error.assign("header.").append(member).append(": ").append(message);
    return false;
}

// The header of the old save from the document's "header"; the title's
// bytes go to `store`.
bool ReadHeader(const json& document, const std::string& language, PayloadStore& store, OldSaveHeader& header,
                std::string& error) {
    // The const operator[] needs the key to exist; OpenJsonSource has tested for "header" before
    // calling.
    const json& source = document["header"];
    if (!source.is_object()) {
        return HeaderFail("", "not an object", error);
    }
    const auto member = [&source](std::string_view name) -> const json* {
        const auto found = source.find(name);
        return found != source.end() ? &*found : nullptr;
    };
    // Once this loop passes, member() can be dereferenced unchecked for these names. The title is
    // not listed because either of two members can supply it.
    for (const char* name : {"scenario", "sandbox", "saved_at", "day", "day_time", "cash", "guests"}) {
        if (member(name) == nullptr) {
            return HeaderFail(name, "missing", error);
        }
    }
    const json& scenario = *member("scenario");
    const std::optional<std::int32_t> number =
        scenario.is_string() ? ScenarioNumber(scenario.get_ref<const std::string&>()) : std::nullopt;
    if (!number) {
        return HeaderFail("scenario", "not a scenario number", error);
    }
    header.scenario = *number;
    if (!member("sandbox")->is_boolean()) {
        return HeaderFail("sandbox", "not a boolean", error);
    }
    header.sandbox = member("sandbox")->get<bool>();
    for (const auto& [name, target] :
         {std::pair<const char*, std::uint32_t*>{"saved_at", &header.saved_at}}) {
        const std::optional<std::uint32_t> bits = JsonNumberBits(*member(name));
        if (!bits) {
            return HeaderFail(name, "not a number", error);
        }
        *target = *bits;
    }
    for (const auto& [name, target] : {std::pair<const char*, std::int32_t*>{"day", &header.day},
                                       std::pair<const char*, std::int32_t*>{"guests", &header.guests}}) {
        // The bits pass through unsigned and are cast back, so a day of -1 becomes 4294967295 and
        // then -1 again.
        const std::optional<std::uint32_t> bits = JsonNumberBits(*member(name));
        if (!bits) {
            return HeaderFail(name, "not a number", error);
        }
        *target = static_cast<std::int32_t>(*bits);
    }
    // The cast also makes a count above 2147483647 negative, so 4294967295 is refused here as -1.
    if (header.guests < 0) {
        return HeaderFail("guests", "negative guest count", error);
    }
    for (const auto& [name, target] : {std::pair<const char*, float*>{"day_time", &header.day_time},
                                       std::pair<const char*, float*>{"cash", &header.cash}}) {
        std::optional<float> value;
        try {
            // The codec's exception is caught here so that the error names the header member; the
            // outer handler would give only the bare message.
            value = save::FloatFromJsonRecord(*member(name));
        } catch (const std::exception&) {
            return HeaderFail(name, "not an f32 value", error);
        }
        *target = value.value_or(0.0f);
    }
    std::vector<std::uint8_t> title;
    // "title" wins when both members are present, and its bytes are taken as they stand. Only
    // "title_text" is converted to the code page.
    if (const json* text = member("title"); text != nullptr) {
        if (!text->is_string()) {
            return HeaderFail("title", "not a text", error);
        }
        const std::string& bytes = text->get_ref<const std::string&>();
        title.assign(bytes.begin(), bytes.end());
    } else {
        const json* wide = member("title_text");
        if (wide == nullptr || !wide->is_string()) {
            return HeaderFail("title_text", wide == nullptr ? "missing" : "not a text", error);
        }
        const std::map<std::uint32_t, std::uint8_t> reverse = ReverseCodePage(language);
        for (const char16_t unit : foundation::Utf8ToWide(wide->get_ref<const std::string&>())) {
            const auto found = reverse.find(unit);
            title.push_back(found != reverse.end() ? found->second : static_cast<std::uint8_t>('?'));
        }
    }
    // The title's span must view the element inside the store: the local vector is gone on return,
    // while a deque element stays put as the walk appends more.
    const std::vector<std::uint8_t>& stored = store.emplace_back(std::move(title));
    header.title = StreamRecord{0, RecordTag::String, static_cast<std::uint32_t>(stored.size()),
                                std::span<const std::uint8_t>(stored.data(), stored.size())};
    header.world_offset = 0;
    return true;
}

}  // namespace

bool OpenJsonSource(const json& document, const json& catalog_index, const save::SaveOrigin& origin,
                    OldSave& out, std::string& error) {
    out = OldSave();
    try {
        json working = document;
        // Unpacking rewrites the document, hence the working copy. It runs before the form test,
        // so an exception from it is reported by the outer handler without a record name.
        save::UnpackMapCellState(working);
        const auto store = std::make_shared<PayloadStore>();
        // value() throws on anything but an object, so is_object() has to come first. Comparing as
        // JSON lets a "format" of another type count as a mismatch instead of throwing.
        const bool form = working.is_object() && working.value("format", json("")) == json("tdm.save") &&
                          working.contains("header") && working.contains("objects") &&
                          working.contains("map");
        if (!form) {
            error = "not an tdm.save document";
            return false;
        }
        OldSaveHeader header;
        if (!ReadHeader(working, origin.language, *store, header, error)) {
            return false;
        }
        out.keep_alive = store;
        // The source keeps references to `working`, the store and `error`, all of which outlive it
        // here. A failed read therefore leaves its text directly in the caller's `error`.
        JsonSource source(working, catalog_index, origin, *store, error);
        bool read = false;
        // This inner handler exists because only here is the source alive to say which record was
        // being read when the JSON library threw.
        try {
            read = ReadOldSaveSections(source, header, out);
        } catch (const std::exception& failure) {
            error = source.CurrentRecord() + ": " + failure.what();
        }
        if (!read) {
            // A walk that stops halfway has already filled part of `out`; resetting it drops those
            // records together with the store they view.
            out = OldSave();
        }
        return read;
    } catch (const std::exception& failure) {
        out = OldSave();
        error = failure.what();
        return false;
    }
}

bool LoadSaveAsRecords(const json& document, const json& catalog_index, const save::SaveOrigin& origin,
                       const json_schema::Registry& schemas, OldSave& out, std::vector<std::string>& problems,
                       std::string& error, std::uint32_t grid_size) {
    try {
        // The check sees the document as given, before defaults are added, so members filled in
        // later cannot hide a missing one from it.
        if (!save::ValidateSaveDocument(document, origin, schemas, problems, error, grid_size)) {
            return false;
        }
        json completed = document;
        save::ApplySchemaDefaults(completed, schemas);
        return OpenJsonSource(completed, catalog_index, origin, out, error);
    } catch (const std::exception& failure) {
        // Unlike a check that returns false, an exception from the check, the copy or the defaults
        // does clear `out`.
        out = OldSave();
        error = failure.what();
        return false;
    }
}

}  // namespace tdm::convert

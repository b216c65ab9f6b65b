/*
 * Turns the twenty-four scenario parameter files of an installation into validated JSON documents
 * and one campaign document that lists them. ConvertScenarios reads the building list once and
 * runs ConvertOne for each number of both kinds; that has ConvertScenarioFile build the document,
 * checks what it refers to, stores it and adds its id to the campaign. Helpers report bad input by
 * throwing through Fail, which ConvertScenarioFile and ConvertScenarios catch and turn into false
 * with a message. ScenarioLines marks every line that a lookup finds, so that the rest can be
 * reported as ignored.
 */
#include "convert/ScenarioConversion.h"

#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>

#include "convert/BuildingList.h"
#include "convert/GuestConversion.h"
#include "convert/StepDocuments.h"
#include "convert/source/ScenarioPath.h"
#include "foundation/AsciiCase.h"
#include "save/ContentKey.h"

namespace tdm::convert {

namespace {

constexpr int kScenariosPerKind = 12;
// The engine has four objective slots and 128 building slots.
constexpr std::int32_t kMaxObjectives = 4;
constexpr int kMaxAvailableBuildings = 128;

// Must be called below one of the two catching converters, or from code that catches
// std::exception itself.
[[noreturn]] void Fail(std::string message) {
    throw std::runtime_error(std::move(message));
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Accepts both separators; a path that ends in one gives an empty component.
std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The last component without its last extension; a component whose last dot
// is its first character keeps its whole text.
std::string_view Stem(std::string_view path) {
    const std::string_view name = LastComponent(path);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.map" gives "a.b", while ".map" stays ".map".
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// The path with the extension of its last component replaced by ".lde" (added
// when it has none): the installation stores these files inverted under
// that extension.
std::string StoredForm(std::string_view path) {
    const std::string_view name = LastComponent(path);
    const std::size_t dot = name.rfind('.');
    // The dot is searched in the last component only, so a dot in a folder name is left alone. For
    // "data/a.b/list.pis" the sum is 17 - 8 + 4 = 13, which keeps "data/a.b/list".
    const std::size_t keep = dot == std::string_view::npos ? path.size() : path.size() - name.size() + dot;
    return std::string(path.substr(0, keep)) + ".lde";
}

std::string MapKey(ScenarioLines& lines) {
    const std::string path = NormalizeScenarioPath(lines.RequireText("WORLD_MAPFILENAME"));
    const std::string key(Stem(path));
    // The name must already have the form that MakeKey gives; one that MakeKey would change is
    // refused rather than stored under another key.
    if (key.empty() || save::MakeKey(key) != key) {
        Fail("invalid scenario map key");
    }
    return key;
}

nlohmann::ordered_json Picture(std::string_view sprite, int frame) {
    nlohmann::ordered_json picture;
    picture["sprite"] = sprite;
    picture["frame"] = frame;
    return picture;
}

// Steps 3 to 7 of a conversion: the texts the map and script conversions use,
// the two fixed sources, the required numbers; gives the map key.
std::string CheckParameters(ScenarioLines& lines) {
    // Called for its side effects: it throws when the text is missing and marks the line as used,
    // so that the key is not reported as ignored.
    for (const char* key : {"WORLD_NAME", "WORLD_MAPHEIGHTMAP", "WORLD_MAPGRID", "WORLD_SCRIPT"}) {
        lines.RequireText(key);
    }
    // The document built later names one fixed catalog, so a file that asks for another building
    // list cannot be expressed and is refused.
    if (NormalizeScenarioPath(lines.RequireText("WORLD_BUILDINGLIST")) != "data/script/buildinglist.pis" ||
        NormalizeScenarioPath(lines.RequireText("WORLD_PATHTILEINFO")) != "data/pathtiles.dat") {
        Fail("unsupported scenario catalog or path tile source");
    }
    for (const char* key : {"STARTMAPX", "STARTMAPY", "WORLD_HEIGHTMAPSCALE"}) {
        // GetInt would not do here, since it gives 0 for a missing number and so cannot tell it
        // from a real 0.
        if (!lines.HasNumber(key)) {
            Fail(std::string("missing scenario number: ") + key);
        }
    }
    // Read by the map conversion; looked up only so that they are not reported.
    for (const char* key : {"WORLD_WATERANIM", "WORLD_DEPTH_PLANE_OFFSET", "WORLD_DEPTH_SLANT_OFFSET"}) {
        lines.Find(key);
    }
    return MapKey(lines);
}

// Collects the texts under prefix0, prefix1 and so on, up to the limit or the first index without
// a text. A gap ends the list: with BUILDING_0, BUILDING_1 and BUILDING_3 only two are taken, and
// BUILDING_3 is later reported as ignored because it was not looked up. An entry that is present
// but empty does not end the list; GetText throws for it.
nlohmann::ordered_json NumberedTexts(ScenarioLines& lines, std::string_view prefix, std::size_t limit, bool lower) {
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < limit; ++i) {
        const std::string text = lines.GetText(std::string(prefix) + std::to_string(i));
        if (text.empty()) {
            break;
        }
        texts.push_back(lower ? foundation::AsciiLowerText(text) : text);
    }
    return texts;
}

// Members appear in the stored document in the order they are assigned here, because ordered_json
// keeps insertion order. A missing required text throws out of the middle, and the half-built
// document is dropped.
nlohmann::ordered_json BuildDocument(ScenarioLines& lines, int number, bool sandbox, const std::string& map) {
    // Holds the start of a text key and not a text: sandbox 3 gives "MAINSS_SANDBOX3_TITLE" and
    // "MAINSS_SANDBOX3_DESC".
    const std::string menu = std::string(sandbox ? "MAINSS_SANDBOX" : "MAINSS_SCENARIO") + std::to_string(number);
    nlohmann::ordered_json document;
    document["format"] = "tdm.scenario";
    document["version"] = 1;
    document["id"] = ScenarioId(number, sandbox);
    document["kind"] = sandbox ? "sandbox" : "campaign";
    document["title"] = lines.RequireText("SCENARIO_OBJ_TITLE");
    document["description"] = lines.RequireText("SCENARIO_OBJ_DESCRIPTION");
    document["objectives_title"] = lines.RequireText("SCENARIO_OBJ_OBJECTIVES");
    // ordered_json keeps its members in a vector, so adding one to the document can move the
    // others and leave this reference dangling. It is therefore filled completely before the next
    // member is added; the same holds for tilesets and pictures below.
    nlohmann::ordered_json& status = document["status_texts"];
    status["title"] = lines.RequireText("WORLD_STATUS_TITLE");
    status["area"] = lines.RequireText("WORLD_STATUS_AREA");
    status["temperature"] = lines.RequireText("WORLD_STATUS_TEMP");
    status["weather"] = lines.RequireText("WORLD_STATUS_WEATHER");
    status["hazards"] = lines.RequireText("WORLD_STATUS_HAZARDS");
    document["menu_texts"]["title"] = menu + "_TITLE";
    document["menu_texts"]["description"] = menu + "_DESC";
    document["map"] = map;
    document["start_view"] = {lines.GetInt("STARTMAPX"), lines.GetInt("STARTMAPY")};
    document["catalog"] = "catalog/index.json";
    document["guests"] = RequireGuestSetName(lines.RequireText("WORLD_GUESTLIST"));
    document["available_buildings"] = NumberedTexts(lines, "BUILDING_", kMaxAvailableBuildings, true);

    // A missing count reads as 0 and gives an empty list. With a count of 4 the texts
    // SCENARIO_OBJ_0 to SCENARIO_OBJ_3 must all be present.
    const std::int32_t objectives = lines.GetInt("SCENARIO_OBJ_NUMBER");
    if (objectives < 0 || objectives > kMaxObjectives) {
        Fail("scenario objective count outside engine slots");
    }
    document["objectives"] = nlohmann::ordered_json::array();
    for (std::int32_t i = 0; i < objectives; ++i) {
        nlohmann::ordered_json objective;
        objective["text"] = lines.RequireText("SCENARIO_OBJ_" + std::to_string(i));
        document["objectives"].push_back(std::move(objective));
    }
    // The file cannot hold more messages than it has lines, so the line count is a limit that cuts
    // nothing off. Unlike the building names, the texts keep their letter case.
    document["messages"] = NumberedTexts(lines, "MESSAGE_", lines.LineCount(), false);

    // Set to an empty object first, so that the member is written as {} and not as null when
    // neither tileset is named.
    nlohmann::ordered_json& tilesets = document["tilesets"] = nlohmann::ordered_json::object();
    const std::string pavement = lines.GetText("WORLD_PAVEMENT_TILESET");
    if (!pavement.empty()) {
        tilesets["pavement"] = foundation::AsciiLowerText(pavement);
    }
    const std::string beach_edge = lines.GetText("WORLD_BEACH_EDGE_TILESET");
    if (!beach_edge.empty()) {
        tilesets["beach_edge"] = foundation::AsciiLowerText(beach_edge);
    }

    const std::string radar = lines.GetText("RADAR_IMAGE");
    // Both numbers are read even when there is no image, so that their keys count as used. An
    // out-of-range position therefore fails the scenario in that case too.
    const std::int32_t radar_x = lines.GetInt("RADAR_POSX");
    const std::int32_t radar_y = lines.GetInt("RADAR_POSY");
    if (!radar.empty()) {
        document["radar"]["image"] = foundation::AsciiLowerText(radar);
        document["radar"]["pos"] = {radar_x, radar_y};
    }

    // Both kinds share one row of twelve pictures in each sprite.
    nlohmann::ordered_json& pictures = document["pictures"];
    // Scenario numbers start at 1 and frames at 0, so number 12 shows frame 11.
    pictures["large"] = Picture("ui3_fe_is_pics_large", number - 1);
    pictures["load"] = Picture("ui3_fe_is_pics_small", number - 1);
    pictures["save"] = Picture("ui3_fe_is_pics_small", number - 1);

    const std::string progress = lines.GetText("PROGRESS_DIALOG");
    if (!progress.empty()) {
        document["progress_dialog"] = progress;
    }
    document["script"] = "world.wsc";
    return document;
}

// The fixed members; the two lists are filled as the scenarios are written.
nlohmann::ordered_json CampaignStart() {
    nlohmann::ordered_json campaign;
    campaign["format"] = "tdm.campaign";
    campaign["version"] = 1;
    campaign["campaign"] = nlohmann::ordered_json::array();
    campaign["unlock"] = "sequential";
    campaign["initially_available"] = {"s1", "s2", "s3"};
    campaign["always_available"] = {"s1", "s2"};
    campaign["sandbox_unlock"] = "campaign_completed_or_always";
    campaign["sandboxes"] = nlohmann::ordered_json::array();
    campaign["scenario_screen"] = "images/screens/scenarioscreen.png";
    return campaign;
}

// What the other steps and the game expect of the files a parameter file
// names; false with the message at the first missing one.
bool CheckReferences(const ByteSource& source, std::span<const std::uint8_t> bytes, const std::string& folder,
                     std::string& error) {
    // Parses the bytes a second time: the lines that ConvertScenarioFile read are gone, and its
    // list of unused keys is already made, so lookups here do not change the report.
    ScenarioLines lines(bytes);
    const std::string script = NormalizeScenarioPath(lines.GetText("WORLD_SCRIPT"));
    // Both sides go through the same normalization before they are compared. For sandbox 2 the
    // expected script is "Data/Scenario/SandScenario2/SandScenario2.lgc".
    if (script != NormalizeScenarioPath("Data/Scenario/" + folder + "/" + folder + ".lgc")) {
        error = "scenario script does not match the scripts converter: " + script;
        return false;
    }
    for (const char* key : {"WORLD_SCRIPT", "WORLD_GUESTLIST", "WORLD_BUILDINGLIST"}) {
        // A parameter file names the plain form while the installation holds the stored one:
        // "data/script/buildinglist.pis" is looked up as "data/script/buildinglist.lde".
        const std::string stored = StoredForm(NormalizeScenarioPath(lines.GetText(key)));
        if (!ResolveInstallPath(source, stored)) {
            error = "missing scenario reference " + stored;
            return false;
        }
    }
    // The map is looked up under the extension it is named with, without StoredForm.
    if (!ResolveInstallPath(source, NormalizeScenarioPath(lines.GetText("WORLD_MAPFILENAME")))) {
        error = "missing scenario map";
        return false;
    }
    return true;
}

// Converts one scenario from reading to storing. The document is stored only after the reference
// and building checks, so a scenario that fails one of them writes nothing, while nothing here
// removes the documents of earlier numbers.
bool ConvertOne(const ByteSource& source, const std::set<std::string, std::less<>>& buildings,
                const json_schema::Registry& registry, const FileWriter& write, int number, bool sandbox,
                nlohmann::ordered_json& campaign, std::vector<std::string>* report, std::string& error) {
    const std::string folder = ScenarioFolder(number, sandbox);
    const std::optional<std::string> path =
        ResolveInstallPath(source, "Data/Scenario/" + folder + "/" + folder + ".pis");
    if (!path) {
        error = "missing scenario " + folder;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(*path, kScenarioFileLimit, bytes, error)) {
        return false;
    }
    nlohmann::ordered_json document;
    std::vector<std::string> unused;
    std::string message;
    // The message is kept apart so that the folder can go in front of it, as in "Scenario4:
    // missing scenario string: WORLD_NAME".
    if (!ConvertScenarioFile(bytes, number, sandbox, document, unused, message)) {
        error = folder + ": " + message;
        return false;
    }
    if (!CheckReferences(source, bytes, folder, error)) {
        return false;
    }
    // Both sides are in lower case: NumberedTexts lowered these names and ConvertScenarios the
    // keys in the set. If only one side were lowered, valid buildings could be refused.
    for (const auto& building : document["available_buildings"]) {
        if (!buildings.contains(building.get<std::string>())) {
            error = "unrecognized available building: " + building.get<std::string>();
            return false;
        }
    }
    const std::string id = ScenarioId(number, sandbox);
    if (!StoreValidatedDocument(registry, document, "scenarios/" + id + "/scenario.json", write, error)) {
        return false;
    }
    if (report != nullptr) {
        for (const std::string& key : unused) {
            report->push_back(id + ": ignored " + key);
        }
    }
    // Comes after the store, so the campaign lists only scenarios whose document was stored, in
    // the order they were converted.
    campaign[sandbox ? "sandboxes" : "campaign"].push_back({{"scenario", id}});
    return true;
}

}  // namespace

// used_ takes its size from lines_, so lines_ has to be declared before it in the class; members
// are initialized in the order of their declaration.
ScenarioLines::ScenarioLines(std::span<const std::uint8_t> bytes)
    : lines_(ReadKeyValueLines(bytes)), used_(lines_.size(), false) {}

const KeyValueLine* ScenarioLines::Find(std::string_view key) {
    const KeyValueLine* line = FindKeyValue(lines_, key);
    if (line != nullptr) {
        // The pointer's distance from the start of lines_ is the line's index. Only the line that
        // was found is marked, so a second line with the same key would stay unused.
        used_[static_cast<std::size_t>(line - lines_.data())] = true;
    }
    return line;
}

// Gives an empty string when the key is absent or holds no string, and throws when the string is
// there but empty. An empty result thus means "not given", which lets callers treat the key as
// optional.
std::string ScenarioLines::GetText(std::string_view key) {
    const KeyValueLine* line = Find(key);
    if (line == nullptr || line->type != kKeyValueString) {
        return {};
    }
    if (line->string.empty()) {
        Fail("empty scenario string: " + std::string(key));
    }
    return line->string;
}

std::string ScenarioLines::RequireText(std::string_view key) {
    std::string text = GetText(key);
    if (text.empty()) {
        Fail("missing scenario string: " + std::string(key));
    }
    return text;
}

// Gives 0 when the key is absent or holds no number, and otherwise cuts the fraction off toward
// zero: 12.9 gives 12 and -0.5 gives 0.
std::int32_t ScenarioLines::GetInt(std::string_view key) {
    const KeyValueLine* line = Find(key);
    if (line == nullptr || line->type != kKeyValueNumber) {
        return 0;
    }
    const double value = line->number;
    // Converting a NaN or a value outside the range to an integer is undefined, so the test has to
    // come before the cast. It is made on the uncut value, so 2147483647.5 is refused as well.
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) {
        Fail("out-of-range scenario number: " + std::string(key));
    }
    return static_cast<std::int32_t>(value);
}

// Also marks the line as used, like every lookup through Find. An infinite or NaN value counts as
// missing.
bool ScenarioLines::HasNumber(std::string_view key) {
    const KeyValueLine* line = Find(key);
    return line != nullptr && line->type == kKeyValueNumber && std::isfinite(line->number);
}

// Gives the keys in line order. It has to be called after all lookups, as ConvertScenarioFile
// does; any key not yet read would be listed too.
std::vector<std::string> ScenarioLines::UnusedKeys() const {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!used_[i]) {
            keys.push_back(lines_[i].key);
        }
    }
    return keys;
}

std::optional<std::string> GuestSetName(std::string_view path) {
    std::string name = foundation::AsciiLowerText(LastComponent(path));
    // Both extensions are four characters long, and the size test demands at least one character
    // before them. A name with neither extension is not a guest set, even if its stem would match
    // a row.
    if (name.size() > 4 && (EndsWith(name, ".pis") || EndsWith(name, ".lde"))) {
        name.resize(name.size() - 4);
    } else {
        return std::nullopt;
    }
    for (const GuestSetSource& row : kGuestSetSources) {
        if (row.script == name) {
            return std::string(row.set);
        }
    }
    return std::nullopt;
}

// The throwing form of GuestSetName, for use below a function that catches; the message shows the
// whole normalized path.
std::string RequireGuestSetName(std::string_view path) {
    std::optional<std::string> name = GuestSetName(path);
    if (!name) {
        Fail("unrecognized WORLD_GUESTLIST: " + NormalizeScenarioPath(path));
    }
    return *name;
}

std::string ScenarioId(int number, bool sandbox) {
    return (sandbox ? "sandbox" : "s") + std::to_string(number);
}

std::string ScenarioFolder(int number, bool sandbox) {
    return (sandbox ? "SandScenario" : "Scenario") + std::to_string(number);
}

bool ConvertScenarioFile(std::span<const std::uint8_t> bytes, int number, bool sandbox,
                         nlohmann::ordered_json& document, std::vector<std::string>& unused, std::string& error) {
    // The range also keeps the picture frames, number - 1, within 0 to 11.
    if (number < 1 || number > kScenariosPerKind || bytes.size() > kScenarioFileLimit) {
        error = "invalid scenario input";
        return false;
    }
    try {
        ScenarioLines lines(bytes);
        const std::string map = CheckParameters(lines);
        // Assigned only when BuildDocument returns, so a text or number it refuses leaves the
        // caller's document as it was.
        document = BuildDocument(lines, number, sandbox, map);
        unused = lines.UnusedKeys();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool ConvertScenarios(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                      std::string& error, std::vector<std::string>* report) {
    count = 0;
    try {
        BuildingList list;
        if (!ReadBuildingList(source, list, error)) {
            return false;
        }
        std::set<std::string, std::less<>> buildings;
        for (const BuildingEntry& building : list.buildings) {
            // Lowered to match the lower-case names that the scenario documents carry.
            buildings.insert(foundation::AsciiLowerText(building.key));
        }
        // Cleared only once the building list has been read; when that fails, the report keeps its
        // earlier lines.
        if (report != nullptr) {
            report->clear();
        }
        const FileWriter write = CountingFileWriter(sink, count);
        nlohmann::ordered_json campaign = CampaignStart();
        // The campaign comes before the sandboxes, and the first failure ends both loops, so a bad
        // campaign scenario means that no sandbox is tried.
        for (const bool sandbox : {false, true}) {
            for (int number = 1; number <= kScenariosPerKind; ++number) {
                if (!ConvertOne(source, buildings, registry, write, number, sandbox, campaign, report, error)) {
                    return false;
                }
            }
        }
        // Stored last, so a run that stopped at a scenario does not write a campaign document that
        // lists only some of them.
        return StoreValidatedDocument(registry, campaign, "scenarios/campaign.json", write, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tdm::convert

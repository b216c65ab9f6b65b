// The arguments of each world-script command keyword: what is read, which
// payload fields it fills and which errors it raises. Payloads start zero-
// filled, so a field a command does not write is 0 or null unless a default
// is set here.
#include <cstring>

#include "foundation/AsciiCase.h"
#include "world/script/WorldScriptParser_internal.h"

namespace tdm::world {

namespace {

using foundation::EqualsIgnoringAsciiCase;
using world_script_parse::ThrowWorldScriptParseError;

// A direction is stored as its index in this table, so the order is part of the payload format:
// "N" is 0, "SE" is 3, "NW" is 7. Reordering or inserting an entry changes the number that the
// same script text produces.
constexpr std::string_view kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

struct NamedCode {
    std::string_view name;
    std::int32_t code;
};
// The codes are not in table order. ParseCreate branches on the numbers themselves (1, 2 and 3),
// and SameCreate in the comparison tests for 3, so changing a code here means changing both.
constexpr NamedCode kCreateTypes[] = {{"Building", 2}, {"Guest", 3}, {"Scenery", 1}};
constexpr NamedCode kDisasterTypes[] = {
    {"Sharks", 0}, {"WaterContamination", 1}, {"BeerShortage", 2}, {"Lightning", 3}, {"Strike", 4},
};
constexpr NamedCode kWeatherTypes[] = {
    {"HeatWave", 0}, {"Normal", 1}, {"Overcast", 2}, {"LightRain", 3}, {"HeavyRain", 4}, {"ThunderStorm", 5},
};

// Looks a word up by exact, case-sensitive match, unlike directions and area types: "Building" is
// found, "building" is not. The result points into the table, and null means no match, which each
// caller turns into its own parse error.
template <std::size_t N>
const NamedCode* FindCode(const NamedCode (&table)[N], std::string_view word) {
    for (const NamedCode& entry : table) {
        if (entry.name == word) {
            return &entry;
        }
    }
    return nullptr;
}

// Option bits of the given-parts map.
constexpr std::uint32_t kBoatDay = 1, kBoatTime = 2, kBoatGuests = 4;
// WorldScriptCompare.cpp tests these bits as plain numbers, for example 16 for the rectangle and
// 128 for the replacement beer, and its fallback masks are sums of them. A bit that moves here has
// to move there too.
constexpr std::uint32_t kDisasterDay = 1, kDisasterTime = 2, kDisasterDuration = 4, kDisasterScale = 8,
                        kDisasterRect = 16, kDisasterValue = 32, kDisasterBeer = 64, kDisasterReplacement = 128;
constexpr std::uint32_t kWeatherDay = 1, kWeatherTime = 2;

}  // namespace

void WorldScriptParser::ParseFunction() {
    auto* payload = AllocatePayload<FunctionPayload>();
    const std::string name = NextToken();
    const auto id = FindVocabularyEntry(vocabulary_.functions, name, true);
    if (!id) {
        ThrowWorldScriptParseError("unrecognized function in the world script: " + name);
    }
    // Reached only with a found id, because the throw above leaves the method. The id is stored
    // instead of the name, so the payload does not depend on the local string.
    payload->function_id = *id;
    SkipToken();
    AddCommand(kOpFunction, payload);
}

void WorldScriptParser::ParseMessage() {
    auto* payload = AllocatePayload<MessagePayload>();
    // A name outside the table is message 0, without an error.
    payload->message_id = FindVocabularyEntry(vocabulary_.messages, NextToken(), false).value_or(0);
    // Each operand is read in its own statement because reading consumes text. The script order is
    // receiver, data, flags, and merging the reads into one call's arguments would leave that
    // order to the compiler.
    payload->receiver = ResolveOperand(NextToken());
    payload->data = ResolveOperand(NextToken());
    payload->flags = ResolveOperand(NextToken());
    // The spare operands get an explicit "no operand" kind because the comparison checks them one
    // by one like the written operands.
    for (WorldScriptOperand& spare : payload->spare) {
        spare = {kNoOperand, nullptr};
    }
    // The options may come in either order or be left out, which leaves their delays at 0. Other
    // words are passed over without an error, and a repeated option overwrites the earlier value.
    for (std::string token = NextToken(); token != ";"; token = NextToken()) {
        if (token == "Time") {
            payload->delay = ReadFloat();
        } else if (token == "MaxTime") {
            payload->max_delay = ReadFloat();
        }
    }
    AddCommand(kOpMessage, payload);
}

void WorldScriptParser::ParseChangeState() {
    auto* payload = AllocatePayload<ChangeStatePayload>();
    payload->state_name = CopyText(NextToken());
    // This token decides how much is left to read. A ";" means the command is already complete
    // with delay 0; after "Time" the terminator is still ahead, so that branch takes one more
    // token once the number is read.
    const std::string token = NextToken();
    if (token == "Time") {
        payload->delay = ReadFloat();
        SkipToken();
    } else if (token != ";") {
        ThrowWorldScriptParseError("ChangeState in the world script expects Time");
    }
    AddCommand(kOpChangeState, payload);
}

// One reader serves several opcodes: the caller picks the opcode and the arguments are the same
// two operands. The comparison reads this payload for add, minus, divide, multiply and set.
void WorldScriptParser::ParseArithmetic(std::int32_t opcode) {
    auto* payload = AllocatePayload<ArithmeticPayload>();
    payload->left = ResolveOperand(NextToken());
    payload->right = ResolveOperand(NextToken());
    SkipToken();
    AddCommand(opcode, payload);
}

void WorldScriptParser::ParsePlaySound() {
    auto* payload = AllocatePayload<TextPayload>();
    payload->text = CopyText(NextToken());
    SkipToken();
    AddCommand(kOpPlaySound, payload);
}

void WorldScriptParser::ParseLine(std::int32_t opcode) {
    auto* payload = AllocatePayload<LinePayload>();
    payload->x = ReadInt();
    payload->y = ReadInt();
    payload->length = ReadInt();
    const std::string word = NextToken();
    // The zero fill would mean "N" here, so -1 marks "not found yet" until the loop matches. The
    // arguments "5 7 3 se ;" give x 5, y 7, length 3 and direction 3, as case is ignored.
    payload->direction = -1;
    for (std::size_t i = 0; i < std::size(kDirections); ++i) {
        if (EqualsIgnoringAsciiCase(word, kDirections[i])) {
            payload->direction = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (payload->direction < 0) {
        ThrowWorldScriptParseError("unrecognized direction: " + word);
    }
    SkipToken();
    AddCommand(opcode, payload);
}

void WorldScriptParser::ParseLoadScript() {
    auto* payload = AllocatePayload<TwoTextPayload>();
    payload->first = CopyText(NextToken());
    payload->second = CopyText(NextToken());  // whatever it is, even ";"
    SkipToken();
    AddCommand(kOpLoadScript, payload);
}

void WorldScriptParser::ParseShowMenu() {
    auto* payload = AllocatePayload<TwoTextPayload>();
    payload->first = CopyText(NextToken());
    const std::string value = NextToken();
    // With a value no terminator is read: the command list passes over the ";".
    if (value != ";") {
        payload->second = CopyText(value);
    }
    AddCommand(kOpShowMenu, payload);
}

void WorldScriptParser::ParseArea() {
    auto* payload = AllocatePayload<AreaPayload>();
    const std::string type = NextToken();
    // The type word is settled before any number is read, so a wrong word is reported as such and
    // not as a bad point count.
    if (EqualsIgnoringAsciiCase(type, "Beach")) {
        payload->type = 1;
    } else if (EqualsIgnoringAsciiCase(type, "Sea")) {
        payload->type = 2;
    } else {
        ThrowWorldScriptParseError("unrecognized area type in the world script");
    }
    const std::int32_t count = ReadInt();
    // Each point takes at least two characters of the text, so a larger count
    // cannot be read; the bound also keeps the block size small.
    if (count < 0 || static_cast<std::uint64_t>(count) > TextLength() / 2) {
        ThrowWorldScriptParseError("invalid Area point count");
    }
    payload->point_count = count;
    // With a count of 0 nothing is allocated and the points stay null, which the comparison
    // accepts because it looks at the count first. Otherwise 3 points need 3 * 2 * 4 = 24 bytes
    // and the loop reads 6 integers, two for each point.
    if (count > 0) {
        const std::uint64_t bytes = static_cast<std::uint64_t>(count) * 2u * sizeof(std::int32_t);
        payload->points = static_cast<std::int32_t*>(Allocate(static_cast<std::size_t>(bytes)));
        for (std::int32_t i = 0; i < 2 * count; ++i) {
            payload->points[i] = ReadInt();
        }
    }
    // These values follow the point list in the text, so they can be read only after exactly two
    // integers per point have been taken.
    for (std::int32_t& value : payload->fixed) {
        value = ReadInt();
    }
    SkipToken();
    AddCommand(kOpArea, payload);
}

void WorldScriptParser::ParseCreate() {
    auto* payload = AllocatePayload<CreatePayload>();
    // These defaults differ from the zero fill: one object unless "Number" says otherwise, -1 in
    // each price slot that the script does not fill, and -1 for no beer. The comparison ignores
    // the beer value while the beer id is negative.
    payload->count = 1;
    payload->prices.fill(-1.0f);
    payload->beer_id = -1;

    const std::string type = NextToken();
    const NamedCode* found = FindCode(kCreateTypes, type);
    if (found == nullptr) {
        ThrowWorldScriptParseError("unrecognized Create type in the world script: " + type);
    }
    payload->type = found->code;
    payload->key = CopyText(NextToken());
    const std::string position = NextToken();
    // "Random" stands in for both coordinates, so no second number is read. The -1 in x matters
    // again below, where it tells scenery that no detail number follows.
    if (EqualsIgnoringAsciiCase(position, "Random")) {
        payload->x = -1;
        payload->y = -1;
    } else {
        payload->x = IntOf(position);
        payload->y = ReadInt();
    }
    // Buildings carry their detail number right after the position, random or not. It has to be
    // taken before the look-ahead token below, or it would be treated as an option.
    if (payload->type == 2) {
        payload->detail = ReadInt();
    }
    // One token is read ahead because scenery may use it as its detail number, while for the other
    // types it is already the first option or the closing ";".
    std::string token = NextToken();

    // Both places that accept "BeerType" go through this helper. The name is consumed even when it
    // is unknown, so the price after it is still read from the right position.
    const auto beer_of = [&](const std::string& name) {
        // A name outside the table leaves the beer id as it is.
        if (const auto id = FindVocabularyEntry(vocabulary_.beers, name, true)) {
            payload->beer_id = *id;
        }
    };
    switch (payload->type) {
        case 1:
            // Placed scenery has a detail number before its options, random scenery has none.
            // After the position, "2 Number 3 ;" gives detail 2 and count 3, while "Random Number
            // 3 ;" leaves detail at 0 and still gives count 3.
            if (payload->x >= 0) {
                payload->detail = IntOf(token);
                token = NextToken();
            }
            for (; token != ";"; token = NextToken()) {
                if (token == "Number") {
                    payload->count = ReadInt();
                } else {
                    // For scenery a word other than "Number" is taken as its text, so unlike the
                    // other two types this branch raises no error for an unknown option.
                    SetText(payload->scenery_text, token);
                }
            }
            break;
        case 3:
            for (; token != ";"; token = NextToken()) {
                if (token != "Number") {
                    ThrowWorldScriptParseError("unrecognized Create option in the world script: " + token);
                }
                payload->count = ReadInt();
            }
            break;
        // This is the building case: the type table yields only 1, 2 and 3, and the other two are
        // handled above.
        default:
            for (; token != ";"; token = NextToken()) {
                if (token == "Prices") {
                    std::size_t index = 0;
                    // The list's own ";" does not end the command.
                    for (std::string entry = NextToken(); entry != ";"; entry = NextToken(), ++index) {
                        // Tested before the entry is stored, so a list that exactly fills the
                        // array passes and the next entry raises the error.
                        if (index >= payload->prices.size()) {
                            ThrowWorldScriptParseError("too many Create Prices");
                        }
                        // A beer inside the list takes one price slot like a plain number. "Prices
                        // 2.5 BeerType Name 3 ;" sets slot 0 to 2.5, slot 1 to 3 and the beer
                        // value to 3.
                        if (entry == "BeerType") {
                            beer_of(NextToken());
                            payload->beer_value = ReadFloat();
                            payload->prices[index] = payload->beer_value;
                        } else {
                            payload->prices[index] = FloatOf(entry);
                        }
                    }
                } else if (token == "BeerType") {
                    beer_of(NextToken());
                    payload->beer_value = ReadFloat();
                } else if (token == "Age") {
                    payload->age = ReadInt();
                } else if (token == "Broken") {
                    payload->broken = 1;
                } else {
                    ThrowWorldScriptParseError("unrecognized Create option in the world script: " + token);
                }
            }
            break;
    }
    AddCommand(kOpCreate, payload);
}

void WorldScriptParser::ParseBoatPoint() {
    auto* payload = AllocatePayload<BoatPointPayload>();
    payload->x = ReadFloat();
    payload->y = ReadFloat();
    // The kind stays 0 when neither word appears. If both appear the later one wins, and other
    // words are passed over up to the ";".
    for (std::string token = NextToken(); token != ";"; token = NextToken()) {
        if (EqualsIgnoringAsciiCase(token, "Unload")) {
            payload->kind = 1;
        } else if (EqualsIgnoringAsciiCase(token, "Destroy")) {
            payload->kind = 2;
        }
    }
    AddCommand(kOpBoatPoint, payload);
}

// Shared by two opcodes, boat entry and boat exit in the comparison. The five numbers have a fixed
// order and the third is an integer between floats, so the reads cannot be regrouped by type.
void WorldScriptParser::ParseBoatEnd(std::int32_t opcode) {
    auto* payload = AllocatePayload<BoatEndPayload>();
    payload->x = ReadFloat();
    payload->y = ReadFloat();
    payload->n = ReadInt();
    payload->c = ReadFloat();
    payload->d = ReadFloat();
    SkipToken();
    AddCommand(opcode, payload);
}

void WorldScriptParser::ParseCircuitPoint() {
    auto* payload = AllocatePayload<CircuitPointPayload>();
    // The first word is consumed whatever it says. Anything but "PowerBoat", in any case, gives 0
    // without an error.
    payload->power_boat = EqualsIgnoringAsciiCase(NextToken(), "PowerBoat") ? 1 : 0;
    payload->x = ReadInt();
    payload->y = ReadInt();
    SkipToken();
    AddCommand(kOpCircuitPoint, payload);
}

void WorldScriptParser::ParseMoveCamera() {
    auto* payload = AllocatePayload<MoveCameraPayload>();
    payload->a = ReadFloat();
    payload->b = ReadFloat();
    payload->c = ReadFloat();
    SkipToken();
    AddCommand(kOpMoveCamera, payload);
}

void WorldScriptParser::ParseBoatEvent() {
    auto* payload = AllocatePayload<BoatEventPayload>();
    // Mode 1 is what remains when the script writes neither "Now" nor a day. It has to be set
    // explicitly because 0 already means a plain "Day".
    payload->when_mode = 1;
    // Collects which optional parts were written. A zero-filled day looks the same as "Day 0", so
    // the payload alone cannot tell a later comparison whether the day counts.
    std::uint32_t given = 0;
    for (std::string token = NextToken(); token != ";"; token = NextToken()) {
        if (token == "Now") {
            payload->when_mode = 3;
        } else if (token == "Day" || token == "Day+") {
            payload->when_mode = token == "Day" ? 0 : 2;
            payload->day = ReadInt();
            given |= kBoatDay;
        } else if (token == "Time") {
            payload->time = ReadFloat();
            given |= kBoatTime;
        } else if (token == "Random" || token == "Performance") {
            payload->guest_mode = token == "Random" ? 0 : 3;
            payload->guest_number = ReadInt();
            given |= kBoatGuests;
        } else if (token == "Guests") {
            payload->guest_mode = 2;
            given |= kBoatGuests;
            std::size_t index = 0;
            for (std::string name = NextToken(); name != ";"; name = NextToken(), ++index) {
                // The name must be shorter than its slot. Together with the zero-filled payload
                // this leaves at least one zero byte after the copied characters, which ends the
                // text.
                if (index >= kBoatGuestTypeLimit || name.size() >= kBoatGuestNameBytes) {
                    ThrowWorldScriptParseError("too many or oversized BoatEvent guest types");
                }
                std::memcpy(payload->guest_types[index].data(), name.data(), name.size());
                std::string count = NextToken();
                // Inside the list "Random" marks one guest type and its number still follows.
                // "Guests A Random 4 B 2 ;" gives counts 4 and 2 with the random flag set for the
                // first entry only.
                if (count == "Random") {
                    payload->random_flags[index] = 1;
                    count = NextToken();
                }
                payload->guest_counts[index] = IntOf(count);
            }
            break;  // this ";" ends the whole command
        } else {
            // A token that is no keyword is read as a plain guest number. This branch has to stay
            // last, or the keywords would be handed to the number conversion.
            payload->guest_mode = 1;
            payload->guest_number = IntOf(token);
            given |= kBoatGuests;
        }
    }
    AddGivenParts(payload, given);
    AddCommand(kOpBoatEvent, payload);
}

void WorldScriptParser::ParseDisaster() {
    auto* payload = AllocatePayload<DisasterPayload>();
    // The strength has a default instead of a given bit: a script that omits it and one that
    // writes 0.5 produce the same payload, and the comparison checks it in both cases.
    payload->replacement_strength = 0.5f;
    const std::string type = NextToken();
    const NamedCode* found = FindCode(kDisasterTypes, type);
    if (found == nullptr) {
        ThrowWorldScriptParseError("unrecognized disaster type: " + type);
    }
    payload->type = found->code;
    std::uint32_t given = 0;
    // Beers are looked up here through the resolver callback and not through the vocabulary that
    // Create uses. A missing resolver is an error only when a script really names a beer, so other
    // disasters parse without one.
    const auto resolve_beer = [&]() {
        const std::string name = NextToken();
        if (!beers_) {
            ThrowWorldScriptParseError("Beer resolver unavailable");
        }
        return beers_(name.c_str());
    };
    for (std::string token = NextToken(); token != ";"; token = NextToken()) {
        if (token == "Day") {
            payload->day = ReadInt();
            given |= kDisasterDay;
        } else if (token == "Time") {
            payload->time = ReadFloat();
            given |= kDisasterTime;
        } else if (token == "Duration") {
            payload->duration = ReadFloat();
            given |= kDisasterDuration;
        } else if (token == "Scale") {
            payload->scale = ReadInt();
            given |= kDisasterScale;
        } else if (token == "Rect") {
            for (std::int32_t& value : payload->rect) {
                value = ReadInt();
            }
            given |= kDisasterRect;
        } else if (token == "DisasterValue") {
            payload->disaster_value = ReadFloat();
            given |= kDisasterValue;
        } else if (token == "BeerType") {
            payload->beer_id = resolve_beer();
            given |= kDisasterBeer;
        } else if (token == "ReplacementBeer") {
            payload->replacement_beer_id = resolve_beer();
            given |= kDisasterReplacement;
        } else if (token == "ReplacementStrength") {
            payload->replacement_strength = ReadFloat();
        } else if (token == "Target") {
            SetText(payload->target, NextToken());
        } else {
            ThrowWorldScriptParseError("unrecognized disaster option: " + token);
        }
    }
    AddGivenParts(payload, given);
    AddCommand(kOpDisaster, payload);
}

void WorldScriptParser::ParseWeather() {
    auto* payload = AllocatePayload<WeatherPayload>();
    const std::string type = NextToken();
    const NamedCode* found = FindCode(kWeatherTypes, type);
    if (found == nullptr) {
        ThrowWorldScriptParseError("unrecognized weather type: " + type);
    }
    payload->state = static_cast<std::uint32_t>(found->code);
    std::uint32_t given = 0;
    for (std::string token = NextToken(); token != ";"; token = NextToken()) {
        if (token == "Day") {
            payload->day = ReadInt();
            given |= kWeatherDay;
        } else if (token == "Time") {
            payload->hour = ReadFloat();
            given |= kWeatherTime;
        } else {
            // Any word but "Day" and "Time" is tried as a modifier name, and the number after it
            // goes into that slot. Modifiers have no given bits: an unwritten one is 0 and is
            // compared like the rest.
            const auto slot = FindVocabularyEntry(vocabulary_.desire_slots, token, false);
            // A slot id outside the 26 modifiers names none of them.
            if (!slot || *slot < 0 || static_cast<std::size_t>(*slot) >= payload->modifiers.size()) {
                ThrowWorldScriptParseError("unrecognized weather option: " + token);
            }
            payload->modifiers[static_cast<std::size_t>(*slot)] = ReadFloat();
        }
    }
    AddGivenParts(payload, given);
    AddCommand(kOpWeather, payload);
}

}  // namespace tdm::world

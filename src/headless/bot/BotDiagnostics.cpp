// The bot run diagnostics.
#include "headless/bot/BotDiagnostics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/CatalogRecords.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/PlatformServices.h"
#include "foundation/SimPrint.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "headless/bot/WorldSnapshot.h"
#include "object/Manager.h"
#include "world/World.h"

namespace tdm::bot {

namespace {

// Length of the opinion arrays. The printed lines name the indices in this order: beauty, crowd,
// totty, price, variety, clean, safety.
constexpr std::size_t kOpinions = 7;
constexpr std::size_t kDesires = 26;
constexpr std::size_t kVarietyOpinion = 4;
constexpr std::size_t kCrowdOpinion = 1;
// A fall must be larger than this to count, so tiny float differences between two calls are not
// taken for drops.
constexpr float kDropEpsilon = 0.000001f;
constexpr float kUnhappyBelow = 0.35f;
constexpr float kWantAbove = 0.9f;

// Indexed by desire number, so the order is part of the meaning. A label too few would still
// compile and leave a null pointer at the end.
constexpr std::array<const char*, kDesires> kDesireLabels{
    "ACCOMDTN", "ALCOHOL",  "AMUSEMNT", "FIRSTAID", "PILLS",   "MEALS",   "PARTYFUN", "SHOWER", "SNACKS",
    "SOFTDRNK", "SOUVENIR", "SPORTFUN", "SUNBATHE", "SWIMFUN", "RELIEF",  "WATERFUN", "STROLL", "LEAVE",
    "VANDAL",   "FIGHT",    "FLIRT",    "UMBRELS",  "LOTION",  "HARDSEX", "SLEEP",    "SCARED"};

// What the diagnostics remember between calls. The drop counts are emptied by each report; the
// rest stays until ResetBotDiagnostics.
struct DiagnosticsRecord {
    std::map<std::int32_t, std::pair<float, float>> opinions;  // guest id: variety, crowd
    std::map<std::string, std::int32_t> varietyDrops;
    // Ids of guests whose early-leaver line is out, so that each gets one line however many
    // reports follow.
    std::set<std::int32_t> earlyLeaversPrinted;
    std::set<std::string> guestTypesDescribed;
};

DiagnosticsRecord& Record() {
    static DiagnosticsRecord record;
    return record;
}

// Only the presence of the variable is tested; its value is not looked at.
bool OpinionsWanted() {
    return foundation::GetEnvUtf8("TDM_BOT_OPINIONS").has_value();
}

// The list borrows pointers from the object manager, so it is built anew for each call and not
// kept. Without a world or a manager it is empty.
std::vector<const guest::Guest*> LiveGuests() {
    std::vector<const guest::Guest*> guests;
    const world::World* world = game::GameContext::Get().world;
    const object::Manager* objects = world != nullptr ? world->objects() : nullptr;
    if (objects != nullptr) {
        for (const object::Base* object : objects->guests()) {
            const guest::Guest* guest = guest::AsGuest(object);
            if (guest != nullptr && guest->link0 != nullptr) {
                guests.push_back(guest);
            }
        }
    }
    return guests;
}

using OpinionMeans = std::array<double, kOpinions>;

// Sums in double, then divides by the number of guests. An empty list gives zeros instead of 0/0.
OpinionMeans MeanOpinions(const std::vector<const guest::Guest*>& guests) {
    OpinionMeans means{};
    for (const guest::Guest* g : guests) {
        for (std::size_t i = 0; i < kOpinions; ++i) {
            means[i] += g->opinion[i];
        }
    }
    for (double& mean : means) {
        mean = guests.empty() ? 0.0 : mean / static_cast<double>(guests.size());
    }
    return means;
}

bool Unhappy(const guest::Guest& g) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < kOpinions; ++i) {
        sum += g.opinion[i] / 7.0f;
    }
    return sum < kUnhappyBelow;
}

// Linear search by object id. A negative id means no building and gives null, as does an id that
// is not in the list.
const building::Building* BuildingOfId(std::int32_t id) {
    const world::World* world = game::GameContext::Get().world;
    const object::Manager* objects = world != nullptr ? world->objects() : nullptr;
    if (objects == nullptr || id < 0) {
        return nullptr;
    }
    for (object::Base* object : objects->buildings()) {
        if (object != nullptr && object->id == id) {
            return building::AsBuilding(object);
        }
    }
    return nullptr;
}

// One line with a token for each building that has no build job. Repair state 2, not open, closed
// for power and 3 guests gives " KEY:r2CP g3"; an open and powered one has neither letter.
void PrintStates(const std::vector<object::Base*>& buildings) {
    std::string line;
    char part[192];
    for (object::Base* object : buildings) {
        const building::Building* as_building = building::AsBuilding(object);
        if (as_building == nullptr || as_building->HasBuildJob()) continue;
        const building::Building& b = *as_building;
        std::snprintf(part, sizeof part, " %s:r%u%s%s g%d",
                      b.definition != nullptr ? b.definition->key.c_str() : "?",
                      static_cast<unsigned>(b.repair_state), b.open_status != 0 ? "C" : "",
                      b.closed_for_power ? "P" : "", b.guests);
        line += part;
    }
    foundation::SimPrint("states%s", line.c_str());
}

// Prints a type's definition the first time one of its guests is seen, then a summary line for
// each type present at every call.
void PrintGuestTypes(const std::vector<const guest::Guest*>& guests) {
    DiagnosticsRecord& record = Record();
    char part[160];
    for (const guest::Guest* g : guests) {
        const content::GuestDefinition& type = g->Type();
        // insert reports false in second when the key was already there, so the definition is
        // printed once until the record is reset.
        if (!record.guestTypesDescribed.insert(type.key).second) continue;
        std::string opinions;
        for (std::size_t i = 0; i < kOpinions; ++i) {
            std::snprintf(part, sizeof part, " o%d=start%.2f-%.2f,eff+%.3f-%.3f,tol%.2f/%.2f",
                          static_cast<int>(i), static_cast<double>(type.opinion_start[i].low),
                          static_cast<double>(type.opinion_start[i].high),
                          static_cast<double>(type.opinion_effects[i].low),
                          static_cast<double>(type.opinion_effects[i].high),
                          static_cast<double>(type.tolerances[i].low),
                          static_cast<double>(type.tolerances[i].high));
            opinions += part;
        }
        foundation::SimPrint(
            "guest-def %s gender=%d pref=%.2f attractive=%.2f nights=%d-%d%s", type.key.c_str(), type.gender,
            static_cast<double>(type.attractiveness_preference), static_cast<double>(type.attractiveness),
            type.nights_minimum, type.nights_maximum, opinions.c_str());
    }
    // The ordered map makes the summary lines come out sorted by type key, whatever the order of
    // the guests. A group exists only once a guest is added, so the division by its size below
    // never meets zero.
    std::map<std::string, std::vector<const guest::Guest*>> by_type;
    for (const guest::Guest* g : guests) {
        by_type[g->Type().key].push_back(g);
    }
    for (const auto& [key, members] : by_type) {
        double happy = 0.0;
        float max_totty = 0.0f;
        for (const guest::Guest* g : members) {
            happy += g->happiness;
            // Index 2 is the opinion printed as totty; the maximum starts at 0.
            max_totty = std::max(max_totty, g->opinion[2]);
        }
        const OpinionMeans m = MeanOpinions(members);
        foundation::SimPrint(
            "guest-type %s n=%d happy=%.2f opinions=%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f max-totty=%.2f",
            key.c_str(), static_cast<int>(members.size()), happy / static_cast<double>(members.size()), m[0],
            m[1], m[2], m[3], m[4], m[5], m[6], static_cast<double>(max_totty));
    }
}

}  // namespace

// Drops trailing digits and underscores so that numbered variants of one thought share a key:
// "QUEUE_LONG_02" becomes "QUEUE_LONG", while digits further in stay. The result is a view into
// the argument and lives no longer than its text.
std::string_view ThoughtStem(std::string_view thought) {
    while (!thought.empty() && ((thought.back() >= '0' && thought.back() <= '9') || thought.back() == '_')) {
        thought.remove_suffix(1);
    }
    return thought;
}

// Builds the key under which drops are counted. Desire 5, building "BAR", a crowd fall and thought
// "TOO_LONG_2" give "MEALS@BAR/queue:TOO_LONG"; with nothing known it is "NONE@-:?".
std::string VarietyDropKey(std::int32_t desire, std::string_view building_key, bool crowd_fell,
                           const char* thought) {
    std::string key = desire >= 0 && desire < static_cast<std::int32_t>(kDesires)
                          ? kDesireLabels[static_cast<std::size_t>(desire)]
                          : "NONE";
    key += "@";
    key += building_key.empty() ? std::string_view("-") : building_key;
    if (crowd_fell) key += "/queue";
    key += ":";
    key += thought != nullptr ? ThoughtStem(thought) : std::string_view("?");
    return key;
}

// Replaces the whole record, so guest ids and types seen in an earlier run neither suppress lines
// nor count as a previous opinion in the next.
void ResetBotDiagnostics() {
    Record() = DiagnosticsRecord{};
}

// Building types come from a world snapshot, capacities and scenery from the world parameters.
// Without parameters only the type lines are printed.
void PrintCatalogueListing() {
    const WorldSnapshot snapshot = TakeWorldSnapshot(0);
    for (const BuildingTypeInfo& t : snapshot.buildingTypes) {
        foundation::SimPrint("type %s cost=%d size=%dx%d buildon=%u category=%d max=%d tree=%s allowed=%d",
                             t.key.c_str(), t.cost, t.width, t.height, t.buildOnMask, t.category,
                             t.maxInstances, t.prerequisite.c_str(), t.allowed ? 1 : 0);
    }
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) return;
    for (const content::BuildingDefinition& b : params->buildings) {
        std::string commodities;
        // Bounds the count by the array: a negative one lists nothing, one beyond the slots stops
        // at the last slot.
        const std::int32_t slots =
            std::clamp<std::int32_t>(b.commodity_count, 0, static_cast<std::int32_t>(b.commodity_ids.size()));
        for (std::int32_t i = 0; i < slots; ++i) {
            const std::int32_t id = b.commodity_ids[static_cast<std::size_t>(i)];
            // An id outside the commodity table is skipped, and the remaining slots are still
            // listed.
            if (id < 0 || static_cast<std::size_t>(id) >= params->commodities.size()) continue;
            const content::CommodityDefinition& c = params->commodities[static_cast<std::size_t>(id)];
            // A negative family turns into a huge index here, but the sign test below comes first,
            // so it prints "?" instead of being used.
            const std::size_t family = static_cast<std::size_t>(c.family);
            commodities += " " + c.key + "/" +
                           (c.family >= 0 && family < params->commodity_families.size()
                                ? params->commodity_families[family].key
                                : std::string("?"));
        }
        foundation::SimPrint("capacity %s guests=%d queue=%d commodities:%s", b.key.c_str(), b.guest_capacity,
                             b.max_queue, commodities.c_str());
    }
    for (const content::SceneryDefinition& s : params->scenery) {
        foundation::SimPrint(
            "scenery %s cat=%d size=%dx%d cost=%d buildon=%u rating=%.2f clean=%d repair=%d water=%d",
            s.key.c_str(), s.category, s.width, s.height, s.cost, s.build_on, static_cast<double>(s.rating),
            s.clean != 0 ? 1 : 0, s.repair != 0 ? 1 : 0, s.water != 0 ? 1 : 0);
    }
}

// One full report about the guests alive now. It prints nothing when opinions are not wanted or
// there are no guests, so every average below divides by at least one.
void PrintGuestDiagnostics() {
    if (!OpinionsWanted()) return;
    const std::vector<const guest::Guest*> guests = LiveGuests();
    if (guests.empty()) return;
    // A guest list that is not empty means LiveGuests found both the world and its manager, so
    // neither is tested again.
    const world::World& world = *game::GameContext::Get().world;
    DiagnosticsRecord& record = Record();
    const std::vector<object::Base*>& buildings = world.objects()->buildings();

    PrintStates(buildings);
    int finished = 0;
    int building = 0;
    for (object::Base* object : buildings) {
        const building::Building* as_building = building::AsBuilding(object);
        if (as_building == nullptr) continue;
        (as_building->HasBuildJob() ? building : finished) += 1;
    }
    foundation::SimPrint(
        "buildings finished=%d under-construction=%d power use=%.0f max=%.0f current=%.0f demand=%.0f",
        finished, building, static_cast<double>(world.power.power_use),
        static_cast<double>(world.power.max_power), static_cast<double>(world.power.current_power),
        static_cast<double>(world.power.power_demand));
    foundation::SimPrint("party count=%d", world.statistics.party_count);
    const OpinionMeans m = MeanOpinions(guests);
    foundation::SimPrint(
        "opinions beauty=%.2f crowd=%.2f totty=%.2f price=%.2f variety=%.2f clean=%.2f safety=%.2f", m[0],
        m[1], m[2], m[3], m[4], m[5], m[6]);
    int no_bed = 0;
    int early = 0;
    for (const guest::Guest* g : guests) {
        // A staying_at of -1 counts as having no bed.
        no_bed += g->staying_at == -1 ? 1 : 0;
        if (!g->leaving_early) continue;
        ++early;
        // The guest is already in the total for this report; only the detail line is held back on
        // later ones.
        if (!record.earlyLeaversPrinted.insert(g->id).second) continue;
        const auto& o = g->opinion;
        foundation::SimPrint(
            "early-leaver id=%u happiness=%.2f bed=%d nights=%d opinions=%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f",
            static_cast<unsigned>(g->id), static_cast<double>(g->happiness), g->staying_at, g->nights_to_stay,
            static_cast<double>(o[0]), static_cast<double>(o[1]), static_cast<double>(o[2]),
            static_cast<double>(o[3]), static_cast<double>(o[4]), static_cast<double>(o[5]),
            static_cast<double>(o[6]));
    }
    foundation::SimPrint("beds no-bed=%d leaving-early=%d", no_bed, early);
    std::string wants;
    for (std::size_t d = 0; d < kDesires; ++d) {
        int count = 0;
        for (const guest::Guest* g : guests) count += g->desires[d] > kWantAbove ? 1 : 0;
        // Desires that no guest holds above the limit are left out, so the line may read "
        // MEALS=12 SHOWER=3", in label order.
        if (count > 0) wants += std::string(" ") + kDesireLabels[d] + "=" + std::to_string(count);
    }
    foundation::SimPrint("wants%s", wants.c_str());
    std::string drops;
    for (const auto& [key, count] : record.varietyDrops) drops += " " + key + "=" + std::to_string(count);
    // Each report thus covers the drops since the previous one. The remembered opinions stay, so
    // tracking goes on without a gap.
    record.varietyDrops.clear();
    foundation::SimPrint("variety-drops%s", drops.c_str());
    std::vector<const guest::Guest*> unhappy;
    for (const guest::Guest* g : guests) {
        if (Unhappy(*g)) unhappy.push_back(g);
    }
    if (!unhappy.empty()) {
        // The same averages over the unhappy guests alone, to set beside the opinions line for all
        // guests.
        const OpinionMeans u = MeanOpinions(unhappy);
        foundation::SimPrint(
            "low-guests n=%d beauty=%.2f crowd=%.2f totty=%.2f price=%.2f variety=%.2f clean=%.2f "
            "safety=%.2f",
            static_cast<int>(unhappy.size()), u[0], u[1], u[2], u[3], u[4], u[5], u[6]);
    }
    std::array<double, 6> tolerances{};
    // Positions in the guests' tolerance array. The tol names in the format below repeat them in
    // this order, so the two must change together.
    constexpr std::array<std::size_t, 6> kTolerances{0, 1, 10, 11, 12, 13};
    for (const guest::Guest* g : guests) {
        for (std::size_t i = 0; i < kTolerances.size(); ++i) tolerances[i] += g->tolerance[kTolerances[i]];
    }
    for (double& t : tolerances) t /= static_cast<double>(guests.size());
    foundation::SimPrint(
        "tolerances scenic=%.1f litter=%d tol0=%.2f tol1=%.2f tol10=%.2f tol11=%.2f tol12=%.2f tol13=%.2f",
        static_cast<double>(world.scenic_value), world.litter, tolerances[0], tolerances[1], tolerances[2],
        tolerances[3], tolerances[4], tolerances[5]);
    PrintGuestTypes(guests);
}

// Compares each guest's variety opinion with the one stored at the previous call and counts a fall
// under its likely cause. A guest seen for the first time is only stored. How finely drops are
// told apart depends on how often this is called.
void TrackOpinionDrops() {
    // Read once, at the first call; later changes of the variable have no effect here, and a reset
    // does not read it again.
    static const bool wanted = OpinionsWanted();
    if (!wanted) return;
    DiagnosticsRecord& record = Record();
    const content::TextTable* texts = content::TextTable::Get();
    for (const guest::Guest* g : LiveGuests()) {
        const float variety = g->opinion[kVarietyOpinion];
        const float crowd = g->opinion[kCrowdOpinion];
        const auto known = record.opinions.find(g->id);
        // With 0.50 stored, 0.45 is a drop; an equal or higher value is not.
        if (known != record.opinions.end() && variety < known->second.first - kDropEpsilon) {
            const building::Building* target = BuildingOfId(g->current);
            const std::string_view building_key = target != nullptr && target->definition != nullptr
                                                      ? std::string_view(target->definition->key)
                                                      : "";
            // A crowd opinion that fell in the same interval marks the drop with "/queue".
            const bool crowd_fell = crowd < known->second.second - kDropEpsilon;
            std::string thought;
            const std::int32_t index = g->thoughts[0];
            // The first thought may hold no valid text index, so both ends are checked before the
            // lookup; without a text the key ends in "?".
            const bool has_text =
                texts != nullptr && index >= 0 && static_cast<std::size_t>(index) < texts->Entries().size();
            if (has_text) thought = foundation::WideToUtf8(texts->GetString(index));
            // A new key starts at zero in the map, so the first drop makes it 1.
            record.varietyDrops[VarietyDropKey(g->event, building_key, crowd_fell,
                                               has_text ? thought.c_str() : nullptr)] += 1;
        }
        // Stored after the comparison, which still needs the old pair, and for every guest, risen
        // or fallen. The next fall is measured from this value, so a slide of less than the
        // epsilon per call is not counted.
        record.opinions[g->id] = {variety, crowd};
    }
}

}  // namespace tdm::bot

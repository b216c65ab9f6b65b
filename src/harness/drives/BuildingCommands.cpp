// The building commands and the building-state probe family.
#include "harness/drives/BuildingCommands.h"

#include <array>
#include <cstring>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"

namespace tdm::test {

namespace {

// Runs the building commands of a test script and answers the building-state probe.
// BuildingCommand takes a name only when it stands in this list, checks that a world and an object
// manager exist, and hands over to Report, which picks the branch by name and checks the
// arguments. The buildings are collected afresh from the object manager for every command, so no
// building pointer outlives a call. Results and failures go to the log; the return value only
// tells whether the name belongs here.
constexpr std::array<std::string_view, 9> kNames{
    "building-list",          "building-visits",    "building-age",
    "building-price",         "building-demolish",  "building-hire-staff",
    "building-dismiss-staff", "building-poll-flag", "building-state"};
constexpr std::string_view kStateProbe = "building-state-";
// The data of the change-state message that Demolish posts.
constexpr std::int32_t kDemolishState = 2;

// Folds without the locale: bytes outside A-Z, accented letters among them, stay as they are and
// must match exactly.
char FoldAZ(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name is a fixed array that may be full without a terminator, so the length is bounded by the
// array. The view points into the building and need not end in a zero; callers copy it to a string
// before printing with %s.
std::string_view NameOf(const building::Building& b) {
    return std::string_view(b.name, ::strnlen(b.name, sizeof b.name));
}

unsigned Id(const building::Building& b) {
    return static_cast<unsigned>(b.id);
}

int StaffTotal(const building::Building& b) {
    return b.male_staff + b.female_staff;
}

std::vector<building::Building*> Matching(std::string_view filter) {
    std::vector<building::Building*> out;
    for (building::Building* b : CollectBuildings()) {
        if (BuildingNameMatches(*b, filter)) {
            out.push_back(b);
        }
    }
    return out;
}

// A missing argument becomes the empty filter, which matches every building. The view points into
// `args` and must not outlive it.
std::string_view FilterAt(const std::vector<std::string>& args, std::size_t index) {
    return args.size() > index ? std::string_view(args[index]) : std::string_view();
}

void WrongArguments(std::string_view name) {
    const std::string text(name);
    foundation::LogPrint("autotest: FAILED %s: wrong arguments", text.c_str());
}

void NoBuilding(std::string_view name, const std::string& word) {
    const std::string text(name);
    foundation::LogPrint("autotest: FAILED %s: no building %s", text.c_str(), word.c_str());
}

void List(const std::vector<std::string>& args) {
    int count = 0;
    for (building::Building* b : Matching(FilterAt(args, 0))) {
        const std::string name(NameOf(*b));
        foundation::LogPrint(
            "autotest: building id=%u name=%s state=%d open=%u visits=%d wear=%u age=%d failpercent=%d "
            "failage=%d "
            "avfail=%g",
            Id(*b), name.c_str(), static_cast<int>(b->state), static_cast<unsigned>(b->open_status),
            b->visits_since_cleaned, static_cast<unsigned>(b->repair_state), b->age,
            b->definition->failure_percent, b->definition->failure_age,
            static_cast<double>(b->definition->failure_average_time));
        ++count;
    }
    foundation::LogPrint("autotest: building-list buildings=%d", count);
}

// The change of state goes through the message handler, with the building as both sender and
// receiver, and not through a direct call. The log line follows the post and does not read the
// state back.
void Demolish(building::Building& b) {
    object::Message message;
    message.sender = b.id;
    message.receiver = b.id;
    message.type = object::kChangeState;
    message.data = kDemolishState;
    game::GameContext::Get().messages->Post(message);
    const std::string name(NameOf(b));
    foundation::LogPrint("autotest: building-demolish id=%u name=%s", Id(b), name.c_str());
}

// Without a second argument the last member of staff goes: with 2 males and 1 female, `before` is
// 3 and staff[2] is taken. With no staff, or a total beyond the list's size, the member stays 0
// and is still passed to DismissStaff. The total is read again for the log, so equal before and
// after values show that nobody left.
void Dismiss(building::Building& b, const std::vector<std::string>& args) {
    const int before = StaffTotal(b);
    std::uint32_t member = 0;
    if (args.size() >= 2) {
        member = static_cast<std::uint32_t>(std::stoul(args[1]));
    } else if (before > 0 && before <= static_cast<int>(b.staff.size())) {
        member = static_cast<std::uint32_t>(b.staff[static_cast<std::size_t>(before - 1)]);
    }
    (void)b.DismissStaff(static_cast<std::int32_t>(member));
    foundation::LogPrint(
        "autotest: building-dismiss-staff id=%u staff=%u before=%d after=%d males=%d females=%d", Id(b),
        member, before, StaffTotal(b), b.male_staff, b.female_staff);
}

// The last branch is reached by exclusion and stands for building-poll-flag. A name added to
// kNames without a branch of its own would therefore poll flags.
void Report(std::string_view name, const std::vector<std::string>& args) {
    if (name == "building-list") {
        List(args);
    } else if (name == "building-visits" || name == "building-age") {
        if (args.empty()) {
            WrongArguments(name);
            return;
        }
        // Converted before any building is touched: a word that makes the conversion throw leaves
        // all of them unchanged.
        const std::int32_t value = std::stoi(args[0]);
        const std::vector<building::Building*> matching = Matching(FilterAt(args, 1));
        for (building::Building* b : matching) {
            if (name == "building-age") {
                b->SetAge(value);
            } else {
                b->visits_since_cleaned = value;
            }
        }
        const std::string text(name);
        foundation::LogPrint(name == "building-age" ? "autotest: building-age age=%d changed=%d"
                                                    : "autotest: building-visits visits=%d changed=%d",
                             value, static_cast<int>(matching.size()));
    } else if (name == "building-price") {
        if (args.empty()) {
            WrongArguments(name);
            return;
        }
        const float price = std::stof(args[0]);
        const std::vector<building::Building*> matching = Matching(FilterAt(args, 1));
        for (building::Building* b : matching) {
            b->SetAllSlotPrices(price);
        }
        foundation::LogPrint("autotest: building-price price=%g changed=%d", static_cast<double>(price),
                             static_cast<int>(matching.size()));
    } else if (name == "building-demolish" || name == "building-state") {
        if (args.size() != 1) {
            WrongArguments(name);
        } else if (building::Building* b = FindBuilding(args[0]); b == nullptr) {
            // For the state query a missing building is an answer and not a failure, so a line of
            // -1 values is logged; demolishing reports the missing building.
            if (name == "building-state") {
                foundation::LogPrint("autotest: building-state id=-1 state=-1 open=-1 parts=-1");
            } else {
                NoBuilding(name, args[0]);
            }
        } else if (name == "building-state") {
            // One figure for all three kinds of parts: 2 vehicles, 3 tables and 4 loungers give
            // parts=9.
            const int parts = b->vehicle_count + static_cast<int>(b->table_count) + b->lounger_count;
            foundation::LogPrint("autotest: building-state id=%u state=%d open=%u parts=%d", Id(*b),
                                 static_cast<int>(b->state), static_cast<unsigned>(b->open_status), parts);
        } else {
            Demolish(*b);
        }
    } else if (name == "building-hire-staff" || name == "building-dismiss-staff") {
        if (args.empty()) {
            WrongArguments(name);
        } else if (building::Building* b = FindBuilding(args[0]); b == nullptr) {
            NoBuilding(name, args[0]);
        } else if (name == "building-hire-staff") {
            const bool hired = b->HireStaff();
            foundation::LogPrint("autotest: building-hire-staff id=%u hired=%d males=%d females=%d", Id(*b),
                                 hired ? 1 : 0, b->male_staff, b->female_staff);
        } else {
            Dismiss(*b, args);
        }
    } else {  // building-poll-flag
        int polled = 0;
        // Only a missing argument selects BAYWATCH. An empty argument that is present is an empty
        // filter and polls every building.
        for (building::Building* b :
             Matching(args.empty() ? std::string_view("BAYWATCH") : FilterAt(args, 0))) {
            polled += b->PollFlag() ? 1 : 0;
        }
        foundation::LogPrint("autotest: building-poll-flag polled=%d", polled);
    }
}

}  // namespace

std::vector<building::Building*> CollectBuildings() {
    std::vector<building::Building*> out;
    if (object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
        for (object::Base* object : objects->buildings()) {
            if (building::Building* b = building::AsBuilding(object); b != nullptr) {
                out.push_back(b);
            }
        }
    }
    return out;
}

building::Building* FindBuilding(const std::string& text) {
    // "12" is an id, while "-12", "12a" and the empty text are names. A building whose name is all
    // digits can thus not be found by that name.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long long id = digits ? std::stoull(text) : 0;
    for (building::Building* b : CollectBuildings()) {
        // Ids are compared in 64 bits, so 4294967297 does not wrap round to id 1. Names are
        // compared with their case here, unlike in BuildingNameMatches.
        if (digits ? static_cast<unsigned long long>(Id(*b)) == id : NameOf(*b) == text) {
            return b;
        }
    }
    return nullptr;
}

bool BuildingNameMatches(const building::Building& building, std::string_view filter) {
    if (filter.empty()) {
        return true;
    }
    const std::string_view name = NameOf(building);
    // Equal length is required first, so "STAGE" does not match "STAGE2", and the loop below can
    // index both texts.
    if (name.size() != filter.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (FoldAZ(name[i]) != FoldAZ(filter[i])) {
            return false;
        }
    }
    return true;
}

bool BuildingCommand(std::string_view name, const std::vector<std::string>& args) {
    bool own = false;
    for (const std::string_view n : kNames) {
        own = own || n == name;
    }
    if (!own) {
        return false;
    }
    // The name is ours even when it cannot run, so the failure is logged here and the result is
    // still true.
    if (game::GetWorld() == nullptr || game::GetObjectManager() == nullptr) {
        const std::string text(name);
        foundation::LogPrint("autotest: FAILED %s requires a world", text.c_str());
        return true;
    }
    Report(name, args);
    return true;
}

bool ReadBuildingStateProbe(std::string_view name, double& value) {
    // The length test leaves exactly one character after the prefix, which makes back() the state
    // character. On false, `value` is untouched.
    if (name.size() != kStateProbe.size() + 1 || !name.starts_with(kStateProbe) ||
        game::GetObjectManager() == nullptr) {
        return false;
    }
    const int c = static_cast<unsigned char>(name.back());
    int count = 0;
    for (const building::Building* b : CollectBuildings()) {
        // The state is moved up to the character instead of the character down to a state: state 2
        // gives 50, which is '2'. Characters past '9' work too, so ':' (58) counts the buildings
        // in state 10.
        count += static_cast<std::int64_t>(b->state) + '0' == c ? 1 : 0;
    }
    value = count;
    return true;
}

}  // namespace tdm::test

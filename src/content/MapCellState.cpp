#include "content/MapCellState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tdm::content {
namespace {

constexpr std::array<CellStateLayer, 17> kLayers = {{
    {"terrain", 0x0000000Fu},
    {"building", 0x00000010u},
    {"border", 0x00000020u},
    {"border_blocked", 0x00000040u},
    {"around_building", 0x00000080u},
    {"beach", 0x00000100u},
    {"margin", 0x00000200u},
    {"unnamed", 0x00000400u},
    {"built", 0x00000800u},
    {"grass", 0x00007000u},
    {"blocked", 0x00008000u},
    {"neighbours", 0x00FF0000u},
    {"surface", 0x0F000000u},
    {"path", 0x10000000u},
    {"free_deep", 0x20000000u},
    {"free_shallow", 0x40000000u},
    {"free_land", 0x80000000u},
}};

constexpr bool LayersTileTheWord() {
    std::uint32_t seen = 0;
    for (const CellStateLayer& layer : kLayers) {
        if ((seen & layer.mask) != 0) {
            return false;
        }
        seen |= layer.mask;
    }
    return seen == 0xFFFFFFFFu;
}
static_assert(LayersTileTheWord(), "the layer masks must not overlap and must cover the word");

using RunList = nlohmann::ordered_json::array_t;

// One [count, value] run, built without the initializer-list path (which
// first tests whether the list spells an object).
nlohmann::ordered_json Run(std::uint64_t length, std::uint32_t value) {
    RunList run;
    run.reserve(2);
    run.emplace_back(length);
    run.emplace_back(value);
    return nlohmann::ordered_json(std::move(run));
}

// The positions where a flag word differs from the one before it: the only
// places where any layer's run can end. A map's words mostly repeat, so the
// layers look at these instead of at every cell.
std::vector<std::size_t> WordChanges(const std::vector<std::uint32_t>& words) {
    std::vector<std::size_t> changes;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] != words[i - 1]) {
            changes.push_back(i);
        }
    }
    return changes;
}

// The cell runs of one layer over the list of flag words, whose changes are
// given. A first pass counts the runs, so the list is allocated once: a
// 128 x 128 map has thousands.
nlohmann::ordered_json RunsOfLayer(const std::vector<std::uint32_t>& words,
                                   const std::vector<std::size_t>& changes, const CellStateLayer& layer) {
    if (words.empty()) {
        return nlohmann::ordered_json(RunList());
    }
    const std::uint32_t shift = static_cast<std::uint32_t>(std::countr_zero(layer.mask));
    const auto ends_run = [&words, &layer](std::size_t i) {
        return ((words[i] ^ words[i - 1]) & layer.mask) != 0;
    };
    std::size_t count = 1;
    for (const std::size_t i : changes) {
        count += ends_run(i) ? 1 : 0;
    }
    RunList runs;
    runs.reserve(count);
    std::size_t start = 0;
    for (const std::size_t i : changes) {
        if (ends_run(i)) {
            runs.push_back(Run(i - start, (words[start] & layer.mask) >> shift));
            start = i;
        }
    }
    runs.push_back(Run(words.size() - start, (words[start] & layer.mask) >> shift));
    return nlohmann::ordered_json(std::move(runs));
}

std::string CoverageError(const CellStateLayer& layer) {
    return "cell_state " + std::string(layer.name) + ": runs cover more than " + std::to_string(kMaxCellStateCells) +
           " cells";
}

// A run's cell count: a non-negative number, a fraction cut toward zero. A
// negative count could only come from a corrupt document; it is refused like
// a count beyond the bound rather than wrapped around.
std::uint64_t RunCount(const nlohmann::json& value, const CellStateLayer& layer) {
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        if (value.get<std::int64_t>() < 0) {
            throw std::runtime_error(CoverageError(layer));
        }
        return value.get<std::uint64_t>();
    case nlohmann::json::value_t::number_float: {
        const double truncated = std::trunc(value.get<double>());
        if (!(truncated >= 0.0 && truncated <= static_cast<double>(kMaxCellStateCells))) {
            throw std::runtime_error(CoverageError(layer));
        }
        return static_cast<std::uint64_t>(truncated);
    }
    default:
        // Unsigned integers; booleans count 0 or 1; anything else fails with
        // the library's own type error.
        return value.get<std::uint64_t>();
    }
}

// CellWordFromJsonNumber of either JSON type.
template <typename Json>
std::uint32_t CellWordOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_unsigned:
            return static_cast<std::uint32_t>(
                *value.template get_ptr<const typename Json::number_unsigned_t*>());
        case Json::value_t::number_integer:
            return static_cast<std::uint32_t>(
                *value.template get_ptr<const typename Json::number_integer_t*>());
        case Json::value_t::boolean:
            return *value.template get_ptr<const typename Json::boolean_t*>() ? 1u : 0u;
        case Json::value_t::number_float: {
            const double truncated =
                std::trunc(*value.template get_ptr<const typename Json::number_float_t*>());
            if (!std::isfinite(truncated)) {
                return 0;
            }
            // The low 32 bits of the two's complement form of the integer part.
            double low = std::fmod(truncated, 4294967296.0);
            if (low < 0) {
                low += 4294967296.0;
            }
            return static_cast<std::uint32_t>(low);
        }
        default:
            // The library's own "type must be number, but is ..." error.
            return static_cast<std::uint32_t>(value.template get<std::uint64_t>());
    }
}

// FlagsToCellState of a list of either JSON type: the words gathered once,
// then each layer's runs.
template <typename Json>
nlohmann::ordered_json CellStateOfList(const Json& flags) {
    std::vector<std::uint32_t> words;
    words.reserve(flags.size());
    for (const Json& element : flags) {
        words.push_back(CellWordOf(element));
    }
    // Room for every layer first: a growing member list copies its members
    // (each layer's whole run list) rather than moving them, since their
    // keys are const. The layer names are distinct, so they are appended
    // without a search.
    nlohmann::ordered_json cell_state = nlohmann::ordered_json::object();
    nlohmann::ordered_json::object_t& layers = cell_state.get_ref<nlohmann::ordered_json::object_t&>();
    layers.reserve(kLayers.size());
    const std::vector<std::size_t> changes = WordChanges(words);
    for (const CellStateLayer& layer : kLayers) {
        layers.emplace_back(std::string(layer.name), RunsOfLayer(words, changes, layer));
    }
    return cell_state;
}

// A run of two integers, the count not negative: what a stored document's
// lists hold. False for any other run, which the general reading judges.
bool ReadIntegerRun(const nlohmann::json& run, std::uint64_t& count, std::uint32_t& value) {
    if (!run.is_array()) {
        return false;
    }
    const nlohmann::json::array_t& pair = run.get_ref<const nlohmann::json::array_t&>();
    if (pair.size() < 2) {
        return false;
    }
    switch (pair[0].type()) {
        case nlohmann::json::value_t::number_unsigned:
            count = *pair[0].get_ptr<const nlohmann::json::number_unsigned_t*>();
            break;
        case nlohmann::json::value_t::number_integer: {
            const std::int64_t signed_count = *pair[0].get_ptr<const nlohmann::json::number_integer_t*>();
            if (signed_count < 0) {
                return false;
            }
            count = static_cast<std::uint64_t>(signed_count);
            break;
        }
        default:
            return false;
    }
    switch (pair[1].type()) {
        case nlohmann::json::value_t::number_unsigned:
            value = static_cast<std::uint32_t>(*pair[1].get_ptr<const nlohmann::json::number_unsigned_t*>());
            return true;
        case nlohmann::json::value_t::number_integer:
            value = static_cast<std::uint32_t>(*pair[1].get_ptr<const nlohmann::json::number_integer_t*>());
            return true;
        default:
            return false;
    }
}

// The flag words of a cell state whose layers are lists of integer runs
// within the cell bound, built straight into the JSON list at its full
// length: what every stored document holds. False (nothing built) for
// anything else, which the general reading then takes with its errors.
bool IntegerRunsToFlags(const nlohmann::json& cell_state, nlohmann::json& flags) {
    std::array<const nlohmann::json::array_t*, kLayers.size()> runs{};
    std::uint64_t cells = 0;
    for (std::size_t l = 0; l < kLayers.size(); ++l) {
        const auto member = cell_state.find(kLayers[l].name);
        if (member == cell_state.end()) {
            continue;
        }
        if (!member->is_array()) {
            return false;
        }
        runs[l] = &member->get_ref<const nlohmann::json::array_t&>();
        std::uint64_t position = 0;
        for (const nlohmann::json& run : *runs[l]) {
            std::uint64_t count = 0;
            std::uint32_t value = 0;
            if (!ReadIntegerRun(run, count, value) || count > kMaxCellStateCells - position) {
                return false;
            }
            position += count;
        }
        cells = std::max(cells, position);
    }
    nlohmann::json::array_t words(static_cast<std::size_t>(cells), nlohmann::json(std::uint32_t{0}));
    for (std::size_t l = 0; l < kLayers.size(); ++l) {
        if (runs[l] == nullptr) {
            continue;
        }
        std::size_t position = 0;
        for (const nlohmann::json& run : *runs[l]) {
            std::uint64_t count = 0;
            std::uint32_t value = 0;
            ReadIntegerRun(run, count, value);
            const std::uint32_t bits = InsertCellLayer(value, kLayers[l]);
            const std::size_t end = position + static_cast<std::size_t>(count);
            if (bits != 0) {
                for (std::size_t i = position; i < end; ++i) {
                    *words[i].get_ptr<nlohmann::json::number_unsigned_t*>() |= bits;
                }
            }
            position = end;
        }
    }
    flags = nlohmann::json(std::move(words));
    return true;
}

}  // namespace

std::span<const CellStateLayer> CellStateLayerNames() {
    return kLayers;
}

std::uint32_t ExtractCellLayer(std::uint32_t word, const CellStateLayer& layer) {
    return (word & layer.mask) >> std::countr_zero(layer.mask);
}

std::uint32_t InsertCellLayer(std::uint32_t value, const CellStateLayer& layer) {
    return (value << std::countr_zero(layer.mask)) & layer.mask;
}

std::uint32_t CellWordFromJsonNumber(const nlohmann::json& value) {
    return CellWordOf(value);
}

std::uint32_t CellWordFromJsonNumber(const nlohmann::ordered_json& value) {
    return CellWordOf(value);
}

nlohmann::ordered_json FlagsToCellState(const nlohmann::json& flags) {
    return CellStateOfList(flags);
}

nlohmann::ordered_json FlagsToCellState(const nlohmann::ordered_json& flags) {
    return CellStateOfList(flags);
}

nlohmann::json CellStateToFlags(const nlohmann::json& cell_state) {
    nlohmann::json fast;
    if (IntegerRunsToFlags(cell_state, fast)) {
        return fast;
    }
    std::vector<std::uint32_t> words;
    for (const CellStateLayer& layer : kLayers) {
        const auto member = cell_state.find(layer.name);
        if (member == cell_state.end()) {
            continue;
        }
        std::uint64_t position = 0;
        for (const nlohmann::json& run : *member) {
            const std::uint64_t count = RunCount(run.at(0), layer);
            const std::uint32_t bits = InsertCellLayer(CellWordFromJsonNumber(run.at(1)), layer);
            if (count > kMaxCellStateCells - position) {
                throw std::runtime_error(CoverageError(layer));
            }
            if (position + count > words.size()) {
                words.resize(position + count, 0);
            }
            for (std::uint64_t i = position; i < position + count; ++i) {
                words[i] |= bits;
            }
            position += count;
        }
    }
    nlohmann::json::array_t list;
    list.reserve(words.size());
    for (const std::uint32_t word : words) {
        list.emplace_back(word);
    }
    return nlohmann::json(std::move(list));
}

std::uint32_t CellFlagsFromJson(const nlohmann::json& cell) {
    if (!cell.is_object()) {
        // The library's own "cannot use value() with ..." error.
        return cell.value("terrain", 0u);
    }
    // In layer order, not member order, so that of several bad members the
    // first layer's decides the error.
    std::uint32_t word = 0;
    for (const CellStateLayer& layer : kLayers) {
        const auto member = cell.find(layer.name);
        if (member != cell.end()) {
            word |= InsertCellLayer(CellWordFromJsonNumber(*member), layer);
        }
    }
    return word;
}

nlohmann::ordered_json CellFlagsToJson(std::uint32_t word) {
    nlohmann::ordered_json cell = nlohmann::ordered_json::object();
    for (const CellStateLayer& layer : kLayers) {
        const std::uint32_t value = ExtractCellLayer(word, layer);
        if (value != 0) {
            cell[std::string(layer.name)] = value;
        }
    }
    return cell;
}

}  // namespace tdm::content

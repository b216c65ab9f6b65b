#include "foundation/JsonSchemaEquality.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tdm::json_schema {

namespace {

using Json = nlohmann::json;

constexpr int kHashedLevels = 8;

bool IsIntegerKind(const Json& value) {
    return value.is_number_integer();  // signed or unsigned
}

// Integers of the two kinds compare by their true value; the library would
// wrap an unsigned value above the signed range into a negative one.
bool IntegersEqual(const Json& a, const Json& b) {
    if (a.is_number_unsigned() == b.is_number_unsigned()) {
        return a.is_number_unsigned() ? a.get<std::uint64_t>() == b.get<std::uint64_t>()
                                      : a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    const Json& signed_value = a.is_number_unsigned() ? b : a;
    const Json& unsigned_value = a.is_number_unsigned() ? a : b;
    const std::int64_t s = signed_value.get<std::int64_t>();
    return s >= 0 && static_cast<std::uint64_t>(s) == unsigned_value.get<std::uint64_t>();
}

bool ScalarsEqual(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        if (IsIntegerKind(a) && IsIntegerKind(b)) {
            return IntegersEqual(a, b);
        }
        return a.get<double>() == b.get<double>();
    }
    return a == b;  // scalars of other kinds, or kinds that differ
}

std::size_t Combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t HashAt(const Json& value, int levels) {
    const std::size_t kind = static_cast<std::size_t>(value.is_number() ? Json::value_t::number_float : value.type());
    std::size_t seed = Combine(0, kind);
    if (value.is_number()) {
        // Equal numbers of any kind have equal double values.
        double number = value.get<double>();
        return Combine(seed, std::hash<double>{}(number));
    }
    if (value.is_string()) {
        return Combine(seed, std::hash<std::string_view>{}(value.get_ref<const std::string&>()));
    }
    if (value.is_boolean()) {
        return Combine(seed, value.get<bool>() ? 1 : 2);
    }
    if (value.is_array() || value.is_object()) {
        seed = Combine(seed, value.size());
        if (levels == 0) {
            return seed;
        }
        if (value.is_object()) {
            for (const auto& [name, member] : value.items()) {
                seed = Combine(seed, std::hash<std::string_view>{}(name));
                seed = Combine(seed, HashAt(member, levels - 1));
            }
        } else {
            for (const auto& element : value) {
                seed = Combine(seed, HashAt(element, levels - 1));
            }
        }
        return seed;
    }
    return seed;  // null, binary, discarded: equal values share the kind
}

}  // namespace

bool JsonEqual(const Json& a, const Json& b) {
    std::vector<std::pair<const Json*, const Json*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->is_array() && y->is_array()) {
            if (x->size() != y->size()) {
                return false;
            }
            for (std::size_t i = x->size(); i-- > 0;) {
                pending.emplace_back(&(*x)[i], &(*y)[i]);
            }
        } else if (x->is_object() && y->is_object()) {
            if (x->size() != y->size()) {
                return false;
            }
            // Members are kept sorted by name, so equal objects list equal
            // names in the same order.
            auto xi = x->begin();
            auto yi = y->begin();
            for (; xi != x->end(); ++xi, ++yi) {
                if (xi.key() != yi.key()) {
                    return false;
                }
                pending.emplace_back(&xi.value(), &yi.value());
            }
        } else if (!ScalarsEqual(*x, *y)) {
            return false;
        }
    }
    return true;
}

std::size_t JsonHash(const Json& value) {
    return HashAt(value, kHashedLevels);
}

}  // namespace tdm::json_schema

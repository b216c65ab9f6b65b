// Probes: named numbers read from the running game.
//
// ReadProbe asks the probe table first (exact name; a table row answers alone,
// even when its object is missing), then the probe families in their order,
// and last the numbers that harness lines have logged (LastLoggedValue).
//
// The table holds the 76 probe names; each row's reader is filled by the code
// that owns the value, and a row without a reader is skipped, as if the table
// did not hold the name. The families are the same kind of table. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tdm::test {

// Writes the value and returns true; false (value untouched) when the object
// that holds the value does not exist now.
using ProbeReader = std::function<bool(double& value)>;

// A probe's value for a yes or no answer: 1 or 0.
[[nodiscard]] constexpr double ProbeFlag(bool on) { return on ? 1.0 : 0.0; }

// A family answers a set of names; false when the name is not its own.
using ProbeFamily = bool (*)(std::string_view name, double& value);

// The table, built once from the 76 rows (rows without a reader left out).
[[nodiscard]] const std::map<std::string, ProbeReader, std::less<>>& Probes();

// The 76 names in the table's order.
[[nodiscard]] std::span<const std::string_view> ProbeNames();

// The eight families in lookup order; the last is LastLoggedValue.
[[nodiscard]] std::span<const ProbeFamily> ProbeFamilies();

// Replaces the family at `order` (0-based) and returns the one it replaced;
// for tests and for owners that install at start-up.
ProbeFamily ReplaceProbeFamily(std::size_t order, ProbeFamily family);

[[nodiscard]] bool ReadProbe(std::string_view name, double& value);

// A reader of a live object: null from `getter` gives false, else `read`'s
// result on the object.
template <typename T, typename Read>
ProbeReader ObjectProbe(T* (*getter)(), Read read) {
    return [getter, read](double& value) {
        T* object = getter();
        return object != nullptr && read(*object, value);
    };
}

}  // namespace tdm::test

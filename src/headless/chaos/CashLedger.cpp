// The cash ledger.
#include "headless/chaos/CashLedger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/World.h"

namespace tdm::chaos {

namespace {

// About one part in a million of the larger balance (2^-20), plus one unit
// of money, absorbs the rounding of 32-bit money values.
constexpr double kRelativeTolerance = 9.5367431640625e-7;

// Prints six decimals. A very large double can need over 300 characters with this format; snprintf
// then cuts the text to 63 characters and still ends it properly.
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

std::vector<std::string> CashLedger::Check(const world::World& world) {
    const world::Player* player = world.player();
    if (player == nullptr) {
        // The null pointer selects the overload for samples, which invalidates the ledger.
        return Check(nullptr);
    }
    const world::Finances& money = world.finances;
    // The values follow the field order of CashSample, and since most are doubles a swapped pair
    // would still compile. The refunds field takes the demolition income.
    const CashSample sample{world.clock.game_day,
                            static_cast<double>(player->cash),
                            static_cast<double>(money.income_today),
                            static_cast<double>(money.demolition_income_today),
                            static_cast<double>(money.costs_today),
                            static_cast<double>(money.construction_cost_today),
                            static_cast<double>(money.scenery_cost_today)};
    return Check(&sample);
}

std::vector<std::string> CashLedger::Check(const CashSample* sample) {
    if (sample == nullptr) {
        // After a gap the next sample only sets a new reference, so no difference is ever taken
        // across the gap.
        valid_ = false;
        return {};
    }
    // The old reference is copied out before it is overwritten. Storing the new sample this early
    // means that each return path below leaves it as the next reference.
    const CashSample previous = last_;
    const bool was_valid = valid_;
    last_ = *sample;
    valid_ = true;
    if (!was_valid) {
        return {};
    }
    // The differences would mix totals of two days, so they are not computed.
    if (sample->day != previous.day) {
        return {"cash-ledger-reset day=" + std::to_string(sample->day)};
    }
    const double d_cash = sample->cash - previous.cash;
    const double d_income = sample->income - previous.income;
    const double d_refunds = sample->refunds - previous.refunds;
    const double d_costs = sample->costs - previous.costs;
    const double d_construction = sample->construction - previous.construction;
    const double d_scenery = sample->scenery - previous.scenery;
    // With cash rising from 1000 to 1150, income by 200 and costs by 50, the residual is 150 -
    // (200 - 50) = 0. Construction and scenery costs do not enter the sum; they only appear in the
    // finding text.
    const double residual = d_cash - ((d_refunds + d_income) - d_costs);
    // For a larger balance of 1048576 the relative part is 1, so the tolerance is 2.
    const double tolerance =
        std::max(std::fabs(previous.cash), std::fabs(sample->cash)) * kRelativeTolerance + 1.0;
    // The finite test is needed because an infinite balance makes the tolerance infinite too, and
    // the comparison alone would then accept it.
    if (std::isfinite(residual) && tolerance >= std::fabs(residual)) {
        return {};
    }
    return {"cash-ledger cash=" + Fixed(d_cash) + " income=" + Fixed(d_income) + " refunds=" + Fixed(d_refunds) +
            " costs=" + Fixed(d_costs) + " construction-costs=" + Fixed(d_construction) +
            " scenery-costs=" + Fixed(d_scenery) + " residual=" + Fixed(residual) + " tolerance=" + Fixed(tolerance)};
}

}  // namespace tdm::chaos

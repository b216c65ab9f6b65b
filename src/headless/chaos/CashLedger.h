// The cash ledger: a soft check of a chaos run. At every sample it compares
// how far the player's cash moved since the previous sample with how far the
// world's daily money totals moved: every change of cash must be explained by
// income, refunds and costs booked in the daily totals. A disagreement beyond
// a small tolerance, or a new game day (which restarts the daily totals),
// becomes one finding text. Findings never fail a run.
//
// One ledger per run, invalid until the first sample with a player record.
// Main thread.
#pragma once

#include <string>
#include <vector>

namespace tdm::world {
class World;
}

namespace tdm::chaos {

// The values of one sample, widened to double.
struct CashSample {
    int day = 0;
    double cash = 0.0;
    double income = 0.0;
    double refunds = 0.0;
    double costs = 0.0;
    double construction = 0.0;
    double scenery = 0.0;
};

class CashLedger {
public:
    // Zero or one finding; the sample becomes the reference of the next one.
    // A world without a player record makes the ledger invalid, no finding.
    [[nodiscard]] std::vector<std::string> Check(const world::World& world);
    // The same on the values of one sample (null: no player record).
    [[nodiscard]] std::vector<std::string> Check(const CashSample* sample);

    [[nodiscard]] bool Valid() const { return valid_; }

private:
    CashSample last_;
    bool valid_ = false;
};

}  // namespace tdm::chaos

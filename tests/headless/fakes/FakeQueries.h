// The placement questions of the bots over fit bitmaps: per building key,
// one character per tile of a width x height grid, row by row, "1" where the
// building fits at rotation 0. Every other answer is false (-1 for the beach
// area). Records each building question it is asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "headless/bot/Queries.h"

namespace tdm::bot::testing {

class FakeQueries final : public Queries {
public:
    FakeQueries(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

    void SetFits(const std::string& key, std::string bitmap) { fits_[key] = std::move(bitmap); }

    bool CanPlaceBuilding(std::string_view key, std::int32_t column, std::int32_t row,
                          std::int32_t rotation) override {
        asked.emplace_back(std::string(key), column, row, rotation);
        const auto found = fits_.find(std::string(key));
        if (found == fits_.end() || rotation != 0 || column < 0 || row < 0 || column >= width_ ||
            row >= height_) {
            return false;
        }
        return found->second[static_cast<std::size_t>(row * width_ + column)] == '1';
    }
    bool CanPlaceScenery(std::string_view, std::int32_t, std::int32_t, std::int32_t) override {
        return false;
    }
    std::int32_t BeachAreaOfCell(std::int32_t, std::int32_t) override { return -1; }

    std::vector<std::tuple<std::string, std::int32_t, std::int32_t, std::int32_t>> asked;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::map<std::string, std::string> fits_;
};

}  // namespace tdm::bot::testing

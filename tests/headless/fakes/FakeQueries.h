// The placement questions of the bots over fit bitmaps: per building key and
// rotation (0 unless given), one character per tile of a width x height
// grid, row by row, "1" where the building fits; the same per scenery key at
// any direction. Every other answer is false (-1 for the beach area).
// Records each building question it is asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "headless/bot/Queries.h"

namespace tdm::bot::testing {

class FakeQueries final : public Queries {
public:
    FakeQueries(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

    void SetFits(const std::string& key, std::string bitmap, std::int32_t rotation = 0) {
        fits_[{key, rotation}] = std::move(bitmap);
    }
    void SetSceneryFits(const std::string& key, std::string bitmap) { sceneryFits_[key] = std::move(bitmap); }

    bool CanPlaceBuilding(std::string_view key, std::int32_t column, std::int32_t row,
                          std::int32_t rotation) override {
        asked.emplace_back(std::string(key), column, row, rotation);
        const auto found = fits_.find({std::string(key), rotation});
        return found != fits_.end() && Fits(found->second, column, row);
    }
    bool CanPlaceScenery(std::string_view key, std::int32_t column, std::int32_t row, std::int32_t) override {
        const auto found = sceneryFits_.find(std::string(key));
        return found != sceneryFits_.end() && Fits(found->second, column, row);
    }
    std::int32_t BeachAreaOfCell(std::int32_t, std::int32_t) override { return -1; }

    std::vector<std::tuple<std::string, std::int32_t, std::int32_t, std::int32_t>> asked;

private:
    bool Fits(const std::string& bitmap, std::int32_t column, std::int32_t row) const {
        if (column < 0 || row < 0 || column >= width_ || row >= height_) {
            return false;
        }
        return bitmap[static_cast<std::size_t>(row * width_ + column)] == '1';
    }

    std::int32_t width_;
    std::int32_t height_;
    std::map<std::pair<std::string, std::int32_t>, std::string> fits_;
    std::map<std::string, std::string> sceneryFits_;
};

}  // namespace tdm::bot::testing

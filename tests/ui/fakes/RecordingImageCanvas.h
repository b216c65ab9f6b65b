/*
 * Turns drawing into a list of text lines, in call order, that a test can compare with an expected
 * string. SelectSprite also sets the current sprite name, and GetMetrics answers for that name, so
 * a test fills metrics before running code that measures sprites.
 */
#pragma once

// An image canvas for tests: every call written as one line of text
// ("select UI3_STARS 1 0", "direction 2", "at 10 20 0", "part 1 2 0 0 60 10 0",
// "release", ...), metrics per sprite name from a map (zeros for others).

#include <map>
#include <string>
#include <vector>

#include "ui/variables/GuiImageEnv.h"

namespace tdm::ui::fakes {

class RecordingImageCanvas final : public gui_variable_image::Canvas {
public:
    // The name is copied, because the view may not outlive the call while GetMetrics needs it
    // later.
    void SelectSprite(std::string_view sprite, std::int32_t tag, bool keep) override {
        selected = std::string(sprite);
        Write("select " + selected + " " + std::to_string(tag) + " " + (keep ? "1" : "0"));
    }
    // Leaves no line in calls, so measuring a sprite does not alter the expected text. Before the
    // first selection it looks up the empty name.
    gui_variable_image::SpriteMetrics GetMetrics() override {
        const auto found = metrics.find(selected);
        return found != metrics.end() ? found->second : gui_variable_image::SpriteMetrics{};
    }
    void SetMode(std::int32_t mode) override { Write("mode " + std::to_string(mode)); }
    void SetFrame(std::int32_t frame) override { Write("frame " + std::to_string(frame)); }
    void SetDirection(std::int32_t direction) override { Write("direction " + std::to_string(direction)); }
    void DrawAt(std::int32_t x, std::int32_t y, std::int32_t depth) override {
        Write("at " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(depth));
    }
    void DrawPart(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom, std::int32_t depth) override {
        Write("part " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(left) + " " +
              std::to_string(top) + " " + std::to_string(right) + " " + std::to_string(bottom) + " " +
              std::to_string(depth));
    }
    // Only records the call; the selected name stays, so GetMetrics still answers for it
    // afterwards.
    void ReleaseSelected() override { Write("release"); }

    // The calls joined by "; ".
    std::string Joined() const {
        std::string all;
        for (const std::string& call : calls) {
            // The separator goes in front of each call once some text exists, so "mode 1" and
            // "release" become "mode 1; release" with none at the ends.
            all += (all.empty() ? "" : "; ") + call;
        }
        return all;
    }

    std::map<std::string, gui_variable_image::SpriteMetrics> metrics;
    std::vector<std::string> calls;
    std::string selected;

private:
    void Write(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace tdm::ui::fakes

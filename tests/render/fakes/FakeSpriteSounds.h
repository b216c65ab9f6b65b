// The sound system as the map view and the sprite drawing see it: records
// every listener move and frame-sound request and answers the requests with
// `frame_answer`. Registers itself in the game context while it exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/SpriteSounds.h"

namespace tdm::render::fakes {

class FakeSpriteSounds : public SpriteSounds {
public:
    FakeSpriteSounds() : previous_(SetSpriteSounds(this)) {}
    ~FakeSpriteSounds() override { SetSpriteSounds(previous_); }
    FakeSpriteSounds(const FakeSpriteSounds&) = delete;
    FakeSpriteSounds& operator=(const FakeSpriteSounds&) = delete;

    struct FrameSound {
        std::string sprite;
        std::int32_t animation = 0;
        object::WorldPoint point;

        friend bool operator==(const FrameSound&, const FrameSound&) = default;
    };

    void SetListener(object::WorldPoint point) override { listener.push_back(point); }
    bool OnSpriteFrame(std::string_view sprite, std::int32_t animation, object::WorldPoint point) override {
        frame_sounds.push_back({std::string(sprite), animation, point});
        return frame_answer;
    }

    std::vector<object::WorldPoint> listener;
    std::vector<FrameSound> frame_sounds;
    bool frame_answer = true;

private:
    SpriteSounds* previous_;
};

}  // namespace tdm::render::fakes

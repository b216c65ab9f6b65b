// The saved animation state of a sprite instance: the fields a save keeps,
// read and written as they are.
#include "render/sprite/SpriteBank.h"

namespace tdm::render {

object::SpriteAnimationState SpriteInstance::AnimationState() const {
    return {start_time, play_mode, frame_rate, animation, frame, direction, palette, mark, keyline, frame_sounds};
}

void SpriteInstance::SetAnimationState(const object::SpriteAnimationState& state) {
    start_time = state.start_time;
    play_mode = state.play_mode;
    frame_rate = state.frame_rate;
    animation = state.animation;
    frame = state.frame;
    direction = state.direction;
    palette = state.palette;
    mark = state.mark;
    keyline = state.keyline;
    frame_sounds = state.frame_sounds;
}

}  // namespace tdm::render

// Helpers the staff's source files share.
#pragma once

namespace tdm::world {
class FeedbackManager;
}

namespace tdm::staff::detail {

// The running world's feedback manager; null without a world or manager.
world::FeedbackManager* WorldFeedback();

// Bumps the object core's counter of default bodies ("objects.default-methods"),
// which the staff's default bodies count under as well.
void BumpDefaultMethods();

}  // namespace tdm::staff::detail

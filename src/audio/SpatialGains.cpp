/*
 * Turns the offset between source and listener into two gains: distance sets the strength, the
 * sideways share dx / d the pan.
 */
#include "audio/SpatialGains.h"

#include <algorithm>
#include <cmath>

namespace tdm::audio {

SpatialGains ComputeSpatialGains(const SoundPosition& source, const SoundPosition& listener, float reference,
                                 float maximum) {
    const float dx = source.x - listener.x;
    const float dy = source.y - listener.y;
    const float dz = source.z - listener.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!std::isfinite(d)) {
        return {0.0f, 0.0f, 0.0f};
    }
    const float r = std::fmax(reference, 0.0f);
    float a = 1.0f;
    if (d > r) {
        const float m = std::fmax(maximum, r);
        // From 250 to 750, a distance of 500 gives 250 / 500 = 0.5.
        a = d >= m ? 0.0f : (m - d) / (m - r);
        if (std::isnan(a)) {
            a = 0.0f;
        }
    }
    const float p = d == 0.0f ? 0.0f : std::clamp(dx / d, -1.0f, 1.0f);
    // Fully right, p is 1: left becomes 0 and right stays at a.
    const float left = std::sqrt(1.0f - std::max(p, 0.0f)) * a;
    const float right = std::sqrt(1.0f + std::min(p, 0.0f)) * a;
    return {left, right, d};
}

}  // namespace tdm::audio

// Fakes of the services the weather calls above it, each recording what it
// was asked, and WeatherWorld: the object core's small world (grid, message
// handler, object manager, clock and map view fakes) with every weather fake
// registered for the fixture's life.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/HugePageAllocator.h"
#include "object/Base.h"
#include "object/fakes/ObjectWorld.h"
#include "weather/WeatherServices.h"

namespace tdm::weather::fakes {

// Supplies the day alone; a test sets it directly, and the hour comes from the object world.
class FakeClock : public WeatherClock {
public:
    std::int32_t GameDay() const override { return day; }
    std::int32_t day = 0;
};

// A frame of `width` x `height` words with an 8-bit light mask of the same
// size; the clip rectangle is the whole screen. The words live in huge pages,
// as the renderer's world buffer does.
class FakeFrame : public WeatherFrame {
public:
    // Throws away the old contents: assign fills both buffers with zero even if the size stays the
    // same. The width is widened before the multiplication so the product is not computed in 32
    // bits.
    void Resize(std::int32_t w, std::int32_t h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * h, 0);
        light_mask.assign(static_cast<std::size_t>(w) * h, 0);
    }
    // Null until Resize has given the frame some area, so a default world stands for a screen
    // without a buffer.
    std::uint32_t* BackBuffer() override { return pixels.empty() ? nullptr : pixels.data(); }
    // Rows follow each other without padding, so pixel (x, y) is at y * width + x.
    std::int32_t RowPixels() const override { return width; }
    std::int32_t ScreenHeight() const override { return height; }
    bool Is555() const override { return is555; }
    // Trims the rectangle in place and tells whether anything is left. On a 320 wide frame, left
    // -10 and right 5 become 0 and 5; left 400 and right 450 become 400 and 320, which is empty.
    // The rectangle is changed, and the call counted, in that case too.
    bool ClipUnscaled(object::ScreenRect& rect) override {
        ++clips;
        rect.left = std::max(rect.left, 0);
        rect.top = std::max(rect.top, 0);
        rect.right = std::min(rect.right, width);
        rect.bottom = std::min(rect.bottom, height);
        return rect.left < rect.right && rect.top < rect.bottom;
    }
    // Keeps the brighter of the mask and the source for each pixel. The source starts at the
    // destination's top left corner: for a destination at left 20, top 10, pixel (21, 11) reads
    // source[stride + 1]. There is no bounds check, so the rectangle has to be clipped first and
    // the source pointer moved along with it.
    void MaxIntoLightMask(const std::uint8_t* source, std::int32_t stride,
                          const object::ScreenRect& destination) override {
        for (std::int32_t y = destination.top; y < destination.bottom; ++y) {
            for (std::int32_t x = destination.left; x < destination.right; ++x) {
                std::uint8_t& out = light_mask[static_cast<std::size_t>(y) * width + x];
                out = std::max(out, source[(y - destination.top) * stride + (x - destination.left)]);
            }
        }
    }
    void RequestFullRedraw() override { ++redraws; }

    std::int32_t width = 0;
    std::int32_t height = 0;
    bool is555 = false;
    std::vector<std::uint32_t, foundation::HugePageAllocator<std::uint32_t>> pixels;
    std::vector<std::uint8_t> light_mask;
    int clips = 0;
    int redraws = 0;
};

class FakeWeatherMapView : public WeatherMapView {
public:
    std::int32_t Width() const override { return width; }
    std::int32_t Height() const override { return height; }
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Channels are handed out from 1 up; every call is noted as one line.
class FakeSound : public WeatherSound {
public:
    // Without a device the call is still noted, but it returns -1, uses up no channel number and
    // leaves playing unchanged.
    std::int32_t Play(std::string_view sample, float volume, std::int32_t flags, float fade_in) override {
        const std::int32_t channel = available ? next_channel++ : -1;
        Note("play " + std::string(sample) + " volume " + Number(volume) + " flags " + std::to_string(flags) +
             " fade " + Number(fade_in) + " -> " + std::to_string(channel));
        if (channel != -1) playing[channel] = std::string(sample);
        return channel;
    }
    void SetVolume(std::int32_t channel, float volume) override {
        Note("volume " + std::to_string(channel) + " " + Number(volume));
    }
    // The channel counts as silent at once, not after the given seconds, so ChannelPlaying stops
    // reporting it straight away. Erasing a channel that is not playing does nothing.
    void FadeOut(std::int32_t channel, float seconds) override {
        Note("fade-out " + std::to_string(channel) + " " + Number(seconds));
        playing.erase(channel);
    }
    void Halt(std::int32_t channel) override {
        Note("halt " + std::to_string(channel));
        playing.erase(channel);
    }
    // If a sample plays on several channels, the lowest number is returned, because the map is
    // ordered by channel.
    std::int32_t ChannelPlaying(std::string_view sample) const override {
        for (const auto& [channel, name] : playing) {
            if (name == sample) return channel;
        }
        return -1;
    }

    bool available = true;
    std::int32_t next_channel = 1;
    std::map<std::int32_t, std::string> playing;
    std::vector<std::string> calls;

private:
    // %g drops trailing zeros and float noise, so 0.8f is noted as "0.8" and 5.0f as "5", which is
    // what the expected lines are written against.
    static std::string Number(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
    void Note(std::string line) { calls.push_back(std::move(line)); }
};

class FakeGuests : public WeatherGuests {
public:
    // Keeps the first modifier alone, so tests put the value that identifies an entry there.
    void ApplyWeatherModifiers(object::Base& guest, const float* modifiers) override {
        applied.push_back({guest.id, modifiers[0]});
    }
    // Holds the latest code for each guest; an earlier one is overwritten.
    void SetActionCode(object::Base& guest, std::int32_t code) override { action_codes[guest.id] = code; }
    std::vector<std::pair<std::int32_t, float>> applied;  // guest id, first modifier
    std::map<std::int32_t, std::int32_t> action_codes;
};

class FakeBuildings : public WeatherBuildings {
public:
    // The view points into the keys map, so it lasts until that entry is changed or removed. A
    // building without an entry gets an empty key.
    std::string_view DefinitionKey(const object::Base& building) const override {
        const auto found = keys.find(building.id);
        return found != keys.end() ? std::string_view(found->second) : std::string_view();
    }
    std::pair<std::int32_t, std::int32_t> FootprintSize(const object::Base& building) const override {
        const auto found = sizes.find(building.id);
        // Buildings a test says nothing about cover a single tile.
        return found != sizes.end() ? found->second : std::pair<std::int32_t, std::int32_t>{1, 1};
    }
    void ApplyLightningDamage(object::Base& building) override { hits.push_back(building.id); }
    std::map<std::int32_t, std::string> keys;
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> sizes;
    // Building ids in the order they were hit, with repeats kept.
    std::vector<std::int32_t> hits;
};

class FakeScenery : public WeatherScenery {
public:
    // Scenery is repairable unless its id is listed, so a test names just the exceptions.
    bool Repairable(const object::Base& scenery) const override { return !unrepairable.contains(scenery.id); }
    void Vandalise(object::Base& scenery) override { vandalised.push_back(scenery.id); }
    std::set<std::int32_t> unrepairable;
    std::vector<std::int32_t> vandalised;
};

// Registers pointers to its own members, which exist by the time the constructor body runs. The
// destructor body takes them back before the members die, so a weather that still uses the
// services has to be destroyed before its world.
class WeatherWorld : public object::fakes::ObjectWorld {
public:
    WeatherWorld() {
        SetWeatherClock(&clock);
        SetWeatherFrame(&frame);
        SetWeatherMapView(&view);
        SetWeatherSound(&sound);
        SetWeatherGuests(&guests);
        SetWeatherBuildings(&weather_buildings);
        SetWeatherScenery(&scenery);
    }
    ~WeatherWorld() {
        SetWeatherClock(nullptr);
        SetWeatherFrame(nullptr);
        SetWeatherMapView(nullptr);
        SetWeatherSound(nullptr);
        SetWeatherGuests(nullptr);
        SetWeatherBuildings(nullptr);
        SetWeatherScenery(nullptr);
    }

    FakeClock clock;
    FakeFrame frame;
    FakeWeatherMapView view;
    FakeSound sound;
    FakeGuests guests;
    FakeBuildings weather_buildings;
    FakeScenery scenery;
};

}  // namespace tdm::weather::fakes

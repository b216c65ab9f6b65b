// What the weather asks of the layers above it: the world's day number, the
// renderer's frame, the map view's size, the sound system, and the guest,
// building and scenery calls of a strike or a weather change.
//
// Each owner implements its interface and stores itself in the game context's
// weatherServices slot of the same name while it exists; a null slot means the
// service is absent (headless: no frame and no sound), and the weather then
// does without it. The world's clock, pause flag and the map view's
// projection come through the object core's WorldServices and
// MapViewServices, which the same owners already register. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "object/WorldPoint.h"

namespace tdm::object {
struct Base;
}

namespace tdm::weather {

// The world's clock beyond what object::WorldServices gives.
class WeatherClock {
public:
    virtual ~WeatherClock() = default;
    // The world's day number (`game_day`), 0 on the first day.
    virtual std::int32_t GameDay() const = 0;
};

// The renderer's frame as the rain and the bolt draw into it.
class WeatherFrame {
public:
    virtual ~WeatherFrame() = default;
    // The back buffer: one 32-bit word per pixel, colour in the low 16 bits,
    // RowPixels() words per row; null when none exists.
    virtual std::uint32_t* BackBuffer() = 0;
    // The screen width in pixels, the back buffer's row length.
    virtual std::int32_t RowPixels() const = 0;
    // The screen height in pixels.
    virtual std::int32_t ScreenHeight() const = 0;
    // Whether the 16-bit pixel format is 555 (else 565).
    virtual bool Is555() const = 0;
    // Clips `rect` with the renderer's clip rectangle while its unscaled flag
    // is raised (the zoom scale ignored); false when nothing remains.
    virtual bool ClipUnscaled(object::ScreenRect& rect) = 0;
    // Combines the 8-bit image rows (`stride` bytes apart, the first byte
    // being the destination's top-left pixel) into the light mask over the
    // already clipped `destination`, keeping the larger byte of each pair.
    virtual void MaxIntoLightMask(const std::uint8_t* pixels, std::int32_t stride,
                                  const object::ScreenRect& destination) = 0;
    // Requests a full redraw, as a zoom change does.
    virtual void RequestFullRedraw() = 0;
};

// The map view's size; its projection is object::MapViewServices'.
class WeatherMapView {
public:
    virtual ~WeatherMapView() = default;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
};

// The sound system's sample channels. Channel -1 means none; it is never
// passed to the calls below.
class WeatherSound {
public:
    virtual ~WeatherSound() = default;
    // Plays a sample at `relative_volume` of the effects volume with the play
    // flags (1 once, 2 looping), fading in over `fade_in` seconds (0 none);
    // the channel or -1.
    virtual std::int32_t Play(std::string_view sample, float relative_volume, std::int32_t flags, float fade_in) = 0;
    virtual void SetVolume(std::int32_t channel, float volume) = 0;
    virtual void FadeOut(std::int32_t channel, float seconds) = 0;
    virtual void Halt(std::int32_t channel) = 0;
    // A channel still holding the sample, or -1.
    virtual std::int32_t ChannelPlaying(std::string_view sample) const = 0;
};

// The guest calls (objects of class id 3).
class WeatherGuests {
public:
    virtual ~WeatherGuests() = default;
    // Applies the 26 desire modifiers to the guest's desires.
    virtual void ApplyWeatherModifiers(object::Base& guest, const float* modifiers) = 0;
    // Sets the guest's action code.
    virtual void SetActionCode(object::Base& guest, std::int32_t code) = 0;
};

// The building calls (objects of class id 2).
class WeatherBuildings {
public:
    virtual ~WeatherBuildings() = default;
    // The key of the building's definition; empty without one.
    virtual std::string_view DefinitionKey(const object::Base& building) const = 0;
    // The first and second values of the definition's `size`, in tiles.
    virtual std::pair<std::int32_t, std::int32_t> FootprintSize(const object::Base& building) const = 0;
    // The building takes a lightning hit.
    virtual void ApplyLightningDamage(object::Base& building) = 0;
};

// The scenery calls (objects of class id 1).
class WeatherScenery {
public:
    virtual ~WeatherScenery() = default;
    // Whether the scenery's definition has the `repair` flag.
    virtual bool Repairable(const object::Base& scenery) const = 0;
    // Breaks the scenery object.
    virtual void Vandalise(object::Base& scenery) = 0;
};

// The registered services, or null; each setter stores its pointer (null
// clears the slot) and returns the one it replaced.
WeatherClock* GetWeatherClock();
WeatherFrame* GetWeatherFrame();
WeatherMapView* GetWeatherMapView();
WeatherSound* GetWeatherSound();
WeatherGuests* GetWeatherGuests();
WeatherBuildings* GetWeatherBuildings();
WeatherScenery* GetWeatherScenery();
WeatherClock* SetWeatherClock(WeatherClock* services);
WeatherFrame* SetWeatherFrame(WeatherFrame* services);
WeatherMapView* SetWeatherMapView(WeatherMapView* services);
WeatherSound* SetWeatherSound(WeatherSound* services);
WeatherGuests* SetWeatherGuests(WeatherGuests* services);
WeatherBuildings* SetWeatherBuildings(WeatherBuildings* services);
WeatherScenery* SetWeatherScenery(WeatherScenery* services);

}  // namespace tdm::weather

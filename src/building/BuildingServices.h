// What a building asks of the layers above it: the scripted and the plain
// loop sounds of the audio layer, the sprite settings and facts that the
// object core's sprite instance does not carry (the direction a sprite
// shows is BuildingDrawServices.h's), and the construction manager's jobs. Each owner implements its interface and registers it here
// while it exists; a null slot means the service is absent, and the building
// then skips the call (a question then reads 0 or false). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

struct Building;

class BuildingSound {
public:
    virtual ~BuildingSound() = default;
    // Starts and stops the building's scripted sound loop.
    virtual void StartObjectLoop(Building& building) = 0;
    virtual void StopObjectLoop(Building& building) = 0;
    // Starts the named loop sound for an owner (once per owner) at a
    // relative volume, looping or not; StopLoop fades the owner's loop out.
    virtual void StartLoop(std::string_view sound, std::int32_t owner, float volume, bool loop) = 0;
    virtual void StopLoop(std::int32_t owner) = 0;
};

class BuildingSprites {
public:
    virtual ~BuildingSprites() = default;
    // The animation type of an instance (12: the dance-floor animation).
    virtual void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) = 0;
    // The frame rate of an instance (the instance default is 18).
    virtual void SetFrameRate(object::SpriteInstance& instance, std::int32_t rate) = 0;
    // The direction the instance shows, at most its last direction.
    virtual void SetDirection(object::SpriteInstance& instance, std::int32_t direction) = 0;
    // The index of the sprite's layer with exactly this name; -1 without one.
    virtual std::int32_t FindLayer(const object::SpriteInstance& instance, std::string_view layer) const = 0;
    // The frame count of one of the sprite's animations; 0 for an index
    // outside them.
    virtual std::int32_t FrameCount(const object::SpriteInstance& instance, std::int32_t animation) const = 0;
};

// The construction manager's jobs, by building id.
class BuildingConstruction {
public:
    virtual ~BuildingConstruction() = default;
    // Free builders whose home exists and is open.
    virtual std::int32_t CountAvailableBuilders() const = 0;
    // Opens the construction job; during the world's start-up, and for a
    // jetty, sends the building its change to state 0 at once instead.
    virtual void StartConstruction(std::int32_t building) = 0;
    virtual void StartDemolition(std::int32_t building) = 0;
    // The work step of the construction and of the demolition job.
    virtual void SetUpConstructionWork(std::int32_t building) = 0;
    virtual void SetUpDemolitionWork(std::int32_t building) = 0;
    // Places the next hoarding piece round the site.
    virtual void PlaceNextHoarding(std::int32_t building) = 0;
    // Whether a construction or a demolition job is open for the building.
    virtual bool IsUnderConstruction(std::int32_t building) const = 0;
    virtual bool IsUnderDemolition(std::int32_t building) const = 0;
    // The started flag of the building's job.
    virtual bool IsJobStarted(std::int32_t building) const = 0;
    virtual void SetJobStarted(std::int32_t building, bool started) = 0;
    // How far the open construction or demolition job is, 0-1; 1 without a job.
    virtual float Progress(std::int32_t building) const = 0;
    // --- dialog texts: the progress of each kind of job ---
    // The construction job's and the demolition job's progress, 0-1 (1
    // without a job); by default the open job's Progress.
    virtual float ConstructionProgress(std::int32_t building) const { return Progress(building); }
    virtual float DemolitionProgress(std::int32_t building) const { return Progress(building); }
    // --- end of dialog texts ---
};

// The registered services, or null; each setter returns the one it replaced.
BuildingSound* GetBuildingSound();
BuildingSound* SetBuildingSound(BuildingSound* services);
BuildingSprites* GetBuildingSprites();
BuildingSprites* SetBuildingSprites(BuildingSprites* services);
BuildingConstruction* GetBuildingConstruction();
BuildingConstruction* SetBuildingConstruction(BuildingConstruction* services);

}  // namespace tdm::building

// The creation payloads of the world's creation messages and the table of
// class creators.
//
// A creation message (receiver -2, data = class id 1-20) travels with a
// pointer to the payload of its class, which the sender owns and fills and
// the world only reads. Every payload but the performers' begins with a
// 64-byte text area: the object's catalogue key, zero-terminated (at most 63
// characters); scenery holds two 32-byte texts there, its type key and its
// name (at most 31 characters each).
//
// The world runs the steps every class shares (the key check, the object
// manager's creation, class id and state, the counts, the placement of
// props, the first change-state message, the reply). What only a class knows
// (its sprite, its home, its building, its variant ...) comes from the
// class's creator, which the class's owner installs at start-up
// (SetClassCreator); a class without one gets only the shared steps. Main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tdm::object {
struct Base;
}

namespace tdm::world {

class World;

inline constexpr std::size_t kCreationKeyBytes = 64;
inline constexpr std::size_t kSceneryTextBytes = 32;
inline constexpr std::int32_t kNoOwnerBuilding = -2;

// Copies `text` into a payload text area of `size` bytes, cut to size - 1
// characters and zero-filled after it.
void CopyCreationText(char* area, std::size_t size, std::string_view text);

struct SceneryCreation {  // class 1
    char type_key[kSceneryTextBytes] = {};
    char name[kSceneryTextBytes] = {};
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool has_frame = false;
    std::uint8_t frame = 0;
    std::int32_t owner_building = kNoOwnerBuilding;
};

inline constexpr std::size_t kBuildingPriceSlots = 5;
inline constexpr float kKeepPrice = -1.0f;

struct BuildingCreation {  // class 2
    char key[kCreationKeyBytes] = {};
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t rotation = 0;  // 0-3
    std::array<float, kBuildingPriceSlots> prices = {kKeepPrice, kKeepPrice, kKeepPrice, kKeepPrice, kKeepPrice};
    std::int32_t beer_id = -1;  // -1: none
    float beer_strength = 0.5f;
    std::int32_t age = 0;
    bool broken = false;
};

struct GuestCreation {  // class 3
    char key[kCreationKeyBytes] = {};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct VehicleCreation {  // class 4
    char key[kCreationKeyBytes] = {};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t owner_building = 0;
    std::int32_t direction = 0;
};

struct TableCreation {  // class 5
    char key[kCreationKeyBytes] = {};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t building = 0;
    std::int32_t orientation = 0;
};

// ServiceStaff (6), Lifeguard (7), Mechanic (8), Rep (9), Cleaner (11),
// SecurityGuard (12) and SnootyStaff (19).
struct StaffCreation {
    char key[kCreationKeyBytes] = {};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t home_building = 0;
};

struct BuilderCreation {  // class 10
    char key[kCreationKeyBytes] = {};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t home_building = 0;
    std::int32_t work_slot = 0;
};

struct SharkCreation {  // class 13
    char key[kCreationKeyBytes] = {};
    std::int32_t owner = 0;
    std::array<std::int32_t, 4> bounds{};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Cabaret (14), Singer (15), WeightLifter (16), Catwalk (17), WetTShirt (18),
// Aerobic (20): no key.
struct PerformerCreation {
    std::int32_t variant = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t building = 0;
};

// The staff kinds of World::CreateStaff and the performer kinds of
// World::CreatePerformer, with their class ids.
inline constexpr std::array<std::uint8_t, 6> kStaffKindClasses = {6, 7, 8, 11, 12, 9};
inline constexpr std::array<std::uint8_t, 6> kPerformerKindClasses = {16, 15, 20, 14, 17, 18};

// What a class adds to the shared creation steps. `set_up` runs once the
// object has its id, class id and first state, before the world places it
// and posts its first change-state message; `payload` is the class's
// creation payload above.
// The other hooks answer what the world's deletion bookkeeping and queries
// need to know of an object of the class; a null hook reads 0 or false.
struct ClassCreator {
    void (*set_up)(World& world, object::Base& object, const void* payload) = nullptr;
    // Scenery: the `rating` of the object's scenery definition.
    float (*scenic_rating)(const object::Base& scenery) = nullptr;
    // Guests: the gender of the guest's type (0 male, 1 female) and whether
    // it is leaving early.
    std::int32_t (*guest_gender)(const object::Base& guest) = nullptr;
    bool (*leaving_early)(const object::Base& guest) = nullptr;
    // Buildings: forget the building's thoughts about a guest.
    void (*remove_thoughts_of)(object::Base& building, std::int32_t guest) = nullptr;
    // What the world's queries read. Guests: `happiness` (0-1). Buildings:
    // whether a build job or a demolition job is filed.
    float (*happiness)(const object::Base& guest) = nullptr;
    bool (*has_build_job)(const object::Base& building) = nullptr;
    bool (*has_demolish_job)(const object::Base& building) = nullptr;
    // Buildings' power: what the building delivers (a producer) or draws (a
    // consumer) now, whether it is closed for lack of power, and closing it so.
    std::int32_t (*power_output)(const object::Base& building) = nullptr;
    bool (*closed_for_power)(const object::Base& building) = nullptr;
    void (*shed_power)(object::Base& building) = nullptr;
};

// Installs the creator of a class id 1-20 (a null hook removes it); other
// ids are ignored. Returns the creator it replaced.
ClassCreator SetClassCreator(std::uint8_t class_id, ClassCreator creator);
ClassCreator GetClassCreator(std::uint8_t class_id);

}  // namespace tdm::world

// A guest at a fun pool: down one of the four slide runs in its slide
// costume, out of the water at the landing, through the pool between its
// entry and its steps, and swimming along the shallow water. Every point is a
// fixed offset from the building's position for the building's direction.
#include <array>
#include <string>
#include <string_view>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestBounds.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestSwimming.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"

namespace tdm::guest {

namespace {

// All three are bumped after the method's fatal check, so they count calls whose building and
// sprite needs were met.
foundation::Counter choose_fun_slide_action_counter(counters::kChooseFunSlideAction);
foundation::Counter setup_fun_pool_swim_counter(counters::kSetupFunPoolSwim);
foundation::Counter get_next_pool_point_counter(counters::kGetNextPoolPoint);

struct Offset {
    float x;
    float y;
};
using ByDirection = std::array<Offset, 4>;

// The top of each slide run and where it lands, by the building's direction.
constexpr std::array<ByDirection, 4> kRunStart = {{
    {{{-43, -526}, {-104, -368}, {173, -434}, {-26, -584}}},
    {{{-25, -506}, {-89, -388}, {157, -452}, {-36, -564}}},
    {{{-49, -484}, {-53, -466}, {35, -464}, {-59, -518}}},
    {{{108, -414}, {18, -528}, {9, -564}, {-141, -444}}},
}};
// Laid out like kRunStart: the outer index is the run less one, the inner one the building's
// direction 0-3. Run 2 at direction 1 starts at (-89, -388) from the building's position and lands
// at (-90, -382).
constexpr std::array<ByDirection, 4> kRunLanding = {{
    {{{-63, -532}, {-106, -360}, {190, -444}, {-20, -626}}},
    {{{-55, -516}, {-90, -382}, {174, -464}, {-38, -594}}},
    {{{8, -446}, {-21, -428}, {73, -504}, {-100, -560}}},
    {{{52, -412}, {17, -474}, {63, -568}, {-141, -502}}},
}};
constexpr ByDirection kPoolExit = {{{-132, -476}, {-73, -278}, {251, -458}, {-52, -654}}};
constexpr ByDirection kPoolSide = {{{-171, -532}, {-119, -258}, {300, -424}, {-2, -728}}};
constexpr ByDirection kPoolEntry = {{{-33, -440}, {25, -420}, {-96, -354}, {102, -362}}};
constexpr ByDirection kPoolSteps = {{{15, -502}, {-18, -486}, {-144, -328}, {147, -332}}};
// Where a guest leaving at the pool side walks to, in the footprint's axes.
constexpr Offset kLeaveFootprintOffset = {-222, -576};

// The body sprites and their slide costumes, by body kind.
struct Costume {
    const char* body;      // the body sprite recognised (the last kind takes any other)
    const char* costume;   // the slide costume
    const char* restored;  // the body sprite after the slide
};
// The order matters: the first matching row wins and the last row takes every other name, so a new
// kind has to go before it. The null body in the last row is not compared, because the search
// stops one row short.
constexpr std::array<Costume, 4> kCostumes = {{
    {"Gail", "Gail_funpool", "Gail"},
    {"Shaz", "Shaz_funpool", "Shaz"},
    {"Fat_Bloke", "Bob_funpool", "Fat_bloke"},
    {nullptr, "Chip_funpool", "Fit_Bloke"},
}};

constexpr float kShortRunDelay = 2.0f;
constexpr float kLongRunDelay = 4.0f;

// The kind of a body sprite (or, on the way back, of a costume) by its name.
std::size_t KindOfName(std::string_view name, bool costume) {
    // The comparison ignores case, so a guest restored as "Fat_bloke" is recognised again by the
    // "Fat_Bloke" row on its next slide.
    for (std::size_t kind = 0; kind + 1 < kCostumes.size(); ++kind) {
        if (foundation::EqualsIgnoringAsciiCase(name, costume ? kCostumes[kind].costume : kCostumes[kind].body)) {
            return kind;
        }
    }
    return kCostumes.size() - 1;
}

// The guest's direction on slide run `run` (1-4) in a building facing `b`.
std::int32_t RunDirection(std::int32_t run, std::int32_t b) { return ((run == 4 ? 6 : 5) + 8 - 2 * b) % 8; }

building::Building* PoolOf(const Guest& guest) {
    const object::Manager* objects = game::GetObjectManager();
    // Null stands for a missing manager, an id that finds nothing, or an object that is not a
    // building.
    return objects != nullptr ? building::AsBuilding(objects->FindById(guest.destination_object)) : nullptr;
}

// The building's sprite direction when it has a sprite; -1 without one.
std::int32_t PoolDirection(const building::Building* pool) {
    // The value is not limited to 0-3 here, so callers check it before indexing the four-entry
    // tables.
    return pool != nullptr && pool->sprite != nullptr ? pool->sprite->FacingDirection() : -1;
}

bool HasNamedSprite(const Guest& guest) { return guest.sprite != nullptr && !guest.sprite->SpriteName().empty(); }
bool HasAnimation(const Guest& guest) { return guest.sprite != nullptr && guest.sprite->CurrentAnimation() >= 0; }

object::WorldPoint At(const building::Building& pool, const Offset& offset) {
    return {pool.pos.x + offset.x, pool.pos.y + offset.y, 0.0f};
}

void SetDirection(Guest& guest, std::int32_t direction) {
    if (guest.sprite != nullptr) {
        guest.sprite->SetDirectionClamped(direction);
    }
}

// Hands the guest's sprite back and gives it a new one of the name, with the
// old palette (at most the new sprite's last) and the manager's keyline.
void ChangeSprite(Guest& guest, const char* name) {
    // Without a bank the guest keeps its old sprite. Otherwise the old instance is released before
    // the new one is made, so the palette must be read first, and a name that yields no instance
    // leaves the guest without a sprite.
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    if (bank == nullptr) {
        return;
    }
    const std::int32_t palette = guest.sprite != nullptr ? guest.sprite->Palette() : 0;
    if (guest.sprite != nullptr) {
        bank->ReleaseInstance(guest.sprite);
        guest.sprite = nullptr;
    }
    guest.sprite = bank->NewInstance(name);
    if (guest.sprite == nullptr) {
        return;
    }
    // A palette of 5 on a new sprite with 3 palettes becomes 2.
    guest.sprite->SetPalette(std::min(palette, guest.sprite->PaletteCount() - 1));
    const object::Manager* objects = game::GetObjectManager();
    guest.sprite->SetKeyline(objects != nullptr && objects->keyline() ? 1 : 0);
}

}  // namespace

// Puts the guest into its costume, hides it at the top of a random run and posts itself a delayed
// message for the end of the slide. The run stays in action_state, where SetupFunPoolSwim reads it
// to find the matching landing.
std::int32_t Guest::ChooseFunSlideAction() {
    building::Building* pool = PoolOf(*this);
    const std::int32_t b = PoolDirection(pool);
    if (pool == nullptr || b < 0 || b >= 4 || !HasNamedSprite(*this)) {
        foundation::FatalInvariant(counters::kChooseFunSlideAction, "no building, sprite or animation chain");
    }
    choose_fun_slide_action_counter.Bump();
    // The low two bits give 0-3, so the run is 1-4, each selected by one of the four bit patterns.
    const std::int32_t run = (foundation::GameRand() & 3) + 1;
    // The name is read and the costume chosen before ChangeSprite releases the old sprite. The
    // chosen text lives in the static table, so the release does not affect it.
    ChangeSprite(*this, kCostumes[KindOfName(sprite->SpriteName(), false)].costume);
    visible = false;
    const object::WorldPoint start =
        At(*pool, kRunStart[static_cast<std::size_t>(run - 1)][static_cast<std::size_t>(b)]);
    Teleport(start.x, start.y, 0.0f);
    // This has to follow the sprite change, since it is the new sprite that must be turned. The
    // helper accepts a guest left without one.
    SetDirection(*this, RunDirection(run, b));
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        object::Message message;
        message.sender = id;
        message.receiver = id;
        message.type = swim_codes::kSlideDone;
        message.extra = swim_codes::kSlideDoneExtra;
        // Runs 1 and 2 end after the short delay, runs 3 and 4 after the long one.
        handler->PostDelayed(message, run <= 2 ? kShortRunDelay : kLongRunDelay);
    }
    action_state = run;
    return run;
}

bool Guest::SetupFunPoolSwim() {
    building::Building* pool = PoolOf(*this);
    // States 1-4 are the landing from that run, 5 places the guest at the pool exit, and 6 moves
    // it to the pool side and walks it away. State 0 is fatal, and any value outside 0-6 changes
    // nothing and returns true.
    const std::int32_t a = action_state;
    const std::int32_t b = PoolDirection(pool);
    // Each state demands only what its own branch uses: a named sprite for 1-4 to recognise the
    // costume, an animation for 5, and the definition's width and height for 6.
    const bool fails = pool == nullptr || a == 0 || (a >= 1 && a <= 6 && (b < 0 || b >= 4)) ||
                       (a >= 1 && a <= 4 && !HasNamedSprite(*this)) || (a == 5 && !HasAnimation(*this)) ||
                       (a == 6 && pool->definition == nullptr);
    if (fails) {
        foundation::FatalInvariant(counters::kSetupFunPoolSwim, "no building, sprite, direction or animation chain");
    }
    setup_fun_pool_swim_counter.Bump();
    // Meaningful only for states 1-6, where the direction has been checked. For other states b may
    // be -1, and the wrapped index is then not used.
    const auto at = static_cast<std::size_t>(b);
    if (a >= 1 && a <= 4) {
        // The body is recovered from the costume's name alone, so the sprite must still be the one
        // ChooseFunSlideAction put on. A name outside the first three costumes gives the last
        // row's body.
        ChangeSprite(*this, kCostumes[KindOfName(sprite->SpriteName(), true)].restored);
        const object::WorldPoint landing = At(*pool, kRunLanding[static_cast<std::size_t>(a - 1)][at]);
        Teleport(landing.x, landing.y, 0.0f);
        SetDirection(*this, RunDirection(a, b));
        const object::WorldPoint exit = At(*pool, kPoolExit[at]);
        PostMove(moves::kToPoint, Truncated(exit.x), Truncated(exit.y));
    } else if (a == 5) {
        // Directions 0 to 3 give 7, 5, 3 and 1.
        SetDirection(*this, (15 - 2 * b) % 8);
        const object::WorldPoint exit = At(*pool, kPoolExit[at]);
        Teleport(exit.x, exit.y, 0.0f);
    } else if (a == 6) {
        const object::WorldPoint side = At(*pool, kPoolSide[at]);
        Teleport(side.x, side.y, 0.0f);
        // The other points are plain offsets from the building's position. This one is given in
        // the footprint's axes, so the helper needs the building's tile, size and direction to
        // turn it into a world point.
        const object::TileCoord tile = pool->GetTile();
        const object::WorldPoint leave = object::Grid::GetFootprintOffsetPoint(
            tile.column, tile.row, static_cast<std::uint32_t>(pool->definition->width),
            static_cast<std::uint32_t>(pool->definition->height), kLeaveFootprintOffset.x, kLeaveFootprintOffset.y,
            static_cast<std::uint32_t>(b));
        PostMove(moves::kToPoint, Truncated(leave.x), Truncated(leave.y));
    }
    return true;
}

bool Guest::GetNextPoolPoint() {
    building::Building* pool = PoolOf(*this);
    const std::int32_t a = action_state;
    // These five states use a fixed point or direction of the building and therefore need its
    // sprite. Any other value starts a swim along the shallow water.
    const bool fixed_point = a == 0 || a == 40 || a == 41 || a == 42 || a == 100;
    if (pool == nullptr || (fixed_point && pool->sprite == nullptr) || ((a == 0 || a == 41) && !HasAnimation(*this))) {
        foundation::FatalInvariant(counters::kGetNextPoolPoint, "no building, sprite or animation chain");
    }
    get_next_pool_point_counter.Bump();
    if (fixed_point) {
        const std::int32_t b = PoolDirection(pool);
        const bool placed = b >= 0 && b < 4;
        // A direction outside 0-3 has no table entry. Index 0 merely keeps the lookup in range;
        // the walk and swim targets then become the building's own position, and the teleports are
        // left out.
        const auto at = static_cast<std::size_t>(placed ? b : 0);
        // The second remainder keeps the result in 0-7 when the first is negative: b 7 gives -5
        // and then 3. For b from 0 to 3 the directions are 1, 7, 5 and 3.
        const std::int32_t e = ((9 - 2 * b) % 8 + 8) % 8;
        const object::WorldPoint own{pool->pos.x, pool->pos.y, 0.0f};
        const object::WorldPoint entry = placed ? At(*pool, kPoolEntry[at]) : own;
        const object::WorldPoint steps = placed ? At(*pool, kPoolSteps[at]) : own;
        switch (a) {
        case 0:
            SetDirection(*this, e);
            if (placed) {
                Teleport(entry.x, entry.y, pool->pos.z);
            }
            break;
        case 40: PostMove(moves::kSwimToPoint, Truncated(entry.x), Truncated(entry.y)); break;
        case 41: SetDirection(*this, e); break;
        case 42:
            if (placed) {
                Teleport(steps.x, steps.y, pool->pos.z);
            }
            break;
        default: PostMove(moves::kToPoint, Truncated(steps.x), Truncated(steps.y)); break;
        }
        return true;
    }

    // A swim along the shallow water: one of the free neighbours at random,
    // then straight on while the water lasts.
    const object::Grid& grid = GridOf(counters::kGetNextPoolPoint);
    const object::TileCoord own = GetTile();
    const auto shallow = [&](object::TileCoord tile) {
        return (grid.GetTileFlags(tile.column, tile.row) & object::tile_flags::kFreeShallow) != 0;
    };
    const auto step = [&](object::TileCoord tile, std::int32_t direction) {
        return object::UnpackTile(grid.StepInDirection(tile.column, tile.row, direction));
    };
    // The first count entries hold the directions whose neighbouring tile is free shallow water.
    // With none, the guest gets no new target and the method still returns true.
    std::array<std::int32_t, 8> open{};
    std::int32_t count = 0;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        if (shallow(step(own, direction))) {
            open[static_cast<std::size_t>(count++)] = direction;
        }
    }
    if (count == 0) {
        return true;
    }
    const std::int32_t direction = open[static_cast<std::size_t>(foundation::GameRand() % count)];
    object::TileCoord last = step(own, direction);
    object::TileCoord next = last;
    // Returning true ends the walk. The first neighbour was tested above and last takes over next
    // only after next has passed, so last stays on free shallow water. With three such tiles in
    // line and then sand, it ends on the third.
    RepeatBounded(id, "the shallow water swim", kStraightWalkLimit, [&] {
        if (!shallow(next)) {
            return true;
        }
        last = next;
        next = step(next, direction);
        return false;
    });
    const object::WorldPoint target =
        object::Grid::TileAnchorPoint(static_cast<std::int32_t>(grid.cell_size()), last.column, last.row,
                                      object::kTileCentre);
    // The walk point keeps the exact coordinates, while the message carries them cut to whole
    // numbers.
    walk_points_of_guest[0] = {target.x, target.y, 0.0f};
    PostMove(moves::kSwimToPoint, Truncated(target.x), Truncated(target.y));
    return true;
}

}  // namespace tdm::guest

/*
 * Gives map objects their common behaviour: a name, a state, a sprite and an entry in the cell
 * list of the grid that covers their position. Position changes go through MoveInGrid, which keeps
 * that entry and `pos` in step; the destructor and later moves find the entry again from `pos`
 * alone. Scripts read and write an object through GetValue and SetValue, while ReceiveCommon
 * handles the messages that change state or owner and calls the state hooks a derived class
 * supplies. Grid, world, view, renderer and sprite bank are looked up at each use, and a missing
 * one leads to a fallback value or a skipped step.
 */
#include "object/Base.h"

#include <algorithm>
#include <cstring>

#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/MessageHandler.h"
#include "object/ObjectCounters_internal.h"
#include "object/RendererServices.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/WeatherServices.h"
#include "object/WorldServices.h"

namespace tdm::object {

namespace {

// Reached when a derived class leaves one of the state or message hooks without an override. It
// does not return, which is why the bool hooks built on it have no return statement.
[[noreturn]] void PureSlot(const char* slot) { foundation::FatalInvariant(slot, "pure virtual slot called"); }

Grid* CurrentGrid() { return game::GameContext::Get().grid; }

// Takes out each occurrence of the id and keeps the order of the others; an id that is not in the
// list changes nothing.
void RemoveAll(std::vector<std::int32_t>& ids, std::int32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// Moves a frame's draw offset from the old script offset to the new one:
// the old value is added back (when not zero), then the new one taken off.
void ShiftFrameOffset(SpriteInstance* sprite, int axis, std::int32_t old_offset, std::int32_t new_offset) {
    // The frame holds its own offset less the script offset. With 10 stored, an old script offset
    // of 4 and a new one of 7, the frame goes to 14 and then to 7, so repeated changes do not add
    // up.
    if (sprite == nullptr) {
        return;
    }
    if (old_offset != 0) {
        const auto current = sprite->FrameDrawOffset(axis);
        if (!current) {
            return;
        }
        sprite->SetFrameDrawOffset(axis, static_cast<std::int16_t>(*current + old_offset));
    }
    // Read again, because the step above may have just written a new value.
    const auto current = sprite->FrameDrawOffset(axis);
    if (current) {
        sprite->SetFrameDrawOffset(axis, static_cast<std::int16_t>(*current - new_offset));
    }
}

}  // namespace

Base::Base(const char* text) {
    detail::g_base_construct.Bump();
    const char* source = text != nullptr ? text : "";
    // A name as long as the array is refused too, since the terminating zero needs the last byte;
    // the strcpy below relies on this check.
    if (std::strlen(source) >= sizeof(name)) {
        foundation::FatalError("Object name is too long: \"%s\"", source);
    }
    std::strcpy(name, source);
}

// The flag makes the destructor return at once, so the destruct counter, the sprite bank and the
// grid stay untouched, matching a construction that did not touch them either.
Base::Base(BareTag) : id(0), visible(false), bare(true) {}

Base::~Base() {
    if (bare) {
        return;
    }
    detail::g_base_destruct.Bump();
    if (sprite != nullptr) {
        if (SpriteBankServices* bank = GetSpriteBankServices()) {
            bank->ReleaseInstance(sprite);
        }
        sprite = nullptr;
    }
    // The entry is looked for only in the cell under `pos`, so `pos` must still be the position
    // the id was last filed under.
    if (Grid* grid = CurrentGrid()) {
        RemoveAll(grid->GetCellAtPoint(pos.x, pos.y).objects, id);
    }
}

bool Base::HasState(std::uint32_t) { PureSlot("HasState"); }
bool Base::OnEnterState(std::uint32_t) { PureSlot("OnEnterState"); }
bool Base::Update() { PureSlot("Update"); }
bool Base::OnExitState() { PureSlot("OnExitState"); }
bool Base::ReceiveMessage(const Message&) { PureSlot("ReceiveMessage"); }

void Base::GetVariableText(const char* variable, char16_t*) {
    foundation::FatalError("Script variable \"%s\" is not defined for objects of type %d",
                           variable != nullptr ? variable : "", type);
}

void Base::SetVariable(const char*, const std::int32_t*) { detail::g_default_methods.Bump(); }

void Base::SendMessage(Message message) {
    detail::g_base_accessors.Bump();
    // Without a handler the message is dropped and the sender is not told.
    if (MessageHandler* handler = game::GetMessageHandler()) {
        handler->Post(message);
    }
}

void Base::SendMessageDelayed(Message message, float delay) {
    detail::g_base_accessors.Bump();
    if (MessageHandler* handler = game::GetMessageHandler()) {
        handler->PostDelayed(message, delay);
    }
}

float Base::PlayAnimation(const char*, const AnimationOptions&) { return 0.0f; }

// Answers a script's read of a variable. Where a service is absent the answer is a neutral one:
// weather 0, time 0, and a world that counts as started.
ScriptValue Base::GetValue(std::uint32_t variable, ScriptOperand operand) {
    detail::g_base_get_value.Bump();
    namespace v = variables;
    switch (variable) {
        case v::kTextLiteral:
            return ScriptValue::Text(ScriptStrings::Intern(operand.Text()));
        case v::kCurWeather: {
            const WeatherServices* weather = GetWeatherServices();
            return ScriptValue::Integer(weather != nullptr ? weather->CurrentWeatherKind() : 0);
        }
        case v::kWthrLightRain:
            return ScriptValue::Integer(3);
        case v::kNeedsAttention:
            return ScriptValue::Bool(requires_attention);
        case v::kWorldStarted: {
            const WorldServices* world = GetWorldServices();
            return ScriptValue::Bool(world == nullptr || !world->StartingUp());
        }
        case v::kMe:
            return ScriptValue::Integer(id);
        case v::kRandDword: {
            // One number is drawn per read, also when N is 0.
            const auto r = static_cast<std::uint32_t>(foundation::GameRand());
            const std::uint32_t n = operand.Unsigned();
            // Zero is tested before the remainder, which would otherwise divide by zero. A draw of
            // 37 with N = 10 gives 7.
            return ScriptValue::Integer(n == 0 ? 0 : static_cast<std::int32_t>(r % n));
        }
        // True about once in N reads: with N = 4 a draw of 8 gives true and 9 gives false. N = 0
        // gives true, yet the number is still drawn first, so the random sequence advances equally
        // for every N.
        case v::kRandom: {
            const auto r = static_cast<std::uint32_t>(foundation::GameRand());
            const std::uint32_t n = operand.Unsigned();
            return ScriptValue::Bool(n == 0 || r % n == 0);
        }
        case v::kNoObject:
            return ScriptValue::Integer(-1);
        case v::kTrue:
            return ScriptValue::Bool(true);
        case v::kFalse:
            return ScriptValue::Bool(false);
        case v::kNumberLiteral:
            return ScriptValue::Float(operand.Number());
        case v::kState:
            return ScriptValue::Integer(static_cast<std::int32_t>(state));
        case v::kGameTime: {
            const WorldServices* world = GetWorldServices();
            return ScriptValue::Float(world != nullptr ? world->DayTime() : 0.0f);
        }
        case v::kDrawOffsetX:
            return ScriptValue::Integer(draw_offset_x);
        case v::kDrawOffsetY:
            return ScriptValue::Integer(draw_offset_y);
        default:
            return UnknownVariableValue(variable);
    }
}

ScriptValue UnknownVariableValue(std::uint32_t variable) { return ScriptValue::Make(variable, 0); }

// Stores a script's write; variables without a case here are ignored. The two flags look at the
// low byte of the payload only, so 0x100 clears them.
void Base::SetValue(std::uint32_t variable, ScriptOperand, std::uint32_t, std::uint32_t payload) {
    namespace v = variables;
    switch (variable) {
        case v::kWaitingForDeath:
            waiting_for_death = (payload & 0xFFu) != 0;
            break;
        case v::kNeedsAttention:
            requires_attention = (payload & 0xFFu) != 0;
            break;
        case v::kWorldX:
            SetPosition(static_cast<float>(payload), pos.y, pos.z);
            break;
        case v::kWorldY:
            SetPosition(pos.x, static_cast<float>(payload), pos.z);
            break;
        case v::kDrawOffsetX: {
            const std::int32_t n = TruncateFloatPayload(payload);
            // Must run before the member is overwritten, as it needs the old offset to undo it in
            // the frame.
            ShiftFrameOffset(sprite, 0, draw_offset_x, n);
            draw_offset_x = n;
            break;
        }
        case v::kDrawOffsetY: {
            const std::int32_t n = TruncateFloatPayload(payload);
            ShiftFrameOffset(sprite, 1, draw_offset_y, n);
            draw_offset_y = n;
            break;
        }
        default:
            break;
    }
}

void Base::CallFunction(std::uint32_t) { detail::g_default_methods.Bump(); }

void Base::SetPosition(float x, float y, float z) { MoveInGrid(x, y, z); }

bool Base::Draw() {
    detail::g_base_draw.Bump();
    if (sprite == nullptr) {
        return false;
    }
    const WorldServices* world = GetWorldServices();
    return sprite->DrawAtWorld(pos.x, pos.y, pos.z, world != nullptr ? world->GameTime() : 0.0f);
}

void Base::DrawOverlay() {}
std::int32_t Base::GetOverlayYOffset() { return 0; }
void Base::OnSelect() { detail::g_default_methods.Bump(); }
void Base::ReduceSelectionToHover() {}
void Base::ClearSelection() {}

bool Base::IsSelectable() {
    detail::g_default_methods.Bump();
    return true;
}

const char* Base::GetName() {
    detail::g_default_methods.Bump();
    return name;
}

WorldPoint Base::GetPosition() const {
    detail::g_base_accessors.Bump();
    return pos;
}

TileCoord Base::GetTile() const {
    detail::g_base_accessors.Bump();
    const Grid* grid = CurrentGrid();
    return grid != nullptr ? grid->PointToTile(pos.x, pos.y) : TileCoord{};
}

// Writes the state alone; OnExitState and OnEnterState run only when the change comes as a message
// through ReceiveCommon.
void Base::SetState(std::uint32_t new_state) {
    detail::g_base_accessors.Bump();
    state = new_state;
}

// Files the id under the cell of the new point and then moves the object there. A move within one
// cell finds the id already listed and leaves the lists as they are. The z passed in does not
// last: the terrain height replaces it, or 0 when there is no view.
void Base::MoveInGrid(float x, float y, float z) {
    if (Grid* grid = CurrentGrid()) {
        std::vector<std::int32_t>& target = grid->GetCellAtPoint(x, y).objects;
        if (std::find(target.begin(), target.end(), id) == target.end()) {
            RemoveAll(grid->GetCellAtPoint(pos.x, pos.y).objects, id);
            // The old cell's list was edited first: the new cell may be the same
            // storage only when the id was already there, which is excluded.
            grid->GetCellAtPoint(x, y).objects.push_back(id);
        }
    }
    // Assigned only after the grid work, because the removal above finds the old cell through the
    // old `pos`.
    pos = {x, y, z};
    const MapViewServices* view = GetMapViewServices();
    const auto column = static_cast<std::int32_t>(TruncateToInt64(x));
    const auto row = static_cast<std::int32_t>(TruncateToInt64(y));
    pos.z = view != nullptr ? view->TerrainHeightAtTile(column, row) : 0.0f;
}

// Returns true for a message it has dealt with and false for other types, which are left to the
// caller.
bool Base::ReceiveCommon(const Message& message) {
    if (message.type == kChangeState) {
        const auto new_state = static_cast<std::uint32_t>(message.data);
        if (!HasState(new_state)) {
            foundation::FatalError("State %u is not supported (object type %d, sender %d)", new_state, type,
                                   message.sender);
        }
        // The order matters to the hooks: OnExitState still sees the old `state`, and OnEnterState
        // already sees the new one. An unsupported state is caught before either runs.
        if (!OnExitState()) {
            foundation::FatalError("Leaving the current state failed");
        }
        state = new_state;
        if (!OnEnterState(new_state)) {
            foundation::FatalError("Entering state %d failed (object type %d, sender %d)", message.data, type,
                                   message.sender);
        }
        return true;
    }
    if (message.type == kChangeOwner) {
        // Data of 0 to 5 ends in the fatal error; 6 is the lowest value accepted.
        if (static_cast<std::uint32_t>(message.data) < 6) {
            foundation::FatalError("An owner change named an object that cannot own others");
        }
        owner = static_cast<std::uint8_t>(message.data);
        return true;
    }
    return false;
}

// Decides first by map y: an equal or larger y is in front, so two objects on the same y are each
// in front of the other. Otherwise this object's own depth is held against the depth buffer at its
// screen point, and the other object plays no further part. An unknown id gives false.
bool Base::IsInFrontOf(std::int32_t other_id) const {
    const Manager* manager = game::GetObjectManager();
    const Base* other = manager != nullptr ? manager->FindById(other_id) : nullptr;
    if (other == nullptr) {
        return false;
    }
    if (pos.y >= other->pos.y) {
        return true;
    }
    const MapViewServices* view = GetMapViewServices();
    const RendererServices* renderer = GetRendererServices();
    const Grid* grid = CurrentGrid();
    // The size checks also protect the clamps below, whose upper bound would be -1 for an empty
    // buffer.
    if (view == nullptr || renderer == nullptr || grid == nullptr || renderer->DepthBufferWidth() <= 0 ||
        renderer->DepthBufferHeight() <= 0) {
        return false;
    }
    ScreenPoint screen = view->WorldToScreen(pos);
    const std::int32_t depth = view->GetDepth(pos);
    const std::uint16_t cell_height = grid->CellAt(GetTile()).height;
    // Halved before the clamp, so that the limits apply to buffer coordinates: x = 641 becomes
    // 320.
    if (renderer->ScaleMode() == 2) {
        screen.x /= 2;
        screen.y /= 2;
    }
    screen.x = std::clamp(screen.x, 0, renderer->DepthBufferWidth() - 1);
    screen.y = std::clamp(screen.y, 0, renderer->DepthBufferHeight() - 1);
    // The sum is cut to 16 bits to match the upper half of the buffer entry. Depth 1000 and cell
    // height 20 give 1068, which still passes against an entry of 0x042C0000, whose upper half is
    // also 1068.
    const auto front = static_cast<std::uint16_t>(depth + cell_height + 48);
    return front >= (renderer->DepthBufferEntry(screen.x, screen.y) >> 16);
}

}  // namespace tdm::object

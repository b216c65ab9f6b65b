// How staff members look on the map beyond their plain sprite: the attached
// sprites of lifeguards and reps (and the guest a lifeguard carries), service
// staff without a figure, the happiness marker of a hovered or selected
// member, and the selection that opens a kind's dialog or centres the camera.
#include <cstdint>
#include <string_view>

#include "content/StaffDefinition.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/PersonDrawingServices.h"
#include "object/ScriptValue.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/WorldServices.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

foundation::Counter lifeguard_draw_counter(counters::kLifeguardDraw);
foundation::Counter rep_draw_counter(counters::kRepDraw);
foundation::Counter service_draw_counter(counters::kServiceDraw);
foundation::Counter overlay_counter(counters::kStaffOverlay);
foundation::Counter marker_counter(counters::kStaffHappinessMarker);

constexpr const char* kSmileySprite = "UI3_hud_smile";
constexpr std::int32_t kHoldFrame = 3;  // play mode: the frame does not advance
constexpr std::int32_t kSmileyDepth = 0xFFFF;
constexpr float kSmileyTime = 999999.0f;
constexpr std::int32_t kHappiestFrame = 4;

// Falls back to time 0 without world services, so drawing can still go ahead.
float GameTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

std::int32_t Truncate(double value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// The own sprite at the member's position on the world's clock.
bool DrawOwnSprite(const Staff& staff) {
    // A member without a sprite reports false, the same result the Draw methods give when they
    // skip drawing.
    return staff.sprite != nullptr && staff.sprite->DrawAtWorld(staff.pos.x, staff.pos.y, staff.pos.z, GameTime());
}

// The bracket frame of the guests' selection marker is the staff's.
class StaffMarkerBracket final : public object::MarkerBracket {
public:
    // Lets code that knows just the object interface reach the staff's bracket. The smiley arrives
    // as a reference, so on this path the pointer passed on is not null.
    void DrawMarkerBracket(std::int32_t x, std::int32_t y, object::SpriteInstance& smiley) override {
        Staff::DrawMarkerBracket(x, y, &smiley);
    }
};

// Registered by address, so it has static storage and outlives the call that installs it.
StaffMarkerBracket g_bracket;

}  // namespace

// Has to run before the guests' marker can draw its frame through this object.
void InstallMarkerBracket() { object::SetMarkerBracket(&g_bracket); }

// --- Drawing ---

void Staff::DrawAttachedSprite(object::SpriteInstance* attached, std::int32_t offset_x, std::int32_t offset_y) {
    // The attached sprite copies the facing of the member's own sprite before it is drawn,
    // otherwise it would show its previous direction. The offsets are subtracted: with pos.x 100
    // and an offset of 8 it is drawn at 92.
    if (attached == nullptr) {
        return;
    }
    if (sprite != nullptr) {
        attached->SetDirectionClamped(sprite->FacingDirection());
    }
    attached->DrawAtWorld(pos.x - static_cast<float>(offset_x), pos.y - static_cast<float>(offset_y), pos.z,
                          GameTime());
}

// Draws the attached sprite, then the carried guest, then the lifeguard. The result is that of the
// lifeguard's own sprite alone; inside a building nothing is drawn and the result is false.
bool Lifeguard::Draw() {
    lifeguard_draw_counter.Bump();
    if (inside_building) {
        return false;
    }
    DrawAttachedSprite(attached, attached_offset_x, attached_offset_y);
    if (draw_guest != 0) {
        const object::Manager* objects = game::GetObjectManager();
        // The guest is looked up by id on each draw instead of being held by pointer. If it cannot
        // be found or has no sprite, that part is skipped.
        guest::Guest* carried = objects != nullptr ? guest::AsGuest(objects->FindById(saving_guest)) : nullptr;
        if (carried != nullptr && carried->sprite != nullptr) {
            const float tone = carried->GetPaletteTone();
            const float illness = carried->GetFoodIllness();
            // The guest appears at the lifeguard's position, not its own, but keeps its own
            // palette tone and food illness.
            carried->sprite->DrawAtWorldEx(pos, GameTime(), tone, illness);
        }
    }
    return DrawOwnSprite(*this);
}

bool Rep::Draw() {
    rep_draw_counter.Bump();
    if (inside_building) {
        return false;
    }
    DrawAttachedSprite(attached, attached_offset_x, attached_offset_y);
    return DrawOwnSprite(*this);
}

bool ServiceStaff::Draw() {
    service_draw_counter.Bump();
    // A definition whose sprite is named NONE, in upper or lower case, marks service staff without
    // a figure. A missing definition does not stop the drawing.
    if (definition != nullptr && foundation::EqualsIgnoringAsciiCase(definition->sprite, "NONE")) {
        return false;
    }
    return DrawOwnSprite(*this);
}

// --- The happiness marker ---

void Staff::DrawOverlay() {
    // Level 1 is hovered and level 2 is selected, as SelectWithDialog sets them; other levels show
    // no marker.
    overlay_counter.Bump();
    if ((select_level != 1 && select_level != 2) || !visible || sprite == nullptr) {
        return;
    }
    object::ScreenPoint anchor;
    if (!ScreenAnchor(anchor)) {
        return;
    }
    HappinessMarker(anchor.x, anchor.y, happiness);
}

void Staff::HappinessMarker(std::int32_t x, std::int32_t y, float value) {
    marker_counter.Bump();
    if (object::GetPersonDrawing() == nullptr) {
        return;
    }
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    object::SpriteInstance* smiley = bank != nullptr ? bank->NewInstanceTag0(kSmileySprite) : nullptr;
    if (smiley != nullptr) {
        smiley->SetPlayMode(kHoldFrame);
        // Happiness from 0 to 1 maps to five frames, 0 to 4. A value of 0.5 gives 2.5 and frame 2,
        // while exactly 1.0 gives 5, which is folded back to 4.
        std::int32_t frame = Truncate(static_cast<double>(value * 5.0f));
        if (frame == kHappiestFrame + 1) {
            frame = kHappiestFrame;
        }
        smiley->SetFrame(frame);
    }
    // The bracket is drawn even when no smiley could be made. The instance belongs to this method
    // and goes back to the bank once the drawing is done.
    DrawMarkerBracket(x, y, smiley);
    if (smiley != nullptr) {
        bank->ReleaseInstance(smiley);
    }
}

void Staff::DrawMarkerBracket(std::int32_t x, std::int32_t y, object::SpriteInstance* smiley) {
    object::PersonDrawing* drawing = object::GetPersonDrawing();
    if (drawing == nullptr) {
        return;
    }
    const float s = drawing->Scale();
    // Sizes are scaled first and then cut to whole pixels. At scale 1 with x 100 and y 200, G is
    // 25 and O is 17, so the frame runs from L 75 to R 125 and from F 175 to T 262, with corner
    // arms 17 long.
    const std::int32_t Y = Truncate(static_cast<double>(static_cast<float>(y) * s));
    const std::int32_t G = Truncate(static_cast<double>(25.0f * s));
    const std::int32_t O = Truncate(static_cast<double>(17.0f * s));
    const std::int32_t T = Truncate(2.5 * static_cast<double>(G) + static_cast<double>(Y));
    const std::int32_t L = Truncate(static_cast<double>(static_cast<float>(x) * s)) - G;
    const std::int32_t F = Y - G;
    const std::int32_t R = L + 2 * G;
    const std::uint16_t bright = drawing->PackRgb(255, 255, 0);
    const std::uint16_t dark = drawing->PackRgb(201, 202, 0);
    struct Line {
        std::int32_t x0, y0, x1, y1;
        std::uint16_t colour;
    };
    // Four lines make one corner, in the order top left, bottom left, top right, bottom right.
    // Bright and dark lines lie side by side to give each arm its two tones.
    const Line lines[] = {
        {L + 1, F, L + O, F, bright},         {L, F, L, F + O, dark},
        {L + 2, F + 1, L + O, F + 1, dark},   {L + 1, F, L + 1, F + O, bright},
        {L, T, L + O, T, dark},               {L, T, L, T - O, dark},
        {L + 1, T - 1, L + O, T - 1, bright}, {L + 1, T - 1, L + 1, T - O, bright},
        {R, F, R - O, F, bright},             {R, F, R, F + O, bright},
        {R - 1, F + 1, R - O, F + 1, dark},   {R - 1, F + 1, R - 1, F + O, dark},
        {R, T, R - O, T, dark},               {R, T - 1, R, T - O, bright},
        {R, T - 1, R - O, T - 1, bright},     {R - 1, T - 2, R - 1, T - O, dark},
    };
    // The smiley is drawn right after the top left corner, ahead of the other twelve lines.
    // Reordering the table changes what comes before it.
    constexpr std::size_t kSmileyAfter = 4;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        drawing->DrawLine(lines[i].x0, lines[i].y0, lines[i].x1, lines[i].y1, lines[i].colour);
        if (i + 1 == kSmileyAfter && smiley != nullptr) {
            smiley->DrawAtScreen(L + 4, F + 4, kSmileyDepth, kSmileyTime);
        }
    }
}

// --- Selection ---

void Staff::OnSelect(bool, bool centre) {
    // Just the second argument matters here: without centring there is nothing to do. The followed
    // object is set to -1 before the camera gets its new target.
    if (!centre) {
        return;
    }
    if (object::PersonGui* dialogs = object::GetPersonGui(); dialogs != nullptr) {
        dialogs->SetFollowedObject(-1);
    }
    object::PersonDrawing* drawing = object::GetPersonDrawing();
    if (drawing == nullptr) {
        return;
    }
    const float s = drawing->Scale();
    // Half the view in unscaled units: a width of 800 at scale 2 gives 200. Subtracting it turns
    // the member's position into the view's top left corner.
    const std::int32_t half_width = Truncate(static_cast<double>(static_cast<float>(drawing->Width()) / (2.0f * s)));
    const std::int32_t half_height =
        Truncate(static_cast<double>(static_cast<float>(drawing->Height()) / (2.0f * s)));
    const std::int32_t x = Truncate(static_cast<double>(pos.x));
    // The map's y is halved for the camera. For a member at (1000, 600) in an 800 by 600 view at
    // scale 1, the target is (600, 0).
    const std::int32_t y = Truncate(static_cast<double>(pos.y * 0.5f));
    drawing->SetCameraTarget(x - half_width, y - half_height);
    drawing->StopScroll();
}

// A click takes level 0 or 1 to 2 and opens the dialog, while a second click takes 2 back to 0 and
// closes it. Hovering raises 0 to 1 and leaves a selected member alone.
void Staff::SelectWithDialog(const char* dialog, bool select, bool centre) {
    object::PersonGui* dialogs = object::GetPersonGui();
    if (select) {
        if (select_level == 0 || select_level == 1) {
            // The old selection is cleared before this member's level is set, so the clearing
            // cannot undo the new selection.
            if (const object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
                objects->ClearStaffSelection();
            }
            select_level = 2;
            if (dialogs != nullptr) {
                dialogs->OpenDialog(dialog, id);
            }
        } else if (select_level == 2) {
            if (dialogs != nullptr) {
                dialogs->CloseDialogsOfOwner(id);
            }
            select_level = 0;
        }
    } else if (select_level == 0) {
        select_level = 1;
    }
    // The qualified name goes straight to the camera code. A virtual call would reach the kind's
    // override, which calls this method again without end. Centring also applies when the click
    // deselects.
    Staff::OnSelect(select, centre);
}

// Service staff open no dialog here and do not move the camera; both forms go to the base object,
// and the flags are ignored.
void ServiceStaff::OnSelect() { object::Base::OnSelect(); }
void ServiceStaff::OnSelect(bool, bool) { object::Base::OnSelect(); }

// The kinds differ just in the dialog name; levels and centring are shared through
// SelectWithDialog.
void Builder::OnSelect(bool select, bool centre) { SelectWithDialog("BuilderDialog", select, centre); }
void Cleaner::OnSelect(bool select, bool centre) { SelectWithDialog("CleanerDialog", select, centre); }
void Lifeguard::OnSelect(bool select, bool centre) { SelectWithDialog("LifeguardDialog", select, centre); }
void Mechanic::OnSelect(bool select, bool centre) { SelectWithDialog("MechanicDialog", select, centre); }
void Rep::OnSelect(bool select, bool centre) { SelectWithDialog("RepDialog", select, centre); }
void SecurityGuard::OnSelect(bool select, bool centre) { SelectWithDialog("SecurityDialog", select, centre); }

}  // namespace tdm::staff

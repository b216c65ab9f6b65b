/*
 * Drives the game's live input state through cursor switches and pushed SDL events, then judges it
 * by what the cursor chooser, the input object and the drag state report. The cursor contract
 * walks the shapes over points inside and just outside the picture. The drag contract runs one
 * long ordered sequence in which later steps build on the state left by earlier ones, and collects
 * a flag per check. Both take the import call counters as evidence that the system cursor was left
 * alone, and both fold their flags into a single log line at the end.
 */
#include "harness/platform/CursorContracts.h"

#include <SDL3/SDL.h>

#include <array>
#include <cstdlib>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/platform/ContractVerdict.h"
#include "harness/platform/CursorCallCounters.h"
#include "harness/platform/InputCommand.h"
#include "harness/platform/SyntheticEvents.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "ui/input/Input.h"
#include "ui/sdl/SdlCursors.h"
#include "ui/sdl/SdlInputBackend.h"

namespace tdm::test {

namespace {

using ui::sdl::ChooseCursorForPoint;

struct Centre {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Halves with integer division: edges 100 and 701 give 400.
Centre CentreOf(const platform::LetterboxRect& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Steps 2 of the cursor contract for one shape.
bool CheckShape(ui::Input& input, std::int32_t shape, SDL_Cursor* arrow, Centre centre, SDL_Cursor*& cursor) {
    input.SetSystemCursor(shape);
    // The expected cursor is looked up from the shape through its id, separately from the chooser,
    // so the two paths are checked against each other. It is handed back for the caller's
    // visibility rounds.
    cursor = ui::sdl::CursorForId(ui::sdl::CursorIdForShape(shape));
    bool ok = cursor != nullptr && cursor != arrow && ChooseCursorForPoint(centre.x, centre.y, true) == cursor &&
              input.system_cursor_shape() == shape;
    // Setting the shape that is already current must leave the choice as it was.
    input.SetSystemCursor(shape);
    return ok && ChooseCursorForPoint(centre.x, centre.y, true) == cursor;
}

void LocalCursorContract(ui::Input& input, const render::Renderer& renderer, const CursorCallCounts& counts) {
    const platform::LetterboxRect rect = platform::FitLetterboxRect(renderer.window, renderer.width, renderer.height);
    const Centre centre = CentreOf(rect);
    // The right and bottom edges are exclusive. For a picture from x 100 to 700, the nearest
    // outside columns are 99 and 700, and 699 is still inside.
    const std::array<Centre, 4> outside{{{rect.left - 1, centre.y},
                                         {rect.right, centre.y},
                                         {centre.x, rect.top - 1},
                                         {centre.x, rect.bottom}}};
    const std::int32_t saved_shape = input.system_cursor_shape();
    const bool saved_enabled = ui::sdl::IsGameCursorEnabled();
    const std::uint32_t set_calls = counts.setCursor;
    SDL_Cursor* arrow = ui::sdl::SystemDefaultCursor();
    ui::Input::EnableGameCursor();
    bool shapes = true;
    bool visibility = true;
    bool outside_ok = true;
    for (std::int32_t shape = 1; shape <= 7; ++shape) {
        SDL_Cursor* cursor = nullptr;
        // CheckShape stands left of the && so that it runs for each shape; the rounds below need
        // the cursor it fills in.
        shapes = CheckShape(input, shape, arrow, centre, cursor) && shapes;
        for (int round = 0; round < 10; ++round) {
            // Each switch is thrown twice in a row: a repeated disable must still hide the cursor
            // and a repeated enable must still show it. The ten rounds would reveal a state that
            // drifts.
            ui::Input::DisableGameCursor();
            ui::Input::DisableGameCursor();
            visibility = ChooseCursorForPoint(centre.x, centre.y, true) == nullptr && visibility;
            // The hidden game cursor applies only over the picture. With the last argument false,
            // or at a point outside, the arrow must be chosen even while the game cursor is
            // disabled.
            outside_ok = ChooseCursorForPoint(centre.x, centre.y, false) == arrow && outside_ok;
            for (const Centre& point : outside) {
                outside_ok = ChooseCursorForPoint(point.x, point.y, true) == arrow && outside_ok;
            }
            ui::Input::EnableGameCursor();
            ui::Input::EnableGameCursor();
            visibility = ChooseCursorForPoint(centre.x, centre.y, true) == cursor && visibility;
        }
    }
    // Counts only when TDM_HIDDEN is set; otherwise it is true by itself. It is read before the
    // shape is restored, so the restoring calls cannot affect it.
    const bool hidden_untouched =
        std::getenv("TDM_HIDDEN") == nullptr || GetCursorCallCounts().setCursor == set_calls;
    input.SetSystemCursor(saved_shape);
    if (saved_enabled) {
        ui::Input::EnableGameCursor();
    } else {
        ui::Input::DisableGameCursor();
    }
    const CursorCallCounts now = GetCursorCallCounts();
    // The show and system-cursor counts are totals since the counters began, not differences, so a
    // single call made before this contract fails it as well.
    const bool pass = shapes && visibility && outside_ok && hidden_untouched && now.show == 0 && now.systemCursor == 0;
    foundation::LogPrint(
        "autotest: %s cursor-contract local=1 shapes=%d visibility=%d outside=%d hidden-untouched=%d show-calls=%u "
        "system-calls=%u",
        ContractVerdict(pass), shapes, visibility, outside_ok, hidden_untouched, now.show, now.systemCursor);
}

// The relative-drag contract's steps over the game's own input.
class DragChecks {
public:
    DragChecks(ui::Input& input, ui::sdl::SdlInputBackend& backend, const render::Renderer& renderer)
        : input_(input),
          backend_(backend),
          w_(renderer.width),
          h_(renderer.height),
          rect_(platform::FitLetterboxRect(renderer.window, renderer.width, renderer.height)),
          centre_(CentreOf(rect_)),
          id_(platform::GameWindowId()) {}

    const ui::sdl::RelativeDragState& Drag() const { return backend_.GetRelativeDragState(); }
    SDL_Cursor* CentreChoice() const { return ChooseCursorForPoint(centre_.x, centre_.y, true); }
    bool Motion(float x, float y, float xrel, float yrel) { return PushSdlMouseMotion(id_, x, y, xrel, yrel); }
    // Passes 0, 0 as the position; during a drag only the relative part may have an effect.
    bool Rel(float xrel, float yrel) { return Motion(0.0f, 0.0f, xrel, yrel); }
    bool Poll() { return input_.PollMouse(); }
    bool Start() { return input_.SetRelativeDrag(true); }
    void Stop() { input_.SetRelativeDrag(false); }
    // Brings the pointer to the centre and polls it in before starting, so the new drag has a
    // known anchor. Poll comes first in the condition and runs even when the push failed.
    bool Restart() {
        const bool moved = Motion(static_cast<float>(centre_.x), static_cast<float>(centre_.y), 0.0f, 0.0f);
        return Poll() && moved && Start();
    }

    void Run() {
        Stop();
        backend_.ClearMouseOverride();
        (void)PushSdlFocus(id_, false);
        (void)PushSdlFocus(id_, true);
        // The starting point for the clip and warp differences taken at the end of the run.
        before_ = GetCursorCallCounts();
        ui::sdl::RelativeDragState counts = Drag();

        // 2-5: entry and the anchor.
        bool ok = Motion(static_cast<float>(centre_.x), static_cast<float>(centre_.y), 0.0f, 0.0f) && Poll();
        const std::int32_t mx = input_.x();
        const std::int32_t my = input_.y();
        SDL_Cursor* shown = CentreChoice();
        // This motion is left unpolled when the drag starts. Neither its position nor its delta of
        // -500, -400 may show up afterwards: the anchor check expects the position polled before
        // it and a delta of 0, 0.
        ok = Motion(10.0f, 10.0f, -500.0f, -400.0f) && ok;
        ok = Start() && ok;
        entry = ok && Drag().active == 1 && Drag().starts == counts.starts + 1 && input_.dragging() &&
                CentreChoice() == nullptr;
        anchor = Poll() && input_.x() == mx && input_.y() == my && input_.dx() == 0 && input_.dy() == 0;

        // 6: deltas.
        bool pushed = Rel(9.5f, -6.0f) && Rel(-2.5f, 3.0f);
        (void)Start();
        // The two motions add up: 9.5 - 2.5 = 7 and -6 + 3 = -3. The second Start must neither
        // drop them nor count as a new drag, so starts is still only one above its first value.
        deltas = pushed && Poll() && input_.dx() == 7 && input_.dy() == -3 && Drag().starts == counts.starts + 1;
        anchor = anchor && input_.x() == mx && input_.y() == my;
        // Polling again without new motion must give 0, 0, since a delta is handed out once. Poll
        // is placed first so that it runs even when the check before has failed.
        deltas = Poll() && input_.dx() == 0 && input_.dy() == 0 && deltas;

        // 7: fractions carry over.
        fractions = Rel(0.5f, -0.5f) && Poll() && input_.dx() == 0 && input_.dy() == 0;
        // The half pixel from the previous poll was reported as 0 and kept. Adding this one makes
        // 0.5 + 0.5 = 1 across and -0.5 - 0.5 = -1 down.
        fractions = Rel(0.5f, -0.5f) && Poll() && input_.dx() == 1 && input_.dy() == -1 && fractions;

        // 8: losing the mouse capture ends nothing.
        SDL_CaptureMouse(false);
        capture = input_.dragging() && Drag().active == 1;

        // 9: buttons during the drag.
        buttons = PushSdlMouseButton(id_, SDL_BUTTON_RIGHT, true, static_cast<float>(centre_.x),
                                     static_cast<float>(centre_.y)) &&
                  Poll() && input_.right() == 1;
        buttons = PushSdlMouseButton(id_, SDL_BUTTON_RIGHT, false, static_cast<float>(centre_.x),
                                     static_cast<float>(centre_.y)) &&
                  Poll() && input_.right() == 0 && buttons;

        // 10-11: the end puts the pointer back at the anchor's pixel.
        const ui::sdl::RelativeDragState held = Drag();
        Stop();
        // The anchor is in the game's logical coordinates while the warp is recorded in window
        // coordinates, so it is converted before the comparison.
        const platform::WindowPoint back = platform::LogicalToWindowPoint(mx, my, w_, h_, rect_);
        ended = Drag().active == 0 && Drag().stops == held.stops + 1 && Drag().warps == held.warps + 1 &&
                Drag().lastWarpX == back.x && Drag().lastWarpY == back.y && CentreChoice() == shown;
        // One pixel of tolerance, because going from logical to window coordinates and back can
        // round.
        returned = Poll() && !input_.dragging() && std::abs(input_.x() - mx) <= 1 && std::abs(input_.y() - my) <= 1;

        // 12: a pushed focus loss ends the drag at once, without a put-back.
        pushed = Restart();
        // Read again after the restart, so that the restart's own start is not part of the
        // comparisons below.
        counts = Drag();
        pushed = Rel(50.0f, 20.0f) &&
                 PushSdlMouseButton(id_, SDL_BUTTON_LEFT, true, static_cast<float>(centre_.x),
                                    static_cast<float>(centre_.y)) &&
                 PushSdlFocus(id_, false) && pushed;
        // No poll stands between the pushes and this check: the focus event itself must end the
        // drag, drop the pending 50, 20 motion and release the left button. Unchanged warps show
        // that the pointer was not put back.
        focus = pushed && Drag().active == 0 && Drag().stops == counts.stops + 1 && Drag().warps == counts.warps &&
                !input_.dragging() && input_.left() == 0 && input_.dx() == 0 && CentreChoice() == shown;
        pushed = Rel(30.0f, 30.0f);
        (void)Start();
        // A start requested while the focus is away must be refused, and the motion pushed
        // meanwhile must not turn into a delta.
        input_.Update();
        focus = focus && pushed && Drag().active == 0 && Drag().starts == counts.starts && input_.dx() == 0;
        pushed = PushSdlFocus(id_, true);
        input_.Update();
        // Gaining the focus again must not resume the old drag or bring the button back.
        focus = focus && pushed && Drag().active == 0 && !input_.dragging() && input_.left() == 0;

        // 13: SDL's own focus events end it the same way.
        pushed = Restart();
        counts = Drag();
        pushed = PushSdlFocus(id_, false) && pushed;
        input_.Update();
        // Unlike step 12, the state is looked at only after a full input update.
        sdl_focus = pushed && Drag().active == 0 && Drag().warps == counts.warps && !input_.dragging();
        pushed = PushSdlFocus(id_, true);
        input_.Update();
        sdl_focus = sdl_focus && pushed && Drag().active == 0;
        (void)PushSdlFocus(id_, true);

        // 14: shutting an input state down ends the drag and empties the slot.
        pushed = Restart();
        {
            // The drag was started through the game's input, yet shutting down this second one
            // must end it: the drag state is shared by the process. The check runs while the spare
            // still exists.
            ui::Input spare(w_, h_, true);
            spare.Shutdown();
            cleanup = pushed && game::GetInput() == nullptr && Drag().active == 0 && !ui::ProcessRelativeDrag().active;
        }
        // The shutdown is expected to leave the context's input slot null, so the game's own input
        // goes back in before anything else uses it.
        game::SetInput(&input_);

        // 15.
        (void)PushSdlFocus(id_, true);
        backend_.SetMouseOverride(400, 300);
        const CursorCallCounts after = GetCursorCallCounts();
        clipCalls = after.clip - before_.clip;
        warpCalls = after.warp - before_.warp;
    }

    // All start out false, so a check counts as failed until Run has set it. They are meaningful
    // only after Run has returned.
    bool entry = false, anchor = false, deltas = false, fractions = false, capture = false, buttons = false,
         ended = false, returned = false, focus = false, sdl_focus = false, cleanup = false;
    std::uint32_t clipCalls = 0;
    std::uint32_t warpCalls = 0;

private:
    ui::Input& input_;
    ui::sdl::SdlInputBackend& backend_;
    std::int32_t w_;
    std::int32_t h_;
    platform::LetterboxRect rect_;
    // Must stay declared after rect_: members are initialised in declaration order, and this one
    // is computed from rect_.
    Centre centre_;
    std::uint32_t id_;
    CursorCallCounts before_;
};

}  // namespace

void CursorContract() {
    ui::Input* input = game::GetInput();
    const render::Renderer* renderer = game::GetRenderer();
    if (input == nullptr || renderer == nullptr) {
        foundation::LogPrint("autotest: FAILED cursor-contract needs input and renderer");
        return;
    }
    // Copied before any check touches the cursor; the set-cursor count in it is the value the
    // hidden run must still have at the end.
    const CursorCallCounts counts = GetCursorCallCounts();
    // Without the local cursor the expectation is turned round: the game must have called
    // ShowCursor at least once.
    if (!ui::sdl::IsLocalCursorActive()) {
        foundation::LogPrint("autotest: %s cursor-contract local=0 show-calls=%u system-calls=%u",
                             ContractVerdict(counts.show > 0), counts.show, counts.systemCursor);
        return;
    }
    LocalCursorContract(*input, *renderer, counts);
}

void SdlRelativeDragContract() {
    ui::Input* input = game::GetInput();
    const render::Renderer* renderer = game::GetRenderer();
    if (input == nullptr || renderer == nullptr || RendererGameWindow() == nullptr) {
        foundation::LogPrint(
            "autotest: FAILED sdl-relative-drag-contract needs input, a wrapped SDL window and SDL relative drag");
        return;
    }
    DragChecks checks(*input, CurrentSdlBackend(), *renderer);
    checks.Run();
    const bool pass = checks.entry && checks.anchor && checks.deltas && checks.fractions && checks.capture &&
                      checks.buttons && checks.ended && checks.returned && checks.focus && checks.sdl_focus &&
                      checks.cleanup && checks.clipCalls == 0 && checks.warpCalls == 0;
    foundation::LogPrint(
        "autotest: %s sdl-relative-drag-contract entry=%d anchor=%d deltas=%d fractions=%d capture=%d buttons=%d "
        "ended=%d returned=%d focus=%d sdl-focus=%d cleanup=%d clip-calls=%u warp-calls=%u",
        ContractVerdict(pass), checks.entry, checks.anchor, checks.deltas, checks.fractions, checks.capture, checks.buttons,
        checks.ended, checks.returned, checks.focus, checks.sdl_focus, checks.cleanup, checks.clipCalls,
        checks.warpCalls);
}

bool CursorContractCommand(std::string_view name, const std::vector<std::string>&) {
    if (name == "cursor-contract") {
        CursorContract();
        return true;
    }
    if (name == "sdl-relative-drag-contract") {
        SdlRelativeDragContract();
        return true;
    }
    return false;
}

}  // namespace tdm::test

// The building queue: standing points laid out over the grid's cells, joining,
// leaving, the free queue's wandering tail, boarding, emptying and loading.
#include "building/BuildingQueue.h"

#include <cstdio>
#include <string>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"
#include "save/SectionReader.h"

namespace tdm::building {

namespace {

// Keeps waiting guests and what they want in two parallel deques, and works out where they stand.
// A laid-out queue has its points computed ahead by Relay and hands them out by position; a free
// queue has just a tail, which FindNextPoint moves on as guests join, turning direction_ as it
// goes. Both read the grid's cell flags through the same ground tests. Guests are moved, boarded
// or sent away by messages that carry the owner as sender. Load replaces the state and lays the
// points again, after which ApplySavedPlaces can put saved positions over them.
foundation::Counter construct_counter("objects.building-queue-construct");
foundation::Counter destruct_counter("objects.building-queue-destruct");
foundation::Counter enqueue_counter("objects.building-queue-enqueue");
foundation::Counter dequeue_counter("objects.building-queue-dequeue");
foundation::Counter find_next_point_counter("objects.building-queue-find-next-point");
foundation::Counter get_tail_point_counter("objects.building-queue-get-tail-point");
foundation::Counter rebuild_points_counter("objects.building-queue-rebuild-points");
foundation::Counter board_counter("objects.building-queue-board-queued-guests");
foundation::Counter clear_closing_counter("objects.building-queue-clear-for-closing");
foundation::Counter clear_closing_guests_counter("objects.building-queue-clear-for-closing-with-guests");
foundation::Counter clear_breakdown_counter("objects.building-queue-clear-for-breakdown");
foundation::Counter clear_breakdown_guests_counter("objects.building-queue-clear-for-breakdown-with-guests");
foundation::Counter load_counter("objects.building-queue-load");

// Length of a step along each axis. Turned steps are diagonals of exactly 16 by 16, which the
// exact comparisons in IsCrosswise rely on.
constexpr float kStep = 16.0f;
constexpr float kMoveUpDelay = 3.0f;
constexpr float kBoardingInterval = 0.5f;

// When set, it receives the default delay and its return value is used instead; zero or less makes
// guests move up at once.
QueueMoveUpDelayHook move_up_delay_hook = nullptr;

// What the ground under a point offers, from the cell's flag word.
struct Ground {
    bool walkway;    // path or around_building
    bool path;
    bool sand;       // terrain bit 1
    bool built;
    bool blocked;
    bool building;
};

Ground GroundOf(std::uint32_t flags) {
    using namespace object::tile_flags;
    // The values are matched to Ground's fields by position, so the order here must follow the
    // declaration.
    return {(flags & (kPath | kAroundBuilding)) != 0,
            (flags & kPath) != 0,
            (flags & kSand) != 0,
            (flags & kBuilt) != 0,
            (flags & kBlocked) != 0,
            (flags & kBuilding) != 0};
}

// The ground tests of the standing points.
bool Lane(const Ground& g) { return (g.path && !g.built && !g.blocked) || (g.sand && !g.building && !g.blocked); }
// Differs from Lane in taking the ring around a building as well as real path. Lane decides
// whether a laid-out line goes straight on; this one judges the sides.
bool Open(const Ground& g) { return (g.walkway && !g.built && !g.blocked) || (g.sand && !g.building && !g.blocked); }
bool Loose(const Ground& g) {
    return (g.walkway && !(g.built && !g.blocked)) || (g.sand && !(g.building && !g.blocked));
}
bool Side(const Ground& g) { return (g.walkway && !g.built && !g.blocked) || (g.sand && !(g.building && !g.blocked)); }
bool Ahead(const Ground& g) { return (g.walkway && !g.blocked) || (g.sand && !(g.building && !g.blocked)); }
bool Back(const Ground& g) { return (g.walkway && !g.blocked) || (g.sand && !g.building && !g.blocked); }
// Stricter about buildings than StaleTail: a walkway cell with a building and no sand is stale
// when a guest joins, but not when the tail is asked for.
bool StaleAtJoin(const Ground& g) { return !(g.walkway || g.sand) || g.building || g.blocked; }
bool StaleTail(const Ground& g) { return !(g.walkway || g.sand) || (g.building && g.sand) || g.blocked; }

// The ground under a point; without a grid every point is bare.
Ground GroundAt(QueuePoint point) {
    object::Grid* grid = game::GameContext::Get().grid;
    // Flags of 0 fail the tests for going straight, aside or back, so without a grid both kinds of
    // queue run on in a straight line.
    return GroundOf(grid != nullptr ? grid->GetCellAtPoint(point.x, point.y).flags : 0);
}

// Whether the point lies on the map; the grid wraps points outside it.
bool OnMap(QueuePoint point) {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return false;
    }
    // Columns count for half a cell in x and rows for a full cell in y: with a cell size of 64,
    // 100 columns reach x 3200 and 100 rows reach y 6400.
    const auto width = static_cast<float>(grid->width() * (grid->cell_size() / 2));
    const auto height = static_cast<float>(grid->height() * grid->cell_size());
    return point.x >= 0.0f && point.y >= 0.0f && point.x < width && point.y < height;
}

QueuePoint operator+(QueuePoint a, QueuePoint b) { return {a.x + b.x, a.y + b.y}; }
QueuePoint operator-(QueuePoint a, QueuePoint b) { return {a.x - b.x, a.y - b.y}; }

bool IsCrosswise(QueuePoint step) {
    // True for the diagonals (16, -16) and (-16, 16). Any other step, including one that is not 16
    // long, counts as lengthwise.
    return (step.x == kStep && step.y == -kStep) || (step.x == -kStep && step.y == kStep);
}

// Side A and side B of a step.
struct Sides {
    QueuePoint a;
    QueuePoint b;
};

Sides SidesOf(QueuePoint step) {
    if (IsCrosswise(step)) {
        // The sides are the two diagonals at right angles to the step: (16, -16) can turn to (-16,
        // -16) or (16, 16), and (16, 16) can turn to (16, -16) or (-16, 16).
        return {{-kStep, -kStep}, {kStep, kStep}};
    }
    return {{kStep, -kStep}, {-kStep, kStep}};
}

// How many points from `start` on, stepping by `step`, pass the open test;
// the count ends at the first that fails or at the map's edge.
std::uint32_t RunLength(QueuePoint start, QueuePoint step) {
    std::uint32_t count = 0;
    // The map test must come first. As the grid wraps, a run over open ground could otherwise go
    // round without end.
    for (QueuePoint p = start; OnMap(p) && Open(GroundAt(p)); p = p + step) {
        ++count;
    }
    return count;
}

// The side that continues longer; side A on equal runs.
bool LongerRunIsB(QueuePoint previous, const Sides& sides) {
    return RunLength(previous + sides.b, sides.b) > RunLength(previous + sides.a, sides.a);
}

}  // namespace

BuildingQueue::BuildingQueue(std::uint32_t max_length, float serve_x, float serve_y, float direction_x,
                             float direction_y, std::int32_t owner)
    : owner_(owner),
      max_length_(max_length),
      tail_{serve_x, serve_y},
      serve_point_{serve_x, serve_y},
      direction_{direction_x, direction_y} {
    construct_counter.Bump();
    game::WriteQueueOffsets();
    if (laid_out()) {
        // One more than the length, because Enqueue uses the guest count after joining as the
        // index, and that can reach max_length.
        points_.resize(max_length_ + 1);
        QueuePoint first;
        // Called for the points it fills in; the returned first point is not needed, and the tail
        // stays at the serve point.
        RebuildPoints(0, first);
    }
}

BuildingQueue::~BuildingQueue() { destruct_counter.Bump(); }

void BuildingQueue::RebuildPoints(std::uint32_t first, QueuePoint& point) {
    // Counts calls to this entry point. The class's other methods call Relay directly and so do
    // not show in this counter.
    rebuild_points_counter.Bump();
    point = Relay(first);
}

QueuePoint BuildingQueue::Relay(std::uint32_t first) {
    // Nothing to lay in a free queue or past the end, so the current tail is the answer and
    // nothing changes.
    if (!laid_out() || first >= points_.size()) {
        return tail_;
    }
    // Continues the heading of the two points before `first`, so a partial relay joins on to the
    // line that stays. Points 0 and 1 have no such pair and start from direction_.
    QueuePoint step = first >= 2 ? points_[first - 1] - points_[first - 2] : direction_;
    for (std::uint32_t i = first; i <= max_length_; ++i) {
        // Point 0 lies one step from the serve point, not on it: serve (100, 100) with step (16,
        // 16) on clear ground gives (116, 116), then (132, 132).
        const QueuePoint previous = i == 0 ? serve_point_ : points_[i - 1];
        const QueuePoint straight = previous + step;
        if (Lane(GroundAt(straight))) {
            points_[i] = straight;
            continue;
        }
        const Sides sides = SidesOf(step);
        const Ground a = GroundAt(previous + sides.a);
        const Ground b = GroundAt(previous + sides.b);
        // 0 no side, 1 side A, 2 side B.
        int chosen = 0;
        if (IsCrosswise(step)) {
            if (Open(a) && Open(b)) {
                // With both sides open, the one with the longer open run is taken, which leaves
                // the line more room before its next turn.
                chosen = LongerRunIsB(previous, sides) ? 2 : 1;
            } else if (Loose(a)) {
                chosen = 1;
            } else if (Loose(b)) {
                chosen = 2;
            }
        } else if ((Open(b) && a.walkway && !a.built) || (a.sand && !(a.building && !a.blocked))) {
            chosen = LongerRunIsB(previous, sides) ? 2 : 1;
        } else if (Open(b)) {
            chosen = 2;
        } else if (Open(a)) {
            chosen = 1;
        }
        // With no usable side the line goes straight on whatever the ground is, so the point gets
        // a value and the step is kept for the next one.
        if (chosen == 0) {
            points_[i] = straight;
            continue;
        }
        // The turn holds for the points that follow. direction_ is not touched, so a later
        // Relay(0) starts out the original way again.
        step = chosen == 1 ? sides.a : sides.b;
        points_[i] = previous + step;
    }
    return points_[first];
}

bool BuildingQueue::Enqueue(std::int32_t guest, std::int32_t commodity, bool place) {
    enqueue_counter.Bump();
    // Tested before anything is stored, so a refused guest leaves the queue as it was. A queue
    // with no places at all answers with a different message than a full one.
    if (guests_.size() >= max_length_ || commodities_.size() >= max_length_) {
        Post(guest, max_length_ == 0 ? queue_messages::kNoQueueRoom : queue_messages::kQueueFull, 0, 0);
        return false;
    }
    guests_.push_back(guest);
    commodities_.push_back(commodity);
    // Without `place` the guest is stored but gets no messages, and the tail does not move.
    if (!place) {
        return true;
    }
    // Counts the guest just added: the first one gets points_[1], and the last possible one
    // points_[max_length_].
    const auto n = static_cast<std::uint32_t>(guests_.size());
    if (laid_out()) {
        tail_ = points_[n];
    } else {
        FindNextPoint(tail_);
    }
    Post(guest, queue_messages::kJoined, 0, 0);
    // The ground may have changed since the points were laid. Relaying from n corrects this place
    // and those behind it, and leaves the places in front alone.
    if (laid_out() && StaleAtJoin(GroundAt(tail_))) {
        tail_ = Relay(n);
    }
    // The place travels in the message's two integers, x as flags and y as data, with fractions
    // cut off.
    Post(guest, queue_messages::kStandAt, static_cast<std::int32_t>(tail_.x), static_cast<std::int32_t>(tail_.y));
    return true;
}

bool BuildingQueue::Dequeue(std::int32_t& guest, std::int32_t& commodity) {
    dequeue_counter.Bump();
    // On an empty queue the two output arguments are left untouched.
    if (empty()) {
        return false;
    }
    guest = guests_.front();
    commodity = commodities_.front();
    guests_.pop_front();
    commodities_.pop_front();
    const float delay = move_up_delay_hook != nullptr ? move_up_delay_hook(kMoveUpDelay) : kMoveUpDelay;
    for (std::size_t i = 0; i < guests_.size(); ++i) {
        if (laid_out()) {
            // Lays the line again from place i to its end, so guests moving up get places that fit
            // the present ground. After the loop the tail is the place of the last guest.
            tail_ = Relay(static_cast<std::uint32_t>(i));
        } else {
            const double at = static_cast<double>(i);
            // A free queue closes up in a straight line without testing the ground, the first
            // guest on the serve point itself. With serve (100, 100) and direction (16, -16), the
            // third guest (i = 2) gets (132, 68).
            tail_ = {static_cast<float>(static_cast<double>(serve_point_.x) + at * static_cast<double>(direction_.x)),
                     static_cast<float>(static_cast<double>(serve_point_.y) + at * static_cast<double>(direction_.y))};
        }
        const auto x = static_cast<std::int32_t>(tail_.x);
        const auto y = static_cast<std::int32_t>(tail_.y);
        if (delay > 0.0f) {
            PostAfter(delay, guests_[i], queue_messages::kStandAt, x, y);
        } else {
            Post(guests_[i], queue_messages::kStandAt, x, y);
        }
    }
    return true;
}

void BuildingQueue::FindNextPoint(QueuePoint& point) {
    find_next_point_counter.Bump();
    // Enqueue passes tail_ itself as `point`, so the old tail and direction are copied before
    // either is written.
    const QueuePoint t = tail_;
    const QueuePoint d = direction_;
    // Tries straight ahead, then the sides, then back, and takes the first that passes its test.
    if (Ahead(GroundAt(t + d))) {
        point = t + d;
        return;
    }
    const Sides sides = SidesOf(d);
    const Ground a = GroundAt(t + sides.a);
    const Ground b = GroundAt(t + sides.b);
    // 0 no side, 1 side A, 2 side B.
    int chosen = 0;
    if (Open(a) && Open(b)) {
        // A coin toss between two open sides gives the free queue its wandering shape. The random
        // number is drawn in this case alone.
        chosen = (foundation::GameRand() & 1) != 0 ? 1 : 2;
    } else if (IsCrosswise(d)) {
        chosen = Side(a) ? 1 : Open(b) ? 2 : 0;
    } else {
        chosen = Open(b) ? 2 : Open(a) ? 1 : 0;
    }
    if (chosen != 0) {
        // The turn is stored, so the next guest's point is sought along the new heading. This is
        // the difference from Relay, which keeps its turns to itself.
        direction_ = chosen == 1 ? sides.a : sides.b;
        point = t + direction_;
        return;
    }
    if (Back(GroundAt(t - d))) {
        direction_ = {-d.x, -d.y};
        point = t - d;
        return;
    }
    // Nothing passed, so the queue goes straight on regardless of the ground, with its direction
    // unchanged.
    point = t + d;
}

void BuildingQueue::GetTailPoint(QueuePoint& point) {
    get_tail_point_counter.Bump();
    if (laid_out()) {
        // For a laid-out queue this is the far end of the line, however many guests are waiting,
        // and the stored tail moves there too.
        tail_ = points_[max_length_];
        if (StaleTail(GroundAt(tail_))) {
            // The result is ignored because it is the first point; the whole line is laid again
            // and the last point read from it.
            Relay(0);
            tail_ = points_[max_length_];
        }
    }
    point = tail_;
}

void BuildingQueue::BoardQueuedGuests(std::int32_t vehicle) {
    board_counter.Bump();
    // Works on a copy, so the number told to the vehicle and the guests sent to it stay the same
    // while messages go out.
    const std::deque<std::int32_t> boarding = guests_;
    Post(vehicle, queue_messages::kBoardingStarts, 0, static_cast<std::int32_t>(boarding.size()));
    for (std::size_t i = 0; i < boarding.size(); ++i) {
        // Guests board one after another: the first has delay 0, the second 0.5 and the third 1.0.
        PostAfter(static_cast<float>(i) * kBoardingInterval, boarding[i], queue_messages::kBoardVehicle, 0, vehicle);
    }
    guests_.clear();
    commodities_.clear();
    tail_ = serve_point_;
}

void BuildingQueue::ClearForClosing() {
    clear_closing_counter.Bump();
    // Has to be asked before Empty, which clears the list.
    if (!guests_.empty()) {
        clear_closing_guests_counter.Bump();
    }
    Empty(queue_messages::kClosing);
}

void BuildingQueue::ClearForBreakdown() {
    clear_breakdown_counter.Bump();
    if (!guests_.empty()) {
        clear_breakdown_guests_counter.Bump();
    }
    Empty(queue_messages::kBreakdown);
}

void BuildingQueue::Empty(std::int32_t reason) {
    // Delivery is at once and a guest may answer the building at once, so
    // the guests told are a copy.
    const std::deque<std::int32_t> told = guests_;
    for (const std::int32_t guest : told) {
        Post(guest, queue_messages::kQueueEmptied, 0, reason);
    }
    guests_.clear();
    commodities_.clear();
    // The next guest to join a free queue is placed starting from the serve point again.
    tail_ = serve_point_;
}

bool BuildingQueue::Load(const nlohmann::json& record, std::string& error) {
    save::SectionReader reader = save::SectionReader::Open("building queue", nullptr, record, error);
    world_save::BuildingQueueJson saved;
    saved.owner = reader.ReadIntOrState("owner");
    saved.max_length = reader.ReadIntOrState("max_length");
    saved.serve_x = reader.ReadFloat("serve_point.x", reader.Find("serve_point.x"));
    saved.serve_y = reader.ReadFloat("serve_point.y", reader.Find("serve_point.y"));
    saved.direction_x = reader.ReadFloat("direction.x", reader.Find("direction.x"));
    saved.direction_y = reader.ReadFloat("direction.y", reader.Find("direction.y"));
    reader.ReadList("guests", reader.Find("guests"), [&](const nlohmann::json& element) {
        saved.guests.push_back(reader.ReadInteger("guests", element));
    });
    reader.ReadList("commodities", reader.Find("commodities"), [&](const nlohmann::json& element) {
        saved.commodities.push_back(reader.ReadInteger("commodities", element));
    });
    reader.Close();
    // Read errors gather in `error` and are checked once, after the reader is closed. The counter
    // is bumped here because the other overload, which bumps it too, is not reached; a load counts
    // once either way.
    if (!error.empty()) {
        load_counter.Bump();
        return false;
    }
    return Load(saved, error);
}

bool BuildingQueue::Load(const world_save::BuildingQueueJson& saved, std::string& error) {
    load_counter.Bump();
    const auto max_length = static_cast<std::uint32_t>(saved.max_length);
    // Guests and commodities are paired by index, so the lists must be equally long and fit the
    // saved length: 3 guests with 2 commodities are refused, as are 5 of both for a length of 4.
    // The check precedes the first write, so a refusal changes nothing.
    if (saved.guests.size() != saved.commodities.size() || saved.guests.size() > max_length) {
        char text[128];
        std::snprintf(text, sizeof text, "building queue: %zu guests, %zu commodities for max_length %u",
                      saved.guests.size(), saved.commodities.size(), max_length);
        error = text;
        return false;
    }
    owner_ = saved.owner;
    max_length_ = max_length;
    serve_point_ = {saved.serve_x, saved.serve_y};
    direction_ = {saved.direction_x, saved.direction_y};
    guests_.assign(saved.guests.begin(), saved.guests.end());
    commodities_.assign(saved.commodities.begin(), saved.commodities.end());
    // The points were laid out for the constructed length; a loaded length
    // gets its own, so nothing indexes past them.
    points_.clear();
    // Must follow the assignments above, as Relay starts from the serve point and direction. The
    // tail is not set here; ApplySavedPlaces takes it from the record.
    if (laid_out()) {
        points_.resize(max_length_ + 1);
        Relay(0);
    }
    return true;
}

bool BuildingQueue::ApplySavedPlaces(const nlohmann::json& record, std::string& error) {
    save::SectionReader reader = save::SectionReader::Open("building queue", nullptr, record, error);
    // Tail and points are changed in copies and stored at the end, so a bad record leaves the
    // queue as it was. Call this after Load, which would lay the points anew and sets how many
    // there may be.
    QueuePoint tail = tail_;
    if (const nlohmann::json* x = reader.Find("tail.x"); x != nullptr) {
        tail.x = reader.ReadFloat("tail.x", x);
    }
    if (const nlohmann::json* y = reader.Find("tail.y"); y != nullptr) {
        tail.y = reader.ReadFloat("tail.y", y);
    }
    std::vector<QueuePoint> points = points_;
    if (const nlohmann::json* list = reader.Find("points"); list != nullptr && !list->is_null()) {
        // A list longer than the laid-out points is an error. A shorter one replaces the leading
        // points, and the rest stay as laid.
        if (!list->is_array() || list->size() > points.size()) {
            reader.Fail("points: not a list of at most " + std::to_string(points.size()));
        } else {
            for (std::size_t i = 0; i < list->size() && error.empty(); ++i) {
                const nlohmann::json& element = (*list)[i];
                if (!element.is_object()) {
                    reader.Fail("points: not an object");
                    break;
                }
                // A point may give just one coordinate; the other keeps its laid-out value.
                if (const auto x = element.find("x"); x != element.end()) {
                    points[i].x = reader.ReadFloat("points[].x", &*x);
                }
                if (const auto y = element.find("y"); y != element.end()) {
                    points[i].y = reader.ReadFloat("points[].y", &*y);
                }
            }
        }
    }
    reader.Close();
    if (!error.empty()) {
        return false;
    }
    tail_ = tail;
    points_ = std::move(points);
    return true;
}

std::uint32_t QueuePointCount(const BuildingQueue& queue) {
    const std::uint32_t count = queue.max_length() + 1;
    // Gives max_length + 1 when the points are there, and 0 for a free queue or a list that is too
    // short.
    return queue.laid_out() && queue.points().size() >= count ? count : 0;
}

namespace {

object::Message MessageFrom(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t flags,
                            std::int32_t data) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    message.flags = flags;
    message.data = data;
    return message;
}

}  // namespace

void BuildingQueue::Post(std::int32_t receiver, std::int32_t type, std::int32_t flags, std::int32_t data) const {
    // With no message handler the message is dropped silently; the callers still change the queue
    // as if it had gone out.
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        object::Message message = MessageFrom(owner_, receiver, type, flags, data);
        handler->Post(message);
    }
}

void BuildingQueue::PostAfter(float delay, std::int32_t receiver, std::int32_t type, std::int32_t flags,
                              std::int32_t data) const {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        object::Message message = MessageFrom(owner_, receiver, type, flags, data);
        handler->PostDelayed(message, delay);
    }
}

QueueMoveUpDelayHook SetQueueMoveUpDelayHook(QueueMoveUpDelayHook hook) {
    // The former hook is returned so that a caller can reinstate it.
    const QueueMoveUpDelayHook previous = move_up_delay_hook;
    move_up_delay_hook = hook;
    return previous;
}

}  // namespace tdm::building

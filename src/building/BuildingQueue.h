// The queue of guests waiting at a building, with the commodity each came
// for and the standing points where they wait.
//
// A building that serves guests one after another creates its queue when its
// construction ends or when it is loaded, adds and removes guests while it
// serves, empties the queue when it closes or breaks down, and at a ship or
// bus stop hands the whole queue to the boarding vehicle. The queue tells the
// guests where to stand only by messages, sent from the building's id.
//
// A max length of 1-10 gives a laid-out queue: max length + 1 standing points
// from the serve point on, stepping diagonally (16 world units on each axis)
// and turning aside where the ground is built over or blocked. A max length
// of 0 is a building without queue room; above 10 gives a free queue whose
// tail wanders from the serve point without stored points. The ground is
// judged by the flags of the grid cell under each point.
//
// Owned by its building (one or none) and freed with it. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/BuildingTransferRecords.h"

namespace tdm::building {

struct QueuePoint {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const QueuePoint&, const QueuePoint&) = default;
};

// The messages the queue posts to guests and vehicles.
namespace queue_messages {
inline constexpr std::int32_t kStandAt = 31;        // flags x, data y of the standing point
inline constexpr std::int32_t kQueueFull = 32;
inline constexpr std::int32_t kJoined = 33;
inline constexpr std::int32_t kNoQueueRoom = 34;    // max length 0
inline constexpr std::int32_t kBoardingStarts = 36; // to the vehicle: data the number boarding
inline constexpr std::int32_t kQueueEmptied = 73;   // data kClosing or kBreakdown
inline constexpr std::int32_t kBoardVehicle = 78;   // data the vehicle
inline constexpr std::int32_t kClosing = 6;
inline constexpr std::int32_t kBreakdown = 7;
}  // namespace queue_messages

// The longest queue that keeps standing points.
inline constexpr std::uint32_t kMaxLaidOutQueue = 10;

class BuildingQueue;

// The test harness's hook on the move-up delay: given the delay a dequeue
// gives the guests left (3 game seconds), the delay to use; 0 or less sends
// the move-ups at once. Null: none. Returns the hook it replaced.
using QueueMoveUpDelayHook = float (*)(float delay);
QueueMoveUpDelayHook SetQueueMoveUpDelayHook(QueueMoveUpDelayHook hook);

// The number of standing points a saved queue carries: max_length + 1 for a
// laid-out queue (1 <= max_length <= 10) that holds that many points, else 0.
std::uint32_t QueuePointCount(const BuildingQueue& queue);

class BuildingQueue {
public:
    // A queue with no guests whose tail is the serve point; a laid-out queue
    // lays all its points out. Writes the game's queue offsets.
    BuildingQueue(std::uint32_t max_length, float serve_x, float serve_y, float direction_x, float direction_y,
                  std::int32_t owner);
    ~BuildingQueue();
    BuildingQueue(const BuildingQueue&) = delete;
    BuildingQueue& operator=(const BuildingQueue&) = delete;

    // Appends the guest with its commodity when there is room; without room
    // the guest hears 34 (max length 0) or 32 (full) and false is returned.
    // With `place` the guest hears 33, then 31 with its standing point (the
    // new tail); without it nothing is posted.
    bool Enqueue(std::int32_t guest, std::int32_t commodity, bool place);
    // Takes the head guest and its commodity; false with the outputs untouched
    // when the queue is empty. Every guest left hears its new standing point
    // (31) three seconds later.
    bool Dequeue(std::int32_t& guest, std::int32_t& commodity);
    // The free queue's next position after the tail (not stored); may turn
    // the direction. Draws a game random number when both sides are open.
    void FindNextPoint(QueuePoint& point);
    // The queue's end point, which becomes the tail: a laid-out queue's last
    // point (re-laid when that point's ground went stale); a free queue's tail.
    void GetTailPoint(QueuePoint& point);
    // Lays the points out again from `first` and gives the point there; a free
    // queue (or an index past the points) gives the tail unchanged.
    void RebuildPoints(std::uint32_t first, QueuePoint& point);
    // Tells the vehicle how many board (36), then each guest in order to board
    // it (78) i x 0.5 s later, and empties the queue.
    void BoardQueuedGuests(std::int32_t vehicle);
    // Tells each guest in order that the queue is emptied (73, data 6 or 7)
    // and empties it.
    void ClearForClosing();
    void ClearForBreakdown();

    // Restores the queue from the save document's queue record: owner,
    // max_length, serve_point, direction, guests and commodities (the tail and
    // the points are the save reader's). A max length of 1-10 lays its points
    // out anew. False with `error` set, and the queue unchanged, when a field
    // is unreadable, the lists differ in length or hold more guests than the
    // max length.
    [[nodiscard]] bool Load(const nlohmann::json& record, std::string& error);
    // The same from the values the building record's reader has read; the
    // queue indexes its guests and commodities together, so lists of two
    // lengths or longer than the max length are refused here too ("building
    // queue: <n> guests, <m> commodities for max_length <l>").
    [[nodiscard]] bool Load(const world_save::BuildingQueueJson& saved, std::string& error);
    // Puts the saved record's "tail" and "points" ({"x", "y"} each) on the
    // queue, each member that is present (the loader's step after every
    // object of a saved game is loaded); the points list may not be longer
    // than the queue's points. False with `error` set, and the queue
    // unchanged, when either is unreadable.
    [[nodiscard]] bool ApplySavedPlaces(const nlohmann::json& record, std::string& error);

    std::int32_t owner() const { return owner_; }
    std::uint32_t max_length() const { return max_length_; }
    bool laid_out() const { return max_length_ >= 1 && max_length_ <= kMaxLaidOutQueue; }
    const std::deque<std::int32_t>& guests() const { return guests_; }
    const std::deque<std::int32_t>& commodities() const { return commodities_; }
    bool empty() const { return guests_.empty() || commodities_.empty(); }
    QueuePoint tail() const { return tail_; }
    QueuePoint serve_point() const { return serve_point_; }
    QueuePoint direction() const { return direction_; }
    const std::vector<QueuePoint>& points() const { return points_; }

private:
    QueuePoint Relay(std::uint32_t first);
    void Empty(std::int32_t reason);
    // Posts from the owner at once, or after `delay` game seconds.
    void Post(std::int32_t receiver, std::int32_t type, std::int32_t flags, std::int32_t data) const;
    void PostAfter(float delay, std::int32_t receiver, std::int32_t type, std::int32_t flags, std::int32_t data) const;

    std::int32_t owner_;
    std::uint32_t max_length_;
    std::deque<std::int32_t> guests_;
    std::deque<std::int32_t> commodities_;
    QueuePoint tail_;
    QueuePoint serve_point_;
    QueuePoint direction_;
    std::vector<QueuePoint> points_;
};

}  // namespace tdm::building

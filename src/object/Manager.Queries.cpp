// The object manager's queries: counts and collections by class id, name,
// rectangle and tile, the objects under the cursor, selections and keylines.
// None of them creates, destroys or reorders objects; each bumps the shared
// query counter once.
#include <algorithm>
#include <cstring>

#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ObjectCounters_internal.h"
#include "object/PickTests.h"
#include "object/SpriteInstance.h"

namespace tdm::object {

namespace {

// One hook shared by all managers; null means that nothing is skipped.
Manager::SelectionSkipHook g_selection_skip = nullptr;

// Guests and the staff that work among them.
bool IsPerson(std::uint8_t type) { return type == 3 || (type >= 6 && type <= 12); }
// Lifeguards, mechanics, reps, builders, cleaners and security guards.
bool IsFieldStaff(std::uint8_t type) { return type >= 7 && type <= 12; }

// Byte by byte up to the end of the name, so that the scans of whole lists
// stop at the first differing letter instead of measuring every name.
bool NameMatches(const Base& object, const char* name) {
    // A null name counts as the empty name and so matches objects whose name is empty.
    const char* wanted = name != nullptr ? name : "";
    // The scan can't run past the end of the wanted name: at its terminator the object's letter
    // either differs, which returns false, or is a terminator too, which returns true.
    for (std::size_t i = 0; i < sizeof object.name; ++i) {
        if (foundation::AsciiLower(object.name[i]) != foundation::AsciiLower(wanted[i])) {
            return false;
        }
        if (object.name[i] == '\0') {
            return true;
        }
    }
    // Reached when the name fills the whole array without a terminator; such a name matches
    // nothing, even if every byte agreed.
    return false;
}

template <typename Visit>
void ForEach(const std::vector<Base*>& list, Visit visit) {
    // Lists may hold null slots, which are skipped here so that visitors can take a reference. A
    // visitor must not add to or remove from the list while it is being walked.
    for (Base* object : list) {
        if (object != nullptr) {
            visit(*object);
        }
    }
}

template <typename Visit>
void ForAll(const Manager& manager, Visit visit) {
    // The order of the lists sets the order of the results: buildings first, then guests, then the
    // others.
    ForEach(manager.buildings(), visit);
    ForEach(manager.guests(), visit);
    ForEach(manager.others(), visit);
}

// The list a class id is looked up in, and whether it needs filtering by class.
const std::vector<Base*>& ListOfClass(const Manager& manager, std::uint8_t class_id, bool& filter) {
    // Buildings and guests have lists of their own, so membership alone decides; all other classes
    // share one list and must be told apart by type. The result refers to the manager's own list,
    // not a copy.
    filter = class_id != kBuildingClass && class_id != kGuestClass;
    return class_id == kBuildingClass ? manager.buildings()
           : class_id == kGuestClass  ? manager.guests()
                                      : manager.others();
}

}  // namespace

std::uint32_t Manager::CountOfType(std::uint8_t class_id) const {
    detail::g_manager_queries.Bump();
    std::uint32_t count = 0;
    // Compares the type of every object in all three lists, whereas GetObjectsOfType takes the
    // building and guest lists as they stand.
    ForAll(*this, [&](Base& object) { count += object.type == class_id ? 1 : 0; });
    return count;
}

std::uint32_t Manager::CountNamed(const char* name) const {
    detail::g_manager_queries.Bump();
    std::uint32_t count = 0;
    ForAll(*this, [&](Base& object) { count += NameMatches(object, name) ? 1 : 0; });
    return count;
}

std::vector<Base*> Manager::GetObjectsNamed(const char* name) const {
    detail::g_manager_queries.Bump();
    std::vector<Base*> result;
    // Most names differ from the one wanted in their first letter.
    const char first = foundation::AsciiLower(name != nullptr ? name[0] : '\0');
    ForAll(*this, [&](Base& object) {
        // The first letter is compared in lower case, as NameMatches does, so this shortcut never
        // changes the outcome. A null name gives a terminator here and finds the empty names.
        if (foundation::AsciiLower(object.name[0]) == first && NameMatches(object, name)) {
            result.push_back(&object);
        }
    });
    return result;
}

std::vector<Base*> Manager::GetObjectsOfType(std::uint8_t class_id) const {
    detail::g_manager_queries.Bump();
    bool filter = false;
    const std::vector<Base*>& list = ListOfClass(*this, class_id, filter);
    if (!filter) {
        // Copies the list whole, including any null slot; the filtered path below leaves null
        // slots out.
        return list;
    }
    std::vector<Base*> result;
    ForEach(list, [&](Base& object) {
        if (object.type == class_id) {
            result.push_back(&object);
        }
    });
    return result;
}

std::vector<Base*> Manager::GetStaff() const {
    detail::g_manager_queries.Bump();
    std::vector<Base*> result;
    ForEach(others_, [&](Base& object) {
        if (IsFieldStaff(object.type)) {
            result.push_back(&object);
        }
    });
    return result;
}

std::vector<Base*> Manager::GetObjectsInRect(std::uint8_t class_id, float x1, float y1, float x2, float y2) const {
    detail::g_manager_queries.Bump();
    // The far edge is rebuilt from the near edge plus the extent, in double, then rounded to
    // float: 64 and 192 give 64 + 128 = 192. The corners must come in ascending order, since with
    // x2 below x1 no object passes the test.
    const auto far_x = static_cast<float>(static_cast<double>(x1) + (static_cast<double>(x2) - x1));
    const auto far_y = static_cast<float>(static_cast<double>(y1) + (static_cast<double>(y2) - y1));
    bool filter = false;
    const std::vector<Base*>& list = ListOfClass(*this, class_id, filter);
    std::vector<Base*> result;
    ForEach(list, [&](Base& object) {
        // All four edges are inclusive, so an object lying exactly on a border belongs to both
        // rectangles that share it.
        if ((!filter || object.type == class_id) && x1 <= object.pos.x && object.pos.x <= far_x &&
            y1 <= object.pos.y && object.pos.y <= far_y) {
            result.push_back(&object);
        }
    });
    return result;
}

std::vector<Base*> Manager::GetPeopleNearTile(std::int32_t x, std::int32_t y, std::int32_t radius) const {
    detail::g_manager_queries.Bump();
    std::vector<Base*> result;
    const Grid* grid = game::GameContext::Get().grid;
    // A radius of 0 is valid and looks at the one tile.
    if (grid == nullptr || radius < 0) {
        return result;
    }
    // The square in 64 bits, clipped to the grid, so no radius can overflow.
    const std::int64_t columns = std::min<std::int64_t>(grid->width(), 128);
    const std::int64_t rows = std::min<std::int64_t>(grid->height(), 128);
    // The square is cut off at the border and doesn't wrap to the far side. With x = 2, radius 5
    // and 128 columns, the columns run from max(-3, 0) = 0 to min(7, 127) = 7. A square wholly
    // outside leaves first above last, and the loops don't run.
    const std::int64_t first_column = std::max<std::int64_t>(std::int64_t{x} - radius, 0);
    const std::int64_t first_row = std::max<std::int64_t>(std::int64_t{y} - radius, 0);
    const std::int64_t last_column = std::min<std::int64_t>(std::int64_t{x} + radius, columns - 1);
    const std::int64_t last_row = std::min<std::int64_t>(std::int64_t{y} + radius, rows - 1);
    for (std::int64_t row = first_row; row <= last_row; ++row) {
        for (std::int64_t column = first_column; column <= last_column; ++column) {
            const GridCell& cell = grid->CellAt(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
            for (const std::int32_t id : cell.objects) {
                // Cells hold ids, not pointers, so each is looked up and skipped if it has no
                // object. Results come row by row, and duplicates stay: a person listed in two of
                // the cells is returned twice.
                const auto found = id_map_.find(id);
                if (found != id_map_.end() && found->second != nullptr && IsPerson(found->second->type)) {
                    result.push_back(found->second);
                }
            }
        }
    }
    return result;
}

std::vector<Base*> Manager::GetObjectsWhere(const std::function<bool(Base&)>& predicate) const {
    detail::g_manager_queries.Bump();
    std::vector<Base*> result;
    ForAll(*this, [&](Base& object) {
        // The predicate runs in the middle of the list walk, so it must not create or destroy
        // objects. An empty std::function throws as soon as there is an object to test.
        if (predicate(object)) {
            result.push_back(&object);
        }
    });
    return result;
}

// Does not bump the query counter itself, because GetObjectsWhere already does; a second bump
// would count the query twice.
std::vector<Base*> Manager::GetPickableObjects() const { return GetObjectsWhere(IsPickableUnderCursor); }

std::vector<Base*> Manager::GetVisibleObjects() const { return GetObjectsWhere(IsVisibleUnderCursor); }

void Manager::SetSelectionSkipHook(SelectionSkipHook hook) { g_selection_skip = hook; }

void Manager::ClearSelectionOfType(std::uint8_t class_id) const {
    // Asked before the counter is bumped, so a skipped call isn't counted as a query.
    // ClearStaffSelection and ClearAllSelections don't consult the hook and clear regardless.
    if (g_selection_skip != nullptr && g_selection_skip()) {
        return;
    }
    detail::g_manager_queries.Bump();
    bool filter = false;
    const std::vector<Base*>& list = ListOfClass(*this, class_id, filter);
    ForEach(list, [&](Base& object) {
        if (!filter || object.type == class_id) {
            object.ClearSelection();
        }
    });
}

void Manager::ClearStaffSelection() const {
    detail::g_manager_queries.Bump();
    // Walks the same list with the same test as GetStaff, so both cover types 7 to 12.
    ForEach(others_, [](Base& object) {
        if (IsFieldStaff(object.type)) {
            object.ClearSelection();
        }
    });
}

void Manager::ClearAllSelections() const {
    detail::g_manager_queries.Bump();
    ForAll(*this, [](Base& object) { object.ClearSelection(); });
}

std::uint8_t Manager::SetKeylines(std::uint8_t flag) {
    detail::g_manager_queries.Bump();
    // Objects without a sprite are passed over; the flag reaches the sprite unchanged, not reduced
    // to 0 or 1.
    const auto mark = [flag](Base& object) {
        if (object.sprite != nullptr) {
            object.sprite->SetKeyline(flag);
        }
    };
    ForEach(guests_, mark);
    // Type 6 counts as a person for GetPeopleNearTile but not as field staff, so its keyline stays
    // as it was, as do those of buildings.
    ForEach(others_, [&](Base& object) {
        if (IsFieldStaff(object.type)) {
            mark(object);
        }
    });
    // Only on or off is remembered, even when no sprite was marked: a flag of 2 stores true, while
    // the caller gets 2 back.
    keyline_ = flag != 0;
    return flag;
}

}  // namespace tdm::object

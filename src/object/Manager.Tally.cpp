// The object manager's kept tally: the objects of each list by class id and
// by the marks of a higher layer's classifier, kept as objects come and go so
// that reading it does not visit them.
//
// An object is counted lazily, at the first Tally after its creation (or
// after a Recount), because its creator sets its class id, name and
// definition after Create returns. Destruction uncounts it at once. Ids are
// never reused, so an id queued for counting whose object has gone is found
// missing and skipped.
#include <algorithm>

#include "object/Base.h"
#include "object/Manager.h"

namespace tdm::object {

namespace {

// The recount queue is compacted once it holds this many more ids than
// there are objects (ids of objects destroyed before a tally).
constexpr std::size_t kRecountSlack = 64;

}  // namespace

void Manager::Count(Owned& entry, const Base& object) {
    entry.counted = true;
    entry.counted_class = object.type;
    entry.counted_marks = classifier_(object, entry.list);
    ++tally_.of_class[static_cast<std::size_t>(entry.list)][entry.counted_class];
    for (std::size_t mark = 0; mark < kTallyMarkCount; ++mark) {
        tally_.marked[mark] += (entry.counted_marks >> mark) & 1u;
    }
}

void Manager::Uncount(Owned& entry) {
    if (!entry.counted) {
        return;
    }
    entry.counted = false;
    --tally_.of_class[static_cast<std::size_t>(entry.list)][entry.counted_class];
    for (std::size_t mark = 0; mark < kTallyMarkCount; ++mark) {
        tally_.marked[mark] -= (entry.counted_marks >> mark) & 1u;
    }
}

void Manager::QueueRecount(Owned& entry, std::int32_t id) {
    // Without a classifier nothing is kept: the next tally walks everything.
    if (classifier_ == nullptr || entry.queued) {
        return;
    }
    entry.queued = true;
    recount_.push_back(id);
    if (recount_.size() > owned_.size() + kRecountSlack) {
        // Keep the ids whose objects still wait.
        std::erase_if(recount_,
                      [this](std::int32_t queued) { return id_map_.find(queued) == id_map_.end(); });
    }
}

void Manager::ForgetTally() {
    classifier_ = nullptr;
    tally_ = ObjectTally{};
    recount_.clear();
    for (auto& [object, entry] : owned_) {
        entry.counted = false;
        entry.queued = false;
    }
}

const ObjectTally& Manager::Tally(TallyClassifier classify) {
    if (classify != classifier_) {
        ForgetTally();
        classifier_ = classify;
        if (classifier_ == nullptr) {
            return tally_;
        }
        for (const std::vector<Base*>* list : {&buildings_, &guests_, &others_}) {
            for (Base* object : *list) {
                const auto found = object != nullptr ? owned_.find(object) : owned_.end();
                if (found != owned_.end()) {
                    Count(found->second, *object);
                }
            }
        }
        return tally_;
    }
    for (const std::int32_t id : recount_) {
        const auto mapped = id_map_.find(id);
        if (mapped == id_map_.end() || mapped->second == nullptr) {
            continue;
        }
        const auto found = owned_.find(mapped->second);
        if (found != owned_.end() && found->second.queued) {
            found->second.queued = false;
            Count(found->second, *mapped->second);
        }
    }
    recount_.clear();
    return tally_;
}

void Manager::Recount(std::int32_t id) {
    const auto mapped = id_map_.find(id);
    if (mapped == id_map_.end() || mapped->second == nullptr) {
        return;
    }
    const auto found = owned_.find(mapped->second);
    if (found == owned_.end()) {
        return;
    }
    Uncount(found->second);
    QueueRecount(found->second, id);
    if (found->second.list == ObjectList::kBuildings) {
        ForgetKinds();
    }
}

}  // namespace tdm::object

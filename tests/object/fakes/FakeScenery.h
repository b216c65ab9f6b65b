#pragma once

// The scenery of a test: a list of standing scenery objects handed out in
// order; registered while it exists.

#include <vector>

#include "object/SceneryServices.h"

namespace tdm::object::fakes {

class FakeScenery : public SceneryServices {
public:
    FakeScenery() { SetSceneryServices(this); }
    ~FakeScenery() override {
        if (GetSceneryServices() == this) {
            SetSceneryServices(nullptr);
        }
    }
    FakeScenery(const FakeScenery&) = delete;
    FakeScenery& operator=(const FakeScenery&) = delete;

    void ForEachStandingScenery(const std::function<void(const BurnedScenery&)>& visit) override {
        for (const BurnedScenery& item : standing) {
            visit(item);
        }
    }

    WorldPoint GetUsePoint(const Base&) const override { return use_point; }

    std::vector<BurnedScenery> standing;
    WorldPoint use_point;
};

}  // namespace tdm::object::fakes

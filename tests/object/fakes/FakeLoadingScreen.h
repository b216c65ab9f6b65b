#pragma once

// A loading screen that records the progress fractions shown; registered while it exists.

#include <vector>

#include "object/LoadingScreenServices.h"

namespace tdm::object::fakes {

class FakeLoadingScreen : public LoadingScreenServices {
public:
    FakeLoadingScreen() { SetLoadingScreenServices(this); }
    ~FakeLoadingScreen() override {
        if (GetLoadingScreenServices() == this) {
            SetLoadingScreenServices(nullptr);
        }
    }
    FakeLoadingScreen(const FakeLoadingScreen&) = delete;
    FakeLoadingScreen& operator=(const FakeLoadingScreen&) = delete;

    void ShowLoadingProgress(float fraction) override { fractions.push_back(fraction); }

    std::vector<float> fractions;
};

}  // namespace tdm::object::fakes

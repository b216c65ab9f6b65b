#pragma once
// The construction manager as the buildings see it, with every site built at
// once: a started construction posts the building its change to the working
// state (from `sender`), or, with finish_sites false, leaves it as it is.
// Nothing is ever under construction or demolition.
#include <cstdint>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "context/GameContext.h"
#include "object/Message.h"
#include "object/MessageHandler.h"

namespace tdm::building::fakes {

class InstantBuilders final : public BuildingConstruction {
public:
    explicit InstantBuilders(std::int32_t available = 2, bool finish_sites = true, std::int32_t sender = -1)
        : available_(available), finish_sites_(finish_sites), sender_(sender) {}

    std::int32_t CountAvailableBuilders() const override { return available_; }
    void StartConstruction(std::int32_t building) override {
        if (!finish_sites_) {
            return;
        }
        object::Message message;
        message.sender = sender_;
        message.receiver = building;
        message.type = object::kChangeState;
        message.data = static_cast<std::int32_t>(states::kWorking);
        game::GameContext::Get().messages->Post(message);
    }
    void StartDemolition(std::int32_t) override {}
    void SetUpConstructionWork(std::int32_t) override {}
    void SetUpDemolitionWork(std::int32_t) override {}
    void PlaceNextHoarding(std::int32_t) override {}
    bool IsUnderConstruction(std::int32_t) const override { return false; }
    bool IsUnderDemolition(std::int32_t) const override { return false; }
    bool IsJobStarted(std::int32_t) const override { return false; }
    void SetJobStarted(std::int32_t, bool) override {}
    float Progress(std::int32_t) const override { return 1.0f; }

private:
    std::int32_t available_;
    bool finish_sites_;
    std::int32_t sender_;
};

}  // namespace tdm::building::fakes

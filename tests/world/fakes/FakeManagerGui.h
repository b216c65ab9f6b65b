// A GUI manager's notice and dialogs as the managers see them: the notice is
// free while `notice_free` is set; everything shown or opened is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/managers/ManagerGui.h"

namespace tdm::world::fakes {

class FakeManagerGui : public ManagerGui {
public:
    struct Shown {
        bool by_key = false;
        std::string key;        // when by_key
        std::u16string text;    // otherwise
        std::int32_t passes = 0;
    };
    struct Dialog {
        std::string name;
        const void* data = nullptr;
        object::Base* owner = nullptr;
        std::int32_t placement = 0;
    };

    bool CanShowNewMessage() const override { return notice_free; }
    void ShowNewMessage(const std::u16string& text, std::int32_t passes) override {
        shown.push_back({false, {}, text, passes});
        notice_free = !busy_after_show;
    }
    void ShowNewMessageByKey(const char* key, std::int32_t passes) override {
        shown.push_back({true, key, {}, passes});
        notice_free = !busy_after_show;
    }
    void DismissNewMessage() override { notice_free = true; }
    void OpenDialogWithData(const char* dialog, const void* data, object::Base* owner,
                            std::int32_t placement) override {
        dialogs.push_back({dialog, data, owner, placement});
    }

    bool notice_free = true;
    bool busy_after_show = true;  // a shown notice stays on screen until a test frees it
    std::vector<Shown> shown;
    std::vector<Dialog> dialogs;
};

}  // namespace tdm::world::fakes

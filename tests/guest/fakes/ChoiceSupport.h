// What the tests of the guests' choices, opinions and bed times add to the
// guest test world: a text table whose texts are their own keys (so a
// thought reads back as its key), a sound script whose lists hold one
// sample named like the list, a record of every message posted (none is
// delivered), and a guest world whose provider pick, walk point and
// allowed buildings a test scripts.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "building/Providers.h"
#include "content/text/TextEntry.h"
#include "content/text/TextTable.h"
#include "content/tuning/SoundScript.h"
#include "foundation/TextConversion.h"
#include "guest/GuestServices.h"
#include "guest/fakes/GuestFakes.h"
#include "object/MessageHandler.h"

namespace tdm::guest::fakes {

// Texts for every prefix with the variants 1-3; each text is its own key.
class KeyTexts {
public:
    explicit KeyTexts(const std::vector<std::string>& prefixes) {
        std::vector<content::TextEntry> entries;
        for (const std::string& prefix : prefixes) {
            for (int variant = 1; variant <= 3; ++variant) {
                const std::string key = prefix + std::to_string(variant);
                entries.push_back({key, foundation::Utf8ToWide(key)});
            }
        }
        table_ = content::TextTable::Assemble("en", std::move(entries));
    }

    // The key of a thought's text without its variant digit; empty for -1.
    static std::string Prefix(std::int32_t index) {
        if (index < 0) {
            return {};
        }
        std::string key = foundation::WideToUtf8(content::GetTextString(index));
        if (!key.empty()) {
            key.pop_back();
        }
        return key;
    }

private:
    content::TextTableHolder table_;
};

// A sound script of one-sample lists, each sample named like its list.
class NamedSoundLists {
public:
    explicit NamedSoundLists(const std::vector<std::string>& names) : names_(names) {
        volumes_.assign(names_.size(), 1.0f);
        for (std::string& name : names_) {
            samples_.push_back(name.data());
        }
        lists_.resize(names_.size());
        for (std::size_t i = 0; i < names_.size(); ++i) {
            lists_[i].name = names_[i].data();
            lists_[i].sound_count = 1;
            lists_[i].samples = &samples_[i];
            lists_[i].volumes = &volumes_[i];
        }
        script.events = lists_.data();
        script.event_count = static_cast<std::int32_t>(lists_.size());
    }
    ~NamedSoundLists() {
        script.events = nullptr;
        script.event_count = 0;
    }
    NamedSoundLists(const NamedSoundLists&) = delete;
    NamedSoundLists& operator=(const NamedSoundLists&) = delete;

    content::SoundScript script;

private:
    std::vector<std::string> names_;
    std::vector<char*> samples_;
    std::vector<float> volumes_;
    std::vector<content::SoundList> lists_;
};

// Takes every immediate post of the message handler while it lives.
class PostRecorder {
public:
    PostRecorder() {
        Posts().clear();
        object::MessageHandler::SetHooks(
            [](object::MessageHandler&, const object::Message& message) {
                Posts().push_back(message);
                return true;
            },
            nullptr);
    }
    ~PostRecorder() { object::MessageHandler::SetHooks(nullptr, nullptr); }
    PostRecorder(const PostRecorder&) = delete;
    PostRecorder& operator=(const PostRecorder&) = delete;

    static std::vector<object::Message>& Posts() {
        static std::vector<object::Message> posts;
        return posts;
    }
    // The states asked for by change-state posts, in order.
    static std::vector<std::int32_t> States() {
        std::vector<std::int32_t> states;
        for (const object::Message& message : Posts()) {
            if (message.type == object::kChangeState) states.push_back(message.data);
        }
        return states;
    }
    // The other posts as (code, flags, data).
    struct Move {
        std::int32_t code = 0;
        std::int32_t flags = 0;
        std::int32_t data = 0;
        friend bool operator==(const Move&, const Move&) = default;
    };
    static std::vector<Move> Moves() {
        std::vector<Move> moves;
        for (const object::Message& message : Posts()) {
            if (message.type != object::kChangeState) moves.push_back({message.type, message.flags, message.data});
        }
        return moves;
    }
};

// The guest world of the fake, with the provider pick, the random walk
// point and the allowed buildings scripted; installed while it lives.
class ScriptedGuestWorld : public FakeGuestWorld {
public:
    ScriptedGuestWorld() : previous_(SetGuestWorld(this)) {}
    ~ScriptedGuestWorld() override { SetGuestWorld(previous_); }
    ScriptedGuestWorld(const ScriptedGuestWorld&) = delete;
    ScriptedGuestWorld& operator=(const ScriptedGuestWorld&) = delete;

    // The answer for a family: its found, busy, id, slot and counts (the
    // slot is written whatever the answer).
    struct Answer {
        bool found = false;
        bool busy = false;
        std::int32_t id = 0;
        std::int32_t slot = 0;
        std::int32_t closed = 0;
        std::int32_t beach_closed = 0;
    };

    void FindProvider(const building::ProviderSearch& search, building::ProviderResult& result) override {
        searches.push_back(search);
        const auto it = answers.find(search.family);
        const Answer answer = it != answers.end() ? it->second : Answer{};
        result.found = answer.found;
        result.passed_over = answer.busy;
        result.id = answer.id;
        result.slot = answer.slot;
        result.closed += answer.closed;
        result.beach_closed += answer.beach_closed;
        result.always_zero = 0;
    }
    object::WorldPoint RandomWalkPoint() override { return walk_point; }
    bool BuildingAllowed(std::string_view key) const override { return key != "SOUVSHOP" || souvenir_shop; }

    std::map<std::int32_t, Answer> answers;
    std::vector<building::ProviderSearch> searches;
    object::WorldPoint walk_point{1234.5f, 2345.5f, 0.0f};
    bool souvenir_shop = true;

private:
    GuestWorld* previous_;
};

}  // namespace tdm::guest::fakes

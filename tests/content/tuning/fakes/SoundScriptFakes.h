// The two hosts of the sound script over a heap that checks every block
// comes back once: a loader's host over a small sprite and sample bank (the
// test sets its sprites and samples), and a play-time host that records what
// it is asked to do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/tuning/SoundScriptHost.h"

namespace tdm::content::test {

// The blocks both hosts share. Every block handed out must come back exactly
// once; a budget makes the n-th allocation fail.
class FakeHeap {
public:
    void* Allocate(std::size_t bytes) {
        if (budget_ == 0) {
            return nullptr;
        }
        --budget_;
        auto block = std::make_unique<std::byte[]>(bytes == 0 ? 1 : bytes);
        void* address = block.get();
        live_[address] = std::move(block);
        ++allocations_;
        return address;
    }
    void Free(void* block) {
        EXPECT_EQ(live_.erase(block), 1u) << "freed a block that is not live";
    }
    void SetBudget(std::size_t budget) { budget_ = budget; }
    std::size_t Live() const { return live_.size(); }
    std::size_t Allocations() const { return allocations_; }

private:
    std::map<void*, std::unique_ptr<std::byte[]>> live_;
    std::size_t budget_ = static_cast<std::size_t>(-1);
    std::size_t allocations_ = 0;
};

// The loader's host over a small sprite and sample bank.
class FakeHost : public scripted_sound::Host {
public:
    explicit FakeHost(FakeHeap& heap) : heap_(heap) {}

    void* Allocate(std::size_t bytes) override { return heap_.Allocate(bytes); }
    bool FindSprite(const char* sprite_name, std::vector<std::string>& animation_names) override {
        const auto it = sprites.find(sprite_name);
        if (it == sprites.end()) {
            return false;
        }
        ++held;
        animation_names.insert(animation_names.end(), it->second.begin(), it->second.end());
        return true;
    }
    void ReleaseSprite() override { --held; }
    bool HasSample(const char* sample_name) override { return samples.count(sample_name) != 0; }

    std::map<std::string, std::vector<std::string>> sprites = {
        {"guest", {"walk", "Swim", "idle"}},
        {"shark", {"bite"}},
    };
    std::set<std::string> samples = {"step_1", "step_2", "step_3", "splash", "chomp", "bar_loop", "crowd"};
    int held = 0;

private:
    FakeHeap& heap_;
};

struct PlayedSound {
    std::string sample;
    float x, y, z, volume;
    std::int32_t limit, group;
    bool operator==(const PlayedSound&) const = default;
};

struct StartedLoop {
    std::string sample;
    std::int32_t object;
    float volume;
    bool loop;
    bool operator==(const StartedLoop&) const = default;
};

// The play-time host: records what it is asked to do.
class FakeRuntime : public scripted_sound::RuntimeHost {
public:
    explicit FakeRuntime(FakeHeap& heap) : heap_(heap) {}

    std::int32_t FindSprite(const char*) override {
        ++bank_lookups;
        return 0;
    }
    void ReleaseSprite() override { ++bank_lookups; }
    void Free(void* block) override { heap_.Free(block); }
    void PlaySound(const char* sample_name, float x, float y, float z, float volume, std::int32_t group_limit,
                   std::int32_t group_index) override {
        played.push_back({sample_name, x, y, z, volume, group_limit, group_index});
    }
    const char* ObjectName(std::int32_t object_id) override {
        const auto it = objects.find(object_id);
        return it == objects.end() ? nullptr : it->second.c_str();
    }
    void StartLoop(const char* sample_name, std::int32_t object_id, float volume, bool loop) override {
        loops.push_back({sample_name, object_id, volume, loop});
    }
    void StopLoop(std::int32_t object_id) override { stopped.push_back(object_id); }

    std::map<std::int32_t, std::string> objects;
    std::vector<PlayedSound> played;
    std::vector<StartedLoop> loops;
    std::vector<std::int32_t> stopped;
    int bank_lookups = 0;

private:
    FakeHeap& heap_;
};

}  // namespace tdm::content::test

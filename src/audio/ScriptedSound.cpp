/*
 * Drives a sound script engine through its life: ResetEngineState makes it current, Load fills its
 * tables from the script file, OnSpriteFrame and StartObjectLoop play from them, and Unload frees
 * them. The engine reaches the game through a host built on the stack for the call, one kind for
 * loading and another for playing and freeing. The current engine is kept in the game context's
 * slot, which resetting and unloading both write. A world part runs this cycle for one world, and
 * a check driver runs it on a scratch engine.
 */
#include "audio/ScriptedSound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "audio/AudioCounters.h"
#include "audio/LoopSounds.h"
#include "audio/SoundSystem.h"
#include "content/tuning/SoundScript.h"
#include "content/tuning/SoundScriptHost.h"
#include "context/GameContext.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/PlatformServices.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "world/WorldParts.h"

namespace tdm::audio {

namespace {

constexpr const char* kScriptFile = "sounds/sound_script.json";

// A function-local static is built on first use, so start-up order between source files does not
// matter. It stays an empty path until SetUp assigns it.
std::filesystem::path& PackRoot() {
    static std::filesystem::path root;
    return root;
}

// The sprite a host holds between a look-up and its release.
class HeldSprite {
public:
    // A host that goes out of scope gives its instance back even when ReleaseSprite was not
    // called.
    ~HeldSprite() { Release(); }
    // The bank's sprite of that name, held through a new instance; null when
    // the bank lacks it.
    const render::Sprite* Take(const char* name) {
        // Releasing first keeps one instance at most per holder; storing a second over it would
        // lose the pointer needed to release the first.
        Release();
        render::SpriteBank* bank = game::GetSpriteBank();
        const render::Sprite* sprite = bank != nullptr && name != nullptr ? bank->FindSprite(name) : nullptr;
        if (sprite != nullptr) {
            instance_ = bank->NewInstance(name);
        }
        return sprite;
    }
    void Release() {
        if (instance_ != nullptr) {
            // The bank is looked up again instead of being remembered from Take. With no bank the
            // pointer is only cleared, so a second Release does nothing.
            if (render::SpriteBank* bank = game::GetSpriteBank()) {
                bank->ReleaseInstance(instance_);
            }
            instance_ = nullptr;
        }
    }

private:
    object::SpriteInstance* instance_ = nullptr;
};

// The reader's view: blocks from malloc, sprites from the sprite bank,
// samples from the sample bank.
class Host final : public scripted_sound::Host {
public:
    // The tables' blocks must come from malloc because RuntimeHost::Free returns them with
    // std::free. A request for 0 bytes becomes 1, since malloc(0) may answer null and would look
    // like a failed allocation.
    void* Allocate(std::size_t bytes) override { return std::malloc(bytes != 0 ? bytes : 1); }
    bool FindSprite(const char* sprite_name, std::vector<std::string>& animation_names) override {
        const render::Sprite* sprite = held_.Take(sprite_name);
        // A sprite without animations is answered like a missing one, but its instance stays held
        // until ReleaseSprite or the end of the host.
        if (sprite == nullptr || sprite->anims.empty()) {
            return false;
        }
        for (const std::unique_ptr<render::SpriteAnim>& animation : sprite->anims) {
            // A null animation adds an empty name instead of being skipped, so that a name's
            // position still equals the animation's index: with the second of three null, the
            // third keeps index 2.
            animation_names.push_back(animation != nullptr ? animation->name : std::string());
        }
        return true;
    }
    void ReleaseSprite() override { held_.Release(); }
    bool HasSample(const char* sample_name) override {
        const SoundSystem* sound = SoundSystem::Get();
        // Without a sound system every sample is reported as absent.
        return sound != nullptr && sound->HasSample(sample_name);
    }

private:
    HeldSprite held_;
};

// The running game's view: the loop-sound manager and the object manager.
class RuntimeHost final : public scripted_sound::RuntimeHost {
public:
    std::int32_t FindSprite(const char* sprite_name) override {
        const render::Sprite* sprite = held_.Take(sprite_name);
        // Answers the number of animations, so 0 stands both for a sprite the bank lacks and for
        // one that has none.
        return sprite != nullptr ? static_cast<std::int32_t>(sprite->anims.size()) : 0;
    }
    void ReleaseSprite() override { held_.Release(); }
    void Free(void* block) override { std::free(block); }
    void PlaySound(const char* sample_name, float x, float y, float z, float volume, std::int32_t group_limit,
                   std::int32_t group_index) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->QueuePositional(sample_name, x, y, z, volume, group_limit, group_index);
        }
    }
    const char* ObjectName(std::int32_t object_id) override {
        const object::Manager* objects = game::GetObjectManager();
        const object::Base* object = objects != nullptr ? objects->FindById(object_id) : nullptr;
        // The name is the object's own text, not a copy, so it must not be kept beyond the
        // object's life.
        return object != nullptr ? object->name : nullptr;
    }
    void StartLoop(const char* sample_name, std::int32_t object_id, float volume, bool loop) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->StartLoop(sample_name, object_id, volume, loop);
        }
    }
    void StopLoop(std::int32_t object_id) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->StopLoop(object_id);
        }
    }

private:
    HeldSprite held_;
};

bool TablesEmpty(const content::SoundScript& engine) {
    return engine.sprite_count == 0 && engine.building_count == 0 && engine.event_count == 0 &&
           engine.group_count == 0 && engine.events == nullptr && engine.group_limits == nullptr;
}

// Collects ids, not pointers, so the caller can start and stop loops without holding on to the
// object lists. Null entries are skipped.
std::vector<std::int32_t> LiveObjectIds() {
    std::vector<std::int32_t> ids;
    if (const object::Manager* objects = game::GetObjectManager()) {
        for (const std::vector<object::Base*>* list : {&objects->buildings(), &objects->guests(), &objects->others()}) {
            for (const object::Base* object : *list) {
                if (object != nullptr) {
                    ids.push_back(object->id);
                }
            }
        }
    }
    return ids;
}

// One pass of the "ui.scripted-sound-checks" driver.
bool CheckScriptedSounds() {
    auto engine = std::make_unique<content::SoundScript>();
    // Fills the record with non-zero bytes so that a field Init fails to set shows up as a wild
    // value instead of passing as a lucky zero.
    std::memset(static_cast<void*>(engine.get()), 0x5A, sizeof(content::SoundScript));
    ScriptedSound::ResetEngineState(engine.get());
    ScriptedSound::Load(engine.get());
    bool lifecycle = ScriptedSound::GetEngine() == engine.get();

    const std::vector<std::int32_t> counts = SpriteAnimationCounts(*engine);
    // SpriteAnimationCounts answers an empty list when one sprite is missing, so a script of 3
    // sprites with one unknown compares 0 with 3 and fails here. A name that is not in the script
    // must play nothing.
    bool cycles = static_cast<std::int32_t>(counts.size()) == engine->sprite_count &&
                  !ScriptedSound::OnSpriteFrame(engine.get(), "__missing_sprite__", 0, 0.0f, 0.0f, 0.0f);
    for (std::int32_t s = 0; s < engine->sprite_count && cycles; ++s) {
        content::SpriteSounds& sprite = engine->sprites[static_cast<std::size_t>(s)];
        for (std::int32_t a = 0; a < sprite.animation_count && cycles; ++a) {
            const std::int32_t n = sprite.sound_counts[a];
            // Makes n + 1 calls to see the cursor wrap: with n = 3 it must read 1, 2, 0, 1, which
            // relies on cursors starting at 0 after loading. With n = 0 the single call must play
            // nothing, and the n == 0 test keeps the remainder from dividing by zero.
            for (std::int32_t k = 0; k <= n; ++k) {
                const bool played = ScriptedSound::OnSpriteFrame(engine.get(), sprite.name, a, 0.0f, 0.0f, 0.0f);
                cycles = cycles && played == (n > 0) && (n == 0 || sprite.cursors[a] == (k + 1) % n);
            }
        }
    }

    bool dispatch = true;
    std::vector<std::int32_t> ids = LiveObjectIds();
    // The added -1 gives the loop one pass even when no object is alive, and tries an id that was
    // not taken from the object lists.
    ids.insert(ids.begin(), -1);
    for (const std::int32_t id : ids) {
        ScriptedSound::StartObjectLoop(engine.get(), id);
        ScriptedSound::StopObjectLoop(id);
        if (const LoopSounds* loops = LoopSounds::Get()) {
            for (const LoopSound& loop : loops->Loops()) {
                // Once stopped, the id may no longer own an entry in the manager's list.
                dispatch = dispatch && loop.owner != id;
            }
        }
    }

    ScriptedSound::Unload(engine.get());
    // The second call checks that unloading an engine whose tables are already freed does no harm.
    ScriptedSound::Unload(engine.get());
    const bool global = TablesEmpty(*engine) && game::GameContext::Get().scriptedSound == nullptr;
    lifecycle = lifecycle && global;
    counters::scriptedSoundChecks.Check(lifecycle && cycles && dispatch && global,
                                        "loaded lifecycle/all animation cycles/building dispatch/global");
    return lifecycle && cycles && dispatch && global;
}

// A world's engine record.
class WorldScriptedSoundPart final : public world::WorldScriptedSound {
public:
    ~WorldScriptedSoundPart() override {
        // Unload empties the context's slot whatever it holds, so it runs only while the slot
        // still names this record; otherwise another world's engine would be dropped from it.
        // After an explicit Unload the slot is null and nothing happens here.
        if (ScriptedSound::GetEngine() == &engine_) {
            ScriptedSound::Unload(&engine_);
        }
    }
    void ResetEngineState() override { ScriptedSound::ResetEngineState(&engine_); }
    // The argument is ignored: the path comes from ScriptPath.
    void Load(const std::string&) override { ScriptedSound::Load(&engine_); }
    void Unload() override { ScriptedSound::Unload(&engine_); }

private:
    // The context's slot holds this member's address, so the part must stay where it was built.
    content::SoundScript engine_;
};

std::unique_ptr<world::WorldScriptedSound> MakeScriptedSoundPart() {
    return std::make_unique<WorldScriptedSoundPart>();
}

void DriveScriptedSoundChecks(std::int32_t repeat) {
    // Each pass ends with the slot null, so the engine that was current before is put back after
    // the last one.
    content::SoundScript* saved = game::GameContext::Get().scriptedSound;
    for (std::int32_t pass = 0; pass < repeat; ++pass) {
        (void)CheckScriptedSounds();
    }
    game::SetScriptedSound(saved);
}

}  // namespace

bool InstallScriptedSoundPart() {
    // Changes one entry in a copy of the table and writes the whole back, which keeps the other
    // parts' factories.
    world::WorldPartFactories factories = world::GetWorldPartFactories();
    factories.scripted_sound = &MakeScriptedSoundPart;
    world::SetWorldPartFactories(factories);
    return true;
}

bool StringEqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Folds by arithmetic, not by locale: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Bytes outside
    // A-Z must match exactly.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::int32_t> SpriteAnimationCounts(const content::SoundScript& engine) {
    std::vector<std::int32_t> counts;
    render::SpriteBank* bank = game::GetSpriteBank();
    if (bank == nullptr) {
        return counts;
    }
    for (std::int32_t s = 0; s < engine.sprite_count; ++s) {
        const char* name = engine.sprites[static_cast<std::size_t>(s)].name;
        const render::Sprite* found = name != nullptr ? bank->FindSprite(name) : nullptr;
        if (found == nullptr) {
            // Drops the counts gathered so far, so a caller gets either one entry per sprite or
            // none, never a shifted list.
            return {};
        }
        counts.push_back(static_cast<std::int32_t>(found->anims.size()));
    }
    return counts;
}

void ScriptedSound::SetUp(const std::filesystem::path& game_directory) {
    // The active pack root is read here once; ScriptPath keeps using this value until SetUp runs
    // again.
    PackRoot() = game_directory / foundation::ActivePackRoot();
    (void)foundation::SetCounterDriver(kCounterScriptedSoundChecks, &DriveScriptedSoundChecks);
}

std::filesystem::path ScriptedSound::ScriptPath() { return foundation::ResolvePackPath(PackRoot(), kScriptFile); }

content::SoundScript* ScriptedSound::ResetEngineState(content::SoundScript* engine) {
    counters::scriptedSoundRuntime.Bump();
    // A null engine is allowed and just empties the slot.
    game::SetScriptedSound(engine);
    if (engine != nullptr) {
        // Init must not read the old fields, which may be garbage, so it cannot free earlier
        // tables. A loaded engine has to go through Unload before it is reset.
        engine->Init();
    }
    return engine;
}

void ScriptedSound::Load(content::SoundScript* engine) {
    Host host;
    const std::filesystem::path path = ScriptPath();
    const std::string path_text = path.string();
    // Closes the file on leaving the scope; unique_ptr does not call fclose for a null handle, so
    // a failed open needs no extra care.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(foundation::OpenFile(path_text, "rb"), &std::fclose);
    if (!file) {
        foundation::FatalError("sound script: %s", ("cannot read " + path_text).c_str());
    }
    std::string text;
    char buffer[4096];
    // Reads until fread gives 0: a file of 10000 bytes arrives as 4096, 4096 and 1808. Appending
    // by length keeps zero bytes in the text.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        text.append(buffer, got);
    }
    file.reset();
    std::string error;
    // The null test comes first, so the engine is not dereferenced when there is none; both cases
    // end in the same fatal message.
    if (engine == nullptr || !content::ReadSoundScriptDocument(*engine, text, host, error)) {
        foundation::FatalError("sound script: %s", (path_text + ": " + (engine == nullptr ? "no engine" : error)).c_str());
    }
    counters::scriptedSoundLoad.Bump();
}

void ScriptedSound::Unload(content::SoundScript* engine) {
    counters::scriptedSoundRuntime.Bump();
    if (engine != nullptr) {
        RuntimeHost host;
        engine->Free(host);
    }
    // Clears the slot even for a null engine or one that is not the current one.
    game::SetScriptedSound(nullptr);
}

bool ScriptedSound::OnSpriteFrame(content::SoundScript* engine, std::string_view sprite, std::int32_t animation,
                                  float x, float y, float z) {
    counters::scriptedSoundRuntime.Bump();
    if (engine == nullptr) {
        return false;
    }
    RuntimeHost host;
    // A call that plays also moves that animation's cursor one step, wrapping at its sound count,
    // which is why the engine is not const.
    return engine->PlaySpriteSound(sprite, animation, x, y, z, host);
}

void ScriptedSound::StartObjectLoop(content::SoundScript* engine, std::int32_t object_id) {
    counters::scriptedSoundRuntime.Bump();
    if (engine != nullptr) {
        RuntimeHost host;
        engine->StartBuildingSound(object_id, host);
    }
}

void ScriptedSound::StopObjectLoop(std::int32_t object_id) {
    counters::scriptedSoundRuntime.Bump();
    // No engine is needed: loops are stopped by owner id alone, so this still works after the
    // engine is unloaded.
    RuntimeHost host;
    host.StopLoop(object_id);
}

content::SoundScript* ScriptedSound::GetEngine() { return game::GameContext::Get().scriptedSound; }

}  // namespace tdm::audio

// The WAV sample bank: every converted sound sample of the active pack and
// of its mod overlay, by key.
//
// The importer writes one RIFF/WAVE file per sample into the pack's folder
// "sounds"; the overlay's folder "sounds" may add files or replace the pack's
// by name. A sample's key is its file name with the extension, compared ASCII
// case-insensitively ("waves_loop.wav" finds Waves_Loop.WAV). The bank reads
// only the two directory listings when it is built; a file's bytes are read
// the first time the sample plays, lent to every channel that plays it, and
// dropped once no channel has used them for more than five seconds.
//
// InitSampleBackend, a step of the program's start-up, fixes the two search
// folders before any bank exists. Everything here runs on the main thread
// and takes no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace tdm::audio {

// Fixes the search folders for the game directory: the overlay's "sounds"
// folder of the active pack root, then the pack's own "sounds" folder, and
// logs the two backend lines.
void InitSampleBackend(const std::filesystem::path& game_directory);

// The pack's "sounds" folder as InitSampleBackend fixed it (empty before).
const std::filesystem::path& PackSoundsFolder();
// The search folders in their order (empty before InitSampleBackend).
const std::vector<std::filesystem::path>& SampleSearchFolders();

class SampleBankImpl;

class SampleBank {
public:
    // Lists the search folders. A bank that finds no .wav file, a file of
    // size 0 (in its low 32 bits) or a folder it cannot list ends the program
    // with "samples: cannot read the converted .wav files in <pack>/sounds".
    SampleBank();
    ~SampleBank();
    SampleBank(const SampleBank&) = delete;
    SampleBank& operator=(const SampleBank&) = delete;

    // The file image of the key (with its extension) and its size, with one
    // reference more; read from disk when it is not held. Null and size 0 for
    // an unknown key or a file that cannot be read (no reference taken then).
    // The image stays valid until the last reference is released and the
    // image has idled past its limit.
    [[nodiscard]] const std::uint8_t* Acquire(std::string_view key, std::uint32_t& size);
    // One reference less; the idle time restarts when the last one goes.
    void Release(std::string_view key);
    [[nodiscard]] bool Contains(std::string_view key) const;
    // Ages the images that no channel uses and drops those idle for more
    // than 5 seconds.
    void Update(float seconds);
    // The references and the file size of the key; false when the bank does
    // not hold it.
    [[nodiscard]] bool Query(std::string_view key, std::int32_t& references, std::uint32_t& size) const;

    // Refreshed after every acquire, upkeep and load.
    std::int32_t EntryCount() const { return entryCount_; }
    std::uint32_t CachedBytes() const { return cachedBytes_; }

private:
    void RefreshCounters();

    std::unique_ptr<SampleBankImpl> impl_;
    std::int32_t entryCount_ = 0;
    std::uint32_t cachedBytes_ = 0;
};

}  // namespace tdm::audio

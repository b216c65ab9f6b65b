// The single-instance lock: one running game per game directory.
//
// The lock is a file in the temporary directory whose name is a hash of the
// game directory text ("Tidemoor-%08x.lock"), held with an exclusive flock for
// as long as the game runs. A second game on the same directory finds it held
// and quits; games on other directories use other files. Release removes the
// file; after a crash the kernel drops the flock and the stale file is simply
// taken over by the next game.
//
// Process-wide state, used on the main thread only: the path is set once by
// the init sequence, the lock taken by the platform main and released at its
// shutdown.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tdm::foundation {

// "Tidemoor-%08x.lock" with the FNV-1a hash of the directory's UTF-16 units,
// ASCII capitals folded to lower case and '/' taken as '\'.
std::string InstanceLockFileName(std::u16string_view game_directory);

// Computes and stores the lock path (the temporary directory joined with the
// file name; the bare name when there is no temporary directory) and logs
// "instance lock: '%s'".
void InitInstanceLockPath(std::u16string_view game_directory);

// The stored lock path; empty before InitInstanceLockPath.
const std::filesystem::path& InstanceLockPath();

// Takes the lock; true when this process now holds it (also when it already
// did). False when another process holds it, or when the file cannot be used,
// which is logged with its reason ("instance lock: cannot ...").
[[nodiscard]] bool OpenInstanceLockFile();

// Removes the lock file and closes it when the lock is held; otherwise nothing.
void ReleaseInstanceLock();

}  // namespace tdm::foundation

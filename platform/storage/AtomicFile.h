#pragma once
// Whole-file reads and writes. A write goes to a temporary file in the same folder and is
// renamed over the target once it is on disk, so a crash or a full disk leaves either the
// old file or the new one, never half a file. None of these functions throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

/// Replaces `target` with `bytes` atomically, creating missing folders. On failure the old
/// file is untouched, no temporary is left, `error` (if given) says why; returns false.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error = nullptr);

/// Called after every successful WriteFileAtomic and MoveFileAside with the file written or
/// moved, e.g. to persist the folder where the file system is not durable itself (the
/// browser). One hook at a time; nullptr removes it.
void SetAfterWriteHook(void (*hook)(const std::filesystem::path& file));

/// True for the first failed write of `target` since it was last written (WriteFileAtomic
/// clears it): callers log a file that a read-only or full data folder cannot take once,
/// not at every change.
bool FirstWriteFailure(const std::filesystem::path& target);

/// Removes the temporaries that writes of processes no longer running left in `folder`
/// (a kill in the middle of a write leaves one; the target itself is whole). Returns how
/// many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

/// The whole content of a regular file; none when it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// The name a damaged file is moved to: `file` + ".damaged".
std::filesystem::path DamagedPath(const std::filesystem::path& file);

/// Renames `file` to DamagedPath(file), replacing an earlier one, so it can be looked at
/// later instead of being overwritten. Returns false and fills `error` on failure.
bool MoveFileAside(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine::storage

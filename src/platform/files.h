// Reading and writing whole files. Saving goes through a temporary file that replaces the old
// one only once it is safely on disk, so a crash or a full disk never leaves a half-written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when anything (file, folder, link) exists at `path`.
bool PathExists(const std::string& path);

// Reads the file into `data`, at most `maxBytes` of it. On failure returns false and sets
// `error` to a sentence naming the file and the reason ("cannot read X: Permission denied").
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error,
                   std::size_t maxBytes = SIZE_MAX);

// Writes `data` to a new temporary file in the folder of `path`, flushes it to disk, renames it
// over `path` and flushes the folder. When a step before the rename fails, `path` is untouched
// and the temporary file is removed. Keeps the permissions of the file it replaces. On failure
// returns false and sets `error` to a sentence naming the step and the reason.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& error);

// Renames `from` to `to`, replacing a file at `to`.
bool RenamePath(const std::string& from, const std::string& to, std::string& error);

// The steps of WriteFileAtomically, in order.
enum class AtomicWriteStep { None, CreateTemp, Write, Sync, Close, Rename, SyncFolder };

// FOR TESTS ONLY: the next WriteFileAtomically fails at `step` as if the system had answered
// with the error number `errorCode` (ENOSPC, EIO, ...). The fault fires once and then clears;
// AtomicWriteStep::None clears it at once. Tests run as root, where permissions cannot make a
// write fail.
void SetAtomicWriteFault(AtomicWriteStep step, int errorCode);

// When `probe` (the game's data folder, relative) is missing from the current folder but
// present beside the running program, makes the program's folder the current one and returns
// true. A current folder that has it is the game folder, even when files are missing there.
bool UseGameFolderBesideProgram(const std::string& probe);

// Removes the temporary files (PATH.tmp-*) that a save cut short by a crash or a kill left
// beside `path`. Only this process writes the folder (it holds the game folder's lock).
void RemoveLeftoverTemporaryFiles(const std::string& path);

// The names of the regular files in `folder`, sorted (none when it cannot be read).
std::vector<std::string> FilesInFolder(const std::string& folder);
// Makes the folder when it does not exist; false when there is none afterwards.
bool MakeFolder(const std::string& folder);
// Removes a file and flushes its folder; false when it could not be removed.
bool RemoveFile(const std::string& path);
// The first of PATH, PATH-2, PATH-3 ... at which nothing exists.
std::string FreeNumberedName(const std::string& path);

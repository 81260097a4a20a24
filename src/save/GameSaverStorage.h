#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/Singleton.h"
#include "save/AtomicFile.h"
#include "save/ObjPlayer.h"

/// The file work of the save storage: the settings, deleting saves of earlier versions, reading
/// the main file with the backup and a new record as fallbacks, and writing main then backup.
/// Each file is replaced atomically, so a save cut off at any moment leaves the main or the
/// backup file holding the old or the new record.
class GameSaverStorage : public BK::Singleton<GameSaverStorage> {
public:
    /// Sets the save-file settings: errors logged, encrypted, JSON, persistent data folder.
    void Init();
    /// The record of the main file, else of the backup file, else a new record. Never fails.
    /// First removes the temporary files that a save cut off by the process's death left.
    ObjPlayer Load();
    /// Writes the main file, then (only when that worked) the backup file. Null: logged, nothing written.
    void Save(const ObjPlayer* objPlayer);
    /// "{folder}/SaveData_1", for log lines.
    std::string GetSaveDataPath() const;

    /// Test seam: called between the steps of every file replacement (see AtomicFile); a hook
    /// that throws makes that write fail there. Empty by default.
    void SetWriteHook(AtomicFile::StepHook hook) { m_writeHook = std::move(hook); }

private:
    std::filesystem::path Folder() const;
    /// The record in the file; none when it does not exist (a console warning) or its JSON
    /// cannot be mapped. Throws for any other failure.
    std::optional<ObjPlayer> ReadFile(const std::string& name) const;
    /// ReadFile that logs `loaded` for a record and the error under `failed` ("...{0}").
    std::optional<ObjPlayer> TryReadFile(const std::string& name, const char* loaded,
                                         const char* failed) const;
    void WriteFile(const std::string& name, const ObjPlayer& record) const;
    void RemoveStaleTemporaries() const;

    AtomicFile::StepHook m_writeHook;
};

#include "save/GameSaverStorage.h"

#include <brelka/BuildSettings.h>

#include "diagnostics/Debugger.h"
#include "foundation/FileHelper.h"
#include "platform/core/Format.h"
#include "platform/core/Resources.h"
#include "save/GameSaverConstant.h"
#include "save/ObjPlayerJson.h"
#include "save/SaveFileFormat.h"
#include "save/SaveFileSettings.h"

using BK::Debugger;

namespace {

SaveFileSettings& Settings() {
    return platform::World::Current().State<SaveFileSettings>();
}

}  // namespace

std::filesystem::path GameSaverStorage::Folder() const {
    platform::Application& app = platform::World::Current().application();
    return Settings().location == SaveFileSettings::Location::ApplicationDataPath ? app.dataPath()
                                                                                  : app.persistentDataPath();
}

std::string GameSaverStorage::GetSaveDataPath() const {
    return platform::Format("{0}/{1}", Folder().string(), GameSaverConstant::g_identifier);
}

void GameSaverStorage::Init() {
    Debugger::LogDebug("[Brelka] 开始初始化存档数据，保存存档路径为:{0}", GetSaveDataPath());
    SaveFileSettings& settings = Settings();
    settings.logErrors = true;
    settings.encrypt = true;
    settings.serializer = SaveFileSettings::Serializer::Json;
    settings.location = SaveFileSettings::Location::PersistentDataPath;
    Debugger::LogDebug("[Brelka] 初始化存档数据完成，保存存档路径为:{0}", GetSaveDataPath());
}

std::optional<ObjPlayer> GameSaverStorage::ReadFile(const std::string& name) const {
    const std::filesystem::path path = Folder() / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        platform::World::Current().console().LogWarning("save file does not exist: " + path.string());
        return std::nullopt;
    }
    const auto text = platform::ReadFileText(path);
    if (!text) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Throws SaveFormatError for text that is not a save file of this pass phrase.
    const std::string json = SaveFileFormat::Decode(*text, brelka::settings::kSavePassphrase);
    std::string problem;
    auto record = ObjPlayerJson::FromJson(json, &problem);
    if (!record && Settings().logErrors) {
        platform::World::Current().console().LogWarning("save file " + path.string() +
                                                        " holds a record that cannot be read: " + problem);
    }
    return record;
}

std::optional<ObjPlayer> GameSaverStorage::TryReadFile(const std::string& name, const char* loaded,
                                                       const char* failed) const {
    try {
        std::optional<ObjPlayer> record = ReadFile(name);
        if (record) {
            Debugger::LogDebug(loaded);
        }
        return record;
    } catch (const std::exception& e) {
        Debugger::LogError(failed, std::string(e.what()));
        return std::nullopt;
    }
}

void GameSaverStorage::WriteFile(const std::string& name, const ObjPlayer& record) const {
    const std::string content =
        SaveFileFormat::Encode(ObjPlayerJson::ToJson(record), brelka::settings::kSavePassphrase);
    AtomicFile::Write(Folder() / name, content, m_writeHook);
}

ObjPlayer GameSaverStorage::Load() {
    if (!GameSaverConstant::m_oldSaveDataName.empty()) {
        Debugger::LogDebug("[Brelka] 开始删除旧存档......");
        const std::string folder = Folder().string();
        for (const std::string& old : GameSaverConstant::m_oldSaveDataName) {
            BK::FileHelper::DeleteFile(platform::Format("{0}/{1}", folder, old));
            BK::FileHelper::DeleteFile(platform::Format("{0}/{1}_backup", folder, old));
        }
        Debugger::LogDebug("[Brelka] 删除旧存档结束.");
    }
    RemoveStaleTemporaries();
    Debugger::LogDebug("[Brelka] 开始加载存档......");
    std::optional<ObjPlayer> record = TryReadFile(GameSaverConstant::g_identifier, "[Brelka] 加载主存档成功",
                                                  "[Brelka] 加载主存档失败:{0}");
    if (!record) {
        record = TryReadFile(GameSaverConstant::g_identifierBackUp, "[Brelka] 加载备份存档成功",
                             "[Brelka] 加载备份存档失败:{0}");
    }
    if (!record) {
        record.emplace();
        Debugger::LogDebug("[Brelka] 没有存档，创建一份新的存档");
    }
    Debugger::LogDebug("[Brelka] 加载存档结束.");
    return std::move(*record);
}

void GameSaverStorage::RemoveStaleTemporaries() const {
    const std::filesystem::path folder = Folder();
    for (const std::string& name : {GameSaverConstant::g_identifier, GameSaverConstant::g_identifierBackUp}) {
        for (const std::filesystem::path& temp : AtomicFile::StaleTemporaries(folder / name)) {
            BK::FileHelper::DeleteFile(temp.string());
        }
    }
}

void GameSaverStorage::Save(const ObjPlayer* objPlayer) {
    Debugger::LogDebug("[Brelka] 开始保存存档......");
    if (objPlayer == nullptr) {
        Debugger::LogError("[Brelka] 保存存档失败:objPlayer为空，objPlayer == null:{0}", true);
        return;
    }
    try {
        WriteFile(GameSaverConstant::g_identifier, *objPlayer);
    } catch (const std::exception& e) {
        Debugger::LogError("[Brelka] 保存主存档失败!!!!:{0}", std::string(e.what()));
        return;
    }
    Debugger::LogDebug("[Brelka] 保存主存档成功");
    try {
        WriteFile(GameSaverConstant::g_identifierBackUp, *objPlayer);
        Debugger::LogDebug("[Brelka] 保存备份存档成功");
    } catch (const std::exception& e) {
        Debugger::LogError("[Brelka] 保存备份存档失败!!!!:{0}", std::string(e.what()));
    }
}

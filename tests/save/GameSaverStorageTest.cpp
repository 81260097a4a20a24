#include <brelka/BuildSettings.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "SaveTestWorld.h"
#include "platform/core/Component.h"
#include "save/GameSaver.h"
#include "save/GameSaverApplication.h"
#include "save/GameSaverStorage.h"
#include "save/ObjPlayerJson.h"
#include "save/SaveFileFormat.h"

namespace {

using namespace savetest;
namespace fs = std::filesystem;

const std::string kMain = "SaveData_1";
const std::string kBackup = "SaveData_1_BackUp";

class GameSaverStorageTest : public SaveTestWorld {
protected:
    /// Writes a save file as the game would, with this build's pass phrase (or another).
    void WriteSave(const std::string& name, const std::string& json,
                   const std::string& passphrase = brelka::settings::kSavePassphrase) {
        std::ofstream(SavePath(name), std::ios::binary) << SaveFileFormat::Encode(json, passphrase);
    }
    std::string ReadJson(const std::string& name) {
        std::ifstream in(SavePath(name), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return SaveFileFormat::Decode(text, brelka::settings::kSavePassphrase);
    }
    ObjPlayer RecordWithCoins(int coins) {
        ObjPlayer p;
        p.bag.items = {ObjItem(Coin, coins)};
        return p;
    }
    int CoinsIn(const ObjPlayer& p) {
        const ObjItem* coin = const_cast<ObjPlayer&>(p).bag.GetItem(Coin);
        return coin ? coin->count : -1;
    }
    bool Logged(const std::string& text) { return console().Contains(text); }
    bool LoggedError() {
        for (const auto& e : console().entries()) {
            if (e.type == platform::LogType::Error || e.type == platform::LogType::Exception) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GameSaverStorageTest, AFirstRunMakesANewRecordAndWritesNothing) {
    ObjPlayer& record = GameSaver::Instance().Record();
    EXPECT_EQ(&record, &GameSaver::Instance().Record());
    EXPECT_TRUE(Logged("[Brelka] 开始初始化存档数据，保存存档路径为:" + dataDir().string() + "/SaveData_1"));
    EXPECT_TRUE(Logged("[Brelka] 开始加载存档......"));
    EXPECT_TRUE(Logged("[Brelka] 没有存档，创建一份新的存档"));
    EXPECT_TRUE(Logged("[Brelka] 加载存档结束."));
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(record.levels.currentLevelID, A);  // merged with the tables
    EXPECT_FALSE(fs::exists(SavePath(kMain)));
    EXPECT_FALSE(fs::exists(SavePath(kBackup)));
}

TEST_F(GameSaverStorageTest, SaveBeforeTheFirstLoadWritesNothing) {
    GameSaver::Instance().Save();
    EXPECT_FALSE(fs::exists(SavePath(kMain)));
    EXPECT_FALSE(GameSaver::Instance().IsLoaded());
}

TEST_F(GameSaverStorageTest, SaveWritesBothFilesAndTheyReadBack) {
    ObjPlayer& record = GameSaver::Instance().Record();
    record.bag.GetItem(Coin)->count = 120;
    record.levels.GetLevel(A)->levelState = LevelState::Passed;
    GameSaver::Instance().Save();
    EXPECT_TRUE(Logged("[Brelka] 保存主存档成功"));
    EXPECT_TRUE(Logged("[Brelka] 保存备份存档成功"));
    EXPECT_EQ(ReadJson(kMain), ObjPlayerJson::ToJson(record));
    EXPECT_EQ(ReadJson(kBackup), ReadJson(kMain));
    EXPECT_NE(ReadJson(kMain).find(R"("levelState":"Passed")"), std::string::npos);
    const ObjPlayer loaded = GameSaverStorage::Instance().Load();
    EXPECT_EQ(loaded, record);
    EXPECT_TRUE(Logged("[Brelka] 加载主存档成功"));
}

TEST_F(GameSaverStorageTest, FallsBackToTheBackupAndThenToANewRecord) {
    struct Case {
        const char* name;
        bool main;          // a main file exists
        bool mainReadable;  // ... and this build can read it
        bool backup;
        int coins;  // the loaded record's coins
        const char* mainError;
        const char* backupError;
    };
    const Case cases[] = {
        {"main missing, backup fine", false, false, true, 2, nullptr, nullptr},
        {"main of another pass phrase", true, false, true, 2, "[Brelka] 加载主存档失败:", nullptr},
        {"both damaged", true, false, false, -1, "[Brelka] 加载主存档失败:", "[Brelka] 加载备份存档失败:"},
        {"main fine", true, true, true, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console().Clear();
        fs::remove(SavePath(kMain));
        fs::remove(SavePath(kBackup));
        if (c.main) {
            WriteSave(kMain, ObjPlayerJson::ToJson(RecordWithCoins(1)),
                      c.mainReadable ? brelka::settings::kSavePassphrase : "other.pass");
        }
        if (c.backup) {
            WriteSave(kBackup, ObjPlayerJson::ToJson(RecordWithCoins(2)));
        } else if (c.main) {
            std::ofstream(SavePath(kBackup)) << "garbage";
        }
        const ObjPlayer loaded = GameSaverStorage::Instance().Load();
        EXPECT_EQ(CoinsIn(loaded), c.coins);
        EXPECT_EQ(console().Contains("[Brelka] 加载主存档失败:", platform::LogType::Error),
                  c.mainError != nullptr);
        EXPECT_EQ(console().Contains("[Brelka] 加载备份存档失败:", platform::LogType::Error),
                  c.backupError != nullptr);
        if (c.coins == 2) {
            EXPECT_TRUE(Logged("[Brelka] 加载备份存档成功"));
        }
        if (c.coins == -1) {
            EXPECT_TRUE(Logged("[Brelka] 没有存档，创建一份新的存档"));
        }
    }
    // The pass phrase appears in no log line.
    for (const auto& e : console().entries()) {
        EXPECT_EQ(e.message.find(brelka::settings::kSavePassphrase), std::string::npos) << e.message;
    }
}

TEST_F(GameSaverStorageTest, RecordJsonThatDoesNotMapCountsAsNoRecord) {
    WriteSave(kMain, R"({"bag":{"items":"many"}})");
    WriteSave(kBackup, R"({"name":"B","extra":true})");
    const ObjPlayer loaded = GameSaverStorage::Instance().Load();
    EXPECT_EQ(loaded.name, "B");
    EXPECT_EQ(loaded.gun.gunIndex, 0);
    EXPECT_EQ(loaded.gun.costIndex, 0);
    EXPECT_FALSE(LoggedError());
}

TEST_F(GameSaverStorageTest, AMainFileNestedTensOfThousandsDeepLoadsTheBackupWithoutCrashing) {
    const int depth = 200000;
    for (const char* key : {"name", "bag"}) {
        WriteSave(kMain,
                  "{\"" + std::string(key) + "\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
        WriteSave(kBackup, R"({"name":"B"})");
        EXPECT_EQ(GameSaverStorage::Instance().Load().name, "B") << key;
    }
}

TEST_F(GameSaverStorageTest, AnUnwritableMainFileLeavesTheBackupAsItWas) {
    GameSaverStorage& storage = GameSaverStorage::Instance();
    const ObjPlayer first = RecordWithCoins(1);
    const ObjPlayer second = RecordWithCoins(2);

    // A read-only main file is not replaced.
    storage.Save(&first);
    fs::permissions(SavePath(kMain), fs::perms::owner_read);
    console().Clear();
    storage.Save(&second);
    EXPECT_TRUE(console().Contains("[Brelka] 保存主存档失败!!!!:", platform::LogType::Error));
    EXPECT_FALSE(Logged("[Brelka] 保存主存档成功"));
    EXPECT_FALSE(Logged("[Brelka] 保存备份存档"));
    EXPECT_EQ(ReadJson(kMain), ObjPlayerJson::ToJson(first));
    EXPECT_EQ(ReadJson(kBackup), ObjPlayerJson::ToJson(first));

    // A folder in the main file's place: it cannot be replaced, nor read.
    fs::remove(SavePath(kMain));
    fs::create_directory(SavePath(kMain));
    console().Clear();
    storage.Save(&second);
    EXPECT_TRUE(console().Contains("[Brelka] 保存主存档失败!!!!:", platform::LogType::Error));
    EXPECT_FALSE(Logged("[Brelka] 保存备份存档"));
    EXPECT_EQ(ReadJson(kBackup), ObjPlayerJson::ToJson(first));
    EXPECT_EQ(CoinsIn(storage.Load()), 1);
    EXPECT_TRUE(console().Contains("[Brelka] 加载主存档失败:", platform::LogType::Error));
    EXPECT_TRUE(Logged("[Brelka] 加载备份存档成功"));

    storage.Save(nullptr);
    EXPECT_TRUE(console().Contains("[Brelka] 保存存档失败:objPlayer为空，objPlayer == null:True",
                                   platform::LogType::Error));
}

TEST_F(GameSaverStorageTest, ASaveCutOffAtAnyStepLeavesTheOldOrTheNewRecordLoadable) {
    GameSaverStorage& storage = GameSaverStorage::Instance();
    const ObjPlayer oldRecord = RecordWithCoins(1);
    const ObjPlayer newRecord = RecordWithCoins(2);
    for (int failingWrite : {0, 1}) {  // the main file's replacement, then the backup's
        for (AtomicFile::Step step :
             {AtomicFile::Step::TempWritten, AtomicFile::Step::TempFlushed, AtomicFile::Step::Renamed}) {
            SCOPED_TRACE(std::to_string(failingWrite) + "/" + std::to_string(static_cast<int>(step)));
            storage.SetWriteHook({});
            storage.Save(&oldRecord);
            int writes = 0;
            storage.SetWriteHook([&](AtomicFile::Step at, const fs::path&) {
                if (at == step && writes == failingWrite) {
                    throw std::runtime_error("process killed");
                }
                if (at == AtomicFile::Step::Renamed) {
                    ++writes;
                }
            });
            storage.Save(&newRecord);
            storage.SetWriteHook({});
            // Both files are whole save files, each with the old or the new record.
            for (const std::string& name : {kMain, kBackup}) {
                const std::string json = ReadJson(name);
                EXPECT_TRUE(json == ObjPlayerJson::ToJson(oldRecord) ||
                            json == ObjPlayerJson::ToJson(newRecord))
                    << name;
            }
            const int loaded = CoinsIn(storage.Load());
            const bool mainReplaced = failingWrite == 1 || step == AtomicFile::Step::Renamed;
            EXPECT_EQ(loaded, mainReplaced ? 2 : 1);
            std::size_t files = 0;
            for (const auto& entry : fs::directory_iterator(dataDir())) {
                files += entry.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
            }
            EXPECT_EQ(files, 2u) << "a temporary file was left behind";
        }
    }
}

TEST_F(GameSaverStorageTest, PausingSavesAndResumingDoesNot) {
    platform::GameObject* app = Make("_AppObject");
    app->AddComponent<GameSaverApplication>();
    GameSaver::Instance().Record();
    world().SetPaused(false);
    EXPECT_FALSE(fs::exists(SavePath(kMain)));
    EXPECT_TRUE(Logged("[Brelka] 开始游戏暂停存档...... focus =False"));
    EXPECT_TRUE(Logged("[Brelka] 游戏暂停存档失败. focus =False"));
    world().SetPaused(true);
    EXPECT_TRUE(fs::exists(SavePath(kMain)));
    EXPECT_TRUE(fs::exists(SavePath(kBackup)));
    EXPECT_TRUE(Logged("[Brelka] 游戏暂停存档结束. focus =True"));

    fs::remove(SavePath(kMain));
    world().Quit();
    EXPECT_TRUE(fs::exists(SavePath(kMain)));
    EXPECT_TRUE(Logged("[Brelka] 开始游戏退出存档......"));
    EXPECT_TRUE(Logged("[Brelka] 游戏退出存档结束."));
}

TEST_F(GameSaverStorageTest, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart) {
    GameSaverStorage& storage = GameSaverStorage::Instance();
    const ObjPlayer record = RecordWithCoins(3);
    storage.Save(&record);
    const fs::path stale[] = {SavePath(".SaveData_1.tmp4242_17"), SavePath(".SaveData_1_BackUp.tmp4242_18")};
    for (const fs::path& path : stale) {
        std::ofstream(path) << "half a save";
    }
    std::ofstream(SavePath(".Other.tmp1_1")) << "not ours";

    EXPECT_EQ(CoinsIn(storage.Load()), 3);
    for (const fs::path& path : stale) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_TRUE(Logged("[Brelka] 删除文件:" + path.string()));
    }
    EXPECT_TRUE(fs::exists(SavePath(".Other.tmp1_1")));
    EXPECT_EQ(ReadJson(kMain), ObjPlayerJson::ToJson(record));
}

/// Makes every file write past a few bytes fail, as on a full disk, while it lives.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        tiny.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(GameSaverStorageTest, AFullDiskOrAReadOnlyDataFolderFailsTheSaveAndKeepsThePreviousFiles) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(const fs::path& folder)> simulate;
    };
    const Case cases[] = {
        {"full disk", [](const fs::path&) { return std::make_shared<FullDisk>(); }},
        {"read-only data folder",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return std::shared_ptr<void>(nullptr,
                                          [folder](void*) { fs::permissions(folder, fs::perms::owner_all); });
         }},
    };
    GameSaverStorage& storage = GameSaverStorage::Instance();
    const ObjPlayer previous = RecordWithCoins(5);
    const ObjPlayer next = RecordWithCoins(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.Save(&previous);
        console().Clear();
        {
            const auto simulated = c.simulate(dataDir());
            storage.Save(&next);
        }
        EXPECT_TRUE(console().Contains("[Brelka] 保存主存档失败!!!!:", platform::LogType::Error));
        EXPECT_FALSE(Logged("[Brelka] 保存主存档成功"));
        EXPECT_EQ(ReadJson(kMain), ObjPlayerJson::ToJson(previous));
        EXPECT_EQ(ReadJson(kBackup), ObjPlayerJson::ToJson(previous));
        EXPECT_EQ(CoinsIn(storage.Load()), 5);
        EXPECT_TRUE(Logged("[Brelka] 加载主存档成功"));
        EXPECT_TRUE(AtomicFile::StaleTemporaries(SavePath(kMain)).empty());
    }
}

}  // namespace

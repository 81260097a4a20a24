// Kills a saving process at random moments and checks what the game would load afterwards.
//
// A child process loads the record as the game does at start, then saves changing records in a
// loop through the game's save storage, reporting each finished save on a pipe. The parent kills
// it with SIGKILL after a random delay, then loads as the game would. The load must give a whole
// record, the last one reported saved or the one after it (in flight when killed), and never a
// new record once a save has finished.
//
//   brelka-save-crash [--kills N] [--seed S]     (N defaults to 1000)
//
// Exit 0 when every kill was survived; the report names each failure.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "diagnostics/DebuggerSwitches.h"
#include "platform/core/World.h"
#include "save/AtomicFile.h"
#include "save/GameSaverConstant.h"
#include "save/GameSaverStorage.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCoin = 2010101;

/// A quiet world whose persistent data folder is `folder`.
platform::WorldOptions Options(const fs::path& folder) {
    platform::WorldOptions options;
    options.dataDir = folder;
    options.consoleEcho = false;
    return options;
}

void Quiet(platform::World& world) {
    world.State<BK::DebuggerSwitches>().saveFile = false;
}

/// Record number n: n coins and n % 40 level records, so files differ in length as well.
ObjPlayer RecordNumber(int n) {
    ObjPlayer record;
    record.name = "crash " + std::to_string(n);
    record.bag.items = {ObjItem(kCoin, n)};
    for (int i = 0; i < n % 40; ++i) {
        ObjLevelRecord& level = record.levels.levels.emplace_back(3010101 + i);
        level.score = n;
        level.bestScore = n;
    }
    record.levels.currentLevelID = 3010101 + n % 40;
    return record;
}

/// The number of a record made by RecordNumber; -1 for a record that is not one whole such record.
int NumberOf(const ObjPlayer& record) {
    const ObjItem* coin = const_cast<ObjPlayer&>(record).bag.GetItem(kCoin);
    if (coin == nullptr) {
        return -1;
    }
    return record == RecordNumber(coin->count) ? coin->count : -2;
}

bool WriteInt(int fd, int value) {
    return ::write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

[[noreturn]] void Child(const fs::path& folder, int out) {
    platform::World world(Options(folder));
    Quiet(world);
    GameSaverStorage& storage = GameSaverStorage::Instance();
    storage.Init();
    int n = std::max(0, NumberOf(storage.Load()));
    WriteInt(out, -1);  // ready
    for (;;) {
        ++n;
        const ObjPlayer record = RecordNumber(n);
        storage.Save(&record);
        if (!WriteInt(out, n)) {
            std::_Exit(3);
        }
    }
}

struct Loaded {
    int number;
    std::size_t staleTemporaries;
};

Loaded LoadAsTheGame(const fs::path& folder) {
    const std::size_t stale =
        AtomicFile::StaleTemporaries(folder / GameSaverConstant::g_identifier).size() +
        AtomicFile::StaleTemporaries(folder / GameSaverConstant::g_identifierBackUp).size();
    platform::World world(Options(folder));
    Quiet(world);
    GameSaverStorage& storage = GameSaverStorage::Instance();
    storage.Init();
    return {NumberOf(storage.Load()), stale};
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 1000;
    unsigned seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kills") == 0) {
            kills = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    const fs::path folder = fs::temp_directory_path() / ("brelka-save-crash-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::mt19937 random(seed);
    std::printf("save crash harness: %d kills, seed %u, folder %s\n", kills, seed, folder.c_str());

    int survived = 0;
    int last = -1;  // the last record known to be saved; -1 before the first
    long long saves = 0;
    std::size_t stale = 0;
    double microsPerSave = 3000;
    for (int k = 0; k < kills; ++k) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            std::perror("pipe");
            return 2;
        }
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            Child(folder, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int value = 0;
        if (::read(pipeFds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
            std::printf("kill %d: the saving process did not start\n", k);
            return 2;
        }
        // Anywhere within about two saves: every step of a save gets hit over many kills.
        const auto delay = std::uniform_real_distribution<double>(0, 2 * microsPerSave)(random);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const double elapsed =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        int reported = 0;
        while (::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            last = value;
            ++reported;
        }
        ::close(pipeFds[0]);
        saves += reported;
        if (reported > 0) {
            microsPerSave = 0.8 * microsPerSave + 0.2 * (elapsed / reported);
        } else if (elapsed > microsPerSave) {
            // Saves are slower than guessed (a sanitizer build): wait longer, or no kill lands after one.
            microsPerSave *= 1.5;
        }

        const Loaded loaded = LoadAsTheGame(folder);
        stale += loaded.staleTemporaries;
        const bool whole = loaded.number >= 0;
        const bool expected = last < 0 ? (loaded.number == -1 || loaded.number == 1)
                                       : (loaded.number == last || loaded.number == last + 1);
        if (loaded.number == -1 && last >= 0) {
            std::printf("kill %d: a new record was loaded though record %d was saved\n", k, last);
        } else if (!whole && loaded.number != -1) {
            std::printf("kill %d: the loaded record is not one whole saved record\n", k);
        } else if (!expected) {
            std::printf("kill %d: loaded record %d, expected %d or %d\n", k, loaded.number, last, last + 1);
        } else {
            ++survived;
        }
        if (loaded.number >= 0) {
            last = loaded.number;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    std::printf(
        "kills survived: %d of %d (%lld saves finished, %zu temporary files left by kills and removed "
        "at the next start)\n",
        survived, kills, saves, stale);
    return survived == kills ? 0 : 1;
}

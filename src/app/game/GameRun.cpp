/*
 * Plays a list of levels and reports on each. Run settles the world, the levels and the input
 * source, then loops: step a frame, sample the game, feed the tracker, and print a summary when
 * the tracker closes a level. After a pause it asks for the next level and times the wait.
 * Problems found during setup return at once, while those in the loop only leave it, so that the
 * recording and the report are still written.
 */
#include "app/game/GameRun.h"

#include <fstream>
#include <random>

#include "app/game/AutoplayBot.h"
#include "app/game/BootGame.h"
#include "app/game/BuildId.h"
#include "app/game/GameSampler.h"
#include "app/game/InstallGame.h"
#include "app/game/LevelTracker.h"
#include "app/game/RecordingInput.h"
#include "app/game/ReplayFile.h"
#include "app/game/ReplayInput.h"
#include "app/game/WorldHash.h"
#include "data/DICT_LEVEL.h"
#include "flow/GameController.h"
#include "flow/SceneChangeController.h"
#include "platform/core/World.h"
#include "save/GameSaver.h"
#include "services/AdBackEnd.h"

namespace {

// Game seconds the run leaves a result on screen (the shop overlay opens at the end of every
// level) before it goes on to the next level.
constexpr double kResultPause = 4;
// Frames a level's scenes may take to load before the run gives up on them.
constexpr long long kLoadFrameLimit = 600;
// Game seconds the bot may take from a result to the next level's start through the panels.
constexpr double kLeaveLimit = 60;

/// A data folder of its own for a run that was given none, removed with it.
class TempFolder {
public:
    TempFolder() {
        // Two random numbers make it unlikely that runs sharing the temporary directory pick the
        // same name.
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("brelka-run-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error code keeps a file system error from being thrown out of the destructor; a
        // folder that cannot be removed stays behind.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

GameRun::GameRun(RunOptions options) : options_(std::move(options)) {}
GameRun::~GameRun() = default;

// Hands back the status it was given, so a caller can print and return in one statement, or keep
// the status and go on to the closing steps.
GameRun::Status GameRun::Fail(std::FILE* err, Status status, const std::string& message) {
    std::fprintf(err, "brelka: %s\n", message.c_str());
    return status;
}

GameRun::Status GameRun::Run(std::FILE* out, std::FILE* err) {
    ReplayFile replay;
    const bool replaying = !options_.replay.empty();
    // The replay is read before the world exists because its seed goes into the world's options.
    if (replaying) {
        std::string error;
        if (!ReplayFile::Load(options_.replay, BuildId(), replay, error))
            return Fail(err, kBadInput, error);
    }

    // Declared ahead of the world and so destroyed after it: the folder lasts as long as the world
    // does. It stays null when the caller names a data folder, which is then left in place.
    std::unique_ptr<TempFolder> temp;
    platform::WorldOptions worldOptions;
    worldOptions.seed = replaying ? replay.seed : options_.seed;
    worldOptions.consoleEcho = options_.verbose;
    if (options_.dataDir.empty()) {
        temp = std::make_unique<TempFolder>();
        worldOptions.dataDir = temp->path();
    } else {
        worldOptions.dataDir = options_.dataDir;
    }
    platform::World world(worldOptions);
    if (!options_.extraAssetRoots.empty()) {
        // The given roots go ahead of the world's own, which are kept: A added to B and C gives A,
        // B, C.
        std::vector<std::filesystem::path> roots = options_.extraAssetRoots;
        for (const auto& root : world.application().assetRoots())
            roots.push_back(root);
        world.application().SetAssetRoots(roots);
    }
    InstallGame(world);
    if (options_.install)
        options_.install(world);
    if (!options_.ads.empty() && !AdBackEnd::Choose(options_.ads))
        return Fail(err, kBadOptions, "--ads " + options_.ads + ": not bridge, fill, fail or skip");

    // The levels of the run.
    std::vector<int> levels;
    if (replaying) {
        levels = replay.levels;
        // Every level is looked up before the first one is played, so an unknown id stops the run
        // here and not halfway through.
        for (int id : levels)
            if (!DICT_LEVEL::Para().Find(id))
                return Fail(err, kBadInput,
                            "replay " + options_.replay.string() + ": level " + std::to_string(id) +
                                " is not in the level table");
    } else {
        // Table entries can be null; they are skipped, so the count checked below is of usable
        // rows.
        for (const auto& [id, row] : DICT_LEVEL::Para())
            if (row)
                levels.push_back(id);
        if (levels.empty())
            return Fail(err, kBadInput, "the level table Data/LEVEL is missing or empty");
        // Asking for more levels than there are is an error, not a shorter run: with eight rows, 3
        // keeps the first three and 9 is refused.
        if (options_.levelCount) {
            if (*options_.levelCount > static_cast<int>(levels.size()))
                return Fail(err, kBadOptions,
                            "--levels " + std::to_string(*options_.levelCount) + ": the level table has " +
                                std::to_string(levels.size()) + " levels");
            levels.resize(static_cast<std::size_t>(*options_.levelCount));
        }
    }

    // Input: the bot, the recording, or nothing held.
    std::unique_ptr<platform::InputBackend> source;
    // Does not own the bot, which belongs to source. It stays null without autoplay and also in a
    // replay, which takes precedence when both are asked for.
    AutoplayBot* bot = nullptr;
    if (replaying) {
        source = std::make_unique<ReplayInput>(replay);
    } else if (options_.autoplay) {
        auto made = std::make_unique<AutoplayBot>(world);
        bot = made.get();
        source = std::move(made);
    }
    ReplayFile recording;
    recording.build = BuildId();
    recording.seed = worldOptions.seed;
    recording.levels = levels;
    recording.levelTimeLimit = options_.levelTimeLimit;
    if (replaying)
        options_.levelTimeLimit = replay.levelTimeLimit;
    std::unique_ptr<RecordingInput> recorder;
    platform::InputBackend* backend = source ? source.get() : &world.scriptedInput();
    // The recorder wraps whichever backend was picked above. It is given the recording by name,
    // which is saved only after the loop.
    if (!options_.record.empty()) {
        recorder = std::make_unique<RecordingInput>(*backend, recording);
        backend = recorder.get();
    }
    world.SetInputBackend(backend);

    // The run starts at its first level: the bootstrap loads the record's current level.
    GameSaver::Instance().Record().levels.currentLevelID = levels.front();
    std::string bootError;
    if (!BootGame(world, bootError))
        return Fail(err, kBadInput, bootError);

    LevelTracker tracker;
    GameSampler sampler(world);
    std::size_t next = 1;  // index in levels of the level after the one being played
    double resultAt = -1;  // game time the current level's result came
    double leftAt = -1;    // game time the run asked for the next level
    long long waitingFrames = 0;
    Status status = kOk;
    while (true) {
        // Tested before the step, so a limit of 0 steps no frame.
        if (options_.frames && frames_ >= *options_.frames)
            break;
        world.Step();
        ++frames_;
        LevelSample sample = sampler.Sample();
        // Counted before Observe, so that a level closed by its result and one given up at its
        // time limit both show as growth and share the printing below.
        std::size_t closedBefore = tracker.finished().size();
        tracker.Observe(sample);
        if (tracker.playing() && sample.time - tracker.startTime() > options_.levelTimeLimit)
            tracker.Abandon(sample);
        if (tracker.finished().size() > closedBefore) {
            LevelSummary& done = tracker.finished().back();
            // The tracker sees only samples, so the hash is added here, in the frame that closed
            // the level.
            done.worldHash = WorldHash(world);
            std::fputs(done.ToText().c_str(), out);
            std::fflush(out);
            resultAt = sample.time;
        }
        // Looked up only during the wait for the first level, because waitingFrames no longer
        // grows once a level has finished. A later level that fails to start is caught by
        // kLeaveLimit.
        SceneChangeController* change =
            waitingFrames > 0 ? world.FindObjectOfType<SceneChangeController>() : nullptr;
        if (change && change->loadFailed()) {
            status = Fail(err, kBadInput,
                          "a scene of level " + std::to_string(sample.levelId) + " cannot be loaded");
            break;
        }
        // Each of these states shows that loading is over, so the count starts again. The limit
        // lets 600 waiting frames in a row pass and fails on the 601st.
        if (tracker.playing() || sample.state == EGameState::GamePrepare ||
            sample.state == EGameState::Shop) {
            waitingFrames = 0;
        } else if (tracker.finished().empty() && ++waitingFrames > kLoadFrameLimit) {
            status = Fail(err, kBadInput, "the game did not reach its first level's start");
            break;
        }
        // A level in play ends the wait for it and so disarms the kLeaveLimit check below.
        if (tracker.playing())
            leftAt = -1;
        // A negative mark means nothing is pending. A result at 30 s is acted on in the first
        // frame at 34 s or later, and clearing the mark makes that happen once.
        if (resultAt >= 0 && sample.time - resultAt >= kResultPause) {
            resultAt = -1;
            // Without anyone at the panels (no bot, no recording) nothing leaves the result.
            if (next >= levels.size() || (!bot && !replaying))
                break;
            // The panels' buttons lead on: the bot presses them, a replay repeats its presses.
            leftAt = sample.time;
            if (bot)
                bot->GoToLevel(levels[next]);
            // From here on levels[next - 1] is the level asked for, the one the message below
            // names.
            ++next;
        }
        if (leftAt >= 0 && sample.time - leftAt > kLeaveLimit) {
            status = Fail(err, kBadInput,
                          "level " + std::to_string(levels[next - 1]) + " did not start within " +
                              std::to_string(static_cast<int>(kLeaveLimit)) +
                              " s of the last result: the interface lacks a button on the way");
            break;
        }
        if (world.application().quitRequested())
            break;
    }
    // A run that stops in mid-level, for instance at its frame limit, still gets a summary for
    // that level. This is done before Quit, while the world is still running.
    if (tracker.playing()) {
        tracker.Abandon(sampler.Sample());
        tracker.finished().back().worldHash = WorldHash(world);
        std::fputs(tracker.finished().back().ToText().c_str(), out);
    }
    world.Quit();
    summaries_ = tracker.finished();

    if (!options_.record.empty()) {
        std::string error;
        // A failed save sets the status only if nothing failed earlier, so the first failure
        // decides the exit status.
        if (!recording.Save(options_.record, error) && status == kOk)
            status = Fail(err, kBadInput, error);
    }
    if (!options_.report.empty()) {
        // The explicit array makes a run without levels report an empty list instead of null.
        nlohmann::ordered_json report = {{"build", BuildId()},
                                         {"seed", worldOptions.seed},
                                         {"frames", frames_},
                                         {"levels", nlohmann::ordered_json::array()}};
        for (const LevelSummary& s : summaries_)
            report["levels"].push_back(s.ToJson());
        std::ofstream file(options_.report, std::ios::binary | std::ios::trunc);
        file << report.dump(2) << "\n";
        // Buffered output may fail only when it is written out, so the stream is flushed before
        // its state is tested.
        file.flush();
        if (!file && status == kOk)
            status = Fail(err, kBadInput, "cannot write the report " + options_.report.string());
    }
    return status;
}

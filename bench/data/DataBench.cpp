// Table decoding and save-file cost. A 10,000-row level table is decoded by our codec and, from
// the same bytes, by the parser that protoc generates from the same schema; the ratio of the
// two (target at most 1) and the heap allocations per row of each are printed at the end.
// The save round trip derives the key twice (once to write, once to read); the two PBKDF2
// derivations alone are measured in the same run, and the ratio and the overhead above them
// are printed at the end. Ratios come from the fastest of five repetitions (not with
// --benchmark_report_aggregates_only, which hides the repetitions).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <new>
#include <string>

#include "data/BrelkaDataSerializer.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/RandomBytes.h"
#include "save/AtomicFile.h"
#include "save/SaveFileFormat.h"
#include "tables.pb.h"

// Every heap allocation of the process is counted, to report allocations per decoded row.
std::size_t g_allocations = 0;

// Out of line, so the compiler does not pair an inlined malloc with a delete-expression.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr const char* kPassphrase = "bench.pass";
constexpr int kTableRows = 10000;

std::string LevelTableBytes(int rows) {
    LEVEL table;
    for (int i = 0; i < rows; ++i) {
        const int id = 3010101 + i;
        table.Para.Add(
            id, LEVEL_DATA{id, "Level " + std::to_string(i + 1), "", i + 1 < rows ? id + 1 : 0, 1 + i / 10,
                           i + 1, "Level" + std::to_string(i + 1), "LevelAtlas", "icon", std::nullopt});
    }
    return BrelkaDataSerializer().SerializeToString(table);
}

/// A record as the game writes it: two items, the gun and 50 level records.
std::string RecordJson() {
    std::string levels;
    for (int i = 0; i < 50; ++i) {
        levels += (i ? "," : "") + std::string(R"({"levelID":)") + std::to_string(3010101 + i) +
                  R"(,"score":0,"bestScore":0,"levelState":"Lock"})";
    }
    return R"({"name":"Player","saveTimeStamp":"1766470000000","bag":{"items":[{"itemID":2010101,"count":1200},)"
           R"({"itemID":2010102,"count":0}]},"gun":{"gunIndex":2,"costIndex":1},"levels":{"levels":[)" +
           levels + R"(],"currentLevelID":3010110}})";
}

/// Heap allocations of one call of decode, per row.
template <class F>
double AllocationsPerRow(F&& decode, int rows) {
    const std::size_t before = g_allocations;
    decode();
    return static_cast<double>(g_allocations - before) / rows;
}

std::map<std::string, double> g_allocationsPerRow;

void DecodeLevelTable(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = LevelTableBytes(rows);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    auto decode = [&] {
        auto table = BrelkaDataSerializer().Deserialize<LEVEL>(span);
        benchmark::DoNotOptimize(table);
    };
    for (auto _ : state) {
        decode();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    g_allocationsPerRow["DecodeLevelTable"] = state.counters["allocs_per_row"] =
        AllocationsPerRow(decode, rows);
}
BENCHMARK(DecodeLevelTable)->Arg(kTableRows)->Unit(benchmark::kMillisecond)->Repetitions(5);

void DecodeLevelTableGenerated(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = LevelTableBytes(rows);
    auto decode = [&] {
        fixture::LEVEL table;
        if (!table.ParseFromString(bytes) || table.para_size() != rows) {
            std::abort();
        }
        benchmark::DoNotOptimize(table);
    };
    for (auto _ : state) {
        decode();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    g_allocationsPerRow["DecodeLevelTableGenerated"] = state.counters["allocs_per_row"] =
        AllocationsPerRow(decode, rows);
}
BENCHMARK(DecodeLevelTableGenerated)->Arg(kTableRows)->Unit(benchmark::kMillisecond)->Repetitions(5);

void TwoKeyDerivations(benchmark::State& state) {
    const auto salt = platform::crypto::RandomBytes(32);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::crypto::Pbkdf2HmacSha1(kPassphrase, salt, 1000, 32));
        benchmark::DoNotOptimize(platform::crypto::Pbkdf2HmacSha1(kPassphrase, salt, 1000, 32));
    }
}
BENCHMARK(TwoKeyDerivations)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void SaveEncodeDecode(benchmark::State& state) {
    const std::string json = RecordJson();
    for (auto _ : state) {
        const std::string file = SaveFileFormat::Encode(json, kPassphrase);
        benchmark::DoNotOptimize(SaveFileFormat::Decode(file, kPassphrase));
    }
}
BENCHMARK(SaveEncodeDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void SaveWriteReadFile(benchmark::State& state) {
    const std::string json = RecordJson();
    const auto dir =
        std::filesystem::temp_directory_path() / ("brelka-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "SaveData_1";
    for (auto _ : state) {
        AtomicFile::Write(path, SaveFileFormat::Encode(json, kPassphrase));
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(SaveFileFormat::Decode(text, kPassphrase));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(SaveWriteReadFile)->Unit(benchmark::kMicrosecond)->Repetitions(5);

/// Keeps each benchmark's fastest real time per iteration (ns) for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The fastest repetition: the machines are shared, and noise only ever adds time.
                const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
                auto [it, inserted] = times.emplace(run.run_name.function_name, ns);
                if (!inserted && ns < it->second) {
                    it->second = ns;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.times;
    auto ours = t.find("DecodeLevelTable");
    auto generated = t.find("DecodeLevelTableGenerated");
    if (ours != t.end() && generated != t.end() && generated->second > 0) {
        std::cout << "\nDecoding a " << kTableRows << "-row level table, fastest repetitions:\n"
                  << "  ours " << ours->second / 1e6 << " ms, protoc's generated parser "
                  << generated->second / 1e6 << " ms: ratio " << ours->second / generated->second
                  << " (target <= 1.0)\n"
                  << "  heap allocations per row: ours " << g_allocationsPerRow["DecodeLevelTable"]
                  << ", generated " << g_allocationsPerRow["DecodeLevelTableGenerated"] << "\n";
    }
    auto baseline = t.find("TwoKeyDerivations");
    if (baseline == t.end() || baseline->second <= 0) {
        return 0;
    }
    std::cout << "\nFastest repetitions, against the two PBKDF2 derivations alone ("
              << baseline->second / 1000.0 << " us):\n";
    for (const char* name : {"SaveEncodeDecode", "SaveWriteReadFile"}) {
        if (auto it = t.find(name); it != t.end()) {
            std::cout << "  " << name << ": " << it->second / baseline->second << "x, "
                      << (it->second - baseline->second) / 1000.0 << " us above the key derivation\n";
        }
    }
    return 0;
}

/*
 * Keeps recorded input as runs of equal frames, writes it as a JSON header line followed by one
 * JSON line per run, and reads it back. Append grows the last run or starts a new one, Save turns
 * the runs into text, and Load checks format, build and digest before it parses any frame line.
 * FrameJson and ReadFrame are the two halves of one line format, so a change to one needs the same
 * change in the other.
 */
#include "app/game/ReplayFile.h"

#include <fstream>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/crypto/Md5.h"

using nlohmann::json;

namespace {

constexpr const char* kFormat = "brelka-replay";
// Load accepts exactly this version, so raising it shuts out recordings saved under the old
// number.
constexpr int kVersion = 1;
constexpr int kMaxTouches = 10;

bool Same(const platform::InputFrame& a, const platform::InputFrame& b) {
    if (a.keysHeld != b.keysHeld || a.mouseHeld != b.mouseHeld || a.mousePosition != b.mousePosition ||
        a.scrollDelta != b.scrollDelta || a.touches.size() != b.touches.size())
        return false;
    // The sizes are known to be equal here, so one index serves both lists.
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const platform::Touch& x = a.touches[i];
        const platform::Touch& y = b.touches[i];
        if (x.fingerId != y.fingerId || x.position != y.position || x.deltaPosition != y.deltaPosition ||
            x.phase != y.phase)
            return false;
    }
    return true;
}

json FrameJson(const platform::InputFrame& f, std::size_t count) {
    json keys = json::array();
    for (platform::KeyCode k : f.keysHeld)
        keys.push_back(static_cast<int>(k));
    json touches = json::array();
    // Places in the array are fixed: 0 finger, 1 and 2 position, 3 and 4 delta, 5 phase. ReadFrame
    // picks them out by these indices.
    for (const platform::Touch& t : f.touches)
        touches.push_back({t.fingerId, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y,
                           static_cast<int>(t.phase)});
    return {{"n", count},
            {"m", {f.mousePosition.x, f.mousePosition.y}},
            {"b", {f.mouseHeld[0], f.mouseHeld[1], f.mouseHeld[2]}},
            {"k", keys},
            {"s", f.scrollDelta},
            {"t", touches}};
}

// Throws json errors on a malformed line; the caller turns them into one message.
std::size_t ReadFrame(const json& j, platform::InputFrame& f) {
    // Read as a signed number so that a negative count is refused below instead of becoming a huge
    // unsigned one.
    long long count = j.at("n").get<long long>();
    if (count < 1)
        throw std::runtime_error("a frame run of " + std::to_string(count));
    const json& m = j.at("m");
    f.mousePosition = {m.at(0).get<float>(), m.at(1).get<float>()};
    const json& b = j.at("b");
    for (std::size_t i = 0; i < 3; ++i)
        f.mouseHeld[i] = b.at(i).get<bool>();
    for (const json& k : j.at("k")) {
        int code = k.get<int>();
        // Checked before the cast to the enum; valid codes run from 1 to kKeyCodeCount - 1.
        if (code <= 0 || code >= platform::kKeyCodeCount)
            throw std::runtime_error("key code " + std::to_string(code));
        f.keysHeld.push_back(static_cast<platform::KeyCode>(code));
    }
    f.scrollDelta = j.at("s").get<float>();
    const json& touches = j.at("t");
    if (touches.size() > kMaxTouches)
        throw std::runtime_error("too many touches");
    for (const json& t : touches) {
        int phase = t.at(5).get<int>();
        // Canceled serves as the upper bound, so a phase placed after it in the enum would be
        // refused.
        if (phase < 0 || phase > static_cast<int>(platform::TouchPhase::Canceled))
            throw std::runtime_error("touch phase " + std::to_string(phase));
        f.touches.push_back({t.at(0).get<int>(),
                             {t.at(1).get<float>(), t.at(2).get<float>()},
                             {t.at(3).get<float>(), t.at(4).get<float>()},
                             static_cast<platform::TouchPhase>(phase)});
    }
    return static_cast<std::size_t>(count);
}

// Hashes the exact bytes of the frame lines, line ends included. The header stays outside because
// it holds the digest itself.
std::string Digest(const std::string& body) {
    return platform::crypto::Md5Hex(
        std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

}  // namespace

// Only the last run is compared, which keeps the order: frames A, A, B, A become A x2, B x1, A x1,
// and FrameCount gives 4.
void ReplayFile::Append(const platform::InputFrame& frame) {
    if (!runs.empty() && Same(runs.back().frame, frame))
        ++runs.back().count;
    else
        runs.push_back({frame, 1});
}

std::size_t ReplayFile::FrameCount() const {
    std::size_t n = 0;
    for (const FrameRun& r : runs)
        n += r.count;
    return n;
}

bool ReplayFile::Save(const std::filesystem::path& path, std::string& error) const {
    std::string body;
    // The frame lines are built before the header, which comes first in the file but needs their
    // digest.
    for (const FrameRun& r : runs)
        body += FrameJson(r.frame, r.count).dump() + "\n";
    json header = {{"format", kFormat},      {"version", kVersion},   {"build", build},
                   {"seed", seed},           {"levels", levels},      {"levelTime", levelTimeLimit},
                   {"frames", FrameCount()}, {"digest", Digest(body)}};
    // Binary mode keeps line ends as written; a translated newline would change the bytes that the
    // digest covers.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header.dump() << "\n" << body;
    // Flushing first brings a late write error, such as a full disk, into the stream state. A
    // failed open shows up in the same check.
    out.flush();
    if (!out) {
        error = "cannot write the recording " + path.string();
        return false;
    }
    return true;
}

// Fills out step by step while the checks run, so its contents count only when true is returned.
bool ReplayFile::Load(const std::filesystem::path& path, const std::string& expectedBuild, ReplayFile& out,
                      std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "replay " + path.string() + ": cannot be read";
        return false;
    }
    std::string headerLine;
    std::getline(in, headerLine);
    std::stringstream rest;
    rest << in.rdbuf();
    const std::string body = rest.str();
    try {
        json header = json::parse(headerLine);
        if (header.at("format").get<std::string>() != kFormat ||
            header.at("version").get<int>() != kVersion) {
            error = "replay " + path.string() + ": not a recording of this game";
            return false;
        }
        out.build = header.at("build").get<std::string>();
        // Compared before the digest and the frames, so a recording from another build is reported
        // as that and not as damage.
        if (out.build != expectedBuild) {
            error = "replay " + path.string() + ": recorded by build " + out.build + ", this is build " +
                    expectedBuild;
            return false;
        }
        if (header.at("digest").get<std::string>() != Digest(body)) {
            error = "replay " + path.string() + ": damaged (its frames do not match their digest)";
            return false;
        }
        out.seed = header.at("seed").get<std::uint32_t>();
        out.levels = header.at("levels").get<std::vector<int>>();
        out.levelTimeLimit = header.at("levelTime").get<double>();
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(out.levelTimeLimit > 0))
            throw std::runtime_error("a level time of " + std::to_string(out.levelTimeLimit));
        const std::size_t total = header.at("frames").get<std::size_t>();
        out.runs.clear();
        std::istringstream lines(body);
        std::size_t read = 0;
        for (std::string line; std::getline(lines, line);) {
            platform::InputFrame frame;
            std::size_t count = ReadFrame(json::parse(line), frame);
            // read never exceeds total, so the subtraction cannot wrap. With total 5 and read 3, a
            // run of 3 is refused because only 2 frames are left.
            if (count > total - read)
                throw std::runtime_error("more frames than the header's " + std::to_string(total));
            read += count;
            out.runs.push_back({std::move(frame), count});
        }
        // Too many frames were caught in the loop; this catches too few, such as a header
        // promising 5 over runs that add up to 4.
        if (read != total) {
            error = "replay " + path.string() + ": damaged (" + std::to_string(read) + " of " +
                    std::to_string(total) + " frames)";
            return false;
        }
    } catch (const std::exception& e) {
        // Missing keys, wrong types, bad JSON and the range errors thrown above all end here as
        // one message.
        error = "replay " + path.string() + ": damaged (" + e.what() + ")";
        return false;
    }
    return true;
}

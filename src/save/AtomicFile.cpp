#include "save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

std::string TempPrefixFor(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp";
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    return target.parent_path() /
           (TempPrefixFor(target) + std::to_string(getpid()) + "_" + std::to_string(random() % 1000000));
}

/// Mode bits, not access(2): a privileged user passes access() on a read-only folder, and the
/// game should treat a folder marked read-only as read-only all the same.
bool MarkedReadOnly(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

void WriteAll(int fd, std::string_view content, const std::filesystem::path& temp) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write", temp, errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Best effort: some file systems refuse fsync on folders, and the rename is done.
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& target, std::string_view content, const StepHook& hook) {
    // The rename needs only the folder's permission: refuse a file that may not be written, as
    // writing it in place would.
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (MarkedReadOnly(info) || ::access(target.c_str(), W_OK) != 0)) {
        Fail("cannot write", target, EACCES);
    }
    const std::filesystem::path temp = TempPathFor(target);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && MarkedReadOnly(info)) {
        Fail("cannot create", temp, EACCES);
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("cannot create", temp, errno);
    }
    bool closed = false;
    bool renamed = false;
    try {
        WriteAll(fd, content, temp);
        if (hook) {
            hook(Step::TempWritten, temp);
        }
        if (::fsync(fd) != 0) {
            Fail("cannot flush", temp, errno);
        }
        if (hook) {
            hook(Step::TempFlushed, temp);
        }
        closed = true;
        if (::close(fd) != 0) {
            Fail("cannot close", temp, errno);
        }
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            Fail("cannot replace", target, errno);
        }
        renamed = true;
        SyncFolder(target.parent_path());
        if (hook) {
            hook(Step::Renamed, temp);
        }
    } catch (...) {
        if (!closed) {
            ::close(fd);
        }
        if (!renamed) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
        }
        throw;
    }
}

std::vector<std::filesystem::path> AtomicFile::StaleTemporaries(const std::filesystem::path& target) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = TempPrefixFor(target);
    std::error_code ec;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(ec)) {
            found.push_back(it->path());
        }
    }
    return found;
}

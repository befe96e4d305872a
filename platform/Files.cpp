/*
 * Resolves names written with either slash and in any letter case to real paths, and reads,
 * queries and replaces files through POSIX calls. Text goes through the byte functions:
 * ReadTextLines splits what ReadFileBytes returns, and WriteTextLinesAtomic joins lines for
 * WriteFileAtomic. Only ResolvePath does the case-insensitive search; the other functions take a
 * path as it stands, so it has to be resolved first. The queries report failure in their result,
 * while reading and replacing by path throw std::runtime_error with the system's message.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitParts(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : name) {
        if (ch == '\\' || ch == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

char AsciiLower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Does not follow a symbolic link, so a link whose target is gone still counts, unlike in
// FileExists.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of dir whose name matches part in any case; the first in name order when several do,
// so the choice does not depend on the order the file system lists them in.
std::string FindIgnoringCase(const std::string& dir, const std::string& part) {
    std::string best;
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, part) && (best.empty() || entry < best)) best = entry;
    }
    return best;
}

std::string CollapseSeparators(const std::string& path) {
    std::string out;
    for (char ch : path) {
        if (ch == '/' && !out.empty() && out.back() == '/') continue;
        out += ch;
    }
    return out;
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int err) {
    throw std::runtime_error(what + " \"" + path + "\": " + std::strerror(err));
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Opens a new file next to path that no one else uses; mode 0666 lets the umask decide, as for
// any new file.
int CreateTempNextTo(const std::string& path, std::string& tempPath) {
    static unsigned counter = 0;
    std::string folder = FolderOf(path);
    std::string base = path.substr(path.find_last_of('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For save/a.dat in process 42 with the counter at 0 the name is save/.a.dat.tmp42-0. The
        // same folder means the same file system, which rename needs to replace the target in one
        // step.
        tempPath =
            folder + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses a name that exists, so a leftover file is never written over; only that
        // refusal leads to another try.
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

// Works down the name part by part, each found part being the folder for the next. An exact match
// wins over one in another case. From the first missing part on, the name is kept as written, so
// the result also serves for a file yet to be created.
std::string ResolvePath(const std::string& folder, const std::string& name) {
    std::string base = CollapseSeparators(folder);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();

    std::string resolved = base;
    bool searching = true; // below a missing part nothing can exist, so stop looking
    for (const std::string& part : SplitParts(name)) {
        std::string prefix = resolved.empty() ? "" : (resolved == "/" ? "/" : resolved + "/");
        std::string found = part;
        if (searching && !Exists(prefix + part)) {
            std::string match = FindIgnoringCase(resolved, part);
            if (match.empty())
                searching = false;
            else
                found = match;
        }
        resolved = prefix + found;
    }
    return resolved;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

std::int64_t FileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return std::int64_t(info.st_size);
}

bool DeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// Judged by the state afterwards, so a folder that already exists is a success. Only the last
// level is created; the parent must exist.
bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directory(path, ec);
    return DirectoryExists(path);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool SetFileReadOnly(const std::string& path, bool readOnly) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    mode_t mode = info.st_mode & 07777;
    // Removes all three write bits but gives back only the owner's: 0664 becomes 0444 and then
    // 0644.
    mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(path.c_str(), mode) == 0;
}

bool IsFileReadOnly(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

// Reads from the current position to the end. A stream that cannot tell its position gives an
// empty result.
std::vector<std::uint8_t> ReadStreamBytes(std::istream& in) {
    const std::istream::pos_type start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    std::vector<std::uint8_t> bytes;
    if (start >= 0 && end > start) {
        bytes.resize(std::size_t(end - start));
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        bytes.resize(std::size_t(in.gcount()));
    }
    return bytes;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open", path, errno);
    // Read straight into a buffer of the file's size; one byte more shows a file that grew, and
    // the loop goes on to its real end.
    struct stat info {};
    const std::size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? std::size_t(info.st_size) : 0;
    std::vector<std::uint8_t> bytes(expected + 1);
    std::size_t have = 0;
    for (;;) {
        // A full buffer must grow before the next read: a read of 0 bytes returns 0 and would pass
        // for the end of the file.
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int err = errno;
            ::close(fd);
            ThrowFileError("Cannot read", path, err);
        }
        if (got == 0) break;
        have += std::size_t(got);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

// CR, LF and CR LF each end one line, and a break at the end adds no empty line: "a", CR LF, "b"
// gives two lines, with or without a final CR LF.
std::vector<std::string> ReadTextLines(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    std::string line;
    bool pending = false; // a line has begun that no break has ended yet
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char ch = char(bytes[i]);
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += ch;
            pending = true;
        }
    }
    if (pending) lines.push_back(line);
    return lines;
}

void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (DirectoryExists(path)) ThrowFileError("Cannot replace", path, EISDIR);
    // rename asks for write access to the folder, not to the file, so without this test a
    // read-only file would be replaced.
    if (Exists(path) && IsFileReadOnly(path)) ThrowFileError("Cannot replace", path, EACCES);

    std::string tempPath;
    int fd = CreateTempNextTo(path, tempPath);
    if (fd < 0) ThrowFileError("Cannot create a temporary file for", path, errno);

    // Keep the permissions of the file being replaced.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 07777);

    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // Until this succeeds the old file is untouched; afterwards the path names the complete new
    // one.
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        ThrowFileError("Cannot write", path, err);
    }
}

// Every line gets a CR LF, the last one too, so ReadTextLines returns the same lines as long as
// none contains a break.
void WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    WriteFileAtomic(path, bytes);
}

// Counts two characters for each break between lines but none after the last: "ab" and "c" give 3
// + 2 = 5, while WriteTextLinesAtomic writes 7 bytes.
std::size_t JoinedLength(const std::vector<std::string>& lines) {
    // Without this, size() - 1 would wrap around for an empty list.
    if (lines.empty()) return 0;
    return std::accumulate(lines.begin(), lines.end(), std::size_t(0),
                           [](std::size_t sum, const std::string& line) { return sum + line.size(); }) +
           2 * (lines.size() - 1);
}

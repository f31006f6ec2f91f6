#include "FileInput.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProjectFile {

namespace {

bool Fail(std::string* error, const std::string& path, const std::string& why) {
    *error = "cannot read " + path + ": " + why;
    return false;
}

} // namespace

bool ReadFileText(const std::string& path, std::string* text, std::string* error) {
    // O_NONBLOCK: opening a pipe does not wait for a writer; the check below refuses it anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, path, errno == ENOENT ? "no such file" : std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Fail(error, path, "not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(MaxFileBytes >> 20) + " MiB";
    if (static_cast<unsigned long long>(status.st_size) > MaxFileBytes) {
        ::close(fd);
        return Fail(error, path, tooLarge);
    }
    // Files under /proc report no size: read up to the cap whatever the size says.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return Fail(error, path, why);
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > MaxFileBytes) {
            ::close(fd);
            return Fail(error, path, tooLarge);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    *text = std::move(bytes);
    return true;
}

} // namespace ProjectFile

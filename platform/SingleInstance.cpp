/*
 * Uses a listening Unix socket as both a lock and a doorbell. The constructor derives the socket
 * name from the user id and a hash of the program folder. ActivateRunningInstance connects to that
 * name, and success means another process is listening. Register binds the name and keeps the
 * listener, which TakeActivationRequest then polls; before a successful bind it has nothing to
 * poll and returns false.
 */
#include "platform/SingleInstance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// FNV-1a: a stable name for the folder whatever its length.
std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

socklen_t AbstractAddress(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // An overlong name is cut to fit. The returned length covers just the leading zero and the
    // name, since trailing zeros would count as part of an abstract name.
    const std::size_t n = std::min(name.size(), sizeof addr.sun_path - 1);
    std::memcpy(addr.sun_path + 1, name.data(), n); // sun_path[0] == 0: an abstract name
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
}

} // namespace

TSocketSingleInstance::TSocketSingleInstance(const std::string& programFolder) {
    // Sixteen hex digits and the terminator.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(programFolder)));
    name_ = "veltrix/TMainForm/Veltrix/" + std::to_string(getuid()) + "/" + hash;
}

TSocketSingleInstance::~TSocketSingleInstance() {
    if (listener_ >= 0) close(listener_);
}

bool TSocketSingleInstance::ActivateRunningInstance() {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(name_, addr);
    const bool found = connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0;
    if (found) {
        const char request[] = "activate\n";
        // MSG_NOSIGNAL turns a listener that vanished after the connect into an error instead of a
        // fatal SIGPIPE.
        [[maybe_unused]] const ssize_t sent = send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
    }
    close(fd);
    return found;
}

bool TSocketSingleInstance::Register() {
    if (listener_ >= 0) return true;
    // Non-blocking, so that accepting from an empty queue returns at once and ends the loop in
    // TakeActivationRequest.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return true; // no sockets at all: run unguarded rather than not at all
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(name_, addr);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false; // another instance holds the name
    }
    listener_ = fd;
    return true;
}

bool TSocketSingleInstance::TakeActivationRequest() {
    if (listener_ < 0) return false;
    bool requested = false;
    // Drains the whole queue, so several waiting connections give a single true.
    for (;;) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) break;
        requested = true; // a connection is the request; what it says does not matter
        close(client);
    }
    return requested;
}

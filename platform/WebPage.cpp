#include "platform/WebPage.h"

#include <cerrno>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

bool IsWebPageAddress(const std::string& address) {
    std::size_t hostStart = 0;
    if (StartsWith(address, "https://"))
        hostStart = 8;
    else if (StartsWith(address, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= address.size() || address[hostStart] == '/') return false;
    for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c >= 0x7F) return false;
    }
    return true;
}

bool OpenWebPage(const std::string& address) {
    if (!IsWebPageAddress(address) || !HasPlatform() || Platform().Browser == nullptr) return false;
    return Platform().Browser->Open(address);
}

bool TXdgOpenBrowser::Open(const std::string& address) {
    // Everything exec needs is prepared before the fork: the child only calls fork, exec and _exit.
    std::string program = "xdg-open";
    std::string argument = address;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The grandchild is adopted by init when the child ends at once, so nobody waits for it.
        if (fork() == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Opening a web page in the user's default browser.
#pragma once

#include <string>

// Hands an address to the desktop's browser; the real one starts "xdg-open", the fake records.
class IWebBrowser {
  public:
    virtual ~IWebBrowser() = default;
    // Starts showing the page without waiting for it; false when the start itself failed.
    virtual bool Open(const std::string& address) = 0;
};

// An http or https address with a host, made of printable characters without spaces: nothing in
// it can be taken for another argument or an option of the program that opens it.
bool IsWebPageAddress(const std::string& address);

// Opens the page through the platform's browser when the address is one of IsWebPageAddress;
// false when it is refused or the start failed.
bool OpenWebPage(const std::string& address);

// The real browser: "xdg-open" executed directly with the address as its one argument (never
// through a shell), in a grandchild process so that the game neither waits nor leaves a zombie.
class TXdgOpenBrowser final : public IWebBrowser {
  public:
    bool Open(const std::string& address) override;
};

// The statistics page's opener: which addresses reach a browser, and how the real one hands the
// address over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/WebPage.h"
#include "platform/fake/FakePlatform.h"
#include "support/TempFolder.h"

namespace {

struct AddressCase {
    const char* Address;
    bool Opened;
};

class WebPageAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebPageAddressTest, OnlyHttpAndHttpsAddressesReachTheBrowserUnchanged) {
    TFakePlatform fake;
    const AddressCase& c = GetParam();
    EXPECT_EQ(OpenWebPage(c.Address), c.Opened);
    if (c.Opened) {
        ASSERT_EQ(fake.Browser.Opened.size(), 1u);
        EXPECT_EQ(fake.Browser.Opened[0], c.Address);
    } else {
        EXPECT_TRUE(fake.Browser.Opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebPageAddressTest,
    ::testing::Values(AddressCase{"https://veltrix.example/stats/veltrix.html", true},
                      AddressCase{"http://veltrix.example:8080/stats/veltrix.html", true},
                      // One argument, whatever a shell would have made of it.
                      AddressCase{"https://x.example/stats/veltrix.html;rm$(id)`id`&|", true},
                      AddressCase{"", false}, AddressCase{"/stats/veltrix.html", false},
                      AddressCase{"https://", false}, AddressCase{"https:///stats/veltrix.html", false},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"HTTPS://x.example/stats/veltrix.html", false},
                      AddressCase{"--help", false}, AddressCase{"https://x.example/a b", false},
                      AddressCase{"https://x.example/\n--help", false},
                      AddressCase{"https://x.example/\x7f", false},
                      AddressCase{"https://x.example/\xe9", false}));

TEST(WebPageTest, NoBrowserInTheBundleOpensNothing) {
    TFakePlatform fake;
    fake.Bundle.Browser = nullptr;
    EXPECT_FALSE(OpenWebPage("https://veltrix.example/stats/veltrix.html"));
}

// The real opener with an "xdg-open" of the test's own first on the path: it must receive the
// address as its one and only argument, executed without a shell.
TEST(WebPageTest, XdgOpenGetsTheAddressAsItsOneArgument) {
    TempFolder folder;
    folder.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args.tmp\"\n"
                             "mv \"$0.args.tmp\" \"$0.args\"\n");
    ::chmod(folder.Path("xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (folder.Path() + ":" + savedPath).c_str(), 1);

    const std::string address = "https://x.example/stats/veltrix.html?a=1;touch$(echo pwned)";
    TXdgOpenBrowser browser;
    const bool started = browser.Open(address);
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The page opens in a grandchild that nobody waits for: wait here for what it wrote.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!folder.Exists("xdg-open.args") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(folder.Exists("xdg-open.args"));
    EXPECT_EQ(folder.Read("xdg-open.args"), "1\n" + address + "\n");
}

} // namespace

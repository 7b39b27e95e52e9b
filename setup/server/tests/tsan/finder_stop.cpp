// StopSearch while the search thread is inside a callback, under
// ThreadSanitizer: the stop waits for that callback, no callback runs after
// it, and the entries may be walked while the search adds to them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dns_sd.h"
#include "server_finder.h"
#include "setup_app.h"

namespace setup::server {
namespace {
namespace sys = platform::sys;

TEST(FinderThreads, StopSearchWithACallbackInFlight) {
    sys::FixedBrowser browser;
    for (int i = 0; i < 500; ++i) browser.services.push_back({"n", "host" + std::to_string(i), 5433, {"instance=I"}});
    const sys::ScopedBackend<sys::ServiceBrowser> backend(browser);
    CSetupApp app;
    for (int round = 0; round < 5; ++round) {
        CSQLServerFinder finder(app);
        std::atomic<int> calls{0};
        std::atomic<bool> inCallback{false}, stopped{false}, lateCall{false};
        ASSERT_TRUE(finder.StartSearch(
            [&](const ServerEntryPtr& entry, void* context) {
                inCallback = true;
                if (stopped) lateCall = true;
                EXPECT_EQ(context, &finder);
                EXPECT_FALSE(entry->GetName().empty());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++calls;
                inCallback = false;
            },
            [&](void*) {
                if (stopped) lateCall = true;
            },
            &finder));
        while (calls < 3 + round) {
            std::size_t walked = 0;
            finder.ForEachEntry([&](const ServerEntryPtr&) { ++walked; });
            std::this_thread::yield();
        }
        finder.StopSearch();
        stopped = true;
        EXPECT_FALSE(inCallback);
        const int after = calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(calls, after);
        EXPECT_FALSE(lateCall);
        EXPECT_LT(after, 500);
    }
}

}  // namespace
}  // namespace setup::server

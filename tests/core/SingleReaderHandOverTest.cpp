#include "core/SingleReaderHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using tessaline::SingleReaderHandOver;

namespace
{
    // List k holds k % 64 + 1 copies of k: a reader can tell a whole list from a torn or freed one.
    std::unique_ptr<std::vector<int>> makeList (int k)
    {
        return std::make_unique<std::vector<int>> ((size_t) (k % 64) + 1, k);
    }

    bool isWhole (const std::vector<int>& list)
    {
        if (list.empty())
            return true;

        for (auto value : list)
            if (value != list.front() || list.size() != (size_t) (value % 64) + 1)
                return false;

        return true;
    }
}

TEST (SingleReaderHandOver, readersAlwaysSeeWholeListsInOrderWhileTheWriterReplacesThem)
{
    SingleReaderHandOver<std::vector<int>> handOver;
    std::atomic<bool> writing { true };
    std::atomic<int> torn { 0 }, backwards { 0 }, reads { 0 };

    const auto reader = [&]
    {
        std::vector<int> copy;
        copy.reserve (512);
        int newest = -1;

        while (writing)
        {
            if (! handOver.readLockFree ([&copy] (const std::vector<int>& list) { copy = list; }))
                continue;

            ++reads;
            torn += isWhole (copy) ? 0 : 1;
            const auto k = copy.empty() ? -1 : copy.front();
            backwards += k < newest ? 1 : 0;
            newest = std::max (newest, k);
        }
    };

    // A second lock-free reader must not break the first: it gets nothing while the list is taken.
    std::thread first (reader), second (reader);

    // Keep writing until the readers have caught a good number of lists.
    int k = 0;

    for (; k < 400 || (reads < 1000 && k < 2000000); ++k)
    {
        handOver.replace (makeList (k));
        EXPECT_TRUE (isWhole (handOver.readLocked()));
    }

    writing = false;
    first.join();
    second.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (backwards.load(), 0);
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (handOver.readLocked(), *makeList (k - 1));
}

TEST (SingleReaderHandOver, replaceWaitsUntilTheReaderPutsTheListBack)
{
    SingleReaderHandOver<std::vector<int>> handOver;
    handOver.replace (makeList (1));

    std::atomic<bool> holding { false }, release { false }, replaced { false };

    std::thread reader ([&]
    {
        handOver.readLockFree ([&] (const std::vector<int>&)
        {
            holding = true;

            while (! release)
                std::this_thread::yield();
        });
    });

    while (! holding)
        std::this_thread::yield();

    // While the list is taken, other lock-free readers get nothing and the locked reader
    // still sees the current list.
    EXPECT_FALSE (handOver.readLockFree ([] (const std::vector<int>&) {}));
    EXPECT_EQ (handOver.readLocked(), *makeList (1));

    std::thread writer ([&]
    {
        handOver.replace (makeList (2));
        replaced = true;
    });

    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (replaced.load());

    release = true;
    reader.join();
    writer.join();

    EXPECT_TRUE (replaced.load());
    std::vector<int> copy;
    EXPECT_TRUE (handOver.readLockFree ([&copy] (const std::vector<int>& list) { copy = list; }));
    EXPECT_EQ (copy, *makeList (2));
}

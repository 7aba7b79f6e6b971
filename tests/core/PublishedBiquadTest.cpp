/*
 * Checks the handoff of biquad coefficient sets between one writer and one reader: publish stores
 * a set, and readIfChanged copies it only when it is newer than the reader's lastSeen marker. A
 * neverRead marker makes the first read return the initial flat set, and later reads return false
 * until another publish.
 */
#include "core/PublishedBiquad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tessaline;

TEST (PublishedBiquad, readerSeesEachNewSetOnceAndUnchangedSetsNot)
{
    PublishedBiquad published;
    BiquadCoefficients coefficients {};
    auto lastSeen = PublishedBiquad::neverRead;

    ASSERT_TRUE (published.readIfChanged (coefficients, lastSeen));
    EXPECT_EQ (coefficients, flatBiquad);
    EXPECT_FALSE (published.readIfChanged (coefficients, lastSeen));

    const BiquadCoefficients next { 0.5f, 0.1f, 0.2f, -0.3f, 0.4f };
    published.publish (next);
    ASSERT_TRUE (published.readIfChanged (coefficients, lastSeen));
    EXPECT_EQ (coefficients, next);
    EXPECT_FALSE (published.readIfChanged (coefficients, lastSeen));
}

TEST (PublishedBiquad, concurrentReaderNeverCopiesAHalfWrittenSet)
{
    PublishedBiquad published;
    std::atomic<bool> writing { true };
    std::atomic<int> torn { 0 }, backwards { 0 }, changes { 0 };

    // Set k holds k in all five places, so a mixed copy shows at once.
    std::thread reader ([&]
    {
        BiquadCoefficients coefficients {};
        auto lastSeen = PublishedBiquad::neverRead;
        // The highest first coefficient seen so far; the writer publishes sets in rising order, so
        // a lower value means an older set arrived after a newer one.
        float newest = 0.0f;

        while (writing)
        {
            if (! published.readIfChanged (coefficients, lastSeen))
                continue;

            ++changes;

            // The initial flat set is not one of the writer's k sets, so it is skipped before the
            // torn and order checks.
            if (coefficients == flatBiquad)
                continue;

            for (auto value : coefficients)
                torn += value != coefficients[0] ? 1 : 0;

            backwards += coefficients[0] < newest ? 1 : 0;
            newest = coefficients[0];
        }
    });

    // Keep writing until the reader has caught a good number of sets.
    for (int k = 1; changes < 1000 && k < 10000000; ++k)
    {
        const auto value = (float) k;
        published.publish ({ value, value, value, value, value });
        std::this_thread::yield();   // the message thread writes now and then, not without pause
    }

    // The writer stops once the reader has counted 1000 changes, or after ten million sets;
    // clearing the flag then ends the reader's loop.
    writing = false;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (backwards.load(), 0);
    EXPECT_GE (changes.load(), 1000);
}

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// The test thread is the framework's message thread, as the host's UI thread is.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}

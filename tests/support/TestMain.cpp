#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>

// The test thread is the framework's message thread, as the host's UI thread is.
int main (int argc, char** argv)
{
    // With no display named, the framework falls back to ":0.0" as soon as a component is
    // shown, which would tie the test to whatever X server happens to listen there (and
    // end it when that server goes). A name that cannot be parsed keeps it off screen;
    // tests that want a display name their own.
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
        setenv ("DISPLAY", ":none", 1);

    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}

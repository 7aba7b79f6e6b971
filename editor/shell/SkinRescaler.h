#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessaline
{

/** Rescales an image in high quality on a worker thread of its own and hands the result to the
    message thread, so that the message thread never waits for a rescale during a live resize.
    Only the newest request counts: one that has not started when another comes is dropped. */
class SkinRescaler
{
public:
    /** Called on the message thread with the image asked for and its rescaled copy. */
    using Delivery = std::function<void (const juce::Image& source, const juce::Image& rescaled)>;

    explicit SkinRescaler (Delivery onRescaled);

    /** Waits for a rescale under way; nothing is delivered after. */
    ~SkinRescaler();

    void request (const juce::Image& source, juce::Rectangle<int> pixels);

private:
    Delivery onRescaled;
    juce::ThreadPool worker { 1 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SkinRescaler)
    JUCE_DECLARE_NON_COPYABLE (SkinRescaler)
};

} // namespace tessaline

#include "editor/shell/SkinRescaler.h"

namespace tessaline
{

SkinRescaler::SkinRescaler (Delivery delivery)
    : onRescaled (std::move (delivery))
{
}

SkinRescaler::~SkinRescaler()
{
    worker.removeAllJobs (false, -1);
}

void SkinRescaler::request (const juce::Image& source, juce::Rectangle<int> pixels)
{
    // Drops a request that has not started; one under way finishes and is delivered, and the
    // view keeps only the size it still draws.
    worker.removeAllJobs (false, 0);

    worker.addJob ([source, pixels, self = juce::WeakReference<SkinRescaler> (this)]
    {
        const auto rescaled = source.rescaled (pixels.getWidth(), pixels.getHeight(), juce::Graphics::highResamplingQuality);

        juce::MessageManager::callAsync ([source, rescaled, self]
        {
            if (self != nullptr)
                self->onRescaled (source, rescaled);
        });
    });
}

} // namespace tessaline

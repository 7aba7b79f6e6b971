#include "engine/FormatConverter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessaline
{

namespace
{
    struct Route
    {
        int source;
        float gain;
    };

    constexpr int maxRoutes = 16;

    // Output channel k (ACN) takes its route k from the FuMa channel order.
    const std::array<Route, maxRoutes>& fumaToAcnRoutes()
    {
        static const auto routes = []
        {
            const auto w = std::sqrt (2.0f);
            const auto a = std::sqrt (0.75f);
            const auto b = std::sqrt (0.625f);
            const auto c = std::sqrt (5.0f / 9.0f);
            const auto d = std::sqrt (32.0f / 45.0f);

            return std::array<Route, maxRoutes> { { { 0, w }, { 2, 1 }, { 3, 1 }, { 1, 1 },
                                                    { 8, a }, { 6, a }, { 4, 1 }, { 5, a }, { 7, a },
                                                    { 15, b }, { 13, c }, { 11, d }, { 9, 1 }, { 10, d }, { 12, c }, { 14, b } } };
        }();

        return routes;
    }
}

void FormatConverter::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    if (conversionType != fumaToAcn)
        return;

    const auto& routes = fumaToAcnRoutes();
    const auto numChannels = buffer.getNumChannels();
    const auto numRoutes = std::min (numChannels, maxRoutes);
    auto* const* channels = buffer.getArrayOfWritePointers();

    // One frame at a time: each output reads the untouched input of its frame.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        std::array<float, maxRoutes> frame {};

        // A block cut inside an order has no source for some routes: those come out silent.
        for (int k = 0; k < numRoutes; ++k)
        {
            const auto source = routes[(size_t) k].source;
            frame[(size_t) k] = source < numChannels ? channels[source][i] : 0.0f;
        }

        for (int k = 0; k < numRoutes; ++k)
            channels[k][i] = frame[(size_t) k] * routes[(size_t) k].gain;
    }
}

} // namespace tessaline

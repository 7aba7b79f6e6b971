/*
 * Pans one source per input channel onto the eight cube channels. The constructor makes a
 * SourcePanner for each attenuation slot. Each block reads the positions lock-free and updates
 * each panned source. It then mixes the sources into mixBuffer in pieces no longer than the
 * prepared size, copies the mix over the first eight channels and clears any further channels.
 */
#include "engine/Panner3D.h"

namespace tessaline
{

namespace
{
    constexpr int numCorners = SourcePanner::numCorners;
    // The buffers keep this size until prepareToPlay resizes them.
    constexpr int unpreparedBlockSize = 512;
}

Panner3D::Panner3D (IProcessorStateProvider* provider)
    : stateProvider (provider),
      sourceBuffer (1, unpreparedBlockSize),
      mixBuffer (numCorners, unpreparedBlockSize)
{
    const auto& slots = stateProvider->getAttenuationSlots();

    for (const auto& slot : slots)
    {
        sources.push_back (std::make_unique<SourcePanner> (slot));
        sources.back()->setPosition (0.0f, 0.0f, 0.0f);
    }

    // With this reserve, the position list need not grow in processBlock for up to maxSources
    // entries.
    positions.reserve ((size_t) maxSources);
}

bool Panner3D::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return hasConfigWithNumChannels (layouts.getMainInputChannels()) && layouts.getMainOutputChannels() == numCorners;
}

void Panner3D::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // With the avoid-reallocating flag set, a smaller size reuses the existing memory.
    sourceBuffer.setSize (1, maximumBlockSize, false, false, true);
    mixBuffer.setSize (numCorners, maximumBlockSize, false, false, true);

    for (auto& source : sources)
        source->prepare (sampleRate);
}

void Panner3D::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    positions.clear();
    stateProvider->getPositionsLockFree (positions);

    // Only as many sources are panned as there are channels, positions and panners, whichever is
    // least.
    const auto numSources = std::min ({ buffer.getNumChannels(), (int) positions.size(), (int) sources.size() });

    for (int i = 0; i < numSources; ++i)
    {
        const auto& p = positions[(size_t) i];
        sources[(size_t) i]->setPosition ((float) p.x, (float) p.y, (float) p.z);
        sources[(size_t) i]->updateShelf();
    }

    // Hosts may send blocks longer than prepared: pan them in prepared-size pieces.
    const auto chunkSize = mixBuffer.getNumSamples();

    for (int start = 0; start < buffer.getNumSamples(); start += chunkSize)
    {
        const auto length = std::min (chunkSize, buffer.getNumSamples() - start);
        // For example, a 1200-sample block with 512 prepared is panned in pieces of 512, 512 and
        // 176 samples.
        mixSources (buffer, numSources, start, length);

        for (int corner = 0; corner < numCorners && corner < buffer.getNumChannels(); ++corner)
            buffer.copyFrom (corner, start, mixBuffer, corner, 0, length);
    }

    for (int channel = numCorners; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void Panner3D::mixSources (const juce::AudioBuffer<float>& buffer, int numSources, int start, int numSamples)
{
    // The mix is cleared for each piece because each source adds into it; sourceBuffer is scratch
    // space for one source at a time.
    mixBuffer.clear (0, numSamples);

    for (int i = 0; i < numSources; ++i)
        sources[(size_t) i]->process (buffer.getReadPointer (i, start), sourceBuffer.getWritePointer (0), mixBuffer, numSamples);
}

} // namespace tessaline

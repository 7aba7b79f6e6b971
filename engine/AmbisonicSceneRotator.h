#pragma once

#include "core/ParameterInterfaces.h"
#include "core/SceneRotation.h"
#include "engine/ProcessorBase.h"

#include <array>

namespace tessaline
{

/** Where the block of an order starts in a list of square blocks of orders 0, 1, 2, ... */
constexpr size_t offsetOfOrderBlock (int order) noexcept
{
    size_t offset = 0;

    for (int l = 0; l < order; ++l)
        offset += (size_t) ((2 * l + 1) * (2 * l + 1));

    return offset;
}

/** Rotates a whole ambisonic scene by the group's yaw, pitch and roll. Each order is
    rotated within itself by a matrix for real spherical harmonics, built up to the
    seventh order from the first-order rotation. */
class AmbisonicSceneRotator : public ProcessorBase
{
public:
    static constexpr int maxOrder = 7;

    /** The orders are fixed by the configurations the chain is built for. */
    AmbisonicSceneRotator (IProcessorStateProvider* provider, ChannelConfigId inputConfig, ChannelConfigId outputConfig);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

    /** Entry (row, column) of the block of one order, rows and columns 0 to 2 * order. */
    float getMatrixEntry (int order, int row, int column) const noexcept;

    /** Rebuilds the matrix from these angles (radians) if they differ from the last ones. */
    void updateMatrix (float yaw, float pitch, float roll);

private:
    static constexpr int maxBandSize = 2 * maxOrder + 1;
    using Band = std::array<double, (size_t) (maxBandSize * maxBandSize)>;

    void buildFirstOrder (float yaw, float pitch, float roll);
    void buildOrder (int order, const Band& previous, Band& current) const;
    void storeBand (int order, const Band& band);
    void rotateOrder (juce::AudioBuffer<float>& buffer, int order);

    IProcessorStateProvider* const stateProvider;
    const int inputOrder, outputOrder;

    RotationMatrix<double> rotation {};
    std::array<float, offsetOfOrderBlock (maxOrder + 1)> shMatrix {};
    Band previousBand {}, currentBand {};

    float lastYaw = 0.0f, lastPitch = 0.0f, lastRoll = 0.0f;
    bool matrixBuilt = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbisonicSceneRotator)
};

} // namespace tessaline

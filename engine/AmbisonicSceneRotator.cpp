/*
 * Keeps a block-diagonal rotation matrix for real spherical harmonics, with one square block per
 * order, and applies it in place to an ambisonic buffer. Each block reads the yaw, pitch and roll
 * from the state provider. updateMatrix rebuilds only when an angle has changed: it turns the
 * angles into the first-order block and derives each higher block, up to the output order, by a
 * recursion whose weights are tabulated once. Channels above the rotated order are cleared.
 */
#include "engine/AmbisonicSceneRotator.h"

#include "core/ParameterIds.h"
#include "core/SceneRotation.h"
#include "engine/MatrixMix.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace tessaline
{

namespace
{
    int channelsOfOrder (int order)  { return (order + 1) * (order + 1); }

    // Returns the highest order whose channels all fit, capped at maxOrder. For example, 10
    // channels give order 2, since 9 channels fit and 16 do not.
    int orderFittingChannels (int numChannels)
    {
        int order = 0;

        while (order < AmbisonicSceneRotator::maxOrder && channelsOfOrder (order + 1) <= numChannels)
            ++order;

        return order;
    }

    double kronecker (int a, int b)  { return a == b ? 1.0 : 0.0; }

    // Holds the u, v and w weights of the recursion for one (l, m, n).
    struct RecursionWeights
    {
        double u, v, w;
    };

    constexpr int maxBandSize = 2 * AmbisonicSceneRotator::maxOrder + 1;
    using WeightTable = std::array<std::array<RecursionWeights, (size_t) (maxBandSize * maxBandSize)>, (size_t) AmbisonicSceneRotator::maxOrder + 1>;

    // The weights depend only on (l, m, n): computed once, so a rebuild takes no square root.
    const WeightTable& recursionWeights()
    {
        static const auto table = []
        {
            WeightTable weights {};

            for (int l = 2; l <= AmbisonicSceneRotator::maxOrder; ++l)
            {
                for (int m = -l; m <= l; ++m)
                {
                    for (int n = -l; n <= l; ++n)
                    {
                        const auto absM = std::abs (m);
                        // The denominator depends on whether n lies at the block's edge. For l =
                        // 2, n = 1 gives 3 * 1 = 3, and n = 2 gives 2 * 2 * 3 = 12.
                        const double d = std::abs (n) < l ? (l + n) * (l - n) : 2 * l * (2 * l - 1);
                        auto& entry = weights[(size_t) l][(size_t) ((m + l) * (2 * l + 1) + (n + l))];
                        // u is zero at m = ±l. The integer product is formed before it is divided
                        // by the double d.
                        entry.u = std::sqrt ((l + m) * (l - m) / d);
                        // At m = 0 the factor under the root doubles and v takes a negative sign.
                        entry.v = 0.5 * std::sqrt ((1.0 + kronecker (m, 0)) * (l + absM - 1) * (l + absM) / d) * (1.0 - 2.0 * kronecker (m, 0));
                        // w is zero at m = 0, and through the product under the root it is also
                        // zero at |m| = l - 1 and |m| = l.
                        entry.w = -0.5 * std::sqrt ((l - absM - 1) * (l - absM) / d) * (1.0 - kronecker (m, 0));
                    }
                }
            }

            return weights;
        }();

        return table;
    }
}

AmbisonicSceneRotator::AmbisonicSceneRotator (IProcessorStateProvider* provider, ChannelConfigId inputConfig, ChannelConfigId outputConfig)
    : stateProvider (provider),
      inputOrder (getAmbisonicOrder (inputConfig)),
      outputOrder (isAmbisonicConfig (outputConfig) ? getAmbisonicOrder (outputConfig) : inputOrder)
{
    // Building the static table here keeps its square roots out of the first rebuild, which runs
    // inside processBlock.
    recursionWeights();
}

bool AmbisonicSceneRotator::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    constexpr int firstOrderChannels = 4;
    // Only first order is required on both sides; the orders actually rotated come from the
    // configurations and the channels of each block.
    return layouts.getMainInputChannels() >= firstOrderChannels && layouts.getMainOutputChannels() >= firstOrderChannels;
}

float AmbisonicSceneRotator::getMatrixEntry (int order, int row, int column) const noexcept
{
    // Order 2 starts after 1 + 9 entries, so its entry (1, 2) sits at 10 + 1 * 5 + 2 = 17.
    return shMatrix[offsetOfOrderBlock (order) + (size_t) (row * (2 * order + 1) + column)];
}

void AmbisonicSceneRotator::updateMatrix (float yaw, float pitch, float roll)
{
    // The comparison is exact, so any change to an angle rebuilds, and the first call always
    // builds.
    if (matrixBuilt && yaw == lastYaw && pitch == lastPitch && roll == lastRoll)
        return;

    lastYaw = yaw;
    lastPitch = pitch;
    lastRoll = roll;
    matrixBuilt = true;

    // Blocks above the output order stay zero. The single entry of one leaves W unrotated.
    shMatrix.fill (0.0f);
    shMatrix[0] = 1.0f;
    buildFirstOrder (yaw, pitch, roll);

    // Written row by row, the 3 x 3 rotation matches the Band layout at order 1, where each row is
    // three entries wide.
    for (size_t i = 0; i < 9; ++i)
        previousBand[i] = rotation[i / 3][i % 3];

    storeBand (1, previousBand);

    // Each order reads only the band below it, so the two bands are swapped rather than copied.
    for (int order = 2; order <= juce::jmin (outputOrder, maxOrder); ++order)
    {
        buildOrder (order, previousBand, currentBand);
        storeBand (order, currentBand);
        std::swap (previousBand, currentBand);
    }
}

void AmbisonicSceneRotator::buildFirstOrder (float yaw, float pitch, float roll)
{
    using Approx = juce::dsp::FastMathApproximations;
    const auto scene = sceneRotation<double> (Approx::sin (yaw), Approx::cos (yaw), Approx::sin (pitch), Approx::cos (pitch),
                                              Approx::sin (roll), Approx::cos (roll));

    // The first-order channels (Y, Z, X) are the scene's (-x, z, y) = P (x, y, z): a direction
    // d comes out as scene d, so (Y, Z, X) turns by P scene P^T.
    constexpr int sceneAxisOf[3] = { 0, 2, 1 };
    constexpr double signOf[3] = { -1.0, 1.0, 1.0 };

    // Row 0 (Y) is minus the scene's x row. An entry whose row and column both carry the minus
    // sign keeps its sign.
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            rotation[row][column] = signOf[row] * signOf[column] * scene[(size_t) sceneAxisOf[row]][(size_t) sceneAxisOf[column]];
}

// The recursion of Ivanic and Ruedenberg: each order's block from the first-order block
// and the block of the order below.
void AmbisonicSceneRotator::buildOrder (int l, const Band& previous, Band& current) const
{
    const auto lp = l - 1;
    // a and b run from -(l - 1) to l - 1, and i and j run from -1 to 1. Both are centred, as the
    // recursion writes them.
    const auto previousAt = [&] (int a, int b) { return previous[(size_t) ((a + lp) * (2 * lp + 1) + (b + lp))]; };
    const auto r1 = [this] (int i, int j) { return rotation[(size_t) (i + 1)][(size_t) (j + 1)]; };

    // p combines row i of the first-order block with the block below. At the edges b = ±l it mixes
    // that block's two outer columns.
    const auto p = [&] (int i, int a, int b)
    {
        if (b == l)
            return r1 (i, 1) * previousAt (a, lp) - r1 (i, -1) * previousAt (a, -lp);

        if (b == -l)
            return r1 (i, 1) * previousAt (a, -lp) + r1 (i, -1) * previousAt (a, lp);

        return r1 (i, 0) * previousAt (a, b);
    };

    const auto& weights = recursionWeights()[(size_t) l];

    for (int m = -l; m <= l; ++m)
    {
        for (int n = -l; n <= l; ++n)
        {
            const auto index = (size_t) ((m + l) * (2 * l + 1) + (n + l));
            const auto [u, v, w] = weights[index];
            double value = 0.0;

            // Terms with a zero weight would read outside the previous block.
            if (u != 0.0)
                value += u * p (0, m, n);

            // The Kronecker deltas fold in the special factors at m = ±1. For m = 1 this gives
            // p(1, 0, n) * sqrt(2) and drops the p(-1, 0, n) term.
            if (v != 0.0)
            {
                if (m == 0)
                    value += v * (p (1, 1, n) + p (-1, -1, n));
                else if (m > 0)
                    value += v * (p (1, m - 1, n) * std::sqrt (1.0 + kronecker (m, 1)) - p (-1, -m + 1, n) * (1.0 - kronecker (m, 1)));
                else
                    value += v * (p (1, m + 1, n) * (1.0 - kronecker (m, -1)) + p (-1, -m - 1, n) * std::sqrt (1.0 + kronecker (m, -1)));
            }

            if (w != 0.0)
            {
                if (m > 0)
                    value += w * (p (1, m + 1, n) + p (-1, -m - 1, n));
                else
                    value += w * (p (1, m - 1, n) - p (-1, -m + 1, n));
            }

            current[index] = value;
        }
    }
}

void AmbisonicSceneRotator::storeBand (int order, const Band& band)
{
    // Order 3, for example, stores 49 entries from offset 1 + 9 + 25 = 35, each narrowed to float.
    const auto size = (size_t) ((2 * order + 1) * (2 * order + 1));
    const auto offset = offsetOfOrderBlock (order);

    for (size_t i = 0; i < size; ++i)
        shMatrix[offset + i] = (float) band[i];
}

void AmbisonicSceneRotator::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    // The angles are read every block; when they are unchanged, the cost is only the comparison in
    // updateMatrix.
    updateMatrix (stateProvider->getValue (ParameterIds::Panner3D_YAW()),
                  stateProvider->getValue (ParameterIds::Panner3D_PITCH()),
                  stateProvider->getValue (ParameterIds::Panner3D_ROLL()));

    const auto numChannels = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    // The rotation is also limited by the channels present: a 10-channel output rotates only
    // orders 1 and 2.
    const auto rotatedOrder = juce::jmin (orderFittingChannels (numChannels), outputOrder);

    // Order 0 is skipped because its one-entry block is one.
    for (int order = 1; order <= rotatedOrder; ++order)
        rotateOrder (buffer, order);

    // A higher-order input is cut to the output's order.
    for (int channel = channelsOfOrder (rotatedOrder); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void AmbisonicSceneRotator::rotateOrder (juce::AudioBuffer<float>& buffer, int order)
{
    // Order 2, for example, covers channels 4 to 8, using the 5 x 5 block at offset 10.
    const auto first = order * order;
    const auto size = 2 * order + 1;

    // Each order is rotated in place: the mix reads each run of samples whole first.
    mixMatrix (buffer.getArrayOfReadPointers() + first, size, buffer.getArrayOfWritePointers() + first, size,
               shMatrix.data() + offsetOfOrderBlock (order), 1, (size_t) size, buffer.getNumSamples());
}

} // namespace tessaline

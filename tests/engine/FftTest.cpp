/*
 * Checks the framework's complex and real-only FFTs against a brute-force DFT at sizes 2, 32 and
 * 2048, both forward and back. Random signals go through both transforms, and expectNear compares
 * the results bin by bin within 1e-3.
 */
#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>

// The framework's FFT, as this build configures it, against a direct DFT.
namespace
{

using Complex = std::complex<float>;

// Sums in double so the reference stays far inside the test's tolerance; sign -1 gives the forward
// transform and +1 the inverse, and neither is scaled by 1/n.
std::vector<Complex> directDft (const std::vector<Complex>& input, int sign)
{
    const auto n = input.size();
    std::vector<Complex> output (n);
    for (size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum;
        for (size_t t = 0; t < n; ++t)
            sum += std::complex<double> (input[t]) * std::polar (1.0, sign * juce::MathConstants<double>::twoPi * (double) (k * t % n) / (double) n);
        output[k] = Complex (sum);
    }
    return output;
}

std::vector<Complex> randomSignal (size_t n, bool real)
{
    // Seeded by the length, so each size gets the same signal on every run.
    juce::Random random ((juce::int64) n);
    std::vector<Complex> signal (n);
    for (auto& value : signal)
        value = { random.nextFloat() - 0.5f, real ? 0.0f : random.nextFloat() - 0.5f };
    return signal;
}

void expectNear (const Complex* actual, const std::vector<Complex>& expected, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        ASSERT_NEAR (actual[i].real(), expected[i].real(), 1.0e-3f) << i;
        ASSERT_NEAR (actual[i].imag(), expected[i].imag(), 1.0e-3f) << i;
    }
}

TEST (Fft, ComplexAndRealTransformsMatchTheDirectTransformAndInvert)
{
    for (const auto order : { 1, 5, 11 })
    {
        SCOPED_TRACE (order);
        const auto n = (size_t) 1 << order;
        juce::dsp::FFT fft (order);

        const auto complexInput = randomSignal (n, false);
        const auto expected = directDft (complexInput, -1);
        std::vector<Complex> output (n);
        fft.perform (complexInput.data(), output.data(), false);
        expectNear (output.data(), expected, n);

        auto inPlace = complexInput;
        fft.perform (inPlace.data(), inPlace.data(), false);
        expectNear (inPlace.data(), expected, n);

        // The unscaled reference spectrum must come back as the input, so the framework's inverse
        // applies the 1/n itself.
        fft.perform (expected.data(), output.data(), true);
        expectNear (output.data(), complexInput, n);

        const auto realInput = randomSignal (n, true);
        std::vector<float> data (2 * n);
        for (size_t i = 0; i < n; ++i)
            data[i] = realInput[i].real();

        // The result is interleaved real and imaginary parts, read here as complex bins; only the
        // n / 2 + 1 non-negative ones are checked, which is 17 for n = 32.
        fft.performRealOnlyForwardTransform (data.data(), true);
        expectNear (reinterpret_cast<const Complex*> (data.data()), directDft (realInput, -1), n / 2 + 1);

        fft.performRealOnlyInverseTransform (data.data());
        for (size_t i = 0; i < n; ++i)
            ASSERT_NEAR (data[i], realInput[i].real(), 1.0e-4f) << i;
    }
}

} // namespace

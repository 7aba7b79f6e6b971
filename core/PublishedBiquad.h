#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tessaline
{

/** Second-order filter coefficients b0, b1, b2, a1, a2, normalised so that a0 is 1 (the order
    of the framework's raw coefficients for a second-order filter). */
using BiquadCoefficients = std::array<float, 5>;

/** Passes the signal unchanged. */
constexpr BiquadCoefficients flatBiquad { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

/** One writer thread publishes coefficient sets; one real-time reader copies the newest
    consistent set without locking, waiting or allocating.

    A sequence number is odd while a set is being written. The reader reads the number, the
    values, then the number again: if it was odd or has moved, the copy may be torn and is
    thrown away; the reader keeps its previous set and tries again at its next call. */
class PublishedBiquad
{
public:
    /** No set has ever been read: start every reader's lastSeen with this. */
    static constexpr std::uint32_t neverRead = 1;   // odd: never a published sequence number

    explicit PublishedBiquad (const BiquadCoefficients& initial = flatBiquad)
    {
        for (std::size_t i = 0; i < initial.size(); ++i)
            values[i].store (initial[i], std::memory_order_relaxed);
    }

    /** Writer (one thread only). */
    void publish (const BiquadCoefficients& next) noexcept
    {
        const auto start = sequence.load (std::memory_order_relaxed) + 1;
        sequence.store (start, std::memory_order_relaxed);

        // Release: a reader that sees any new value also sees the odd number before it.
        for (std::size_t i = 0; i < next.size(); ++i)
            values[i].store (next[i], std::memory_order_release);

        sequence.store (start + 1, std::memory_order_release);
    }

    /** Reader: copies the newest set into out and returns true when it differs from the one
        seen last (lastSeen is then updated); returns false and leaves out alone when nothing
        new was published or a write is under way. */
    bool readIfChanged (BiquadCoefficients& out, std::uint32_t& lastSeen) const noexcept
    {
        const auto before = sequence.load (std::memory_order_acquire);

        if (before == lastSeen || (before & 1u) != 0)
            return false;

        BiquadCoefficients copy;

        for (std::size_t i = 0; i < copy.size(); ++i)
            copy[i] = values[i].load (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) != before)
            return false;

        out = copy;
        lastSeen = before;
        return true;
    }

private:
    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<float>, 5> values;
};

} // namespace tessaline

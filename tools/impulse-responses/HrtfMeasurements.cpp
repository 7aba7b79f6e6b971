/*
 * Loads a SOFA file through libmysofa's low-level calls, requires two receivers and a sampling
 * rate, converts the positions to Cartesian and indexes them for nearest-direction lookup. The
 * constructor also works out which receiver is the left ear, and getNearest uses that to copy out
 * the nearest measured pair with its direction in spherical form.
 */
#include "HrtfMeasurements.h"

#include <mysofa.h>
#include <algorithm>
#include <stdexcept>

namespace tessaline
{

void HrtfMeasurements::HrtfDeleter::operator() (MYSOFA_HRTF* h) const     { mysofa_free (h); }
void HrtfMeasurements::LookupDeleter::operator() (MYSOFA_LOOKUP* l) const { mysofa_lookup_free (l); }

HrtfMeasurements::HrtfMeasurements (const std::string& sofaPath)
{
    int error = MYSOFA_OK;
    hrtf.reset (mysofa_load (sofaPath.c_str(), &error));

    if (hrtf == nullptr || error != MYSOFA_OK || mysofa_check (hrtf.get()) != MYSOFA_OK
         || hrtf->R != 2 || hrtf->DataSamplingRate.elements < 1)
        throw std::runtime_error ("cannot read the HRTF set " + sofaPath);

    mysofa_tocartesian (hrtf.get());
    lookup.reset (mysofa_lookup_init (hrtf.get()));

    if (lookup == nullptr)
        throw std::runtime_error ("cannot index the HRTF set " + sofaPath);

    // SOFA's y axis points to the listener's left: the receiver with positive y is the left ear.
    const auto* receivers = hrtf->ReceiverPosition.values;
    // Receiver positions are stored C values apiece, so receivers[1] is the first receiver's y and
    // receivers[C + 1] is the second's; receiver 0 is left when its y is the larger.
    leftReceiver = receivers[1] > receivers[hrtf->C + 1] ? 0u : 1u;
}

HrtfMeasurements::~HrtfMeasurements() = default;

double HrtfMeasurements::getSampleRate() const
{
    return hrtf->DataSamplingRate.values[0];
}

HrtfMeasurements::EarResponses HrtfMeasurements::getNearest (float x, float y, float z) const
{
    // Scene axes to SOFA's: front, left, up.
    float coordinate[] { y, -x, z };
    const auto index = mysofa_lookup (lookup.get(), coordinate);

    if (index < 0)
        throw std::runtime_error ("no measurement near the requested direction");

    const auto length = hrtf->N;
    // DataIR is stored measurement by receiver by sample, so each measurement takes R * N floats.
    const auto* measurement = hrtf->DataIR.values + (size_t) index * hrtf->R * length;
    const auto* left = measurement + leftReceiver * length;
    const auto* right = measurement + (1u - leftReceiver) * length;

    float position[3];
    std::copy_n (hrtf->SourcePosition.values + (size_t) index * hrtf->C, 3, position);
    mysofa_c2s (position);

    return { { left, left + length }, { right, right + length }, position[0], position[1] };
}

} // namespace tessaline

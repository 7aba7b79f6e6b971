#pragma once

#include <memory>
#include <string>
#include <vector>

struct MYSOFA_HRTF;
struct MYSOFA_LOOKUP;

namespace tessaline
{

/** The head-related impulse responses of a SOFA file, as measured: read without the
    loudness normalisation that libmysofa's convenience API applies. */
class HrtfMeasurements
{
public:
    /** Throws std::runtime_error when the file cannot be read or is not a valid set. */
    explicit HrtfMeasurements (const std::string& sofaPath);
    ~HrtfMeasurements();

    double getSampleRate() const;

    struct EarResponses
    {
        std::vector<float> left, right;
        float azimuth, elevation; // of the measurement, in degrees, the set's own convention: azimuth positive to the left
    };

    /** The measured pair whose direction is nearest to (x, y, z) in scene axes:
        x right, y front, z up. */
    EarResponses getNearest (float x, float y, float z) const;

private:
    struct HrtfDeleter   { void operator() (MYSOFA_HRTF*) const; };
    struct LookupDeleter { void operator() (MYSOFA_LOOKUP*) const; };

    std::unique_ptr<MYSOFA_HRTF, HrtfDeleter> hrtf;
    std::unique_ptr<MYSOFA_LOOKUP, LookupDeleter> lookup;
    unsigned leftReceiver = 0;
};

} // namespace tessaline

#pragma once

#include "editor/values/KnobView.h"

namespace tessaline
{

/** The group's azimuth, a full turn from -pi to pi. */
class AzimuthKnobView : public KnobView
{
public:
    explicit AzimuthKnobView (ApvtsManager& manager);

    float getKnobValue() override;

private:
    ApvtsManager* sphericalPosition;
};

} // namespace tessaline

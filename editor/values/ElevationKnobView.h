#pragma once

#include "editor/values/KnobView.h"

namespace tessaline
{

/** The group's elevation, a full turn from -pi to pi (beyond a pole it goes on turning). */
class ElevationKnobView : public KnobView
{
public:
    explicit ElevationKnobView (ApvtsManager& manager);

    float getKnobValue() override;

private:
    ApvtsManager* sphericalPosition;
};

} // namespace tessaline

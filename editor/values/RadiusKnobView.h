#pragma once

#include "editor/values/KnobView.h"

namespace tessaline
{

/** The group's distance from the centre. */
class RadiusKnobView : public KnobView
{
public:
    explicit RadiusKnobView (ApvtsManager& manager);

    float getKnobValue() override;

private:
    ApvtsManager* sphericalPosition;
};

} // namespace tessaline

#include "editor/values/RadiusKnobView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

namespace
{
    // A little beyond the largest radius (a corner of the scene, 5.196), which thus stays below the end.
    constexpr float fullScaleRadius = 5.2f;
}

RadiusKnobView::RadiusKnobView (ApvtsManager& manager) : KnobView (manager), sphericalPosition (&manager) {}

float RadiusKnobView::getKnobValue()
{
    return sphericalPosition->getRadius() / fullScaleRadius;
}

} // namespace tessaline

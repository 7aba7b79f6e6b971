/*
 * Shows the elevation on a knob by mapping -pi to pi onto 0 to 1: -pi reads 0 and 0 reads 0.5.
 */
#include "editor/values/ElevationKnobView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

ElevationKnobView::ElevationKnobView (ApvtsManager& manager) : KnobView (manager), sphericalPosition (&manager) {}

float ElevationKnobView::getKnobValue()
{
    return fractionOfATurn (sphericalPosition->getElevation());
}

} // namespace tessaline

/*
 * The knob's value is the azimuth, read from the manager on every call, passed through
 * fractionOfATurn.
 */
#include "editor/values/AzimuthKnobView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

AzimuthKnobView::AzimuthKnobView (ApvtsManager& manager) : KnobView (manager), sphericalPosition (&manager) {}

float AzimuthKnobView::getKnobValue()
{
    return fractionOfATurn (sphericalPosition->getAzimuth());
}

} // namespace tessaline

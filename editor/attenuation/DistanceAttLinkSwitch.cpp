/*
 * Ties the switch to the distance attenuation link parameter. Switched on, it copies the gain
 * attenuation's curve, start and end into the EQ attenuation; switching it off changes nothing.
 */
#include "editor/attenuation/DistanceAttLinkSwitch.h"

#include "core/ParameterIds.h"

namespace tessaline
{

DistanceAttLinkSwitch::DistanceAttLinkSwitch (ApvtsManager& manager)
    : LinkSwitch (manager)
{
    paramId = ParameterIds::DistanceAttLink();
}

void DistanceAttLinkSwitch::linkToggled (bool isOn)
{
    using namespace ParameterIds;

    if (! isOn)
        return;

    copyValue (DistanceGainAttCurve(), DistanceEqGainAttCurve());
    copyValue (DistanceGainAttStart(), DistanceEqGainAttStart());
    copyValue (DistanceGainAttEnd(), DistanceEqGainAttEnd());
}

} // namespace tessaline

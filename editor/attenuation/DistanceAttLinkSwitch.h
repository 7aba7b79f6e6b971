#pragma once

#include "editor/values/LinkSwitch.h"

namespace tessaline
{

/** The link of the gain and EQ distance attenuation: switched on, it copies the gain
    attenuation's curve, start and end to the EQ attenuation. */
class DistanceAttLinkSwitch : public LinkSwitch
{
public:
    explicit DistanceAttLinkSwitch (ApvtsManager& manager);

    void linkToggled (bool isOn) override;
};

} // namespace tessaline

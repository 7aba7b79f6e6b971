#pragma once

#include "editor/values/LinkSwitch.h"

namespace tessaline
{

/** One of the three pairwise links of width, height and depth. A click never leaves exactly
    two links on (two links tie all three scales): it turns all three on or off. Then the
    linked scales are made equal. */
class ScaleLinkSwitch : public LinkSwitch
{
public:
    explicit ScaleLinkSwitch (ApvtsManager& manager);

    void linkToggled (bool isOn) override;
};

} // namespace tessaline

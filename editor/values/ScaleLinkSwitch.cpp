/*
 * Handles a click on one of the three scale links. When the manager counts exactly two links on,
 * all three are set to the new state inside one gesture. Then the scales are copied along every
 * link that is on, in as many passes as there are links on.
 */
#include "editor/values/ScaleLinkSwitch.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "editor/input/ChangeGesture.h"

namespace tessaline
{

ScaleLinkSwitch::ScaleLinkSwitch (ApvtsManager& manager)
    : LinkSwitch (manager)
{
}

void ScaleLinkSwitch::linkToggled (bool isOn)
{
    using namespace ParameterIds;
    const juce::StringArray links { WidthHeightLink(), HeightDepthLink(), DepthWidthLink() };

    // The count is read after the click has set this link, so a count of two leaves a state that
    // would tie all three scales while not all three links are on.
    if (apvtsManager->getNumScaleLinks() == 2)
    {
        const ChangeGesture gesture (*apvtsManager, links);

        for (const auto& link : links)
            apvtsManager->setBoolValue (link, isOn);
    }

    // With all three on, three passes leave every scale equal to the width.
    for (int pass = 0; pass < apvtsManager->getNumScaleLinks(); ++pass)
    {
        // One link on needs a single pass. Further passes carry a value copied by one link on
        // through the others.
        if (apvtsManager->getBoolValue (WidthHeightLink()))
            copyValue (Width(), Height());

        if (apvtsManager->getBoolValue (HeightDepthLink()))
            copyValue (Depth(), Height());

        if (apvtsManager->getBoolValue (DepthWidthLink()))
            copyValue (Width(), Depth());
    }
}

} // namespace tessaline

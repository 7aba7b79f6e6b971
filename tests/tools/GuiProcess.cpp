#include "GuiProcess.h"

#include "support/PrivateDisplay.h"

namespace klvtest
{

HostRun runGui (const juce::StringArray& steps)
{
    const PrivateDisplay display;

    if (display.getName().isEmpty())
    {
        HostRun failed;
        failed.err = "no private X server (is Xvfb installed?)";
        return failed;
    }

    juce::StringArray command { "env", "DISPLAY=" + display.getName(), KLV_GUI_PATH, klvBundle().getFullPathName() };
    command.addArray (steps);
    return runCommand (command);
}

} // namespace klvtest

#include "GuiProcess.h"

#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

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
    return runProcess (command);
}

juce::File guiArtefact (const juce::String& fileName)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = juce::File (KLV_GUI_ARTEFACTS_DIR)
                            .getChildFile (juce::String (test->test_suite_name()) + "." + test->name());
    folder.createDirectory();
    return folder.getChildFile (fileName);
}

} // namespace klvtest

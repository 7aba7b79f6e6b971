/*
 * Gives each running test its own folder under the GUI artefacts directory, named suite.test and
 * made if missing, and returns a file inside it.
 */
#include "support/host/GuiProcess.h"

#include <gtest/gtest.h>

namespace klvtest
{

juce::File guiArtefact (const juce::String& fileName)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = juce::File (KLV_GUI_ARTEFACTS_DIR)
                            .getChildFile (juce::String (test->test_suite_name()) + "." + test->name());
    folder.createDirectory();
    return folder.getChildFile (fileName);
}

} // namespace klvtest

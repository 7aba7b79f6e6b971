/*
 * Drives each mode switch through the same cases: a view made over a config tree, clicks delivered
 * through DesktopInput, and the tree read back with ConfigSettings::isOn. Each case pairs a
 * switch's maker with the setting it flips, so a switch added as one more row goes through every
 * test. The last test hangs a listener on the tree that deletes the switch as soon as the setting
 * changes, which happens inside the switch's own click.
 */
#include "support/editor/DesktopInput.h"
#include "editor/shell/AdvancedModeSwitch.h"
#include "editor/shell/ConfigSettings.h"
#include "editor/shell/DarkModeSwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tessaline;

namespace
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<trellis::View> (juce::ValueTree&)> make;
        const juce::Identifier& setting;
    };

    const Case cases[] = {
        { "advanced", [] (juce::ValueTree& t) { return std::make_unique<AdvancedModeSwitch> (t); }, ConfigStateIds::isAdvanced() },
        { "dark", [] (juce::ValueTree& t) { return std::make_unique<DarkModeSwitch> (t); }, ConfigStateIds::isDark() },
    };

    // Both settings start as false booleans, so a click must change an existing property rather
    // than add one; the count of two checked after the first click relies on this.
    juce::ValueTree freshConfigState()
    {
        juce::ValueTree tree ("ConfigState");
        tree.setProperty (ConfigStateIds::isAdvanced(), false, nullptr);
        tree.setProperty (ConfigStateIds::isDark(), false, nullptr);
        return tree;
    }

    /** What the editor does on a mode change: the script re-renders, removing views. */
    struct RemovesTheSwitch : juce::ValueTree::Listener
    {
        std::unique_ptr<trellis::View>& view;
        explicit RemovesTheSwitch (std::unique_ptr<trellis::View>& v) : view (v) {}
        // Resets the view on any property change, so the switch is destroyed while its own click
        // is still being handled.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { view.reset(); }
    };
}

TEST (ModeSwitch, aClickTurnsItsSettingOnAndOff)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto configState = freshConfigState();
        const auto view = c.make (configState);
        view->setBounds (0, 0, 60, 30);
        klvtest::DesktopInput input (*view);

        input.click ({ 30, 15 });
        EXPECT_TRUE (ConfigSettings::isOn (configState, c.setting));
        EXPECT_EQ (configState.getNumProperties(), 2);   // the setting stays a boolean among the two

        // A second click, at another point inside the 60 by 30 bounds, turns the setting back off.
        input.click ({ 5, 5 });
        EXPECT_FALSE (ConfigSettings::isOn (configState, c.setting));
    }
}

TEST (ModeSwitch, anAbsentSettingReadsAsOff)
{
    for (const auto& c : cases)
    {
        // No properties at all: the first click must still read the setting as off and so turn it
        // on.
        juce::ValueTree configState ("ConfigState");
        const auto view = c.make (configState);
        view->setBounds (0, 0, 60, 30);
        klvtest::DesktopInput input (*view);

        input.click ({ 30, 15 });
        EXPECT_TRUE ((bool) configState.getProperty (c.setting)) << c.name;
    }
}

// Freed memory is overwritten in these tests (MALLOC_PERTURB_), so a switch that touched
// itself after its handler deleted it would misbehave here.
TEST (ModeSwitch, aSwitchRemovedByItsOwnClickIsNotTouchedAfterwards)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto configState = freshConfigState();
        juce::Component window;
        window.setBounds (0, 0, 100, 100);
        auto view = c.make (configState);
        view->setBounds (10, 10, 60, 30);
        window.addAndMakeVisible (*view);
        RemovesTheSwitch script (view);
        configState.addListener (&script);
        klvtest::DesktopInput input (window);

        // The view sits at (10, 10), so the window point (40, 25) is the switch's centre, (30,
        // 15).
        input.click ({ 40, 25 });
        EXPECT_EQ (view, nullptr);
        EXPECT_TRUE (ConfigSettings::isOn (configState, c.setting));
        EXPECT_EQ (window.getNumChildComponents(), 0);

        input.click ({ 40, 25 });   // the window goes on taking input
        configState.removeListener (&script);
    }
}

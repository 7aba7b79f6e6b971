/*
 * Tests EditorSizeManager's arithmetic on an editor whose size nothing else sets, with the
 * display's user area supplied by a lambda so that each case picks its screen. A switch between
 * basic and advanced mode must rescale the width by a ratio and fit the result into the display.
 * The manager must put minimum and maximum sizes and a fixed aspect ratio on the editor's
 * constrainer. A restored tree in the same mode must leave the size alone. The host's scale must
 * map the user area into the editor's pixels, and invalid scales must be rejected. The tables hold
 * the expected results worked out from the design sizes 1030 x 658 and 1407 x 853.
 */
#include "core/ConfigStateIds.h"
#include "core/PluginProcessor.h"
#include "editor/EditorSizeManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace
{
    // The user areas the manager is given: a 1920 x 1040 screen, a 1366 x 728 one, an empty
    // rectangle, and one only 15 pixels high, which the switch table expects to behave like the
    // empty one.
    const juce::Rectangle<int> largeDisplay { 0, 0, 1920, 1040 };
    const juce::Rectangle<int> laptopDisplay { 0, 0, 1366, 728 };
    const juce::Rectangle<int> noDisplay;
    const juce::Rectangle<int> slitDisplay { 0, 0, 1920, 15 };

    /** An editor that leaves its size to the test: the manager's own arithmetic shows. */
    struct BareEditor : juce::AudioProcessorEditor
    {
        explicit BareEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor) {}
    };

    /** A processor's settings tree, a bare editor and a manager on it that sees a display
        with the given user area. */
    struct SizedEditor
    {
        // The lambda ignores the rectangle it is asked about and always answers userArea. The mode
        // is set before the manager exists and the listener is added after, so building the
        // fixture triggers no switch.
        SizedEditor (juce::Rectangle<int> userArea, bool advanced, float scale = 1.0f)
        {
            settings().setProperty (ConfigStateIds::isAdvanced(), advanced, nullptr);
            manager = std::make_unique<EditorSizeManager> (&editor, &settings(), scale, EditorSizeManager::advancedWidthRatio,
                                                           [userArea] (juce::Rectangle<int>) { return userArea; });
            // Without this listener the manager hears no property change, and switchTo would leave
            // the size unchanged.
            settings().addListener (manager.get());
        }

        juce::ValueTree& settings()              { return processor.configState; }
        void switchTo (bool advanced)           { settings().setProperty (ConfigStateIds::isAdvanced(), advanced, nullptr); }
        juce::Point<int> size() const           { return { editor.getWidth(), editor.getHeight() }; }

        void restore (const juce::String& isAdvancedText)
        {
            juce::ValueTree restored ("ConfigState");
            restored.setProperty (ConfigStateIds::isAdvanced(), isAdvancedText, nullptr);
            restored.setProperty (ConfigStateIds::isDark(), "0", nullptr);
            // Assigns a fresh tree to the processor's configState, as a state restore does; the
            // flags are text here, so the manager must read "1" and "0" as the mode.
            settings() = restored;
        }

        // Member order matters: the processor exists before the editor built on it, and the
        // manager, declared last, is destroyed first while both still exist.
        KelvaneAudioProcessor processor;
        BareEditor editor { processor };
        std::unique_ptr<EditorSizeManager> manager;
    };

    struct SwitchCase
    {
        const char* name;
        juce::Rectangle<int> userArea;
        // The host's scale given to the manager; the cases expect 0 and NaN to behave like 1.
        float scale;
        juce::Point<int> from;
        bool toAdvanced;
        juce::Point<int> expected;
    };

    // Each case starts in the other mode at from, switches, then expects the size and the new
    // mode's aspect ratio; for example 1030 wide basic becomes 1407 wide advanced, and 1407 /
    // 1.6494725 gives the height 853.
    const SwitchCase switchCases[] {
        { "basic to advanced on a large display",       largeDisplay,  1.0f, { 1030, 658 }, true,  { 1407, 853 } },
        { "advanced back to basic",                     largeDisplay,  1.0f, { 1407, 853 }, false, { 1030, 658 } },
        { "to advanced from 1000 wide",                 largeDisplay,  1.0f, { 1000, 639 }, true,  { 1367, 829 } },
        { "back to basic from 1500 wide",               largeDisplay,  1.0f, { 1500, 909 }, false, { 1098, 701 } },
        // 1366 wide with height 828 is too tall: the height becomes 708, the width floor (708 * 1.6494725).
        { "to advanced within a 1366 x 728 display",    laptopDisplay, 1.0f, { 1030, 658 }, true,  { 1167, 708 } },
        // A scale of 2 halves the display to 960 x 520.
        { "to advanced at the host's scale 2",          largeDisplay,  2.0f, { 1030, 658 }, true,  { 824, 500 } },
        { "a scale of 0 is ignored",                    laptopDisplay, 0.0f, { 1030, 658 }, true,  { 1167, 708 } },
        { "a scale that is not a number is ignored",    laptopDisplay, std::nanf (""), { 1030, 658 }, true, { 1167, 708 } },
        { "without a display the design size",          noDisplay,     1.0f, { 1030, 658 }, true,  { 1407, 853 } },
        { "on a display under 20 pixels high too",      slitDisplay,   1.0f, { 1030, 658 }, true,  { 1407, 853 } },
    };

    struct LimitCase
    {
        const char* name;
        juce::Rectangle<int> userArea;
        float scale;
        bool advanced;
        juce::Rectangle<int> limits;    // minimum width and height, maximum width and height
        // Width over height of the mode's design size: 1030 / 658 is about 1.5653 and 1407 / 853
        // about 1.6495.
        float aspectRatio;
    };

    // The maximum is the full width and the height less 15, so 1040 gives 1025, 728 gives 713, and
    // 520 at scale 2 gives 505. Where the design size does not fit, as 1407 x 853 in 1366 x 713,
    // the minimum drops to the maximum. With no display both are the design size.
    const LimitCase limitCases[] {
        { "basic on 1920 x 1040",           largeDisplay,  1.0f, false, { 1030, 658, 1920, 1025 }, 1.5653496f },
        { "advanced on 1920 x 1040",        largeDisplay,  1.0f, true,  { 1407, 853, 1920, 1025 }, 1.6494725f },
        { "advanced on a smaller display",  laptopDisplay, 1.0f, true,  { 1366, 713, 1366, 713 },  1.6494725f },
        { "basic at the host's scale 2",    largeDisplay,  2.0f, false, { 960, 505, 960, 505 },    1.5653496f },
        { "basic without a display",        noDisplay,     1.0f, false, { 1030, 658, 1030, 658 },  1.5653496f },
        { "advanced without a display",     noDisplay,     1.0f, true,  { 1407, 853, 1407, 853 },  1.6494725f },
    };
}

TEST (EditorSizeManager, switchingTheModeResizesByTheWidthRatioWithinTheDisplay)
{
    for (const auto& c : switchCases)
    {
        // Built in the opposite mode, so that switchTo is a real change of the flag.
        SizedEditor sized (c.userArea, ! c.toAdvanced, c.scale);
        sized.editor.setSize (c.from.x, c.from.y);
        sized.switchTo (c.toAdvanced);

        EXPECT_EQ (sized.size(), c.expected) << c.name;
        EXPECT_FLOAT_EQ ((float) sized.editor.getConstrainer()->getFixedAspectRatio(),
                         c.toAdvanced ? 1.6494725f : 1.5653496f) << c.name;
    }
}

TEST (EditorSizeManager, limitsRunFromTheDesignSizeToTheDisplayLessItsReserve)
{
    for (const auto& c : limitCases)
    {
        SizedEditor sized (c.userArea, c.advanced, c.scale);
        // The display lookup here ignores its argument, so an empty rectangle does. The last check
        // shows this call also clamps the editor's current size into the new limits.
        sized.manager->updateSize ({});
        const auto* constrainer = sized.editor.getConstrainer();

        EXPECT_EQ (juce::Rectangle<int> (constrainer->getMinimumWidth(), constrainer->getMinimumHeight(),
                                         constrainer->getMaximumWidth(), constrainer->getMaximumHeight()), c.limits) << c.name;
        EXPECT_FLOAT_EQ ((float) constrainer->getFixedAspectRatio(), c.aspectRatio) << c.name;
        EXPECT_GE (sized.editor.getWidth(), c.limits.getX()) << c.name << ": the limits apply at once";
    }
}

TEST (EditorSizeManager, aRestoreThatKeepsTheModeKeepsTheSize)
{
    SizedEditor sized (largeDisplay, false);
    sized.editor.setSize (1030, 658);

    // The first restore moves from basic to "1", so 1030 x 658 becomes the advanced 1407 x 853.
    sized.restore ("1");
    EXPECT_EQ (sized.size(), juce::Point<int> (1407, 853));

    // Further restores in the same mode must not apply the width ratio again, or the editor would
    // grow on each one.
    for (int i = 0; i < 3; ++i)
    {
        sized.restore ("1");
        EXPECT_EQ (sized.size(), juce::Point<int> (1407, 853)) << "restore " << i;
    }

    sized.switchTo (true);     // the same mode again, as a property change
    EXPECT_EQ (sized.size(), juce::Point<int> (1407, 853));

    // Restoring "0" brings back the basic design size.
    sized.restore ("0");
    EXPECT_EQ (sized.size(), juce::Point<int> (1030, 658));
}

TEST (EditorSizeManager, theDisplayAreaIsTheUserAreaInTheEditorsScaledPixels)
{
    // The edges are divided by the scale: left 10 and right 1376 become 5 and 688, width 683; top
    // 21 and bottom 748 become 10 and 374, height 364.
    SizedEditor sized ({ 10, 21, 1366, 727 }, false, 2.0f);
    EXPECT_EQ (sized.manager->getDisplayArea ({}), juce::Rectangle<int> (5, 10, 683, 364));

    // An infinite and a negative scale are both refused, leaving the earlier 2.
    sized.manager->setScale (std::numeric_limits<float>::infinity());
    sized.manager->setScale (-1.0f);
    EXPECT_EQ (sized.manager->getScale(), 2.0f);
}

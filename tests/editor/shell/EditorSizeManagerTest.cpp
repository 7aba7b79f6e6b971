#include "core/ConfigStateIds.h"
#include "core/PluginProcessor.h"
#include "editor/shell/EditorSizeManager.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace juce
{
    // Sizes in the failures as "1407, 853".
    static void PrintTo (const Point<int>& size, std::ostream* os)   { *os << size.toString(); }
}

namespace
{
    const juce::Rectangle<int> largeDisplay { 0, 0, 1920, 1040 };
    const juce::Rectangle<int> largerDisplay { 0, 0, 2560, 1400 };
    const juce::Rectangle<int> laptopDisplay { 0, 0, 1366, 728 };
    const juce::Rectangle<int> noDisplay;
    const juce::Rectangle<int> slitDisplay { 0, 0, 1920, 15 };

    /** An editor that leaves its size to the manager as the plug-in's editor does: it keeps
        itself within the limits whenever it is resized, takes the host's scale as a transform
        and resizes when a restore replaces the settings. */
    struct BareEditor : juce::AudioProcessorEditor,
                        juce::ValueTree::Listener
    {
        explicit BareEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor) {}

        void resized() override
        {
            if (manager != nullptr)
                manager->updateSize (getScreenBounds());
        }

        void setScaleFactor (float scale) override
        {
            if (! EditorSizeManager::isUsableScale (scale))
                return;

            manager->setScale (scale);
            juce::AudioProcessorEditor::setScaleFactor (scale);
            resized();
        }

        void valueTreeRedirected (juce::ValueTree&) override   { resized(); }

        EditorSizeManager* manager = nullptr;
    };

    /** A processor's settings tree, a bare editor and a manager on it that sees a display
        with the given user area, registered as the plug-in's editor registers them. */
    struct SizedEditor
    {
        SizedEditor (juce::Rectangle<int> userArea, bool advanced, float scale = 1.0f)
        {
            settings().setProperty (ConfigStateIds::isAdvanced(), advanced, nullptr);
            settings().addListener (&editor);
            manager = std::make_unique<EditorSizeManager> (&editor, &settings(), 1.0f, EditorSizeManager::advancedWidthRatio,
                                                           [userArea] (juce::Rectangle<int>) { return userArea; });
            editor.setResizable (true, true);
            manager->sizeForMode();
            settings().addListener (manager.get());
            editor.manager = manager.get();
            editor.setScaleFactor (scale);
        }

        ~SizedEditor()                          { settings().removeListener (&editor); }

        juce::ValueTree& settings()              { return processor.configState; }
        void switchTo (bool advanced)           { settings().setProperty (ConfigStateIds::isAdvanced(), advanced, nullptr); }
        juce::Point<int> size() const           { return { editor.getWidth(), editor.getHeight() }; }

        void restore (const juce::String& isAdvancedText)
        {
            juce::ValueTree restored ("ConfigState");
            restored.setProperty (ConfigStateIds::isAdvanced(), isAdvancedText, nullptr);
            restored.setProperty (ConfigStateIds::isDark(), "0", nullptr);
            settings() = restored;
        }

        klvtest::BareProcessor processor;
        BareEditor editor { processor };
        std::unique_ptr<EditorSizeManager> manager;
    };

    float aspectRatioOf (bool advanced)     { return advanced ? 1.6494725f : 1.5653496f; }

    struct SwitchCase
    {
        const char* name;
        juce::Rectangle<int> userArea;
        float scale;
        juce::Point<int> from;
        bool toAdvanced;
        juce::Point<int> expected;
    };

    const SwitchCase switchCases[] {
        { "basic to advanced on a large display",       largeDisplay,  1.0f, { 1030, 658 }, true,  { 1407, 853 } },
        { "advanced back to basic",                     largeDisplay,  1.0f, { 1407, 853 }, false, { 1030, 658 } },
        // 1200 * 1.3660194 rounds up to 1640, and the advanced proportions give 994 rows.
        { "to advanced from 1200 wide",                 largeDisplay,  1.0f, { 1200, 767 }, true,  { 1640, 994 } },
        // 1500 / 1.3660194 is 1098 with 701 rows, which the basic proportions make 1097 wide.
        { "back to basic from 1500 wide",               largeDisplay,  1.0f, { 1500, 909 }, false, { 1097, 701 } },
        // The advanced size does not fit 713 rows (728 less 15): the largest that does is 1176 x 713.
        { "to advanced within a 1366 x 728 display",    laptopDisplay, 1.0f, { 1030, 658 }, true,  { 1176, 713 } },
        // The host's scale, not the editor's scaled width, sets the size on screen.
        { "to advanced at the host's scale 1.25",       largerDisplay, 1.25f, { 1030, 658 }, true, { 1407, 853 } },
        // A scale of 2 halves the display to 960 x 520: 505 rows at most.
        { "to advanced at the host's scale 2",          largeDisplay,  2.0f, { 791, 505 }, true,  { 833, 505 } },
        { "a scale of 0 is ignored",                    laptopDisplay, 0.0f, { 1030, 658 }, true,  { 1176, 713 } },
        { "a scale that is not a number is ignored",    laptopDisplay, std::nanf (""), { 1030, 658 }, true, { 1176, 713 } },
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
    };

    const LimitCase limitCases[] {
        { "basic on 1920 x 1040",           largeDisplay,  1.0f, false, { 1030, 658, 1920, 1025 } },
        { "advanced on 1920 x 1040",        largeDisplay,  1.0f, true,  { 1407, 853, 1920, 1025 } },
        // The largest of the advanced proportions 713 rows high.
        { "advanced on a smaller display",  laptopDisplay, 1.0f, true,  { 1176, 713, 1366, 713 } },
        { "basic at the host's scale 2",    largeDisplay,  2.0f, false, { 790, 505, 960, 505 } },
        { "basic without a display",        noDisplay,     1.0f, false, { 1030, 658, 1030, 658 } },
        { "advanced without a display",     noDisplay,     1.0f, true,  { 1407, 853, 1407, 853 } },
    };

    // Both layouts in the editor's own pixels, which the host's scale multiplies on screen:
    // the design sizes, or where they do not fit, the largest of their proportions that fits
    // the display divided by the scale, less 15 rows.
    struct RoundTripCase
    {
        juce::Rectangle<int> userArea;
        float scale;
        juce::Point<int> basic, advanced;
    };

    const RoundTripCase roundTripCases[] {
        { largerDisplay, 1.0f,  { 1030, 658 }, { 1407, 853 } },
        { largerDisplay, 1.25f, { 1030, 658 }, { 1407, 853 } },
        { largerDisplay, 1.5f,  { 1030, 658 }, { 1407, 853 } },
        { largerDisplay, 2.0f,  { 1030, 658 }, { 1130, 685 } },     // in 1280 x 700
        { laptopDisplay, 1.0f,  { 1030, 658 }, { 1176, 713 } },     // in 1366 x 728
        { laptopDisplay, 1.25f, { 889, 568 },  { 937, 568 } },      // in 1093 x 583
        { laptopDisplay, 1.5f,  { 737, 471 },  { 777, 471 } },      // in 911 x 486
        { laptopDisplay, 2.0f,  { 546, 349 },  { 575, 349 } },      // in 683 x 364
    };
}

TEST (EditorSizeManager, switchingTheModeResizesByTheWidthRatioWithinTheDisplay)
{
    for (const auto& c : switchCases)
    {
        SizedEditor sized (c.userArea, ! c.toAdvanced, c.scale);
        sized.editor.setSize (c.from.x, c.from.y);
        ASSERT_EQ (sized.size(), c.from) << c.name << ": a size the limits allow";

        sized.switchTo (c.toAdvanced);

        EXPECT_EQ (sized.size(), c.expected) << c.name;
        EXPECT_FLOAT_EQ ((float) sized.editor.getConstrainer()->getFixedAspectRatio(), aspectRatioOf (c.toAdvanced)) << c.name;
    }
}

TEST (EditorSizeManager, switchingBackAndForthLandsOnTheSameSizesEveryTime)
{
    for (const auto& c : roundTripCases)
    {
        const auto name = c.userArea.toString() + " at " + juce::String (c.scale);
        SizedEditor sized (c.userArea, false, c.scale);
        EXPECT_EQ (sized.size(), c.basic) << name << ": opened";

        for (int i = 0; i < 3; ++i)
        {
            sized.switchTo (true);
            EXPECT_EQ (sized.size(), c.advanced) << name << ", switch " << i;
            sized.switchTo (false);
            EXPECT_EQ (sized.size(), c.basic) << name << ", switch " << i;
        }
    }
}

TEST (EditorSizeManager, limitsRunFromTheDesignSizeToTheDisplayLessItsReserve)
{
    for (const auto& c : limitCases)
    {
        SizedEditor sized (c.userArea, c.advanced, c.scale);
        const auto* constrainer = sized.editor.getConstrainer();
        const auto aspectRatio = aspectRatioOf (c.advanced);

        EXPECT_EQ (juce::Rectangle<int> (constrainer->getMinimumWidth(), constrainer->getMinimumHeight(),
                                         constrainer->getMaximumWidth(), constrainer->getMaximumHeight()), c.limits) << c.name;
        EXPECT_FLOAT_EQ ((float) constrainer->getFixedAspectRatio(), aspectRatio) << c.name;

        // Limits that no size of the proportions meets leave host and editor each on another size.
        EXPECT_NEAR ((float) c.limits.getX(), (float) c.limits.getY() * aspectRatio, 1.0f) << c.name << ": the smallest size has the proportions";
        EXPECT_GE (sized.editor.getWidth(), c.limits.getX()) << c.name << ": the limits apply at once";
    }
}

TEST (EditorSizeManager, comesUpWithTheLimitsAndProportionsOfTheModeTheSettingsHold)
{
    for (const auto advanced : { false, true })
    {
        SizedEditor sized (largeDisplay, advanced);
        const auto* constrainer = sized.editor.getConstrainer();
        const auto design = advanced ? EditorSizeManager::advancedSize : EditorSizeManager::basicSize;

        EXPECT_EQ (sized.size(), design);
        EXPECT_FLOAT_EQ ((float) constrainer->getFixedAspectRatio(), aspectRatioOf (advanced));
        EXPECT_EQ (juce::Point<int> (constrainer->getMinimumWidth(), constrainer->getMinimumHeight()), design);
    }
}

TEST (EditorSizeManager, aRestoreSwitchesToTheRestoredModeOnceAndOneThatKeepsTheModeKeepsTheSize)
{
    SizedEditor sized (largeDisplay, false);

    // The editor resizes itself for the new tree as well, before or after the manager hears of it.
    sized.restore ("1");
    EXPECT_EQ (sized.size(), juce::Point<int> (1407, 853));
    EXPECT_FLOAT_EQ ((float) sized.editor.getConstrainer()->getFixedAspectRatio(), aspectRatioOf (true));

    for (int i = 0; i < 3; ++i)
    {
        sized.restore ("1");
        EXPECT_EQ (sized.size(), juce::Point<int> (1407, 853)) << "restore " << i;
    }

    sized.switchTo (true);     // the same mode again, as a property change
    EXPECT_EQ (sized.size(), juce::Point<int> (1407, 853));

    sized.restore ("0");
    EXPECT_EQ (sized.size(), juce::Point<int> (1030, 658));
    EXPECT_FLOAT_EQ ((float) sized.editor.getConstrainer()->getFixedAspectRatio(), aspectRatioOf (false));
}

TEST (EditorSizeManager, theDisplayAreaIsTheUserAreaInTheEditorsScaledPixels)
{
    SizedEditor sized ({ 10, 21, 1366, 727 }, false, 2.0f);
    EXPECT_EQ (sized.manager->getDisplayArea ({}), juce::Rectangle<int> (5, 10, 683, 364));

    sized.manager->setScale (std::numeric_limits<float>::infinity());
    sized.manager->setScale (-1.0f);
    EXPECT_EQ (sized.manager->getScale(), 2.0f);
}

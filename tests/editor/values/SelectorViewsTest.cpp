/*
 * Tests the channel configuration and distance attenuation selectors, which are combo box views
 * bound to parameters through the fixture's manager, and the plain ComboBoxView that scripts drive
 * through properties. The channel lists hold only the configurations whose channel count fits the
 * processor's buses. A bus change, or opening with a configuration that does not fit, moves the
 * parameter to the first entry in one host gesture. Opening with everything current, a host change
 * and script-added ids write nothing. The tests run posted change notifications by hand with
 * settleBoxes and count the host's writes and gestures per parameter.
 */
#include "support/editor/HostAutomation.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/values/ChannelConfigSelect.h"
#include "editor/attenuation/DistanceAttSelectView.h"
#include "support/BusLayouts.h"
#include "support/MessagePump.h"
#include "trellis/Rendering.h"

#include <EditorData.h>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    using Side = ChannelConfigSelect::Side;

    // A configuration id, not a list index; getConfigChoiceIndex maps it to the parameter's
    // choice.
    constexpr ChannelConfigId fourthOrderAmbisonic = 46;   // 25 channels: more than the default buses carry

    // Runs the change notifications that the boxes and the buses post on this thread, and
    // what those post in turn.
    void settleBoxes()  { klvtest::runWaitingMessages(); }

    // Lists a box's items as "id text" so that each entry's id and label are checked together,
    // e.g. "2 Stereo".
    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));

        return items;
    }

    /** A user's pick in the open list. */
    void pick (ComboBoxView& view, int itemId)
    {
        // Selects by item id with the box's default notification, as a pick in the list would,
        // then runs what that posts.
        view.getComboBox().setSelectedId (itemId);
        settleBoxes();
    }

    // Builds one script option with the value and label keys that the "options" property carries.
    juce::var option (int id, const juce::String& label)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("value", id);
        object->setProperty ("label", label);
        return object;
    }

    struct SelectorTest : klvtest::ValueViewFixture
    {
        void applyBuses (int inputs, int outputs)
        {
            // A layout of that many discrete input and output channels; the assert stops the test
            // if the processor refuses it.
            ASSERT_TRUE (processor.setBusesLayout (klvtest::discreteLayout (inputs, outputs)));
            settleBoxes();   // the buses' change message, then the boxes' notifications
        }

        // The sum of value writes and gesture begins on both channel configuration parameters,
        // compared before and after a step to show it wrote nothing.
        int configWritesAndGestures()
        {
            return host.writes (InputChannelConfig()) + host.writes (OutputChannelConfig())
                 + host.begins (InputChannelConfig()) + host.begins (OutputChannelConfig());
        }
    };
}

TEST_F (SelectorTest, theListsAreTheConfigurationsThatFitTheBusesAndShowTheCurrentOne)
{
    applyBuses (2, 2);
    // The first argument picks the side: false for input, true for output, as the output views
    // below show.
    manager.setChannelConfig (false, 3);   // "Stereo"
    ChannelConfigSelect input (manager, processor, Side::input);
    ChannelConfigSelect output (manager, processor, Side::output);

    // Item ids run from 1 in list order. With 2 channels on each bus, the output list has one
    // entry more than the input list.
    EXPECT_EQ (itemsOf (input.getComboBox()), juce::StringArray ({ "1 Mono", "2 Stereo" }));
    EXPECT_EQ (itemsOf (output.getComboBox()), juce::StringArray ({ "1 Mono", "2 Stereo", "3 Binaural(QSB)" }));
    EXPECT_EQ (input.getComboBox().getText(), "Stereo");
    EXPECT_EQ (output.getComboBox().getText(), "Binaural(QSB)");
}

TEST_F (SelectorTest, anOpenedEditorWritesNothingWhenEverythingIsCurrent)
{
    manager.setChannelConfig (true, 26);   // "7.1.4ch": it fits the default 24 channels
    // A baseline, so only what the views themselves do is counted.
    const auto before = configWritesAndGestures();

    ChannelConfigSelect input (manager, processor, Side::input);
    ChannelConfigSelect output (manager, processor, Side::output);
    DistanceAttSelectView gainCurve (manager, DistanceGainAttCurve());
    DistanceAttSelectView eqCurve (manager, DistanceEqGainAttCurve());
    // Lets the views run their opening notifications before anything is counted.
    settleBoxes();

    EXPECT_EQ (configWritesAndGestures(), before);
    EXPECT_EQ (host.writes (DistanceGainAttCurve()) + host.begins (DistanceGainAttCurve()), 0);
    EXPECT_EQ (host.writes (DistanceEqGainAttCurve()) + host.begins (DistanceEqGainAttCurve()), 0);
    EXPECT_EQ (output.getComboBox().getText(), "7.1.4ch");
    // The gain curve still holds the value the fixture left, shown as Cosine.
    EXPECT_EQ (gainCurve.getComboBox().getText(), "Cosine");
}

TEST_F (SelectorTest, aBusThatNoLongerFitsTheOutputSwitchesItToTheFirstEntryInOneGesture)
{
    manager.setChannelConfig (true, 26);
    ChannelConfigSelect output (manager, processor, Side::output);
    settleBoxes();
    // Writes made outside gestures so far, so the check below sees only new ones.
    const auto looseWrites = host.writesOutsideGestures (OutputChannelConfig());

    // 2 output channels no longer fit 7.1.4ch, so the list shrinks to three entries and the
    // parameter moves to the first, Mono (id 1).
    applyBuses (24, 2);
    EXPECT_EQ (itemsOf (output.getComboBox()), juce::StringArray ({ "1 Mono", "2 Stereo", "3 Binaural(QSB)" }));
    EXPECT_EQ (manager.getChannelConfig (true), 1);
    EXPECT_EQ (output.getComboBox().getSelectedId(), 1);
    EXPECT_EQ (host.begins (OutputChannelConfig()), 1);
    // The switch was written inside its single gesture and added no writes outside one.
    EXPECT_EQ (host.writesOutsideGestures (OutputChannelConfig()), looseWrites);
    EXPECT_TRUE (host.allGesturesEnded());

    // A bus change that the current configuration still fits changes nothing.
    manager.setChannelConfig (true, 3);
    // Taken after setting Stereo, so only writes caused by the bus change count.
    const auto writes = host.writes (OutputChannelConfig());
    applyBuses (24, 8);
    EXPECT_EQ (output.getComboBox().getText(), "Stereo");
    EXPECT_EQ (host.writes (OutputChannelConfig()), writes);
    EXPECT_EQ (host.begins (OutputChannelConfig()), 1);
}

TEST_F (SelectorTest, aHostChangeRightAfterTheOpeningIsNeverOverwritten)
{
    ChannelConfigSelect output (manager, processor, Side::output);

    // As a host sets it, before the message loop ran once: "4th Order Ambisonic" needs 25
    // channels, more than the bus has, so the list shows its first entry.
    auto& parameter = *manager.getParameter (OutputChannelConfig());
    // Set through the parameter itself, as a host would, by converting the choice index for this
    // configuration to the 0..1 range.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) getConfigChoiceIndex (fourthOrderAmbisonic, true)));
    settleBoxes();

    // The host's value stands even though the box cannot show it, and no gesture is opened.
    EXPECT_EQ (manager.getChannelConfig (true), fourthOrderAmbisonic);
    EXPECT_EQ (output.getComboBox().getSelectedId(), 1);
    EXPECT_EQ (host.begins (OutputChannelConfig()), 0);
}

TEST_F (SelectorTest, openingWithAConfigurationThatDoesNotFitSwitchesItToTheFirstEntryOnce)
{
    // Unlike the test above, the value is already in place when the view is built, so the view
    // corrects it once.
    manager.setChannelConfig (true, fourthOrderAmbisonic);
    ChannelConfigSelect output (manager, processor, Side::output);
    settleBoxes();

    EXPECT_EQ (manager.getChannelConfig (true), 1);
    EXPECT_EQ (output.getComboBox().getText(), "Mono");
    EXPECT_EQ (host.begins (OutputChannelConfig()), 1);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (SelectorTest, aPickWritesInOneGestureAndPickingTheCurrentEntryWritesNothing)
{
    ChannelConfigSelect output (manager, processor, Side::output);
    settleBoxes();
    // An item id is one more than the parameter's choice index.
    const auto stereoItem = getConfigChoiceIndex (3, true) + 1;   // every output configuration fits 24 channels

    pick (output, stereoItem);
    EXPECT_EQ (manager.getChannelConfig (true), 3);
    EXPECT_EQ (host.begins (OutputChannelConfig()), 1);
    EXPECT_EQ (host.writesOutsideGestures (OutputChannelConfig()), 0);

    // Picking the selected entry again starts no second gesture.
    pick (output, stereoItem);
    EXPECT_EQ (host.begins (OutputChannelConfig()), 1);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (SelectorTest, idsThatTheScriptAddsBeyondTheListPickNothing)
{
    ChannelConfigSelect input (manager, processor, Side::input);
    DistanceAttSelectView curve (manager, DistanceGainAttCurve());
    settleBoxes();
    const auto before = configWritesAndGestures();

    // Both kinds of selector, handled through their ComboBoxView base.
    for (auto* view : { static_cast<ComboBoxView*> (&input), static_cast<ComboBoxView*> (&curve) })
    {
        view->setBounds (0, 0, 100, 20);
        // A script replaces the options with one id that lies outside the parameter's list.
        view->setProperty ("options", juce::Array<juce::var> { option (90, "Beyond") });
        view->setProperty ("value", 90);
        // The properties take effect at the paint, as the ComboBoxView test below also shows.
        klvtest::render (*view);
        settleBoxes();
        EXPECT_EQ (view->getComboBox().getText(), "Beyond");
    }

    // Showing the script's entry must neither write a parameter nor open a gesture.
    EXPECT_EQ (configWritesAndGestures(), before);
    EXPECT_EQ (host.writes (DistanceGainAttCurve()) + host.begins (DistanceGainAttCurve()), 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (SelectorTest, theCurveListIsCosineLinearOffAndAPickFollowsTheLink)
{
    DistanceAttSelectView gainCurve (manager, DistanceGainAttCurve());
    DistanceAttSelectView eqCurve (manager, DistanceEqGainAttCurve());
    settleBoxes();
    // The items come in that order with ids 1 to 3, so id 3 is Off.
    EXPECT_EQ (itemsOf (gainCurve.getComboBox()), juce::StringArray ({ "1 Cosine", "2 Linear", "3 Off" }));

    // With the link on, a pick on the gain curve also sets the EQ curve.
    manager.setBoolValue (DistanceAttLink(), true);
    pick (gainCurve, 3);

    EXPECT_EQ (manager.getValueText (DistanceGainAttCurve()), "Off");
    EXPECT_EQ (manager.getValueText (DistanceEqGainAttCurve()), "Off");
    EXPECT_EQ (eqCurve.getComboBox().getText(), "Off");
    EXPECT_EQ (host.begins (DistanceGainAttCurve()), 1);
    EXPECT_EQ (host.begins (DistanceEqGainAttCurve()), 1);   // the linked curve, in the pick's gesture
    EXPECT_EQ (host.writes (DistanceEqGainAttCurve()), 1);   // the EQ selector only followed
    EXPECT_EQ (host.writesOutsideGestures (DistanceEqGainAttCurve()), 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

namespace
{
    // The selectors are members, so they exist and have run their opening notifications before the
    // test body starts.
    struct SelectorAutomationTest : klvtest::ProcessorFixture
    {
        SelectorAutomationTest()  { settleBoxes(); }

        ChannelConfigSelect output { manager, processor, Side::output };
        DistanceAttSelectView curve { manager, DistanceGainAttCurve() };
    };
}

TEST_F (SelectorAutomationTest, automationMovesTheSelectionLaterOnTheMessageThreadWithoutHeapCallsOrWrites)
{
    // Moves the output configuration to Stereo's choice and the gain curve to 1.0 from a host-side
    // thread; the heap calls made there must equal an empty AllocationCount.
    const auto heapCalls = klvtest::automateOnHostThread ({ { manager.getParameter (OutputChannelConfig()), (float) getConfigChoiceIndex (3, true) },
                                                            { manager.getParameter (DistanceGainAttCurve()), 1.0f } });   // Linear
    EXPECT_EQ (heapCalls, klvtest::AllocationCount {});

    // From here on, whatever reaches the host comes from the selectors.
    klvtest::GestureRecorder host (processor);
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return output.getComboBox().getText() == "Stereo"; }));
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return curve.getComboBox().getText() == "Linear"; }));
    // Settles again so that any write the selectors would post in response has run before the
    // counts are taken.
    settleBoxes();

    EXPECT_EQ (host.begins (OutputChannelConfig()) + host.begins (DistanceGainAttCurve()), 0);
    EXPECT_EQ (host.writes (OutputChannelConfig()) + host.writes (DistanceGainAttCurve()), 0);
}

//==============================================================================
TEST (EditorComboBoxView, appliesTheScriptsPropertiesInTheOrderFirstSetAndRenamesItems)
{
    ComboBoxView view;
    view.setBounds (0, 0, 100, 20);
    // "value" is set first, so at the first paint it is applied before there are any items to
    // select.
    view.setProperty ("value", 2);
    view.setProperty ("options", juce::Array<juce::var> { option (1, "One"), option (2, "Two") });
    view.setProperty ("color", "ff2eceda");
    view.setProperty ("highlight-color", "ff2eceda");
    view.setProperty ("no-arrow", false);

    klvtest::render (view);   // "value" came before the items: nothing to select yet
    EXPECT_EQ (view.getComboBox().getSelectedId(), 0);

    // Replacement options: id 2 renames "Two" to "Deux", id 0 and the empty label for id 3 add
    // nothing, and item 1 stays.
    view.setProperty ("options", juce::Array<juce::var> { option (2, "Deux"), option (0, "None"), option (3, "") });
    klvtest::render (view);
    EXPECT_EQ (itemsOf (view.getComboBox()), juce::StringArray ({ "1 One", "2 Deux" }));
    klvtest::render (view);   // "value" shows the new label from the next paint on
    EXPECT_EQ (view.getComboBox().getText(), "Deux");

    // "color" sets the box's text colour, and "highlight-color" sets the popup highlight in its
    // look and feel.
    EXPECT_EQ (view.getComboBox().findColour (juce::ComboBox::textColourId), juce::Colour (0xff2eceda));
    auto& look = view.getComboBox().getLookAndFeel();
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff2eceda));
    EXPECT_NE (dynamic_cast<LookAndFeelNoArrow*> (&look), nullptr) << "\"no-arrow\" false still removes the arrow";
}

TEST (EditorComboBoxView, everyConfigurationNameShowsWholeInTheChannelSelectorsBox)
{
    // The editor's typeface, as the editor sets it for everything it draws.
    juce::LookAndFeel_V4 editorLook;
    // Typeface data from EditorData, so the text widths match the editor's rather than the system
    // default's.
    editorLook.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (EditorData::RobotoRegular_ttf,
                                                                                     (size_t) EditorData::RobotoRegular_ttfSize));
    // Made the default so that the box and its label pick up this typeface.
    juce::LookAndFeel::setDefaultLookAndFeel (&editorLook);

    // The channel selectors' box in the window at its design size.
    ComboBoxView view;
    // This check covers a box of 94 by 24.
    view.setBounds (0, 0, 94, 24);
    view.setProperty ("no-arrow", true);
    klvtest::render (view);

    auto& box = view.getComboBox();
    auto& look = box.getLookAndFeel();
    // The box's first child is expected to be its label, which does the drawing measured here.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);

    for (const auto& [id, entry] : channelConfigTable())
    {
        box.setText (entry.name, juce::dontSendNotification);

        // What the label draws: its text fitted into its area, squeezed or shortened.
        const auto area = look.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds());
        const auto font = look.getLabelFont (*label);
        juce::GlyphArrangement glyphs;
        // One line at the label's minimum horizontal scale: a name that is too long comes back
        // shortened, so comparing the glyphs with the name catches it.
        glyphs.addFittedText (font, label->getText(), 0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight(),
                              label->getJustificationType(), 1, label->getMinimumHorizontalScale());

        juce::String drawn;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            drawn << juce::String::charToString (glyphs.getGlyph (i).getCharacter());

        EXPECT_EQ (drawn, entry.name) << "font height " << font.getHeight();
        // 13 pixels at the right are kept clear for the skin's drop-down mark.
        EXPECT_LE (label->getX() + area.getRight(), 94 - 13) << "the text runs under the skin's drop-down mark";
    }

    // Restores the default so that later tests do not use editorLook after it is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

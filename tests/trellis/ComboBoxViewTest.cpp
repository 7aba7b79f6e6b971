/*
 * Tests for ComboBoxView set properties on a view and then paint it, because the properties reach
 * the contained box through a paint. PaintedComboBox bundles that step: it parses a JSON object,
 * sets each property, renders, and keeps the image for pixel checks. The tests check the item
 * list, the selection, the colours given to the box and to the popup look and feel, the arrow, and
 * the corners. The script test uses ScriptedRoot to show onChange receiving each new selected id
 * and writing it back.
 */
#include "Rendering.h"
#include "ScriptedRoot.h"
#include "support/MessagePump.h"
#include "trellis/ComboBoxView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using klvtest::render;
using trellis::ComboBoxView;
using Items = std::vector<std::pair<int, juce::String>>;

/** A combo box view of 120 x 24 with the properties given as JSON, applied by a paint. */
struct PaintedComboBox
{
    // The view is given 120 x 24 bounds before any properties are applied and painted.
    explicit PaintedComboBox (const juce::String& json = "{}")
    {
        view.setBounds (0, 0, 120, 24);
        set (json);
    }

    void set (const juce::String& json)
    {
        const auto properties = juce::JSON::parse (json);

        // The JSON must parse to an object, since its dynamic object is used without a null check.
        for (const auto& [name, value] : properties.getDynamicObject()->getProperties())
            view.setProperty (name, value);

        // The render applies the properties, and the image is kept for the pixel tests.
        image = render (view);
    }

    // Lists the box's items in order as (id, text) pairs for direct comparison.
    Items items()
    {
        Items result;

        for (int i = 0; i < box().getNumItems(); ++i)
            result.emplace_back (box().getItemId (i), box().getItemText (i));

        return result;
    }

    juce::ComboBox& box() { return view.getComboBox(); }

    ComboBoxView view;
    juce::Image image;
};

TEST (ComboBoxView, FillsTheViewWithTheBox)
{
    PaintedComboBox combo;
    EXPECT_EQ (combo.box().getBounds(), combo.view.getLocalBounds());
    EXPECT_TRUE (combo.box().isVisible());
}

TEST (ComboBoxView, OptionsAddEachIdOnceWithItsFirstLabel)
{
    // Worked first step: id 1 keeps "One" and not "Uno", 2.0 counts as id 2, and entries with id
    // 0, an empty label, a missing value or label, or no object at all are skipped. Later steps
    // only add new ids ("Eins" leaves 1 as "One"), and a non-list or an empty list leaves the
    // items as they were.
    const struct { const char* options; Items expected; } steps[] = {
        { R"([{ "value": 1, "label": "One" }, { "value": 1, "label": "Uno" }, { "value": 2.0, "label": "Two" },
              { "value": 0, "label": "Zero" }, { "value": 3, "label": "" }, { "label": "No id" }, { "value": 5 }, 42, "text"])",
          { { 1, "One" }, { 2, "Two" } } },
        { R"([{ "value": 1, "label": "Eins" }, { "value": 4, "label": "Four" }])", { { 1, "One" }, { 2, "Two" }, { 4, "Four" } } },
        { R"("not a list")", { { 1, "One" }, { 2, "Two" }, { 4, "Four" } } },
        { "[]", { { 1, "One" }, { 2, "Two" }, { 4, "Four" } } },
    };

    PaintedComboBox combo;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.options);
        combo.set (juce::String (R"({ "options": )") + step.options + " }");
        EXPECT_EQ (combo.items(), step.expected);
    }
}

TEST (ComboBoxView, ValueSelectsTheItemOrNothing)
{
    // A value naming no item, 99 or 0, leaves nothing selected and empty text; 1.0 selects id 1.
    const struct { juce::var value; int selected; const char* text; } cases[] = {
        { 2, 2, "Two" },
        { 1.0, 1, "One" },
        { 99, 0, "" },
        { 0, 0, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value.toString());
        PaintedComboBox combo (R"({ "options": [{ "value": 1, "label": "One" }, { "value": 2, "label": "Two" }] })");
        combo.view.setProperty ("value", c.value);
        render (combo.view);

        EXPECT_EQ (combo.box().getSelectedId(), c.selected);
        EXPECT_EQ (combo.box().getText(), c.text);
    }
}

//==============================================================================
using ComboBoxInScript = klvtest::ScriptedRoot;

TEST_F (ComboBoxInScript, onChangeReceivesTheSelectedId)
{
    // onChange both records the id and writes it back as the view's value.
    evaluate ("var got = [];"
              "var box = make('ComboBoxView', { width: 120, height: 24, value: 2,"
              "  options: [{ value: 1, label: 'One' }, { value: 2, label: 'Two' }],"
              "  onChange: function (id) { got.push(id); N.setViewProperty(box, 'value', id); } });"
              "N.addChild(root, box);");
    // viewOf looks up the native view behind the script variable.
    auto& view = dynamic_cast<ComboBoxView&> (*viewOf ("box"));
    auto& box = view.getComboBox();

    // Delivers pending changes, paints (which applies the properties) and delivers again:
    // the box reports its changes through messages it posts on this thread.
    const auto settle = [&]
    {
        klvtest::runWaitingMessages();
        render (view);
        klvtest::runWaitingMessages();
        return eval ("got.join()").toString();
    };

    EXPECT_EQ (settle(), "2") << "the first paint selects the value, asynchronously reported";

    // setSelectedId stands in for a pick, and settle collects the reported id 1.
    box.setSelectedId (1); // as the pop-up menu does after a pick
    EXPECT_EQ (settle(), "2,1");
    EXPECT_EQ (box.getSelectedId(), 1) << "the script wrote the pick back";

    eval ("N.setViewProperty(box, 'value', 99)");
    // Setting 99 selects nothing, which is reported as 0.
    EXPECT_EQ (settle(), "2,1,0") << "a value naming no item";
    EXPECT_EQ (box.getText(), "");

    // Replacing onChange with 7 leaves no function, so value 2 is applied but nothing is pushed.
    eval ("N.setViewProperty(box, 'onChange', 7); N.setViewProperty(box, 'value', 2)");
    EXPECT_EQ (settle(), "2,1,0") << "no function, no call";
    EXPECT_EQ (box.getSelectedId(), 2);
}

//==============================================================================
TEST (ComboBoxView, ColoursGoToTheBoxAndToBothPopupLookAndFeels)
{
    // Each property maps to a colour id as tested here; the popup entries are read from the box's
    // look and feel rather than from the box.
    const struct { const char* property; int colourId; bool popup; } cases[] = {
        { "background-color", juce::ComboBox::backgroundColourId, false },
        { "color", juce::ComboBox::textColourId, false },
        { "arrow-color", juce::ComboBox::arrowColourId, false },
        { "button-color", juce::ComboBox::buttonColourId, false },
        { "focused-outline-color", juce::ComboBox::focusedOutlineColourId, false },
        { "outline-color", juce::ComboBox::outlineColourId, false },
        { "popup-color", juce::PopupMenu::backgroundColourId, true },
        { "highlight-color", juce::PopupMenu::highlightedBackgroundColourId, true },
        { "highlight-background-color", juce::PopupMenu::highlightedTextColourId, true },
    };

    // Half-transparent, so an alpha that is lost or forced to opaque would fail the comparison.
    const juce::Colour colour (0x80123456);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.property);
        PaintedComboBox combo;
        combo.set (juce::String ("{ \"") + c.property + "\": \"#80123456\" }");

        if (c.popup)
        {
            EXPECT_EQ (combo.box().getLookAndFeel().findColour (c.colourId), colour);
            // Switching to no-arrow must keep the popup colours on the look and feel now in use.
            combo.set (R"({ "no-arrow": true })");
            EXPECT_EQ (combo.box().getLookAndFeel().findColour (c.colourId), colour) << "without the arrow too";
        }
        else
        {
            EXPECT_EQ (combo.box().findColour (c.colourId), colour);
        }
    }
}

TEST (ComboBoxView, HighlightedRowHasHighlightColourBehindHighlightBackgroundColourText)
{
    PaintedComboBox combo (R"({ "highlight-color": "ffff9898", "highlight-background-color": "ff232323" })");

    juce::Image row (juce::Image::ARGB, 100, 24, true);
    {
        juce::Graphics g (row);
        // Draws one highlighted popup row straight through the box's look and feel, with no menu
        // open.
        combo.box().getLookAndFeel().drawPopupMenuItem (g, row.getBounds(), false, true, true, false, false,
                                                         "Highlighted", {}, nullptr, nullptr);
    }

    klvtest::expectPixel (row, 2, 2, juce::Colour (0xffff9898));

    // Starts at white so that any darker opaque pixel replaces it; the darkest ends up being the
    // text.
    auto darkest = juce::Colours::white;

    for (int y = 0; y < row.getHeight(); ++y)
        for (int x = 0; x < row.getWidth(); ++x)
            if (const auto c = row.getPixelAt (x, y); c.isOpaque() && c.getPerceivedBrightness() < darkest.getPerceivedBrightness())
                darkest = c;

    EXPECT_EQ (darkest, juce::Colour (0xff232323)) << "the text";
}

TEST (ComboBoxView, NoArrowWhateverItsValue)
{
    // Any present no-arrow value, even false, 0 or an empty string, removes the arrow; only an
    // absent one keeps it.
    const struct { const char* noArrow; bool arrow; } cases[] = {
        { nullptr, true }, { "false", false }, { "true", false }, { "0", false }, { "\"\"", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.noArrow == nullptr ? "absent" : c.noArrow);
        PaintedComboBox combo (R"({ "background-color": "ff000000", "arrow-color": "ff00ff00" })");

        if (c.noArrow != nullptr)
            combo.set (juce::String (R"({ "no-arrow": )") + c.noArrow + " }");

        auto greenPixels = 0;

        // Counts pixels that are strongly green and weakly red and blue, which against the black
        // background can only come from the green arrow.
        for (int y = 0; y < combo.image.getHeight(); ++y)
            for (int x = 0; x < combo.image.getWidth(); ++x)
                if (const auto p = combo.image.getPixelAt (x, y); p.getGreen() > 100 && p.getRed() < 60 && p.getBlue() < 60)
                    ++greenPixels;

        EXPECT_EQ (greenPixels > 0, c.arrow) << greenPixels;
    }
}

TEST (ComboBoxView, SquareCornersInsideAPropertyPanel)
{
    for (const auto inPanel : { false, true })
    {
        SCOPED_TRACE (inPanel ? "in a property panel" : "alone");
        // A ChoicePropertyComponent parent is what makes the view draw square corners.
        juce::ChoicePropertyComponent property (juce::Value(), "choice", { "a" }, { 1 });
        PaintedComboBox combo;

        if (inPanel)
            property.addAndMakeVisible (combo.view);

        combo.set (R"({ "no-arrow": true })");
        // A square corner is fully opaque; a rounded one leaves the corner pixel partly
        // transparent, below 200.
        const auto corner = combo.image.getPixelAt (0, 0).getAlpha();

        if (inPanel)
            EXPECT_EQ (corner, 255);
        else
            EXPECT_LT (corner, 200);

        EXPECT_EQ (combo.image.getPixelAt (60, 1).getAlpha(), 255) << "the edge is drawn either way";
    }
}

} // namespace

/*
 * Builds one window with a skin background and each kind of value view set to fixed values,
 * renders it and writes the picture to a PNG artefact. After each value is set, the knob, the
 * slider and the meter are each told to update (turnIndicator, placeHandle and updateLevels), so
 * the render shows those values. The only check is that a point covered by nothing but the
 * background is drawn.
 */
#include "support/host/GuiProcess.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/shell/BackgroundImageView.h"
#include "editor/values/GenericLabelView.h"
#include "editor/values/KnobView.h"
#include "editor/values/LevelMeterView.h"
#include "editor/values/LinkSwitch.h"
#include "editor/values/MasterGainSliderView.h"
#include "editor/values/ScaleLinkSwitch.h"
#include "editor/values/TranscodingQualitySlider.h"
#include "trellis/Rendering.h"

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    // Supplies fixed peak and RMS levels to the meter. Input RMS has four channels, while the
    // other three lists have two.
    struct SteadyLevels : IOLevelProviderInterface
    {
        void getInputPeakLevels (juce::Array<float>& l) override   { l = { 0.5f, 1.0f }; }
        void getOutputPeakLevels (juce::Array<float>& l) override  { l = { 0.5f, 1.0f }; }
        void getInputRmsLevels (juce::Array<float>& l) override    { l = { 0.1f, 0.7f, 1.0f, 0.02f }; }
        void getOutputRmsLevels (juce::Array<float>& l) override   { l = { 0.1f, 0.7f }; }
    };

    using ValueViewsPicture = klvtest::ValueViewFixture;
}

// Not a verdict on looks: a picture of the value views over a skin, kept with the window tests'
// pictures (value-views.png) for a person to look at, and checked only for being drawn.
TEST_F (ValueViewsPicture, drawsTheValueViewsOverTheSkin)
{
    juce::Component window;
    window.setBounds (0, 0, 515, 329);
    auto configState = processor.configState;
    BackgroundImageView background (configState);
    background.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (background);

    KnobView knob (manager);
    GenericLabelView label (manager);
    // The knob and the label get the same properties and the same 64 px square at (40, 40), so the
    // label is drawn over the knob and both show one parameter.
    for (auto* view : { static_cast<trellis::View*> (&knob), static_cast<trellis::View*> (&label) })
    {
        view->setProperty ("paramId", WChannelGain());
        view->setProperty ("start", "-135");
        view->setProperty ("end", "135");
        view->setProperty ("knobColor", "purple");
        view->setProperty ("color", "FFD8A7FF");
        view->setProperty ("background-color", "00000000");
        view->setBounds (40, 40, 64, 64);
        window.addAndMakeVisible (*view);
    }
    // turnIndicator is called after the gain is set, so the knob is drawn at -1 dB.
    manager.setValue (WChannelGain(), -1.0f);
    knob.turnIndicator();

    ScaleLinkSwitch link (manager);
    link.setProperty ("paramId", WidthHeightLink());
    link.setBounds (130, 56, 32, 32);
    window.addAndMakeVisible (link);

    MasterGainSliderView slider (manager);
    slider.setBounds (200, 30, 24, 200);
    window.addAndMakeVisible (slider);
    manager.setValue (MasterGain(), 6.0f);
    slider.getSliderComponent().placeHandle();

    SteadyLevels levels;
    OnScreenState onScreen;
    LevelMeterView meter (&levels, LevelMeterView::input, onScreen);
    meter.setProperty ("drawMode", "2");
    meter.setBounds (250, 30, 40, 200);
    // One call to updateLevels makes the meter read the steady levels before the render.
    meter.updateLevels (0.0);
    window.addAndMakeVisible (meter);

    TranscodingQualitySlider strip (manager);
    strip.setBounds (320, 120, 180, 27);
    window.addAndMakeVisible (strip);

    const auto picture = klvtest::render (window);
    const auto file = klvtest::guiArtefact ("value-views.png");
    // JUCE's FileOutputStream writes on from the end of a file that already exists, so the old
    // picture is deleted first. Otherwise the new picture would be appended to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (picture, out);
    // (300, 300) lies below the slider and the meter, which end at y = 230, and below the strip,
    // which ends at y = 147, and it lies beside every other view. So only the background can
    // colour it.
    EXPECT_FALSE (picture.getPixelAt (300, 300).isTransparent());   // the skin under everything
}

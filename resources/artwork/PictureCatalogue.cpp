/*
 * Fills the map from resource file name to a drawing function for every picture but the skins;
 * nothing is drawn until an entry is called. Each function reads kit by reference, so the kit must
 * still exist when it is called. The names must match the ones the build asks for exactly, as Main
 * compares the two sets.
 */
#include "PictureCatalogue.h"

#include "AtlasPictures.h"
#include "ControlPictures.h"
#include "PanAreaPictures.h"
#include "PanelPictures.h"
#include "RoomPicture.h"
#include "core/ChannelConfigs.h"

namespace artwork
{

PictureCatalogue::PictureCatalogue (const DrawingKit& kit)
{
    const auto& style = kit.style;
    // Assigning through operator[] means a name given twice silently keeps only the later
    // function.
    auto& add = entries;

    add["KnobIndicatorPink"] = [&] { return drawKnobIndicator (kit, style.colour ("position"), 128); };
    add["KnobIndicatorGreen"] = [&] { return drawKnobIndicator (kit, style.colour ("scale"), 129); };
    add["KnobIndicatorYellow"] = [&] { return drawKnobIndicator (kit, style.colour ("rotation"), 129); };
    add["KnobIndicatorPurple"] = [&] { return drawKnobIndicator (kit, style.colour ("density"), 129); };
    add["LinkOn"] = [&] { return drawLink (kit, true); };
    add["LinkOff"] = [&] { return drawLink (kit, false); };
    add["SliderHandle"] = [&] { return drawSliderHandle (kit); };

    // order is captured by value, so Transcode1 to Transcode7 each draw their own order rather
    // than the loop's last value.
    for (int order = 1; order <= 7; ++order)
        add["Transcode" + juce::String (order)] = [&, order] { return drawTranscodeGauge (kit, order); };

    add["AttenHandlePink"] = [&] { return drawAttenuationHandle (kit, style.colour ("gainHandle")); };
    add["AttenHandleBlue"] = [&] { return drawAttenuationHandle (kit, style.colour ("eqHandle")); };
    add["AboutBG"] = [&] { return drawAboutGround (kit); };
    add["Modal"] = [&] { return drawModalPanel (kit); };

    add["handle_pan"] = [&] { return drawGroupHandle (kit, 513); };
    add["LeftPanAreaAmbisonicImage"] = [&] { return drawAmbisonicTopView (kit); };
    add["LeftPanAreaSpeaker_Upper"] = [&] { return drawTopViewSpeaker (kit, SpeakerHeight::upper); };
    add["LeftPanAreaSpeaker_Middle"] = [&] { return drawTopViewSpeaker (kit, SpeakerHeight::middle); };
    add["LeftPanAreaSpeaker_Lower"] = [&] { return drawTopViewSpeaker (kit, SpeakerHeight::lower); };
    add["LeftPanAreaTopSpeaker"] = [&] { return drawSpeakerSeenFromBelow (kit); };
    add["Headphone"] = [&] { return drawHeadphone (kit, 128, false); };

    // One source picture per speaker label, the LFE's excepted.
    for (const auto& [kind, speaker] : tessaline::speakerTable())
        if (speaker.isLfe == 0)
            add["ChannelSource_" + speaker.label] = [&, label = speaker.label] { return drawChannelSource (kit, label); };

    // The same room drawn for each appearance, giving one picture per appearance.
    add["RightPanArea_light"] = [&] { return drawRoom (kit, Appearance::light); };
    add["RightPanArea_dark"] = [&] { return drawRoom (kit, Appearance::dark); };
    add["PackedChannelSources"] = [&] { return drawSourceAtlas (kit); };
    add["packedSpeakers"] = [&] { return drawSpeakerAtlas (kit); };
}

} // namespace artwork

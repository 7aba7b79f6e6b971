#pragma once

#include "trellis/ReactApplicationRoot.h"

#include <vector>

namespace artwork
{

/** The editor's own application laid out without the editor: its bundle evaluated in
    the real view layer, the native view types stood in for by plain views and the
    parameter natives by stubs, in one size mode at one window size. The skins are drawn
    on the boxes it gives, and the tests hold the skins against them. */
class ApplicationLayout
{
public:
    ApplicationLayout (const juce::File& bundle, bool advanced, juce::Rectangle<int> window);

    struct Box
    {
        juce::String type, refId, paramId;
        juce::Rectangle<float> bounds; // in the window
        juce::NamedValueSet properties;
    };

    /** Every view of that type name ("View" for the generic one), in tree order. */
    std::vector<Box> ofType (const juce::String& type) const;

    /** The one view with that type and "paramId", or with that "refId"; throws if there
        is none, so a layout that changed under the skin fails the build. */
    Box withParameter (const juce::String& type, const juce::String& paramId) const;
    Box withRefId (const juce::String& refId) const;

private:
    void collect (const juce::Component& parent, juce::Point<float> origin);
    Box only (const std::function<bool (const Box&)>& matches, const juce::String& what) const;

    trellis::ReactApplicationRoot root;
    std::vector<Box> boxes;
};

} // namespace artwork

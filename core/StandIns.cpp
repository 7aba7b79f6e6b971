/*
 * Builds a parameter state that holds only the input and output channel-configuration choices, and
 * reads their value text.
 */
#include "core/StandIns.h"

#include "core/ChannelConfigs.h"

namespace tessaline
{

namespace
{
    std::unique_ptr<juce::AudioParameterChoice> makeConfigChoice (const char* id, const char* name, bool isOutput, int defaultId)
    {
        juce::StringArray names;

        // Choice names follow getConfigList order, and the default index is looked up for the
        // given config id in that same list.
        for (auto config : getConfigList (isOutput))
            names.add (getConfigName (config));

        return std::make_unique<juce::AudioParameterChoice> (id, name, names, getConfigChoiceIndex (defaultId, isOutput));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (makeConfigChoice ("InputChannelConfig", "Input Channel Config", false, 2));
        layout.add (makeConfigChoice ("OutputChannelConfig", "Output Channel Config", true, 4));
        return layout;
    }
}

ParameterStateStandIn::ParameterStateStandIn (juce::AudioProcessor& processor)
    : state (processor, nullptr, "Parameters", makeLayout())
{
}

juce::String ParameterStateStandIn::getValueText (const juce::String& id) const
{
    // The id must be one of the two choice ids made above, because getParameter returns null for
    // any other.
    return state.getParameter (id)->getCurrentValueAsText();
}

} // namespace tessaline

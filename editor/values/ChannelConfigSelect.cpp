/*
 * Fills a parameter select with the channel configs the processor prefers for one side. The ids
 * are kept in items so that an entry index maps straight to a config id. The list is rebuilt
 * whenever the provider broadcasts a change.
 */
#include "editor/values/ChannelConfigSelect.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "core/ProcessorInterfaces.h"

#include <algorithm>

namespace tessaline
{

ChannelConfigSelect::ChannelConfigSelect (ApvtsManager& manager, IPreferredChannelConfigProvider& provider, Side side)
    : ParameterSelectView (manager, side == Side::output ? ParameterIds::OutputChannelConfig() : ParameterIds::InputChannelConfig()),
      preferredConfigs (provider),
      isOutput (side == Side::output)
{
    // Nothing selected and no choices show the same text.
    const auto noEntries = isOutput ? "No Output" : "No Input";
    comboBox.setTextWhenNothingSelected (noEntries);
    comboBox.setTextWhenNoChoicesAvailable (noEntries);
    // Subscribed before the first fill, so no change is missed; unsubscribed in the destructor.
    preferredConfigs.addChangeListener (this);
    updateItems();
}

ChannelConfigSelect::~ChannelConfigSelect()
{
    preferredConfigs.removeChangeListener (this);
}

void ChannelConfigSelect::updateItems()
{
    const auto fitting = preferredConfigs.getPreferredChannelConfigs (isOutput);
    items.assign (fitting.begin(), fitting.end());

    juce::StringArray names;

    for (const auto id : items)
        names.add (getConfigName (id));

    setEntries (names);
}

int ChannelConfigSelect::getCurrentEntry()
{
    const auto found = std::find (items.begin(), items.end(), apvtsManager.getChannelConfig (isOutput));
    // -1 when the stored config is not among the preferred ones.
    return found == items.end() ? -1 : (int) std::distance (items.begin(), found);
}

void ChannelConfigSelect::writeEntry (int index)
{
    // The index must lie within items, as the entries built from it do.
    apvtsManager.setChannelConfig (isOutput, items[(size_t) index]);
}

void ChannelConfigSelect::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateItems();
}

} // namespace tessaline

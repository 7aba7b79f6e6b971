#pragma once

#include "core/ChannelConfigs.h"
#include "editor/values/ParameterSelectView.h"

namespace tessaline
{

struct IPreferredChannelConfigProvider;

/** The input or output channel configuration: lists the configurations that fit the bus,
    in ascending id order, and lists them again whenever the buses change. */
class ChannelConfigSelect : public ParameterSelectView,
                            private juce::ChangeListener
{
public:
    enum class Side { input, output };

    ChannelConfigSelect (ApvtsManager& manager, IPreferredChannelConfigProvider& preferredConfigs, Side side);
    ~ChannelConfigSelect() override;

    /** Lists the fitting configurations again and selects the current one. */
    void updateItems();

private:
    int getCurrentEntry() override;
    void writeEntry (int index) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    IPreferredChannelConfigProvider& preferredConfigs;
    std::vector<ChannelConfigId> items;
    const bool isOutput;

    JUCE_DECLARE_NON_COPYABLE (ChannelConfigSelect)
};

} // namespace tessaline

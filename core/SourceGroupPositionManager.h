#pragma once

#include "core/PositionList.h"
#include "core/SceneUpdate.h"
#include "core/SingleReaderHandOver.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline
{

class RotationMatrixManager;
struct ICartesianPositionProvider;
struct ICurrentChannelConfigProvider;
struct IParameterValueProvider;

/** Places every source of a speaker-layout input (scaled, rotated, moved, clamped to the scene
    cube) and publishes the list for the audio thread and the message thread. */
class SourceGroupPositionManager : public juce::ChangeListener,
                                   public juce::ChangeBroadcaster,
                                   public juce::AudioProcessorValueTreeState::Listener
{
public:
    SourceGroupPositionManager (RotationMatrixManager& rotationManager,
                                ICartesianPositionProvider& positionProvider,
                                ICurrentChannelConfigProvider& configProvider,
                                IParameterValueProvider& valueProvider);
    ~SourceGroupPositionManager() override;

    void update();
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (const juce::String& id, float) override;

    /** Audio thread: never blocks and never allocates. Copies at most out.capacity() positions,
        so the caller reserves maxSources once; while another lock-free reader holds the list,
        out is left as it was. */
    void getPositionsLockFree (PositionList& out);

    /** Any other thread. */
    void getPositionsLocked (PositionList& out);

private:
    RotationMatrixManager& rotationManager;
    ICartesianPositionProvider& positionProvider;
    ICurrentChannelConfigProvider& configProvider;
    IParameterValueProvider& valueProvider;
    SingleReaderHandOver<PositionList> positions;
    const juce::StringArray watchedIds;
    MessageThreadUpdate<SourceGroupPositionManager> messageThreadUpdate { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SourceGroupPositionManager)
};

} // namespace tessaline

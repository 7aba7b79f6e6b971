/*
 * Builds the positions of every source of a speaker-layout input and hands the list to readers
 * through a SingleReaderHandOver. A rotation change rebuilds the list at once, while a watched
 * parameter change asks messageThreadUpdate for a rebuild instead. Each rebuild publishes a fresh
 * list and then sends a change message. The audio thread copies the list without blocking, and
 * other threads copy it under the writer's lock.
 */
#include "core/SourceGroupPositionManager.h"

#include "core/ChannelConfigs.h"
#include "core/ParameterIds.h"
#include "core/PositionMath.h"
#include "core/RotationMatrixManager.h"
#include "core/SceneUpdate.h"

#include <algorithm>

namespace tessaline
{

namespace
{
    // Multiplies the 3 x 3 matrix by v as a column vector: row i of m dotted with v gives
    // component i.
    juce::Vector3D<double> rotate (const juce::dsp::Matrix<double>& m, const juce::Vector3D<double>& v)
    {
        return { m (0, 0) * v.x + m (0, 1) * v.y + m (0, 2) * v.z,
                 m (1, 0) * v.x + m (1, 1) * v.y + m (1, 2) * v.z,
                 m (2, 0) * v.x + m (2, 1) * v.y + m (2, 2) * v.z };
    }

    juce::Vector3D<double> clampToScene (const juce::Vector3D<double>& v)
    {
        return { juce::jlimit (-sceneHalfSize, sceneHalfSize, v.x),
                 juce::jlimit (-sceneHalfSize, sceneHalfSize, v.y),
                 juce::jlimit (-sceneHalfSize, sceneHalfSize, v.z) };
    }
}

SourceGroupPositionManager::SourceGroupPositionManager (RotationMatrixManager& rotation,
                                                        ICartesianPositionProvider& position,
                                                        ICurrentChannelConfigProvider& config,
                                                        IParameterValueProvider& values)
    : rotationManager (rotation),
      positionProvider (position),
      configProvider (config),
      valueProvider (values),
      watchedIds { ParameterIds::Panner3D_X(), ParameterIds::Panner3D_Y(), ParameterIds::Panner3D_Z(),
                   ParameterIds::Width(), ParameterIds::Height(), ParameterIds::Depth(),
                   ParameterIds::InputChannelConfig() }
{
    rotationManager.addChangeListener (this);
    startWatching (*this, valueProvider, watchedIds);
    // Fills the list at once rather than leaving readers the empty list the hand-over starts with.
    update();
}

SourceGroupPositionManager::~SourceGroupPositionManager()
{
    rotationManager.removeChangeListener (this);
    stopWatching (*this, valueProvider, watchedIds);
    masterReference.clear();
}

void SourceGroupPositionManager::update()
{
    const auto config = configProvider.getChannelConfig (false);

    // An ambisonic input is rotated as a whole scene: it has no sources to place.
    if (isAmbisonicConfig (config))
        return;

    const auto centre = positionProvider.getPosition();
    const auto width = (double) valueProvider.getValue (ParameterIds::Width());
    const auto height = (double) valueProvider.getValue (ParameterIds::Height());
    const auto depth = (double) valueProvider.getValue (ParameterIds::Depth());
    const auto& matrix = rotationManager.getMatrix();

    auto next = std::make_unique<PositionList>();

    for (const auto& speaker : getSpeakerPositions (config))
    {
        // Width scales x, depth scales y and height scales z. For example, a speaker at (1, 0.5,
        // 0) with width 2 and depth 4 becomes (2, 2, 0) before it is rotated, moved by the group
        // centre and clamped on each axis.
        const juce::Vector3D<double> scaled { width * speaker.x, depth * speaker.y, height * speaker.z };
        next->push_back (clampToScene (rotate (matrix, scaled) + centre));
    }

    positions.replace (std::move (next));
    sendChangeMessage();
}

void SourceGroupPositionManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &rotationManager)
        update();
}

void SourceGroupPositionManager::parameterChanged (const juce::String& id, float)
{
    // Ids outside the watched set are ignored; a watched one requests a rebuild rather than
    // building the list on this call.
    if (watchedIds.contains (id))
        messageThreadUpdate.request();
}

void SourceGroupPositionManager::getPositionsLockFree (PositionList& out)
{
    positions.readLockFree ([&out] (const PositionList& list)
    {
        out.clear();
        // Capping the copy at out.capacity() keeps the insert from growing out: with 10 sources
        // and a capacity of 8, only the first 8 are copied.
        const auto count = std::min (list.size(), out.capacity());
        out.insert (out.end(), list.begin(), list.begin() + (std::ptrdiff_t) count);
    });
}

void SourceGroupPositionManager::getPositionsLocked (PositionList& out)
{
    out = positions.readLocked();
}

} // namespace tessaline

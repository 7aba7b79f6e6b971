/*
 * Keeps the group's rotation matrix in step with yaw, pitch and roll: a parameter callback
 * requests an update, which on the message thread reads all three, rebuilds the matrix and
 * broadcasts.
 */
#include "core/RotationMatrixManager.h"

#include "core/ParameterIds.h"
#include "core/SceneRotation.h"
#include "core/SceneUpdate.h"

#include <cmath>

namespace tessaline
{

RotationMatrixManager::RotationMatrixManager (IParameterValueProvider& parametersToUse)
    : parameters (parametersToUse),
      watchedIds { ParameterIds::Panner3D_YAW(), ParameterIds::Panner3D_PITCH(), ParameterIds::Panner3D_ROLL() }
{
    startWatching (*this, parameters, watchedIds);
    // Fills the matrix at once, so getMatrix is current before any parameter moves.
    update();
}

RotationMatrixManager::~RotationMatrixManager()
{
    stopWatching (*this, parameters, watchedIds);
    // Weak references to this manager read null from here on.
    masterReference.clear();
}

void RotationMatrixManager::update()
{
    computeMatrix (parameters.getValue (ParameterIds::Panner3D_YAW()),
                   parameters.getValue (ParameterIds::Panner3D_PITCH()),
                   parameters.getValue (ParameterIds::Panner3D_ROLL()));
}

void RotationMatrixManager::computeMatrix (float yaw, float pitch, float roll)
{
    const auto elements = sceneRotation (std::sin (yaw), std::cos (yaw), std::sin (pitch), std::cos (pitch),
                                         std::sin (roll), std::cos (roll));

    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            matrix (row, column) = (double) elements[row][column];

    sendChangeMessage();
}

void RotationMatrixManager::parameterChanged (const juce::String& id, float)
{
    // Only the three angle ids lead to a rebuild, which rereads all three values.
    if (watchedIds.contains (id))
        messageThreadUpdate.request();
}

} // namespace tessaline

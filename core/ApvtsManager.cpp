/*
 * Wraps the framework's parameter tree state and builds the four scene managers on top of it,
 * handing itself to them as the interfaces they use to read and write parameters. Reads go through
 * one lookup that falls back to 0, empty text or off when an id names no parameter. Writes convert
 * real values to the 0..1 range and clamp them before the host sees them. Linked parameters are
 * written together: the gain and EQ attenuation start, end and curve pairs, and the three scale
 * axes. Spherical edits update the coordinates held by the spherical manager and then write the
 * matching X, Y and Z.
 */
#include "core/ApvtsManager.h"

#include "core/ChannelConfigs.h"
#include "core/DistanceAttenuationManager.h"
#include "core/ParameterIds.h"
#include "core/PositionMath.h"
#include "core/ProcessorInterfaces.h"
#include "core/RotationMatrixManager.h"
#include "core/SourceGroupPositionManager.h"
#include "core/SphericalPositionManager.h"

#include <cmath>
#include <utility>

namespace tessaline
{

namespace
{
    // Smallest distance kept between an attenuation start and its end, so that start always stays
    // strictly below end.
    constexpr float attenuationGap = 0.0001f;
    constexpr double largestRadius = 5.196152422706632;   // 3 * sqrt (3): centre to a corner of the scene

    // Converts radians to a rounded degree string, e.g. pi/2 gives "90" and 0.01 rad (0.573
    // degrees) gives "1".
    juce::String wholeDegrees (double radians)
    {
        return juce::String (juce::roundToInt (radians * 360.0 / (2.0 * juce::MathConstants<double>::pi)));
    }

    // Maps a start id to the end id of the same kind and back. Any id other than the first three
    // falls through to the EQ start, which is the right answer only for the EQ end.
    const juce::String& partnerOf (const juce::String& id)
    {
        using namespace ParameterIds;

        if (id == DistanceGainAttStart())    return DistanceGainAttEnd();
        if (id == DistanceEqGainAttStart())  return DistanceEqGainAttEnd();
        if (id == DistanceGainAttEnd())      return DistanceGainAttStart();
        return DistanceEqGainAttStart();
    }
}

// The tree state is built in the initialiser with no undo manager. The managers are then created
// in dependency order: the source group manager needs the rotation manager, and the distance
// manager needs the source group manager. The audio state provider is dereferenced, so it must not
// be null.
ApvtsManager::ApvtsManager (juce::AudioProcessor& processor, IPreferredChannelConfigProvider*, IAudioStateProvider* audioStateProvider)
    : state (processor, nullptr, "Parameters", createParameterLayout())
{
    jassert (audioStateProvider != nullptr);

    rotationManager = std::make_unique<RotationMatrixManager> (*this);
    sourceGroupManager = std::make_unique<SourceGroupPositionManager> (*rotationManager, *this, *this, *this);
    sphericalManager = std::make_unique<SphericalPositionManager<double>> (*this, *this);
    distanceManager = std::make_unique<DistanceAttenuationManager> (*sourceGroupManager, *this, *audioStateProvider);
}

// Each manager holds references to the one built before it, so they are released newest first,
// while those references are still valid.
ApvtsManager::~ApvtsManager()
{
    distanceManager.reset();
    sphericalManager.reset();
    sourceGroupManager.reset();
    rotationManager.reset();
}

juce::RangedAudioParameter* ApvtsManager::getParameter (const juce::String& id) const
{
    return state.getParameter (id);
}

// Null both when the id is unknown and when the parameter is not of the requested type.
template <typename Parameter>
Parameter* ApvtsManager::getParameterAs (const juce::String& id) const
{
    return dynamic_cast<Parameter*> (getParameter (id));
}

//==============================================================================
// Views take their ids from the script: an id that names no parameter reads as 0, off or no text.
float ApvtsManager::getValue (const juce::String& id)
{
    // The normalised value is clamped to 0..1 before it is mapped to the parameter's real range,
    // so an out-of-range raw value still reads as the range's nearest end.
    return read (id, [] (auto& p) { return p.getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p.getValue())); }, 0.0f);
}

// Rounds the real value to the nearest integer, e.g. 2.6 gives 3.
int ApvtsManager::getIntValue (const juce::String& id)              { return juce::roundToInt (getValue (id)); }
float ApvtsManager::getNormalisedValue (const juce::String& id)      { return read (id, [] (auto& p) { return p.getValue(); }, 0.0f); }
juce::String ApvtsManager::getValueText (const juce::String& id)     { return read (id, [] (auto& p) { return p.getCurrentValueAsText(); }, juce::String()); }
float ApvtsManager::getDefaultValue (const juce::String& id)         { return read (id, [] (auto& p) { return p.getDefaultValue(); }, 0.0f); }

// The framework's own threshold: what the host shows as on is on.
bool ApvtsManager::getBoolValue (const juce::String& id)             { return getNormalisedValue (id) >= 0.5f; }

// Shared lookup for every getter: the lambda runs only when the parameter exists, otherwise the
// fallback is returned unchanged.
template <typename Read, typename Result>
Result ApvtsManager::read (const juce::String& id, Read&& readParameter, Result fallback) const
{
    const auto* parameter = getParameter (id);
    return parameter != nullptr ? readParameter (*parameter) : fallback;
}

void ApvtsManager::addParameterListener (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener)
{
    state.addParameterListener (id, listener);
}

void ApvtsManager::removeParameterListener (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener)
{
    state.removeParameterListener (id, listener);
}

//==============================================================================
const AttenuationSlots& ApvtsManager::getAttenuationSlots()                  { return distanceManager->getSlots(); }
// The distance manager decides the gain and EQ attenuation for a position; these forwarders only
// expose it through the provider interface.
float ApvtsManager::getGainAttenuation (const juce::Vector3D<double>& p)     { return distanceManager->getGainAttenuation().getAttenuation (p); }
float ApvtsManager::getEqAttenuation (const juce::Vector3D<double>& p)       { return distanceManager->getEqAttenuation().getAttenuation (p); }
AttenuationShape ApvtsManager::getGainAttenuationShape()                     { return distanceManager->getGainAttenuation().getShape(); }
AttenuationShape ApvtsManager::getEqAttenuationShape()                       { return distanceManager->getEqAttenuation().getShape(); }

//==============================================================================
void ApvtsManager::setValue (const juce::String& id, float value)
{
    // Takes a real value and converts it to 0..1 with the parameter's own range; unknown ids are
    // ignored.
    if (auto* parameter = getParameter (id))
        setValueNotifyingHost (id, parameter->convertTo0to1 (value));
}

void ApvtsManager::setIntValue (const juce::String& id, int value)
{
    // Assigning to an integer parameter lets the framework convert, snap and notify the host.
    if (auto* parameter = getParameterAs<juce::AudioParameterInt> (id))
        *parameter = value;
}

// If the requested start reaches the current end, start is pulled to just below it. For example,
// with end 2.0 a start of 2.5 becomes 1.9999. With the link on, the same clamped value is then
// written to both kinds.
void ApvtsManager::setAttenuationStart (const juce::String& id, float value)
{
    const auto end = getValue (partnerOf (id));

    if (value >= end)
        value = end - attenuationGap;

    writeAttenuation (id, [this, value] (const juce::String& startId) { setValue (startId, value); });
}

// Mirror of the start setter: an end at or below the current start is pushed to just above it,
// e.g. start 1.0 and requested end 0.5 gives 1.0001.
void ApvtsManager::setAttenuationEnd (const juce::String& id, float value)
{
    const auto start = getValue (partnerOf (id));

    if (start >= value)
        value = start + attenuationGap;

    writeAttenuation (id, [this, value] (const juce::String& endId) { setValue (endId, value); });
}

// The curve is written as a choice index equal to the enum's integer value, e.g. Linear gives
// index 1.
void ApvtsManager::setAttenuationCurve (const juce::String& id, AttenuationCurve curve)
{
    writeAttenuation (id, [this, curve] (const juce::String& curveId)
                      {
                          if (auto* parameter = getParameterAs<juce::AudioParameterChoice> (curveId))
                              *parameter = (int) curve;
                      });
}

// Applies one write to each id the link rules name, so every attenuation setter follows the same
// linking.
template <typename Write>
void ApvtsManager::writeAttenuation (const juce::String& id, Write&& write)
{
    for (const auto& writtenId : getWrittenAttenuationIds (id))
        write (writtenId);
}

// With the link on, an edit of either kind of attenuation writes both.
juce::StringArray ApvtsManager::getWrittenAttenuationIds (const juce::String& id)
{
    using namespace ParameterIds;

    // Link off: only the edited id is written.
    if (! getBoolValue (DistanceAttLink()))
        return { id };

    // Each pair holds the gain id and the EQ id of one property. Editing either id, e.g. the EQ
    // end, returns both ends.
    for (const auto& [gainId, eqId] : { std::pair (&DistanceGainAttStart(), &DistanceEqGainAttStart()),
                                        std::pair (&DistanceGainAttEnd(), &DistanceEqGainAttEnd()),
                                        std::pair (&DistanceGainAttCurve(), &DistanceEqGainAttCurve()) })
        if (id == *gainId || id == *eqId)
            return { *gainId, *eqId };

    // An id outside the three pairs is returned alone even with the link on.
    return { id };
}

// Counts the scale links that are on, from 0 to 3.
int ApvtsManager::getNumScaleLinks()
{
    return (int) getBoolValue (ParameterIds::WidthHeightLink())
         + (int) getBoolValue (ParameterIds::HeightDepthLink())
         + (int) getBoolValue (ParameterIds::DepthWidthLink());
}

// Writes the same normalised value to every axis tied to the edited one.
void ApvtsManager::setScale (const juce::String& id, float normalisedValue)
{
    using namespace ParameterIds;

    const auto write = [normalisedValue, this] (std::initializer_list<const juce::String*> ids)
    {
        for (const auto* scaleId : ids)
            setValueNotifyingHost (*scaleId, normalisedValue);
    };

    // Any two links between three axes tie all three together. With a single link, the edited axis
    // and its partner are written, unless the edited axis is the third one, e.g. width-height
    // linked and depth edited writes depth alone.
    if (getNumScaleLinks() >= 2)
        write ({ &Width(), &Height(), &Depth() });
    else if (getBoolValue (WidthHeightLink()) && id != Depth())
        write ({ &Width(), &Height() });
    else if (getBoolValue (HeightDepthLink()) && id != Width())
        write ({ &Height(), &Depth() });
    else if (getBoolValue (DepthWidthLink()) && id != Height())
        write ({ &Width(), &Depth() });
    else
        write ({ &id });
}

//==============================================================================
juce::Vector3D<double> ApvtsManager::getPosition()  { return { getX(), getY(), getZ() }; }
// X, Y and Z are read as real values from the parameters' own ranges.
float ApvtsManager::getX()                          { return getValue (ParameterIds::Panner3D_X()); }
float ApvtsManager::getY()                          { return getValue (ParameterIds::Panner3D_Y()); }
float ApvtsManager::getZ()                          { return getValue (ParameterIds::Panner3D_Z()); }

ChannelConfigId ApvtsManager::getChannelConfig (bool isOutput)
{
    // The choice parameter stores the configuration by name; the name is mapped back to an id for
    // this direction.
    return getConfigIdFromName (getValueText (isOutput ? ParameterIds::OutputChannelConfig() : ParameterIds::InputChannelConfig()), isOutput);
}

//==============================================================================
float ApvtsManager::getAzimuth()               { return (float) sphericalManager->azimuth; }
// Returns the spherical values held by the spherical manager, not values computed from X, Y and Z.
float ApvtsManager::getElevation()             { return (float) sphericalManager->elevation; }
float ApvtsManager::getRadius()                { return (float) sphericalManager->radius; }
juce::String ApvtsManager::getAzimuthText()    { return wholeDegrees (sphericalManager->azimuth); }
juce::String ApvtsManager::getElevationText()  { return wholeDegrees (sphericalManager->elevation); }
// Radius text has two decimals, e.g. 1.5 gives "1.50".
juce::String ApvtsManager::getRadiusText()     { return juce::String::formatted ("%0.2f", sphericalManager->radius); }

// Both forward to the source group manager; the two names select its lock-free or locked way of
// copying positions.
void ApvtsManager::getPositionsLockFree (PositionList& out)  { sourceGroupManager->getPositionsLockFree (out); }
void ApvtsManager::getPositionsLocked (PositionList& out)    { sourceGroupManager->getPositionsLocked (out); }

//==============================================================================
void ApvtsManager::beginChangeGesture (const juce::String& id)
{
    // Begin and end calls must be paired on the same id so the host groups the writes between them
    // into one gesture.
    if (auto* parameter = getParameter (id))
        parameter->beginChangeGesture();
}

void ApvtsManager::endChangeGesture (const juce::String& id)
{
    if (auto* parameter = getParameter (id))
        parameter->endChangeGesture();
}

// Hosts expect normalised values within 0..1; the position and spherical setters can compute
// values outside it, and a value that is not a number is never passed on.
void ApvtsManager::setValueNotifyingHost (const juce::String& id, float normalisedValue)
{
    // Unknown ids and non-finite values are dropped. Anything else is clamped, e.g. 1.3 is written
    // as 1.0.
    if (auto* parameter = getParameter (id); parameter != nullptr && std::isfinite (normalisedValue))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

void ApvtsManager::setBoolValue (const juce::String& id, bool value)
{
    // Uses the same 0.5 threshold as reading: true is written as 1 and false as 0.
    setValueNotifyingHost (id, value ? 1.0f : 0.0f);
}

//==============================================================================
void ApvtsManager::setPosition (const juce::Vector3D<double>& position)
{
    // Maps each axis from -sceneHalfSize..sceneHalfSize onto 0..1: -sceneHalfSize gives 0, 0 gives
    // 0.5 and +sceneHalfSize gives 1. Values beyond the scene are clamped to 0 or 1 when written.
    const auto normalised = [] (double axis) { return ((float) axis + (float) sceneHalfSize) / (2.0f * (float) sceneHalfSize); };

    setValueNotifyingHost (ParameterIds::Panner3D_X(), normalised (position.x));
    setValueNotifyingHost (ParameterIds::Panner3D_Y(), normalised (position.y));
    setValueNotifyingHost (ParameterIds::Panner3D_Z(), normalised (position.z));
}

//==============================================================================
void ApvtsManager::beginChannelConfigGesture (bool isOutput)
{
    // Chooses the output or input configuration parameter and starts a host gesture on it.
    beginChangeGesture (isOutput ? ParameterIds::OutputChannelConfig() : ParameterIds::InputChannelConfig());
}

void ApvtsManager::endChannelConfigGesture (bool isOutput)
{
    endChangeGesture (isOutput ? ParameterIds::OutputChannelConfig() : ParameterIds::InputChannelConfig());
}

void ApvtsManager::setChannelConfig (bool isOutput, ChannelConfigId id)
{
    // The choice index is the configuration's position in this direction's list. It is written
    // only if the parameter is a choice parameter.
    if (auto* parameter = getParameterAs<juce::AudioParameterChoice> (isOutput ? ParameterIds::OutputChannelConfig()
                                                                                : ParameterIds::InputChannelConfig()))
        *parameter = getConfigChoiceIndex (id, isOutput);
}

//==============================================================================
// The spherical coordinates are kept here between writes: one that is not a finite number
// would stay and poison every later edit, so it is refused.
void ApvtsManager::setAzimuth (float radians)
{
    if (! std::isfinite (radians))
        return;

    // The angle is wrapped before it is stored, so repeated edits do not build up large values.
    sphericalManager->azimuth = wrapAngle (radians);
    setSphericalPosition();
}

void ApvtsManager::setElevation (float radians)
{
    if (! std::isfinite (radians))
        return;

    auto& spherical = *sphericalManager;
    // The source counts as flipped whenever the wrapped elevation is outside the open range
    // (-pi/2, pi/2), including exactly pi/2, i.e. past the top or bottom.
    spherical.elevation = wrapAngle (radians);
    spherical.flipped = ! (-spherical.halfPi < spherical.elevation && spherical.elevation < spherical.halfPi);
    setSphericalPosition();
}

void ApvtsManager::setRadius (float radius)
{
    if (! std::isfinite (radius))
        return;

    // Radius is capped at the centre-to-corner distance but not bounded below here.
    sphericalManager->radius = std::min ((double) radius, largestRadius);
    setSphericalPosition();
}

// A flipped elevation is reported beyond pi/2; the position math wants it within [-pi, pi].
void ApvtsManager::setSphericalPosition()
{
    const auto& spherical = *sphericalManager;
    // Converts the stored spherical triple to Cartesian and writes it through setPosition, so
    // every spherical setter ends with X, Y and Z written to the host.
    setPosition (sphericalToCartesian (spherical.radius, spherical.azimuth, wrapAngle (spherical.elevation)));
}

} // namespace tessaline

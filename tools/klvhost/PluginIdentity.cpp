/*
 * Builds the JSON-ready description of a loaded plug-in: its catalogue data, the VST3 class id
 * read from the module's own factory, each bus with name, channel count and state, and each
 * parameter with id, value, default and display text. describe gathers these into one object of
 * three parts. describeParameter is also used on its own to report a parameter after it is set.
 */
#include "klvhost/PluginIdentity.h"

#include "klvhost/CommandLine.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace tessaline::host
{

namespace
{
    juce::var describeBuses (juce::AudioPluginInstance& instance, bool isInput)
    {
        juce::Array<juce::var> buses;

        // Every bus of the given direction, main and auxiliary, in index order.
        for (int i = 0; i < instance.getBusCount (isInput); ++i)
        {
            const auto* bus = instance.getBus (isInput, i);
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("name", bus->getName());
            entry->setProperty ("channels", bus->getNumberOfChannels());
            entry->setProperty ("enabled", bus->isEnabled());
            buses.add (entry);
        }

        return buses;
    }
}

juce::String PluginIdentity::readClassId (const juce::File& moduleLibrary)
{
    // The format manager has loaded the module already: this shares it.
    juce::DynamicLibrary library;

    if (! library.open (moduleLibrary.getFullPathName()))
        throw HostError ("cannot open the module library " + moduleLibrary.getFullPathName());

    using FactoryEntry = Steinberg::IPluginFactory* (PLUGIN_API*)();
    // GetPluginFactory is the entry point a VST3 module exports; a missing symbol and a null
    // factory both end in the error below.
    const auto entry = reinterpret_cast<FactoryEntry> (library.getFunction ("GetPluginFactory"));
    auto* factory = entry != nullptr ? entry() : nullptr;

    if (factory == nullptr)
        throw HostError ("the module " + moduleLibrary.getFullPathName() + " has no plug-in factory");

    juce::String classId;

    // Stops at the first class in the audio-effect category, skipping others such as the edit
    // controller; the id stays empty when none matches.
    for (Steinberg::int32 i = 0; i < factory->countClasses() && classId.isEmpty(); ++i)
    {
        Steinberg::PClassInfo info {};

        // strncmp is bounded by the size of the category array, since the field need not be
        // terminated within it.
        if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strncmp (info.category, kVstAudioEffectClass, sizeof (info.category)) == 0)
        {
            // As text, the same on every platform (Windows keeps the bytes in COM's order).
            Steinberg::char8 text[33] {};
            Steinberg::FUID::fromTUID (info.cid).toString (text);
            classId = juce::String (text);
        }
    }

    // Releases the reference that the entry function handed out, before the library handle closes
    // at scope end.
    factory->release();
    return classId;
}

juce::var PluginIdentity::describeParameter (const juce::AudioProcessorParameter& parameter)
{
    auto* entry = new juce::DynamicObject();
    // Read once, so the reported value and its text describe the same state.
    const auto value = parameter.getValue();
    entry->setProperty ("index", parameter.getParameterIndex());

    // Only hosted parameters carry an id; other parameters get no id property.
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        entry->setProperty ("id", hosted->getParameterID());

    // 1024 is the longest name asked for.
    entry->setProperty ("name", parameter.getName (1024));
    entry->setProperty ("value", value);
    entry->setProperty ("default", parameter.getDefaultValue());
    entry->setProperty ("text", parameter.getText (value, 1024));
    entry->setProperty ("automatable", parameter.isAutomatable());
    entry->setProperty ("label", parameter.getLabel());
    return entry;
}

juce::var PluginIdentity::describe (PluginHost& host)
{
    auto& instance = host.getInstance();
    const auto& description = host.getDescription();

    auto* plugin = new juce::DynamicObject();
    plugin->setProperty ("name", description.name);
    plugin->setProperty ("manufacturer", description.manufacturerName);
    plugin->setProperty ("version", description.version);
    plugin->setProperty ("category", description.category);
    plugin->setProperty ("format", description.pluginFormatName);
    // Opens the module library and walks its factory on every call to describe.
    plugin->setProperty ("classId", readClassId (host.getModuleLibrary()));
    plugin->setProperty ("file", description.fileOrIdentifier);
    plugin->setProperty ("latencySamples", instance.getLatencySamples());

    auto* buses = new juce::DynamicObject();
    buses->setProperty ("inputs", describeBuses (instance, true));
    buses->setProperty ("outputs", describeBuses (instance, false));

    juce::Array<juce::var> parameters;

    for (const auto* parameter : instance.getParameters())
        parameters.add (describeParameter (*parameter));

    auto* result = new juce::DynamicObject();
    result->setProperty ("plugin", plugin);
    result->setProperty ("buses", buses);
    result->setProperty ("parameters", parameters);
    return result;
}

} // namespace tessaline::host

#include "klvhost/PluginIdentity.h"

#include "klvhost/CommandLine.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <dlfcn.h>

namespace tessaline::host
{

namespace
{
    juce::var describeBuses (juce::AudioPluginInstance& instance, bool isInput)
    {
        juce::Array<juce::var> buses;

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

    juce::File findModuleLibrary (const juce::File& bundle)
    {
        const auto libraries = bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
        return libraries.isEmpty() ? juce::File() : libraries.getFirst();
    }

    /** Keeps a shared library open for as long as it lives. */
    struct LibraryHandle
    {
        explicit LibraryHandle (const juce::File& file)
        {
            // The format manager has loaded the module already: share its handle.
            handle = dlopen (file.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

            if (handle == nullptr)
                handle = dlopen (file.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);
        }

        ~LibraryHandle()
        {
            if (handle != nullptr)
                dlclose (handle);
        }

        void* handle = nullptr;
        JUCE_DECLARE_NON_COPYABLE (LibraryHandle)
    };
}

juce::String PluginIdentity::readClassId (const juce::File& bundle)
{
    const LibraryHandle library (findModuleLibrary (bundle));

    if (library.handle == nullptr)
        throw HostError ("cannot open the module library of " + bundle.getFullPathName());

    using FactoryEntry = Steinberg::IPluginFactory* (PLUGIN_API*)();
    const auto entry = reinterpret_cast<FactoryEntry> (dlsym (library.handle, "GetPluginFactory"));
    auto* factory = entry != nullptr ? entry() : nullptr;

    if (factory == nullptr)
        throw HostError ("the module of " + bundle.getFullPathName() + " has no plug-in factory");

    juce::String classId;

    for (Steinberg::int32 i = 0; i < factory->countClasses() && classId.isEmpty(); ++i)
    {
        Steinberg::PClassInfo info {};

        if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strncmp (info.category, kVstAudioEffectClass, sizeof (info.category)) == 0)
            classId = juce::String::toHexString (info.cid, (int) sizeof (info.cid), 0).toUpperCase();
    }

    factory->release();
    return classId;
}

juce::var PluginIdentity::describeParameter (const juce::AudioProcessorParameter& parameter)
{
    auto* entry = new juce::DynamicObject();
    const auto value = parameter.getValue();
    entry->setProperty ("index", parameter.getParameterIndex());

    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        entry->setProperty ("id", hosted->getParameterID());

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
    plugin->setProperty ("classId", readClassId (host.getBundle()));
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

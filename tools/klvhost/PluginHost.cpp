/*
 * Loads the first VST3 plug-in found in a bundle and negotiates main-bus layouts with it in two
 * stages. First the channel counts are offered straight to the plug-in's VST3 audio processor as
 * the lowest bits of a speaker mask, and the plug-in must then hold exactly that arrangement. Then
 * the framework's bus layouts are tried until one, once prepared, leaves the plug-in holding the
 * same channel counts; if none does, the previous layout returns and rendering is marked
 * unavailable. The VST3 processor is reached through an extensions visitor that wraps a callback.
 */
#include "klvhost/PluginHost.h"

#include "klvhost/CommandLine.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <bitset>
#include <functional>

namespace tessaline::host
{

namespace
{
    using Steinberg::Vst::SpeakerArrangement;

    constexpr int mostChannelsPerBus = 64; // a VST3 arrangement is a 64-bit speaker mask

    SpeakerArrangement lowestSpeakers (int channels)
    {
        // Example: 3 channels gives (1 << 3) - 1 = 0b111; 64 or more gives all bits set, which
        // avoids shifting by the full width of the type.
        return channels >= mostChannelsPerBus ? ~SpeakerArrangement() : (SpeakerArrangement (1) << channels) - 1;
    }

    /** Runs a function with the plug-in's own audio-processor interface. */
    struct ProcessorAccess : juce::ExtensionsVisitor
    {
        explicit ProcessorAccess (std::function<void (Steinberg::Vst::IAudioProcessor&)> actionToRun)
            : action (std::move (actionToRun)) {}

        void visitVST3Client (const VST3Client& client) override
        {
            // On success, queryInterface hands out a reference, so the processor is released once
            // the action is done.
            Steinberg::Vst::IAudioProcessor* processor = nullptr;
            auto* component = client.getIComponentPtr();

            if (component != nullptr
                && component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor) == Steinberg::kResultOk)
            {
                action (*processor);
                processor->release();
            }
        }

        std::function<void (Steinberg::Vst::IAudioProcessor&)> action;
    };

    /** Whether the framework's speaker masks carry the set. They have bits for the first 16
        ambisonic channels only: a plug-in built on the framework maps the channels of a higher
        order wrongly and crashes in its first block. */
    bool fitsTheSpeakerMasks (const juce::AudioChannelSet& set)
    {
        // Order 3 holds (3 + 1)^2 = 16 channels, the most the masks carry; a non-ambisonic set
        // reports order -1 and passes.
        return set.getAmbisonicOrder() <= 3;
    }

    /** The sets the framework's host may use for a channel count: the bus's own (they came
        from the plug-in, so they pass back unchanged), then the named ones. Discrete sets are
        left out: the framework's speaker masks for them can merge or misplace channels. */
    juce::Array<juce::AudioChannelSet> candidateSets (int channels, const juce::AudioProcessor::Bus& bus)
    {
        juce::Array<juce::AudioChannelSet> sets;

        // The bus's current layout is tried before its default, and each only when its size equals
        // the count.
        for (const auto& set : { bus.getCurrentLayout(), bus.getDefaultLayout() })
            if (set.size() == channels && fitsTheSpeakerMasks (set))
                sets.addIfNotAlreadyThere (set);

        // Sets already taken from the bus are not added again, and the order in which sets were
        // added is kept.
        for (const auto& set : juce::AudioChannelSet::channelSetsWithNumberOfChannels (channels))
            if (! set.isDiscreteLayout() && fitsTheSpeakerMasks (set))
                sets.addIfNotAlreadyThere (set);

        return sets;
    }

    juce::File findModuleLibrary (const juce::File& bundle)
    {
        // Searches Contents recursively and takes the first match, or a default File when there is
        // none.
        const auto libraries = bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so;*.vst3");
        return libraries.isEmpty() ? juce::File() : libraries.getFirst();
    }
}

PluginHost::PluginHost (const juce::File& bundleToLoad, double rate, int size)
    : bundle (bundleToLoad), moduleLibrary (findModuleLibrary (bundleToLoad)), sampleRate (rate), blockSize (size)
{
    if (! bundle.exists())
        throw HostError ("no such plug-in bundle: " + bundle.getFullPathName());

    formats.addFormat (new juce::VST3PluginFormat());
    // The only format registered, so it sits at index 0.
    auto& format = *formats.getFormat (0);

    // The framework's Linux host opens a bundle; its Windows host only the module file.
    const auto path = format.fileMightContainThisPluginType (bundle.getFullPathName()) ? bundle.getFullPathName()
                                                                                      : moduleLibrary.getFullPathName();
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, path);

    if (types.isEmpty())
        throw HostError ("no VST3 plug-in found in " + bundle.getFullPathName());

    // Only the first plug-in type in the file is used.
    description = *types.getFirst();

    juce::String error;
    instance = formats.createPluginInstance (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        throw HostError ("cannot create the plug-in from " + bundle.getFullPathName()
                         + (error.isNotEmpty() ? ": " + error : juce::String()));
}

PluginHost::~PluginHost()
{
    // Releases the plug-in's playback resources before the unique_ptr deletes the instance.
    if (instance != nullptr)
        instance->releaseResources();
}

juce::var PluginHost::negotiateLayout (int inputs, int outputs)
{
    const auto layoutText = juce::String (inputs) + " in / " + juce::String (outputs) + " out";

    // Checked before the plug-in is touched: lowestSpeakers saturates at 64 bits, so 65 channels
    // would otherwise be offered as 64.
    if (inputs > mostChannelsPerBus || outputs > mostChannelsPerBus)
        throw HostError ("unsupported layout: " + layoutText + " (a VST3 bus carries at most 64 channels)");

    // Resources are released first, so the arrangement changes while the plug-in is not prepared.
    instance->releaseResources();

    if (! offerToPlugin (inputs, outputs))
        throw HostError ("unsupported layout: " + layoutText + " refused by the plug-in");

    const auto hostLayout = takeOverForRendering (inputs, outputs);
    // An accepted layout that no framework layout can carry still returns a result, but it blocks
    // later renders.
    renderable = hostLayout.isNotEmpty();

    auto* result = new juce::DynamicObject();
    result->setProperty ("inputs", inputs);
    result->setProperty ("outputs", outputs);
    result->setProperty ("accepted", true);
    result->setProperty ("renderable", renderable);
    result->setProperty ("hostLayout", hostLayout);
    return result;
}

bool PluginHost::offerToPlugin (int inputs, int outputs) const
{
    auto accepted = false;

    ProcessorAccess access ([&] (Steinberg::Vst::IAudioProcessor& processor)
    {
        auto in = lowestSpeakers (inputs), out = lowestSpeakers (outputs);
        SpeakerArrangement heldIn {}, heldOut {};

        // The plug-in may answer yet hold an adapted arrangement, so both buses are read back and
        // must equal the offer: offering 0b11 and reading back 0b111 counts as a refusal.
        accepted = processor.setBusArrangements (&in, 1, &out, 1) == Steinberg::kResultTrue
                   && processor.getBusArrangement (Steinberg::Vst::kInput, 0, heldIn) == Steinberg::kResultOk
                   && processor.getBusArrangement (Steinberg::Vst::kOutput, 0, heldOut) == Steinberg::kResultOk
                   && heldIn == in && heldOut == out;
    });

    // Only the VST3 visit runs the action, so accepted stays false when the component or the
    // interface is missing.
    instance->getExtensions (access);
    return accepted;
}

std::pair<int, int> PluginHost::heldChannelCounts() const
{
    // -1 marks counts that could not be read; no request of 0 to 64 channels matches it.
    std::pair<int, int> counts { -1, -1 };

    ProcessorAccess access ([&] (Steinberg::Vst::IAudioProcessor& processor)
    {
        SpeakerArrangement in {}, out {};

        if (processor.getBusArrangement (Steinberg::Vst::kInput, 0, in) == Steinberg::kResultOk
            && processor.getBusArrangement (Steinberg::Vst::kOutput, 0, out) == Steinberg::kResultOk)
            counts = { (int) std::bitset<64> (in).count(), (int) std::bitset<64> (out).count() };
    });

    instance->getExtensions (access);
    return counts;
}

juce::String PluginHost::takeOverForRendering (int inputs, int outputs)
{
    auto layout = instance->getBusesLayout();
    const auto previous = layout;

    // Every input candidate is paired with every output candidate in candidate order, and the
    // first pair that works is kept.
    for (const auto& inputSet : candidateSets (inputs, *instance->getBus (true, 0)))
    {
        for (const auto& outputSet : candidateSets (outputs, *instance->getBus (false, 0)))
        {
            layout.inputBuses.getReference (0) = inputSet;
            layout.outputBuses.getReference (0) = outputSet;

            // A layout that the framework or the plug-in refuses is skipped without preparing.
            if (! instance->setBusesLayout (layout))
                continue;

            // The framework hands the layout over when it prepares: check what arrived.
            instance->prepareToPlay (sampleRate, blockSize);
            const auto held = heldChannelCounts();
            instance->releaseResources();

            // Example: for 2 in / 6 out, a stereo and 5.1 pair is kept only if the processor then
            // holds 2 and 6 channels.
            if (held == std::make_pair (inputs, outputs))
                return inputSet.getDescription() + " / " + outputSet.getDescription();
        }
    }

    // No pair worked: the layout from before the search is restored, and the empty description
    // marks the result as not renderable.
    instance->setBusesLayout (previous);
    return {};
}

} // namespace tessaline::host

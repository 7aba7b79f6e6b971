// What a host sets on the plug-in's controller, through the bare VST3 interfaces: it reaches
// the plug-in whatever the audio thread did before, and it reads back as the plug-in holds it,
// across a save and a restore, as validators check.

#include "support/host/BareVst3Host.h"
#include "support/host/HostedState.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace klvtest;
using namespace Steinberg;

namespace
{
    constexpr int width = 2, blockSize = 256;

    /** Restores the component and then its controller from the same state, as hosts do. */
    void restore (Vst3Instance& instance, Vst3Controller& controller, const juce::MemoryBlock& state)
    {
        ASSERT_TRUE (instance.setState (state));
        MemoryStream forController (const_cast<void*> (state.getData()), (TSize) state.getSize());
        controller.controller.object->setComponentState (&forController);  // the framework reports kNotImplemented after doing it
    }

    /** The value the plug-in saves for a parameter, in its own units. */
    double savedValue (Vst3Instance& instance, const juce::String& id)
    {
        const auto values = savedParameterValues (HostedState::ofComponentState (instance.getState()).block);
        const auto entry = values.find (id);
        return entry != values.end() ? entry->second.getDoubleValue() : std::nan ("");
    }

    struct HostParameter
    {
        Vst::ParamID id;
        int32 stepCount;
        juce::String name;
    };

    std::vector<HostParameter> hostParameters (Vst3Controller& controller)
    {
        std::vector<HostParameter> parameters;

        for (int32 i = 0; i < controller.controller.object->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};

            if (controller.controller.object->getParameterInfo (i, info) == kResultOk)
                parameters.push_back ({ info.id, info.stepCount, juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))) });
        }

        return parameters;
    }

    Vst::ProcessContext transport (bool playing)
    {
        Vst::ProcessContext context {};
        context.sampleRate = 48000.0;
        context.state = playing ? Vst::ProcessContext::kPlaying : 0;
        return context;
    }
}

TEST (Vst3HostValues, aValueTheHostSetsOnTheControllerReachesThePlugInWhateverTheAudioThreadDidLast)
{
    // Blocks that play carry the host's values themselves; once none come, the controller's
    // value has to reach the plug-in on its own, even one the controller heard of before the
    // blocks' automation moved the parameter.
    using Step = std::function<void (Vst3Instance&, HostBus&, HostBus&)>;

    const auto play = [] (Vst3Instance& instance, HostBus& input, HostBus& output, bool playing)
    {
        auto context = transport (playing);
        ParameterChanges automation;
        automation.add (vst3ParameterId ("Panner3D_X"), 0.9);
        automation.add (vst3ParameterId ("WidthHeightLink"), 1.0);
        automation.add (vst3ParameterId ("DistanceGainAttCurve"), 0.5);

        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE (instance.process (input, output, blockSize, &automation, &context));
    };

    const struct { const char* name; Step afterwards; } cases[] {
        { "never played", [] (Vst3Instance&, HostBus&, HostBus&) {} },
        { "played, then processing stopped", [&] (Vst3Instance& instance, HostBus& input, HostBus& output)
          {
              play (instance, input, output, true);
              instance.processor.object->setProcessing (false);
          } },
        { "played, then deactivated", [&] (Vst3Instance& instance, HostBus& input, HostBus& output)
          {
              play (instance, input, output, true);
              instance.component.object->setActive (false);
          } },
        { "played, then blocks with the transport stopped", [&] (Vst3Instance& instance, HostBus& input, HostBus& output)
          {
              play (instance, input, output, true);
              play (instance, input, output, false);
          } },
    };

    // A continuous, a boolean and a choice parameter: X and the width-height link back at
    // their defaults, the gain attenuation curve "Off".
    const struct { const char* id; double normalised, saved; } values[] {
        { "Panner3D_X", 0.5, 0.0 },
        { "WidthHeightLink", 0.0, 0.0 },
        { "DistanceGainAttCurve", 1.0, 2.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Vst3Instance instance (width, width, blockSize);
        Vst3Controller controller (instance);
        ASSERT_TRUE (instance.ready && controller.ready);

        HostBus input (width, blockSize), output (width, blockSize);
        fillWithNoise (input, 5);
        c.afterwards (instance, input, output);

        for (const auto& v : values)
        {
            ASSERT_EQ (controller.controller.object->setParamNormalized (vst3ParameterId (v.id), v.normalised), kResultOk);
            EXPECT_NEAR (savedValue (instance, v.id), v.saved, 1.0e-5) << v.id;
        }
    }
}

TEST (Vst3HostValues, aValidatorsRandomValuesReadBackAsSavedAfterARestore)
{
    Vst3Instance instance (width, width, blockSize);
    Vst3Controller controller (instance);
    ASSERT_TRUE (instance.ready && controller.ready);

    auto& edit = *controller.controller.object;
    const auto parameters = hostParameters (controller);
    ASSERT_EQ (parameters.size(), 25u) << "the plug-in's 24 and the client's bypass";

    // The parameters keep their values as 32-bit floats in their own units, saved as text
    // that gives the same float back: a continuous one returns from a save and a restore as
    // the host read it before, allowing for the last steps of a float near 1.
    constexpr double continuousPrecision = 1.0e-6;
    juce::Random random (17);
    double largestDeviation = 0.0;

    const auto setAll = [&]
    {
        for (const auto& p : parameters)
            edit.setParamNormalized (p.id, random.nextDouble());
    };

    for (int round = 0; round < 100; ++round)
    {
        setAll();
        std::vector<double> saved;

        for (const auto& p : parameters)
        {
            const auto value = edit.getParamNormalized (p.id);
            saved.push_back (value);

            // A stepped parameter holds one of its steps, whatever the host wrote; a toggle 0 or 1.
            if (p.stepCount > 0)
                EXPECT_NEAR (value * p.stepCount, std::round (value * p.stepCount), 1.0e-4) << p.name << " reads " << value;

            if (p.stepCount == 1)
                EXPECT_TRUE (value == 0.0 || value == 1.0) << p.name << " reads " << value;
        }

        const auto state = instance.getState();
        setAll();
        restore (instance, controller, state);

        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const auto& p = parameters[i];
            const auto value = edit.getParamNormalized (p.id);

            if (p.stepCount > 0)
                ASSERT_EQ (value, saved[i]) << p.name << " in round " << round;
            else
                ASSERT_NEAR (value, saved[i], continuousPrecision) << p.name << " in round " << round;

            largestDeviation = std::max (largestDeviation, std::abs (value - saved[i]));
        }
    }

    RecordProperty ("largestDeviation", juce::String (largestDeviation).toStdString());
}

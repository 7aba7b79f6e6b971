#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <map>
#include <mutex>

namespace klvtest
{
    /** A host's component handler that records the edits an edit controller reports: per
        parameter, the gestures begun and ended and the values performed outside a gesture. */
    class EditRecorder : public Steinberg::Vst::IComponentHandler
    {
    public:
        Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override
        {
            const std::scoped_lock lock (mutex);
            ++begun;
            ++open[id];
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
        {
            const std::scoped_lock lock (mutex);

            if (open[id] <= 0)
                ++performedOutside;

            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override
        {
            const std::scoped_lock lock (mutex);
            --open[id];
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override  { return Steinberg::kResultOk; }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override  { return Steinberg::kNoInterface; }
        Steinberg::uint32 PLUGIN_API addRef() override   { return 1; }
        Steinberg::uint32 PLUGIN_API release() override  { return 1; }

        int gesturesBegun()  { const std::scoped_lock lock (mutex); return begun; }
        int valuesPerformedOutsideGestures()  { const std::scoped_lock lock (mutex); return performedOutside; }

        /** Every gesture begun has been ended, on every parameter, and none ended twice. */
        bool allGesturesEnded()
        {
            const std::scoped_lock lock (mutex);

            for (const auto& [id, count] : open)
                if (count != 0)
                    return false;

            return true;
        }

    private:
        std::mutex mutex;
        std::map<Steinberg::Vst::ParamID, int> open;
        int begun = 0, performedOutside = 0;
    };
}

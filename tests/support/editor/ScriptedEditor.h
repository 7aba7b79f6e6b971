#pragma once

#include "support/editor/ViewQueries.h"
#include "resources/artwork/StandInViews.h"
#include "trellis/ScriptFile.h"
#include "trellis/ReactApplicationRoot.h"
#include "trellis/TextView.h"

#include <EditorData.h>

#include <memory>

namespace klvtest
{

using artwork::StandInView;

/** The editor's script application in an application root of its own, evaluated from the
    embedded bundle as the editor evaluates it: the editor's native view types are
    registered as stand-ins, and its parameter natives as stubs that record their calls. */
class ScriptedEditor
{
public:
    inline static const juce::StringArray& parameterNatives = artwork::parameterNatives();

    /** Registers the given natives only, so that a test can leave some out. */
    explicit ScriptedEditor (const juce::StringArray& natives = parameterNatives)
    {
        root->beforeBundleEvaluated = [this, natives] (const juce::File&)
        {
            artwork::registerStandInViews (root->getViewRegistry(), [this] { ++standInsCreated; });

            for (const auto& name : natives)
                root->engine.registerNativeMethod (name, [this, name] (const juce::var::NativeFunctionArgs& args)
                {
                    juce::StringArray call { name };

                    for (int i = 0; i < args.numArguments; ++i)
                        call.add (args.arguments[i].toString());

                    nativeCalls.add (call.joinIntoString (" "));
                    return name == "getParameterValue" ? juce::JSON::parse (R"({ "id": "stub" })") : juce::var();
                });
        };
    }

    /** Evaluates the embedded bundle at the given window size. */
    void open (int width, int height)
    {
        root->setSize (width, height);
        root->evaluate (file.write (juce::String::fromUTF8 (EditorData::main_js, EditorData::main_jsSize), "main.js"));
    }

    /** Sends a settings change as the editor does. */
    void send (const juce::String& property, bool value) { root->dispatchEvent ("CONFIG_STATE_CHANGE", property, value); }

    juce::var eval (const juce::String& code) { return root->engine.invoke ("eval", { code }); }

    std::vector<trellis::View*> findType (const juce::String& type)
    {
        return findViews (*root, [type] (const trellis::View& v)
        {
            auto* standIn = dynamic_cast<const StandInView*> (&v);
            return standIn != nullptr && standIn->typeName == type;
        });
    }

    trellis::View* findOne (const juce::String& type)
    {
        const auto found = findType (type);
        EXPECT_EQ (found.size(), 1u) << type;
        return found.size() == 1 ? found.front() : nullptr;
    }

    trellis::View* findRef (const juce::String& refId) { return findByRefId (*root, refId); }

    juce::Rectangle<float> boxOf (const trellis::View& view) const { return boxIn (*root, view); }

    /** The views below a component to the given depth, as type(refId)[children]: stand-ins
        by their type name, the generic views as View or Text. */
    static juce::String describe (const juce::Component& component, int depth)
    {
        juce::StringArray children;

        for (auto* child : component.getChildren())
        {
            auto* view = dynamic_cast<const trellis::View*> (child);

            if (view == nullptr)
                continue;

            auto* standIn = dynamic_cast<const StandInView*> (view);
            auto description = standIn != nullptr ? standIn->typeName
                             : dynamic_cast<const trellis::TextView*> (view) != nullptr ? juce::String ("Text")
                                                                                        : juce::String ("View");

            if (view->getRefId().isNotEmpty())
                description << "(" << view->getRefId() << ")";

            if (depth > 1 && view->getNumChildComponents() > 0)
                description << "[" << describe (*view, depth - 1) << "]";

            children.add (description);
        }

        return children.joinIntoString (", ");
    }

    std::unique_ptr<trellis::ReactApplicationRoot> root = std::make_unique<trellis::ReactApplicationRoot>();
    juce::StringArray nativeCalls;
    int standInsCreated = 0;

private:
    ScriptFile file;
};

} // namespace klvtest

#pragma once

#include "trellis/ReactApplicationRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace klvtest
{

/** The first view at or below component whose "refId" is ref, or null. */
inline trellis::View* findByRef (juce::Component& component, const juce::String& ref)
{
    if (auto* view = dynamic_cast<trellis::View*> (&component); view != nullptr && view->getRefId() == ref)
        return view;

    for (auto* child : component.getChildren())
        if (auto* found = findByRef (*child, ref))
            return found;

    return nullptr;
}

/** An application root of 300 x 200 running the test application's bundle. Elements given
    to render() replace the application; they are script expressions in which h is
    React.createElement and T the shared module with its components and constants. */
class BundledRoot : public ::testing::Test
{
protected:
    BundledRoot()
    {
        root->setSize (300, 200);
        root->evaluate (juce::File (KLV_TEST_APP_BUNDLE));
    }

    juce::var eval (const juce::String& code) { return root->engine.invoke ("eval", { code }); }

    juce::var render (const juce::String& element)
    {
        return eval ("var T = __TestRenderer__, h = T.React.createElement; T.render(" + element + ")");
    }

    /** The message of the error that rendering the element throws, or "no error". */
    juce::String renderError (const juce::String& element)
    {
        try
        {
            render (element);
        }
        catch (const trellis::EcmascriptEngine::Error& e)
        {
            return e.what();
        }

        return "no error";
    }

    trellis::View& viewByRef (const juce::String& ref)
    {
        auto* view = findByRef (*root, ref);

        if (view == nullptr)
            throw std::runtime_error (("no view " + ref).toStdString());

        return *view;
    }

    std::unique_ptr<trellis::ReactApplicationRoot> root = std::make_unique<trellis::ReactApplicationRoot>();
};

} // namespace klvtest

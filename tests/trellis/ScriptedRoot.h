#pragma once

#include "ScriptFile.h"
#include "trellis/ReactApplicationRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace klvtest
{

/** An application root of 200 x 100 that runs script through its bridge. The evaluated
    code starts with helpers: N is the bridge, root the root's id,
    make(type, props, children) creates a view, sets its properties and adds its children,
    and chain(levels) makes a detached chain of that many views, { top, bottom }. */
class ScriptedRoot : public ::testing::Test
{
protected:
    ScriptedRoot() { root->setSize (200, 100); }

    juce::var evaluate (const juce::String& code) { return root->evaluate (file.write (prelude + code)); }
    juce::var eval (const juce::String& code) { return root->engine.invoke ("eval", { code }); }
    trellis::View* viewOf (const juce::String& variable) { return root->getViewRegistry().lookup ((int) eval (variable)).first; }

    /** The message of the error a script statement throws, "no error" or "not an Error". */
    juce::String errorOf (const juce::String& statement)
    {
        return eval ("(function () { try { " + statement + "; return 'no error'; }"
                     " catch (e) { return e instanceof Error ? e.message : 'not an Error'; } })()")
            .toString();
    }

    ScriptFile file;
    std::unique_ptr<trellis::ReactApplicationRoot> root = std::make_unique<trellis::ReactApplicationRoot>();

private:
    inline static const juce::String prelude = "var N = __TrellisNative__, root = N.getRootInstanceId();"
                                               "function make(type, props, children) {"
                                               "  var id = N.createViewInstance(type);"
                                               "  for (var k in props) N.setViewProperty(id, k, props[k]);"
                                               "  (children || []).forEach(function (c) { N.addChild(id, c); });"
                                               "  return id;"
                                               "}"
                                               "function chain(levels) {"
                                               "  var top = make('View', { 'min-width': 1, 'min-height': 1 }), bottom = top;"
                                               "  for (var i = 1; i < levels; ++i) {"
                                               "    var next = make('View', { 'min-width': 1, 'min-height': 1 });"
                                               "    N.addChild(bottom, next);"
                                               "    bottom = next;"
                                               "  }"
                                               "  return { top: top, bottom: bottom };"
                                               "}";
};

} // namespace klvtest

/*
 * Implements the base script view: properties the script sets are stored in props and some act at
 * once, transforms are recomputed whenever the layout node sets new float bounds, paint draws the
 * border and then the background within it, and each input callback becomes an event object passed
 * to a function stored as a property. Every dispatch finds the ViewTreeRoot before calling out,
 * because the callback may delete the view, and reports delivered events and script errors to that
 * root.
 */
#include "trellis/View.h"

#include "trellis/ValueForms.h"
#include "trellis/ViewTreeRoot.h"

#include <array>
#include <cmath>
#include <optional>

namespace trellis
{
namespace
{
const juce::Identifier interceptClickEvents ("interceptClickEvents");
const juce::Identifier onKeyPress ("onKeyPress");
const juce::Identifier opacity ("opacity");
const juce::Identifier refIdProperty ("refId");
const juce::Identifier backgroundColor ("background-color");
const juce::Identifier borderPath ("border-path");
const juce::Identifier borderColor ("border-color");
const juce::Identifier borderWidth ("border-width");
const juce::Identifier borderRadius ("border-radius");
const juce::Identifier transformScale ("transform-scale");
const juce::Identifier transformTranslate ("transform-translate");
const juce::Identifier transformScaleTranslate ("transform-scale-translate");
const juce::Identifier transformScalePivot ("transform-scale-pivot");

/** The number of elements a transform property's array holds, or 0 for other properties. */
int transformArrayLength (const juce::Identifier& name)
{
    // A transform-translate value of [10] lacks element 1, so setProperty reports it.
    if (name == transformScale || name == transformTranslate)
        return 2;

    if (name == transformScaleTranslate || name == transformScalePivot)
        return 4;

    return 0;
}

juce::var makeEvent (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    // The DynamicObject is reference-counted and owned by the returned var.
    auto* object = new juce::DynamicObject();

    for (const auto& [name, value] : fields)
        object->setProperty (name, value);

    return juce::var (object);
}

juce::var mouseEvent (const juce::MouseEvent& e)
{
    return makeEvent ({ { "x", e.x }, { "y", e.y }, { "screenX", e.getScreenX() }, { "screenY", e.getScreenY() } });
}

juce::var keyEvent (const juce::KeyPress& key)
{
    // "key" is the character code as decimal text, so 'a' gives "97".
    return makeEvent ({ { "key", juce::String ((int) key.getTextCharacter()) }, { "keyCode", key.getKeyCode() } });
}

template <size_t count>
std::optional<std::array<float, count>> floatsOf (const juce::var& value)
{
    // Every one of count elements must exist or the whole array is rejected; extra elements are
    // ignored.
    std::array<float, count> result {};

    for (size_t i = 0; i < count; ++i)
    {
        const auto element = arrayElement (value, (int) i);

        if (! element)
            return std::nullopt;

        result[i] = *element;
    }

    return result;
}

float cornerSize (const juce::var& radius, juce::Rectangle<float> border)
{
    // A percentage uses the shorter side of the inset border: "25%" on a 96 by 46 border gives
    // 11.5. Other values are cast straight to float.
    if (radius.isString() && radius.toString().trim().endsWithChar ('%'))
        return numberInText (radius.toString()) / 100.0f * juce::jmin (border.getWidth(), border.getHeight());

    return static_cast<float> (radius);
}

bool isUsable (const juce::AffineTransform& t)
{
    // A transform without an inverse leaves the component without coordinates.
    return std::isfinite (t.mat00) && std::isfinite (t.mat01) && std::isfinite (t.mat02)
        && std::isfinite (t.mat10) && std::isfinite (t.mat11) && std::isfinite (t.mat12)
        && ! t.isSingularity();
}

} // namespace

View::View() = default;

void View::setProperty (const juce::Identifier& name, const juce::var& value)
{
    // Stored first, unconditionally, so even a reported transform stays in props, where
    // applyTransform and paint read it again.
    props.set (name, value);

    if (name == interceptClickEvents)
    {
        // Mode 0 blocks clicks on the view and its children, 2 allows the view only, 3 the
        // children only, any other value both.
        const auto mode = static_cast<int> (value);
        setInterceptsMouseClicks (mode != 0 && mode != 3, mode != 0 && mode != 2);
    }
    else if (name == onKeyPress)
    {
        // Any value, function or not, turns keyboard focus on.
        setWantsKeyboardFocus (true);
    }
    else if (name == opacity)
    {
        setAlpha (static_cast<float> (value));
    }
    else if (name == refIdProperty)
    {
        refId = value.toString();
    }
    else if (const auto length = transformArrayLength (name); length > 0 && ! arrayElement (value, length - 1))
    {
        // Only the array's length is checked; the value is logged, not rejected, and
        // applyTransform passes it over later because floatsOf needs every element.
        reportBadProperty (name, "Expected an array of " + juce::String (length) + " numbers; the transform is ignored.");
    }
}

void View::addChild (View* child, int index)
{
    addAndMakeVisible (child, index);
}

void View::setFloatBounds (juce::Rectangle<float> bounds)
{
    // Cached before the transform is built, since the rotation pivot reads its centre and resized
    // reports it.
    cachedFloatBounds = bounds;
    applyTransform();
}

void View::applyTransform()
{
    std::optional<juce::AffineTransform> transform;

    // Each later block overwrites transform, so only one applies, from lowest precedence: rotate,
    // scaleY, scaleX, scale, translate, scale-translate, scale-pivot. With transform-scale [2, 2]
    // and transform-translate [5, 0] the view is only translated.
    if (const auto* angle = props.getVarPointer ("transform-rotate"))
        transform = juce::AffineTransform::rotation (static_cast<float> (*angle),
                                                     cachedFloatBounds.getCentreX(),
                                                     cachedFloatBounds.getCentreY());

    if (const auto* s = props.getVarPointer ("transform-scaleY"))
        transform = juce::AffineTransform::scale (1.0f, static_cast<float> (*s));

    if (const auto* s = props.getVarPointer ("transform-scaleX"))
        transform = juce::AffineTransform::scale (static_cast<float> (*s), 1.0f);

    if (const auto v = floatsOf<2> (props[transformScale]))
        transform = juce::AffineTransform::scale ((*v)[0], (*v)[1]);

    if (const auto v = floatsOf<2> (props[transformTranslate]))
        transform = juce::AffineTransform::translation ((*v)[0], (*v)[1]);

    if (const auto v = floatsOf<4> (props[transformScaleTranslate]))
        transform = juce::AffineTransform::scale ((*v)[0], (*v)[1]).translated ((*v)[2], (*v)[3]);

    if (const auto v = floatsOf<4> (props[transformScalePivot]))
        transform = juce::AffineTransform::scale ((*v)[0], (*v)[1], (*v)[2], (*v)[3]);

    // With no transform property or an unusable result setTransform is not called and the
    // component keeps the transform it has; scale [2, 0] is singular and skipped.
    if (transform && isUsable (*transform))
        setTransform (*transform);
}

void View::paint (juce::Graphics& g)
{
    // The border clips the context first, so the background fill stays inside the border shape.
    paintBorder (g);

    if (props.contains (backgroundColor))
        if (const auto colour = colourOf (props[backgroundColor]); ! colour.isTransparent())
            g.fillAll (colour);
}

void View::paintBorder (juce::Graphics& g) const
{
    if (const auto* pathData = props.getVarPointer (borderPath))
    {
        // border-path wins over the rectangle border; it clips even without a colour, when nothing
        // is stroked, and its width defaults to 1.
        const auto path = juce::Drawable::parseSVGPath (pathData->toString());

        if (props.contains (borderColor))
        {
            g.setColour (colourOf (props[borderColor]));
            g.strokePath (path, juce::PathStrokeType (static_cast<float> (props.getWithDefault (borderWidth, 1.0))));
        }

        g.reduceClipRegion (path);
        return;
    }

    if (! props.contains (borderColor) || ! props.contains (borderWidth))
        return;

    const auto width = static_cast<float> (props[borderWidth]);
    const auto bounds = getLocalBounds().toFloat();
    // Inset by half the stroke width so the stroke stays inside the bounds: width 4 on a 100 by 50
    // view gives (2, 2, 96, 46); sizes never go below zero.
    const juce::Rectangle<float> border (width / 2.0f, width / 2.0f,
                                         juce::jmax (bounds.getWidth() - width, 0.0f),
                                         juce::jmax (bounds.getHeight() - width, 0.0f));
    const auto radius = props.contains (borderRadius) ? cornerSize (props[borderRadius], border) : 0.0f;

    juce::Path path;
    path.addRoundedRectangle (border, radius, radius);
    g.setColour (colourOf (props[borderColor]));
    g.strokePath (path, juce::PathStrokeType (width));
    g.reduceClipRegion (path);
}

void View::resized()
{
    // Reports the unrounded cached box in parent coordinates, which setFloatBounds stores before
    // the integer bounds change.
    dispatchViewEvent ("onMeasure", makeEvent ({ { "width", cachedFloatBounds.getWidth() },
                                                 { "height", cachedFloatBounds.getHeight() },
                                                 { "x", cachedFloatBounds.getX() },
                                                 { "y", cachedFloatBounds.getY() } }));
}

bool View::keyPressed (const juce::KeyPress& key)
{
    // Found before the callback runs: the callback may remove this view.
    const juce::WeakReference<ViewTreeRoot> root (findParentComponentOfClass<ViewTreeRoot>());

    dispatchViewEvent (onKeyPress.toString(), keyEvent (key));

    // The root handles the key too; returning false lets JUCE pass the key on to parent
    // components.
    if (auto* r = root.get())
        r->keyPressed (key);

    return false;
}

void View::mouseMove (const juce::MouseEvent& e)        { dispatchViewEvent ("onMouseMove", mouseEvent (e)); }
void View::mouseEnter (const juce::MouseEvent& e)       { dispatchViewEvent ("onMouseEnter", mouseEvent (e)); }
void View::mouseExit (const juce::MouseEvent& e)        { dispatchViewEvent ("onMouseExit", mouseEvent (e)); }
void View::mouseDown (const juce::MouseEvent& e)        { dispatchViewEvent ("onMouseDown", mouseEvent (e)); }
void View::mouseDrag (const juce::MouseEvent& e)        { dispatchViewEvent ("onMouseDrag", mouseEvent (e)); }
void View::mouseUp (const juce::MouseEvent& e)          { dispatchViewEvent ("onMouseUp", mouseEvent (e)); }
void View::mouseDoubleClick (const juce::MouseEvent& e) { dispatchViewEvent ("onMouseDoubleClick", mouseEvent (e)); }

void View::dispatchViewEvent (const juce::String& eventName, const juce::var& event)
{
    // Found before the call: the callback may delete this view.
    const juce::WeakReference<ViewTreeRoot> root (findParentComponentOfClass<ViewTreeRoot>());

    if (! callScriptFunction (eventName, event, root))
        return;

    // Reached whenever a callback existed, even if it threw.
    if (auto* r = root.get())
        r->viewEventDelivered();
}

void View::reportBadProperty (const juce::Identifier& name, const juce::String& problem)
{
    juce::Logger::writeToLog ("Property \"" + name.toString() + "\": " + problem);
}

bool View::callScriptFunction (const juce::String& name, const juce::var& argument, const juce::WeakReference<ViewTreeRoot>& root)
{
    // A copy: the callback may replace the property or delete this view.
    const auto callback = props[juce::Identifier (name)];

    if (! callback.isMethod())
        return false;

    try
    {
        // The event is the only argument, with an undefined this-object.
        callback.getNativeFunction() (juce::var::NativeFunctionArgs (juce::var(), &argument, 1));
    }
    catch (const std::exception& error)
    {
        // The error goes to the root while it exists, otherwise to the log; true is returned
        // either way.
        if (auto* r = root.get())
            r->reportScriptError (name, error.what());
        else
            juce::Logger::writeToLog ("Script error in " + name + ": " + error.what());
    }

    return true;
}

} // namespace trellis

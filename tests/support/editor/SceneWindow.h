#pragma once

#include "support/editor/ScenePixels.h"
#include "support/editor/ScreenCapture.h"
#include "editor/scene/AtlasCells.h"
#include "editor/scene/GLComponent.h"

namespace klvtest
{

/** Cell (column, row) of a 512-pixel atlas, rows counted from the bottom of the image. */
inline juce::Rectangle<float> atlasCellArea (tessaline::AtlasCell cell)
{
    return { 64.0f * (float) cell.column, 448.0f - 64.0f * (float) cell.row, 64.0f, 64.0f };
}

/** An atlas with an opaque disc of the given colour in each named cell, transparent elsewhere. */
inline juce::Image makeAtlas (const std::vector<std::pair<tessaline::AtlasCell, juce::Colour>>& discs)
{
    juce::Image atlas (juce::Image::ARGB, 512, 512, true);
    juce::Graphics g (atlas);

    for (const auto& [cell, colour] : discs)
    {
        g.setColour (colour);
        g.fillEllipse (atlasCellArea (cell).reduced (4.0f));
    }

    return atlas;
}

const juce::Colour handleColour { 0xff20c040 }, sourceColour { 0xff4060e0 }, glowColour { 0xff002000 },
                   speakerColour { 0xffa0a0a0 }, headphoneColour { 0xffe0a020 }, shadowColour { 0xff202020 };

/** Discs for the sources L, R and C, a faint glow that brightens them, and the handle. */
inline juce::Image testSourceAtlas()
{
    return makeAtlas ({ { tessaline::atlasCells::groupHandle, handleColour }, { tessaline::atlasCells::glowRing, glowColour },
                        { { 0, 0 }, sourceColour }, { { 1, 0 }, sourceColour }, { { 2, 0 }, sourceColour } });
}

/** The front centre speaker, the headphone and the shadow. */
inline juce::Image testSpeakerAtlas()
{
    return makeAtlas ({ { { 2, 1 }, speakerColour }, { tessaline::atlasCells::headphone, headphoneColour },
                        { tessaline::atlasCells::shadow, shadowColour } });
}

/** A desktop window at the screen's top left showing a GLComponent through a context of its
    own, with its frames paced at 60 a second. */
class SceneWindow : public juce::Component,
                    private juce::Timer
{
public:
    explicit SceneWindow (int size, juce::Image sourceAtlas = testSourceAtlas(), juce::Image speakerAtlas = testSpeakerAtlas(),
                          tessaline::ShaderTexts shaderTexts = tessaline::ShaderTexts::embedded())
    {
        scene = std::make_unique<tessaline::GLComponent> (context, std::move (sourceAtlas), std::move (speakerAtlas), std::move (shaderTexts));
        addAndMakeVisible (*scene);
        setBounds (0, 0, size, size);
        scene->attachContextTo (*this);
        addToDesktop (0);
        setVisible (true);
        startTimerHz (60);
    }

    ~SceneWindow() override
    {
        stopTimer();
        scene.reset();
    }

    void resized() override
    {
        scene->setBounds (getLocalBounds());
        scene->updateSharedState ([this] (tessaline::GLSceneState& s)
        {
            s.width = (float) getWidth();
            s.height = (float) getHeight();
        });
    }

    juce::Point<float> positionOf (const juce::Vector3D<double>& viewPoint) const
    {
        return windowPositionOf (viewPoint, (float) getWidth(), (float) getHeight());
    }

    /** Presses at a position and waits until the render thread has answered the pick. */
    tessaline::GLSceneState pressAt (juce::Point<float> position)
    {
        scene->mouseDown (mouseEventAt (position, position));
        waitUntil ([this] { return ! scene->getSharedState().pickRequested; }, "the pick at " + position.toString());
        return scene->getSharedState();
    }

    void release (juce::Point<float> position)  { scene->mouseUp (mouseEventAt (position, position)); }

    juce::MouseEvent mouseEventAt (juce::Point<float> position, juce::Point<float> pressedAt)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 scene.get(), scene.get(), juce::Time::getCurrentTime(), pressedAt, juce::Time::getCurrentTime(), 1, false };
    }

    juce::Image capture() const  { return captureScreen (getScreenBounds()); }

    /** What the window paints: the framework draws it over the scene. */
    void paint (juce::Graphics& g) override
    {
        if (overlay != nullptr)
            overlay (g);
    }

    std::function<void (juce::Graphics&)> overlay;

    /** Waits until the screen shows the colour at a position of the view's space. */
    juce::Image waitForColourAt (const juce::Vector3D<double>& viewPoint, juce::Colour colour)
    {
        const auto pixel = positionOf (viewPoint).toInt();
        juce::Image shot;

        waitUntil ([&]
        {
            shot = capture();
            return shot.isValid() && shot.getPixelAt (pixel.x, pixel.y) == colour;
        }, colour.toDisplayString (true) + " at " + pixel.toString());

        return shot;
    }

    juce::OpenGLContext context;
    std::unique_ptr<tessaline::GLComponent> scene;

private:
    void timerCallback() override  { context.triggerRepaint(); }
};

} // namespace klvtest

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace trellis
{

class BridgeArguments;

/** The drawing context of a canvas view: an image that persists between paints and the
    state of an immediate-mode drawing API, whose methods reach the script as the
    properties of this object. The methods draw at once through the graphics of the
    latest paint; before the first paint, while the canvas is too large, and after the
    canvas has gone they are script errors. */
class CanvasContext : public juce::DynamicObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<CanvasContext>;

    /** The largest width and height of a canvas; a larger view draws nothing. */
    static constexpr int maxSize = 8192;

    CanvasContext();
    ~CanvasContext() override;

    /** Starts a paint: fresh graphics on the image with the identity transform and the
        default drawing state. The image keeps its content. */
    void beginPaint();

    /** Stretches the image to the new size (at least 1 x 1). A size over the bound keeps the
        image as it is and refuses drawing until the size is sane again. */
    void setSize (int newWidth, int newHeight);

    bool isTooLarge() const noexcept { return tooLarge; }
    const juce::Image& getImage() const noexcept { return image; }
    const juce::Font& getFont() const noexcept { return font; }

private:
    using Method = void (CanvasContext::*) (const BridgeArguments&);

    void addMethod (const char* name, Method method);
    void requireGraphics (const BridgeArguments& args) const;
    void attachGraphics();
    void drawText (const BridgeArguments& args, bool stroke);

    void setFillStyle (const BridgeArguments& args);
    void setStrokeStyle (const BridgeArguments& args);
    void setLineWidth (const BridgeArguments& args);
    void setFont (const BridgeArguments& args);
    void setTextAlign (const BridgeArguments& args);
    void fillRect (const BridgeArguments& args);
    void strokeRect (const BridgeArguments& args);
    void clearRect (const BridgeArguments& args);
    void beginPath (const BridgeArguments& args);
    void lineTo (const BridgeArguments& args);
    void moveTo (const BridgeArguments& args);
    void arc (const BridgeArguments& args);
    void quadraticCurveTo (const BridgeArguments& args);
    void closePath (const BridgeArguments& args);
    void stroke (const BridgeArguments& args);
    void fill (const BridgeArguments& args);
    void rotate (const BridgeArguments& args);
    void translate (const BridgeArguments& args);
    void setTransform (const BridgeArguments& args);
    void resetTransform (const BridgeArguments& args);
    void drawImage (const BridgeArguments& args);
    void strokeText (const BridgeArguments& args);
    void fillText (const BridgeArguments& args);

    int width = 1;
    int height = 1;
    juce::Image image { juce::Image::ARGB, 1, 1, true };
    std::unique_ptr<juce::Graphics> graphics;
    juce::Path path;
    juce::FillType fillStyle;
    juce::FillType strokeStyle;
    int lineWidth = 1;
    juce::Font font;
    int textAlign = juce::Justification::left;
    bool tooLarge = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CanvasContext)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasContext)
};

} // namespace trellis

#include "editor/scene/ScenePicking.h"

#include "core/PositionMath.h"

namespace tessaline::ScenePicking
{

namespace
{
    // Where the scene's front plane lies across the width, and the window depths of its
    // back (near) and front (far) planes.
    constexpr double farPlaneStart = 0.212, farPlaneEnd = 0.8;
    constexpr double nearDepth = 0.088, depthRange = 0.707;

    // The pick pass writes red (index + 1) / 24.
    constexpr double redPerIndex = 255.0 / 24.0;
}

juce::Vector3D<double> screenToPlane (float widthIn, float heightIn, juce::Point<float> mouse, float depth, int pickedIndex,
                                      const std::vector<juce::Vector3D<double>>& sources,
                                      const juce::Vector3D<double>& group)
{
    const auto w = (double) widthIn, h = (double) heightIn;
    const auto a = farPlaneStart * w;
    const auto b = farPlaneEnd * w - a;
    const auto t = ((double) depth - nearDepth) / depthRange;
    const auto mx = (double) mouse.x;
    const auto yUp = h - (double) mouse.y;

    // The viewport is w x w from the bottom left, so both axes are measured against the width.
    const auto far = [&] (double s) { return (s - a) / b * 2.0 * sceneHalfSize - sceneHalfSize; };
    const auto near = [&] (double s) { return s / w * 2.0 * sceneHalfSize - sceneHalfSize; };

    auto x = far (mx) * t + near (mx) * (1.0 - t);
    auto z = far (yUp) * t + near (yUp) * (1.0 - t);

    if (pickedIndex >= 0 && pickedIndex != handleIndex && (size_t) pickedIndex < sources.size())
    {
        // The second view coordinate is the scene's height.
        x -= sources[(size_t) pickedIndex].x - group.x;
        z -= sources[(size_t) pickedIndex].y - group.y;
    }

    return { (x + sceneHalfSize) / (2.0 * sceneHalfSize), 0.0, (z + sceneHalfSize) / (2.0 * sceneHalfSize) };
}

int decodePickedIndex (juce::uint8 red, juce::uint8 green)
{
    const auto n = juce::roundToInt ((double) red / redPerIndex);

    if (n == 0)
        return -1;

    return green == 255 ? handleIndex : n - 1;
}

juce::Point<int> getPickPixel (juce::Point<float> mouse, float viewHeight, float scale, juce::Point<int> bufferSize)
{
    // The top row of the view is row height - 1 of the buffer, not one past it.
    const auto x = (int) (scale * mouse.x);
    const auto y = (int) (scale * (viewHeight - 1.0f - mouse.y));
    return { juce::jlimit (0, bufferSize.x - 1, x), juce::jlimit (0, bufferSize.y - 1, y) };
}

} // namespace tessaline::ScenePicking



#pragma once

#include <juce_graphics/juce_graphics.h>

namespace trellis
{

/** The PNG picture held by the bytes, or a null image when they hold none. Unlike the
    framework's reader built against the system's libpng, damaged data cannot crash it. */
juce::Image decodePng (const void* data, size_t numBytes);

} // namespace trellis

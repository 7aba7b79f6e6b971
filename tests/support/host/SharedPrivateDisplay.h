#pragma once

#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

namespace klvtest
{
    /** One private X server for the whole test program, made current before the plug-in's
        framework first connects to a display. */
    inline void useThePrivateDisplay()
    {
        static const PrivateDisplay display;
        ASSERT_FALSE (display.getName().isEmpty()) << "no private X server (is Xvfb installed?)";
        display.makeCurrent();
    }
}

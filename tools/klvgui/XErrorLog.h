#pragma once

#include <juce_core/juce_core.h>

namespace tessaline::gui
{

/** Records the X errors of the whole process, on every connection (the tool's, the
    framework's and the plug-in's), where Xlib's default would print the first and end the
    process. A plug-in must never give its host an X error: a DAW's handler may end it.

    With KLV_X_SYNCHRONOUS set in the environment, every connection opened after install()
    is synchronous and each error comes with the stack of the call that caused it. */
namespace XErrorLog
{
    /** Before the first connection is opened. */
    void install();

    /** The errors recorded since the last call, one line each. */
    juce::StringArray take();
}

} // namespace tessaline::gui

/*
 * Starts a thread that makes itself the framework's message thread and, on Linux and BSD, keeps
 * dispatching the system queue until it is told to stop. isNeeded answers true only when the code
 * is loaded through the Unity wrapper on those platforms.
 */
#include "plugin/OwnMessageLoop.h"

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
// The framework's Linux message loop step, which its own plug-in clients drive.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

namespace tessaline
{

OwnMessageLoop::OwnMessageLoop()
    : juce::Thread ("KLV message loop")
{
    startThread();
    // Blocks until run has claimed the message thread, so nothing after construction runs ahead of
    // it.
    running.wait (-1);
}

OwnMessageLoop::~OwnMessageLoop()
{
    // Waits with no time limit for the loop to see the exit request.
    stopThread (-1);
}

bool OwnMessageLoop::isNeeded()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Unity;
   #else
    return false;
   #endif
}

void OwnMessageLoop::run()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    running.signal();

   #if JUCE_LINUX || JUCE_BSD
    while (! threadShouldExit())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
   #endif
}

} // namespace tessaline

#include "support/editor/DesktopInput.h"

#include "support/PrivateDisplay.h"

namespace klvtest
{

namespace
{
    // The test program's own X server, numbered by the server itself so that tests run side by
    // side never clash. It starts before main, so before the framework first connects.
    const PrivateDisplay& display = []() -> const PrivateDisplay&
    {
        static const PrivateDisplay server;
        server.makeCurrent();
        return server;
    }();
}

void DesktopInput::requireDisplay()
{
    if (display.getName().isEmpty())
        throw std::runtime_error ("no X display: Xvfb did not start");
}

} // namespace klvtest

// Built into klvgui under AddressSanitizer only, where its process is checked for leaks as it
// ends. A library unloaded before then (the plug-in's, the OpenGL driver that the plug-in's
// context loaded) takes its globals with it, and whatever they held would count as leaked:
// klvgui exports this, so that every module binds to it, and nothing is unloaded.
extern "C" int dlclose (void*)
{
    return 0;
}

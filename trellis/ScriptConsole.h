#pragma once

struct duk_hthread;

namespace trellis
{

/** The script's global `console`: log, debug, trace and info write to standard
    output; warn, error, exception and dir to standard error. Each call writes
    its arguments separated by spaces, ends the line and flushes. */
struct ScriptConsole
{
    static void install (duk_hthread* ctx);
};

} // namespace trellis

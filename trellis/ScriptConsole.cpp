/*
 * Installs a global `console` whose eight methods share one C function, told apart by their magic
 * value, which picks the output stream. Each call describes its arguments in turn: an error
 * becomes its stack trace, a plain object its JSON, anything else its string form. The
 * descriptions are joined with spaces and written as one line, then the stream is flushed.
 */
#include "trellis/ScriptConsole.h"

#include <duktape.h>

#include <cstdio>
#include <string>

namespace trellis
{

namespace
{
enum Stream
{
    standardOutput,
    standardError
};

// Runs under duk_safe_call, so an encoding failure returns a failed status instead of unwinding
// through C++; the encoded value is its one result.
duk_ret_t encodeAsJson (duk_context* ctx, void*)
{
    duk_json_encode (ctx, -1);
    return 1;
}

// Errors print their stack trace and plain data its JSON form; anything that
// cannot be encoded (cycles, throwing getters) falls back to its string form.
std::string describe (duk_context* ctx, duk_idx_t index)
{
    if (duk_is_error (ctx, index))
        return duk_safe_to_stacktrace (ctx, index);

    // Functions skip JSON because encoding them gives undefined, not a string; they use their
    // string form.
    if (duk_is_object (ctx, index) && ! duk_is_function (ctx, index))
    {
        // The copy is what the safe call consumes (one argument, one result), so the value at
        // index stays in place for the fallback.
        duk_dup (ctx, index);

        if (duk_safe_call (ctx, encodeAsJson, nullptr, 1, 1) == DUK_EXEC_SUCCESS && duk_is_string (ctx, -1))
        {
            std::string text = duk_get_string (ctx, -1);
            duk_pop (ctx);
            return text;
        }

        // Pops the error or the non-string result, leaving the stack as it was.
        duk_pop (ctx);
    }

    return duk_safe_to_string (ctx, index);
}

duk_ret_t write (duk_context* ctx)
{
    // The magic value was set in install from each method's Stream.
    auto* stream = duk_get_current_magic (ctx) == standardError ? stderr : stdout;
    const auto numArgs = duk_get_top (ctx);
    std::string line;

    // Reserves room above the arguments for the values describe pushes.
    duk_require_stack (ctx, 2);

    for (duk_idx_t i = 0; i < numArgs; ++i)
    {
        if (i > 0)
            line += ' ';

        line += describe (ctx, i);
    }

    line += '\n';
    // The line is written in one call and flushed at once, so output appears even if the process
    // stops soon after.
    std::fwrite (line.data(), 1, line.size(), stream);
    std::fflush (stream);
    return 0;
}
} // namespace

void ScriptConsole::install (duk_hthread* ctx)
{
    struct Method
    {
        const char* name;
        Stream stream;
    };

    static constexpr Method methods[] = {
        { "log", standardOutput },   { "debug", standardOutput },   { "trace", standardOutput }, { "info", standardOutput },
        { "warn", standardError },   { "error", standardError },    { "exception", standardError }, { "dir", standardError }
    };

    // While the loop fills the methods, the global object sits at -2 and the console at -1;
    // afterwards the console is stored on the global and the global is popped, leaving the stack
    // balanced.
    duk_push_global_object (ctx);
    duk_push_object (ctx);

    for (const auto& method : methods)
    {
        duk_push_c_function (ctx, write, DUK_VARARGS);
        duk_set_magic (ctx, -1, method.stream);
        duk_put_prop_string (ctx, -2, method.name);
    }

    duk_put_prop_string (ctx, -2, "console");
    duk_pop (ctx);
}

} // namespace trellis

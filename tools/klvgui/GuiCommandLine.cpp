/*
 * Turns the program's arguments into the bundle, the ordered steps and a help flag, and holds the
 * usage text. Each argument is looked up in the option table; a match becomes a GuiStep that
 * carries the current button and instance settings, and readOperands takes that option's operands
 * from the reader and checks them, throwing HostError on malformed input. --button and --instance
 * change only the steps after them, and any other argument that is not a help request goes to
 * host::takeBundle. Unless help was asked for, host::checkComplete receives the bundle and any
 * setting left after the last step.
 */
#include "klvgui/GuiCommandLine.h"
#include "klvgui/ScreenPixels.h"

#include "klvhost/CommandLine.h"

namespace tessaline::gui
{

using host::ArgumentReader;
using host::HostError;
using host::parseInteger;

namespace
{
    // Bound for each number of a pair, both signs: pairFrom accepts -16384 to 16384 for each half,
    // positions and sizes alike.
    constexpr int largestCoordinate = 16384;
    // Inclusive range for --scale: 0.5 and 4.0 themselves pass.
    constexpr double smallestScale = 0.5, largestScale = 4.0;

    /** What an option takes after it. */
    enum class Operands { none, file, point, twoPoints, twoPointsAndText, pointAndSteps, area, areaAndColour, areaAndFile, milliseconds, size, text,
                          assignment, automation, scale };

    // One row of the table: the exact spelling that must match, the kind of step it makes and what
    // it reads after it.
    struct Option
    {
        // Compared whole with the argument, so one name being the start of another, as "--wait" of
        // "--wait-for-size", cannot cause a wrong match.
        const char* name;
        GuiStep::Kind kind;
        Operands operands;
    };

    using Kind = GuiStep::Kind;

    // Searched in order by parse; a new option needs a Kind, a row here and a case in
    // GuiSession::run.
    const Option options[] {
        { "--open",             Kind::open,          Operands::none },
        { "--close",            Kind::close,         Operands::none },
        { "--hide",             Kind::hide,          Operands::none },
        { "--show",             Kind::show,          Operands::none },
        { "--wait",             Kind::wait,          Operands::milliseconds },
        { "--wait-for-size",    Kind::waitForSize,   Operands::size },
        { "--wait-for-colour",  Kind::waitForColour, Operands::areaAndColour },
        { "--wait-for-change",  Kind::waitForChange, Operands::area },
        { "--wait-for-picture", Kind::waitForPicture, Operands::areaAndFile },
        { "--wait-for-parameter", Kind::waitForParameter, Operands::assignment },
        { "--screenshot",       Kind::screenshot,    Operands::file },
        { "--mouse-down",       Kind::mouseDown,     Operands::point },
        { "--mouse-up",         Kind::mouseUp,       Operands::point },
        { "--mouse-move",       Kind::mouseMove,     Operands::point },
        { "--click",            Kind::click,         Operands::point },
        { "--double-click",     Kind::doubleClick,   Operands::point },
        { "--drag",             Kind::drag,          Operands::twoPoints },
        { "--drag-until",       Kind::dragUntil,     Operands::twoPointsAndText },
        { "--wheel",            Kind::wheel,         Operands::pointAndSteps },
        { "--key",              Kind::key,           Operands::text },
        { "--key-down",         Kind::keyDown,       Operands::text },
        { "--key-up",           Kind::keyUp,         Operands::text },
        { "--type",             Kind::type,          Operands::text },
        { "--set",              Kind::set,           Operands::assignment },
        { "--set-normalised",   Kind::setNormalised, Operands::assignment },
        { "--get",              Kind::get,           Operands::text },
        { "--config",           Kind::config,        Operands::assignment },
        { "--get-config",       Kind::getConfig,     Operands::none },
        { "--save-state",       Kind::saveState,     Operands::file },
        { "--get-focus",        Kind::getFocus,      Operands::none },
        { "--play",             Kind::play,          Operands::automation },
        { "--stop",             Kind::stop,          Operands::none },
        { "--scale",            Kind::scale,         Operands::scale },
    };

    /** "X,Y", or "WxH" with the separator given. */
    juce::Point<int> pairFrom (const juce::String& text, const char* separator, const juce::String& what)
    {
        // Split on the separator alone, so "WxH" needs "x" and "X,Y" needs ","; the other
        // character stays inside a part and fails parseInteger.
        const auto parts = juce::StringArray::fromTokens (text, separator, {});

        // Exactly two parts: "10,20,30" and "10" both throw.
        if (parts.size() != 2)
            throw HostError ("malformed " + what + " '" + text + "'");

        // Both halves get the same range, sizes included; areaFrom rejects sizes below 1 itself
        // afterwards.
        return { parseInteger (parts[0], what, -largestCoordinate, largestCoordinate),
                 parseInteger (parts[1], what, -largestCoordinate, largestCoordinate) };
    }

    // The tag "window position" is what parseInteger's and pairFrom's messages name.
    juce::Point<int> pointFrom (const juce::String& text)   { return pairFrom (text, ",", "window position"); }

    /** "X,Y", one pixel, or "X,Y,W,H". */
    juce::Rectangle<int> areaFrom (const juce::String& text)
    {
        // Commas only: "5,6" is the single pixel at 5,6, and "5,6,20,10" is 20 wide and 10 high at
        // 5,6.
        const auto parts = juce::StringArray::fromTokens (text, ",", {});

        if (parts.size() != 2 && parts.size() != 4)
            throw HostError ("malformed window area '" + text + "'");

        // The corner is rejoined as "X,Y" text so that pointFrom gives it the same range check and
        // messages as any position.
        const auto corner = pointFrom (parts[0] + "," + parts[1]);
        // Width and height are rejoined with "x" so pairFrom parses them as a size; with two parts
        // the area is 1 x 1.
        const auto size = parts.size() == 4 ? pairFrom (parts[2] + "x" + parts[3], "x", "window area") : juce::Point<int> (1, 1);

        // A zero or negative size would give an empty area: "0,0,0,5" throws here.
        if (size.x < 1 || size.y < 1)
            throw HostError ("empty window area '" + text + "'");

        return { corner.x, corner.y, size.x, size.y };
    }

    // Fills the step's fields for one kind of operands, taking each value from the reader in turn;
    // the option text is passed so reader.valueOf and the messages can name it, and combined kinds
    // call this again for their parts.
    void readOperands (GuiStep& step, Operands operands, const juce::String& option, ArgumentReader& reader)
    {
        switch (operands)
        {
            // Nothing follows the option; the step carries only its kind, name and settings.
            case Operands::none:
                break;

            case Operands::file:
            case Operands::text:
                // Kept as given; an empty value is refused so a file or key is never blank.
                step.argument = reader.valueOf (option);

                if (step.argument.isEmpty())
                    throw HostError (option + " needs a value");
                break;

            // Also used for --wait-for-parameter, whose conditions ParameterCondition parses
            // later.
            case Operands::assignment:
                step.argument = reader.valueOf (option);

                // Only a non-empty text before the first '=' is required: "gain=3" and "gain!=3"
                // pass (the latter's name part being "gain!"), while "=3" and "gain" throw.
                if (! step.argument.containsChar ('=') || step.argument.upToFirstOccurrenceOf ("=", false, false).isEmpty())
                    throw HostError (option + " expects name=value, not '" + step.argument + "'");
                break;

            case Operands::point:
                step.at = pointFrom (reader.valueOf (option));
                break;

            // Two separate arguments, start X,Y then end X2,Y2, in that order.
            case Operands::twoPoints:
            case Operands::twoPointsAndText:
                step.at = pointFrom (reader.valueOf (option));
                step.to = pointFrom (reader.valueOf (option));

                // --drag-until then reads its parameter into argument through the text case, so an
                // empty name is refused there.
                if (operands == Operands::twoPointsAndText)
                    readOperands (step, Operands::text, option, reader);
                break;

            case Operands::area:
                step.area = areaFrom (reader.valueOf (option));
                break;

            case Operands::areaAndColour:
                // Area first, then the colour, as the usage text orders them.
                readOperands (step, Operands::area, option, reader);
                step.argument = reader.valueOf (option);

                // ColourCondition decides what counts as a colour; the step keeps the text, "!"
                // included, for GuiSession to build the condition from.
                if (! ColourCondition::isValid (step.argument))
                    throw HostError (option + " expects a colour RRGGBB or !RRGGBB, not '" + step.argument + "'");
                break;

            case Operands::areaAndFile:
                // Area, then the picture's file name into argument through the file case.
                readOperands (step, Operands::area, option, reader);
                readOperands (step, Operands::file, option, reader);
                break;

            case Operands::pointAndSteps:
                step.at = pointFrom (reader.valueOf (option));
                // Wheel steps from -100 to 100 inclusive; zero passes and turns the wheel not at
                // all.
                step.amount = parseInteger (reader.valueOf (option), "wheel steps", -100, 100);
                break;

            case Operands::milliseconds:
                // From 0 to 600000 ms, at most ten minutes; 0 runs the loop without waiting.
                step.amount = parseInteger (reader.valueOf (option), "wait in milliseconds", 0, 600000);
                break;

            case Operands::size:
            {
                const auto text = reader.valueOf (option);
                // A leading '!' is kept alone in argument, and its length, 1 or 0, is how many
                // characters are skipped before the size: "!800x600" gives argument "!" and size
                // 800,600, "800x600" gives an empty argument and the same size.
                step.argument = text.startsWithChar ('!') ? "!" : "";
                step.size = pairFrom (text.substring (step.argument.length()), "x", "window size");
                break;
            }

            case Operands::automation:
                // The automation text goes whole to host::parseAutomation, which does its own
                // checks.
                step.automation = host::parseAutomation (reader.valueOf (option), true);
                break;

            case Operands::scale:
            {
                const auto text = reader.valueOf (option);
                const auto factor = host::parseNumber (text, "scale");

                // Example: "2" passes, "0.25" and "5" throw; the message quotes the text as given.
                if (factor < smallestScale || factor > largestScale)
                    throw HostError ("the scale must be from " + juce::String (smallestScale) + " to "
                                     + juce::String (largestScale) + ", not '" + text + "'");

                // Narrowed to float, the type GuiStep and setScaleFactor use.
                step.scale = (float) factor;
                break;
            }
        }
    }
}

// Reads every argument once, left to right; settings stick until given again, and steps keep the
// order they were given in.
GuiCommandLine GuiCommandLine::parse (const juce::StringArray& arguments)
{
    GuiCommandLine result;
    ArgumentReader reader (arguments);
    // Both start at 1, as GuiStep's own defaults do.
    int button = 1, instance = 1;
    // Holds "--button" or "--instance" when that was the last thing given and no step followed it,
    // and is empty otherwise; checkComplete receives it.
    juce::String settingAfterLastStep;

    while (! reader.atEnd())
    {
        const auto argument = reader.take();
        const auto* option = std::find_if (std::begin (options), std::end (options),
                                           [&] (const Option& o) { return argument == o.name; });

        if (option != std::end (options))
        {
            // The name drops the two dashes: "--wait-for-size" tags its result "wait-for-size".
            GuiStep step { option->kind, argument.substring (2) };
            // The settings are copied when the step is made: "--click 1,1 --button 3 --click 2,2"
            // clicks button 1 and then button 3.
            step.button = button;
            step.instance = instance;
            readOperands (step, option->operands, argument, reader);
            result.steps.push_back (step);
            // A step after a setting clears the record that the setting came last.
            settingAfterLastStep = {};
        }
        else if (argument == "--button")
        {
            // 1 to 3, the buttons the usage text names.
            button = parseInteger (reader.valueOf (argument), "mouse button", 1, 3);
            settingAfterLastStep = argument;
        }
        else if (argument == "--instance")
        {
            // 1 to GuiStep::mostInstances, which is 4.
            instance = parseInteger (reader.valueOf (argument), "instance", 1, GuiStep::mostInstances);
            settingAfterLastStep = argument;
        }
        else if (argument == "--help" || argument == "-h")
            result.helpRequested = true;
        else
            host::takeBundle (argument, result.bundle);
    }

    // With help asked for, a missing bundle is not an error.
    if (! result.helpRequested)
        host::checkComplete (result.bundle, settingAfterLastStep);

    return result;
}

// Must keep in step with the option table and the ranges above, and with GuiSession's 40-pixel
// cascade.
juce::String GuiCommandLine::usage()
{
    return "usage: klvgui BUNDLE.vst3 [steps]\n"
           "Loads a VST3 bundle as a host does, opens its editor in a window at the top left\n"
           "of the display and runs the steps in order; prints one JSON array with a result\n"
           "per step on stdout. Positions X,Y are window coordinates.\n"
           "steps:\n"
           "  --open                     open the editor and wait for its first frame on screen\n"
           "  --close                    close the editor\n"
           "  --hide                     hide the editor's window, keeping the editor, as a DAW closes it\n"
           "  --show                     show the hidden window again and wait until it shows something\n"
           "  --wait MS                  run the message loop; CPU share, threads, memory, window size\n"
           "  --wait-for-size WxH        run the message loop until the window has this size, or with !WxH\n"
           "                             until it has another (bounded)\n"
           "  --wait-for-colour X,Y[,W,H] C   run the message loop until a pixel at X,Y (or of the area W x H\n"
           "                             there) shows colour C (RRGGBB, each channel within 16), or with\n"
           "                             C = !RRGGBB until none does (bounded)\n"
           "  --wait-for-change X,Y[,W,H]   run the message loop until a pixel at X,Y (or of the area W x H\n"
           "                             there) differs from what it showed when the step began (bounded)\n"
           "  --wait-for-picture X,Y,W,H FILE.png   run the message loop until the area W x H at X,Y shows what\n"
           "                             the same area of the picture shows (each channel within 16), such as\n"
           "                             another editor's screenshot (bounded)\n"
           "  --wait-for-parameter P=V   run the message loop until parameter P shows value V, in its text\n"
           "                             form, or with P!=V until it shows another (bounded)\n"
           "  --screenshot FILE.png      the window as on screen, OpenGL content included\n"
           "  --mouse-down X,Y           press the mouse button at X,Y\n"
           "  --mouse-up X,Y             release it at X,Y\n"
           "  --mouse-move X,Y           move the pointer to X,Y\n"
           "  --click X,Y                press and release at X,Y\n"
           "  --double-click X,Y         two clicks at X,Y\n"
           "  --drag X,Y X2,Y2           press at X,Y, move to X2,Y2 in steps, release\n"
           "  --drag-until X,Y X2,Y2 P   as --drag, but keep moving one pixel aside and back at X2,Y2 until\n"
           "                             parameter P leaves its value at the press (bounded), then release\n"
           "  --wheel X,Y N              N wheel steps at X,Y, up (positive) or down\n"
           "  --key KEYS                 press and release keys, as xdotool names them (ctrl+z, Return)\n"
           "  --key-down KEY, --key-up KEY   hold a key (a modifier for a drag) and let it go\n"
           "  --type TEXT                type text\n"
           "  --set PARAM=VALUE          set a parameter (id or name) from its text form\n"
           "  --set-normalised PARAM=V   set a parameter to a normalised value 0..1\n"
           "  --get PARAM                a parameter's value and text\n"
           "  --config NAME=VALUE        restore the plug-in's state with this editor setting changed\n"
           "  --get-config               the editor settings in the plug-in's saved state\n"
           "  --save-state FILE          write the plug-in state, as klvhost --save-state does\n"
           "  --get-focus                where the X input focus is: \"plugin\" (the plug-in's own window),\n"
           "                             \"host\" (elsewhere in the host's window) or \"elsewhere\"\n"
           "  --play SEED[:RATE]         play the demo on a host audio thread at real-time pace, every automatable\n"
           "                             parameter at a random value before each block (held while a chain\n"
           "                             fades), the configurations switched at random RATE times a second\n"
           "                             (0.5; 0: never)\n"
           "  --stop                     stop playing; the output's statistics, heap calls on the audio thread\n"
           "                             and the switches\n"
           "  --scale S                  the host's scale for the editor (0.5 to 4), as a host on a HiDPI display\n"
           "                             sets it: on the open editor at once, and on the editor of every later\n"
           "                             --open before it shows\n"
           "settings (each acts on the steps after it):\n"
           "  --button N                 the mouse button of the pointer steps: 1 left (default), 2 middle, 3 right\n"
           "  --instance N               the plug-in instance the steps act on, 1 (default) to 4, each loaded\n"
           "                             when first used; instance N's window sits 40 (N - 1) pixels right of\n"
           "                             and below the top left of the display\n";
}

} // namespace tessaline::gui

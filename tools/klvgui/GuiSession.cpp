/*
 * Runs parsed steps on up to four plug-in instances, each with its own host, an editor window
 * while open, a scale and audio playback while playing, each created on first use. run sends each
 * step by kind to a method that returns a juce::var result, and throws HostError when a step
 * cannot apply, as on a closed editor. Most steps end in settle, which syncs with the X server
 * through screen and pumps the message loop until it has stayed quiet for a few polls, so input
 * and repaints have taken effect before anything is read. Waiting steps poll a condition through
 * runLoopUntil for at most timeoutMs and report whether it was reached rather than throwing.
 */
#include "klvgui/GuiSession.h"

#include "klvgui/DesktopTools.h"
#include "klvgui/DrawnFrames.h"
#include "klvgui/ParameterCondition.h"
#include "klvhost/CommandLine.h"
#include "klvhost/ParameterControl.h"
#include "klvhost/PluginIdentity.h"
#include "klvhost/StateFile.h"
#include "support/MessagePump.h"
#include "support/ProcessStatus.h"
#include "support/host/HostedState.h"

#include <ctime>
#include <set>

namespace tessaline::gui
{

using host::HostError;

namespace
{
    // Given to each instance's host and to playback, and reported by play.
    constexpr double sampleRate = 48000.0;
    // Instance N's window sits 40 (N - 1) pixels right and down: instance 3 at 80,80.
    constexpr int cascadeOffset = 40;
    constexpr int blockSize = 512;
    // A drag moves in ten equal steps, the last landing exactly on the end point.
    constexpr int dragSteps = 10;
    // settle stops after five empty polls in a row, or after 1000 ms whatever happens.
    constexpr int settleQuietPolls = 5;
    constexpr int settleLimitMs = 1000;
    // The attribute of the plug-in's state XML whose text is the editor settings, itself an XML
    // document.
    const juce::String configAttribute { "ConfigState" };

    // CPU time of the whole process, every thread included, in seconds; wait divides its change by
    // wall time, so a share above 1 means more than one core was busy.
    double cpuSeconds()
    {
        timespec time {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &time);
        return (double) time.tv_sec + (double) time.tv_nsec * 1.0e-9;
    }

    double millisecondsSince (double start)
    {
        // Same counter as every start value it is given, so differences are in milliseconds.
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    template <typename Condition>
    bool runLoopUntil (Condition&& condition)
    {
        // Every waiting step shares the one bound GuiSession::timeoutMs.
        return klvtest::pumpMessagesUntil (std::forward<Condition> (condition), GuiSession::timeoutMs);
    }

    /** The plug-in's saved state and its editor-settings document. */
    struct SavedSettings
    {
        // hosted must be set before state reads its block; members initialise in declaration
        // order, and hosted is declared first.
        explicit SavedSettings (juce::AudioPluginInstance& instance)
            : hosted (klvtest::HostedState::of (instance)),
              state (juce::AudioProcessor::getXmlFromBinary (hosted.block.getData(), (int) hosted.block.getSize()))
        {
            // A block that does not unpack as XML leaves state null, and then settings stays null
            // and the throw below is taken.
            if (state != nullptr)
                settings = juce::parseXML (state->getStringAttribute (configAttribute));

            if (settings == nullptr)
                throw HostError ("the plug-in's saved state holds no editor settings");
        }

        // One property per settings attribute, name to value, all as text.
        juce::var describe() const
        {
            auto* result = new juce::DynamicObject();

            for (int i = 0; i < settings->getNumAttributes(); ++i)
                result->setProperty (settings->getAttributeName (i), settings->getAttributeValue (i));

            return result;
        }

        // Writes the possibly edited settings back into state's attribute and loads the whole
        // state into the instance through hosted.
        void restore (juce::AudioPluginInstance& instance) const
        {
            juce::MemoryOutputStream text;
            settings->writeTo (text, {});
            state->setAttribute (configAttribute, text.toString());

            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (*state, block);
            hosted.load (instance, block);
        }

        klvtest::HostedState hosted;
        std::unique_ptr<juce::XmlElement> state, settings;
    };
}

GuiSession::Instance::Instance (const juce::File& bundle, int number)
    : host (bundle, sampleRate, blockSize),
      position ((number - 1) * cascadeOffset, (number - 1) * cascadeOffset)
{
}

// The guard every step needing the editor goes through; it throws while the editor is closed.
EditorWindow& GuiSession::Instance::openWindow() const
{
    if (window == nullptr)
        throw HostError ("the editor is not open");

    return *window;
}

// Window coordinates to screen: a window at 40,40 puts 10,5 at 50,45; throws when the editor is
// closed.
juce::Point<int> GuiSession::Instance::onScreen (juce::Point<int> windowPosition) const
{
    return openWindow().getScreenPosition() + windowPosition;
}

// Width and height 0 while the editor is closed, so steps that need no window still report a size.
juce::var GuiSession::Instance::windowSize() const
{
    auto* result = new juce::DynamicObject();
    result->setProperty ("width", window != nullptr ? window->getWidth() : 0);
    result->setProperty ("height", window != nullptr ? window->getHeight() : 0);
    return result;
}

// Takes and clears the window's record, so each result lists only the sizes taken since the
// previous one, each as "WxH" such as "800x600".
juce::var GuiSession::Instance::windowSizeAndSizesTaken() const
{
    juce::Array<juce::var> sizes;

    if (window != nullptr)
        for (const auto size : window->takeSizesTaken())
            sizes.add (juce::String (size.x) + "x" + juce::String (size.y));

    auto result = windowSize();
    result.getDynamicObject()->setProperty ("sizes", sizes);
    return result;
}

GuiSession::GuiSession (const juce::File& bundleToLoad)
    : bundle (bundleToLoad)
{
    // Instance 1 is loaded at once, before any step runs, and heap counting is set up for its
    // bundle.
    instance (1);

    HostAudio::countHeapCallsOf (instance (1).host.getBundle());
}

GuiSession::Instance& GuiSession::instance (int number)
{
    // The number was range-checked by the parser, 1 to mostInstances.
    auto& loaded = instances[number];

    if (loaded == nullptr)
        loaded = std::make_unique<Instance> (bundle, number);

    return *loaded;
}

juce::var GuiSession::run (const GuiStep& step)
{
    using Kind = GuiStep::Kind;
    auto& plugin = instance (step.instance);

    switch (step.kind)
    {
        case Kind::open:            return open (plugin);
        case Kind::close:           return close (plugin);
        case Kind::hide:            return setShown (plugin, false);
        case Kind::show:            return setShown (plugin, true);
        case Kind::wait:            return wait (plugin, step.amount);
        case Kind::waitForSize:     return waitForSize (plugin, step);
        case Kind::waitForColour:   return waitForColour (plugin, step);
        case Kind::waitForChange:   return waitForChange (plugin, step);
        case Kind::waitForPicture:  return waitForPicture (plugin, step);
        case Kind::waitForParameter: return waitForParameter (plugin, step.argument);
        // Relative file names resolve against the current working directory.
        case Kind::screenshot:      return screenshot (plugin, juce::File::getCurrentWorkingDirectory().getChildFile (step.argument));
        case Kind::mouseDown:
        case Kind::mouseUp:
        case Kind::mouseMove:
        case Kind::click:
        case Kind::doubleClick:
        case Kind::drag:
        case Kind::dragUntil:
        case Kind::wheel:           return pointer (plugin, step);
        case Kind::key:
        case Kind::keyDown:
        case Kind::keyUp:
        case Kind::type:            return keys (plugin, step);
        case Kind::set:
        case Kind::setNormalised:
        case Kind::get:             return parameter (plugin, step);
        case Kind::config:          return setConfig (plugin, step.argument);
        case Kind::getConfig:       return getConfig (plugin);
        case Kind::getFocus:        return getFocus (plugin);
        case Kind::saveState:       return host::StateFile (plugin.host.getInstance()).save (juce::File::getCurrentWorkingDirectory().getChildFile (step.argument));
        case Kind::play:            return play (plugin, step.automation);
        case Kind::stop:            return stop (plugin);
        case Kind::scale:           return setScale (plugin, step.scale);
    }

    // Only reached for a value outside Kind, as the switch returns for every one.
    return {};
}

juce::var GuiSession::open (Instance& plugin)
{
    if (plugin.window != nullptr)
        throw HostError ("the editor is open already");

    // openMs runs from here, so it covers making the editor, showing the window and its first
    // drawing.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.host.getInstance().createEditorIfNeeded());

    if (editor == nullptr)
        throw HostError ("the plug-in made no editor");

    // As a host on a HiDPI display does before it shows the plug-in's view.
    if (plugin.scale != 1.0f)
        editor->setScaleFactor (plugin.scale);

    // The window takes the editor, sets its own size from it and shows it on the desktop.
    plugin.window = std::make_unique<EditorWindow> (std::move (editor), plugin.position);
    // Throws when nothing is drawn within timeoutMs, leaving the window open.
    waitUntilDrawn (plugin);

    auto result = plugin.windowSize();
    result.getDynamicObject()->setProperty ("openMs", millisecondsSince (start));
    result.getDynamicObject()->setProperty ("x", plugin.position.x);
    result.getDynamicObject()->setProperty ("y", plugin.position.y);
    return result;
}

juce::var GuiSession::close (Instance& plugin)
{
    // Called for its throw alone: closing a closed editor is refused.
    plugin.openWindow();
    // Destroys the window, and with it the editor, which EditorWindow releases before itself.
    plugin.window.reset();
    // Lets the messages of the teardown run before the next step.
    settle();
    return new juce::DynamicObject();
}

juce::var GuiSession::setShown (Instance& plugin, bool shown)
{
    auto& window = plugin.openWindow();

    // Hiding a hidden window or showing a shown one throws.
    if (window.isVisible() == shown)
        throw HostError (shown ? "the editor's window is not hidden" : "the editor's window is hidden already");

    // The window goes from the screen, the editor stays: what the plug-in's view must notice.
    window.setVisible (shown);
    settle();

    // Once shown again, waits for drawing as open does.
    if (shown)
        waitUntilDrawn (plugin);

    return plugin.windowSize();
}

juce::var GuiSession::wait (Instance& plugin, int milliseconds)
{
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto cpuStart = cpuSeconds();
    // Runs the loop for the whole time, with no condition to end it early.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    const auto cpu = cpuSeconds() - cpuStart;
    const auto wall = millisecondsSince (wallStart) * 1.0e-3;
    const auto status = klvtest::ProcessStatus::now();

    auto result = plugin.windowSizeAndSizesTaken();
    // The wall time is checked because a 0 ms wait may give none; 0.5 s of CPU over 1 s is a share
    // of 0.5.
    result.getDynamicObject()->setProperty ("cpuShare", wall > 0.0 ? cpu / wall : 0.0);
    result.getDynamicObject()->setProperty ("threads", status.threads);
    result.getDynamicObject()->setProperty ("residentBytes", (juce::int64) status.residentBytes);
    result.getDynamicObject()->setProperty ("anonymousBytes", (juce::int64) status.anonymousBytes);
    return result;
}

juce::var GuiSession::waitForSize (Instance& plugin, const GuiStep& step)
{
    auto& shown = plugin.openWindow();
    // leaving flips the test: with "800x600" the loop ends when the window has that size, with
    // "!800x600" when it has any other.
    const auto leaving = step.argument == "!";
    const auto reached = runLoopUntil ([&] { return (shown.getWidth() == step.size.x && shown.getHeight() == step.size.y) != leaving; });

    auto result = plugin.windowSizeAndSizesTaken();
    result.getDynamicObject()->setProperty ("reached", reached);
    return result;
}

juce::var GuiSession::waitForColour (Instance& plugin, const GuiStep& step)
{
    // The area is in window coordinates and is moved to the screen before capturing.
    const auto area = step.area + plugin.openWindow().getScreenPosition();
    const ColourCondition wanted (step.argument);
    // Filled before the loop so the result reads a captured picture however the loop ends.
    auto seen = screen.capture (area);
    const auto reached = runLoopUntil ([&]
    {
        seen = screen.capture (area);
        return wanted.isMetBy (seen);
    });

    auto result = plugin.windowSize();
    result.getDynamicObject()->setProperty ("reached", reached);
    // The colour reported is the area's top-left pixel in the last capture.
    result.getDynamicObject()->setProperty ("colour", seen.getPixelAt (0, 0).toDisplayString (false));
    result.getDynamicObject()->setProperty ("pixels", wanted.countShowing (seen));
    return result;
}

juce::var GuiSession::waitForChange (Instance& plugin, const GuiStep& step)
{
    const auto area = step.area + plugin.openWindow().getScreenPosition();
    // Captured once: every later capture is compared with this one, not with the capture before
    // it.
    const auto before = screen.capture (area);
    auto changed = 0;
    const auto reached = runLoopUntil ([&]
    {
        changed = countDiffering (before, screen.capture (area));
        return changed > 0;
    });

    auto result = plugin.windowSize();
    result.getDynamicObject()->setProperty ("reached", reached);
    result.getDynamicObject()->setProperty ("pixels", changed);
    return result;
}

juce::var GuiSession::waitForPicture (Instance& plugin, const GuiStep& step)
{
    // Relative to the current working directory, as the other file steps are.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (step.argument);
    const auto picture = juce::ImageFileFormat::loadFrom (file);

    // The area must lie inside the picture; an unreadable file gives an image with no bounds,
    // which holds no area, so it throws here too.
    if (! picture.getBounds().contains (step.area))
        throw HostError ("no picture holding the area " + step.area.toString() + " in '" + step.argument + "'");

    // The same area of the picture is compared with the same area of the window on screen.
    const auto wanted = picture.getClippedImage (step.area);
    const auto area = step.area + plugin.openWindow().getScreenPosition();
    auto differing = 0;
    const auto reached = runLoopUntil ([&]
    {
        differing = countDiffering (wanted, screen.capture (area));
        return differing == 0;
    });

    auto result = plugin.windowSize();
    result.getDynamicObject()->setProperty ("reached", reached);
    result.getDynamicObject()->setProperty ("pixels", differing);
    return result;
}

juce::var GuiSession::waitForParameter (Instance& plugin, const juce::String& condition)
{
    // The condition text is "P=V" or "P!=V", as the usage text gives them.
    const ParameterCondition wanted (plugin.host.getInstance(), condition);
    const auto reached = runLoopUntil ([&] { return wanted.isMet(); });

    auto result = host::PluginIdentity::describeParameter (wanted.getParameter());
    result.getDynamicObject()->setProperty ("reached", reached);
    return result;
}

juce::var GuiSession::screenshot (Instance& plugin, const juce::File& file)
{
    // Settles first so the last input shows in the file.
    settle();
    DesktopTools::captureScreen (plugin.openWindow().getScreenBounds(), file);

    const auto image = juce::ImageFileFormat::loadFrom (file);

    if (! image.isValid())
        throw HostError ("cannot read the screenshot " + file.getFullPathName());

    // Counts distinct ARGB values read back from the file: a window of one flat colour gives 1.
    std::set<juce::uint32> colours;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert (pixels.getPixelColour (x, y).getARGB());

    auto* result = new juce::DynamicObject();
    result->setProperty ("file", file.getFullPathName());
    result->setProperty ("width", image.getWidth());
    result->setProperty ("height", image.getHeight());
    result->setProperty ("colours", (int) colours.size());
    return result;
}

juce::var GuiSession::pointer (Instance& plugin, const GuiStep& step)
{
    using Kind = GuiStep::Kind;
    // Only --drag-until watches a parameter, named by the step's argument; its value before the
    // press is what must change.
    const auto* watched = step.kind == Kind::dragUntil ? &host::ParameterControl (plugin.host.getInstance()).find (step.argument)
                                                        : nullptr;
    const auto valueAtPress = watched != nullptr ? watched->getValue() : 0.0f;
    auto reached = true;
    juce::Array<juce::var> resizeStepMs;

    // Every pointer step starts by moving there and settling; a --mouse-move does nothing more,
    // through the default case below, and a closed editor throws here.
    DesktopTools::movePointer (plugin.onScreen (step.at));
    settle();

    switch (step.kind)
    {
        case Kind::mouseDown:       DesktopTools::pressButton (step.button); break;
        case Kind::mouseUp:         DesktopTools::releaseButton (step.button); break;
        case Kind::click:           DesktopTools::clickButton (step.button, 1); break;
        case Kind::doubleClick:     DesktopTools::clickButton (step.button, 2); break;
        case Kind::wheel:           DesktopTools::turnWheel (step.amount); break;
        case Kind::drag:
        case Kind::dragUntil:
        {
            // The press settles before the first move so the plug-in sees it first.
            DesktopTools::pressButton (step.button);
            settle();
            // Watches, on a connection of its own, the window the plug-in's view is embedded in.
            DrawnFrames frames (plugin.window->getEmbedding().getHostWindowID());

            // Step i goes to at + (to - at) * i / 10: from 0,0 to 100,50, step 3 lands on 30,15
            // and step 10 on 100,50.
            for (int i = 1; i <= dragSteps; ++i)
            {
                // Reset before each move, so each step's time covers its own new size only.
                frames.startAwaitingNewSize();
                // Taken before the move so a resize it causes can be told from none.
                const auto sizeBefore = plugin.window->getLocalBounds();
                DesktopTools::movePointer (plugin.onScreen (step.at + (step.to - step.at) * i / dragSteps));

                // A new size shows once the editor's repaint comes round, which a quiet loop
                // does not wait for.
                const LaterEffect newSizeDrawn { [&] { return plugin.window->getLocalBounds() != sizeBefore; },
                                                 [&] { return frames.hasDrawnNewSize(); } };

                // settle gives a value only when the new size was drawn whole; moves that resize
                // nothing add no entry, and each value counts the milliseconds spent dispatching,
                // not waiting.
                if (const auto ms = settle (&newSizeDrawn))
                    resizeStepMs.add (*ms);
            }

            // Still holding the button at the end point.
            if (watched != nullptr)
                reached = nudgeUntilChanged (plugin, step.to, *watched, valueAtPress);

            DesktopTools::releaseButton (step.button);
            break;
        }
        // --mouse-move needs nothing more.
        default:
            break;
    }

    // Every pointer step ends settled before its size is read.
    settle();
    auto result = plugin.windowSize();

    if (watched != nullptr)
        result.getDynamicObject()->setProperty ("reached", reached);

    if (! resizeStepMs.isEmpty())
        result.getDynamicObject()->setProperty ("resizeStepMs", resizeStepMs);

    return result;
}

// Moves one pixel right of the point and back, settling after each move, until the parameter
// leaves the value, or gives false after timeoutMs; exact comparison, so any change ends it.
bool GuiSession::nudgeUntilChanged (const Instance& plugin, juce::Point<int> at,
                                    const juce::AudioProcessorParameter& parameter, float value)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (parameter.getValue() == value)
    {
        if (millisecondsSince (start) > timeoutMs)
            return false;

        DesktopTools::movePointer (plugin.onScreen (at + juce::Point<int> (1, 0)));
        settle();
        DesktopTools::movePointer (plugin.onScreen (at));
        settle();
    }

    return true;
}

juce::var GuiSession::keys (Instance& plugin, const GuiStep& step)
{
    using Kind = GuiStep::Kind;
    // Called for its throw alone: keys are only sent while the editor is open; they go wherever
    // the X input focus is.
    plugin.openWindow();

    switch (step.kind)
    {
        case Kind::key:     DesktopTools::pressKeys (step.argument); break;
        case Kind::keyDown: DesktopTools::holdKey (step.argument); break;
        case Kind::keyUp:   DesktopTools::releaseKey (step.argument); break;
        case Kind::type:    DesktopTools::typeText (step.argument); break;
        default:            break;
    }

    settle();
    return plugin.windowSize();
}

juce::var GuiSession::parameter (Instance& plugin, const GuiStep& step)
{
    host::ParameterControl parameters (plugin.host.getInstance());

    if (step.kind == GuiStep::Kind::set)
        parameters.setFromText (step.argument);
    else if (step.kind == GuiStep::Kind::setNormalised)
        parameters.setNormalised (step.argument);

    settle();
    // For --get the argument has no '=', and the whole trimmed text is the name: "gain=3" and
    // "gain" both describe "gain".
    const auto name = step.argument.upToFirstOccurrenceOf ("=", false, false).trim();
    return host::PluginIdentity::describeParameter (parameters.find (name));
}

juce::var GuiSession::setConfig (Instance& plugin, const juce::String& assignment)
{
    auto& loaded = plugin.host.getInstance();
    // Split at the first '=': "a=b=c" sets "a" to "b=c".
    const auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = assignment.fromFirstOccurrenceOf ("=", false, false).trim();

    SavedSettings saved (loaded);

    // Only a setting already in the saved state may be changed; the state is read afresh each
    // time.
    if (! saved.settings->hasAttribute (name))
        throw HostError ("the plug-in's editor settings have no '" + name + "'");

    saved.settings->setAttribute (name, value);
    saved.restore (loaded);

    // Off the plug-in's message thread the restore is posted: wait until it took effect.
    if (! runLoopUntil ([&] { return SavedSettings (loaded).settings->getStringAttribute (name) == value; }))
        throw HostError ("the plug-in did not take the setting " + assignment);

    settle();
    // Reports the settings as the plug-in saves them now, not as written.
    return getConfig (plugin);
}

juce::var GuiSession::getConfig (Instance& plugin)
{
    return SavedSettings (plugin.host.getInstance()).describe();
}

juce::var GuiSession::getFocus (Instance& plugin)
{
    auto& shown = plugin.openWindow();
    settle();

    // Passes both the top-level window's handle and that of the window the plug-in's view is
    // embedded in, so ScreenPixels can tell the two apart.
    const auto focus = screen.findFocus ((unsigned long) (juce::pointer_sized_uint) shown.getPeer()->getNativeHandle(),
                                         shown.getEmbedding().getHostWindowID());
    auto* result = new juce::DynamicObject();
    result->setProperty ("focus", focus == ScreenPixels::Focus::embedded ? "plugin"
                                : focus == ScreenPixels::Focus::window ? "host" : "elsewhere");
    return result;
}

juce::var GuiSession::play (Instance& plugin, const host::AutomationSettings& settings)
{
    // One playback per instance; a second --play before --stop throws.
    if (plugin.audio != nullptr)
        throw HostError ("the plug-in plays already");

    plugin.audio = std::make_unique<HostAudio> (plugin.host.getInstance(), settings, sampleRate, blockSize);

    auto* result = new juce::DynamicObject();
    result->setProperty ("sampleRate", sampleRate);
    result->setProperty ("blockSize", blockSize);
    return result;
}

juce::var GuiSession::stop (Instance& plugin)
{
    if (plugin.audio == nullptr)
        throw HostError ("the plug-in is not playing");

    // Moved out first, so the instance counts as not playing whether stop returns or throws; the
    // player is destroyed on return.
    const auto audio = std::move (plugin.audio);
    return audio->stop();
}

juce::var GuiSession::setScale (Instance& plugin, float scale)
{
    // Kept for every later open of this instance, as the existing comment in open says.
    plugin.scale = scale;

    // The host's editor passes it on to the plug-in's view, which resizes the window.
    if (plugin.window != nullptr)
        plugin.window->getEditor().setScaleFactor (scale);

    settle();
    return plugin.windowSize();
}

void GuiSession::waitUntilDrawn (const Instance& plugin)
{
    // Polls whether anything is drawn in the window's screen bounds, read afresh on each poll
    // since the window may resize.
    const auto drawn = runLoopUntil ([&]
    {
        const auto bounds = plugin.window->getScreenBounds();
        return screen.anyDrawnIn (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    });

    if (! drawn)
        throw HostError ("the editor showed nothing within " + juce::String (timeoutMs) + " ms");
}

// Returns the dispatching time, in milliseconds, only when effect shows; otherwise empty, once the
// loop has been quiet or the limit has passed.
std::optional<double> GuiSession::settle (const LaterEffect* effect)
{
    // Once the server has made the input into events, they wait at the windows' connections,
    // where a quiet message loop sees them.
    screen.sync();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto busyMs = 0.0;

    const auto isAwaited = [effect] { return effect != nullptr && effect->isUnderWay(); };

    // Goes on while fewer than five polls in a row were empty or an awaited effect is under way,
    // never past 1000 ms; with nothing pending it ends after about 10 ms of 2 ms sleeps.
    for (int quiet = 0; (quiet < settleQuietPolls || isAwaited()) && millisecondsSince (start) < settleLimitMs;)
    {
        const auto dispatchStart = juce::Time::getMillisecondCounterHiRes();

        // Dispatches at most one message and returns at once when none is pending.
        if (juce::dispatchNextMessageOnSystemQueue (true))
        {
            busyMs += millisecondsSince (dispatchStart);
            // Any message restarts the count of quiet polls.
            quiet = 0;
        }
        else
        {
            ++quiet;
            juce::Thread::sleep (2);
        }

        // Checked after every poll, so the drawing is timed as soon as it is seen.
        if (effect != nullptr && effect->hasShown())
            return busyMs;
    }

    return {};
}

} // namespace tessaline::gui

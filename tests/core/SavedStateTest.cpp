/*
 * Tests saving and loading the processor's state block: a PluginState XML element carrying a
 * version attribute and two attributes holding XML text, ConfigState for the settings tree and
 * ProcessorState for the parameters. changedState builds a reference block from another instance,
 * and edited rewrites a block through its XML. The tests then check how loading treats other
 * versions, missing parts, bad values, damaged entries, noise and oversized blocks. Loads from
 * other threads set parameters before returning and post the settings to the message thread, where
 * a later load supersedes an earlier one.
 */
#include "support/BareProcessor.h"
#include "support/ProcessorFixture.h"

#include <random>
#include <thread>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    struct SavedStateTest : klvtest::ProcessorFixture
    {
        juce::MemoryBlock save()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        void load (const juce::MemoryBlock& block)
        {
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        // A block saved by another instance whose settings and parameters all differ from the defaults.
        static juce::MemoryBlock changedState()
        {
            // Parameters alternate by index between normalised 0 (even) and 1 (odd).
            klvtest::BareProcessor other;
            auto& parameters = other.getParameters();

            for (int i = 0; i < 24; ++i)
                parameters[i]->setValueNotifyingHost (i % 2 == 0 ? 0.0f : 1.0f);

            other.configState.setProperty ("isAdvanced", true, nullptr);
            other.configState.setProperty ("isDark", true, nullptr);

            juce::MemoryBlock block;
            other.getStateInformation (block);
            return block;
        }

        static juce::MemoryBlock edited (const juce::MemoryBlock& block, const std::function<void (juce::XmlElement&)>& edit)
        {
            // The block is decoded to XML, changed and encoded again, so the result is still a
            // well-formed block whatever the edit does to its content.
            auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            edit (*xml);
            juce::MemoryBlock result;
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
            return result;
        }

        void expectChangedStateLoaded()
        {
            // The values mirror changedState: normalised 0 at even indices and 1 at odd ones.
            for (int i = 0; i < 24; ++i)
                EXPECT_EQ (processor.getParameters()[i]->getValue(), i % 2 == 0 ? 0.0f : 1.0f) << i;

            EXPECT_TRUE ((bool) processor.configState["isAdvanced"]);
            EXPECT_TRUE ((bool) processor.configState["isDark"]);
        }
    };

    // Matched character for character as the processor writes it to stderr.
    const juce::String versionMessage = "Plugin versions are diffrent between program and stored setting.\n";
}

TEST_F (SavedStateTest, blockHoldsVersionSettingsAndParameters)
{
    const auto block = save();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PluginState"));
    // The version is the first attribute, and both parts travel as attribute text, so the root has
    // no children.
    EXPECT_EQ (xml->getAttributeName (0), "Tessaline_KLV_Version");
    EXPECT_EQ (xml->getStringAttribute ("Tessaline_KLV_Version"), "1.2.1");
    EXPECT_EQ (xml->getNumChildElements(), 0);

    const auto config = juce::parseXML (xml->getStringAttribute ("ConfigState"));
    ASSERT_NE (config, nullptr);
    EXPECT_TRUE (config->hasTagName ("ConfigState"));
    EXPECT_EQ (config->getStringAttribute ("isDark"), "0");

    const auto parameters = juce::parseXML (xml->getStringAttribute ("ProcessorState"));
    ASSERT_NE (parameters, nullptr);
    EXPECT_TRUE (parameters->hasTagName ("Parameters"));
    // One entry per parameter.
    EXPECT_EQ (parameters->getNumChildElements(), 24);
}

TEST_F (SavedStateTest, loadOnTheMessageThreadIsReadableAtOnce)
{
    load (changedState());
    expectChangedStateLoaded();

    // The scene follows: the position parameters are at -3 or 3.
    EXPECT_EQ (manager.getChannelConfig (false), getConfigIdFromName (processor.getApvtsManager().getValueText (InputChannelConfig()), false));
    // The first source's position equals the group position the loaded parameters give.
    klvtest::expectNear (positions()[0], manager.getPosition());

    // A host that saves right after loading gets what it loaded.
    EXPECT_EQ (save(), changedState());
}

TEST_F (SavedStateTest, anotherVersionLoadsCompletelyAndSaysSo)
{
    // A different version prints the message, while a missing or matching version loads silently;
    // in every case both parts load.
    const struct { const char* version; bool message; } cases[] = { { "1.2.0", true }, { nullptr, false }, { "1.2.1", false } };

    for (const auto& c : cases)
    {
        const auto block = edited (changedState(), [&c] (juce::XmlElement& xml)
        {
            if (c.version == nullptr)
                xml.removeAttribute ("Tessaline_KLV_Version");
            else
                xml.setAttribute ("Tessaline_KLV_Version", c.version);
        });

        klvtest::BareProcessor fresh;
        // stderr is captured around the load only, so the check sees nothing else.
        testing::internal::CaptureStderr();
        fresh.setStateInformation (block.getData(), (int) block.getSize());
        const auto output = testing::internal::GetCapturedStderr();

        EXPECT_EQ (juce::String (output).contains (versionMessage), c.message) << (c.version ? c.version : "no version");
        EXPECT_TRUE ((bool) fresh.configState["isDark"]);
        // Parameter 23 has an odd index, so changedState set it to 1; reading 1 shows the
        // parameters loaded.
        EXPECT_EQ (fresh.getParameters()[23]->getValue(), 1.0f);
    }
}

TEST_F (SavedStateTest, partsThatAreMissingOrMalformedAreLeftOut)
{
    const auto changed = changedState();
    const auto parameterText = [&changed]
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (changed.getData(), (int) changed.getSize());
        return xml->getStringAttribute ("ProcessorState");
    }();

    // Each part loads on its own: a missing, unparsable or wrongly named part is skipped while the
    // other still applies.
    const struct { const char* name; std::function<void (juce::XmlElement&)> edit; bool settingsLoaded, parametersLoaded; } cases[] = {
        { "only parameters",        [] (auto& xml) { xml.removeAttribute ("ConfigState"); },                               false, true },
        { "only settings",          [] (auto& xml) { xml.removeAttribute ("ProcessorState"); },                            true,  false },
        { "settings do not parse",  [] (auto& xml) { xml.setAttribute ("ConfigState", "isDark=1"); },                        false, true },
        { "settings of other type", [] (auto& xml) { xml.setAttribute ("ConfigState", "<Other isDark=\"1\"/>"); },         false, true },
        { "parameters of other type", [parameterText] (auto& xml)
            { xml.setAttribute ("ProcessorState", parameterText.replace ("<Parameters", "<Other").replace ("</Parameters", "</Other")); },
          true, false },
    };

    for (const auto& c : cases)
    {
        klvtest::BareProcessor fresh;
        const auto block = edited (changed, c.edit);
        fresh.setStateInformation (block.getData(), (int) block.getSize());

        SCOPED_TRACE (c.name);
        EXPECT_EQ ((bool) fresh.configState["isDark"], c.settingsLoaded);
        // Even when the settings part is rejected, the tree keeps its ConfigState type.
        EXPECT_TRUE (fresh.configState.hasType ("ConfigState"));
        EXPECT_EQ (fresh.getParameters()[23]->getValue(), c.parametersLoaded ? 1.0f : fresh.getParameters()[23]->getDefaultValue());
    }
}

TEST_F (SavedStateTest, valuesThatAreNotFiniteNumbersKeepTheCurrentValue)
{
    // X and Y are saved at 1; the edit then damages X, Y, Z and Width in the saved text.
    manager.setValue (Panner3D_X(), 1.0f);
    manager.setValue (Panner3D_Y(), 1.0f);
    const auto block = edited (save(), [] (juce::XmlElement& xml)
    {
        auto parameters = juce::parseXML (xml.getStringAttribute ("ProcessorState"));

        for (auto* child : parameters->getChildIterator())
        {
            const auto id = child->getStringAttribute ("id");

            if (id == "Panner3D_X")       child->setAttribute ("value", "nan");
            else if (id == "Panner3D_Y")  child->setAttribute ("value", "2.5");
            else if (id == "Panner3D_Z")  child->setAttribute ("value", "inf");
            else if (id == "Width")       child->setAttribute ("value", "wide");
        }

        xml.setAttribute ("ProcessorState", parameters->toString());
    });

    // X, Z and Width move after the save, so any that stay put show their damaged text was
    // rejected; Y takes the finite 2.5.
    manager.setValue (Panner3D_X(), -1.0f);
    manager.setValue (Panner3D_Z(), -2.0f);
    manager.setValue (Width(), 2.0f);
    load (block);

    EXPECT_FLOAT_EQ (manager.getX(), -1.0f);
    EXPECT_FLOAT_EQ (manager.getY(), 2.5f);
    EXPECT_FLOAT_EQ (manager.getZ(), -2.0f);
    EXPECT_FLOAT_EQ (manager.getValue (Width()), 2.0f);
    // No NaN reaches the derived position: the radius stays finite.
    EXPECT_TRUE (std::isfinite (manager.getRadius()));
}

TEST_F (SavedStateTest, valuesBeyondTheRangeOrBetweenStepsAreSavedAsTheParametersTookThem)
{
    // Each parameter already holds what the damaged value comes to, so no parameter moves.
    const struct { const juce::String& id; float current; const char* loaded; float saved; } cases[] = {
        { Width(),            3.0f,  "1e30",    3.0f },
        { Panner3D_X(),       -3.0f, "-7",      -3.0f },
        { MasterGain(),       12.0f, "1e300",   12.0f },
        { DepthWidthLink(),   0.0f,  "-8e15",   0.0f },
        { TranscodingOrder(), 4.0f,  "3.75",    4.0f },
    };

    // Each parameter is set to the value its damaged text comes to; for example, TranscodingOrder
    // is already 4 when "3.75" is loaded.
    for (const auto& c : cases)
        manager.setValue (c.id, c.current);

    const auto block = edited (save(), [&cases] (juce::XmlElement& xml)
    {
        auto parameters = juce::parseXML (xml.getStringAttribute ("ProcessorState"));

        for (const auto& c : cases)
            parameters->getChildByAttribute ("id", c.id)->setAttribute ("value", c.loaded);

        xml.setAttribute ("ProcessorState", parameters->toString());
    });

    load (block);
    const auto saved = save();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    const auto parameters = juce::parseXML (xml->getStringAttribute ("ProcessorState"));

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (manager.getValue (c.id), c.saved) << c.id;
        // Both the live value and the saved text must equal the current value, so the damaged text
        // does not reach the next save.
        EXPECT_FLOAT_EQ ((float) parameters->getChildByAttribute ("id", c.id)->getDoubleAttribute ("value"), c.saved)
            << c.id << " was loaded as " << c.loaded;
    }
}

TEST_F (SavedStateTest, aValueWithBytesThatAreNotTextKeepsTheCurrentValueAndIsSavedAsIt)
{
    // A stray byte of 0x80 and above decodes to a digit when the text is written out again
    // ("0.\xb8" is written as "0.8"), while reading the number stops at it.
    const struct { const juce::String& id; float current; const char* loaded; } cases[] = {
        { DepthWidthLink(),   0.0f,  "0.\xb8" },
        { TranscodingOrder(), 4.0f,  "3\xb5" },
        { Panner3D_X(),       -1.0f, "1.\xb5" },
    };

    for (const auto& c : cases)
    {
        manager.setValue (c.id, c.current);

        // XML text cannot carry the stray byte: it goes into the block's bytes in place of a marker.
        const std::string loaded (c.loaded);
        auto block = edited (save(), [&] (juce::XmlElement& xml)
        {
            auto parameters = juce::parseXML (xml.getStringAttribute ("ProcessorState"));
            // The marker has as many '#' characters as the stray text has bytes, so it can be
            // overwritten in place without changing the block's length.
            parameters->getChildByAttribute ("id", c.id)->setAttribute ("value", juce::String::repeatedString ("#", (int) loaded.size()));
            xml.setAttribute ("ProcessorState", parameters->toString());
        });

        const std::string text (static_cast<const char*> (block.getData()), block.getSize());
        // The block holds the XML text as bytes, so a plain byte search finds the marker.
        const auto marker = text.find (std::string (loaded.size(), '#'));
        ASSERT_NE (marker, std::string::npos);
        // Overwrites the marker with the stray bytes.
        block.copyFrom (loaded.data(), (int) marker, loaded.size());

        load (block);
        const auto saved = save();
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        const auto parameters = juce::parseXML (xml->getStringAttribute ("ProcessorState"));

        SCOPED_TRACE (c.id);
        EXPECT_FLOAT_EQ (manager.getValue (c.id), c.current);
        EXPECT_FLOAT_EQ ((float) parameters->getChildByAttribute ("id", c.id)->getDoubleAttribute ("value"), c.current);

        // What it saves, it loads again as it is.
        load (saved);
        EXPECT_FLOAT_EQ (manager.getValue (c.id), c.current);
        // A second load of the new save must reproduce it byte for byte.
        EXPECT_EQ (save(), saved);
    }
}

TEST_F (SavedStateTest, whatADamagedBlockBringsAlongIsNotSavedAgain)
{
    // Fifty nested <a> elements, added inside one parameter entry and inside the settings element.
    const auto nesting = juce::String::repeatedString ("<a>", 50) + juce::String::repeatedString ("</a>", 50);
    const struct { const char* name; std::function<void (juce::XmlElement& parameters, juce::XmlElement& settings)> edit; } cases[] = {
        { "foreign entries",   [] (auto& parameters, auto&) { parameters.createNewChildElement ("PARAM")->setAttribute ("id", "Other"); } },
        { "entries repeated",  [] (auto& parameters, auto&)
            {
                // A copy of the Width entry with value 2, added after the original.
                auto* again = new juce::XmlElement (*parameters.getChildByAttribute ("id", "Width"));
                again->setAttribute ("value", "2");
                parameters.addChildElement (again);
            } },
        { "nested elements",   [&nesting] (auto& parameters, auto& settings)
            {
                parameters.getChildByAttribute ("id", "Width")->addChildElement (juce::parseXML (nesting).release());
                settings.addChildElement (juce::parseXML (nesting).release());
            } },
        { "extra attributes",  [] (auto& parameters, auto&) { parameters.getChildElement (0)->setAttribute ("extra", "1"); } },
    };

    for (const auto& c : cases)
    {
        klvtest::BareProcessor fresh;
        // changedState puts Width, at index 9, at normalised 1, which reads back as 3.0; only the
        // repeated entry's value 2 should move it.
        const auto block = edited (changedState(), [&c] (juce::XmlElement& xml)
        {
            auto parameters = juce::parseXML (xml.getStringAttribute ("ProcessorState"));
            auto settings = juce::parseXML (xml.getStringAttribute ("ConfigState"));
            c.edit (*parameters, *settings);
            xml.setAttribute ("ProcessorState", parameters->toString());
            xml.setAttribute ("ConfigState", settings->toString());
        });

        fresh.setStateInformation (block.getData(), (int) block.getSize());
        juce::MemoryBlock saved;
        fresh.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        const auto parameters = juce::parseXML (xml->getStringAttribute ("ProcessorState"));
        const auto settings = juce::parseXML (xml->getStringAttribute ("ConfigState"));

        SCOPED_TRACE (c.name);
        // After the load, a save writes exactly 24 parameter entries of id and value alone, plus a
        // childless settings element, whatever the loaded block brought.
        EXPECT_EQ (parameters->getNumChildElements(), 24);
        EXPECT_EQ (settings->getNumChildElements(), 0);
        EXPECT_TRUE ((bool) fresh.configState["isDark"]);

        for (const auto* entry : parameters->getChildIterator())
        {
            EXPECT_EQ (entry->getNumAttributes(), 2) << entry->getStringAttribute ("id");
            EXPECT_EQ (entry->getNumChildElements(), 0) << entry->getStringAttribute ("id");
        }

        // The last entry given for a parameter is the one it takes.
        EXPECT_FLOAT_EQ (fresh.getApvtsManager().getValue (Width()), juce::String (c.name) == "entries repeated" ? 2.0f : 3.0f);
    }
}

TEST_F (SavedStateTest, aSaveAfterAPartThatLeftParametersOutStillHoldsEveryValue)
{
    // With 0, no parameter entries are kept; with 12, the first twelve are.
    for (const auto entriesKept : { 0, 12 })
    {
        klvtest::BareProcessor loaded;
        const auto full = changedState();
        loaded.setStateInformation (full.getData(), (int) full.getSize());

        // The partial block is cut from the fixture processor's own save, not from loaded.
        const auto partial = edited (save(), [entriesKept] (juce::XmlElement& xml)
        {
            auto parameters = juce::parseXML (xml.getStringAttribute ("ProcessorState"));

            while (parameters->getNumChildElements() > entriesKept)
                parameters->removeChildElement (parameters->getChildElement (entriesKept), true);

            xml.setAttribute ("ProcessorState", parameters->toString());
        });

        loaded.setStateInformation (partial.getData(), (int) partial.getSize());
        juce::MemoryBlock saved;
        loaded.getStateInformation (saved);

        klvtest::BareProcessor reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());

        // A fresh instance loading the new save must hold the same values as loaded, so the save
        // wrote every parameter, not just those the partial block carried.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ (reopened.getParameters()[i]->getValue(), loaded.getParameters()[i]->getValue()) << i << " with " << entriesKept << " entries kept";
    }
}

TEST_F (SavedStateTest, aBlockFarLargerThanAnySaveIsNotRead)
{
    const auto oversized = edited (changedState(), [] (juce::XmlElement& xml)
    {
        // 65536 ampersands, each escaped as &amp; in the XML text, push the block to hundreds of
        // kilobytes.
        xml.setAttribute ("Padding", juce::String::repeatedString ("&", 1 << 16));
    });

    const auto before = save();
    load (oversized);
    EXPECT_EQ (save(), before);
}

TEST_F (SavedStateTest, bytesThatAreNotAStateChangeNothing)
{
    manager.setValue (Panner3D_X(), 1.5f);
    const auto before = save();

    // A fixed seed makes the noise blocks the same on every run.
    std::mt19937 random (99);
    std::vector<juce::MemoryBlock> blocks;

    for (size_t size : { 0u, 1u, 7u, 8u, 64u, 4096u })
    {
        juce::MemoryBlock noise (size);

        for (size_t i = 0; i < size; ++i)
            noise[i] = (char) random();

        blocks.push_back (noise);
    }

    const auto valid = changedState();

    // Truncated copies of a valid block: its first 4 and 9 bytes, half of it, and all but its last
    // 10 bytes.
    for (size_t size : { (size_t) 4, (size_t) 9, valid.getSize() / 2, valid.getSize() - 10 })
        blocks.emplace_back (valid.getData(), size);

    for (const auto& block : blocks)
    {
        load (block);
        EXPECT_EQ (save(), before) << block.getSize() << " bytes";
    }

    // A null pointer and a negative size must also leave the state untouched.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (valid.getData(), -5);
    EXPECT_EQ (save(), before);
}

TEST_F (SavedStateTest, loadFromAnotherThreadRestoresTheValuesBeforeItReturnsAndTheSettingsOnTheMessageThread)
{
    const auto block = changedState();
    juce::MemoryBlock savedRightAfter;

    // A host restores on a thread of its own and reads back at once.
    std::thread host ([&]
    {
        // The load runs off the message thread.
        load (block);

        for (int i = 0; i < 24; ++i)
            EXPECT_EQ (processor.getParameters()[i]->getValue(), i % 2 == 0 ? 0.0f : 1.0f) << i;

        savedRightAfter = save();
    });
    host.join();

    EXPECT_EQ (savedRightAfter, block) << "a save right after the restore writes what was restored";
    EXPECT_FALSE ((bool) processor.configState["isDark"]) << "the settings tree changes on the message thread only";
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return (bool) processor.configState["isDark"]; })) << "the settings never arrived";
    expectChangedStateLoaded();

    // Settings posted for a processor that is gone by the time they would apply do nothing.
    auto doomed = std::make_unique<klvtest::BareProcessor>();
    std::thread other ([&] { doomed->setStateInformation (block.getData(), (int) block.getSize()); });
    other.join();
    doomed.reset();
    // runPostedMessages must succeed while the settings posted for the destroyed processor are
    // still queued.
    EXPECT_TRUE (klvtest::runPostedMessages());
}

TEST_F (SavedStateTest, laterLoadsWinWhateverThreadTheyCameFrom)
{
    const auto changed = changedState();
    const auto defaults = save();

    // Posted settings, then overtaken by an immediate load: the older ones must not apply afterwards.
    std::thread host ([&] { load (changed); });
    host.join();
    // This load runs on the message thread and applies at once, ahead of the settings the thread
    // posted.
    load (defaults);
    ASSERT_TRUE (klvtest::runPostedMessages());
    EXPECT_FALSE ((bool) processor.configState["isDark"]);
    EXPECT_EQ (save(), defaults);

    // Two posted loads: the later one wins, and the earlier never passes through the tree,
    // so a save that the message thread makes between the two writes the later one.
    juce::MemoryBlock savedBetween;
    std::thread twice ([&]
    {
        load (defaults);
        // This save is queued behind the first posted settings and ahead of the second, yet it
        // must already write the changed state.
        juce::MessageManager::callAsync ([&] { savedBetween = save(); });
        load (changed);
    });
    twice.join();
    ASSERT_TRUE (klvtest::runPostedMessages());
    EXPECT_EQ (savedBetween, changed);
    expectChangedStateLoaded();
    EXPECT_EQ (save(), changed);
}

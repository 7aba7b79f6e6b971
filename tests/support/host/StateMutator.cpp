/*
 * Builds repeatable damaged versions of a plug-in's saved block for robustness tests. make(n)
 * seeds a Random from the mutator's seed and n, then runs one of the Maker's kinds, chosen by n
 * modulo the number of kinds, so any case can be rebuilt alone. Maker holds the random source, the
 * saved bytes, their parsed XML and a size ceiling. Each kind either corrupts the raw bytes or
 * edits a copy of the XML, often through its nested ProcessorState and ConfigState text
 * attributes, and encodes it again.
 */
#include "support/host/StateMutator.h"

namespace klvtest
{

namespace
{
    // Outer attributes whose values are whole XML documents kept as text; editNested parses and
    // rewrites them.
    const char* const nestedAttributes[] = { "ProcessorState", "ConfigState" };
    // Outer attributes that renamedNames may move to another name.
    const char* const outerAttributes[] = { "Tessaline_KLV_Version", "ConfigState", "ProcessorState" };

    // Texts that a number reader may take for a number, or half of one.
    const char* const numberLikeTexts[] = {
        "nan", "NaN", "-nan", "nan(0x1)", "inf", "-inf", "Infinity", "-Infinity", "1.#INF",
        "1e400", "-1e400", "1e39", "-1e39", "3.5e38", "1e300", "-1e300", "1e-400", "4.9e-324", "-0",
        "", " ", "abc", "0x1F", "1,5", "--1", "+-1", "1e", "e5", ".", "+", "-", "1e+", "1..2", "0.5garbage",
        "  0.25  ", "9999999999999999999999", "true", "false", "[1, 2]", "{}", "\xd9\xa1\xd9\xa2",
    };

    // Uses the framework's own writer, so the result has a valid header and gets as far as the XML
    // parser.
    juce::MemoryBlock binaryXml (const juce::XmlElement& element)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (element, block);
        return block;
    }

    // The framework's header around any text: what a block with damaged markup looks like.
    juce::MemoryBlock binaryText (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        // The same header word that randomBytes writes to get past the header check.
        out.writeInt (0x21324356);
        // The length counts the text's UTF-8 bytes plus the zero written below; "abc" gives 4.
        out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Does nothing when the attribute is missing or is not well-formed XML, so the case then
    // encodes that part unchanged.
    void editNested (juce::XmlElement& state, const char* attribute, const std::function<void (juce::XmlElement&)>& edit)
    {
        if (auto nested = juce::parseXML (state.getStringAttribute (attribute)))
        {
            edit (*nested);
            state.setAttribute (attribute, nested->toString());
        }
    }
}

// Everything one case needs. A Maker lives for a single make call, or for one round of mixed, and
// only refers to the data it uses.
struct StateMutator::Maker
{
    using Make = juce::MemoryBlock (Maker::*)();

    // One source for every draw of a case, so the sequence of draws alone decides the output.
    juce::Random& random;
    const juce::MemoryBlock& saved;
    // The saved block, parsed; the XML kinds start from a copy of it, so it is never changed
    // between cases.
    const juce::XmlElement& state;
    // Upper bound for someSize, which caps generated text lengths, counts and depths.
    const int largest;

    //==============================================================================
    template <typename Item, size_t size>
    const Item& pick (const Item (&items)[size])           { return items[(size_t) random.nextInt ((int) size)]; }

    // Sizes spread over orders of magnitude, so that most cases stay quick.
    int someSize (int smallest = 1)
    {
        // The exponent is uniform between 0 and log10 of the ceiling, so sizes spread evenly over
        // decades; with largest 100000, a draw of 0.6 gives exponent 3 and size 1000.
        const auto exponent = random.nextDouble() * std::log10 ((double) juce::jmax (smallest + 1, largest));
        return juce::jlimit (smallest, largest, (int) std::pow (10.0, exponent));
    }

    juce::String someText (int length)
    {
        // Built at once: appending character by character takes the square of the length.
        std::vector<juce::juce_wchar> characters ((size_t) length + 1, 0);

        // Half the characters are printable ASCII (32 to 126) and the rest any code point from 1
        // to 0x2fff; zero is never drawn, so the text is never cut short.
        for (int i = 0; i < length; ++i)
            characters[(size_t) i] = (juce::juce_wchar) (random.nextBool() ? 32 + random.nextInt (95) : 1 + random.nextInt (0x2fff));

        // The vector's last element stays zero and ends the UTF-32 text.
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    juce::String someNumber()
    {
        switch (random.nextInt (5))
        {
            // A run of 1 to 300 nines; runs past about 17 digits are more than a double keeps
            // exactly.
            case 0:  return juce::String::repeatedString ("9", someSize (300));
            // A mantissa between -1 and 1 with 17 decimals and an exponent from -500 to 499, so
            // many results overflow or underflow a double.
            case 1:  return juce::String (random.nextDouble() * 2.0 - 1.0, 17) + "e" + juce::String (random.nextInt ({ -500, 500 }));
            case 2:
            {
                // Random 64 bits copied into a double can give any bit pattern, including NaNs,
                // infinities and subnormals.
                const auto bits = random.nextInt64();
                double value;
                std::memcpy (&value, &bits, sizeof (value));
                return juce::String (value, 17);
            }
            // Draws 3 and 4 both land here, so the hand-made texts come up twice as often as each
            // other form.
            default: return juce::String::fromUTF8 (pick (numberLikeTexts));
        }
    }

    juce::XmlElement copyOfState()                      { return juce::XmlElement (state); }

    // Null when the tree has no children, so callers check before using the result.
    juce::XmlElement* someParameter (juce::XmlElement& parameters)
    {
        const auto count = parameters.getNumChildElements();
        return count > 0 ? parameters.getChildElement (random.nextInt (count)) : nullptr;
    }

    //==============================================================================
    juce::MemoryBlock randomBytes()
    {
        // Block sizes spread over decades up to largest, filled with random bits.
        juce::MemoryBlock block ((size_t) someSize (0));
        random.fillBitsRandomly (block.getData(), block.getSize());

        // Half of them get past the header check.
        if (random.nextBool() && block.getSize() >= 8)
        {
            // Writes the header word and the remaining length little-endian, so a reader goes on
            // to parse the random bytes as text; a 100-byte block gets length 92.
            static_cast<juce::uint32*> (block.getData())[0] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
            static_cast<juce::uint32*> (block.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) block.getSize() - 8);
        }

        return block;
    }

    juce::MemoryBlock flippedBytes()
    {
        // Changes 1 to 16 bytes of the intact block, each by flipping one bit or by replacing it
        // with a random byte, so the rest of the layout stays as saved.
        auto block = saved;
        auto* bytes = static_cast<juce::uint8*> (block.getData());

        for (int flips = 1 + random.nextInt (16); --flips >= 0;)
        {
            auto& byte = bytes[random.nextInt ((int) block.getSize())];
            byte = random.nextBool() ? (juce::uint8) (byte ^ (1 << random.nextInt (8))) : (juce::uint8) random.nextInt (256);
        }

        return block;
    }

    juce::MemoryBlock truncatedAnywhere()
    {
        auto block = saved;
        // Cut to any length from 0 up to one byte short of the whole, so any prefix can come up,
        // including the empty block.
        block.setSize ((size_t) random.nextInt ((int) saved.getSize()));
        return block;
    }

    juce::MemoryBlock damagedHeader()
    {
        auto block = saved;
        auto* words = static_cast<juce::uint32*> (block.getData());
        // Lengths at the edges of the signed and unsigned 32-bit ranges, plus one random length.
        const juce::uint32 lengths[] = { 0, 1, 8, 0x7fffffff, 0x80000000, 0xffffffff, (juce::uint32) random.nextInt() };

        // One time in four, a byte of the header word is changed (the xor value is never zero).
        // Otherwise the length word takes an extreme value or one from 20 below to 19 above the
        // saved size less 9, so lengths both short of the data and past it occur.
        if (random.nextInt (4) == 0)
            static_cast<juce::uint8*> (block.getData())[random.nextInt (4)] ^= (juce::uint8) (1 + random.nextInt (255));
        else
            words[1] = juce::ByteOrder::swapIfBigEndian (random.nextBool() ? pick (lengths)
                                                                           : (juce::uint32) ((int) saved.getSize() - 9 + random.nextInt ({ -20, 20 })));
        return block;
    }

    juce::MemoryBlock foreignFormat()
    {
        // The parameter document as a ValueTree, written out below in encodings other than the
        // binary XML a reader expects.
        const auto parameters = juce::ValueTree::fromXml (state.getStringAttribute ("ProcessorState"));

        switch (random.nextInt (7))
        {
            case 0:
            {
                juce::MemoryOutputStream out;
                // The ValueTree's own binary form, with no XML header at all.
                parameters.writeToStream (out);
                return out.getMemoryBlock();
            }
            case 1:
            {
                juce::MemoryOutputStream out;
                // A valid header word, but a length of 1000 in front of ValueTree bytes, so the
                // length and the content disagree.
                out.writeInt (0x21324356);
                out.writeInt (1000);
                parameters.writeToStream (out);
                return out.getMemoryBlock();
            }
            case 2:
            {
                juce::MemoryOutputStream out;
                // The whole saved block gzip-compressed; flush writes out the compressed data
                // before the block is taken.
                juce::GZIPCompressorOutputStream zipped (out);
                zipped.write (saved.getData(), saved.getSize());
                zipped.flush();
                return out.getMemoryBlock();
            }
            // The outer XML as plain text, with no binary header.
            case 3:  return juce::MemoryBlock (state.toString().toRawUTF8(), state.toString().getNumBytesAsUTF8());
            // A valid header around a JSON array instead of XML.
            case 4:  return binaryText (juce::JSON::toString (juce::var (juce::StringArray { "PluginState", "1.2.1" })));
            // Only the first 0 to 9 bytes: part of the header, or the header with one byte after
            // it.
            case 5:  return juce::MemoryBlock (saved.getData(), (size_t) random.nextInt (10));
            // A valid header around empty text.
            default: return binaryText ({});
        }
    }

    //==============================================================================
    juce::MemoryBlock renamedNames()
    {
        auto copy = copyOfState();
        // Names the outer element may be renamed to: near misses in case and spelling, and
        // unrelated names.
        const char* const names[] = { "pluginstate", "PluginStat", "ConfigState", "Parameters", "PARAM", "x" };

        switch (random.nextInt (5))
        {
            case 0: copy.setTagName (pick (names)); break;
            case 1:
            {
                const auto* attribute = pick (outerAttributes);
                const auto value = copy.getStringAttribute (attribute);
                copy.removeAttribute (attribute);
                // The attribute's value moves to its lowercase name, with a trailing underscore
                // half the time, so a lookup by the exact name finds nothing.
                copy.setAttribute (juce::String (attribute).toLowerCase() + (random.nextBool() ? "_" : ""), value);
                break;
            }
            // Renames the root of one nested document but keeps its content.
            case 2: editNested (copy, pick (nestedAttributes), [] (juce::XmlElement& nested) { nested.setTagName ("Renamed"); }); break;
            // Gives one parameter element a tag that differs in case or spelling.
            case 3: editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
                                {
                                    if (auto* parameter = someParameter (parameters))
                                        parameter->setTagName (random.nextBool() ? "param" : "PROPERTY");
                                });
                    break;
            default: editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
                                 {
                                     if (auto* parameter = someParameter (parameters))
                                     {
                                         // Moves id or value to its uppercase name, so the
                                         // parameter keeps its data but loses the attribute under
                                         // its expected name.
                                         const auto* name = random.nextBool() ? "id" : "value";
                                         const auto value = parameter->getStringAttribute (name);
                                         parameter->removeAttribute (name);
                                         parameter->setAttribute (juce::String (name).toUpperCase(), value);
                                     }
                                 });
                     break;
        }

        return binaryXml (copy);
    }

    juce::MemoryBlock otherVersion()
    {
        auto copy = copyOfState();
        // Version texts: empty, with a trailing space, a control character, a long repeat of "1."
        // or a number-like text.
        const juce::String versions[] = { "1.2.0", "", "1.2.1 ", "99.0", "\x01", juce::String::repeatedString ("1.", someSize()), someNumber() };
        copy.setAttribute ("Tessaline_KLV_Version", pick (versions));
        return binaryXml (copy);
    }

    juce::MemoryBlock damagedNestedText()
    {
        auto copy = copyOfState();
        const auto* attribute = pick (nestedAttributes);
        auto text = copy.getStringAttribute (attribute);

        switch (random.nextInt (4))
        {
            // Cuts the nested text at any point, which can leave elements or attributes unclosed.
            case 0: text = text.substring (0, random.nextInt (text.length())); break;
            case 1:
                for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                {
                    // Markup characters, an entity, comment and CDATA markers, or one random
                    // character, each put in place of a single character.
                    const juce::String marks[] = { "<", ">", "\"", "&", "/", "=", " ", "&#0;", "<!--", "]]>", someText (1) };
                    const auto at = random.nextInt (text.length());
                    text = text.replaceSection (at, 1, pick (marks));
                }
                break;
            // Inserts an unclosed PARAM tag with a random 4-character id at a random point.
            case 2: text = text.replaceSection (random.nextInt (text.length()), 0, "<PARAM id=\"" + someText (4) + "\""); break;
            // Replaces the whole nested text with random characters.
            default: text = someText (someSize()); break;
        }

        copy.setAttribute (attribute, text);
        return binaryXml (copy);
    }

    juce::MemoryBlock garbageValues()
    {
        auto copy = copyOfState();
        editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
        {
            // Makes 1 to 6 draws, which may hit the same parameter again, and gives each a
            // number-like value.
            for (int count = 1 + random.nextInt (6); --count >= 0;)
                if (auto* parameter = someParameter (parameters))
                    parameter->setAttribute ("value", someNumber());
        });

        return binaryXml (copy);
    }

    juce::MemoryBlock valuesOutOfRange()
    {
        auto copy = copyOfState();
        editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
        {
            for (auto* parameter : parameters.getChildIterator())
                parameter->setAttribute ("value", (random.nextDouble() * 2.0 - 1.0) * std::pow (10.0, random.nextInt ({ -3, 39 })));
        });

        return binaryXml (copy);
    }

    juce::MemoryBlock garbageSettings()
    {
        auto copy = copyOfState();
        editNested (copy, "ConfigState", [this] (juce::XmlElement& settings)
        {
            for (const auto* name : { "isAdvanced", "isDark" })
            {
                // Each editor setting is dropped one time in three; otherwise it is set to a
                // number-like text.
                if (random.nextInt (3) == 0)
                    settings.removeAttribute (name);
                else
                    settings.setAttribute (name, someNumber());
            }

            // Adds an attribute named a0 to a99 that holds random text.
            settings.setAttribute ("a" + juce::String (random.nextInt (100)), someText (someSize()));
        });

        return binaryXml (copy);
    }

    juce::MemoryBlock garbageIds()
    {
        auto copy = copyOfState();
        editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
        {
            for (int count = 1 + random.nextInt (4); --count >= 0;)
            {
                auto* parameter = someParameter (parameters);
                auto* other = someParameter (parameters);

                // Both picks come from the same tree, so when parameter is not null, other is not
                // null either.
                if (parameter == nullptr)
                    return;

                // Candidate ids: another parameter's id (which makes a duplicate), an empty id,
                // random text, a fixed name, a numeric id, or a long repeat.
                const juce::String ids[] = { other->getStringAttribute ("id"), "", someText (8), "masterGain", "123",
                                             juce::String::repeatedString ("Width", someSize()) };

                // One time in five, the id is removed instead.
                if (random.nextInt (5) == 0)
                    parameter->removeAttribute ("id");
                else
                    parameter->setAttribute ("id", pick (ids));
            }
        });

        return binaryXml (copy);
    }

    juce::MemoryBlock duplicateTrees()
    {
        auto copy = copyOfState();

        switch (random.nextInt (4))
        {
            case 0:
                editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
                {
                    // Adds up to 30 copies of random parameters, each with a new value, at random
                    // positions, so ids repeat with conflicting values; the child count check
                    // keeps someParameter from returning null.
                    for (int count = 1 + random.nextInt (30); --count >= 0 && parameters.getNumChildElements() > 0;)
                    {
                        auto* duplicate = new juce::XmlElement (*someParameter (parameters));
                        duplicate->setAttribute ("value", random.nextBool() ? someNumber() : juce::String (random.nextDouble()));
                        parameters.insertChildElement (duplicate, random.nextInt (parameters.getNumChildElements() + 1));
                    }
                });
                break;
            case 1:
            {
                const auto* attribute = pick (nestedAttributes);
                // Doubles the nested text, so it holds two root elements one after the other.
                copy.setAttribute (attribute, copy.getStringAttribute (attribute) + copy.getStringAttribute (attribute));
                break;
            }
            case 2:
                editNested (copy, "ProcessorState", [] (juce::XmlElement& parameters)
                {
                    // Appends a full copy of the parameter tree inside itself, one level deeper.
                    parameters.addChildElement (new juce::XmlElement (parameters));
                });
                break;
            default:
            {
                // The same attribute twice in the outer element: only text can say that.
                const auto text = copy.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
                // A second ProcessorState attribute whose value is the text of an empty element,
                // placed just before ConfigState.
                const auto second = " ProcessorState=\"" + juce::XmlElement ("x").toString() + "\"";
                return binaryText (text.replaceFirstOccurrenceOf (" ConfigState=", second + " ConfigState="));
            }
        }

        return binaryXml (copy);
    }

    juce::MemoryBlock foreignTrees()
    {
        auto copy = copyOfState();
        const auto settings = copy.getStringAttribute ("ConfigState");
        const auto parameters = copy.getStringAttribute ("ProcessorState");

        // Swaps the nested documents, puts the whole outer state where the parameters belong, or
        // adds made-up trees, so each reader meets a document of the wrong kind.
        switch (random.nextInt (5))
        {
            case 0: copy.setAttribute ("ProcessorState", settings); break;
            case 1: copy.setAttribute ("ConfigState", parameters); break;
            case 2: copy.setAttribute ("ProcessorState", state.toString()); break;
            case 3:
            {
                // A Parameters tree of 0 to 19 children with ids Other0 onward and number-like
                // values.
                juce::XmlElement tree ("Parameters");

                for (int count = random.nextInt (20); --count >= 0;)
                {
                    auto* child = tree.createNewChildElement (random.nextBool() ? "PARAM" : "Child");
                    child->setAttribute ("id", "Other" + juce::String (count));
                    child->setAttribute ("value", someNumber());
                }

                copy.setAttribute (pick (nestedAttributes), tree.toString());
                break;
            }
            default:
                // Appends 1 to 3 copies of the whole state as children of the outer element.
                for (int count = 1 + random.nextInt (3); --count >= 0;)
                    copy.addChildElement (new juce::XmlElement (state));
                break;
        }

        return binaryXml (copy);
    }

    juce::MemoryBlock deepNesting()
    {
        auto copy = copyOfState();
        // The nesting depth comes from someSize, with each level a PARAM inside the previous one;
        // depth 3 gives three openings and then three closings.
        const auto depth = someSize();
        const auto nesting = juce::String::repeatedString ("<PARAM id=\"Width\" value=\"1\">", depth)
                           + juce::String::repeatedString ("</PARAM>", depth);

        switch (random.nextInt (3))
        {
            case 0:
            {
                auto text = copy.getStringAttribute ("ProcessorState");
                // Puts the nesting just before the tree's closing tag; if that tag is absent, the
                // text stays as it was.
                copy.setAttribute ("ProcessorState", text.replaceFirstOccurrenceOf ("</Parameters>", nesting + "</Parameters>"));
                break;
            }
            case 1:  copy.setAttribute ("ConfigState", "<ConfigState isDark=\"1\">" + nesting + "</ConfigState>"); break;
            default:
            {
                // Nesting in the outer element itself.
                const auto text = copy.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
                // Replaces each self-closing end with an opening end, the nesting and a
                // PluginState closing tag.
                return binaryText (text.replace ("/>", ">" + nesting + "</PluginState>"));
            }
        }

        return binaryXml (copy);
    }

    juce::MemoryBlock hugeAttributes()
    {
        auto copy = copyOfState();

        switch (random.nextInt (4))
        {
            case 0:
                editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
                {
                    if (auto* parameter = someParameter (parameters))
                        parameter->setAttribute ("value", "0." + juce::String::repeatedString ("3", someSize()));
                });
                break;
            case 1:
                editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
                {
                    // Adds up to largest/10 new PARAM children with ids P0 onward and random
                    // values.
                    for (int count = someSize() / 10; --count >= 0;)
                    {
                        auto* child = parameters.createNewChildElement ("PARAM");
                        child->setAttribute ("id", "P" + juce::String (count));
                        child->setAttribute ("value", random.nextDouble());
                    }
                });
                break;
            // A long attribute of characters that must be escaped, four of them for each repeat.
            case 2:  copy.setAttribute ("Extra", juce::String::repeatedString ("&<>\"", someSize() / 4)); break;
            default:
                editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
                {
                    auto* parameter = someParameter (parameters);

                    // Gives one parameter up to largest/20 extra numbered attributes.
                    for (int count = someSize() / 20; --count >= 0 && parameter != nullptr;)
                        parameter->setAttribute ("a" + juce::String (count), count);
                });
                break;
        }

        return binaryXml (copy);
    }

    juce::MemoryBlock wrongTypes()
    {
        auto copy = copyOfState();
        editNested (copy, "ProcessorState", [this] (juce::XmlElement& parameters)
        {
            auto* parameter = someParameter (parameters);

            if (parameter == nullptr)
                return;

            switch (random.nextInt (4))
            {
                case 0:
                    // The framework reads attributes named "base64:..." as binary values.
                    parameter->removeAttribute ("value");
                    // Eight bytes of a random text's UTF-8, a cut that can split a multibyte
                    // character.
                    parameter->setAttribute ("base64:value", juce::MemoryBlock (someText (8).toRawUTF8(), 8).toBase64Encoding());
                    break;
                case 1:
                    // Keeps the plain value and adds a binary one beside it, so the element has
                    // two competing values.
                    parameter->setAttribute ("base64:value", juce::MemoryBlock (someText (8).toRawUTF8(), 8).toBase64Encoding());
                    break;
                case 2:
                    parameter->removeAttribute ("value");
                    // Moves the value from the attribute into the element's text.
                    parameter->addTextElement ("0.5");
                    break;
                default:
                    // Drops the value altogether.
                    parameter->removeAttribute ("value");
                    break;
            }
        });

        return binaryXml (copy);
    }

    juce::MemoryBlock mixed()
    {
        // Each maker damages the saved state; the mix damages what the last one made, where it still parses.
        const Make xmlMakers[] = { &Maker::renamedNames, &Maker::otherVersion, &Maker::garbageValues, &Maker::garbageSettings,
                                   &Maker::garbageIds, &Maker::duplicateTrees, &Maker::foreignTrees, &Maker::wrongTypes };
        // The first round applies a randomly chosen XML kind to the saved state.
        auto block = (this->*pick (xmlMakers))();

        for (int count = 1 + random.nextInt (3); --count >= 0;)
        {
            // Each later round works on what the last one made; once that no longer parses as
            // binary XML, mixing stops, because the XML kinds need a parsed state.
            const auto previous = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

            if (previous == nullptr)
                break;

            // A fresh Maker that shares the same random source, so the whole chain can be repeated
            // from the case's seed.
            Maker next { random, block, *previous, largest };
            block = (next.*pick (xmlMakers))();
        }

        return block;
    }

    struct Kind
    {
        const char* name;
        Make make;
    };

    static const std::vector<Kind>& kinds()
    {
        // The order of this list decides which kind case n builds, through n modulo its size;
        // reordering or adding kinds changes what each case number means.
        static const std::vector<Kind> all {
            { "random bytes", &Maker::randomBytes },         { "flipped bytes", &Maker::flippedBytes },
            { "truncated", &Maker::truncatedAnywhere },       { "damaged header", &Maker::damagedHeader },
            { "foreign format", &Maker::foreignFormat },      { "renamed tags", &Maker::renamedNames },
            { "other version", &Maker::otherVersion },        { "damaged nested text", &Maker::damagedNestedText },
            { "garbage values", &Maker::garbageValues },      { "values out of range", &Maker::valuesOutOfRange },
            { "garbage settings", &Maker::garbageSettings },  { "garbage ids", &Maker::garbageIds },
            { "duplicate trees", &Maker::duplicateTrees },    { "foreign trees", &Maker::foreignTrees },
            { "deep nesting", &Maker::deepNesting },          { "huge attributes", &Maker::hugeAttributes },
            { "wrong types", &Maker::wrongTypes },            { "mixed", &Maker::mixed },
        };

        return all;
    }
};

//==============================================================================
StateMutator::StateMutator (const juce::MemoryBlock& savedBlock, juce::int64 seedToUse, int largestToUse)
    : saved (savedBlock),
      state (juce::AudioProcessor::getXmlFromBinary (savedBlock.getData(), (int) savedBlock.getSize())),
      seed (seedToUse),
      largest (largestToUse)
{
    // make dereferences this parsed state, so the saved block must be valid binary XML.
    jassert (state != nullptr);
}

StateMutator::Case StateMutator::make (int n) const
{
    // Each case gets its own generator from the seed and n; seed 2 and n 5 give 2000011, so any
    // case can be rebuilt without the ones before it.
    juce::Random random (seed * 1000003 + n);
    Maker maker { random, saved, *state, largest };
    // With 18 kinds, cases 0, 18, 36 and so on all build random bytes, each with different draws.
    const auto& kind = Maker::kinds()[(size_t) (n % numKinds())];
    return { kind.name, (maker.*kind.make)() };
}

juce::MemoryBlock StateMutator::truncated (size_t size) const
{
    // Clamped to the saved size, so asking for more returns the whole block.
    return { saved.getData(), juce::jmin (size, saved.getSize()) };
}

int StateMutator::numKinds()
{
    return (int) Maker::kinds().size();
}

} // namespace klvtest

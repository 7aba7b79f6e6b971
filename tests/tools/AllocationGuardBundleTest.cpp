// Loads the built deliverables as a host does, with a counting allocator of the host's
// own, and shows that the plug-in's allocations reach the plug-in's own allocation
// functions, never the host's, and that each deliverable offers a host nothing but its
// entry points.

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/host/BareVst3Host.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
    using namespace klvtest;

    const juce::File unityLibrary { KLV_UNITY_LIBRARY };

    // The library sits in <bundle>/Contents/<architecture>-linux/.
    juce::File bundleOf (const juce::File& library)
    {
        return library.getParentDirectory().getParentDirectory().getParentDirectory();
    }

    struct ModuleSymbols
    {
        std::set<std::string> dynamic;   // every entry of the dynamic symbol table
        std::set<std::string> exported;  // the definitions among them
        std::set<std::string> defined;   // definitions in the full symbol table
    };

    ModuleSymbols readSymbols (const juce::File& library)
    {
        juce::MemoryBlock data;
        ModuleSymbols symbols;

        if (! library.loadFileAsData (data) || data.getSize() < sizeof (Elf64_Ehdr))
            return symbols;

        const auto* bytes = static_cast<const char*> (data.getData());
        const auto& header = *reinterpret_cast<const Elf64_Ehdr*> (bytes);

        if (memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
             || header.e_shoff + header.e_shnum * sizeof (Elf64_Shdr) > data.getSize())
            return symbols;

        const auto* sections = reinterpret_cast<const Elf64_Shdr*> (bytes + header.e_shoff);

        for (int i = 0; i < header.e_shnum; ++i)
        {
            const auto& table = sections[i];

            if (table.sh_type != SHT_DYNSYM && table.sh_type != SHT_SYMTAB)
                continue;

            const auto* names = bytes + sections[table.sh_link].sh_offset;
            const auto* entries = reinterpret_cast<const Elf64_Sym*> (bytes + table.sh_offset);

            for (size_t e = 0; e < table.sh_size / sizeof (Elf64_Sym); ++e)
            {
                const std::string name (names + entries[e].st_name);

                const auto isDefinition = entries[e].st_shndx != SHN_UNDEF;

                if (table.sh_type == SHT_DYNSYM)
                {
                    symbols.dynamic.insert (name);

                    if (isDefinition)
                        symbols.exported.insert (name);
                }
                else if (isDefinition)
                {
                    symbols.defined.insert (name);
                }
            }
        }

        return symbols;
    }

    // Every form of the global allocation and release functions (LP64 names).
    const char* const allocationFunctions[] = {
        "_Znwm", "_Znam", "_ZnwmRKSt9nothrow_t", "_ZnamRKSt9nothrow_t",
        "_ZnwmSt11align_val_t", "_ZnamSt11align_val_t",
        "_ZnwmSt11align_val_tRKSt9nothrow_t", "_ZnamSt11align_val_tRKSt9nothrow_t",
        "_ZdlPv", "_ZdaPv", "_ZdlPvm", "_ZdaPvm", "_ZdlPvRKSt9nothrow_t", "_ZdaPvRKSt9nothrow_t",
        "_ZdlPvSt11align_val_t", "_ZdaPvSt11align_val_t", "_ZdlPvmSt11align_val_t", "_ZdaPvmSt11align_val_t",
        "_ZdlPvSt11align_val_tRKSt9nothrow_t", "_ZdaPvSt11align_val_tRKSt9nothrow_t",
    };
}

TEST (AllocationGuardInAHost, thePlugInsAllocationsNeverReachTheHostsAllocator)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    juce::OwnedArray<juce::PluginDescription> types;
    formats.getFormat (0)->findAllTypesForFile (types, bundleOf (vst3Library).getFullPathName());
    ASSERT_EQ (types.size(), 1);

    juce::String error;
    auto instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    juce::AudioBuffer<float> buffer (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), 512);
    buffer.clear();
    juce::MidiBuffer midi;

    const auto work = [&]
    {
        juce::MemoryBlock state;
        instance->prepareToPlay (48000.0, 512);
        instance->getStateInformation (state);

        for (int i = 0; i < 4; ++i)
            instance->processBlock (buffer, midi);

        instance->releaseResources();
    };

    // The host's allocation operators are the ones in use: the host's own calls reach them.
    const auto hostFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    ASSERT_TRUE (tessaline::host::ModuleHeapCalls::watchModuleIn (hostFolder.getFullPathName().toStdString()));
    EXPECT_GT (tessaline::host::ModuleHeapCalls::countDuring (work).throughOperators, 0) << "the host's own allocations went uncounted";

    const auto plugIn = plugInHeapCallsDuring (work);
    EXPECT_GT (plugIn.allocations, 0) << "the plug-in allocated nothing to watch";
    EXPECT_EQ (plugIn.throughOperators, 0) << "the plug-in used the host's allocation operators";
}

TEST (AllocationGuardInAHost, eachDeliverableDefinesTheAllocationFunctionsWithoutExportingThem)
{
    for (const auto& library : { vst3Library, unityLibrary })
    {
        SCOPED_TRACE (library.getFileName());
        const auto symbols = readSymbols (library);
        ASSERT_FALSE (symbols.dynamic.empty());

        for (const auto* name : allocationFunctions)
        {
            EXPECT_EQ (symbols.defined.count (name), 1u) << name << " is not defined";
            EXPECT_EQ (symbols.dynamic.count (name), 0u) << name << " is in the dynamic symbol table";
        }
    }
}

TEST (AllocationGuardInAHost, eachDeliverableExportsItsEntryPointsAndNothingElse)
{
    // Anything more would bind to, or stand in for, the same names of another plug-in (or
    // another build of this one) in the same host.
    const struct { juce::File library; std::set<std::string> entryPoints; } cases[] = {
        { vst3Library, { "GetPluginFactory", "ModuleEntry", "ModuleExit" } },
        { unityLibrary, { "UnityGetAudioEffectDefinitions", "getRenderCallback", "unityInitialiseTexture", "unityKeyEvent",
                          "unityMouseDown", "unityMouseDrag", "unityMouseUp", "unitySetScreenBounds" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readSymbols (c.library).exported, c.entryPoints) << c.library.getFileName();
}

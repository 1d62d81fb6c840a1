/*
 * Turns the command-line words into a RenderOptions. Every option except help takes the next
 * argument as its value. Numeric values must pass readNumber's character check and its inclusive
 * bounds. The first problem found stops parsing with a message. Paths are resolved against the
 * working directory, and the plug-in path defaults to the installed bundle.
 */
#include "RenderOptions.h"

namespace
{
    // Returns the installed bundle if it exists. Otherwise, when a built module path is compiled
    // in, it falls back to that build's bundle.
    juce::File defaultPlugin()
    {
        const auto installed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                   .getChildFile (".vst3/Kestrane.vst3");
       #ifdef KESTRANE_BUILT_MODULE
        // The module file lies in <bundle>/Contents/<architecture>/.
        if (! installed.exists())
            return juce::File (KESTRANE_BUILT_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();
       #endif
        return installed;
    }

    // "~/" is expanded to the home directory. Relative text resolves against the working
    // directory, and an absolute path is kept as it is.
    juce::File fileFromArgument (const juce::String& text)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (text.startsWith ("~/")
            ? juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + text.substring (1)
            : text);
    }

    bool readNumber (const juce::String& text, double low, double high, double& result)
    {
        const auto trimmed = text.trim();

        // The character check rejects text such as "120bpm", which getDoubleValue would otherwise
        // read in part as 120.
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.+-eE"))
            return false;

        result = trimmed.getDoubleValue();
        return std::isfinite (result) && result >= low && result <= high;
    }
}

juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& options)
{
    // The default is set before the loop, so a --plugin argument can override it.
    options.plugin = defaultPlugin();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];

        // Help takes no value and parsing continues, so a bad later argument is still reported.
        if (name == "-h" || name == "--help")
        {
            options.helpRequested = true;
            continue;
        }

        if (! name.startsWith ("--"))
            return juce::Result::fail ("unexpected argument '" + name + "'");

        // The value is checked before the option name is. As a result, a trailing "--foo" reports
        // a missing value rather than an unknown option.
        if (i + 1 >= arguments.size())
            return juce::Result::fail (name + " needs a value");

        const auto value = arguments[++i];
        const auto badValue = [&] (const juce::String& expected)
        {
            return juce::Result::fail ("bad value '" + value + "' for " + name + ": expected " + expected);
        };

        double number = 0.0;

        if (name == "--plugin")
            options.plugin = fileFromArgument (value);
        else if (name == "--input")
            options.input = fileFromArgument (value);
        else if (name == "--output")
            options.output = fileFromArgument (value);
        else if (name == "--bpm")
        {
            if (! readNumber (value, 1.0, 999.0, options.bpm))
                return badValue ("a tempo from 1 to 999");
        }
        else if (name == "--rate")
        {
            if (! readNumber (value, 8000.0, 384000.0, options.sampleRate))
                return badValue ("a sample rate from 8000 to 384000");

            // This flag lets render mention it when an input file's own rate replaces the one
            // given here.
            options.sampleRateGiven = true;
        }
        else if (name == "--seconds")
        {
            if (! readNumber (value, 0.001, 3600.0, number))
                return badValue ("a duration from 0.001 to 3600 seconds");

            options.seconds = number;
        }
        else if (name == "--block")
        {
            // A block size must be a whole number: 512 passes, while 512.5 fails the floor check.
            if (! readNumber (value, 1.0, 65536.0, number) || number != std::floor (number))
                return badValue ("a whole number of samples from 1 to 65536");

            options.blockSize = (int) number;
        }
        else if (name == "--set")
        {
            // The split is at the first "=". For example, "mix=a=b" gives the ID "mix" and the
            // text "a=b". An empty text such as "mix=" is accepted, but "=60" fails because its ID
            // is empty.
            const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();

            if (! value.contains ("=") || id.isEmpty())
                return badValue ("id=value");

            // Pairs are kept in order, and duplicates are allowed, since --set is repeatable.
            options.parameterTexts.emplace_back (id, value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else
        {
            return juce::Result::fail ("unknown option '" + name + "'");
        }
    }

    return juce::Result::ok();
}

juce::String RenderOptions::usage()
{
    return "Usage: KestraneRender [options]\n"
           "Runs the Kestrane VST3 plug-in over a test signal or a WAV file with the\n"
           "transport playing, and writes the processed audio as a WAV file.\n"
           "\n"
           "  --plugin PATH    the Kestrane.vst3 bundle (default ~/.vst3/Kestrane.vst3)\n"
           "  --input FILE     a WAV file to process (default: a generated test signal)\n"
           "  --output FILE    the WAV file to write (default kestrane-render.wav)\n"
           "  --bpm N          host tempo (default 120)\n"
           "  --rate N         sample rate of the test signal (default 48000; an input file keeps its own)\n"
           "  --seconds N      length to render (default 8 s of test signal, or the whole input file)\n"
           "  --block N        samples per processing block (default 512)\n"
           "  --set ID=TEXT    set a parameter by its ID from a text, e.g. --set filterMix=60 (repeatable)\n"
           "  --help           show this text\n";
}

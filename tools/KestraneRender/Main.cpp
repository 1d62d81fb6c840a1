/*
 * A command-line host that renders audio through the plug-in. main parses the arguments, then
 * starts JUCE and calls render. render gets the input from a WAV file or a generated test signal,
 * loads the plug-in and applies any --set values. It then attaches a playing transport, processes
 * the audio in blocks and writes the result. The exit code is 2 for bad arguments, 1 for a failure
 * while rendering and 0 otherwise.
 */
#include "HostedPlugin.h"
#include "RenderOptions.h"
#include "TestSignal.h"
#include "TransportPlayHead.h"
#include "WavFiles.h"

#include <cstdio>

namespace
{
    int fail (const juce::String& message)
    {
        std::fprintf (stderr, "KestraneRender: error: %s\n", message.toRawUTF8());
        return 1;
    }

    void showProgress (int done, int total, double sampleRate)
    {
        std::printf ("\rRendering %3d%%  %6.1f of %.1f s", (int) (100.0 * done / total),
                     done / sampleRate, total / sampleRate);
        std::fflush (stdout);
    }

    int render (const RenderOptions& options)
    {
        juce::String error;
        juce::AudioBuffer<float> audio;
        auto sampleRate = options.sampleRate;

        // A default-constructed File means no --input was given.
        if (options.input != juce::File())
        {
            if (! WavFiles::read (options.input, audio, sampleRate, error))
                return fail (error);

            // A WAV file's own rate replaces --rate. The note is printed only when the user gave a
            // different rate.
            if (options.sampleRateGiven && sampleRate != options.sampleRate)
                std::printf ("Using the input file's sample rate, %g Hz\n", sampleRate);

            // The setSize call trims the audio to --seconds and keeps the existing samples. The
            // length is clamped from 1 to the file's length, so it never grows. For example, 2 s
            // at 44100 Hz asks for 88200 samples, but a 1 s file stays at 44100.
            if (options.seconds)
                audio.setSize (2, juce::jlimit (1, audio.getNumSamples(), juce::roundToInt (*options.seconds * sampleRate)), true);
        }
        else
        {
            audio = makeTestSignal (sampleRate, options.bpm, options.seconds.value_or (8.0));
        }

        auto plugin = HostedPlugin::load (options.plugin, sampleRate, options.blockSize, error);

        if (plugin == nullptr)
            return fail (error);

        std::printf ("Loaded %s %s by %s from %s\n", plugin->getName().toRawUTF8(),
                     plugin->getPluginDescription().version.toRawUTF8(),
                     plugin->getPluginDescription().manufacturerName.toRawUTF8(),
                     options.plugin.getFullPathName().toRawUTF8());

        // Values are applied in command-line order before prepareToPlay, so a repeated ID ends at
        // its last value.
        for (const auto& [id, text] : options.parameterTexts)
        {
            auto* parameter = HostedPlugin::findParameter (*plugin, id);

            if (parameter == nullptr)
                return fail ("the plug-in has no parameter with ID '" + id + "'");

            // The plug-in parses the text itself into a normalised value. The echoed text shows
            // what it actually accepted.
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
            std::printf ("%s = %s\n", parameter->getName (64).toRawUTF8(), parameter->getCurrentValueAsText().toRawUTF8());
        }

        TransportPlayHead playHead (options.bpm, sampleRate, true);
        plugin->setPlayHead (&playHead);
        plugin->prepareToPlay (sampleRate, options.blockSize);

        // The block has at least two channels, so the stereo copies in and out always have
        // somewhere to go. Any extra channels are zeroed by clear on every block.
        const auto numChannels = juce::jmax (2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> block (numChannels, options.blockSize);
        juce::MidiBuffer midi;
        const auto total = audio.getNumSamples();

        for (int start = 0; start < total; start += options.blockSize)
        {
            const auto length = juce::jmin (options.blockSize, total - start);
            // The last block is shorter than the rest. For example, 1000 samples in blocks of 512
            // gives blocks of 512 and 488.
            block.setSize (numChannels, length, false, false, true);
            block.clear();

            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, audio, c, start, length);

            plugin->processBlock (block, midi);
            // The MIDI buffer is cleared so that anything the plug-in leaves in it does not carry
            // into the next block.
            midi.clear();

            // The processed block is written back over the input in place, so audio ends up
            // holding the rendered result.
            for (int c = 0; c < 2; ++c)
                audio.copyFrom (c, start, block, c, 0, length);

            // The play head moves only after processing, so each block sees the position of its
            // own first sample.
            playHead.advance (length);

            // Progress is printed every 16th block. With 512-sample blocks, that is every 8192
            // samples.
            if ((start / options.blockSize) % 16 == 0)
                showProgress (start, total, sampleRate);
        }

        showProgress (total, total, sampleRate);
        std::printf ("\n");

        // The play head lives on this stack frame. It is detached only after resources are
        // released.
        plugin->releaseResources();
        plugin->setPlayHead (nullptr);

        if (! WavFiles::write (options.output, audio, sampleRate, error))
            return fail (error);

        std::printf ("Wrote %s (%.2f s, %g Hz, stereo, %g BPM)\n", options.output.getFullPathName().toRawUTF8(),
                     total / sampleRate, sampleRate, options.bpm);
        return 0;
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    RenderOptions options;
    const auto parsed = RenderOptions::parse (arguments, options);

    if (parsed.failed())
    {
        std::fprintf (stderr, "KestraneRender: error: %s\n\n%s", parsed.getErrorMessage().toRawUTF8(),
                      RenderOptions::usage().toRawUTF8());
        return 2;
    }

    if (options.helpRequested)
    {
        std::printf ("%s", RenderOptions::usage().toRawUTF8());
        return 0;
    }

    // VST3 hosting needs a message thread: this one.
    juce::ScopedJuceInitialiser_GUI juce;
    // The initialiser above must stay alive for the whole render, because the plug-in is created
    // and run inside it.
    return render (options);
}

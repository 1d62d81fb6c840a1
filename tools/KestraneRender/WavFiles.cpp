/*
 * Reads and writes WAV files for the render. read always returns a two-channel buffer: a mono file
 * is copied to both channels, and only the first two channels of a wider file are used. write
 * produces a WAV with as many channels as the buffer, at 32 bits. Each function returns false and
 * fills error when a step fails.
 */
#include "WavFiles.h"

namespace WavFiles
{
    bool read (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
    {
        if (! file.existsAsFile())
        {
            error = "no input file " + file.getFullPathName();
            return false;
        }

        juce::WavAudioFormat wav;
        // The reader takes over the input stream that is passed to it.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0)
        {
            error = file.getFullPathName() + " is not a WAV file that can be read";
            return false;
        }

        // AudioBuffer sizes are ints, so longer files are refused.
        if (reader->lengthInSamples < 1 || reader->lengthInSamples > std::numeric_limits<int>::max())
        {
            error = file.getFullPathName() + " holds no audio or is too long";
            return false;
        }

        const auto length = (int) reader->lengthInSamples;
        audio.setSize (2, length);
        audio.clear();

        // The right-hand source channel is used only when the file has one. A mono file fills
        // channel 0, and the copy below duplicates it.
        if (! reader->read (&audio, 0, length, 0, true, reader->numChannels > 1))
        {
            error = "cannot read the audio of " + file.getFullPathName();
            return false;
        }

        if (reader->numChannels == 1)
            audio.copyFrom (1, 0, audio, 0, 0, length);

        sampleRate = reader->sampleRate;
        return true;
    }

    bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
    {
        // Deleting the file first makes the WAV start a fresh file rather than being added to an
        // existing one.
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                              (unsigned int) audio.getNumChannels(),
                                                                              32, {}, 0));

        if (writer == nullptr)
        {
            error = "cannot write WAV at " + juce::String (sampleRate) + " Hz to " + file.getFullPathName();
            return false;
        }

        // Ownership passes only after the writer exists. If the writer could not be created, the
        // unique_ptr still closes the stream.
        stream.release();   // now owned by the writer

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            error = "cannot write the audio to " + file.getFullPathName();
            return false;
        }

        return true;
    }
}

/*
 * Renders the skin and the two toggle images and saves each as a PNG in the folder named by the
 * single argument. A relative folder name is resolved against the working directory. The three
 * writes are chained with &&, so the first failure skips the rest. Exit code 2 means a wrong
 * argument count and 1 means the folder or a file failed.
 */
#include <juce_graphics/juce_graphics.h>

#include "SkinArtwork.h"
#include "ToggleArtwork.h"

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // JUCE's FileOutputStream appends to an existing file, so the old image is removed first
        // to replace rather than extend it.
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (! stream.openedOk())
            return false;

        juce::PNGImageFormat png;
        return png.writeImageToStream (image, stream);
    }
}

// Writes the editor's three images into the folder given as the only argument
// (normally the repository's resources folder).
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: KestraneArtworkGenerator <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;   // fonts need JUCE's shared objects
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // An already existing folder also counts as success here.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // With &&, a failed skin write leaves both toggle files unwritten.
    const bool ok = writePng (drawSkinArtwork(), folder.getChildFile ("Kestrane Skin.png"))
                 && writePng (drawToggleArtwork (true), folder.getChildFile ("Toggle Button On.png"))
                 && writePng (drawToggleArtwork (false), folder.getChildFile ("Toggle Button Off.png"));

    if (! ok)
    {
        std::cerr << "cannot write the images into " << folder.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote the skin and toggle images into " << folder.getFullPathName() << "\n";
    return 0;
}

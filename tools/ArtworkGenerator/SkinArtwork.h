#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws the 1600 x 1200 editor skin (opaque RGB): background, title block, the
    knob bodies under the editor's sliders, their labels and the three frames. Drawn
    in editor coordinates (800 x 600) at twice the size. */
juce::Image drawSkinArtwork();

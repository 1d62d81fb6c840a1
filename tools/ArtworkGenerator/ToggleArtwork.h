#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws the sync toggle: a 1080 x 512 pill with fully rounded ends, grey with the
    white disc at the left when off, green with the disc at the right when on. */
juce::Image drawToggleArtwork (bool isOn);

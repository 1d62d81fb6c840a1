#include "ToggleArtwork.h"

namespace
{
    constexpr int width = 1080, height = 512;

    // The pill: x 8 to 1072 over the full height, so its ends are half circles of
    // radius 256 around these two centres.
    constexpr float radius = 256.0f, leftCentre = 8.0f + radius, rightCentre = 1072.0f - radius;

    // Width of the soft edge, in pixels.
    constexpr float softness = 3.0f;

    const juce::Colour offColour (128, 128, 128);
    const juce::Colour onColour (0, 213, 79);

    /** Fills the pill with one flat colour whose alpha fades out across the outline. */
    void fillPill (juce::Image& image, juce::Colour colour)
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const juce::Point<float> centre ((float) x + 0.5f, (float) y + 0.5f);
                const juce::Point<float> nearestOnAxis (juce::jlimit (leftCentre, rightCentre, centre.x), radius);
                const auto outside = centre.getDistanceFrom (nearestOnAxis) - radius;
                const auto alpha = juce::jlimit (0.0f, 1.0f, 0.5f - outside / softness);
                pixels.setPixelColour (x, y, colour.withAlpha (alpha));
            }
        }
    }
}

juce::Image drawToggleArtwork (bool isOn)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    fillPill (image, isOn ? onColour : offColour);

    juce::Graphics g (image);
    const auto disc = isOn ? juce::Rectangle<float> (598.0f, 40.0f, 430.0f, 430.0f)
                           : juce::Rectangle<float> (52.0f, 40.0f, 430.0f, 430.0f);

    // A faint shadow under the disc, then the disc with a thin light-grey rim.
    g.setColour (juce::Colours::black.withAlpha (0.16f));
    g.fillEllipse (disc.translated (0.0f, 10.0f).expanded (4.0f));
    g.setColour (juce::Colours::white);
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xFFE2E2E2));
    g.drawEllipse (disc.reduced (3.0f), 6.0f);

    return image;
}

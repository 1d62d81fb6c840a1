#include "SkinArtwork.h"

#include <optional>

namespace
{
    using juce::Colour;
    using juce::Point;
    using juce::Rectangle;

    constexpr float pi = juce::MathConstants<float>::pi;

    // The rotary range of JUCE's sliders, which the editor leaves at its default.
    constexpr float startAngle = pi * 1.2f, endAngle = pi * 2.8f;

    const juce::String typefaceName ("DejaVu Sans");

    // JUCE sizes a font by ascent plus descent; the labels here are laid out by
    // the height of their capitals, about 0.63 of that for this typeface.
    juce::Font fontForCapHeight (float capHeight, bool bold, float tracking)
    {
        juce::Font font (typefaceName, capHeight / 0.63f, bold ? juce::Font::bold : juce::Font::plain);
        font.setExtraKerningFactor (tracking);
        return font;
    }

    /** Draws a line of capitals whose cap height spans capTop to capTop + capHeight,
        centred on centreX, or starting at leftX when one is given. */
    void drawCaps (juce::Graphics& g, const juce::String& text, float centreX, float capTop, float capHeight,
                   bool bold, float tracking, Colour colour, std::optional<float> leftX = {})
    {
        const auto font = fontForCapHeight (capHeight, bold, tracking);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, capTop + capHeight);

        // The extra kerning also follows the last letter; leave it out when centring.
        const auto width = glyphs.getBoundingBox (0, -1, true).getWidth() - font.getHeight() * tracking;
        glyphs.moveRangeOfGlyphs (0, -1, leftX.value_or (centreX - width * 0.5f), 0.0f);

        g.setColour (colour);
        glyphs.draw (g);
    }

    //==============================================================================
    void drawBackground (juce::Graphics& g)
    {
        juce::ColourGradient base (Colour (0xFF040405), 0.0f, 0.0f, Colour (0xFF4A0710), 0.0f, 600.0f, false);
        base.addColour (0.30, Colour (0xFF08060A));
        base.addColour (0.55, Colour (0xFF1E050A));
        base.addColour (0.80, Colour (0xFF3A0610));
        g.setGradientFill (base);
        g.fillRect (0, 0, 800, 600);

        // A warm glow behind the two large knobs and a dark vignette at the edges.
        for (auto x : { 222.5f, 576.5f })
        {
            juce::ColourGradient glow (Colour (0x40B0101C), x, 240.0f, Colour (0x00B0101C), x + 230.0f, 240.0f, true);
            g.setGradientFill (glow);
            g.fillEllipse (x - 230.0f, 10.0f, 460.0f, 460.0f);
        }

        juce::ColourGradient vignette (Colour (0x00000000), 400.0f, 330.0f, Colour (0x90000000), 0.0f, 0.0f, true);
        vignette.addColour (0.6, Colour (0x00000000));
        g.setGradientFill (vignette);
        g.fillRect (0, 0, 800, 600);

        // Fine scan lines.
        g.setColour (Colour (0x0E000000));

        for (float y = 0.0f; y < 600.0f; y += 2.0f)
            g.fillRect (0.0f, y, 800.0f, 0.5f);
    }

    //==============================================================================
    // Colourful horizontal streaks growing from one upper corner towards the title.
    void drawGlitchStreaks (juce::Graphics& g, bool leftCorner, juce::int64 seed)
    {
        const Colour palette[] = { Colour (0xFF00E5FF), Colour (0xFFFF2BD6), Colour (0xFF3D5AFE),
                                   Colour (0xFFFFD600), Colour (0xFFFF1744), Colour (0xFFFFFFFF),
                                   Colour (0xFF00E676) };
        juce::Random random (seed);

        for (int i = 0; i < 26; ++i)
        {
            const auto y = 10.0f + random.nextFloat() * 96.0f;
            const float heights[] = { 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 9.0f };
            const auto h = heights[random.nextInt (7)];
            // Kept clear of the title in the middle.
            const auto length = 30.0f + std::pow (random.nextFloat(), 1.6f) * 170.0f;
            const auto inset = random.nextFloat() < 0.6f ? 0.0f : random.nextFloat() * 30.0f;
            const auto colour = palette[random.nextInt ((int) std::size (palette))];
            const auto alpha = 0.35f + random.nextFloat() * 0.55f;

            const auto x0 = leftCorner ? inset : 800.0f - inset - length;
            const auto outer = leftCorner ? x0 : x0 + length;
            const auto inner = leftCorner ? x0 + length : x0;

            juce::ColourGradient fade (colour.withAlpha (alpha), outer, 0.0f, colour.withAlpha (0.0f), inner, 0.0f, false);
            fade.addColour (0.55, colour.withAlpha (alpha * 0.8f));
            g.setGradientFill (fade);
            g.fillRect (x0, y, length, h);

            // Now and then a shifted copy in another colour, like a split colour channel.
            if (random.nextFloat() < 0.35f)
            {
                const auto other = palette[random.nextInt ((int) std::size (palette))];
                const auto shift = (leftCorner ? 1.0f : -1.0f) * (4.0f + random.nextFloat() * 12.0f);
                juce::ColourGradient ghost (other.withAlpha (alpha * 0.5f), outer + shift, 0.0f,
                                            other.withAlpha (0.0f), inner + shift, 0.0f, false);
                g.setGradientFill (ghost);
                g.fillRect (x0 + shift, y + h + 1.0f, length * 0.7f, juce::jmax (1.0f, h * 0.5f));
            }
        }
    }

    void drawTitleBlock (juce::Graphics& g)
    {
        drawCaps (g, "ORVALE", 400.0f, 16.0f, 9.0f, true, 0.55f, Colour (0xFFB8B8BE));
        drawCaps (g, "KESTRANE", 400.0f, 34.0f, 38.0f, true, 0.14f, juce::Colours::white);
        drawCaps (g, "TEMPO-SYNCED SLICE REPEATER", 400.0f, 88.0f, 9.0f, false, 0.32f, Colour (0xFFFF5A64));

        // Hairlines either side of the subtitle.
        for (auto [from, to] : { std::pair<float, float> { 184.0f, 228.0f }, { 574.0f, 618.0f } })
        {
            juce::ColourGradient line (Colour (0x00FF5A64), from < 400.0f ? from : to, 0.0f,
                                       Colour (0xC0FF5A64), from < 400.0f ? to : from, 0.0f, false);
            g.setGradientFill (line);
            g.fillRect (from, 92.0f, to - from, 1.0f);
        }
    }

    //==============================================================================
    struct KnobColours
    {
        Colour light, mid, dark;
    };

    Point<float> pointOnCircle (Point<float> centre, float radius, float angle)
    {
        return centre + Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
    }

    /** A knob body of the given outer radius: shadow, dark bezel, coloured cap. The
        cap carries no pointer: the slider over it draws its own thumb dot. */
    void drawKnobBody (juce::Graphics& g, Point<float> centre, float radius, float bezel, KnobColours colours)
    {
        const auto circle = [centre] (float r) { return Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre); };

        // Soft drop shadow.
        {
            const auto shadowCentre = centre.translated (0.0f, radius * 0.08f);
            juce::ColourGradient shadow (Colour (0xA0000000), shadowCentre,
                                         Colour (0x00000000), shadowCentre.translated (radius * 1.22f, 0.0f), true);
            shadow.addColour (0.78, Colour (0x80000000));
            g.setGradientFill (shadow);
            g.fillEllipse (circle (radius * 1.22f).translated (0.0f, radius * 0.08f));
        }

        // Bezel: a dark metal ring lit from above.
        {
            juce::ColourGradient ring (Colour (0xFF3A3A40), centre.translated (0.0f, -radius),
                                       Colour (0xFF070708), centre.translated (0.0f, radius), false);
            g.setGradientFill (ring);
            g.fillEllipse (circle (radius));
            g.setColour (Colour (0x30FFFFFF));
            g.drawEllipse (circle (radius - 0.5f), 1.0f);
        }

        // Coloured cap with a light falling from the upper left.
        const auto capRadius = radius - bezel;
        {
            juce::ColourGradient cap (colours.light, centre.translated (-capRadius * 0.35f, -capRadius * 0.45f),
                                      colours.dark, centre.translated (capRadius * 0.9f, capRadius * 0.9f), true);
            cap.addColour (0.45, colours.mid);
            g.setGradientFill (cap);
            g.fillEllipse (circle (capRadius));
        }

        // Rim of the cap: bright on top, shaded below.
        {
            juce::ColourGradient rim (Colour (0x70FFFFFF), centre.translated (0.0f, -capRadius),
                                      Colour (0x50000000), centre.translated (0.0f, capRadius), false);
            rim.addColour (0.5, Colour (0x00FFFFFF));
            g.setGradientFill (rim);
            g.drawEllipse (circle (capRadius - 0.6f), juce::jmax (1.0f, capRadius * 0.025f));
        }

        // Fine turned rings on the cap.
        for (float r = capRadius * 0.18f; r < capRadius * 0.94f; r += juce::jmax (1.5f, capRadius * 0.045f))
        {
            g.setColour (Colour (0x0CFFFFFF));
            g.drawEllipse (circle (r), 0.5f);
            g.setColour (Colour (0x10000000));
            g.drawEllipse (circle (r + 0.6f), 0.5f);
        }

        // Specular sheen on the upper half.
        {
            const auto sheen = Rectangle<float> (capRadius * 1.3f, capRadius * 0.8f)
                                   .withCentre (centre.translated (0.0f, -capRadius * 0.48f));
            juce::ColourGradient light (Colour (0x24FFFFFF), sheen.getCentreX(), sheen.getY(),
                                        Colour (0x00FFFFFF), sheen.getCentreX(), sheen.getBottom(), false);
            g.setGradientFill (light);
            g.fillEllipse (sheen);
        }
    }

    /** A scale around a knob along the sliders' rotary range, left open where the
        value box sits above the knob. */
    void drawScale (juce::Graphics& g, Point<float> centre, float innerRadius, int numTicks, bool withMajorTicks,
                    Rectangle<float> keepClear)
    {
        for (int i = 0; i < numTicks; ++i)
        {
            const auto proportion = (float) i / (float) (numTicks - 1);
            const auto angle = startAngle + proportion * (endAngle - startAngle);
            const auto major = ! withMajorTicks || i % 5 == 0;
            const auto length = withMajorTicks ? (major ? 9.0f : 5.0f) : 0.0f;
            const auto from = pointOnCircle (centre, innerRadius, angle);
            const auto to = pointOnCircle (centre, innerRadius + length, angle);

            if (keepClear.expanded (3.0f).intersects (Rectangle<float> (from, to).expanded (1.5f)))
                continue;

            g.setColour (Colour (major ? 0xA0FFFFFF : 0x50FFFFFF));

            if (withMajorTicks)
                g.drawLine ({ from, to }, major ? 1.6f : 1.0f);
            else
                g.fillEllipse (Rectangle<float> (3.0f, 3.0f).withCentre (from));
        }
    }

    /** A dark plate behind a slider's value box, so that its text reads on any background. */
    void drawValuePlate (juce::Graphics& g, Rectangle<float> valueBox)
    {
        const auto plate = valueBox.reduced (4.0f, 1.5f);
        g.setColour (Colour (0x8C000000));
        g.fillRoundedRectangle (plate, 4.0f);
        g.setColour (Colour (0x1CFFFFFF));
        g.drawRoundedRectangle (plate.reduced (0.5f), 4.0f, 1.0f);
    }

    //==============================================================================
    // Slider positions of the editor; a slider's knob area is centred on (x + 112.5,
    // y + 117.5) for the large look and (x + 70, y + 75) for the small one, and its
    // value box is at (x + 72, y + 4) or (x + 29, y + 20).
    struct SmallKnob
    {
        int x, y;
        const char* label;
    };

    const KnobColours red   { Colour (0xFFFF4B52), Colour (0xFFD0141E), Colour (0xFF5E050B) };
    const KnobColours blue  { Colour (0xFF5CB8FF), Colour (0xFF1565D8), Colour (0xFF082A66) };
    const KnobColours grey  { Colour (0xFF6A6A72), Colour (0xFF34343A), Colour (0xFF111114) };

    const Colour labelColour (0xFFECECEF);

    void drawLargeKnobs (juce::Graphics& g)
    {
        struct LargeKnob { int x; const char* label; float syncLeft; };

        // SYNC starts just right of the pair's toggle button (at x 173 and 513, 45 wide).
        for (auto knob : { LargeKnob { 110, "STUTTER", 219.0f }, LargeKnob { 464, "REFRESH", 564.0f } })
        {
            const Point<float> centre ((float) knob.x + 112.5f, 237.5f);
            const Rectangle<float> valueBox ((float) knob.x + 72.0f, 124.0f, 80.0f, 20.0f);

            drawScale (g, centre, 96.0f, 41, true, valueBox);
            drawKnobBody (g, centre, 90.0f, 9.0f, red);
            drawValuePlate (g, valueBox);
            drawCaps (g, knob.label, centre.x, 340.0f, 16.0f, true, 0.30f, labelColour);
            drawCaps (g, "SYNC", 0.0f, 378.0f, 10.0f, true, 0.36f, Colour (0xFFC8C8CE), knob.syncLeft);
        }
    }

    void drawSmallKnob (juce::Graphics& g, SmallKnob knob, float radius, const KnobColours& colours,
                        float labelTop, float labelHeight)
    {
        const Point<float> centre ((float) knob.x + 70.0f, (float) knob.y + 75.0f);
        const Rectangle<float> valueBox ((float) knob.x + 29.0f, (float) knob.y + 20.0f, 80.0f, 20.0f);

        drawScale (g, centre, radius + 6.0f, 11, false, valueBox);
        drawKnobBody (g, centre, radius, 4.0f, colours);
        drawValuePlate (g, valueBox);
        drawCaps (g, knob.label, centre.x, labelTop, labelHeight, true, 0.30f, labelColour);
    }

    void drawGroupFrame (juce::Graphics& g, float left, float right, const juce::String& title)
    {
        const Rectangle<float> frame (left, 411.0f, right - left, 584.0f - 411.0f);

        juce::ColourGradient panel (Colour (0x66000000), 0.0f, frame.getY(), Colour (0x33000000), 0.0f, frame.getBottom(), false);
        g.setGradientFill (panel);
        g.fillRoundedRectangle (frame, 10.0f);

        g.setColour (Colour (0xB0FFFFFF));
        g.drawRoundedRectangle (frame.reduced (0.5f), 10.0f, 1.0f);

        drawCaps (g, title, frame.getCentreX(), 430.0f, 13.0f, true, 0.34f, juce::Colours::white);
    }
}

juce::Image drawSkinArtwork()
{
    juce::Image image (juce::Image::RGB, 1600, 1200, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    drawBackground (g);
    drawGlitchStreaks (g, true, 0x4B455354);
    drawGlitchStreaks (g, false, 0x52414E45);
    drawTitleBlock (g);

    // A thin line between the title and the controls.
    {
        juce::ColourGradient line (Colour (0x00FF2A36), 120.0f, 0.0f, Colour (0x00FF2A36), 680.0f, 0.0f, false);
        line.addColour (0.5, Colour (0x90FF2A36));
        g.setGradientFill (line);
        g.fillRect (120.0f, 110.0f, 560.0f, 1.0f);
    }

    drawLargeKnobs (g);

    for (auto knob : { SmallKnob { -9, 262, "IN" }, SmallKnob { 330, 262, "MIX" }, SmallKnob { 669, 262, "OUT" } })
        drawSmallKnob (g, knob, 36.0f, blue, 383.0f, 10.0f);

    drawGroupFrame (g, 16.0f, 255.0f, "FILTER");
    drawGroupFrame (g, 280.0f, 519.0f, "FADE");
    drawGroupFrame (g, 544.0f, 783.0f, "STEREO");

    for (auto knob : { SmallKnob { 14, 430, "FREQ" }, SmallKnob { 112, 430, "MIX" },
                       SmallKnob { 281, 430, "VOL" }, SmallKnob { 379, 430, "MIX" },
                       SmallKnob { 547, 430, "WIDTH" }, SmallKnob { 644, 430, "MIX" } })
        drawSmallKnob (g, knob, 35.0f, grey, 551.0f, 10.0f);

    return image;
}

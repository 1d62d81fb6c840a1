/*
 * Checks the images compiled into BinaryData. It compares their PNG headers with a table of
 * expected sizes and colour types, checks that JUCE decodes them at those sizes and keeps one
 * cached copy each, that the skin is opaque, and that the toggle images show the expected fill and
 * disc colours with transparent, antialiased edges. Every test decodes through ImageCache from the
 * raw embedded bytes. toggleImage picks the on or off image by its position in the resources
 * table.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The expected facts about one embedded file. data and size come straight from BinaryData, and
    // the rest is checked against the file's header.
    struct Resource
    {
        const char* name;
        const char* data;
        int size;
        int width, height;
        int pngColourType;   // 2: RGB, 6: RGBA
    };

    // The order matters: index 0 is the skin, 1 the on toggle and 2 the off toggle, as toggleImage
    // and SkinIsOpaqueEverywhere assume.
    const Resource resources[] {
        { "Kestrane_Skin_png",     BinaryData::Kestrane_Skin_png,     BinaryData::Kestrane_Skin_pngSize,     1600, 1200, 2 },
        { "Toggle_Button_On_png",  BinaryData::Toggle_Button_On_png,  BinaryData::Toggle_Button_On_pngSize,  1080, 512,  6 },
        { "Toggle_Button_Off_png", BinaryData::Toggle_Button_Off_png, BinaryData::Toggle_Button_Off_pngSize, 1080, 512,  6 },
    };

    // PNG stores the header's integers most significant byte first.
    juce::uint32 bigEndian32 (const char* p)
    {
        return juce::ByteOrder::bigEndianInt (p);
    }

    juce::Image decode (const Resource& r)
    {
        return juce::ImageCache::getFromMemory (r.data, r.size);
    }

    juce::Image toggleImage (bool on)
    {
        // true maps to index 1, the on image, and false to index 2.
        return decode (resources[on ? 1 : 2]);
    }

    ::testing::AssertionResult isColour (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 0)
    {
        // With the default tolerance of 0 every channel, alpha included, must match exactly.
        const auto actual = image.getPixelAt (x, y);
        const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

        if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
            && close (actual.getBlue(), expected.getBlue()) && close (actual.getAlpha(), expected.getAlpha()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << actual.toDisplayString (true) << ", expected "
                                             << expected.toDisplayString (true);
    }
}

TEST (EmbeddedImages, ArePlainEightBitPngsOfTheirSizeAndColourType)
{
    for (const auto& r : resources)
    {
        SCOPED_TRACE (r.name);
        // 33 bytes is the 8-byte signature plus the IHDR chunk: 4 bytes of length, 4 of type, 13
        // of data and a 4-byte CRC. This guarantees that every offset read below, up to 28, lies
        // inside the data.
        ASSERT_GT (r.size, 33);
        // Bytes 1 to 3 of the signature are the text; byte 0 is not text and is skipped.
        EXPECT_EQ (juce::String::fromUTF8 (r.data + 1, 3), "PNG");
        // Bytes 8 to 11 hold the first chunk's length and 12 to 15 its type, which must be IHDR.
        EXPECT_EQ (juce::String::fromUTF8 (r.data + 12, 4), "IHDR");
        // The IHDR data starts at 16 with the width, then the height at 20, the bit depth at 24,
        // the colour type at 25 and the interlace method at 28.
        EXPECT_EQ (bigEndian32 (r.data + 16), (juce::uint32) r.width);
        EXPECT_EQ (bigEndian32 (r.data + 20), (juce::uint32) r.height);
        EXPECT_EQ (r.data[24], 8);                  // bits per channel
        EXPECT_EQ (r.data[25], r.pngColourType);
        EXPECT_EQ (r.data[28], 0);                  // not interlaced

        const auto image = decode (r);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), r.width);
        EXPECT_EQ (image.getHeight(), r.height);
    }
}

TEST (EmbeddedImages, CacheHandsOutOneDecodedCopyPerResource)
{
    // juce::Image equality compares the shared pixel data, so this holds only when the cache
    // returns the same image both times.
    for (const auto& r : resources)
        EXPECT_TRUE (decode (r) == decode (r)) << r.name;
}

TEST (EmbeddedImages, SkinIsOpaqueEverywhere)
{
    const auto skin = decode (resources[0]);
    ASSERT_TRUE (skin.isValid());
    // Colour type 2 carries no alpha, so the decoded image is expected to have no alpha channel.
    EXPECT_FALSE (skin.hasAlphaChannel());

    const juce::Image::BitmapData pixels (skin, juce::Image::BitmapData::readOnly);

    // Every third pixel in each direction, 534 columns by 400 rows. ASSERT stops at the first
    // failure instead of reporting thousands.
    for (int y = 0; y < skin.getHeight(); y += 3)
        for (int x = 0; x < skin.getWidth(); x += 3)
            ASSERT_EQ (pixels.getPixelColour (x, y).getAlpha(), 255) << x << ", " << y;
}

TEST (EmbeddedImages, TogglesAreGreyOffAndGreenOnWithTheDiscAtTheRightEnd)
{
    const auto grey = juce::Colour (128, 128, 128);
    const auto green = juce::Colour (0, 213, 79);
    // The coordinates below are in the 1080 × 512 source images, along the middle rows 255 and
    // 256.
    const auto off = toggleImage (false), on = toggleImage (true);

    // Pill fill beside the disc, and the disc's centre.
    EXPECT_TRUE (isColour (off, 800, 256, grey));
    // The off disc is centred near x 267 and the on disc near x 813.
    EXPECT_TRUE (isColour (off, 267, 255, juce::Colours::white));
    EXPECT_TRUE (isColour (on, 300, 256, green));
    EXPECT_TRUE (isColour (on, 813, 255, juce::Colours::white));

    // Where one state has its disc, the other shows its fill.
    EXPECT_TRUE (isColour (off, 813, 255, grey));
    EXPECT_TRUE (isColour (on, 267, 255, green));
}

TEST (EmbeddedImages, TogglesAreTransparentOutsideThePillWithSoftEdges)
{
    for (bool isOn : { false, true })
    {
        SCOPED_TRACE (isOn ? "on" : "off");
        const auto image = toggleImage (isOn);
        ASSERT_TRUE (image.hasAlphaChannel());

        // The corners, both ends of the middle row, and points two pixels inside the top and
        // bottom edges all lie outside the pill.
        for (auto [x, y] : { std::pair<int, int> { 0, 0 }, { 1079, 0 }, { 0, 511 }, { 1079, 511 },
                             { 0, 256 }, { 1079, 256 }, { 100, 2 }, { 980, 509 } })
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

        // Along the middle row the pill's ends lie near x 8 and 1072, where the alpha climbs
        // from 0 to 255 over a few pixels.
        for (auto [outside, edge, inside] : { std::tuple<int, int, int> { 0, 8, 20 }, { 1079, 1071, 1059 } })
        {
            // An edge alpha strictly between 40 and 215 shows a ramp across several pixels rather
            // than a hard step from 0 to 255.
            const auto edgeAlpha = image.getPixelAt (edge, 256).getAlpha();
            EXPECT_EQ (image.getPixelAt (outside, 256).getAlpha(), 0);
            EXPECT_GT (edgeAlpha, 40);
            EXPECT_LT (edgeAlpha, 215);
            EXPECT_EQ (image.getPixelAt (inside, 256).getAlpha(), 255);
        }
    }
}

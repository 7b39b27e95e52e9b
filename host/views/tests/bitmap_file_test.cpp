// Reading the figure's sketch: the bitmap subset, the palette, the messages
// of a missing file and the refusal of damaged files.
#include "bitmap_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <future>

#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "prompts.h"
#include "scratch_folder.h"
#include "text.h"

namespace views {
namespace {

using testing::BmpLayout;
using testing::MakeBmp;

class BitmapFileTest : public ::testing::Test {
protected:
    std::u16string Write(const std::vector<uint8_t>& bytes) {
        const std::string path = folder_.Path() + "scheme.bmp";
        testing::WriteFile(path, bytes);
        return platform::FromUtf8(path);
    }
    platform::testing::ScratchFolder folder_;
    platform::RecordingPrompts prompts_;
    platform::ScopedBackend<platform::Prompts> scoped_{prompts_};
};

TEST_F(BitmapFileTest, AMissingFileShowsTheBitmapMessageAndThenThePaletteMessage) {
    const std::u16string path = platform::FromUtf8(folder_.Path() + "none.bmp");
    CBitmapFile bitmap;
    CPaletteFile palette;
    EXPECT_FALSE(bitmap.Load(path));
    EXPECT_FALSE(palette.Load(path));
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].captionId, 10101);
    EXPECT_EQ(prompts_.messages[0].textId, 10102);
    EXPECT_EQ(prompts_.messages[1].captionId, 10111);
    EXPECT_EQ(prompts_.messages[1].textId, 10112);
    EXPECT_EQ(prompts_.messages[0].text, u"Die Bitmap-Datei für das gewählte Makro wird nicht gefunden.");
    // An empty path (a figure without a bitmap) cannot be opened either.
    EXPECT_FALSE(bitmap.Load(u""));
    EXPECT_EQ(prompts_.messages.size(), 3u);
}

// A named pipe where the sketch should be is no file: it is refused with the
// messages of a missing file instead of waiting for a writer.
TEST_F(BitmapFileTest, ANamedPipeIsRefusedWithoutWaiting) {
    const std::string fifo = folder_.Path() + "pipe.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto loaded = std::async(std::launch::async, [&] {
        CBitmapFile bitmap;
        CPaletteFile palette;
        return bitmap.Load(platform::FromUtf8(fifo)) || palette.Load(platform::FromUtf8(fifo));
    });
    if (loaded.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        // Release the waiting reader by writing nothing and closing.
        for (int k = 0; k < 2 && loaded.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++k) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        loaded.wait();
        ADD_FAILURE() << "loading a named pipe waited for a writer";
    } else {
        EXPECT_FALSE(loaded.get());
        EXPECT_EQ(prompts_.TextIds(), (std::vector<int>{10102, 10112}));
    }
    unlink(fifo.c_str());
}

TEST_F(BitmapFileTest, PixelsOfEachDepthComeOutTopRowFirstWithTheTableColours) {
    struct Case {
        int bits;
        int width;
    };
    for (const Case c : {Case{8, 5}, Case{4, 5}, Case{1, 9}, Case{24, 3}}) {
        SCOPED_TRACE(c.bits);
        BmpLayout layout;
        layout.bitsPerPixel = c.bits;
        layout.width = c.width;
        layout.height = 2;
        layout.tableEntries = c.bits == 24 ? 0 : 1 << c.bits;
        const auto index = [&](int x, int y) { return (x + 3 * y) % (1 << (c.bits == 24 ? 8 : c.bits)); };
        CBitmapFile bitmap;
        ASSERT_TRUE(bitmap.Load(Write(MakeBmp(layout, index))));
        const QImage& image = bitmap.Image();
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), 2);
        EXPECT_EQ(bitmap.ColourCount(), layout.tableEntries);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int k = index(x, y);
                const QRgb expected = c.bits == 24 ? qRgb(x * 40, y * 80, 7) : qRgb(k, 255 - k, k / 2);
                EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(BitmapFileTest, TheInfoBlockHoldsTheHeaderAndTheColoursUsed) {
    BmpLayout layout;
    layout.coloursUsed = 16;
    layout.tableEntries = 16;
    CBitmapFile bitmap;
    ASSERT_TRUE(bitmap.Load(Write(MakeBmp(layout))));
    EXPECT_EQ(bitmap.ColourCount(), 16);
    EXPECT_EQ(bitmap.InfoBlock().size(), 40u + 4 * 16);
    EXPECT_EQ(bitmap.Pixels().size(), 8u);  // two rows of four bytes
}

TEST_F(BitmapFileTest, FilesThatAreNoShowableBitmapAreRefusedWithoutAMessage) {
    struct Case {
        const char* what;
        BmpLayout layout;
        std::size_t truncateTo;  // 0: whole file
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, auto change, std::size_t truncate = 0) {
        BmpLayout s;
        change(s);
        cases.push_back({what, s, truncate});
    };
    add("not BM", [](BmpLayout& s) { s.type = 0x4D43; });
    add("core header", [](BmpLayout& s) { s.infoSize = 12; });
    add("short header", [](BmpLayout&) {}, 30);
    add("short colour table", [](BmpLayout&) {}, 14 + 40 + 100);
    add("short pixel data", [](BmpLayout&) {}, 14 + 40 + 1024 + 3);
    add("pixels beyond the end", [](BmpLayout& s) { s.pixelOffsetShift = 100000; });
    add("compressed", [](BmpLayout& s) { s.compression = 1; });
    add("16 bits", [](BmpLayout& s) { s.bitsPerPixel = 16; s.tableEntries = 0; });
    add("top-down", [](BmpLayout& s) { s.height = -2; });
    add("zero width", [](BmpLayout& s) { s.width = 0; });
    // A stated size smaller than the rows would let the drawing read past
    // the pixel data.
    add("image size too small", [](BmpLayout& s) { s.imageSize = 4; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpLayout layout = c.layout;
        const int height = layout.height;
        if (height < 0) layout.height = 2;  // write real rows, then state the height
        std::vector<uint8_t> bytes = MakeBmp(layout);
        if (height < 0) testing::Put32(bytes, 22, uint32_t(height));
        if (c.truncateTo) bytes.resize(c.truncateTo);
        CBitmapFile bitmap;
        EXPECT_FALSE(bitmap.Load(Write(bytes)));
        EXPECT_TRUE(bitmap.Image().isNull());
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(BitmapFileTest, HugeSizesInTheHeaderAreRefusedBeforeAnythingIsAllocated) {
    for (const auto& [w, h] : {std::pair{0x7FFFFFFF, 0x7FFFFFFF}, std::pair{100000, 100000}, std::pair{1, 0x7FFFFFFF}}) {
        BmpLayout layout;
        std::vector<uint8_t> bytes = MakeBmp(layout);
        testing::Put32(bytes, 18, uint32_t(w));
        testing::Put32(bytes, 22, uint32_t(h));
        CBitmapFile bitmap;
        EXPECT_FALSE(bitmap.Load(Write(bytes))) << w << " x " << h;
    }
    // A colour count far beyond the file.
    BmpLayout layout;
    std::vector<uint8_t> bytes = MakeBmp(layout);
    testing::Put32(bytes, 46, 0xFFFFFFF0u);
    CBitmapFile bitmap;
    EXPECT_FALSE(bitmap.Load(Write(bytes)));
    CPaletteFile palette;
    EXPECT_FALSE(palette.Load(Write(bytes)));
}

// Sizes a short sparse file makes real: the file holds every byte its
// header promises, but the pixels would decode to gigabytes (65536 x 32768
// at 1 bit is 256 MB of data and 8 GB of image), the rows of a 24-bit
// bitmap near 2^31 square overflow 64 bits when multiplied, and a stated
// image or colour-table size of gigabytes would be read whole.
TEST_F(BitmapFileTest, SizesBeyondTheCapsAreRefusedAlsoWhenTheFileHoldsThem) {
    struct Case {
        const char* what;
        int bits;
        uint32_t width, height;
        uint32_t imageSize, infoSize;
        int64_t fileSize;  // made sparse; 0: the bytes written
    } cases[] = {
        {"1-bit 65536 x 32768", 1, 65536, 32768, 0, 40, 14 + 40 + 8 + (int64_t(1) << 28)},
        {"24-bit 2^31 - 1 square", 24, 0x7FFFFFFF, 0x7FFFFFFF, 0, 40, 0},
        {"stated image size of 4 GB", 8, 4, 2, 0xFFFFFFF0u, 40, int64_t(1) << 33},
        {"info header of 2 GB", 8, 4, 2, 0, 0x7FFFFFF0u, int64_t(1) << 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpLayout layout;
        layout.bitsPerPixel = c.bits;
        layout.tableEntries = c.bits == 24 ? 0 : 1 << c.bits;
        std::vector<uint8_t> bytes = MakeBmp(layout);
        testing::Put32(bytes, 18, c.width);
        testing::Put32(bytes, 22, c.height);
        testing::Put32(bytes, 34, c.imageSize);
        testing::Put32(bytes, 14, c.infoSize);
        const std::u16string path = Write(bytes);
        if (c.fileSize) ASSERT_EQ(::truncate(platform::ToUtf8(path).c_str(), off_t(c.fileSize)), 0);
        CBitmapFile bitmap;
        EXPECT_FALSE(bitmap.Load(path));
        EXPECT_TRUE(bitmap.Image().isNull());
        EXPECT_LT(bitmap.Pixels().size(), size_t(1) << 20) << "nothing large was read";
    }
    // Just within the caps: 8192 x 8192 pixels at 8 bits (64 MB each way).
    BmpLayout layout;
    std::vector<uint8_t> bytes = MakeBmp(layout);
    testing::Put32(bytes, 18, 8192);
    testing::Put32(bytes, 22, 8192);
    const std::u16string path = Write(bytes);
    ASSERT_EQ(::truncate(platform::ToUtf8(path).c_str(), off_t(14 + 40 + 1024 + 8192 * 8192)), 0);
    CBitmapFile bitmap;
    ASSERT_TRUE(bitmap.Load(path));
    EXPECT_EQ(bitmap.Image().width(), 8192);
}

TEST_F(BitmapFileTest, AnIndexBeyondAShortColourTableDrawsBlack) {
    BmpLayout layout;
    layout.coloursUsed = 2;
    layout.tableEntries = 2;
    CBitmapFile bitmap;
    ASSERT_TRUE(bitmap.Load(Write(MakeBmp(layout, [](int x, int) { return x == 0 ? 1 : 200; }))));
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(1, 254, 0));
    EXPECT_EQ(bitmap.Image().pixel(1, 0), qRgb(0, 0, 0));
}

TEST_F(BitmapFileTest, ThePaletteTakesTheColoursUsedOrTheDefaultPalette) {
    CPaletteFile palette;
    // No colour count: the default palette, although the bitmap has a table.
    ASSERT_TRUE(palette.Load(Write(MakeBmp(BmpLayout{}))));
    EXPECT_TRUE(palette.IsDefault());
    EXPECT_TRUE(palette.Colours().isEmpty());

    BmpLayout layout;
    layout.coloursUsed = 3;
    ASSERT_TRUE(palette.Load(Write(MakeBmp(layout))));
    EXPECT_FALSE(palette.IsDefault());
    ASSERT_EQ(palette.Colours().size(), 3);
    EXPECT_EQ(palette.Colours()[2], qRgb(2, 253, 1));

    // The palette checks only the type and the core header.
    layout.infoSize = 12;
    EXPECT_FALSE(palette.Load(Write(MakeBmp(layout))));
    BmpLayout compressed;
    compressed.compression = 1;
    EXPECT_TRUE(palette.Load(Write(MakeBmp(compressed))));
}

}  // namespace
}  // namespace views

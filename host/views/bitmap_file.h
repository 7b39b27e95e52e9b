// Readers of the figure's sketch, a Windows bitmap file (BMP, little-endian):
// CBitmapFile takes its pixels, CPaletteFile builds a palette from the same
// file.  Only uncompressed bottom-up bitmaps of 1, 4, 8 and 24 bits per pixel
// are drawn.
#pragma once

#include <QImage>
#include <QVector>
#include <QtGui/qrgb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace views {

// The two headers of a bitmap file, as far as the readers use them.
struct BitmapHeaders {
    uint16_t fileType = 0;
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t coloursUsed = 0;
};

class CBitmapFile {
public:
    // Reads the file; false when it cannot be opened (after the message
    // 10101/10102), is short or is no bitmap this reader can show.
    bool Load(const std::u16string& path);

    const BitmapHeaders& Headers() const { return headers_; }
    // The stored info header followed by the colour table, as read.
    const std::vector<uint8_t>& InfoBlock() const { return info_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    int ColourCount() const { return colourCount_; }
    // The pixels with the file's colour table; null before a load.
    const QImage& Image() const { return image_; }

private:
    BitmapHeaders headers_;
    std::vector<uint8_t> info_;
    std::vector<uint8_t> pixels_;
    int colourCount_ = 0;
    QImage image_;
};

class CPaletteFile {
public:
    // Reads the colour table of the file; false when it cannot be opened
    // (after the message 10111/10112) or is no bitmap.  A file that gives no
    // colour count gets the default palette.
    bool Load(const std::u16string& path);

    bool IsDefault() const { return isDefault_; }
    const QVector<QRgb>& Colours() const { return colours_; }

private:
    bool isDefault_ = false;
    QVector<QRgb> colours_;
};

// Reads and checks the file and info headers of an open file's first 54
// bytes; false when short, not "BM" or with the old 12-byte core header.
bool ReadBitmapHeaders(const std::vector<uint8_t>& first54, BitmapHeaders& headers);

}  // namespace views

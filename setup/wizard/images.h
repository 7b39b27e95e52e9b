// Setup's pictures: PNG resources with per-pixel transparency, decoded into
// 32-bit premultiplied images, and the bilinear scaling that fits the
// page pictures to the page.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace setup::wizard {

// The picture numbered `id` (resource ":/setup/pictures/<id>.png"), as a
// premultiplied 32-bit image; null when it is missing or not an accepted
// PNG.
QImage LoadPngBitmap(int id);
// The same for PNG bytes.  Accepted are single-frame pictures of 8-bit RGB
// or RGBA samples; palette, grey, 16-bit samples and animated pictures
// with more than one frame are refused.
QImage DecodePng(const QByteArray& bytes);

// Takes a picture apart into 32-bit words, scales it and puts it together
// again at its own depth.  Pictures of 16 (5-6-5), 24 and 32 bits per
// pixel are accepted.
class CImageHelper {
public:
    CImageHelper() = default;
    virtual ~CImageHelper() = default;

    // false (and empty) for a null picture or one of 8 bits per pixel or
    // fewer.
    bool Attach(const QImage& picture);
    // Scales the held pixels bilinearly to width x height (each at least
    // 1); nothing when keep is set or the size is the same.
    void Resize(int width, int height, bool keep = false);
    // The held pixels as a picture of the attached depth; the object is
    // empty afterwards.  Null when nothing is held.
    QImage CreateBitmap();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

private:
    QImage::Format format_ = QImage::Format_Invalid;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;  // rows from top to bottom
};

// The bilinear scaling of 32-bit words with 8-bit fixed-point fractions;
// neighbours beyond the last row or column count as 0.
std::vector<std::uint32_t> ResizePixels(const std::vector<std::uint32_t>& pixels, int width, int height,
                                        int newWidth, int newHeight);

}  // namespace setup::wizard

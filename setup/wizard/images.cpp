/*
 * Loads PNG resources as premultiplied images and rescales pictures held as flat arrays of 32-bit
 * words. DecodePng lets AcceptedPng walk the chunks first and has Qt decode only what passed.
 * CImageHelper is used in sequence: Attach unpacks a picture, Resize replaces the pixels through
 * ResizePixels, and CreateBitmap packs them again and empties the object. Each word keeps one
 * channel per byte, so the same blending serves all formats.
 */
#include "images.h"

#include <QFile>
#include <cstring>

namespace setup::wizard {
namespace {

std::uint32_t ReadBigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Checks the PNG's own header: 8-bit samples, colour type 2 (RGB) or 6
// (RGBA), and no animation of more than one frame.
bool AcceptedPng(const QByteArray& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t size = std::size_t(bytes.size());
    // 33 bytes are the signature and one whole IHDR chunk: 13 bytes of data with 12 around them.
    if (size < 8 + 25 || std::memcmp(data, signature, 8) != 0) return false;
    bool header = false;
    // Besides its data a chunk has 12 bytes: length and type before it, a checksum after it.
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::uint32_t length = ReadBigEndian(data + at);
        // The loop condition keeps this subtraction from wrapping, whereas adding a huge length to
        // the position could overflow a 32-bit size. Past this check the whole body lies inside
        // the buffer.
        if (length > size - at - 12) return false;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = data + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13) return false;
            const int depth = body[8], colour = body[9];
            if (depth != 8 || (colour != 2 && colour != 6)) return false;
            header = true;
        } else if (std::memcmp(type, "acTL", 4) == 0) {
            // The first field of this chunk is the number of frames, so an animation of a single
            // frame still passes.
            if (length < 8 || ReadBigEndian(body) != 1) return false;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            return header;  // the animation control chunk comes before the data
        }
        at += 12 + length;
    }
    return false;
}

}  // namespace

QImage DecodePng(const QByteArray& bytes) {
    if (!AcceptedPng(bytes)) return {};
    QImage image;
    // The chunk walk does not verify checksums or picture data, so decoding can still fail here
    // and then gives a null image.
    if (!image.loadFromData(bytes, "PNG")) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LoadPngBitmap(int id) {
    QFile file(QStringLiteral(":/setup/pictures/%1.png").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return DecodePng(file.readAll());
}

bool CImageHelper::Attach(const QImage& picture) {
    // The old state goes first, so a refused picture leaves the object empty instead of holding
    // the previous one.
    format_ = QImage::Format_Invalid;
    width_ = height_ = 0;
    pixels_.clear();
    if (picture.isNull() || picture.depth() <= 8) return false;
    // The working words: 32-bit pictures as they are (premultiplied), 24-bit
    // ones as blue, green and red in the low three bytes, 16-bit (5-6-5)
    // ones with each field unscaled in a byte of its own.
    QImage source;
    // Several Qt formats share a depth, and converting leaves one known layout for each branch
    // below. Depths other than 16 and 24, 64-bit pictures included, end up as 32-bit
    // premultiplied.
    if (picture.depth() == 16) {
        source = picture.convertToFormat(QImage::Format_RGB16);
    } else if (picture.depth() == 24) {
        source = picture.convertToFormat(QImage::Format_BGR888);
    } else {
        source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    format_ = source.format();
    width_ = source.width();
    height_ = source.height();
    pixels_.resize(std::size_t(width_) * std::size_t(height_));
    for (int y = 0; y < height_; ++y) {
        // Qt pads rows to four bytes, so each is fetched by its number: a 24-bit row of 3 pixels
        // uses 9 bytes but occupies 12.
        const uchar* row = source.constScanLine(y);
        std::uint32_t* out = pixels_.data() + std::size_t(y) * std::size_t(width_);
        for (int x = 0; x < width_; ++x) {
            if (format_ == QImage::Format_RGB16) {
                std::uint16_t v;
                std::memcpy(&v, row + 2 * x, 2);
                // 0xFFFF becomes 0x1F3F1F. Leaving the fields unscaled lets CreateBitmap put them
                // back without rounding.
                out[x] = (v & 0x1Fu) | (((v >> 5) & 0x3Fu) << 8) | (((v >> 11) & 0x1Fu) << 16);
            } else if (format_ == QImage::Format_BGR888) {
                const uchar* p = row + 3 * x;  // blue, green, red
                out[x] = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
            } else {
                std::memcpy(&out[x], row + 4 * x, 4);
            }
        }
    }
    return true;
}

// Maps each target pixel back to a source position in 1/256 steps and blends the four pixels
// around it. Widening 2 columns to 4 gives a step of 128, so the columns start at 0, 0, 1 and 1
// with fractions 0, 128, 0 and 128. The last one has no right neighbour, so a channel of 200 there
// comes out as 100.
std::vector<std::uint32_t> ResizePixels(const std::vector<std::uint32_t>& pixels, int width, int height,
                                        int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    // Rounding the step down keeps the last position, (newWidth - 1) * fx, below width * 256, so
    // x0 stays inside the row; the same holds for y0.
    const int fx = int(double(width) / newWidth * 256.0);
    const int fy = int(double(height) / newHeight * 256.0);
    std::vector<std::uint32_t> out(std::size_t(newWidth) * std::size_t(newHeight));
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    for (int i = 0; i < newHeight; ++i) {
        const int y = i * fy;
        const int y0 = y >> 8, ay = y & 255;
        for (int j = 0; j < newWidth; ++j) {
            const int x = j * fx;
            const int x0 = x >> 8, ax = x & 255;
            // Without these tests the right neighbour of the last column would be read from the
            // start of the next row, and the one below the last row from past the end.
            const bool right = x0 + 1 < width, below = y0 + 1 < height;
            const std::uint32_t p00 = at(x0, y0);
            const std::uint32_t p01 = right ? at(x0 + 1, y0) : 0;
            const std::uint32_t p10 = below ? at(x0, y0 + 1) : 0;
            const std::uint32_t p11 = right && below ? at(x0 + 1, y0 + 1) : 0;
            // The four weights add up to at most 256, even after rounding down. A channel
            // therefore reaches at most (256 * 255) >> 8 = 255 and cannot spill into the next
            // byte.
            const std::uint32_t w00 = std::uint32_t(((256 - ay) * (256 - ax)) >> 8);
            const std::uint32_t w01 = std::uint32_t(((256 - ay) * ax) >> 8);
            const std::uint32_t w10 = std::uint32_t((ay * (256 - ax)) >> 8);
            const std::uint32_t w11 = std::uint32_t((ay * ax) >> 8);
            std::uint32_t result = 0;
            // Alpha is blended like the colours, which works because 32-bit pixels are
            // premultiplied.
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t v = (w00 * ((p00 >> shift) & 255) + w01 * ((p01 >> shift) & 255) +
                                         w10 * ((p10 >> shift) & 255) + w11 * ((p11 >> shift) & 255)) >>
                                        8;
                result |= (v & 255) << shift;
            }
            out[std::size_t(i) * std::size_t(newWidth) + std::size_t(j)] = result;
        }
    }
    return out;
}

void CImageHelper::Resize(int width, int height, bool keep) {
    if (keep || pixels_.empty()) return;
    // ResizePixels applies the same lower limit; repeating it here keeps width_ and height_ equal
    // to the size of the array it returns.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    pixels_ = ResizePixels(pixels_, width_, height_, width, height);
    width_ = width;
    height_ = height;
}

QImage CImageHelper::CreateBitmap() {
    if (pixels_.empty()) return {};
    QImage image(width_, height_, format_);
    for (int y = 0; y < height_; ++y) {
        uchar* row = image.scanLine(y);
        const std::uint32_t* in = pixels_.data() + std::size_t(y) * std::size_t(width_);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t w = in[x];
            if (format_ == QImage::Format_RGB16) {
                // The inverse of the unpacking in Attach: 0x1F3F1F becomes 0xFFFF again.
                const std::uint16_t v =
                    std::uint16_t((w & 0x1Fu) | (((w >> 8) & 0x3Fu) << 5) | (((w >> 16) & 0x1Fu) << 11));
                std::memcpy(row + 2 * x, &v, 2);
            } else if (format_ == QImage::Format_BGR888) {
                row[3 * x] = uchar(w);
                row[3 * x + 1] = uchar(w >> 8);
                row[3 * x + 2] = uchar(w >> 16);
            } else {
                std::memcpy(row + 4 * x, &w, 4);
            }
        }
    }
    // The format is left in place, but with no pixels held both Resize and a second call do
    // nothing until the next Attach.
    pixels_.clear();
    width_ = height_ = 0;
    return image;
}

}  // namespace setup::wizard

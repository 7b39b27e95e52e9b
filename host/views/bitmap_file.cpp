#include "bitmap_file.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "prompts.h"
#include "text.h"

namespace views {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr uint16_t kBitmapType = 0x4D42;  // "BM"
// A sketch larger than this is no figure sketch; refusing it keeps a damaged
// size field from asking for an enormous buffer.  It bounds each block read
// from the file and the decoded image (4 bytes a pixel), which a small
// 1-bit file could otherwise make 32 times larger than its pixel data.
constexpr int64_t kMaxPixelBytes = int64_t(256) << 20;
constexpr int64_t kMaxImagePixels = kMaxPixelBytes / 4;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// An open file with reads that report shortness instead of returning less.
class BitmapReader {
public:
    explicit BitmapReader(const std::u16string& path) {
        const std::string name = platform::ToUtf8(path);
        std::error_code ec;
        // A folder opens as a stream on Linux, and a named pipe or device
        // would keep the open waiting: only a regular file is read.
        if (name.empty() || !std::filesystem::is_regular_file(name, ec)) return;
        in_.open(name, std::ios::binary);
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<int64_t>(in_.tellg());
            in_.seekg(0);
        }
    }
    bool IsOpen() const { return static_cast<bool>(in_) && size_ >= 0; }
    // Reads `count` bytes from `offset`; false when the file holds fewer.
    bool ReadAt(int64_t offset, int64_t count, std::vector<uint8_t>& bytes) {
        if (offset < 0 || count < 0 || offset > size_ || count > size_ - offset) return false;
        bytes.resize(static_cast<std::size_t>(count));
        in_.clear();
        in_.seekg(offset);
        if (count > 0) in_.read(reinterpret_cast<char*>(bytes.data()), count);
        return static_cast<bool>(in_);
    }
    bool ReadHeaders(BitmapHeaders& headers) {
        std::vector<uint8_t> first;
        return ReadAt(0, kFileHeaderSize + kInfoHeaderSize, first) && ReadBitmapHeaders(first, headers);
    }

private:
    std::ifstream in_;
    int64_t size_ = -1;
};

QRgb TableColour(const std::vector<uint8_t>& table, int offset, int k) {
    const uint8_t* e = table.data() + offset + 4 * k;
    return qRgb(e[2], e[1], e[0]);
}

}  // namespace

bool ReadBitmapHeaders(const std::vector<uint8_t>& b, BitmapHeaders& h) {
    if (b.size() < std::size_t(kFileHeaderSize + kInfoHeaderSize)) return false;
    h.fileType = U16(&b[0]);
    h.pixelOffset = U32(&b[10]);
    h.infoSize = U32(&b[14]);
    h.width = static_cast<int32_t>(U32(&b[18]));
    h.height = static_cast<int32_t>(U32(&b[22]));
    h.planes = U16(&b[26]);
    h.bitsPerPixel = U16(&b[28]);
    h.compression = U32(&b[30]);
    h.imageSize = U32(&b[34]);
    h.coloursUsed = U32(&b[46]);
    return h.fileType == kBitmapType && h.infoSize != 12;
}

bool CBitmapFile::Load(const std::u16string& path) {
    image_ = QImage();
    BitmapReader file(path);
    if (!file.IsOpen()) {
        platform::Current<platform::Prompts>().Show(10101, 10102);
        return false;
    }
    BitmapHeaders& h = headers_;
    if (!file.ReadHeaders(h)) return false;

    int64_t colours = h.coloursUsed;
    if (colours == 0) {
        if (h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8)
            colours = int64_t(1) << h.bitsPerPixel;
    }
    // Only the layouts the view can draw pass, as the bitmap creation would
    // refuse the others; a header too small for its own fields, sizes at or
    // below zero (top-down bitmaps included) and compressed data are refused
    // before any size is computed from them.
    const int bpp = h.bitsPerPixel;
    if (h.infoSize < uint32_t(kInfoHeaderSize) || h.width <= 0 || h.height <= 0 || h.compression != 0 ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24))
        return false;
    // Each size is compared with its bound before it is multiplied (the rows
    // of a 24-bit bitmap near 2^31 square overflow 64 bits).
    const int64_t rowBytes = ((int64_t(bpp) * h.width + 31) / 32) * 4;
    if (rowBytes > kMaxPixelBytes / h.height || h.width > kMaxImagePixels / h.height) return false;
    const int64_t needed = rowBytes * h.height;
    const int64_t imageSize = h.imageSize ? int64_t(h.imageSize) : needed;
    const int64_t infoBytes = int64_t(h.infoSize) + 4 * colours;
    // A stated size smaller than the rows would let the drawing read past
    // the pixel data.
    if (imageSize < needed || imageSize > kMaxPixelBytes || infoBytes > kMaxPixelBytes) return false;

    if (!file.ReadAt(kFileHeaderSize, infoBytes, info_)) return false;
    if (!file.ReadAt(h.pixelOffset, imageSize, pixels_)) return false;
    colourCount_ = static_cast<int>(colours);

    QImage image(h.width, h.height, QImage::Format_RGB32);
    if (image.isNull()) return false;
    QVector<QRgb> table;
    for (int k = 0; k < colourCount_; ++k) table.push_back(TableColour(info_, int(h.infoSize), k));
    for (int row = 0; row < h.height; ++row) {
        const uint8_t* src = pixels_.data() + rowBytes * (h.height - 1 - row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < h.width; ++x) {
            if (bpp == 24) {
                const uint8_t* p = src + 3 * x;
                dst[x] = qRgb(p[2], p[1], p[0]);
                continue;
            }
            int index = 0;
            if (bpp == 8) index = src[x];
            else if (bpp == 4) index = (src[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
            else index = (src[x / 8] >> (7 - x % 8)) & 1;
            // An index beyond a short colour table draws black.
            dst[x] = index < table.size() ? table[index] : qRgb(0, 0, 0);
        }
    }
    image_ = image;
    return true;
}

bool CPaletteFile::Load(const std::u16string& path) {
    colours_.clear();
    isDefault_ = false;
    BitmapReader file(path);
    if (!file.IsOpen()) {
        platform::Current<platform::Prompts>().Show(10111, 10112);
        return false;
    }
    BitmapHeaders h;
    if (!file.ReadHeaders(h)) return false;
    if (h.coloursUsed == 0) {
        isDefault_ = true;
        return true;
    }
    // A logical palette holds at most 65535 entries; the table must be in
    // the file.
    if (h.coloursUsed > 0xFFFF) return false;
    std::vector<uint8_t> table;
    if (!file.ReadAt(kFileHeaderSize + int64_t(h.infoSize), 4 * int64_t(h.coloursUsed), table)) return false;
    for (uint32_t k = 0; k < h.coloursUsed; ++k) colours_.push_back(TableColour(table, 0, int(k)));
    return true;
}

}  // namespace views

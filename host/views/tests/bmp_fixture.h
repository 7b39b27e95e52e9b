// Small bitmap files for the tests, written byte by byte.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace views::testing {

struct BmpLayout {
    int width = 4;
    int height = 2;
    int bitsPerPixel = 8;
    uint32_t coloursUsed = 0;       // 0: none given
    int tableEntries = 256;         // colour table entries written
    uint32_t imageSize = 0;         // 0: computed by the reader
    uint32_t infoSize = 40;
    uint16_t type = 0x4D42;
    uint32_t compression = 0;
    int64_t pixelOffsetShift = 0;   // added to the true pixel offset
};

inline void Put16(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Colour table entry k is (red k, green 255 - k, blue k / 2); pixel (x, y)
// from the top has index `pixel(x, y)` (8 and fewer bits) or the colour
// (x * 40, y * 80, 7) at 24 bits.
template <typename PixelFn>
std::vector<uint8_t> MakeBmp(const BmpLayout& s, PixelFn pixel) {
    const int rowBytes = ((s.bitsPerPixel * s.width + 31) / 32) * 4;
    const std::size_t headers = 14 + s.infoSize;
    const std::size_t table = 4 * std::size_t(s.tableEntries);
    const std::size_t offset = headers + table;
    std::vector<uint8_t> b(offset + std::size_t(rowBytes) * s.height, 0);
    Put16(b, 0, s.type);
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(int64_t(offset) + s.pixelOffsetShift));
    Put32(b, 14, s.infoSize);
    Put32(b, 18, uint32_t(s.width));
    Put32(b, 22, uint32_t(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(s.bitsPerPixel));
    Put32(b, 30, s.compression);
    Put32(b, 34, s.imageSize);
    Put32(b, 46, s.coloursUsed);
    for (int k = 0; k < s.tableEntries; ++k) {
        b[headers + 4 * k] = uint8_t(k / 2);       // blue
        b[headers + 4 * k + 1] = uint8_t(255 - k); // green
        b[headers + 4 * k + 2] = uint8_t(k);       // red
    }
    for (int y = 0; y < s.height; ++y) {
        uint8_t* row = b.data() + offset + std::size_t(rowBytes) * (s.height - 1 - y);
        for (int x = 0; x < s.width; ++x) {
            if (s.bitsPerPixel == 24) {
                row[3 * x] = 7;
                row[3 * x + 1] = uint8_t(y * 80);
                row[3 * x + 2] = uint8_t(x * 40);
                continue;
            }
            const int v = pixel(x, y);
            if (s.bitsPerPixel == 8) row[x] = uint8_t(v);
            else if (s.bitsPerPixel == 4) row[x / 2] |= uint8_t((v & 15) << ((x % 2) ? 0 : 4));
            else if (s.bitsPerPixel == 1) row[x / 8] |= uint8_t((v & 1) << (7 - x % 8));
        }
    }
    return b;
}

inline std::vector<uint8_t> MakeBmp(const BmpLayout& s) {
    return MakeBmp(s, [](int x, int y) { return x + 4 * y; });
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace views::testing

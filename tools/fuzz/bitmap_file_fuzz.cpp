// The bitmap reader on any bytes: the sketch and its palette.
#include "bitmap_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietPrompts();
    const std::u16string path = fuzz::WriteInput(data, size, ".bmp");
    views::CBitmapFile bitmap;
    bitmap.Load(path);
    views::CPaletteFile palette;
    palette.Load(path);
    return 0;
}

// Feeds arbitrary bytes to the BMP loader; a loaded picture must have the
// size its header claims, and every byte of it must be readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/gfx/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BitmapFile bitmap{};
    pixel_format = (size & 1) ? 15 : 16;
    if (bmp_load_memory(&bitmap, data, size) == 1) {
        const BITMAPINFOHEADER& h = bitmap.info_header;
        if (h.biWidth <= 0 || h.biHeight <= 0 || (h.biBitCount != 8 && h.biBitCount != 16) || !bitmap.buffer)
            std::abort();
        const size_t bytes = static_cast<size_t>(h.biWidth) * h.biHeight * (h.biBitCount / 8);
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; i++)
            sum += bitmap.buffer[i];
        if (sum == 0xFFFFFFFFu)
            std::abort();
        bmp_flip_rows(bitmap.buffer.get(), h.biWidth * (h.biBitCount / 8), h.biHeight);
    }
    if (size & 2)
        bmp_unload_file(&bitmap);
    return 0;
}

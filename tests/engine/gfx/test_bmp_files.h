// Builds BMP files in memory for the picture tests: rows given top row first,
// stored bottom-up (or top-down) with each row padded to 4 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/gfx/gfx.h"

namespace bmptest {

inline void put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// pixels: height rows of width * bits / 8 bytes, top row first. colors: the
// 8-bit colour table (red, green, blue); its size is written as biClrUsed.
inline std::vector<uint8_t> make_bmp(int width, int height, int bits, const std::vector<uint8_t>& pixels,
                                     const std::vector<PaletteEntry>& colors = {}, bool top_down = false)
{
    const size_t row = static_cast<size_t>(width) * (bits / 8);
    const size_t stored = (row + 3) & ~size_t{3};
    const size_t table = bits == 8 ? colors.size() * 4 : 0;
    const size_t offset = 54 + table;
    const size_t image = stored * static_cast<size_t>(height);
    std::vector<uint8_t> out(offset + image, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<uint32_t>(out.size()));
    put32(out, 10, static_cast<uint32_t>(offset));
    put32(out, 14, 40);
    put32(out, 18, static_cast<uint32_t>(width));
    put32(out, 22, static_cast<uint32_t>(top_down ? -height : height));
    put16(out, 26, 1);
    put16(out, 28, static_cast<uint32_t>(bits));
    put32(out, 34, static_cast<uint32_t>(image));
    put32(out, 38, 2835);
    put32(out, 42, 2835);
    put32(out, 46, bits == 8 ? static_cast<uint32_t>(colors.size()) : 0);
    for (size_t i = 0; bits == 8 && i < colors.size(); i++) {
        out[54 + 4 * i] = colors[i].blue;
        out[54 + 4 * i + 1] = colors[i].green;
        out[54 + 4 * i + 2] = colors[i].red;
    }
    for (int r = 0; r < height; r++) {
        const size_t stored_row = top_down ? static_cast<size_t>(r) : static_cast<size_t>(height - 1 - r);
        std::copy(pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(r)),
                  pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(r + 1)),
                  out.begin() + static_cast<ptrdiff_t>(offset + stored_row * stored));
    }
    return out;
}

// A grey ramp palette with a few distinct colours at the start.
inline std::vector<PaletteEntry> test_palette(size_t count = 256)
{
    std::vector<PaletteEntry> colors(count);
    for (size_t i = 0; i < count; i++)
        colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
    return colors;
}

// Writes bytes to a fresh file in the test's temporary folder; returns its path.
inline std::string write_temp(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = ::testing::TempDir() + "tarvoth_" + std::to_string(::getpid()) + "_" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

} // namespace bmptest

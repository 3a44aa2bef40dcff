/*
 * Turns a block of RGBA bytes into a PNG held in memory by driving libpng's write interface. The
 * entry point checks the buffer size, creates the libpng structs and hands them to a helper that
 * sends header, rows and trailer. Output and error text meet in one sink, which libpng passes back
 * to the callbacks.
 */
#include "engine/render/png_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <png.h>

namespace orn::engine {

namespace {

struct Sink {
    std::vector<uint8_t>* out;
    char message[128];
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// libpng unwinds by longjmp; no C++ exception may cross its C frames.
[[noreturn]] void keepMessage(png_structp png, png_const_charp message) {
    // The text is copied, cut to 127 characters if longer, so that it outlives the jump.
    if (auto* sink = static_cast<Sink*>(png_get_error_ptr(png)))
        std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, so the longjmp back to it skips no destructor.
bool writeRows(png_structp png, png_infop info, Sink& sink, uint32_t width, uint32_t height, const uint8_t* rows) {
    // Returns 0 when armed and 1 after keepMessage jumps, so it must precede the calls below,
    // which may fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &sink, appendBytes, flushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Widening row first keeps the offset out of 32-bit arithmetic; at width 3, row 2 starts at
    // byte 24.
    for (uint32_t row = 0; row < height; ++row) png_write_row(png, rows + std::size_t{row} * width * 4);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgbaTopFirst) {
    // writeRows reads without bounds checks, so this is what keeps it inside the buffer: 2 x 3
    // pixels need exactly 24 bytes.
    if (rgbaTopFirst.size() != std::size_t{width} * height * 4)
        throw std::runtime_error("PNG encoding failed: the pixels do not match the size");
    std::vector<uint8_t> out;
    Sink sink{&out, "unknown error"};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, keepMessage, ignoreWarning);
    if (!png) throw std::runtime_error("PNG encoding failed: no encoder");
    png_infop info = png_create_info_struct(png);
    bool written = info && writeRows(png, info, sink, width, height, rgbaTopFirst.data());
    // Freed before the throw, so failure and success both release the structs.
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error(std::string("PNG encoding failed: ") + sink.message);
    return out;
}

}  // namespace orn::engine

/*
 * Wraps libjpeg for decoding and encoding goods pictures in memory. Each of decodeInto and
 * encodeInto installs an ErrorManager whose fatal errors and damage warnings longjmp back to a
 * setjmp in that same function, which destroys the libjpeg object and reports the formatted
 * message. Decoding reads the header and checks the size against Limits before any QImage is
 * allocated, while a progress monitor caps the scans. Encoding writes into a malloc'd buffer that
 * grows by doubling; encode copies the used part into a QByteArray and frees the buffer. readSize
 * runs the same decoder header-only with limits wide enough for any header.
 */
#include "goods/jpeg_codec.h"

#include "goods/picture_pixels.h"

#include <QImage>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>

// jpeglib.h first: jerror.h depends on the configuration it includes.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// libjpeg reports a fatal error by calling error_exit, whose default ends the process. Ours jumps
// back to the call instead. Between setjmp and a jump only plain C data of libjpeg and objects
// owned by the caller's frame are live, so no destructor is skipped.

namespace {

struct ErrorManager {
    // pub must stay the first member: libjpeg hands back &pub as info->err, and the casts back to
    // ErrorManager rely on it being at offset zero.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Filled by format_message or snprintf before each jump and read by the setjmp branch.
    char message[JMSG_LENGTH_MAX];
    // Read by watchScans through info->err, since the progress monitor gets no other context.
    int maxScans;
};

void failWith(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings that mean the data is damaged: decoding on would show grey or garbled parts.
bool isDamage(int code)
{
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
        return true;
    default:
        return false;
    }
}

void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    // A level below zero is a warning; only the damage warnings stop decoding.
    if (isDamage(info->err->msg_code))
        failWith(info);
    // Other warnings are counted as the default handler counts them, and decoding goes on.
    ++info->err->num_warnings;
}

// Without this, libjpeg's default would print messages to stderr.
void silence(j_common_ptr) {}

void watchScans(j_common_ptr info)
{
    // Encoding installs no progress monitor, but the check keeps the cast below to decompress
    // objects.
    if (!info->is_decompressor)
        return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    // input_scan_number grows with each scan of a progressive file; with maxScans 1000, scan 1001
    // stops decoding.
    if (decompress->input_scan_number > errors->maxScans) {
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", errors->maxScans);
        std::longjmp(errors->jump, 1);
    }
}

void install(ErrorManager& errors, jpeg_error_mgr*& slot)
{
    slot = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failWith;
    errors.pub.emit_message = onMessage;
    errors.pub.output_message = silence;
    // An empty message means a jump without formatted text reports an empty reason.
    errors.message[0] = '\0';
}

// How many bytes libjpeg itself may hold: a progressive picture keeps every coefficient.
constexpr long kMaxLibraryMemory = 600L * 1024 * 1024;

bool decodeInto(const QByteArray& data, const JpegCodec::Limits& limits, bool headerOnly, QImage* image,
                QSize* size, QString* error)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    errors.maxScans = limits.maxScans;
    install(errors, info.err);
    // setjmp returns 0 on the way in and 1 after a longjmp; every jump lands here and cleans up.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        *image = QImage();
        if (error)
            *error = QString::fromLatin1(errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    // Caps the memory libjpeg takes for itself, such as the coefficients a progressive picture
    // keeps.
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    progress.progress_monitor = watchScans;
    info.progress = &progress;
    // Empty input gets its own message and never reaches the library.
    if (data.isEmpty()) {
        jpeg_destroy_decompress(&info);
        if (error)
            *error = QStringLiteral("empty file");
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    // With TRUE, data holding no image, or no JPEG at all, ends in error_exit and so in the jump.
    jpeg_read_header(&info, TRUE);
    const qint64 width = info.image_width;
    const qint64 height = info.image_height;
    *size = QSize(int(width), int(height));
    // The sides are qint64, so the product cannot overflow; 30000 x 30000 = 900,000,000 passes
    // maxSide but exceeds maxPixels and is refused before any pixel buffer exists.
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        width * height > limits.maxPixels) {
        jpeg_destroy_decompress(&info);
        if (error)
            *error =
                QStringLiteral("a picture of %1 x %2 pixels is beyond the limits").arg(width).arg(height);
        return false;
    }
    // readSize stops here with *size filled.
    if (headerOnly) {
        jpeg_destroy_decompress(&info);
        return true;
    }

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // One component is read as grey, CMYK and YCCK as CMYK (converted below), everything else as
    // RGB.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int outWidth = int(info.output_width);
    const int outHeight = int(info.output_height);
    // Grey at one byte and RGB888 at three bytes per pixel match libjpeg's row layout, so rows go
    // straight into the image; CMYK has four bytes in and is converted into RGB32.
    const QImage::Format format = info.output_components == 1 ? QImage::Format_Grayscale8
                                  : cmyk                      ? QImage::Format_RGB32
                                                              : QImage::Format_RGB888;
    *image = QImage(outWidth, outHeight, format);
    // QImage gives a null image when it cannot allocate; the jump reuses the common cleanup.
    if (image->isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "no memory for %d x %d pixels", outWidth,
                      outHeight);
        std::longjmp(errors.jump, 1);
    }
    JSAMPARRAY buffer = nullptr;
    // One row of four bytes per pixel from libjpeg's image pool, freed by jpeg_destroy_decompress.
    if (cmyk)
        buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                           JDIMENSION(outWidth) * 4, 1);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        if (!cmyk) {
            JSAMPROW row = image->scanLine(y);
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, buffer, 1);
        // Adobe writes CMYK inverted; the others are rare enough to read the same way.
        auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
        const JSAMPLE* in = buffer[0];
        for (int x = 0; x < outWidth; ++x, in += 4) {
            const int k = in[3];
            // Each inverted channel is scaled by k: (255, 128, 0, 255) gives (255, 128, 0), and k
            // = 0 gives black.
            out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
        }
    }
    // Finishing may still raise damage through onMessage, which jumps like any other failure.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The encoded bytes in a buffer of our own, so that a failure half-way leaves nothing to guess.
struct MemoryDestination {
    // Also the first member, so info->dest can be cast back to MemoryDestination.
    jpeg_destination_mgr pub;
    // The caller owns this buffer and frees it whether encoding succeeded or not.
    unsigned char* data;
    size_t capacity;
};

void startBuffer(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    // The first buffer holds 64 KiB; growBuffer doubles it as needed.
    dest->capacity = 64 * 1024;
    dest->data = static_cast<unsigned char*>(std::malloc(dest->capacity));
    if (!dest->data)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    dest->pub.next_output_byte = dest->data;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean growBuffer(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    // libjpeg calls this only when the buffer is full, so the old bytes are kept and writing goes
    // on after them: 64 KiB, then 128 KiB, then 256 KiB.
    const size_t grown = dest->capacity * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(dest->data, grown));
    if (!data)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    dest->data = data;
    dest->pub.next_output_byte = data + dest->capacity;
    dest->pub.free_in_buffer = grown - dest->capacity;
    dest->capacity = grown;
    return TRUE;
}

// Nothing to flush; encode reads the length as capacity minus free_in_buffer.
void endBuffer(j_compress_ptr) {}

bool encodeInto(const QImage& rgb, int quality, MemoryDestination* dest, QString* error)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    // Unused here: watchScans acts only on decompression and no progress monitor is set.
    errors.maxScans = 0;
    install(errors, info.err);
    // dest->data may already hold a buffer; encode frees it.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        if (error)
            *error = QString::fromLatin1(errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    dest->pub.init_destination = startBuffer;
    dest->pub.empty_output_buffer = growBuffer;
    dest->pub.term_destination = endBuffer;
    info.dest = &dest->pub;
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    // Three RGB components match the RGB888 rows that encode passes in.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Huffman tables fitted to this picture give a smaller file for an extra pass.
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const; writing only reads the rows.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

namespace JpegCodec {

std::optional<QSize> readSize(const QByteArray& data)
{
    QImage unused;
    QSize size;
    Limits any;
    // These limits cover any size the 16-bit header fields can hold, so only an unreadable header
    // makes readSize fail.
    any.maxSide = 65535;
    any.maxPixels = qint64(65535) * 65535;
    if (!decodeInto(data, any, true, &unused, &size, nullptr))
        return std::nullopt;
    return size;
}

std::optional<QImage> decode(const QByteArray& data, QString* error, const Limits& limits)
{
    QImage image;
    QSize size;
    if (!decodeInto(data, limits, false, &image, &size, error))
        return std::nullopt;
    return image;
}

std::optional<QByteArray> encode(const QImage& image, int quality, QString* error)
{
    if (image.isNull() || image.width() > 65500 || image.height() > 65500) {
        if (error)
            *error = QStringLiteral("no picture to encode");
        return std::nullopt;
    }
    // Alpha is flattened on white, then the pixels are laid out as three bytes to match
    // input_components.
    const QImage rgb = PicturePixels::onWhite(image).convertToFormat(QImage::Format_RGB888);
    MemoryDestination dest{};
    // The quality is clamped: 0 becomes 1, 120 becomes 100.
    const bool ok = encodeInto(rgb, qBound(1, quality, 100), &dest, error);
    std::optional<QByteArray> encoded;
    if (ok)
        encoded = QByteArray(reinterpret_cast<const char*>(dest.data),
                             qsizetype(dest.capacity - dest.pub.free_in_buffer));
    // dest was zero-initialised, so this is free(nullptr) when no buffer was ever allocated.
    std::free(dest.data);
    return encoded;
}

} // namespace JpegCodec

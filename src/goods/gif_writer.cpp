#include "goods/gif_writer.h"

#include "goods/picture_pixels.h"

#include <QImage>

#include <vector>

namespace {

// Codes of variable width packed from the lowest bit up, in sub-blocks of at most 255 bytes.
class CodeStream {
public:
    explicit CodeStream(QByteArray& out) : m_out(out) {}

    void write(int code, int width)
    {
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            put(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void finish()
    {
        if (m_count > 0)
            put(char(m_bits & 0xff));
        flushBlock();
        m_out.append('\0'); // block terminator
    }

private:
    void put(char byte)
    {
        m_block.append(byte);
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray& m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

void appendWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// The usual GIF LZW: the dictionary grows to 4096 codes, then a clear code starts it again.
void compress(const QImage& indexed, int minCodeSize, QByteArray& out)
{
    constexpr int maxCode = 4095;
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    // next[code * 256 + pixel]: the code of that string followed by the pixel, valid while its
    // upper half holds the current generation; a clear code starts a new generation instead of
    // wiping the table.
    std::vector<quint32> next(std::size_t(maxCode + 1) * 256, 0);
    quint32 generation = 1;
    CodeStream stream(out);
    int codeSize = minCodeSize + 1;
    int lastCode = endCode;
    stream.write(clearCode, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = row[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            quint32& entry = next[std::size_t(current) * 256 + std::size_t(pixel)];
            if (entry >> 16 == generation) {
                current = int(entry & 0xffff);
                continue;
            }
            stream.write(current, codeSize);
            entry = generation << 16 | quint32(++lastCode);
            if (lastCode >= (1 << codeSize) && codeSize < 12)
                ++codeSize;
            if (lastCode == maxCode) {
                stream.write(clearCode, codeSize);
                ++generation;
                codeSize = minCodeSize + 1;
                lastCode = endCode;
            }
            current = pixel;
        }
    }
    stream.write(current, codeSize);
    // The reader adds one more entry on reading that code and may widen the next one.
    if (lastCode + 1 >= (1 << codeSize) && codeSize < 12)
        ++codeSize;
    stream.write(endCode, codeSize);
    stream.finish();
}

} // namespace

namespace GifWriter {

std::optional<QByteArray> encode(const QImage& image, QString* error)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535) {
        if (error)
            *error = QStringLiteral("no picture to encode");
        return std::nullopt;
    }
    const QImage opaque = PicturePixels::onWhite(image);
    const QImage indexed = opaque.format() == QImage::Format_Indexed8
                               ? opaque
                               : opaque.convertToFormat(QImage::Format_RGB32)
                                     .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    QList<QRgb> colours = indexed.colorTable();
    if (indexed.isNull() || colours.isEmpty() || colours.size() > 256) {
        if (error)
            *error = QStringLiteral("the picture has no palette of 256 colours");
        return std::nullopt;
    }
    int bits = 1;
    while ((1 << bits) < colours.size())
        ++bits;
    colours.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    appendWord(out, indexed.width());
    appendWord(out, indexed.height());
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global colour table of 2^bits
    out.append('\0');                                        // background colour
    out.append('\0');                                        // pixel aspect ratio
    for (QRgb colour : std::as_const(colours)) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(',');
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, indexed.width());
    appendWord(out, indexed.height());
    out.append('\0'); // no local colour table, not interlaced
    const int minCodeSize = qMax(2, bits);
    out.append(char(minCodeSize));
    compress(indexed, minCodeSize, out);
    out.append(';');
    return out;
}

} // namespace GifWriter

/*
 * Builds and reads Pix payloads, text made of fields with an id, a length and a value, closed by a
 * checksum. demoPixPayload() writes one, pixPayloadFields() checks and splits one, and
 * pixPayloadCents() takes the amount from the split fields. qrPngBase64() draws a text as a QR
 * code and writes the PNG itself through the chunk and zlib helpers; built without the qrencode
 * library it gives an empty string.
 */
#include "pix_codes.h"

#include <QByteArray>

#ifdef ORAVELA_DEVSERVICE_QRENCODE
#include <qrencode.h>
#endif

#include <array>
#include <cmath>

namespace oravela::dev {

namespace {

// The length is padded to two digits: id "58" with "BR" gives "5802BR".
QString emvField(const QString& id, const QString& value)
{
    return id + QStringLiteral("%1").arg(value.toUtf8().size(), 2, 10, QLatin1Char('0')) + value;
}

// CRC-16 with polynomial 0x1021 and start 0xFFFF, highest bit first; "123456789" gives "29B1".
// Padding keeps four digits for small values.
QString emvCrc(const QString& text)
{
    quint16 crc = 0xFFFF;
    for (const char byte : text.toUtf8()) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

#ifdef ORAVELA_DEVSERVICE_QRENCODE
quint32 pngCrc(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    // The CRC covers the type and the data, while the length before them counts the data alone.
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    appendBigEndian(png, pngCrc(typed));
}

// The rows of a grey image as a zlib stream of stored (uncompressed) blocks.
QByteArray storedZlib(const QByteArray& raw)
{
    QByteArray out("\x78\x01", 2);
    qsizetype at = 0;
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465, the
        // second marked last. The do loop writes a final block even for empty input.
        const qsizetype length = std::min<qsizetype>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        out.append(char(last ? 1 : 0));
        out.append(char(length & 0xFF)).append(char((length >> 8) & 0xFF));
        out.append(char(~length & 0xFF)).append(char((~length >> 8) & 0xFF));
        out.append(raw.mid(at, length));
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, which closes a zlib stream.
    quint32 a = 1;
    quint32 b = 0;
    for (const char byte : raw) {
        a = (a + quint8(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}
#endif

} // namespace

QString demoPixPayload(const QString& key, std::optional<qint64> valueCents, const QString& reference)
{
    QString text = emvField(QStringLiteral("00"), QStringLiteral("01"))
        + emvField(QStringLiteral("26"),
            emvField(QStringLiteral("00"), QStringLiteral("br.gov.bcb.pix")) + emvField(QStringLiteral("01"), key))
        + emvField(QStringLiteral("52"), QStringLiteral("0000"))
        + emvField(QStringLiteral("53"), QStringLiteral("986"));
    // 12345 cents become "123.45" and 5 cents "0.05"; without a value the field is left out.
    if (valueCents)
        text += emvField(QStringLiteral("54"),
            QStringLiteral("%1.%2").arg(*valueCents / 100).arg(*valueCents % 100, 2, 10, QLatin1Char('0')));
    text += emvField(QStringLiteral("58"), QStringLiteral("BR"))
        + emvField(QStringLiteral("59"), QStringLiteral("CLINICA DEMO ODONTOLOGIA"))
        + emvField(QStringLiteral("60"), QStringLiteral("SAO PAULO"))
        + emvField(QStringLiteral("62"), emvField(QStringLiteral("05"), reference.left(25))) + QStringLiteral("6304");
    // The checksum also covers its own id and length, "6304", so these are added first.
    return text + emvCrc(text);
}

std::optional<QHash<QString, QString>> pixPayloadFields(const QString& payload)
{
    const QString text = payload.trimmed();
    // The checksum is computed over all but the last four characters and compared with them in
    // upper case.
    if (text.size() < 8 || !text.startsWith(u"000201") || emvCrc(text.chopped(4)) != text.right(4).toUpper())
        return std::nullopt;
    QHash<QString, QString> fields;
    qsizetype at = 0;
    while (at + 4 <= text.size()) {
        bool read = false;
        const int length = text.mid(at + 2, 2).toInt(&read);
        if (!read || at + 4 + length > text.size())
            return std::nullopt;
        // Nested fields stay together as one unsplit value, and a repeated id keeps its last
        // value.
        fields.insert(text.mid(at, 2), text.mid(at + 4, length));
        at += 4 + length;
    }
    if (at != text.size())
        return std::nullopt;
    return fields;
}

std::optional<qint64> pixPayloadCents(const QHash<QString, QString>& fields)
{
    bool read = false;
    const double amount = fields.value(QStringLiteral("54")).toDouble(&read);
    if (!read || amount <= 0 || amount > 1e12)
        return std::nullopt;
    // Rounded, since 0.29 * 100 falls just below 29 as a double and would be cut to 28.
    return qint64(std::llround(amount * 100));
}

QString qrPngBase64(const QString& text)
{
#ifdef ORAVELA_DEVSERVICE_QRENCODE
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    constexpr int scale = 4;
    constexpr int quiet = 4;
    const int modules = code->width;
    // A code of 21 modules gives (21 + 8) * 4 = 116 pixels a side.
    const int side = (modules + 2 * quiet) * scale;
    QByteArray raw;
    raw.reserve(qsizetype(side) * (side + 1));
    for (int y = 0; y < side; ++y) {
        // Each PNG row starts with a filter byte, 0 for none, hence side + 1 bytes per row.
        raw.append('\0');
        // Pixel rows 0 to 15 give -4 to -1, the light border; pixel row 16 is the first of the
        // code.
        const int row = y / scale - quiet;
        for (int x = 0; x < side; ++x) {
            const int column = x / scale - quiet;
            const bool inside = row >= 0 && row < modules && column >= 0 && column < modules;
            const bool dark = inside && (code->data[row * modules + column] & 1);
            raw.append(dark ? '\0' : char(0xFF));
        }
    }
    QRcode_free(code);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(side));
    appendBigEndian(header, quint32(side));
    // 8 bits per pixel, greyscale, then the standard compression and filter methods and no
    // interlacing.
    header.append(char(8)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", storedZlib(raw));
    appendChunk(png, "IEND", {});
    return QString::fromLatin1(png.toBase64());
#else
    Q_UNUSED(text);
    return {};
#endif
}

} // namespace oravela::dev

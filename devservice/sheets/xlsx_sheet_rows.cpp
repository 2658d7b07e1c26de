/*
 * Reads an .xlsx upload as what it is, a zip archive of XML files. The archive's directory is
 * indexed once in the constructor, and a file is unpacked only when asked for by name. The sheet's
 * XML is then walked cell by cell, with the shared strings loaded first because text cells hold
 * just an index into them. A missing or unreadable sheet gives nullopt, while missing shared
 * strings do not stop the import.
 */
#include "sheets/sheet_rows.h"

#include <QHash>
#include <QXmlStreamReader>

#ifdef ORAVELA_DEVSERVICE_ZLIB
#include <zlib.h>
#endif

namespace oravela::dev {

namespace {

// Puts the lowest byte first, as zip does: the bytes 50 4B 03 04 give 0x04034b50. A range outside
// the buffer reads as 0, which matches no signature, so a cut-off archive ends the searches below
// instead of being read past its end.
quint32 xlsxLittleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

#ifdef ORAVELA_DEVSERVICE_ZLIB
std::optional<QByteArray> xlsxInflate(const QByteArray& packed, quint32 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream {};
    // The negative window size asks for raw deflate data. Zip entries carry no zlib header, and
    // with a positive value inflate would reject them.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The output buffer has exactly the size the directory promised, so data that ends early or
    // needs more room is refused rather than returned in part.
    if (status != Z_STREAM_END || stream.total_out != size)
        return std::nullopt;
    return out;
}
#else
// Without zlib, entries stored uncompressed (method 0) can still be read, because they do not come
// through here.
std::optional<QByteArray> xlsxInflate(const QByteArray&, quint32) { return std::nullopt; }
#endif

// The files of a zip archive by name (only the ones asked for are unpacked).
class XlsxArchive
{
public:
    explicit XlsxArchive(const QByteArray& bytes)
        : m_bytes(bytes)
    {
        // The end record sits in the last 64 KiB + 22 bytes; its comment may follow it.
        for (qsizetype at = bytes.size() - 22; at >= 0 && at >= bytes.size() - 65557; --at) {
            if (xlsxLittleEndian(bytes, at, 4) == 0x06054b50) {
                // The end record holds the directory's start at offset 16 and its entry count at
                // offset 10. If no end record is found, m_entries stays empty and file() returns
                // nullopt for each name.
                readDirectory(xlsxLittleEndian(bytes, at + 16, 4), xlsxLittleEndian(bytes, at + 10, 2));
                break;
            }
        }
    }

    std::optional<QByteArray> file(const QString& name) const
    {
        const auto entry = m_entries.constFind(name);
        if (entry == m_entries.cend())
            return std::nullopt;
        const qsizetype local = entry->localOffset;
        if (xlsxLittleEndian(m_bytes, local, 4) != 0x04034b50)
            return std::nullopt;
        // The local header is 30 bytes plus its own name and extra field. Their lengths are read
        // again here because the extra field may differ from the directory's. With a 24-character
        // name and no extra field the data starts at local + 54.
        const qsizetype data
            = local + 30 + xlsxLittleEndian(m_bytes, local + 26, 2) + xlsxLittleEndian(m_bytes, local + 28, 2);
        if (data + entry->packedSize > m_bytes.size())
            return std::nullopt;
        const QByteArray packed = m_bytes.mid(data, entry->packedSize);
        if (entry->method == 0)
            return packed;
        return entry->method == 8 ? xlsxInflate(packed, entry->size) : std::nullopt;
    }

private:
    struct Entry
    {
        quint32 method = 0;
        quint32 packedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };

    void readDirectory(qsizetype at, quint32 count)
    {
        // The signature check also ends the loop when the count is larger than the entries present
        // or the position leaves the buffer.
        for (quint32 i = 0; i < count && xlsxLittleEndian(m_bytes, at, 4) == 0x02014b50; ++i) {
            const quint32 nameSize = xlsxLittleEndian(m_bytes, at + 28, 2);
            const QString name = QString::fromUtf8(m_bytes.mid(at + 46, nameSize));
            m_entries.insert(name,
                Entry { xlsxLittleEndian(m_bytes, at + 10, 2), xlsxLittleEndian(m_bytes, at + 20, 4),
                    xlsxLittleEndian(m_bytes, at + 24, 4), xlsxLittleEndian(m_bytes, at + 42, 4) });
            // A directory entry is 46 fixed bytes followed by name, extra field and comment;
            // leaving one out would make the next signature check fail and lose the remaining
            // files.
            at += 46 + nameSize + xlsxLittleEndian(m_bytes, at + 30, 2) + xlsxLittleEndian(m_bytes, at + 32, 2);
        }
    }

    QByteArray m_bytes;
    QHash<QString, Entry> m_entries;
};

// The texts of <si> items, each the joined <t> runs inside it.
QStringList xlsxSharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // An item without text still adds an empty string, since cells refer to these by position
        // and a gap would shift the later ones.
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}

// "C12" → 2 (columns from 0).
int xlsxColumnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        // Letters count as base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, and the
        // return makes it 27. A reference without letters ends as -1, which xlsxRowsOf skips.
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

QList<SheetRow> xlsxRowsOf(const QByteArray& xml, const QStringList& shared)
{
    QList<SheetRow> rows;
    QXmlStreamReader reader(xml);
    // Type and column are kept from the cell's start tag until its value element arrives in a
    // later turn of the loop.
    QString type;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"row") {
            rows.append(SheetRow { reader.attributes().value(QLatin1String("r")).toInt(), {} });
        } else if (reader.name() == u"c" && !rows.isEmpty()) {
            type = reader.attributes().value(QLatin1String("t")).toString();
            column = xlsxColumnOf(reader.attributes().value(QLatin1String("r")));
        } else if ((reader.name() == u"v" || reader.name() == u"t") && !rows.isEmpty() && column >= 0) {
            QString value = reader.readElementText();
            // Type "s" means the value is an index into the shared strings; an index out of range
            // gives an empty text.
            if (type == u"s")
                value = shared.value(value.toInt());
            QStringList& cells = rows.last().cells;
            // Sheets may leave out empty cells, so the gap is filled: a row with only A and C gets
            // three cells, the middle one empty.
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = value;
        }
    }
    return rows;
}

} // namespace

std::optional<QList<SheetRow>> xlsxSheetRows(const QByteArray& bytes)
{
    const XlsxArchive archive(bytes);
    const std::optional<QByteArray> sheet = archive.file(QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet)
        return std::nullopt;
    const std::optional<QByteArray> shared = archive.file(QStringLiteral("xl/sharedStrings.xml"));
    return xlsxRowsOf(*sheet, shared ? xlsxSharedStrings(*shared) : QStringList());
}

} // namespace oravela::dev

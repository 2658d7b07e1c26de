/*
 * Decides a file's type from its bytes and reduces it to one lower-case extension with a leading
 * dot. `savedFileExtension` asks the signature tests first; bytes without a known signature are
 * either text, where the extension asked for still counts, or ".bin". `isKnownSavedFile` runs the
 * same decision on a file already on disk and compares the answer with its name. The list lookups
 * at the end share `lowerExtension` with it, so spellings such as "PDF" and ".pdf" count as equal.
 */
#include "core/storage/saved_file_type.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

// Enough of a file to tell its type and whether it is text.
constexpr qsizetype savedFileSniffBytes = 64 * 1024;

// Gives one spelling to compare by: " JPEG" becomes ".jpeg" and then ".jpg", the form
// `signatureExtension` answers. Blank input stays empty rather than turning into a lone dot.
QString lowerExtension(const QString& extension)
{
    QString lower = extension.trimmed().toLower();
    if (!lower.isEmpty() && !lower.startsWith(u'.'))
        lower.prepend(u'.');
    return lower == u".jpeg" ? QStringLiteral(".jpg") : lower;
}

bool isZipSheet(const QByteArray& bytes)
{
    // The entry names of a zip are stored as they are, in the local headers and in the directory at its end.
    return bytes.startsWith("PK\x03\x04") && bytes.contains("[Content_Types].xml") && bytes.contains("xl/");
}

bool isMp3(const QByteArray& bytes)
{
    // Where char is signed, 0xFF would read as -1 and never equal 0xFF, hence the cast.
    const auto byte = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes.at(at)); };
    // Without an ID3 tag, a frame starts with eleven set bits: FF FB passes, as FB & E0 is E0,
    // while JPEG's FF D8 gives C0 and fails.
    return bytes.startsWith("ID3") || (bytes.size() >= 2 && byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0);
}

// The extension of bytes known by their signature; empty for none.
QString signatureExtension(const QByteArray& bytes)
{
    // RIFF is a container shared by WebP and WAV; bytes 8 to 11 tell which. Shorter input leaves
    // the view empty, so neither matches and the slice stays in range.
    const QByteArrayView riffKind = bytes.size() >= 12 ? QByteArrayView(bytes).sliced(8, 4) : QByteArrayView();
    if (bytes.startsWith("%PDF"))
        return QStringLiteral(".pdf");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral(".png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral(".gif");
    if (bytes.startsWith("RIFF") && riffKind == "WEBP")
        return QStringLiteral(".webp");
    if (bytes.startsWith("RIFF") && riffKind == "WAVE")
        return QStringLiteral(".wav");
    if (isZipSheet(bytes))
        return QStringLiteral(".xlsx");
    if (bytes.startsWith("OggS"))
        return QStringLiteral(".ogg");
    if (bytes.startsWith("\x1A\x45\xDF\xA3"))
        return QStringLiteral(".webm");
    // The first four bytes hold the box size, so the mark is looked for from offset 4.
    if (bytes.size() >= 12 && QByteArrayView(bytes).sliced(4, 7) == "ftypM4A")
        return QStringLiteral(".m4a");
    if (isMp3(bytes))
        return QStringLiteral(".mp3");
    return {};
}

// Text in any of the 8-bit encodings exports come in (UTF-8, or Windows-1252 for older sheet programs): no
// NUL or control byte but tabs, line breaks and form feeds.
bool isText(const QByteArray& bytes)
{
    const QByteArrayView start = QByteArrayView(bytes).first(std::min(bytes.size(), savedFileSniffBytes));
    // Empty input has no offending byte and counts as text. The cast keeps bytes from 0x80 up,
    // such as 0xE9, from turning negative and falling below 0x20.
    return std::none_of(start.begin(), start.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F;
    });
}

bool readsAsXml(const QByteArray& bytes)
{
    QByteArray start = bytes.left(256);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    // XML without a declaration is not recognised here and ends up as ".txt".
    return start.trimmed().startsWith("<?xml");
}

// Expects `intended` already normalised. A type that needs a signature is not granted to text:
// plain text asked for as ".pdf" becomes ".txt".
QString textExtension(const QByteArray& bytes, const QString& intended)
{
    static const QStringList texts { ".csv", ".json", ".xml", ".txt" };
    static const QStringList sheets { ".xlsx", ".xls", ".ods" };
    if (texts.contains(intended))
        return intended;
    if (sheets.contains(intended))
        return QStringLiteral(".csv");
    return readsAsXml(bytes) ? QStringLiteral(".xml") : QStringLiteral(".txt");
}

} // namespace

QString savedFileExtension(const QByteArray& bytes, const QString& intendedExtension)
{
    // Signatures go before the text test because a file starting with "%PDF" can consist of plain
    // characters and would pass as text.
    const QString known = signatureExtension(bytes);
    if (!known.isEmpty())
        return known;
    return isText(bytes) ? textExtension(bytes, lowerExtension(intendedExtension)) : QStringLiteral(".bin");
}

bool isKnownSavedFile(const QString& path)
{
    const QString extension = lowerExtension(QFileInfo(path).suffix());
    QFile file(path);
    // ".bin" is refused by name, since unrecognised bytes would answer ".bin" too and so appear to
    // agree.
    if (extension.size() < 2 || extension == u".bin" || !file.open(QIODevice::ReadOnly))
        return false;
    // The file's own extension is passed as the wish, so text named ".csv" agrees, while text
    // named ".exe" answers ".txt" and is refused.
    return savedFileExtension(file.read(savedFileSniffBytes), extension) == extension;
}

bool isSavedFileExtension(const QString& extension)
{
    static const QStringList saved { ".pdf", ".png", ".jpg", ".gif", ".webp", ".xlsx", ".ogg", ".webm", ".m4a", ".mp3",
        ".wav", ".csv", ".json", ".xml", ".txt", ".bin" };
    return saved.contains(lowerExtension(extension));
}

bool isExecutableExtension(const QString& extension)
{
    static const QStringList programs { ".exe", ".dll", ".com", ".bat", ".cmd", ".ps1", ".psm1", ".psd1", ".vbs",
        ".vbe", ".js", ".jse", ".wsf", ".wsh", ".hta", ".msi", ".msp", ".mst", ".scr", ".cpl", ".pif", ".lnk", ".url",
        ".website", ".scf", ".inf", ".ini", ".reg", ".sys", ".drv", ".ocx", ".jar", ".appref-ms", ".application",
        ".gadget", ".msc", ".library-ms", ".settingcontent-ms", ".search-ms", ".searchconnector-ms", ".chm", ".iso",
        ".img", ".vhd", ".vhdx", ".sh", ".desktop", ".html", ".htm", ".xhtml", ".svg", ".mht", ".mhtml", ".shtml",
        ".py", ".pyw", ".pl", ".rb", ".app", ".command", ".docm", ".xlsm", ".pptm", ".dotm", ".xltm", ".xlam",
        ".ppam" };
    return programs.contains(lowerExtension(extension));
}

} // namespace oravela

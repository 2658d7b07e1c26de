#include "core/storage/saved_file_name.h"

#include "core/storage/saved_file_type.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

constexpr qsizetype savedFileNameMaxLength = 120;

bool isForbiddenInFileName(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Format
        || QStringView(u"<>:\"/\\|?*").contains(c);
}

// The last component of a Windows or POSIX path: a name like "..\\..\\x" or "/etc/x" keeps only "x".
QString lastPathComponent(const QString& name)
{
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return name.mid(cut + 1);
}

// "CON", "nul .txt", "COM¹.csv", "CONIN$": Windows opens the device instead of a file, whatever follows
// the name after blanks or a dot.
bool isWindowsDeviceName(const QString& name)
{
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[0-9\u00B9\u00B2\u00B3]|lpt[0-9\u00B9\u00B2\u00B3]|conin\\$|conout\\$|"
                       "clock\\$)[ ]*(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// An extension to add, cleaned like a name: ".pdf" stays, anything but a dot and up to ten letters or digits
// once invisible marks and blanks are dropped ("pdf:evil", "\\..\\evil") is no extension.
QString cleanedExtension(const QString& extension)
{
    QString letters;
    for (const QChar c : extension) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            letters += c;
        else if (!(c.category() == QChar::Other_Format || c.isSpace() || (c == u'.' && letters.isEmpty())))
            return {};
    }
    return letters.isEmpty() || letters.size() > 10 ? QString() : u'.' + letters;
}

QString cleanedFileName(const QString& suggested)
{
    QString name;
    for (const QChar c : lastPathComponent(suggested))
        name += isForbiddenInFileName(c) ? QChar(u'_') : c;
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'.' || name[start].isSpace()))
        ++start;
    qsizetype end = name.size();
    while (end > start && (name[end - 1] == u'.' || name[end - 1].isSpace()))
        --end;
    name = name.mid(start, end - start);
    if (isWindowsDeviceName(name))
        name.prepend(u'_');
    return name;
}

// Keeps the extension when the name must be shortened.
QString shortenedFileName(const QString& name)
{
    if (name.size() <= savedFileNameMaxLength)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot > 0 && name.size() - dot <= 10 ? name.mid(dot) : QString();
    qsizetype keep = savedFileNameMaxLength - suffix.size();
    if (name[keep].isLowSurrogate())
        --keep; // never half a character
    return name.left(keep) + suffix;
}

QString nameSuffix(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

// The name without an extension of a type the file is not ("x.pdf_evil.exe" saved as a PDF is "x.pdf_evil").
QString withoutForeignExtension(const QString& name, const QString& extension)
{
    const QString suffix = nameSuffix(name);
    if (suffix.isEmpty() || suffix.compare(extension, Qt::CaseInsensitive) == 0)
        return name;
    return isExecutableExtension(suffix) || isSavedFileExtension(suffix) ? name.chopped(suffix.size()) : name;
}

// A program's or a shortcut's extension left at the end stops being one ("evil.dll" is "evil_dll").
QString withoutProgramExtension(QString name)
{
    while (isExecutableExtension(nameSuffix(name)))
        name[name.lastIndexOf(u'.')] = u'_';
    return name;
}

} // namespace

QString safeSavedFileName(const QString& suggested, const QString& fallback, const QString& rawExtension)
{
    QString extension = cleanedExtension(rawExtension);
    if (isExecutableExtension(extension))
        extension.clear();
    QString name = cleanedFileName(suggested);
    if (name.isEmpty())
        name = cleanedFileName(fallback);
    if (!extension.isEmpty()) {
        name = withoutForeignExtension(name, extension);
        if (!name.endsWith(extension, Qt::CaseInsensitive))
            name += extension;
    }
    return shortenedFileName(withoutProgramExtension(name));
}

bool isSafeFileName(const QString& name)
{
    return !name.isEmpty() && name.size() <= savedFileNameMaxLength && !name.contains(u'#') && !name.contains(u'%')
        && safeSavedFileName(name, {}) == name;
}

} // namespace oravela

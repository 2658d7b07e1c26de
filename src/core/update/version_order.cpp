#include "core/update/version_order.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace oravela {

namespace {

bool isAsciiNumber(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A number of any length as its digits without leading zeros, so that numbers past 64 bits still order.
QString versionNumber(const QString& piece)
{
    if (!isAsciiNumber(piece))
        return QStringLiteral("0"); // not a number: 0
    qsizetype first = 0;
    while (first + 1 < piece.size() && piece[first] == u'0')
        ++first;
    return piece.mid(first);
}

int versionSign(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

int compareVersionNumbers(const QString& a, const QString& b)
{
    if (const int order = versionSign(a.size(), b.size()))
        return order;
    return versionSign(a.compare(b), 0);
}

struct ParsedVersion
{
    std::array<QString, 3> core { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") };
    QStringList preRelease;
};

ParsedVersion parseVersionText(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'v'))
        text.remove(0, 1);
    text = text.section(u'+', 0, 0);
    const qsizetype dash = text.indexOf(u'-');
    ParsedVersion parsed;
    if (dash >= 0)
        parsed.preRelease = text.mid(dash + 1).split(u'.');
    const QStringList pieces = text.left(dash >= 0 ? dash : text.size()).split(u'.');
    for (qsizetype index = 0; index < 3 && index < pieces.size(); ++index)
        parsed.core[size_t(index)] = versionNumber(pieces.at(index));
    return parsed;
}

int comparePreReleasePart(const QString& a, const QString& b)
{
    const bool aNumber = isAsciiNumber(a);
    const bool bNumber = isAsciiNumber(b);
    if (aNumber && bNumber)
        return compareVersionNumbers(versionNumber(a), versionNumber(b));
    if (aNumber != bNumber)
        return aNumber ? -1 : 1; // numbers rank below words
    return versionSign(a.compare(b), 0);
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const ParsedVersion left = parseVersionText(a);
    const ParsedVersion right = parseVersionText(b);
    for (std::size_t index = 0; index < 3; ++index) {
        if (const int order = compareVersionNumbers(left.core[index], right.core[index]))
            return order;
    }
    if (left.preRelease.isEmpty() || right.preRelease.isEmpty())
        return versionSign(left.preRelease.isEmpty(), right.preRelease.isEmpty());
    for (qsizetype index = 0; index < left.preRelease.size() && index < right.preRelease.size(); ++index) {
        if (const int order = comparePreReleasePart(left.preRelease.at(index), right.preRelease.at(index)))
            return order;
    }
    return versionSign(left.preRelease.size(), right.preRelease.size());
}

bool isVersionWithin64Bits(const QString& version)
{
    if (version.trimmed().isEmpty())
        return false;
    const ParsedVersion parsed = parseVersionText(version);
    return std::all_of(parsed.core.begin(), parsed.core.end(), [](const QString& number) {
        bool fits = false;
        number.toULongLong(&fits);
        return fits;
    });
}

} // namespace oravela

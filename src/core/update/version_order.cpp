#include "core/update/version_order.h"

#include <QStringList>

#include <array>

namespace oravela {

namespace {

struct ParsedVersion
{
    std::array<qulonglong, 3> core {};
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
        parsed.core[index] = pieces.at(index).toULongLong(); // not a number: 0
    return parsed;
}

int versionSign(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

int comparePreReleasePart(const QString& a, const QString& b)
{
    bool aNumber = false;
    bool bNumber = false;
    const qulonglong aValue = a.toULongLong(&aNumber);
    const qulonglong bValue = b.toULongLong(&bNumber);
    if (aNumber && bNumber)
        return versionSign(aValue, bValue);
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
        if (const int order = versionSign(left.core[index], right.core[index]))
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

} // namespace oravela

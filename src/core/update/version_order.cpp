#include "core/update/version_order.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

constexpr qsizetype longestPreRelease = 24;

int versionSign(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool isVersionNumberText(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Numbers of a pre-release part, compared without their leading zeros, by length and then by digits.
int comparePreReleaseNumbers(QString a, QString b)
{
    const auto trimmed = [](QString& number) {
        while (number.size() > 1 && number.front() == u'0')
            number.remove(0, 1);
    };
    trimmed(a);
    trimmed(b);
    if (const int order = versionSign(a.size(), b.size()))
        return order;
    return versionSign(a.compare(b), 0);
}

int comparePreReleasePart(const QString& a, const QString& b)
{
    const bool aNumber = isVersionNumberText(a);
    const bool bNumber = isVersionNumberText(b);
    if (aNumber && bNumber)
        return comparePreReleaseNumbers(a, b);
    if (aNumber != bNumber)
        return aNumber ? -1 : 1; // numbers rank below words
    return versionSign(a.compare(b), 0);
}

int compareAppVersions(const AppVersion& left, const AppVersion& right)
{
    for (std::size_t index = 0; index < left.numbers.size(); ++index) {
        if (const int order = versionSign(left.numbers[index], right.numbers[index]))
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

} // namespace

std::optional<AppVersion> parseAppVersion(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(
        "^([0-9]{1,9}(?:\\.[0-9]{1,9}){1,3})(?:-([A-Za-z0-9]+(?:\\.[A-Za-z0-9]+)*))?(?:\\+[0-9]{1,9})?$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch() || match.capturedLength(2) > longestPreRelease)
        return std::nullopt;
    AppVersion version;
    const QStringList numbers = match.captured(1).split(u'.');
    for (qsizetype index = 0; index < numbers.size(); ++index)
        version.numbers[size_t(index)] = numbers.at(index).toUInt();
    if (match.capturedLength(2) > 0)
        version.preRelease = match.captured(2).split(u'.');
    return version;
}

std::optional<int> compareVersions(const QString& a, const QString& b)
{
    const std::optional<AppVersion> left = parseAppVersion(a);
    const std::optional<AppVersion> right = parseAppVersion(b);
    if (!left || !right)
        return std::nullopt;
    return compareAppVersions(*left, *right);
}

} // namespace oravela

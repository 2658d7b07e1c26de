/*
 * Reads version texts and puts them in order. `compareVersions` parses both sides with
 * `VersionReader` and compares the numbers first, then the pre-release parts; it gives no order
 * when either text is unreadable, and its caller must decide what that means. The reader walks the
 * text once from left to right and refuses it at the first thing that does not fit.
 */
#include "core/update/version_order.h"

#include <QStringView>

#include <algorithm>

namespace oravela {

namespace {

constexpr qsizetype longestPreRelease = 24;
// Nine digits reach 999999999 at most, which `toUInt` reads without overflow.
constexpr qsizetype longestVersionNumber = 9;
constexpr std::size_t mostVersionNumbers = 4;

int versionSign(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isAsciiLetterOrDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Where the run of characters `inRun` that starts at `from` ends.
qsizetype runEnd(QStringView text, qsizetype from, bool (*inRun)(QChar))
{
    while (from < text.size() && inRun(text[from]))
        ++from;
    return from;
}

// By hand rather than with a pattern, which is compiled at its first use: the start-up reads the installed
// version. 2 to 4 numbers of 1 to 9 digits joined by dots, maybe "-" and dot-joined words of letters and digits
// (24 characters at most), maybe "+" and a number of 1 to 9 digits.
class VersionReader
{
public:
    explicit VersionReader(QStringView text)
        : m_text(text)
    {
    }

    std::optional<AppVersion> read()
    {
        AppVersion version;
        std::size_t count = 0;
        do {
            const qsizetype end = runEnd(m_text, m_at, isAsciiDigit);
            // Refuses an empty number, as in "1..2" or "1.2.", and a fifth number before it would
            // be stored.
            if (end == m_at || end - m_at > longestVersionNumber || count == mostVersionNumbers)
                return std::nullopt;
            version.numbers[count++] = m_text.sliced(m_at, end - m_at).toUInt();
            m_at = end;
        } while (take(u'.'));
        if (count < 2)
            return std::nullopt;
        if (take(u'-')) {
            const qsizetype start = m_at;
            do {
                const qsizetype end = runEnd(m_text, m_at, isAsciiLetterOrDigit);
                if (end == m_at)
                    return std::nullopt;
                m_at = end;
            } while (take(u'.'));
            // The limit counts the dots too: "beta.2" is 6 characters, kept as the parts "beta"
            // and "2".
            if (m_at - start > longestPreRelease)
                return std::nullopt;
            version.preRelease = m_text.sliced(start, m_at - start).toString().split(u'.');
        }
        // The number after "+" is checked but not kept, so "1.2.0+5" and "1.2.0+9" compare as
        // equal.
        if (take(u'+')) {
            const qsizetype end = runEnd(m_text, m_at, isAsciiDigit);
            if (end == m_at || end - m_at > longestVersionNumber)
                return std::nullopt;
            m_at = end;
        }
        // Anything left over, such as the "x" in "1.2.0x", makes the whole text unreadable.
        if (m_at != m_text.size())
            return std::nullopt;
        return version;
    }

private:
    bool take(QChar c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

bool isVersionNumberText(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Numbers of a pre-release part, compared without their leading zeros, by length and then by digits.
int comparePreReleaseNumbers(QString a, QString b)
{
    // Kept as text because a part may have up to 24 digits: "010" becomes "10", which is longer
    // than "9" and so ranks higher. One digit stays, so "00" is "0".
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
    // Case matters: capitals have the lower character codes, so "RC" ranks below "beta".
    return versionSign(a.compare(b), 0);
}

int compareAppVersions(const AppVersion& left, const AppVersion& right)
{
    for (std::size_t index = 0; index < left.numbers.size(); ++index) {
        if (const int order = versionSign(left.numbers[index], right.numbers[index]))
            return order;
    }
    // A release ranks above its own pre-releases: for "1.2.0" against "1.2.0-beta" this is the
    // sign of true against false, 1. Two releases give 0.
    if (left.preRelease.isEmpty() || right.preRelease.isEmpty())
        return versionSign(left.preRelease.isEmpty(), right.preRelease.isEmpty());
    for (qsizetype index = 0; index < left.preRelease.size() && index < right.preRelease.size(); ++index) {
        if (const int order = comparePreReleasePart(left.preRelease.at(index), right.preRelease.at(index)))
            return order;
    }
    // The shared parts are equal here, so the longer list is higher: "beta" is below "beta.1".
    return versionSign(left.preRelease.size(), right.preRelease.size());
}

} // namespace

std::optional<AppVersion> parseAppVersion(const QString& text)
{
    // The reader holds only a view, so the trimmed text has to live until `read` is done.
    const QString trimmed = text.trimmed();
    return VersionReader(trimmed).read();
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

#include "core/update/min_version.h"

#include "core/update/version_order.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace oravela {

namespace {

// The numbers of a version written as dot-joined whole numbers, its build number after "+" left out;
// nothing when a piece is no whole number.
std::optional<std::vector<qulonglong>> versionPieces(const QString& text)
{
    const QStringList pieces = text.section(u'+', 0, 0).trimmed().split(u'.');
    std::vector<qulonglong> numbers;
    for (const QString& piece : pieces) {
        const bool digitsOnly = !piece.isEmpty()
            && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool read = false;
        const qulonglong number = piece.toULongLong(&read);
        if (!digitsOnly || !read)
            return std::nullopt;
        numbers.push_back(number);
    }
    return numbers;
}

} // namespace

bool isBelowMinVersion(const QString& installed, const QString& minimum)
{
    // Versions the update order reads (with a pre-release part too) are compared as updates are.
    if (const std::optional<int> order = compareVersions(installed, minimum))
        return *order == -1;
    const std::optional<std::vector<qulonglong>> left = versionPieces(installed);
    const std::optional<std::vector<qulonglong>> right = versionPieces(minimum);
    if (!left || !right)
        return false;
    const std::size_t count = std::max(left->size(), right->size());
    for (std::size_t index = 0; index < count; ++index) {
        const qulonglong a = index < left->size() ? (*left)[index] : 0;
        const qulonglong b = index < right->size() ? (*right)[index] : 0;
        if (a != b)
            return a < b;
    }
    return false;
}

} // namespace oravela

/*
 * Compares, searches, builds and sorts the options of a select. sameOptionValue holds the one rule
 * for equal values, and both the list comparison and the lookups use it, so they agree on what an
 * absent value matches. The builders and the sort return new lists and leave their input as it
 * was.
 */
#include "core/utils/app_select_option.h"

#include "core/utils/search_fold.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

bool sameOptionValue(const QVariant& a, const QVariant& b)
{
    // Absence is settled before ==, so an absent value equals only another absent one, whatever
    // type either variant was made with.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

bool sameOptions(const QList<AppSelectOption>& a, const QList<AppSelectOption>& b)
{
    // Given both ends, std::equal also finds lists of different lengths unequal.
    return std::equal(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const AppSelectOption& x, const AppSelectOption& y) {
            return sameOptionValue(x.value, y.value) && x.label == y.label && x.subtitle == y.subtitle
                && x.avatarUrl == y.avatarUrl && x.showAvatar == y.showAvatar && x.color == y.color;
        });
}

int indexOfOptionValue(const QList<AppSelectOption>& options, const QVariant& value)
{
    for (int i = 0; i < options.size(); ++i) {
        if (sameOptionValue(options.at(i).value, value))
            return i;
    }
    return -1;
}

QString optionLabelOf(const QList<AppSelectOption>& options, const QVariant& value, const QString& unknown)
{
    const int index = indexOfOptionValue(options, value);
    // With duplicate values the label of the first one is shown.
    return index < 0 ? unknown : options.at(index).label;
}

AppSelectOption labeledValueOption(const QString& label, const QVariant& value)
{
    AppSelectOption option;
    option.value = value;
    option.label = label;
    return option;
}

QList<AppSelectOption> labeledValueOptions(const QList<std::pair<QVariant, QString>>& entries)
{
    QList<AppSelectOption> options;
    options.reserve(entries.size());
    for (const auto& [value, label] : entries)
        options.append(labeledValueOption(label, value));
    return options;
}

QList<AppSelectOption> sortAppSelectOptionsByLabel(const QList<AppSelectOption>& options)
{
    // Only the leading run without a value is kept in front; such an option further down is sorted
    // among the others.
    const auto firstValued
        = std::find_if(options.begin(), options.end(), [](const AppSelectOption& option) { return option.hasValue(); });
    QList<AppSelectOption> sorted(options.begin(), firstValued);
    QList<std::pair<QString, AppSelectOption>> rest;
    // Each label is folded once here, not at every comparison of the sort.
    for (auto it = firstValued; it != options.end(); ++it)
        rest.append({ foldSearchText(it->label), *it });
    // Stable, so options whose folded labels are equal keep their given order.
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : rest)
        sorted.append(entry.second);
    return sorted;
}

QString avatarInitials(const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    // Middle words are skipped: "Ana Maria Souza" gives "AS".
    if (words.size() >= 2)
        return (words.first().left(1) + words.last().left(1)).toUpper();
    if (name.isEmpty())
        return QStringLiteral("?");
    return name.left(2).toUpper();
}

QList<AppSelectOption> allThenNamedOptions(const QString& allLabel, const QStringList& names)
{
    QList<AppSelectOption> options { { QString(), allLabel } };
    for (const QString& name : names)
        options.append({ name, name });
    return options;
}

} // namespace oravela

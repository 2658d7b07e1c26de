#pragma once

#include "core/utils/count_text.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

namespace oravela {

// One choice of a select. An option without a value (a null QVariant) is how lists say all, none or
// nobody ("Todos", "Ninguém"); it matches a select whose value is absent.
struct AppSelectOption
{
    QVariant value;
    QString label;
    // Extra text that tells similar labels apart (e-mail, document); searched too.
    QString subtitle {};
    QString avatarUrl {};
    bool showAvatar = false;
    // A dot before the label when valid.
    QColor color {};

    bool hasValue() const { return !value.isNull(); }
};

// The entry under a select's options that opens the screen managing the list.
struct AppSelectManage
{
    std::function<void()> onTap;
    bool enabled = true;
    QString label;
};

// Equality of option values: absent equals absent; numbers compare across integer types.
bool sameOptionValue(const QVariant& a, const QVariant& b);
// Whether two lists offer the same options, each alike in all it shows.
bool sameOptions(const QList<AppSelectOption>& a, const QList<AppSelectOption>& b);

// The index of the first option whose value equals `value`, or -1.
int indexOfOptionValue(const QList<AppSelectOption>& options, const QVariant& value);
// What a screen shows for a stored value of a list of options: the option's label (an absent value takes
// the option without one, when the list has it), or `unknown` for a value no option has; the raw value
// never shows (a code from another version of the service).
QString optionLabelOf(
    const QList<AppSelectOption>& options, const QVariant& value, const QString& unknown = unknownValueText);

AppSelectOption labeledValueOption(const QString& label, const QVariant& value);
// One plain option per entry, in order; a null key gives the option without a value.
QList<AppSelectOption> labeledValueOptions(const QList<std::pair<QVariant, QString>>& entries);

// "All" first (its value an empty text, as the filters keep "all"), then one option per name.
QList<AppSelectOption> allThenNamedOptions(const QString& allLabel, const QStringList& names);

// A new list: the leading options without a value stay first, in their order; the rest follow sorted by
// their folded labels.
QList<AppSelectOption> sortAppSelectOptionsByLabel(const QList<AppSelectOption>& options);

// The initials an avatar shows for a name: first letters of the first and last words, else the first
// two characters of a single word, "?" for the empty name.
QString avatarInitials(const QString& name);

} // namespace oravela

#pragma once

#include "core/utils/app_select_option.h"

#include <QList>
#include <QString>

namespace oravela {

// The search of the select menus: the folded forms of every label (and subtitle) are made once per
// option list, so a keystroke costs one fold of the query and one substring test per option.
class SelectOptionFilter
{
public:
    enum class Fields { LabelAndSubtitle, LabelOnly };

    SelectOptionFilter() = default;
    explicit SelectOptionFilter(const QList<AppSelectOption>& options, Fields fields = Fields::LabelAndSubtitle);

    // The indices of the options matching the query, in option order; all of them for a blank query.
    QList<int> matching(const QString& query) const;

private:
    QList<QString> m_foldedLabels;
    QList<QString> m_foldedSubtitles;
};

} // namespace oravela

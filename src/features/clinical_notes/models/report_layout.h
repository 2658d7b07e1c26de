#pragma once

#include <QList>
#include <QString>

namespace oravela {

// One option of the treatment plan report: its key, its label and an optional explanation.
struct ReportLayoutOption
{
    QString key;
    QString label;
    QString hint = {};
};

// A part of the report: the key that shows the whole part (empty for the header, always shown) and its
// options.
struct ReportLayoutSection
{
    QString partKey;
    QString title;
    QList<ReportLayoutOption> options;
};

namespace report_layout {

// The two layouts: key and tab label.
QList<std::pair<QString, QString>> layouts();
QList<ReportLayoutSection> sections();

} // namespace report_layout

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One report shortcut: where it opens (a path, or a tab of the agenda report dialog) and where it lives in
// its module.
struct ReportEntry
{
    QString title;
    QString description;
    QString icon;
    QString locationHint;
    QString path;
    std::optional<int> agendaTab;
};

struct ReportSection
{
    QString label;
    QString icon;
    QString moduleKey;
    QList<ReportEntry> entries;
};

// Every module's reports, in the hub's order.
QList<ReportSection> reportSections();
// The sections the user may see, by the modules of the user map.
QList<ReportSection> visibleReportSections(const std::optional<QJsonObject>& user);
// Cards per row for the grid's width.
int reportGridColumns(int width);

} // namespace oravela

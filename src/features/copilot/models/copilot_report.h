#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

inline constexpr int copilotReportPreviewRows = 20;

// A tabular report the copilot produced, as its card shows it: every cell already a text.
struct CopilotReport
{
    std::optional<QString> id;
    QString title;
    QStringList columns;
    QList<QStringList> rows;
    // Rows of the whole report (the rows received when the service gave no total).
    qsizetype total = 0;

    QList<QStringList> previewRows() const { return rows.mid(0, copilotReportPreviewRows); }
    // "35 linhas", "1 linha".
    QString totalText() const;
    // "Mostrando 20 de 35. O arquivo traz todas."; empty when the preview holds every row.
    QString previewNote() const;
    // The saved file's name: the title made safe, the day, and ".csv" or ".pdf".
    QString fileName(const QString& format, QDate day) const;
};

CopilotReport readCopilotReport(const QJsonObject& report);

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// What the import of a CSV file into a form tells: how many answers came in, how many were left out, which
// columns match no question.
QString marketingImportNotice(const QJsonObject& reply);
// The count of answers the import brought in (the responses are loaded again when it is above 0).
qint64 marketingImportedCount(const QJsonObject& reply);

// What the export tells once its CSV is on the clipboard.
QString marketingExportNotice(const QString& formName, const QJsonObject& reply);

// What the Google Forms import tells of the questions it brought and those it left out.
QString marketingGoogleImportNotice(const QJsonObject& reply);

// The service's CSV, cell by cell (its "," or ";" separated, quoted cells read back), written as the
// program writes its own sheets: ";" between cells and every cell neutralised, so an answer that reads
// like a formula ("=HYPERLINK(…)"), or holds one after a tab or a line break, is shown by the spreadsheet
// rather than run.
QString neutralizedMarketingCsv(const QString& csv);

} // namespace oravela

#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// The file name of a document: a lower-case ASCII slug of the title ("atestado-mdico.pdf"), or, with a
// patient name or a date, "<patient>_<title>_<dd_MM_yy>.pdf" from file-safe parts; "documento.pdf" when
// nothing is left.
QString pdfFilenameFromTitle(const QString& title, const std::optional<QString>& patientName = std::nullopt,
    const std::optional<QDate>& date = std::nullopt);

} // namespace oravela

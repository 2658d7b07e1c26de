#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the service made of an uploaded patient sheet, and the texts the page shows about it.
struct PatientImportResult
{
    qint64 imported = 0;
    qint64 skipped = 0; // rows whose CPF the clinic already has
    JsonList errors; // {"row", "message"}, each possibly absent

    static PatientImportResult fromAnswer(const QJsonObject& answer);

    // "Linha 4: CPF inválido.", or the message alone without a row.
    static QString errorLine(const QJsonObject& error);
    // The note shown when nothing came in and nothing was rejected; nullopt otherwise.
    std::optional<QString> emptyNote() const;
};

// The extensions the file picker offers for an import.
QStringList patientImportExtensions();

// Nothing when the service reads the file's format; else how to save the sheet in a format it reads.
std::optional<QString> spreadsheetFormatHint(const QString& fileName);

} // namespace oravela

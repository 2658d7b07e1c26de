/*
 * Reads the service's answer to a patient sheet upload and words the messages about it. fromAnswer
 * fills the counts and errors that emptyNote judges, and errorLine words a single error; the
 * remaining functions deal with the file name before the upload.
 */
#include "features/patients/models/patient_import.h"

#include <QJsonArray>

namespace oravela {

PatientImportResult PatientImportResult::fromAnswer(const QJsonObject& answer)
{
    PatientImportResult result;
    // A missing or non-numeric count becomes 0, and an "errors" that is no array gives no errors.
    result.imported = answer.value(u"imported").toInteger(0);
    result.skipped = answer.value(u"skipped").toInteger(0);
    for (const QJsonValue& error : answer.value(u"errors").toArray())
        result.errors.append(error.toObject());
    return result;
}

QString PatientImportResult::errorLine(const QJsonObject& error)
{
    const QString message = error.value(u"message").toString();
    const QJsonValue row = error.value(u"row");
    if (row.isUndefined() || row.isNull())
        return message;
    // The row may come as text or as a number; both 4 and "4" give "Linha 4: ".
    const QString number = row.isString() ? row.toString() : QString::number(row.toInteger());
    return QStringLiteral("Linha ") + number + QStringLiteral(": ") + message;
}

std::optional<QString> PatientImportResult::emptyNote() const
{
    if (imported > 0 || !errors.isEmpty())
        return std::nullopt;
    if (skipped < 1)
        return QStringLiteral(
            "Nenhum paciente importado. Confira se a primeira linha da planilha tem a coluna \"Nome\".");
    return QStringLiteral("Nenhum paciente novo: os CPFs da planilha já estão no sistema.");
}

QStringList patientImportExtensions()
{
    return { QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx"), QStringLiteral("xls"),
        QStringLiteral("ods") };
}

std::optional<QString> spreadsheetFormatHint(const QString& fileName)
{
    // Only the part after the last dot counts, in any case: "lista.v2.XLSX" is read as xlsx. A
    // name without a dot gets the hint, as do the xls and ods files the picker offers.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == u"csv" || extension == u"txt" || extension == u"xlsx")
        return std::nullopt;
    return QStringLiteral(
        "Salve a planilha em .xlsx antes de importar. No Excel ou LibreOffice: Arquivo › Salvar como › Pasta de "
        "Trabalho do Excel (.xlsx). No Numbers: Arquivo › Exportar para › Excel.");
}

} // namespace oravela

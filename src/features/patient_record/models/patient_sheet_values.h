#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One labelled box of the patient details sheet: a text, or a file record shown as a link.
struct PatientSheetField
{
    PatientSheetField(QString label, QString value, int span = 1, bool rich = false)
        : label(std::move(label))
        , value(std::move(value))
        , span(span)
        , rich(rich)
    {
    }

    QString label;
    QString value;
    int span = 1;
    bool rich = false;
    // A rich field's stored text as the service sent it (HTML, plain text or a delta).
    QJsonValue stored;
    std::optional<QJsonObject> file;
};

// The text shown for one piece of personal data: six bullets when the service hides `key` from this user.
QString patientPiiDisplayValue(const QJsonObject& patient, const QString& key, const QString& value);
// "+55 (11) 9…" with the stored country code, or empty without a phone.
QString patientPhoneText(const QJsonObject& patient);
QString patientWhatsappText(const QJsonObject& patient);
// The clinic's custom fields that have an answer for this patient, in the order of the definitions.
QList<PatientSheetField> patientCustomSheetFields(const QJsonObject& patient, const JsonList& definitions);
// Width of a box spanning `span` of `columns` columns in `width`, with 12 px gaps.
int patientSheetBoxWidth(int width, int columns, int span);
// "Feminino", "Masculino" or "Outro" for the spellings of those; any other gender as the register holds it.
QString patientSheetGender(const QString& text);
// "dd/MM/yyyy" of an ISO date (or the start of an ISO instant), or empty when it is not one.
QString patientSheetDate(const QString& text);

} // namespace oravela

#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The message offered with the link on WhatsApp: greets the patient by first name and names the form.
QString sendFormWhatsappMessage(const QJsonObject& link);
// Whether the link's patient has a phone with at least one digit.
bool sendFormHasPatientPhone(const QJsonObject& link);
// The blank form to print on the service: the slug goes in as one encoded path segment.
QString sendFormPrintAddress(const QString& apiOrigin, const QString& slug);
// The question records of a form, skipping anything that is not a record.
JsonList sendFormFields(const QJsonObject& form);
// The grey text a previewed question shows in place of an answer.
QString sendFormFieldHint(const QJsonObject& field);
// A question's label with " *" when it must be answered.
QString sendFormFieldLabel(const QJsonObject& field);
// The published forms only, in the service's order.
JsonList sendFormPublished(const JsonList& forms);

} // namespace oravela

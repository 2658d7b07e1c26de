#pragma once

#include <QJsonObject>
#include <QStringList>

namespace oravela {

// The tags of a patient as the page edits them.
namespace PatientTags {

// The text tags of the patient's "tags" list, in their order.
QStringList of(const QJsonObject& patient);
// What the tags dialog offers: the usual tags, then the clinic's and the page's, then the patient's own;
// each once, in that order.
QStringList candidates(const QStringList& available, const QStringList& own);
// The selection with `tag` removed when present, else added at the end.
QStringList toggled(QStringList selection, const QString& tag);

} // namespace PatientTags

} // namespace oravela

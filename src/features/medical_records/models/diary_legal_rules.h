#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

// Whether one of the patient's contracts made from this template still waits for the patient's signature.
bool awaitsPatientSignature(const JsonList& contracts, const QString& templateId);
// The new contract a template becomes: its id, print layout (when it has one), name and content.
QJsonObject contractFromTemplate(const QJsonObject& contractTemplate);
// The notice after sending `count` contracts one by one.
QString contractsSentText(int count);

} // namespace oravela

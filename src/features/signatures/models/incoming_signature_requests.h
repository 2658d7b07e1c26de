#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

// The prescription requests, then the document requests, each marked with its `_kind`, newest first by
// their parsed instant (undated or unreadable ones last).
JsonList mergedIncomingSignatureRequests(const JsonList& prescriptions, const JsonList& documents);
bool isDocumentSignatureRequest(const QJsonObject& request);
// "Pediu sua assinatura em <label> do paciente <name>." (the patient only when named).
QString incomingSignatureSentence(const QJsonObject& request);
// The question before signing with the professional's certificate.
QString incomingSignatureQuestion(const QJsonObject& request);
// The name of who asked, "Colaborador" when it says none.
QString incomingSignatureRequester(const QJsonObject& request);

} // namespace oravela

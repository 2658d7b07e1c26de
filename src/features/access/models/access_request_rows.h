#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// How an incoming access request reads on the approver's page.
QString accessRequesterName(const QJsonObject& request);
// "Pediu acesso a Financeiro · nível Apenas ver (leitura) · 1 dia", or the release's sentence.
QString accessRequestDescription(const QJsonObject& request);
// The requester's message between curly quotes; empty when there is none.
QString accessRequestQuotedMessage(const QJsonObject& request);

} // namespace oravela

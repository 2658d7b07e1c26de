/*
 * Checks whether a template already waits for a signature, builds a contract from a template, and
 * words the notice after sending.
 */
#include "features/medical_records/models/diary_legal_rules.h"

namespace oravela {

bool awaitsPatientSignature(const JsonList& contracts, const QString& templateId)
{
    for (const QJsonObject& contract : contracts) {
        // Both conditions must hold on the same contract; one with another status does not count.
        if (jsonIdAsString(contract.value(u"template_id")) == templateId && readText(contract, u"status") == u"pending")
            return true;
    }
    return false;
}

QJsonObject contractFromTemplate(const QJsonObject& contractTemplate)
{
    QJsonObject contract { { "template_id", contractTemplate.value(u"id") },
        { "template_name", readText(contractTemplate, u"name") },
        { "custom_content", QJsonObject { { "body", readText(readMap(contractTemplate, u"content"), u"body") } } } };
    // The key is added only when it holds a readable id, so a template without one yields a
    // contract without the key, not one with null.
    if (jsonIdAsString(contractTemplate.value(u"print_template_id")))
        contract.insert("print_template_id", contractTemplate.value(u"print_template_id"));
    return contract;
}

QString contractsSentText(int count)
{
    return count == 1 ? QStringLiteral("Documento enviado para assinatura.")
                      : QStringLiteral("%1 documentos enviados para assinatura.").arg(count);
}

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One document being written in the term editor: from a clinic template (new contract) or from a draft
// contract (changed in place).
struct ContractDraft
{
    QJsonObject content;
    QString templateName;
    std::optional<QString> templateId;
    std::optional<QString> contractId;
    // None: the clinic's default print template.
    std::optional<QString> printTemplateId;
};

ContractDraft draftFromTemplate(const QJsonObject& termTemplate);
ContractDraft draftFromContract(const QJsonObject& contract);

// The body of a create or update. The default print template is sent as null, so an update also clears
// one the contract had.
QJsonObject contractPayload(const ContractDraft& draft, const QJsonObject& content);

// The picker's main button for `ticked` templates.
QString contractPickerSendLabel(int ticked, bool oneLink);
// The notice after sending `count` contracts one by one; `reply` is the single send's message.
QString contractsSentNotice(int count, const QString& reply);

} // namespace oravela

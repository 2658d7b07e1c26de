#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// One entry of a fixed table: a stored key and what the user reads.
struct WhatsAppTemplateChoice
{
    QString value;
    QString label;
};

// The categories of a ready message, in the order the "Tipo" select offers them.
const QList<WhatsAppTemplateChoice>& whatsAppTemplateCategories();
// "Personalizado" when absent or empty; the table's label for one of its keys; any other key as it is.
QString whatsAppTemplateCategoryLabel(const std::optional<QString>& category);
// The category a message's dialog starts on: the record's own (even an empty one), else "personalizado".
QString initialTemplateCategory(const std::optional<QJsonObject>& record);

// The variables a ready message may hold ("Nome do Paciente" → "{{nome_paciente}}"), in menu order.
const QList<WhatsAppTemplateChoice>& whatsAppTemplateVariables();

// A text after a variable went in, and where the caret lands (none when the field never had one).
struct WhatsAppTextInsertion
{
    QString text;
    std::optional<int> caret;
};

// Puts `token` over the selection [start, end) (at the caret when both are equal), the caret right after
// it. Without a selection the token is appended after one blank, or is the whole text of an empty field.
WhatsAppTextInsertion insertTemplateVariable(
    const QString& text, const std::optional<std::pair<int, int>>& selection, const QString& token);

// Three columns of cards from a 1200 px window, two from 720, else one.
int whatsAppTemplateColumns(int windowWidth);

// What a save sends: name and text trimmed, the chosen category.
QJsonObject whatsAppTemplateBody(const QString& name, const QString& body, const QString& category);

} // namespace oravela

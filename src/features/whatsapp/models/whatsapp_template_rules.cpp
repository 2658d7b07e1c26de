/*
 * Holds the fixed tables and small rules behind ready messages: category labels and defaults, the
 * insertion of a variable into the text, the number of card columns and the body of a save. The
 * tables are built once, on first use, and handed out by reference; the label lookup walks the
 * same category table that callers get.
 */
#include "features/whatsapp/models/whatsapp_template_rules.h"

#include <algorithm>

namespace oravela {

const QList<WhatsAppTemplateChoice>& whatsAppTemplateCategories()
{
    static const QList<WhatsAppTemplateChoice> categories {
        { QStringLiteral("confirmacao"), QStringLiteral("Confirmação") },
        { QStringLiteral("lembrete"), QStringLiteral("Lembrete") },
        { QStringLiteral("pos_consulta"), QStringLiteral("Pós-consulta") },
        { QStringLiteral("cobranca"), QStringLiteral("Cobrança") },
        { QStringLiteral("marketing"), QStringLiteral("Marketing") },
        { QStringLiteral("aniversario"), QStringLiteral("Aniversário") },
        { QStringLiteral("personalizado"), QStringLiteral("Personalizado") },
        { QStringLiteral("utility"), QStringLiteral("Utilidade") },
        { QStringLiteral("authentication"), QStringLiteral("Autenticação") },
    };
    return categories;
}

QString whatsAppTemplateCategoryLabel(const std::optional<QString>& category)
{
    if (!category || category->isEmpty())
        return QStringLiteral("Personalizado");
    for (const WhatsAppTemplateChoice& entry : whatsAppTemplateCategories()) {
        if (entry.value == *category)
            return entry.label;
    }
    // A key outside the table is shown raw rather than hidden under a wrong label.
    return *category;
}

QString initialTemplateCategory(const std::optional<QJsonObject>& record)
{
    // Only a text counts: a null or numeric category falls through to the default, while an empty
    // text is kept.
    if (record && record->value(u"category").isString())
        return record->value(u"category").toString();
    return QStringLiteral("personalizado");
}

const QList<WhatsAppTemplateChoice>& whatsAppTemplateVariables()
{
    static const QList<WhatsAppTemplateChoice> variables {
        { QStringLiteral("{{nome_paciente}}"), QStringLiteral("Nome do Paciente") },
        { QStringLiteral("{{data_consulta}}"), QStringLiteral("Data da Consulta") },
        { QStringLiteral("{{hora_consulta}}"), QStringLiteral("Hora da Consulta") },
        { QStringLiteral("{{profissional}}"), QStringLiteral("Profissional") },
        { QStringLiteral("{{procedimento}}"), QStringLiteral("Procedimento") },
        { QStringLiteral("{{valor}}"), QStringLiteral("Valor") },
        { QStringLiteral("{{data_retorno}}"), QStringLiteral("Data de Retorno") },
        { QStringLiteral("{{data_vencimento}}"), QStringLiteral("Data de Vencimento") },
        { QStringLiteral("{{nome_clinica}}"), QStringLiteral("Nome da Clínica") },
        { QStringLiteral("{{endereco_clinica}}"), QStringLiteral("Endereço da Clínica") },
        { QStringLiteral("{{telefone_clinica}}"), QStringLiteral("Telefone da Clínica") },
    };
    return variables;
}

WhatsAppTextInsertion insertTemplateVariable(
    const QString& text, const std::optional<std::pair<int, int>>& selection, const QString& token)
{
    // A negative end means that there is no selection, just as an absent pair does.
    if (!selection || selection->first < 0 || selection->second < 0) {
        if (text.isEmpty())
            return { token, std::nullopt };
        return { text + u' ' + token, std::nullopt };
    }
    // The ends may come in either order or lie past the text, so both are ordered and clamped.
    // With "Olá mundo" and the pair (9, 4), start is 4 and end is 9; "{{valor}}" replaces "mundo"
    // and the caret lands at 4 + 9 = 13.
    const int start = std::min({ selection->first, selection->second, int(text.size()) });
    const int end = std::min(std::max(selection->first, selection->second), int(text.size()));
    QString result = text;
    result.replace(start, end - start, token);
    return { result, start + int(token.size()) };
}

int whatsAppTemplateColumns(int windowWidth)
{
    if (windowWidth >= 1200)
        return 3;
    return windowWidth >= 720 ? 2 : 1;
}

QJsonObject whatsAppTemplateBody(const QString& name, const QString& body, const QString& category)
{
    // The category goes out exactly as given, unlike the two trimmed texts.
    return QJsonObject { { QStringLiteral("name"), name.trimmed() }, { QStringLiteral("body"), body.trimmed() },
        { QStringLiteral("category"), category } };
}

} // namespace oravela

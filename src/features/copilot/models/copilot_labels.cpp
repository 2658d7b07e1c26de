/*
 * Puts the copilot's operation identifiers into Portuguese words. An area name is normalised and
 * looked up among exact names, then among prefixes; an action is looked up as a noun, with the
 * operation's kind as the fallback. The phrase joins the two, and the grouping by area reuses that
 * phrase, taking its noun back out as the item. A change to the phrase's ": " separator therefore
 * also affects the grouping.
 */
#include "features/copilot/models/copilot_labels.h"

#include <QHash>
#include <QJsonValue>

#include <map>
#include <set>
#include <utility>

namespace oravela {

namespace {

// Keys are lower case with underscores, the form copilotAreaLabel gives an area before looking it
// up; a key written with a hyphen or a capital would not be found.
const QHash<QString, QString>& exactAreaLabels()
{
    static const QHash<QString, QString> labels {
        { "patients", "Pacientes" },
        { "appointments", "Agenda" },
        { "agenda", "Agenda" },
        { "financial", "Financeiro" },
        { "billing", "Assinatura" },
        { "invoices", "Faturas" },
        { "fiscal", "Fiscal" },
        { "crm", "CRM" },
        { "tasks", "Tarefas" },
        { "stock", "Estoque" },
        { "suppliers", "Fornecedores" },
        { "documents", "Documentos" },
        { "prescriptions", "Receitas" },
        { "medical_records", QString::fromUtf8("Prontuário") },
        { "treatment_plans", "Planos de acompanhamento" },
        { "whatsapp", "WhatsApp" },
        { "conversations", "Atendimento" },
        { "atendimento", "Atendimento" },
        { "settings", QString::fromUtf8("Configurações") },
        { "units", "Unidades" },
        { "rooms", "Salas" },
        { "procedures", "Atividades" },
        { "profile", "Meu perfil" },
        { "access", "Acessos da equipe" },
        { "time_clock", "Ponto" },
        { "notifications", QString::fromUtf8("Notificações") },
        { "dashboard", "Dashboard" },
        { "concierge", "Zurodivir" },
        { "marketing", "Marketing" },
        { "academy", "Academia" },
        { "referral", QString::fromUtf8("Indicações") },
        { "signatures", "Assinaturas" },
        { "digital_signatures", "Assinaturas" },
        { "files", "Arquivos" },
        { "team_chat", "Chat da equipe" },
    };
    return labels;
}

// Tried in this order: the first prefix that matches wins.
const QList<std::pair<QString, QString>>& prefixAreaLabels()
{
    static const QList<std::pair<QString, QString>> labels {
        { "patient", "Pacientes" },
        { "stock", "Estoque" },
        { "crm", "CRM" },
        { "agenda", "Agenda" },
        { "appointment", "Agenda" },
        { "task", "Tarefas" },
        { "document", "Documentos" },
        { "financial", "Financeiro" },
        { "billing", "Assinatura" },
        { "academy", "Academia" },
        { "medical", QString::fromUtf8("Prontuário") },
        { "prescription", "Receitas" },
        { "treatment", "Planos de acompanhamento" },
        { "clinical", QString::fromUtf8("Fotos clínicas") },
        { "supplier", "Fornecedores" },
        { "marketing", "Marketing" },
        { "concierge", "Zurodivir" },
        { "conversation", "Atendimento" },
        { "professional", "Equipe" },
        { "notification", QString::fromUtf8("Notificações") },
    };
    return labels;
}

// A known action decides before the kind does: "export" stays "consulta" even for a "write"
// operation. The kind serves only actions outside the table, and an absent or unknown kind ends as
// "consulta".
QString actionNoun(const QString& action, const std::optional<QString>& kind)
{
    static const QHash<QString, QString> nouns {
        { "index", "consulta" },
        { "show", "consulta" },
        { "search", "consulta" },
        { "export", "consulta" },
        { "report", "consulta" },
        { "store", "cadastro" },
        { "create", "cadastro" },
        { "update", QString::fromUtf8("atualização") },
        { "patch", QString::fromUtf8("atualização") },
        { "sync", QString::fromUtf8("atualização") },
        { "reorder", QString::fromUtf8("atualização") },
        { "destroy", QString::fromUtf8("exclusão") },
        { "delete", QString::fromUtf8("exclusão") },
        { "remove", QString::fromUtf8("exclusão") },
    };
    if (const auto found = nouns.constFind(action); found != nouns.constEnd())
        return *found;
    if (kind == u"destructive")
        return QString::fromUtf8("exclusão");
    if (kind == u"write")
        return QString::fromUtf8("alteração");
    return QStringLiteral("consulta");
}

QString capitalized(const QString& text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

// A value that is not a string reads as absent, while an empty string is still returned as a text.
std::optional<QString> textOf(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The domain is tried first, then the identifier up to its first dot: with no domain,
// "time-clock.store" gives "time-clock" and so "Ponto". An operation neither one can name goes
// under "Outros".
QString areaOfOperation(const QJsonObject& operation)
{
    if (std::optional<QString> label = copilotAreaLabel(textOf(operation, u"domain")))
        return *label;
    const std::optional<QString> id = textOf(operation, u"id");
    const std::optional<QString> firstSegment = id ? std::optional<QString>(id->section(u'.', 0, 0)) : std::nullopt;
    return copilotAreaLabel(firstSegment).value_or(QStringLiteral("Outros"));
}

QString itemOfOperation(const QJsonObject& operation)
{
    const QString phrase = copilotOperationPhrase(textOf(operation, u"id"), textOf(operation, u"kind"));
    // "Pacientes: cadastro" becomes "cadastro", since the area is already the group's title. A
    // phrase without an area has no separator and is kept whole in lower case, as "alteração no
    // sistema".
    const qsizetype colon = phrase.lastIndexOf(u": ");
    return colon >= 0 ? phrase.mid(colon + 2) : phrase.toLower();
}

} // namespace

std::optional<QString> copilotAreaLabel(const std::optional<QString>& area)
{
    if (!area)
        return std::nullopt;
    // Brings both spellings to the tables' form: "Time-Clock" becomes "time_clock" and finds
    // "Ponto".
    const QString key = QString(*area).replace(u'-', u'_').toLower();
    if (key.isEmpty())
        return std::nullopt;
    // Exact names come first because the prefixes do not cover them all: "patients" does not match
    // the prefix "patient", which needs an underscore after it.
    if (const auto found = exactAreaLabels().constFind(key); found != exactAreaLabels().constEnd())
        return *found;
    for (const auto& [prefix, label] : prefixAreaLabels()) {
        // A prefix must end at a word boundary: "stock_items" gives "Estoque", but "stocks"
        // matches nothing.
        if (key == prefix || key.startsWith(prefix + u'_'))
            return label;
    }
    return std::nullopt;
}

QString copilotOperationPhrase(const std::optional<QString>& operation, const std::optional<QString>& kind, bool ok)
{
    // An absent operation becomes an empty text, which has no area or action, so the kind alone
    // picks the noun: "write" gives "Alteração no sistema".
    const QString text = operation.value_or(QString()).trimmed();
    const qsizetype dot = text.lastIndexOf(u'.');
    // A lone leading dot names no action.
    const bool split = dot > 0;
    // The last dot separates the action: "patients.store" gives "patients" and "store". Without a
    // usable dot the whole text is the area and the empty action leaves the noun to the kind.
    const QString area = split ? text.left(dot) : text;
    const QString action = split ? text.mid(dot + 1) : QString();
    const QString noun = actionNoun(action, kind);
    const std::optional<QString> label = copilotAreaLabel(area);
    // The noun is capitalised only when it opens the phrase; after an area's name it stays in
    // lower case.
    QString phrase = label ? QString(*label + QStringLiteral(": ") + noun)
                           : QString(capitalized(noun) + QStringLiteral(" no sistema"));
    if (!ok)
        phrase += QString::fromUtf8(" não deu certo");
    return phrase;
}

QList<CopilotOperationArea> copilotOperationsByArea(const QList<QJsonObject>& operations)
{
    // QString's operator< compares character codes, which is the order wanted (no locale collation).
    std::map<QString, std::set<QString>> areas;
    // The map creates an area on its first operation, and the set keeps each item once:
    // "patients.index" and "patients.show" both add "consulta", which is listed a single time.
    for (const QJsonObject& operation : operations)
        areas[areaOfOperation(operation)].insert(itemOfOperation(operation));
    QList<CopilotOperationArea> grouped;
    for (const auto& [label, items] : areas)
        grouped.append({ label, QStringList(items.begin(), items.end()) });
    return grouped;
}

} // namespace oravela

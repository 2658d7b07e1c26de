/*
 * Turns the assistant's loosely shaped JSON replies into conversation entries, and those entries
 * into the history sent back and the Portuguese text shown in the panel. A reply enters through
 * assistantFrom, which filters the suggestions with assistantSuggestionsOf; assistantHistory later
 * flattens the whole conversation, using asHistory for answers. Reply fields are read as strings
 * or else as empty, so a missing or mistyped field never raises an error here. The numbers in
 * `selected` and `taken` are positions in `suggestions`, so that list must keep its order once
 * ticks exist.
 */
#include "features/prescriptions/models/assistant_conversation.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

// Only a JSON string counts: {"dosage": 500} gives an empty text, not "500", and so does a missing
// key.
QString assistantText(const QJsonObject& map, QStringView key)
{
    const QJsonValue value = map.value(key);
    return value.isString() ? value.toString() : QString();
}

// Blank parts are left out together with their separator, so "Dipirona" with a dosage of " " gives
// "Dipirona". Trimming serves only the test: a kept part goes in with its own spaces.
QString joinNonBlank(const QJsonObject& map, std::initializer_list<QStringView> keys, const QString& separator)
{
    QStringList parts;
    for (QStringView key : keys) {
        const QString part = assistantText(map, key);
        if (!part.trimmed().isEmpty())
            parts.append(part);
    }
    return parts.join(separator);
}

} // namespace

QString assistantKindName(AssistantKind kind)
{
    switch (kind) {
    case AssistantKind::prescription:
        return QStringLiteral("prescription");
    case AssistantKind::report:
        return QStringLiteral("report");
    case AssistantKind::exam:
        return QStringLiteral("exam");
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so the
    // compiler can still warn when a new kind is not handled.
    return QStringLiteral("prescription");
}

AssistantMessage AssistantMessage::user(const QString& text)
{
    AssistantMessage message;
    message.role = QStringLiteral("user");
    message.text = text;
    return message;
}

AssistantMessage AssistantMessage::assistant(const QString& text, const JsonList& suggestions, const QString& document)
{
    AssistantMessage message;
    message.role = QStringLiteral("assistant");
    message.text = text;
    message.document = document;
    message.suggestions = suggestions;
    return message;
}

// A reply with none of the expected fields still gives an entry, with empty text, no document and
// no suggestions.
AssistantMessage AssistantMessage::assistantFrom(const QJsonObject& reply)
{
    return assistant(assistantText(reply, u"reply"), assistantSuggestionsOf(reply.value(u"suggestions")),
        assistantText(reply, u"document"));
}

QString AssistantMessage::asHistory() const
{
    // A written document takes precedence: when an answer has both, its suggestions are not
    // mentioned in the history.
    if (!document.isEmpty())
        return text + QStringLiteral("\n(Texto escrito:)\n") + document;
    if (suggestions.isEmpty())
        return text;
    // Only names travel back, not dosages or usage. An answer "Veja" with two suggestions becomes
    // "Veja", a line break and "(Sugestões: Dipirona; Ibuprofeno)".
    QStringList names;
    for (const QJsonObject& suggestion : suggestions)
        names.append(assistantText(suggestion, u"name"));
    return text + QStringLiteral("\n(Sugestões: ") + names.join(QStringLiteral("; ")) + u')';
}

QList<int> AssistantMessage::toTake() const
{
    QList<int> positions;
    // The range check keeps a caller from indexing past `suggestions`. With three suggestions,
    // `selected` {5, 2, 0} and `taken` {0}, only 2 is left.
    for (int position : selected) {
        if (!taken.contains(position) && position >= 0 && position < suggestions.size())
            positions.append(position);
    }
    // QSet iterates in no fixed order, so the sort is what restores the list order.
    std::sort(positions.begin(), positions.end());
    return positions;
}

JsonList assistantSuggestionsOf(const QJsonValue& value)
{
    JsonList suggestions;
    // A value that is not an array, or is missing, converts to an empty array and so gives no
    // suggestions. Skipped elements leave no gap: positions count the kept suggestions, not the
    // elements of the reply.
    for (const QJsonValue& item : value.toArray()) {
        if (item.isObject())
            suggestions.append(item.toObject());
    }
    return suggestions;
}

JsonList assistantHistory(const QList<AssistantMessage>& conversation)
{
    JsonList messages;
    for (const AssistantMessage& message : conversation) {
        // Only answers carry a document or suggestions worth adding; a question is sent exactly as
        // typed.
        messages.append(QJsonObject { { QStringLiteral("role"), message.role },
            { QStringLiteral("content"), message.role == u"assistant" ? message.asHistory() : message.text } });
    }
    return messages;
}

QString assistantCarryLabel(int count)
{
    // Zero doubles as the prompt to tick something, and a negative count is treated the same way.
    if (count <= 0)
        return QStringLiteral("Marque o que vai para a receita");
    if (count == 1)
        return QStringLiteral("Levar 1 para a receita");
    return QStringLiteral("Levar %1 para a receita").arg(count);
}

AssistantTexts assistantTexts(AssistantKind kind)
{
    switch (kind) {
    case AssistantKind::report:
        return { QStringLiteral("Assistente de laudos"),
            QStringLiteral("Escolha um pedido pronto ou escreva como você quer o laudo. O texto aparece aqui e vai "
                           "para o editor ao lado com um clique."),
            QStringLiteral("Peça ao assistente: crie um laudo justificando o tratamento…"),
            QStringLiteral("A IA redige; quem revisa e assina é você. Estudo citado é só o que veio da PubMed. A "
                           "conversa fica registrada no prontuário.") };
    case AssistantKind::exam:
        return { QStringLiteral("Assistente de pedido de exames"),
            QStringLiteral("Escolha um pedido pronto, fale no microfone ou escreva os exames. O pedido aparece aqui e "
                           "vai para o editor ao lado com um clique."),
            QStringLiteral("Fale ou escreva: peça hemograma, ferritina e TSH…"),
            QStringLiteral("A IA redige; quem revisa e assina é você. A conversa fica registrada no prontuário.") };
    case AssistantKind::prescription:
        // Leaves the switch for the return below, which also covers a value outside the
        // enumerators.
        break;
    }
    return { QStringLiteral("Assistente de receitas"),
        QStringLiteral("Escolha um pedido pronto ou escreva o que você precisa. As sugestões aparecem aqui; marque as "
                       "que quiser e leve para a receita ao lado."),
        QStringLiteral("Peça ao assistente: me faça uma receita para dor nas costas…"),
        QStringLiteral("A IA sugere; quem decide e assina é você. A conversa fica registrada no prontuário.") };
}

QString assistantSuggestionTitle(const QJsonObject& suggestion)
{
    return joinNonBlank(suggestion, { u"name", u"dosage" }, QStringLiteral(" "));
}

// Builds up to three lines, each present only when it has content. Frequency "8/8h", route "oral"
// and quantity "10" give "8/8h — oral" and, below it, "Qtd.: 10"; a carried suggestion with no
// details gives just "Na receita".
QString assistantSuggestionDetails(const QJsonObject& suggestion, bool carried)
{
    QStringList lines;
    const QString usage = joinNonBlank(suggestion, { u"frequency", u"route" }, QStringLiteral(" — "));
    if (!usage.isEmpty())
        lines.append(usage);
    QStringList parts;
    // The order here is the order on screen. `why` has an empty label because its text stands by
    // itself.
    const QList<std::pair<QString, QStringView>> labelled { { QStringLiteral("Qtd.: "), u"quantity" },
        { QStringLiteral("Obs.: "), u"notes" }, { QString(), u"why" }, { QStringLiteral("Fonte: "), u"source" } };
    for (const auto& [label, key] : labelled) {
        const QString value = assistantText(suggestion, key);
        if (!value.isEmpty())
            parts.append(label + value);
    }
    if (!parts.isEmpty())
        lines.append(parts.join(QStringLiteral(" · ")));
    if (carried)
        lines.append(QStringLiteral("Na receita"));
    return lines.join(u'\n');
}

} // namespace oravela

#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// Which assistant the panel is: medications for a prescription, a ready text for a report or an exam
// request.
enum class AssistantKind { prescription, report, exam };
QString assistantKindName(AssistantKind kind);

// One entry of the conversation: a question, or an answer with its suggested medications or its ready
// text. The ticks and carried marks live only as long as the panel.
struct AssistantMessage
{
    QString role; // "user" or "assistant"
    QString text;
    QString document;
    JsonList suggestions;
    QSet<int> selected;
    QSet<int> taken;
    bool inserted = false;

    static AssistantMessage user(const QString& text);
    static AssistantMessage assistant(const QString& text, const JsonList& suggestions, const QString& document);
    static AssistantMessage assistantFrom(const QJsonObject& reply);

    // How an answer travels back to the service as history.
    QString asHistory() const;
    // The ticked suggestions not yet carried, in list order.
    QList<int> toTake() const;
};

// The reply's `suggestions`: every element copied as a map (anything else skipped).
JsonList assistantSuggestionsOf(const QJsonValue& value);
// {role, content} of every entry, oldest first.
JsonList assistantHistory(const QList<AssistantMessage>& conversation);

// "Marque o que vai para a receita", "Levar 1 para a receita", "Levar 3 para a receita".
QString assistantCarryLabel(int count);
// The title, hint, placeholder and footer of a kind.
struct AssistantTexts
{
    QString title;
    QString emptyHint;
    QString placeholder;
    QString footer;
};
AssistantTexts assistantTexts(AssistantKind kind);

// A suggestion's row: "Dipirona 500mg", and under it its usage, its details and, once carried, "Na receita".
QString assistantSuggestionTitle(const QJsonObject& suggestion);
QString assistantSuggestionDetails(const QJsonObject& suggestion, bool carried);

} // namespace oravela

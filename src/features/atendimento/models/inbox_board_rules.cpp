/*
 * Arranges stages and conversations into board columns and works out which stored positions must
 * be written after a card or a stage moves. Everything is computed from the JSON lists passed in
 * and returned as values; nothing is stored or sent here. A card move builds on the same grouping
 * the columns come from, which itself sorts the stages first. Both kinds of move number the new
 * order from 0 and report only the records whose stored number differs. The rest gives the
 * priority and deletion texts.
 */
#include "features/atendimento/models/inbox_board_rules.h"

#include "features/atendimento/models/inbox_rules.h"

#include <algorithm>

namespace oravela {

namespace {

std::optional<qint64> inboxWholeNumber(const QJsonValue& value) { return jsonWholePart(value); }

} // namespace

JsonList sortedStages(const JsonList& stages)
{
    JsonList sorted = stages;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return inboxWholeNumber(a.value(u"position")).value_or(0) < inboxWholeNumber(b.value(u"position")).value_or(0);
    });
    return sorted;
}

QList<std::pair<QString, JsonList>> groupConversationsByStage(const JsonList& stages, const JsonList& conversations)
{
    QList<std::pair<QString, JsonList>> columns;
    for (const QJsonObject& stage : sortedStages(stages))
        columns.append({ inboxIdOf(stage), {} });
    // The fallback below takes columns.first(), which needs at least one column.
    if (columns.isEmpty())
        return columns;
    for (const QJsonObject& conversation : conversations) {
        const std::optional<QString> stageId = jsonIdAsString(conversation.value(u"stage_id"));
        // A conversation without a stage id matches no column, not even that of a stage whose own
        // id is missing and reads as an empty string.
        auto column = std::find_if(columns.begin(), columns.end(),
            [&stageId](const std::pair<QString, JsonList>& entry) { return stageId && entry.first == *stageId; });
        (column == columns.end() ? columns.first() : *column).second.append(conversation);
    }
    for (auto& [stage, cards] : columns) {
        // A stable sort keeps the arrival order of equal and missing positions.
        std::stable_sort(cards.begin(), cards.end(), [](const QJsonObject& a, const QJsonObject& b) {
            const std::optional<qint64> left = inboxWholeNumber(a.value(u"kanban_position"));
            const std::optional<qint64> right = inboxWholeNumber(b.value(u"kanban_position"));
            // With only the left one numbered it goes first; with only the right one, or neither,
            // the answer is false. Two cards without a number therefore count as equal, which the
            // sort needs for a consistent order.
            if (!left || !right)
                return left.has_value() && !right.has_value();
            return *left < *right;
        });
    }
    return columns;
}

QStringList reorderColumn(QStringList ids, const QString& id, int index)
{
    ids.removeOne(id);
    // `index` counts places in the list without the moved id: A, B, C with A sent to 2 becomes B,
    // C, then B, C, A. An index of 9 also ends last, and −1 goes first.
    ids.insert(std::clamp(index, 0, int(ids.size())), id);
    return ids;
}

// With A, B, C stored as 0, 1, 2, moving B to 2 gives A, C, B: C is written as 1, B as 2, and A is
// left alone. When a card leaves for another stage, the old column is not renumbered; the gap does
// not change its order.
QList<std::pair<QString, QJsonObject>> inboxMoveWrites(const JsonList& stages, const JsonList& conversations,
    const QString& conversationId, const QString& stageId, int index)
{
    QList<std::pair<QString, QJsonObject>> writes;
    if (stages.isEmpty())
        return writes;
    QStringList ids;
    for (const auto& [stage, cards] : groupConversationsByStage(stages, conversations)) {
        if (stage != stageId)
            continue;
        for (const QJsonObject& card : cards)
            ids.append(inboxIdOf(card));
    }
    ids = reorderColumn(ids, conversationId, index);
    for (int place = 0; place < ids.size(); ++place) {
        const std::optional<QJsonObject> conversation = recordWithId(conversations, ids.at(place));
        // An id with no record gets no write, yet its place still counts for the cards after it.
        if (!conversation)
            continue;
        QJsonObject write;
        // A card without a stage is only displayed in the first column, so dropping it there still
        // writes the stage id.
        if (ids.at(place) == conversationId && jsonIdAsString(conversation->value(u"stage_id")) != stageId)
            write.insert(QStringLiteral("stage_id"), stageId);
        // A missing position differs from every place, so such a card gets its number the first
        // time its column is rewritten.
        if (inboxWholeNumber(conversation->value(u"kanban_position")) != place)
            write.insert(QStringLiteral("kanban_position"), place);
        if (!write.isEmpty())
            writes.append({ ids.at(place), write });
    }
    return writes;
}

const QStringList& atendimentoPriorityKeys()
{
    static const QStringList keys { QStringLiteral("urgent"), QStringLiteral("high"), QStringLiteral("normal"),
        QStringLiteral("low") };
    return keys;
}

QString atendimentoPriorityLabel(const QString& priority)
{
    if (priority == u"urgent")
        return QStringLiteral("Urgente");
    if (priority == u"high")
        return QStringLiteral("Alta");
    if (priority == u"low")
        return QStringLiteral("Baixa");
    return QStringLiteral("Normal");
}

BadgeTone atendimentoPriorityTone(const QString& priority)
{
    if (priority == u"urgent")
        return BadgeTone::danger;
    return priority == u"high" ? BadgeTone::gold : BadgeTone::neutral;
}

bool atendimentoPriorityShown(const QJsonObject& conversation)
{
    const std::optional<QString> priority = readOptionalText(conversation, u"priority");
    return priority && *priority != u"normal";
}

// `index` refers to the order of `sorted`, so the list must come from sortedStages, or the wrong
// pair is swapped.
QList<std::pair<QString, int>> stageSwapWrites(const JsonList& sorted, int index, int step)
{
    const int target = index + step;
    // swapItemsAt needs both places to exist: the first stage has no neighbour at −1, and the last
    // none at +1.
    if (index < 0 || index >= sorted.size() || target < 0 || target >= sorted.size())
        return {};
    JsonList order = sorted;
    order.swapItemsAt(index, target);
    QList<std::pair<QString, int>> writes;
    for (int place = 0; place < order.size(); ++place) {
        // Stored 0, 0, 1 with the first stage moved down: the second stage already holds 0 and is
        // skipped, the moved one is written as 1, and the third goes from 1 to 2.
        if (inboxWholeNumber(order.at(place).value(u"position")) != place)
            writes.append({ inboxIdOf(order.at(place)), place });
    }
    return writes;
}

QString stageDeleteQuestion(const QJsonObject& stage)
{
    // A missing count is treated as none, which leads to the question with the stage's name.
    const qint64 count = readCount(stage, u"conversations_count").value_or(0);
    if (count == 0)
        return QStringLiteral("A etapa \"%1\" será excluída.").arg(readText(stage, u"name"));
    const bool one = count == 1;
    // %3 fills both verbs: 1 gives "1 conversa fica … aparece", 3 gives "3 conversas ficam …
    // aparecem". The promise of the first column holds because groupConversationsByStage puts
    // cards without a stage there.
    return QStringLiteral("%1 conversa%2 fica%3 sem etapa e aparece%3 na primeira coluna.")
        .arg(QString::number(count), one ? QString() : QStringLiteral("s"), one ? QString() : QStringLiteral("m"));
}

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace oravela {

// The board's stages by `position` (whole part; missing counts as 0), equal ones in the order given.
JsonList sortedStages(const JsonList& stages);

// The conversations of each stage's column, in stage order: a conversation without a stage, or of a stage
// no longer listed, goes to the first one; each column by `kanban_position` (whole part), those without
// after those with, ties in arrival order. No stages: no columns.
QList<std::pair<QString, JsonList>> groupConversationsByStage(const JsonList& stages, const JsonList& conversations);

// The ids with `id` taken out (when there) and put back at `index`, kept within the list.
QStringList reorderColumn(QStringList ids, const QString& id, int index);

// The card writes of a move of `conversationId` to `index` of stage `stageId`'s column: the new stage for the
// moved card when it changes, and `kanban_position` for every card of that column whose stored one is not its
// place. Empty when nothing changes.
QList<std::pair<QString, QJsonObject>> inboxMoveWrites(const JsonList& stages, const JsonList& conversations,
    const QString& conversationId, const QString& stageId, int index);

// The priorities in menu order, their labels and tones; a key outside the table reads "Normal".
const QStringList& atendimentoPriorityKeys();
QString atendimentoPriorityLabel(const QString& priority);
BadgeTone atendimentoPriorityTone(const QString& priority);
// Whether the card shows its priority badge: present and not "normal".
bool atendimentoPriorityShown(const QJsonObject& conversation);

// The `position` writes that swap the stage at `index` of the sorted list with its neighbour `step` away (−1
// up, +1 down): the order after the swap numbered 0..n−1, so tied or missing positions are mended too; only
// stages whose stored position differs are written. Empty when the neighbour is outside the list.
QList<std::pair<QString, int>> stageSwapWrites(const JsonList& sorted, int index, int step);
// The question before a stage is deleted: how many conversations lose it, or its name when none does.
QString stageDeleteQuestion(const QJsonObject& stage);

} // namespace oravela

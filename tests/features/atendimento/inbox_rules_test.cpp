// The inbox's rules without widgets: channel labels, list rows, the layout by width, the ready messages as
// the picker offers and searches them, and the sending number's label.

#include "core/widgets/data/count_badge.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/models/reminder_rules.h"
#include "features/atendimento/widgets/quick_reply_items.h"

#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

TEST(InboxRulesTest, ChannelLabelsAndTheStatusAnAddressMayStartWith)
{
    // The last two rows fix the fallback: a key without a label comes back as it is, be it empty
    // or "fax".
    const std::pair<QString, QString> labels[]
        = { { "whatsapp", "WhatsApp" }, { "phone", "Telefone" }, { "in_person", "Presencial" }, { "email", "E-mail" },
              { "app", "App" }, { "instagram", "Instagram" }, { "", "" }, { "fax", "fax" } };
    for (const auto& [key, label] : labels)
        EXPECT_EQ(channelLabel(key), label) << key.toStdString();
    EXPECT_EQ(inboxInitialStatus(QStringLiteral("closed")), u"closed");
    EXPECT_EQ(inboxInitialStatus(QStringLiteral("open")), u"open");
    // "Fechadas" is the text shown to people, not a status key, so it selects nothing, just like a
    // missing value.
    EXPECT_EQ(inboxInitialStatus(QStringLiteral("Fechadas")), std::nullopt);
    EXPECT_EQ(inboxInitialStatus(std::nullopt), std::nullopt);
}

TEST(InboxRulesTest, RowsReadThePatientThenTheSubject)
{
    // The rows go from the full case to the emptiest. A patient's name wins over the subject, a
    // null patient gives way to the subject, and a null subject leaves the fixed text. In the last
    // row the missing channel leaves nothing before the separator, and a missing status reads as
    // closed.
    const struct
    {
        QJsonObject conversation;
        QString title;
        QString subtitle;
    } cases[] = {
        { QJsonObject { { "patient", QJsonObject { { "full_name", "Ana Lima" } } }, { "subject", "Retorno" },
              { "channel", "whatsapp" }, { "status", "open" } },
            "Ana Lima", "WhatsApp · Aberta" },
        { QJsonObject { { "patient", QJsonValue::Null }, { "subject", "Retorno" }, { "channel", "in_person" },
              { "status", "closed" } },
            "Retorno", "Presencial · Fechada" },
        { QJsonObject { { "subject", QJsonValue::Null } }, "Sem assunto", " · Fechada" },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(inboxRowTitle(row.conversation), row.title);
        EXPECT_EQ(inboxRowSubtitle(row.conversation), row.subtitle);
    }
    EXPECT_EQ(CountBadge::countLabel(1, "conversa", "conversas"), u"1 conversa");
    EXPECT_EQ(CountBadge::countLabel(2, "conversa", "conversas"), u"2 conversas");
}

TEST(InboxRulesTest, TheListColumnAndTheContactPanelByWidth)
{
    // The column follows 35% of the width, held between 280 and 360: 900 gives 315, 1000 gives
    // 350, 700 would give 245 and is raised to 280, 1200 would give 420 and is cut to 360. The
    // panel has its own limit, and 1079 and 1080 stand on its two sides.
    const struct
    {
        int width;
        int column;
        bool panel;
    } cases[] = { { 900, 315, false }, { 1000, 350, false }, { 1200, 360, true }, { 700, 280, false },
        { 1080, 360, true }, { 1079, 360, false } };
    for (const auto& layout : cases) {
        EXPECT_EQ(inboxListColumnWidth(layout.width), layout.column) << layout.width;
        EXPECT_EQ(inboxContactPanelFits(layout.width), layout.panel) << layout.width;
    }
}

TEST(InboxRulesTest, TheNewestIncomingTextIsTheOneToAnswer)
{
    // The outgoing message is the last one, so taking the end of the thread would give the wrong
    // text; the incoming body also loses its outer spaces.
    const JsonList thread { QJsonObject { { "direction", "in" }, { "body", " Posso remarcar? " } },
        QJsonObject { { "direction", "out" }, { "body", "Claro" } } };
    EXPECT_EQ(inboxLastIncomingBody(thread), u"Posso remarcar?");
    // A thread without incoming messages, and one without messages, both give an empty text.
    // QString compares null and empty as equal, so either would pass.
    EXPECT_EQ(inboxLastIncomingBody({ QJsonObject { { "direction", "out" }, { "body", "Oi" } } }), QString());
    EXPECT_EQ(inboxLastIncomingBody({}), QString());
}

TEST(InboxRulesTest, ReadyMessagesBecomePickerItems)
{
    // Six fields go in and five keys come out. The name becomes the title, the category key
    // becomes its label, and the numeric file id becomes text.
    const QJsonObject item = quickReplyItem(QJsonObject { { "id", "wt1" }, { "name", "Confirmação" },
        { "category", "confirmacao" }, { "body", "Olá" }, { "stored_file_id", 7 }, { "media_caption", "" } });
    EXPECT_EQ(item.keys().size(), 5);
    EXPECT_EQ(item.value(u"title"), "Confirmação");
    EXPECT_EQ(item.value(u"category"), "Confirmação");
    EXPECT_EQ(item.value(u"stored_file_id"), "7");
    EXPECT_EQ(quickReplyText(item), u"Olá") << "an empty caption gives way to the body";
    EXPECT_TRUE(quickReplyHasFile(item));
    // A missing category stays null instead of turning into an empty label, while a key without a
    // label, such as "boas_vindas" below, is kept as it is.
    EXPECT_TRUE(quickReplyItem(QJsonObject { { "name", "Sem tipo" } }).value(u"category").isNull());
    EXPECT_EQ(quickReplyItem(QJsonObject { { "category", "lembrete" } }).value(u"category"), "Lembrete");
    EXPECT_EQ(quickReplyItem(QJsonObject { { "category", "boas_vindas" } }).value(u"category"), "boas_vindas");
    // Here both texts are filled, and the caption wins over the body. There is no stored file id,
    // so the item counts as one without a file even though it has a caption.
    const QJsonObject media = quickReplyItem(QJsonObject { { "body", "Corpo" }, { "media_caption", "Legenda" } });
    EXPECT_EQ(quickReplyText(media), u"Legenda");
    EXPECT_FALSE(quickReplyHasFile(media));
}

TEST(InboxRulesTest, ThePickerSearchFoldsAccentsAndCaseButKeepsSpaces)
{
    const JsonList items = quickReplyItems({ QJsonObject { { "name", "Aviso" }, { "category", "confirmacao" } },
        QJsonObject { { "name", "Preço" }, { "body", "Valor da limpeza" } }, QJsonObject { { "name", "Outro" } } });
    // Gives the titles in the order the search returns them, so the cases check the order as well
    // as the matches.
    const auto titles = [&items](const QString& query) {
        QStringList found;
        for (const QJsonObject& item : visibleQuickReplies(items, query))
            found.append(item.value(u"title").toString());
        return found;
    };
    // An empty query keeps the whole list. "confirmacao" finds the label "Confirmação", "CONF"
    // shows that part of a word is enough, and "LIMPEZA" is found in the body, not the title. The
    // query is not trimmed: " aviso" asks for a space before the word, which no item has.
    const std::pair<QString, QStringList> cases[]
        = { { "", { "Aviso", "Preço", "Outro" } }, { "confirmacao", { "Aviso" } }, { "CONF", { "Aviso" } },
              { "preco", { "Preço" } }, { "LIMPEZA", { "Preço" } }, { " aviso", {} }, { "nada", {} } };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(titles(query), expected) << query.toStdString();
}

TEST(InboxRulesTest, TheSendingNumbersLabel)
{
    // A missing name and an empty one both fall back to "Instância", and the parentheses appear
    // when there is a phone to put in them, so an empty phone leaves the bare name.
    const std::pair<QJsonObject, QString> cases[] = {
        { QJsonObject { { "name", "Recepção" }, { "phone", "11933332222" } }, "Recepção (11933332222)" },
        { QJsonObject {}, "Instância" },
        { QJsonObject { { "phone", "1199" } }, "Instância (1199)" },
        { QJsonObject { { "name", "" }, { "phone", "1199" } }, "Instância (1199)" },
        { QJsonObject { { "name", "Comercial" }, { "phone", "" } }, "Comercial" },
    };
    for (const auto& [instance, label] : cases)
        EXPECT_EQ(senderInstanceLabel(instance), label);
}

namespace {

// Reduces records to their ids in the given order, so that an ordering can be compared as one
// list; a record without a text id would show up as an empty string rather than be skipped.
QStringList inboxIds(const JsonList& records)
{
    QStringList ids;
    for (const QJsonObject& record : records)
        ids.append(record.value(u"id").toString());
    return ids;
}

} // namespace

TEST(InboxBoardRulesTest, StagesByPositionAndCardsByStageAndPlace)
{
    // The stage without a position comes first, ahead of 1.7 and 3. The fractional position falls
    // between its neighbours whether it is rounded, cut or kept.
    const JsonList stages { QJsonObject { { "id", "c" }, { "position", 3 } }, QJsonObject { { "id", "none" } },
        QJsonObject { { "id", "b" }, { "position", 1.7 } } };
    EXPECT_EQ(inboxIds(sortedStages(stages)), (QStringList { "none", "b", "c" }));
    // Without stages there is no first column to fall back on, so the conversation appears
    // nowhere.
    EXPECT_TRUE(groupConversationsByStage({}, { QJsonObject { { "id", "x" } } }).isEmpty());

    // Arrival order differs from the expected order in column "b": C has place 1, A has 2, and B,
    // which has none, goes to the end. That is the opposite of stages, where a missing position
    // sorts first.
    const JsonList conversations { QJsonObject { { "id", "A" }, { "stage_id", "b" }, { "kanban_position", 2 } },
        QJsonObject { { "id", "B" }, { "stage_id", "b" } },
        QJsonObject { { "id", "C" }, { "stage_id", "b" }, { "kanban_position", 1 } },
        QJsonObject { { "id", "D" }, { "stage_id", "gone" }, { "kanban_position", 0 } },
        QJsonObject { { "id", "E" }, { "stage_id", QJsonValue::Null }, { "kanban_position", 0.4 } },
        QJsonObject { { "id", "F" }, { "stage_id", "c" }, { "kanban_position", 1 } },
        QJsonObject { { "id", "G" }, { "stage_id", "c" }, { "kanban_position", 1 } } };
    const auto columns = groupConversationsByStage(stages, conversations);
    // The indexed reads below need three columns, so a wrong size has to end the test here.
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.at(0).first, u"none");
    EXPECT_EQ(inboxIds(columns.at(0).second), (QStringList { "D", "E" })) << "no stage or a gone one: the first";
    EXPECT_EQ(inboxIds(columns.at(1).second), (QStringList { "C", "A", "B" }));
    EXPECT_EQ(inboxIds(columns.at(2).second), (QStringList { "F", "G" })) << "ties keep their arrival order";
}

TEST(InboxBoardRulesTest, ReorderingAColumn)
{
    // The index counts in the column once the moved id is taken out: "a" to 2 in a, b, c leaves b,
    // c and lands behind both. An index past the end is pulled back to the end, a negative one to
    // the start, and an id that was not in the column is simply inserted.
    const struct
    {
        QStringList ids;
        QString id;
        int index;
        QStringList expected;
    } cases[] = { { { "a", "b", "c" }, "a", 2, { "b", "c", "a" } }, { { "a", "b" }, "x", 5, { "a", "b", "x" } },
        { { "a", "b" }, "x", -1, { "x", "a", "b" } }, { { "a", "b", "c" }, "c", 0, { "c", "a", "b" } },
        { {}, "a", 0, { "a" } } };
    for (const auto& reorder : cases)
        EXPECT_EQ(reorderColumn(reorder.ids, reorder.id, reorder.index), reorder.expected);
}

TEST(InboxBoardRulesTest, AMoveWritesOnlyWhatChanges)
{
    const JsonList stages { QJsonObject { { "id", "s1" }, { "position", 0 } },
        QJsonObject { { "id", "s2" }, { "position", 1 } } };
    // Column s2 holds P at 0 and Q at 1; column s1 holds X at 0 and Y with no place.
    const JsonList conversations { QJsonObject { { "id", "P" }, { "stage_id", "s2" }, { "kanban_position", 0 } },
        QJsonObject { { "id", "Q" }, { "stage_id", "s2" }, { "kanban_position", 1 } },
        QJsonObject { { "id", "X" }, { "stage_id", "s1" }, { "kanban_position", 0 } },
        QJsonObject { { "id", "Y" }, { "stage_id", "s1" } } };
    // Putting X at 1 in s2 makes the order P, X, Q. P keeps 0 and needs no write, X gets its stage
    // and place, and Q goes from 1 to 2. The column X leaves is not renumbered, so Y is not
    // written here.
    const QList<std::pair<QString, QJsonObject>> into = inboxMoveWrites(stages, conversations, "X", "s2", 1);
    ASSERT_EQ(into.size(), 2);
    EXPECT_EQ(into.at(0).first, u"X");
    EXPECT_EQ(into.at(0).second, (QJsonObject { { "stage_id", "s2" }, { "kanban_position", 1 } }));
    EXPECT_EQ(into.at(1).first, u"Q");
    // Q stays in its stage, so its write carries the place alone.
    EXPECT_EQ(into.at(1).second, (QJsonObject { { "kanban_position", 2 } }));
    EXPECT_TRUE(inboxMoveWrites(stages, conversations, "P", "s2", 0).isEmpty()) << "dropped where it is";
    // Index 9 is past the end and is pulled back to 2, behind P and Q, whose places still hold; a
    // single write is enough.
    const auto last = inboxMoveWrites(stages, conversations, "X", "s2", 9);
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last.at(0).second, (QJsonObject { { "stage_id", "s2" }, { "kanban_position", 2 } }));
    // X already stands at 0 in s1, so the moved card itself needs no write; its neighbour Y does,
    // because it has no place yet.
    const auto missing = inboxMoveWrites(stages, conversations, "X", "s1", 0);
    ASSERT_EQ(missing.size(), 1) << "the card without a place gets one";
    EXPECT_EQ(missing.at(0).first, u"Y");
    // With no stages the target cannot be found, and nothing is written.
    EXPECT_TRUE(inboxMoveWrites({}, conversations, "X", "s2", 0).isEmpty());
}

TEST(InboxBoardRulesTest, PriorityLabelsTonesAndBadges)
{
    // The badge does not follow the label: "baixa" is not a known key and is labelled "Normal",
    // yet it is shown, while "normal" and a missing priority are not.
    const struct
    {
        QJsonValue priority;
        QString label;
        BadgeTone tone;
        bool badge;
    } cases[] = { { "urgent", "Urgente", BadgeTone::danger, true }, { "high", "Alta", BadgeTone::gold, true },
        { "normal", "Normal", BadgeTone::neutral, false }, { "low", "Baixa", BadgeTone::neutral, true },
        { "baixa", "Normal", BadgeTone::neutral, true },
        { QJsonValue::Undefined, "Normal", BadgeTone::neutral, false } };
    for (const auto& priority : cases) {
        QJsonObject card;
        // The missing case is tested with the key absent from the card, not with an empty text
        // under it.
        if (!priority.priority.isUndefined())
            card.insert(QStringLiteral("priority"), priority.priority);
        // An undefined value turns into an empty string here, so this row also covers the label
        // and tone of an empty key.
        EXPECT_EQ(atendimentoPriorityLabel(priority.priority.toString()), priority.label);
        EXPECT_EQ(atendimentoPriorityTone(priority.priority.toString()), priority.tone);
        EXPECT_EQ(atendimentoPriorityShown(card), priority.badge);
    }
}

TEST(InboxReminderRulesTest, OverdueAndOrderByTheInstantsNamed)
{
    // A fixed instant is passed in, so the outcome does not depend on when the test runs.
    const QDateTime now(QDate(2026, 12, 28), QTime(15, 0), Qt::UTC);
    // Times are compared as instants, not as written: 11:30-03:00 is 14:30 UTC and overdue at
    // 15:00, while 12:30-03:00 is 15:30 UTC and is not. A completed reminder is not overdue
    // however old, and neither is one whose date is unreadable or missing.
    const struct
    {
        QJsonObject reminder;
        bool overdue;
    } cases[] = { { QJsonObject { { "due_at", "2026-12-28T14:59:00Z" } }, true },
        { QJsonObject { { "due_at", "2026-12-28T14:59:00Z" }, { "completed", true } }, false },
        { QJsonObject { { "due_at", "2026-12-28T11:30:00-03:00" } }, true },
        { QJsonObject { { "due_at", "2026-12-28T12:30:00-03:00" } }, false },
        { QJsonObject { { "due_at", "2026-12-28T15:01:00Z" } }, false },
        { QJsonObject { { "due_at", "amanhã" } }, false }, { QJsonObject {}, false } };
    for (const auto& reminder : cases)
        EXPECT_EQ(reminderIsOverdue(reminder.reminder, now), reminder.overdue)
            << reminder.reminder.value(u"due_at").toString().toStdString();

    // "12:30-03:00" is 15:30 UTC: later than "15:10Z" although its text sorts first.
    const JsonList sorted = sortedReminders({ QJsonObject { { "id", "a" }, { "due_at", "2026-12-28T12:30:00-03:00" } },
        QJsonObject { { "id", "b" } }, QJsonObject { { "id", "c" }, { "due_at", "2026-12-28T15:10:00Z" } } });
    // The reminder without a date goes last, though it arrived second.
    EXPECT_EQ(inboxIds(sorted), (QStringList { "c", "a", "b" }));
    // The offset is in minutes: at -180, 14:30 local time is 17:30 UTC. The 12 seconds are
    // dropped.
    EXPECT_EQ(reminderDueInstant(QDate(2026, 12, 28), QTime(14, 30, 12), -180),
        QDateTime(QDate(2026, 12, 28), QTime(17, 30), Qt::UTC));
}

TEST(InboxRulesTest, AnswerTimesAndBarShares)
{
    // Below 60 the seconds are shown, from 60 on whole minutes, cut and not rounded: 119 gives
    // 1min. There is no step to hours, so 3600 stays 60min. Fractions of a second are cut too, and
    // null or missing reads as zero.
    const std::pair<QJsonValue, QString> times[] = { { 0, "0s" }, { 59, "59s" }, { 60, "1min" }, { 119, "1min" },
        { 3600, "60min" }, { 45.9, "45s" }, { QJsonValue::Null, "0s" }, { QJsonValue::Undefined, "0s" } };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(formatResponseSeconds(seconds), text);
    EXPECT_DOUBLE_EQ(inboxBarFraction(5, 10), 0.5);
    EXPECT_DOUBLE_EQ(inboxBarFraction(10, 10), 1.0);
    // A largest value of zero would mean dividing by zero; the share is 0 then, even with a count
    // of 3 as in the next check.
    EXPECT_DOUBLE_EQ(inboxBarFraction(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(inboxBarFraction(3, 0), 0.0);
}

TEST(InboxBoardRulesTest, StageSwapsRenumberAndDeleteQuestions)
{
    // Positions 0, 0 and none: trading the numbers of "a" and "b" would change nothing, so the
    // swap has to renumber the whole list.
    const JsonList tied { QJsonObject { { "id", "a" }, { "position", 0 } },
        QJsonObject { { "id", "b" }, { "position", 0 } }, QJsonObject { { "id", "c" } } };
    // The new order is b, a, c, numbered 0, 1, 2. "b" already has 0 and is left out, "a" goes from
    // 0 to 1, and "c" gets the 2 it lacked.
    const QList<std::pair<QString, int>> down = stageSwapWrites(tied, 0, 1);
    EXPECT_EQ(down, (QList<std::pair<QString, int>> { { "a", 1 }, { "c", 2 } }))
        << "tied and missing positions mended with the swap";
    const JsonList numbered { QJsonObject { { "id", "a" }, { "position", 0 } },
        QJsonObject { { "id", "b" }, { "position", 1 } }, QJsonObject { { "id", "c" }, { "position", 2 } } };
    // Moving index 2 up by one gives a, c, b. "a" keeps 0, and the writes come in the new order,
    // "c" before "b".
    EXPECT_EQ(stageSwapWrites(numbered, 2, -1), (QList<std::pair<QString, int>> { { "c", 1 }, { "b", 2 } }));
    // The first stage cannot go further up nor the last further down; both give no writes instead
    // of wrapping round.
    EXPECT_TRUE(stageSwapWrites(numbered, 0, -1).isEmpty());
    EXPECT_TRUE(stageSwapWrites(numbered, 2, 1).isEmpty());

    // With conversations in the stage the question tells what happens to them, with the verbs as
    // well as the noun in the singular for 1. Without a count it names the stage instead.
    const std::pair<QJsonObject, QString> questions[] = {
        { QJsonObject { { "name", "Novo" }, { "conversations_count", 1 } },
            "1 conversa fica sem etapa e aparece na primeira coluna." },
        { QJsonObject { { "name", "Novo" }, { "conversations_count", 3 } },
            "3 conversas ficam sem etapa e aparecem na primeira coluna." },
        { QJsonObject { { "name", "Novo" } }, "A etapa \"Novo\" será excluída." },
    };
    for (const auto& [stage, question] : questions)
        EXPECT_EQ(stageDeleteQuestion(stage), question);
}

// The WhatsApp page's rules as tables: the time labels and day dividers on the clinic's clock, the avatar's
// initials, number labels and colours, the row's title and unread badge, the team and contact chip, the
// markup, the recipient check, the sending number and its label, and the text of a refused send.

#include "core/api/request_failure.h"
#include "core/async/runs_on_threads.h"
#include "core/rich_text/whatsapp_markup.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/conversation/conversation_tile.h"
#include "features/whatsapp/models/whatsapp_chat_filters.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/models/whatsapp_chat_time.h"
#include "features/whatsapp/models/whatsapp_team_slots.h"
#include "features/whatsapp/screens/whatsapp_message_sender.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"
#include "features/whatsapp/widgets/whatsapp_new_conversation_dialog.h"

#include "service_fixture.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Wednesday 16 December 2026, 11:30 at a clinic three hours behind UTC.
class WhatsAppRulesClock : public ::testing::Test
{
protected:
    // The instant comes from a fixed source, so "today" stays on 16 December whatever day the
    // suite runs. The offset is in minutes and negative west of UTC: 14:30 less 180 minutes is
    // 11:30.
    WhatsAppRulesClock()
    {
        clock.setOffsetMinutes(-180);
        clock.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), QTimeZone::utc()); });
    }

    // The fixture is built anew for each test, so an offset changed in one test cannot reach the
    // next. The label functions take this clock as an argument, unlike the bubble adapter further
    // down, which is reached through the provider.
    ClinicClock clock;
};

using WhatsAppTimeLabelTest = WhatsAppRulesClock;

// Builds a record inside a table row. A key given twice keeps its last value, and a null value is
// stored as a present key holding null, which lets a case tell "null" from "absent".
QJsonObject whatsAppRulesRecord(std::initializer_list<QPair<QString, QJsonValue>> pairs)
{
    QJsonObject record;
    for (const auto& [key, value] : pairs)
        record.insert(key, value);
    return record;
}

} // namespace

// Two rules are checked together: which field supplies the time (last_message_at, then created_at,
// then updated_at), and how the instant reads once moved to the clinic's offset.
TEST_F(WhatsAppTimeLabelTest, ConversationTimesReadOnTheClinicsClock)
{
    // Days are counted by the clinic's calendar, not in spans of 24 hours. 15 December 15:30 UTC
    // is only 23 hours back but reads 12:30 on the 15th, so it is "Ontem"; 16 December 01:30 UTC
    // is 22:30 on the 15th, so it is "Ontem" too. A time of day is given for the current date
    // alone, and a future day gets its full date, even tomorrow.
    const struct
    {
        const char* name;
        QJsonObject conversation;
        // Empty when no usable time is found. A text that cannot be read as a time gives an empty
        // label too, not an error.
        QString label;
    } cases[] = {
        { "today at 14:05 clinic time", whatsAppRulesRecord({ { "last_message_at", "2026-12-16T17:05:00Z" } }),
            "14:05" },
        { "yesterday", whatsAppRulesRecord({ { "last_message_at", "2026-12-15T13:00:00Z" } }), "Ontem" },
        { "23 hours ago is still yesterday", whatsAppRulesRecord({ { "last_message_at", "2026-12-15T15:30:00Z" } }),
            "Ontem" },
        { "three days ago", whatsAppRulesRecord({ { "last_message_at", "2026-12-13T13:00:00Z" } }), "13/12/2026" },
        { "a day still to come", whatsAppRulesRecord({ { "last_message_at", "2026-12-17T13:00:00Z" } }), "17/12/2026" },
        { "just after midnight UTC is the evening before",
            whatsAppRulesRecord({ { "last_message_at", "2026-12-16T01:30:00Z" } }), "Ontem" },
        { "creation when nothing was written",
            whatsAppRulesRecord({ { "last_message_at", QJsonValue::Null }, { "created_at", "2026-12-16T12:00:00Z" } }),
            "09:00" },
        { "last change when neither", whatsAppRulesRecord({ { "updated_at", "2026-12-14T12:00:00Z" } }), "14/12/2026" },
        { "none of them", {}, "" },
        { "a text that does not read", whatsAppRulesRecord({ { "last_message_at", "ontem" } }), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whatsAppConversationTimeLabel(c.conversation, clock), c.label);
    }
    // The divider takes dates already placed on the clinic's calendar, the message's day first and
    // today second. Today reads "Hoje" here, where the conversation list shows the hour.
    EXPECT_EQ(WhatsAppDayDivider::labelFor(QDate(2026, 12, 16), QDate(2026, 12, 16)), u"Hoje");
    EXPECT_EQ(WhatsAppDayDivider::labelFor(QDate(2026, 12, 15), QDate(2026, 12, 16)), u"Ontem");
    EXPECT_EQ(WhatsAppDayDivider::labelFor(QDate(2026, 12, 17), QDate(2026, 12, 16)), u"17/12/2026");
}

// A divider belongs to a message whose clinic day differs from that of the message before it, so
// each case needs the pair and not the message alone.
TEST_F(WhatsAppTimeLabelTest, DividersMarkTheFirstMessageOfEachDay)
{
    // On the clinic's clock this is 09:00 on the 15th.
    const QJsonObject morning = whatsAppRulesRecord({ { "created_at", "2026-12-15T12:00:00Z" } });
    // The two fields fall on different clinic days: sent_at is 23:00 on the 15th, created_at 06:00
    // on the 16th. Only a divider that reads sent_at first puts this message on the same day as
    // the morning one.
    const QJsonObject evening
        = whatsAppRulesRecord({ { "sent_at", "2026-12-16T02:00:00Z" }, { "created_at", "2026-12-16T09:00:00Z" } });
    const QJsonObject next = whatsAppRulesRecord({ { "created_at", "2026-12-16T12:00:00Z" } });
    const QJsonObject timeless = whatsAppRulesRecord({ { "body", "sem hora" } });
    const struct
    {
        const char* name;
        QJsonObject message;
        // Empty for the oldest message shown, which opens its day whenever it has a time of its
        // own.
        std::optional<QJsonObject> previous;
        // Empty means no divider. A message without a time gets none, and it also breaks the
        // comparison for the one after it: that message has no earlier day to match, so its day is
        // announced again.
        std::optional<QDate> day;
    } cases[] = {
        { "the oldest shown", morning, std::nullopt, QDate(2026, 12, 15) },
        { "same clinic day (sent_at first)", evening, morning, std::nullopt },
        { "the next day", next, evening, QDate(2026, 12, 16) },
        { "a message without time", timeless, next, std::nullopt },
        { "after one without time", next, timeless, QDate(2026, 12, 16) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WhatsAppDayDivider::dividerDay(c.message, c.previous, clock), c.day);
    }
    // 12:00 UTC less three hours. A message without a time yields an empty text, so the bubble
    // shows no hour rather than a made-up one.
    EXPECT_EQ(whatsAppMessageTime(next, clock), u"09:00");
    EXPECT_EQ(whatsAppMessageTime(timeless, clock), QString());
}

// Bubbles are made in any order (the view measures from either end, a refresh remakes a few): the divider
// and time of each must not depend on which was made before it, nor survive a change of the clinic's offset.
class WhatsAppBubbleTimes : public tests::ServiceTest
{
protected:
    // The adapter is given no clock, so the offset and instant are set on the clock held by the
    // provider. The base set-up runs first, and the clock is adjusted on top of it.
    void SetUp() override
    {
        tests::ServiceTest::SetUp();
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        readProvider(clinicClockProvider).setInstantSource([] {
            return QDateTime(QDate(2026, 12, 16), QTime(14, 30), QTimeZone::utc());
        });
    }
};

TEST_F(WhatsAppBubbleTimes, DividersAndTimesWhateverTheOrderOfMaking)
{
    // Listed oldest first, as the adapter compares an index with the one before it. The fourth has
    // no time on purpose, to show what it does to the divider of the fifth.
    const JsonList messages {
        whatsAppRulesRecord({ { "created_at", "2026-12-15T12:00:00Z" } }),
        whatsAppRulesRecord({ { "sent_at", "2026-12-16T02:00:00Z" }, { "created_at", "2026-12-16T09:00:00Z" } }),
        whatsAppRulesRecord({ { "created_at", "2026-12-16T12:00:00Z" } }),
        whatsAppRulesRecord({ { "body", "sem hora" } }),
        whatsAppRulesRecord({ { "created_at", "2026-12-16T13:00:00Z" } }),
    };
    // One adapter serves every order below and the change of offset as well, so anything it keeps
    // between calls that depends on the order or on the old offset would show up as a wrong label.
    const MessageBubbleAdapter adapter = whatsAppMessageBubbleAdapter([] { return QJsonObject(); });
    // Each result is stored at its message's index, not in the order made, so different orders can
    // be compared with one expected list. An index asked for twice is simply overwritten, and one
    // not asked for keeps a pair of empty texts.
    const auto madeIn = [&](const QList<qsizetype>& order) {
        QList<QPair<QString, QString>> made(messages.size());
        for (const qsizetype index : order) {
            const MessageBubbleContent bubble = adapter(messages, index);
            // The dash stands for "no divider", which keeps that case apart from a divider whose
            // label is empty.
            made[index] = { bubble.dayLabel.value_or(QStringLiteral("-")), bubble.timeText };
        }
        return made;
    };
    // The second message takes its day from sent_at (the 15th, so no divider) but its hour from
    // created_at, 09:00 UTC, hence 06:00. The fifth opens "Hoje" again although the third already
    // did, because the one between them has no time.
    const QList<QPair<QString, QString>> expected { { "Ontem", "09:00" }, { "-", "06:00" }, { "Hoje", "09:00" },
        { "-", "" }, { "Hoje", "10:00" } };
    // Newest first asks for a message before its predecessor has been seen, and the scattered
    // order repeats indexes 1 and 2, as a remade bubble would.
    const struct
    {
        const char* name;
        QList<qsizetype> order;
    } orders[] = {
        { "oldest first", { 0, 1, 2, 3, 4 } },
        { "newest first", { 4, 3, 2, 1, 0 } },
        { "scattered, some twice", { 2, 0, 4, 1, 1, 3, 2 } },
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.name);
        EXPECT_EQ(madeIn(o.order), expected);
    }
    // On UTC the evening message was sent on the 16th: it opens that day, and the next one no longer does.
    readProvider(clinicClockProvider).setOffsetMinutes(0);
    // Only the first three are made, and mid leaves out the two slots that were not filled. The
    // second message's created_at now reads 09:00 and the first reads 12:00, unshifted.
    EXPECT_EQ(madeIn({ 0, 1, 2 }).mid(0, 3),
        (QList<QPair<QString, QString>> { { "Ontem", "12:00" }, { "Hoje", "09:00" }, { "-", "12:00" } }));
}

TEST(WhatsAppAvatarRules, InitialsNumbersAndColours)
{
    // Initials are the first letters of the first and last words, upper-cased; a single word gives
    // its first two characters and a blank label "?". "+55 (11) 98888-7777" therefore gives "+9",
    // from "+55" and "98888-7777". A non-breaking space separates words like a plain one.
    const struct
    {
        const char* label;
        const char* initials;
        // Digits decide this, whatever the punctuation: "1234-567" has seven and is not a phone,
        // "11 9 8888 7777" has eleven and is.
        bool phone;
    } cases[] = { { "maria aparecida da silva", "MS", false }, { "Joaquim", "JO", false }, { "é", "É", false },
        { "   ", "?", false }, { "+55 (11) 98888-7777", "+9", true }, { "1234-567", "12", false },
        { "11 9 8888 7777", "17", true }, { "Ana\u00a0Souza", "AS", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(initialsForLabel(QString::fromUtf8(c.label)), QString::fromUtf8(c.initials));
        EXPECT_EQ(isPhoneLabel(QString::fromUtf8(c.label)), c.phone);
    }
    // The label is trimmed and its case ignored before a colour is picked, so the same contact
    // typed differently keeps its colour.
    EXPECT_EQ(contactAvatarColors(QStringLiteral("  Maria Silva "), true),
        contactAvatarColors(QStringLiteral("maria silva"), true));
    // With colours on, a phone label takes a fixed foreground instead of one picked by the hash.
    EXPECT_EQ(
        contactAvatarColors(QStringLiteral("+55 (11) 98888-7777"), true).foreground, QColor::fromRgba(0xFF00A884));
    // With the second argument false, names and numbers alike get this one grey pair and the label
    // has no say.
    const ContactAvatarColors grey { QColor::fromRgba(0xFFE0E0E0), QColor::fromRgba(0xFF757575) };
    EXPECT_EQ(contactAvatarColors(QStringLiteral("+55 (11) 98888-7777"), false), grey);
    EXPECT_EQ(contactAvatarColors(QStringLiteral("Ana"), false), grey);
    // The one-at-a-time hash, kept to 30 bits: "maria silva" falls on the seventh colour.
    EXPECT_EQ(contactLabelHash(QStringLiteral("a")), 0x0A2E9442u);
    EXPECT_EQ(contactAvatarColors(QStringLiteral("Maria Silva"), true).background, QColor::fromRgba(0xFFE67E22));
    EXPECT_EQ(contactAvatarColors(QStringLiteral("a"), true).background,
        contactAvatarColors(QStringLiteral("A"), true).background);
    EXPECT_EQ(contactLabelHash(QString()), 1u) << "an empty label never hashes to 0";
}

// A contact known only by its number gets the outlined person: the middle of its head is left open.
TEST(WhatsAppAvatarRules, ANumberOnlyContactShowsTheOutlinedPerson)
{
    // Paints one avatar on a transparent image and returns a single pixel. With nothing drawn
    // beneath, the pixel's alpha comes from the avatar alone and can be compared with the
    // background colour's own.
    const auto headMiddle = [](const ContactAvatarFace& face) {
        QImage drawn(200, 200, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        ContactAvatarPainter avatars(nullptr);
        avatars.paint(painter, QRectF(0, 0, 200, 200), face);
        // Painting has to be finished before the image is read.
        painter.end();
        // The glyph is 0.95 of the radius wide, centred; its head's middle sits a third of the way down.
        return drawn.pixelColor(100, 84);
    };
    // The radius is half the image's side, so the circle fills it and the centre lies at 100, 100.
    const ContactAvatarFace phone { .label = QStringLiteral("+55 (11) 98888-7777"), .radius = 100 };
    const ContactAvatarColors colors = contactAvatarColors(phone.label, true);
    const QColor middle = headMiddle(phone);
    // The comparison allows a small difference because the colour has passed through eight-bit
    // premultiplied pixels, where a translucent colour loses precision. A filled head would show
    // the foreground colour at this point.
    EXPECT_LT(std::abs(middle.alphaF() - colors.background.alphaF()), 0.05);
    EXPECT_LT(std::abs(middle.greenF() - colors.background.greenF()), 0.05);
}

TEST(WhatsAppTileRules, TitlePreviewAndUnreadBadge)
{
    // The photo is here for the group case below: a group that carries a patient may borrow the
    // patient's name, but not the picture.
    const QJsonObject patient { { "full_name", "Ana Lima" }, { "photo_url", "https://img.example/ana.png" } };
    // For a group the subject comes before the patient's name; for any other conversation the
    // patient comes first. "Dúvida" is therefore passed over when Ana Lima is attached, while
    // "Família" wins over her.
    const struct
    {
        const char* name;
        QJsonObject conversation;
        const char* title;
        // Differs from the row's title only when there is neither subject nor patient: the row
        // says "Sem assunto", the header "Grupo" or "Conversa".
        const char* header;
    } cases[] = {
        { "a group with a subject",
            whatsAppRulesRecord({ { "is_group", true }, { "subject", "Família" }, { "patient", patient } }), "Família",
            "Família" },
        { "a group without one", whatsAppRulesRecord({ { "is_group", true }, { "patient", patient } }), "Ana Lima",
            "Ana Lima" },
        { "an empty group", whatsAppRulesRecord({ { "is_group", true } }), "Sem assunto", "Grupo" },
        { "a patient's", whatsAppRulesRecord({ { "subject", "Dúvida" }, { "patient", patient } }), "Ana Lima",
            "Ana Lima" },
        { "a subject alone", whatsAppRulesRecord({ { "subject", "Dúvida" } }), "Dúvida", "Dúvida" },
        { "neither", {}, "Sem assunto", "Conversa" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whatsAppConversationTitle(c.conversation), QString::fromUtf8(c.title));
        EXPECT_EQ(whatsAppDisplayName(c.conversation), QString::fromUtf8(c.header));
    }
    EXPECT_EQ(whatsAppPatientPhoto(whatsAppRulesRecord({ { "is_group", true }, { "patient", patient } })), QString());
    // The badge is capped so that it stays narrow: 99 is still written out, 100 is the first to
    // become "99+".
    EXPECT_EQ(conversationUnreadText(100), u"99+");
    EXPECT_EQ(conversationUnreadText(99), u"99");
    // The preview is trimmed. Without one, the message count decides between a conversation whose
    // messages have no text and one with no messages.
    EXPECT_EQ(whatsAppConversationPreview(whatsAppRulesRecord({ { "last_message_preview", "  Oi  " } })), u"Oi");
    EXPECT_EQ(whatsAppConversationPreview(whatsAppRulesRecord({ { "messages_count", 3 } })), u"Mensagem sem texto");
    EXPECT_EQ(whatsAppConversationPreview({}), u"Sem mensagens");
    // Leading and doubled spaces must not produce an empty first name.
    EXPECT_EQ(
        whatsAppOwnerFirstName(whatsAppRulesRecord({ { "assignee", QJsonObject { { "name", "  Carla  Mendes" } } } })),
        u"Carla");
    // The archive date outweighs the status, so a record still marked open counts as archived.
    const QJsonObject archivedOpen { { "status", "open" }, { "archived_at", "2026-12-01T10:00:00Z" } };
    EXPECT_EQ(whatsAppConversationState(archivedOpen), WhatsAppConversationState::archived);
    // An empty tag list and a lead without a stage give no chips, but a stage record counts even
    // when it is empty.
    EXPECT_FALSE(whatsAppHasContactChips(whatsAppRulesRecord({ { "tags", QJsonArray() }, { "lead", QJsonObject() } })));
    EXPECT_TRUE(
        whatsAppHasContactChips(whatsAppRulesRecord({ { "lead", QJsonObject { { "stage", QJsonObject() } } } })));
}

TEST(WhatsAppFilterRules, WhichRowsCarryContactChips)
{
    const QJsonObject tag { { "name", "Retorno" } };
    // The type of each value matters, not just its presence: tags must be a non-empty list, and
    // both the lead and its stage must be records. A text in any of those places is ignored
    // without hiding a valid chip from the other source.
    const struct
    {
        const char* name;
        QJsonObject conversation;
        bool chips;
    } cases[] = {
        { "neither", {}, false },
        { "a tag", { { "tags", QJsonArray { tag } } }, true },
        { "tags that are no list", { { "tags", "Retorno" } }, false },
        { "a lead at a stage", { { "lead", QJsonObject { { "stage", QJsonObject { { "name", "Novo" } } } } } }, true },
        { "a lead whose stage is no record", { { "lead", QJsonObject { { "stage", "Novo" } } } }, false },
        { "a lead with no stage, and a tag", { { "lead", QJsonObject() }, { "tags", QJsonArray { tag } } }, true },
        { "a lead that is no record", { { "lead", "l1" } }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whatsAppHasContactChips(c.conversation), c.chips);
    }
}

TEST(WhatsAppFilterRules, TheTeamAndContactChip)
{
    const JsonList teams { QJsonObject { { "id", "tm1" }, { "name", "Recepção" }, { "is_default", true } },
        QJsonObject { { "id", "tm2" }, { "name", "Comercial" } } };
    const struct
    {
        const char* name;
        std::optional<QString> team;
        std::optional<QString> contact;
        const char* label;
    } cases[] = {
        { "a team and a contact type", QStringLiteral("tm1"), QStringLiteral("leads"), "Recepção · Leads" },
        { "a team alone", QStringLiteral("tm1"), std::nullopt, "Recepção" },
        { "a team nobody loaded", QStringLiteral("tm9"), QStringLiteral("leads"), "Leads" },
        { "nothing chosen", std::nullopt, std::nullopt, "Todos os contatos" },
        { "a contact type alone", std::nullopt, QStringLiteral("unlinked"), "Sem vínculo" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhatsAppChatFilters filters;
        filters.team = c.team;
        filters.contact = c.contact;
        EXPECT_EQ(whatsAppContactChipLabel(filters, teams), QString::fromUtf8(c.label));
    }
    // Rows "a" and "b" name no team and so belong to the default one, tm1. Filtering on tm1 leaves
    // "a", as "b" is closed and "c" belongs to tm2.
    const JsonList conversations { QJsonObject { { "id", "a" }, { "status", "open" } },
        QJsonObject { { "id", "b" }, { "status", "closed" } },
        QJsonObject { { "id", "c" }, { "status", "open" }, { "whatsapp_team_id", "tm2" } } };
    // A missing status, a null one and "Closed" with a capital are all shown; only "g" is hidden,
    // which leaves three.
    const JsonList unsure { QJsonObject { { "id", "d" } }, QJsonObject { { "id", "e" }, { "status", QJsonValue() } },
        QJsonObject { { "id", "f" }, { "status", "Closed" } }, QJsonObject { { "id", "g" }, { "status", "closed" } } };
    EXPECT_EQ(whatsAppVisibleConversations(unsure, {}, {}).size(), 3) << "only a status of closed hides a row";
    WhatsAppChatFilters filters;
    filters.team = QStringLiteral("tm1");
    EXPECT_EQ(whatsAppVisibleConversations(conversations, filters, teams).size(), 1) << "the default team, open only";
    // The closed chip adds closed rows to the open ones instead of replacing them: "a" and "b"
    // both appear, hence 2. The call returns new filters, so its result has to be assigned.
    filters = whatsAppChipTapped(filters, WhatsAppListChip::closed);
    EXPECT_EQ(whatsAppVisibleConversations(conversations, filters, teams).size(), 2);
    filters.search = QStringLiteral("ana");
    EXPECT_TRUE(whatsAppHasActiveFilters(filters));
    EXPECT_EQ(whatsAppClearedFilters(filters).team, u"tm1") << "Limpar keeps the team";
    // The team is still set at this point, so a chosen team by itself does not count as an active
    // filter.
    EXPECT_FALSE(whatsAppHasActiveFilters(whatsAppClearedFilters(filters)));
}

TEST(WhatsAppFilterRules, ALongListKeepsEveryShownRowInItsOrderWithItsOwnChips)
{
    // Long lists are read in runs on several threads: rows at the seams of the runs and past the last
    // whole run count as any other, and the chips read in the same pass stay with the rows they belong to.
    const JsonList teams { QJsonObject { { "id", "tm1" }, { "is_default", true } } };
    for (const int count : { 999, 2000, 4321, 9001 }) {
        SCOPED_TRACE(count);
        JsonList conversations;
        // Status repeats every 3 rows, team every 2 and tags every 5. These share no factor, so
        // each combination turns up within any 30 rows and a shift by one row cannot go unnoticed.
        for (int i = 0; i < count; ++i) {
            QJsonObject conversation { { "id", QString::number(i) }, { "status", i % 3 == 0 ? "closed" : "open" },
                { "whatsapp_team_id", i % 2 == 0 ? "tm1" : "tm2" } };
            // The last row is tagged whatever its number, so that chips lost at the very end of
            // the list show. With 999 rows the last is 998, which the rule of five would leave
            // untagged.
            if (i % 5 == 0 || i == count - 1)
                conversation.insert("tags", QJsonArray { QJsonObject { { "name", "Retorno" } } });
            conversations.append(conversation);
        }
        // Checks the chips read in bulk against the one-row rule. Sizes are compared first, as the
        // loop indexes both lists by the same row.
        const auto rowsHoldTheirChips = [](const WhatsAppVisibleRows& rows) {
            if (rows.chips.size() != std::size_t(rows.conversations.size()))
                return false;
            for (qsizetype row = 0; row < rows.conversations.size(); ++row) {
                if ((rows.chips[std::size_t(row)] != 0) != whatsAppHasContactChips(rows.conversations.at(row)))
                    return false;
            }
            return true;
        };
        // One byte for each conversation, in list order: a reading is matched to its row by
        // position alone.
        const auto readingsOf = [](const JsonList& list) {
            std::vector<char> readings;
            for (const QJsonObject& conversation : list)
                readings.push_back(whatsAppRowReading(conversation));
            return readings;
        };
        // Compares rows by id and in order, so a swapped, lost or doubled row fails as surely as a
        // wrong one.
        const auto ids = [](const JsonList& shown) {
            QStringList read;
            for (const QJsonObject& conversation : shown)
                read.append(conversation.value(u"id").toString());
            return read;
        };
        // The expected ids come from the same arithmetic that built the list, not from the filter
        // being tested.
        QStringList open;
        QStringList openOfTeam;
        for (int i = 0; i < count; ++i) {
            if (i % 3 != 0)
                open.append(QString::number(i));
            if (i % 3 != 0 && i % 2 == 0)
                openOfTeam.append(QString::number(i));
        }
        EXPECT_EQ(ids(whatsAppVisibleConversations(conversations, {}, teams)), open);
        WhatsAppChatFilters team;
        team.team = QStringLiteral("tm1");
        EXPECT_EQ(ids(whatsAppVisibleConversations(conversations, team, teams)), openOfTeam);
        const WhatsAppChatFilters everyStatus = whatsAppChipTapped({}, WhatsAppListChip::closed);
        // Open rows and the team's rows are checked against ids worked out above. The case with
        // closed rows takes its ids from whatsAppVisibleConversations, so it checks that the two
        // functions agree.
        for (const auto& [filters, shown] :
            { std::pair { WhatsAppChatFilters {}, open }, std::pair { team, openOfTeam },
                std::pair { everyStatus, ids(whatsAppVisibleConversations(conversations, everyStatus, teams)) } }) {
            const WhatsAppVisibleRows rows = whatsAppVisibleRows(conversations, filters, teams);
            EXPECT_EQ(ids(rows.conversations), shown);
            EXPECT_TRUE(rowsHoldTheirChips(rows));
            // Read from the bytes the decoding threads give, the same rows; bytes of another list are ignored.
            for (const std::vector<char>& readings : { readingsOf(conversations), readingsOf(conversations.mid(1)) }) {
                const WhatsAppVisibleRows read = whatsAppVisibleRows(conversations, filters, teams, readings);
                EXPECT_EQ(ids(read.conversations), shown);
                EXPECT_TRUE(rowsHoldTheirChips(read));
            }
        }
    }
}

TEST(WhatsAppFilterRules, TeamsNumberedAsTheListIsDecodedPickTheRowsTheirRecordsWould)
{
    // Own teams as texts and numbers, none (the default team's), closed rows and chips; then as many teams
    // as the numbers hold, and more: those past the last are read from their records.
    const auto listOf = [](int teamCount) {
        JsonList conversations;
        // The remainder by 4 decides the team: 1 gives a text id, 2 a number, 0 and 3 none. With
        // 31 teams, row 33 gets "tm2" and row 34 the number 3. Closed rows and tags follow 5 and
        // 3, so they mix with every kind of team.
        for (int i = 0; i < 400; ++i) {
            QJsonObject conversation { { "id", QString::number(i) }, { "status", i % 5 == 0 ? "closed" : "open" } };
            if (i % 4 == 1)
                conversation.insert("whatsapp_team_id", QStringLiteral("tm%1").arg(i % teamCount));
            else if (i % 4 == 2)
                conversation.insert("whatsapp_team_id", i % teamCount);
            if (i % 3 == 0)
                conversation.insert("tags", QJsonArray { QJsonObject { { "name", "Retorno" } } });
            conversations.append(conversation);
        }
        return conversations;
    };
    // The default team's id is the number 7 while the filter below holds the text "7", so both
    // ways of reading must treat the two as the same id.
    const JsonList withDefault { QJsonObject { { "id", "tm1" } }, QJsonObject { { "id", 7 }, { "is_default", true } } };
    for (const int teamCount : { 2, 31, 40 }) {
        const JsonList conversations = listOf(teamCount);
        // Read on several threads at once, as the decoding does.
        WhatsAppTeamSlots teamSlots;
        // Sized before the threads start, so that each writes to its own elements and nothing is
        // moved meanwhile. Separate chars can be written at the same time, which the packed bits
        // of a vector of bool would not allow.
        std::vector<char> readings(std::size_t(conversations.size()));
        runOnThreads(
            conversations.size(),
            [&](qsizetype from, qsizetype to) {
                for (qsizetype at = from; at < to; ++at)
                    readings[std::size_t(at)] = whatsAppRowReading(conversations.at(at), teamSlots);
            },
            10, 8);
        // With an empty list there is no default team for the rows that name none.
        for (const JsonList& teams : { withDefault, JsonList() }) {
            for (const std::optional<QString>& team :
                std::initializer_list<std::optional<QString>> { std::nullopt, QStringLiteral("tm1"),
                    QStringLiteral("7"), QStringLiteral("tm39"), QStringLiteral("0"), QStringLiteral("nenhuma") }) {
                for (const bool everyStatus : { false, true }) {
                    SCOPED_TRACE(QStringLiteral("%1 teams, %2, %3, every status %4")
                                     .arg(teamCount)
                                     .arg(teams.isEmpty() ? u"no default" : u"a default")
                                     .arg(team.value_or(QStringLiteral("any team")))
                                     .arg(everyStatus)
                                     .toStdString());
                    WhatsAppChatFilters filters
                        = everyStatus ? whatsAppChipTapped({}, WhatsAppListChip::closed) : WhatsAppChatFilters {};
                    filters.team = team;
                    // Read from the records alone, this is the reference. The numbered reading
                    // must give the same rows and the same chips, whether a team got a number or
                    // came too late for one.
                    const WhatsAppVisibleRows read = whatsAppVisibleRows(conversations, filters, teams);
                    const WhatsAppVisibleRows numbered
                        = whatsAppVisibleRows(conversations, filters, teams, readings, &teamSlots);
                    EXPECT_EQ(numbered.conversations, read.conversations);
                    EXPECT_EQ(numbered.chips, read.chips);
                }
            }
        }
    }
    WhatsAppTeamSlots teamSlots;
    // Slot 0 is kept for "no team", so real teams start at 1. Asking again for a known id returns
    // its old number and uses up no new one.
    EXPECT_EQ(teamSlots.slotOf(std::nullopt), 0);
    EXPECT_EQ(teamSlots.slotOf(QStringLiteral("tm1")), 1);
    EXPECT_EQ(teamSlots.slotOf(QStringLiteral("tm2")), 2);
    EXPECT_EQ(teamSlots.slotOf(QStringLiteral("tm1")), 1);
    EXPECT_EQ(teamSlots.teamAt(2), u"tm2");
    // No team comes back for slot 0, for a number not handed out yet, or for the mark of an
    // unknown slot; a caller must be ready for an empty result.
    EXPECT_FALSE(teamSlots.teamAt(0) || teamSlots.teamAt(3) || teamSlots.teamAt(WhatsAppTeamSlots::unknownSlot));
    // Starts at 3 because tm1 and tm2 hold 1 and 2; each new id then takes the next number, up to
    // and including lastSlot.
    for (int more = 3; more <= WhatsAppTeamSlots::lastSlot; ++more)
        teamSlots.slotOf(QString::number(more));
    // Once the numbers run out, a new id gets unknownSlot and does not push out an older team, so
    // readings already made stay valid.
    EXPECT_EQ(teamSlots.slotOf(QStringLiteral("uma a mais")), WhatsAppTeamSlots::unknownSlot);
    EXPECT_EQ(teamSlots.slotOf(QStringLiteral("tm2")), 2);
}

TEST(WhatsAppMarkupRules, MarkedPiecesOfAMessage)
{
    using Style = MarkupSpan::Style;
    const auto span = [](const char* text, Style style) { return MarkupSpan { QString::fromUtf8(text), style }; };
    const struct
    {
        const char* text;
        // Markers that take effect are dropped from the text and the others stay in it.
        // Neighbouring plain text comes out as one piece, and an empty message has no pieces.
        QList<MarkupSpan> spans;
    } cases[] = {
        { "um *negrito* aqui",
            { span("um ", Style::plain), span("negrito", Style::bold), span(" aqui", Style::plain) } },
        { "* solto *", { span("* solto *", Style::plain) } },
        { "*solto *", { span("*solto *", Style::plain) } },
        { "1*2*3", { span("1", Style::plain), span("2", Style::bold), span("3", Style::plain) } },
        { "_itálico_ e ~riscado~ e `código`",
            { span("itálico", Style::italic), span(" e ", Style::plain), span("riscado", Style::strike),
                span(" e ", Style::plain), span("código", Style::mono) } },
        { "*a _b_ c*", { span("a _b_ c", Style::bold) } },
        { "fim *\n* começo", { span("fim *\n* começo", Style::plain) } },
        { "*x *y*", { span("x *y", Style::bold) } },
        { "*a*b*", { span("a", Style::bold), span("b*", Style::plain) } },
        { "**", { span("**", Style::plain) } },
        { "*\u00A0a\u00A0*", { span("*\u00A0a\u00A0*", Style::plain) } },
        { "*a\u2003*", { span("*a\u2003*", Style::plain) } },
        { "*a\rb*", { span("*a\rb*", Style::plain) } },
        { "*a\u2028b* *c*", { span("*a\u2028b* ", Style::plain), span("c", Style::bold) } },
        { "`a` *b\n*c*", { span("a", Style::mono), span(" *b\n", Style::plain), span("c", Style::bold) } },
        { "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(whatsAppMarkdownSpans(QString::fromUtf8(c.text)), c.spans);
    }
}

// A long line of markers that never close is read once: the pieces come out as for a short one.
TEST(WhatsAppMarkupRules, ALongLineOfUnclosedMarkersIsPlain)
{
    // Each marker follows a space or starts the text, so none can close another. That makes
    // 320,000 openers on one line of 960,000 characters; searching the rest of the line again for
    // each would take time growing with the square of the length.
    const QString unclosed = QStringLiteral("*x _y ~z `w ").repeated(80000);
    EXPECT_EQ(whatsAppMarkdownSpans(unclosed), (QList<MarkupSpan> { { unclosed, MarkupSpan::Style::plain } }));
    // A line that fails to close must not affect the next one. The newline stays with the plain
    // piece, so two pieces are expected.
    const QList<MarkupSpan> closedAtTheEnd = whatsAppMarkdownSpans(unclosed + u"\n*fim*");
    // Stops the test here on a wrong size, since the next line reads the second piece.
    ASSERT_EQ(closedAtTheEnd.size(), 2);
    EXPECT_EQ(closedAtTheEnd.at(1), (MarkupSpan { QStringLiteral("fim"), MarkupSpan::Style::bold }));
}

TEST(WhatsAppSendRules, RecipientSendingNumberAndRefusals)
{
    // In patient mode the phone is ignored and only the patient counts. Otherwise the digits are
    // counted without the punctuation: "(11) 9999-999" has nine and is refused, "(11) 9999-9999"
    // has ten and passes.
    const struct
    {
        bool hasPatient;
        bool patientMode;
        const char* phone;
        std::optional<QString> error;
    } recipients[] = { { false, true, "", QStringLiteral("Selecione um paciente.") }, { true, true, "", std::nullopt },
        { false, false, "(11) 9999-999", QStringLiteral("Informe um telefone válido.") },
        { false, false, "(11) 9999-9999", std::nullopt } };
    for (const auto& c : recipients) {
        SCOPED_TRACE(c.phone);
        EXPECT_EQ(whatsAppConversationRecipientError(c.hasPatient, c.patientMode, QString::fromUtf8(c.phone)), c.error);
    }

    const QJsonObject earlier { { "id", "a" }, { "status", "connected" }, { "updated_at", "2026-12-09T12:00:00Z" } };
    // 13:00 UTC, later than the other, though its text sorts first.
    const QJsonObject later { { "id", "b" }, { "status", "connected" }, { "updated_at", "2026-12-09T10:00:00-03:00" } };
    // Same date as the earlier one, so when it is picked over the later number the default mark
    // must be the reason.
    QJsonObject preferred = earlier;
    preferred.insert("is_default", true);
    // Has the newest date of them, which shows that a disconnected number is left out before dates
    // are compared.
    const QJsonObject off { { "id", "c" }, { "status", "disconnected" }, { "updated_at", "2026-12-10T00:00:00Z" } };
    const QJsonObject own { { "whatsapp_instance", QJsonObject { { "id", "z" } } } };
    // The conversation's own number wins even though it is missing from the loaded list. Without
    // one, the default connected number is taken, then the one changed last; if none is connected
    // there is no result.
    EXPECT_EQ(whatsAppSendingInstanceFor(own, { later })->value("id"), "z");
    EXPECT_EQ(whatsAppSendingInstanceFor({}, { earlier, later, off })->value("id"), "b");
    EXPECT_EQ(whatsAppSendingInstanceFor({}, { later, preferred })->value("id"), "a");
    EXPECT_FALSE(whatsAppSendingInstanceFor({}, { off }));
    EXPECT_TRUE(whatsAppIsDisconnected(own, { later })) << "its number is not among the loaded ones";

    // Name and phone are joined unless they are the same once trimmed or compared by digits, so a
    // number saved as its own name is shown once. Eleven digits are written as "(11) 99999-8888",
    // a shorter phone stays as typed, and with both empty the label is "WhatsApp".
    const struct
    {
        const char* name;
        const char* phone;
        const char* label;
    } labels[] = { { "Recepção", "(11) 3333", "Recepção · (11) 3333" }, { " Igual ", "Igual", "Igual" },
        { "11999998888", "11999998888", "(11) 99999-8888" }, { "(11) 99999-8888", "11999998888", "(11) 99999-8888" },
        { "", "(11) 3333", "(11) 3333" }, { "Só nome", "", "Só nome" }, { "", "", "WhatsApp" } };
    for (const auto& c : labels) {
        SCOPED_TRACE(c.label);
        const QJsonObject instance { { "name", QString::fromUtf8(c.name) }, { "phone", QString::fromUtf8(c.phone) } };
        EXPECT_EQ(whatsAppInstanceSendLabel(instance), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(whatsAppInstanceLabel(QJsonObject { { "phone", " 1133 " } }), u"1133");

    // Makes the failure as a stored exception without throwing it, the form in which
    // whatsAppSendErrorText receives it.
    const auto refusal = [](const QJsonValue& body) {
        return std::make_exception_ptr(RequestFailure(ApiRequest {}, 422, body, QByteArray()));
    };
    // A message in the refusal's body is shown alone, without the caller's text. An empty one
    // counts as absent: the caller's text then leads, followed by a colon and the failure's own
    // description.
    EXPECT_EQ(
        whatsAppSendErrorText(refusal(QJsonObject { { "message", "Número bloqueado." } }), "Erro ao enviar mensagem"),
        u"Número bloqueado.");
    EXPECT_TRUE(whatsAppSendErrorText(refusal(QJsonObject { { "message", "" } }), "Erro ao enviar mensagem")
                    .startsWith(u"Erro ao enviar mensagem: "));
    EXPECT_EQ(whatsAppSendErrorText(
                  std::make_exception_ptr(PlainFailure(QStringLiteral("sem rede"))), "Erro ao enviar anexo"),
        u"Erro ao enviar anexo: sem rede");
    // The picked file's own name is replaced, so "consulta" does not appear in the name given to
    // the voice note.
    EXPECT_EQ(whatsAppVoiceNoteFileName(QStringLiteral("consulta.m4a")), u"audio.m4a");
    // Trimmed before the first letter is taken, or the space would become the initial; an empty
    // name gives "?".
    EXPECT_EQ(whatsAppPatientInitial(QStringLiteral(" ana")), u"A");
    EXPECT_EQ(whatsAppPatientInitial(QString()), u"?");
}

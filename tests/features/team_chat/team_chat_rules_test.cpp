// The team chat's records read from the service, the mention markup, the unread badge, the group icon's
// ink and the time label on the clinic's clock.

#include "core/api/request_failure.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/team_chat/models/mention_markup.h"
#include "features/team_chat/models/team_chat_badge.h"
#include "features/team_chat/models/team_chat_conversation.h"
#include "features/team_chat/models/team_chat_message.h"
#include "features/team_chat/models/team_chat_notification_settings.h"
#include "features/team_chat/widgets/team_chat_bubbles.h"
#include "features/team_chat/widgets/team_chat_group_avatar.h"

#include "service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QJsonObject chatJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

QDateTime chatUtc(int y, int mo, int d, int h, int mi, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, 0, ms), Qt::UTC);
}

} // namespace

TEST(TeamChatRecordsTest, ConversationsReadTheirKeysWithDefaults)
{
    const TeamChatConversation bare = TeamChatConversation::fromJson(chatJson(R"({"id": 7})"));
    EXPECT_EQ(bare.id, "7");
    EXPECT_EQ(bare.type, "group");
    EXPECT_TRUE(bare.isGroup());
    EXPECT_EQ(bare.name, "Conversa");
    EXPECT_EQ(bare.unreadCount, 0);
    EXPECT_TRUE(bare.participants.isEmpty());
    EXPECT_FALSE(bare.lastMessageBody || bare.lastMessageAt || bare.lastMessageId || bare.lastMessageUserId);
    EXPECT_EQ(bare.sortKey(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));

    const TeamChatConversation full = TeamChatConversation::fromJson(chatJson(R"({"id": "d1", "type": "direct",
        "name": "Bruno", "unread_count": 3, "updated_at": "2026-12-01T10:00:00Z",
        "participants": [{"id": "12", "name": "Bruno", "email": "b@x.dev"}, {"id": "abc"}, {}],
        "last_message": {"id": 99, "body": "Oi", "created_at": "2026-12-10T08:00:00.250-03:00", "user_id": 12}})"));
    EXPECT_TRUE(full.isDirect());
    EXPECT_EQ(full.unreadCount, 3);
    ASSERT_EQ(full.participants.size(), 3);
    EXPECT_EQ(full.participants[0].id, 12);
    EXPECT_EQ(full.participants[0].email, "b@x.dev");
    EXPECT_EQ(full.participants[1].id, 0);
    EXPECT_EQ(full.participants[2].name, "—");
    EXPECT_EQ(full.lastMessageId, "99");
    EXPECT_EQ(full.lastMessageUserId, "12");
    // The last message's time wins over the last change, milliseconds kept.
    EXPECT_EQ(full.sortKey(), chatUtc(2026, 12, 10, 11, 0, 250));

    const TeamChatConversation changedOnly = TeamChatConversation::fromJson(
        chatJson(R"({"id": 1, "last_message": null, "updated_at": "2026-12-01T10:00:00Z"})"));
    EXPECT_EQ(changedOnly.sortKey(), chatUtc(2026, 12, 1, 10, 0));
    EXPECT_EQ(full.copyWith(0).unreadCount, 0);
    EXPECT_EQ(full.copyWith(0).name, "Bruno");
}

TEST(TeamChatRecordsTest, AValueOfTheWrongTypeRefusesTheConversation)
{
    for (const char* text : { R"({"id": 1, "unread_count": "3"})", R"({"id": 1, "name": 5})",
             R"({"id": 1, "participants": {}})", R"({"id": 1, "last_message": "Oi"})",
             R"({"id": 1, "participants": [3]})", R"({"id": 1, "unread_count": 1.5})" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TeamChatConversation::fromJson(chatJson(text)), ResponseTypeError);
    }
}

TEST(TeamChatRecordsTest, MessagesKeepTheServiceTimeTextAndReadAttachmentsOnlyFromMaps)
{
    const TeamChatMessage message = TeamChatMessage::fromJson(
        chatJson(R"({"id": 5, "user_id": 2, "body": "Oi", "created_at": "2026-12-16T14:30:00.123Z",
        "attachment": {"url": "https://x.dev/a.png"}})"));
    EXPECT_EQ(message.id, "5");
    EXPECT_EQ(message.userId, "2");
    EXPECT_EQ(message.userName, "—");
    EXPECT_EQ(message.createdAtText, "2026-12-16T14:30:00.123Z");
    EXPECT_EQ(message.createdAt, chatUtc(2026, 12, 16, 14, 30).addMSecs(123));
    ASSERT_TRUE(message.attachment);
    EXPECT_EQ(message.attachment->kind, "");
    EXPECT_EQ(message.attachment->downloadUrl, "https://x.dev/a.png");
    EXPECT_EQ(message.attachment->originalName, "arquivo");
    EXPECT_FALSE(TeamChatMessage::fromJson(chatJson(R"({"id": 1, "attachment": []})")).attachment);
    EXPECT_FALSE(TeamChatMessage::fromJson(chatJson(R"({"id": 1})")).createdAt);
    const TeamChatMessage numericTime
        = TeamChatMessage::fromJson(chatJson(R"({"id": 2, "body": "Oi", "created_at": 17})"));
    EXPECT_FALSE(numericTime.createdAt);
    EXPECT_EQ(numericTime.body, "Oi");
}

TEST(TeamChatRecordsTest, NotificationSettingsReadOnlyKnownModesAndTrueBooleans)
{
    const auto settings = [](const char* text) { return TeamChatNotificationSettings::fromJson(chatJson(text)); };
    EXPECT_EQ(settings(R"({"mode": "loud"})").mode, TeamChatNotificationMode::icon);
    EXPECT_EQ(settings(R"({"mode": "popup", "sound_enabled": "true"})"),
        (TeamChatNotificationSettings { TeamChatNotificationMode::popup, false }));
    const QJsonObject stored = TeamChatNotificationSettings { TeamChatNotificationMode::expanded, true }.toJson();
    EXPECT_EQ(stored.keys(), (QStringList { "mode", "sound_enabled" }));
    EXPECT_EQ(stored.value("mode"), "expanded");
    EXPECT_EQ(stored.value("sound_enabled"), true);
}

namespace {

struct MentionCase
{
    const char* name;
    QString body;
    QList<MentionSegment> segments;
};

MentionSegment plainSegment(const QString& text) { return { text, std::nullopt, std::nullopt }; }
MentionSegment mentionSegment(const QString& name, qint64 id) { return { std::nullopt, name, id }; }

class MentionMarkupTest : public ::testing::TestWithParam<MentionCase>
{
};

} // namespace

TEST_P(MentionMarkupTest, SplitsABodyIntoPlainRunsAndMentions)
{
    EXPECT_EQ(parseMentions(GetParam().body), GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MentionMarkupTest,
    ::testing::Values(MentionCase { "empty", "", {} },
        MentionCase { "plain", "Bom dia @Ana", { plainSegment("Bom dia @Ana") } },
        MentionCase { "one mention", "Olá @[Recepção](12), tudo bem",
            { plainSegment("Olá "), mentionSegment("Recepção", 12), plainSegment(", tudo bem") } },
        MentionCase { "alone", "@[Ana (Dra.)](3)", { mentionSegment("Ana (Dra.)", 3) } },
        MentionCase { "two with a space", "@[Ana](1) @[Bruno](2)",
            { mentionSegment("Ana", 1), plainSegment(" "), mentionSegment("Bruno", 2) } },
        MentionCase { "empty name", "oi @[](5) fim", { plainSegment("oi @[](5) fim") } },
        MentionCase { "letter in the id", "@[Ana](1a)", { plainSegment("@[Ana](1a)") } },
        MentionCase { "id past 64 bits", "a @[Ana](12345678901234567890) b",
            { plainSegment("a @[Ana](12345678901234567890) b") } },
        MentionCase { "at the start", "@[Ana](1) chegou", { mentionSegment("Ana", 1), plainSegment(" chegou") } },
        MentionCase { "at the end", "fale com @[Ana](1)", { plainSegment("fale com "), mentionSegment("Ana", 1) } },
        MentionCase { "bracket in the name", "@[Ana ]B](1)", { plainSegment("@[Ana ]B](1)") } },
        MentionCase { "same id two names", "@[Ana](1) e @[Ana Paula](1)",
            { mentionSegment("Ana", 1), plainSegment(" e "), mentionSegment("Ana Paula", 1) } }),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

TEST(TeamChatLooksTest, BadgesIconInkAndMentionSpans)
{
    EXPECT_EQ(teamChatBadgeText(0), "");
    EXPECT_EQ(teamChatBadgeText(5), "5");
    EXPECT_EQ(teamChatBadgeText(99), "99");
    EXPECT_EQ(teamChatBadgeText(150), "99+");
    EXPECT_EQ(groupAvatarInk(QColor(204, 204, 204)), QColor(Qt::black));
    EXPECT_EQ(groupAvatarInk(QColor(203, 203, 203)), QColor(Qt::white));
    EXPECT_EQ(groupAvatarInk(QColor(0x63, 0x66, 0xF1)), QColor(Qt::white));
    EXPECT_EQ(groupAvatarIconName("unknown"), "group");
    EXPECT_EQ(groupAvatarIcons().size(), 16);
    const QList<MarkupSpan> spans = teamChatBodySpans(QStringLiteral("Oi <b>@[Ana](1)</b>"));
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[0], (MarkupSpan { "Oi <b>", MarkupSpan::Style::plain }));
    EXPECT_EQ(spans[1], (MarkupSpan { "@Ana", MarkupSpan::Style::mention }));
    EXPECT_EQ(mentionsAsText(QStringLiteral("Oi @[Ana](1)!")), "Oi @Ana!");
}

// Each of the sixteen choices draws a shape of the kit's own, none borrowed from another key.
TEST(TeamChatLooksTest, EveryGroupIconKeyHasAShapeOfItsOwn)
{
    QSet<QString> shapes;
    for (const GroupAvatarIcon& icon : groupAvatarIcons()) {
        EXPECT_TRUE(hasIcon(icon.iconName)) << icon.key.toStdString();
        shapes.insert(icon.iconName);
    }
    EXPECT_EQ(shapes.size(), 16);
    EXPECT_EQ(groupAvatarIconName("coffee"), "coffee_outlined");
}

// Times are read and shown on the clinic's clock, whatever the computer's zone.
class TeamChatClockTest : public oravela::tests::ServiceTest
{
};

TEST_F(TeamChatClockTest, TimesWithoutAZoneAreClinicTimeAndLabelsFollowTheClinic)
{
    scope().read(clinicClockProvider).setOffsetMinutes(-180);
    const TeamChatMessage local
        = TeamChatMessage::fromJson(chatJson(R"({"id": 1, "created_at": "2026-12-31T20:30:00.500"})"));
    EXPECT_EQ(local.createdAt, chatUtc(2026, 12, 31, 23, 30, 500));
    // A date alone is the start of that day on the clinic's clock; what is no date gives none.
    const TeamChatConversation dayOnly
        = TeamChatConversation::fromJson(chatJson(R"({"id": 1, "updated_at": "2026-12-31"})"));
    EXPECT_EQ(dayOnly.sortKey(), chatUtc(2026, 12, 31, 3, 0));
    for (const char* text : { R"({"id": 1, "created_at": "ontem"})", R"({"id": 1, "created_at": ""})",
             R"({"id": 1, "created_at": "2026-13-40"})" }) {
        EXPECT_FALSE(TeamChatMessage::fromJson(chatJson(text)).createdAt) << text;
    }
    EXPECT_EQ(teamChatTimeText(chatUtc(2026, 12, 31, 23, 30)), "31/12 20:30");
    EXPECT_EQ(teamChatTimeText(chatUtc(2026, 3, 5, 17, 7)), "05/03 14:07");
    EXPECT_EQ(teamChatTimeText(std::nullopt), "");
}

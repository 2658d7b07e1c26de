// The chat window's composer beyond plain text: mentions picked from the team (detection, picking,
// conversion to markup at sending, restored after a failed send).

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "features/team_chat/models/team_chat_mentions.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/widgets/chat_window.h"
#include "features/team_chat/widgets/team_chat_mention_picker.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

QJsonObject member(const QJsonValue& id, const QString& name) { return { { "id", id }, { "name", name } }; }

} // namespace

TEST(TeamChatMentionsTest, TheQueryIsTheWordAfterAFreeStandingAt)
{
    struct Case
    {
        const char* before;
        std::optional<QString> query;
    };
    const QList<Case> cases {
        { "@", QString() },
        { "@Bru", QStringLiteral("Bru") },
        { "oi @an", QStringLiteral("an") },
        { "linha\n@ca", QStringLiteral("ca") },
        { "ana@clinica", std::nullopt },
        { "oi @ana ", std::nullopt },
        { "oi @ana@", std::nullopt },
        { "sem arroba", std::nullopt },
    };
    for (const Case& item : cases)
        EXPECT_EQ(mentionQuery(QString::fromUtf8(item.before)), item.query) << item.before;
}

TEST(TeamChatMentionsTest, CandidatesFoldAccentsStopAtSixAndNeedANumericId)
{
    JsonList members { member(1, QStringLiteral("Ângela Souza")), member("2", QStringLiteral("Angelo Texto")),
        member(3, QStringLiteral("ANGELICA")) };
    for (int i = 0; i < 8; ++i)
        members.append(member(10 + i, QStringLiteral("Membro %1").arg(i)));
    const JsonList found = mentionCandidates(members, QStringLiteral("ange"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).value(u"name").toString(), "Ângela Souza");
    EXPECT_EQ(found.at(1).value(u"name").toString(), "ANGELICA");
    EXPECT_EQ(mentionCandidates(members, QString()).size(), 6);
}

TEST(TeamChatMentionsTest, InsertingReplacesOnlyTheQueryBeforeTheCursor)
{
    const std::optional<MentionInsertion> middle
        = insertMention(QStringLiteral("oi @Brxyz fim"), 6, QStringLiteral("Br"), QStringLiteral("Bruno Costa"), 2);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->text, "oi @Bruno Costa xyz fim");
    EXPECT_EQ(middle->cursor, 16);
    EXPECT_EQ(middle->mention, (PendingMention { QStringLiteral("@Bruno Costa"), QStringLiteral("Bruno Costa"), 2 }));
    EXPECT_FALSE(insertMention(QStringLiteral("oi Br"), 5, QStringLiteral("Br"), QStringLiteral("Bruno"), 2));
}

TEST(TeamChatMentionsTest, ResolvingTurnsPickedMentionsIntoMarkup)
{
    const PendingMention ana { QStringLiteral("@Ana"), QStringLiteral("Ana"), 1 };
    const PendingMention anaLima { QStringLiteral("@Ana Lima"), QStringLiteral("Ana Lima"), 4 };
    struct Case
    {
        const char* name;
        QString text;
        QList<PendingMention> pending;
        QString expected;
    };
    const QList<Case> cases {
        { "overlapping labels, shorter first", QStringLiteral("@Ana e @Ana Lima"), { ana, anaLima },
            QStringLiteral("@[Ana](1) e @[Ana Lima](4)") },
        { "overlapping labels, longer first", QStringLiteral("@Ana Lima e @Ana"), { anaLima, ana },
            QStringLiteral("@[Ana Lima](4) e @[Ana](1)") },
        { "picked twice, present twice", QStringLiteral("@Ana @Ana"), { ana, ana },
            QStringLiteral("@[Ana](1) @[Ana](1)") },
        { "picked twice, present once", QStringLiteral("só @Ana"), { ana, ana }, QStringLiteral("só @[Ana](1)") },
        { "deleted mention", QStringLiteral("nada aqui"), { ana }, QStringLiteral("nada aqui") },
        { "typed by hand without picking", QStringLiteral("@Carla"), {}, QStringLiteral("@Carla") },
    };
    for (const Case& item : cases)
        EXPECT_EQ(resolveMentions(item.text, item.pending), item.expected) << item.name;
}

namespace {

class TeamChatComposerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
    }

    ChatWindow* openGeneral()
    {
        auto* page = show(new QWidget);
        resizeWindow(1366, 768);
        auto* dock = new TeamChatDock(page);
        dock->setGeometry(page->rect());
        dock->show();
        TeamChatConversationsController& conversations = scope().read(teamChatConversationsProvider);
        conversations.ensureStarted();
        EXPECT_TRUE(waitUntil([&] { return !conversations.members().isEmpty() && !conversations.loading(); }));
        scope().read(teamChatDockProvider).open(QStringLiteral("tcg"));
        ChatWindow* window = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (window = dock->windowOf(QStringLiteral("tcg"))) && window->isVisible(); }));
        return window;
    }
    QString lastSentBody()
    {
        const auto sent = service().requestsTo("POST", "/v1/team-chat/conversations/tcg/messages");
        return sent.empty() ? QString() : sent.back().json().toObject().value(u"body").toString();
    }

    ManualClock clock;
};

} // namespace

TEST_F(TeamChatComposerTest, MentionsPickedFromThePickerAreSentAsMarkup)
{
    ChatWindow* window = openGeneral();
    QPlainTextEdit* editor = window->composer()->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("@"));
    ASSERT_TRUE(window->mentionPicker()->isVisible());
    EXPECT_EQ(window->mentionPicker()->names(), (QStringList { "Bruno Costa", "Carla Mendes" }));
    QTest::keyClicks(editor, QStringLiteral("bru"));
    EXPECT_EQ(window->mentionPicker()->names(), QStringList { "Bruno Costa" });
    ASSERT_TRUE(window->mentionPicker()->pick(QStringLiteral("Bruno Costa")));
    EXPECT_EQ(editor->toPlainText(), "@Bruno Costa ");
    EXPECT_FALSE(window->mentionPicker()->isVisible());
    QTest::keyClicks(editor, QStringLiteral("e @CAR"));
    ASSERT_TRUE(window->mentionPicker()->pick(QStringLiteral("Carla Mendes")));
    QTest::keyClicks(editor, QStringLiteral("vejam"));
    EXPECT_EQ(editor->toPlainText(), "@Bruno Costa e @Carla Mendes vejam");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !lastSentBody().isEmpty(); }));
    EXPECT_EQ(lastSentBody(), "@[Bruno Costa](2) e @[Carla Mendes](3) vejam");
    EXPECT_TRUE(window->pendingMentions().isEmpty());
}

TEST_F(TeamChatComposerTest, AFailedSendGivesBackTheReadableTextAndItsMentions)
{
    ChatWindow* window = openGeneral();
    service().replace("POST", "/v1/team-chat/conversations/{id}/messages", FakeAnswer::json(QJsonObject { { "error", "Falhou" } }, 500));
    QPlainTextEdit* editor = window->composer()->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("oi @Ca"));
    ASSERT_TRUE(window->mentionPicker()->pick(QStringLiteral("Carla Mendes")));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return editor->toPlainText() == u"oi @Carla Mendes"; }));
    ASSERT_EQ(window->pendingMentions().size(), 1);
    EXPECT_EQ(window->pendingMentions().first().userId, 3);
}

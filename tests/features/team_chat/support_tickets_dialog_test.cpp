// The clinic's support tickets as a user meets them from the support chat's header: the list with its
// statuses and clinic-time dates, a thread with the replies of both sides, replying (a refused reply stays
// typed, one on its way keeps the thread), a list that fails and recovers, and service text shown as plain text.

#include "core/audio/voice_dictation_button.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "features/home/shell_support_chat.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_chat_panel.h"
#include "features/team_chat/support_tickets_dialog.h"
#include "features/team_chat/widgets/support_ticket_look.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Two opposite tickets. The first is complete, with markup in its subject and description that
// must appear as typed. The second has a numeric number, an unknown status, a date in another
// format and neither subject nor author, so it goes through the fallbacks.
QJsonArray demoTickets()
{
    // 01:30 UTC is chosen because at three hours behind UTC it falls on the previous day, so a
    // date shown without the clinic's offset would be wrong in the day as well as the hour.
    const QJsonObject waiting { { "id", "t1" }, { "number", "#2001" }, { "subject", "<b>Agenda</b> travada" },
        { "status", "waiting_customer" }, { "created_at", "2026-12-19T01:30:00Z" }, { "created_by", "Ana Souza" },
        { "description", "<i>Fica carregando</i>" }, { "has_screenshot", true },
        { "comments",
            QJsonArray { QJsonObject { { "from_clinic", false }, { "created_at", "2026-12-19T12:00:00Z" },
                             { "body", "Qual unidade?" } },
                QJsonObject { { "from_clinic", true }, { "author_name", "Ana Souza" },
                    { "created_at", "2026-12-19T13:05:00Z" }, { "body", "A do centro." } } } } };
    const QJsonObject unknown { { "id", "t2" }, { "number", 2002 }, { "status", "archived_by_robot" },
        { "created_at", "19/12/2026 10:00" }, { "description", "Sem autor" }, { "comments", QJsonArray {} } };
    return { waiting, unknown };
}

// Works on a plain host window with the demo service's ticket store replaced, so each test knows
// exactly which tickets exist. The dialog is found among the visible top-level ones, and rows and
// labels are filtered by visibility because hidden pages can keep theirs.
class SupportTicketsDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        // The offset is in minutes: -180 is three hours behind UTC. It is fixed here so that the
        // expected dates do not depend on the machine's time zone.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        devService().store().replaceAll(QStringLiteral("support_tickets"), demoTickets());
        m_host = show(new QWidget);
        resizeWindow(1366, 768);
    }
    // Returns once the dialog is visible, which says nothing about the list having arrived;
    // callers wait for the rows separately. After a timeout the result is null.
    SupportTicketsDialog* openTickets()
    {
        showSupportTicketsDialog(m_host);
        SupportTicketsDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<SupportTicketsDialog>()) != nullptr; }));
        return dialog;
    }
    // Counts only rows on screen, so the result is the list page as the user sees it, and waiting
    // for two rows also works as a wait for the return from a thread.
    static QList<AppInteractiveListRow*> rows(QWidget* dialog)
    {
        QList<AppInteractiveListRow*> shown;
        for (auto* row : dialog->findChildren<AppInteractiveListRow*>(QStringLiteral("supportTicketRow")))
            if (row->isVisible())
                shown.append(row);
        return shown;
    }
    static QStringList visibleTexts(QWidget* root, const QString& name)
    {
        QStringList texts;
        for (auto* label : root->findChildren<QLabel*>(name))
            if (label->isVisible())
                texts.append(label->text());
        return texts;
    }
    // Writes to the demo service's ticket settings, a different record from the chat's, and holds
    // until it is written again.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update("support_ticket_demo_settings", "1", QJsonObject { { name, on } });
    }
    QWidget* m_host = nullptr;
};

// Covers the pure formatting functions without a window. A status the client does not know, and an
// empty one, read as an open ticket instead of showing a raw code.
TEST(SupportTicketLookTest, StatusesAndDatesReadAsTheUserExpects)
{
    struct Case
    {
        const char* status;
        const char* text;
        BadgeTone tone;
    };
    const Case cases[] = { { "open", "Aberto", BadgeTone::info }, { "in_progress", "Em andamento", BadgeTone::info },
        { "waiting_customer", "Aguardando você", BadgeTone::gold },
        { "waiting_third_party", "Aguardando terceiros", BadgeTone::gold },
        { "resolved", "Resolvido", BadgeTone::success }, { "closed", "Encerrado", BadgeTone::neutral },
        { "reopened", "Reaberto", BadgeTone::info }, { "escalated", "Aberto", BadgeTone::info },
        { "", "Aberto", BadgeTone::info } };
    for (const Case& item : cases) {
        const TicketStatusLook look = ticketStatusLook(QString::fromUtf8(item.status));
        EXPECT_EQ(look.text, QString::fromUtf8(item.text)) << item.status;
        EXPECT_EQ(look.tone, item.tone) << item.status;
    }
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // 01:30 UTC is still the evening before on the clinic's clock.
    EXPECT_EQ(formatTicketDate(QJsonValue("2026-12-19T01:30:00Z"), clock), "18/12/2026 22:30");
    // The offset in the text is honoured: 10:00-03:00 is 13:00 UTC, which is 10:00 again on a
    // clock three hours behind.
    EXPECT_EQ(formatTicketDate(QJsonValue("2026-12-19T10:00:00-03:00"), clock), "19/12/2026 10:00");
    // Whatever is not a full date with a time gives an empty string: a word, null, a number, and
    // also a date alone.
    for (const QJsonValue& bad : { QJsonValue("ontem"), QJsonValue(), QJsonValue(42), QJsonValue("2026-12-19") })
        EXPECT_EQ(formatTicketDate(bad, clock), "");
    // The number may arrive as text or as a JSON number. Text is kept as it is, including its "#",
    // and a number gets none added.
    EXPECT_EQ(ticketNumberText(QJsonValue("#12")), "#12");
    EXPECT_EQ(ticketNumberText(QJsonValue(12)), "12");
    EXPECT_EQ(ticketNumberText(QJsonValue()), "");
}

// Follows both demo tickets from the list into their threads and back, so the same record is
// checked in its short and in its full form.
TEST_F(SupportTicketsDialogTest, TheListShowsStatusesAndClinicDatesAndOpensAThread)
{
    SupportTicketsDialog* dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    // The unreadable date leaves the separator with nothing behind it, and the row is still shown.
    EXPECT_EQ(
        visibleTexts(dialog, "supportTicketRowSubtitle"), (QStringList { "#2001 · 18/12/2026 22:30", "2002 · " }));
    QStringList badges;
    for (auto* badge : dialog->findChildren<StatusBadge*>())
        if (badge->isVisible())
            badges.append(badge->label());
    EXPECT_EQ(badges, (QStringList { "Aguardando você", "Aberto" }));
    // The composer is not installed here, so nothing offers to open a ticket.
    EXPECT_FALSE(button(dialog, "Abrir chamado"));
    EXPECT_TRUE(shows(dialog, "Chamado"));
    grabDialogToPng(dialog, "support_tickets_list");

    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "A do centro."); }));
    EXPECT_TRUE(shows(dialog, "<b>Agenda</b> travada"));
    EXPECT_TRUE(shows(dialog, "<i>Fica carregando</i>"));
    EXPECT_EQ(visibleTexts(dialog, "ticketOpened"), QStringList { "#2001 · aberto em 18/12/2026 22:30 por Ana Souza" });
    // Both times are moved by the clinic's offset: 12:00 UTC becomes 09:00 and 13:05 becomes
    // 10:05. The first reply carries no author name, so it is signed with the name the dialog uses
    // for support.
    EXPECT_EQ(visibleTexts(dialog, "ticketCommentAuthor"),
        (QStringList { "Suporte Oravela · 19/12/2026 09:00", "Ana Souza · 19/12/2026 10:05" }));
    EXPECT_TRUE(shows(dialog, "Print da tela enviado com o chamado"));
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
    // Checks each visible label and not just those with markup today, because a label left on Qt's
    // automatic format would start to interpret tags as soon as a ticket contained some.
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    grabDialogToPng(dialog, "support_ticket_thread");

    QTest::mouseClick(dialog->findChild<QAbstractButton*>("supportTicketsBack"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    QTest::mouseClick(rows(dialog).at(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Sem autor"); }));
    // No author and no date: no " por " part and nothing after "aberto em".
    EXPECT_EQ(visibleTexts(dialog, "ticketOpened"), QStringList { "2002 · aberto em " });
    EXPECT_TRUE(shows(dialog, "Sem respostas ainda. Você é avisado por aqui quando a equipe responder."));
}

// The same reply is refused and then accepted. Request counts taken between the two attempts show
// which reads the accepted one causes.
TEST_F(SupportTicketsDialogTest, AReplyShowsTheAnsweredTicketAndRefreshesTheListWhileARefusalKeepsTheText)
{
    SupportTicketsDialog* dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    auto* reply = dialog->findChild<QPlainTextEdit*>("supportTicketReply");
    ASSERT_TRUE(waitUntil([&] { return reply->isVisible(); }));
    auto* send = dialog->findChild<QAbstractButton*>("supportTicketSend");

    setSwitch("failing_reply", true);
    // The blanks at both ends tell two things apart: a refusal leaves the field exactly as typed,
    // while the body that is sent is trimmed.
    type(reply, "  A do centro, sala 2  ");
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().size() == 1; }));
    // Only the beginning is compared, since the reason given by the service follows it.
    EXPECT_TRUE(notices().at(0).startsWith("Não foi possível responder: ")) << notices().at(0).toStdString();
    EXPECT_EQ(reply->toPlainText(), "  A do centro, sala 2  ");
    EXPECT_TRUE(send->isEnabled());

    setSwitch("failing_reply", false);
    // Taken after the refused attempt and just before the next one, so that reads made earlier do
    // not count.
    const auto listReads = service().requestsTo("GET", "/v1/support-tickets").size();
    const auto ticketReads = service().requestsTo("GET", "/v1/support-tickets/t1").size();
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "A do centro, sala 2"); }));
    const auto posts = service().requestsTo("POST", "/v1/support-tickets/t1/comments");
    // The refused attempt was recorded too, so the accepted reply is the second request and is
    // read with back().
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.back().json().toObject().value("body").toString(), "A do centro, sala 2");
    EXPECT_EQ(reply->toPlainText(), "");
    // The answered ticket is shown as it came, without reading it again; the list behind is read again.
    EXPECT_EQ(service().requestsTo("GET", "/v1/support-tickets/t1").size(), ticketReads);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/support-tickets").size() > listReads; }));
    // The demo service moves the ticket on from waiting for the customer once the clinic has
    // answered, and the badge has to follow.
    EXPECT_TRUE(waitUntil([&] {
        for (auto* badge : dialog->findChildren<StatusBadge*>())
            if (badge->isVisible() && badge->label() == "Em andamento")
                return true;
        return false;
    }));

    // An empty reply sends nothing.
    type(reply, "   ");
    // Blanks trim to nothing, so the click must not add a third request to the two already
    // recorded.
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(service().requestsTo("POST", "/v1/support-tickets/t1/comments").size(), 2u);
}

// The same geometric check is made with an empty field and with a long text, because wrapping is
// what could push the text under the button.
TEST_F(SupportTicketsDialogTest, TheDictationButtonStandsInsideTheReplyFieldAndTheTextWrapsBeforeIt)
{
    SupportTicketsDialog* dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    auto* reply = dialog->findChild<QPlainTextEdit*>("supportTicketReply");
    ASSERT_TRUE(waitUntil([&] { return reply->isVisible(); }));
    auto* dictation = dialog->findChild<VoiceDictationButton*>();
    ASSERT_TRUE(dictation);
    // The button is a child of the field, so its geometry is in the same coordinates as the
    // field's rect and its viewport. Lying inside the one and clear of the other means that the
    // text area ends before the button.
    const auto standsInside = [&] {
        const QRect button = dictation->geometry();
        return dictation->parentWidget() == reply && dictation->isVisible() && reply->rect().contains(button)
            && !reply->viewport()->geometry().intersects(button);
    };
    EXPECT_TRUE(standsInside());
    grabToPng(dialog, "support_ticket_reply_empty");

    // A reply of several lines wraps before the button, which stays inside the field.
    type(reply, QString("Ainda acontece na sala de espera, ").repeated(6));
    // Lets pending layout and resize events run, so the geometry read next belongs to the long
    // text.
    QCoreApplication::processEvents();
    EXPECT_TRUE(standsInside());
    grabToPng(dialog, "support_ticket_reply_long");
}

// A reply the service stored whose answer was lost keeps its text with the unconfirmed notice; sent again, it
// goes under its first key and the ticket holds it once.
TEST_F(SupportTicketsDialogTest, AReplySentAgainAfterALostAnswerIsStoredOnce)
{
    SupportTicketsDialog* dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    auto* reply = dialog->findChild<QPlainTextEdit*>("supportTicketReply");
    ASSERT_TRUE(waitUntil([&] { return reply->isVisible(); }));
    auto* send = dialog->findChild<QAbstractButton*>("supportTicketSend");
    // The service does the work and then loses the answer, so the comment is stored although the
    // client sees a failure. An ordinary refusal would not show whether a retry doubles it.
    service().injectFault("POST", "/v1/support-tickets/{id}/comments", { FakeFault::Kind::dropAfterWork });
    type(reply, "Sala 3, por favor");
    const auto threadReads = [this] { return service().requestsTo("GET", "/v1/support-tickets/t1").size(); };
    // Noted before sending, so the later read can only be the one caused by the uncertain outcome.
    const std::size_t readsBefore = threadReads();
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The refusal text would claim that nothing was stored, which the client cannot know here, so
    // only the unconfirmed notice may appear.
    EXPECT_FALSE(notices().join(u'|').contains(u"Não foi possível responder"));
    EXPECT_EQ(reply->toPlainText(), "Sala 3, por favor");
    // Counts labels, which show stored replies. The field holding the same words is a
    // QPlainTextEdit and is not counted.
    const auto shownReplies = [dialog] {
        int shown = 0;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            shown += label->text() == u"Sala 3, por favor" && label->isVisible() ? 1 : 0;
        return shown;
    };
    // The thread read again shows the reply the service holds; the text stays for a retry.
    EXPECT_TRUE(waitUntil([&] { return threadReads() > readsBefore && shownReplies() == 1 && reply->isVisible(); }));
    EXPECT_EQ(reply->toPlainText(), "Sala 3, por favor");

    // The button is off while the first attempt is being settled, and a click made too early would
    // be lost.
    ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }));
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reply->toPlainText().isEmpty(); }));
    const auto posts = service().requestsTo("POST", "/v1/support-tickets/t1/comments");
    ASSERT_EQ(posts.size(), 2u);
    // The equal key is what lets the service recognise the second request as the first one again;
    // with a new key it would store a second comment.
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    EXPECT_EQ(shownReplies(), 1);
}

// The draft and its key have to outlive the thread widget. The user leaves for the list, which
// discards that widget, and the newly built one must offer the same text and send it under the
// same key.
TEST_F(SupportTicketsDialogTest, AReplyLeftForTheListComesBackWithItsTextAndItsKeyAfterALostAnswer)
{
    SupportTicketsDialog* dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    auto* reply = dialog->findChild<QPlainTextEdit*>("supportTicketReply");
    ASSERT_TRUE(waitUntil([&] { return reply && reply->isVisible(); }));
    service().injectFault("POST", "/v1/support-tickets/{id}/comments", { FakeFault::Kind::dropAfterWork });
    type(reply, "Sala 3, por favor");
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("supportTicketSend"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));

    // Back to the list and into the same ticket: the reply is still there, and the same reply is the same send.
    auto* back = dialog->findChild<QAbstractButton*>("supportTicketsBack");
    // Going back is refused while a reply is on its way, so the test waits until the button can be
    // used.
    ASSERT_TRUE(waitUntil([&] { return back->isEnabled(); }));
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2 && rows(dialog).at(0)->isVisible(); }));
    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    QAbstractButton* send = nullptr;
    // The new thread's field (the thread left is deleted later).
    ASSERT_TRUE(waitUntil([&] {
        // The old thread may still be among the children, so the field and the button are taken as
        // a pair from the same thread, and only when the field is visible and the button is
        // enabled. Mixing the two threads would click a button that does not belong to the field.
        for (auto* thread : dialog->findChildren<QWidget*>("supportTicketThread")) {
            reply = thread->findChild<QPlainTextEdit*>("supportTicketReply");
            send = thread->findChild<QAbstractButton*>("supportTicketSend");
            if (reply && send && reply->isVisible() && send->isEnabled())
                return true;
        }
        return false;
    }));
    EXPECT_EQ(reply->toPlainText(), "Sala 3, por favor");
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reply->toPlainText().isEmpty(); }));
    const auto posts = service().requestsTo("POST", "/v1/support-tickets/t1/comments");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
}

// Rows are built in portions as the list is scrolled. The test shows that the first portion is not
// the whole list, that scrolling brings the rest, and that a row added late still opens its own
// ticket.
TEST_F(SupportTicketsDialogTest, ALongListShowsEveryTicketAsItIsScrolled)
{
    QJsonArray tickets;
    for (int i = 0; i < 45; ++i) {
        tickets.append(QJsonObject { { "id", QStringLiteral("lt%1").arg(i) }, { "number", 3000 + i },
            { "subject", QStringLiteral("Chamado %1").arg(i) }, { "status", "open" },
            { "created_at", "2026-12-19T13:00:00Z" } });
    }
    devService().store().replaceAll(QStringLiteral("support_tickets"), tickets);
    SupportTicketsDialog* dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return !rows(dialog).isEmpty(); }));
    EXPECT_LT(rows(dialog).size(), 45);
    // A scroll area's content sits in its viewport, so three steps lead up from a row: the content
    // widget, the viewport, then the area. A further container around the rows would make the cast
    // give null, which the next line catches.
    auto* area = qobject_cast<QScrollArea*>(rows(dialog).first()->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    // The maximum grows whenever rows are added, so the bar is sent to the new end on each look
    // until all 45 are there.
    ASSERT_TRUE(waitUntil([&] {
        bar->setValue(bar->maximum());
        return rows(dialog).size() == 45;
    }));
    // The last ticket has index 44, hence number 3000 + 44, and 13:00 UTC reads as 10:00 on the
    // clinic's clock.
    EXPECT_EQ(visibleTexts(dialog, "supportTicketRowSubtitle").last(), "3044 · 19/12/2026 10:00");
    QTest::mouseClick(rows(dialog).last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Chamado 44"); }));
}

// One handler gives both answers and reads the flag by reference at each request. Changing the
// flag before the click on retry is therefore enough to turn the failure into an empty list.
TEST_F(SupportTicketsDialogTest, AFailedListOffersARetryAndAnEmptyListSaysSo)
{
    bool failing = true;
    service().replace("GET", "/v1/support-tickets", [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503);
        return FakeAnswer::json(QJsonObject { { "tickets", QJsonArray {} } });
    });
    SupportTicketsDialog* dialog = openTickets();
    ErrorState* error = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (error = dialog->findChild<ErrorState*>()) && error->isVisible(); }));
    failing = false;
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EmptyState* empty = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (empty = dialog->findChild<EmptyState*>()) && empty->isVisible(); }));
    EXPECT_EQ(empty->title(), "Nenhum chamado aberto");
    EXPECT_EQ(empty->iconName(), "confirmation_number");
    // The empty list has no button because no ticket composer is installed in this fixture.
    EXPECT_FALSE(empty->action());
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("supportTicketsClose"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return !visibleDialog<SupportTicketsDialog>(); }));
}

// This test alone adds the chat to the host, because here the dialog must be opened by the panel's
// own button and not by a direct call.
TEST_F(SupportTicketsDialogTest, TheSupportChatsHeaderOpensMyTickets)
{
    auto* row = new QHBoxLayout(m_host);
    row->addStretch(1);
    new ShellSupportChat(*row, *m_host, m_host);
    readProvider(supportChatProvider).open();
    SupportChatPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = m_host->findChild<SupportChatPanel*>()) && panel->isVisible(); }));
    EXPECT_FALSE(button(panel, "Abrir chamado"));
    QTest::mouseClick(panel->findChild<QAbstractButton*>("supportChatTickets"), Qt::LeftButton);
    SupportTicketsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<SupportTicketsDialog>()) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
}

} // namespace

TEST_F(SupportTicketsDialogTest, AReplyOnItsWayKeepsTheThreadAndItsText)
{
    // The request gets no answer, which holds the dialog in its sending state for as long as the
    // checks below need.
    service().replace("POST", "/v1/support-tickets/{id}/comments", FakeAnswer::hanging());
    // QPointer turns null when its widget is deleted. If one of the attempts to leave did destroy
    // the dialog or the field, the asserts would fail cleanly instead of touching freed memory.
    QPointer<SupportTicketsDialog> dialog = openTickets();
    ASSERT_TRUE(waitUntil([&] { return rows(dialog).size() == 2; }));
    QTest::mouseClick(rows(dialog).at(0), Qt::LeftButton);
    QPointer<QPlainTextEdit> reply = dialog->findChild<QPlainTextEdit*>("supportTicketReply");
    ASSERT_TRUE(waitUntil([&] { return reply->isVisible(); }));
    type(reply, "A do centro, sala 2");
    auto* send = dialog->findChild<QPushButton*>("supportTicketSend");
    QTest::mouseClick(send, Qt::LeftButton);
    // Waits until the service has received the reply, so the checks that follow really run in the
    // middle of a send.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/support-tickets/t1/comments").size() == 1; }));
    // While it goes the button keeps its words and turns its icon into a spinner.
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->text(), "Enviar resposta");
    EXPECT_TRUE(send->findChild<BusyButtonIcon*>()->isBusy());
    grabDialogToPng(dialog, QStringLiteral("support-ticket-reply-sending"));

    // Neither the way back to the list, nor closing, nor more typing may lose the reply or its text.
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("supportTicketsBack"), Qt::LeftButton);
    settleLayouts();
    ASSERT_TRUE(reply && reply->isVisible());
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("supportTicketsClose"), Qt::LeftButton);
    // Escape closes an ordinary QDialog by a path of its own, so it is tried as well as the close
    // button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    settleLayouts();
    ASSERT_TRUE(dialog && dialog->isVisible());
    // The field takes no keys while the reply is on its way, so the text on screen stays the text
    // that was sent.
    QTest::keyClicks(reply, " e 3");
    EXPECT_EQ(reply->toPlainText(), "A do centro, sala 2");
}

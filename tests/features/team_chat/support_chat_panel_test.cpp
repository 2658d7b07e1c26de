// The support chat as a user meets it in the shell's side column: a draft from the search palette, the
// examples, sending (a refused message comes back to the field, its reason told), the assistant's Markdown and link
// chips, the hand-over badge, a closed conversation, and links that may or may not be followed.

#include "core/notifications/notifications_controller.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outside_text_document.h"
#include "features/home/shell_support_chat.h"
#include "features/home/shell_top_bar.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_chat_opener.h"
#include "features/team_chat/support_chat_panel.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/team_chat/widgets/support_typing_bubble.h"

#include "fake_service.h"
#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Hosts the support chat in a bare window rather than the whole shell. Tests drive it through the
// controller or the widgets and read the outcome from the panel, the requests the fake service
// recorded and the desktop recorder. The panel comes and goes with the chat's open state, so the
// helpers look it up again on each call instead of keeping a pointer.
class SupportChatPanelTest : public ScreenTest
{
protected:
    // The order matters: the base prepares the scope, then the clock and the desktop are replaced,
    // and after that come the session and the widgets. Anything that reads those two providers
    // from here on gets the test's objects. An override put in after the chat was built could come
    // too late for a part that had already read the provider.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        session();
        m_host = show(new QWidget);
        auto* row = new QHBoxLayout(m_host);
        row->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the free width at the left, so whatever the chat adds to the row
        // stands at the right edge, as a side column does.
        row->addStretch(1);
        // No pointer is kept: the tests reach the panel as a descendant of m_host and the state
        // through the provider.
        new ShellSupportChat(*row, *m_host, m_host);
        resizeWindow(1366, 768);
    }
    SupportChatController& chat() { return scope().read(supportChatProvider); }
    // Null while no panel exists, both before the first opening and once a closed panel has gone.
    // Waits on `!panel()` rely on this.
    SupportChatPanel* panel() const { return m_host->findChild<SupportChatPanel*>(); }
    // Waits for three things: the panel exists, it is visible, and the controller polls, which
    // means the conversation has started. A timeout is reported with EXPECT, so the test goes on
    // and the result may be null or a panel that is not ready.
    SupportChatPanel* openedPanel()
    {
        SupportChatPanel* shown = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (shown = panel()) && shown->isVisible() && chat().isPolling(); }));
        return shown;
    }
    // Dereferences panel() without a check, as thread() and badge() do, so the panel must exist
    // when any of them is called.
    ConversationComposer* composer() const { return panel()->findChild<ConversationComposer*>(); }
    MessageThreadView* thread() const { return panel()->findChild<MessageThreadView*>(); }
    // An empty string stands for "no badge", so a wait that compares the label simply keeps
    // waiting until one appears.
    QString badge() const
    {
        const auto* shown = panel()->findChild<StatusBadge*>();
        return shown ? shown->label() : QString();
    }
    // Changes the demo service's own settings record, not the client, so the chat meets the
    // behaviour through ordinary replies. A switch stays as it was set until the test writes it
    // again.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update("support_chat_demo_settings", "1", QJsonObject { { name, on } });
    }
    // Sends with the Return key in the editor, the way a user does, so the composer's key handling
    // is covered as well as the controller.
    void sendTyped(const QString& text)
    {
        type(composer()->editor(), text);
        QTest::keyClick(composer()->editor(), Qt::Key_Return);
    }
    // Clicks the first point of a support bubble that opens `address`.
    bool clickLinkTo(const QString& address)
    {
        // Finds the link by probing: it walks a grid of points over each bubble's text and asks
        // the delegate what lies there. The click then lands on the spot the delegate itself
        // reports for that address. False means that no probed point opens it.
        MessageThreadView* view = thread();
        settleLayouts();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            // Only rows with rich text are probed; plain messages have no HTML to carry a link.
            if (view->thread().contentAt(row).richHtml.isEmpty())
                continue;
            const QModelIndex index = view->model()->index(row, 0);
            // visualRect() is in viewport coordinates while the bubble geometry is relative to its
            // row. A text point (20, 10) in a row that starts at (0, 150) is therefore probed at
            // (20, 160).
            const QRect rect = view->visualRect(index);
            const MessageBubbleGeometry at
                = view->bubbles().geometryOf(view->thread().contentAt(row), view->bubbles().rowWidth());
            // Steps of 4 px down and 5 px across are smaller than a line of link text, so a link
            // is met without asking for every pixel.
            for (int y = at.text.top(); y < at.text.bottom(); y += 4) {
                for (int x = at.text.left(); x < at.text.right(); x += 5) {
                    const QPoint point = rect.topLeft() + QPoint(x, y);
                    const MessageBubbleHit hit = view->bubbles().hitAt(index, rect, point);
                    if (hit.part == MessageBubbleHit::Part::link && hit.link == address) {
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    ManualClock clock;
    // Stands in for the system's desktop, so a followed web link ends up in `opened` and starts no
    // browser.
    RecordingDesktopService desktop;
    QWidget* m_host = nullptr;
};

} // namespace

// Goes from draft to example to closing within one conversation, so each text must replace the one
// before it. The blanks around the first draft are there to show that the field receives it
// trimmed.
TEST_F(SupportChatPanelTest, TheSearchPalettesDraftReachesTheFieldAndAnotherReplacesIt)
{
    ASSERT_TRUE(readProvider(supportChatOpenerProvider).isAvailable());
    readProvider(supportChatOpenerProvider).openWithDraft(QStringLiteral(" emitir nota fiscal "));
    openedPanel();
    EXPECT_EQ(composer()->text(), "emitir nota fiscal");
    EXPECT_EQ(badge(), "Conversando com IA");
    EXPECT_TRUE(shows(panel(), "Olá! Como podemos ajudar?"));
    readProvider(supportChatOpenerProvider).openWithDraft(QStringLiteral("recibo"));
    EXPECT_EQ(composer()->text(), "recibo");
    // An example only fills the field. The user still has to send it, which the empty list of
    // message requests below confirms.
    ASSERT_TRUE(click(panel(), "Como cobro um paciente?"));
    EXPECT_EQ(composer()->text(), "Como cobro um paciente?");
    EXPECT_TRUE(
        service().requestsTo("POST", "/v1/support-chat/sessions/" + chat().session()->id + "/messages").empty());
    QTest::mouseClick(panel()->findChild<QAbstractButton*>("supportChatClose"), Qt::LeftButton);
    // The controller is closed as soon as the click returns, while the panel widget goes a little
    // later; that is why the first is checked at once and the second is awaited.
    EXPECT_FALSE(chat().isOpen());
    ASSERT_TRUE(waitUntil([this] { return !panel(); }));
}

// The chat and the notifications share one place, so opening either must close the other. Both
// directions are tried, then the button is used to open and to close.
TEST_F(SupportChatPanelTest, TheTopBarsSupportButtonTogglesThePanelAndTheNotificationsTakeItsPlace)
{
    auto* bar = new ShellTopBar([](const QString&) {}, m_host);
    // QWidget::layout() returns a plain QLayout, which has no insertWidget(). The cast holds
    // because SetUp gave the host a QHBoxLayout. Index 0 puts the bar before the stretch.
    static_cast<QBoxLayout*>(m_host->layout())->insertWidget(0, bar);
    bar->show();
    // The bar is told the window's width by hand, here and for the narrow case at the end;
    // resizing the host is not what drives it in this test.
    bar->setWindowWidth(1366);
    settleLayouts();
    ASSERT_TRUE(bar->supportButton()->isVisible());
    EXPECT_EQ(bar->supportButton()->toolTip(), "Suporte");
    NotificationsController& notifications = readProvider(notificationsProvider);
    notifications.open();
    QTest::mouseClick(bar->supportButton(), Qt::LeftButton);
    openedPanel();
    EXPECT_FALSE(notifications.isOpen());
    notifications.open();
    EXPECT_FALSE(chat().isOpen());
    ASSERT_TRUE(waitUntil([this] { return !panel(); }));
    QTest::mouseClick(bar->supportButton(), Qt::LeftButton);
    openedPanel();
    // The tooltip names what the next click will do, so it changes with the chat's state and must
    // change back on closing.
    EXPECT_EQ(bar->supportButton()->toolTip(), "Fechar suporte");
    QTest::mouseClick(bar->supportButton(), Qt::LeftButton);
    EXPECT_FALSE(chat().isOpen());
    EXPECT_EQ(bar->supportButton()->toolTip(), "Suporte");
    bar->setWindowWidth(800);
    // isVisibleTo() asks whether the button is hidden within the bar, whatever the state of the
    // windows around it.
    EXPECT_TRUE(bar->supportButton()->isVisibleTo(bar)) << "support at every width";
}

// A round runs from phase 0 to 1 and each of the three dots owns a third of it. Dot 1 owns 1/3 to
// 2/3: at 0.5, the middle of its third, it is lifted by the full 4, while dot 0 already rests at
// 0.
TEST(SupportTypingBubbleTest, TheDotsHopOneAfterAnotherEachForAThirdOfTheRound)
{
    const struct
    {
        double phase;
        int dot;
        double lift;
    } cases[] = { { 0.0, 0, 0.0 }, { 1.0 / 6, 0, 4.0 }, { 1.0 / 6, 1, 0.0 }, { 0.5, 1, 4.0 }, { 0.5, 0, 0.0 },
        { 5.0 / 6, 2, 4.0 }, { 1.0, 2, 0.0 } };
    // The tolerance is needed because phases such as 1/6 have no exact binary form.
    for (const auto& c : cases)
        EXPECT_NEAR(SupportTypingBubble::dotLift(c.phase, c.dot), c.lift, 1e-9) << c.phase << " dot " << c.dot;
}

// A refusal is met twice: first in an empty conversation, where the reason is shown in the panel,
// then in one with messages, where it is also expected among the notices.
TEST_F(SupportChatPanelTest, ARefusedMessageComesBackToTheField)
{
    chat().open();
    openedPanel();
    setSwitch("failing_send", true);
    sendTyped(QStringLiteral("Preciso de ajuda"));
    // Both conditions are needed: the end of sending alone would also be true after a success, and
    // the error is what tells the refusal apart.
    ASSERT_TRUE(waitUntil([this] { return !chat().isSending() && chat().error(); }));
    EXPECT_EQ(composer()->text(), "Preciso de ajuda");
    EXPECT_TRUE(shows(panel(), "Não foi possível enviar a mensagem. Tente novamente."));

    // Over a conversation already under way the refusal is told as well.
    setSwitch("failing_send", false);
    sendTyped(QStringLiteral("Como marco uma consulta?"));
    // Support's answer on its way: the three dots stand under the thread until it lands.
    auto* typing = panel()->findChild<SupportTypingBubble*>("supportChatTyping");
    ASSERT_TRUE(typing);
    // Checked straight after the key press without waiting, so the sending state and the dots must
    // appear within that same event.
    EXPECT_TRUE(chat().isSending() && typing->isVisible());
    grabToPng(panel(), "support_chat_typing");
    // Two rows are the question and its answer. The message refused earlier must have left none
    // behind, or the count would be three.
    ASSERT_TRUE(waitUntil([this] { return thread()->thread().rowCount() == 2 && !chat().isSending(); }));
    EXPECT_FALSE(typing->isVisible());
    setSwitch("failing_send", true);
    sendTyped(QStringLiteral("E como remarco?"));
    // Typed while the refused one was on its way: both stay, the refused one first.
    ASSERT_TRUE(chat().isSending());
    // The field was emptied when the message went out, so this text is a new draft. If the refused
    // message simply overwrote the field on its return, the draft would be lost.
    type(composer()->editor(), QStringLiteral("Para amanhã"));
    ASSERT_TRUE(waitUntil([this] { return !chat().isSending() && chat().error(); }));
    EXPECT_EQ(composer()->text(), "E como remarco?\nPara amanhã");
    EXPECT_TRUE(
        waitUntil([this] { return notices().contains("Não foi possível enviar a mensagem. Tente novamente."); }));
}

// The start is made to fail once, and the same panel must then recover through its retry button
// into the normal welcome.
TEST_F(SupportChatPanelTest, AStartThatFailedSaysSoAndTryingAgainOpensTheWelcome)
{
    // The reply to the start call is cut short and cannot be read as JSON. The fault is not lifted
    // by hand, yet the retry succeeds, so it applies to the first call only.
    service().injectFault("POST", "/v1/support-chat/sessions", { FakeFault::Kind::truncatedJson });
    chat().open();
    // openedPanel() does not fit here: it also waits for polling, while this step looks for the
    // message of a start that failed.
    ASSERT_TRUE(waitUntil([this] { return panel() && shows(panel(), "Não foi possível iniciar o suporte."); }));
    auto* retry = panel()->findChild<QPushButton*>(QStringLiteral("supportChatRetry"));
    ASSERT_TRUE(retry && retry->isVisible());
    EXPECT_TRUE(isTextButton(retry));
    EXPECT_EQ(retry->text(), "Tentar novamente");
    EXPECT_FALSE(retry->icon().isNull());
    QTest::mouseClick(retry, Qt::LeftButton);
    SupportChatPanel* shown = openedPanel();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shows(shown, "Olá! Como podemos ajudar?"));
    const auto* icon = shown->findChild<QLabel*>(QStringLiteral("supportChatHeaderIcon"));
    ASSERT_TRUE(icon);
    // Pixmaps have no comparison of their own, so both are turned into images. Equality covers the
    // glyph, the accent colour and the size of 24 at once.
    EXPECT_EQ(icon->pixmap().toImage(), iconPixmap(u"headset", currentAccent().primary, 24).toImage());

    // The four examples are chips, each line of them centred.
    settleLayouts();
    const QList<AppActionChip*> chips = shown->findChildren<AppActionChip*>(QStringLiteral("supportChatExample"));
    ASSERT_EQ(chips.size(), 4);
    const AppActionChip* first = chips.front();
    const AppActionChip* lastOfLine = first;
    // The chips wrap, so those with the same y as the first form the first line, and the last of
    // them marks its right end.
    for (const AppActionChip* chip : chips) {
        if (chip->y() == first->y())
            lastOfLine = chip;
    }
    const int before = first->x();
    // QRect::right() is x + width - 1, hence the extra 1. In a parent 300 wide, a chip at x 200
    // with width 80 has right() 279, which leaves 300 - 279 - 1 = 20. The check below allows 1 px
    // because an odd remainder cannot be halved evenly.
    const int after = first->parentWidget()->width() - lastOfLine->geometry().right() - 1;
    EXPECT_LE(std::abs(before - after), 1) << before << " " << after;
    grabToPng(&window(), "support_chat_welcome");
}

// One answer serves for the whole path: its HTML is checked first, then the pixels drawn for it,
// then the layout at several window widths, and last where its links lead.
TEST_F(SupportChatPanelTest, TheAssistantsAnswerShowsMarkdownAndItsLinksLeadWhereTheyMay)
{
    chat().open();
    openedPanel();
    sendTyped(QStringLiteral("Como marco uma consulta?"));
    EXPECT_TRUE(composer()->text().isEmpty());
    ASSERT_TRUE(waitUntil([this] { return thread()->thread().rowCount() == 2 && !chat().isSending(); }));
    const MessageBubbleContent answer = thread()->thread().contentAt(1);
    EXPECT_FALSE(answer.outgoing);
    // Bold may be written with either tag, and both look the same to the user, so the test ties
    // itself to neither.
    EXPECT_TRUE(answer.richHtml.contains("<b>Agenda</b>") || answer.richHtml.contains("<strong>Agenda</strong>"));
    EXPECT_TRUE(answer.richHtml.contains("Procurei na base de ajuda"));
    EXPECT_TRUE(thread()->thread().contentAt(0).outgoing);
    // What the assistant did stands on the secondary container inside its bubble.
    settleLayouts();
    {
        MessageThreadView* view = thread();
        // Widget coordinates are used below as image coordinates, which fits when the grab has one
        // image pixel per logical pixel.
        const QImage drawn = view->viewport()->grab().toImage();
        const QRect rect = view->visualRect(view->thread().index(1));
        // The geometry comes back relative to the row, so it is moved by the row's position before
        // pixels are read from the viewport's image.
        const QRect bubble
            = view->bubbles().geometryOf(answer, view->bubbles().rowWidth()).bubble.translated(rect.topLeft());
        // The expected colours are worked out from the theme instead of being written down, so a
        // change of accent does not break the check. The quote bar is blended over the bubble's
        // ground, so the ground has to be computed first.
        const QColor ground = blendColor(appColors().surface, appColors().ink, 0.06);
        const QRgb bar = blendColor(ground, currentAccent().primary, 0.4).rgb();
        // Only exact colour matches count. Smoothed edges of text and corners fall out, so the
        // limits below are low minimums that show the shape was drawn, not measures of its area.
        int chipPixels = 0;
        int barPixels = 0;
        for (int y = bubble.top(); y <= bubble.bottom(); ++y) {
            for (int x = bubble.left(); x <= bubble.right(); ++x) {
                chipPixels += drawn.pixelColor(x, y).rgb() == currentAccent().secondaryContainer.rgb() ? 1 : 0;
                barPixels += drawn.pixelColor(x, y).rgb() == bar ? 1 : 0;
            }
        }
        EXPECT_GT(chipPixels, 200);
        // The quote is marked by a bar at its left.
        EXPECT_GT(barPixels, 30);
    }
    grabToPng(&window(), "support_chat_answer");
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_LE(panel()->geometry().right(), window().width());
    grabToPng(&window(), "support_chat_answer_1024");
    // The field's row keeps 12 px at its left, and 63 px at its right only where the window is narrower than 960 px.
    const auto rowMargins = [this] { return composer()->editor()->parentWidget()->layout()->contentsMargins(); };
    EXPECT_EQ(rowMargins(), QMargins(12, 8, 8, 8));
    // 900 is below the 960 px limit, so the wider right margin must apply. The panel is checked
    // first because rowMargins() reads through it.
    resizeWindow(900, 700);
    settleLayouts();
    ASSERT_TRUE(panel() && panel()->isVisible());
    EXPECT_EQ(rowMargins(), QMargins(12, 8, 63, 8));
    grabToPng(&window(), "support_chat_answer_900");
    // The window goes back to the wider size before the links are clicked, so they are looked for
    // in the ordinary layout.
    resizeWindow(1024, 700);
    settleLayouts();

    // A path of the program goes to the router. The panel has to stay open after that, since the
    // next two clicks search the same thread.
    ASSERT_TRUE(clickLinkTo("/agenda"));
    ASSERT_TRUE(waitUntil([] { return readProvider(appRouterProvider).current().state.uri() == "/agenda"; }));
    ASSERT_TRUE(clickLinkTo("https://ajuda.oravela.dev/"));
    ASSERT_TRUE(clickLinkTo("https://ajuda.oravela.dev/agenda"));
    // The whole list is compared, so this also shows that "/agenda" was not handed to the desktop
    // and that each web address was opened once, in the order clicked.
    EXPECT_EQ(
        desktop.opened, (QList<QUrl> { QUrl("https://ajuda.oravela.dev/"), QUrl("https://ajuda.oravela.dev/agenda") }));
}

// Calls the static link handler directly, so no panel or message is needed. The router is first
// put on a known route, which makes any move away from it visible.
TEST_F(SupportChatPanelTest, OnlyAnHttpsAddressOrAPathOfTheProgramIsFollowed)
{
    session();
    readProvider(appRouterProvider).go(QStringLiteral("/dashboard"));
    // Each entry fails the rule in its own way: a leading "//" names a host although it starts
    // like a path, two use other schemes, one lacks the leading slash, and the last is the network
    // path \\host\share once C++ has read its escapes.
    for (const char* refused :
        { "//evil.example/agenda", "javascript:alert(1)", "file:///etc/passwd", "agenda", "\\\\host\\share" }) {
        SupportChatPanel::openSupportLink(QString::fromUtf8(refused));
        EXPECT_EQ(readProvider(appRouterProvider).current().state.uri(), "/dashboard") << refused;
    }
    // One look after the loop is enough, because the recorder would still hold an address opened
    // by any of the entries.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Waiting for an agent changes the badge but leaves the field usable; a closed conversation
// changes the badge, disables the field and replaces its placeholder.
TEST_F(SupportChatPanelTest, TheHandOverAndAClosedConversationShowInTheHeaderAndTheField)
{
    chat().open();
    openedPanel();
    sendTyped(QStringLiteral("Quero um atendente"));
    ASSERT_TRUE(waitUntil([this] { return badge() == "Aguardando atendente"; }));
    EXPECT_TRUE(composer()->isEnabled());
    chat().close();
    ASSERT_TRUE(waitUntil([this] { return !panel(); }));

    setSwitch("closed_session", true);
    chat().open();
    ASSERT_TRUE(waitUntil([this] { return panel() && chat().isInitialized(); }));
    // The conversation was already started before the switch was set, so it is loaded again
    // explicitly and awaited before the header is expected to say closed.
    waitForTask(chat().retry());
    ASSERT_TRUE(waitUntil([this] { return badge() == "Encerrado"; }));
    EXPECT_FALSE(composer()->isEnabled());
    EXPECT_EQ(composer()->editor()->placeholderText(), "Conversa encerrada");
    grabToPng(&window(), "support_chat_closed");
}

// The panel offers tickets only if a launcher is installed by the time it is built. The chat is
// therefore opened once without one and, after the old panel has gone, again with one.
TEST_F(SupportChatPanelTest, OnceTicketsCanBeOpenedTheHeaderAndTheWaitOfferOne)
{
    // Without the composer the panel offers no ticket.
    chat().open();
    openedPanel();
    EXPECT_EQ(panel()->findChild<QWidget*>(QStringLiteral("supportChatOpenTicket")), nullptr);
    EXPECT_EQ(panel()->findChild<QWidget*>(QStringLiteral("supportChatTicketInvite")), nullptr);
    chat().close();
    ASSERT_TRUE(waitUntil([this] { return !panel(); }));

    // The launcher writes into this list by reference, so every request for the composer is kept
    // with its arguments and nothing is really opened.
    QList<SupportTicketStart> opened;
    scope().read(supportTicketLauncherProvider).install([&opened](QWidget*, const SupportTicketStart& start) {
        opened.append(start);
    });
    chat().open();
    SupportChatPanel* shown = openedPanel();
    ASSERT_NE(shown, nullptr);
    auto* header = shown->findChild<AppIconButton*>(QStringLiteral("supportChatOpenTicket"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->iconName(), QStringLiteral("add_comment"));
    EXPECT_EQ(shown->findChild<AppIconButton*>(QStringLiteral("supportChatTickets"))->iconName(),
        QStringLiteral("confirmation_number"));
    QWidget* invite = shown->findChild<QWidget*>(QStringLiteral("supportChatTicketInvite"));
    ASSERT_NE(invite, nullptr);
    // The invitation exists from the start but stays hidden until the user is waiting for an
    // agent, so the pointer can be kept and only its visibility watched.
    EXPECT_FALSE(invite->isVisible());
    QTest::mouseClick(header, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened.front().openAsStaff);
    EXPECT_EQ(opened.front().initialCategory, "bug");

    sendTyped(QStringLiteral("Quero um atendente"));
    ASSERT_TRUE(waitUntil([&] { return invite->isVisible(); }));
    EXPECT_TRUE(shows(invite, QStringLiteral("Prefere registrar como chamado? Vai com o print da tela.")));
    // The user's bubble at the right on the primary colour; support's at the very left, up to 92 % of the row.
    MessageThreadView* view = thread();
    settleLayouts();
    const QImage drawn = view->viewport()->grab().toImage();
    const int rowWidth = view->bubbles().rowWidth();
    bool sawMine = false;
    bool sawSupport = false;
    // Rows are told apart by who sent them and not by position. The two flags make sure that both
    // branches ran, since a thread with one side only would otherwise pass.
    for (int row = 0; row < view->thread().rowCount(); ++row) {
        const MessageBubbleContent& content = view->thread().contentAt(row);
        const QRect rect = view->visualRect(view->thread().index(row));
        const QRect bubble = view->bubbles().geometryOf(content, rowWidth).bubble.translated(rect.topLeft());
        if (content.outgoing) {
            sawMine = true;
            // Sampled 4 px inside the left edge at half height, which lies in the padding before
            // the text, so the pixel shows the bubble's ground and not a letter.
            EXPECT_EQ(drawn.pixelColor(bubble.left() + 4, bubble.center().y()).rgb(), currentAccent().primary.rgb());
            EXPECT_GE(bubble.right(), rowWidth - 12);
        } else {
            sawSupport = true;
            EXPECT_LE(bubble.left(), 8);
            // The lower bound shows that the long answer really uses the width it may have. For a
            // row of 400 px the bubble must be wider than 340 and at most 369, where the extra 1
            // allows for rounding.
            EXPECT_GT(bubble.width(), rowWidth * 0.85) << bubble.width() << " of " << rowWidth;
            EXPECT_LE(bubble.width(), rowWidth * 0.92 + 1);
        }
    }
    EXPECT_TRUE(sawMine && sawSupport);
    // The longest status fits beside the three header buttons.
    settleLayouts();
    const auto* status = shown->findChild<StatusBadge*>(QStringLiteral("supportChatStatus"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->label(), "Aguardando atendente");
    // A badge narrower than its size hint would have to cut its text.
    EXPECT_GE(status->width(), status->sizeHint().width()) << status->width() << " of " << status->sizeHint().width();
    grabToPng(&window(), "support_chat_ticket_invite");
    auto* inviteButton = shown->findChild<QPushButton*>(QStringLiteral("supportChatInviteTicket"));
    ASSERT_TRUE(inviteButton);
    EXPECT_EQ(inviteButton->property("variant"), "tonal");
    QTest::mouseClick(inviteButton, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2);

    // Once an agent takes the conversation the band goes.
    for (const QJsonValue& value : devService().store().all(QStringLiteral("support_chat_sessions")))
        devService().store().update(QStringLiteral("support_chat_sessions"), dev::DemoStore::idText(value[u"id"]),
            QJsonObject { { "escalated_at", "2026-01-01T00:00:00Z" } });
    // The condition moves the clock on purpose. The store was changed behind the client's back, so
    // the panel learns of it only from a later poll, and each look brings that poll 4 seconds
    // closer.
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::seconds(4));
        return badge() == "Atendente conectado";
    }));
    EXPECT_FALSE(invite->isVisible());
}

// Text from the service must not be able to pull in images. The address uses Qt's own resource
// scheme, which a plain QTextDocument can open, so the invalid result shows that the subclass
// refuses it.
TEST(SupportBubbleDocument, LoadsNothingItsHtmlNames)
{
    OutsideTextDocument rich;
    rich.setHtml(QStringLiteral("<img src=\"qrc:/icons/send.svg\">"));
    EXPECT_FALSE(rich.resource(QTextDocument::ImageResource, QUrl("qrc:/icons/send.svg")).isValid());
}

// Support tickets as a user opens them against the development service: the capture marked on the
// annotator, the composer's fields and captures, minimising to photograph more screens from the draft's
// bar (up to eight), coming back, Escape keeping everything, a refused ticket kept for another try, captures
// whose upload fails, the support session's choice of owner, the old-system backup ticket and the chat
// closing before the capture.

#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/device/screen_capture.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/support_tickets/support_ticket_composer.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/support_tickets/support_ticket_overlay.h"
#include "features/support_tickets/widgets/support_ticket_composer_dialog.h"
#include "features/support_tickets/widgets/ticket_draft_bar.h"
#include "features/support_tickets/widgets/ticket_over_dialog_layer.h"
#include "features/support_tickets/widgets/ticket_shots_column.h"
#include "features/tasks/widgets/annotation_canvas.h"
#include "features/tasks/widgets/screenshot_annotator_page.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_ticket_launcher.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the support ticket flow with mouse and key events on a fixture window, then checks what
// the widgets show against what the development service recorded. A test starts a ticket, leaves
// the annotator by finishing a mark or by Escape, and goes on in the composer; openComposer runs
// those steps in that order. The draft read through supportTicketDraftProvider ties the steps
// together: it survives a closed composer, feeds the overlay's bar and ends when the ticket is
// sent or cancelled. Much of the flow is asynchronous, so a step waits for its result before the
// next click.
class SupportTicketComposerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Replaced before any widget of the test exists, so a help link clicked later is recorded
        // in desktop.opened and can be compared.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // Wide enough for the overlay to offer its chip over a dialog; at a width of 560 the chip
        // is withdrawn.
        resizeWindow(1366, 768);
        session();
        // As the application wires it.
        scope().read(supportTicketLauncherProvider).install([](QWidget* context, const SupportTicketStart& start) {
            showCreateSupportTicketDialog(context, start);
        });
        m_host = show(new QWidget);
        auto* column = new QVBoxLayout(m_host);
        column->addWidget(new QLabel(QStringLiteral("Agenda do dia")));
        column->addStretch();
        // Captures are taken against this widget, so tests turn a widget's global position into a
        // picture position by subtracting the global origin of m_host. A null boundary makes the
        // capture fail, which one test uses.
        readProvider(screenCaptureProvider).setBoundary(m_host);
        // The window is the Qt parent and deletes the overlay; the fixture keeps a plain pointer.
        m_overlay = new SupportTicketOverlay(&window());
        m_overlay->show();
        // Set before any ticket starts because the diagnostics sent with a ticket carry the
        // current route, here "/agenda".
        readProvider(appRouterProvider).go(QStringLiteral("/agenda"));
    }

    void TearDown() override
    {
        // Some tests end with a composer or another dialog still open. These close while the scope
        // and the fixture's members still exist, before the base class takes its part down.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Reads the draft from the same scope the widgets use, so a change made by the composer or the
    // bar is seen here at once.
    SupportTicketDraftController& draft() { return scope().read(supportTicketDraftProvider); }

    // Starts the flow and no more. What appears next depends on the state: the annotator for a new
    // ticket, or the composer directly when a draft already waits or no capture can be taken.
    void startTicket(SupportTicketStart start = {}) { readProvider(supportTicketLauncherProvider).open(m_host, start); }

    // Waits for a visible annotator and then for its canvas to be laid out wider than 100 pixels,
    // because markAndFinish drags as far as x = 90. Returns null with a recorded failure when no
    // annotator appears, so callers check the pointer before using it.
    ScreenshotAnnotatorPage* annotator()
    {
        ScreenshotAnnotatorPage* page = nullptr;
        // The condition stores the page as it polls, so after the wait the pointer holds what the
        // last poll found.
        EXPECT_TRUE(waitUntil([&] { return (page = visibleDialog<ScreenshotAnnotatorPage>()) != nullptr; }));
        if (page) {
            EXPECT_TRUE(waitUntil([&] { return page->canvas()->width() > 100; }));
        }
        return page;
    }

    // Draws one rectangle on the annotator and finishes.
    void markAndFinish()
    {
        ScreenshotAnnotatorPage* page = annotator();
        // ASSERT leaves this helper but not the calling test, which goes on to its own check of
        // the composer or the draft.
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page->toolButton(AnnoTool::rect), Qt::LeftButton);
        QWidget* canvas = page->canvas();
        // The drag runs from (20, 20) to (90, 60), a rectangle 70 wide and 40 high, with a move
        // halfway so the canvas sees a drag and not two clicks.
        QTest::mousePress(canvas, Qt::LeftButton, {}, { 20, 20 });
        QTest::mouseMove(canvas, { 60, 40 });
        QTest::mouseMove(canvas, { 90, 60 });
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, { 90, 60 });
        QTest::mouseClick(page->finishButton(), Qt::LeftButton);
    }

    // Escape drops the capture but not the ticket: the composer still follows, with no picture
    // attached.
    void leaveAnnotator()
    {
        ScreenshotAnnotatorPage* page = annotator();
        ASSERT_NE(page, nullptr);
        QTest::keyClick(page, Qt::Key_Escape);
    }

    // Starts a ticket, marks the capture or leaves the annotator, and answers the composer.
    SupportTicketComposerDialog* openComposer(bool capture, SupportTicketStart start = {})
    {
        startTicket(start);
        if (capture)
            markAndFinish();
        else
            leaveAnnotator();
        return composer();
    }

    // Waits for a visible composer, or returns null with a recorded failure. Tests call it again
    // after coming back from the bar, since the earlier pointer belongs to a dialog that has
    // closed.
    SupportTicketComposerDialog* composer()
    {
        SupportTicketComposerDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<SupportTicketComposerDialog>()) != nullptr; }));
        return dialog;
    }

    // Looks at visibility alone, so it is true after sending, cancelling and minimising alike.
    // Whether the ticket still exists must be asked of draft().
    bool composerGone()
    {
        return waitUntil([] { return visibleDialog<SupportTicketComposerDialog>() == nullptr; });
    }

    // Requests add up over the whole test, including one whose answer was lost. Tests therefore
    // take back() for the latest, or count from an earlier size.
    std::vector<RecordedRequest> creates() { return service().requestsTo("POST", "/v1/support-tickets"); }
    std::vector<RecordedRequest> uploads() { return service().requestsTo("POST", "/v1/files/upload-url"); }

    // The stored files of the sent ticket's captures, by name.
    QStringList sentShotNames()
    {
        QStringList names;
        // Needs at least one create request, as back() on an empty vector is undefined. Callers
        // wait for the composer to go first.
        const QJsonArray ids = creates().back().json().toObject().value(u"screenshot_stored_file_ids").toArray();
        for (const QJsonValue& id : ids) {
            const auto file = devService().store().find(QStringLiteral("stored_files"), id.toString());
            // An id without a stored file becomes "?", which keeps its place in the list and makes
            // the comparison of names fail visibly.
            names.append(file ? file->value(u"original_name").toString() : QStringLiteral("?"));
            EXPECT_TRUE(file && file->value(u"resource_type").toString() == u"support_ticket_attachment");
        }
        return names;
    }

    void setSwitch(const char* name, const QJsonValue& value)
    {
        // The service reads its demo behaviour from this one row. The value may be a flag, as for
        // failing_create, or a number of refusals, as for failing_capture_uploads.
        devService().store().update("support_ticket_demo_settings", "1", QJsonObject { { name, value } });
    }

    // Clicks without waiting for the request. Follow it with composerGone() for a success, or with
    // a wait on isSubmitting() or the dialog's notices for a failure.
    void send(SupportTicketComposerDialog* dialog) { QTest::mouseClick(dialog->submitButton(), Qt::LeftButton); }

    // The draft bar is made only once a draft first waits.
    bool barShown() const { return m_overlay->bar() && m_overlay->bar()->isVisible(); }

    RecordingDesktopService desktop;
    // The screen that is photographed, and the context tickets are started from.
    QWidget* m_host = nullptr;
    SupportTicketOverlay* m_overlay = nullptr;
};

} // namespace

// Follows one capture from the annotator to the stored file. Its upload is requested while the
// composer is still being filled in, and sending uses that upload, so the count is 1 both before
// and after.
TEST_F(SupportTicketComposerTest, ACaptureIsMarkedAndSentWithTheTicket)
{
    SupportTicketComposerDialog* dialog = openComposer(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(barShown());
    // Outside a support session, and without a help link in the start values, these two widgets do
    // not exist, so the accessors give null.
    EXPECT_EQ(dialog->ownerField(), nullptr);
    EXPECT_EQ(dialog->helpButton(), nullptr);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Tela do problema")));
    EXPECT_TRUE(dialog->diagnosticsNote()->text().startsWith(QStringLiteral("Enviamos junto: ")));
    EXPECT_TRUE(
        dialog->diagnosticsNote()->text().endsWith(QStringLiteral(". Assim o suporte não precisa pedir esses dados.")));
    // The upload starts without any click on the send button. The name counts from one by the
    // capture's place in the draft.
    ASSERT_TRUE(waitUntil([this] { return uploads().size() == 1; }));
    EXPECT_EQ(uploads().front().json().toObject().value(u"original_name").toString(), "chamado-1.png");
    grabToPng(dialog, "support_ticket_composer");

    // An empty summary sends nothing.
    send(dialog);
    // Looked for on the dialog because it stays open after the refusal; the notice of an opened
    // ticket is read with notices() once the dialog has gone.
    EXPECT_TRUE(noticesOn(*dialog).contains(QStringLiteral("Diga em uma frase o que aconteceu.")));
    EXPECT_TRUE(creates().empty());

    // The spaces around the summary are deliberate: "  A agenda trava  " must reach the service as
    // "A agenda trava".
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("  A agenda trava  "));
    ASSERT_TRUE(chooseOption(dialog->categoryField(), QStringLiteral("Dúvida de uso")));
    send(dialog);
    ASSERT_TRUE(composerGone());
    ASSERT_EQ(creates().size(), 1u);
    const QJsonObject body = creates().back().json().toObject();
    EXPECT_EQ(body.value(u"subject").toString(), "A agenda trava");
    EXPECT_EQ(body.value(u"category").toString(), "question");
    // Details left empty: the summary goes as the description.
    EXPECT_EQ(body.value(u"description").toString(), "A agenda trava");
    EXPECT_EQ(body.value(u"description_html").toString(), "");
    // Outside a support session the key is left out of the body altogether, not sent as false.
    EXPECT_FALSE(body.contains(u"open_as_staff"));
    EXPECT_EQ(body.value(u"diagnostics").toObject().value(u"route").toString(), "/agenda");
    EXPECT_EQ(sentShotNames(), QStringList { QStringLiteral("chamado-1.png") });
    // The capture went once, in the background.
    EXPECT_EQ(uploads().size(), 1u);
    // The notice may come after the composer has gone, so it is awaited before last() reads it;
    // last() on an empty list is undefined.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(QStringLiteral("Chamado #")));
    EXPECT_TRUE(notices().last().endsWith(QStringLiteral(" aberto. Respondemos por aqui mesmo.")));
    // Sending ends the draft, which also keeps the bar from coming back for a ticket already
    // opened.
    EXPECT_FALSE(draft().isActive());
    EXPECT_FALSE(barShown());
}

// A refusal by the service must cost the user nothing: the composer stays open with its text, the
// button is ready again and the draft stays active. The second send then goes through from the
// same dialog.
TEST_F(SupportTicketComposerTest, ARefusedTicketStaysWrittenForAnotherTry)
{
    SupportTicketComposerDialog* dialog = openComposer(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhum print anexado.")));
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("Boleto duplicado"));
    QTest::keyClicks(dialog->editor()->textEdit(), QStringLiteral("Saiu dois boletos"));
    setSwitch("failing_create", true);
    send(dialog);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSubmitting(); }));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains(
            QStringLiteral("Não foi possível abrir o chamado: Suporte indisponível no momento."));
    }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->subjectField()->text(), "Boleto duplicado");
    EXPECT_EQ(dialog->submitButton()->text(), "Abrir chamado");
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    EXPECT_TRUE(draft().isActive());

    setSwitch("failing_create", false);
    send(dialog);
    ASSERT_TRUE(composerGone());
    const QJsonObject body = creates().back().json().toObject();
    // Details were typed here, so they go as the description, plain and as HTML, where an empty
    // editor would have sent the subject.
    EXPECT_EQ(body.value(u"description").toString().trimmed(), "Saiu dois boletos");
    EXPECT_TRUE(body.value(u"description_html").toString().contains(QStringLiteral("Saiu dois boletos")));
    EXPECT_EQ(body.value(u"screenshot_stored_file_ids").toArray(), QJsonArray {});
}

TEST_F(SupportTicketComposerTest, ATicketWhoseAnswerWasLostOpensOnceAfterTheComposerIsReopened)
{
    SupportTicketComposerDialog* dialog = openComposer(false);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("Boleto duplicado"));
    // The service does its work but the answer never arrives, so the client cannot tell whether
    // the ticket exists. That differs from a refusal, where a new attempt carries no risk of a
    // second ticket.
    service().injectFault("POST", "/v1/support-tickets", { FakeFault::Kind::dropAfterWork });
    send(dialog);
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(unconfirmedSaveText(nullptr)); }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSubmitting(); }));
    EXPECT_TRUE(draft().isActive());

    // Put away and brought back: the same ticket goes again under its first key.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(composerGone());
    startTicket();
    dialog = composer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->subjectField()->text(), "Boleto duplicado");
    send(dialog);
    ASSERT_TRUE(composerGone());
    const std::vector<RecordedRequest> posts = creates();
    // Both attempts reached the service, so the shared key is what marks the second as a repeat of
    // the first. The dialog was closed in between, which means the key has to live with the draft;
    // a key made per dialog would differ here.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_FALSE(posts.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    EXPECT_FALSE(draft().isActive());
}

// Fills a draft to its limit of eight from the bar, sees the ninth attempt refused, then returns
// to the composer and removes one capture to get below the limit again.
TEST_F(SupportTicketComposerTest, TheMinimisedDraftPhotographsUpToEightScreensAndComesBack)
{
    SupportTicketComposerDialog* dialog = openComposer(false);
    ASSERT_NE(dialog, nullptr);
    // The accessor gives null until a first draft waits, which is why barShown() tests the pointer
    // before its visibility.
    EXPECT_EQ(m_overlay->bar(), nullptr) << "the bar was made before any draft waited";
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("Tela branca"));
    // This button takes no picture itself. It minimises the composer so the user can move to the
    // right screen and photograph it from the bar.
    QTest::mouseClick(dialog->shotsColumn()->photographButton(), Qt::LeftButton);
    ASSERT_TRUE(composerGone());
    EXPECT_TRUE(notices().contains(
        QStringLiteral("Chamado minimizado. Navegue até a tela e toque na câmera para anexar outro print.")));
    ASSERT_TRUE(barShown());
    EXPECT_EQ(m_overlay->barText()->text(), "Chamado em rascunho");
    EXPECT_EQ(m_overlay->bar()->findChild<QLabel*>("supportTicketDraftIcon")->property("iconName").toString(),
        QStringLiteral("confirmation_number"));
    EXPECT_LE(m_overlay->geometry().left(), 12);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1. In a window 768 high the overlay's edge is then at 756, 12 above the window's.
    EXPECT_EQ(m_overlay->geometry().bottom() + 1, window().height() - 12);

    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        QTest::mouseClick(m_overlay->attachButton(), Qt::LeftButton);
        markAndFinish();
        // A finished capture joins the draft some time after the click, so the next round waits
        // for it. Clicking the bar sooner would start a capture while the previous one is still
        // being taken in.
        ASSERT_TRUE(waitUntil([&] { return draft().shots().size() == n; }));
    }
    EXPECT_EQ(m_overlay->barText()->text(), QString::fromUtf8("Chamado em rascunho · 8 prints"));
    EXPECT_TRUE(draft().isMinimized());
    grabToPng(&window(), "support_ticket_draft_bar");
    // The dark bar is never part of a capture.
    const std::optional<QImage> shot = captureScreen();
    ASSERT_TRUE(shot.has_value());
    // The picture is measured in device pixels and the geometry in logical ones. At a ratio of 2
    // the point (100, 700) is the pixel (200, 1400).
    const QPoint onBar = m_overlay->geometry().center() * shot->devicePixelRatio();
    // Lightness runs from 0 to 255, so a value above 200 means the pale page and not the dark bar
    // was photographed.
    EXPECT_GT(shot->pixelColor(onBar).lightness(), 200);
    // The captures upload while the draft is minimised, with no composer open to drive them.
    ASSERT_TRUE(waitUntil([this] { return uploads().size() == 8; }));
    EXPECT_EQ(uploads().back().json().toObject().value(u"original_name").toString(), "chamado-8.png");

    // The ninth attempt stops before the annotator opens, so the user does not mark a picture that
    // cannot be attached.
    QTest::mouseClick(m_overlay->attachButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Este chamado já tem 8 prints.")); }));
    EXPECT_EQ(visibleDialog<ScreenshotAnnotatorPage>(), nullptr);

    QTest::mouseClick(m_overlay->backButton(), Qt::LeftButton);
    dialog = composer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(dialog->subjectField()->text(), "Tela branca");
    EXPECT_TRUE(shows(dialog, QStringLiteral("Telas do problema (8)")));
    EXPECT_EQ(dialog->shotsColumn()->thumbnails().size(), 8);
    // Thumbnail sizes are settled by the layout, so they are measured after it has run.
    settleLayouts();
    for (const QPushButton* thumb : dialog->shotsColumn()->thumbnails()) {
        EXPECT_EQ(thumb->size(), QSize(76, 56)) << "each capture's thumbnail at its size in the strip";
    }
    // At eight captures the strip's own button is disabled, while the dialog's button for
    // attaching another stays enabled. A change to the limit has to consider the two apart.
    EXPECT_FALSE(dialog->shotsColumn()->anotherButton()->isEnabled());
    ASSERT_NE(dialog->attachAnotherButton(), nullptr);
    EXPECT_TRUE(dialog->attachAnotherButton()->isEnabled());

    // A thumbnail picks the capture "Remover" takes away.
    QTest::mouseClick(dialog->shotsColumn()->thumbnails().at(2), Qt::LeftButton);
    EXPECT_EQ(dialog->shotsColumn()->selected(), 2);
    // Index 2 is the third capture, the one about to go. The fourth, at index 3, has to move to
    // index 2 afterwards, so its bytes are kept now and compared then; the count goes from 8 to 7.
    const QByteArray fourth = draft().shots().at(3).result.pngBytes;
    QTest::mouseClick(dialog->shotsColumn()->removeButton(), Qt::LeftButton);
    ASSERT_EQ(draft().shots().size(), 7);
    EXPECT_EQ(draft().shots().at(2).result.pngBytes, fourth);
    // With seven captures there is room for one more, so the button comes back without reopening
    // the composer.
    EXPECT_TRUE(dialog->shotsColumn()->anotherButton()->isEnabled());
}

// Escape puts the draft away instead of discarding it, and a later start brings it back with its
// summary, category, details and capture. Cancelling is what ends it.
TEST_F(SupportTicketComposerTest, EscapeKeepsTheDraftAndAnotherStartReopensItUnchanged)
{
    SupportTicketComposerDialog* dialog = openComposer(true);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("Financeiro lento"));
    QTest::keyClicks(dialog->editor()->textEdit(), QStringLiteral("Demora"));
    ASSERT_TRUE(chooseOption(dialog->categoryField(), QStringLiteral("Cobrança / financeiro")));
    // Escape minimises without a word, unlike the photograph button, so the notices have to be the
    // same before and after.
    const QStringList before = notices();
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(composerGone());
    EXPECT_TRUE(draft().isMinimized());
    EXPECT_EQ(notices(), before);
    EXPECT_EQ(m_overlay->barText()->text(), QString::fromUtf8("Chamado em rascunho · 1 print"));

    // New initial values are ignored and no capture is taken.
    SupportTicketStart other;
    other.initialSubject = QStringLiteral("Outro assunto");
    // With a draft waiting, the start goes straight to the composer. openComposer() would not do
    // here, because it waits for an annotator first.
    startTicket(other);
    dialog = composer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(visibleDialog<ScreenshotAnnotatorPage>(), nullptr);
    EXPECT_EQ(dialog->subjectField()->text(), "Financeiro lento");
    EXPECT_EQ(dialog->categoryField()->value().toString(), "financial");
    EXPECT_TRUE(dialog->editor()->textEdit()->toPlainText().contains(QStringLiteral("Demora")));
    EXPECT_EQ(draft().shots().size(), 1);

    // Dictated words go at the end of the details, with nothing put before them.
    dialog->dictationField()->setText(QStringLiteral(" e trava"));
    EXPECT_TRUE(dialog->dictationField()->text().isEmpty());
    EXPECT_EQ(dialog->editor()->textEdit()->toPlainText().trimmed(), "Demora e trava");

    // "Cancelar" throws the draft away.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(composerGone());
    EXPECT_FALSE(draft().isActive());
    EXPECT_FALSE(barShown());
}

TEST_F(SupportTicketComposerTest, ACaptureWhoseUploadFailsIsSentAgainOrToldInTheNotice)
{
    struct Case
    {
        int refusals; // of the second capture's uploads
        QStringList sent;
        // Only the end of the notice is compared, since the ticket number before it varies. The
        // text has accents, hence the conversion from UTF-8 below.
        const char* noticeEnd;
    };
    // With one refusal the background upload fails and the try at sending succeeds, so both
    // captures go. With two refusals the second try fails as well: the ticket still opens, with
    // the first capture alone, and the notice gives the reason.
    for (const Case& c : { Case { 1, { QStringLiteral("chamado-1.png"), QStringLiteral("chamado-2.png") },
                               " aberto. Respondemos por aqui mesmo." },
             Case { 2, { QStringLiteral("chamado-1.png") },
                 " aberto, mas o print não subiu: O armazenamento recusou o print." } }) {
        SCOPED_TRACE(c.refusals);
        // Counted before the capture: its upload may reach the service before the composer shows.
        const std::size_t before = uploads().size();
        SupportTicketComposerDialog* dialog = openComposer(true);
        ASSERT_NE(dialog, nullptr);
        // The first capture's upload has to reach the service before the switch is set, or it
        // would use up a refusal meant for the second.
        ASSERT_TRUE(waitUntil([&] { return uploads().size() == before + 1; }));
        QTest::keyClicks(dialog->subjectField(), QStringLiteral("Dois prints"));
        QTest::mouseClick(dialog->attachAnotherButton(), Qt::LeftButton);
        ASSERT_TRUE(composerGone());
        setSwitch("failing_capture_uploads", c.refusals);
        QTest::mouseClick(m_overlay->attachButton(), Qt::LeftButton);
        markAndFinish();
        ASSERT_TRUE(waitUntil([&] { return draft().shots().size() == 2; }));
        QTest::mouseClick(m_overlay->backButton(), Qt::LeftButton);
        dialog = composer();
        ASSERT_NE(dialog, nullptr);
        send(dialog);
        ASSERT_TRUE(composerGone());
        EXPECT_EQ(sentShotNames(), c.sent);
        ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
        EXPECT_TRUE(notices().last().endsWith(QString::fromUtf8(c.noticeEnd))) << notices().last().toStdString();
    }
}

TEST_F(SupportTicketComposerTest, InASupportSessionTheTicketMayGoOnTheAgentsAccount)
{
    // The active impersonation is what makes this a support session and brings up the owner field.
    // The tenant's name is built into the label of the clinic option chosen below.
    changeUser(QJsonObject { { "impersonation", QJsonObject { { "active", true } } },
        { "tenant", QJsonObject { { "name", "Clínica Sorriso" } } } });
    SupportTicketStart start;
    // The start value preselects the agent's own account, which the user can still change.
    start.openAsStaff = true;
    SupportTicketComposerDialog* dialog = openComposer(false, start);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->ownerField(), nullptr);
    EXPECT_EQ(dialog->ownerField()->value().toString(), "staff");
    EXPECT_TRUE(dialog->ownerHint()->text().startsWith(QStringLiteral("Fica na sua conta do backoffice")));
    EXPECT_EQ(dialog->ownerHint()->property("textRole"), "caption") << "a small text under the choice";
    // Switching to the clinic and back shows that the hint follows the choice. It ends on the
    // staff option because the request is expected to carry the flag.
    ASSERT_TRUE(chooseOption(dialog->ownerField(), QStringLiteral("Da clínica Clínica Sorriso")));
    EXPECT_TRUE(dialog->ownerHint()->text().startsWith(QStringLiteral("Fica na lista de chamados da clínica")));
    ASSERT_TRUE(chooseOption(dialog->ownerField(), QStringLiteral("Meu, da equipe Oravela")));
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("Teste da equipe"));
    send(dialog);
    ASSERT_TRUE(composerGone());
    EXPECT_EQ(creates().back().json().toObject().value(u"open_as_staff"), QJsonValue(true));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().endsWith(
        QStringLiteral(" aberto na sua conta da equipe. Ele não aparece para esta clínica.")));
}

// The caller's wish counts only in a support session. With the same start values and an ordinary
// user there is no choice to show, and the flag stays out of the request.
TEST_F(SupportTicketComposerTest, TheStaffFlagIsDroppedOutsideASupportSession)
{
    SupportTicketStart start;
    start.openAsStaff = true;
    SupportTicketComposerDialog* dialog = openComposer(false, start);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ownerField(), nullptr);
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("Sem sessao"));
    send(dialog);
    ASSERT_TRUE(composerGone());
    EXPECT_FALSE(creates().back().json().toObject().contains(u"open_as_staff"));
}

TEST_F(SupportTicketComposerTest, TheOldSystemBackupTicketComesFilledWithItsHelpLink)
{
    // The dialog's answer is not needed, so the callback does nothing. This entry point fills in
    // the start values itself but passes through the annotator like any other ticket.
    whileAlive(m_host, showOldSystemBackupTicketDialog(m_host), [](const std::optional<QString>&) {});
    leaveAnnotator();
    SupportTicketComposerDialog* dialog = composer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->subjectField()->text(), "Trazer os dados do sistema anterior");
    EXPECT_EQ(dialog->categoryField()->value().toString(), "question");
    // The last two lines are left for the user to complete. The space after "Sistema:" lies inside
    // the text, so trimmed() does not remove it.
    EXPECT_EQ(dialog->editor()->textEdit()->toPlainText().trimmed(),
        QStringLiteral("Quero trazer os pacientes do sistema que eu usava antes.\nSistema: \nLink do backup "
                       "(Google Drive, WeTransfer ou outro):"));
    ASSERT_NE(dialog->helpButton(), nullptr);
    EXPECT_EQ(dialog->helpButton()->text(), "Como tirar o backup no seu sistema (passo a passo)");
    QTest::mouseClick(dialog->helpButton(), Qt::LeftButton);
    // The link goes through the desktop service replaced in SetUp, so one click has to leave
    // exactly one recorded address.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().scheme(), "https");
    EXPECT_EQ(desktop.opened.front().host(), "ajuda.oravela.com.br");
}

TEST_F(SupportTicketComposerTest, AnOpenSupportChatClosesBeforeTheCapture)
{
    SupportChatController& chat = scope().read(supportChatProvider);
    chat.open();
    ASSERT_TRUE(chat.isOpen());
    startTicket();
    // The picture has already been taken once the annotator shows, so the chat must be closed by
    // this point to stay out of it.
    ASSERT_NE(annotator(), nullptr);
    EXPECT_FALSE(chat.isOpen());
    leaveAnnotator();
    ASSERT_NE(composer(), nullptr);
}

TEST_F(SupportTicketComposerTest, ReMarkingACaptureUploadsItAgainUnderItsPlace)
{
    SupportTicketComposerDialog* dialog = openComposer(true);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([this] { return uploads().size() == 1; }));
    // The key names one marked state of a capture. Finishing the marks again replaces the capture
    // under a new key and leaves the number of captures at 1.
    const quint64 first = draft().shots().front().key;
    QTest::mouseClick(dialog->shotsColumn()->markButton(), Qt::LeftButton);
    ScreenshotAnnotatorPage* page = annotator();
    ASSERT_NE(page, nullptr);
    // The earlier marks come back editable.
    EXPECT_TRUE(page->undoButton()->isEnabled());
    QTest::mouseClick(page->finishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return uploads().size() == 2; }));
    // The file is named by place, not by attempt: the capture is still first, so its second upload
    // is "chamado-1.png" again.
    EXPECT_EQ(uploads().back().json().toObject().value(u"original_name").toString(), "chamado-1.png");
    ASSERT_EQ(draft().shots().size(), 1);
    EXPECT_NE(draft().shots().front().key, first);
    // The upload of the old marks is forgotten with its key, so a ticket sent now can take only
    // the file with the new marks.
    EXPECT_EQ(draft().uploadFor(first), nullptr);
    EXPECT_NE(draft().uploadFor(draft().shots().front().key), nullptr);
}

TEST_F(SupportTicketComposerTest, TheComposerFitsSmallWindows)
{
    // The first size is the one SetUp uses; the second is both narrower and lower.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        SupportTicketComposerDialog* dialog = openComposer(true);
        ASSERT_NE(dialog, nullptr);
        settleLayouts();
        EXPECT_LE(dialog->width(), size.width());
        EXPECT_LE(dialog->height(), size.height());
        EXPECT_TRUE(dialog->submitButton()->isVisible());
        grabToPng(dialog, QStringLiteral("support_ticket_composer_%1").arg(size.width()));
        // Cancelling ends the draft before the next size. If it were kept, the next start would
        // reopen it without a capture, and openComposer() would wait for an annotator that never
        // comes.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(composerGone());
    }
}

TEST_F(SupportTicketComposerTest, WhereTheScreenCannotBePhotographedTheTicketGoesOnWithoutAPicture)
{
    // With no widget to photograph the annotator is skipped, so the test waits for the composer
    // directly.
    readProvider(screenCaptureProvider).setBoundary(nullptr);
    startTicket();
    SupportTicketComposerDialog* dialog = composer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(notices().contains(QStringLiteral(
        "Não foi possível fotografar a tela neste computador. Descreva o que aparece nos detalhes do chamado.")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhum print anexado.")));
    EXPECT_TRUE(draft().shots().isEmpty());
    EXPECT_TRUE(uploads().empty());
}

// With another dialog open, the ticket is offered by a chip inside that dialog. The chip has to
// vanish before the picture is taken, stay away during the ticket and return once the draft is
// gone.
TEST_F(SupportTicketComposerTest, AnOpenDialogOffersATicketThatPhotographsItWithoutTheChip)
{
    auto* other = new AppDialog(&window());
    other->setObjectName(QStringLiteral("otherDialog"));
    other->resize(420, 300);
    whileAlive(m_host, runAppDialog(other, QStringLiteral("other_dialog")), [](const std::optional<QVariant>&) {});
    QPushButton* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = m_overlay->overDialogChip()) && chip->isVisible(); }));
    EXPECT_EQ(chip->text(), "Abrir chamado");
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(chip->graphicsEffect()), nullptr) << "a raised chip";
    // The chip belongs to the dialog's own window and is placed in its coordinates, 12 from the
    // left and from the bottom. In a dialog 300 high its lower edge is at 288.
    EXPECT_EQ(chip->window(), other);
    EXPECT_EQ(chip->geometry().left(), 12);
    EXPECT_EQ(chip->geometry().bottom() + 1, other->height() - 12);
    grabToPng(other, "support_ticket_over_dialog");

    // Worked out before the click, because the chip is gone afterwards. Subtracting the global
    // origin of m_host gives the position inside the picture.
    const QPoint onChip = chip->mapToGlobal(chip->rect().center()) - m_host->mapToGlobal(QPoint(0, 0));
    const QColor chipColour = currentAccent().secondaryContainer;
    QTest::mouseClick(chip, Qt::LeftButton);
    ScreenshotAnnotatorPage* page = annotator();
    ASSERT_NE(page, nullptr);
    // Gone before the capture: no chip over the dialog any more, and none over the annotator.
    EXPECT_EQ(m_overlay->overDialogChip(), nullptr);
    markAndFinish();
    SupportTicketComposerDialog* dialog = composer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(m_overlay->overDialogChip(), nullptr);
    // The capture holds the dialog, not the chip.
    const QImage& shot = draft().shots().front().result.image;
    EXPECT_NE(shot.pixelColor(onChip * shot.devicePixelRatio()), chipColour);
    const QPoint onDialog = other->mapToGlobal(QPoint(200, 150)) - m_host->mapToGlobal(QPoint(0, 0));
    // Compared with a fresh grab of the same dialog instead of a fixed colour, so the check holds
    // whatever the theme.
    EXPECT_EQ(shot.pixelColor(onDialog * shot.devicePixelRatio()), other->grab().toImage().pixelColor(200, 150));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(composerGone());
    // Back over the dialog still open once the draft is gone; a compact window offers nothing.
    ASSERT_TRUE(waitUntil([&] { return m_overlay->overDialogChip() != nullptr; }));
    // The dialog stays open through both resizes, so the chip has to follow the window's width by
    // itself.
    resizeWindow(560, 700);
    ASSERT_TRUE(waitUntil([&] { return m_overlay->overDialogChip() == nullptr; }));
    resizeWindow(1366, 768);
    ASSERT_TRUE(waitUntil([&] { return m_overlay->overDialogChip() != nullptr; }));
    other->reject();
    ASSERT_TRUE(waitUntil([&] { return m_overlay->overDialogChip() == nullptr; }));
}

TEST_F(SupportTicketComposerTest, WithADialogOpenTheDraftBarIsInTheDialogAndAttachesTheScreenWithIt)
{
    SupportTicketComposerDialog* dialog = openComposer(false);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->shotsColumn()->photographButton(), Qt::LeftButton);
    ASSERT_TRUE(composerGone());
    ASSERT_TRUE(barShown());

    auto* other = new AppDialog(&window());
    other->resize(560, 320);
    whileAlive(m_host, runAppDialog(other, QStringLiteral("other_dialog")), [](const std::optional<QVariant>&) {});
    TicketDraftBar* bar = nullptr;
    // This bar is a second one, made inside the dialog, and is reached through overDialogBar(),
    // not bar().
    ASSERT_TRUE(waitUntil([&] { return (bar = m_overlay->overDialogBar()) && bar->isVisible(); }));
    EXPECT_EQ(bar->window(), other) << "the window under the dialog takes no clicks";
    EXPECT_EQ(m_overlay->overDialogChip(), nullptr);
    EXPECT_EQ(bar->geometry().left(), 12);
    grabToPng(other, "support_ticket_bar_over_dialog");

    QTest::mouseClick(bar->attachButton(), Qt::LeftButton);
    ScreenshotAnnotatorPage* page = annotator();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_overlay->overDialogBar(), nullptr) << "nothing to attach from over the annotator";
    markAndFinish();
    ASSERT_TRUE(waitUntil([this] { return draft().shots().size() == 1; }));
    // The capture holds the dialog as it stood, without the bar over it.
    const QImage& shot = draft().shots().front().result.image;
    const QPoint onDialog = other->mapToGlobal(QPoint(280, 100)) - m_host->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(onDialog * shot.devicePixelRatio()), other->grab().toImage().pixelColor(280, 100));
    const QPoint onBarPlace = other->mapToGlobal(bar->geometry().center()) - m_host->mapToGlobal(QPoint(0, 0));
    EXPECT_NE(shot.pixelColor(onBarPlace * shot.devicePixelRatio()), appColors().ink);
    // Fetched again because the accessor gave null while the annotator was up. The bar returns
    // once the capture is in the draft and now counts it.
    ASSERT_TRUE(waitUntil([&] { return (bar = m_overlay->overDialogBar()) && bar->isVisible(); }));
    EXPECT_EQ(bar->text()->text(), QString::fromUtf8("Chamado em rascunho · 1 print"));

    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    dialog = composer();
    ASSERT_NE(dialog, nullptr);
    // Nothing was typed before minimising, so the summary comes back empty.
    EXPECT_EQ(dialog->subjectField()->text(), QString());
    EXPECT_TRUE(shows(dialog, QStringLiteral("Tela do problema")));
    EXPECT_EQ(m_overlay->overDialogBar(), nullptr) << "over the composer nothing shows";
}

TEST_F(SupportTicketComposerTest, ADialogWithAControlInTheChipsCornerKeepsAStripForIt)
{
    auto* other = new AppDialog(&window());
    auto* column = new QVBoxLayout(other);
    column->addWidget(new QLabel(QStringLiteral("Escolha a clínica")));
    auto* row = new QHBoxLayout;
    // First in the bottom row, this button lies in the lower left corner, where the chip is
    // placed.
    auto* back = new QPushButton(QStringLiteral("Voltar"));
    row->addWidget(back);
    row->addStretch();
    row->addWidget(new QPushButton(QStringLiteral("Continuar")));
    column->addLayout(row);
    column->setContentsMargins(8, 8, 8, 8);
    other->resize(480, 200);
    whileAlive(m_host, runAppDialog(other, QStringLiteral("other_dialog")), [](const std::optional<QVariant>&) {});
    QPushButton* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = m_overlay->overDialogChip()) && chip->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return m_overlay->overDialog()->reservesRoom(); }));
    ASSERT_TRUE(waitUntil([&] {
        // The button's geometry is relative to its parent and the chip's to the dialog, so the
        // button is moved into the dialog's coordinates first. This holds even if the button's
        // parent is not the dialog itself.
        return !back->geometry().translated(back->parentWidget()->mapTo(other, QPoint())).intersects(chip->geometry());
    }));
    // The contents give way and the chip does not: it keeps its distance of 12 from the bottom
    // edge.
    EXPECT_EQ(chip->geometry().bottom() + 1, other->height() - 12);
    grabToPng(other, "support_ticket_chip_strip");
    other->reject();
    ASSERT_TRUE(waitUntil([&] { return m_overlay->overDialogChip() == nullptr; }));
}

// The composer is destroyed in the middle of sending, while a capture is still uploading. The
// ticket must neither be lost nor opened: it goes back to the bar with its text.
TEST_F(SupportTicketComposerTest, AComposerGoneWhileItsCapturesUploadLeavesTheTicketInTheDraftBar)
{
    // The background upload is slow and fails; the second try fails at once.
    auto calls = std::make_shared<int>(0);
    service().replace("POST", "/v1/files/upload-url", [calls](const RecordedRequest&) {
        const bool first = (*calls)++ == 0;
        FakeAnswer refused = FakeAnswer::json(QJsonObject { { "message", "Armazenamento fora do ar." } }, 500);
        // The delay of 600 ms keeps the first upload pending while the test fills in the summary,
        // sends and destroys the dialog.
        return first ? refused.after(std::chrono::milliseconds(600)) : refused;
    });
    SupportTicketComposerDialog* dialog = openComposer(true);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->subjectField(), QStringLiteral("A agenda trava"));
    send(dialog);
    // The case depends on this: if sending had already ended, deleting the dialog would no longer
    // interrupt anything.
    ASSERT_TRUE(dialog->isSubmitting());
    // Deleted outright, so no Escape, cancel or close handling gets the chance to put the draft
    // away.
    delete dialog;
    ASSERT_TRUE(waitUntil([this] { return draft().isMinimized(); }));
    // The background upload and the second try both reached the service, so the retry goes on
    // without the dialog. No create request may follow them.
    EXPECT_GE(*calls, 2);
    EXPECT_TRUE(creates().empty());
    EXPECT_EQ(draft().fields().subject, "A agenda trava");
    EXPECT_TRUE(waitUntil([this] { return barShown(); }));
}

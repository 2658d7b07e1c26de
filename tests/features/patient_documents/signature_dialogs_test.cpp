/*
 * Drives the question of how a patient will sign and the in-person signing dialog through their
 * visible buttons, then checks the texts, the clipboard, the notices and what the desktop service
 * was asked to open. Both dialogs run as coroutines, so a test starts the task, polls until the
 * dialog is visible, acts on it and then waits for the task to end. The in-person tests open and
 * close through the fixture's pair of helpers, which share the running task. A recording desktop
 * stands in for the real one, so no browser starts.
 */
#include "core/desktop/desktop_service.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/signature_delivery.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Answers true to whatever it gets, so it refuses nothing itself: an empty list after a click
// means the address was stopped before it reached the service.
class RecordingDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class SignatureDialogsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
    }

    // The task is kept in the fixture because it has to outlive this call while the dialog is
    // open. ASSERT_* needs a function returning void, so a time-out is recorded with EXPECT_TRUE
    // and comes back as null, which callers must check.
    InPersonSignDialog* openInPerson(const QString& url, std::optional<QDateTime> expiresAt)
    {
        pending = std::make_unique<QCoro::Task<>>(
            showInPersonSignDialog(&window(), QStringLiteral("Contrato de serviços"), url, expiresAt));
        InPersonSignDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<InPersonSignDialog>()) != nullptr; }));
        return dialog;
    }

    // Waits for the dialog to vanish before finishing the task. The moved-from task stays in
    // `pending` until the next openInPerson replaces it, so a test may open and close several
    // times, but must not close twice in a row.
    void closeInPerson(InPersonSignDialog* dialog)
    {
        ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<InPersonSignDialog>() == nullptr; }));
        waitForTask(std::move(*pending));
    }

    RecordingDesktop desktop;
    std::unique_ptr<QCoro::Task<>> pending;
};

TEST_F(SignatureDialogsTest, TheDeliveryQuestionNamesTheCountAndAnswersTheChosenWay)
{
    // An empty option stands for dismissing the dialog, which must give no answer rather than a
    // default one.
    struct Case
    {
        int count;
        QString option;
        QString title;
        std::optional<SignatureDelivery> answer;
    };
    // One document gets the title without a number, while 2 and 3 put the count into it. Each way
    // of signing is chosen once and the third case dismisses.
    const QList<Case> cases {
        { 1, QStringLiteral("Enviar para o paciente"), QStringLiteral("Como o paciente vai assinar?"),
            SignatureDelivery::send },
        { 3, QStringLiteral("Assinar agora"), QStringLiteral("Como o paciente vai assinar os 3 documentos?"),
            SignatureDelivery::signNow },
        { 2, QString(), QStringLiteral("Como o paciente vai assinar os 2 documentos?"), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto task = askSignatureDelivery(&window(), c.count);
        AppChoiceDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppChoiceDialog>()) != nullptr; }));
        EXPECT_TRUE(shows(dialog, c.title));
        // Fatal, because the two lines below index cards 0 and 1.
        ASSERT_EQ(dialog->cards().size(), 2);
        EXPECT_EQ(dialog->cards().at(0)->text(), QStringLiteral("Enviar para o paciente"));
        EXPECT_EQ(dialog->cards().at(1)->text(), QStringLiteral("Assinar agora"));
        if (c.option.isEmpty())
            dialog->reject();
        else
            ASSERT_TRUE(click(dialog, c.option));
        EXPECT_EQ(waitForTask(std::move(task)), c.answer);
    }
}

TEST_F(SignatureDialogsTest, SigningHereShowsTheQrAndTheExpiryOnTheClinicClock)
{
    // 14:30 UTC is 11:30 at the clinic (UTC−3): the line reads the clinic's hour, whatever the machine's zone.
    const QDateTime expires(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);
    InPersonSignDialog* dialog = openInPerson(QStringLiteral("https://assinar.exemplo/s/abc"), expires);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Assinar aqui, na clínica")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Contrato de serviços")));
    const auto* titleLine = dialog->findChild<QLabel*>(QStringLiteral("inPersonTitle"));
    ASSERT_TRUE(titleLine);
    EXPECT_EQ(titleLine->property("textRole").toString(), QStringLiteral("titleSmall")) << "the small title style";
    ASSERT_TRUE(dialog->expiryLine());
    EXPECT_EQ(dialog->expiryLine()->text().toStdString(), "O código vale até 11:30. Depois disso é só abrir de novo.");
    const QPixmap qr = dialog->qrCode()->pixmap();
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.width(), 180);
    grabToPng(dialog, "in_person_sign_1366");

    ASSERT_TRUE(click(dialog, QStringLiteral("Abrir a assinatura")));
    // Comparing the whole list also proves that one click opened the address exactly once.
    EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl(QStringLiteral("https://assinar.exemplo/s/abc")) });
    ASSERT_TRUE(click(dialog, QStringLiteral("Copiar link")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://assinar.exemplo/s/abc"));
    EXPECT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Link copiado.")); }));
    EXPECT_TRUE(dialog->isVisible()) << "opening and copying keep the dialog open";
    closeInPerson(dialog);
}

TEST_F(SignatureDialogsTest, OnALowWindowTheSigningContentScrollsUnderTheTitleAndTheButtonsStay)
{
    resizeWindow(1024, 420);
    const QDateTime expires(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);
    InPersonSignDialog* dialog = openInPerson(QStringLiteral("https://assinar.exemplo/s/abc"), expires);
    ASSERT_TRUE(dialog);
    // The checks below read real geometry, so the dialog must have its size first.
    waitUntilSized(dialog, std::chrono::seconds(2));
    EXPECT_LE(dialog->frameGeometry().height(), 420);
    QScrollBar* bar = dialog->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "the QR and the expiry are below the fold";
    const QAbstractButton* close = button(dialog, QStringLiteral("Fechar"));
    ASSERT_TRUE(close);
    // Maps the button's bottom edge into the dialog: a value above the dialog's height would mean
    // the button is cut off.
    EXPECT_LE(close->mapTo(dialog, QPoint(0, close->height())).y(), dialog->height());
    grabToPng(dialog, "in_person_sign_low_window");
    bar->setValue(bar->maximum());
    const QWidget* viewport = dialog->scrollArea()->viewport();
    // The label's rectangle in viewport coordinates changes with scrolling, so it has to be taken
    // after the bar is moved to its end.
    const QRect expiry(dialog->expiryLine()->mapTo(viewport, QPoint(0, 0)), dialog->expiryLine()->size());
    EXPECT_TRUE(viewport->rect().contains(expiry)) << "scrolled to its end, the content shows its last line";
    closeInPerson(dialog);
}

TEST_F(SignatureDialogsTest, AnAddressUnfitForTheBrowserIsRefusedWithItsNotice)
{
    resizeWindow(1024, 700);
    // A script address and an empty one must both be refused, each in a fresh dialog.
    for (const QString& url : { QStringLiteral("javascript:alert(1)"), QString() }) {
        SCOPED_TRACE(url.toStdString());
        InPersonSignDialog* dialog = openInPerson(url, std::nullopt);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->expiryLine()) << "no expiry, no line";
        EXPECT_LE(dialog->frameGeometry().height(), 700);
        ASSERT_TRUE(click(dialog, QStringLiteral("Abrir a assinatura")));
        EXPECT_TRUE(waitUntil([&] {
            return notices().contains(
                QStringLiteral("Não foi possível abrir a assinatura. Copie o link e abra na mão."));
        }));
        // The list is not emptied between rounds, so this covers the earlier address too.
        EXPECT_TRUE(desktop.opened.isEmpty());
        if (url.isEmpty())
            grabToPng(dialog, "in_person_sign_1024");
        closeInPerson(dialog);
    }
}

} // namespace

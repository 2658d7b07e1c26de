// The record's invoices tab: the rows and their badges, the resend of the issued invoices chosen, the
// selection after a reload, the fiscal setup that is not ready, and which addresses are opened.

#include "core/api/error_texts.h"
#include "core/desktop/desktop_service.h"
#include "core/utils/openable_link.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/select/app_select_field.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/patient_record/models/patient_invoice_rows.h"
#include "features/patient_record/widgets/patient_fiscal_invoices_panel.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Keeps the addresses in the order they came and reports each as opened, so a test can tell what
// got through from what the panel held back.
class InvoicesLinkDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// The number shown comes from the id, so "a" is listed as "NFS-e A"; 12345 cents stand for R$
// 123,45. Without a third argument the PDF address is present but empty.
QJsonObject invoicesPanelInvoice(const char* id, const char* status, const char* pdf = "")
{
    return QJsonObject { { "id", id }, { "status", status }, { "nfse_number", QString::fromUtf8(id).toUpper() },
        { "amount_cents", 12345 }, { "issued_at", "2026-03-05T12:00:00Z" }, { "pdf_url", pdf } };
}

class PatientFiscalInvoicesPanelTest : public ScreenTest
{
protected:
    // The base sets up first, since the scope used next belongs to it; the override is then in
    // place before any test starts a session in open().
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1100, 700);
    }

    // Tests serve their invoices before calling this, because it returns only once the first load
    // has ended. A failed wait is an EXPECT here: ASSERT needs a function that returns void.
    PatientFiscalInvoicesPanel* open(const QString& id = QStringLiteral("1"))
    {
        session();
        auto* panel = show(new PatientFiscalInvoicesPanel(id, [this](const QString& to) { went.append(to); }));
        EXPECT_TRUE(settled(panel));
        return panel;
    }

    // Idle is excluded too: before the first load starts the panel isn't loading either, and the
    // wait would end at once with nothing fetched. A failed load counts as settled, so tests of
    // errors can use it as well.
    bool settled(PatientFiscalInvoicesPanel* panel)
    {
        return waitUntil(
            [panel] { return !panel->state().isLoading() && panel->state().status() != LoadStatus::idle; });
    }

    // The handler reads the array when a request arrives and holds its own share of it. Calling
    // this again changes what the next load gets without touching the rows already on screen.
    void serveInvoices(QJsonArray invoices)
    {
        *served = std::move(invoices);
        service().replace("GET", "/v1/fiscal/invoices", [served = served](const RecordedRequest&) {
            return FakeAnswer::json(QJsonObject { { "invoices", *served } });
        });
    }

    std::shared_ptr<QJsonArray> served = std::make_shared<QJsonArray>();
    InvoicesLinkDesktop desktop;
    // Collects the routes the panel asks to go to instead of following them.
    QStringList went;
};

} // namespace

TEST(PatientInvoiceRows, BadgesTitlesAndAmounts)
{
    // The last row is a status outside the known ones: its raw text becomes the badge, in the
    // neutral tone, so a new status of the service still shows something.
    const struct
    {
        const char* status;
        const char* text;
        BadgeTone tone;
    } badges[] = { { "issued", "Emitida", BadgeTone::success }, { "pending", "Pendente", BadgeTone::gold },
        { "pending_cancel", "Cancelando", BadgeTone::gold }, { "cancelled", "Cancelada", BadgeTone::neutral },
        { "error", "Erro", BadgeTone::danger }, { "draft", "draft", BadgeTone::neutral } };
    for (const auto& b : badges) {
        EXPECT_EQ(patientInvoiceBadge(b.status).text, QString::fromUtf8(b.text));
        EXPECT_EQ(patientInvoiceBadge(b.status).tone, b.tone) << b.status;
    }
    // The title falls back in steps; with neither a number nor a description there is still a
    // general name.
    EXPECT_EQ(patientInvoiceTitle(QJsonObject {}), u"Nota fiscal");
    EXPECT_EQ(patientInvoiceTitle(QJsonObject { { "service_description", "Consulta" } }), u"Consulta");
    // A missing amount reads as zero. The character after "R$" is a no-break space, so an ordinary
    // space in the expected text would not match.
    EXPECT_EQ(patientInvoiceSubtitle(QJsonObject {}), u"R$\u00a00,00");
    // 123456 cents become 1.234,56, with a dot for thousands and a comma for cents. Only the start
    // is compared, which leaves the form of the date open.
    EXPECT_TRUE(patientInvoiceSubtitle(QJsonObject { { "amount_cents", 123456 }, { "created_at", "2026-03-05" } })
                    .startsWith(u"R$\u00a01.234,56 · "));
}

TEST(PatientInvoiceRows, OnlyHttpsOrTheServiceOriginIsOpened)
{
    // Plain http passes only for this very origin: the same host on port 9999 is refused, as are
    // other schemes, an empty text and an address with no scheme at all.
    const QUrl origin("http://127.0.0.1:8787");
    EXPECT_TRUE(openableLink("https://nfse.exemplo/a.pdf", origin));
    EXPECT_TRUE(openableLink("http://127.0.0.1:8787/v1/files/1", origin));
    for (const char* refused : { "http://nfse.exemplo/a.pdf", "file:///etc/passwd", "javascript:alert(1)", "",
             "http://127.0.0.1:9999/x", "nfse.exemplo/a.pdf" })
        EXPECT_FALSE(openableLink(QString::fromUtf8(refused), origin)) << refused;
}

// A number or a description with markup in it is the service's text: shown as it came, never drawn as markup.
TEST_F(PatientFiscalInvoicesPanelTest, TitlesAreShownAsTheServiceWroteThem)
{
    QJsonObject described = invoicesPanelInvoice("a", "pending");
    // Without its number the invoice takes its description as title, so the two rows put markup
    // through both ways a title is made.
    described.remove(QStringLiteral("nfse_number"));
    described.insert(QStringLiteral("service_description"), QStringLiteral("<b>Consulta</b> <img src=x>"));
    QJsonObject numbered = invoicesPanelInvoice("b", "issued");
    numbered.insert(QStringLiteral("nfse_number"), QStringLiteral("<i>77</i>"));
    serveInvoices({ described, numbered });
    PatientFiscalInvoicesPanel* panel = open();
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("<b>Consulta</b> <img src=x>")); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("NFS-e <i>77</i>")));
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
}

TEST_F(PatientFiscalInvoicesPanelTest, ResendsTheChosenIssuedInvoicesAndDropsWhatIsNoLongerIssued)
{
    // Two issued invoices around a cancelled one: the check boxes and "Selecionar emitidas" must
    // both pass over "b".
    serveInvoices({ invoicesPanelInvoice("a", "issued"), invoicesPanelInvoice("b", "cancelled"),
        invoicesPanelInvoice("c", "issued", "https://nfse.exemplo/c.pdf") });
    PatientFiscalInvoicesPanel* panel = open();
    // The id given to the panel goes out as the filter of the list, so only this patient's
    // invoices are asked for.
    EXPECT_EQ(service().requestsTo("GET", "/v1/fiscal/invoices").back().queryValue("patient_id"), u"1");
    EXPECT_TRUE(shows(panel, QStringLiteral("NFS-e A")));
    EXPECT_EQ(panel->findChildren<QCheckBox*>().size(), 2) << "only issued invoices can be chosen";
    grabToPng(&window(), "patient_record_invoices_light");

    // Both are looked up at each use, because a change of selection draws the list anew and a
    // pointer kept from before may be gone.
    const auto chip = [panel] { return panel->findChild<AppActionChip*>(QStringLiteral("patientInvoicesSelection")); };
    const auto resend = [panel] { return panel->findChild<AppChipShell*>(QStringLiteral("patientInvoicesResend")); };
    ASSERT_TRUE(chip() && resend());
    EXPECT_EQ(chip()->icon(), AppIconKind::selectAll);
    EXPECT_EQ(resend()->leadingIcon(), AppIconKind::forwardToInbox);
    EXPECT_FALSE(resend()->isEnabled()) << "nothing chosen yet";
    ASSERT_TRUE(click(panel, QStringLiteral("Selecionar emitidas")));
    EXPECT_EQ(panel->selection().ids(), (QStringList { "a", "c" }));
    EXPECT_EQ(chip()->icon(), AppIconKind::deselect);
    grabToPng(&window(), "patient_record_invoices_selected");
    ASSERT_TRUE(click(panel, QStringLiteral("Limpar seleção")));
    EXPECT_TRUE(panel->selection().isEmpty());
    // Chosen once more so that the reload below has a selection to trim.
    ASSERT_TRUE(click(panel, QStringLiteral("Selecionar emitidas")));

    // Meanwhile "a" was cancelled elsewhere: a reload must not leave it chosen.
    serveInvoices({ invoicesPanelInvoice("a", "cancelled"), invoicesPanelInvoice("b", "cancelled"),
        invoicesPanelInvoice("c", "issued", "https://nfse.exemplo/c.pdf") });
    panel->load();
    ASSERT_TRUE(settled(panel));
    // The selection is matched against the new rows: "a" is dropped as cancelled, while "c", still
    // issued, stays chosen.
    EXPECT_EQ(panel->selection().ids(), QStringList { "c" });

    // The answer is queued before the press, since the confirmation is asked as part of handling
    // it.
    answers().answerNext(confirmDialogKey, true);
    // The caption counts what is left after the trim; with "a" still chosen it would read 2 and
    // this click would find no button.
    ASSERT_TRUE(click(panel, QStringLiteral("Reenviar (1)")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/fiscal/invoices/resend-email").empty(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/invoices/resend-email").back().json().toObject(),
        (QJsonObject { { "invoice_ids", QJsonArray { "c" } } }));
    // The service notes the request before the panel has handled its answer, so the emptied
    // selection has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return panel->selection().isEmpty(); }));
}

// Ticking an invoice or pressing the selection chip draws the list anew: from the keyboard, the keyboard stays on
// that box or chip, so the next invoice is one Tab away instead of a walk from the window's top.
TEST_F(PatientFiscalInvoicesPanelTest, ChoosingFromTheKeyboardKeepsTheKeyboardInPlace)
{
    serveInvoices({ invoicesPanelInvoice("a", "issued"), invoicesPanelInvoice("b", "issued"),
        invoicesPanelInvoice("c", "issued") });
    PatientFiscalInvoicesPanel* panel = open();
    const auto checks = [panel] { return panel->findChildren<QCheckBox*>(QStringLiteral("patientInvoiceCheck")); };
    ASSERT_EQ(checks().size(), 3);
    // This pointer is good only up to the key press; from then on the boxes are fetched again
    // through checks().
    QCheckBox* second = checks().at(1);
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return panel->selection().ids() == QStringList { "b" }; }));
    ASSERT_EQ(checks().size(), 3);
    // The focus is compared with the box now at the same place in the list, which may be a new
    // widget.
    EXPECT_EQ(window().focusWidget(), checks().at(1)) << "the keyboard stays on the box just ticked";
    EXPECT_TRUE(checks().at(1)->isChecked());
    // These rows have no PDF or XML address, and one Tab from the box of "b" must land on the box
    // of "c".
    QTest::keyClick(window().focusWidget(), Qt::Key_Tab);
    QTest::keyClick(window().focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] {
        return panel->selection().ids() == (QStringList { "b", "c" });
    })) << "one Tab on, the next invoice";

    auto* chip = panel->findChild<QWidget*>(QStringLiteral("patientInvoicesSelection"));
    ASSERT_NE(chip, nullptr);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    // Two invoices were chosen, so the chip still selects the rest rather than clearing: the count
    // goes from 2 to 3.
    ASSERT_TRUE(waitUntil([&] { return panel->selection().ids().size() == 3; }));
    EXPECT_EQ(window().focusWidget(), panel->findChild<QWidget*>(QStringLiteral("patientInvoicesSelection")));
}

// A resend whose answer was lost may have mailed the patient: said as unknown with the choice kept, and sent
// again it goes under its first key; the next resend after a definite answer is a new one.
TEST_F(PatientFiscalInvoicesPanelTest, AResendWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    serveInvoices({ invoicesPanelInvoice("a", "issued") });
    PatientFiscalInvoicesPanel* panel = open();
    const QString resends = QStringLiteral("/v1/fiscal/invoices/resend-email");
    // The fault lets the service do the work and then loses the answer, so the panel can't know
    // whether the e-mail went out.
    service().injectFault("POST", resends, { FakeFault::Kind::dropAfterWork });
    // Sends the selection once and returns when the request has reached the service, not when its
    // answer is handled; each caller waits for the outcome it expects. It chooses invoices only if
    // none are chosen, so a selection kept after a lost answer is sent again as it stands.
    const auto resend = [&] {
        if (panel->selection().isEmpty() && !click(panel, QStringLiteral("Selecionar emitidas")))
            return false;
        const auto* button = panel->findChild<AppCreateButton*>(QStringLiteral("patientInvoicesResend"));
        // The button is looked up inside the wait, since choosing redraws the list and a pointer
        // taken earlier could be stale.
        if (!waitUntil([&] {
                return (button = panel->findChild<AppCreateButton*>(QStringLiteral("patientInvoicesResend")))
                    && button->isEnabled();
            }))
            return false;
        answers().answerNext(confirmDialogKey, true);
        const size_t sent = service().requestsTo("POST", resends).size();
        return click(panel, QStringLiteral("Reenviar (1)"))
            && waitUntil([&] { return service().requestsTo("POST", resends).size() > sent; });
    };
    ASSERT_TRUE(resend());
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // A plain failure notice would be wrong here, as the patient may already have the e-mail.
    EXPECT_TRUE(notices().filter(u"Não foi possível reenviar").isEmpty());
    EXPECT_EQ(panel->selection().ids(), QStringList { "a" }) << "the choice stays for the retry";
    // The first round repeats the lost resend and the second is a fresh one, so three requests go
    // out in all, with keys in the pattern K1, K1, K2.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = newestNotice();
        ASSERT_TRUE(resend());
        // Both signs of a definite answer are awaited, the new notice and the emptied selection;
        // going on earlier could start the next round while this one is still open.
        ASSERT_TRUE(waitUntil([&] { return newestNotice() > before && panel->selection().isEmpty(); }));
    }
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", resends))));
}

TEST_F(PatientFiscalInvoicesPanelTest, OpensOnlySafeAddressesOfTheService)
{
    serveInvoices({ invoicesPanelInvoice("a", "issued", "https://nfse.exemplo/a.pdf"),
        invoicesPanelInvoice("b", "issued", "file:///etc/passwd") });
    PatientFiscalInvoicesPanel* panel = open();
    // Found by tooltip and gathered before any press, so the list stays the same while the buttons
    // are clicked.
    const QList<QAbstractButton*> pdfButtons = [&] {
        QList<QAbstractButton*> found;
        for (auto* b : panel->findChildren<QAbstractButton*>())
            if (b->toolTip() == u"Abrir PDF")
                found.append(b);
        return found;
    }();
    // The refused address has a button too: the check is made when it is pressed, not when the row
    // is drawn.
    ASSERT_EQ(pdfButtons.size(), 2);
    for (auto* b : pdfButtons)
        b->click();
    // Comparing the whole list shows both that the https address was opened once and that the file
    // address wasn't passed on.
    EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl("https://nfse.exemplo/a.pdf") });
}

// The PDF and the XML are told apart at a glance: a document and a code icon, not two like arrows.
TEST_F(PatientFiscalInvoicesPanelTest, ThePdfAndXmlButtonsShowDifferentIcons)
{
    QJsonObject invoice = invoicesPanelInvoice("a", "issued", "https://nfse.exemplo/a.pdf");
    invoice.insert("xml_url", "https://nfse.exemplo/a.xml");
    serveInvoices({ invoice });
    PatientFiscalInvoicesPanel* panel = open();
    // The buttons carry the name of the invoice field they open, which tells them apart within the
    // row.
    auto* pdf = panel->findChild<AppIconButton*>(QStringLiteral("pdf_url"));
    auto* xml = panel->findChild<AppIconButton*>(QStringLiteral("xml_url"));
    ASSERT_TRUE(pdf && xml);
    EXPECT_EQ(pdf->toolTip(), QStringLiteral("Abrir PDF"));
    EXPECT_EQ(xml->toolTip(), QStringLiteral("Abrir XML"));
    EXPECT_NE(pdf->iconKind(), AppIconKind::arrowForward);
    EXPECT_EQ(xml->iconName(), QStringLiteral("code"));
    // The drawn pixels are compared as well, because two different icon names could still end in
    // the same picture.
    EXPECT_NE(pdf->grab().toImage(), xml->grab().toImage()) << "two buttons that look alike";
}

TEST_F(PatientFiscalInvoicesPanelTest, WithoutInvoicesOffersTheFiscalSetupWhenNotReady)
{
    serveInvoices({});
    // Configured, but without the national issuer's adhesion nor a certificate: not ready.
    service().replace("GET", "/v1/fiscal/status", FakeAnswer::json(QJsonObject { { "configured", true } }));
    // Only this answer and the status decide between the two empty states; the list itself is
    // empty in both.
    service().replace("GET", "/v1/fiscal/integration",
        FakeAnswer::json(QJsonObject { { "provider", "nacional" }, { "profile_configured", true } }));
    PatientFiscalInvoicesPanel* panel = open();
    EXPECT_TRUE(shows(panel, QStringLiteral("Emissão fiscal não configurada")));
    ASSERT_TRUE(click(panel, QStringLiteral("Configurar Fiscal")));
    // The press hands the route to the callback given in open(), so the panel doesn't navigate by
    // itself.
    EXPECT_EQ(went, QStringList { "/fiscal" });
}

TEST_F(PatientFiscalInvoicesPanelTest, IssuesAFreeInvoiceOfThePatientAndReloads)
{
    serveInvoices({});
    PatientFiscalInvoicesPanel* panel = open(QStringLiteral("3"));
    ASSERT_TRUE(shows(panel, QStringLiteral("Nenhuma nota fiscal"))) << "the demo clinic's issuer is ready";
    ASSERT_TRUE(click(panel, QStringLiteral("Emitir NFS-e")));
    EmitNfseDialog* dialog = nullptr;
    // The dialog loads its own data first, so typing waits until that has ended; the pointer is
    // set inside the wait.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmitNfseDialog>()) && !dialog->isLoading(); }));
    EXPECT_FALSE(findNamed<AppSelectField>(dialog, "emitNfseSource")) << "a free invoice: no origin to choose";
    type(findNamed<QLineEdit>(dialog, "emitNfseDescription"), QStringLiteral("Consulta"));
    type(findNamed<QLineEdit>(dialog, "emitNfseValue"), QStringLiteral("150,00"));
    // Counted before issuing, so that the load made on opening isn't taken for the reload expected
    // at the end.
    const std::size_t loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Emitir")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/fiscal/nfse").empty(); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/fiscal/nfse").back().json().toObject();
    EXPECT_EQ(sent.value(u"source_type").toString(), u"manual");
    // The panel holds the id as the text "3", but the body must carry the number 3: QJsonValue
    // compares types, so a string would fail.
    EXPECT_EQ(sent.value(u"patient_id"), QJsonValue(3)) << "as the service keys its patients";
    // The typed "150,00" is read with a decimal comma and sent in cents, 150 * 100 = 15000.
    EXPECT_EQ(sent.value(u"amount_cents").toInteger(), 15000);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/fiscal/invoices").size() > loads; }));
}

TEST_F(PatientFiscalInvoicesPanelTest, AFailedStatusCountsAsReadyButFailedInvoicesShowTheError)
{
    serveInvoices({});
    // A status that couldn't be read says nothing against the setup, so the ordinary empty state
    // is shown and the user isn't sent to configure it.
    service().replace("GET", "/v1/fiscal/status", FakeAnswer::json(QJsonObject {}, 500));
    PatientFiscalInvoicesPanel* panel = open();
    EXPECT_TRUE(shows(panel, QStringLiteral("Nenhuma nota fiscal")));
    // The same panel now loads again with the list itself failing, and the error must replace the
    // empty state: no invoices and unknown invoices are different things to the user.
    service().replace("GET", "/v1/fiscal/invoices", FakeAnswer::json(QJsonObject {}, 500));
    panel->load();
    ASSERT_TRUE(settled(panel));
    EXPECT_TRUE(shows(panel, QStringLiteral("Erro ao carregar notas fiscais.")));
}

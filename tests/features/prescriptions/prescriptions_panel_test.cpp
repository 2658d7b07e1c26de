// The prescriptions panel of the first demo patient (Maria, allergic to dipirona): eight prescriptions
// signed, unsigned, pending, refused, controlled, in Memed, authenticated there and awaiting a deletion.

#include "core/api/error_texts.h"
#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/channel_send_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"
#include "features/patient_documents/widgets/deletion_reason_dialog.h"
#include "features/prescriptions/prescriptions_panel.h"
#include "features/prescriptions/widgets/memed_links_dialog.h"
#include "features/prescriptions/widgets/prescription_dispensations_dialog.h"
#include "features/prescriptions/widgets/prescription_row.h"
#include "features/prescriptions/widgets/prescription_signature_request_dialog.h"

#include "answered.h"
#include "cut_texts.h"
#include "hurried_deletion.h"
#include "lost_answers.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the whole prescriptions panel in a window, from the list and its filters to signing,
// sending, deleting and the dialogs these open. `open()` shows the panel and waits for its eight
// rows; an action then starts from a row's menu or directly through `runAction()`. Dialogs are
// either worked by hand or given an answer that must be queued before the action. Results are read
// from the notices, the recorded requests, the clipboard, the opened addresses and a temporary
// downloads folder. A reload can replace the rows, so helpers look them up by prescription id each
// time.
class PrescriptionsPanelTest : public ScreenTest
{
protected:
    // The replacements go in before a panel exists, so addresses are recorded instead of opened
    // and PDFs land in a folder that goes away with the test.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        // The cast gives the template the base type that the provider deals in; left alone it
        // would deduce the recording class.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        resizeWindow(1366, 768);
        session();
    }

    // Sets `panel`, which the lookups below read, so it has to come first. It returns only when
    // all eight rows are visible; a test that wants a failed or an empty list must build the panel
    // itself.
    PatientPrescriptionsPanel* open(bool canManage = true)
    {
        PrescriptionsPanelInputs inputs;
        inputs.patientId = QStringLiteral("1");
        inputs.canManage = canManage;
        inputs.canDelete = true;
        inputs.patientName = QStringLiteral("Maria Aparecida da Silva");
        // Stands in for the editor, which would take the prescription to be repeated.
        inputs.onRepeat = [this](const RepeatPrescriptionNotification& n) { repeated.append(n.prescription); };
        // Stored before the wait, because the condition reads the rows through the member.
        panel = show(new PatientPrescriptionsPanel(std::move(inputs)));
        // Rows added to a shown list become visible on the next turn of the event loop.
        EXPECT_TRUE(waitUntil([this] {
            const QList<PrescriptionRow*> rows = panel->rows();
            return !panel->isLoading() && rows.size() == 8
                && std::all_of(rows.begin(), rows.end(), [](const PrescriptionRow* r) { return r->isVisible(); });
        }));
        return panel;
    }

    // Gives a copy of the loaded record, filtered out or not. An unknown id fails the test but
    // lets it go on with an empty object, whereas `row()` just returns null.
    QJsonObject prescription(int id) const
    {
        for (const QJsonObject& p : panel->prescriptions()) {
            if (readInt(p, u"id") == id)
                return p;
        }
        ADD_FAILURE() << "no prescription " << id;
        return {};
    }

    // The send form opened from a row's menu.
    QPointer<ChannelSendDialog> openSendForm(int id)
    {
        // The caller gets a QPointer because the form closes once a send is taken: a plain pointer
        // could dangle, while this one turns null if the form is deleted.
        ChannelSendDialog* found = nullptr;
        EXPECT_TRUE(chooseMenuEntry(row(id)->menuButton(), "Enviar"));
        EXPECT_TRUE(waitUntil([&] { return (found = visibleDialog<ChannelSendDialog>()) != nullptr; }));
        return found;
    }

    // Searches the rows of the moment. Call it again after a reload instead of keeping the
    // pointer, and expect null for a prescription that is gone.
    PrescriptionRow* row(int id) const
    {
        for (PrescriptionRow* candidate : panel->rows()) {
            if (readInt(candidate->prescription(), u"id") == id)
                return candidate;
        }
        return nullptr;
    }

    // Reads the list as filtered and sorted, not the widgets, so it can be checked right after a
    // filter changes.
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const QJsonObject& p : panel->shownPrescriptions())
            titles.append(prescriptionTitle(p));
        return titles;
    }

    static QStringList badges(QWidget* root)
    {
        QStringList labels;
        for (const AppBadge* badge : root->findChildren<AppBadge*>())
            labels.append(badge->label());
        return labels;
    }

    // These buttons show an icon and no text, so the tooltip is what tells them apart. Returns the
    // first match, or null.
    static QAbstractButton* iconButton(QWidget* root, const QString& tooltip)
    {
        for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == tooltip)
                return candidate;
        }
        return nullptr;
    }

    // Reads the icon's name from a property, since the drawn picture cannot be compared by name.
    static QStringList markNames(QWidget* root)
    {
        QStringList names;
        for (const QLabel* mark : root->findChildren<QLabel*>("prescriptionRowMark"))
            names.append(mark->property("iconName").toString());
        return names;
    }

    // The label's whole text must match; a label that only contains the words is passed over.
    static const QLabel* labelShowing(QWidget* root, const QString& text)
    {
        for (const QLabel* label : root->findChildren<QLabel*>()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    }

    // Also true at once for a notice that came earlier and is still listed. Where the same words
    // are expected twice, compare `newestNotice()` instead.
    bool noticed(const QString& text)
    {
        return waitUntil([this, text] { return notices().contains(text); });
    }

    RecordingDesktopService desktop;
    RecordingFileOpener opener;
    QTemporaryDir folder;
    // Takes the folder's path when it is built, so `folder` has to be declared above it.
    DownloadsFolder downloads { folder.path() };
    // Null until `open()` or the test itself shows a panel.
    PatientPrescriptionsPanel* panel = nullptr;
    // One record for each time the panel asked for a prescription to be repeated.
    JsonList repeated;
};

// Covers what each kind of row shows, how the filters combine, and how the panel adapts to
// narrower windows.
TEST_F(PrescriptionsPanelTest, ListsThePatientsPrescriptionsNewestFirstWithTheirFilters)
{
    open();
    // The title is empty, so it is made of the first medication and the number of the others.
    EXPECT_EQ(shownTitles().first(), "Paracetamol (+1)") << "today's, untitled, named by its medications";
    EXPECT_EQ(shownTitles().last(), "Controle da ansiedade");
    EXPECT_EQ(findNamed<AppBadge>(panel, "prescriptionsCount")->label(), "8 de 8");
    EXPECT_TRUE(badges(row(4)).contains("Controlado"));
    EXPECT_TRUE(shows(row(4), "Por Dra. Ana Souza · digitado por Carla Mendes"));
    EXPECT_TRUE(badges(row(5)).contains("Memed"));
    EXPECT_TRUE(badges(row(6)).contains("Autenticada na Memed"));
    EXPECT_TRUE(badges(row(7)).contains("Assinatura pendente"));
    EXPECT_TRUE(badges(row(8)).contains("Assinatura recusada"));
    EXPECT_NE(row(8)->findChild<QWidget*>("prescriptionRequestSignature"), nullptr) << "a refusal can be asked again";
    // A pending request leaves no button to ask again.
    EXPECT_EQ(row(7)->findChild<QWidget*>("prescriptionRequestSignature"), nullptr);
    const QWidget* title = row(4)->findChild<QWidget*>("prescriptionTitle");
    ASSERT_NE(title, nullptr);
    // QFontInfo gives the font really used, so the sizes can be compared even if the title's was
    // set in points.
    EXPECT_GT(QFontInfo(title->font()).pixelSize(), QFontInfo(row(4)->font()).pixelSize())
        << "the title stands out from the row's text";
    grabToPng(&window(), "prescriptions_panel_1366");

    // One controlled prescription; the badge keeps the total beside the number shown.
    ASSERT_TRUE(chooseOption(panel->typeFilter(), "Controlada"));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 1; }));
    EXPECT_EQ(findNamed<AppBadge>(panel, "prescriptionsCount")->label(), "1 de 8");
    ASSERT_TRUE(chooseOption(panel->typeFilter(), "Simples e controlada"));
    ASSERT_TRUE(chooseOption(panel->signatureFilter(), "Assinada"));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 4; })) << "authenticated in Memed counts as signed";
    // The filters add up: none of the four signed prescriptions carries this tag. Releasing the
    // signature filter next leaves the two that do.
    ASSERT_TRUE(chooseOption(panel->tagFilter(), "Dor"));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().isEmpty(); }));
    // The empty state is shown on a later turn than the rows go.
    EXPECT_TRUE(waitUntil([this] { return shows(panel, "Nenhuma prescrição corresponde aos filtros"); }));
    ASSERT_TRUE(chooseOption(panel->signatureFilter(), "Assinadas e não assinadas"));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 2; }));
    // The word is not in the title, so finding this prescription shows that the search also reads
    // its medications.
    type(panel->searchField(), QStringLiteral("omeprazol"));
    EXPECT_EQ(shownTitles(), QStringList { "Paracetamol (+1)" });

    resizeWindow(1024, 700);
    // The search and the tag are undone, so the picture of the narrower window shows all eight
    // rows.
    panel->searchField()->clear();
    ASSERT_TRUE(chooseOption(panel->tagFilter(), "Todas as tags"));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 8 && panel->rows().first()->isVisible(); }));
    QTest::qWait(50);
    settleLayouts();
    grabToPng(&window(), "prescriptions_panel_1024");

    // Narrower than 700 px the request is an icon: a person being searched for.
    resizeWindow(680, 700);
    AppIconButton* request = nullptr;
    // The search by type is what tells the two forms apart: the object name stays the same, but
    // only in a narrow window is the button an AppIconButton.
    ASSERT_TRUE(waitUntil([&] {
        request = panel->findChild<AppIconButton*>("prescriptionRequestSignature");
        return request != nullptr;
    }));
    EXPECT_EQ(request->iconName(), u"person_search");
    EXPECT_EQ(request->toolTip(), u"Pedir assinatura");
}

// Two loads overlap: the older answer, which still holds a prescription deleted since, arrives last and
// is dropped.
TEST_F(PrescriptionsPanelTest, ALateAnswerDoesNotBringBackADeletedPrescription)
{
    open();
    // Kept from before the deletion, to serve as the content of both the old and the new answer.
    JsonList all = panel->prescriptions();
    QJsonArray stale;
    for (const QJsonObject& p : all)
        stale.append(p);
    // The delay makes the first of the two loads answer last.
    service().replace("GET", "/v1/patients/{id}/prescriptions",
        FakeAnswer::json(QJsonObject { { "prescriptions", stale } }).after(std::chrono::milliseconds(300)));
    panel->load();
    // One request from `open()` and this one. It must have reached the service before the answer
    // is swapped, or both loads would get the new list.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/patients/1/prescriptions").size() == 2; }));
    // Prescription 9 is missing only from the newer answer.
    all.removeIf([](const QJsonObject& p) { return readInt(p, u"id") == 9; });
    QJsonArray fresh;
    for (const QJsonObject& p : all)
        fresh.append(p);
    service().replace(
        "GET", "/v1/patients/{id}/prescriptions", FakeAnswer::json(QJsonObject { { "prescriptions", fresh } }));
    panel->load();
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 7; }));
    const QString path = QStringLiteral("/v1/patients/1/prescriptions");
    // Without this wait the test could end before the older answer came, and would prove nothing.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", path)) << "the stale answer came";
    EXPECT_EQ(panel->rows().size(), 7);
    EXPECT_EQ(row(9), nullptr);
}

// A first load that fails is never read as a patient without prescriptions: the list says so and tries again.
TEST_F(PrescriptionsPanelTest, AFailedFirstLoadSaysSoAndTriesAgain)
{
    service().replace("GET", "/v1/patients/{id}/prescriptions",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 503));
    // `open()` would wait for eight rows that do not come, so the panel is built here.
    PrescriptionsPanelInputs inputs;
    inputs.patientId = QStringLiteral("1");
    inputs.canManage = true;
    panel = show(new PatientPrescriptionsPanel(std::move(inputs)));
    ASSERT_TRUE(waitUntil([this] { return !panel->isLoading() && findNamed<QWidget>(panel, "prescriptionsFailed"); }));
    // The panel puts its own words before the service's message.
    EXPECT_TRUE(noticed("Erro ao carregar prescrições: Serviço indisponível.")) << notices().join(" | ").toStdString();
    // The failure's card is made on one turn and shown on a later one.
    EXPECT_TRUE(waitUntil([this] { return shows(panel, "Erro ao carregar prescrições: Serviço indisponível."); }));
    EXPECT_FALSE(shows(panel, "Nenhuma prescrição registrada"));
    grabToPng(&window(), "prescriptions_panel_failed");

    service().replace(
        "GET", "/v1/patients/{id}/prescriptions", FakeAnswer::json(QJsonObject { { "prescriptions", QJsonArray {} } }));
    // The good answer is already in place, so this press is the second and last request counted
    // below.
    ASSERT_TRUE(click(panel, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([this] { return shows(panel, "Nenhuma prescrição registrada"); }))
        << "loaded now, and truly empty";
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/prescriptions").size(), 2u);
}

// The same action can be reached by its key or from the menu, and both ways are used here.
TEST_F(PrescriptionsPanelTest, CopiesTheTextAndRepeatsInTheComposer)
{
    open();
    panel->runAction(QStringLiteral("copy"), prescription(1));
    EXPECT_TRUE(noticed("Prescrição copiada"));
    // Only the beginning is compared, which covers the bullet, the name, the dosage and the
    // frequency of the first medication.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"• Amoxicilina: 500 mg cápsula · 1 cápsula de 8/8h"));
    ASSERT_TRUE(chooseMenuEntry(row(1)->menuButton(), "Repetir no editor"));
    // The panel hands the prescription over through `onRepeat` and does not open an editor itself.
    ASSERT_EQ(repeated.size(), 1);
    EXPECT_EQ(readInt(repeated.first(), u"id"), 1);
}

// The service returns only a path and the panel adds the web origin. Without a path the clipboard
// must be left as it was.
TEST_F(PrescriptionsPanelTest, TheDispensingLinkIsCopiedOnlyWhenTheServiceGaveItsPath)
{
    open();
    // A known text, so that a copy, or the lack of one, can be seen afterwards.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    ASSERT_TRUE(chooseMenuEntry(row(9)->menuButton(), "Copiar link de dispensação"));
    ASSERT_TRUE(noticed("Link de dispensação copiado"));
    EXPECT_EQ(QApplication::clipboard()->text(), BuildConfig::webOrigin() + "/farmacia/dispensar/demo-dispensa");

    QApplication::clipboard()->setText(QStringLiteral("antes"));
    // The reply succeeds but holds no path, so the panel cannot go by the status alone.
    service().replace(
        "GET", "/v1/patients/{id}/prescriptions/{prescription}/dispense-link", FakeAnswer::json(QJsonObject {}));
    panel->runAction(QStringLiteral("dispense_link"), prescription(9));
    ASSERT_TRUE(noticed("O servidor não devolveu o link de dispensação. Tente de novo."));
    EXPECT_EQ(QApplication::clipboard()->text(), "antes") << "nothing is copied without a path";
}

// Signing and showing the PDF are two results: a reply whose PDF cannot be read still tells of the
// signature but opens no preview.
TEST_F(PrescriptionsPanelTest, SigningWithTheA1ShowsTheSignedPdfOnlyWhenItIsValid)
{
    open();
    // Queued by dialog key before the action, so neither dialog has to be worked by hand. The
    // first is answered with true, as if the signing was confirmed, and the second closes without
    // a value.
    answers().answerNext(LocalA1SignDialog::dialogKey, QVariant(true));
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(chooseMenuEntry(row(9)->menuButton(), "Assinar (certificado A1)"));
    ASSERT_TRUE(noticed("Prescrição assinada com certificado A1"));
    // Remembered because the second signing shows the same words, and only a newer notice proves
    // that it was told again.
    const int firstSigned = newestNotice("Prescrição assinada com certificado A1");
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/prescriptions/9/sign-local").size(), 1u);
    // The queued answer is used up only when the preview is asked for, which is how its opening is
    // seen.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(DocumentPrintPreviewDialog::dialogKey); }))
        << "the signed PDF is shown";
    // The list is read again after signing and row 9 may be missing for a moment, hence the check
    // for null before its badges.
    ASSERT_TRUE(waitUntil([this] { return row(9) && badges(row(9)).contains("Assinada"); }));

    // The signing succeeds but the PDF in the reply cannot be decoded.
    service().replace("POST", "/v1/patients/{id}/prescriptions/{prescription}/sign-local",
        FakeAnswer::json(QJsonObject { { "signed_pdf_base64", "não é base64!" } }));
    answers().answerNext(LocalA1SignDialog::dialogKey, QVariant(true));
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    panel->runAction(QStringLiteral("sign_a1"), prescription(8));
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("POST", "/v1/patients/1/prescriptions/8/sign-local").size() == 1; }));
    // Told again: the first notice may have gone by now.
    ASSERT_TRUE(waitUntil([&] { return newestNotice("Prescrição assinada com certificado A1") > firstSigned; }));
    // A preview would open right after the notice; nothing shows that none opened.
    QTest::qWait(100);
    // The queued answer is still there, so no preview took it.
    EXPECT_TRUE(answers().hasPending(DocumentPrintPreviewDialog::dialogKey)) << "no preview of a PDF that is not one";
}

// A refusal says the service's reason or the fallback; a lost answer says the signature may be done.
TEST_F(PrescriptionsPanelTest, AFailedA1SigningSaysWhyOrThatItIsUnconfirmed)
{
    // The route with its placeholders is for setting answers; the recorded requests are looked up
    // by the real path.
    const QString route = QStringLiteral("/v1/patients/{id}/prescriptions/{prescription}/sign-local");
    // Each case carries the function that prepares the service, the notice expected, and whether
    // the prescription ends up signed all the same.
    const struct
    {
        const char* name;
        std::function<void()> answer;
        QString notice;
        bool shownSigned;
    } cases[] = {
        { "answer lost after the work",
            [&] { service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork }); },
            ErrorTexts::unconfirmedSave, true },
        { "refused with a reason",
            [&] {
                service().replace(
                    "POST", route, FakeAnswer::json(QJsonObject { { "message", "Certificado vencido" } }, 422));
            },
            QStringLiteral("Certificado vencido"), false },
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run inside the loop, so each case meets only its own failure.
        c.answer();
        answers().answerNext(LocalA1SignDialog::dialogKey, QVariant(true));
        panel->runAction(QStringLiteral("sign_a1"), prescription(9));
        ASSERT_TRUE(noticed(c.notice)) << notices().join(" | ").toStdString();
        // Success must not be told in either case, not even where the signature was made and only
        // the answer was lost.
        EXPECT_FALSE(notices().contains(QStringLiteral("Prescrição assinada com certificado A1")));
        // The list read again shows the signature the lost answer did not tell of.
        if (c.shownSigned)
            EXPECT_TRUE(waitUntil([this] { return row(9) && badges(row(9)).contains("Assinada"); }));
    }
}

// The signed PDF opens with the ready-document side panel, which sends it as a prescription.
TEST_F(PrescriptionsPanelTest, TheSignedPdfIsSentToThePatientFromItsSidePanel)
{
    open();
    // Both window sizes go through the whole path, because the preview with its side panel has to
    // fit in each.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        // Only the certificate dialog is answered ahead. The preview is left to open for real, as
        // its side panel is what is used here.
        answers().answerNext(LocalA1SignDialog::dialogKey, QVariant(true));
        panel->runAction(QStringLiteral("sign_a1"), prescription(9));
        DocumentPrintPreviewDialog* preview = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
        ReadyDocSidePanel* side = nullptr;
        // The panel is a child of the preview, so it is waited for once the preview is found.
        ASSERT_TRUE(waitUntil([&] { return (side = preview->findChild<ReadyDocSidePanel*>()) != nullptr; }));
        EXPECT_EQ(button(preview, "Enviar"), nullptr) << "no column of its own";
        ASSERT_TRUE(click(side, "E-mail"));
        // The patient's address arrives with the loaded data, and it is read from the field below.
        ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
        EXPECT_TRUE(window().geometry().contains(preview->frameGeometry()));
        grabToPng(preview, "prescription_signed_email_" + QString::number(size.width()));
        EXPECT_EQ(side->emailField()->text(), "maria.silva1@exemplo.com.br");
        // The requests of the first round are still recorded in the second, so the wait looks for
        // one more than before.
        const size_t before = service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send").size();
        QTest::mouseClick(side->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            // Waits for the panel to finish as well, since a recorded request only shows that the
            // send has left.
            return service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send").size() > before
                && !side->isSending();
        }));
        EXPECT_TRUE(notices().contains("Documento enviado por e-mail."));
        const QJsonObject body
            = service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send").back().json().toObject();
        EXPECT_EQ(body.value("channel"), "email");
        EXPECT_EQ(body.value("email"), "maria.silva1@exemplo.com.br");
        EXPECT_EQ(body.value("message"), "Seus documentos estão prontos.");
        // The same side panel can serve documents; here nothing may go to their route, where 9
        // would be another record.
        EXPECT_EQ(service().requestsTo("POST", "/v1/documents/9/send").size(), 0U);
        ASSERT_TRUE(click(preview, "Concluir"));
        // The preview of this round has to be gone, or the next round would find it instead of its
        // own.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
    }
}

// The clinic's WhatsApp is not connected for this patient: the computer's WhatsApp opens on the fallback
// number and the PDF is saved to attach.
// The downloaded PDF is named from the controlled-prescription title or the prescription's own, with the
// patient and its date, or today when it has none.
TEST_F(PrescriptionsPanelTest, TheDownloadedPdfIsNamedFromItsKindTitleAndDate)
{
    open();
    // Taken from the clinic's clock as the panel does, since the computer's own day may differ.
    // The format is the one used in the file name.
    const QString today = readProvider(clinicClockProvider).today().toString(QStringLiteral("dd_MM_yy"));
    const struct
    {
        const char* name;
        const char* type;
        QJsonValue date;
        QString file;
    } cases[] = {
        { "controlled", "controlled", QJsonValue("2026-12-10"),
            QStringLiteral("Maria Aparecida da Silva_Receituário de controle especial_10_12_26.pdf") },
        { "simple", "simple", QJsonValue("2026-12-11"),
            QStringLiteral("Maria Aparecida da Silva_Amoxicilina 500mg_11_12_26.pdf") },
        { "no date", "simple", QJsonValue(QJsonValue::Null),
            QStringLiteral("Maria Aparecida da Silva_Amoxicilina 500mg_") + today + QStringLiteral(".pdf") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes are made on a copy handed straight to the action, so the service's record
        // and the list stay as they are.
        QJsonObject chosen = prescription(9);
        chosen.insert("type", QString::fromLatin1(c.type));
        // All three cases get this title, so the first one shows that a controlled prescription is
        // named by its kind instead.
        chosen.insert("title", QStringLiteral("Amoxicilina 500mg"));
        chosen.insert("prescription_date", c.date);
        panel->runAction(QStringLiteral("pdf"), chosen);
        // Files of earlier cases stay in the folder, so this looks for one name and does not
        // count.
        EXPECT_TRUE(waitUntil([&] { return QDir(folder.path()).entryList(QDir::Files).contains(c.file); }))
            << QDir(folder.path()).entryList(QDir::Files).join(" | ").toStdString();
    }
}

// The dialog's answer is given ahead, so only what the panel does with it is checked: the fallback
// after a WhatsApp refusal, then an ordinary e-mail.
TEST_F(PrescriptionsPanelTest, AWhatsappRefusalOpensTheComputersWhatsappAndSavesThePdf)
{
    open();
    // The field that is filled decides the channel: a number sends by WhatsApp, an address by
    // e-mail.
    ConfigureSendResult chosen;
    chosen.whatsapp = QStringLiteral("(11) 98137-1211");
    chosen.message = QStringLiteral("Olá, Maria");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(chosen));
    ASSERT_TRUE(chooseMenuEntry(row(9)->menuButton(), "Enviar"));
    ASSERT_TRUE(noticed(
        "Sem WhatsApp conectado no sistema. Abrimos o WhatsApp do seu aparelho e baixamos o PDF para você anexar."));
    const auto sent = service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send");
    // The refusal is not tried again; the fallback takes its place.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("channel"), "whatsapp");
    EXPECT_EQ(sent.front().json().toObject().value("message"), "Olá, Maria");
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toString(), "https://wa.me/11981371211");
    // Read right after the notice, so the file must have been saved by the time the panel says so.
    const QStringList saved = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().endsWith(u".pdf"));

    // Cleared first, or the number from before would still stand beside the address.
    chosen = {};
    chosen.email = QStringLiteral("maria@exemplo.com.br");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(chosen));
    panel->runAction(QStringLiteral("send"), prescription(9));
    ASSERT_TRUE(noticed("Prescrição enviada por e-mail"));
}

// The send form stays open with the message typed until the service took the send: a refusal shows the
// service's words in it, a lost answer says the result is unknown, and pressing again sends under the same key,
// stored once; then the form closes and the page tells the channel.
TEST_F(PrescriptionsPanelTest, TheSendFormClosesOnlyOnceTheServiceTookTheSend)
{
    open();
    const QString route = QStringLiteral("/v1/patients/{id}/prescriptions/{prescription}/send");
    // A 422 is a definite no: the service took nothing, so the next press may count as a new send.
    service().replace(
        "POST", route, FakeAnswer::json(QJsonObject { { "message", "Limite diário de e-mails atingido." } }, 422));
    const QPointer<ChannelSendDialog> dialog = openSendForm(9);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->emailCard(), Qt::LeftButton);
    // The field starts with a message of its own; selecting it makes the typed words replace it.
    dialog->messageField()->selectAll();
    type(dialog->messageField(), QStringLiteral("Olá, Maria! Sua receita."));
    const auto sends = [this] { return service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send"); };

    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed("Limite diário de e-mails atingido.")) << notices().join(" | ").toStdString();
    // The form must survive the refusal with its text, address and button intact, so that the user
    // only has to press again.
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->messageField()->toPlainText(), "Olá, Maria! Sua receita.");
    EXPECT_EQ(dialog->emailField()->text(), "maria.silva1@exemplo.com.br");
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
    EXPECT_FALSE(notices().contains("Prescrição enviada por e-mail"));

    // From here the service stores the send but loses its first answer. `stored` counts what it
    // really took.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int) { return QJsonObject {}; });
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed(ErrorTexts::unconfirmedSave));
    // The button is enabled again only when the lost send is over; a press before that would not
    // test the repeat.
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->sendButton()->isEnabled(); }));
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->messageField()->toPlainText(), "Olá, Maria! Sua receita.");

    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(noticed("Prescrição enviada por e-mail"));
    // Two requests reached the service under one key and it took one, so the patient gets a single
    // message.
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> keys = idempotencyKeys(sends());
    // In order: the refused send, the one whose answer was lost, and its repeat.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_NE(keys.at(0), keys.at(1)) << "a refused send is over: the next press is a send of its own";
    EXPECT_EQ(keys.at(1), keys.at(2));
    const QJsonObject body = sends().back().json().toObject();
    EXPECT_EQ(body.value("channel"), "email");
    EXPECT_EQ(body.value("message"), "Olá, Maria! Sua receita.");
}

// The e-mail chosen after a WhatsApp send whose answer was lost is another send, under a key of its own: the
// service sends it rather than answering with the WhatsApp message it took.
TEST_F(PrescriptionsPanelTest, AnotherChannelAfterALostSendIsANewSend)
{
    open();
    // The service keeps each send and loses the first answer, so the WhatsApp message is taken
    // although the form cannot know it.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", QStringLiteral("/v1/patients/{id}/prescriptions/{prescription}/send"),
            [](const RecordedRequest&, int) { return QJsonObject {}; });
    const QPointer<ChannelSendDialog> dialog = openSendForm(9);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->whatsAppCard(), Qt::LeftButton);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed(ErrorTexts::unconfirmedSave));
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->sendButton()->isEnabled(); }));

    // Goes back to the choice of channel within the same form, so whatever it remembers of the
    // lost send is still there.
    ASSERT_TRUE(click(dialog, "Voltar"));
    QTest::mouseClick(dialog->emailCard(), Qt::LeftButton);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(noticed("Prescrição enviada por e-mail"));
    // Had the e-mail gone under the WhatsApp send's key, it would have counted as a repeat and
    // this would be 1.
    EXPECT_EQ(*stored, 2);
    const auto sends = service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send");
    const QList<QByteArray> keys = idempotencyKeys(sends);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys.at(0), keys.at(1));
    EXPECT_EQ(sends.back().json().toObject().value("channel"), "email");
}

// A cloud provider the service cannot sign with is said so, and nothing is asked of it.
TEST_F(PrescriptionsPanelTest, ACloudProviderWithoutPadesIsSaidNotConfigured)
{
    // Set before the panel opens, so the answer holds whether the configuration is read then or
    // only at the signing.
    service().replace("GET", "/v1/birdid/config", FakeAnswer::json(QJsonObject { { "pades_available", false } }));
    open();
    panel->runAction(QStringLiteral("sign_birdid"), prescription(9));
    ASSERT_TRUE(noticed(QString::fromUtf8("BirdID não está configurado no servidor.")))
        << notices().join(" | ").toStdString();
    // The panel stops at the configuration and sends no signing request.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/prescriptions/9/sign-birdid").empty());
}

// Without a number to fall back on, the refusal is a plain failure: no WhatsApp opens and no PDF is saved.
TEST_F(PrescriptionsPanelTest, AWhatsappRefusalWithoutANumberIsAPlainFailure)
{
    open();
    // The code says that WhatsApp is not connected, but the reply brings no number, and without
    // one there is no chat to open.
    service().replace("POST", QStringLiteral("/v1/patients/{id}/prescriptions/{prescription}/send"),
        FakeAnswer::json(QJsonObject { { "code", "whatsapp_not_connected" } }, 422));
    const QPointer<ChannelSendDialog> dialog = openSendForm(9);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->whatsAppCard(), Qt::LeftButton);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    // The reply has no message either, so the general words are shown.
    ASSERT_TRUE(noticed("Falha ao enviar")) << notices().join(" | ").toStdString();
    // As with other failures the form stays open, which lets the user pick another channel.
    EXPECT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// The clinic's WhatsApp cannot send it: that answer is no failure of the form, which closes; the computer's
// WhatsApp opens after it and the PDF is saved to attach.
TEST_F(PrescriptionsPanelTest, AWhatsappTheClinicCannotSendClosesTheFormAndOpensTheComputersWhatsapp)
{
    open();
    // No answer is replaced here: the demo service itself refuses the WhatsApp send and gives the
    // number to fall back on.
    const QPointer<ChannelSendDialog> dialog = openSendForm(9);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->whatsAppCard(), Qt::LeftButton);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    // Closing is the difference from a plain failure: the fallback has taken over, so there is
    // nothing left to press again.
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(noticed(
        "Sem WhatsApp conectado no sistema. Abrimos o WhatsApp do seu aparelho e baixamos o PDF para você anexar."));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toString(), "https://wa.me/11981371211");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    // The form does not repeat the send, and the fallback asks the service for no other.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send").size(), 1u);
}

// The reason typed stays in the dialog until the service took the request.
TEST_F(PrescriptionsPanelTest, ADeletionRequestKeepsItsReasonUntilTheServiceTookIt)
{
    open();
    service().replace("POST", "/v1/patients/{id}/prescriptions/{prescription}/deletion-requests",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 503));
    // This prescription is too old to be deleted directly, so its menu offers the request.
    ASSERT_TRUE(chooseMenuEntry(row(8)->menuButton(), "Solicitar exclusão"));
    DeletionReasonDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DeletionReasonDialog>()) != nullptr; }));
    // Two lines at first, growing with the reason up to four.
    const int line = dialog->reasonField()->fontMetrics().lineSpacing();
    // Measured while the field is empty. Later heights are compared with this one, so margins and
    // frame cancel out.
    const int twoLines = dialog->reasonField()->height();
    // Lines stand at the font's fractional spacing: a pixel either way of whole lines.
    const auto linesMore
        = [&](int more) { return std::abs(dialog->reasonField()->height() - twoLines - more * line) <= 1; };
    // Three lines of text make the field one line taller than at first.
    dialog->reasonField()->setPlainText(QStringLiteral("um\ndois\ntrês"));
    EXPECT_TRUE(waitUntil([&] { return linesMore(1); }));
    // Six lines would need four more, but the field stops at four lines in all, two above its
    // starting height.
    dialog->reasonField()->setPlainText(QStringLiteral("um\ndois\ntrês\nquatro\ncinco\nseis"));
    EXPECT_TRUE(waitUntil([&] { return linesMore(2); }));
    // The spaces must stay in the field after the failure, while the request sends the reason
    // without them.
    dialog->reasonField()->setPlainText(QStringLiteral(" Duplicada "));
    dialog->requestButton()->click();
    ASSERT_TRUE(noticed("Erro ao solicitar exclusão: Serviço indisponível."));
    // Turns null when the dialog is deleted, which is what the wait after the second press looks
    // for.
    QPointer<DeletionReasonDialog> alive(dialog);
    ASSERT_TRUE(alive && alive->isVisible());
    EXPECT_EQ(alive->reasonField()->toPlainText(), " Duplicada ");

    // Not executed means that the deletion now waits for approval, and the notice has to say that
    // and not that the prescription is gone.
    service().replace("POST", "/v1/patients/{id}/prescriptions/{prescription}/deletion-requests",
        FakeAnswer::json(QJsonObject { { "executed", false } }, 201));
    alive->requestButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    ASSERT_TRUE(noticed("Solicitação enviada para aprovação."));
    const auto sent = service().requestsTo("POST", "/v1/patients/1/prescriptions/8/deletion-requests");
    // The refused request and the one that was taken.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json().toObject().value("reason"), "Duplicada");
}

// Deletes a recent prescription directly, then decides a waiting request as a user who gains the
// right to. The rows go from eight to seven and then to six.
TEST_F(PrescriptionsPanelTest, AFreshPrescriptionIsDeletedAndAPendingRequestDecided)
{
    open();
    // The confirmation is answered ahead; the deletion is sent only after it.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseMenuEntry(row(9)->menuButton(), "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 7; }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patients/1/prescriptions/9").size(), 1u);

    // Whole entries are compared, label and action together. Without the permission the approval
    // is not offered, even though a request is waiting.
    EXPECT_FALSE(panel->menuEntriesFor(prescription(3))
                     .contains(PrescriptionMenuEntry {
                         QStringLiteral("Aprovar exclusão"), QStringLiteral("approve_deletion") }));
    // The panel is not opened again, so its menus have to follow the user's new rights.
    changeUser(QJsonObject { { "permissions", QJsonArray { "medical_records.approve_prescription_deletion" } } });
    // A refused decision says so with the reason, and the list stays as it was.
    service().replace("POST", "/v1/prescription-deletion-requests/{id}/deny",
        FakeAnswer::json(QJsonObject { { "message", "Solicitação já decidida." } }, 409));
    ASSERT_TRUE(chooseMenuEntry(row(3)->menuButton(), "Negar exclusão"));
    ASSERT_TRUE(noticed("Erro ao decidir a exclusão: Solicitação já decidida."));
    EXPECT_EQ(panel->rows().size(), 7);
    // The refused decision must leave the request open, so that the same row can still be
    // approved.
    ASSERT_TRUE(chooseMenuEntry(row(3)->menuButton(), "Aprovar exclusão"));
    ASSERT_TRUE(noticed("Exclusão aprovada e executada."));
    ASSERT_TRUE(waitUntil([this] { return panel->rows().size() == 6; }));
    // The path carries the id of the deletion request, which is not the prescription's 3.
    EXPECT_EQ(service().requestsTo("POST", "/v1/prescription-deletion-requests/1/approve").size(), 1u);
}

// A second press while a deletion or a decision is on its way sends nothing more; a deletion whose answer was
// lost is told as unknown and the list read again.
TEST_F(PrescriptionsPanelTest, ADeletionOrDecisionOnItsWayIsSentOnce)
{
    open();
    changeUser(QJsonObject { { "permissions", QJsonArray { "medical_records.approve_prescription_deletion" } } });
    // An approval that gets no answer stays on its way for the rest of the test, so the second
    // press is sure to meet it.
    service().replace("POST", "/v1/prescription-deletion-requests/{id}/approve", FakeAnswer::hanging());
    ASSERT_TRUE(chooseMenuEntry(row(3)->menuButton(), "Aprovar exclusão"));
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("POST", "/v1/prescription-deletion-requests/1/approve").size() == 1; }));
    // The entry can still be chosen; it is the panel that must not send it again.
    ASSERT_TRUE(chooseMenuEntry(row(3)->menuButton(), "Aprovar exclusão"));

    // Finds the row at each press, because the list may have been read again in between, and
    // returns false when the row is gone.
    const auto pressDelete = [this] {
        PrescriptionRow* fresh = row(9);
        return fresh && chooseMenuEntry(fresh->menuButton(), "Excluir");
    };
    const QString path = QStringLiteral("/v1/patients/1/prescriptions/9");
    // A helper shared with other deletions does the pressing and the checks. It gets the service,
    // the queued answers, a way to read the notices, the press itself and the path to count.
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); }, pressDelete, path });
    // Several answers later, the second approval was never sent.
    EXPECT_EQ(service().requestsTo("POST", "/v1/prescription-deletion-requests/1/approve").size(), 1u);
}

// The prescription may be deleted although no answer came, so only a new reading of the list can
// tell. The shared helper loses the answer and checks what follows.
TEST_F(PrescriptionsPanelTest, ADeletionWhoseAnswerWasLostReadsTheListAgain)
{
    open();
    const auto pressDelete = [this] {
        PrescriptionRow* fresh = row(9);
        return fresh && chooseMenuEntry(fresh->menuButton(), "Excluir");
    };
    loseTheDeletionsAnswer({ service(), answers(), [this] { return notices(); }, pressDelete,
        QStringLiteral("/v1/patients/1/prescriptions/9") });
}

// The note typed stays in the dialog until the request went through; automatic approval signs at once.
TEST_F(PrescriptionsPanelTest, ASignatureRequestKeepsItsNoteUntilSentAndAnAutomaticOneSigns)
{
    open();
    ASSERT_TRUE(click(row(8), "Pedir assinatura"));
    PrescriptionSignatureRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PrescriptionSignatureRequestDialog>()) != nullptr; }));
    // Made smaller while the dialog is open, so the dialog has to adapt and not just open at a
    // fitting size.
    resizeWindow(1024, 700);
    QTest::qWait(20);
    settleLayouts();
    EXPECT_TRUE(window().geometry().contains(dialog->frameGeometry())) << "it fits a small window";
    grabToPng(dialog, "prescription_signature_request");
    ASSERT_TRUE(chooseOption(dialog->signerField(), "Dra. Helena Prado"));
    // The spaces stay in the field after a failure and are trimmed in the request.
    dialog->noteField()->setText(QStringLiteral(" Urgente "));
    service().replace("POST", "/v1/patients/{id}/prescriptions/{prescription}/signature-requests",
        FakeAnswer::json(QJsonObject {}, 500));
    dialog->requestButton()->click();
    // The words do not matter here, only that the failure was told; the dialog is examined after
    // that.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    QPointer<PrescriptionSignatureRequestDialog> alive(dialog);
    ASSERT_TRUE(alive && alive->isVisible());
    EXPECT_EQ(alive->noteField()->text(), " Urgente ");

    // The request waits for its signer, so the prescription has not changed yet.
    service().replace("POST", "/v1/patients/{id}/prescriptions/{prescription}/signature-requests",
        FakeAnswer::json(QJsonObject { { "message", "Solicitação enviada para Dra. Helena Prado." },
                             { "request", QJsonObject { { "id", "77" }, { "status", "pending" } } } },
            201));
    alive->requestButton()->click();
    ASSERT_TRUE(noticed("Solicitação enviada para Dra. Helena Prado."));
    const auto sent = service().requestsTo("POST", "/v1/patients/1/prescriptions/8/signature-requests");
    ASSERT_EQ(sent.size(), 2u);
    // The whole body is compared: the signer goes as a numeric id and no other key is sent.
    EXPECT_EQ(sent.back().json().toObject(), (QJsonObject { { "signer_id", 4 }, { "note", "Urgente" } }));
    // The only reading is the one made by `open()`.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/prescriptions").size(), 1u)
        << "a pending request reloads nothing";
}

// What a row opens after asking the service (the signers of "Pedir assinatura", a Memed prescription's links)
// is asked for once and opened once on a double click; once closed, a press asks again.
TEST_F(PrescriptionsPanelTest, ADoubleClickAsksOnceAndOpensOneForm)
{
    open();
    // Each case names the prescription, the path asked first, the widget to press and the dialog
    // expected, so that both ways in follow the same steps.
    const struct
    {
        const char* name;
        int id;
        const char* path;
        std::function<QWidget*(PrescriptionRow*)> target;
        std::function<QDialog*()> opened;
    } cases[] = {
        { "Pedir assinatura", 8, "/v1/patients/1/prescriptions/8/signature-signers",
            [](PrescriptionRow* row) -> QWidget* { return button(row, "Pedir assinatura"); },
            [] { return visibleDialog<PrescriptionSignatureRequestDialog>(); } },
        { "Memed row", 6, "/v1/patients/1/prescriptions/6/memed-links",
            [](PrescriptionRow* row) -> QWidget* { return row; }, [] { return visibleDialog<MemedLinksDialog>(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = c.target(row(c.id));
        ASSERT_NE(target, nullptr);
        // The second press lands before the service has answered, when there is no dialog yet to
        // block it.
        doubleClickAt(target, QPoint(8, 8));
        ASSERT_TRUE(waitUntil([&] { return c.opened() != nullptr; }));
        EXPECT_EQ(service().requestsTo("GET", c.path).size(), 1u);
        QDialog* first = c.opened();
        // Looks for a visible dialog other than the first, of whatever kind.
        QDialog* other = visibleDialog<QDialog>({ first });
        EXPECT_EQ(other, nullptr) << "a second dialog opened: " << (other ? other->metaObject()->className() : "");
        first->reject();
        // Once closed, a press asks again; the presses while that ask runs start nothing.
        ASSERT_TRUE(waitUntil([&] {
            if (c.opened())
                return true;
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, 8));
            return false;
        }));
        // The loop above may have pressed several times while the answer was on its way; still
        // only one request was added.
        EXPECT_EQ(service().requestsTo("GET", c.path).size(), 2u);
        c.opened()->reject();
        // The dialog has to be gone before the next case looks for its own.
        ASSERT_TRUE(waitUntil([&] { return c.opened() == nullptr; }));
    }
}

// Here the service approves at once, so the panel goes straight on to fetch the signed PDF, show
// it and read the list again.
TEST_F(PrescriptionsPanelTest, AnAutomaticApprovalSignsAndShowsTheSignedPdf)
{
    open();
    // Queued before the request is sent, because the preview follows the answer with no further
    // press.
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    panel->runAction(QStringLiteral("request_signature"), prescription(9));
    PrescriptionSignatureRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PrescriptionSignatureRequestDialog>()) != nullptr; }));
    // No signer is picked, so the request goes to the one the dialog already proposes.
    dialog->requestButton()->click();
    ASSERT_TRUE(noticed("Dr. Bruno Lima assinou a receita (aprovação automática)."));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(DocumentPrintPreviewDialog::dialogKey); }));
    // Counted by the end of the path over all requests, so a fetch for another prescription would
    // show up too.
    const auto fetched = std::count_if(service().requests().begin(), service().requests().end(),
        [](const RecordedRequest& r) { return r.path.endsWith(u"/signed-pdf"); });
    EXPECT_EQ(fetched, 1);
    ASSERT_TRUE(waitUntil([this] { return row(9) && badges(row(9)).contains("Assinada"); }));
}

// Covers two dialogs that only read: the dispensations, with their gaps filled by a dash or a
// phrase, and the Memed links, whose addresses are checked before they are opened.
TEST_F(PrescriptionsPanelTest, DispensationsAndTheMemedLinksOpenOnlySafeAddresses)
{
    open();
    panel->runAction(QStringLiteral("dispensations"), prescription(4));
    PrescriptionDispensationsDialog* dispensations = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (dispensations = visibleDialog<PrescriptionDispensationsDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dispensations, "—")) << "a pharmacy without a name";
    EXPECT_TRUE(shows(dispensations, "Farmacêutico sem cadastro"));
    // `value(0)` gives an empty string when there is no mark, so a missing icon fails the check
    // without an index out of range.
    EXPECT_EQ(markNames(dispensations).value(0), "local_pharmacy") << "each row wears a pharmacy";
    dispensations->reject();
    // This dispensation has no pharmacist, so the lines that would stand under that name must keep
    // their small style on their own.
    service().replace("GET", "/v1/patients/{id}/prescriptions/{prescription}/dispensations",
        FakeAnswer::json(QJsonObject { { "dispensations",
            QJsonArray { QJsonObject { { "pharmacy_name", "Drogaria" }, { "dispensed_at", "2026-12-17T01:00:00Z" },
                { "notes", "Lote A1" } } } } }));
    // Opened anew, because the dialog shows what was read when it opened.
    panel->runAction(QStringLiteral("dispensations"), prescription(4));
    ASSERT_TRUE(
        waitUntil([&] { return (dispensations = visibleDialog<PrescriptionDispensationsDialog>()) != nullptr; }));
    // The reply says 01:00 UTC and the clinic is three hours behind, hence 22:00 of the day
    // before.
    for (const QString& small : { QStringLiteral("16/12/2026 22:00"), QStringLiteral("Lote A1") }) {
        const QLabel* line = labelShowing(dispensations, small);
        ASSERT_NE(line, nullptr) << small.toStdString();
        EXPECT_EQ(line->property("textRole"), "caption")
            << "small without a pharmacist above it: " << small.toStdString();
    }
    dispensations->reject();

    // A press on a row made in Memed opens its links, not the preview that other rows open.
    QTest::mouseClick(row(5), Qt::LeftButton, {}, QPoint(20, 20));
    MemedLinksDialog* links = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (links = visibleDialog<MemedLinksDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(links, "https://memed.oravela.dev/r/5501"));
    EXPECT_TRUE(shows(links, "Código de acesso"));
    EXPECT_EQ(markNames(links), (QStringList { "link", "vpn_key" })) << "the access code wears a key";
    EXPECT_EQ(findNamed<QPushButton>(links, "memedOpenPdf")->property("iconName"), "picture_as_pdf");
    grabToPng(links, "memed_links");
    ASSERT_TRUE(click(links, "Abrir PDF"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toString(), "https://memed.oravela.dev/r/5501.pdf");
    links->reject();

    // A long address keeps to two lines inside the dialog and ends in "…".
    const QString longLink = "https://memed.oravela.dev/r/" + QString(160, u'a');
    service().replace("GET", "/v1/patients/{id}/prescriptions/{prescription}/memed-links",
        FakeAnswer::json(QJsonObject { { "link", longLink }, { "code", "5501" } }));
    panel->runAction(QStringLiteral("memed_links"), prescription(6));
    ASSERT_TRUE(waitUntil([&] { return (links = visibleDialog<MemedLinksDialog>()) != nullptr; }));
    // The text is cut only when the label has its final width, so the layout must settle before
    // anything is measured.
    waitUntilSized(links, std::chrono::seconds(2));
    const auto* value = links->findChild<ElidedLabel*>("memedLinkValue");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(cutsItsText(value));
    grabToPng(links, "memed_links_long");
    // Two lines of text, with four pixels to spare for rounding and margins.
    EXPECT_LE(value->height(), 2 * value->fontMetrics().lineSpacing() + 4);
    // The label's corner is mapped to the dialog's coordinates, since its own position is relative
    // to its direct parent.
    EXPECT_TRUE(links->rect().contains(QRect(value->mapTo(links, QPoint(0, 0)), value->size())));
    QAbstractButton* copyLink = iconButton(links, "Copiar link");
    ASSERT_NE(copyLink, nullptr);
    copyLink->click();
    EXPECT_EQ(QApplication::clipboard()->text(), longLink) << "the copy takes it whole";
    links->reject();

    // A local file instead of a web address, and neither a link nor a code beside it.
    service().replace("GET", "/v1/patients/{id}/prescriptions/{prescription}/memed-links",
        FakeAnswer::json(QJsonObject { { "pdf_url", "file:///etc/passwd" } }));
    panel->runAction(QStringLiteral("memed_links"), prescription(6));
    ASSERT_TRUE(waitUntil([&] { return (links = visibleDialog<MemedLinksDialog>()) != nullptr; }));
    EXPECT_FALSE(shows(links, "Receita indisponível na Memed no momento.")) << "a PDF alone is something";
    EXPECT_TRUE(links->findChildren<QLabel*>("prescriptionRowMark").isEmpty()) << "no rows without a link or code";
    ASSERT_TRUE(click(links, "Abrir PDF"));
    ASSERT_TRUE(noticed("Não foi possível abrir este endereço no navegador."));
    // The count still stands at the PDF opened earlier in this test.
    EXPECT_EQ(desktop.opened.size(), 1) << "an address that is not the service's is never opened";
    links->reject();
}

// The preview has no entry in the menu: a row reached with Tab opens it with Enter.
TEST_F(PrescriptionsPanelTest, ARowReachedFromTheKeyboardOpensItsPreview)
{
    open();
    // Starts from the search field, above the list, as someone using only the keyboard would.
    panel->searchField()->setFocus();
    // Twelve Tabs at most: if no row can be reached the loop ends and the check below fails,
    // instead of going on forever.
    for (int i = 0; i < 12 && !qobject_cast<PrescriptionRow*>(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* focused = qobject_cast<PrescriptionRow*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr) << "Tab reaches the rows";
    // Focus must enter the list at its top and not skip to a later row.
    EXPECT_EQ(focused, panel->rows().first());
    grabToPng(&window(), "prescriptions_row_focused");
    QTest::keyClick(focused, Qt::Key_Return);
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // The title is that of the first row, so Enter opened the prescription that had the focus.
    EXPECT_TRUE(shows(preview, "Paracetamol (+1)"));
}

TEST_F(PrescriptionsPanelTest, WithoutTheRightToManageARowOnlyCopies)
{
    // Deleting stays allowed in `open()`, so the missing menu comes from the right to manage
    // alone.
    open(false);
    EXPECT_EQ(row(3)->menuButton(), nullptr);
    // With no menu the row carries its own button for copying, the one action left to this user.
    QAbstractButton* copy = iconButton(row(3), "Copiar texto");
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_TRUE(noticed("Prescrição copiada"));
}

} // namespace

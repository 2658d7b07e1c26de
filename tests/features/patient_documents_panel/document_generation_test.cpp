// A generated document's road as a user takes it: the preview with its print template and date, signing
// with the A1 certificate or a cloud one (a failed cloud signature goes back to the options), the ready
// dialog with its sending, and the history's deletion, deletion request and move to another tab.

#include "core/auth/auth_notifier.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/document_folders/document_library_tile.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/channel_send_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"
#include "features/patient_documents/widgets/deletion_reason_dialog.h"
#include "features/patient_documents/widgets/move_document_dialog.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/certificate_cards.h"
#include "features/patient_documents_panel/widgets/composer_actions.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/patient_documents_panel/widgets/document_generation.h"
#include "features/patient_documents_panel/widgets/document_library_pane.h"
#include "features/patient_documents_panel/widgets/document_signing.h"
#include "features/patient_documents_panel/widgets/patient_document_history.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"

#include "documents_panel_fixture.h"
#include "hurried_deletion.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screenshot.h"
#include "unwritable_folder.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class BrowserRecorder final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class FileOpenerRecorder final : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    QList<QUrl> opened;
    bool opens = true;
};

// The side panel on show (a new PDF builds a new one).
ReadyDocSidePanel* shownSidePanel(QWidget* dialog)
{
    for (ReadyDocSidePanel* panel : dialog->findChildren<ReadyDocSidePanel*>()) {
        if (panel->isVisible())
            return panel;
    }
    return nullptr;
}

class DocumentGenerationTest : public DocumentsPanelFixture
{
protected:
    void SetUp() override
    {
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, browser);
        DocumentsPanelFixture::SetUp();
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    }

    void open(const QString& kind, const QString& patientId = QStringLiteral("3"))
    {
        PatientDocumentsPanelInputs inputs;
        inputs.patientId = patientId;
        inputs.patient = demoDocumentsPatient();
        inputs.patient.insert("id", patientId.toInt());
        inputs.canCreate = true;
        inputs.canDelete = true;
        inputs.kind = kind;
        openPanel(std::move(inputs));
        ASSERT_TRUE(waitUntil([this] { return panel->state()->vidaasAvailable(); }));
    }

    // The panel of `kind` on its own history, once the row of `documentId` is listed.
    PatientDocumentHistory* openHistory(const QString& kind, const QString& documentId)
    {
        open(kind);
        panel->modeTabs()->setCurrentIndex(1);
        PatientDocumentHistory* history = panel->ownHistory();
        const bool listed = waitUntil([&] { return history->menuOf(documentId) != nullptr; });
        return listed ? history : nullptr;
    }

    // The history of "laudo", with the demo's pending deletion of document 7, for a user who decides requests.
    PatientDocumentHistory* openHistoryAsApprover()
    {
        changeUser({ { "permissions",
            QJsonArray {
                "medical_records.write", "documents.delete", "medical_records.approve_prescription_deletion" } } });
        return openHistory("laudo", "7");
    }

    // Document 8 of "outros", as the history lists it, open in the composer.
    bool reopenDocument8()
    {
        PatientDocumentHistory* history = openHistory("outros", "8");
        if (!history)
            return false;
        for (const QJsonObject& listed : history->documents().value().value_or(JsonList {})) {
            if (jsonIdAsString(listed.value("id")) == QStringLiteral("8")) {
                panel->modeTabs()->setCurrentIndex(0);
                panel->composer()->setOpenDocument(listed);
                return true;
            }
        }
        return false;
    }

    void writeAndGenerate(const QString& text, SignPath path)
    {
        panel->composer()->body()->compose(Delta().insert(text), TextSelection::collapsed(0));
        answers().answerNext(AppChoiceDialog::dialogKey, int(path));
        QTest::mouseClick(panel->composer()->generateButton(), Qt::LeftButton);
    }

    // The preview dialog on screen now that no earlier call returned, once its PDF is there. Marked rather
    // than compared by address: a new dialog may take the address of one already deleted.
    DocumentPrintPreviewDialog* nextPreview()
    {
        DocumentPrintPreviewDialog* dialog = nullptr;
        const bool shown = waitUntil([&dialog] {
            dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* candidate = qobject_cast<DocumentPrintPreviewDialog*>(widget);
                if (candidate && candidate->isVisible() && !candidate->property("returnedByTest").toBool())
                    dialog = candidate;
            }
            return dialog && !dialog->isGenerating() && !dialog->isLoadingTemplates();
        });
        EXPECT_TRUE(shown);
        if (!shown)
            return nullptr;
        dialog->setProperty("returnedByTest", true);
        return dialog;
    }

    void retypeTitle(const QString& title) { retype(panel->composer()->titleField(), title); }

    BrowserRecorder browser;
    FileOpenerRecorder opener;
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
};

// Before storing, the question of who signs: rows with a pen, a person search and a document, each with its
// path; "Cancelar" stores nothing.
TEST_F(DocumentGenerationTest, WhoSignsIsAskedWithEachPathsMark)
{
    open("laudo");
    const std::size_t stored = service().requestsTo("POST", "/v1/documents").size();
    panel->composer()->body()->compose(Delta().insert(QStringLiteral("Pele sem lesões.")), TextSelection::collapsed(0));
    QTest::mouseClick(panel->composer()->generateButton(), Qt::LeftButton);
    AppChoiceDialog* question = nullptr;
    ASSERT_TRUE(waitUntil([&question] { return (question = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(question, "Quem assina o documento"));
    // Three rows, one under the other, in a dialog of the standard 480 width.
    EXPECT_LE(question->width(), 480);
    for (const AppChoiceCard* card : question->cards())
        EXPECT_TRUE(card->isRowForm());
    EXPECT_LT(question->cards().at(0)->geometry().bottom(), question->cards().at(1)->geometry().top());
    QList<std::tuple<QString, AppIconKind, QString>> shown;
    for (const AppChoiceCard* card : question->cards())
        shown.append({ card->text(), card->icon(), card->description() });
    const QList<std::tuple<QString, AppIconKind, QString>> expected {
        { "Eu mesmo, agora", AppIconKind::draw, "Escolhe o certificado e assina na próxima tela." },
        { "Solicitar assinatura de outro profissional", AppIconKind::personSearch,
            "O profissional recebe a solicitação e assina por você." },
        { "Sem assinatura", AppIconKind::description, "Só gera o documento." },
    };
    EXPECT_EQ(shown, expected);
    grabToPng(question, "document_sign_path_question");
    ASSERT_TRUE(click(question, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppChoiceDialog>(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").size(), stored);
}

// Signed with the A1 certificate from the preview: the ready dialog shows the stored file, read without a
// print template, and sends it with the template chosen in the preview.
TEST_F(DocumentGenerationTest, SignedWithTheA1CertificateThenSentFromTheReadyDialog)
{
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::self);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    auto* cards = preview->findChild<CertificateCards*>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->kinds(), (QStringList { "a1", "birdid", "vidaas" }));
    // Every card carries a radio mark; the chosen one's is filled, the others' alike and empty.
    QList<QImage> chosenMarks;
    QList<QImage> otherMarks;
    for (const QPushButton* card : cards->findChildren<QPushButton*>(QStringLiteral("certificateCard"))) {
        const QImage mark = card->icon().pixmap(20, 20).toImage();
        EXPECT_FALSE(mark.isNull());
        (card->isChecked() ? chosenMarks : otherMarks).append(mark);
    }
    ASSERT_EQ(chosenMarks.size(), 1);
    ASSERT_EQ(otherMarks.size(), 2);
    EXPECT_EQ(otherMarks.at(0), otherMarks.at(1));
    EXPECT_NE(chosenMarks.at(0), otherMarks.at(0));
    EXPECT_TRUE(shows(preview, "Data do documento"));
    grabToPng(preview, "document_preview_step_1366");
    {
        // A card too narrow for its label wraps it to a second line, then cuts it with "…", never more.
        CertificateCards narrow(
            QStringLiteral("a1"), false, [](const QString&) {}, nullptr);
        narrow.resize(150, 400);
        narrow.show();
        settleLayouts();
        const auto* label = narrow.findChild<ElidedLabel*>(QStringLiteral("certificateCardLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), u"Certificado integrado ao sistema");
        const int line = QFontMetrics(label->font()).height();
        EXPECT_GT(label->height(), line) << "two lines";
        EXPECT_LT(label->height(), 3 * line) << "at most two";
        EXPECT_EQ(label->parentWidget()->property("kind"), "a1");
        grabToPng(&narrow, "document_certificate_cards_narrow");
    }
    ASSERT_TRUE(chooseOption(preview->templateField(), "Papel timbrado"));
    ASSERT_TRUE(waitUntil([preview] { return !preview->isGenerating(); }));
    const std::optional<QString> chosenTemplate = preview->selectedTemplateId();
    EXPECT_EQ(chosenTemplate, "504");
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/documents/9702/pdf").back().query.queryItemValue("print_template_id"), "504");
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(preview, "Assinar"));
    ASSERT_TRUE(noticeShown("Documento assinado com certificado A1"));
    DocumentPrintPreviewDialog* ready = nextPreview();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(shows(ready, "Documento pronto"));
    EXPECT_EQ(button(ready, "Voltar às opções"), nullptr);
    EXPECT_EQ(button(ready, "Descartar e corrigir"), nullptr);
    ReadyDocSidePanel* side = shownSidePanel(ready);
    ASSERT_NE(side, nullptr);
    grabToPng(ready, "document_ready_dialog_1366");
    const auto pdfs = service().requests();
    QString lastPdfTemplate = "unset";
    for (const RecordedRequest& request : pdfs) {
        if (request.method == "GET" && request.path.endsWith("/pdf")) {
            lastPdfTemplate = request.queryValue("print_template_id");
        }
    }
    EXPECT_EQ(lastPdfTemplate, "");

    side->toggle(ReadyDocSidePanel::Section::whatsapp);
    ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
    grabToPng(ready, "document_ready_whatsapp_1366");
    EXPECT_EQ(side->recipientLine()->text(), "Para: (11) 98211-1633 (da ficha)");
    EXPECT_FALSE(side->messageField()->toPlainText().contains("{{"));
    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticeShown("Documento enviado por WhatsApp."));
    const auto sent = service().requests();
    QJsonObject sendBody;
    for (const RecordedRequest& request : sent) {
        if (request.method == "POST" && request.path.endsWith("/send"))
            sendBody = request.json().toObject();
    }
    EXPECT_EQ(sendBody.value("channel").toString(), "whatsapp");
    EXPECT_EQ(sendBody.value("print_template_id").toVariant().toString(), "504");
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/documents/9702/sign-local")
                  .front()
                  .json()
                  .toObject()
                  .value("print_template_id")
                  .toVariant()
                  .toString(),
        "504");
    ASSERT_TRUE(click(ready, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
    QCoreApplication::processEvents();
    // Signed, it is in the record: no question about a draft.
    EXPECT_EQ(visibleDialog<AppFormDialog>(), nullptr);
}

// A cloud signature that fails once started leaves the document unsigned but in the patient's record: the
// ready dialog offers no way back and no discard, and no draft question follows.
TEST_F(DocumentGenerationTest, AFailedCloudSignatureEndsAtTheUnsignedFile)
{
    open("laudo");
    service().replace("POST", "/v1/documents/{id}/sign-vidaas",
        FakeAnswer::json(QJsonObject { { "message", "O VIDaaS recusou a assinatura." } }, 502));
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::self);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    auto* cards = preview->findChild<CertificateCards*>();
    ASSERT_NE(cards, nullptr);
    for (QPushButton* card : cards->findChildren<QPushButton*>("certificateCard")) {
        if (card->property("kind") == "vidaas")
            QTest::mouseClick(card, Qt::LeftButton);
    }
    const std::size_t published = service().requestsTo("PUT", "/v1/documents/9702").size();
    ASSERT_TRUE(click(preview, "Assinar"));
    ASSERT_TRUE(noticeShown("O VIDaaS recusou a assinatura."));
    DocumentPrintPreviewDialog* ready = nextPreview();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(shows(ready, "Documento pronto"));
    EXPECT_EQ(button(ready, "Voltar às opções"), nullptr);
    EXPECT_EQ(button(ready, "Descartar e corrigir"), nullptr);
    // The file shown is the one the service holds, unsigned.
    EXPECT_FALSE(service().requestsTo("GET", "/v1/documents/9702/pdf").empty());
    ASSERT_TRUE(click(ready, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
    QCoreApplication::processEvents();
    // No question, no way back to the options, and nothing published by the client.
    EXPECT_EQ(visibleDialog<AppFormDialog>(), nullptr);
    EXPECT_EQ(visibleDialog<DocumentPrintPreviewDialog>(), nullptr);
    EXPECT_EQ(service().requestsTo("PUT", "/v1/documents/9702").size(), published);
    EXPECT_FALSE(notices().contains("Guardado como rascunho no histórico."));
}

// "Continuar" without signing reaches the ready dialog, whose "Voltar às opções" goes back to the preview
// with the certificate and the date kept; "Descartar e corrigir", a text button with a pen in both dialogs,
// deletes the record and puts the text back into the composer.
TEST_F(DocumentGenerationTest, TheWayBackKeepsTheChoicesAndDiscardingPutsTheTextBack)
{
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::self);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    for (QPushButton* card : preview->findChild<CertificateCards*>()->findChildren<QPushButton*>("certificateCard")) {
        if (card->property("kind") == "vidaas")
            QTest::mouseClick(card, Qt::LeftButton);
    }
    QAbstractButton* discard = button(preview, "Descartar e corrigir");
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->property("variant").toString(), "text");
    EXPECT_FALSE(discard->icon().isNull());
    ASSERT_TRUE(click(preview, "Continuar"));

    DocumentPrintPreviewDialog* ready = nextPreview();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(shows(ready, "Documento pronto"));
    discard = button(ready, "Descartar e corrigir");
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->property("variant").toString(), "text");
    grabToPng(ready, "document_ready_dialog_unsigned");
    ASSERT_TRUE(click(ready, "Voltar às opções"));
    DocumentPrintPreviewDialog* again = nextPreview();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(button(again, "Assinar"), nullptr);
    EXPECT_EQ(again->findChild<CertificateCards*>()->selected(), "vidaas");
    EXPECT_EQ(again->findChild<QPushButton*>("documentDateField")->text(), "16/12/2026");

    ASSERT_TRUE(click(again, "Continuar"));
    ready = nextPreview();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(click(ready, "Descartar e corrigir"));
    ASSERT_TRUE(noticeShown("Texto de volta no editor. O arquivo anterior foi descartado."));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/9702").size(), 1U);
    EXPECT_EQ(bodyText(), "Pele sem lesões.");
    EXPECT_EQ(visibleDialog<AppFormDialog>(), nullptr) << "no draft question after a discard";
}

// Without the right to delete there is no "Descartar e corrigir"; "Voltar a escrever" still tries, and a
// refusal says the earlier file stays in the history while the text comes back.
TEST_F(DocumentGenerationTest, WritingAgainWithoutTheRightToDeleteKeepsTheFile)
{
    PatientDocumentsPanelInputs inputs;
    inputs.patientId = QStringLiteral("3");
    inputs.patient = demoDocumentsPatient();
    inputs.patient.insert("id", 3);
    inputs.canCreate = true;
    inputs.canDelete = false;
    inputs.kind = QStringLiteral("laudo");
    openPanel(std::move(inputs));
    service().replace("DELETE", "/v1/documents/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Sem permissão para excluir." } }, 403));
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::none);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(button(preview, "Descartar e corrigir"), nullptr);
    answers().answerNext(DocumentGeneration::draftExitKey, QStringLiteral("back"));
    ASSERT_TRUE(click(preview, "Fechar"));
    ASSERT_TRUE(noticeShown("Texto de volta no editor. O arquivo anterior continua no histórico."));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/9702").size(), 1U);
    EXPECT_EQ(bodyText(), "Pele sem lesões.");
}

// "Voltar a escrever" whose deletion lost its answer does not say the file stayed: it may be gone, and the
// history read next shows which.
TEST_F(DocumentGenerationTest, WritingAgainAfterALostDeletionSaysItIsUnknown)
{
    open("laudo");
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("DELETE", "/v1/documents/9702", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::none);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    answers().answerNext(DocumentGeneration::draftExitKey, QStringLiteral("back"));
    ASSERT_TRUE(click(preview, "Fechar"));
    ASSERT_TRUE(noticeShown("Texto de volta no editor."));
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Texto de volta no editor. O arquivo anterior continua no histórico."));
    EXPECT_FALSE(notices().contains("Texto de volta no editor. O arquivo anterior foi descartado."));
    EXPECT_EQ(bodyText(), "Pele sem lesões.");
    panel->modeTabs()->setCurrentIndex(1);
    PatientDocumentHistory* history = panel->ownHistory();
    EXPECT_TRUE(waitUntil([history] { return history->documents().hasValue() && history->menuOf("9702") == nullptr; }));
}

// The date changed in the final step names the saved file; a refused date goes back.
TEST_F(DocumentGenerationTest, TheSavedFileCarriesTheDocumentsCurrentDate)
{
    resizeWindow(1024, 700);
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::none);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    settleLayouts();
    grabToPng(preview, "document_final_step_1024");
    EXPECT_TRUE(window().geometry().contains(preview->frameGeometry()));
    EXPECT_TRUE(shows(preview, "Documento pronto"));
    auto* date = preview->findChild<QPushButton*>("documentDateField");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), "16/12/2026");
    answers().answerNext(datePickerKey, QDate(2026, 12, 10));
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([date] { return date->text() == "10/12/2026"; }));
    ASSERT_TRUE(
        waitUntil([preview] { return preview->documentDate() == QDate(2026, 12, 10) && !preview->isGenerating(); }));
    const auto dated = service().requests();
    bool sentDate = false;
    for (const RecordedRequest& request : dated)
        sentDate = sentDate
            || (request.method == "PUT"
                && request.json().toObject().value("document_date") == QJsonValue("2026-12-10"));
    EXPECT_TRUE(sentDate);
    // Saving from the side panel puts the document in the record.
    ReadyDocSidePanel* side = shownSidePanel(preview);
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(click(side, "Salvar"));
    const QDir downloads(readProvider(downloadsFolderProvider).path());
    ASSERT_TRUE(waitUntil([&downloads] { return !downloads.entryList(QDir::Files).isEmpty(); }));
    EXPECT_TRUE(downloads.entryList(QDir::Files).first().contains("10_12_26"))
        << downloads.entryList(QDir::Files).join(",").toStdString();
    ASSERT_TRUE(waitUntil([this] {
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "PUT" && request.json().toObject().value("status") == QJsonValue("published"))
                return true;
        }
        return false;
    }));
    service().replace("PUT", "/v1/documents/{id}", FakeAnswer::json(QJsonObject { { "message", "Não" } }, 422));
    answers().answerNext(datePickerKey, QDate(2026, 12, 1));
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(noticeShown("Não foi possível mudar a data."));
    EXPECT_EQ(date->text(), "10/12/2026");
    ASSERT_TRUE(click(preview, "Fechar"));
}

// A date picked while the last one saves is not taken, so no earlier answer lands after a later pick:
// the button, the preview, the saved file and the service end on the last date picked. A refused date
// goes back to the one the service holds.
TEST_F(DocumentGenerationTest, TheDateTakesOnePickAtATimeAndEndsEverywhereOnTheLastOne)
{
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::none);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    auto* date = preview->findChild<QPushButton*>("documentDateField");
    ASSERT_NE(date, nullptr);
    const auto datePuts = [this] {
        std::vector<RecordedRequest> puts;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "PUT" && request.json().toObject().contains("document_date"))
                puts.push_back(request);
        }
        return puts;
    };
    const auto settledOn = [preview, date](QDate day) {
        return date->isEnabled() && preview->documentDate() == day && !preview->isGenerating();
    };
    // The first pick's answer comes late; a second pick tried meanwhile would be answered first.
    service().injectFault("PUT", "/v1/documents/{id}", { FakeFault::Kind::late, std::chrono::milliseconds(3000) });
    answers().answerNext(datePickerKey, QDate(2026, 12, 10));
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return datePuts().size() == 1; }));
    EXPECT_FALSE(date->isEnabled());
    answers().answerNext(datePickerKey, QDate(2026, 12, 5));
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settledOn(QDate(2026, 12, 10)); }));
    EXPECT_EQ(date->text(), "10/12/2026");
    ASSERT_TRUE(answers().hasPending(datePickerKey)) << "the picker opened while the date was saving";
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settledOn(QDate(2026, 12, 5)); }));
    EXPECT_EQ(date->text(), "05/12/2026");
    const QString id = datePuts().back().params.value("id");
    const auto storedDate
        = [this, id] { return devService().store().find("documents", id)->value(u"document_date").toString(); };
    EXPECT_EQ(storedDate(), "2026-12-05");
    ASSERT_TRUE(click(shownSidePanel(preview), "Salvar"));
    const QDir downloads(readProvider(downloadsFolderProvider).path());
    ASSERT_TRUE(waitUntil([&downloads] { return !downloads.entryList(QDir::Files).isEmpty(); }));
    EXPECT_TRUE(downloads.entryList(QDir::Files).first().contains("05_12_26"))
        << downloads.entryList(QDir::Files).join(",").toStdString();
    // A date whose answer was lost is not told as refused: the date and the file come from what the service has.
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("PUT", "/v1/documents/{id}", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    const std::size_t pdfReads = service().requestsTo("GET", "/v1/documents/" + id + "/pdf").size();
    answers().answerNext(datePickerKey, QDate(2026, 12, 3));
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Não foi possível mudar a data."));
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/documents/" + id + "/pdf").size() > pdfReads; }));
    // The service took it: the date shown is the one read back.
    ASSERT_TRUE(waitUntil([&] { return settledOn(QDate(2026, 12, 3)); }));
    EXPECT_EQ(date->text(), "03/12/2026");
    service().clearFaults();
    service().replace("PUT", "/v1/documents/{id}", FakeAnswer::json(QJsonObject { { "message", "Não" } }, 422));
    answers().answerNext(datePickerKey, QDate(2026, 12, 1));
    QTest::mouseClick(date, Qt::LeftButton);
    ASSERT_TRUE(noticeShown("Não foi possível mudar a data."));
    EXPECT_TRUE(settledOn(QDate(2026, 12, 3)));
    EXPECT_EQ(date->text(), "03/12/2026");
    EXPECT_EQ(storedDate(), "2026-12-03");
    ASSERT_TRUE(click(preview, "Fechar"));
}

// A failed publish is said and the record stays a draft: the question about it comes.
TEST_F(DocumentGenerationTest, AFailedPublishIsToldAndTheDraftQuestionFollows)
{
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::none);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    service().replace("PUT", "/v1/documents/{id}", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    ASSERT_TRUE(click(shownSidePanel(preview), "Salvar"));
    ASSERT_TRUE(noticeShown("Não foi possível finalizar o documento: Fora do ar"))
        << notices().join(" | ").toStdString();
    answers().answerNext(DocumentGeneration::draftExitKey, QStringLiteral("keepDraft"));
    ASSERT_TRUE(click(preview, "Fechar"));
    ASSERT_TRUE(noticeShown("Guardado como rascunho no histórico."));
}

// A publish whose answer was lost is told as unknown, not as refused; the service took it, so no draft question.
TEST_F(DocumentGenerationTest, APublishWhoseAnswerWasLostIsToldAsUnknown)
{
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::none);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("PUT", "/v1/documents/{id}", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(click(shownSidePanel(preview), "Salvar"));
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().join('|').contains("Não foi possível finalizar o documento"));
}

// From the header, Tab walks into the rows, each row and its menu in turn, also when they were read again
// after something else came on the page (a side panel opened); a row shows it holds the keyboard and Enter
// opens its preview.
TEST_F(DocumentGenerationTest, TheHistorysRowsAreWalkedAndOpenedFromTheKeyboard)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    const auto firstRow = [history]() -> QWidget* {
        for (QWidget* candidate : history->rows()) {
            if (candidate->objectName() == "historyDocumentRow")
                return candidate;
        }
        return nullptr;
    };
    const QPointer<QWidget> before(firstRow());
    ASSERT_FALSE(before.isNull());
    auto* later = new QPushButton(QStringLiteral("Depois"), host);
    host->layout()->addWidget(later);
    later->show();
    QTest::mouseClick(history->refreshButton(), Qt::LeftButton);
    QWidget* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = before ? nullptr : firstRow();
        return row && row->isVisible();
    }));
    history->refreshButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(history->refreshButton(), Qt::Key_Tab);
    EXPECT_EQ(window().focusWidget(), row) << "the first row comes right after the header";
    QTest::keyClick(row, Qt::Key_Tab);
    EXPECT_EQ(window().focusWidget(), row->findChild<QToolButton*>("historyRowMenu")) << "then the row's own menu";
    EXPECT_TRUE(showsFocus(row));
    const QWidget* cutOut = widgetOutOfTabChain(&window());
    EXPECT_EQ(cutOut, nullptr) << (cutOut ? describe(cutOut) : QString()).toStdString()
                               << " fell out of the window's Tab chain";
    row->setFocus(Qt::TabFocusReason);
    grabToPng(&window(), "documents_history_row_focus");
    QTest::keyClick(row, Qt::Key_Return);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    preview->reject();
}

TEST_F(DocumentGenerationTest, HistoryDeletesAFreshOneAsksForAnOldOneAndMovesATab)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    const auto icons = history->findChildren<QLabel*>("historyDocumentIcon");
    ASSERT_FALSE(icons.isEmpty());
    for (const QLabel* icon : icons)
        EXPECT_EQ(icon->property("iconName").toString(), "article") << "each row carries the article mark";
    grabToPng(&window(), "documents_history_rows");
    // Forty days old: only a request takes it out.
    answers().answerNext(DeletionReasonDialog::dialogKey, QStringLiteral("Emitido em duplicidade"));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Solicitar exclusão"));
    ASSERT_TRUE(noticeShown("Solicitação enviada para aprovação."));
    ASSERT_TRUE(waitUntil([history] {
        const JsonList shown = history->documents().value().value_or(JsonList {});
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QJsonObject& document) { return document.contains("pending_deletion"); });
    }));
    answers().answerNext(MoveDocumentDialog::dialogKey, QVariant(0));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Mover para outra aba"));
    ASSERT_TRUE(noticeShown("Documento movido para Prescrição."));

    // A new one goes at once, after being asked.
    panel->modeTabs()->setCurrentIndex(0);
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    answers().answerNext(DocumentGeneration::draftExitKey, QStringLiteral("finish"));
    retypeTitle("Bilhete de retorno");
    writeAndGenerate(QStringLiteral("Volte em 7 dias."), SignPath::none);
    ASSERT_TRUE(noticeShown("Documento salvo no prontuário do paciente."));
    panel->modeTabs()->setCurrentIndex(1);
    QString freshId;
    ASSERT_TRUE(waitUntil([history, &freshId] {
        for (const QJsonObject& document : history->documents().value().value_or(JsonList {})) {
            if (document.value("title") == QJsonValue("Bilhete de retorno"))
                freshId = jsonIdAsString(document.value("id")).value_or(QString());
        }
        return !freshId.isEmpty() && history->menuOf(freshId);
    }));
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(chooseMenuEntry(history->menuOf(freshId), "Excluir"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/documents/" + freshId).empty());
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(history->menuOf(freshId), "Excluir"));
    ASSERT_TRUE(
        waitUntil([this, &freshId] { return service().requestsTo("DELETE", "/v1/documents/" + freshId).size() == 1; }));
}

// A deletion from the history whose answer was lost is told as unconfirmed; the history read again shows the
// document gone.
TEST_F(DocumentGenerationTest, AHistoryDeletionWhoseAnswerWasLostShowsWhatTheServiceDid)
{
    PatientDocumentHistory* history = openHistory("dieta", "5");
    ASSERT_NE(history, nullptr);
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("DELETE", "/v1/documents/5", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("5"), "Excluir"));
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([history] { return history->menuOf("5") == nullptr; }));
}

// "Excluir" chosen again while the deletion travels asks and sends nothing more: a second one would only fail
// and say so over a deletion made.
TEST_F(DocumentGenerationTest, AHistoryDeletionOnItsWayIsNotSentTwice)
{
    PatientDocumentHistory* history = openHistory("dieta", "5");
    ASSERT_NE(history, nullptr);
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [history] {
            QAbstractButton* menu = history->menuOf("5");
            return menu && chooseMenuEntry(menu, "Excluir");
        },
        "/v1/documents/5" });
}

// A deletion request whose answer was lost keeps the dialog with its reason; left then, the history is read
// again and shows the request the service took.
TEST_F(DocumentGenerationTest, ADeletionRequestLeftAfterALostAnswerShowsWhatTheServiceHolds)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("POST", "/v1/documents/8/deletion-requests", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Solicitar exclusão"));
    DeletionReasonDialog* found = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (found = visibleDialog<DeletionReasonDialog>()) != nullptr; }));
    const QPointer<DeletionReasonDialog> dialog(found);
    type(dialog->reasonField(), QStringLiteral("Emitido em duplicidade"));
    QTest::mouseClick(dialog->requestButton(), Qt::LeftButton);
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->requestButton()->isEnabled(); }));
    EXPECT_EQ(dialog->reasonField()->toPlainText(), "Emitido em duplicidade");
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_TRUE(waitUntil([history] {
        for (const QJsonObject& document : history->documents().value().value_or(JsonList {})) {
            if (jsonIdAsString(document.value("id")) == QStringLiteral("8"))
                return document.contains("pending_deletion");
        }
        return false;
    }));
}

// Sending from the history: the form keeps the message typed through a refusal (shown in the service's words)
// and a lost answer, the press after the lost answer sends under its key and is stored once, and the form closes
// with the service's own notice on the page.
TEST_F(DocumentGenerationTest, TheHistorysSendFormClosesOnlyOnceTheServiceTookTheSend)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    const QString route = QStringLiteral("/v1/documents/{id}/send");
    service().replace(
        "POST", route, FakeAnswer::json(QJsonObject { { "message", "WhatsApp da clínica em manutenção." } }, 422));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Enviar"));
    ChannelSendDialog* found = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (found = visibleDialog<ChannelSendDialog>()) != nullptr; }));
    const QPointer<ChannelSendDialog> dialog(found);
    QTest::mouseClick(dialog->whatsAppCard(), Qt::LeftButton);
    ASSERT_EQ(dialog->channel(), "whatsapp");
    dialog->messageField()->selectAll();
    type(dialog->messageField(), QStringLiteral("Ana, segue o atestado."));
    const auto sends = [this] { return service().requestsTo("POST", "/v1/documents/8/send"); };

    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticeShown("WhatsApp da clínica em manutenção."));
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->messageField()->toPlainText(), "Ana, segue o atestado.");
    EXPECT_EQ(dialog->sendButton()->text(), "Enviar pelo WhatsApp");
    grabToPng(dialog, "send_form_refused");

    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int) {
        return QJsonObject { { "message", "Documento enviado por WhatsApp." } };
    });
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->sendButton()->isEnabled(); }));
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(notices().contains("Documento enviado por WhatsApp."));

    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(noticeShown("Documento enviado por WhatsApp."));
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> keys = idempotencyKeys(sends());
    ASSERT_EQ(keys.size(), 3);
    EXPECT_NE(keys.at(0), keys.at(1));
    EXPECT_EQ(keys.at(1), keys.at(2));
    const QJsonObject body = sends().back().json().toObject();
    EXPECT_EQ(body.value("channel"), "whatsapp");
    EXPECT_EQ(body.value("message"), "Ana, segue o atestado.");
}

// A WhatsApp send whose answer was lost, followed by the e-mail chosen instead, is another send: it goes under
// a key of its own, so the service sends the e-mail rather than answering with the WhatsApp one it took.
TEST_F(DocumentGenerationTest, AnotherChannelAfterALostSendIsANewSend)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    const std::shared_ptr<int> stored = storeLosingAnswers(
        service(), "POST", QStringLiteral("/v1/documents/{id}/send"), [](const RecordedRequest& request, int) {
            return QJsonObject { { "message",
                request.json().toObject().value("channel") == QJsonValue("email")
                    ? "Documento enviado por e-mail."
                    : "Documento enviado por WhatsApp." } };
        });
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Enviar"));
    ChannelSendDialog* found = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (found = visibleDialog<ChannelSendDialog>()) != nullptr; }));
    const QPointer<ChannelSendDialog> dialog(found);
    QTest::mouseClick(dialog->whatsAppCard(), Qt::LeftButton);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->sendButton()->isEnabled(); }));

    ASSERT_TRUE(click(dialog, "Voltar"));
    QTest::mouseClick(dialog->emailCard(), Qt::LeftButton);
    ASSERT_EQ(dialog->channel(), "email");
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(noticeShown("Documento enviado por e-mail."));
    EXPECT_EQ(*stored, 2);
    const auto sends = service().requestsTo("POST", "/v1/documents/8/send");
    const QList<QByteArray> keys = idempotencyKeys(sends);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys.at(0), keys.at(1));
    EXPECT_EQ(sends.back().json().toObject().value("channel"), "email");
}

// The pending request of the demo is decided by its numeric id.
TEST_F(DocumentGenerationTest, APendingDeletionIsApprovedByItsId)
{
    PatientDocumentHistory* history = openHistoryAsApprover();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("7"), "Aprovar exclusão"));
    ASSERT_TRUE(noticeShown("Exclusão aprovada. O documento foi para a lixeira."));
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-deletion-requests/9701/approve").size(), 1u);
    ASSERT_TRUE(waitUntil([history] { return history->menuOf("7") == nullptr; }));
}

// A decision chosen again, either way, while the first is on its way sends nothing more: a second one could
// only be refused and be told over the decision taken.
TEST_F(DocumentGenerationTest, ADeletionDecisionOnItsWayIsNotSentTwice)
{
    PatientDocumentHistory* history = openHistoryAsApprover();
    ASSERT_NE(history, nullptr);
    service().replace("POST", "/v1/document-deletion-requests/{id}/approve",
        FakeAnswer::empty().after(std::chrono::milliseconds(3500)));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("7"), "Aprovar exclusão"));
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/document-deletion-requests/9701/approve").empty(); }));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("7"), "Aprovar exclusão"));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("7"), "Negar exclusão"));
    ASSERT_TRUE(noticeShown("Exclusão aprovada. O documento foi para a lixeira."));
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-deletion-requests/9701/approve").size(), 1u);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/document-deletion-requests/9701/deny").empty());
    EXPECT_FALSE(notices().join(" | ").contains("Não foi possível decidir")) << notices().join(" | ").toStdString();
}

// A colleague who signs at once: the signed file is fetched and the history reads the new state.
TEST_F(DocumentGenerationTest, AColleagueWhoSignsAtOnceFromTheHistory)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    const std::size_t libraryReads = service().requestsTo("GET", "/v1/documents").size();
    answers().answerNext(DocumentSigning::delegateKey, QVariantMap { { "signer_id", 3 }, { "note", "  " } });
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Solicitar assinatura de outro profissional"));
    ASSERT_TRUE(noticeShown("Dra. Carla Mendes assinou na hora."));
    const auto requested = service().requestsTo("POST", "/v1/documents/8/signature-requests");
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested.front().json().toObject(), (QJsonObject { { "signer_id", 3 } }));
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("GET", "/v1/document-signature-requests/9702/signed-pdf").empty(); }));
    ASSERT_TRUE(waitUntil([history] {
        for (const QJsonObject& document : history->documents().value().value_or(JsonList {})) {
            if (document.value("id") == QJsonValue(8))
                return document.value("signature_status") == QJsonValue("signed");
        }
        return false;
    }));
    // The library beside the history shows the document's new state too.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/documents").size() > libraryReads; }));
}

// A signature or a request whose answer was lost is told as unconfirmed, never as refused, and the history is
// read again: it shows what the service did.
TEST_F(DocumentGenerationTest, ASignatureWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    struct Case
    {
        const char* kind;
        const char* id;
        bool delegated;
        const char* route;
        const char* refusal;
    };
    for (const Case& c : { Case { "outros", "8", false, "/v1/documents/8/sign-local", "Falha ao assinar" },
             Case { "laudo", "7", true, "/v1/documents/7/signature-requests", "Falha ao solicitar" } }) {
        SCOPED_TRACE(c.route);
        const QString id = QString::fromLatin1(c.id);
        open(QString::fromLatin1(c.kind));
        panel->modeTabs()->setCurrentIndex(1);
        PatientDocumentHistory* history = panel->ownHistory();
        ASSERT_TRUE(waitUntil([history, id] { return history->menuOf(id) != nullptr; }));
        const std::size_t historyReads = service().requestsTo("GET", "/v1/documents").size();
        // Twice: the client sends a request once more on a kept connection that closed under it.
        service().injectFault("POST", c.route, FakeFault { FakeFault::Kind::dropAfterWork }, 2);
        if (c.delegated)
            answers().answerNext(DocumentSigning::delegateKey, QVariantMap { { "signer_id", 3 }, { "note", "" } });
        else
            answers().answerNext(LocalA1SignDialog::dialogKey, true);
        ASSERT_TRUE(chooseMenuEntry(history->menuOf(id),
            c.delegated ? "Solicitar assinatura de outro profissional" : "Assinar com certificado A1"));
        ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
        EXPECT_FALSE(notices().contains(QString::fromUtf8(c.refusal)));
        // Read again, the history shows the signature the service made.
        EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/documents").size() > historyReads; }));
        EXPECT_TRUE(waitUntil([history, id] {
            for (const QJsonObject& document : history->documents().value().value_or(JsonList {})) {
                if (jsonIdAsString(document.value("id")) == id)
                    return document.value("signature_status") == QJsonValue("signed");
            }
            return false;
        }));
        service().clearFaults();
    }
}

// A signature under way is not offered again on its row: a second press would sign the document twice.
TEST_F(DocumentGenerationTest, ASignatureUnderWayIsNotOfferedAgain)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    service().replace("POST", "/v1/documents/{id}/sign-vidaas", FakeAnswer::hanging());
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Assinar com VIDaaS (ICP-Brasil)"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/documents/8/sign-vidaas").empty(); }));
    const QStringList entries = menuEntriesOf(history->menuOf("8"));
    EXPECT_TRUE(entries.contains("Imprimir / PDF"));
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.startsWith(u"Assinar") || entry.startsWith(u"Solicitar assinatura")) << entry.toStdString();
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents/8/sign-vidaas").size(), 1U);
}

// A signature request the service refuses keeps its dialog open with the note typed; pressed again once the
// service takes it, the dialog closes and the request's answer is told.
TEST_F(DocumentGenerationTest, ARefusedSignatureRequestKeepsItsDialogAndNote)
{
    PatientDocumentHistory* history = openHistory("laudo", "7");
    ASSERT_NE(history, nullptr);
    const QString route = QStringLiteral("/v1/documents/{id}/signature-requests");
    service().replace("POST", route, FakeAnswer::json(QJsonObject { { "message", "Profissional em férias." } }, 422));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("7"), "Solicitar assinatura de outro profissional"));
    AppFormDialog* found = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        found = visibleDialog<AppFormDialog>();
        return found && found->objectName() == u"delegateSignatureDialog";
    }));
    const QPointer<AppFormDialog> dialog(found);
    auto* note = dialog->findChild<QLineEdit*>();
    ASSERT_NE(note, nullptr);
    type(note, QStringLiteral("Revisar a conduta"));
    ASSERT_TRUE(click(dialog, "Solicitar"));
    ASSERT_TRUE(noticeShown("Profissional em férias.")) << notices().join(" | ").toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return dialog && button(dialog, "Solicitar") && button(dialog, "Solicitar")->isEnabled(); }));
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(note->text(), "Revisar a conduta");

    service().replace("POST", route,
        FakeAnswer::json(QJsonObject { { "request", QJsonObject { { "id", "r7" }, { "status", "pending" } } },
                             { "message", "Solicitação enviada para Dra. Carla Mendes." } },
            201));
    ASSERT_TRUE(click(dialog, "Solicitar"));
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(noticeShown("Solicitação enviada para Dra. Carla Mendes."));
    const auto sent = service().requestsTo("POST", "/v1/documents/7/signature-requests");
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent.back().json().toObject().value("note"), "Revisar a conduta");
    EXPECT_EQ(sent.back().json().toObject().value("signer_id"), 3);
}

// Signing again from the preview after a lost answer is the same signature: it resends the first key, so the
// service signs once.
TEST_F(DocumentGenerationTest, SigningAgainAfterALostAnswerResendsTheSameKey)
{
    open("laudo");
    writeAndGenerate(QStringLiteral("Pele sem lesões."), SignPath::self);
    DocumentPrintPreviewDialog* preview = nextPreview();
    ASSERT_NE(preview, nullptr);
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("POST", "/v1/documents/9702/sign-local", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(preview, "Assinar"));
    // Not known to be signed: back to the preview.
    DocumentPrintPreviewDialog* again = nextPreview();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(button(again, "Assinar"), nullptr);
    const QStringList shown = notices();
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString& text) { return tellsOfLostAnswer(text); }))
        << shown.join(" | ").toStdString();
    service().clearFaults();
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(again, "Assinar"));
    ASSERT_TRUE(noticeShown("Documento assinado com certificado A1"));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/documents/9702/sign-local"));
    ASSERT_GE(keys.size(), 2);
    for (const QByteArray& key : keys)
        EXPECT_EQ(key, keys.front());
    DocumentPrintPreviewDialog* ready = nextPreview();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(click(ready, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
    QCoreApplication::processEvents();
}

} // namespace

// The open document's "Enviar" sends as the history does: with the print template its last preview used.
TEST_F(DocumentGenerationTest, TheOpenDocumentIsSentWithItsPreviewsPrintTemplate)
{
    ASSERT_TRUE(reopenDocument8());
    panel->state()->rememberPrintTemplate(QStringLiteral("8"), QStringLiteral("504"));
    ConfigureSendResult chosen;
    chosen.email = QStringLiteral("ana.souza3@exemplo.com.br");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(chosen));
    AppIconButton* send = nullptr;
    for (AppIconButton* candidate : panel->composer()->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == u"Enviar" && candidate->isVisible())
            send = candidate;
    }
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/documents/8/send").empty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/documents/8/send").back().json().toObject();
    EXPECT_EQ(body.value("channel"), "email");
    EXPECT_EQ(body.value("print_template_id").toVariant().toString(), "504");
}

// The open document's "Exportar PDF" saves one file per export and tells each outcome once: a file nothing
// opened is said where it is, and a folder that cannot be written is named in an error, never as a download.
TEST_F(DocumentGenerationTest, AnExportedDocumentSaysWhereItIsOrWhyItWasNotSaved)
{
    ASSERT_TRUE(reopenDocument8());
    AppIconButton* exportButton = nullptr;
    for (AppIconButton* candidate : panel->composer()->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == u"Exportar PDF" && candidate->isVisible())
            exportButton = candidate;
    }
    ASSERT_NE(exportButton, nullptr);

    opener.opens = false;
    // Pressed twice before the file came: one file.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/documents/8/pdf").size(), 1U);
    const QString saved = opener.opened.first().toLocalFile();
    EXPECT_TRUE(QFileInfo::exists(saved));
    const QString notOpened
        = QStringLiteral("Arquivo salvo em %1, mas não foi possível abri-lo.").arg(QDir::toNativeSeparators(saved));
    ASSERT_TRUE(noticeShown(notOpened));
    EXPECT_EQ(notices().count(notOpened), 1);

    const QString blocked = unwritableFolderIn(folder.path());
    downloads = DownloadsFolder(blocked);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    const QString unsaved
        = QStringLiteral("Não foi possível salvar o arquivo em %1.").arg(QDir::toNativeSeparators(blocked));
    ASSERT_TRUE(noticeShown(unsaved));
    EXPECT_EQ(opener.opened.size(), 1) << "nothing more handed to the desktop";
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível exportar o PDF.")));
}

// The clinic's WhatsApp cannot send and the PDF to attach cannot be saved: the folder is named and nothing says
// the PDF was downloaded.
TEST_F(DocumentGenerationTest, AWhatsappFallbackWhosePdfIsNotSavedClaimsNoDownload)
{
    PatientDocumentHistory* history = openHistory("outros", "8");
    ASSERT_NE(history, nullptr);
    service().replace("POST", "/v1/documents/{id}/send",
        FakeAnswer::json(
            QJsonObject { { "code", "whatsapp_not_connected" }, { "message", "Sem WhatsApp conectado no sistema." },
                { "fallback_number", "11981371211" } },
            422));
    const QString blocked = unwritableFolderIn(folder.path());
    downloads = DownloadsFolder(blocked);
    ConfigureSendResult chosen;
    chosen.whatsapp = QStringLiteral("(11) 98137-1211");
    chosen.message = QStringLiteral("Olá, Ana");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(chosen));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("8"), "Enviar"));
    ASSERT_TRUE(
        noticeShown(QStringLiteral("Não foi possível salvar o arquivo em %1.").arg(QDir::toNativeSeparators(blocked))));
    ASSERT_TRUE(noticeShown(QStringLiteral("Sem WhatsApp conectado no sistema.")));
    for (const QString& notice : notices())
        EXPECT_FALSE(notice.contains(QStringLiteral("baixamos o PDF"), Qt::CaseInsensitive)) << notice.toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());
}

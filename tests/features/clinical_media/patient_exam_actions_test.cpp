// What the exams panel's buttons do, driven as a user would against the development service (Maria, patient
// 1: "Hemograma e glicemia" partial, "Raio X de coluna lombar" answered, "Perfil lipídico" open and written as
// a document; results under the blood, bioimpedance and "Radiografia" tags; one loose attachment).

#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/clinical_media/attachment_kind_dialog.h"
#include "features/clinical_media/clinical_media_hooks.h"
#include "features/clinical_media/exam_upload_dialog.h"
#include "features/clinical_media/models/exam_texts.h"
#include "features/clinical_media/models/exam_upload_rules.h"
#include "features/clinical_media/patient_exams_panel.h"
#include "features/clinical_media/widgets/exam_classify_dialog.h"
#include "features/clinical_media/widgets/exam_compare_markers_dialog.h"
#include "features/clinical_media/widgets/exam_question_dialogs.h"
#include "features/clinical_media/widgets/exam_request_dialog.h"
#include "features/clinical_media/widgets/exam_upload_dialog.h"
#include "features/clinical_media/widgets/patient_exam_actions.h"
#include "features/clinical_media/widgets/picked_exam_file.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"

#include "chosen_file_picker.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "text_drag.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

QJsonObject examTagOf(const char* id, const char* name) { return QJsonObject { { "id", id }, { "name", name } }; }

// These rules turn plain values into texts and choices, so they run without a panel or a service.
TEST(ExamRules, TextsDatesAndDefaults)
{
    struct SubtitleCase
    {
        QJsonObject marker;
        QString subtitle;
    };
    // The count is cut to a whole number, 2.7 to 2, and takes the singular for 1 but the plural
    // for 0. An empty unit or a missing date leaves out its part together with the separator.
    const SubtitleCase subtitles[] = {
        { { { "points", 1 }, { "unit", "mg/dL" }, { "last_date", "2024-03-05" } },
            "1 coleta · mg/dL · última 05/03/2024" },
        { {}, "0 coletas" },
        { { { "points", 2.7 }, { "unit", "" }, { "last_date", "março de 2024" } }, "2 coletas · última março de 2024" },
        // Numbers joined as they are, unpadded too: rewritten as written.
        { { { "points", 4 }, { "last_date", "2024-3-5" } }, "4 coletas · última 5/3/2024" },
        // Three parts but no date: left as it came.
        { { { "points", 3 }, { "last_date", "ab-cd-ef" } }, "3 coletas · última ab-cd-ef" },
    };
    for (const SubtitleCase& row : subtitles) {
        SCOPED_TRACE(row.subtitle.toStdString());
        EXPECT_EQ(examMarkerSubtitle(row.marker), row.subtitle);
    }

    // The default is the tag called "Outros", compared without outer spaces and without regard to
    // case. Tags 2 and 3 both match, and the first in the list wins.
    EXPECT_EQ(
        defaultExamTagId({ examTagOf("1", "Sangue"), examTagOf("2", "  OUTROS "), examTagOf("3", "Outros") }), "2");
    // With no such tag the first of the list is taken, so a new row starts with a tag as long as
    // the clinic has one.
    EXPECT_EQ(defaultExamTagId({ examTagOf("7", "Sangue"), examTagOf("8", "Raio X") }), "7");
    struct AiCase
    {
        const char* name;
        bool patient;
        bool offered;
    };
    // The reading by AI depends on the extension, in capitals or not, and on there being a
    // patient. A name without a dot is compared whole: "pdf" passes and "semponto" does not.
    for (const AiCase& row :
        { AiCase { "LAUDO.PDF", true, true }, AiCase { "foto.webp", true, true }, AiCase { "laudo.docx", true, false },
            AiCase { "pdf", true, true }, AiCase { "semponto", true, false }, AiCase { "laudo.pdf", false, false } }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(offersExamAiExtraction(QString::fromUtf8(row.name), row.patient), row.offered);
    }

    // The arguments are how many were attached, the names that failed, those attached without
    // their tag, and those whose answer did not arrive. The full "Resultado anexado" sentence is
    // for a run with nothing to report; otherwise the count is shortened to "1 anexado".
    EXPECT_EQ(examAttachNotice(1, {}, {}), "Resultado anexado.");
    EXPECT_EQ(examAttachNotice(3, {}, {}), "3 resultados anexados.");
    EXPECT_EQ(examAttachNotice(2, { "b.pdf: Arquivo grande demais." }, {}),
        "2 anexados. Não deu para anexar: b.pdf: Arquivo grande demais.");
    // Nothing attached means no count in the text, rather than "0 anexados".
    EXPECT_EQ(examAttachNotice(0, { "a.pdf" }, {}), "Não deu para anexar: a.pdf");
    EXPECT_EQ(examAttachNotice(1, {}, { "a.pdf" }), "1 anexado. a.pdf: anexado, sem etiqueta");
    // Failures and unconfirmed files are told apart in one notice, joined by a middle dot. A file
    // that failed can be sent again at once, while an unconfirmed one may already be on the
    // service.
    EXPECT_EQ(examAttachNotice(1, { "c.pdf" }, {}, { "a.pdf", "b.pdf" }),
        "1 anexado. Não deu para anexar: c.pdf · Sem confirmação de a.pdf, b.pdf: a resposta do servidor não chegou "
        "inteira; confira a lista antes de tentar de novo.");
    EXPECT_EQ(examClassifyOutcome(1, {}), "Exame marcado. Ele já aparece no histórico.");
    EXPECT_EQ(examClassifyOutcome(2, {}), "2 exames marcados. Eles já aparecem no histórico.");
    // Once a mark has failed the notice names the failures and leaves out the one that went
    // through.
    EXPECT_EQ(examClassifyOutcome(1, { "a.pdf", "arquivo" }), "Não deu para marcar: a.pdf, arquivo.");
    EXPECT_EQ(examClassifyOutcome(0, {}, { "a.pdf" }),
        "Sem confirmação de a.pdf: a resposta do servidor não chegou inteira; confira a lista antes de tentar de "
        "novo.");
    // An unconfirmed mark does not hide the successful one: both sentences are given, unlike the
    // case with failures above.
    EXPECT_EQ(examClassifyOutcome(1, {}, { "a.pdf" }),
        "Exame marcado. Ele já aparece no histórico. Sem confirmação de a.pdf: a resposta do servidor não chegou "
        "inteira; confira a lista antes de tentar de novo.");
    EXPECT_EQ(examClassifyNotice(1), "1 arquivo anexado ao prontuário ainda não está marcado como exame.");
    EXPECT_EQ(examClassifyNotice(4), "4 arquivos anexados ao prontuário ainda não estão marcados como exame.");

    // Three drafts, of which the first and last are typed results without a file. pending() must
    // pass over them and give back the one in the middle that carries a file.
    const ExamUploadResult upload { { { std::nullopt, "1", "", "<p>a</p>" },
        { ChosenFile { "x.pdf", {}, "x" }, "2", "d", std::nullopt }, { std::nullopt, "1", "", "<p>b</p>" } } };
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(upload.pending().size(), 1);
    EXPECT_EQ(upload.pending().front().file.name, "x.pdf");
    EXPECT_EQ(upload.pending().front().tagId, "2");
}

// A failure can carry its body as parsed JSON or as raw bytes, as with a request that expected a
// PDF but was answered with an error. The message has to be found in either.
TEST(ExamRules, TheServiceMessageIsReadFromJsonAndFromBytes)
{
    // Builds a refused request as an exception_ptr, the form in which a caught exception is handed
    // to examServiceMessage(). The path plays no part.
    const auto failure = [](QJsonValue body, QByteArray raw) {
        return std::make_exception_ptr(RequestFailure(ApiRequest::get(QStringLiteral("/v1/x")), 422, body, raw));
    };
    EXPECT_EQ(examServiceMessage(failure(QJsonObject { { "message", "Sem laudos." } }, {})), "Sem laudos.");
    EXPECT_EQ(examServiceMessage(failure(QJsonValue(), R"({"message":"Sem valores."})")), "Sem valores.");
    // The byte 0xFF cannot occur in UTF-8. Such a body must give no message, rather than
    // replacement characters shown to the user.
    EXPECT_EQ(examServiceMessage(failure(QJsonValue(), "\xff\xfe{")), std::nullopt) << "not UTF-8";
    // An exception that is not a RequestFailure holds no words from the service, so the caller has
    // to supply its own.
    EXPECT_EQ(examServiceMessage(std::make_exception_ptr(std::runtime_error("x"))), std::nullopt);
}

// Stands in for the system's file opener: it notes the address and reports success, so a finished
// report counts as opened without starting a program on the machine that runs the tests.
class ExamReportOpener : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    // One entry per file handed over, in order, which lets a test tell the second report from the
    // first by the size of the list.
    QList<QUrl> opened;
};

// Exchanges the three places where the panel meets the computer, which are the file chooser, the
// downloads folder and the opener, and leaves the requests going to the development service. The
// tests click real widgets and then read the notices and the recorded requests.
class PatientExamActionsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // The chooser is built over m_paths, the list that pickFiles() fills. A test therefore
        // calls pickFiles() before it presses "Escolher arquivos", and no system dialog opens.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_paths));
        });
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, m_downloads);
        // The cast gives the override the interface's type; without it the template would deduce
        // ExamReportOpener from the argument.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(m_opener));
        session();
    }

    // Returns once the first request's title is on screen, so the exams have been read before a
    // test clicks. It checks with EXPECT because ASSERT returns from the function without a value,
    // which does not compile where a pointer is returned.
    PatientExamsPanel* open(ExamPanelRights rights = { true, true })
    {
        auto* panel = show(new PatientExamsPanel(QStringLiteral("1"), rights));
        EXPECT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Hemograma e glicemia")); }));
        return panel;
    }

    // Replaces the earlier choice and writes real files, since the upload reads them from disk.
    // The content starts with the PDF mark whatever the extension, so here a file's name is what
    // tells it from another.
    void pickFiles(const QStringList& names)
    {
        m_paths.clear();
        for (const QString& name : names) {
            QFile file(m_folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 " + name.toUtf8());
            m_paths.append(file.fileName());
        }
    }

    // Waits for the dialog to appear and then for its chooser button to have a size. QTest clicks
    // at a widget's centre, which means nothing before the layout has run.
    ExamUploadDialog* uploadDialog()
    {
        ExamUploadDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamUploadDialog>()) != nullptr; }));
        // Clicks land once the dialog has laid its buttons out.
        EXPECT_TRUE(waitUntil([&] { return !findNamed<QWidget>(dialog, "examUploadPick")->size().isEmpty(); }));
        return dialog;
    }

    // Attaches one file from the header with its default tag; answers whether the run's notice came.
    bool attachOneFromHeader(PatientExamsPanel* panel, const QString& name)
    {
        // Stops at the first step that fails and answers false, so that the caller's ASSERT_TRUE
        // ends the test there.
        if (!click(panel, "Anexar resultado"))
            return false;
        ExamUploadDialog* dialog = uploadDialog();
        pickFiles({ name });
        if (!click(dialog, "Escolher arquivos") || !waitUntil([&] { return dialog->rows().size() == 1; }))
            return false;
        // Waits for the first notice of the test. It has to be called before another notice has
        // been shown, or the wait would end at once on the older one.
        return click(dialog, "Anexar") && waitUntil([this] { return !notices().isEmpty(); });
    }

    // The visible request or result card that shows `text`, or null.
    static QWidget* examCard(PatientExamsPanel* panel, const QString& text)
    {
        // Hidden cards are passed over: children of the panel can outlast what it currently shows,
        // and a click on one of them would prove nothing.
        for (QWidget* card : panel->findChildren<QWidget*>(QStringLiteral("examCard"))) {
            if (card->isVisible() && shows(card, text))
                return card;
        }
        return nullptr;
    }

    // Clicks the card that shows `text`, where it holds no button.
    static void clickCard(PatientExamsPanel* panel, const QString& text)
    {
        // The point lies near the upper left corner, 40 across and 12 down. If no card shows the
        // text nothing is clicked, and the caller notices when the dialog it waits for does not
        // come.
        if (QWidget* card = examCard(panel, text))
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 12));
    }

    // The attach icon of the request card titled `title`.
    QAbstractButton* requestAttach(PatientExamsPanel* panel, const QString& title)
    {
        // The icon has no text of its own that says which request it belongs to, so the title is
        // looked for in the widget around it.
        for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>(QStringLiteral("examRequestAttach"))) {
            if (candidate->isVisible() && shows(candidate->parentWidget(), title))
                return candidate;
        }
        return nullptr;
    }

    // Counts the recorded requests since the test began, whatever their answer. A test that
    // repeats an action must compare with an earlier count instead of expecting 1 again.
    size_t sent(const QString& method, const QString& path)
    {
        return service().requestsTo(method.toUtf8(), path).size();
    }

    // Holds the files that pickFiles() writes; QTemporaryDir removes them with the fixture.
    QTemporaryDir m_folder;
    QStringList m_paths;
    QTemporaryDir m_downloadFolder;
    // Must be declared after m_downloadFolder: members are initialised in the order of their
    // declaration, and this one reads the folder's path.
    DownloadsFolder m_downloads { m_downloadFolder.path() };
    ExamReportOpener m_opener;
};

// Less three hours, 01:30 on the 17th is 22:30 on the 16th. Taking the first ten characters of the
// text as the day would give the wrong date.
TEST_F(PatientExamActionsTest, AMarkerDateTakenAtAnInstantIsItsDayOnTheClinicsClock)
{
    // 01:30 UTC is still the day before at the clinic (UTC−3).
    EXPECT_EQ(examMarkerSubtitle({ { "points", 2 }, { "last_date", "2026-12-17T01:30:00Z" } }),
        "2 coletas · última 16/12/2026");
}

// Three drafts in one run: a file that goes through and is moved to another tag, a file that is
// refused, and a typed result. The refusal in the middle must not stop the one after it.
TEST_F(PatientExamActionsTest, AttachesResultsFromTheHeaderAndNamesTheOneThatFailed)
{
    PatientExamsPanel* panel = open();
    // The second file is refused; the others are filed as the service would.
    service().replace("POST", "/v1/patients/{id}/attachments", [this](const RecordedRequest& request) {
        // The answer depends on the file's name. An accepted file is really created in the
        // development service's store, because the request that tags it and the reload of the
        // panel both look for it there.
        QJsonObject body = request.json().toObject();
        if (body.value("file_name").toString() == "b.pdf")
            return FakeAnswer::json(QJsonObject { { "message", "Arquivo grande demais." } }, 422);
        // The patient is known from the path and not from the body, so it is added before the
        // record is stored; otherwise the attachment would belong to nobody.
        body.insert("patient_id", 1);
        return FakeAnswer::json(
            QJsonObject { { "attachment", devService().store().create("attachments", body) } }, 201);
    });
    ASSERT_TRUE(click(panel, "Anexar resultado"));
    ExamUploadDialog* dialog = uploadDialog();
    ASSERT_NE(dialog, nullptr);
    pickFiles({ "a.pdf", "b.pdf" });
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    // The chooser's label changes once there are rows, which tells the user that a second choice
    // adds to the first.
    EXPECT_NE(button(dialog, "Escolher mais"), nullptr);
    // New rows take "Outros"; the first moves to the clinic's "Radiografia".
    EXPECT_EQ(dialog->rows().front()->tagId(), "5805");
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog->rows().front(), "examUploadTag"), "Radiografia"));
    auto* typeButton = qobject_cast<AppCreateButton*>(button(dialog, "Digitar resultado"));
    ASSERT_TRUE(typeButton);
    EXPECT_EQ(typeButton->leadingIcon(), AppIconKind::notes) << "the lines of a typed text";
    ASSERT_TRUE(click(dialog, "Digitar resultado"));
    // A new typed result goes to the end of the rows, so it is the last one.
    PickedExamFile* typed = dialog->rows().back();
    // Two files are ready to go, yet the empty typed result alone keeps the whole dialog from
    // attaching.
    EXPECT_FALSE(dialog->attachButton()->isEnabled()) << "a typed result with nothing typed";
    type(typed->findChild<RichTextEdit*>(), "Glicemia 92 mg/dL");
    ASSERT_TRUE(waitUntil([&] { return dialog->attachButton()->isEnabled(); }));
    // The dialog is checked at the smaller window while it holds three rows, its tallest state in
    // this test, and the window is enlarged again before the run goes on.
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_LE(dialog->height(), 700);
    EXPECT_LE(dialog->width(), 1024);
    grabToPng(dialog, "exam_upload_dialog_1024");
    resizeWindow(1366, 768);
    ASSERT_TRUE(click(dialog, "Anexar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // The two are a.pdf and the typed result. The service's own reason follows the name of the
    // file it refused.
    EXPECT_EQ(notices().last().toStdString(), "2 anexados. Não deu para anexar: b.pdf: Arquivo grande demais.");
    // Each draft once, in order; from the header nothing is checked against a request.
    EXPECT_EQ(sent("POST", "/v1/patients/1/attachments"), 2U);
    // A typed result has no file to upload, so it goes to an address of its own instead of through
    // the attachments.
    const auto typedSent = service().requestsTo("POST", "/v1/patients/1/exam-results");
    ASSERT_EQ(typedSent.size(), 1U);
    EXPECT_TRUE(typedSent.front().json().toObject().value("result_text").toString().contains("Glicemia 92 mg/dL"));
    // Started from the header, the result belongs to no request, so the key is left out altogether
    // rather than sent empty.
    EXPECT_FALSE(typedSent.front().json().toObject().contains("exam_request_id"));
    const auto& all = service().requests();
    const auto tag = std::find_if(
        all.begin(), all.end(), [](const RecordedRequest& r) { return r.method == "PUT" && r.path.endsWith("/exam"); });
    // The first request that tags an attachment is that of a.pdf, since b.pdf was refused and has
    // no attachment to tag. Asserted before the iterator is read.
    ASSERT_NE(tag, all.end());
    const QList<RecordedRequest> tagged { *tag };
    EXPECT_EQ(tagged.front().json().toObject().value("exam_tag_id").toVariant().toString(), "702");
    EXPECT_FALSE(tagged.front().json().toObject().contains("exam_request_id"));
    // Comparing a result with what was asked makes sense just for one joined to a request, so none
    // of the requests may ask for the check.
    const auto& requests = service().requests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
        [](const RecordedRequest& r) { return r.path.endsWith("exam-completeness"); }));
    // The first reading was the one open() waited for; the second comes after the run and shows
    // the new results.
    EXPECT_TRUE(waitUntil([&] { return sent("GET", "/v1/patients/1/exams") == 2; })) << "reloaded";
}

// Attaching takes two requests, the upload and then the tag. When the second fails the upload
// stands, so the file counts as attached and the notice says what it lacks.
TEST_F(PatientExamActionsTest, AFileWhoseTagIsRefusedIsCountedAttachedAndNotSentTwice)
{
    PatientExamsPanel* panel = open();
    // Just the tag request is refused; the upload still goes to the development service, which
    // keeps the file.
    service().replace("PUT", "/v1/patients/{id}/attachments/{item}/exam",
        FakeAnswer::json(QJsonObject { { "message", "Tag inválida." } }, 422));
    ASSERT_TRUE(attachOneFromHeader(panel, "laudo.pdf"));
    EXPECT_EQ(notices().last(), "1 anexado. laudo.pdf: anexado, sem etiqueta");
    // A failed tag does not lead to another upload, which would leave the patient with the same
    // file twice.
    EXPECT_EQ(sent("POST", "/v1/patients/1/attachments"), 1U);
    // The file is on the service: the panel reads it again, as a loose attachment to mark.
    ASSERT_TRUE(waitUntil(
        [&] { return shows(panel, "2 arquivos anexados ao prontuário ainda não estão marcados como exame."); }));
}

// A lost answer is neither success nor failure. The file must not be counted as attached nor named
// among the failures, as either could be untrue.
TEST_F(PatientExamActionsTest, AFileWhoseAnswerWasLostIsToldUnconfirmedAndTheListReadAgain)
{
    PatientExamsPanel* panel = open();
    // The service files the attachment, then the connection closes before its answer.
    service().injectFault("POST", "/v1/patients/{id}/attachments", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(attachOneFromHeader(panel, "laudo.pdf"));
    EXPECT_EQ(notices().last(),
        "Sem confirmação de laudo.pdf: a resposta do servidor não chegou inteira; confira a lista antes de tentar "
        "de novo.");
    // The upload is not repeated by itself: the service has filed the first one, and a repeat
    // would file a second.
    EXPECT_EQ(sent("POST", "/v1/patients/1/attachments"), 1U);
    // What the service kept shows before the user attaches the file again.
    ASSERT_TRUE(waitUntil(
        [&] { return shows(panel, "2 arquivos anexados ao prontuário ainda não estão marcados como exame."); }));
}

// Follows a result from a request's own card through the reading by AI to the check against the
// request, where the user decides to keep it apart.
TEST_F(PatientExamActionsTest, AResultReadByTheAiJoinsItsRequestAndIsCheckedAgainstIt)
{
    PatientExamsPanel* panel = open();
    EXPECT_NE(button(panel, "Mover de aba"), nullptr) << "the open request written as a document";
    // The dialog opened from a card knows its request, unlike the one from the header, and this is
    // what later puts exam_request_id into the requests.
    QAbstractButton* attach = requestAttach(panel, "Perfil lipídico");
    ASSERT_NE(attach, nullptr);
    QTest::mouseClick(attach, Qt::LeftButton);
    ExamUploadDialog* dialog = uploadDialog();
    EXPECT_TRUE(shows(dialog, "Resultado da solicitação: Perfil lipídico"));
    // The development service reads the second file and not the first. The capitals in the second
    // extension also show that the offer of a reading ignores case.
    pickFiles({ "ilegivel.pdf", "perfil-lipidico.PDF" });
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    PickedExamFile* unreadable = dialog->rows().front();
    PickedExamFile* lipids = dialog->rows().back();
    ASSERT_TRUE(unreadable->offersAi() && lipids->offersAi());
    // A failed reading stays on its row, with its reason and another try.
    ASSERT_TRUE(click(unreadable, "Extrair com IA"));
    ASSERT_TRUE(waitUntil([&] { return shows(unreadable, "O arquivo não tem texto legível."); }));
    EXPECT_NE(button(unreadable, "Tentar de novo"), nullptr);
    // Taking the row away destroys it, so the pointer to it must not be used from here on; the
    // other row's pointer stays good.
    QTest::mouseClick(findNamed<QAbstractButton>(unreadable, "examUploadRemove"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    ASSERT_TRUE(click(lipids, "Extrair com IA"));
    // A good reading opens the row's editor with the text and withdraws the question, so the same
    // file is not read twice.
    ASSERT_TRUE(waitUntil([&] { return lipids->showsResult() && !lipids->offersAi(); }));
    EXPECT_TRUE(lipids->resultController()->plainText().contains("Colesterol total"));
    // The check finds what is missing; the user keeps it out of the request.
    answers().answerNext(examPartialConfirmKey, false);
    // The answer to the coming question is queued before this click, because the question opens by
    // itself once the service has replied to the check.
    ASSERT_TRUE(click(dialog, "Anexar"));
    // This notice is the last of the run. By then the earlier two have been shown as well, so they
    // can be looked up without waiting.
    ASSERT_TRUE(waitUntil([this] { return notices().contains("O resultado ficou no histórico, fora do pedido."); }));
    EXPECT_TRUE(notices().contains("Resultado anexado."));
    EXPECT_TRUE(notices().contains("Conferindo o resultado com o pedido..."));
    const auto& requests = service().requests();
    const auto put = std::find_if(requests.begin(), requests.end(),
        [](const RecordedRequest& r) { return r.method == "PUT" && r.path.endsWith("/exam"); });
    ASSERT_NE(put, requests.end());
    // The result is tagged with its request from the start, although the user declines later. The
    // service can then compare the two, and declining takes the link away again.
    EXPECT_EQ(put->json().toObject().value("exam_request_id").toString(), "5812");
    EXPECT_TRUE(put->json().toObject().value("result_text").toString().contains("Colesterol total"));
    // Collects the actions sent to the completeness address in their order: first the comparison,
    // then the removal from the request after the user's "no".
    QStringList actions;
    for (const RecordedRequest& r : requests) {
        if (r.path.endsWith("exam-completeness"))
            actions.append(r.json().toObject().value("action").toString());
    }
    EXPECT_EQ(actions, (QStringList { "check", "unlink" }));
}

// A typed result that covers the whole request makes the earlier partial ones superfluous. The
// user is asked whether to replace them, and answering yes deletes them.
TEST_F(PatientExamActionsTest, ACompleteResultReplacesTheEarlierPartialOnes)
{
    PatientExamsPanel* panel = open();
    QAbstractButton* attach = requestAttach(panel, "Hemograma e glicemia");
    ASSERT_NE(attach, nullptr);
    QTest::mouseClick(attach, Qt::LeftButton);
    ExamUploadDialog* dialog = uploadDialog();
    ASSERT_TRUE(click(dialog, "Digitar resultado"));
    // The text is put in through the row's controller instead of by keys, which is enough here
    // because the row reads its result from the same controller.
    RichTextController* text = dialog->rows().front()->resultController();
    Delta change;
    // Names a value for everything the request asks for, blood count and glucose. With something
    // missing, the question about partial results would come instead of the one about replacing.
    change.insert(QStringLiteral("Hemoglobina 13,9; Leucócitos 6.100; Glicemia de jejum 88"));
    text->compose(change, TextSelection::collapsed(10));
    // The controller's change has to reach the dialog before its button turns on; clicking earlier
    // would press a disabled button.
    ASSERT_TRUE(waitUntil([&] { return dialog->attachButton()->isEnabled(); }));
    // Queued ahead under the key of the replacing question: true replaces, false would keep the
    // earlier results.
    answers().answerNext(examReplacePartialKey, true);
    ASSERT_TRUE(click(dialog, "Anexar"));
    // Both results joined before are taken out, one by one.
    ASSERT_TRUE(waitUntil([&] {
        // Both counts are compared with exactly 1, so a deletion sent twice would fail here as
        // surely as a missing one.
        return sent("DELETE", "/v1/patients/1/attachments/1") == 1
            && sent("DELETE", "/v1/patients/1/attachments/5803") == 1;
    }));
    // The earlier result's file disappears from the screen just after the panel has read the list
    // again.
    ASSERT_TRUE(waitUntil([&] { return !shows(panel, "hemograma-retorno.pdf"); }));
    // The typed result itself carries the id of the request it answers.
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/patients/1/exam-results")
                  .front()
                  .json()
                  .toObject()
                  .value("exam_request_id")
                  .toString(),
        "8");
}

// An attachment filed with the patient's record becomes an exam when it is given a tag. It is not
// uploaded again, so just one tagging request is expected.
TEST_F(PatientExamActionsTest, MarksALooseAttachmentAsAnExam)
{
    PatientExamsPanel* panel = open();
    EXPECT_TRUE(shows(panel, "1 arquivo anexado ao prontuário ainda não está marcado como exame."));
    ASSERT_TRUE(click(panel, "Marcar como exame"));
    ExamClassifyDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamClassifyDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, "raio-x-coluna.jpg"));
    EXPECT_TRUE(shows(dialog, "Retorno")) << "the entry it is attached to";
    auto* tag = findNamed<AppSelectField>(dialog, "examClassifyTag");
    ASSERT_TRUE(chooseOption(tag, "Radiografia"));
    // With the single row set to "Não é exame" there is nothing left to mark, so the button turns
    // off; choosing a tag again turns it back on.
    ASSERT_TRUE(chooseOption(tag, "Não é exame"));
    EXPECT_FALSE(dialog->markButton()->isEnabled());
    ASSERT_TRUE(chooseOption(tag, "Radiografia"));
    ASSERT_TRUE(click(dialog, "Marcar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Exame marcado. Ele já aparece no histórico."); }));
    // The address holds the attachment's own id, 2, and there is a single request even though the
    // choice was changed three times in the dialog.
    const auto tagged = service().requestsTo("PUT", "/v1/patients/1/attachments/2/exam");
    ASSERT_EQ(tagged.size(), 1U);
    EXPECT_EQ(tagged.front().json().toObject().value("exam_tag_id").toVariant().toString(), "702");
    // The number in the tab counts its results: the new one brings "Radiografia" from 1 to 2.
    ASSERT_TRUE(waitUntil([&] { return button(panel, "Radiografia (2)") != nullptr; }));
    EXPECT_FALSE(shows(panel, "ainda não está marcado como exame"));
}

// The same doubt as with a lost upload, for a mark: the service has done the work, and the user is
// told to look at the list instead of being told it failed.
TEST_F(PatientExamActionsTest, AMarkWhoseAnswerWasLostIsToldUnconfirmedAndTheListReadAgain)
{
    PatientExamsPanel* panel = open();
    // The fault strikes after the service has done its work, so what it keeps and what the panel
    // was told differ.
    service().injectFault("PUT", "/v1/patients/{id}/attachments/{item}/exam", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(panel, "Marcar como exame"));
    ExamClassifyDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamClassifyDialog>()) != nullptr; }));
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog, "examClassifyTag"), "Radiografia"));
    ASSERT_TRUE(click(dialog, "Marcar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // Just the beginning is compared, up to the file's name; the advice after it is covered with
    // the notice texts above.
    EXPECT_TRUE(notices().last().startsWith("Sem confirmação de raio-x-coluna.jpg")) << notices().last().toStdString();
    // The service marked it: the panel read again shows it under its tag.
    EXPECT_TRUE(waitUntil([&] { return button(panel, "Radiografia (2)") != nullptr; }));
}

// One comparison is two requests to the same address. The first, marked as a preview, gives the
// markers found; the second, after the user has chosen among them, gives the PDF. The test runs it
// with the whole list and then with a part of it.
TEST_F(PatientExamActionsTest, ComparesTheBloodTestsByAiAndSavesTheReport)
{
    PatientExamsPanel* panel = open();
    auto* compare = findNamed<QAbstractButton>(panel, "examCompare");
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isEnabled()) << "the blood tab is chosen first";
    // Every marker kept: the report is asked without a list.
    answers().answerNext(AppChoiceDialog::dialogKey, QString("table"));
    // These two keys are the whole list that the development service finds, so the answer stands
    // for a dialog left as it opened.
    answers().answerNext(ExamCompareMarkersDialog::dialogKey, QStringList { "hemoglobina", "leucocitos" });
    QTest::mouseClick(compare, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Relatório comparativo baixado."); }));
    auto reports = service().requestsTo("POST", "/v1/patients/1/exams/compare");
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_TRUE(reports.front().json().toObject().value("preview").toBool());
    // The chosen format travels as the plain word that the format question answered, "table" or
    // "chart".
    EXPECT_EQ(reports.back().json().toObject().value("format").toString(), "table");
    // Keeping the whole list leaves the key out, which asks for a report on everything. A list is
    // sent when something has been unchecked, as in the second half.
    EXPECT_FALSE(reports.back().json().toObject().contains("markers"));
    ASSERT_EQ(m_opener.opened.size(), 1);
    EXPECT_TRUE(m_opener.opened.front().toLocalFile().endsWith(".pdf"));
    // The report must have been written to the downloads folder before it is handed to the opener,
    // and an empty file would not do.
    EXPECT_TRUE(QFile(m_opener.opened.front().toLocalFile()).size() > 0);

    // Now one marker left out, in the dialog itself.
    answers().answerNext(AppChoiceDialog::dialogKey, QString("chart"));
    // Looked up anew because the panel shows "examComparing" in its place while a comparison is
    // made, so the earlier pointer may be stale.
    compare = findNamed<QAbstractButton>(panel, "examCompare");
    QTest::mouseClick(compare, Qt::LeftButton);
    // This time no answer is queued for the markers, so the dialog really opens and is worked by
    // hand.
    ExamCompareMarkersDialog* markers = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (markers = visibleDialog<ExamCompareMarkersDialog>()) != nullptr; }));
    // The comparison is still under way while the dialog waits for the user, so the busy button
    // must be the one on the panel.
    auto* comparing = findNamed<QAbstractButton>(panel, "examComparing");
    ASSERT_NE(comparing, nullptr) << "Gerando comparativo";
    const BusyButtonIcon* spinner = comparing->findChild<BusyButtonIcon*>();
    EXPECT_TRUE(spinner && spinner->isBusy()) << "a spinner turns while the comparison is made";
    EXPECT_TRUE(shows(markers, "1 coleta · g/dL"));
    // 520 plus a margin of 24 on either side makes 568.
    EXPECT_EQ(markers->width(), 520 + 2 * 24) << "the list 520 wide inside the margins";
    auto* all = findNamed<QCheckBox>(markers, "examMarkersAll");
    // The label says what a click would do. It opens with all markers chosen, so it offers to
    // clear them.
    EXPECT_EQ(all->text(), "Desmarcar todos");
    all->click();
    // A report on no marker at all cannot be asked for. Checking one marker is enough to turn the
    // button on again.
    EXPECT_FALSE(markers->generateButton()->isEnabled());
    EXPECT_EQ(all->text(), "Marcar todos");
    // The last marker in the list is "leucocitos", the single key expected in the request below.
    markers->findChildren<QCheckBox*>(QStringLiteral("examMarker")).back()->click();
    EXPECT_TRUE(markers->generateButton()->isEnabled());
    grabToPng(markers, "exam_compare_markers");
    ASSERT_TRUE(click(markers, "Gerar comparativo"));
    // The second file handed over is the sign that the second report has arrived and been saved.
    ASSERT_TRUE(waitUntil([&] { return m_opener.opened.size() == 2; }));
    reports = service().requestsTo("POST", "/v1/patients/1/exams/compare");
    // With one marker left out the chosen keys are sent, as an array even when there is one.
    EXPECT_EQ(reports.back().json().toObject().value("markers").toArray(), QJsonArray { "leucocitos" });
    EXPECT_EQ(reports.back().json().toObject().value("format").toString(), "chart");
    // The next steps need the panel at rest, with the ordinary button back in its place.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QAbstractButton>(panel, "examCompare") != nullptr; }));

    // A tab that is neither blood nor bioimpedance cannot be compared.
    ASSERT_TRUE(click(panel, "Radiografia (1)"));
    compare = findNamed<QAbstractButton>(panel, "examCompare");
    EXPECT_FALSE(compare->isEnabled());
    // The button stays visible on such a tab and explains itself, instead of vanishing without a
    // reason.
    EXPECT_EQ(compare->toolTip(), "Comparar por IA funciona só em exame de sangue e bioimpedância.");
}

// Two ways for a comparison to end without a report: an answer that is empty, and a refusal whose
// words come from the service.
TEST_F(PatientExamActionsTest, AComparisonWithoutValuesOrReportSaysSo)
{
    PatientExamsPanel* panel = open();
    service().replace("POST", "/v1/patients/{id}/exams/compare", [](const RecordedRequest& request) {
        // Beside one marker that has just its key, the preview brings the number 7, which is no
        // marker. The comparison must go on with the one it can use.
        if (request.json().toObject().value("preview").toBool())
            return FakeAnswer::json(QJsonObject { { "markers", QJsonArray { QJsonObject { { "key", "k" } }, 7 } } });
        // Status 200 and the type of a PDF, but not a single byte. Success is therefore judged by
        // the content as well as by the status.
        return FakeAnswer::text(QByteArray(), 200, "application/pdf");
    });
    answers().answerNext(AppChoiceDialog::dialogKey, QString("table"));
    answers().answerNext(ExamCompareMarkersDialog::dialogKey, QStringList { "k" });
    QTest::mouseClick(findNamed<QAbstractButton>(panel, "examCompare"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("A IA não devolveu o relatório. Tente de novo."); }));
    // An empty report is not written out and opened, which would show the user a broken file.
    EXPECT_TRUE(m_opener.opened.isEmpty());
    service().replace("POST", "/v1/patients/{id}/exams/compare",
        FakeAnswer::json(QJsonObject { { "message", "Limite de comparações do mês atingido." } }, 429));
    // Just the format is answered ahead, since the refusal already meets the preview and the
    // question about the markers is not reached.
    answers().answerNext(AppChoiceDialog::dialogKey, QString("table"));
    // The button has to come back after a failure too, or the user could not try again.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QAbstractButton>(panel, "examCompare") != nullptr; }));
    QTest::mouseClick(findNamed<QAbstractButton>(panel, "examCompare"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Limite de comparações do mês atingido."); }));
}

// Covers the request's dialog from reading to signing. The five signings that reach the service
// end in different ways, and the key each one carries is compared at the end.
TEST_F(PatientExamActionsTest, ARequestOpensWithItsTextAndItsDocumentIsSigned)
{
    PatientExamsPanel* panel = open();
    // The request written as a document.
    clickCard(panel, "Perfil lipídico");
    ExamRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamRequestDialog>()) != nullptr; }));
    // The dialog appears before the request's record has arrived, so what it shows is checked
    // after the loading ends.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, "Pedido por Dr. Bruno Lima"));
    // The record is read once for the opening, at its own id.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/medical-records/5812").size(), 1U);
    EXPECT_FALSE(shows(dialog, "Resultados anexados")) << "nothing joined yet";
    grabToPng(dialog, "exam_request_dialog");
    // The request's text is selected with the mouse and copied.
    auto* text = findNamed<RichContentPreview>(dialog, "examRequestBody");
    ASSERT_NE(text, nullptr);
    // A preview without height has no text to drag across; the drag's end point is worked out from
    // its size.
    ASSERT_TRUE(waitUntil([text] { return text->isVisible() && text->height() > 0; }));
    dragAcross(text, QPoint(0, 2), QPoint(text->width() - 1, text->height() - 1));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is put on the clipboard first. If the copy did nothing, "antes" would be found
    // below instead of some leftover that might look right.
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "Colesterol total e frações (HDL, LDL) e triglicerídeos, em jejum de 12 horas.");
    // Declining the certificate's question sends nothing.
    answers().answerNext(LocalA1SignDialog::dialogKey, false);
    ASSERT_TRUE(click(dialog, "Assinar"));
    EXPECT_EQ(sent("POST", "/v1/documents/5813/sign-local"), 0U);
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    // A finished signing opens the preview of the signed PDF. Answering it ahead with nothing lets
    // it end at once, so the request's dialog is free for the next signing.
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(dialog, "Assinar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Pedido assinado com certificado A1"); }));
    EXPECT_EQ(sent("POST", "/v1/documents/5813/sign-local"), 1U);
    // Every answer ends the signing while the dialog is still up: success, refusal and a lost answer.
    const auto signingEnded = [&dialog] { return waitUntil([&dialog] { return !dialog->isSigning(); }); };
    EXPECT_TRUE(signingEnded());
    // A refusal says the service's words; a lost answer is no refusal: the signature may be done.
    service().replace("POST", "/v1/documents/{id}/sign-local",
        FakeAnswer::json(QJsonObject { { "message", "Certificado vencido." } }, 422));
    // No answer is queued for the preview from here on, because a refused or lost signing has no
    // signed PDF to show.
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(dialog, "Assinar"));
    ASSERT_TRUE(waitUntil([this] { return notices().last() == "Certificado vencido."; }));
    EXPECT_TRUE(signingEnded());
    service().injectFault("POST", "/v1/documents/{id}/sign-local", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(dialog, "Assinar"));
    // The lost answer is told in words of its own and not as a refusal, since the document may
    // have been signed.
    ASSERT_TRUE(waitUntil([this] { return tellsOfLostAnswer(notices().last()); })) << notices().last().toStdString();
    EXPECT_TRUE(signingEnded());
    // None of the outcomes closes the dialog, so the user can look at the request and sign again
    // from the same place.
    EXPECT_TRUE(dialog->isVisible());
    // Signed again after the lost answer: the same signing, under its first key; the next one is new.
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(dialog, "Assinar"));
    // The fourth signing is the repeat of the lost one. It meets the refusal set up above, which
    // is a definite answer and ends the use of that key.
    ASSERT_TRUE(waitUntil([this] { return sent("POST", "/v1/documents/5813/sign-local") == 4U; }));
    EXPECT_TRUE(signingEnded());
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(dialog, "Assinar"));
    ASSERT_TRUE(waitUntil([this] { return sent("POST", "/v1/documents/5813/sign-local") == 5U; }));
    EXPECT_TRUE(signingEnded());
    // The five keys in order: success, refusal, lost answer, its repeat, and a new signing. An
    // idempotency key lets the service recognise a repeated request, so it may be reused just
    // where the outcome is unknown.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/documents/5813/sign-local"));
    // Asserted before the list is indexed, since an index past its end is an error.
    ASSERT_EQ(keys.size(), 5);
    EXPECT_EQ(keys[2], keys[3]) << "the lost signing, again";
    EXPECT_NE(keys[3], keys[4]) << "a signing after a definite answer is a new one";
    EXPECT_NE(keys[1], keys[2]) << "after a refusal the next signing is new";
    EXPECT_NE(keys[0], keys[1]) << "after a success the next signing is new";
    // Closed before the next card is clicked, so that the search for a visible dialog finds the
    // new one and not this.
    dialog->close();

    // A request without a document shows only "Fechar", and what is joined to it.
    clickCard(panel, "Hemograma e glicemia");
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamRequestDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, "Resultados anexados"));
    // Signing works on a document, and this request was not written as one, so there is nothing to
    // offer.
    EXPECT_EQ(button(dialog, "Assinar"), nullptr);
    EXPECT_NE(button(dialog, "Fechar"), nullptr);
}

// "Assinar" is off while the signing travels, so the document is not signed twice; it comes back after.
TEST_F(PatientExamActionsTest, ARequestsSigningOnItsWayTakesNoSecondPress)
{
    using namespace std::chrono_literals;
    PatientExamsPanel* panel = open();
    clickCard(panel, "Perfil lipídico");
    ExamRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamRequestDialog>()) != nullptr; }));
    // Three seconds leave enough time to look at the button and press it again before the answer
    // arrives.
    service().injectFault("POST", "/v1/documents/{id}/sign-local", { FakeFault::Kind::late, 3000ms });
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
    // The same button is kept through the whole test: its state is read during the wait and again
    // after it.
    QAbstractButton* sign = button(dialog, "Assinar");
    ASSERT_NE(sign, nullptr);
    sign->click();
    // The request has to be on its way before the button is examined; before that the
    // certificate's question is still being answered.
    ASSERT_TRUE(waitUntil([this] { return sent("POST", "/v1/documents/5813/sign-local") == 1; }));
    EXPECT_FALSE(sign->isEnabled()) << "off while the signing travels";
    // A second consent is laid ready on purpose. If the second press got through, it would find
    // its answer, sign again and raise the count below to 2.
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    // QAbstractButton::click() does nothing on a disabled button, which is just what is tested.
    sign->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Pedido assinado com certificado A1"); }));
    EXPECT_TRUE(waitUntil([sign] { return sign->isEnabled(); }));
    EXPECT_EQ(sent("POST", "/v1/documents/5813/sign-local"), 1U);
    EXPECT_TRUE(waitUntil([dialog] { return !dialog->isSigning(); })) << "the late answer ends the wait";
    // Takes back the consent that the second press did not use, so it does not stay pending at the
    // end of the test.
    answers().take(LocalA1SignDialog::dialogKey);
    dialog->close();
}

// The request's PDF is sent to the patient from the preview's side panel, with the template on screen; the
// signed PDF has the same panel.
TEST_F(PatientExamActionsTest, ARequestsPdfIsSentFromThePreviewsSidePanel)
{
    // Two sendings for each window size: by WhatsApp with a print template before the signing, and
    // by e-mail after it. The smaller window also shows whether the preview with its panel still
    // fits.
    PatientExamsPanel* panel = open();
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        clickCard(panel, "Perfil lipídico");
        ExamRequestDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamRequestDialog>()) != nullptr; }));
        // The buttons of the document are looked for once the request has loaded, when the dialog
        // knows that it has one.
        ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
        EXPECT_EQ(button(dialog, "Ver e imprimir"), nullptr);
        ASSERT_TRUE(click(dialog, "Ver, imprimir e enviar"));
        DocumentPrintPreviewDialog* preview = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // The preview makes its first PDF and reads the templates at the same time. Both must
            // be done before a template can be chosen without crossing the first generation.
            preview = visibleDialog<DocumentPrintPreviewDialog>();
            return preview && !preview->isGenerating() && !preview->isLoadingTemplates();
        }));
        ASSERT_TRUE(chooseOption(preview->templateField(), "Papel timbrado"));
        // Choosing a template makes the PDF anew, so the wait is for the end of that generation
        // and for a PDF to be there.
        ASSERT_TRUE(waitUntil([preview] { return !preview->isGenerating() && preview->hasPdf(); }));
        auto* side = preview->findChild<ReadyDocSidePanel*>();
        ASSERT_NE(side, nullptr);
        ASSERT_TRUE(click(side, "WhatsApp"));
        // The section first reads whom and from where it can send; before that the recipient's
        // line has nothing to show.
        ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
        EXPECT_TRUE(window().geometry().contains(preview->frameGeometry()));
        const QString suffix = QString::number(size.width());
        grabToPng(preview, "exam_request_pdf_whatsapp_" + suffix);
        EXPECT_EQ(side->recipientLine()->text(), "Para: (11) 98137-1211 (da ficha)");
        // The recorded requests add up over both passes of the loop, so the sending is measured
        // against this count and not against a fixed number.
        const size_t before = sent("POST", "/v1/documents/5813/send");
        QTest::mouseClick(side->sendButton(), Qt::LeftButton);
        // The request being recorded is not the end of the sending: the notice and the closed
        // section come with its answer.
        ASSERT_TRUE(waitUntil([&] { return sent("POST", "/v1/documents/5813/send") > before && !side->isSending(); }));
        EXPECT_TRUE(notices().contains("Documento enviado por WhatsApp."));
        // After a successful sending the section closes, which also keeps a second press from
        // sending the document twice.
        EXPECT_EQ(side->openSection(), ReadyDocSidePanel::Section::none);
        const QJsonObject body = service().requestsTo("POST", "/v1/documents/5813/send").back().json().toObject();
        EXPECT_EQ(body.value("channel"), "whatsapp");
        EXPECT_EQ(body.value("instance_id"), "w1");
        // The template sent must be the one on screen. With none selected, "-" is compared
        // instead, which matches no id, so the check fails rather than reading an empty optional.
        EXPECT_EQ(body.value("print_template_id").toVariant().toString(), preview->selectedTemplateId().value_or("-"));
        EXPECT_EQ(body.value("print_template_id").toVariant().toString(), "504");
        preview->close();
        // Waited for, because the signed preview further down is found by the same type.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));

        // Signed: the final PDF opens with the panel, which sends it without a template.
        answers().answerNext(LocalA1SignDialog::dialogKey, true);
        // No answer is queued for the preview this time, unlike in the signing test, so the signed
        // PDF stays open to be worked with.
        ASSERT_TRUE(click(dialog, "Assinar"));
        DocumentPrintPreviewDialog* signedPreview = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (signedPreview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
        // The panel can come later than the preview that holds it, so it gets a wait of its own.
        ReadyDocSidePanel* signedSide = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (signedSide = signedPreview->findChild<ReadyDocSidePanel*>()) != nullptr; }));
        ASSERT_TRUE(click(signedSide, "E-mail"));
        ASSERT_TRUE(waitUntil([signedSide] { return signedSide->isLoaded(); }));
        EXPECT_TRUE(window().geometry().contains(signedPreview->frameGeometry()));
        grabToPng(signedPreview, "exam_request_signed_email_" + suffix);
        EXPECT_EQ(signedSide->emailField()->text(), "maria.silva1@exemplo.com.br");
        QTest::mouseClick(signedSide->sendButton(), Qt::LeftButton);
        // The WhatsApp sending has already raised the count by one, so the e-mail is the request
        // that takes it past before + 1.
        ASSERT_TRUE(waitUntil(
            [&] { return sent("POST", "/v1/documents/5813/send") > before + 1 && !signedSide->isSending(); }));
        EXPECT_TRUE(notices().contains("Documento enviado por e-mail."));
        const QJsonObject signedBody = service().requestsTo("POST", "/v1/documents/5813/send").back().json().toObject();
        EXPECT_EQ(signedBody.value("channel"), "email");
        EXPECT_EQ(signedBody.value("email"), "maria.silva1@exemplo.com.br");
        // A signed PDF is final: laying it out again with a template would change the file that
        // was signed.
        EXPECT_FALSE(signedBody.contains("print_template_id"));
        signedPreview->close();
        ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
        dialog->close();
        // The next pass clicks the same card and looks for the same type of dialog, so this one
        // must be gone first.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<ExamRequestDialog>() == nullptr; }));
    }
}

// Covers what the cards offer beside opening: repeating a request, moving it to another tab and
// deleting it. Repeating depends on a listener, as the panel just announces it and leaves the
// copying to whoever listens.
TEST_F(PatientExamActionsTest, RequestsAreDeletedMovedAndRepeatedWhereSomeoneListens)
{
    PatientExamsPanel* panel = open();
    EXPECT_EQ(button(panel, "Repetir pedido"), nullptr) << "nobody copies a repeated request here";
    QList<RepeatDocumentNotification> repeats;
    QObject::connect(panel, &PatientExamsPanel::repeatDocumentRequested, panel,
        [&repeats](const RepeatDocumentNotification& n) { repeats.append(n); });
    // The cards are drawn with or without the button according to who listens at that moment.
    // Connecting alone does not redraw them, so the panel is loaded again.
    panel->load();
    ASSERT_TRUE(waitUntil([&] { return button(panel, "Repetir pedido") != nullptr; }));
    const QList<QAbstractButton*> all = panel->findChildren<QAbstractButton*>();
    QList<QAbstractButton*> repeatButtons;
    // The hidden buttons are skipped, since those of the earlier drawing may still be children of
    // the panel.
    for (QAbstractButton* b : all) {
        if (b->isVisible() && b->text() == u"Repetir pedido")
            repeatButtons.append(b);
    }
    // One for each of the three requests; the indexes used below rest on this number.
    ASSERT_EQ(repeatButtons.size(), 3);
    QTest::mouseClick(repeatButtons.back(), Qt::LeftButton);
    // The last request was written as a document, so its id is enough and the signal comes during
    // the click, without a wait.
    ASSERT_EQ(repeats.size(), 1);
    EXPECT_EQ(repeats.front().documentId, "5813");
    EXPECT_EQ(sent("GET", "/v1/patients/1/medical-records/5812"), 0U) << "a document needs no record";
    QTest::mouseClick(repeatButtons.front(), Qt::LeftButton);
    // The first request has no document. Its record has to be fetched before it can be announced,
    // hence the wait here and none for the other.
    ASSERT_TRUE(waitUntil([&] { return repeats.size() == 2; }));
    // Without a document the announcement carries the record itself, from which the request can be
    // copied.
    EXPECT_EQ(repeats.back().record->value("title").toString(), "Solicitação de exames");

    // Only the open request with a document and no result moves.
    QList<QAbstractButton*> moves;
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text() == u"Mover de aba")
            moves.append(b);
    }
    EXPECT_EQ(moves.size(), 1);

    // The deletion asks for confirmation first; the yes is queued before the click that brings the
    // question.
    answers().answerNext(confirmDialogKey, true);
    QList<QAbstractButton*> deletes;
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text() == u"Excluir")
            deletes.append(b);
    }
    ASSERT_EQ(deletes.size(), 3);
    // The middle card is the X-ray request, whose record has the id 5811 checked below.
    QTest::mouseClick(deletes.at(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação excluída."); }));
    EXPECT_EQ(sent("DELETE", "/v1/patients/1/medical-records/5811"), 1U);
    ASSERT_TRUE(waitUntil([&] { return !shows(panel, "Raio X de coluna lombar"); }));
}

// The cards and the partial badge are reached by Tab, show it, and open with Enter or Space.
TEST_F(PatientExamActionsTest, CardsAndThePartialBadgeOpenFromTheKeyboard)
{
    // Works the cards and the badge without the mouse. The policy is checked as well as the focus,
    // because a widget can take focus from code and still be out of Tab's reach.
    PatientExamsPanel* panel = open();
    QWidget* request = examCard(panel, "Perfil lipídico");
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(showsFocus(request)) << "the focused card is marked";
    grabToPng(panel, "exam_request_card_focus");
    // Enter opens the request's dialog just as a click does.
    QTest::keyClick(request, Qt::Key_Return);
    ExamRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamRequestDialog>()) != nullptr; }));
    dialog->reject();
    // The dialog must be gone before the badge is tried, as the panel under it would not get the
    // focus.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ExamRequestDialog>() == nullptr; }));

    auto* partial = findNamed<QWidget>(panel, "examPartialBadge");
    ASSERT_NE(partial, nullptr);
    EXPECT_TRUE(partial->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(showsFocus(partial));
    grabToPng(panel, "exam_partial_badge_focus");
    // Just closing the information, without dismissing the warning, so no request follows from it.
    answers().answerNext(examPartialInfoKey, false);
    QTest::keyClick(partial, Qt::Key_Space);
    // The queued answer is used up when the question is asked, so nothing pending means that the
    // key opened it.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(examPartialInfoKey); })) << "what is missing is shown";
}

TEST_F(PatientExamActionsTest, ADoubleClickOnACardOpensItOnce)
{
    PatientExamsPanel* panel = open();
    QWidget* request = examCard(panel, "Perfil lipídico");
    ASSERT_NE(request, nullptr);
    // Both clicks of the pair reach the card before the dialog is up, which is how a card could
    // open twice.
    doubleClickAt(request, QPoint(40, 12));
    ExamRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamRequestDialog>()) != nullptr; }));
    // The dialog already found is excluded from the search, so a result other than null would be a
    // second one.
    EXPECT_EQ(visibleDialog<ExamRequestDialog>({ dialog }), nullptr) << "one dialog";
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ExamRequestDialog>() == nullptr; }));

    ASSERT_TRUE(click(panel, "Bioimpedância (2)"));
    QWidget* file = nullptr;
    // Clicked once the redrawn tab has laid its cards out.
    ASSERT_TRUE(waitUntil([&] {
        file = examCard(panel, "bioimpedancia.pdf");
        // Redrawn cards have no proper size until they are laid out. The click goes to 40 across
        // and 12 down, so the card must be larger than that in both directions.
        return file && file->width() > 40 && file->height() > 12;
    }));
    doubleClickAt(file, QPoint(40, 12));
    // Both releases come in the one call: a second opening would have asked for the file already.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/files/demo-file-1/download-url") > 0; }));
    EXPECT_EQ(sent("GET", "/v1/files/demo-file-1/download-url"), 1u) << "the file is asked for once";
}

// Goes one step further than the keyboard test: the answer true dismisses the warning, and the
// service is told about it.
TEST_F(PatientExamActionsTest, WhatAPartialResultLacksAndDismissingIt)
{
    PatientExamsPanel* panel = open();
    answers().answerNext(examPartialInfoKey, true);
    auto* partial = findNamed<QWidget>(panel, "examPartialBadge");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->toolTip(), "Ver o que falta");
    QTest::mouseClick(partial, Qt::LeftButton);
    // Two results are joined to this request, and the dismissal goes to the one with the id 5803.
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/v1/patients/1/attachments/5803/exam-completeness") == 1; }))
        << "the newest joined result";
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/patients/1/attachments/5803/exam-completeness")
                  .front()
                  .json()
                  .toObject()
                  .value("action")
                  .toString(),
        "dismiss");
    // The badge goes away once the panel has read the list again, so the dismissal is kept by the
    // service and not just on screen.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(panel, "examPartialBadge") == nullptr; }));
}

// The two cards look alike but open differently: a typed result is shown in a dialog of the
// program, while a file is fetched through its download address.
TEST_F(PatientExamActionsTest, ATypedResultOpensInFullAndAFileOutside)
{
    PatientExamsPanel* panel = open();
    ASSERT_TRUE(click(panel, "Bioimpedância (2)"));
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Resultado digitado"); }));
    // Finds a card as examCard() does, on the panel of this test.
    const auto cardOf = [panel](const QString& name) -> QWidget* {
        for (QWidget* card : panel->findChildren<QWidget*>(QStringLiteral("examCard"))) {
            if (card->isVisible() && shows(card, name))
                return card;
        }
        return nullptr;
    };
    QTest::mouseClick(cardOf("Resultado digitado"), Qt::LeftButton, {}, QPoint(40, 12));
    AppDialog* text = nullptr;
    // The dialog is of the general type, which others share, so its object name is checked as well
    // before it is used.
    ASSERT_TRUE(waitUntil([&] {
        text = visibleDialog<AppDialog>();
        return text && text->objectName() == u"examTextResultDialog";
    }));
    // A typed result has no file name to show, so the dialog is titled with its tag.
    EXPECT_EQ(text->windowTitle(), "Bioimpedância");
    ASSERT_TRUE(click(text, "Fechar"));
    // A file is asked for where it lies.
    QTest::mouseClick(cardOf("bioimpedancia.pdf"), Qt::LeftButton, {}, QPoint(40, 12));
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/files/demo-file-1/download-url") == 1; }));
}

// Opens the dialog by itself, without the exams panel, so the test gives it its tags directly and
// sees what it returns.
TEST_F(PatientExamActionsTest, TheUploadDialogFollowsTheTagManagerAndCancellingGivesNothing)
{
    int managed = 0;
    // Replaces the screen that manages the tags with a coroutine that counts its calls and ends at
    // once, as if the user had closed it.
    readProvider(clinicalMediaHooksProvider).manageExamTags = [&managed](QWidget*) -> QCoro::Task<> {
        ++managed;
        co_return;
    };
    auto* host = show(new QWidget);
    const JsonList tags { examTagOf("t1", "Sangue"), examTagOf("t2", "Raio X") };
    // The outer optional says whether the dialog has answered, the inner one whether it gave a
    // result. With a single level, waiting and cancelled would look the same.
    std::optional<std::optional<ExamUploadResult>> answer;
    whileAlive(host, showExamUploadDialog(host, { .pickFiles = PatientExamActions::pickResultFiles, .tags = tags }),
        [&answer](std::optional<ExamUploadResult> result) { answer = std::move(result); });
    ExamUploadDialog* dialog = uploadDialog();
    pickFiles({ "a.pdf", "b.docx" });
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    EXPECT_EQ(dialog->rows().front()->tagId(), "t1") << "no \"Outros\": the first tag";
    // The second row gets a tag chosen by hand while the first keeps its default, so the two can
    // be told apart when the tags change.
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog->rows().back(), "examUploadTag"), "Raio X"));
    // The clinic's tags change: a row whose tag is gone takes the new default, the other keeps its own.
    service().replace("GET", "/v1/settings/medical-record-tags",
        FakeAnswer::json(QJsonObject { { "tags",
            QJsonArray { QJsonObject { { "id", "t2" }, { "name", "Raio X" } },
                QJsonObject { { "id", "t9" }, { "name", " outros" } } } } }));
    // The select's manage entry, taken in its menu.
    answers().answerNext(AppSelectSearchMenu::dialogKey, QVariant::fromValue(AppSelectMenuResult { {}, true }));
    // Opening the select brings its menu, whose queued answer picks no option but the entry that
    // manages the tags. That runs the hook and then reads the tags again.
    findNamed<AppSelectField>(dialog->rows().front(), "examUploadTag")->open();
    // "Sangue" is no longer among the tags, so the row falls to the default of the new list. That
    // is " outros", matched in spite of the space and the small letters.
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().front()->tagId() == u"t9"; }));
    EXPECT_EQ(managed, 1);
    // The tag chosen by hand is still in the list, so the new default must not overwrite it.
    EXPECT_EQ(dialog->rows().back()->tagId(), "t2");
    // A reload that brings no tag changes nothing.
    service().replace(
        "GET", "/v1/settings/medical-record-tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray {} } }));
    answers().answerNext(AppSelectSearchMenu::dialogKey, QVariant::fromValue(AppSelectMenuResult { {}, true }));
    findNamed<AppSelectField>(dialog->rows().front(), "examUploadTag")->open();
    ASSERT_TRUE(waitUntil([&] { return managed == 2; }));
    // Nothing on screen changes after this reload, so there is no condition to wait for. The
    // events already queued are run, and then the row is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->rows().front()->tagId(), "t9");
    // The two tags of the earlier reload are kept: an empty list would leave the rows without a
    // tag to attach under.
    EXPECT_EQ(dialog->tags().size(), 2);
    EXPECT_FALSE(dialog->rows().back()->offersAi()) << "a .docx is not read by the AI";
    answer.reset();
    dialog->reject();
    // Cancelling must also finish the dialog's task; one left hanging would keep its caller
    // waiting.
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value()) << "cancelled with rows picked";
}

// Tab walks the dialog as it reads: the choosers, each row in its order (its tag, its AI question, its
// description, its result), then "Cancelar" and "Anexar"; also once a row has changed what it shows.
TEST_F(PatientExamActionsTest, TabWalksTheUploadRowsInTheirPlace)
{
    // Qt sets the order of Tab by the creation of the widgets. Rows and editors are added while
    // the dialog is open, so without care they would come after "Cancelar".
    auto* host = show(new QWidget);
    const JsonList tags { examTagOf("t1", "Sangue") };
    // A patient is given here, since without one the question about the AI is not shown and could
    // not be part of the walk.
    whileAlive(host,
        showExamUploadDialog(
            host, { .pickFiles = PatientExamActions::pickResultFiles, .tags = tags, .patientId = QStringLiteral("1") }),
        [](std::optional<ExamUploadResult>) {});
    ExamUploadDialog* dialog = uploadDialog();
    pickFiles({ "a.pdf" });
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    // Gives a second row of the other kind, one that opens with its editor, so the walk has to
    // pass from one row to the next.
    ASSERT_TRUE(click(dialog, "Digitar resultado"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2 && dialog->rows().back()->showsResult(); }));
    PickedExamFile* fileRow = dialog->rows().front();
    PickedExamFile* typedRow = dialog->rows().back();
    // Looks the widget up at each use, because the file row gets its editor halfway through the
    // test.
    const auto description = [](PickedExamFile* row) { return findNamed<QWidget>(row, "examUploadDescription"); };
    const auto editorOf = [](PickedExamFile* row) { return findNamed<QWidget>(row, "examUploadResult"); };
    // Each widget of `order` (or a control inside it) is reached after the one before it.
    const auto inOrder = [&](const QList<QWidget*>& order) -> ::testing::AssertionResult {
        // The stops are gathered anew for each call, as the row's change alters them.
        const QList<QWidget*> stops = tabStopsFromStart(dialog);
        // Starts below the first index, so that the first control may be the very first stop.
        qsizetype last = -1;
        for (QWidget* widget : order) {
            // A missing control is reported as such; it would otherwise be dereferenced in the
            // search below.
            if (!widget)
                return ::testing::AssertionFailure() << "a control is missing";
            // A composite widget such as the editor may leave the focus to a part of itself, so a
            // stop inside it counts as reaching it.
            const auto at = std::find_if(stops.begin(), stops.end(),
                [widget](QWidget* stop) { return stop == widget || widget->isAncestorOf(stop); });
            if (at == stops.end())
                return ::testing::AssertionFailure() << describe(widget).toStdString() << " is not reached";
            const qsizetype index = at - stops.begin();
            // The index must grow from one control to the next: stops 2, 5 and 4 would fail at the
            // third. Other stops may lie between, so the list need not name all of them.
            if (index <= last)
                return ::testing::AssertionFailure() << describe(widget).toStdString() << " comes too early";
            last = index;
        }
        return ::testing::AssertionSuccess();
    };
    // "Anexar" is not in the list: the typed row is still empty, which keeps that button disabled
    // and out of Tab's reach.
    EXPECT_TRUE(inOrder({ button(dialog, "Digitar resultado"), button(fileRow, "Extrair com IA"), description(fileRow),
        button(fileRow, "Escrever o resultado em texto"), description(typedRow), editorOf(typedRow),
        button(dialog, "Cancelar") }));
    // Changes the row in two ways, an editor added in its middle and the question about the AI
    // taken out. The same walk is then checked again with the new set of controls.
    ASSERT_TRUE(click(fileRow, "Escrever o resultado em texto"));
    ASSERT_TRUE(waitUntil([&] { return editorOf(fileRow) && editorOf(fileRow)->isVisible(); }));
    ASSERT_TRUE(click(fileRow, "Não precisa"));
    ASSERT_TRUE(waitUntil([&] { return !fileRow->offersAi(); }));
    EXPECT_TRUE(inOrder({ button(dialog, "Digitar resultado"), description(fileRow), editorOf(fileRow),
        description(typedRow), editorOf(typedRow), button(dialog, "Cancelar") }))
        << "after the row changed";
    dialog->reject();
}

// A reading that finds no text opens an empty editor and asks no more; the file row still attaches, with no
// result text.
TEST_F(PatientExamActionsTest, AnEmptyReadingOpensAnEmptyEditor)
{
    // The reading succeeds but its text is empty, which is different from the refusal that stays
    // on the row with another try.
    service().replace("POST", "/v1/patients/{id}/exams/extract-text", FakeAnswer::json(QJsonObject { { "text", "" } }));
    auto* host = show(new QWidget);
    // As in the test of the tag manager, two levels keep a dialog still open apart from one that
    // was cancelled.
    std::optional<std::optional<ExamUploadResult>> answer;
    whileAlive(host,
        showExamUploadDialog(host,
            { .pickFiles = PatientExamActions::pickResultFiles,
                .tags = { examTagOf("t1", "Sangue") },
                .patientId = QStringLiteral("1") }),
        [&answer](std::optional<ExamUploadResult> result) { answer = std::move(result); });
    ExamUploadDialog* dialog = uploadDialog();
    pickFiles({ "a.pdf" });
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    PickedExamFile* row = dialog->rows().front();
    ASSERT_TRUE(click(row, "Extrair com IA"));
    // The question is withdrawn although nothing was read, because asking again would give the
    // same empty text.
    ASSERT_TRUE(waitUntil([&] { return row->showsResult() && !row->offersAi(); }));
    EXPECT_TRUE(row->resultController()->plainText().trimmed().isEmpty());
    // An empty editor does not hold back a row that has a file, unlike a typed result, where the
    // text is the whole content.
    ASSERT_TRUE(waitUntil([&] { return dialog->attachButton()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Anexar"));
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    ASSERT_EQ((*answer)->drafts.size(), 1);
    // Empty text is given as no result at all, so the service does not store a blank result beside
    // the file.
    EXPECT_FALSE((*answer)->drafts.front().resultHtml) << "nothing read, nothing to keep";
}

// A result needs a tag, so without tags the user is told where to create them before choosing
// files that could not be attached.
TEST_F(PatientExamActionsTest, AttachingWithoutExamTagsOpensNoDialog)
{
    // The whole answer of the exams is replaced: no tags, and one open request that gives the test
    // a text to wait for.
    service().replace("GET", "/v1/patients/{id}/exams",
        FakeAnswer::json(QJsonObject { { "tags", QJsonArray() },
            { "requests",
                QJsonArray { QJsonObject { { "id", "1" }, { "title", "Pedido" }, { "pending", true } } } } }));
    // open() cannot be used, as it waits for a request that this answer does not hold.
    auto* panel = show(new PatientExamsPanel(QStringLiteral("1"), { true, true }));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, "Pedido"); }));
    ASSERT_TRUE(click(panel, "Anexar resultado"));
    // Read right after the click, because the missing tags are known from the panel's last reading
    // and need no request.
    EXPECT_EQ(notices().last(), "Cadastre as tags de exame em Configurações antes de anexar um resultado.");
    EXPECT_EQ(visibleDialog<ExamUploadDialog>(), nullptr);
}

// First the reduced panel with just the requests, then the full one, where the right to manage the
// tags is tried with three different users.
TEST_F(PatientExamActionsTest, TheRequestsOnlyViewAndTheTagManager)
{
    auto* panel = show(new PatientExamsPanel(QStringLiteral("1"), { .canTag = true, .requestsOnly = true }));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, "Perfil lipídico"); }));
    EXPECT_TRUE(shows(panel, "Solicitações de exame"));
    // The texts of the results, of their files and of the notice about loose attachments must be
    // absent together; a reduced view that kept one would offer actions it does not support.
    for (const char* hidden : { "Resultados", "hemograma.pdf", "ainda não está marcado como exame" })
        EXPECT_FALSE(shows(panel, QString::fromUtf8(hidden))) << hidden;
    EXPECT_EQ(findNamed<QAbstractButton>(panel, "examCompare"), nullptr);
    EXPECT_EQ(button(panel, "Excluir"), nullptr);
    // Closed before the full panel is shown, so that the searches below do not depend on it.
    panel->close();

    // "Etiquetas" manages the exam tags for those who may, and the panel reads them again afterwards.
    int managed = 0;
    readProvider(clinicalMediaHooksProvider).manageExamTags = [&managed](QWidget*) -> QCoro::Task<> {
        ++managed;
        co_return;
    };
    PatientExamsPanel* full = open();
    // The reduced panel has read the exams too, so the later readings are counted from here.
    const size_t loads = sent("GET", "/v1/patients/1/exams");
    ASSERT_TRUE(click(full, "Etiquetas"));
    // The tags may have changed in the manager, so the exams are read again after it closes, with
    // no further click.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/patients/1/exams") == loads + 1; }));
    EXPECT_EQ(managed, 1);
    changeUser(
        QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "medical_records.exams.create_tags" } } });
    // The rights are looked at when the panel draws itself, so it is loaded again after the user
    // changes.
    full->load();
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/patients/1/exams") == loads + 2; }));
    // The request being recorded does not mean that its answer has been drawn. The waiting events
    // are run before the absence of the button is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(button(full, "Etiquetas"), nullptr) << "the exam right to create tags is not the settings right";
    // The right to write settings is what brings the button back for a member who is no
    // administrator.
    changeUser(QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "settings.write" } } });
    full->load();
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/patients/1/exams") == loads + 3; }));
    ASSERT_TRUE(waitUntil([&] { return button(full, "Etiquetas") != nullptr; }));
    resizeWindow(1024, 700);
    grabToPng(&window(), "clinical_exams_1024");
}

} // namespace

// The kind question lists its two entries with their explanations; a tap on one answers it, and "Cancelar"
// answers nothing.
TEST_F(PatientExamActionsTest, TheAttachmentKindIsAskedInAListWithACancel)
{
    // A null entry stands for the cancel button; the other two name the widget to press.
    const struct
    {
        const char* name;
        const char* entry;
        std::optional<AttachmentKind> expected;
    } cases[] = {
        { "exam", "attachmentKind_exam", AttachmentKind::exam },
        { "other file", "attachmentKind_other", AttachmentKind::other },
        { "cancelled", nullptr, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* host = show(new QWidget);
        // Cancelling also answers with an empty optional, so a flag of its own says that the
        // answer has come.
        bool answered = false;
        std::optional<AttachmentKind> answer;
        whileAlive(host, showAttachmentKindDialog(host), [&](std::optional<AttachmentKind> kind) {
            answered = true;
            answer = kind;
        });
        // Searched as a plain QDialog, then identified by its object name.
        QDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<QDialog>()) != nullptr; }));
        EXPECT_EQ(dialog->objectName(), u"attachmentKindDialog");
        EXPECT_TRUE(shows(dialog, "O que você está anexando"));
        EXPECT_TRUE(shows(dialog, "Exame"));
        EXPECT_TRUE(shows(dialog, "Entra no histórico de exames do paciente, com tag e comparação por IA."));
        EXPECT_TRUE(shows(dialog, "Outro arquivo"));
        EXPECT_TRUE(shows(dialog, "Fica anexado a este registro, como hoje."));
        EXPECT_TRUE(button(dialog, "Cancelar"));
        settleLayouts();
        for (const QScrollArea* scroll : dialog->findChildren<QScrollArea*>()) {
            // A scroll bar whose maximum is 0 has nothing to scroll to, so the whole list is in
            // sight.
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "both entries fit";
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        }
        if (c.entry) {
            if (std::string_view(c.name) == "exam")
                grabToPng(dialog, "attachment_kind_dialog");
            // The entries are found by object name and not by text, and the press goes to the
            // entry as a whole, which is the area a user would hit.
            auto* entry = dialog->findChild<QWidget*>(QString::fromLatin1(c.entry));
            ASSERT_TRUE(entry);
            QTest::mouseClick(entry, Qt::LeftButton);
        } else {
            ASSERT_TRUE(click(dialog, "Cancelar"));
        }
        // The answer comes through the coroutine after the dialog has closed, so it is not there
        // yet when the click returns.
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_EQ(answer, c.expected);
        host->hide(); // the next host replaces it
    }
}

// The report's format is asked in two rows 460 wide, one under the other: a table and a line
// chart, each with its subtitle; "Cancelar" answers nothing.
TEST_F(PatientExamActionsTest, TheComparisonFormatIsAskedInTwoRows)
{
    // The expected words are those that the comparison later sends to the service as its format.
    const struct
    {
        const char* name;
        const char* row;
        std::optional<QString> expected;
    } cases[] = {
        { "table", "Em tabela", QStringLiteral("table") },
        { "chart", "Em gráfico", QStringLiteral("chart") },
        { "cancelled", nullptr, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* host = show(new QWidget);
        bool answered = false;
        std::optional<QString> answer;
        whileAlive(host, showExamCompareFormatDialog(host), [&](std::optional<QString> format) {
            answered = true;
            answer = std::move(format);
        });
        AppChoiceDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppChoiceDialog>()) != nullptr; }));
        EXPECT_TRUE(shows(dialog, "Como você quer o comparativo"));
        // 460 plus twice 24 makes 508.
        EXPECT_EQ(dialog->width(), 460 + 2 * 24) << "the rows 460 wide inside the margins";
        // Text, icon and subtitle are gathered per card and compared as one list, which checks
        // their number and their order at the same time.
        QList<std::tuple<QString, AppIconKind, QString>> rows;
        for (const AppChoiceCard* card : dialog->cards()) {
            EXPECT_TRUE(card->isRowForm());
            rows.append({ card->text(), card->icon(), card->description() });
        }
        const QList<std::tuple<QString, AppIconKind, QString>> expected {
            { "Em tabela", AppIconKind::tableChart, "Os valores lado a lado, uma coluna por data de coleta." },
            { "Em gráfico", AppIconKind::trendingUp, "A evolução de cada exame em um gráfico pequeno." },
        };
        EXPECT_EQ(rows, expected);
        // Asserted before the two cards are read by index.
        ASSERT_EQ(dialog->cards().size(), 2);
        // The first card ends above the start of the second, so they lie one under the other and
        // not side by side.
        EXPECT_LT(dialog->cards().at(0)->geometry().bottom(), dialog->cards().at(1)->geometry().top());
        if (c.row) {
            if (std::string_view(c.name) == "table")
                grabToPng(dialog, "exam_compare_format_dialog");
            // The card is found by its text, so the case does not depend on the place it has in
            // the dialog.
            for (AppChoiceCard* card : dialog->cards()) {
                if (card->text() == QString::fromUtf8(c.row))
                    QTest::mouseClick(card, Qt::LeftButton);
            }
        } else {
            ASSERT_TRUE(click(dialog, "Cancelar"));
        }
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_EQ(answer, c.expected);
        host->hide();
    }
}

// The questions about partial results: their texts 460 wide, the buttons each offers (the filled one last) and
// the answer each button gives; the close button of the title answers nothing.
TEST_F(PatientExamActionsTest, ThePartialResultQuestionsOfferTheirButtonsAndAnswers)
{
    using Open = std::function<QCoro::Task<std::optional<bool>>(QWidget*)>;
    // Each case holds the function that opens its question, a part of the text, the buttons in
    // their order, the one to press and the answer it gives. No button to press means closing from
    // the title.
    const struct
    {
        const char* name;
        // The three questions take different arguments. Wrapped in functions that need just the
        // host, they can share one table and one loop.
        Open open;
        const char* text;
        QStringList buttons;
        const char* pressed;
        std::optional<bool> expected;
    } cases[] = {
        { "join as partial",
            [](QWidget* host) {
                return showExamPartialConfirmDialog(host, { "TSH", "T4 livre" });
            },
            "Comparando com o pedido, falta: TSH, T4 livre.", { "Não juntar ao pedido", "Juntar como parcial" },
            "Juntar como parcial", true },
        { "replace two", [](QWidget* host) { return showExamReplacePartialDialog(host, 2); },
            "Quer substituir os 2 resultados que já estavam juntados?", { "Manter os dois", "Substituir" },
            "Manter os dois", false },
        { "lacking nothing, no dismissal", [](QWidget* host) { return showExamPartialInfoDialog(host, {}, false); },
            "O resultado juntado não traz tudo o que o pedido pediu.", { "Fechar" }, "Fechar", false },
        { "dismissed", [](QWidget* host) { return showExamPartialInfoDialog(host, { "TSH" }, true); },
            "Ainda falta: TSH.", { "Dispensar aviso", "Fechar" }, "Dispensar aviso", true },
        { "closed by its title", [](QWidget* host) { return showExamPartialInfoDialog(host, { "TSH" }, true); },
            "Ainda falta: TSH.", { "Dispensar aviso", "Fechar" }, nullptr, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* host = show(new QWidget);
        bool answered = false;
        // Three outcomes have to be told apart: true, false and an empty optional when the dialog
        // was closed without a choice.
        std::optional<bool> answer;
        whileAlive(host, c.open(host), [&](std::optional<bool> given) {
            answered = true;
            answer = given;
        });
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
        auto* text = findNamed<QLabel>(dialog, "examQuestionText");
        ASSERT_NE(text, nullptr);
        // Just a part of the text is compared, so the case states what depends on its arguments,
        // such as the missing exams or the number of results.
        EXPECT_TRUE(text->text().contains(QString::fromUtf8(c.text))) << text->text().toStdString();
        EXPECT_EQ(dialog->width(), 460 + 2 * 24);
        QStringList buttons;
        QString filled;
        // Buttons without text, such as one that shows just an icon, are left out, since the case
        // lists those that can be read.
        for (const QPushButton* action : dialog->findChildren<QPushButton*>()) {
            if (action->text().isEmpty())
                continue;
            buttons.append(action->text());
            if (action->property("variant").toString() == u"filled")
                filled = action->text();
        }
        EXPECT_EQ(buttons, c.buttons);
        // The filled button is the one suggested to the user and must be the last of the row,
        // whatever the number of buttons.
        EXPECT_EQ(filled, c.buttons.back());
        if (c.pressed) {
            ASSERT_TRUE(click(dialog, c.pressed));
        } else {
            QAbstractButton* close = nullptr;
            // Told by its tooltip, because "Fechar" is also the text of an ordinary button in this
            // dialog, and that one would answer false.
            for (QAbstractButton* candidate : dialog->findChildren<QAbstractButton*>()) {
                if (candidate->toolTip() == u"Fechar")
                    close = candidate;
            }
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        // Closing from the title gives the empty optional, which the caller can tell from the
        // false of "Fechar".
        EXPECT_EQ(answer, c.expected);
        host->hide();
    }
}

// The clinical note composer as a professional uses it on a demo patient: writing and saving with the tag
// that is shown, the triage origin, refusals and failures, drafts that come back to the same user in the
// same clinic only, a backdated consultation, templates with placeholders, the return offer and the
// floating editor round trip.

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/session_identity.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"
#include "core/storage/editor_draft.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/utils/app_select_option_model.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/clinical_media/attachment_kind_dialog.h"
#include "features/clinical_notes/services/text_alignment_preference.h"
#include "features/clinical_notes/widgets/evolution_composer.h"
#include "features/clinical_notes/widgets/evolution_composer_registry.h"
#include "features/clinical_notes/widgets/evolution_tag_select.h"
#include "features/medical_records/medical_record_signals.h"

#include "chosen_file_picker.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QString recordsPath = QStringLiteral("/v1/patients/1/medical-records");

class EvolutionComposerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        scope().overrideWithValue(appClockProvider, static_cast<AppClock&>(clock));
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        // No appointment unless a test books one.
        service().replace(
            "GET", "/v1/patients/1/appointments", FakeAnswer::json(QJsonObject { { "appointments", QJsonArray() } }));
    }

    void TearDown() override
    {
        // The composers write their drafts on closing, with the test's clock still there.
        delete composer;
        scope().read(floatingEditorDockProvider).clear();
        // The dock lets its closed views go on the next turn of the event loop: before the providers do.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenTest::TearDown();
    }

    EvolutionComposer* open(QJsonObject initialDraft = {})
    {
        if (!host) {
            host = show(new QWidget);
            new QVBoxLayout(host);
        }
        composer = new EvolutionComposer({ .patientId = QStringLiteral("1"),
                                             .patient = QJsonObject { { "id", 1 }, { "full_name", "Maria Souza" } },
                                             .autofocus = false,
                                             .expandEditor = true,
                                             .floatingSessionId = std::nullopt,
                                             .initialDraft = std::move(initialDraft) },
            host);
        host->layout()->addWidget(composer);
        composer->show();
        // The tags arrive and the first note tag is chosen.
        EXPECT_TRUE(waitUntil([this] { return !composer->tags().isEmpty(); }));
        QCoreApplication::processEvents();
        return composer;
    }

    void close()
    {
        delete composer;
        QCoreApplication::processEvents();
    }

    QLineEdit* title() const { return composer->findChild<QLineEdit*>("evolutionTitle"); }
    QString bodyText() const { return RichTextContent::plainTextFromController(*composer->body()).trimmed(); }
    void write(const QString& text)
    {
        auto* editor = composer->findChild<RichTextEditor*>("evolutionBody");
        type(editor->textEdit(), text);
    }
    void save() { QTest::mouseClick(composer->findChild<QPushButton*>("evolutionSave"), Qt::LeftButton); }
    std::vector<RecordedRequest> created() { return service().requestsTo("POST", recordsPath); }
    QJsonObject lastCreated()
    {
        const auto sent = created();
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return notices().contains(text); });
    }

    // The file picker hands out the file last written by pickFile.
    void pickFromFolder()
    {
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(pickedPath));
        });
    }
    // Writes `name` and picks it as a plain file through `attach`; true once its chip stands.
    bool pickFile(QAbstractButton* attach, const QString& name)
    {
        QFile file(pickFolder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("conteúdo");
        file.close();
        pickedPath = file.fileName();
        const qsizetype before = composer->findChildren<QWidget*>("evolutionAttachmentChip").size();
        answers().answerNext(attachmentKindDialogKey, QString("other"));
        QTest::mouseClick(attach, Qt::LeftButton);
        return waitUntil([&] {
            return composer->findChildren<QWidget*>("evolutionAttachmentChip").size() == before + 1
                && !answers().hasPending(attachmentKindDialogKey);
        });
    }

    ManualClock clock;
    QTemporaryDir pickFolder;
    QString pickedPath;
    QPointer<QWidget> host;
    QPointer<EvolutionComposer> composer;
};

} // namespace

TEST_F(EvolutionComposerTest, SavesWithTheShownTagAndStartsAFreshNote)
{
    open();
    EXPECT_EQ(title()->text(), "Consulta do dia 16/12/2026");
    auto* tag = composer->findChild<AppSelectField*>("evolutionTag");
    ASSERT_TRUE(tag->isVisible());
    // Only note and evolution tags are offered; the first is chosen.
    ASSERT_EQ(tag->options().size(), 2);
    EXPECT_EQ(tag->options().at(0).label, "Evolução");
    EXPECT_EQ(tag->value().toString(), "4511");
    const int savedBefore = scope().read(medicalRecordSavedProvider).value();

    write("Paciente sem queixas.");
    save();
    ASSERT_TRUE(noticeShown("Registro adicionado ao prontuário"));
    const QJsonObject sent = lastCreated();
    EXPECT_EQ(sent.value("title"), "Consulta do dia 16/12/2026");
    EXPECT_EQ(sent.value("body"), "Paciente sem queixas.");
    EXPECT_EQ(sent.value("record_type"), "evolution");
    EXPECT_EQ(sent.value("tag_id"), "4511");
    EXPECT_EQ(sent.value("metadata").toObject().value("origin"), "medico");
    EXPECT_FALSE(sent.contains("recorded_at"));
    EXPECT_TRUE(sent.value("body_delta").isArray());
    EXPECT_EQ(scope().read(medicalRecordSavedProvider).value(), savedBefore + 1);

    // The fresh note shows and sends the tag it shows.
    ASSERT_TRUE(waitUntil([this] { return !composer->isSaving(); }));
    EXPECT_EQ(bodyText(), "");
    EXPECT_EQ(tag->value().toString(), "4511");
    chooseOption(tag, "Nota clínica");
    write("Ligou para remarcar.");
    save();
    ASSERT_TRUE(waitUntil([this] { return created().size() == 2; }));
    EXPECT_EQ(lastCreated().value("tag_id"), "4512");
    EXPECT_EQ(lastCreated().value("record_type"), "note");
}

TEST_F(EvolutionComposerTest, RefusesBlankNotesAndKeepsTheTextWhenTheSaveFails)
{
    open();
    write("   ");
    save();
    EXPECT_TRUE(noticeShown("Preencha título e conteúdo"));
    retype(title(), "  ");
    write("Texto");
    save();
    EXPECT_TRUE(shows(composer, "Informe o título"));
    EXPECT_TRUE(created().empty());

    retype(title(), "Revisão");
    service().replace("POST", recordsPath, FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 503));
    save();
    ASSERT_TRUE(waitUntil([this] { return !created().empty() && !composer->isSaving(); }));
    EXPECT_TRUE(noticeShown("Erro ao salvar registro: Serviço fora do ar"));
    EXPECT_EQ(title()->text(), "Revisão");
    EXPECT_EQ(bodyText(), "Texto");
}

// The service stored the note and its answer was lost: the text stays, the notice says the result is unknown,
// and saving the same note again is the same write, stored once; a note changed since is a new one.
TEST_F(EvolutionComposerTest, ANoteSavedAgainAfterALostAnswerIsStoredOnce)
{
    const std::shared_ptr<int> stored = storeLosingAnswers(
        service(), "POST", QStringLiteral("/v1/patients/{id}/medical-records"),
        [](const RecordedRequest& request, int count) {
            QJsonObject record = request.json().toObject();
            record.insert(QStringLiteral("id"), QStringLiteral("kept-%1").arg(count));
            return QJsonObject { { "record", record } };
        },
        2);
    open();
    const auto saveAndSettle = [this](std::size_t sends) {
        save();
        return waitUntil([&] { return created().size() == sends && !composer->isSaving(); });
    };
    write("Primeira versão");
    ASSERT_TRUE(saveAndSettle(1));
    EXPECT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    EXPECT_EQ(bodyText(), "Primeira versão");
    write(" revista");
    ASSERT_TRUE(saveAndSettle(2));
    EXPECT_EQ(*stored, 2) << "a changed note is another note";
    ASSERT_TRUE(saveAndSettle(3));
    ASSERT_TRUE(noticeShown("Registro adicionado ao prontuário"));
    EXPECT_EQ(*stored, 2) << "the unchanged retry is answered with the note already stored";
    const QList<QByteArray> keys = idempotencyKeys(created());
    EXPECT_FALSE(keys.at(0).isEmpty());
    EXPECT_NE(keys.at(0), keys.at(1));
    EXPECT_EQ(keys.at(1), keys.at(2));
    EXPECT_TRUE(bodyText().isEmpty());
}

// The composer closed on a lost answer (after the notice, or while the note still travelled): its draft comes
// back in the next composer of the patient, and saving it unchanged is still the write whose answer was lost.
TEST_F(EvolutionComposerTest, ANoteWhoseAnswerWasLostIsStoredOnceWhenItsDraftIsSavedLater)
{
    using namespace std::chrono_literals;
    for (const bool closedWhileTravelling : { false, true }) {
        SCOPED_TRACE(closedWhileTravelling ? "closed while travelling" : "closed after the notice");
        service().clearRequests();
        auto stored = std::make_shared<int>(0);
        service().replace("POST", recordsPath, [stored](const RecordedRequest& request) {
            QJsonObject record = request.json().toObject();
            record.insert(QStringLiteral("id"), QStringLiteral("kept-%1").arg(++*stored));
            return FakeAnswer::json(QJsonObject { { "record", record } }, 201).after(200ms);
        });
        service().injectFault("POST", recordsPath, FakeFault { FakeFault::Kind::dropAfterWork }, 1);
        open();
        write("Paciente estável.");
        save();
        if (closedWhileTravelling)
            ASSERT_TRUE(waitUntil([this] { return created().size() == 1; }));
        else
            ASSERT_TRUE(waitUntil([this] { return noticeShown(ErrorTexts::unconfirmedSave); }));
        close();
        ASSERT_TRUE(waitUntil([this] { return !scope().read(evolutionComposerRegistryProvider).keepsDraftSavers(); }));

        open();
        ASSERT_TRUE(waitUntil([this] { return bodyText() == u"Paciente estável."; }));
        save();
        ASSERT_TRUE(waitUntil([this] { return created().size() == 2 && !composer->isSaving(); }));
        EXPECT_EQ(*stored, 1) << "answered with the note already stored";
        const QList<QByteArray> keys = idempotencyKeys(created());
        EXPECT_EQ(keys.at(0), keys.at(1));
        EXPECT_TRUE(bodyText().isEmpty());

        write("Outra nota.");
        save();
        ASSERT_TRUE(waitUntil([this] { return created().size() == 3 && !composer->isSaving(); }));
        EXPECT_EQ(*stored, 2) << "the next note is a write of its own";
        close();
    }
}

// Detached after a lost answer, the note goes on in the floating window: saving it there unchanged is
// still the write whose answer was lost, whichever composer of the patient closes first.
TEST_F(EvolutionComposerTest, ANoteWhoseAnswerWasLostIsStoredOnceWhenSavedFromTheDetachedWindow)
{
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/patients/{id}/medical-records"), [](const RecordedRequest& request, int count) {
            QJsonObject record = request.json().toObject();
            record.insert(QStringLiteral("id"), QStringLiteral("kept-%1").arg(count));
            return QJsonObject { { "record", record } };
        });
    open();
    write("Paciente estável.");
    save();
    ASSERT_TRUE(waitUntil([this] { return created().size() == 1 && !composer->isSaving(); }));
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    QTest::mouseClick(composer->findChild<QWidget*>("evolutionDetach"), Qt::LeftButton);
    const FloatingEditorSession* floating
        = scope().read(floatingEditorDockProvider).sessionOf(EvolutionComposer::dockOwnerKey("1"));
    ASSERT_NE(floating, nullptr);
    QPointer<EvolutionComposer> inDock = qobject_cast<EvolutionComposer*>(floating->view.data());
    ASSERT_NE(inDock, nullptr);
    ASSERT_TRUE(waitUntil([&] { return inDock && !inDock->tags().isEmpty(); }));
    auto* saveInDock = inDock->findChild<QPushButton*>("evolutionSave");
    ASSERT_NE(saveInDock, nullptr);
    saveInDock->click();
    ASSERT_TRUE(waitUntil([&] { return created().size() == 2 && inDock && !inDock->isSaving(); }));
    EXPECT_EQ(*stored, 1) << "answered with the note already stored";
    const QList<QByteArray> keys = idempotencyKeys(created());
    EXPECT_EQ(keys.at(0), keys.at(1));
    EXPECT_TRUE(RichTextContent::plainTextFromController(*inDock->body()).trimmed().isEmpty());
}

// The body is emptied once the note is stored: what is typed while it travels would go with it, so the
// text surface takes no keys until then, and takes them again for the next note.
TEST_F(EvolutionComposerTest, TheBodyTakesNoTypingWhileTheNoteIsSaving)
{
    using namespace std::chrono_literals;
    open();
    service().injectFault("POST", recordsPath, { FakeFault::Kind::late, 3000ms });
    write("Paciente sem queixas.");
    save();
    ASSERT_TRUE(waitUntil([this] { return created().size() == 1; }));
    ASSERT_TRUE(composer->isSaving());
    auto* saveButton = composer->findChild<QPushButton*>("evolutionSave");
    auto* spinner = saveButton->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isBusy()) << "the save icon turns while the note travels";
    EXPECT_FALSE(saveButton->isEnabled());
    write(" Retorno em 7 dias.");
    EXPECT_EQ(bodyText(), "Paciente sem queixas.");

    ASSERT_TRUE(waitUntil([this] { return !composer->isSaving(); }));
    EXPECT_FALSE(spinner->isBusy());
    EXPECT_EQ(lastCreated().value("body"), "Paciente sem queixas.");
    write("Próxima consulta.");
    EXPECT_EQ(bodyText(), "Próxima consulta.");
}

// Text handed in from outside the keyboard (a recording, another module) while the note travels is not
// part of it: it waits for the save to end, then opens the next note, or follows the text when refused.
TEST_F(EvolutionComposerTest, TextHandedInWhileTheNoteIsSavingWaitsForTheSaveToEnd)
{
    using namespace std::chrono_literals;
    open();
    const auto handInWhileSaving = [this](const QString& handed) {
        const QString saved = bodyText();
        service().clearRequests();
        save();
        ASSERT_TRUE(waitUntil([this] { return !created().empty(); }));
        ASSERT_TRUE(composer->isSaving());
        ASSERT_TRUE(EvolutionComposer::appendTextTo("1", handed));
        EXPECT_EQ(bodyText(), saved);
        ASSERT_TRUE(waitUntil([this] { return !composer->isSaving(); }));
        EXPECT_EQ(lastCreated().value("body"), saved);
    };
    write("Paciente sem queixas.");
    service().injectFault("POST", recordsPath, { FakeFault::Kind::late, 3000ms });
    handInWhileSaving("Texto ditado");
    EXPECT_EQ(bodyText(), "Texto ditado");

    service().replace("POST", recordsPath,
        FakeAnswer::json(QJsonObject { { "message", "Prontuário bloqueado" } }, 422).after(3000ms));
    handInWhileSaving("Exame em anexo");
    // Refused: the note stays as it was, with the handed-in text after it.
    EXPECT_TRUE(bodyText().startsWith("Texto ditado\n")) << bodyText().toStdString();
    EXPECT_TRUE(bodyText().endsWith("\nExame em anexo")) << bodyText().toStdString();
}

// Closed while its note travels (the record page left, the dock window closed), the composer's text stays
// as a draft only if the note did not make it: a saved note coming back as "Recuperei…" invites a second copy.
TEST_F(EvolutionComposerTest, AComposerClosedWhileItsNoteSavesKeepsTheDraftOnlyWhenTheSaveFails)
{
    using namespace std::chrono_literals;
    const struct
    {
        const char* name;
        bool saved;
    } cases[] = { { "saved", true }, { "refused", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        if (c.saved)
            service().injectFault("POST", recordsPath, { FakeFault::Kind::late, 3000ms });
        else
            service().replace("POST", recordsPath,
                FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 503).after(3000ms));
        const int savedBefore = scope().read(medicalRecordSavedProvider).value();
        open();
        write("Paciente estável.");
        save();
        ASSERT_TRUE(waitUntil([this] { return created().size() == 1; }));
        ASSERT_TRUE(composer->isSaving());
        close();
        ASSERT_TRUE(waitUntil([this] { return !scope().read(evolutionComposerRegistryProvider).keepsDraftSavers(); }));
        EXPECT_EQ(scope().read(medicalRecordSavedProvider).value(), savedBefore + (c.saved ? 1 : 0));

        const QString key = EditorDraft::storageKey(userAndClinicKey(session().user()), "medical_record_1");
        EXPECT_EQ(EditorDraft::load(scope().read(preferencesProvider), key).has_value(), !c.saved) << "this computer";
        std::vector<RecordedRequest> writes;
        for (const RecordedRequest& request : service().requests()) {
            if (request.path == u"/v1/editor-drafts" && request.method != "GET")
                writes.push_back(request);
        }
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().method, c.saved ? "DELETE" : "PUT") << "the service's copy";

        const int noticesBefore = newestNotice();
        open();
        ASSERT_TRUE(waitUntil([this, &c] {
            return !service().requestsTo("GET", "/v1/editor-drafts").empty() && c.saved == bodyText().isEmpty();
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(bodyText(), c.saved ? QString() : QStringLiteral("Paciente estável."));
        EXPECT_EQ(
            noticesSince(noticesBefore).contains(QStringLiteral("Recuperei o que você tinha escrito aqui")), !c.saved);
        close();
    }
}

TEST_F(EvolutionComposerTest, TriageTitleSetsTheOriginUnlessChosenByHand)
{
    open();
    retype(title(), "TRIAGEM inicial");
    write("PA 12x8");
    save();
    ASSERT_TRUE(noticeShown("Etiqueta do registro ajustada para Triagem. Dá para trocar ali no seletor."));
    ASSERT_TRUE(waitUntil([this] { return created().size() == 1 && !composer->isSaving(); }));
    EXPECT_EQ(lastCreated().value("metadata").toObject().value("origin"), "triagem");

    chooseOption(composer->findChild<AppChipSelect*>("evolutionOrigin"), "Outros");
    retype(title(), "Triagem de retorno");
    write("PA 13x8");
    save();
    ASSERT_TRUE(waitUntil([this] { return created().size() == 2; }));
    EXPECT_EQ(lastCreated().value("metadata").toObject().value("origin"), "outros");
}

TEST_F(EvolutionComposerTest, DraftComesBackToTheSameUserInTheSameClinicOnly)
{
    open();
    retype(title(), "Dor lombar");
    write("Refere dor há 3 dias.");
    close();

    open();
    EXPECT_TRUE(noticeShown("Recuperei o que você tinha escrito aqui"));
    EXPECT_EQ(bodyText(), "Refere dor há 3 dias.");
    EXPECT_EQ(title()->text(), "Dor lombar");
    close();

    // The service keeps its copy per user and clinic: it has none for the others.
    service().replace("GET", "/v1/editor-drafts", FakeAnswer::json(QJsonObject { { "draft", QJsonValue() } }));
    const QJsonObject owner = *session().user();
    changeUser({ { "id", 990001 } });
    open();
    EXPECT_EQ(bodyText(), "");
    close();
    changeUser({ { "id", owner.value("id") }, { "current_tenant_id", 990002 } });
    open();
    EXPECT_EQ(bodyText(), "");
    close();
    changeUser({ { "current_tenant_id", owner.value("current_tenant_id") } });
    open();
    EXPECT_EQ(bodyText(), "Refere dor há 3 dias.");
}

TEST_F(EvolutionComposerTest, BackdatedConsultationIsSentInUtcAndTodayClearsIt)
{
    open();
    auto* change = composer->findChild<QPushButton*>("evolutionChangeDate");
    auto* calendar = composer->findChild<QLabel*>("evolutionDateIcon");
    EXPECT_FALSE(change->icon().isNull()) << "undated, the button carries the calendar";
    EXPECT_FALSE(calendar->isVisible());
    answers().answerNext(datePickerKey, QDate(2026, 12, 10));
    answers().answerNext(timePickerKey, QTime(21, 30));
    QTest::mouseClick(change, Qt::LeftButton);
    auto* line = composer->findChild<QLabel*>("evolutionDateText");
    ASSERT_TRUE(waitUntil([&] { return line->isVisible(); }));
    EXPECT_EQ(line->text(), "Vai para o histórico como consulta de 10/12/2026 às 21:30");
    EXPECT_TRUE(calendar->isVisible()) << "dated, the calendar leads the date";
    EXPECT_TRUE(change->icon().isNull());
    grabToPng(&window(), "evolution_composer_dated");
    EXPECT_EQ(title()->text(), "Consulta do dia 10/12/2026");

    write("Retorno em 30 dias.");
    save();
    // Counted from the consultation's day: 10/12 + 30 days, nothing booked after it.
    ASSERT_TRUE(noticeShown("Registro salvo. Retorno em 30 dias (09/01) ainda sem horário marcado"));
    EXPECT_EQ(lastCreated().value("recorded_at"), "2026-12-11T00:30:00Z");

    // Picking today at any hour leaves the note undated.
    answers().answerNext(datePickerKey, QDate(2026, 12, 10));
    answers().answerNext(timePickerKey, QTime(8, 0));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionChangeDate"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return line->isVisible(); }));
    answers().answerNext(datePickerKey, QDate(2026, 12, 16));
    answers().answerNext(timePickerKey, QTime(8, 0));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionChangeDate"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !line->isVisible(); }));
    EXPECT_EQ(title()->text(), "Consulta do dia 16/12/2026");
}

TEST_F(EvolutionComposerTest, ReturnOfferOnlyWhileNothingIsBookedAfterTheNote)
{
    open();
    write("Retorno em 30 dias.");
    save();
    ASSERT_TRUE(noticeShown("Registro salvo. Retorno em 30 dias (15/01) ainda sem horário marcado"));
    ASSERT_TRUE(waitUntil([this] { return !composer->isSaving(); }));

    service().replace("GET", "/v1/patients/1/appointments",
        FakeAnswer::json(QJsonObject { { "appointments",
            QJsonArray {
                QJsonObject { { "id", 9 }, { "status", "scheduled" }, { "starts_at", "2027-01-14T13:00:00Z" } } } } }));
    write("Retorno em 30 dias.");
    save();
    ASSERT_TRUE(waitUntil([this] { return created().size() == 2 && !composer->isSaving(); }));
    EXPECT_EQ(notices().count("Registro salvo. Retorno em 30 dias (15/01) ainda sem horário marcado"), 1);
    EXPECT_TRUE(noticeShown("Registro adicionado ao prontuário"));
}

TEST_F(EvolutionComposerTest, TemplateOfTheNoteTypeIsInsertedWithThePatientsName)
{
    open();
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionInsertTemplate"), Qt::LeftButton);
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    QStringList offered;
    for (int row = 0; row < menu->model()->rowCount(); ++row)
        offered.append(menu->model()->index(row, 0).data().toString());
    // An evolution shows evolution templates and untyped ones, not notes' or anamneses'.
    EXPECT_TRUE(offered.contains("Evolução padrão"));
    EXPECT_TRUE(offered.contains("Triagem de enfermagem"));
    EXPECT_FALSE(offered.contains("Nota rápida"));
    EXPECT_FALSE(offered.contains("Anamnese"));
    menu->reject();
    // The menu lets go once it has closed; a press before that is the same press again.
    ASSERT_TRUE(waitUntil([this] { return !composer->isPickingTemplate(); }));

    answers().answerNext(AppSelectSearchMenu::dialogKey, QStringLiteral("4501"));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionInsertTemplate"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return bodyText().startsWith("Paciente Maria Souza comparece"); }));
    // A template without a stored delta goes in as text, its placeholders filled.
    answers().answerNext(AppSelectSearchMenu::dialogKey, QStringLiteral("4504"));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionInsertTemplate"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return bodyText().contains("Triagem de Maria Souza: PA"); }));
}

// A double press on "Inserir modelo" opens one menu and inserts the chosen template once.
TEST_F(EvolutionComposerTest, ADoublePressOnInsertTemplateOpensOneMenu)
{
    open();
    const std::size_t listed = service().requestsTo("GET", "/v1/documents").size();
    answers().answerNext(AppSelectSearchMenu::dialogKey, QStringLiteral("4501"));
    auto* insert = composer->findChild<QPushButton*>("evolutionInsertTemplate");
    QTest::mouseClick(insert, Qt::LeftButton);
    QTest::mouseClick(insert, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return bodyText().startsWith("Paciente Maria Souza comparece"); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/documents").size(), listed + 1);
    EXPECT_EQ(visibleDialog<AppSelectSearchMenu>(), nullptr);
    EXPECT_EQ(bodyText().count("Paciente Maria Souza comparece"), 1);
}

// "Criar e gerenciar modelos…" opens the templates in the manage dialog; closing it opens the menu again
// from a new read of the templates, so one made there is offered at once.
TEST_F(EvolutionComposerTest, ManagingTemplatesOpensTheMenuAgainWithANewRead)
{
    open();
    const std::size_t listed = service().requestsTo("GET", "/v1/documents").size();
    answers().answerNext(AppSelectSearchMenu::dialogKey, QVariant::fromValue(AppSelectMenuResult { {}, true }));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionInsertTemplate"), Qt::LeftButton);
    QPointer<AppDialog> manage;
    ASSERT_TRUE(waitUntil([&] {
        manage = visibleDialog<AppDialog>();
        return manage && manage->objectName() == u"appManageDialog";
    }));
    manage->reject();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    // The tab's own read, then the menu's.
    EXPECT_GE(service().requestsTo("GET", "/v1/documents").size(), listed + 3);
    menu->reject();
    ASSERT_TRUE(waitUntil([this] { return !composer->isPickingTemplate(); }));
}

// A template chosen just before "Salvar" arrives while the note travels: it is not lost with the saved
// note's body but starts the note that follows.
TEST_F(EvolutionComposerTest, ATemplateArrivingWhileTheNoteSavesStartsTheNextNote)
{
    using namespace std::chrono_literals;
    open();
    write("Paciente estável.");
    service().replace("GET", "/v1/documents/4501",
        FakeAnswer::json(
            QJsonObject { { "document",
                QJsonObject { { "id", "4501" }, { "title", "Retorno" }, { "body", "Texto do modelo." } } } })
            .after(1500ms));
    service().replace("POST", recordsPath,
        FakeAnswer::json(QJsonObject { { "record", QJsonObject { { "id", "n-1" } } } }, 201).after(3000ms));
    answers().answerNext(AppSelectSearchMenu::dialogKey, QStringLiteral("4501"));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionInsertTemplate"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/documents/4501").empty(); }));
    save();
    ASSERT_TRUE(waitUntil([this] { return created().size() == 1 && !composer->isSaving(); }));
    EXPECT_EQ(lastCreated().value("body"), "Paciente estável.");
    EXPECT_EQ(bodyText(), "Texto do modelo.");
}

TEST_F(EvolutionComposerTest, AppendedTextKeepsItsLabelAndLine)
{
    open();
    EXPECT_FALSE(EvolutionComposer::appendTextTo("2", "Resumo"));
    write("Primeira linha");
    ASSERT_TRUE(EvolutionComposer::appendTextTo("1", "Texto ditado"));
    EXPECT_EQ(bodyText(), "Primeira linha\nTexto ditado");
    ASSERT_TRUE(EvolutionComposer::appendTextTo("1", "Sem febre.", "Resumo da consulta"));
    EXPECT_TRUE(bodyText().endsWith("Resumo da consulta\nSem febre."));
    bool italicLabel = false;
    for (const DeltaOp& op : composer->body()->document().ops())
        italicLabel
            |= op.isTextInsert() && op.text() == "Resumo da consulta" && op.attributes().value("italic").toBool();
    EXPECT_TRUE(italicLabel);
}

TEST_F(EvolutionComposerTest, FloatingComposerHandsItsTextBackAndLogoutForgetsIt)
{
    open();
    write("Escrito no prontuário");
    QTest::mouseClick(composer->findChild<QWidget*>("evolutionDetach"), Qt::LeftButton);
    FloatingEditorDockController& dock = scope().read(floatingEditorDockProvider);
    const FloatingEditorSession* floating = dock.sessionOf(EvolutionComposer::dockOwnerKey("1"));
    ASSERT_NE(floating, nullptr);
    auto* inDock = qobject_cast<EvolutionComposer*>(floating->view.data());
    ASSERT_NE(inDock, nullptr);
    EXPECT_EQ(RichTextContent::plainTextFromController(*inDock->body()).trimmed(), "Escrito no prontuário");
    // The inline composer is framed as a card: its edge differs from the surface inside it; the dock's
    // window frames the floating one, drawn bare.
    const auto framed = [](EvolutionComposer* shown) {
        const QImage image = shown->grab().toImage();
        const int middle = image.height() / 2;
        return image.pixel(AppSurfaceCard::shadowMargins.left(), middle) != image.pixel(8, middle);
    };
    EXPECT_TRUE(framed(composer));
    EXPECT_FALSE(framed(inDock));
    close();

    // The floating one is now the live composer: appended text goes there and is handed back.
    ASSERT_TRUE(EvolutionComposer::appendTextTo("1", "Continuação"));
    EvolutionComposer::parkDraft("1");
    dock.closeOwner(EvolutionComposer::dockOwnerKey("1"));
    const QJsonObject parked = EvolutionComposer::takeParkedDraft("1");
    open(parked);
    EXPECT_EQ(bodyText(), "Escrito no prontuário\nContinuação");

    EvolutionComposer::parkDraft("1");
    scope().read(sessionEndProvider).announce(SessionEnd::signedOut);
    EXPECT_TRUE(EvolutionComposer::takeParkedDraft("1").isEmpty());
}

TEST_F(EvolutionComposerTest, FitsTheSmallWindows)
{
    open();
    write("Paciente refere melhora.");
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        QCoreApplication::processEvents();
        EXPECT_LE(composer->minimumSizeHint().width(), size.width());
        grabToPng(&window(), QStringLiteral("evolution_composer_%1").arg(size.width()));
    }
}

// The floating dock window and narrow record panes are narrower than the header row: there the title and
// tag share a row, the origin sits beside the editor's actions as icons, and recording and saving share
// the last row.
TEST_F(EvolutionComposerTest, BelowItsCompactWidthTheHeaderStacksAndTheEditorActionsBecomeIcons)
{
    open();
    const auto shownNamed = [this](const char* name) {
        auto* widget = composer->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    };
    EXPECT_FALSE(composer->isCompact());
    EXPECT_TRUE(shownNamed("evolutionInsertTemplate"));
    EXPECT_FALSE(shownNamed("evolutionInsertTemplateIcon"));
    resizeWindow(480, 700);
    ASSERT_TRUE(waitUntil([this] { return composer->isCompact(); }));
    settleLayouts();
    for (const char* name : { "evolutionInsertTemplateIcon", "evolutionAttachIcon", "evolutionDetachCompact" })
        EXPECT_TRUE(shownNamed(name)) << name;
    for (const char* name : { "evolutionInsertTemplate", "evolutionAttach", "evolutionDetach" })
        EXPECT_FALSE(shownNamed(name)) << name;
    EXPECT_EQ(composer->findChild<QWidget*>("evolutionAttachIcon")->toolTip(), "Anexar arquivos");
    auto* save = composer->findChild<QPushButton*>("evolutionSave");
    auto* origin = composer->findChild<QWidget*>("evolutionOrigin");
    EXPECT_GT(origin->y(), title()->parentWidget()->y()) << "the origin under the title";
    EXPECT_GT(save->y(), origin->y()) << "saving on the last row";
    EXPECT_GT(save->width(), 100) << "the save button takes its share of the row";
    EXPECT_LE(composer->minimumSizeHint().width(), 480);
    grabToPng(&window(), "evolution_composer_compact_480");

    // The consultation's date and time are asked under their own titles.
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionChangeDate"), Qt::LeftButton);
    AppDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(picker, "Data da consulta"));
    picker->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
    answers().answerNext(datePickerKey, QDate(2026, 12, 10));
    QTest::mouseClick(composer->findChild<QPushButton*>("evolutionChangeDate"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(picker, "Horário da consulta"));
    picker->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));

    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([this] { return !composer->isCompact(); }));
    EXPECT_TRUE(shownNamed("evolutionInsertTemplate"));
    EXPECT_FALSE(shownNamed("evolutionAttachIcon"));
}

// Beside the record's history the composer may get some 560 px: its buttons then go under the fields whole,
// and the title keeps room to read; given the width, they share the title's line.
TEST_F(EvolutionComposerTest, TheButtonsGoUnderTheFieldsRatherThanCutThemselves)
{
    open();
    auto* save = composer->findChild<QPushButton*>(QStringLiteral("evolutionSave"));
    auto* title = composer->findChild<QLineEdit*>(QStringLiteral("evolutionTitle"));
    ASSERT_TRUE(save && title);
    for (const int width : { 560, 1100 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 700);
        settleLayouts();
        for (QPushButton* button : save->parentWidget()->findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
        EXPECT_GE(title->width(), 160);
        const int saveTop = save->mapTo(composer, QPoint(0, 0)).y();
        const int titleBottom = title->mapTo(composer, QPoint(0, title->height())).y();
        EXPECT_EQ(saveTop >= titleBottom, width < 1000);
        grabToPng(&window(), QStringLiteral("evolution_composer_header_%1").arg(width));
    }
}

namespace {

// Files picked for a note go up once the note exists, linked to it; a refused one is named, an exam whose
// tag was refused is attached without it, and a removed chip is not sent.
TEST_F(EvolutionComposerTest, PickedFilesGoUpWithTheSavedNote)
{
    pickFromFolder();
    open();
    auto* attach = composer->findChild<QPushButton*>("evolutionAttach");
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->text(), "Anexar arquivos");
    for (const char* name : { "laudo.pdf", "foto.png", "descartar-este-arquivo-de-nome-bem-comprido-mesmo.pdf" })
        ASSERT_TRUE(pickFile(attach, QString::fromLatin1(name)));
    EXPECT_EQ(attach->text(), "Anexar mais (3)");
    const auto chips = composer->findChildren<QWidget*>("evolutionAttachmentChip");
    ASSERT_EQ(chips.size(), 3);
    // A file's name is small text, a long one cut at its end.
    const auto* longName = chips.last()->findChild<QLabel*>();
    EXPECT_EQ(QFontInfo(longName->font()).pixelSize(), 12);
    EXPECT_TRUE(longName->text().startsWith("descartar-este") && longName->text().endsWith(u'…'))
        << longName->text().toStdString();
    QTest::mouseClick(chips.last()->findChild<AppIconButton*>(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return attach->text() == "Anexar mais (2)"; }));
    settleLayouts();
    grabToPng(&window(), "composer_attachments");

    service().replace("POST", "/v1/patients/{id}/attachments", [](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        if (body.value("file_name").toString() == "foto.png")
            return FakeAnswer::json(QJsonObject { { "message", "Arquivo grande demais." } }, 422);
        return FakeAnswer::json(QJsonObject { { "attachment", body } }, 201);
    });
    write("Paciente bem.");
    save();
    ASSERT_TRUE(noticeShown("A evolução foi salva, mas estes anexos falharam: foto.png"));
    const auto sent = service().requestsTo("POST", "/v1/patients/1/attachments");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.front().json().toObject().value("file_name").toString(), "laudo.pdf");
    EXPECT_FALSE(sent.front().json().toObject().value("medical_record_id").toString().isEmpty());
    EXPECT_EQ(attach->text(), "Anexar arquivos");
    EXPECT_TRUE(composer->findChildren<QWidget*>("evolutionAttachmentChip").isEmpty());
}

// The tags read again after "Gerenciar tags" stay, even when the first read answers after them.
TEST_F(EvolutionComposerTest, AnOlderReadOfTheTagsArrivingLateDoesNotReplaceTheNewerOne)
{
    using namespace std::chrono_literals;
    open();
    const QJsonObject older { { "id", "t-old" }, { "name", "Antiga" }, { "record_type", "note" } };
    const QJsonObject newer { { "id", "t-new" }, { "name", "Nova" }, { "record_type", "evolution" } };
    auto reads = std::make_shared<int>(0);
    service().replace("GET", "/v1/settings/medical-record-tags", [reads, older, newer](const RecordedRequest&) {
        if (++*reads == 1)
            return FakeAnswer::json(QJsonObject { { "tags", QJsonArray { older } } }).after(3500ms);
        return FakeAnswer::json(QJsonObject { { "tags", QJsonArray { older, newer } } });
    });
    auto* select = composer->findChild<EvolutionTagSelect*>();
    ASSERT_NE(select, nullptr);
    QCoro::Task<> first = select->load();
    ASSERT_TRUE(waitUntil([&] { return *reads == 1; }));
    waitForTask(select->load());
    ASSERT_EQ(composer->tags().size(), 2);
    waitForTask(std::move(first));
    EXPECT_EQ(composer->tags().size(), 2);
}

// The picked files' chips come after the note's text as Tab walks them, not after what the page holds below
// the composer.
TEST_F(EvolutionComposerTest, TabReachesThePickedFilesRightAfterTheText)
{
    pickFromFolder();
    open();
    auto* below = new QPushButton(QStringLiteral("Abaixo do registro"), host);
    host->layout()->addWidget(below);
    below->show();
    auto* attach = composer->findChild<QPushButton*>("evolutionAttach");
    ASSERT_NE(attach, nullptr);
    ASSERT_TRUE(pickFile(attach, QStringLiteral("laudo.pdf")));
    ASSERT_TRUE(pickFile(attach, QStringLiteral("foto.png")));
    const auto chips = composer->findChildren<QWidget*>("evolutionAttachmentChip");
    ASSERT_EQ(chips.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return chips.at(0)->isVisible() && chips.at(1)->isVisible(); }));
    QWidget* text = composer->findChild<RichTextEditor*>("evolutionBody")->textEdit();
    const QList<QWidget*> stops = tabStopsFrom(text);
    const QString outOfTurn = outOfTabOrder(
        stops, { text, chips.at(0)->findChild<AppIconButton*>(), chips.at(1)->findChild<AppIconButton*>(), below });
    EXPECT_TRUE(outOfTurn.isEmpty()) << outOfTurn.toStdString();
}

} // namespace

namespace {

// A new note starts with the alignment chosen on this computer, also after a save.
TEST_F(EvolutionComposerTest, ANewNoteStartsWithTheChosenAlignment)
{
    readProvider(textAlignmentPreferenceProvider).set(QStringLiteral("center"));
    open();
    const auto firstAlign = [this] {
        const QJsonArray ops = composer->body()->document().toJson();
        return ops.isEmpty() ? QString()
                             : ops.last().toObject().value("attributes").toObject().value("align").toString();
    };
    EXPECT_EQ(firstAlign(), "center");
    write("Paciente estável.");
    save();
    ASSERT_TRUE(noticeShown("Registro adicionado ao prontuário"));
    EXPECT_TRUE(bodyText().isEmpty());
    EXPECT_EQ(firstAlign(), "center");
    readProvider(textAlignmentPreferenceProvider).set(std::nullopt);
}

} // namespace

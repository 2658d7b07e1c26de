// The CRM's dialogs as a salesperson uses them from the leads page: the lead editor (with its member list
// failing and with a refused save), the tags, a call, an interaction with an attachment and the AI's reply
// suggestions when the assistant is missing or busy.

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/atendimento/widgets/quick_replies_picker_sheet.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/widgets/crm_call_dialog.h"
#include "features/crm/widgets/crm_interactions_dialog.h"
#include "features/crm/widgets/crm_lead_editor_dialog.h"
#include "features/crm/widgets/crm_lead_tags_dialog.h"
#include "features/crm/widgets/crm_list_body.h"
#include "features/crm/widgets/crm_loss_reason_dialog.h"
#include "features/crm/widgets/crm_new_lead_dialog.h"
#include "features/crm/widgets/crm_tag_form_dialog.h"
#include "features/crm/widgets/crm_tags_dialog.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include "chosen_file_picker.h"
#include "crm_leads_fixture.h"
#include "hurried_deletion.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "screenshot.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The helpers open a lead's dialogs from its row on the leads page, as a user does. They report a
// failure without ending the test and may return null, so callers assert the pointer they get.
class CrmDialogsTest : public CrmLeadsTest
{
protected:
    AppRouter& router() { return scope().read(appRouterProvider); }

    // The file picker answers with a file of `contents` made in `folder`.
    bool pickFileMade(const QTemporaryDir& folder, const QString& name, const QByteArray& contents)
    {
        // The picker gets just the path, so the folder has to outlive the upload: QTemporaryDir
        // deletes its files when it is destroyed. Tests therefore keep it in their own body.
        const QString path = folder.filePath(name);
        QFile file(path);
        // A short write counts as a failure too, so a test does not go on with a file that lacks
        // part of its contents.
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return false;
        // Closing flushes the bytes to disk before the upload can read them through another
        // handle.
        file.close();
        // The path is captured by value because the provider may build its picker long after this
        // function has returned.
        scope().overrideWith(filePickerProvider, [path](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(path));
        });
        return true;
    }

    CrmLeadEditorDialog* openEditor(CrmLeadsScreen* screen, const QString& name)
    {
        EXPECT_TRUE(clickRowPart(screen, name, CrmRowPart::edit));
        return waitForDialog<CrmLeadEditorDialog>();
    }

    CrmInteractionsDialog* openInteractions(CrmLeadsScreen* screen, const QString& name)
    {
        EXPECT_TRUE(clickRowPart(screen, name, CrmRowPart::history));
        auto* dialog = waitForDialog<CrmInteractionsDialog>();
        // Waits for the first read of the history to end, whether it worked or failed. The pointer
        // is tested first, so a dialog that did not open is reported here and not used.
        EXPECT_TRUE(dialog && waitUntil([dialog] { return !dialog->history().isLoading(); }));
        return dialog;
    }
};

} // namespace

TEST_F(CrmDialogsTest, AMemberListThatFailsKeepsTheResponsibleAndAnUnreadDateIsKept)
{
    // The failure is switched on before the editor opens, because the editor asks for the members
    // as it opens.
    devService().store().update("demo_switches", "members", { { "fail_reads", true } });
    CrmLeadsScreen* screen = open();
    CrmLeadEditorDialog* editor = openEditor(screen, "Diego Rocha");
    ASSERT_TRUE(editor);
    // The notice ends with the error's own text, which may vary, so its beginning is what is
    // compared.
    EXPECT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& text) { return text.startsWith(u"Erro ao carregar membros: "); });
    }));
    EXPECT_FALSE(editor->stageSelect()) << "the stages are not asked for after the members failed";
    EXPECT_FALSE(editor->closeDateField()->value().isValid()) << "\"31/12\" is no date the editor can read";
    EXPECT_EQ(editor->closeDateField()->box()->valueText(), u"31/12") << "shown as it is, never as no date";
    retype(editor->nameField(), QStringLiteral("Diego Rocha Filho"));
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !sent("PUT", "/v1/crm/leads/l7").empty(); }));
    // The fields the editor could not fill are left out of the body. A null sent for either would
    // clear the stored responsible or date, which the store is checked for at the end.
    const QJsonObject body = sent("PUT", "/v1/crm/leads/l7").front().json().toObject();
    EXPECT_EQ(body.value(u"name").toString(), u"Diego Rocha Filho");
    EXPECT_FALSE(body.contains(u"assigned_user_id"));
    EXPECT_FALSE(body.contains(u"expected_close_date"));
    EXPECT_EQ(body.value(u"stage_id").toString(), u"cs1") << "the lead's own stage stays";
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLeadEditorDialog>() == nullptr; }));
    const QJsonObject stored = *devService().store().find("crm_leads", "l7");
    EXPECT_EQ(stored.value(u"assigned_user_id").toString(), u"3");
    EXPECT_EQ(stored.value(u"expected_close_date").toString(), u"31/12");
}

// A number with its country code shows whole and goes back as stored: no eleven-digit cut is saved.
TEST_F(CrmDialogsTest, AnUntouchedSaveKeepsTheLeadsPhoneAsStored)
{
    // The stored number has thirteen digits: 55 for the country, 11 for the area and nine for the
    // line, so "5511912341234" is shown as "+55 (11) 91234-1234". A cut at eleven digits would
    // lose the last two.
    struct Case
    {
        const char* lead;
        const char* id;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        { "Fernanda Alves", "l1", "5511912341234", "+55 (11) 91234-1234" },
        { "Gustavo Pereira", "l2", "5511923452345", "+55 (11) 92345-2345" },
    };
    CrmLeadsScreen* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        CrmLeadEditorDialog* editor = openEditor(screen, c.lead);
        ASSERT_TRUE(editor);
        auto* phone = findNamed<QLineEdit>(editor, "crmEditorPhone");
        ASSERT_NE(phone, nullptr);
        EXPECT_EQ(phone->text(), QString::fromUtf8(c.shown));
        // A forecast date picked and cleared again leaves the lead as it was.
        auto* closeDate = findNamed<AppDateField>(editor, "crmEditorCloseDate");
        ASSERT_TRUE(closeDate);
        // What the lead holds is remembered first: it may have a date or none, and the field has
        // to be back in that state before saving.
        const QDate stored = closeDate->value();
        // The queued answer takes the place of the calendar and must be there before open(), which
        // would otherwise wait for a person to choose.
        answers().answerNext(datePickerKey, QDate(2027, 3, 10));
        closeDate->open();
        ASSERT_TRUE(waitUntil([&] { return closeDate->value() == QDate(2027, 3, 10); }));
        AppIconButton* clear = nullptr;
        for (AppIconButton* candidate : closeDate->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == u"Limpar data")
                clear = candidate;
        }
        ASSERT_TRUE(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_FALSE(closeDate->value().isValid());
        // A lead that had a date gets it back through the picker. For one without a date, clearing
        // the field was enough.
        if (stored.isValid()) {
            answers().answerNext(datePickerKey, stored);
            closeDate->open();
            ASSERT_TRUE(waitUntil([&] { return closeDate->value() == stored; }));
        }
        // One lead is enough for the pictures, taken at both window sizes. The window then stays
        // at the smaller size for the second lead.
        if (QLatin1String(c.id) == u"l1") {
            for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
                resizeWindow(size.width(), size.height());
                settleLayouts();
                grabToPng(editor, QStringLiteral("crm_lead_editor_phone_%1").arg(size.width()));
            }
        }
        const QString path = QStringLiteral("/v1/crm/leads/") + QLatin1String(c.id);
        // Counted before the press, so the wait further down is for the read this save causes and
        // not for one already made.
        const size_t listsRead = sent("GET", "/v1/crm/leads").size();
        ASSERT_TRUE(click(editor, "Salvar"));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLeadEditorDialog>() == nullptr; }));
        // The saved lead's flow ends by reading the list again; the next lead opens after it.
        ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/crm/leads").size() > listsRead; }));
        const std::vector<RecordedRequest> puts = sent("PUT", path);
        ASSERT_FALSE(puts.empty());
        EXPECT_EQ(puts.back().json().toObject().value(u"phone").toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(
            devService().store().find("crm_leads", c.id)->value(u"phone").toString(), QString::fromUtf8(c.stored));
    }
}

// Without a forecast the calendar opens on the clinic's today (not the computer's), between 1 January of last
// year and 1 January five years ahead.
TEST_F(CrmDialogsTest, TheForecastCalendarOpensOnTheClinicsTodayWithinItsYears)
{
    CrmLeadsScreen* screen = open();
    CrmLeadEditorDialog* editor = openEditor(screen, "Igor Santos");
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->closeDateField()->value().isValid());
    // Taken from the clinic's clock and not from QDate::currentDate(), since the computer may be
    // on another day than the clinic.
    const QDate today = readProvider(clinicClockProvider).today();
    editor->closeDateField()->open();
    AppDialog* picker = nullptr;
    // The editor is a dialog as well, so it is named as one to pass over; the dialog found is then
    // the calendar's.
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>({ editor })) != nullptr; }));
    auto* calendar = picker->findChild<QCalendarWidget*>("appDatePickerCalendar");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), today);
    // With 16 December 2026 as today, the range runs from 1 January 2025 to 1 January 2031.
    EXPECT_EQ(calendar->minimumDate(), QDate(today.year() - 1, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(today.year() + 5, 1, 1));
    ASSERT_TRUE(click(picker, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !calendar->isVisible(); }));
    EXPECT_FALSE(editor->closeDateField()->value().isValid()) << "dismissed, nothing is picked";
}

TEST_F(CrmDialogsTest, TheEditorAsksTheLossReasonOnceAndStillSendsItWhenTheLeadGoesBackToOpen)
{
    CrmLeadsScreen* screen = open();
    CrmLeadEditorDialog* editor = openEditor(screen, "Fernanda Alves");
    ASSERT_TRUE(editor);
    auto* status = findNamed<AppSelectField>(editor, "crmEditorStatus");
    auto* reason = findNamed<QPushButton>(editor, "crmEditorLossReason");
    ASSERT_TRUE(status && reason);

    // A reason left unasked keeps the status.
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Perdido")));
    auto* asked = waitForDialog<CrmLossReasonDialog>();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(click(asked, "Cancelar"));
    // The question is answered asynchronously, so the status is read once the editor says it is
    // done asking. "Perdido" has then been taken back to the open status.
    ASSERT_TRUE(waitUntil([&] { return !editor->isAskingReason(); }));
    EXPECT_EQ(status->value().toString(), u"open");
    EXPECT_FALSE(reason->isVisible());

    ASSERT_TRUE(chooseOption(status, QStringLiteral("Perdido")));
    asked = waitForDialog<CrmLossReasonDialog>();
    ASSERT_TRUE(asked);
    // Confirmed without choosing a reason, which is allowed: the status changes and the button
    // reads "Não informado".
    ASSERT_TRUE(click(asked, "Marcar como perdido"));
    ASSERT_TRUE(waitUntil([&] { return !editor->isAskingReason() && reason->isVisible(); }));
    EXPECT_EQ(status->value().toString(), u"lost");
    EXPECT_EQ(reason->text(), QStringLiteral("Motivo: Não informado · Alterar"));

    // A double press on "Alterar" reads the reasons and asks once.
    const size_t reads = sent("GET", "/v1/crm/dashboard").size();
    // Both presses land before the reasons have been read. If the second were not ignored, there
    // would be two reads of the dashboard and a second question behind the first.
    doubleClickAt(reason, reason->rect().center());
    asked = waitForDialog<CrmLossReasonDialog>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(sent("GET", "/v1/crm/dashboard").size(), reads + 1);
    ASSERT_TRUE(click(asked, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !editor->isAskingReason(); }));

    // Back to open, the reason chosen still goes.
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Em aberto")));
    EXPECT_FALSE(reason->isVisible());
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLeadEditorDialog>() == nullptr; }));
    const std::vector<RecordedRequest> puts = sent("PUT", "/v1/crm/leads/l1");
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject body = puts.back().json().toObject();
    EXPECT_EQ(body.value(u"status").toString(), u"open");
    // The reason is sent as an empty string, not null and not left out. A missing key would read
    // as undefined and fail this comparison.
    EXPECT_EQ(body.value(u"lost_reason"), QJsonValue(QString()));
}

TEST_F(CrmDialogsTest, ARefusedSaveKeepsTheEditorWithWhatWasTyped)
{
    // The service refuses with its own message, which must reach the user after the editor's "Erro
    // ao salvar lead: ".
    service().replace("PUT", "/v1/crm/leads/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Lead bloqueado para edição." } }, 422));
    CrmLeadsScreen* screen = open();
    CrmLeadEditorDialog* editor = openEditor(screen, "Fernanda Alves");
    ASSERT_TRUE(editor);
    // Without a name the editor stops the save itself. The error stays under the field, and the
    // notice comes again at the second press, so a user who presses twice is not left without a
    // reply.
    retype(editor->nameField(), QString());
    ASSERT_TRUE(click(editor, "Salvar"));
    EXPECT_EQ(fieldFrameOf(editor->nameField())->errorText(), u"O nome do lead é obrigatório.");
    ASSERT_TRUE(click(editor, "Salvar"));
    EXPECT_EQ(notices().count(QStringLiteral("O nome do lead é obrigatório.")), 2) << "told on each press";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(sent("PUT", "/v1/crm/leads/l1").empty());
    type(editor->nameField(), QStringLiteral("Fernanda A."));
    // The value field reads digits as cents: "150000" becomes R$ 1.500,00 and travels as the
    // number 1500.
    retype(editor->valueField(), QStringLiteral("150000"));
    EXPECT_EQ(editor->valueField()->text(), u"R$\u00A01.500,00");
    ASSERT_TRUE(chooseOption(editor->responsibleSelect(), "Ninguém"));
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("Erro ao salvar lead: Lead bloqueado para edição.")); }));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->nameField()->text(), u"Fernanda A.");
    const QJsonObject body = sent("PUT", "/v1/crm/leads/l1").front().json().toObject();
    EXPECT_EQ(body.value(u"value").toDouble(), 1500.0);
    // "Ninguém" is a choice and goes as an explicit null, which takes the responsible off the
    // lead. That differs from the key left out when the members could not be read.
    EXPECT_EQ(body.value(u"assigned_user_id"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(body.value(u"stage_id").toString(), u"cs1");
    EXPECT_EQ(devService().store().find("crm_leads", "l1")->value(u"name").toString(), u"Fernanda Alves");
}

// A lead whose answer was lost may be saved: pressed again it goes under its first key; left with "Cancelar"
// the page reads its leads again, so a new lead is not made a second time on a guess.
TEST_F(CrmDialogsTest, ALeadLeftAfterALostAnswerHasThePageReadAgain)
{
    CrmLeadsScreen* screen = open();
    // Each opening fills its dialog and names it with its save button.
    QWidget* dialog = nullptr;
    // The two openings below write to `dialog` and `save` by reference. Both are valid only after
    // press() has returned true, so the loop asserts that before it uses them.
    QString save;
    const PressedWrite openings[] = {
        { "edit", "PUT", "/v1/crm/leads/l1",
            [&] {
                CrmLeadEditorDialog* editor = openEditor(screen, "Fernanda Alves");
                if (!editor)
                    return false;
                retype(editor->nameField(), QStringLiteral("Fernanda A."));
                dialog = editor;
                save = QStringLiteral("Salvar");
                return true;
            } },
        { "new", "POST", "/v1/crm/leads",
            [&] {
                if (!click(screen, "Novo lead"))
                    return false;
                CrmNewLeadDialog* created = waitForDialog<CrmNewLeadDialog>();
                if (!created)
                    return false;
                type(created->nameField(), QStringLiteral("Renata Campos"));
                dialog = created;
                save = QStringLiteral("Criar");
                return true;
            } },
    };
    for (const PressedWrite& opening : openings) {
        SCOPED_TRACE(opening.name);
        service().clearFaults();
        // Two faults, because the lead is sent twice and both answers have to be lost. With one
        // fault the second send would be answered and there would be no dialog left to cancel.
        service().injectFault(opening.method, opening.path, { FakeFault::Kind::dropAfterWork }, 2);
        ASSERT_TRUE(opening.press());
        ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, save, opening.method, opening.path));
        // Counted after the two sends, so the extra read can only come from leaving the dialog.
        const size_t reads = leadRequests().size();
        ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
        ASSERT_TRUE(settled(screen, reads + 1)) << "the page reads its leads again";
    }
    // The lead was sent twice under one key, so the service kept one of it. Two rows here would
    // mean that the second send went out as a new lead.
    EXPECT_EQ(shownNames(screen).count(QStringLiteral("Renata Campos")), 1);
}

TEST_F(CrmDialogsTest, AConvertedLeadListsItsOpenQuotesWhichOpenTheRecord)
{
    CrmLeadsScreen* screen = open();
    CrmLeadEditorDialog* editor = openEditor(screen, "Igor Santos");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(shows(editor, "Orçamentos em aberto"));
    // Each quote an entry: its title over its stage and value.
    QWidget* quote = editor->findChild<QWidget*>(QStringLiteral("crmEditorQuote"));
    ASSERT_TRUE(quote);
    EXPECT_TRUE(shows(quote, "Harmonização facial"));
    EXPECT_TRUE(shows(quote, "Negociado · R$\u00A03.200,00"));
    settleLayouts();
    grabToPng(quote->parentWidget(), "crm_lead_editor_quotes");
    // A click on the quote closes the editor before the address changes, so the record does not
    // open underneath it. The address names the patient, the plans tab and the quote's own plan.
    QTest::mouseClick(quote, Qt::LeftButton, {}, QPoint(quote->width() / 2, quote->height() / 2));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLeadEditorDialog>() == nullptr; }));
    EXPECT_EQ(router().current().location(), u"/pacientes/1/prontuario?tab=planos&plan=8");
}

TEST_F(CrmDialogsTest, WhileALeadSavesItsFieldsAndQuotesWaitForTheAnswer)
{
    // These answers never arrive, which holds both dialogs in their saving state for as long as
    // the checks need.
    service().replace("PUT", "/v1/crm/leads/{id}", FakeAnswer::hanging());
    service().replace("POST", "/v1/crm/leads", FakeAnswer::hanging());
    CrmLeadsScreen* screen = open();
    const QString before = router().current().location();
    // A double click on a lead opens one editor.
    const auto shownDialogs = [](const QMetaObject& kind) {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += kind.cast(widget) && widget->isVisible() ? 1 : 0;
        return shown;
    };
    ASSERT_TRUE(clickListed(screen->list(), "Igor Santos"));
    ASSERT_TRUE(clickListed(screen->list(), "Igor Santos"));
    CrmLeadEditorDialog* editor = waitForDialog<CrmLeadEditorDialog>();
    ASSERT_TRUE(editor);
    // A second opening could still be queued. Handling the pending events gives it the chance to
    // show before the windows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialogs(CrmLeadEditorDialog::staticMetaObject), 1);
    retype(editor->nameField(), QStringLiteral("Igor S."));
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !sent("PUT", "/v1/crm/leads/l4").empty(); }));
    QWidget* quote = editor->findChild<QWidget*>(QStringLiteral("crmEditorQuote"));
    ASSERT_TRUE(quote);
    EXPECT_FALSE(quote->isEnabled());
    // The click is sent to the quote while it is disabled and must do nothing: neither the editor
    // nor the address may change.
    QTest::mouseClick(quote, Qt::LeftButton, {}, QPoint(quote->width() / 2, quote->height() / 2));
    EXPECT_TRUE(editor->isVisible()) << "the quote would close the editor and drop its save";
    EXPECT_EQ(router().current().location().toStdString(), before.toStdString());
    const QList<QWidget*> fields { editor->statusSelect(), editor->stageSelect(), editor->responsibleSelect(),
        editor->closeDateField() };
    for (const QWidget* field : fields)
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString() << " could change what is not sent";
    // The save is never answered, so the editor is closed by force to let the test go on with the
    // other dialog.
    editor->forceReject();

    // A double click on "Novo lead" opens one dialog.
    const size_t stagesAsked = sent("GET", "/v1/crm/stages").size();
    QAbstractButton* create = button(screen, "Novo lead");
    ASSERT_TRUE(create);
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::mouseClick(create, Qt::LeftButton);
    CrmNewLeadDialog* created = waitForDialog<CrmNewLeadDialog>();
    ASSERT_TRUE(created);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("GET", "/v1/crm/stages").size(), stagesAsked + 1);
    EXPECT_EQ(shownDialogs(CrmNewLeadDialog::staticMetaObject), 1);
    type(created->nameField(), QStringLiteral("Renata Campos"));
    ASSERT_TRUE(click(created, "Criar"));
    // The stage select is there once the stages have been read, so it is asserted before its state
    // is.
    ASSERT_TRUE(created->stageSelect());
    EXPECT_FALSE(created->stageSelect()->isEnabled());
    created->forceReject();
}

TEST_F(CrmDialogsTest, ATagCreatedInTheTagsDialogIsListedAndAFailedLoadOffersARetry)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, "Gerenciar etiquetas"));
    auto* tags = waitForDialog<CrmTagsDialog>();
    ASSERT_TRUE(tags);
    ASSERT_TRUE(waitUntil([tags] { return tags->tags().hasValue(); }));
    ASSERT_TRUE(click(tags, "Nova etiqueta"));
    auto* form = waitForDialog<CrmTagFormDialog>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->colorField()->color(), u"#3B82F6");
    // The empty name is refused by the form, with the message under its field. The single creation
    // below leaves only after a name is typed.
    ASSERT_TRUE(click(form, "Criar"));
    EXPECT_EQ(fieldFrameOf(form->nameField())->errorText(), u"Informe o nome da etiqueta.");
    type(form->nameField(), QStringLiteral("Retorno"));
    ASSERT_TRUE(click(form, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/tags").empty(); }));
    EXPECT_EQ(sent("POST", "/v1/crm/tags").front().json().toObject(),
        (QJsonObject { { "name", "Retorno" }, { "color", "#3B82F6" } }));
    // The demo clinic starts with three tags, so four means that the list was read again with the
    // new one, which comes last.
    ASSERT_TRUE(waitUntil([tags] { return tags->tags().value()->size() == 4; }));
    EXPECT_EQ(tags->tags().value()->last().value(u"name").toString(), u"Retorno");
    // A tap on the row itself edits its tag.
    QWidget* row = nullptr;
    // Rows carry their tag in the "crmTag" property, which finds the right one without depending
    // on its place or on how its name is drawn.
    for (QWidget* shown : tags->findChildren<QWidget*>(QStringLiteral("crmTagRow"))) {
        if (shown->property("crmTag").toJsonObject().value(u"name").toString() == u"Retorno")
            row = shown;
    }
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    auto* edit = waitForDialog<CrmTagFormDialog>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->windowTitle(), u"Editar etiqueta");
    EXPECT_EQ(edit->nameField()->text(), u"Retorno");
    EXPECT_EQ(edit->colorField()->color(), u"#3B82F6");
    edit->forceReject();
    ASSERT_TRUE(waitUntil([edit] { return !edit->isVisible(); }));
    ASSERT_TRUE(click(tags, "Fechar"));
    ASSERT_TRUE(waitUntil([this] { return sent("GET", "/v1/crm/tags").size() >= 3; })) << "the page reloads its tags";

    devService().store().update("crm_demo_switches", "tags", { { "fail_reads", true } });
    ASSERT_TRUE(chooseCrmMenuEntry(screen, "Gerenciar etiquetas"));
    auto* failing = waitForDialog<CrmTagsDialog>();
    ASSERT_TRUE(failing);
    // A failed read and an empty list must look different: telling a clinic with four tags that
    // none exist would invite it to create them again.
    ASSERT_TRUE(waitUntil([failing] { return failing->tags().status() == LoadStatus::failed; }));
    EXPECT_TRUE(shows(failing, "Não foi possível carregar as etiquetas."));
    EXPECT_FALSE(shows(failing, "Nenhuma etiqueta cadastrada."));
    devService().store().update("crm_demo_switches", "tags", { { "fail_reads", false } });
    ASSERT_TRUE(click(failing, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([failing] { return failing->tags().hasValue(); }));
    EXPECT_EQ(failing->tags().value()->size(), 4);
}

TEST_F(CrmDialogsTest, ACallIsRegisteredWithItsResultAndAPatientCallShowsTheLastCalls)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseRowMenuEntry(screen, "Helena Duarte", "Registrar ligação"));
    auto* call = waitForDialog<CrmCallDialog>();
    ASSERT_TRUE(call);
    EXPECT_FALSE(findNamed<QWidget>(call, "crmCallHistory")) << "a lead has no history block";
    ASSERT_TRUE(click(call, "Registrar ligação"));
    // Checked right after the press, as no request is needed to see that the result is missing.
    EXPECT_EQ(call->resultSelect()->frame()->errorText(), u"Escolha o resultado da ligação.");
    ASSERT_TRUE(chooseOption(call->resultSelect(), "Atendeu"));
    // A refusal is said once, under the fields, and the next attempt clears it before it leaves.
    int attempts = 0;
    service().replace("POST", "/v1/crm/leads/l3/interactions", [&attempts](const RecordedRequest&) {
        return ++attempts == 1 ? FakeAnswer::json(QJsonObject { { "message", "Lead bloqueado." } }, 422)
                               : FakeAnswer::json(QJsonObject { { "id", "i9" } }, 201);
    });
    ASSERT_TRUE(click(call, "Registrar ligação"));
    QWidget* saveError = findNamed<QWidget>(call, "crmCallSaveError");
    ASSERT_TRUE(waitUntil([saveError] { return saveError->isVisible(); }));
    EXPECT_TRUE(shows(call, "Não foi possível registrar. Tente novamente."));
    EXPECT_TRUE(notices().isEmpty()) << "no notice besides the line";
    EXPECT_EQ(call->resultSelect()->value().toString(), u"answered");
    ASSERT_TRUE(click(call, "Registrar ligação"));
    // No wait here: the line has to be gone as soon as the press is handled, before the second
    // answer can arrive.
    EXPECT_FALSE(saveError->isVisible());
    ASSERT_TRUE(waitUntil([this] { return sent("POST", "/v1/crm/leads/l3/interactions").size() == 2; }));
    // The label is turned into its code for "result", while "content" is made from the label
    // itself: "Ligação: " followed by "Atendeu".
    EXPECT_EQ(sent("POST", "/v1/crm/leads/l3/interactions").back().json().toObject(),
        (QJsonObject { { "type", "call" }, { "result", "answered" }, { "content", "Ligação: Atendeu" } }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmCallDialog>() == nullptr; }));
    EXPECT_TRUE(sent("GET", "/v1/crm/patients/l3/interactions").empty());

    bool saved = false;
    // The last argument marks the person as a patient and not a lead, which adds the block with
    // the last calls and sends the call to the patients' address.
    whileAlive(screen, showCrmCallDialog(screen, QJsonObject { { "id", "1" }, { "name", "Maria" } }, true),
        [&saved](bool answer) { saved = answer; });
    auto* patient = waitForDialog<CrmCallDialog>();
    ASSERT_TRUE(patient);
    ASSERT_TRUE(waitUntil([patient] { return shows(patient, "Confirmou o retorno da semana que vem."); }));
    EXPECT_TRUE(shows(patient, "Sem autor · ")) << "a call without its author";
    ASSERT_TRUE(chooseOption(patient->resultSelect(), "Não atendeu"));
    // The answer is delayed so that the button can be seen reading "Salvando…" before the dialog
    // closes.
    service().replace("POST", "/v1/crm/patients/{id}/interactions",
        FakeAnswer::json(QJsonObject { { "id", "i10" } }, 201).after(std::chrono::milliseconds(3500)));
    ASSERT_TRUE(click(patient, "Registrar ligação"));
    EXPECT_TRUE(waitUntil([patient] { return button(patient, QStringLiteral("Salvando…")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&saved] { return saved; }));
    EXPECT_EQ(sent("POST", "/v1/crm/patients/1/interactions").front().json().toObject().value(u"content").toString(),
        u"Ligação: Não atendeu");
}

// A patient's last calls that could not be read say so with a retry, which brings the list (here empty).
TEST_F(CrmDialogsTest, APatientsCallHistoryThatFailsIsReadAgainFromItsRetry)
{
    CrmLeadsScreen* screen = open();
    // Replaced before the dialog opens, since its history is read on opening.
    service().replace(
        "GET", "/v1/crm/patients/{id}/interactions", FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    whileAlive(
        screen, showCrmCallDialog(screen, QJsonObject { { "id", "1" }, { "name", "Maria" } }, true), [](bool) {});
    auto* call = waitForDialog<CrmCallDialog>();
    ASSERT_TRUE(call);
    QAbstractButton* retry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        retry = findNamed<QAbstractButton>(call, "crmCallHistoryRetry");
        return retry && retry->isVisible();
    }));
    EXPECT_EQ(retry->text(), u"Não foi possível carregar o histórico. Tentar novamente");
    EXPECT_TRUE(notices().isEmpty()) << "said in the block only";
    // Made after the dialog's buttons, the retry still stands before them in the Tab order.
    retry->setFocus(Qt::TabFocusReason);
    QTest::keyClick(retry, Qt::Key_Tab);
    // The dialog's own focus widget is asked, so the check holds even when the window manager has
    // not made the dialog the active window.
    EXPECT_EQ(call->focusWidget(), button(call, "Cancelar"));
    service().replace("GET", "/v1/crm/patients/{id}/interactions",
        FakeAnswer::json(QJsonObject { { "interactions", QJsonArray {} } }));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([call] { return shows(call, "Nenhuma ligação registrada."); }));
    // Once the list has been read, the retry is gone and the empty text takes its place. There
    // were two reads in total, the failed one and the retried one.
    EXPECT_FALSE(findNamed<QAbstractButton>(call, "crmCallHistoryRetry"));
    EXPECT_EQ(sent("GET", "/v1/crm/patients/1/interactions").size(), 2u);
    ASSERT_TRUE(click(call, "Cancelar"));
}

// The reasons are the clinic's between "Não informar" and "Outro"; "Outro" needs its text, sent trimmed, and
// reasons that cannot be read stop the change with a notice.
TEST_F(CrmDialogsTest, TheLossReasonOffersTheClinicsReasonsAndOutroNeedsItsText)
{
    CrmLeadsScreen* screen = open();
    struct Case
    {
        QJsonArray configured;
        QStringList offered;
    };
    const Case cases[] = {
        { QJsonArray { "Preço", "Sem retorno" }, { "Não informar", "Preço", "Sem retorno", "Outro" } },
        { QJsonArray {}, { "Não informar", "Outro" } },
    };
    for (const Case& c : cases) {
        // The reasons are stored before the dialog is asked for, because they are read from the
        // service each time it opens.
        devService().store().update(QStringLiteral("crm_settings"), QStringLiteral("loss_reasons"),
            QJsonObject { { "loss_reason_options", c.configured } });
        // Two levels of optional: the outer one tells whether the flow has answered at all, the
        // inner one whether there is a change to make. A wait on the inner value alone could not
        // tell "still open" from "given up".
        std::optional<std::optional<QString>> answer;
        whileAlive(screen, showCrmLossReasonDialog(screen),
            [&answer](std::optional<QString> reason) { answer = std::move(reason); });
        auto* dialog = waitForDialog<CrmLossReasonDialog>();
        ASSERT_TRUE(dialog);
        QStringList labels;
        for (const AppSelectOption& option : dialog->reasonSelect()->options())
            labels.append(option.label);
        EXPECT_EQ(labels, c.offered);
        EXPECT_FALSE(dialog->otherField()->isVisible());
        ASSERT_TRUE(chooseOption(dialog->reasonSelect(), "Outro"));
        ASSERT_TRUE(dialog->otherField()->isVisible());
        // Blanks alone count as no text, so the dialog stays open and asks for a description.
        type(dialog->otherField(), QStringLiteral("   "));
        ASSERT_TRUE(click(dialog, "Marcar como perdido"));
        EXPECT_EQ(fieldFrameOf(dialog->otherField())->errorText(), u"Descreva o motivo.");
        EXPECT_TRUE(dialog->isVisible());
        retype(dialog->otherField(), QStringLiteral("  Mudou de cidade "));
        ASSERT_TRUE(click(dialog, "Marcar como perdido"));
        ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
        EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("Mudou de cidade")));
    }

    service().replace("GET", "/v1/crm/dashboard", FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    std::optional<std::optional<QString>> answer;
    whileAlive(screen, showCrmLossReasonDialog(screen),
        [&answer](std::optional<QString> reason) { answer = std::move(reason); });
    // No dialog opens here. The flow answers by itself with an empty inner value, which tells the
    // caller to leave the lead's status as it is.
    ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
    EXPECT_TRUE(notices().contains(QStringLiteral("Não foi possível carregar os motivos. Tente novamente.")));
    EXPECT_EQ(visibleDialog<CrmLossReasonDialog>(), nullptr);
}

TEST_F(CrmDialogsTest, ACallWhoseAnswerWasLostSaysItMayBeRegisteredAndItsRetryKeepsTheKey)
{
    CrmLeadsScreen* screen = open();
    // The service stores the call and loses the first answer. The number of calls really stored is
    // shared with the test, which compares it with the number of requests at the end.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", "/v1/crm/leads/{id}/interactions", [](const RecordedRequest&, int) {
              return QJsonObject { { "id", "i9" } };
          });
    ASSERT_TRUE(chooseRowMenuEntry(screen, "Helena Duarte", "Registrar ligação"));
    auto* call = waitForDialog<CrmCallDialog>();
    ASSERT_TRUE(call);
    ASSERT_TRUE(chooseOption(call->resultSelect(), "Agendou"));
    ASSERT_TRUE(click(call, "Registrar ligação"));
    QWidget* saveError = findNamed<QWidget>(call, "crmCallSaveError");
    ASSERT_TRUE(waitUntil([saveError] { return saveError->isVisible(); }));
    // The usual refusal text would suggest that nothing was stored. The line under the fields
    // repeats the notice for an unconfirmed save instead.
    EXPECT_FALSE(shows(call, "Não foi possível registrar. Tente novamente.")) << "the call may well be registered";
    ASSERT_FALSE(notices().isEmpty());
    EXPECT_TRUE(shows(call, notices().last()));
    ASSERT_TRUE(click(call, "Registrar ligação"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmCallDialog>() == nullptr; }));
    const QList<QByteArray> keys = idempotencyKeys(sent("POST", "/v1/crm/leads/l3/interactions"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys[0].isEmpty());
    // Nothing was edited between the two presses, so the key stays the same and the service
    // recognises the call: two requests, one stored.
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(*stored, 1);
}

TEST_F(CrmDialogsTest, AnInteractionCarriesItsUploadedAttachmentAndTheHistoryReloads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(pickFileMade(folder, QStringLiteral("exame.pdf"), "%PDF-1.4\n%%EOF\n"));
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, "Próxima ação: "));
    // The WhatsApp contact carries the WhatsApp mark, and its file reads as a link: underlined in the accent.
    QWidget* whatsAppRow = nullptr;
    // The row is found by the name of its file, and rows without a file have no such button, hence
    // the null check.
    for (QWidget* row : dialog->findChildren<QWidget*>("crmInteractionRow")) {
        const auto* file = row->findChild<QPushButton*>("crmInteractionFile");
        if (file && file->text() == u"raio-x-panoramico.png")
            whatsAppRow = row;
    }
    ASSERT_TRUE(whatsAppRow);
    // The icon is compared as an image, so its shape, its green and its size of 20 all have to
    // match.
    EXPECT_EQ(whatsAppRow->findChild<QLabel*>("crmInteractionTypeIcon")->pixmap().toImage(),
        iconPixmap(u"chat", QColor(0x25, 0xD3, 0x66), 20).toImage());
    // The underline is looked for in the button's own picture: the pixels in exactly the accent
    // colour are counted for each line of the image and the highest count is kept. Letters alone
    // give short, broken runs, so a line of more than a third of the width shows the underline. At
    // 150 pixels wide, that is 51 or more.
    const QImage link = whatsAppRow->findChild<QPushButton*>("crmInteractionFile")->grab().toImage();
    int longestAccentLine = 0;
    for (int y = 0; y < link.height(); ++y) {
        int accent = 0;
        for (int x = 0; x < link.width(); ++x)
            accent += link.pixelColor(x, y) == currentAccent().primary ? 1 : 0;
        longestAccentLine = std::max(longestAccentLine, accent);
    }
    EXPECT_GT(longestAccentLine, link.width() / 3) << "the file's name is underlined";
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    EXPECT_EQ(fieldFrameOf(dialog->descriptionField())->errorText(), u"Descreva a interação");
    ASSERT_TRUE(click(dialog, "Anexar"));
    // The file's name is shown in the dialog once it is attached, which is what the registration
    // below depends on.
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, "exame.pdf"); }));
    type(dialog->descriptionField(), QStringLiteral("Mandou o exame"));
    ASSERT_TRUE(chooseOption(dialog->resultSelect(), "Positivo"));
    // Answers are used up one at a time, so the second opening of the picker further down needs
    // one of its own.
    answers().answerNext(datePickerKey, QDate(2026, 12, 18));
    dialog->nextActionField()->open();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->todoField()->isVisible(); }));
    type(dialog->todoField(), QStringLiteral("Ligar de volta"));
    // Removing the date hides what to do, and picking one again brings it back as typed.
    AppIconButton* removeDate = nullptr;
    for (AppIconButton* candidate : dialog->nextActionField()->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == u"Remover data")
            removeDate = candidate;
    }
    ASSERT_TRUE(removeDate);
    QTest::mouseClick(removeDate, Qt::LeftButton);
    // The field is hidden but keeps its text: "Ligar de volta" was typed once and is back after
    // the second date.
    EXPECT_FALSE(dialog->todoField()->isVisible());
    answers().answerNext(datePickerKey, QDate(2026, 12, 18));
    dialog->nextActionField()->open();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->todoField()->isVisible(); }));
    EXPECT_EQ(dialog->todoField()->text(), u"Ligar de volta");
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/leads/l1/interactions").empty(); }));
    const QJsonObject body = sent("POST", "/v1/crm/leads/l1/interactions").front().json().toObject();
    EXPECT_EQ(body.value(u"content").toString(), u"Mandou o exame");
    EXPECT_EQ(body.value(u"result").toString(), u"positive");
    EXPECT_EQ(body.value(u"next_action_date").toString(), u"2026-12-18");
    EXPECT_EQ(body.value(u"next_action_description").toString(), u"Ligar de volta");
    // The file goes up before the interaction is registered, and the interaction carries only its
    // id.
    EXPECT_FALSE(body.value(u"stored_file_id").toString().isEmpty());
    // Four entries include the one just registered. After that the form is empty again, ready for
    // the next interaction.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->history().hasValue() && dialog->history().value()->size() == 4; }));
    EXPECT_TRUE(dialog->descriptionField()->toPlainText().isEmpty());
    EXPECT_FALSE(dialog->todoField()->isVisible());
    // The list is drawn again after the history lands, not with it.
    EXPECT_TRUE(waitUntil([dialog] { return shows(dialog, "Mandou o exame"); }));
    grabToPng(dialog, QStringLiteral("crm_interactions"));
}

TEST_F(CrmDialogsTest, TheNextActionCalendarOpensOnTomorrowAndReachesTwoYearsAhead)
{
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    const QDate today = readProvider(clinicClockProvider).today();
    // Opens the picker and returns its calendar, or null when no dialog appears in time. It is
    // used twice, because the starting day depends on whether a day was chosen before.
    const auto openCalendar = [&]() -> QCalendarWidget* {
        dialog->nextActionField()->open();
        AppDialog* picker = nullptr;
        if (!waitUntil([&] { return (picker = visibleDialog<AppDialog>({ dialog })) != nullptr; }))
            return nullptr;
        return picker->findChild<QCalendarWidget*>("appDatePickerCalendar");
    };
    QCalendarWidget* calendar = openCalendar();
    ASSERT_TRUE(calendar);
    // With 16 December 2026 as today, the calendar opens on the 17th, accepts the 16th as its
    // first day and ends on 15 December 2028, since the 730 days include a leap day.
    EXPECT_EQ(calendar->selectedDate(), today.addDays(1));
    EXPECT_EQ(calendar->minimumDate(), today);
    EXPECT_EQ(calendar->maximumDate(), today.addDays(730));
    calendar->setSelectedDate(today.addDays(10));
    // The calendar is a child of the picker, so its window is the dialog that holds the "OK"
    // button.
    ASSERT_TRUE(click(calendar->window(), "OK"));
    ASSERT_TRUE(waitUntil([&] { return dialog->nextActionField()->value() == today.addDays(10); }));
    calendar = openCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), today.addDays(10)) << "a chosen day is the one shown again";
    ASSERT_TRUE(click(calendar->window(), "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !calendar->isVisible(); }));
}

TEST_F(CrmDialogsTest, AReadyMessageIsFilledForTheLeadAndGoesAfterWhatWasTyped)
{
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    // A double press reads and offers them once.
    const std::size_t reads = service().requestsTo("GET", "/v1/whatsapp/templates").size();
    ASSERT_TRUE(click(dialog, "Modelos"));
    ASSERT_TRUE(click(dialog, "Modelos"));
    QuickRepliesPickerSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<QuickRepliesPickerSheet>()) != nullptr; }));
    ASSERT_TRUE(clickListed(sheet->list(), QStringLiteral("Pós-procedimento")));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->descriptionField()->toPlainText().isEmpty(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/whatsapp/templates").size(), reads + 1);
    EXPECT_EQ(visibleDialog<QuickRepliesPickerSheet>(), nullptr);
    const QString filled = dialog->descriptionField()->toPlainText();
    EXPECT_TRUE(filled.startsWith(u"Olá Fernanda Alves, como você está se sentindo")) << filled.toStdString();
    // The placeholder must have been replaced by the lead's name; otherwise the braces would be
    // sent to the patient as they are.
    EXPECT_FALSE(filled.contains(u"{{nome_paciente}}"));

    // With text typed, the message goes on a line of its own after it.
    dialog->descriptionField()->setPlainText(QStringLiteral("Ligou pedindo retorno"));
    ASSERT_TRUE(click(dialog, "Modelos"));
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<QuickRepliesPickerSheet>()) != nullptr; }));
    ASSERT_TRUE(clickListed(sheet->list(), QStringLiteral("Pós-procedimento")));
    // The typed note alone has 21 characters, so more than 30 means that the message has been
    // added after it.
    ASSERT_TRUE(waitUntil([&] { return dialog->descriptionField()->toPlainText().size() > 30; }));
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), QStringLiteral("Ligou pedindo retorno\n") + filled);

    // When the messages cannot be read there is a notice and no sheet, and the text already in the
    // field is left alone.
    service().replace("GET", "/v1/whatsapp/templates", FakeAnswer::json(QJsonObject { { "error", "x" } }, 500));
    ASSERT_TRUE(click(dialog, "Modelos"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não foi possível carregar as mensagens prontas."); }));
    EXPECT_EQ(visibleDialog<QuickRepliesPickerSheet>(), nullptr);
    EXPECT_TRUE(dialog->descriptionField()->toPlainText().startsWith(u"Ligou pedindo retorno"));
}

// Without ready messages, creating one leaves the interactions dialog for their page rather than opening the
// page under the dialog.
TEST_F(CrmDialogsTest, CreatingAReadyMessageClosesTheDialogBeforeGoingToTheirPage)
{
    // An empty list makes the sheet offer the creation of a message, which is the button this test
    // needs.
    service().replace("GET", "/v1/whatsapp/templates", FakeAnswer::json(QJsonObject { { "templates", QJsonArray() } }));
    // Watching from the start, as the shell does.
    QSignalSpy asked(&readProvider(openDialogsObserverProvider), &OpenDialogsObserver::navigationRequested);
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    // Closing may delete the dialog. The guarded pointer then turns null, so the last check works
    // both for a deleted dialog and for a hidden one.
    const QPointer<CrmInteractionsDialog> shown(dialog);
    ASSERT_TRUE(click(dialog, "Modelos"));
    QuickRepliesPickerSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<QuickRepliesPickerSheet>()) != nullptr; }));
    ASSERT_TRUE(click(sheet, "Criar mensagem pronta"));
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 1; }));
    // The signal's first argument is the address asked for. The test looks at the request to
    // navigate, since no shell is there to follow it.
    EXPECT_EQ(asked.front().front().toString(), u"/crm/mensagens");
    EXPECT_TRUE(!shown || !shown->isVisible()) << "the interactions dialog closed first";
}

// An interaction whose answer was lost may be stored: the history is read again and what was typed stays; the same
// text sent again keeps its key, a text edited meanwhile is another interaction with a key of its own.
TEST_F(CrmDialogsTest, AnInteractionWhoseAnswerWasLostIsReadAgainAndOnlyTheSameTextKeepsItsKey)
{
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    // The first two interactions are stored and their answers lost. The third send, with the
    // second text unchanged, carries a known key: it is answered without being stored again, so
    // three requests leave two interactions.
    const std::shared_ptr<int> stored = storeLosingAnswers(
        service(), "POST", "/v1/crm/leads/{id}/interactions",
        [](const RecordedRequest&, int count) {
            return QJsonObject { { "id", QStringLiteral("i%1").arg(count) } };
        },
        2);
    for (const char* text : { "Ligou para remarcar", "Ligou para remarcar a consulta" }) {
        SCOPED_TRACE(text);
        const std::size_t reads = sent("GET", "/v1/crm/leads/l1/interactions").size();
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        // The earlier text is still in the field, as a lost answer leaves it there, so it is
        // selected and deleted before the next one is typed.
        dialog->descriptionField()->selectAll();
        QTest::keyClick(dialog->descriptionField(), Qt::Key_Delete);
        type(dialog->descriptionField(), QString::fromUtf8(text));
        ASSERT_TRUE(click(dialog, "Registrar interação"));
        ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
            << notices().join(u'|').toStdString();
        // An unconfirmed save reads the history again at once, so that the user can see whether
        // the interaction is already listed before pressing again.
        EXPECT_TRUE(waitUntil([&] { return sent("GET", "/v1/crm/leads/l1/interactions").size() > reads; }))
            << "the history is read again";
        EXPECT_EQ(dialog->descriptionField()->toPlainText(), QString::fromUtf8(text));
        // The next press counts only after the button is enabled again. Pressed sooner, it would
        // be ignored and the keys would not add up to three.
        ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Registrar interação")->isEnabled(); }));
    }
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->descriptionField()->toPlainText().isEmpty(); }));
    const QList<QByteArray> keys = idempotencyKeys(sent("POST", "/v1/crm/leads/l1/interactions"));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_NE(keys[0], keys[1]) << "an edited text is another interaction";
    EXPECT_EQ(keys[1], keys[2]);
    EXPECT_EQ(*stored, 2);
}

TEST_F(CrmDialogsTest, AnInteractionWaitsForItsAttachmentToFinishUploading)
{
    QTemporaryDir folder;
    ASSERT_TRUE(pickFileMade(folder, QStringLiteral("video.mp4"), "not really a video"));
    // An upload ends with a POST to an address ending in "/complete". Counting those shows how far
    // the attachment has come without knowing the id given to the file.
    const auto completions = [this] {
        const auto& all = service().requests();
        return std::count_if(all.cbegin(), all.cend(), [](const RecordedRequest& request) {
            return request.method == "POST" && request.path.endsWith(u"/complete");
        });
    };
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    QAbstractButton* save = button(dialog, QStringLiteral("Registrar interação"));
    ASSERT_TRUE(save);
    type(dialog->descriptionField(), QStringLiteral("Mandou o vídeo"));

    // The failing upload comes first, to show that the form is usable again afterwards and that
    // the same dialog can start another.
    service().replace(
        "POST", "/v1/files/{id}/complete", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    ASSERT_TRUE(click(dialog, "Anexar"));
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& text) { return text.startsWith(u"Erro ao anexar arquivo"); });
    }));
    EXPECT_TRUE(save->isEnabled()) << "a failed upload gives the form back";

    service().replace("POST", "/v1/files/{id}/complete", FakeAnswer::hanging());
    ASSERT_TRUE(click(dialog, "Anexar"));
    // The first completion belongs to the failed upload, so the second one is the upload that now
    // hangs.
    ASSERT_TRUE(waitUntil([&completions] { return completions() == 2; }));
    EXPECT_FALSE(save->isEnabled());
    QAbstractButton* attach = button(dialog, QStringLiteral("Anexar"));
    ASSERT_TRUE(attach) << "the label stays while uploading";
    ASSERT_TRUE(attach->findChild<BusyButtonIcon*>());
    EXPECT_TRUE(attach->findChild<BusyButtonIcon*>()->isBusy()) << "a turning arc in place of the clip";
    // The press is made even though the button is disabled, and the events are handled before
    // looking, so a registration that was merely queued would be seen.
    QTest::mouseClick(save, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("POST", "/v1/crm/leads/l1/interactions").empty())
        << "registered now, the interaction would go without the file being uploaded";
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"Mandou o vídeo");
}

TEST_F(CrmDialogsTest, WhileAnInteractionIsSavedTheWholeStripWaits)
{
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    auto* whatsApp = findNamed<QPushButton>(dialog, "crmInteractionWhatsApp");
    ASSERT_TRUE(whatsApp) << "the lead has a phone";
    // The save never gets its answer, so the strip can be examined while it is locked.
    service().replace("POST", "/v1/crm/leads/{id}/interactions", FakeAnswer::hanging());
    type(dialog->descriptionField(), QStringLiteral("Ligou de volta"));
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/leads/l1/interactions").empty(); }));
    // Each control is checked by name, so the trace tells which one stayed enabled. Changing the
    // type or attaching a file at this point would not reach the interaction already sent.
    for (const char* name : { "crmInteractionTemplates", "crmInteractionSuggest", "crmInteractionAttach",
             "crmInteractionWhatsApp", "crmInteractionType", "crmInteractionResult" }) {
        SCOPED_TRACE(name);
        auto* control = findNamed<QWidget>(dialog, name);
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->isEnabled());
    }
}

TEST_F(CrmDialogsTest, SuggestionsSayWhenTheAssistantIsMissingOrBusyAndAskBeforeReplacingText)
{
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    const struct
    {
        int status;
        const char* notice;
    } failures[] = {
        { 501, "IA Zurodivir não configurada nesta instância." },
        { 429, "IA ocupada no momento. Tente novamente em instantes." },
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.status);
        // The demo service answers the next request with this status. The two failures have
        // different texts, so the notice of the first can't be taken for that of the second.
        devService().store().update("crm_demo_switches", "suggest_reply", { { "status", c.status } });
        ASSERT_TRUE(click(dialog, "Sugerir (IA)"));
        ASSERT_TRUE(waitUntil([this, &c] { return notices().contains(QString::fromUtf8(c.notice)); }));
        // The notice can show before the dialog has finished with the failed request. The next
        // press has to wait for that, as the button does nothing while a suggestion is under way.
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSuggesting(); }));
        EXPECT_TRUE(dialog->descriptionField()->toPlainText().isEmpty());
    }
    devService().store().update("crm_demo_switches", "suggest_reply", { { "status", 200 } });
    type(dialog->descriptionField(), QStringLiteral("meu rascunho"));
    // The field holds a draft, so the dialog asks before replacing it. The queued answer declines.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(dialog, "Sugerir (IA)"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/concierge/suggest-reply").empty(); }));
    // The message sent is taken from the lead's history. The draft in the field is not what the
    // assistant is asked to answer.
    EXPECT_EQ(sent("POST", "/v1/concierge/suggest-reply").back().json().toObject().value(u"message").toString(),
        u"Mandou a foto do raio-x que fez em outra clínica. Quer saber se dá para começar este mês.");
    // Declining is reported as feedback too. The test waits for that here, so the two entries
    // counted later are this one and the accepted one.
    ASSERT_TRUE(waitUntil([this] {
        return !sent("POST", "/v1/concierge/suggest-reply/{id}/feedback").empty()
            || !devService().store().all("concierge_suggestion_feedback").isEmpty();
    }));
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"meu rascunho") << "declined: the typed text stays";
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, "Sugerir (IA)"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->descriptionField()->toPlainText().startsWith(u"Olá!"); }));
    // An accepted suggestion stays pending until the interaction is registered. Only then is it
    // reported as accepted, as the last of the two entries.
    ASSERT_TRUE(dialog->pendingSuggestionId().has_value());
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    ASSERT_TRUE(waitUntil([this] { return devService().store().all("concierge_suggestion_feedback").size() == 2; }));
    EXPECT_EQ(devService().store().all("concierge_suggestion_feedback").last().toObject().value(u"accepted"), true);

    // With the answer held back, the button can be examined while it is busy: disabled, with its
    // label unchanged.
    service().replace("POST", "/v1/concierge/suggest-reply", FakeAnswer::hanging());
    ASSERT_TRUE(click(dialog, "Sugerir (IA)"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isSuggesting(); }));
    QAbstractButton* suggest = button(dialog, QStringLiteral("Sugerir (IA)"));
    ASSERT_TRUE(suggest) << "the label stays while suggesting";
    EXPECT_FALSE(suggest->isEnabled());
    EXPECT_TRUE(suggest->findChild<BusyButtonIcon*>()->isBusy()) << "a turning arc in place of its icon";
}

// A suggestion asked for, then the typed note saved before it came: the suggestion placed while the note
// travelled stays in the field, still to be judged, and is not reported as the one saved.
TEST_F(CrmDialogsTest, ASuggestionPlacedWhileANoteIsSavedStaysAndIsNotReportedAsSaved)
{
    CrmLeadsScreen* screen = open();
    CrmInteractionsDialog* dialog = openInteractions(screen, "Fernanda Alves");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->history().hasValue(); }));
    const QString suggestion = QStringLiteral("Olá! Podemos começar ainda este mês.");
    // The delays set the order of events: the suggestion comes after about 3 seconds, while the
    // note, answered after 7, is still travelling. If the two delays came closer together, a slow
    // machine could swap them and the test would check something else.
    service().replace("POST", "/v1/concierge/suggest-reply",
        FakeAnswer::json(QJsonObject { { "id", "sg9" }, { "reply", suggestion } })
            .after(std::chrono::milliseconds(3000)));
    service().replace("POST", "/v1/crm/leads/{id}/interactions",
        FakeAnswer::json(QJsonObject { { "id", "i99" } }, 201).after(std::chrono::milliseconds(7000)));
    type(dialog->descriptionField(), QStringLiteral("Minha nota"));
    // The field holds the typed note when the suggestion arrives, so the dialog asks whether to
    // replace it; the queued answer agrees.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, "Sugerir (IA)"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/concierge/suggest-reply").empty(); }));
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/leads/l1/interactions").empty(); }));
    // The body was made when the button was pressed, so it holds the note and not the suggestion
    // that replaces it later.
    EXPECT_EQ(sent("POST", "/v1/crm/leads/l1/interactions").back().json().toObject().value(u"content"), "Minha nota");
    ASSERT_TRUE(waitUntil([&] { return dialog->descriptionField()->toPlainText() == suggestion; }))
        << "replaced while the note travelled";
    // Counted after the suggestion has landed and before the note is answered, so the next read of
    // the history marks the end of the save.
    const size_t reads = sent("GET", "/v1/crm/leads/l1/interactions").size();
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/crm/leads/l1/interactions").size() > reads; }))
        << "the note saved, the history read again";
    // After a normal save the field is emptied and a pending suggestion is reported. Here the text
    // in the field is not what was saved, so it stays, its id stays pending and no feedback is
    // sent.
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), suggestion);
    EXPECT_EQ(dialog->pendingSuggestionId(), std::optional<QString>(QStringLiteral("sg9")));
    EXPECT_TRUE(sent("POST", "/v1/concierge/suggest-reply/sg9/feedback").empty());
}

TEST_F(CrmDialogsTest, AFailedFirstHistoryLoadOffersARetryAndSuggestsNothing)
{
    devService().store().update("crm_demo_switches", "interactions", { { "fail_reads", true } });
    CrmLeadsScreen* screen = open();
    // The last argument asks for a suggestion as soon as the dialog opens. With the history unread
    // there is nothing to base one on, so no request may go to the assistant.
    whileAlive(screen,
        showCrmLeadInteractionsDialog(screen, QJsonObject { { "id", "l1" }, { "name", "Fernanda" } }, true), [] {});
    auto* dialog = waitForDialog<CrmInteractionsDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->history().status() == LoadStatus::failed; }));
    EXPECT_TRUE(shows(dialog, "Não foi possível carregar as interações."));
    EXPECT_TRUE(sent("POST", "/v1/concierge/suggest-reply").empty());
    devService().store().update("crm_demo_switches", "interactions", { { "fail_reads", false } });
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->history().hasValue(); }));
    // The retry has to draw the entries as well as load them, so one of the lead's known contacts
    // is looked for.
    EXPECT_TRUE(shows(dialog, "Pediu informações sobre implante unitário."));
}

// A lead without history: asked to suggest on opening, the dialog says there is nothing to base it on; its empty
// history read again after the first interaction waits with the spinner rather than the empty line.
TEST_F(CrmDialogsTest, AnEmptyHistorySuggestsNothingAndWaitsWithTheSpinnerWhenReadAgain)
{
    CrmLeadsScreen* screen = open();
    whileAlive(screen,
        showCrmLeadInteractionsDialog(screen, QJsonObject { { "id", "l2" }, { "name", "Gustavo Pereira" } }, true),
        [] {});
    auto* dialog = waitForDialog<CrmInteractionsDialog>();
    ASSERT_TRUE(dialog);
    // The history was read and is empty, so this notice differs from the case of a failed read,
    // where the dialog offers a retry.
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("Nenhuma interação registrada para basear a sugestão.")); }));
    EXPECT_TRUE(sent("POST", "/v1/concierge/suggest-reply").empty());
    auto* body = dialog->findChild<CrmListBody*>();
    ASSERT_TRUE(body);
    // The list body shows one widget at a time. Its current one is now the empty line, which has
    // to give way to the spinner below.
    EXPECT_EQ(body->currentWidget()->objectName(), u"crmListEmpty");

    // Set only after the first read has ended, so the dialog opens normally and it is the second
    // read that never finishes.
    service().replace("GET", "/v1/crm/leads/{id}/interactions", FakeAnswer::hanging());
    type(dialog->descriptionField(), QStringLiteral("Primeiro contato por telefone"));
    ASSERT_TRUE(click(dialog, "Registrar interação"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->history().isLoading(); }));
    EXPECT_TRUE(qobject_cast<LoadingState*>(body->currentWidget())) << "not the empty line";
}

TEST_F(CrmDialogsTest, TheConversationMarkOpensTheLeadsChat)
{
    CrmLeadsScreen* screen = open();
    answers().answerNext(WhatsAppQuickChatDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(clickRowPart(screen, "Diego Rocha", CrmRowPart::conversation));
    // The queued answer has been used up, which shows that the chat was opened without putting its
    // window on the screen.
    EXPECT_FALSE(answers().hasPending(WhatsAppQuickChatDialog::dialogKey)) << "the quick chat was asked for";
    // The mark sits in the lead's row, where a click elsewhere opens the editor. The press on the
    // mark must not do both.
    EXPECT_TRUE(visibleDialog<CrmLeadEditorDialog>() == nullptr);
}

// A tag deleted with a lost answer may be gone: said as unconfirmed, and the list read again.
TEST_F(CrmDialogsTest, ATagDeletedWithALostAnswerIsToldAsUnconfirmedAndListedAgain)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, "Gerenciar etiquetas"));
    auto* tags = waitForDialog<CrmTagsDialog>();
    ASSERT_TRUE(tags);
    ASSERT_TRUE(waitUntil([tags] { return tags->tags().hasValue() && !tags->tags().value()->isEmpty(); }));
    // The size, the reads and the newest notice are all taken before the deletion, since the later
    // checks compare against them.
    const qsizetype before = tags->tags().value()->size();
    const qsizetype reads = sent("GET", "/v1/crm/tags").size();
    const int told = newestNotice(ErrorTexts::unconfirmedSave);
    service().injectFault("DELETE", QStringLiteral("/v1/crm/tags/{id}"), { FakeFault::Kind::dropAfterWork });
    QWidget* row = tags->findChild<QWidget*>(QStringLiteral("crmTagRow"));
    ASSERT_TRUE(row);
    AppIconButton* remove = nullptr;
    for (AppIconButton* button : row->findChildren<AppIconButton*>()) {
        if (button->toolTip() == u"Excluir")
            remove = button;
    }
    ASSERT_TRUE(remove);
    // The confirmation is answered before the press, because the question comes up while the click
    // is being handled.
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > told; }))
        << notices().join(u'|').toStdString();
    // The message for a failed deletion would be wrong, as the tag is in fact gone: the list read
    // again is one shorter.
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao excluir etiqueta"));
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/crm/tags").size() > reads; }));
    ASSERT_TRUE(waitUntil([&] { return !tags->tags().isLoading() && tags->tags().value()->size() == before - 1; }));
}

// A tag's delete pressed in a hurry asks and sends once; a form left after its save's answer was lost has the
// list read again, as the tag may be stored.
TEST_F(CrmDialogsTest, ATagIsDeletedOnceAndAFormLeftAfterALostAnswerHasTheListReadAgain)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, "Gerenciar etiquetas"));
    auto* tags = waitForDialog<CrmTagsDialog>();
    ASSERT_TRUE(tags);
    ASSERT_TRUE(waitUntil([tags] { return tags->tags().hasValue() && !tags->tags().value()->isEmpty(); }));
    const QJsonObject first = tags->tags().value()->first();
    const QString id = jsonIdAsString(first.value(u"id")).value_or(QString());
    // The button is looked up by the tag's id on each call. The rows can be drawn again during the
    // deletion, and a pointer kept from before could belong to a row that is gone. Null means that
    // the tag is no longer listed.
    const auto removeButton = [tags, id]() -> AppIconButton* {
        for (QWidget* row : tags->findChildren<QWidget*>(QStringLiteral("crmTagRow"))) {
            if (jsonIdAsString(row->property("crmTag").toJsonObject().value(u"id")) != id)
                continue;
            for (AppIconButton* button : row->findChildren<AppIconButton*>())
                if (button->toolTip() == u"Excluir")
                    return button;
        }
        return nullptr;
    };
    HurriedDeletion deletion { service(), answers(), [this] { return notices(); },
        [&removeButton] {
            AppIconButton* remove = removeButton();
            if (!remove)
                return false;
            QTest::mouseClick(remove, Qt::LeftButton);
            return true;
        },
        QStringLiteral("/v1/crm/tags/") + id,
        [&removeButton] {
            const AppIconButton* remove = removeButton();
            return remove && !remove->isEnabled();
        } };
    // A fatal assertion inside a called function ends just that function. The macro makes such a
    // failure end this test too, so the second half does not run on a list in an unknown state.
    ASSERT_NO_FATAL_FAILURE(pressDeleteInAHurry(deletion));

    const qsizetype reads = sent("GET", "/v1/crm/tags").size();
    service().injectFault("POST", "/v1/crm/tags", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(tags, "Nova etiqueta"));
    auto* form = waitForDialog<CrmTagFormDialog>();
    ASSERT_TRUE(form);
    type(form->nameField(), QStringLiteral("Indicação"));
    ASSERT_TRUE(click(form, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(ErrorTexts::unconfirmedSave); }));
    // While the form is open the list is not read again, since the user may still press "Criar"
    // under the same key. Leaving the form is what causes the read.
    EXPECT_EQ(sent("GET", "/v1/crm/tags").size(), reads);
    form->forceReject();
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/v1/crm/tags").size() > reads && !tags->tags().isLoading(); }));
    // The creation was carried out although its answer was lost, so the new tag is now the last in
    // the list.
    EXPECT_EQ(tags->tags().value()->last().value(u"name").toString(), u"Indicação");
}

// A tag tapped whose answer was lost may be on the lead: the chips follow the lead read again rather than
// flipping back, so the next tap does not ask for what is already done.
TEST_F(CrmDialogsTest, ALeadTagWhoseAnswerWasLostShowsWhatTheLeadReadAgainHolds)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseRowMenuEntry(screen, "Gustavo Pereira", "Gerenciar etiquetas"));
    auto* dialog = waitForDialog<CrmLeadTagsDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->selected().isEmpty());
    // One chip for each of the three demo tags. The first belongs to "ct1", the tag named in the
    // fault below.
    const QList<AppTabChip*> chips = dialog->findChildren<AppTabChip*>(QStringLiteral("crmLeadTagChip"));
    ASSERT_EQ(chips.size(), 3);
    service().injectFault("POST", "/v1/crm/leads/l2/tags/ct1", { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(chips.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The lead is read again after the notice, and the dialog stays busy until then. Looking at
    // the chips earlier could catch them before they follow that answer.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }));
    EXPECT_EQ(sent("GET", "/v1/crm/leads/l2").size(), 1u) << "the lead is read again";
    EXPECT_EQ(dialog->selected(), QStringList { "ct1" }) << "the tag the service put on stays ticked";
    EXPECT_TRUE(chips.first()->isSelected());
}

// A tag's name is shown as written: its "&" makes no keyboard shortcut that would tick the tag unasked.
TEST_F(CrmDialogsTest, ATagNamedWithAnAmpersandShowsItAndMakesNoShortcut)
{
    // Renamed in the store before the page opens, so both the dialog and the page's filter read
    // the name with its "&".
    devService().store().update(QStringLiteral("crm_tags"), QStringLiteral("ct1"), QJsonObject { { "name", "P&D" } });
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseRowMenuEntry(screen, "Gustavo Pereira", "Gerenciar etiquetas"));
    auto* dialog = waitForDialog<CrmLeadTagsDialog>();
    ASSERT_TRUE(dialog);
    AppTabChip* chip = nullptr;
    for (AppTabChip* candidate : dialog->findChildren<AppTabChip*>(QStringLiteral("crmLeadTagChip"))) {
        if (candidate->text() == u"P&D")
            chip = candidate;
    }
    ASSERT_TRUE(chip);
    // Qt makes a shortcut from the letter after a single "&" in a button's text, here Alt+D. The
    // chip has to keep the name as written and still have no shortcut.
    EXPECT_TRUE(chip->shortcut().isEmpty()) << chip->shortcut().toString().toStdString();
    // Presses the combination itself as well, as proof that the tag is neither sent nor ticked.
    QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("POST", "/v1/crm/leads/l2/tags/ct1").empty());
    EXPECT_FALSE(chip->isSelected());
    grabToPng(chip, "crm_lead_tag_ampersand");
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLeadTagsDialog>() == nullptr; }));

    // Chosen as the page's filter, the chip names it as written too.
    auto* filter = findNamed<AppChipSelect>(screen, "crmChip_tag");
    ASSERT_TRUE(filter);
    // The filter gets its options from the page's own read of the tags, which may come later than
    // the dialog's, so the name is awaited before it is chosen.
    ASSERT_TRUE(waitUntil([filter] {
        const QList<AppSelectOption>& options = filter->options();
        return std::any_of(
            options.cbegin(), options.cend(), [](const AppSelectOption& o) { return o.label == u"P&D"; });
    }));
    ASSERT_TRUE(chooseOption(filter, "P&D"));
    EXPECT_EQ(filter->text(), u"P&D");
    EXPECT_TRUE(filter->shortcut().isEmpty()) << filter->shortcut().toString().toStdString();
}

// Tab goes down the listed tags, each row's "Editar" then "Excluir", before the dialog's own buttons, also once
// a new tag had the list read again.
TEST_F(CrmDialogsTest, TabWalksTheTagsRowsBeforeTheDialogsButtons)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, "Gerenciar etiquetas"));
    auto* tags = waitForDialog<CrmTagsDialog>();
    ASSERT_TRUE(tags);
    // Builds the order from the rows as they are now, since the list is drawn again when a tag is
    // added. Rows that are hidden, such as those on their way out, are passed over.
    const auto expected = [tags] {
        QList<QWidget*> stops;
        for (QWidget* row : tags->findChildren<QWidget*>(QStringLiteral("crmTagRow"))) {
            if (!row->isVisible())
                continue;
            stops.append(buttonWithTip(row, QStringLiteral("Editar")));
            stops.append(buttonWithTip(row, QStringLiteral("Excluir")));
        }
        stops.append(button(tags, "Fechar"));
        stops.append(button(tags, "Nova etiqueta"));
        return stops;
    };
    for (const qsizetype listed : { 3, 4 }) {
        SCOPED_TRACE(listed);
        // Both the loaded list and the drawn rows have to be ready. Three tags give 3 × 2 + 2 = 8
        // stops and four give 10; the data alone can be there before its rows are.
        ASSERT_TRUE(waitUntil([&] {
            return tags->tags().hasValue() && !tags->tags().isLoading() && tags->tags().value()->size() == listed
                && expected().size() == listed * 2 + 2;
        }));
        const QList<QWidget*> order = expected();
        // A button that was not found is null in the list and would count towards its size, so it
        // is ruled out before the walk starts.
        ASSERT_FALSE(order.contains(nullptr));
        // Walked in the dialog itself, which need not be the active window once the form closed.
        order.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked { tags->focusWidget() };
        // The walk ends after as many stops as expected, or as soon as the focus is lost. Tab goes
        // round in a circle, so without the limit it would not end.
        while (walked.size() < order.size() && walked.last()) {
            QTest::keyClick(walked.last(), Qt::Key_Tab);
            walked.append(tags->focusWidget());
        }
        EXPECT_EQ(walked, order);
        // The first round creates a fourth tag, and the second then walks the redrawn rows. Rows
        // made after the dialog's buttons would come last in the Tab order if they were not put
        // before them.
        if (listed == 3) {
            ASSERT_TRUE(click(tags, "Nova etiqueta"));
            auto* form = waitForDialog<CrmTagFormDialog>();
            ASSERT_TRUE(form);
            type(form->nameField(), QStringLiteral("Retorno"));
            ASSERT_TRUE(click(form, "Criar"));
        }
    }
}

// The round trip of the forms that set what the clinic sends to patients and asks them: marketing forms and
// their questions, NPS surveys and their extra questions, the contracts' sending settings and a procedure's
// automated steps (see form_round_trip.h). A new form is a new entry.

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/concierge/concierge_automation_dialog.h"
#include "features/marketing/widgets/form_builder_dialog.h"
#include "features/marketing/widgets/nps_survey_dialog.h"
#include "features/procedures/procedure_concierge_editor.h"
#include "features/procedures/procedure_form.h"
#include "features/procedures/widgets/procedure_concierge_section.h"
#include "features/procedures/widgets/procedure_form_dialog.h"
#include "features/terms_settings/contract_messages_settings_tab.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

// Named apart: the test programs compile their files together, and the other round-trip tables have helpers
// of their own.
namespace outreach_round_trip {

namespace {

// Describes as data how the sending and asking forms are filled in, and hands that data to one
// parameterised test. Functions returning field lists pair what is typed into a named control with
// the JSON path and value expected afterwards, while opener functions bring up the dialog or tab
// for a new or a stored record. The table near the end joins a field list, an opener, object names
// and odd stored values into entries, and checkRoundTrip walks the entry it is given. Rows run in
// user order, since a press can open the dialog or add the input that the rows after it need. The
// constants and field functions must stay above the table, because it is filled from them during
// static initialisation.
const QString outreachLongText = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// Undefined is what QJsonObject returns for a key it does not hold, so a row with this value
// stands for a record without the key. That differs from JSON null and from an empty string; the
// rows using it pair it with what the control then shows, such as "" for a text or "não" for a
// check.
const QJsonValue absent = QJsonValue(QJsonValue::Undefined);

// Builds a row that presses a button and carries no key or stored value, so it adds no expectation
// of its own about the record. An empty within leaves the button unscoped; a dialog's object name
// ties it to that dialog.
RoundTripField outreachPress(const char* name, const char* within = "")
{
    // A press is marked revealed even when its button is there from the start, so callers can put
    // it anywhere in a list, including after rows that open something.
    return { .name = QString::fromUtf8(name),
        .input = RoundTripInput::press,
        .revealed = true,
        .within = QString::fromUtf8(within) };
}

void openMarketingForm(const RoundTripHost& on, const QString& id)
{
    // Stays empty for an empty id, and the dialog then receives no record and starts a new form.
    // Otherwise it holds what the store finds under that id.
    std::optional<QJsonObject> form;
    if (!id.isEmpty())
        form = on.store.find(QStringLiteral("marketing_forms"), id);
    // The way the dialog ends is ignored here, because the round trip judges the stored record and
    // not the dialog's answer. The form is moved in and must not be read after this call.
    whileAlive(on.window, showFormBuilderDialog(on.window, std::move(form)), [](FormDialogEnd) {});
}

// A new form is refused without a question: one is added, a single choice with its option and a help text.
QList<RoundTripField> newMarketingFormFields()
{
    // The order matters. The concierge rows sit between the press that opens legalConciergeDialog
    // and its legalConciergeSave, and the question rows follow formBuilderAddQuestion. Numbers in
    // a key index an array: the one added question is fields.0 and its one option
    // fields.0.options.0. Selects are typed by their visible label but stored as a code, so
    // "Escolha única" is expected as "radio" and "Recebendo respostas" as "published".
    return {
        { .name = "formBuilderName",
            .typed = "Pré-consulta — Dra. Ângela Müller",
            .key = "name",
            .stored = "Pré-consulta — Dra. Ângela Müller",
            .unusual = outreachLongText,
            .unusualShown = outreachLongText },
        { .name = "formBuilderDescription",
            .input = RoundTripInput::textArea,
            .typed = "Leva 1 minuto & ajuda a preparar a sua consulta.",
            .key = "description",
            .stored = "Leva 1 minuto & ajuda a preparar a sua consulta.",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "formBuilderStatus",
            .input = RoundTripInput::select,
            .typed = "Recebendo respostas",
            .key = "status",
            .stored = "published" },
        { .name = "formBuilderWelcome",
            .typed = "Olá! Conte-nos um pouco sobre você.",
            .key = "welcome_message",
            .stored = "Olá! Conte-nos um pouco sobre você." },
        { .name = "formBuilderThankYou",
            .typed = "Recebemos! Até breve.",
            .key = "thank_you_message",
            .stored = "Recebemos! Até breve.",
            .unusual = absent,
            .unusualShown = "" },
        { .name = "formBuilderCrm",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "integrate_crm",
            .stored = true,
            .unusual = absent,
            .unusualShown = "não" },
        // Its concierge, set in the dialog the row opens.
        outreachPress("formBuilderConcierge"),
        { .name = "legalConciergeEnabled",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "concierge.enabled",
            .stored = true,
            .revealed = true,
            .within = "legalConciergeDialog" },
        { .name = "legalConciergeMessage",
            .input = RoundTripInput::textArea,
            .typed = "{{primeiro_nome}}, responda antes da consulta: {{link_formulario}}",
            .key = "concierge.message",
            .stored = "{{primeiro_nome}}, responda antes da consulta: {{link_formulario}}",
            .revealed = true,
            .within = "legalConciergeDialog" },
        { .name = "legalConciergeFollowUp",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "concierge.followup_enabled",
            .stored = true,
            .revealed = true,
            .within = "legalConciergeDialog" },
        outreachPress("legalConciergeSave", "legalConciergeDialog"),
        outreachPress("formBuilderAddQuestion"),
        { .name = "formQuestionText",
            .typed = "Como você conheceu a clínica?",
            .key = "fields.0.label",
            .stored = "Como você conheceu a clínica?",
            .revealed = true },
        { .name = "formQuestionType",
            .input = RoundTripInput::select,
            .typed = "Escolha única",
            .key = "fields.0.field_type",
            .stored = "radio",
            .revealed = true },
        { .name = "formQuestionRequired",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "fields.0.required",
            .stored = false,
            .revealed = true },
        outreachPress("formQuestionAddOption"),
        { .name = "formQuestionOption",
            .typed = "Indicação de um amigo",
            .key = "fields.0.options.0",
            .stored = "Indicação de um amigo",
            .revealed = true },
        outreachPress("formQuestionExtras"),
        { .name = "formQuestionDescription",
            .input = RoundTripInput::textArea,
            .typed = "Marque a principal.",
            .key = "fields.0.description",
            .stored = "Marque a principal.",
            .revealed = true },
    };
}

// Works as the marketing form's opener does, over the nps_surveys collection: an empty id opens a
// blank survey, another id the stored one. Both NPS entries of the table share it.
void openNpsSurvey(const RoundTripHost& on, const QString& id)
{
    std::optional<QJsonObject> survey;
    if (!id.isEmpty())
        survey = on.store.find(QStringLiteral("nps_surveys"), id);
    whileAlive(on.window, showNpsSurveyDialog(on.window, std::move(survey)), [](std::optional<bool>) {});
}

// The fields of a dialog the form opens show only once it is open.
QList<RoundTripField> outreachOpenedLater(QList<RoundTripField> fields)
{
    // Works on its own copy of the list. A row with a within becomes revealed and a row already
    // revealed stays so: npsQuestionLabel within npsQuestionDialog turns true, while
    // npsSurveyName, with neither, stays false.
    for (RoundTripField& field : fields)
        field.revealed = field.revealed || !field.within.isEmpty();
    return fields;
}

// Two extra questions, each in its own dialog: a scale with its ends and labels, and a list with its option.
QList<RoundTripField> npsNewQuestionFields()
{
    // The rows' scope has to equal the object name of the question dialog; the press rows below
    // repeat the same name as a literal, so a rename must touch both.
    const QString dialog = QStringLiteral("npsQuestionDialog");
    // The two questions use the same control names, and the key tells them apart: questions.0 for
    // the first pass through the dialog, questions.1 for the second. The first must therefore be
    // confirmed before npsSurveyAddQuestion is pressed again. Scale ends are typed as text but
    // expected as numbers, "10" becoming 10. The list's option is typed into npsQuestionNewOption
    // and enters the question through the npsQuestionAddOption press, so that press has to come
    // before the confirm.
    return outreachOpenedLater({
        { .name = "npsSurveyName",
            .typed = "Retorno do clareamento — Ênio",
            .key = "name",
            .stored = "Retorno do clareamento — Ênio" },
        outreachPress("npsSurveyAddQuestion"),
        { .name = "npsQuestionLabel",
            .typed = "Quanto doeu o procedimento?",
            .key = "questions.0.label",
            .stored = "Quanto doeu o procedimento?",
            .within = dialog },
        { .name = "npsQuestionType",
            .input = RoundTripInput::select,
            .typed = "Escala linear",
            .key = "questions.0.field_type",
            .stored = "scale",
            .within = dialog },
        { .name = "npsQuestionRequired",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "questions.0.required",
            .stored = true,
            .within = dialog },
        { .name = "npsQuestionMin", .typed = "0", .key = "questions.0.min", .stored = 0, .within = dialog },
        { .name = "npsQuestionMax", .typed = "10", .key = "questions.0.max", .stored = 10, .within = dialog },
        { .name = "npsQuestionMinLabel",
            .typed = "Nada",
            .key = "questions.0.min_label",
            .stored = "Nada",
            .within = dialog },
        { .name = "npsQuestionMaxLabel",
            .typed = "Muito — não aguentei",
            .key = "questions.0.max_label",
            .stored = "Muito — não aguentei",
            .within = dialog },
        outreachPress("npsQuestionConfirm", "npsQuestionDialog"),
        outreachPress("npsSurveyAddQuestion"),
        { .name = "npsQuestionLabel",
            .typed = "Qual unidade você visitou?",
            .key = "questions.1.label",
            .stored = "Qual unidade você visitou?",
            .within = dialog },
        { .name = "npsQuestionType",
            .input = RoundTripInput::select,
            .typed = "Lista suspensa",
            .key = "questions.1.field_type",
            .stored = "select",
            .within = dialog },
        { .name = "npsQuestionNewOption",
            .typed = "São João — Jardim Ângela",
            .key = "questions.1.options.0",
            .stored = "São João — Jardim Ângela",
            .within = dialog },
        outreachPress("npsQuestionAddOption", "npsQuestionDialog"),
        outreachPress("npsQuestionConfirm", "npsQuestionDialog"),
    });
}

// The stored survey's first question, a scale, edited in its dialog; the others stay as they were.
QList<RoundTripField> npsEditQuestionFields()
{
    // The same dialog name as for a new question: adding and editing are driven through the same
    // controls.
    const QString dialog = QStringLiteral("npsQuestionDialog");
    // The dialog is confirmed before the survey's own name is typed, so the last row acts on the
    // survey form again. Rows cover just what is changed; the label, upper end and its label of
    // questions.0 are replaced, and the name row also carries the long accented text as its odd
    // stored value.
    return outreachOpenedLater({
        outreachPress("npsSurveyEditQuestion"),
        { .name = "npsQuestionLabel",
            .typed = "Como você avalia a recepção?",
            .key = "questions.0.label",
            .stored = "Como você avalia a recepção?",
            .within = dialog },
        { .name = "npsQuestionMax", .typed = "10", .key = "questions.0.max", .stored = 10, .within = dialog },
        { .name = "npsQuestionMaxLabel",
            .typed = "Impecável",
            .key = "questions.0.max_label",
            .stored = "Impecável",
            .within = dialog },
        outreachPress("npsQuestionConfirm", "npsQuestionDialog"),
        { .name = "npsSurveyName",
            .typed = "Satisfação pós-consulta",
            .key = "name",
            .stored = "Satisfação pós-consulta",
            .unusual = outreachLongText,
            .unusualShown = outreachLongText },
    });
}

// Questions as odd as a survey can hold: a scale at its limits, an option list with accents, no labels.
QJsonArray npsUnusualQuestions()
{
    // Oddities sit in what is left out as much as in what is there: the scale has no min_label or
    // max_label, the yes/no question has no required key, and the list's third option is an empty
    // string. The last label has spaces at both ends, which a trimming save would change.
    // Positions 0 to 2 follow the array order.
    return {
        QJsonObject { { "field_type", "scale" }, { "label", outreachLongText }, { "required", true }, { "min", 0 },
            { "max", 100 }, { "position", 0 } },
        QJsonObject { { "field_type", "select" }, { "label", "Unidade?" }, { "required", false },
            { "options", QJsonArray { "São João", "Ñúñez & Filhos", "" } }, { "position", 1 } },
        QJsonObject { { "field_type", "yesno" }, { "label", "  Voltaria?  " }, { "position", 2 } },
    };
}

// The number that sends contracts is kept with the other routes, the sending text with the concierge's flow as
// well: those are read back by (b); the notices and the texts are the record's.
QList<RoundTripField> contractMessagesFields()
{
    // Held once because two rows expect the very same text; the two literals join into a single
    // string ending in {{link_assinatura}}.
    const QString text = QStringLiteral("{{periodo_dia}}, {{primeiro_nome}}! Seu termo da Clínica São João está aqui: "
                                        "{{link_assinatura}}");
    // The message box appears twice with the same text but different keys, since one edit is
    // expected in both the e-mail and the WhatsApp template. The members row is revealed because
    // it follows the notify check, and it is picked by name but stored by id: "Dr. Bruno Lima" is
    // expected as [2]. The route row has no key, so its value is not looked for in this record.
    return outreachOpenedLater({
        { .name = "contractMessagesRoute", .input = RoundTripInput::select, .typed = "Financeiro — (11) 94444-3333" },
        { .name = "contractMessagesNotify",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "notify_on_signature",
            .stored = true,
            .unusual = absent,
            .unusualShown = "não" },
        { .name = "contractMessagesNotifyMembers",
            .input = RoundTripInput::multiChips,
            .typed = "Dr. Bruno Lima",
            .key = "notify_user_ids",
            .stored = QJsonArray { 2 },
            .revealed = true },
        outreachPress("contractMessagesConfigure"),
        { .name = "legalConciergeMessage",
            .input = RoundTripInput::textArea,
            .typed = text,
            .key = "email_message_template",
            .stored = text,
            .within = "legalConciergeDialog" },
        { .name = "legalConciergeMessage",
            .input = RoundTripInput::textArea,
            .typed = text,
            .key = "whatsapp_message_template",
            .stored = text,
            .within = "legalConciergeDialog" },
        outreachPress("legalConciergeSave", "legalConciergeDialog"),
    });
}

// The procedure's own automations of the moment before it ("Pré-execução"), on its form's concierge tab.
ProcedureConciergeSection* shownConciergeSection()
{
    // The search starts from top-level windows because the section lives inside a dialog the tests
    // hold no pointer to. Hidden windows are passed over, so a form closed earlier but not yet
    // destroyed does not answer for the current one.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* section = top->isVisible()
            ? top->findChild<ProcedureConciergeSection*>(QStringLiteral("procedureConcierge"))
            : nullptr;
        // Being found is not enough: a section on a tab that is not the current one exists but is
        // not visible.
        if (section && section->isVisible())
            return section;
    }
    // Null is an ordinary answer while the form is still opening, so callers have to test for it,
    // as the wait and the write check below do.
    return nullptr;
}

// A new automation is added; the stored one is the moment's last, opened with its "Editar".
void openProcedureAutomation(const RoundTripHost& on, const QString& id)
{
    // A procedure form still open from an earlier opening is rejected first. The lookups below go
    // by type and visibility, so two open forms could make them pick the old one, with its old
    // data.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* earlier = qobject_cast<ProcedureFormDialog*>(top); earlier && earlier->isVisible())
            earlier->reject();
    }
    auto* host = new QWidget;
    on.show(host);
    ProcedureFormInputs inputs;
    // The id has to agree with the 109 in the askPaths of this form's table entry, as the
    // concierge settings are those of this procedure.
    inputs.existing = QJsonObject { { "id", "109" }, { "name", "Aplicação de toxina" } };
    whileAlive(host, showProcedureFormDialog(host, std::move(inputs)), [](bool) {});
    ProcedureFormDialog* dialog = nullptr;
    // The lambda assigns the pointer as it polls, so dialog is set once the wait succeeds. A
    // failed ASSERT returns from this function at once, which is why it must return void and why
    // the lines after it can use the pointer.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureFormDialog>()) && !dialog->isLoading(); }));
    // Tabs are chosen by position, counted from zero, so this is the fourth. Adding or moving a
    // tab in the procedure form means changing this number.
    dialog->findChild<AppTabBar*>(QStringLiteral("procedureFormTabs"))->setCurrentIndex(3);
    ProcedureConciergeSection* section = nullptr;
    // The section must be visible as well as idle. Acting while it loads or saves could meet
    // buttons that are about to be replaced.
    ASSERT_TRUE(waitUntil(
        [&] { return (section = shownConciergeSection()) && !section->isLoading() && !section->isSaving(); }));
    // Also a position: the second moment tab, whose automations the field keys address under
    // automations.pre.
    section->tabs()->setCurrentIndex(1);
    settleLayouts();
    QAbstractButton* opener = nullptr;
    // There is no break on purpose of the search: a later match overwrites an earlier one, so with
    // two visible edit buttons the second in findChildren order is clicked. The visibility test
    // keeps out the buttons of the other moments' tabs. An empty id looks for conciergeAdd
    // instead.
    for (QAbstractButton* button : section->findChildren<QAbstractButton*>()) {
        const bool wanted = button->objectName() == (id.isEmpty() ? u"conciergeAdd" : u"conciergeAutomationEdit");
        if (wanted && button->isVisible())
            opener = button;
    }
    // Stops here when no button matched, before the click would go through a null pointer.
    ASSERT_NE(opener, nullptr);
    opener->click();
}

// Serves as the entry's writtenWhen condition. It is true once a visible section is neither saving
// nor loading, and false when no section is visible, so a form that has gone away does not count
// as written.
bool conciergeSectionWrote()
{
    ProcedureConciergeSection* section = shownConciergeSection();
    return section && !section->isSaving() && !section->isLoading();
}

// Two messages one after the other, sent a number of days before.
QList<RoundTripField> procedureAutomationFields()
{
    // The automation is expected at index 1 of the moment's list, after one already there. Control
    // names count messages from one and keys from zero, so conciergeMessage-2 is read back at
    // messages.1. That second box is marked revealed because conciergeAddMessage creates it, and
    // the press must stay before it. Placeholders here have single braces, unlike the double ones
    // in the marketing and contract texts.
    return {
        { .name = "conciergeName",
            .typed = "Preparo — jejum e acompanhante",
            .key = "automations.pre.1.name",
            .stored = "Preparo — jejum e acompanhante" },
        { .name = "conciergeOffset", .typed = "2", .key = "automations.pre.1.offset_value", .stored = 2 },
        { .name = "conciergeMessage-1",
            .input = RoundTripInput::textArea,
            .typed = "Olá, {primeiro_nome}! Faltam 2 dias para a sua aplicação.",
            .key = "automations.pre.1.messages.0.message",
            .stored = "Olá, {primeiro_nome}! Faltam 2 dias para a sua aplicação." },
        { .name = "conciergeAddMessage", .input = RoundTripInput::press },
        { .name = "conciergeMessage-2",
            .input = RoundTripInput::textArea,
            .typed = "Venha em jejum de 4h & traga um acompanhante — São João agradece.",
            .key = "automations.pre.1.messages.1.message",
            .stored = "Venha em jejum de 4h & traga um acompanhante — São João agradece.",
            .revealed = true },
    };
}

// The moment's only automation as an older version stored it: its name with spaces around, no follow-up
// messages, a message with a long accented text and one left empty.
QJsonObject unusualAutomations()
{
    // One object fills both task and reply_task of the follow-up. Its assignee_id is an explicit
    // null, which is a present key and not the same as an absent one.
    const QJsonObject task { { "assignee_id", QJsonValue(QJsonValue::Null) }, { "enabled", false }, { "message", "" } };
    // Switched off yet complete: the waits and attempts keep their values and messages is an empty
    // array, so a save that dropped or filled in a disabled follow-up would show up as a change.
    const QJsonObject followUp { { "enabled", false }, { "interval_unit", "hours" }, { "interval_value", 2 },
        { "max_attempts", 1 }, { "messages", QJsonArray() }, { "reply_task", task }, { "task", task },
        { "wait_unit", "hours" }, { "wait_value", 2 } };
    // The offset of 0 and the empty second message are values that a truthiness check or a cleanup
    // of blanks would lose.
    const QJsonObject automation { { "enabled", false }, { "follow_up", followUp }, { "id", "a-antiga" },
        { "messages",
            QJsonArray { QJsonObject { { "message", outreachLongText } }, QJsonObject { { "message", "" } } } },
        { "mode", "manual" }, { "name", "  Preparo antigo  " }, { "offset_unit", "hours" }, { "offset_value", 0 },
        { "whatsapp_instance_id", QJsonValue(QJsonValue::Null) } };
    // The outer braces make an object with the single key "pre", holding a one-element list, which
    // is the shape the automations key of the record expects.
    return { { "pre", QJsonArray { automation } } };
}

// Filled before main runs, so the field functions called here may build plain values but no
// widgets; openers are stored and run later. An entry with a recordId names the stored record it
// edits. The object names must match those set by the dialogs, and for the procedure they are the
// automation editor's, not the procedure form's. The contract tab's opener ignores the id, as it
// builds the tab without one.
const RoundTripForm roundTripOutreachForms[] = {
    { .name = "marketing_form_new",
        .collection = "marketing_forms",
        .open = openMarketingForm,
        .formName = "formBuilderDialog",
        .saveButton = "formBuilderSave",
        .fields = newMarketingFormFields() },
    { .name = "nps_survey_questions_new",
        .collection = "nps_surveys",
        .open = openNpsSurvey,
        .formName = "npsSurveyDialog",
        .saveButton = "npsSurveySave",
        .fields = npsNewQuestionFields(),
        .unusualRecord = { { "questions", npsUnusualQuestions() } } },
    { .name = "nps_survey_questions_edit",
        .collection = "nps_surveys",
        .recordId = "n1",
        .open = openNpsSurvey,
        .formName = "npsSurveyDialog",
        .saveButton = "npsSurveySave",
        .fields = npsEditQuestionFields(),
        .unusualRecord = { { "questions", npsUnusualQuestions() } } },
    { .name = "procedure_automation_new",
        .collection = "procedure_concierge",
        .open = openProcedureAutomation,
        .formName = "conciergeAutomation",
        .saveButton = "conciergeSave",
        .fields = procedureAutomationFields(),
        // The tab sends the moment's whole list under "config", shaped apart from the record: the record's
        // own byte check judges an untouched save.
        .unusualRecord = { { "automations", unusualAutomations() } },
        .askPaths = { "/v1/settings/procedures/109/concierge" },
        .writtenWhen = conciergeSectionWrote },
    { .name = "contract_messages",
        .collection = "contract_messages",
        .recordId = "1",
        .open = [](const RoundTripHost& on, const QString&) { on.show(new ContractMessagesSettingsTab); },
        .formName = "contractMessagesSettingsTab",
        .saveButton = "contractMessagesSave",
        .fields = contractMessagesFields(),
        // A member no longer in the clinic and texts apart per channel, as an older version stored them.
        .unusualRecord = { { "notify_on_signature", false }, { "notify_user_ids", QJsonArray { 2, 999 } },
            { "email_message_template", "  Olá, {paciente}: assine aqui — {link}  " },
            { "whatsapp_message_template", "Oi {paciente}! {link}" } } },
};

// The program hands the procedure's concierge tab the automation editor as it starts.
class OutreachRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
protected:
    // The base fixture is set up first because the scope read on the next line belongs to it. The
    // hook has to be in place before a test presses add or edit in the concierge section, since
    // the section reaches the automation editor through it.
    void SetUp() override
    {
        FormRoundTripTest::SetUp();
        scope().read(procedureConciergeHooksProvider).editAutomation = showConciergeAutomationDialog;
    }
};

} // namespace

// Runs once for each table entry, so a failure names the form it belongs to and the other forms
// are still checked.
TEST_P(OutreachRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

// The entry's name becomes the end of the test's name, as in
// Outreach/OutreachRoundTrips.StoresWhatWasTypedAndKeepsItUntouched/contract_messages. GoogleTest
// accepts ASCII letters, digits and underscores there and needs the names to be unique, so a new
// entry's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Outreach, OutreachRoundTrips, ::testing::ValuesIn(roundTripOutreachForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace outreach_round_trip

} // namespace oravela::tests

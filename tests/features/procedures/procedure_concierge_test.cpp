// The procedure form's "Zurodivir" and "Formulários" tabs as a user works them: the clinic's automations or
// the procedure's own, the confirmation mode, switching, deleting and restoring, each change sent at once
// and only over what was read, and the editor the concierge module provides.

#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "features/procedures/procedure_concierge_editor.h"
#include "features/procedures/widgets/procedure_concierge_section.h"
#include "features/procedures/widgets/procedure_form_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The section's pages are built again at each redraw: only what is on screen counts.
template <typename T> T* shownIn(QWidget* root, const char* name)
{
    // The children are walked in tree order and the first visible match wins. isVisible() is false
    // as soon as an ancestor is hidden, so a widget of the same name on another moment's page is
    // passed over.
    for (T* widget : root->findChildren<T*>(QString::fromLatin1(name))) {
        if (widget->isVisible())
            return widget;
    }
    // Null here means "not on screen", and the tests use it that way: EXPECT_FALSE(shownIn...)
    // passes for a widget that is missing as well as for one that is merely hidden.
    return nullptr;
}

// The tests share one course: set m_id, open the form with openTab(), act on what shownIn() finds,
// wait for a notice or for settled(), then compare the section's state with the requests the fake
// service recorded. Widgets are looked up again after a change, because a redraw may have replaced
// them.
class ProcedureConciergeTest : public ScreenTest
{
protected:
    // The open form is closed and waited for first, while window() and the rest of the fixture are
    // still there. The base's teardown comes last.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The procedure's form opened on its "Zurodivir" (3) or "Formulários" (4) tab.
    ProcedureConciergeSection* openTab(const QString& id, int tab, bool viewOnly = false)
    {
        // The order matters: the session and the window size come before the host widget is shown,
        // and the form is opened over that host.
        session();
        resizeWindow(1366, 768);
        auto* host = show(new QWidget);
        ProcedureFormInputs inputs;
        // An empty id leaves `existing` unset, which is how the form knows a new procedure.
        // Otherwise the record holds just an id and a name; the automations are read from the
        // service by that id.
        inputs.existing
            = id.isEmpty() ? std::nullopt : std::optional(QJsonObject { { "id", id }, { "name", "Atividade" } });
        inputs.viewOnly = viewOnly;
        showProcedureFormDialog(host, inputs);
        ProcedureFormDialog* dialog = nullptr;
        // The dialog opens asynchronously, so its pointer is looked up afresh at each poll and
        // kept once loading has ended. EXPECT is used because a fatal ASSERT needs a function that
        // returns void.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureFormDialog>()) && !dialog->isLoading(); }));
        dialog->findChild<AppTabBar*>(QStringLiteral("procedureFormTabs"))->setCurrentIndex(tab);
        // The form holds two sections of the same class, told apart by object name alone. Tab 3
        // picks the first, and whatever else is passed picks the one for forms.
        auto* section = dialog->findChild<ProcedureConciergeSection*>(
            tab == 3 ? QStringLiteral("procedureConcierge") : QStringLiteral("procedureFormsConcierge"));
        // The section loads on its own, apart from the dialog. This waits for the end of the load
        // and not for its success, so a test can open a form whose load failed and read
        // errorText() from the section returned.
        waitUntil([section] { return !section->isLoading() && !section->isSaving(); });
        settleLayouts();
        return section;
    }

    // The index follows the tabs' order: 0 Confirmação, 1 Pré-execução, 2 Pós-execução, 3
    // Remarket. It is of no use for the forms section, whose tabs() is null.
    static void showMoment(ProcedureConciergeSection* section, int index)
    {
        section->tabs()->setCurrentIndex(index);
        settleLayouts();
    }

    // Index 0 gives the confirmation back to the agenda, 1 is the procedure's own and 2 switches
    // it off. The bar has to be on screen, that is, the Confirmação page must be the one shown.
    static QWidget* modeSegment(ProcedureConciergeSection* section, int index)
    {
        return shownIn<AppSegmentedBar>(section, "conciergeConfirmMode")->segments().at(index);
    }

    // Loading is waited for as well as saving, since a change can be followed by a new read. With
    // nothing running it returns true at once, so it proves something only after the change has
    // begun.
    static bool settled(ProcedureConciergeSection* section)
    {
        return waitUntil([section] { return !section->isSaving() && !section->isLoading(); });
    }

    // The saves come in the order they were sent: front() is the first of the test and back() the
    // latest. Restores are DELETE requests on a longer path and are not among them.
    std::vector<RecordedRequest> saves()
    {
        return service().requestsTo("PUT", "/v1/settings/procedures/" + m_id + "/concierge");
    }

    // The path in saves() is built from this id, so a test sets it before asking for its saves.
    // openTab() takes its id as an argument and does not fill this in.
    QString m_id;
};

} // namespace

// Without an id there is no address to read automations from, so both sections show a text instead
// of their controls.
TEST_F(ProcedureConciergeTest, ANewProcedureAsksToBeSavedFirstAndAsksNothing)
{
    ProcedureConciergeSection* zurodivir = openTab(QString(), 3);
    EXPECT_TRUE(shows(zurodivir, QStringLiteral("Salve a atividade para configurar a automação do Zurodivir.")));
    // Only tab 3 was opened, yet the forms section already exists in the same window. It is looked
    // up with findChild because shownIn() would pass over a tab that is not on screen.
    auto* forms = zurodivir->window()->findChild<ProcedureConciergeSection*>(QStringLiteral("procedureFormsConcierge"));
    EXPECT_EQ(forms->findChild<QLabel*>()->text(), u"Salve a atividade para configurar o envio de formulários.");
    EXPECT_TRUE(forms->findChild<QLabel*>(QStringLiteral("conciergeInfoIcon"))) << "the save mark beside the text";
    // Requests of every method are looked at, so a read and a save would both be caught by the end
    // of their path.
    for (const RecordedRequest& r : service().requests())
        EXPECT_FALSE(r.path.endsWith(u"/concierge")) << r.path.toStdString();
}

// This follows one flow through both its states: the clinic's list is shown, a first change copies
// it into the procedure, and a restore deletes the copy. hasOverride() goes from false to true and
// back with it.
TEST_F(ProcedureConciergeTest, TheClinicsAutomationsShowUntilTheProcedureHasItsOwn)
{
    m_id = QStringLiteral("101");
    ProcedureConciergeSection* section = openTab(m_id, 3);
    QStringList labels;
    for (int index = 0; index < section->tabs()->tabBar()->count(); ++index)
        labels.append(section->tabs()->tabBar()->tabText(index));
    EXPECT_EQ(labels.join(u'|'), QStringLiteral("Confirmação|Pré-execução|Pós-execução|Remarket"));
    EXPECT_EQ(section->mode(QStringLiteral("confirmacao")), ProcedureConciergeSection::ConfirmMode::agenda);
    EXPECT_FALSE(shownIn<QWidget>(section, "conciergeAutomationRow")) << "the agenda's confirmation shows no list";
    grabToPng(section->window(), "procedure_concierge_confirmation_1366");

    showMoment(section, 1);
    const auto summary = shownIn<ElidedLabel>(section, "conciergeAutomationSummary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), u"1 mensagem · 2 horas antes");
    EXPECT_FALSE(shownIn<QPushButton>(section, "conciergeRestore")) << "nothing of its own";
    // The add button depends on the editAutomation hook, which this test leaves unset. The editor
    // tests below set it before opening the form and then find the button.
    EXPECT_FALSE(shownIn<QPushButton>(section, "conciergeAdd")) << "no editor: no way to add an automation";

    // Switching the clinic's automation off makes it the procedure's own.
    shownIn<AppSwitch>(section, "conciergeAutomationEnabled")->click();
    // The notice is waited for before the request is read, and settled() comes before the
    // section's state is checked, since the section may still be busy when the notice shows.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação desligada.")); }));
    ASSERT_EQ(saves().size(), 1u);
    const QJsonObject body = saves().front().json().toObject();
    EXPECT_EQ(body.value(u"flow").toString(), u"pre");
    // The save carries the flow's list and not just the switch that moved: the clinic's automation
    // goes along under its own name, now stored for the procedure.
    const QJsonArray sent = body.value(u"config").toObject().value(u"automations").toArray();
    ASSERT_EQ(sent.size(), 1);
    // The value is compared with an explicit JSON false. toBool() would also give false for a
    // missing key and let an incomplete body pass.
    EXPECT_EQ(sent.first().toObject().value(u"enabled"), QJsonValue(false));
    EXPECT_EQ(sent.first().toObject().value(u"name").toString(), u"Orientações de preparo");
    ASSERT_TRUE(settled(section));
    EXPECT_TRUE(section->hasOverride(QStringLiteral("pre")));
    auto* restore = shownIn<QPushButton>(section, "conciergeRestore");
    ASSERT_TRUE(restore);
    restore->click();
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Automações removidas desta atividade.")); }));
    // A restore deletes one flow, named at the end of the path, so the procedure's other flows
    // stay as they are.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/procedures/101/concierge/pre").size(), 1u);
    ASSERT_TRUE(settled(section));
    EXPECT_FALSE(section->hasOverride(QStringLiteral("pre")));
}

TEST_F(ProcedureConciergeTest, TheConfirmationModes)
{
    m_id = QStringLiteral("101");
    ProcedureConciergeSection* section = openTab(m_id, 3);
    // The array stands in the order of the bar, so its index is also the one given to
    // modeSegment(). A segment moved in the bar fails here before the clicks below choose a wrong
    // mode.
    const std::pair<const char*, AppIconKind> segments[] = { { "Geral da Agenda", AppIconKind::eventAvailable },
        { "Personalizada", AppIconKind::editNote }, { "Desativada", AppIconKind::notificationsOff } };
    for (int index = 0; index < 3; ++index) {
        auto* segment = qobject_cast<SegmentButton*>(modeSegment(section, index));
        ASSERT_TRUE(segment);
        EXPECT_EQ(segment->text(), QString::fromUtf8(segments[index].first));
        EXPECT_EQ(segment->icon(), segments[index].second) << segments[index].first;
    }
    // Off without an automation of its own: an empty list of the procedure's.
    QTest::mouseClick(modeSegment(section, 2), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Confirmação desativada nesta atividade.")); }));
    // The whole body is compared, so an extra key would fail too. The empty list carries meaning:
    // stored for the procedure it reads as "off", while having nothing stored at all reads as the
    // agenda's mode.
    EXPECT_EQ(saves().front().json().toObject(),
        (QJsonObject { { "flow", "confirmacao" }, { "config", QJsonObject { { "automations", QJsonArray {} } } } }));
    // The next click has to wait for this, because the section starts no change while another one
    // is being saved.
    ASSERT_TRUE(settled(section));
    EXPECT_EQ(section->mode(QStringLiteral("confirmacao")), ProcedureConciergeSection::ConfirmMode::off);
    // Back to the agenda's with nothing to lose: no question.
    QTest::mouseClick(modeSegment(section, 0), Qt::LeftButton);
    // No answer is queued for a confirmation dialog here, unlike in the next test, where the
    // procedure has an automation that would be lost.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Esta atividade voltou para a confirmação geral da Agenda."));
    }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/procedures/101/concierge/confirmacao").size(), 1u);
}

// Procedure 109 starts with a confirmation of its own. Once its only automation is switched off
// the mode reads "off", but the automation is still stored, so going back to the agenda would
// throw it away and has to be confirmed.
TEST_F(ProcedureConciergeTest, TheProceduresOwnConfirmationIsSwitchedOffAndGivenBackToTheAgendaAfterAQuestion)
{
    m_id = QStringLiteral("109");
    ProcedureConciergeSection* section = openTab(m_id, 3);
    EXPECT_EQ(section->mode(QStringLiteral("confirmacao")), ProcedureConciergeSection::ConfirmMode::own);
    const auto summary = shownIn<ElidedLabel>(section, "conciergeAutomationSummary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), u"2 mensagens · 2 dias antes às 08:00");
    shownIn<AppSwitch>(section, "conciergeAutomationEnabled")->click();
    ASSERT_TRUE(waitUntil([this] {
        // The notice differs from the plain "Automação desligada." of the other flows, since
        // switching off the last confirmation leaves patients without one.
        return notices().contains(QStringLiteral("Nenhuma mensagem ligada: esta atividade ficou sem confirmação."));
    }));
    ASSERT_TRUE(settled(section));
    EXPECT_EQ(section->mode(QStringLiteral("confirmacao")), ProcedureConciergeSection::ConfirmMode::off);
    const QJsonObject sent = saves().back().json().toObject().value(u"config").toObject();
    // Switching off changes the flag and keeps the content: both messages are still in the list
    // sent, ready for when the automation is switched on again.
    EXPECT_EQ(sent.value(u"automations").toArray().first().toObject().value(u"messages").toArray().size(), 2);

    // The answer must be queued before the click that raises the question. False stands for
    // "Cancelar", and the same segment can then be clicked again because the mode has not changed.
    answers().answerNext(confirmDialogKey, false);
    QTest::mouseClick(modeSegment(section, 0), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/settings/procedures/109/concierge/confirmacao").empty())
        << "\"Cancelar\" changes nothing";
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(modeSegment(section, 0), Qt::LeftButton);
    // The request is recorded before its answer has been dealt with, so the mode is read only
    // after settled().
    ASSERT_TRUE(waitUntil([this] {
        return !service().requestsTo("DELETE", "/v1/settings/procedures/109/concierge/confirmacao").empty();
    }));
    ASSERT_TRUE(settled(section));
    EXPECT_EQ(section->mode(QStringLiteral("confirmacao")), ProcedureConciergeSection::ConfirmMode::agenda);
}

// Pós-execução and Remarket are two pages of one flow, "acompanhamento", and are saved in one
// body. Sending just the page that changed would leave the service without the other one's list.
TEST_F(ProcedureConciergeTest, AnAfterCareChangeSendsBothMomentsOfItsFlow)
{
    m_id = QStringLiteral("101");
    ProcedureConciergeSection* section = openTab(m_id, 3);
    showMoment(section, 3);
    EXPECT_EQ(shownIn<ElidedLabel>(section, "conciergeAutomationSummary")->text(), u"1 mensagem · 6 meses depois")
        << "an older remarketing window";
    shownIn<AppIconButton>(section, "conciergeAutomationDelete")->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação excluída.")); }));
    const QJsonObject body = saves().back().json().toObject();
    EXPECT_EQ(body.value(u"flow").toString(), u"acompanhamento");
    const QJsonObject config = body.value(u"config").toObject();
    // QJsonObject gives its keys in sorted order, so the expected list is alphabetical. This check
    // also backs the next one: an absent remarketing key would count as an empty array there.
    EXPECT_EQ(config.keys(), (QStringList { "pos_automations", "remarket_automations" }));
    EXPECT_EQ(config.value(u"remarket_automations").toArray().size(), 0);
    EXPECT_EQ(config.value(u"pos_automations").toArray().size(), 1) << "the other moment of the flow goes as shown";
    // The automation that was not touched must keep its further settings on the way back, not just
    // its name and messages.
    EXPECT_TRUE(config.value(u"pos_automations").toArray().first().toObject().contains(u"response_handling"));
    ASSERT_TRUE(settled(section));
    showMoment(section, 2);
    EXPECT_TRUE(shownIn<QPushButton>(section, "conciergeRestore")) << "both pages are the procedure's";
}

// The form is opened twice: first over a read that fails, where the controls must be locked, then
// over a good read with a refused save.
TEST_F(ProcedureConciergeTest, NothingChangesBeforeALoadSucceededAndAFailedSaveKeepsTheChangeWithItsReason)
{
    service().replace("GET", "/v1/settings/procedures/{id}/concierge",
        FakeAnswer::json(QJsonObject { { "message", "Zurodivir fora do ar" } }, 503));
    m_id = QStringLiteral("101");
    ProcedureConciergeSection* failed = openTab(m_id, 3);
    EXPECT_EQ(failed->errorText(), u"Zurodivir fora do ar");
    EXPECT_FALSE(shownIn<AppSegmentedBar>(failed, "conciergeConfirmMode")->isEnabled());
    // The failed form must be gone before the next openTab(), which takes whichever procedure form
    // is visible.
    closeDialogsAndWait(&window());

    // Here the procedure has a "pre" flow of its own. Automations are grouped by moment inside
    // each flow, and this one holds a name and a switch only, so the section must cope with the
    // other keys being absent.
    service().replace("GET", "/v1/settings/procedures/{id}/concierge",
        FakeAnswer::json(QJsonObject { { "flows",
            QJsonArray { QJsonObject { { "flow", "pre" },
                { "automations",
                    QJsonObject { { "pre",
                        QJsonArray { QJsonObject { { "name", "Jejum" }, { "enabled", true } } } } } } } } } }));
    service().replace("PUT", "/v1/settings/procedures/{id}/concierge",
        FakeAnswer::json(QJsonObject { { "message", "Recusado" } }, 422));
    ProcedureConciergeSection* section = openTab(m_id, 3);
    showMoment(section, 1);
    shownIn<AppSwitch>(section, "conciergeAutomationEnabled")->click();
    // errorText() is empty after the good load, so this cannot pass before the refused save has
    // come back.
    ASSERT_TRUE(waitUntil([section] { return !section->isSaving() && !section->errorText().isEmpty(); }));
    EXPECT_EQ(section->errorText(), u"Recusado");
    EXPECT_FALSE(section->automations(QStringLiteral("pre")).first().enabled) << "the change stays on screen";
}

TEST_F(ProcedureConciergeTest, ALostAnswerOfASaveOrARestoreIsToldAsUnknown)
{
    m_id = QStringLiteral("101");
    ProcedureConciergeSection* section = openTab(m_id, 3);
    // The procedure has no after-care flow of its own at first. Deleting the clinic's remarketing
    // automation creates one, which gives the restore below something to remove.
    showMoment(section, 3);
    shownIn<AppIconButton>(section, "conciergeAutomationDelete")->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação excluída.")); }));
    ASSERT_TRUE(settled(section));

    // The service does its work under this fault and only the answer is lost, as the vanished
    // restore button shows further down. The client cannot tell that from a request that never
    // arrived.
    service().injectFault("DELETE", "/v1/settings/procedures/101/concierge/acompanhamento", FakeFault {});
    QPushButton* restore = shownIn<QPushButton>(section, "conciergeRestore");
    ASSERT_TRUE(restore);
    restore->click();
    ASSERT_TRUE(waitUntil([section] { return !section->isSaving() && !section->errorText().isEmpty(); }));
    EXPECT_EQ(section->errorText(), ErrorTexts::unconfirmedSave) << "a restore whose answer was lost";
    EXPECT_FALSE(shownIn<QPushButton>(section, "conciergeRestore"))
        << "read again: the flow the service restored is no longer the procedure's";

    showMoment(section, 2);
    service().injectFault("PUT", "/v1/settings/procedures/101/concierge", FakeFault {});
    AppSwitch* toggle = shownIn<AppSwitch>(section, "conciergeAutomationEnabled");
    ASSERT_TRUE(toggle);
    // The reads are counted before the click because opening the form and the lost restore have
    // already caused some. Only a higher count afterwards proves a new read.
    const std::size_t reads = service().requestsTo("GET", "/v1/settings/procedures/101/concierge").size();
    toggle->click();
    ASSERT_TRUE(waitUntil([section] { return !section->isSaving() && !section->errorText().isEmpty(); }));
    EXPECT_EQ(section->errorText(), ErrorTexts::unconfirmedSave) << "a save whose answer was lost";
    EXPECT_GT(service().requestsTo("GET", "/v1/settings/procedures/101/concierge").size(), reads)
        << "what the service holds is read again";
    EXPECT_EQ(shownIn<QLabel>(section, "conciergeError")->property("textRole").toString(), u"muted")
        << "not shown as a failure";
}

TEST_F(ProcedureConciergeTest, TheEditorAddsAndOpensAutomationsWithTheMeetingLinkForVideoProcedures)
{
    std::optional<ConciergeEditorRequest> asked;
    // The hook is set before the form opens, since the add button appears only with an editor.
    // `asked` is captured by reference and so has to outlive the form's use of the hook.
    scope().read(procedureConciergeHooksProvider).editAutomation
        = [&asked](QWidget*, ConciergeEditorRequest request) -> QCoro::Task<std::optional<ConciergeAutomation>> {
        asked = request;
        ConciergeAutomation edited = request.automation;
        edited.messages = { ConciergeMessage { QStringLiteral("Sua sala: {link_reuniao}") } };
        co_return edited;
    };
    m_id = QStringLiteral("109");
    ProcedureConciergeSection* section = openTab(m_id, 3);
    auto* dialog = qobject_cast<ProcedureFormDialog*>(section->window());
    showMoment(section, 1);
    // The online switch is flipped without saving the form. The request must therefore take its
    // variables from the control and not from the stored record.
    findNamed<AppSwitch>(dialog, QStringLiteral("procedureOnline"))->click();
    auto* add = shownIn<QPushButton>(section, "conciergeAdd");
    ASSERT_TRUE(add);
    add->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação salva.")); }));
    ASSERT_TRUE(asked);
    // The list already holds one automation, so the suggested name counts on from it: 1 + 1 gives
    // "Automação 2".
    EXPECT_EQ(asked->automation.name, u"Automação 2") << "after the clinic's one";
    EXPECT_EQ(asked->moment.key, u"pre");
    ASSERT_EQ(asked->extraVariables.size(), 1) << "the online switch as it stands, not yet saved";
    EXPECT_EQ(asked->extraVariables.first().second, u"{link_reuniao}");
    const QJsonArray sent
        = saves().back().json().toObject().value(u"config").toObject().value(u"automations").toArray();
    // Two entries travel: the clinic's automation, copied in as the procedure's own, and the new
    // one at the end.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().toObject().value(u"messages").toArray().first().toObject().value(u"message").toString(),
        u"Sua sala: {link_reuniao}");
    ASSERT_TRUE(settled(section));
    grabToPng(section->window(), "procedure_concierge_pre_1366");
}

TEST_F(ProcedureConciergeTest, TheFormAutomationOfAVideoProcedureIsNotOfferedTheMeetingLink)
{
    std::optional<ConciergeEditorRequest> asked;
    scope().read(procedureConciergeHooksProvider).editAutomation
        = [&asked](QWidget*, ConciergeEditorRequest request) -> QCoro::Task<std::optional<ConciergeAutomation>> {
        asked = request;
        // An empty result means the editor was given up, so no save and no notice follow. That is
        // why the test waits for `asked` to be filled instead.
        co_return std::nullopt;
    };
    m_id = QStringLiteral("109");
    ProcedureConciergeSection* forms = openTab(m_id, 4);
    auto* dialog = qobject_cast<ProcedureFormDialog*>(forms->window());
    findNamed<AppSwitch>(dialog, QStringLiteral("procedureOnline"))->click();
    auto* add = shownIn<QPushButton>(forms, "conciergeAdd");
    ASSERT_TRUE(add);
    add->click();
    ASSERT_TRUE(waitUntil([&asked] { return asked.has_value(); }));
    EXPECT_EQ(asked->moment.key, u"formulario");
    EXPECT_TRUE(asked->extraVariables.isEmpty()) << "the form's own link variables only";
}

TEST_F(ProcedureConciergeTest, TheFormsTabHasOneMomentTheChatFormBlockAndViewOnlyChangesNothing)
{
    m_id = QStringLiteral("101");
    ProcedureConciergeSection* forms = openTab(m_id, 4, true);
    // With a single moment tabs() is null, so code that works on both sections has to check it
    // before use.
    EXPECT_FALSE(forms->tabs()) << "one moment: no tabs";
    EXPECT_TRUE(shows(forms, QStringLiteral("Formulário em bate-papo")));
    EXPECT_TRUE(shows(forms, QStringLiteral("Anamnese antes da consulta")));
    EXPECT_EQ(shownIn<ElidedLabel>(forms, "conciergeAutomationSummary")->text(),
        u"1 mensagem · no ato do agendamento · follow-up 3x");
    // Looking only, the switch stays on screen to show its state but is disabled, while the
    // buttons that would delete or restore are left out altogether.
    EXPECT_FALSE(shownIn<AppSwitch>(forms, "conciergeAutomationEnabled")->isEnabled());
    EXPECT_FALSE(shownIn<AppIconButton>(forms, "conciergeAutomationDelete"));
    EXPECT_FALSE(shownIn<QPushButton>(forms, "conciergeRestore"));
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(forms->window(), "procedure_concierge_forms_1024");
}

TEST_F(ProcedureConciergeTest, OneChangeIsSentAtATime)
{
    m_id = QStringLiteral("101");
    // The answer is held back for three seconds, so the state during a save lasts long enough to
    // be looked at.
    service().replace("PUT", "/v1/settings/procedures/{id}/concierge",
        FakeAnswer::json(QJsonObject { { "flow", QJsonObject {} } }).after(std::chrono::seconds(3)));
    ProcedureConciergeSection* section = openTab(m_id, 3);
    showMoment(section, 3);
    shownIn<AppSwitch>(section, "conciergeAutomationEnabled")->click();
    // There is no wait before this check: the click itself must set the saving state, otherwise a
    // quick second click could slip in before it.
    ASSERT_TRUE(section->isSaving());
    settleLayouts();
    EXPECT_FALSE(shownIn<AppSwitch>(section, "conciergeAutomationEnabled")->isEnabled());
    EXPECT_FALSE(shownIn<AppIconButton>(section, "conciergeAutomationDelete")->isEnabled());
    // If this click got through there would be a second PUT. The count is taken after the first
    // save has settled, when such a request would have been recorded.
    shownIn<AppIconButton>(section, "conciergeAutomationDelete")->click();
    ASSERT_TRUE(settled(section));
    EXPECT_EQ(saves().size(), 1u) << "nothing starts while a save runs";
}

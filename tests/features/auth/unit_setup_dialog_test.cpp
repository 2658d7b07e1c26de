// The unit setup dialog over the demo clinic, driven as a user would: what duplication, the sharing links
// and the team's access send, per-member saves, and that the dialog cannot be left while a save runs.

#include "core/api/unit/unit_api.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/auth/unit_setup_dialog.h"
#include "features/auth/unit_switcher.h"
#include "features/auth/widgets/busy_push_button.h"
#include "features/auth/widgets/unit_duplicate_tab.h"
#include "features/auth/widgets/unit_switcher_menu.h"
#include "features/auth/widgets/unit_team_tab.h"

#include "cut_texts.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the unit setup dialog over the demo clinic and checks the bodies it sends, the notices it
// shows and the answer its caller gets. The fixture reads the settings from the service, starts
// the dialog as a coroutine and keeps that task, so a test can use the controls first and ask for
// the answer last. Controls are found by object name, with topic keys and member ids as suffixes.
// Tests that need a failing, hanging or lost answer replace the route before the action that calls
// it, and then read the recorded requests. This function turns JSON literals into objects, so
// expected bodies are compared whatever their key order.
QJsonObject unitSetupJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Holds one dialog at a time: open() starts it, and answer() or dismiss() ends it and collects
// what the caller would receive.
class UnitSetupDialogTest : public ScreenTest
{
protected:
    // The demo clinic's units and topics, as the caller reads them, for the unit "Unidade Centro".
    UnitSetupSettings demoSettings(bool canEdit = true)
    {
        const QJsonObject overview = waitForTask(api().units().getUnitsOverview());
        UnitSetupSettings settings;
        settings.units = readList(overview, u"units");
        settings.duplicationTopics = readList(overview, u"duplication_topics");
        // The first unit is the one being set up, id 10 in the routes below; the other demo unit,
        // "Unidade Jardins", has id 11.
        settings.unit = settings.units.first();
        settings.canEdit = canEdit;
        return settings;
    }

    // Shows an empty widget first to have a window to open over, and sizes that window before the
    // dialog is made, so the dialog is laid out for the asked size from the start.
    UnitSetupDialog* open(const UnitSetupSettings& settings, QSize windowSize = { 1200, 860 })
    {
        show(new QWidget());
        resizeWindow(windowSize.width(), windowSize.height());
        // Forgets the answer of an earlier dialog; otherwise answer() would return the old one
        // when a test opens a second.
        m_answer.reset();
        // The task is kept in the fixture because the dialog's answer comes through it, long after
        // this function has returned.
        m_task.emplace(showUnitSetupDialog(&window(), settings));
        UnitSetupDialog* dialog = nullptr;
        // The condition assigns the dialog as it polls, so the pointer is the one that ended the
        // wait. It stays null if no dialog came up.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<UnitSetupDialog>()) != nullptr; }));
        return dialog;
    }

    // Waits for the team of the demo clinic.
    UnitTeamTab* openTeam(UnitSetupDialog* dialog)
    {
        // Index 1 is the team tab. The wait covers the loading of its members, so their switches
        // can be looked up by id afterwards.
        dialog->findChild<AppTabBar*>(QStringLiteral("unitSetupTabs"))->setCurrentIndex(1);
        EXPECT_TRUE(
            waitUntil([&] { return !dialog->findChild<UnitTeamTab*>(QStringLiteral("unitTeamTab"))->isLoading(); }));
        return dialog->findChild<UnitTeamTab*>(QStringLiteral("unitTeamTab"));
    }

    // Waits for the dialog to end and remembers the result, because the task is moved from and can
    // be awaited once. Later calls return the stored value. It needs an open() before it, as there
    // is nothing to return otherwise.
    std::optional<bool> answer()
    {
        if (!m_answer && m_task)
            m_answer = waitForTask(std::move(*m_task));
        return *m_answer;
    }

    // Gone with its window: the caller gets no answer.
    void dismiss(UnitSetupDialog* dialog)
    {
        // Deleting goes past the dialog's refusal to close during a save, so this also ends tests
        // in which a request is still hanging.
        delete dialog;
        EXPECT_EQ(answer(), std::nullopt);
    }

    std::vector<RecordedRequest> sent(const QByteArray& method, const QString& path)
    {
        return service().requestsTo(method, path);
    }

private:
    std::optional<QCoro::Task<std::optional<bool>>> m_task;
    // The outer optional says whether the task has been awaited; the inner one is the dialog's
    // answer, empty when the dialog was destroyed without giving one.
    std::optional<std::optional<bool>> m_answer;
};

} // namespace

TEST_F(UnitSetupDialogTest, DuplicationSendsTheChosenTopicsInTheOrderChosenAndClosesWithTrue)
{
    UnitSetupDialog* dialog = open(demoSettings());
    EXPECT_EQ(dialog->dialogTitle()->text(), u"Configurações de Unidade Centro");
    UnitDuplicateTab* tab = dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"));
    // One other unit: it is the source from the start.
    EXPECT_EQ(tab->findChild<AppSelectField*>(QStringLiteral("unitDuplicateSource"))->value().toString(), u"11");
    EXPECT_FALSE(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton"))->isEnabled())
        << "no topic chosen yet";
    EXPECT_EQ(tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-professionals")), nullptr)
        << "working hours are copied from the team tab";
    QStringList badges;
    for (const AppBadge* badge : tab->findChildren<AppBadge*>())
        badges.append(badge->label());
    // Sorted because the order of findChildren follows the widget tree, which is not what this
    // checks.
    badges.sort();
    EXPECT_EQ(badges, (QStringList { "Já vale em todas", "Vínculo", "Vínculo" }));
    EXPECT_TRUE(shows(tab, "Já copiado de") == false) << "nothing copied into Centro yet";
    settleLayouts();
    grabToPng(dialog, "unit_setup_duplicate");

    // Stock is chosen before rooms, and procedures is switched on and off again. The body must
    // therefore hold stock and rooms in that order, without procedures.
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-stock"))->click();
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-rooms"))->click();
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-procedures"))->click();
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-procedures"))->click();
    EXPECT_EQ(tab->selectedTopics(), (QStringList { "stock", "rooms" }));
    QTest::mouseClick(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton")), Qt::LeftButton);

    // Nothing closes the dialog here: it ends by itself once the copy has succeeded.
    EXPECT_EQ(answer(), true);
    const auto requests = sent("POST", "/v1/units/10/duplicate");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(
        requests.front().json().toObject(), unitSetupJson(R"({"source_unit_id":"11","topics":["stock","rooms"]})"));
    EXPECT_TRUE(notices().last().startsWith(u"Cópia concluída")) << notices().last().toStdString();
}

TEST_F(UnitSetupDialogTest, DuplicateNeedsASourceAndATopicAndAFailureKeepsTheChoices)
{
    UnitSetupSettings settings = demoSettings();
    // A third unit makes two possible sources, so the dialog can no longer choose one by itself.
    // Its being inactive is part of the check below.
    settings.units.append(QJsonObject { { "id", 12 }, { "name", "Unidade Moema" }, { "is_active", false } });
    service().replace("POST", "/v1/units/10/duplicate",
        FakeAnswer::json(QJsonObject { { "message", "A outra clínica está sem salas." } }, 422));
    UnitSetupDialog* dialog = open(settings);
    UnitDuplicateTab* tab = dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"));
    EXPECT_TRUE(tab->findChild<AppSelectField*>(QStringLiteral("unitDuplicateSource"))->value().isNull())
        << "two other units: nothing chosen";
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-rooms"))->click();
    // A topic without a source is not enough; the button comes on after the source is chosen too.
    EXPECT_FALSE(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton"))->isEnabled());
    ASSERT_TRUE(chooseOption(tab->findChild<AppSelectField*>(QStringLiteral("unitDuplicateSource")), "Unidade Moema"))
        << "inactive units are offered as sources";
    EXPECT_TRUE(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton"))->isEnabled());
    QTest::mouseClick(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));

    // The service's own words are shown as they are.
    EXPECT_EQ(notices().last(), u"A outra clínica está sem salas.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(sent("POST", "/v1/units/10/duplicate").front().json().toObject(),
        unitSetupJson(R"({"source_unit_id":"12","topics":["rooms"]})"));
    // Source, topic and button are as before the failure, so the user can press again without
    // choosing anew.
    EXPECT_EQ(tab->findChild<AppSelectField*>(QStringLiteral("unitDuplicateSource"))->value().toString(), u"12");
    EXPECT_TRUE(tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-rooms"))->isChecked());
    EXPECT_TRUE(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton"))->isEnabled());
    click(dialog, "Fechar");
    // False and not empty: the dialog was closed in the usual way, and the caller has nothing to
    // read again.
    EXPECT_EQ(answer(), false) << "nothing was saved";
}

TEST_F(UnitSetupDialogTest, SharingLinksSendOneKeyAndChangeOnlyOnceAccepted)
{
    UnitSetupDialog* dialog = open(demoSettings());
    UnitDuplicateTab* tab = dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"));
    // The sharing links look like topics but save at once with a PUT on the unit, without the
    // duplicate button.
    AppSwitch* patients = tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-patients"));
    AppSwitch* stock = tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-stock_link"));
    EXPECT_TRUE(patients->isChecked());
    EXPECT_TRUE(shows(tab, "Ligado: vê os mesmos pacientes e prontuários de Unidade Jardins."));
    EXPECT_FALSE(stock->isChecked());

    // Goes to the demo service, which accepts it. The route is replaced by a refusal further down,
    // before the second switch is pressed.
    stock->click();
    ASSERT_TRUE(waitUntil([&] { return notices().size() == 1; }));
    EXPECT_EQ(notices().last(), u"Pronto: esta clínica envia e recebe estoque das outras que também compartilham.");
    EXPECT_TRUE(stock->isChecked());
    EXPECT_TRUE(
        shows(tab, "Ligado com Unidade Jardins. Para enviar: Estoque, Movimentar, Transferência, Outra clínica."))
        << "the demo's other unit already shares its stock";

    service().replace(
        "PUT", "/v1/units/10", FakeAnswer::json(QJsonObject { { "message", "Sem permissão para isso." } }, 403));
    // Remembers the newest notice before the press, so the wait ends with the refusal's notice and
    // not with the one already shown.
    const int told = newestNotice();
    patients->click();
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > told; }));
    EXPECT_EQ(notices().last(), u"Sem permissão para isso.");
    EXPECT_TRUE(patients->isChecked()) << "the refused change is not shown";

    // One request for each press, each with the one key that changed; sending both links would let
    // one switch overwrite the other's stored value.
    const auto requests = sent("PUT", "/v1/units/10");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].json().toObject(), unitSetupJson(R"({"shares_stock":true})"));
    EXPECT_EQ(requests[1].json().toObject(), unitSetupJson(R"({"shares_patients":false})"));
    click(dialog, "Fechar");
    // One accepted save is enough for true, even though the later change was refused.
    EXPECT_EQ(answer(), true) << "the stock link was saved";
}

// A unit record that says nothing of its links shares patients (the default) and not stock.
TEST_F(UnitSetupDialogTest, AUnitThatSaysNothingOfItsLinksSharesPatientsButNotStock)
{
    UnitSetupSettings settings = demoSettings();
    // Both keys are removed rather than set to false, since a missing value and a false one mean
    // different things for patients.
    settings.unit.remove(u"shares_patients");
    settings.unit.remove(u"shares_stock");
    UnitSetupDialog* dialog = open(settings);
    UnitDuplicateTab* tab = dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"));
    EXPECT_TRUE(tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-patients"))->isChecked());
    EXPECT_FALSE(tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-stock_link"))->isChecked());
    EXPECT_TRUE(shows(tab, "Desligado: o estoque desta clínica não sai para as outras nem recebe delas."));
    dismiss(dialog);
}

TEST_F(UnitSetupDialogTest, MemberSavesRunSideBySideAndFecharWaitsForAllOfThem)
{
    UnitSetupDialog* dialog = open(demoSettings());
    UnitTeamTab* team = openTeam(dialog);
    EXPECT_FALSE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-1"))->isEnabled())
        << "the owner always sees every unit";
    EXPECT_EQ(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-1")), nullptr);
    settleLayouts();
    grabToPng(dialog, "unit_setup_team");

    // The answer for member 3 does not come, which keeps that save running for the rest of the
    // test.
    service().replace("PUT", "/v1/access/members/3", FakeAnswer::hanging());
    team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-3"))->click();
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/v1/access/members/3").empty(); }));
    EXPECT_FALSE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-3"))->isEnabled());
    EXPECT_TRUE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-4"))->isEnabled())
        << "only the member being saved is inert";
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("unitSetupClose"))->isEnabled());
    // Escape and the window's close button commonly end in reject(), so disabling the button alone
    // would not hold the dialog open.
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "no leaving while a save runs";

    // A second save starts while the first still hangs. It finishes and reloads the list, which
    // must not wake the controls of member 3.
    ASSERT_TRUE(chooseOption(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-4")), "Gestão"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Perfil de permissão atualizado."); }));
    ASSERT_TRUE(waitUntil([&] { return !team->isLoading(); }));
    // The busy mark has to outlive the reload, because the rows shown now come from newly loaded
    // data.
    EXPECT_TRUE(team->isMemberBusy(3));
    EXPECT_FALSE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-3"))->isEnabled())
        << "still inert after the list was reloaded";
    EXPECT_TRUE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-4"))->isEnabled());
    EXPECT_EQ(
        team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-4"))->value().toString(), u"profile:1");
    // One finished save does not free the button: it stays off while any member's save is running.
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("unitSetupClose"))->isEnabled());

    // The member worked in units 10 and 11. Unlinking this unit, 10, leaves the list with 11.
    EXPECT_EQ(sent("PUT", "/v1/access/members/3").front().json().toObject(),
        unitSetupJson(R"({"role":"staff","all_units":false,"unit_ids":["11"]})"));
    // The existing entry of unit 11 is sent along unchanged and the one for unit 10 is added after
    // it, so the change for one unit does not lose the other's.
    EXPECT_EQ(sent("PUT", "/v1/access/members/4").front().json().toObject(),
        unitSetupJson(R"({"role":"staff","unit_roles":[{"unit_id":"11","role":"staff","access_profile_id":"3"},)"
                      R"({"unit_id":"10","role":"staff","access_profile_id":"1"}]})"));
    // The save of member 3 is still open, so the dialog cannot be closed by its button here.
    dismiss(dialog);
}

TEST_F(UnitSetupDialogTest, AFailedMemberSaveSaysWhyAndShowsTheStoredValuesAgain)
{
    UnitSetupDialog* dialog = open(demoSettings());
    UnitTeamTab* team = openTeam(dialog);
    service().replace("PUT", "/v1/access/members/4",
        FakeAnswer::json(QJsonObject { { "message", "Este perfil não vale nesta clínica." } }, 422));
    ASSERT_TRUE(chooseOption(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-4")), "Administrador"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Este perfil não vale nesta clínica.");
    // The field had shown the administrator choice; after the refusal it returns to the stored
    // profile 2.
    EXPECT_EQ(
        team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-4"))->value().toString(), u"profile:2");
    EXPECT_TRUE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-4"))->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("unitSetupClose"))->isEnabled());

    // Elisa works only here: unlinking her sends nothing.
    team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-5"))->click();
    // Read right after the click without waiting, because the refusal is decided in the dialog and
    // involves no request.
    EXPECT_EQ(notices().last(), u"A pessoa precisa de pelo menos uma clínica. Vincule outra antes de tirar esta.");
    EXPECT_TRUE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-5"))->isChecked());
    EXPECT_TRUE(sent("PUT", "/v1/access/members/5").empty());
    click(dialog, "Fechar");
    // One save was refused and the other was not sent, so nothing changed for the caller.
    EXPECT_EQ(answer(), false);
}

TEST_F(UnitSetupDialogTest, ATeamThatFailedToLoadSaysSoAndLoadsAgainOnRetry)
{
    // Replaced before the dialog opens, so the first load of the team is the one that fails.
    service().replace(
        "GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 503));
    UnitSetupDialog* dialog = open(demoSettings());
    UnitTeamTab* team = openTeam(dialog);
    auto* failure = team->findChild<ErrorState*>(QStringLiteral("unitTeamLoadFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message(), u"Erro ao carregar a equipe: Serviço indisponível.");
    // A failed load must not look like an empty team, which would tell the user something untrue.
    EXPECT_FALSE(shows(team, "Ninguém cadastrado na equipe ainda."));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Erro ao carregar a equipe: Serviço indisponível.");
    grabToPng(dialog, "unit_setup_team_failed");

    // The route is repaired before the retry is pressed. The new answer has one member, id 7,
    // whose switch proves that the list shown is the second one.
    service().replace("GET", "/v1/access/members",
        FakeAnswer::json(unitSetupJson(R"({"members":[{"id":7,"name":"Rui","role":"staff","all_units":true}]})")));
    failure->retryButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-7")) != nullptr; }));
    EXPECT_EQ(team->findChild<ErrorState*>(QStringLiteral("unitTeamLoadFailure")), nullptr);
    // This member has all units and no unit list, and that counts as access to this one.
    EXPECT_TRUE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-7"))->isChecked());
    dismiss(dialog);
}

// A duplication or a copy of working hours whose answer was lost may be done: the dialog says so, stays open,
// and the next press sends it under the same key, so the service copies once; the dialog then answers true.
TEST_F(UnitSetupDialogTest, ACopyWhoseAnswerWasLostIsToldUnconfirmedAndRetriedUnderItsKey)
{
    const QString route = QStringLiteral("/v1/units/10/duplicate");
    // The returned counter tells how many copies the service stored, as opposed to how many
    // requests reached it.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int) { return QJsonObject {}; });
    UnitSetupDialog* dialog = open(demoSettings());
    UnitTeamTab* team = openTeam(dialog);
    auto* copy = team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton"));
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    // Waits for the text among all notices, and prints those there are if it does not come.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(dialog->isVisible());
    // An unconfirmed copy counts as a change, since the service may hold it already.
    EXPECT_TRUE(dialog->changed()) << "the caller reads the units again";
    // Looked up again and not reused, so the second press does not depend on the first button
    // having survived the lost answer.
    copy = team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton"));
    ASSERT_TRUE(waitUntil([&] { return copy->isEnabled(); }));
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Horários copiados."); }));
    // Two requests reached the service and one copy was stored: the repeated key let it recognise
    // the second as the same work.
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> hoursKeys = idempotencyKeys(sent("POST", route));
    ASSERT_EQ(hoursKeys.size(), 2);
    EXPECT_EQ(hoursKeys.at(0), hoursKeys.at(1));

    // "Duplicar agora" the same way; other topics after a lost answer are another duplication.
    dialog->findChild<AppTabBar*>(QStringLiteral("unitSetupTabs"))->setCurrentIndex(0);
    UnitDuplicateTab* tab = dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"));
    // Two answers are lost this time, so the key has to hold over a second unconfirmed press
    // before the topics change.
    storeLosingAnswers(
        service(), "POST", route, [](const RecordedRequest&, int) { return QJsonObject {}; }, 2);
    // The copies of working hours used the same route; without this their keys would be counted
    // with the ones below.
    service().clearRequests();
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-rooms"))->click();
    auto* duplicate = tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton"));
    // Presses and waits for a notice newer than the last, with the button enabled again. Both
    // losses show the same text, so the text alone could not tell the second from the first.
    const auto press = [&] {
        const int before = newestNotice();
        QTest::mouseClick(duplicate, Qt::LeftButton);
        return waitUntil([&] { return newestNotice() > before && duplicate->isEnabled(); });
    };
    ASSERT_TRUE(press());
    EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(press());
    EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
    // A further topic changes the body. Under the old key the service could take it for the
    // earlier duplication and leave the stock uncopied.
    tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-stock"))->click();
    // Not sent through press(): this one succeeds and closes the dialog, so the wait is for the
    // answer and not for the button.
    QTest::mouseClick(duplicate, Qt::LeftButton);
    EXPECT_EQ(answer(), true);
    const QList<QByteArray> keys = idempotencyKeys(sent("POST", route));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(0), keys.at(1)) << "the same duplication again keeps its key";
    EXPECT_NE(keys.at(1), keys.at(2)) << "rooms and stock is not the duplication of rooms alone";
}

TEST_F(UnitSetupDialogTest, CopyingWorkingHoursNamesTheOnlyOtherUnitAndStaysOpen)
{
    UnitSetupDialog* dialog = open(demoSettings());
    UnitTeamTab* team = openTeam(dialog);
    ASSERT_NE(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton")), nullptr);
    EXPECT_EQ(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton"))->text(),
        u"Copiar horários de Unidade Jardins");
    QTest::mouseClick(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    // Working hours use the duplicate route with the single topic "professionals", which the other
    // tab does not offer as a switch.
    EXPECT_EQ(sent("POST", "/v1/units/10/duplicate").front().json().toObject(),
        unitSetupJson(R"({"source_unit_id":"11","topics":["professionals"]})"));
    const QString done = "Horários já copiados de Unidade Jardins em 16/12/2026."; // the test clock's day
    EXPECT_TRUE(waitUntil([&] { return shows(team, done); }));
    // Once the hours are copied, the line with the source and the day takes the button's place.
    EXPECT_EQ(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton")), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    EXPECT_EQ(answer(), true) << "dismissing after a save still tells the caller";
}

// A unit named with an "&" is named on the button as written, the "&" not taken for a shortcut mark.
TEST_F(UnitSetupDialogTest, TheCopyButtonNamesAUnitWithAnAmpersandAsWritten)
{
    UnitSetupSettings settings = demoSettings();
    // The next line writes to index 1, so the count is asserted first.
    ASSERT_EQ(settings.units.size(), 2);
    settings.units[1].insert(QStringLiteral("name"), QStringLiteral("Sol & Mar"));
    UnitSetupDialog* dialog = open(settings);
    UnitTeamTab* team = openTeam(dialog);
    const auto* copy = team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), u"Copiar horários de Sol && Mar") << "a button shows a doubled & as one";
    // A single "&" would make the button take Alt with the next character as its shortcut; an
    // empty shortcut shows that the name was escaped.
    EXPECT_TRUE(copy->shortcut().isEmpty());
}

TEST_F(UnitSetupDialogTest, ASingleUnitClinicShowsTheHintAndSendsTheMembersOwnProfile)
{
    UnitSetupSettings settings = demoSettings();
    // With this unit as the only entry there is no source to copy from, so neither the source
    // field nor the copy button is made.
    settings.units = { settings.unit };
    UnitSetupDialog* dialog = open(settings);
    EXPECT_TRUE(shows(
        dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab")), "Esta é a única clínica da conta."));
    EXPECT_EQ(dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"))
                  ->findChild<AppSelectField*>(QStringLiteral("unitDuplicateSource")),
        nullptr);
    UnitTeamTab* team = openTeam(dialog);
    EXPECT_EQ(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton")), nullptr);
    EXPECT_EQ(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-3"))->frame()->helperText(),
        u"Vale para todas as clínicas que a pessoa acessa.");
    ASSERT_TRUE(chooseOption(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-3")), "Recepção"));
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/v1/access/members/3").empty(); }));
    // With one unit the profile is written to the member as a whole, so the body has
    // access_profile_id and no unit_roles.
    EXPECT_EQ(sent("PUT", "/v1/access/members/3").front().json().toObject(),
        unitSetupJson(R"({"role":"staff","access_profile_id":"3"})"));
    // The request being out does not mean the save is over. The close button comes back once it
    // is, and the dialog is deleted after that.
    ASSERT_TRUE(
        waitUntil([&] { return dialog->findChild<QPushButton*>(QStringLiteral("unitSetupClose"))->isEnabled(); }));
    dismiss(dialog);
}

// The profile field offers the member's own permissions only to a member who has them, keeps a profile the
// clinic's list no longer holds under the member's own name for it, and choosing the current key sends nothing.
TEST_F(UnitSetupDialogTest, TheProfileFieldListsOwnPermissionsAndAnUnlistedProfileOnlyWhenTheMemberHasThem)
{
    // Three kinds of member: 20 has neither a name nor a profile, 21 has profile 9, which the
    // clinic's list lacks, and 22 has the listed profile 1.
    service().replace("GET", "/v1/access/members", FakeAnswer::json(unitSetupJson(R"({"members":[
            {"id":20,"role":"staff","all_units":false,"unit_ids":["10"]},
            {"id":21,"name":"Hugo","role":"staff","all_units":false,"unit_ids":["10"],
             "access_profile":{"id":"9","name":"Perfil antigo"}},
            {"id":22,"name":"Iara","role":"staff","all_units":false,"unit_ids":["10"],
             "access_profile":{"id":"1","name":"Gestão"}}]})")));
    UnitSetupDialog* dialog = open(demoSettings());
    UnitTeamTab* team = openTeam(dialog);
    // Joins label and value into one text, such as "Gestão=profile:1", so one comparison covers
    // the wording, the key and the order of the options.
    const auto labels = [team](int id) {
        QStringList shown;
        for (const AppSelectOption& option :
            team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-%1").arg(id))->options())
            shown.append(option.label + u'=' + option.value.toString());
        return shown;
    };
    const QStringList profiles { "Gestão=profile:1", "Profissional de saúde=profile:2", "Recepção=profile:3" };
    // Member 20 has no profile, so the current value is "custom" and that option has to be
    // offered.
    EXPECT_EQ(labels(20),
        QStringList({ "Administrador=admin", "Permissões próprias (ajustadas na ficha)=custom" }) + profiles);
    // Without the extra option at the end, the field could not show the profile this member has
    // now.
    EXPECT_EQ(
        labels(21), QStringList({ "Administrador=admin" }) + profiles + QStringList({ "Perfil antigo=profile:9" }));
    EXPECT_EQ(labels(22), QStringList({ "Administrador=admin" }) + profiles);
    EXPECT_TRUE(shows(team, "Colaborador"));

    ASSERT_TRUE(chooseOption(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-20")),
        "Permissões próprias (ajustadas na ficha)"));
    ASSERT_TRUE(chooseOption(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-22")), "Gestão"));
    // A change that is sent, after those two: once it is out, nothing went before it.
    ASSERT_TRUE(chooseOption(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-21")), "Recepção"));
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/v1/access/members/21").empty(); }));
    // The two members whose current key was chosen again have sent nothing, although both choices
    // went through the field.
    EXPECT_TRUE(sent("PUT", "/v1/access/members/20").empty());
    EXPECT_TRUE(sent("PUT", "/v1/access/members/22").empty());
    ASSERT_TRUE(
        waitUntil([&] { return dialog->findChild<QPushButton*>(QStringLiteral("unitSetupClose"))->isEnabled(); }));
    dismiss(dialog);
}

TEST_F(UnitSetupDialogTest, WithoutTheWritePermissionEverythingIsReadOnly)
{
    // The settings are the same as in the other tests except for the permission, so whatever is
    // disabled here comes from it.
    UnitSetupDialog* dialog = open(demoSettings(false));
    UnitDuplicateTab* tab = dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"));
    // Two topics to copy and both sharing links, as the two kinds of switch are saved in different
    // ways.
    for (const char* key : { "rooms", "stock", "patients", "stock_link" })
        EXPECT_FALSE(tab->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-") + key)->isEnabled()) << key;
    EXPECT_FALSE(tab->findChild<BusyPushButton*>(QStringLiteral("unitDuplicateButton"))->isEnabled());
    UnitTeamTab* team = openTeam(dialog);
    EXPECT_FALSE(team->findChild<AppSwitch*>(QStringLiteral("unitMemberAccess-3"))->isEnabled());
    // The button is still shown, just disabled; being read-only does not hide what could be done.
    ASSERT_NE(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton")), nullptr);
    EXPECT_FALSE(team->findChild<BusyPushButton*>(QStringLiteral("unitCopyHoursButton"))->isEnabled());
    EXPECT_FALSE(team->findChild<AppSelectField*>(QStringLiteral("unitMemberProfile-3"))->dropDown()->isEnabled());
    dismiss(dialog);
}

// The switcher's menu holds the switch rows and "Gerenciar clínicas", which leads to the units tab of the
// settings, where each unit's set-up opens; it has no set-up row of its own.
TEST_F(UnitSetupDialogTest, TheUnitSwitcherMenuLeadsToTheUnitsSettings)
{
    session();
    auto* holder = show(new QWidget());
    // The holder widget is the parent and so owns the switcher, which goes away with it.
    auto* switcher = new UnitSwitcher(UnitSwitcher::Variant::topBar, holder);
    switcher->show();
    switcher->click();
    // Looked up right after the click, without waiting: the menu has to open at once.
    UnitSwitcherMenu* menu = visibleDialog<UnitSwitcherMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button(menu, "Configurar esta clínica"), nullptr);
    ASSERT_TRUE(click(menu, "Gerenciar clínicas"));
    // The navigation is waited for through the router's current location, because the settings
    // page itself is not shown in this test.
    EXPECT_TRUE(waitUntil(
        [] { return readProvider(appRouterProvider).current().location() == u"/configuracoes?tab=unidades"; }));
    EXPECT_FALSE(visibleDialog<UnitSwitcherMenu>());
}

TEST_F(UnitSetupDialogTest, ATopicAlreadyCopiedSaysFromWhereAndOffersNoSwitch)
{
    UnitSetupSettings settings = demoSettings();
    // Sets up the second unit in place of the first, since the demo data records a copy into that
    // one. The other unit, id 10, then becomes the source.
    settings.unit = settings.units.at(1);
    UnitSetupDialog* dialog = open(settings);
    // Thirty days before the test clock's day, as the demo data says.
    EXPECT_TRUE(shows(dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab")),
        "Já copiado de Unidade Centro em 16/11/2026."));
    // The switch is left out rather than disabled, so a topic already copied cannot be chosen a
    // second time.
    EXPECT_EQ(dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"))
                  ->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-procedures")),
        nullptr);
    EXPECT_EQ(dialog->findChild<UnitDuplicateTab*>(QStringLiteral("unitDuplicateTab"))
                  ->findChild<AppSelectField*>(QStringLiteral("unitDuplicateSource"))
                  ->value()
                  .toString(),
        u"10");
    dismiss(dialog);
}

TEST_F(UnitSetupDialogTest, ACompactWindowGetsTheShortTabName)
{
    UnitSetupDialog* wide = open(demoSettings());
    EXPECT_EQ(wide->findChild<AppTabBar*>(QStringLiteral("unitSetupTabs"))->tabBar()->tabText(0),
        u"Duplicar de outra clínica");
    // The first dialog has to be gone before the next open(), which looks for a visible dialog of
    // the same type and replaces the kept task.
    dismiss(wide);
    // At 480 wide the first tab takes a shorter name, while "Equipe" is short enough to serve both
    // sizes.
    UnitSetupDialog* compact = open(demoSettings(), { 480, 800 });
    EXPECT_EQ(compact->findChild<AppTabBar*>(QStringLiteral("unitSetupTabs"))->tabBar()->tabText(0), u"Duplicar");
    EXPECT_EQ(compact->findChild<AppTabBar*>(QStringLiteral("unitSetupTabs"))->tabBar()->tabText(1), u"Equipe");
    dismiss(compact);
}

// Both tabs in the common small windows: the dialog inside the window, nothing cut, and Tab reaching every
// control of the tab into view, down to "Fechar".
TEST_F(UnitSetupDialogTest, BothTabsFitSmallWindowsAndTabReachesTheirLastControl)
{
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        UnitSetupDialog* dialog = open(demoSettings(), size);
        QAbstractButton* fechar = button(dialog, "Fechar");
        ASSERT_NE(fechar, nullptr);
        // The frame geometry includes the window frame, so the title bar has to fit in the small
        // window as well.
        EXPECT_LE(dialog->frameGeometry().width(), size.width());
        EXPECT_LE(dialog->frameGeometry().height(), size.height());
        // Walks one tab of the dialog by keyboard and checks that the walk reaches the given last
        // control and then "Fechar". It is run once for each tab, with the tab's name in the trace
        // and in the screenshot's file name.
        const auto reachable = [&](QWidget* last, const char* tab) {
            SCOPED_TRACE(tab);
            settleLayouts();
            EXPECT_EQ(cutTextsUnder(dialog), QStringList());
            dialog->activateWindow();
            // focusWidget() answers for the active window, so the dialog is made active before the
            // focus is set and followed.
            QApplication::setActiveWindow(dialog);
            dialog->findChild<AppTabBar*>(QStringLiteral("unitSetupTabs"))->tabBar()->setFocus(Qt::TabFocusReason);
            QList<QWidget*> stops;
            // Ends when a stop comes round again, when nothing has the focus, or after 81 stops.
            while (QWidget* stop = QApplication::focusWidget()) {
                if (stops.contains(stop) || stops.size() > 80)
                    break;
                stops.append(stop);
                settleLayouts();
                // Here it is enough that some part of the control is visible. Scrolled out of
                // sight, it would have an empty visible region.
                EXPECT_FALSE(stop->visibleRegion().isEmpty()) << describe(stop).toStdString();
                QTest::keyClick(stop, Qt::Key_Tab);
            }
            QStringList names;
            for (QWidget* stop : stops)
                names.append(describe(stop));
            // On failure, both the missing control and the stops that were reached are printed,
            // which shows where the walk went astray.
            EXPECT_TRUE(stops.contains(last))
                << describe(last).toStdString() << " in " << names.join(", ").toStdString();
            EXPECT_TRUE(stops.contains(fechar));
            grabDialogToPng(dialog, QStringLiteral("unit_setup_%1_%2").arg(QString::fromLatin1(tab)).arg(size.width()));
        };
        // The stock link is the control taken as the end of this tab, so reaching it means the
        // walk passed the topics above it.
        reachable(dialog->findChild<AppSwitch*>(QStringLiteral("unitDuplicateSwitch-stock_link")), "duplicate");
        UnitTeamTab* team = openTeam(dialog);
        const QList<QWidget*> members = team->findChildren<QWidget*>(QStringLiteral("unitMemberCard"));
        // Without member cards the walk through the team tab would be too short to prove anything.
        ASSERT_FALSE(members.isEmpty());
        reachable(team->findChild<QPushButton*>(QStringLiteral("unitCopyHoursButton")), "team");
        // Closed in each round, because the next size opens a new dialog.
        dismiss(dialog);
    }
}

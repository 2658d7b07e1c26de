// The units tab against the development service: the list and its lines, creating a unit (the session's
// units follow and its set-up opens), editing the default and active switches, deleting with the typed name
// (a unit with history is refused and the dialog stays), and what a user without the write permission sees.

#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "features/auth/unit_setup_dialog.h"
#include "features/settings/models/unit_rules.h"
#include "features/settings/widgets/unit_delete_dialog.h"
#include "features/settings/widgets/unit_form_dialog.h"
#include "features/settings/widgets/units_settings_tab.h"

#include "card_list_driver.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
// Card buttons count from the right: delete (when shown), edit, set-up.
using UnitCardPart = RecordCardDelegate::Part;

namespace {

// Shared helpers for the tests below. They read the units from two places, the tab's own list and
// the session's list, because a write has to reach both: names() and rowOf() ask the tab,
// sessionUnitNames() asks the session.
class UnitsTabTest : public ScreenTest
{
protected:
    // Calls session() before the tab is built, then waits until the first load is ready, so tests
    // can index units() straight away. The wait is an EXPECT because ASSERT cannot be used in a
    // function that returns a value; after a failed load the test therefore still runs on.
    UnitsSettingsTab* openTab()
    {
        session();
        auto* tab = show(new UnitsSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // Finds the list by its object name. The result is null if no child has that name, and callers
    // dereference it without a check.
    static DataCardList* cards(UnitsSettingsTab* tab)
    {
        return tab->findChild<DataCardList*>(QStringLiteral("unitsCards"));
    }

    // The index in units() doubles as the card's row, which holds as long as the cards keep the
    // order of the list. With equal names the first one wins.
    static int rowOf(UnitsSettingsTab* tab, const QString& name)
    {
        const JsonList units = tab->units();
        for (int i = 0; i < units.size(); ++i) {
            if (units.at(i).value(u"name").toString() == name)
                return i;
        }
        // No unit has this name; -1 is not a valid row.
        return -1;
    }

    // Keeps the order of the list, so comparing the result with a full QStringList checks the
    // order as well as the content.
    static QStringList names(UnitsSettingsTab* tab)
    {
        QStringList shown;
        for (const QJsonObject& unit : tab->units())
            shown.append(unit.value(u"name").toString());
        return shown;
    }

    // Not static like names(), because the units come from the fixture's session. This list can
    // differ from the tab's: an inactive unit stays in the tab but leaves this one.
    QStringList sessionUnitNames()
    {
        QStringList shown;
        for (const QJsonObject& unit : session().availableUnits())
            shown.append(unit.value(u"name").toString());
        return shown;
    }
};

} // namespace

TEST_F(UnitsTabTest, ListsTheUnitsWithTheirLines)
{
    UnitsSettingsTab* tab = openTab();
    EXPECT_EQ(names(tab), (QStringList { "Unidade Centro", "Unidade Jardins" }));
    // The card's texts and flags are functions of a unit's JSON, so they are called here directly,
    // without painting a card.
    const RecordCardContent content = tab->cardContent();
    EXPECT_EQ(content.subtitle(tab->units().at(0)), u"Unidade padrão · Pacientes vinculados");
    EXPECT_EQ(content.subtitle(tab->units().at(1)), u"Pacientes vinculados");
    // Index 2 in the action list is the deletion, hidden for the default unit. This shifts the
    // card buttons, which count from the right: on "Unidade Centro" edit is 0 and set-up 1, while
    // on "Unidade Jardins" delete is 0, edit 1 and set-up 2.
    const RecordAction& remove = content.actions.at(2);
    EXPECT_FALSE(remove.isShownFor(tab->units().at(0))) << "not the default unit";
    EXPECT_TRUE(remove.isShownFor(tab->units().at(1)));
    ASSERT_TRUE(tab->findChild<CountBadge*>());
    EXPECT_EQ(tab->findChild<CountBadge*>()->label(), u"2 unidades");
    EXPECT_EQ(content.icon(tab->units().at(0)), u"store");
    EXPECT_FALSE(content.mutedTitle(tab->units().at(0)));
    // No unit of the list is inactive at this point, so a bare record with that one field takes
    // its place.
    EXPECT_TRUE(content.mutedTitle(QJsonObject { { "is_active", false } })) << "an inactive unit's name is greyed";
    grabToPng(&window(), "units_tab");
    // "Configurações" is a text button: a click on its label, well left of its icon's room, opens the set-up.
    const std::optional<QPoint> setupEnd = cardPartPoint(*cards(tab), 0, UnitCardPart::button, 1);
    ASSERT_TRUE(setupEnd);
    const QPoint onLabel = *setupEnd - QPoint(60, 0);
    // Makes sure the shifted point still lies on a button before clicking. Without it, a label
    // that became shorter would show up only as a set-up that never opened.
    ASSERT_EQ(cards(tab)->delegate()->partAt(cards(tab)->view()->indexAt(onLabel), onLabel), UnitCardPart::button);
    // The answer is queued before the click, as the dialog would otherwise ask with nothing to
    // reply. Once it is no longer pending, the set-up dialog has been asked for.
    answers().answerNext(UnitSetupDialog::dialogKey, false);
    QTest::mouseClick(cards(tab)->view()->viewport(), Qt::LeftButton, {}, onLabel);
    EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(UnitSetupDialog::dialogKey); }));
}

TEST_F(UnitsTabTest, ACreatedUnitReachesTheSessionAndOpensItsSetup)
{
    UnitsSettingsTab* tab = openTab();
    // A clinic where insurers are not rolled out yet.
    changeUser({ { "feature_flags", QJsonObject {} } });
    answers().answerNext(UnitSetupDialog::dialogKey, false);
    click(tab, QStringLiteral("Nova unidade"));
    auto* dialog = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->cnesField()) << "no CNES without health insurers";
    // An open form already counts as a running write, so the card actions are disabled before
    // anything is sent. Tests that go on to another card therefore wait for isBusy() to end after
    // closing a dialog.
    for (const RecordAction& action : tab->cardContent().actions)
        EXPECT_FALSE(action.isEnabledFor(tab->units().at(1)))
            << "faded while a write runs: " << action.key.toStdString();
    grabToPng(dialog, "unit_create_dialog");

    // A name is needed: the dialog stays.
    click(dialog, QStringLiteral("Criar"));
    EXPECT_EQ(fieldFrameOf(dialog->findChild<QLineEdit*>(QStringLiteral("unitName")))->errorText(),
        u"Informe o nome da unidade.");
    // The empty name is caught before any request. It also means that the first POST read further
    // down is the valid one.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/units").empty());

    type(dialog->findChild<QLineEdit*>(QStringLiteral("unitName")), QStringLiteral("Unidade Moema"));
    type(dialog->findChild<QLineEdit*>(QStringLiteral("unitPhone")), QStringLiteral("11940041234"));
    // Counted right before saving, so that earlier reads of the user cannot satisfy the comparison
    // below.
    const std::size_t userReads = service().requestsTo("GET", "/v1/auth/me").size();
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<UnitFormDialog>(); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/units").front().json().toObject();
    EXPECT_EQ(sent.value(u"name").toString(), u"Unidade Moema");
    EXPECT_EQ(sent.value(u"phone").toString(), u"11940041234");
    // isNull() is false for a missing key, so the blank document has to be sent as an explicit
    // null. The CNES is the opposite case: its key must be absent altogether when the field is not
    // offered.
    EXPECT_TRUE(sent.value(u"document").isNull());
    EXPECT_FALSE(sent.contains(u"cnes"));
    // Checked without waiting: by the time the dialog is gone, the session must already have read
    // the user again and hold the new unit.
    EXPECT_GT(service().requestsTo("GET", "/v1/auth/me").size(), userReads) << "the session's units refreshed";
    EXPECT_TRUE(sessionUnitNames().contains(QStringLiteral("Unidade Moema")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Unidade criada com sucesso")); }));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnitSetupDialog::dialogKey); }))
        << "the new unit's set-up opened";
    EXPECT_EQ(names(tab), (QStringList { "Unidade Centro", "Unidade Jardins", "Unidade Moema" }));
}

TEST_F(UnitsTabTest, AReloadThatFailsAfterACreationOpensNoSetupLater)
{
    UnitsSettingsTab* tab = openTab();
    changeUser({ { "feature_flags", QJsonObject {} } });
    click(tab, QStringLiteral("Nova unidade"));
    auto* dialog = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->findChild<QLineEdit*>(QStringLiteral("unitName")), QStringLiteral("Unidade Moema"));
    // A lost read takes two spoiled answers.
    service().injectFault("GET", "/v1/units", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::failed; }));
    service().clearFaults();

    // The next reload, asked for by the user, is not taken for the creation's.
    answers().answerNext(UnitSetupDialog::dialogKey, false);
    tab->load();
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // Gives an opening that is still queued in the event loop the chance to run; without it the
    // check below could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().hasPending(UnitSetupDialog::dialogKey)) << "no set-up opened out of the blue";
    EXPECT_TRUE(names(tab).contains(QStringLiteral("Unidade Moema")));
}

// A unit whose answer was lost may be made: created again it goes under its first key; left with "Cancelar"
// the tab and the session read their units again, where it shows once, without a notice of success nor its
// set-up opening.
TEST_F(UnitsTabTest, AUnitLeftAfterALostAnswerIsReadAgainWithoutANoticeOrSetup)
{
    UnitsSettingsTab* tab = openTab();
    changeUser({ { "feature_flags", QJsonObject {} } });
    service().injectFault("POST", "/v1/units", { FakeFault::Kind::dropAfterWork }, 2);
    click(tab, QStringLiteral("Nova unidade"));
    auto* dialog = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->findChild<QLineEdit*>(QStringLiteral("unitName")), QStringLiteral("Unidade Moema"));
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Criar"), "POST", "/v1/units"));
    // Counted after both attempts to save, so that only a read made from here on, once the user
    // leaves, can raise it.
    const std::size_t reads = service().requestsTo("GET", "/v1/units").size();
    answers().answerNext(UnitSetupDialog::dialogKey, false);
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    // A higher count shows that a read was asked for, not that its answer arrived, so the wait
    // also needs the ready state and an idle tab.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/units").size() > reads && tab->state().status() == LoadStatus::ready
            && !tab->isBusy();
    })) << "the tab reads its units again";
    // Two saves went out, yet the list holds one "Unidade Moema": the second attempt under the
    // same key did not create another unit.
    EXPECT_EQ(names(tab).count(QStringLiteral("Unidade Moema")), 1);
    EXPECT_TRUE(waitUntil([this] { return sessionUnitNames().contains(QStringLiteral("Unidade Moema")); }))
        << "the shell's unit switcher offers the stored unit";
    EXPECT_FALSE(notices().contains(QStringLiteral("Unidade criada com sucesso")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().hasPending(UnitSetupDialog::dialogKey)) << "no set-up opened on a guess";
}

TEST_F(UnitsTabTest, TheDefaultAndActiveSwitchesHoldEachOther)
{
    UnitsSettingsTab* tab = openTab();
    // Button 0 is the edit button here, since the default unit's card shows no delete button.
    ASSERT_TRUE(clickCardPart(*cards(tab), rowOf(tab, QStringLiteral("Unidade Centro")), UnitCardPart::button, 0));
    auto* dialog = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->activeRow()->toggle()->isEnabled()) << "the default unit stays active";
    EXPECT_EQ(dialog->activeRow()->subtitle(), u"Defina outra unidade como padrão antes de inativar esta.");
    grabToPng(dialog, "unit_edit_dialog");
    click(dialog, QStringLiteral("Cancelar"));
    // The dialog closing is not enough: the card actions stay disabled until the tab is idle, and
    // the next click would do nothing.
    ASSERT_TRUE(waitUntil([tab] { return !visibleDialog<UnitFormDialog>() && !tab->isBusy(); }));

    // This card does show delete as button 0, so edit moves to 1.
    ASSERT_TRUE(clickCardPart(*cards(tab), rowOf(tab, QStringLiteral("Unidade Jardins")), UnitCardPart::button, 1));
    dialog = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(dialog);
    AppSwitch* active = dialog->activeRow()->toggle();
    AppSwitch* preferred = dialog->defaultRow()->toggle();
    ASSERT_TRUE(active->isEnabled());
    // The default switch is turned on first, so that turning the active one off has something to
    // undo.
    preferred->click();
    EXPECT_TRUE(preferred->isChecked());
    active->click();
    EXPECT_FALSE(preferred->isChecked()) << "an inactive unit is not the default";
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<UnitFormDialog>(); }));
    const QJsonObject sent = service().requestsTo("PUT", "/v1/units/11").front().json().toObject();
    // A missing key would give an undefined value, which does not equal false, so both fields must
    // really be in the request.
    EXPECT_EQ(sent.value(u"is_active"), false);
    EXPECT_EQ(sent.value(u"is_default"), false);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Unidade atualizada")); }));
    EXPECT_EQ(sessionUnitNames(), QStringList { "Unidade Centro" }) << "inactive units leave the switcher";
    // The unit stays second in the tab's list, now marked as inactive, though it has left the
    // session's. The wait covers a reload that ends after the notice.
    ASSERT_TRUE(waitUntil([tab] { return tab->cardContent().subtitle(tab->units().at(1)).contains(u"Inativa"); }));
}

TEST_F(UnitsTabTest, DeletingNeedsTheNameAndAUnitWithHistoryIsRefused)
{
    UnitsSettingsTab* tab = openTab();
    ASSERT_TRUE(clickCardPart(*cards(tab), rowOf(tab, QStringLiteral("Unidade Jardins")), UnitCardPart::button, 0));
    auto* dialog = visibleDialog<UnitDeleteDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
    // One pixel, 8 from the left edge at half height, is taken as the button's face. The same
    // point is read again once the name matches, so the two colours differ by the button's state
    // and not by the place.
    const QColor idleFace
        = dialog->deleteButton()->grab().toImage().pixelColor(8, dialog->deleteButton()->height() / 2);
    type(dialog->confirmation(), QStringLiteral("Unidade"));
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
    // Outer spaces and letter case do not matter: "  unidade jardins " matches "Unidade Jardins".
    // The whole name is needed though, as "Unidade" alone left the button disabled.
    retype(dialog->confirmation(), QStringLiteral("  unidade jardins "));
    ASSERT_TRUE(dialog->deleteButton()->isEnabled());
    const QColor readyFace
        = dialog->deleteButton()->grab().toImage().pixelColor(8, dialog->deleteButton()->height() / 2);
    EXPECT_NE(idleFace, readyFace) << "the button looks disabled until the name matches";
    grabToPng(dialog, "unit_delete_dialog");
    dialog->deleteButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().contains(QStringLiteral("não pode ser excluída"))) << notices().first().toStdString();
    // The name is sent trimmed but in the case it was typed, not replaced by the unit's stored
    // name.
    EXPECT_EQ(
        service().requestsTo("DELETE", "/v1/units/11").front().json().toObject().value(u"confirm_name").toString(),
        u"unidade jardins");
    EXPECT_EQ(visibleDialog<UnitDeleteDialog>(), dialog) << "the refusal leaves the dialog open";
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([tab] { return !visibleDialog<UnitDeleteDialog>() && !tab->isBusy(); }));

    // A unit without history goes.
    waitForTask(api().units().createUnit(QJsonObject { { "name", "Unidade Provisória" } }));
    tab->load();
    ASSERT_TRUE(waitUntil([tab] { return tab->units().size() == 3 && !tab->state().isLoading(); }));
    ASSERT_TRUE(clickCardPart(*cards(tab), rowOf(tab, QStringLiteral("Unidade Provisória")), UnitCardPart::button, 0));
    dialog = visibleDialog<UnitDeleteDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->confirmation(), QStringLiteral("Unidade Provisória"));
    dialog->deleteButton()->click();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<UnitDeleteDialog>(); }));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Clínica Unidade Provisória excluída.")); }));
    ASSERT_TRUE(waitUntil([tab] { return tab->units().size() == 2; }));
    EXPECT_FALSE(sessionUnitNames().contains(QStringLiteral("Unidade Provisória")));
}

// A deletion whose answer was lost may be done: left with "Cancelar", the tab and the session read their units
// again, so the shell's unit switcher no longer offers a unit that is gone.
TEST_F(UnitsTabTest, AUnitLeftAfterADeletionLostItsAnswerIsReadAgainInTheTabAndTheSession)
{
    UnitsSettingsTab* tab = openTab();
    waitForTask(api().units().createUnit(QJsonObject { { "name", "Unidade Provisória" } }));
    // The unit was created outside the tab, so the session is refreshed by hand. The check two
    // steps down makes sure the unit is there first; otherwise its absence at the end would prove
    // nothing.
    waitForTask(session().refreshUser());
    tab->load();
    ASSERT_TRUE(waitUntil([tab] { return tab->units().size() == 3 && !tab->state().isLoading(); }));
    ASSERT_TRUE(sessionUnitNames().contains(QStringLiteral("Unidade Provisória")));
    ASSERT_TRUE(clickCardPart(*cards(tab), rowOf(tab, QStringLiteral("Unidade Provisória")), UnitCardPart::button, 0));
    auto* dialog = visibleDialog<UnitDeleteDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->confirmation(), QStringLiteral("Unidade Provisória"));
    // The service carries out the deletion and then drops the answer, so the unit is gone while
    // the dialog cannot know it.
    service().injectFault("DELETE", "/v1/units/{id}", { FakeFault::Kind::dropAfterWork });
    dialog->deleteButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(visibleDialog<UnitDeleteDialog>(), dialog) << "an unknown outcome leaves the dialog open";
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([tab] { return tab->units().size() == 2 && !tab->isBusy(); })) << "the tab reads again";
    EXPECT_TRUE(waitUntil([this] { return !sessionUnitNames().contains(QStringLiteral("Unidade Provisória")); }))
        << "the shell's unit switcher no longer offers it";
    // The unit is gone, but the deletion was never confirmed to the user's side, so no success is
    // announced.
    EXPECT_FALSE(notices().contains(QStringLiteral("Clínica Unidade Provisória excluída.")));
}

TEST_F(UnitsTabTest, TheCnesIsAskedOnlyWhenTheClinicWorksWithInsurers)
{
    UnitsSettingsTab* tab = openTab();
    changeUser({ { "feature_flags", QJsonObject { { "convenios.enabled", true } } } });
    click(tab, QStringLiteral("Nova unidade"));
    auto* dialog = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(dialog && dialog->cnesField());
    type(dialog->findChild<QLineEdit*>(QStringLiteral("unitName")), QStringLiteral("Unidade Convênio"));
    type(dialog->cnesField(), QStringLiteral("123456"));
    click(dialog, QStringLiteral("Criar"));
    EXPECT_EQ(fieldFrameOf(dialog->cnesField())->errorText(), u"O CNES tem 7 dígitos");
    // Typing adds to what is there: "123456" and "78" would make eight digits, and the field keeps
    // the first seven, "1234567".
    type(dialog->cnesField(), QStringLiteral("78"));
    EXPECT_EQ(dialog->cnesField()->text(), u"1234567") << "seven digits at most";
    answers().answerNext(UnitSetupDialog::dialogKey, false);
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<UnitFormDialog>(); }));
    // The first POST already carries seven digits, which also shows that the attempt with six was
    // never sent.
    EXPECT_EQ(
        service().requestsTo("POST", "/v1/units").front().json().toObject().value(u"cnes").toString(), u"1234567");
}

TEST_F(UnitsTabTest, AUserWithoutTheWritePermissionOnlyReads)
{
    UnitsSettingsTab* tab = openTab();
    // The permission goes away while the tab is open, so the button and the cards must follow the
    // change without the tab being built again.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    EXPECT_FALSE(button(tab, QStringLiteral("Nova unidade")));
    EXPECT_FALSE(cardPartPoint(*cards(tab), 1, UnitCardPart::button)) << "no buttons on the cards";
    // Called directly, as no button leads here any more: both methods have to check the permission
    // themselves and not rely on hidden buttons.
    tab->deleteUnit(tab->units().at(1));
    tab->editUnit(tab->units().at(1));
    EXPECT_FALSE(visibleDialog<UnitDeleteDialog>());
    EXPECT_FALSE(visibleDialog<UnitFormDialog>());
}

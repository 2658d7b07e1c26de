// The time-clock settings page as a manager uses it on the demo clinic: a member's week built with a lunch
// and copied to other days, an hour bank kept to the minute, a member's rules (a place rule forcing the
// position, the face check forcing the selfie, a short PIN refused), the service refusing the schedule, and
// a wall clock's file imported, the journey tab of a month chosen while another loads, with identifiers of nobody in
// the team, and the kiosk devices created (a refused name kept), copied and removed.

#include "core/api/api_call_log.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/time_range_dialog.h"
#include "core/widgets/dialogs/weekday_copy_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/time_clock/screens/time_clock_settings_screen.h"
#include "features/time_clock/widgets/jornada_schedule_editor.h"
#include "features/time_clock/widgets/jornada_tab.h"
#include "features/time_clock/widgets/kiosk_create_dialog.h"
#include "features/time_clock/widgets/member_config_dialog.h"
#include "features/time_clock/widgets/rep_import_dialog.h"
#include "features/time_clock/widgets/time_clock_member_row.h"

#include "chosen_file_picker.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the page, its dialogs and the journey tab, driven through their widgets against a
// fake service that records requests. The helpers report a widget that never appears with a
// non-fatal check or a null pointer, so a test has to assert on the pointer before using it.
class ManagementScreensTest : public ScreenTest
{
protected:
    // Tests that need a narrower window resize it themselves, so the screenshots taken before that
    // share this size.
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
    }

    // Waiting for the end of loading does not tell success from failure: a page that failed to
    // load is returned as well. What it shows is left to the test to check.
    TimeClockSettingsScreen* open()
    {
        auto* screen = show(new TimeClockSettingsScreen);
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        return screen;
    }

    // Gives null when no visible row shows the name. The page draws its rows anew after a reload,
    // so look the row up again instead of keeping the pointer.
    static TimeClockMemberRow* rowOf(QWidget* screen, const QString& name)
    {
        for (TimeClockMemberRow* row : screen->findChildren<TimeClockMemberRow*>()) {
            if (row->isVisible() && shows(row, name))
                return row;
        }
        return nullptr;
    }

    // The badges a member's row paints.
    static QStringList badgesOf(TimeClockMemberRow* row)
    {
        QStringList labels;
        // No row gives an empty list, which lets a wait go on polling while the page is being
        // redrawn.
        if (row) {
            for (const AppBadge* badge : row->findChildren<AppBadge*>())
                labels.append(badge->label());
        }
        return labels;
    }

    // Finds the row afresh at each poll, because the one seen before a save may have been replaced
    // by the reload.
    bool rowBadges(QWidget* screen, const QString& name, const QString& badge)
    {
        return waitUntil([&] { return badgesOf(rowOf(screen, name)).contains(badge); });
    }

    // Waits for a visible dialog of type T that is not among the given widgets, and returns null
    // when the wait runs out. The result of the wait itself is dropped, since the pointer says the
    // same.
    template <typename T> static T* waitForDialog(std::initializer_list<const QWidget*> except = {})
    {
        T* dialog = nullptr;
        waitUntil([&] { return (dialog = visibleDialog<T>(except)) != nullptr; });
        return dialog;
    }

    // Presses the member's button and returns the dialog that opens, or null when either the row
    // or the dialog is missing.
    MemberConfigDialog* configure(TimeClockSettingsScreen* screen, const QString& name)
    {
        TimeClockMemberRow* row = rowOf(screen, name);
        EXPECT_NE(row, nullptr) << name.toStdString();
        if (!row)
            return nullptr;
        row->configureButton()->click();
        return waitForDialog<MemberConfigDialog>();
    }

    // Opens the editor over the member's dialog, which stays open beneath it. The editor reads the
    // setting before its form exists, so returning earlier would hand over an editor without
    // fields. The wait also ends if the editor hides, which keeps a closed editor from using up
    // the whole wait.
    JornadaScheduleEditor* openSchedule(MemberConfigDialog* dialog)
    {
        click(dialog, "Jornada semanal e banco de horas");
        JornadaScheduleEditor* editor = waitForDialog<JornadaScheduleEditor>();
        EXPECT_NE(editor, nullptr);
        if (editor) {
            EXPECT_TRUE(waitUntil([editor] { return editor->isReady() || !editor->isVisible(); }));
        }
        return editor;
    }

    // The schedule editor of a member, opened from the settings page and its configuration dialog.
    JornadaScheduleEditor* scheduleOf(const QString& name)
    {
        MemberConfigDialog* dialog = configure(open(), name);
        return dialog ? openSchedule(dialog) : nullptr;
    }

    // Queues the answer for the next time-range dialog, so it must be called before the click that
    // opens one.
    void answerRange(const char* start, const char* end)
    {
        answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { start, end, QString() });
    }

    // Gives the schedule editor's saves and the member dialog's saves together, oldest first,
    // because both use the same address. Tests tell them apart by position and by their bodies.
    std::vector<RecordedRequest> settingSaves(int userId)
    {
        return service().requestsTo("PUT", "/v1/time-clock/settings/" + QString::number(userId));
    }

    // Changes a switch in the demo clinic's stored data. Requests made after the call see it; what
    // a screen has already loaded stays as it was.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update("time_clock_demo_switches", "1", { { QString::fromLatin1(name), on } });
    }
};

} // namespace

TEST_F(ManagementScreensTest, AWeekWithLunchIsCopiedToOtherDays)
{
    TimeClockSettingsScreen* screen = open();
    // The new member below is outside this count, as her only badge says she is not on the time
    // clock.
    EXPECT_EQ(screen->countBadge()->label(), u"9 colaboradores no ponto");
    TimeClockMemberRow* fresh = rowOf(screen, "Fernanda Alves");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(badgesOf(fresh), (QStringList { "Fora do ponto" }));
    EXPECT_EQ(badgesOf(rowOf(screen, "Ana Souza")), (QStringList { "Ativo", "PIN", "44h/sem" }));
    settleLayouts();
    // A layout that has not settled, or a row squeezed flat, would pass the text checks above; the
    // height catches it.
    EXPECT_GT(rowOf(screen, "Ana Souza")->height(), 40);
    grabToPng(screen, "time_clock_settings_members");

    MemberConfigDialog* dialog = configure(screen, "Ana Souza");
    ASSERT_NE(dialog, nullptr);
    JornadaScheduleEditor* editor = openSchedule(dialog);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(shows(editor, "Horário — Ana Souza"));
    WeekdayHoursEditor* week = editor->weekEditor();
    // Saturday is key "6" and Sunday key "0", so the whole weekend starts out free for this
    // member.
    EXPECT_EQ(week->controlsOf("6").hint, u"Não trabalha");

    // Switching the day on does not give it any hours yet, and the hint changes to say so.
    week->controlsOf("6").toggle->click();
    EXPECT_EQ(week->controlsOf("6").hint, u"Sem horário definido");
    // The answer is queued before the button is pressed, because the press is what opens the
    // dialog that takes it.
    answerRange("08:00", "17:00");
    week->controlsOf("6").editWork->click();
    // Both ranges go through the same dialog key. Waiting until the first answer has been taken
    // keeps the lunch from being queued while the working hours are still pending.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(TimeRangeDialog::dialogKey); }));
    answerRange("12:00", "13:00");
    week->controlsOf("6").addBreak->click();
    // Two chips are the working span and its lunch.
    ASSERT_TRUE(waitUntil([&] { return week->controlsOf("6").chips.size() == 2; }));
    // The copy goes to Sunday alone, hence a notice that speaks of one day.
    answers().answerNext(WeekdayCopyDialog::dialogKey, QStringList { "0" });
    week->controlsOf("6").duplicate->click();
    ASSERT_TRUE(waitUntil([&] { return week->controlsOf("0").chips.size() == 2; }));
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Horário duplicado para 1 dia."); }));
    settleLayouts();
    grabToPng(editor, "time_clock_schedule_editor");

    click(editor, "Salvar");
    // The comparison is by address and the pointer is not followed, so it holds even if the closed
    // editor has been destroyed.
    ASSERT_TRUE(waitUntil([editor] { return visibleDialog<JornadaScheduleEditor>() != editor; }));
    ASSERT_EQ(settingSaves(1).size(), 1u);
    const QJsonObject sent = settingSaves(1).front().json().toObject();
    // Breaks do not travel as breaks: 08:00–17:00 with lunch at 12:00–13:00 is sent as the two
    // segments around it, 08:00–12:00 and 13:00–17:00.
    const QJsonArray weekend { QJsonObject { { "start", "08:00" }, { "end", "12:00" } },
        QJsonObject { { "start", "13:00" }, { "end", "17:00" } } };
    EXPECT_EQ(sent.value("schedule").toObject().value("6").toArray(), weekend);
    EXPECT_EQ(sent.value("schedule").toObject().value("0").toArray(), weekend);
    // The five weekdays stored before go out together with the two new days. Sending the new days
    // alone would lose the others.
    EXPECT_EQ(sent.value("schedule").toObject().keys().size(), 7);
    EXPECT_FALSE(sent.value("require_selfie").toBool()) << "Ana's stored rules travel unchanged";

    ASSERT_TRUE(waitUntil([this] { return notices().contains("Jornada atualizada"); }));
    // Saving the schedule closes the editor but leaves the member's own dialog open.
    ASSERT_TRUE(visibleDialog<MemberConfigDialog>() == dialog);
    click(dialog, "Cancelar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Configuração de ponto atualizada."); }))
        << "a schedule saved inside the dialog reloads the page even after Cancelar";
    // The badge adds up as 44 hours stored before plus 8 hours for Saturday and 8 for Sunday, each
    // day being 9 hours less the lunch.
    EXPECT_TRUE(rowBadges(screen, "Ana Souza", "60h/sem"));
    // The count is still one: "Cancelar" reloads the page but sends nothing.
    EXPECT_EQ(settingSaves(1).size(), 1u);
}

TEST_F(ManagementScreensTest, AnHourBankIsKeptToTheMinuteAndAnUnsavedParticipationStays)
{
    TimeClockSettingsScreen* screen = open();
    MemberConfigDialog* dialog = configure(screen, "Tiago Nunes");
    ASSERT_NE(dialog, nullptr);
    // Participation is turned off in the dialog and left unsaved, so the dialog and the stored
    // setting disagree while the editor is open.
    dialog->switchTitled("Participa do controle de ponto")->click();
    JornadaScheduleEditor* editor = openSchedule(dialog);
    ASSERT_NE(editor, nullptr);
    // The stored 9630 minutes divided by 60.
    EXPECT_EQ(editor->bankField()->text(), u"160.5");
    EXPECT_FALSE(editor->toleranceField()->isVisible()) << "no lateness without fixed hours";
    // Each type of schedule shows its own field: fixed hours have a tolerance, a bank has a
    // monthly amount.
    click(editor, "Horário fixo");
    EXPECT_TRUE(editor->toleranceField()->isVisible());
    EXPECT_FALSE(editor->bankField()->isVisible());
    // The notice of lateness is switched on with no recipient marked, and the editor asks for one.
    editor->notifySwitch()->click();
    EXPECT_TRUE(shows(editor, "Marque quem deve receber o aviso de atraso."));
    // Going to fixed hours and back must not disturb the amount, which is then saved as the same
    // 9630 minutes.
    click(editor, "Banco de horas");
    grabToPng(editor, "time_clock_schedule_bank");
    click(editor, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return settingSaves(10).size() == 1; }));
    const QJsonObject sent = settingSaves(10).front().json().toObject();
    EXPECT_EQ(sent.value("bank_minutes"), 9630) << "160.5 h is 9630 min";
    EXPECT_EQ(sent.value("schedule_type").toString(), u"bank");
    EXPECT_TRUE(sent.value("enabled").toBool()) << "the editor sends its own participation";

    // Waits for at least three reads of the settings, so that the dialog has had its chance to
    // take up the saved schedule. Checked earlier, the switch would still be off simply because
    // nothing had been read again.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/time-clock/settings").size() >= 3; }));
    settleLayouts();
    EXPECT_FALSE(dialog->switchTitled("Participa do controle de ponto")->isChecked())
        << "the switch turned off here and not saved yet stays off";
    click(dialog, "Salvar");
    // The second PUT is the dialog's own save. It carries the switch as it stands in the dialog
    // and so overrides the participation the editor sent a moment before.
    ASSERT_TRUE(waitUntil([this] { return settingSaves(10).size() == 2; }));
    EXPECT_FALSE(settingSaves(10).back().json().toObject().value("enabled").toBool());
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Configuração de ponto atualizada."); }));
    EXPECT_TRUE(rowBadges(screen, "Tiago Nunes", "Fora do ponto"));

    // The member is opened again after the page's reload, this time to change the amount itself:
    // 7,5 hours typed is 450 minutes.
    dialog = configure(screen, "Tiago Nunes");
    ASSERT_NE(dialog, nullptr);
    editor = openSchedule(dialog);
    ASSERT_NE(editor, nullptr);
    retype(editor->bankField(), "7,5");
    click(editor, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return settingSaves(10).size() == 3; }));
    EXPECT_EQ(settingSaves(10).back().json().toObject().value("bank_minutes"), 450);
}

// A schedule whose answer was lost may be stored: the member's dialog reads it again once the editor is left,
// and the page reads its members again once the dialog is left, without telling of a saved change.
TEST_F(ManagementScreensTest, AScheduleWhoseAnswerIsLostIsReadBackWithoutASuccessNotice)
{
    TimeClockSettingsScreen* screen = open();
    MemberConfigDialog* dialog = configure(screen, "Tiago Nunes");
    ASSERT_NE(dialog, nullptr);
    JornadaScheduleEditor* editor = openSchedule(dialog);
    ASSERT_NE(editor, nullptr);
    retype(editor->bankField(), "7,5");
    // With this fault the service does the work and the answer is then lost. The editor cannot
    // know whether the week was stored, which is a different case from a refusal.
    service().injectFault("PUT", "/v1/time-clock/settings/{id}", { FakeFault::Kind::dropAfterWork });
    click(editor, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(visibleDialog<JornadaScheduleEditor>({ dialog }), editor) << "the editor stays for another try";
    // The reads are counted before the editor is left, so that one more proves a new read and not
    // one made while opening it.
    const size_t reads = service().requestsTo("GET", "/v1/time-clock/settings").size();
    // "Cancelar" may be disabled while the save is winding up, and a click on a disabled button
    // does nothing.
    ASSERT_TRUE(waitUntil([editor] { return editor->isReady() && button(editor, "Cancelar")->isEnabled(); }));
    click(editor, "Cancelar");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/time-clock/settings").size() > reads; }))
        << "the member's dialog reads the setting again";
    EXPECT_FALSE(notices().contains("Jornada atualizada"));
    // Counted again here, because the read made by the member's dialog must not be taken for the
    // page's.
    const size_t dialogReads = service().requestsTo("GET", "/v1/time-clock/settings").size();
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Cancelar")->isEnabled(); }));
    click(dialog, "Cancelar");
    // A larger count shows that the read was asked for, and the loading state shows that it has
    // ended. Both are needed before checking which notices are absent.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/time-clock/settings").size() > dialogReads
            && !screen->state().isLoading();
    })) << "the page reads its members again";
    EXPECT_FALSE(notices().contains("Configuração de ponto atualizada."));
    // Leaving the editor and the dialog sent no further save, and the one that was sent carried
    // the typed amount.
    EXPECT_EQ(settingSaves(10).size(), 1u);
    EXPECT_EQ(settingSaves(10).front().json().toObject().value("bank_minutes"), 450);
}

// The member's own save with a lost answer: tried again under its key, and once the dialog is left the page
// reads its members again without telling of a saved change.
TEST_F(ManagementScreensTest, AMemberSettingWhoseAnswerIsLostIsReadBackOnceTheDialogIsLeft)
{
    TimeClockSettingsScreen* screen = open();
    MemberConfigDialog* dialog = configure(screen, "Tiago Nunes");
    ASSERT_NE(dialog, nullptr);
    retype(dialog->toleranceField(), "15");
    // The fault is set for two requests, because the helper below saves twice and both answers
    // have to be lost for the outcome to stay unknown.
    service().injectFault("PUT", "/v1/time-clock/settings/{id}", { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, "Salvar", "PUT", "/v1/time-clock/settings/10"));
    // Taken after the two tries and before "Cancelar", so that the extra read can come only from
    // leaving the dialog.
    const size_t reads = service().requestsTo("GET", "/v1/time-clock/settings").size();
    click(dialog, "Cancelar");
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/time-clock/settings").size() > reads && !screen->state().isLoading();
    })) << "the page reads its members again";
    // The change may well be stored, but no answer confirmed it, and so the page must not announce
    // it.
    EXPECT_FALSE(notices().contains("Configuração de ponto atualizada."));
    EXPECT_EQ(settingSaves(10).back().json().toObject().value("tolerance_minutes"), 15);
}

TEST_F(ManagementScreensTest, PlaceRulesForceThePositionAndTheFaceCheckForcesTheSelfie)
{
    TimeClockSettingsScreen* screen = open();
    MemberConfigDialog* dialog = configure(screen, "Júlia Andrade");
    ASSERT_NE(dialog, nullptr);
    // This member is stored with the "block" policy and without a selfie, so the location switch
    // opens on and locked.
    AppSwitch* location = dialog->switchTitled("Exigir localização na batida");
    AppSwitch* selfie = dialog->switchTitled("Exigir selfie na batida");
    EXPECT_TRUE(location->isChecked());
    EXPECT_FALSE(location->isEnabled()) << "\"block\" needs the position";
    // Letting a punch come from anywhere frees the switch. It is then turned off by hand, so that
    // going back to "Impedir a batida" has something to force on again.
    ASSERT_TRUE(chooseOption(dialog->policyField(), "Permitir em qualquer local"));
    EXPECT_TRUE(location->isEnabled());
    location->click();
    EXPECT_FALSE(location->isChecked());
    ASSERT_TRUE(chooseOption(dialog->policyField(), "Impedir a batida"));
    EXPECT_TRUE(location->isChecked());

    EXPECT_FALSE(selfie->isChecked());
    // The face check works on the selfie as the policy does on the location: it turns the switch
    // on and locks it.
    dialog->switchTitled("Conferir o rosto na batida")->click();
    EXPECT_TRUE(selfie->isChecked());
    EXPECT_FALSE(selfie->isEnabled());

    // type adds to what the field holds and retype replaces it: "123" here and "4" below make the
    // PIN 1234.
    type(dialog->pinField(), "123");
    // 121 is the first value above the limit. With the short PIN there are two errors at once, and
    // both have to show after a single press of "Salvar".
    retype(dialog->toleranceField(), "121");
    click(dialog, "Salvar");
    EXPECT_EQ(fieldFrameOf(dialog->pinField())->errorText(), u"O PIN deve ter de 4 a 6 dígitos.");
    EXPECT_EQ(fieldFrameOf(dialog->toleranceField())->errorText(), u"Informe de 0 a 120 minutos.");
    // The form is checked before anything goes out, so the service has seen no save yet.
    EXPECT_TRUE(settingSaves(8).empty());
    type(dialog->pinField(), "4");
    // 120 is the highest tolerance allowed.
    retype(dialog->toleranceField(), "120");
    settleLayouts();
    grabToPng(dialog, "time_clock_member_config");
    // The second screenshot shows the same filled-in dialog in a smaller window.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "time_clock_member_config_1024");
    click(dialog, "Salvar");
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<MemberConfigDialog>() != dialog; }));
    ASSERT_EQ(settingSaves(8).size(), 1u);
    const QJsonObject sent = settingSaves(8).front().json().toObject();
    // QJsonObject gives its keys sorted, so this is an exact list. The schedule and bank keys are
    // absent: this dialog leaves them to the schedule editor and does not send a possibly outdated
    // week. kiosk_pin is there because a PIN was typed.
    EXPECT_EQ(sent.keys(),
        (QStringList { "enabled", "kiosk_pin", "location_policy", "rep_pis", "require_face_recognition",
            "require_geolocation", "require_selfie", "show_punch_reminder", "tolerance_minutes" }));
    EXPECT_EQ(sent.value("kiosk_pin").toString(), u"1234");
    EXPECT_TRUE(sent.value("require_geolocation").toBool());
    EXPECT_TRUE(sent.value("require_selfie").toBool());
    EXPECT_EQ(sent.value("tolerance_minutes"), 120);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Configuração de ponto atualizada."); }));
    // The row is read from the reloaded page, so the badge reflects what the service stored.
    EXPECT_TRUE(rowBadges(screen, "Júlia Andrade", "Selfie"));
}

TEST_F(ManagementScreensTest, ARefusedScheduleShowsWhyWithoutARetry)
{
    TimeClockSettingsScreen* screen = open();
    MemberConfigDialog* dialog = configure(screen, "Carla Mendes");
    ASSERT_NE(dialog, nullptr);
    // Turned on once the dialog is open, so that the dialog still has its values and the editor is
    // the first to be refused.
    setSwitch("refuse_management", true);
    click(dialog, "Jornada semanal e banco de horas");
    JornadaScheduleEditor* editor = waitForDialog<JornadaScheduleEditor>();
    ASSERT_NE(editor, nullptr);
    // The wait is on the text, since a refused editor never gets the form that the other tests
    // wait for.
    ASSERT_TRUE(waitUntil([editor] { return shows(editor, "Jornada indisponível"); }));
    // Trying again cannot help someone without permission, so neither saving nor a retry is
    // offered.
    EXPECT_EQ(button(editor, "Salvar"), nullptr);
    EXPECT_EQ(button(editor, "Tentar novamente"), nullptr);
    editor->reject();
    ASSERT_TRUE(waitUntil([editor] { return visibleDialog<JornadaScheduleEditor>() != editor; }));

    // The dialog opened before the switch was turned on, so it still has its button, and the
    // refusal comes from the service when it saves.
    click(dialog, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Você não tem permissão para gerenciar o ponto."); }));
    EXPECT_EQ(visibleDialog<MemberConfigDialog>(), dialog) << "a refused save keeps the dialog";
    dialog->reject();
    // The page is loaded again under the same refusal and has to show its own message of failure.
    screen->load();
    EXPECT_TRUE(waitUntil([screen] { return shows(screen, "Não foi possível carregar as configurações do ponto."); }));
}

TEST_F(ManagementScreensTest, KiosksAreCreatedCopiedAndRemoved)
{
    TimeClockSettingsScreen* screen = open();
    EXPECT_TRUE(shows(screen, "Recepção Centro"));
    EXPECT_TRUE(shows(screen, "Unidade Centro · Nunca usado"));
    click(screen, "Novo dispositivo");
    auto* dialog = waitForDialog<KioskCreateDialog>();
    ASSERT_NE(dialog, nullptr);
    // Differs from the existing "Recepção Centro" in capital letters alone, and is still refused
    // as the same name.
    type(dialog->nameField(), "recepção centro");
    click(dialog, "Criar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Já existe um dispositivo com esse nome."); }));
    EXPECT_EQ(visibleDialog<KioskCreateDialog>(), dialog);
    // What was typed stays as it was, so the user can correct it instead of writing it again.
    EXPECT_EQ(dialog->nameField()->text(), u"recepção centro");
    // The blanks around the name are there to show that the body carries it trimmed.
    retype(dialog->nameField(), "  Tablet recepção  ");
    ASSERT_TRUE(chooseOption(dialog->unitField(), "Unidade Jardins"));
    click(dialog, "Criar");
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<KioskCreateDialog>() != dialog; }));
    // Two requests were made: the refused one and this one. The unit goes out as the text "11",
    // not as a number.
    const auto creations = service().requestsTo("POST", "/v1/time-clock/kiosks");
    ASSERT_EQ(creations.size(), 2u);
    EXPECT_EQ(creations.back().json().toObject(), (QJsonObject { { "name", "Tablet recepção" }, { "unit_id", "11" } }));
    // The new device appears after the list is read again, some time after the dialog has closed.
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Unidade Jardins · Nunca usado"); }));
    EXPECT_TRUE(notices().contains("Dispositivo criado. Abra o link no tablet da clínica."));
    settleLayouts();
    grabToPng(screen, "time_clock_settings_kiosks");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(screen, "time_clock_settings_1024");

    const QList<QWidget*> lines = screen->findChildren<QWidget*>("timeClockKioskLine");
    ASSERT_EQ(lines.size(), 2);
    // The order of the two lines is not taken for granted; the new device is found by its name.
    QWidget* created = shows(lines[0], "Tablet recepção") ? lines[0] : lines[1];
    // These buttons are told apart by their tooltip, and the search stays inside the one line so
    // that the other device is not touched.
    for (QAbstractButton* action : created->findChildren<QAbstractButton*>()) {
        if (action->toolTip() == u"Copiar link do kiosk")
            action->click();
    }
    const QUrl link(QGuiApplication::clipboard()->text());
    EXPECT_EQ(link.path(), u"/ponto-kiosk");
    // FullyDecoded turns %2B back into a plus sign and leaves a bare + as it is.
    const QString token = QUrlQuery(link).queryItemValue("token", QUrl::FullyDecoded);
    EXPECT_TRUE(token.endsWith(u"+k")) << "the token's plus sign is not read as a blank";
    EXPECT_TRUE(notices().contains("Link copiado."));

    // The confirmation is answered in advance, because the click below opens it.
    answers().answerNext(confirmDialogKey, true);
    for (QAbstractButton* action : created->findChildren<QAbstractButton*>()) {
        if (action->toolTip() == u"Remover dispositivo")
            action->click();
    }
    // Waits for the list to be read again as well as for the name to vanish, so that a page
    // showing nothing while it loads does not pass.
    ASSERT_TRUE(waitUntil([screen] { return !shows(screen, "Tablet recepção") && !screen->state().isLoading(); }));
    EXPECT_TRUE(notices().contains("Dispositivo removido."));
}

TEST_F(ManagementScreensTest, OnANarrowPageNewDeviceGoesUnderTheKiosksTitle)
{
    TimeClockSettingsScreen* screen = open();
    auto* heading = screen->findChild<ResponsiveRow*>("timeClockKiosksHeading");
    ASSERT_NE(heading, nullptr);
    QAbstractButton* create = button(screen, "Novo dispositivo");
    ASSERT_NE(create, nullptr);
    settleLayouts();
    EXPECT_FALSE(heading->isStacked());
    // The left edge of the button lies past the middle of the heading, which holds only when the
    // two stand side by side.
    EXPECT_GT(create->geometry().left(), heading->width() / 2) << "title left, button right";
    grabToPng(heading->parentWidget(), "time_clock_settings_wide_kiosks");

    resizeWindow(1024, 700);
    // A second page is shown 480 pixels wide, since the row goes by its own width and not by the
    // window's. The heading is looked up again in that page.
    auto* narrow = showBeside(new TimeClockSettingsScreen, 480);
    ASSERT_TRUE(waitUntil([narrow] { return !narrow->state().isLoading(); }));
    settleLayouts();
    heading = narrow->findChild<ResponsiveRow*>("timeClockKiosksHeading");
    ASSERT_NE(heading, nullptr);
    // Checks the premise first: if the page were not really narrow, a heading that is not stacked
    // would say nothing about the rule.
    ASSERT_LT(heading->width(), 600);
    EXPECT_TRUE(heading->isStacked());
    grabToPng(heading->parentWidget(), "time_clock_settings_narrow_kiosks");
}

TEST_F(ManagementScreensTest, AClockFileIsImportedFromTheFirstOfTheClinicsMonth)
{
    TimeClockSettingsScreen* screen = open();
    // The month is that of the clinic's clock, which near midnight can differ from the machine's
    // own date.
    const QDate today = scope().read(clinicClockProvider).today();
    const QDate first(today.year(), today.month(), 1);
    // Writes one punch: the sequence number padded to nine digits, the digit 3, the day as
    // ddMMyyyy, the time as four digits and the identifier padded to twelve. The eleven digits
    // 12044862211 thus become 012044862211. The fields have no separators, so the widths are all
    // that tells them apart.
    const auto line = [](int nsr, const QDate& day, const char* time, const char* id) -> QString {
        return QStringLiteral("%1").arg(nsr, 9, 10, QChar(u'0')) + u'3' + day.toString("ddMMyyyy")
            + QString::fromLatin1(time) + QString::fromLatin1(id).rightJustified(12, u'0') + u'\n';
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("relogio-recepcao.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Six punches cover the outcomes: two by a member, one by the same member on the day before
    // the chosen date, one with a CPF nobody has, and two with a PIS nobody has.
    file.write((line(1, first, "0800", "12044862211") + line(2, first, "1200", "12044862211")
        + line(3, first.addDays(-1), "0800", "12044862211") + line(4, first, "0810", "52998224725")
        + line(5, first, "0805", "19999999999") + line(6, first, "1205", "19999999999"))
                   .toLatin1());
    file.close();
    // The picker is replaced before the dialog is used and returns this file without opening a
    // system window. The lambda keeps a reference to the path, which therefore has to live as long
    // as the test uses the picker.
    scope().overrideWith(filePickerProvider,
        [&path](ProviderScope&) { return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(path)); });
    const qsizetype loads = service().requestsTo("GET", "/v1/time-clock/settings").size();

    click(screen, "Importar do relógio de ponto");
    auto* dialog = waitForDialog<RepImportDialog>();
    ASSERT_NE(dialog, nullptr);
    // The date offered is the first of the clinic's current month, and the test imports without
    // changing it.
    EXPECT_NE(button(dialog, "Trazer batidas a partir de " + first.toString("dd/MM/yyyy")), nullptr);
    click(dialog, "Escolher arquivo");
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->shownLines().isEmpty(); }));
    // All six punches are accounted for: 2 imported, 1 too early, 2 under the PIS and 1 under the
    // CPF. The two punches of one identifier share a line.
    EXPECT_EQ(dialog->shownLines(),
        (QStringList { "2 batidas importadas.", "1 ficaram de fora por serem antes da data escolhida.",
            "PIS 19999999999 (2 batidas) não é de ninguém da equipe: informe o PIS no ponto do colaborador e importe "
            "de novo.",
            "CPF 52998224725 (1 batida) não é de ninguém da equipe: confira o CPF no cadastro do colaborador e importe "
            "de novo." }));
    const auto sent = service().requestsTo("POST", "/v1/time-clock/import-afd");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent.front().parts.size(), 2);
    // The order of the two parts is left open. The one that is not the file holds the starting
    // date in ISO form.
    for (const RecordedPart& part : sent.front().parts) {
        if (part.name == u"file")
            EXPECT_EQ(part.fileName, u"relogio-recepcao.txt") << "the name alone, no folders";
        else
            EXPECT_EQ(part.body, first.toString(Qt::ISODate).toLatin1());
    }
    grabToPng(dialog, "time_clock_rep_import");

    // While the service reads the file the import button turns its icon into a spinner.
    service().replace("POST", "/v1/time-clock/import-afd",
        FakeAnswer::json(QJsonObject { { "result", QJsonObject { { "imported", 0 }, { "duplicates", 2 } } } })
            .after(std::chrono::milliseconds(300)));
    // The delayed answer set above leaves 300 milliseconds in which the busy state can be seen.
    click(dialog, "Importar outro");
    auto* importing = button(dialog, "Escolher arquivo");
    ASSERT_NE(importing, nullptr) << "the earlier result is cleared as the import starts";
    EXPECT_TRUE(waitUntil([importing] { return importing->findChild<BusyButtonIcon*>()->isBusy(); }));
    // Disabled while it waits, so a second press cannot start another import.
    EXPECT_FALSE(importing->isEnabled());
    ASSERT_TRUE(waitUntil([dialog] { return dialog->shownLines().value(0) == u"0 batidas importadas."; }));
    EXPECT_FALSE(importing->findChild<BusyButtonIcon*>()->isBusy());
    // Punches already in the system get a line of their own, which tells "nothing new" apart from
    // an empty file.
    EXPECT_EQ(dialog->shownLines().value(1), u"2 já estavam no sistema.");
    click(dialog, "Fechar");
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<RepImportDialog>() != dialog; }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("GET", "/v1/time-clock/settings").size(), loads)
        << "the last import added nothing: no reload";
}

// A device removed whose answer was lost may be gone: told as unconfirmed and the list read again.
TEST_F(ManagementScreensTest, AKioskRemovalWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    TimeClockSettingsScreen* screen = open();
    ASSERT_TRUE(shows(screen, "Recepção Centro"));
    // The service removes the device and the answer is lost, so the page has neither a success nor
    // a refusal to go by.
    service().injectFault("DELETE", "/v1/time-clock/kiosks/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    // Stops at the first match: the confirmation was queued once, and one removal is all the test
    // needs.
    for (QAbstractButton* action : screen->findChildren<QAbstractButton*>()) {
        if (action->toolTip() == u"Remover dispositivo") {
            action->click();
            break;
        }
    }
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // An unknown outcome must not be told as a failure too, or the manager would read two
    // conflicting messages.
    EXPECT_TRUE(notices().filter("Não foi possível remover").isEmpty());
    EXPECT_TRUE(waitUntil([screen] { return !shows(screen, "Recepção Centro") && !screen->state().isLoading(); }))
        << "the device the service removed is gone from the list";
}

TEST_F(ManagementScreensTest, AKioskCreatedWithALostAnswerIsListedOnceTheDialogIsLeft)
{
    TimeClockSettingsScreen* screen = open();
    click(screen, "Novo dispositivo");
    auto* dialog = waitForDialog<KioskCreateDialog>();
    ASSERT_NE(dialog, nullptr);
    type(dialog->nameField(), "Tablet do corredor");
    // Set after the name is typed and before "Criar", the device is made by the service but the
    // dialog never hears of it.
    service().injectFault("POST", "/v1/time-clock/kiosks", { FakeFault::Kind::dropAfterWork });
    click(dialog, "Criar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(visibleDialog<KioskCreateDialog>(), dialog) << "the name stays for another try";
    // The button has to be enabled again before the click, or the dialog would stay open.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Cancelar")->isEnabled(); }));
    click(dialog, "Cancelar");
    EXPECT_TRUE(waitUntil([screen] { return shows(screen, "Tablet do corredor"); }))
        << "the device the service made is listed";
    // The device is there, but its creation was never confirmed to the dialog, so the usual notice
    // must not appear.
    EXPECT_FALSE(notices().contains("Dispositivo criado. Abra o link no tablet da clínica."));
}

// A clock file whose answer was lost may be in: said so; the same file again goes under the first key, and
// the page reads its members again when the dialog closes.
TEST_F(ManagementScreensTest, AClockFileWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    TimeClockSettingsScreen* screen = open();
    QTemporaryDir folder;
    const QString path = folder.filePath("relogio.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0000000013" + QDate(2026, 12, 1).toString("ddMMyyyy").toLatin1() + "0800000012044862211\n");
    file.close();
    scope().overrideWith(filePickerProvider,
        [&path](ProviderScope&) { return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(path)); });
    // The import's answer is fixed, so the result shown does not depend on the line in the file.
    // The fault set next takes away the first answer only.
    service().replace("POST", "/v1/time-clock/import-afd",
        FakeAnswer::json(QJsonObject { { "result", QJsonObject { { "imported", 0 }, { "duplicates", 1 } } } }));
    service().injectFault("POST", "/v1/time-clock/import-afd", { FakeFault::Kind::dropAfterWork });
    const qsizetype loads = service().requestsTo("GET", "/v1/time-clock/settings").size();

    click(screen, "Importar do relógio de ponto");
    auto* dialog = waitForDialog<RepImportDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "Escolher arquivo");
    // The message alone is not enough: the dialog must also have stopped being busy, or the second
    // click would be lost.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy() && !dialog->message().isEmpty(); }));
    EXPECT_EQ(dialog->message(), ErrorTexts::unconfirmedSave);
    // The picker returns the same path, so this is the same file sent a second time.
    click(dialog, "Escolher arquivo");
    ASSERT_TRUE(waitUntil([dialog] { return dialog->shownLines().value(0) == u"0 batidas importadas."; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/time-clock/import-afd"));
    ASSERT_EQ(keys.size(), 2);
    // Two empty keys would be equal too, and so the first is checked to hold something.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
    click(dialog, "Fechar");
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<RepImportDialog>() != dialog; }));
    // The second answer says that 0 were imported, but the first try may have brought punches in,
    // and the page cannot rely on that count.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/time-clock/settings").size() > loads; }))
        << "punches may have come in: the page reads them again";
}

TEST_F(ManagementScreensTest, TheJourneyTabShowsTheMonthChosenLastWhateverAnswersFirst)
{
    const QDate today = scope().read(clinicClockProvider).today();
    // The service is asked by the first day of the month in ISO form, while the tab's months are
    // written as yyyy-MM.
    const QString current = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    // The answer for the current month is held back by 300 milliseconds and the other comes at
    // once, so the two arrive in the opposite order to their requests. Their totals, 60 and 120
    // minutes, tell which one is shown.
    service().replace("GET", "/v1/time-clock/summary", [current](const RecordedRequest& request) {
        if (request.queryValue("from") == current) // the first month asked answers last
            return FakeAnswer::json(
                QJsonObject { { "can_manage", true }, { "summary", QJsonObject { { "worked_minutes", 60 } } } })
                .after(std::chrono::milliseconds(300));
        const QJsonObject day { { "date", request.queryValue("from") }, { "worked_minutes", 120 },
            { "expected_minutes", 480 }, { "late_minutes", 12 },
            { "punches", QJsonArray { QJsonObject { { "type", "in" }, { "punched_at", "2020-01-01T11:12:00Z" } } } } };
        return FakeAnswer::json(QJsonObject { { "can_manage", true },
            { "summary", QJsonObject { { "worked_minutes", 120 }, { "days", QJsonArray { day } } } } });
    });
    auto* tab = show(new JornadaTab(1, "Ana Souza"));
    // The current month must have been asked for before another is chosen, or there would be no
    // late answer to drop.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/time-clock/summary").empty(); }));
    const QString previous = QDate(today.year(), today.month(), 1).addMonths(-1).toString("yyyy-MM");
    tab->chooseMonth(previous);
    // Counts finished calls rather than requests sent. With both in the log, the slow answer has
    // arrived and had its chance to overwrite the month chosen.
    const auto answered
        = [this] { return scope().read(apiCallLogProvider).entries().filter("/v1/time-clock/summary").size() == 2; };
    ASSERT_TRUE(waitUntil(answered));
    settleLayouts();
    EXPECT_EQ(tab->monthChip()->value().toString(), previous);
    ASSERT_EQ(tab->cards().size(), 4);
    // The month chosen has 120 minutes, shown as 02:00; had the late answer won, the card would
    // read 01:00.
    EXPECT_EQ(tab->cards()[2]->value(), u"02:00") << "the month left behind answered last and was dropped";
    EXPECT_TRUE(tab->dayTexts().contains("Atraso 12 min"));
    EXPECT_TRUE(tab->dayTexts().contains("Feito 02:00 de 08:00"));
    grabToPng(tab, "time_clock_jornada_tab");
}

TEST_F(ManagementScreensTest, TheJourneyTabsFailureIsSaidUnderErroWithARetry)
{
    // The handler reads this variable at each request, so flipping it changes the next answer
    // without replacing the handler.
    bool failing = true;
    service().replace("GET", "/v1/time-clock/summary", [&failing](const RecordedRequest&) {
        return failing ? FakeAnswer::json(QJsonObject {}, 500)
                       : FakeAnswer::json(QJsonObject { { "can_manage", true }, { "summary", QJsonObject {} } });
    });
    auto* tab = show(new JornadaTab(1, "Ana Souza"));
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, "Não foi possível carregar a jornada."); }));
    const auto* notice = tab->findChild<EmptyState*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), u"Erro");
    settleLayouts();
    const auto* icon = notice->findChild<QLabel*>(QStringLiteral("pageStateIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), QSize(40, 40)) << "the tab's notice has a smaller icon than a page's";
    // The size is taken in device-independent pixels, so the check holds on a scaled display as
    // well.
    EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), QSize(40, 40));
    grabToPng(tab, "time_clock_jornada_failed");
    // Flipped before the click, because the retry asks the service right away.
    failing = false;
    click(tab, "Tentar novamente");
    ASSERT_TRUE(waitUntil([tab] { return tab->state().hasValue(); }));
    // An empty summary is a valid answer: the tab says the month has no punches instead of showing
    // the error again.
    EXPECT_TRUE(shows(tab, "Sem batidas neste mês."));
    QAbstractButton* edit = button(tab, "Editar horário");
    // The button to edit is back once an answer grants can_manage.
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->icon().isNull());
}

// With the right to manage, a card opens the schedule editor by keyboard as by mouse, and a second press
// while it is open opens no other; without it the cards are no Tab stops.
TEST_F(ManagementScreensTest, TheJourneyCardsOpenOneEditorByKeyboard)
{
    // Read at each request through the reference, so the second tab gets the right that the first
    // one lacked.
    bool manages = false;
    service().replace("GET", "/v1/time-clock/summary", [&manages](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "can_manage", manages }, { "summary", QJsonObject {} } });
    });
    auto* reader = show(new JornadaTab(2, "Carla Mendes"));
    ASSERT_TRUE(waitUntil([reader] { return !reader->cards().isEmpty(); }));
    EXPECT_EQ(reader->cards().first()->focusPolicy(), Qt::NoFocus);
    // The first tab is removed so that only the one with the right to manage is on the screen when
    // windows and focus are checked.
    delete reader;

    manages = true;
    auto* tab = show(new JornadaTab(2, "Carla Mendes"));
    ASSERT_TRUE(waitUntil([tab] { return !tab->cards().isEmpty() && tab->cards().first()->isVisible(); }));
    KpiCard* card = tab->cards().first();
    // Tested as a flag, since the policy may also accept focus by click.
    EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    JornadaScheduleEditor* editor = waitForDialog<JornadaScheduleEditor>();
    ASSERT_NE(editor, nullptr);
    // The key goes straight to the card although the editor is over it, as a quick second press
    // would. The layout is then left to settle so that a second editor would have had time to
    // appear.
    QTest::keyClick(card, Qt::Key_Space);
    settleLayouts();
    const QWidgetList windows = QApplication::allWidgets();
    // All widgets are searched, because the helper that finds a visible dialog returns a single
    // one and would not reveal a second.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                  [](QWidget* open) { return qobject_cast<JornadaScheduleEditor*>(open) && open->isVisible(); }),
        1);
    ASSERT_TRUE(waitUntil([editor] { return button(editor, "Cancelar") && button(editor, "Cancelar")->isEnabled(); }));
    click(editor, "Cancelar");
    ASSERT_TRUE(waitUntil([editor] { return visibleDialog<JornadaScheduleEditor>() != editor; }));
    ASSERT_TRUE(waitUntil([tab] { return !tab->cards().isEmpty() && tab->cards().first()->isVisible(); }));
    // The editor ends a moment after it hides: a press counts once it has.
    KpiCard* again = tab->cards().first();
    // The key is pressed anew at each poll, because a press that comes before the old editor has
    // ended does nothing.
    EXPECT_TRUE(waitUntil([again] {
        QTest::keyClick(again, Qt::Key_Space);
        return visibleDialog<JornadaScheduleEditor>() != nullptr;
    })) << "once left, the editor opens again";
}

// The tab is built anew when a month is chosen or a saved schedule is read again: the keyboard goes on to the
// new month chip, card or "Editar horário" rather than being dropped with the old one.
TEST_F(ManagementScreensTest, TheJourneyTabKeepsTheKeyboardOnThePartUsedThroughItsReload)
{
    service().replace("GET", "/v1/time-clock/summary", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "can_manage", true }, { "summary", QJsonObject {} } });
    });
    auto* tab = show(new JornadaTab(2, "Carla Mendes"));
    // Keyboard focus exists in the active window only, so the window has to be active before focus
    // can be followed.
    tab->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab->window()));
    ASSERT_TRUE(waitUntil([tab] { return !tab->cards().isEmpty() && tab->cards().first()->isVisible(); }));
    // More reads than before shows that a new read was asked for. The other conditions wait until
    // it has ended and the new cards are on the screen.
    const auto reloaded = [this, tab](std::size_t reads) {
        return waitUntil([this, tab, reads] {
            return service().requestsTo("GET", "/v1/time-clock/summary").size() > reads && !tab->state().isLoading()
                && !tab->cards().isEmpty() && tab->cards().first()->isVisible();
        });
    };
    // Opens the editor from the focused control and saves without changing anything, which is
    // enough to make the tab read the month again. Gives false when the editor does not appear or
    // never becomes ready to save, and the loop below asserts on that.
    const auto saveSchedule = [](QWidget* control) {
        QTest::keyClick(control, Qt::Key_Space);
        JornadaScheduleEditor* editor = waitForDialog<JornadaScheduleEditor>();
        if (!editor
            || !waitUntil([editor] { return button(editor, "Salvar") && button(editor, "Salvar")->isEnabled(); }))
            return false;
        click(editor, "Salvar");
        return waitUntil([editor] { return visibleDialog<JornadaScheduleEditor>() != editor; });
    };
    // Each case pairs the control to start from with the way of using it that reloads the tab. The
    // control is given as a function because the same part has to be found again after the old
    // widget is gone.
    const struct
    {
        const char* name;
        std::function<QWidget*()> control;
        std::function<bool(QWidget*)> use;
    } cases[] = {
        { "month chip", [tab] { return static_cast<QWidget*>(tab->monthChip()); },
            [](QWidget* chip) {
                // The cast is valid because this step is paired with the month chip alone. Index 1
                // is the month before the current one, so choosing it is a real change.
                auto* months = static_cast<AppChipSelect*>(chip);
                return chooseOption(months, months->options().at(1).label);
            } },
        { "card", [tab] { return static_cast<QWidget*>(tab->cards().at(1)); }, saveSchedule },
        { "Editar horário", [tab] { return static_cast<QWidget*>(button(tab, "Editar horário")); }, saveSchedule },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QWidget* control = entry.control();
        ASSERT_NE(control, nullptr);
        // Watched, not compared by address: a widget made anew may take the freed one's place in memory.
        const QPointer<QWidget> before(control);
        control->setFocus();
        // Counted before the control is used, since the reload may begin at once.
        const std::size_t reads = service().requestsTo("GET", "/v1/time-clock/summary").size();
        ASSERT_TRUE(entry.use(control));
        ASSERT_TRUE(reloaded(reads));
        QWidget* again = entry.control();
        ASSERT_NE(again, nullptr);
        // QPointer turns null when its widget is deleted, so the check holds whether the old
        // control is already gone or still waiting to be removed.
        EXPECT_TRUE(before.isNull() || before.data() != again) << "built anew";
        // The window is active again once a dialog over it has closed, as on the desktop.
        tab->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tab->window()));
        EXPECT_TRUE(waitUntil([again] { return QApplication::focusWidget() == again; }));
    }
}

TEST_F(ManagementScreensTest, TheJourneyTabRefusedSaysSoWithoutARetry)
{
    auto* tab = show(new JornadaTab(2, "Carla Mendes"));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().hasValue(); }));
    // The button is there at first, so its absence further down comes from the refusal.
    EXPECT_NE(button(tab, "Editar horário"), nullptr);
    // Switched on after the first load and followed by another month, so that the refusal reaches
    // a tab that was already showing data.
    setSwitch("refuse_management", true);
    tab->chooseMonth(tab->month().addMonths(-1).toString("yyyy-MM"));
    ASSERT_TRUE(waitUntil([tab] { return tab->isForbidden(); }));
    settleLayouts();
    EXPECT_TRUE(shows(tab, "Jornada indisponível"));
    EXPECT_EQ(button(tab, "Tentar novamente"), nullptr);
    EXPECT_EQ(button(tab, "Editar horário"), nullptr);
}

// The form is made once the member's setting is read, after the footer: the keyboard still meets the form first
// and "Cancelar" and "Salvar" last, also once a day switched on draws its controls.
TEST_F(ManagementScreensTest, TheScheduleEditorIsWalkedFromTheFormToItsFooter)
{
    JornadaScheduleEditor* editor = scheduleOf("Ana Souza");
    ASSERT_NE(editor, nullptr);
    settleLayouts();
    // Goes through the editor with Tab from the first button of the form and notes each stop: a
    // button by its text or else its tooltip, another widget by its object name. It ends at
    // "Salvar" or when nothing has the focus. The limit of 120 steps keeps a cycle that never
    // meets "Salvar" from running on for ever.
    const auto walk = [editor] {
        QStringList walked;
        button(editor, QStringLiteral("Horário fixo"))->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 120 && walked.value(walked.size() - 1) != u"Salvar"; ++step) {
            const QWidget* focused = QApplication::focusWidget();
            if (!focused)
                break;
            const auto* pressable = qobject_cast<const QAbstractButton*>(focused);
            walked.append(pressable && !pressable->text().isEmpty() ? pressable->text()
                    : pressable                                     ? pressable->toolTip()
                                                                    : focused->objectName());
            // The key is sent to the widget that has the focus at that moment, which moves on with
            // each step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return walked;
    };
    QStringList walked = walk();
    ASSERT_GE(walked.size(), 3);
    // The footer comes last in the order of Tab, with the form's tolerance field just before it.
    EXPECT_EQ(walked.mid(walked.size() - 2), QStringList({ "Cancelar", "Salvar" }));
    EXPECT_EQ(walked.value(walked.size() - 3), u"jornadaTolerance") << walked.join(u',').toStdString();
    // The button with this tooltip occurs once for a day that is switched on, so the count stands
    // for the working days.
    const qsizetype days = walked.count(QStringLiteral("Horário do dia"));

    WeekdayHoursEditor* week = editor->weekEditor();
    // Saturday's controls are made now, after the footer and after the other days. Without care
    // for the Tab order they would be reached after "Salvar", and the walk would end without
    // meeting them.
    week->controlsOf("6").toggle->click();
    settleLayouts();
    walked = walk();
    EXPECT_EQ(walked.count(QStringLiteral("Horário do dia")), days + 1) << "Saturday's controls are walked too";
    EXPECT_EQ(walked.value(walked.size() - 3), u"jornadaTolerance") << walked.join(u',').toStdString();
}

// A member configured from the keyboard: the page is drawn again after the save, and the keyboard is back on
// that member's "Configurar".
TEST_F(ManagementScreensTest, AMemberConfiguredFromTheKeyboardKeepsItsPlaceOnThePage)
{
    TimeClockSettingsScreen* screen = open();
    settleLayouts();
    // This pointer is used before the save only; the reload may replace the row together with its
    // button.
    QPushButton* configure = rowOf(screen, "Ana Souza")->configureButton();
    configure->setFocus(Qt::TabFocusReason);
    QTest::keyClick(configure, Qt::Key_Space);
    MemberConfigDialog* dialog = waitForDialog<MemberConfigDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Salvar")) != nullptr; }));
    // Counted before saving, so that the wait below is for the page's reload and not for its first
    // load.
    const size_t loads = service().requestsTo("GET", "/v1/time-clock/settings").size();
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Configuração de ponto atualizada."); }));
    ASSERT_TRUE(waitUntil([this, loads, screen] {
        return service().requestsTo("GET", "/v1/time-clock/settings").size() > loads && !screen->state().isLoading();
    }));
    // A widget reports focus only while its window is active, and the dialog has just closed over
    // this one.
    window().activateWindow();
    EXPECT_TRUE(waitUntil([screen] {
        // The row is found again at each poll, because the focus has to land on the new button and
        // not on the one that was pressed.
        TimeClockMemberRow* row = rowOf(screen, "Ana Souza");
        return row && row->configureButton()->isVisible() && row->configureButton()->hasFocus();
    })) << "the keyboard is back on the member's button";
}

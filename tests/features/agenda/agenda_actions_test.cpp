// The agenda's actions on one appointment, driven as a user would against the demo clinic: the status
// chip (shown at once, put back when the move fails or is declined), the actions menu, the cancellation
// with the waiting list, editing, the WhatsApp sends and the addresses the contact actions open.

#include "core/api/appointment/appointment_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/actions/appointment_cancel_dialog.h"
#include "features/agenda/actions/define_activity_dialog.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/appointment_detail/appointment_detail_dialog.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/signature_delivery.h"
#include "features/tasks/widgets/quick_task_form_dialog.h"

#include "agenda_page_driver.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "signing_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Takes the place of the desktop service in these tests. An address meant for the browser is kept
// in a list, so a test can compare exactly what would have been opened while no browser starts.
class AgendaActionsDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        // Every address is accepted, so what keeps one out of the list is the action's own check
        // before this call. A test that finds the list empty has therefore shown that the action
        // held the address back by itself.
        opened.append(url);
        return true;
    }
    // Kept in call order and across the actions of one test. A test either clears it between
    // cases, as the video room loop does, or counts on from what is already there, as the
    // execution guide test does.
    QList<QUrl> opened;
};

// Drives one agenda page against the demo service. Most tests call open(), take a visit in a known
// state from booked(), act through the chip, the detail or the actions object, and then read the
// outcome in three places: the requests the service recorded, the notices, and the page's own
// list. Tests that need just a dialog call session() and leave `screen` null, so they must not use
// the helpers that read it.
class AgendaActionsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the scope and the window used below belong to it.
        // Both overrides are in place before open() builds the page, so the page and its actions
        // find this clock and this desktop.
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1280, 860);
    }

    // Has to run before booked(), tap() or pickOnChip(), which all work through `screen`. It
    // returns once the first load of the week is over, so a test can look for appointments
    // straight away.
    AgendaScreen* open()
    {
        session();
        AgendaRouteValues route;
        route.view = QStringLiteral("week");
        screen = show(new AgendaScreen(route));
        // EXPECT rather than ASSERT: GoogleTest's fatal assertions return without a value and so
        // fit only functions returning void. A load that does not finish is reported here and the
        // test goes on.
        EXPECT_TRUE(settled());
        return screen;
    }

    // Waits for the page to be at rest at one moment. A load that starts later, for instance from
    // a change event of the service, is not covered, which is why status checks go through
    // showsStatus() instead.
    bool settled()
    {
        return waitUntil([this] { return !screen->state().isFetching() && !screen->state().isLoading(); });
    }

    // Leaves the visit's patient nothing booked after it, so that completing it offers the return.
    // The visit's patient owes R$ 150,00 for it, entry "e9".
    void owePending(const QJsonObject& visit)
    {
        // Needs the visit booked() returned, because the entry is tied to it by appointment_id,
        // copied just as the visit carries it. With 15000 cents pending and no paid amount, the
        // whole sum is open. The answer stays in place for the later requests of the test.
        service().replace("GET", "/v1/financial/entries",
            FakeAnswer::json(QJsonObject { { "entries",
                QJsonArray { QJsonObject { { "id", "e9" }, { "appointment_id", visit.value("id") },
                    { "status", "pending" }, { "amount_cents", 15000 } } } } }));
    }

    // Walks both collections of the demo store and removes the same patient's appointments that
    // start after the visit. The comparison is strict, so the visit itself stays: for a visit at
    // 10:00, one at 09:00 is kept and one at 11:00 goes.
    void bookNothingAfter(const QJsonObject& visit)
    {
        dev::DemoStore& store = devService().store();
        // Ids may arrive as JSON numbers or as text. Going through QVariant gives the same text
        // for 7 and "7", whereas QJsonValue::toString() alone returns an empty string for a number
        // and would match the wrong records.
        const QString patient = visit.value("patient_id").toVariant().toString();
        const auto startOf = [](const QJsonObject& appointment) {
            // Parsed rather than compared as text, so two times written with different offsets are
            // ordered by the instant they name.
            return QDateTime::fromString(appointment.value("starts_at").toString(), Qt::ISODate);
        };
        for (const char* collection : { "appointments", "patient_appointments" }) {
            for (const QJsonValue& value : store.all(collection)) {
                const QJsonObject other = value.toObject();
                if (other.value("patient_id").toVariant().toString() == patient && startOf(other) > startOf(visit))
                    store.remove(collection, dev::DemoStore::idText(other.value("id")));
            }
        }
    }

    // A booked appointment with a patient and no execution yet, set back to "scheduled" on the service and on
    // screen.
    QJsonObject booked(int skip = 0)
    {
        // A copy: the reload below replaces the page's list, and with it the records it held.
        const JsonList listed = screen->state().appointments();
        for (const QJsonObject& appointment : listed) {
            // The skip counter goes down only for visits that pass the first two tests, because ||
            // stops at the first true operand. With booked(0) the first usable visit is taken;
            // with booked(1) it uses up the count and the second one is returned.
            if (appointment.value("patient_id").toVariant().toString().isEmpty()
                || appointment.value("has_execution").toBool() || skip-- > 0)
                continue;
            const QString id = appointment.value("id").toVariant().toString();
            // The status is written through the API and not through the chip, so the set-up does
            // not depend on the actions under test. The reload that follows brings the stored
            // status to the page.
            waitForTask(readProvider(appointmentApiProvider).updateAppointment(id, { { "status", "scheduled" } }));
            waitForTask(screen->state().reload());
            // A reload started by the service's change event may still be on its way.
            EXPECT_TRUE(showsStatus(appointment, "scheduled"));
            // Forgets the requests of the set-up, its own PUT included, so puts() afterwards
            // counts what the test's action sent. A test that still needs earlier counts must read
            // them before it calls booked() again.
            service().clearRequests();
            // Looked up in the reloaded page and not taken from `listed`, whose record may still
            // carry the status it had before the reset.
            return shown(id);
        }
        // Reached when no listed visit is left that has a patient and no execution. FAIL() cannot
        // be used in a function that returns a value, so the failure is recorded and an empty
        // object handed back.
        ADD_FAILURE() << "no appointment with a patient in the demo week";
        return {};
    }

    // An empty object means that the page does not list the id, which the deletion tests take as
    // proof that the visit is gone. The result is a copy: it keeps its status while the page moves
    // on, so it has to be looked up again after an action.
    QJsonObject shown(const QString& id) const
    {
        for (const QJsonObject& appointment : screen->state().appointments()) {
            if (appointment.value("id").toVariant().toString() == id)
                return appointment;
        }
        return {};
    }

    // Loads started by the service's change events may land after the action's own reload.
    bool showsStatus(const QJsonObject& appointment, const QString& status)
    {
        // Both conditions are tested in the same poll. The status alone could be the one the page
        // shows before the service has answered, and a page at rest alone could still hold the old
        // status.
        return waitUntil([&] { return settledNow() && shown(idOf(appointment)).value("status").toString() == status; });
    }

    // The condition settled() waits for, looked at once and without waiting. The lost-answer test
    // needs it in this form, to show that the page is already at rest when the notice appears.
    bool settledNow() const { return !screen->state().isFetching() && !screen->state().isLoading(); }

    // Gives the id as text whether the record holds a number or a string, so it can be put in a
    // path or compared. A record without an id gives an empty text.
    static QString idOf(const QJsonObject& appointment) { return appointment.value("id").toVariant().toString(); }

    // Opens the edit form of `appointment` with a note typed, the slot question answered yes ahead.
    AppointmentFormDialog* editWithNotes(const QJsonObject& appointment)
    {
        // Assigned inside the wait's condition, so after a successful wait it points to the form
        // found by the last poll. The caller gets null both when "Editar" could not be picked and
        // when no form appeared, and has to check it before use.
        AppointmentFormDialog* form = nullptr;
        if (!choose(appointment, "Editar")
            || !waitUntil([&] { return (form = visibleDialog<AppointmentFormDialog>()) != nullptr; }))
            return nullptr;
        form->findChild<QPlainTextEdit*>(QStringLiteral("appointmentNotes"))
            ->setPlainText(QStringLiteral("Trazer exames"));
        clock.advance(std::chrono::seconds(1));
        // Queued here although the caller clicks "Salvar" later. The answer goes to the next
        // question asked under this key, so another confirmation raised in between would use it
        // up.
        answers().answerNext(confirmDialogKey, QVariant(true));
        return form;
    }

    // Covers this one visit's path since the requests were last cleared, which booked() does.
    // After another booked() the count starts again from zero.
    std::vector<RecordedRequest> puts(const QJsonObject& appointment)
    {
        return service().requestsTo("PUT", "/v1/appointments/" + idOf(appointment));
    }

    // Looks for the whole text among all the notices, not just the newest. A text that is still
    // listed from an earlier step satisfies it at once, so tests that expect the same words twice
    // use newestNotice() and noticesSince().
    bool noticeShown(const QString& text)
    {
        return waitUntil([this, text] { return notices().contains(text); });
    }

    // A popup menu is a window of its own even when it has a parent, so it is found among the
    // application's top-level widgets. The object name keeps other menus out, and the visibility
    // check leaves out a menu that was closed but not yet deleted.
    static QMenu* openMenu()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(top);
            if (menu && menu->isVisible() && menu->objectName() == u"appointmentDetailMoreMenu")
                return menu;
        }
        return nullptr;
    }

    // Null is a result in its own right: tap() polls until it is no longer null, and the link test
    // uses it to show that no detail opened for an unknown appointment.
    static AppointmentDetailDialog* openDetail()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<AppointmentDetailDialog*>(top);
            if (dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static QStringList menuTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Separators are actions too and would add empty texts to the list.
            if (!action->isSeparator())
                texts.append(action->text());
        }
        return texts;
    }

    // Taps the appointment; its detail opens.
    AppointmentDetailDialog* tap(const QJsonObject& appointment)
    {
        // The page's signal is emitted directly, so the test does not depend on where the week
        // view draws the appointment. The detail is opened for the record passed here, with
        // whatever status that copy holds.
        emit screen->appointmentOpened(appointment);
        AppointmentDetailDialog* dialog = nullptr;
        // The result of the wait is not needed: when the time runs out `dialog` is still null, and
        // that is what callers check.
        waitUntil([&dialog] { return (dialog = openDetail()) != nullptr; });
        return dialog;
    }

    // The more menu of an open detail.
    static QMenu* openMore(AppointmentDetailDialog* dialog)
    {
        // Null stands for two cases, a detail without a more button and a menu that did not come
        // up. pick() treats both as "no menu".
        auto* more = dialog->findChild<QPushButton*>(QStringLiteral("appointmentDetailMore"));
        if (!more)
            return nullptr;
        more->click();
        QMenu* menu = nullptr;
        waitUntil([&menu] { return (menu = openMenu()) != nullptr; });
        return menu;
    }

    // Picks `entry` in an open detail: a button of its actions bar (by its label, or its full label when
    // the bar is narrow) or an entry of its more menu.
    bool pick(AppointmentDetailDialog* dialog, const QString& entry)
    {
        // The bar is searched before the menu, so an entry is found wherever the detail placed it.
        // Hidden buttons are passed over because click() would fire them although a user could not
        // reach them.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible() && (button->text() == entry || button->toolTip() == entry)) {
                // Returns right after the click. The click may close the dialog and delete its
                // buttons, so the list of children must not be walked any further.
                button->click();
                return true;
            }
        }
        QMenu* menu = openMore(dialog);
        if (menu) {
            for (QAction* action : menu->actions()) {
                if (action->text() == entry) {
                    // trigger() runs the action without a mouse event, and then the menu does not
                    // close by itself as it does after a real click. Left open, it would be the
                    // one openMenu() finds next time.
                    action->trigger();
                    menu->close();
                    return true;
                }
            }
            ADD_FAILURE() << "no entry " << entry.toStdString() << " in " << menuTexts(menu).join(", ").toStdString();
            menu->close();
        }
        // The entry was in neither place. The detail is closed so that the next tap() does not
        // find this one again. When no menu opened at all, no failure has been recorded yet, so
        // callers have to assert the returned value.
        dialog->reject();
        return false;
    }

    // Taps the appointment and picks `entry` in its detail.
    bool choose(const QJsonObject& appointment, const QString& entry)
    {
        // The detail is opened with the record given here. After a status change the tests pass
        // shown(id) rather than their first copy, so that the detail offers the entries of the new
        // status.
        AppointmentDetailDialog* dialog = tap(appointment);
        return dialog && pick(dialog, entry);
    }

    void pickOnChip(const QJsonObject& appointment, const QString& status)
    {
        // Emits the grid's signal with the record as the test holds it and does not go through the
        // chip's own choices. So any text can be sent as a status, which is how the unknown code
        // "archived" reaches the actions.
        emit agendaDayGrid(screen)->statusChangeRequested(appointment, status);
    }

    ManualClock clock;
    AgendaActionsDesktop desktop;
    // Set by open() and replaced by the link test when it shows another page. It is null before
    // that.
    AgendaScreen* screen = nullptr;
};

} // namespace

// Goes through the four moves that ask nothing first. In each round the body has to be the status
// and nothing else, and the notice has its own wording. booked() puts the visit back to
// "scheduled" in between, so the same one can serve every round.
TEST_F(AgendaActionsTest, ChipMovesSendTheNewStatusAndLeaveTheReloadedOneOnScreen)
{
    open();
    struct Case
    {
        QString picked;
        QString notice;
    };
    const std::vector<Case> cases {
        { "confirmed", "Agendamento confirmado" },
        { "waiting", "Paciente em espera (aguardando atendimento)" },
        { "in_progress", "Paciente em atendimento" },
        { "no_show", "Falta registrada" },
    };
    for (const Case& c : cases) {
        const QJsonObject appointment = booked();
        pickOnChip(appointment, c.picked);
        ASSERT_TRUE(noticeShown(c.notice)) << c.picked.toStdString();
        // Fatal on purpose, because the next line takes front(), which is undefined on an empty
        // vector.
        ASSERT_EQ(puts(appointment).size(), 1u);
        EXPECT_EQ(puts(appointment).front().json().toObject(), QJsonObject({ { "status", c.picked } }));
        EXPECT_TRUE(showsStatus(appointment, c.picked)) << c.picked.toStdString();
    }

    // The status it already has, and a code the agenda does not know, send nothing.
    const QJsonObject appointment = booked();
    pickOnChip(appointment, "scheduled");
    // A known move appears on the page at once, so the status read below also shows that the
    // unknown code was not displayed: it is still "scheduled".
    pickOnChip(appointment, "archived");
    EXPECT_TRUE(puts(appointment).empty());
    EXPECT_EQ(shown(idOf(appointment)).value("status"), "scheduled");
}

// A completed appointment's detail issues its service invoice through the one emission dialog.
TEST_F(AgendaActionsTest, ACompletedAppointmentIssuesItsInvoice)
{
    open();
    const QJsonObject appointment = booked();
    // Completed through the API, because the chip would ask for a confirmation and post the
    // execution guide, neither of which belongs to this test. The detail is then opened from the
    // reloaded record, which carries the new status.
    waitForTask(
        readProvider(appointmentApiProvider).updateAppointment(idOf(appointment), { { "status", "completed" } }));
    waitForTask(screen->state().reload());
    ASSERT_TRUE(showsStatus(appointment, "completed"));
    ASSERT_TRUE(choose(shown(idOf(appointment)), QStringLiteral("Emitir NFS-e")));
    EmitNfseDialog* dialog = nullptr;
    // The dialog being visible is not enough: its body is read only once it has stopped loading.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmitNfseDialog>()) && !dialog->isLoading(); }));
    const QJsonObject body = dialog->body();
    EXPECT_EQ(body.value(u"source_type").toString(), u"appointment");
    EXPECT_EQ(body.value(u"appointment_id").toString(), idOf(appointment));
    // The patient's id goes as the service keys patients (a number), whichever way the appointment gave it.
    EXPECT_TRUE(body.value(u"patient_id").isDouble());
    EXPECT_EQ(body.value(u"patient_id").toVariant().toString(), appointment.value("patient_id").toVariant().toString());
    EXPECT_FALSE(body.contains(u"amount_cents")) << "the service prices what it issues from";
    dialog->reject();
}

TEST_F(AgendaActionsTest, FailedChipMovePutsTheOldStatusBackAndSaysWhy)
{
    open();
    const QJsonObject appointment = booked();
    // Replaced after booked(), whose own PUT has to succeed. For the same reason the loop below
    // keeps one visit for all three rounds: each refused move leaves it "scheduled", so no new
    // set-up is needed.
    service().replace(
        "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "message", "Agenda bloqueada." } }, 422));
    // The part after the colon is the service's message and the part before it depends on the
    // move. "confirmed" and "no_show" have their own wording, while "in_progress" gets the general
    // one about updating the status.
    const std::vector<std::pair<QString, QString>> cases {
        { "confirmed", "Erro ao confirmar: Agenda bloqueada." },
        { "in_progress", "Erro ao atualizar status: Agenda bloqueada." },
        { "no_show", "Erro ao registrar falta: Agenda bloqueada." },
    };
    for (const auto& [picked, notice] : cases) {
        pickOnChip(appointment, picked);
        // Shown at once, before the service answered.
        EXPECT_EQ(shown(idOf(appointment)).value("status"), picked);
        ASSERT_TRUE(noticeShown(notice)) << notice.toStdString();
        EXPECT_TRUE(showsStatus(appointment, "scheduled"));
    }
}

TEST_F(AgendaActionsTest, ChipCancelAsksWhileShowingCancelledAndANoPutsItBack)
{
    open();
    const QJsonObject appointment = booked();
    // No answer is queued for the dialog's key, so the dialog itself opens and can be examined and
    // clicked. Tests that just need its outcome queue the answer instead.
    pickOnChip(appointment, "cancelled");
    AppointmentCancelDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppointmentCancelDialog>()) != nullptr; }));
    // The page already reads "cancelled" while the question is open, although nothing has been
    // sent. That is why "Não" has a status to put back, and why no PUT may be found at the end.
    EXPECT_EQ(shown(idOf(appointment)).value("status"), "cancelled");
    EXPECT_TRUE(shows(dialog, "Deseja cancelar este agendamento?"));
    ASSERT_NE(dialog->findChild<QCheckBox*>("appointmentCancelWaitlist"), nullptr);
    // The box starts unticked: putting the patient on the waiting list is something the user has
    // to choose.
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("appointmentCancelWaitlist")->isChecked());
    grabToPng(dialog, "agenda_cancel_dialog");

    ASSERT_TRUE(click(dialog, QStringLiteral("Não")));
    ASSERT_TRUE(showsStatus(appointment, "scheduled"));
    EXPECT_TRUE(puts(appointment).empty());
}

TEST_F(AgendaActionsTest, CancelWithTheWaitingListSendsBothAndOffersTheFreedSlot)
{
    open();
    QList<QJsonObject> offered;
    // Takes the place of the step that offers the freed slot, so the test sees which appointment
    // was handed on. The parameter is taken by value because a coroutine may go on after the
    // caller's argument is gone.
    agendaActions(screen)->setSeams({ .offerFreedSlot = [&offered](QJsonObject freed) -> QCoro::Task<> {
        offered.append(freed);
        co_return;
    } });
    const QJsonObject appointment = booked();
    // The queued value becomes the dialog's result. With `true`, the cancellation is followed by a
    // second write, the waiting list request, and both are checked below.
    answers().answerNext(AppointmentCancelDialog::dialogKey, QVariant(true));
    ASSERT_TRUE(choose(appointment, "Cancelar"));

    ASSERT_TRUE(noticeShown("Agendamento cancelado e paciente na lista de espera"));
    // contains() on a string list compares whole texts, so the longer notice does not satisfy this
    // line. The cancellation is told by itself and then once more together with the waiting list.
    EXPECT_TRUE(notices().contains("Agendamento cancelado"));
    EXPECT_EQ(puts(appointment).front().json().toObject(), QJsonObject({ { "status", "cancelled" } }));
    const auto requests = service().requestsTo("POST", "/v1/appointment-requests");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().json().toObject().value("patient_id").toVariant().toString(),
        appointment.value("patient_id").toVariant().toString());
    // The freed slot is handed on after the notices may already be there, so it is waited for and
    // not read at once.
    ASSERT_TRUE(waitUntil([&offered] { return !offered.isEmpty(); }));
    EXPECT_EQ(idOf(offered.front()), idOf(appointment));
}

TEST_F(AgendaActionsTest, MenuListsTheActionsAndConfirmsAndDeletes)
{
    open();
    const QJsonObject appointment = booked();
    AppointmentDetailDialog* dialog = tap(appointment);
    ASSERT_TRUE(dialog);
    QStringList texts;
    // Bar and menu are gathered into one list, so the test fixes which actions are offered and not
    // where each of them is placed. A button that shows no text is named by its tooltip.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible())
            texts.append(button->text().isEmpty() ? button->toolTip() : button->text());
    }
    QMenu* menu = openMore(dialog);
    ASSERT_TRUE(menu);
    texts += menuTexts(menu);
    for (const char* expected : { "Editar", "Confirmar", "Aguardando", "Cancelar", "Excluir" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    grabToPng(menu, "agenda_actions_menu");
    // Both windows are closed before choose() opens the detail again. Otherwise openMenu() and
    // openDetail() could find the ones from this first look.
    menu->close();
    dialog->reject();

    ASSERT_TRUE(choose(appointment, "Confirmar"));
    ASSERT_TRUE(noticeShown("Agendamento confirmado"));
    EXPECT_TRUE(showsStatus(appointment, "confirmed"));

    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(choose(shown(idOf(appointment)), "Excluir"));
    ASSERT_TRUE(noticeShown(QStringLiteral("Agendamento excluído")));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/appointments/" + idOf(appointment)).size(), 1u);
    // The notice does not prove that the list was read again, so the visit's absence is waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return shown(idOf(appointment)).isEmpty(); }));
}

// The write may be done though its answer was lost: told as unknown, and the page shows what the service holds.
TEST_F(AgendaActionsTest, AWriteWhoseAnswerIsLostIsToldAsUnknownAndTheDayReadAgain)
{
    open();
    // No change message redraws the page: only the action's own reading can.
    devService().store().setChangeListener([](const QString&) {});
    struct Case
    {
        const char* entry;
        const char* method;
        const char* status; // none: the appointment is gone
    };
    // The two rounds end differently: after the lost PUT the visit is still listed with its new
    // status, and after the lost DELETE it is gone. A null status selects the second check.
    const Case cases[] = {
        { "Confirmar", "PUT", "confirmed" },
        { "Excluir", "DELETE", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const QJsonObject appointment = booked();
        const QString path = "/v1/appointments/" + idOf(appointment);
        // With this fault the service does the write and the answer is then dropped. The store has
        // changed although the action sees a failure, which is the situation the notice has to
        // describe.
        service().injectFault(c.method, path, { FakeFault::Kind::dropAfterWork });
        answers().answerNext(confirmDialogKey, QVariant(true));
        // Both rounds expect the same text, so the notices are counted from here. Otherwise the
        // second round would pass on the first one's notice.
        const int since = newestNotice();
        ASSERT_TRUE(choose(appointment, QString::fromUtf8(c.entry)));
        ASSERT_TRUE(waitUntil([&] { return !noticesSince(since).isEmpty(); }));
        // The whole list is compared, so a success text or an additional error next to the
        // unconfirmed one would fail the test.
        EXPECT_EQ(noticesSince(since), QStringList { ErrorTexts::unconfirmedSave });
        EXPECT_TRUE(settledNow()) << "the day is read before the notice";
        if (c.status)
            EXPECT_EQ(shown(idOf(appointment)).value("status").toString(), c.status);
        else
            EXPECT_TRUE(shown(idOf(appointment)).isEmpty());
        // One request means that the action did not repeat the write by itself after the answer
        // was lost.
        EXPECT_EQ(service().requestsTo(c.method, path).size(), 1u);
    }
}

TEST_F(AgendaActionsTest, EditSavesWithPutAndHandsTheAddedActivityOn)
{
    open();
    QList<QJsonObject> created;
    // Lets one seam serve both halves of the test: the added activity is recorded in either case,
    // and with the flag set the seam then throws.
    bool failAdded = false;
    agendaActions(screen)->setSeams({ .createAdditional = [&](QJsonObject added) -> QCoro::Task<> {
        created.append(added);
        if (failAdded)
            throw std::runtime_error("sem sala");
        // The co_return makes this lambda a coroutine, so the exception above is kept in the task
        // and reaches whoever awaits it, instead of leaving the call directly.
        co_return;
    } });
    const QJsonObject appointment = booked();
    const QJsonObject added { { "service", "Retoque" } };
    // This object is what the form would hand back. The plan flag leads to the longer notice, the
    // note goes into the PUT, and additional_appointments is taken out of the body and given to
    // the seam.
    answers().answerNext(AppointmentFormDialog::dialogKey,
        QVariant(QJsonObject {
            { "notes", "Trazer exames" }, { "is_plan_session", true }, { "additional_appointments", added } }));
    ASSERT_TRUE(choose(appointment, "Editar"));
    ASSERT_TRUE(noticeShown("Agendamento atualizado e vinculado ao plano"));
    ASSERT_EQ(puts(appointment).size(), 1u);
    const QJsonObject body = puts(appointment).front().json().toObject();
    EXPECT_EQ(body.value("notes"), "Trazer exames");
    EXPECT_FALSE(body.contains("additional_appointments"));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.front(), added);

    // In the second half the edit is stored and the added activity fails. The notice has to say
    // both, and it is compared by its beginning because the error's own words follow the colon.
    failAdded = true;
    answers().answerNext(AppointmentFormDialog::dialogKey,
        QVariant(QJsonObject { { "notes", "b" }, { "additional_appointments", added } }));
    ASSERT_TRUE(choose(shown(idOf(appointment)), "Editar"));
    EXPECT_TRUE(waitUntil([this] {
        const QStringList shownNotices = notices();
        return std::any_of(shownNotices.cbegin(), shownNotices.cend(), [](const QString& text) {
            return text.startsWith(QStringLiteral("Agendamento salvo, mas a atividade somada não foi criada: "));
        });
    }));
}

// The edit form offers, besides the rooms of the catalogue, the rooms the shown period's appointments name.
TEST_F(AgendaActionsTest, EditOffersTheRoomsThePeriodsAppointmentsName)
{
    open();
    // The room is put on the second usable visit, while the first one is edited below. Finding it
    // among the options therefore shows that the list is built from the other appointments of the
    // period too.
    const QJsonObject other = booked(1);
    // Written straight to the store. The page's own list does not have the room until the reload
    // on the next line.
    devService().store().update("appointments", idOf(other), QJsonObject { { "room", "Sala do Jardim" } });
    waitForTask(screen->state().reload());
    const QJsonObject appointment = booked();
    ASSERT_TRUE(choose(appointment, "Editar"));
    AppointmentFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
    auto* rooms = form->findChild<AppSelectField*>(QStringLiteral("appointmentRoom"));
    ASSERT_NE(rooms, nullptr);
    QStringList labels;
    for (const AppSelectOption& option : rooms->options())
        labels.append(option.label);
    EXPECT_TRUE(labels.contains(u"Sala do Jardim")) << labels.join(u", ").toStdString();
    form->reject();
}

// The edit form closes only once the change is stored: a refused save leaves it open with what was typed.
TEST_F(AgendaActionsTest, EditRefusedByTheServiceKeepsTheFormAndItsFields)
{
    open();
    const QJsonObject appointment = booked();
    // Set after booked(), whose reset of the status is a PUT as well and would be refused too.
    service().replace("PUT", "/v1/appointments/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Agenda travada para edição" } }, 422));
    AppointmentFormDialog* form = editWithNotes(appointment);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !puts(appointment).empty(); }));
    // The recorded request shows that the PUT arrived, not that its refusal was dealt with, so
    // pending events are run before the form is looked at.
    QCoreApplication::processEvents();
    // The pointers are compared, so a form that was closed and opened again with the same note
    // would not pass.
    ASSERT_EQ(visibleDialog<AppointmentFormDialog>(), form);
    EXPECT_EQ(form->findChild<QPlainTextEdit*>(QStringLiteral("appointmentNotes"))->toPlainText(),
        QStringLiteral("Trazer exames"));
    form->reject();
}

// An edit left after a lost answer may be stored: the agenda is read again, without telling it saved.
TEST_F(AgendaActionsTest, AnEditLeftAfterALostAnswerHasTheAgendaReadAgain)
{
    open();
    const QJsonObject appointment = booked();
    AppointmentFormDialog* form = editWithNotes(appointment);
    ASSERT_NE(form, nullptr);
    // The fault is placed on this visit's path after the form is open, so it meets the PUT that
    // "Salvar" sends.
    service().injectFault(
        "PUT", QStringLiteral("/v1/appointments/") + idOf(appointment), { FakeFault::Kind::dropAfterWork });
    // Read again once the answer was lost, while the form is still open or as it closes.
    const std::size_t reads = service().requestsTo("GET", "/v1/appointments").size();
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    // Clicking a disabled button does nothing, so the test waits until "Cancelar" can be pressed.
    // The button is looked up at every poll and not kept.
    ASSERT_TRUE(waitUntil([form] { return button(form, "Cancelar") && button(form, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/appointments").size() > reads; }))
        << "the agenda is read again";
    // filter() matches parts of a text, so this also rules out longer forms such as "Agendamento
    // atualizado e vinculado ao plano".
    EXPECT_TRUE(noticesOn(window()).filter(QStringLiteral("Agendamento atualizado")).isEmpty());
}

TEST_F(AgendaActionsTest, ConfirmationSendShowsTheServiceWordsAndNeverCallsARefusalSent)
{
    open();
    const QJsonObject appointment = booked();
    const QString path = QStringLiteral("/v1/appointments/{id}/send-confirmation");
    struct Case
    {
        const char* name;
        // Without a value the demo service answers by itself. That case has to be the first one,
        // since an answer set with replace() stays in force for the rounds after it.
        std::optional<FakeAnswer> answer;
        QString notice;
    };
    // The demo clinic's confirmation automation switched off on the automations page.
    devService().store().update("automation_flows", "confirmacao", QJsonObject { { "enabled", false } });
    // The demo's refusal is shown in the service's words. A 409 that carries a status but no
    // message gets the page's own text, and so does the 500, whose "Falhou" is not passed on to
    // the user.
    const std::vector<Case> cases {
        { "no automation (demo)", std::nullopt, QStringLiteral("Nenhuma automação de confirmação está ativa.") },
        { "refused without words", FakeAnswer::json(QJsonObject { { "status", "no_automation" } }, 409),
            QStringLiteral("Não foi possível enviar a confirmação agora.") },
        { "sent", FakeAnswer::json(QJsonObject { { "ok", true } }),
            QStringLiteral("Confirmação enviada pelo WhatsApp.") },
        { "server error", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500),
            QStringLiteral("Não foi possível enviar a confirmação agora.") },
    };
    for (const Case& c : cases) {
        if (c.answer)
            service().replace("POST", path, *c.answer);
        ASSERT_TRUE(choose(appointment, QString::fromUtf8("Enviar confirmação pro paciente")));
        // Each answer's text differs from the one before it, so the newest notice tells them apart.
        EXPECT_TRUE(waitUntil([this, &c] { return !notices().isEmpty() && notices().last() == c.notice; }))
            << c.name << ": " << notices().join(" | ").toStdString();
    }
}

// A confirmation whose answer was lost may have reached the patient: told as unconfirmed, and sending it
// again uses the first key, so the patient gets one message.
TEST_F(AgendaActionsTest, AConfirmationWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    open();
    const QJsonObject appointment = booked();
    const QString route = QStringLiteral("/v1/appointments/{id}/send-confirmation");
    service().replace("POST", route, FakeAnswer::json(QJsonObject { { "ok", true } }));
    // The fault is used up by the first send. The second one gets the fixed answer set on the line
    // above and is told as sent.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(choose(appointment, QString::fromUtf8("Enviar confirmação pro paciente")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(choose(appointment, QString::fromUtf8("Enviar confirmação pro paciente")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Confirmação enviada pelo WhatsApp.")); }));
    const QString path
        = QStringLiteral("/v1/appointments/%1/send-confirmation").arg(appointment.value(u"id").toVariant().toString());
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    ASSERT_EQ(keys.size(), 2);
    // Two empty keys would also be equal, so the first is checked for content before the two are
    // compared.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
}

// A double click on the row's send button presses it twice while the first message is on its way: the
// patient gets one message; a press after the answer sends again.
TEST_F(AgendaActionsTest, ASecondPressWhileTheConfirmationIsOnItsWaySendsNothingMore)
{
    open();
    const QJsonObject appointment = booked();
    // The delay keeps the first send open while the second press is made. It has to stay shorter
    // than the time noticeShown() waits, or the test would fail before the answer arrives.
    service().replace("POST", "/v1/appointments/{id}/send-confirmation",
        FakeAnswer::json(QJsonObject { { "ok", true } }).after(std::chrono::milliseconds(3500)));
    const QString path = QStringLiteral("/v1/appointments/%1/send-confirmation").arg(idOf(appointment));
    ASSERT_TRUE(agendaDayGrid(screen));
    emit agendaDayGrid(screen)->rowActionTriggered(AppointmentRowActionKind::sendConfirmation, appointment);
    // The second press comes after the first request was recorded and long before its answer, so
    // it falls in the interval under test.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 1; }));
    emit agendaDayGrid(screen)->rowActionTriggered(AppointmentRowActionKind::sendConfirmation, appointment);
    ASSERT_TRUE(noticeShown(QStringLiteral("Confirmação enviada pelo WhatsApp.")));
    ASSERT_TRUE(settled());
    // Counted after the notice and with the page at rest, so a second message sent late would be
    // seen as well.
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);

    // The earlier answer has arrived, so this press is a new send and gets a key of its own. A
    // send whose answer was lost keeps its key instead, as the test before this one shows.
    emit agendaDayGrid(screen)->rowActionTriggered(AppointmentRowActionKind::sendConfirmation, appointment);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 2; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    EXPECT_NE(keys.front(), keys.back()) << "a send after the answer is a new message";
}

// A second press while a status change travels (the chip picked again, "Iniciar atendimento" clicked twice)
// sends nothing more; a press after the answer sends again.
TEST_F(AgendaActionsTest, ASecondPressWhileTheStatusChangeTravelsSendsNothingMore)
{
    struct Case
    {
        const char* name;
        const char* status;
        // Null marks the round that calls startCare(), which ends by leaving for the record and
        // not in a notice. press() and the checks below both branch on it.
        const char* notice;
    };
    const Case cases[] = {
        { "the chip picked again", "confirmed", "Agendamento confirmado" },
        { "care started twice", "completed", nullptr },
    };
    open();
    AgendaAppointmentActions* actions = agendaActions(screen);
    QSignalSpy moves(screen, &AgendaScreen::navigationRequested);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject appointment = booked();
        // Set after booked(), so the set-up is not slowed down. The fixed answer hands the visit
        // back as it was, and the four seconds leave room for the second press while the first is
        // under way.
        service().replace("PUT", "/v1/appointments/{id}",
            FakeAnswer::json(QJsonObject { { "appointment", appointment } }).after(std::chrono::milliseconds(4000)));
        // Returns without waiting for the action: the signal is just emitted, and the task
        // startCare() returns is not awaited. QCoro tasks start running when they are called, so
        // the request goes out while the test is free to press again.
        const auto press = [&] {
            if (c.notice)
                pickOnChip(appointment, c.status);
            else
                actions->startCare(appointment);
        };
        const int since = newestNotice();
        const qsizetype movesBefore = moves.size();
        press();
        ASSERT_TRUE(waitUntil([&] { return puts(appointment).size() == 1; }));
        press();
        if (c.notice) {
            ASSERT_TRUE(waitUntil([&] { return noticesSince(since).contains(QString::fromUtf8(c.notice)); }));
            EXPECT_EQ(noticesSince(since).count(QString::fromUtf8(c.notice)), 1);
        } else {
            ASSERT_TRUE(waitUntil([&] { return moves.size() > movesBefore; }));
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(puts(appointment).size(), 1u);
        // A move on the chip stays on the agenda. Starting care leaves for the record exactly
        // once, even though it was pressed twice.
        EXPECT_EQ(moves.size() - movesBefore, c.notice ? 0 : 1);
        EXPECT_EQ(puts(appointment).front().json().toObject().value("status").toString(), c.status);

        // The same answer without the delay, so the last press ends quickly. It has to be the
        // second PUT in the list, which shows that the block on further presses was lifted once
        // the first answer came.
        service().replace(
            "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "appointment", appointment } }));
        press();
        EXPECT_TRUE(waitUntil([&] { return puts(appointment).size() == 2; })) << "a press after the answer counts";
        ASSERT_TRUE(settled());
    }
}

TEST_F(AgendaActionsTest, ContactActionsOpenOnlySafeAddressesBuiltFromEncodedIds)
{
    open();
    AgendaAppointmentActions* actions = agendaActions(screen);
    QSignalSpy moves(screen, &AgendaScreen::navigationRequested);
    QJsonObject appointment = booked();
    // An id with path characters shows the encoding. "7/../x" becomes "7%2F..%2Fx", a single path
    // segment, where the raw text would climb to another address.
    appointment.insert("patient_id", "7/../x");
    appointment.insert("service", QStringLiteral("Limpeza de pele"));
    actions->openMedicalRecord(appointment);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toString(), "/pacientes/7%2F..%2Fx/prontuario?tab=evolucao");
    // The new term goes over the agenda: leaving it comes back.
    const AppRouter& router = readProvider(appRouterProvider);
    // The stack's size is taken before the request, because the term is pushed on top of the
    // agenda. One page more and no further navigation signal tell this apart from leaving the
    // agenda.
    const qsizetype pages = router.stack().size();
    waitForTask(actions->requestSignature(appointment));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(router.stack().size(), pages + 1);
    // The query encodes the title as a form does: spaces become "+" and the long dash its three
    // UTF-8 bytes, %E2%80%94. The service's name, set above, ends the title.
    EXPECT_EQ(
        router.current().location(), "/assinaturas/novo?patient_id=7%2F..%2Fx&title=Termo+%E2%80%94+Limpeza+de+pele");

    struct Room
    {
        QString url;
        bool opened;
    };
    // Just the https address may reach the desktop. The other two are told in a notice that
    // carries the link as text, so for each room exactly one of the two outcomes has to hold.
    for (const Room& room : { Room { "https://video.example/sala/1", true },
             Room { "http://video.example/sala", false }, Room { "javascript:alert(1)", false } }) {
        desktop.opened.clear();
        // insert() replaces the value of an existing key, so one record serves all three rooms.
        appointment.insert("telemedicine", QJsonObject { { "professional_url", room.url } });
        waitForTask(actions->openTelemedicine(appointment));
        EXPECT_EQ(desktop.opened.size(), room.opened ? 1 : 0) << room.url.toStdString();
        EXPECT_EQ(notices().contains(QStringLiteral("Não foi possível abrir a sala. Link: ") + room.url), !room.opened);
    }

    // The demo appointment has no video room: the service refuses the link with its own words.
    waitForTask(actions->sendTelemedicineLink(booked()));
    EXPECT_TRUE(noticeShown(QStringLiteral("Este agendamento não é por vídeo.")));

    // Without a patient id there is no one to open a chat with, so the action ends in a notice
    // that says so.
    appointment.remove("patient_id");
    waitForTask(actions->openWhatsAppChat(appointment));
    EXPECT_TRUE(noticeShown(QStringLiteral("Paciente não vinculado ao agendamento")));
}

TEST_F(AgendaActionsTest, PendingCategoryIsDefinedBeforeCareAndTheAnswerReachesTheRecord)
{
    open();
    const JsonList& procedures = screen->state().reference().procedures;
    ASSERT_FALSE(procedures.isEmpty());
    const QJsonObject procedure = procedures.first();
    QJsonObject appointment = booked();
    // Put on the test's copy and not in the store: the action decides from the record it is
    // handed.
    appointment.insert("pending_category_id", "cat-x");

    // An empty answer stands for a dismissed dialog. The action then returns false, which tells
    // its caller not to go on, and nothing is sent.
    answers().answerNext(DefineActivityDialog::dialogKey, std::nullopt);
    EXPECT_FALSE(waitForTask(agendaActions(screen)->defineActivityIfPending(appointment)));
    EXPECT_TRUE(puts(appointment).empty());

    // The dialog answers in the texts a user typed, and the action turns them into what the
    // service takes: "R$ 99,90" becomes 9990 cents, and the visit's end is sent along with the new
    // activity.
    answers().answerNext(DefineActivityDialog::dialogKey,
        QVariant(QVariantMap {
            { "procedure_id", procedure.value("id").toVariant() }, { "duration", "40" }, { "value", "R$ 99,90" } }));
    EXPECT_TRUE(waitForTask(agendaActions(screen)->defineActivityIfPending(appointment)));
    ASSERT_EQ(puts(appointment).size(), 1u);
    const QJsonObject body = puts(appointment).front().json().toObject();
    EXPECT_EQ(body.value("service").toString(),
        procedure.value("label").toString(procedure.value("name").toString()).trimmed());
    // isNull() is false for a key that is absent, because its value is then undefined. So this
    // shows that the category is sent as an explicit null and not simply left out.
    EXPECT_TRUE(body.value("pending_category_id").isNull());
    EXPECT_EQ(body.value("value_cents").toInteger(), 9990);
    EXPECT_TRUE(body.contains("ends_at"));
    // The record is passed by reference and brought up to date as well. A caller that goes on with
    // it sees the cleared category and the new price without reading the visit again.
    EXPECT_TRUE(appointment.value("pending_category_id").isNull());
    EXPECT_EQ(appointment.value("value_cents").toInteger(), 9990);
}

TEST_F(AgendaActionsTest, DefineActivityDialogFillsFromTheChoiceWithoutOverwritingAValue)
{
    session();
    // "s1" is a child of "c1", so the dialog has to look inside the children to find it and names
    // it together with its parent, "Estética - Facial".
    const JsonList categories { QJsonObject { { "id", "c1" }, { "name", QStringLiteral("Estética") },
        { "children", QJsonArray { QJsonObject { { "id", "s1" }, { "name", "Facial" } } } } } };
    const JsonList procedures {
        QJsonObject { { "id", "p1" }, { "label", "Peeling" }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "s1" } }, { "duration_minutes", 50 }, { "total_price_cents", 18000 } },
        QJsonObject { { "id", "p2" }, { "label", "Limpeza" }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "s1" } }, { "duration_minutes", 30 }, { "total_price_cents", 9000 } },
    };
    auto* dialog = new DefineActivityDialog(&window(), categories, std::nullopt, "s1", procedures);
    dialog->QDialog::show();
    EXPECT_TRUE(shows(dialog,
        QStringLiteral(
            "Este agendamento foi marcado só pela categoria Estética - Facial. Escolha a atividade para executar.")));

    // Pressed with nothing chosen: the dialog stays open and the error is shown at the activity
    // field.
    ASSERT_TRUE(click(dialog, QStringLiteral("Avançar")));
    auto* activity = dialog->findChild<AppSelectField*>("defineActivityChoice");
    auto* duration = dialog->findChild<QLineEdit*>("defineActivityDuration");
    auto* value = dialog->findChild<QLineEdit*>("defineActivityValue");
    ASSERT_TRUE(activity && duration && value);
    EXPECT_EQ(activity->frame()->errorText(), "Escolha a atividade");
    EXPECT_TRUE(dialog->isVisible());

    ASSERT_TRUE(chooseOption(activity, "Peeling"));
    EXPECT_EQ(duration->text(), "50");
    EXPECT_EQ(AppMasks::parseCurrencyCents(value->text()), 18000);
    // The second choice replaces the duration, 50 by 30, but not the value. The field already
    // holds 18000 cents, so the 9000 of "Limpeza" does not overwrite it.
    ASSERT_TRUE(chooseOption(activity, "Limpeza"));
    EXPECT_EQ(duration->text(), "30");
    EXPECT_EQ(AppMasks::parseCurrencyCents(value->text()), 18000);
    settleLayouts();
    grabToPng(dialog, "agenda_define_activity");
    dialog->reject();
    dialog->deleteLater();

    // The same dialog without any procedure and with a value given from outside. It offers to
    // register an activity instead of going on, and the 5000 cents are still in their field.
    auto* empty = new DefineActivityDialog(&window(), categories, 5000, "c1", {});
    empty->QDialog::show();
    EXPECT_TRUE(shows(empty,
        QStringLiteral("A categoria Estética ainda não tem nenhuma atividade cadastrada. Cadastre a "
                       "atividade em Configurações, Atividades, e volte para executar.")));
    EXPECT_TRUE(button(empty, QStringLiteral("Cadastrar atividade")) != nullptr);
    EXPECT_TRUE(button(empty, QStringLiteral("Avançar")) == nullptr);
    EXPECT_EQ(AppMasks::parseCurrencyCents(empty->findChild<QLineEdit*>("defineActivityValue")->text()), 5000);
    settleLayouts();
    grabToPng(empty, "agenda_define_activity_empty");
    empty->reject();
    empty->deleteLater();
}

TEST_F(AgendaActionsTest, StartCareOpensTheRoomFirstAndEndsInTheRecordOnlyOnceTheActivityIsKnown)
{
    open();
    AgendaAppointmentActions* actions = agendaActions(screen);
    QSignalSpy moves(screen, &AgendaScreen::navigationRequested);
    QJsonObject appointment = booked();
    appointment.insert("telemedicine", QJsonObject { { "professional_url", "https://video.example/sala/9" } });
    appointment.insert("pending_category_id", "cat-x");

    // Checked first, while nothing has been opened yet: without a patient the action ends before
    // the video room, so the desktop's list is still empty.
    QJsonObject withoutPatient = appointment;
    withoutPatient.remove("patient_id");
    waitForTask(actions->startCare(withoutPatient));
    EXPECT_TRUE(desktop.opened.isEmpty());

    // The dismissed activity question stops the flow in the middle. The room is open by then, but
    // no status is sent and the page is not left.
    answers().answerNext(DefineActivityDialog::dialogKey, std::nullopt);
    waitForTask(actions->startCare(appointment));
    EXPECT_EQ(desktop.opened, QList<QUrl>({ QUrl("https://video.example/sala/9") }));
    EXPECT_TRUE(puts(appointment).empty());
    EXPECT_EQ(moves.size(), 0);

    // Without a pending category the question is not asked, so no answer is queued. The visit is
    // sent as "completed" in one PUT, and then the page leaves for the record.
    appointment.remove("pending_category_id");
    waitForTask(actions->startCare(appointment));
    ASSERT_EQ(puts(appointment).size(), 1u);
    EXPECT_EQ(puts(appointment).front().json().toObject(), QJsonObject({ { "status", "completed" } }));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toString(), medicalRecordPath(appointment.value("patient_id").toVariant().toString()));

    // Without leaving the agenda.
    waitForTask(actions->startCare(booked(), false));
    EXPECT_EQ(moves.size(), 1);
}

TEST_F(AgendaActionsTest, ChipCompletionAsksFirstAndADeclineKeepsTheOldStatus)
{
    open();
    const QJsonObject appointment = booked();
    // The first half declines the question: the page goes back to "scheduled" and nothing is sent.
    // The same visit is then used for the accepted half.
    answers().answerNext(confirmDialogKey, QVariant(false));
    pickOnChip(appointment, "completed");
    EXPECT_TRUE(showsStatus(appointment, "scheduled"));
    EXPECT_TRUE(puts(appointment).empty());

    QList<std::pair<QJsonObject, QString>> creations;
    agendaActions(screen)->setSeams({ .openCreate = [&creations](QJsonObject patient, QString professional) {
        creations.append({ patient, professional });
    } });
    // Done before the completion, since the action looks for a later appointment of the patient
    // once the visit is done. With one left, no return would be offered.
    bookNothingAfter(appointment);
    answers().answerNext(confirmDialogKey, QVariant(true));
    pickOnChip(appointment, "completed");
    // The patient has nothing booked after this visit: the return is offered instead of the plain text.
    const QString offer = "Nenhum retorno marcado para " + appointment.value("patient_name").toString();
    // Called just for the failure text: it lists the requests sent so far, so a failing run shows
    // how far the action got.
    const auto requestList = [this] {
        QStringList sent;
        for (const RecordedRequest& request : service().requests())
            sent.append(QString::fromLatin1(request.method) + " " + request.path);
        return sent.join(", ").toStdString();
    };
    ASSERT_TRUE(noticeShown(offer)) << notices().join(" | ").toStdString() << " / " << requestList();
    EXPECT_FALSE(notices().contains("Realizado: a guia de execução foi lançada"));
    // Marking it done posts the execution guide: in progress first, then the execution completes it.
    EXPECT_EQ(puts(appointment).front().json().toObject(), QJsonObject({ { "status", "in_progress" } }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/" + idOf(appointment) + "/execute").size(), 1u);
    EXPECT_TRUE(showsStatus(appointment, "completed"));
}

// Marking done posts the execution guide: when its answer is lost the visit may be done, and the page shows
// the status the service holds rather than the one it had.
TEST_F(AgendaActionsTest, AQuickCompletionWhoseAnswerIsLostShowsTheStatusTheServiceHolds)
{
    open();
    // With an empty listener no change event makes the page load again, so a correct status at the
    // end comes from the action's own reading.
    devService().store().setChangeListener([](const QString&) {});
    const QJsonObject appointment = booked();
    // The fault is on the execution and not on the PUT before it. The visit is already
    // "in_progress" on the service when the answer goes missing.
    service().injectFault(
        "POST", "/v1/appointments/" + idOf(appointment) + "/execute", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, QVariant(true));
    const int since = newestNotice();
    pickOnChip(appointment, "completed");
    ASSERT_TRUE(waitUntil([&] { return !noticesSince(since).isEmpty(); }));
    EXPECT_EQ(noticesSince(since), QStringList { ErrorTexts::unconfirmedSave });
    // The expected status is read from the store and not written down here, because the point is
    // that page and service agree. An appointment missing from the store would give an empty text.
    const QString held = devService()
                             .store()
                             .find("appointments", idOf(appointment))
                             .value_or(QJsonObject())
                             .value("status")
                             .toString();
    EXPECT_NE(held, "scheduled") << "the service did the work";
    EXPECT_TRUE(showsStatus(appointment, held));
}

TEST_F(AgendaActionsTest, ExecutionGuideOfADoneVisitIsGeneratedOnceAndOpenedOnlyOverHttps)
{
    open();
    AgendaAppointmentActions* actions = agendaActions(screen);
    QJsonObject appointment = booked();
    // Changed on the test's copy. The action takes the status from the record it is handed, and a
    // visit that is done leads to the execution guide and not to a new term.
    appointment.insert("status", "completed");
    // An empty activity name reads as "atendimento", as an absent one does.
    appointment.insert("service", "");
    const QString id = idOf(appointment);

    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::signNow)));
    bool asked = false;
    // Started without being awaited, because the signing dialog has to be handled while the action
    // is still running. The callback records when it has ended.
    whileAlive(screen, actions->requestSignature(appointment), [&asked] { asked = true; });
    QDialog* signing = nullptr;
    ASSERT_TRUE(waitUntil([&signing] { return (signing = visibleDialog<InPersonSignDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(signing, QString::fromUtf8("Guia de execução — atendimento")));
    EXPECT_EQ(openInPersonSigningAndClose(), "https://oravela.dev/assinar/guia-" + id);
    ASSERT_TRUE(waitUntil([&asked] { return asked; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/" + id + "/execution-term-signature").size(), 1u);
    EXPECT_EQ(desktop.opened, QList<QUrl>({ QUrl("https://oravela.dev/assinar/guia-" + id) }));

    // Asked again, the guide already exists: nothing is generated twice; dismissing the question ends it.
    answers().answerNext(AppChoiceDialog::dialogKey, std::nullopt);
    waitForTask(actions->requestSignature(appointment));
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/" + id + "/execution-term-signature").size(), 1u);
    // Still one, the address opened in the first round: dismissing the question opens nothing.
    EXPECT_EQ(desktop.opened.size(), 1);

    // An address the service hands over that is not https is never opened.
    service().replace("GET", "/v1/appointments/execution-signatures",
        FakeAnswer::json(QJsonObject { { "signatures",
            QJsonArray { QJsonObject { { "appointment_id", id }, { "sign_url", "file:///etc/passwd" } } } } }));
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::signNow)));
    waitForTask(actions->requestSignature(appointment));
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(noticeShown(QStringLiteral("Não foi possível abrir a guia de execução. Link: file:///etc/passwd")));

    service().replace("GET", "/v1/appointments/execution-signatures",
        FakeAnswer::json(QJsonObject { { "signatures", QJsonArray {} } }));
    // No answer is queued this time. The list of signatures is empty, so there is no address to
    // deliver and the action ends with the notice before it asks anything.
    waitForTask(actions->requestSignature(appointment));
    EXPECT_TRUE(
        noticeShown(QStringLiteral("Termo de execução gerado; o link ainda não ficou pronto. Veja em Assinaturas.")));
}

TEST_F(AgendaActionsTest, FullExecutionAsksToReceiveTheOpenAmountThenOffersTheReturn)
{
    open();
    QList<QJsonObject> executed;
    QList<QJsonObject> paid;
    QStringList tasks;
    // Designated initializers have to follow the order in which the seams are declared; those left
    // out are default-initialized. These ones record what reaches them, so the test follows the
    // flow without the dialogs of execution and payment.
    agendaActions(screen)->setSeams({
        .openCreate = [](QJsonObject, QString) {},
        .executeAppointment = [&executed](QWidget*, QJsonObject appointment) -> QCoro::Task<bool> {
            executed.append(appointment);
            co_return true;
        },
        .registerPayment = [&paid](QWidget*, QJsonObject entry) -> QCoro::Task<bool> {
            paid.append(entry);
            co_return true;
        },
        .createTask = [&tasks](QString title) { tasks.append(title); },
    });
    const QJsonObject appointment = booked();
    owePending(appointment);
    bookNothingAfter(appointment);

    // Answers the question whether to receive now. With `true` the open entry is handed to
    // registerPayment, the seam that collects it in `paid`.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(choose(appointment, QString::fromUtf8("Executar serviço")));
    ASSERT_TRUE(waitUntil([&paid] { return !paid.isEmpty(); }));
    ASSERT_EQ(executed.size(), 1);
    EXPECT_EQ(idOf(executed.front()), idOf(appointment));
    EXPECT_EQ(paid.front().value("id"), "e9");
    // The entries are asked for by patient, and the visit's own entry is then found through its
    // appointment_id.
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").front().queryValue("patient_id"),
        appointment.value("patient_id").toVariant().toString());
    EXPECT_TRUE(noticeShown("Nenhum retorno marcado para " + appointment.value("patient_name").toString()));

    ASSERT_TRUE(choose(appointment, "Criar tarefa"));
    ASSERT_TRUE(waitUntil([&tasks] { return tasks.size() == 1; }));
    EXPECT_TRUE(tasks.front().startsWith("Follow-up: " + appointment.value("patient_name").toString()));
}

// The return offer waits for the receive question and follows it whatever the answer.
TEST_F(AgendaActionsTest, AfterAFullExecutionTheReturnOfferFollowsTheReceiveQuestionWhateverTheAnswer)
{
    open();
    int paid = 0;
    agendaActions(screen)->setSeams({
        .openCreate = [](QJsonObject, QString) {},
        .executeAppointment = [](QWidget*, QJsonObject) -> QCoro::Task<bool> { co_return true; },
        .registerPayment = [&paid](QWidget*, QJsonObject) -> QCoro::Task<bool> {
            ++paid;
            // Returning false stands for a payment that was not registered. The return offer still
            // has to follow, so both rounds end with the same notice.
            co_return false;
        },
    });
    for (const char* answer : { "Depois", "Receber agora" }) {
        SCOPED_TRACE(answer);
        const QJsonObject appointment = booked();
        owePending(appointment);
        bookNothingAfter(appointment);
        const QString offer = "Nenhum retorno marcado para " + appointment.value("patient_name").toString();
        // The counter and the notices run on through both rounds, so each round compares with
        // where it started.
        const int paidBefore = paid;
        const int since = newestNotice();
        ASSERT_TRUE(choose(appointment, QString::fromUtf8("Executar serviço")));
        AppDialog* question = nullptr;
        // The title is checked as well as the type, because other dialogs of the agenda are
        // AppDialogs too and could be the one found.
        ASSERT_TRUE(waitUntil([&] {
            return (question = visibleDialog<AppDialog>()) && shows(question, QStringLiteral("Atendimento executado"));
        }));
        EXPECT_FALSE(noticesSince(since).contains(offer)) << "no offer while the question is open";
        ASSERT_TRUE(click(question, QString::fromUtf8(answer)));
        ASSERT_TRUE(waitUntil([&] { return noticesSince(since).contains(offer); }));
        EXPECT_EQ(paid - paidBefore, QString::fromUtf8(answer) == u"Depois" ? 0 : 1);
        // The page comes to rest before the next round begins, so loads of this one do not mix
        // with the set-up of the next.
        ASSERT_TRUE(settled());
    }
}

// An execution dialog left without a confirmed execution may have done the work (its answer lost): the day is
// read again and shows the status the service holds, with no offer made.
TEST_F(AgendaActionsTest, AnExecutionDialogLeftUnconfirmedShowsTheStatusTheServiceHolds)
{
    open();
    const QJsonObject appointment = booked();
    // No change message redraws the page: only the flow's own reading can.
    devService().store().setChangeListener([](const QString&) {});
    int asked = 0;
    // Plays an execution that was carried out but not confirmed: the service stores "completed"
    // while the seam answers false.
    agendaActions(screen)->setSeams({
        .executeAppointment = [&asked](QWidget*, QJsonObject shown) -> QCoro::Task<bool> {
            ++asked;
            const QString id = shown.value("id").toVariant().toString();
            auto done = readProvider(appointmentApiProvider).updateAppointment(id, { { "status", "completed" } });
            co_await std::move(done);
            co_return false;
        },
    });
    const int since = newestNotice();
    waitForTask(agendaActions(screen)->completeAppointment(appointment));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(showsStatus(appointment, "completed"));
    // An unconfirmed execution is told neither as done nor as failed, and no return is offered.
    // The status on the page is the whole answer.
    EXPECT_TRUE(noticesSince(since).isEmpty()) << noticesSince(since).join(" | ").toStdString();
}

TEST_F(AgendaActionsTest, TheDetailsCreateTaskOpensTheQuickTaskWithTheFollowUpTitle)
{
    open();
    const QJsonObject appointment = booked();
    // No createTask seam is set here, so the real quick task dialog opens and its contents can be
    // checked.
    ASSERT_TRUE(choose(appointment, "Criar tarefa"));
    QuickTaskFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<QuickTaskFormDialog>()) != nullptr; }));
    const QString title = findNamed<QLineEdit>(dialog, "taskTitle")->text();
    EXPECT_TRUE(title.startsWith("Follow-up: " + appointment.value("patient_name").toString()));
    EXPECT_FALSE(dialog->preview()) << "no capture from the agenda";
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return noticeShown("Tarefa criada"); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks").size(), 1);
}

TEST_F(AgendaActionsTest, APartlyPaidReceivableIsOfferedForWhatIsStillOpen)
{
    open();
    QList<QJsonObject> paid;
    agendaActions(screen)->setSeams({
        .executeAppointment = [](QWidget*, QJsonObject) -> QCoro::Task<bool> { co_return true; },
        .registerPayment = [&paid](QWidget*, QJsonObject entry) -> QCoro::Task<bool> {
            paid.append(entry);
            co_return true;
        },
    });
    // The second round: a visit whose patient name is blank is asked about "o paciente".
    for (const bool blankName : { false, true }) {
        SCOPED_TRACE(blankName ? "blank name" : "named");
        if (blankName) {
            // The patient is looked up first, so that the names blanked are those of the visit
            // used below. They are set to spaces and not to an empty text, so a check for
            // emptiness alone would not be enough, and the reload brings the change to the page.
            const QString patientId = booked().value("patient_id").toVariant().toString();
            devService().store().update("patients", patientId, QJsonObject { { "name", "  " }, { "full_name", "  " } });
            waitForTask(screen->state().reload());
        }
        paid.clear();
        const QJsonObject appointment = booked();
        // Entries carry what was paid as paid_amount_cents: the question offers the rest, not the whole.
        service().replace("GET", "/v1/financial/entries",
            FakeAnswer::json(QJsonObject { { "entries",
                QJsonArray { QJsonObject { { "id", "e7" }, { "appointment_id", appointment.value("id") },
                    { "status", "partial" }, { "amount_cents", 120000 }, { "paid_amount_cents", 40000 } } } } }));
        ASSERT_TRUE(choose(appointment, QString::fromUtf8("Executar serviço")));
        // The open amount is 120000 - 40000 = 80000 cents. It goes through formatCents(), so the
        // test expects the same spelling of money as the application uses.
        const QString name = blankName ? QStringLiteral("o paciente") : appointment.value("patient_name").toString();
        const QString question = QStringLiteral("Receber ") + formatCents(80000) + QStringLiteral(" de ") + name
            + QStringLiteral(" agora?");
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) && shows(dialog, question); }));
        ASSERT_TRUE(click(dialog, "Receber agora"));
        ASSERT_TRUE(waitUntil([&paid] { return !paid.isEmpty(); }));
        EXPECT_EQ(paid.front().value("id"), "e7");
        // Waits for the question to be gone, because the second round would otherwise find this
        // dialog and take it for its own.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
    }
}

TEST_F(AgendaActionsTest, CancelQuestionWarnsForADoneVisitAndOffersTheListOnlyWithAPatient)
{
    session();
    struct Case
    {
        const char* name;
        QJsonObject appointment;
        QString text;
        bool waitlist;
    };
    const QString done
        = QStringLiteral("Este atendimento já foi realizado. Cancelar devolve os insumos ao estoque, tira o "
                         "procedimento do prontuário, devolve a sessão ao plano e cancela a cobrança que "
                         "ainda não foi paga.");
    // The done visit has a patient and still gets no waiting list box, so the status counts as
    // well as the patient. The patient id is given once as text and once as a number, since
    // records may hold either.
    const std::vector<Case> cases {
        { "done", QJsonObject { { "status", "completed" }, { "patient_id", "1" } }, done, false },
        { "no patient", QJsonObject { { "status", "scheduled" } }, "Deseja cancelar este agendamento?", false },
        { "booked", QJsonObject { { "status", "confirmed" }, { "patient_id", 1 } }, "Deseja cancelar este agendamento?",
            true },
    };
    for (const Case& c : cases) {
        auto* dialog = new AppointmentCancelDialog(&window(), c.appointment);
        dialog->QDialog::show();
        EXPECT_TRUE(shows(dialog, c.text)) << c.name;
        EXPECT_EQ(dialog->findChild<QCheckBox*>("appointmentCancelWaitlist") != nullptr, c.waitlist) << c.name;
        if (c.appointment.value("status").toString() == u"completed") {
            settleLayouts();
            grabToPng(dialog, "agenda_cancel_dialog_done");
        }
        dialog->reject();
        delete dialog;
    }
}

TEST_F(AgendaActionsTest, RowButtonsReachTheSameActions)
{
    open();
    QSignalSpy moves(screen, &AgendaScreen::navigationRequested);
    const QJsonObject appointment = booked();
    emit agendaDayGrid(screen)->rowActionTriggered(AppointmentRowActionKind::openRecord, appointment);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toString(), medicalRecordPath(appointment.value("patient_id").toVariant().toString()));
    // Ctrl or the middle button asks for another window, which the desktop program has not: the record opens here.
    emit agendaDayGrid(screen)->rowActionInNewWindow(AppointmentRowActionKind::openRecord, appointment);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves.at(1).at(0).toString(), moves.at(0).at(0).toString());

    service().replace("DELETE", "/v1/appointments/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Agendamento com cobrança." } }, 422));
    answers().answerNext(confirmDialogKey, QVariant(true));
    emit agendaDayGrid(screen)->rowActionTriggered(AppointmentRowActionKind::remove, appointment);
    EXPECT_TRUE(noticeShown(QStringLiteral("Erro ao excluir: Agendamento com cobrança.")));
    // A refused deletion leaves the visit on the page.
    EXPECT_FALSE(shown(idOf(appointment)).isEmpty());
}

TEST_F(AgendaActionsTest, ArrivedPatientIsCalledOnThePanelFromTheMenu)
{
    open();
    const QJsonObject appointment = booked();
    // The visit is moved to "waiting" first, because it is called from the detail of a patient who
    // has arrived. The record is then read again, so that detail opens with the new status.
    ASSERT_TRUE(choose(appointment, "Aguardando"));
    ASSERT_TRUE(showsStatus(appointment, "waiting"));
    ASSERT_TRUE(choose(shown(idOf(appointment)), "Chamar na TV"));
    EXPECT_TRUE(waitUntil(
        [&] { return service().requestsTo("POST", "/v1/appointments/" + idOf(appointment) + "/call").size() == 1; }));
}

TEST_F(AgendaActionsTest, AFailedSaveKeepsTheQuestionOpenUntilTheServiceTakesIt)
{
    struct Case
    {
        const char* name;
        // Opens the dialog; the task ends once the whole action ended.
        std::function<QCoro::Task<>(AgendaAppointmentActions*, QJsonObject)> start;
        // Looks the dialog up anew at every call. After a successful save this shows that it
        // closed without touching a pointer that may no longer be valid.
        std::function<AppDialog*()> dialog;
        const char* button;
        const char* failure;
    };
    // Booked by the demo's first category alone.
    const auto define = [](AgendaAppointmentActions* actions, QJsonObject appointment) -> QCoro::Task<> {
        // The record is a parameter taken by value, so it lives in this coroutine's frame.
        // defineActivityIfPending() works on it by reference until the dialog is answered, and a
        // local of the caller might be gone by then.
        appointment.insert("pending_category_id", "1");
        co_await actions->defineActivityIfPending(appointment);
    };
    const auto cancel = [](AgendaAppointmentActions* actions, QJsonObject appointment) {
        return actions->confirmCancel(appointment);
    };
    const Case cases[] = {
        { "the cancellation", cancel, [] { return visibleDialog<AppointmentCancelDialog>(); }, "Sim, cancelar",
            "Erro ao cancelar: " },
        { "the activity of a visit booked by category", define, [] { return visibleDialog<DefineActivityDialog>(); },
            "Avançar", "Erro ao definir a atividade: " },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject appointment = booked();
        // The handler outlives this case (the next case's set-up writes through it), so it owns its state.
        const auto down = std::make_shared<bool>(true);
        // The handler asks the flag at every request: 503 while it is set, then a normal answer.
        // One dialog can thus fail first and succeed on the second click.
        service().replace("PUT", "/v1/appointments/" + idOf(appointment), [down, appointment](const RecordedRequest&) {
            if (*down)
                return FakeAnswer::json(QJsonObject { { "message", "Agenda fora do ar" } }, 503);
            return FakeAnswer::json(QJsonObject { { "appointment", appointment } });
        });
        // The action starts running here and stops at its dialog. The task is kept and awaited at
        // the end of the round, after the dialog has been answered twice.
        auto action = c.start(agendaActions(screen), appointment);
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = c.dialog()) != nullptr; }));
        // The activity dialog does not go on without a choice, so one is made first. The
        // cancellation has nothing to fill in.
        if (qobject_cast<DefineActivityDialog*>(dialog)) {
            ASSERT_TRUE(chooseOption(dialog->findChild<AppSelectField*>("defineActivityChoice"),
                screen->state().reference().procedures.first().value("label").toString()));
        }
        ASSERT_TRUE(click(dialog, c.button));
        ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && notices().last().startsWith(c.failure); }))
            << notices().join(" | ").toStdString();
        // The button is found by its label, so the test waits until the label is back before it
        // clicks again.
        ASSERT_TRUE(waitUntil([&] { return button(dialog, c.button) != nullptr; }));
        EXPECT_TRUE(dialog->isVisible()) << "nothing was stored, so the question stays";
        EXPECT_EQ(puts(appointment).size(), 1u);

        *down = false;
        ASSERT_TRUE(click(dialog, c.button));
        ASSERT_TRUE(waitUntil([&] { return c.dialog() == nullptr; }));
        EXPECT_EQ(puts(appointment).size(), 2u);
        // Whatever the action shows after the save would keep it waiting for an answer, so the
        // remaining windows are closed before the task is awaited.
        closeTopLevelsBut(&window());
        waitForTask(std::move(action));
    }
}

TEST_F(AgendaActionsTest, ALinkToAnAppointmentOpensItsDetail)
{
    open();
    const QJsonObject appointment = booked();
    // Closes what is left of the first page, so the detail found below is one that the new page
    // opened from its route.
    closeTopLevelsBut(&window());
    AgendaRouteValues route;
    route.view = QStringLiteral("week");
    route.appointmentId = idOf(appointment);
    // `screen` is replaced, so the helpers that go through it work on the new page from here on.
    screen = show(new AgendaScreen(route));
    AppointmentDetailDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = openDetail()) != nullptr; }));
    EXPECT_EQ(idOf(dialog->current()), idOf(appointment));
    EXPECT_TRUE(shows(dialog, appointment.value("patient_name").toString()));
    // What is chosen there is carried out by the agenda.
    ASSERT_TRUE(pick(dialog, "Confirmar"));
    ASSERT_TRUE(noticeShown("Agendamento confirmado"));

    // The single appointment now answers 404. The page has to tell that in a notice; the text is
    // compared by its beginning because the reason follows it.
    service().replace("GET", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "message", "x" } }, 404));
    route.appointmentId = QStringLiteral("nao-existe");
    screen = show(new AgendaScreen(route));
    EXPECT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.begin(), shown.end(),
            [](const QString& text) { return text.startsWith("Erro ao abrir o agendamento"); });
    }));
    // openDetail() returns any visible detail, so this also shows that the first one closed after
    // "Confirmar" was chosen in it.
    EXPECT_EQ(openDetail(), nullptr);
}

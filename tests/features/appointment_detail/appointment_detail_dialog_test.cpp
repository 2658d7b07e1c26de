// The appointment detail as a user meets it: what it loads and shows (patient, no-shows, who booked, the
// photos), the notes saved when the field is left and when the dialog goes, the unfinished execution
// thrown away, the confirmation link, switching to another appointment of the patient and the choices
// that close it.

#include "app/app_screens.h"
#include "core/api/appointment/appointment_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/error_state.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/waiting_ticker.h"
#include "features/appointment_detail/agenda_status_chip_view.h"
#include "features/appointment_detail/appointment_detail_dialog.h"
#include "features/appointment_detail/appointment_financial_slot.h"
#include "features/appointment_detail/models/detail_overdue_count.h"
#include "features/appointment_detail/widgets/detail_actions_bar.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patients/patient_form_dialog.h"
#include "features/prescriptions/prescriptions_panel.h"
#include "features/prescriptions/widgets/prescription_row.h"
#include "features/stock/widgets/composition_editor_dialog.h"

#include "cut_texts.h"
#include "fake_service.h"
#include "keyboard_focus.h"
#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "text_drag.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the tab of that label; false when the dialog has none.
bool showDetailTab(QWidget* dialog, const QString& label)
{
    // The label is compared whole, so accents and capitals must match the tab as it is shown.
    // Without a tab bar the loop condition fails at once and the function returns false, the same
    // answer as for an unknown label; callers therefore assert on the result before they look into
    // the page.
    auto* tabs = findNamed<AppTabBar>(dialog, "appointmentDetailTabs");
    for (int i = 0; tabs && i < tabs->tabBar()->count(); ++i) {
        if (tabs->tabBar()->tabText(i) == label) {
            // The index is counted on the inner QTabBar but set on the AppTabBar around it, so
            // this relies on both numbering the tabs alike.
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Fixture for driving one detail dialog at a time. A test first sets the service's answers, then
// calls open(), waits for the widget it needs, acts on it, closes the dialog and takes the outcome
// with result(). Answers changed after open() reach only the reads still to come, which is how the
// retry and late-answer tests work.
class AppointmentDetailDialogTest : public ScreenTest
{
protected:
    // The base set-up runs first because scope(), service() and the window used below come from
    // it. The manual clock and the prescriptions slot go into the scope here, before a test can
    // open a dialog that would read them.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        installAppointmentPrescriptionsSlot(scope());
        resizeWindow(1366, 768);
        session();
        // The three reads made for the shown record answer empty by default: a patient without
        // fields, no history and a fresh record that adds nothing. A test that needs data calls
        // the same helper again before open(), and the later answer replaces this one.
        answerPatient({});
        answerHistory({});
        answerFresh(QJsonObject {});
    }

    // Starts on 17 Dec 2026 at 10:00 clinic time (13:00 UTC), a day after the tests' now.
    static QJsonObject appointment(const char* id = "a1", const char* status = "scheduled")
    {
        // The visit lasts 90 minutes, which the detail shows as "10:00 – 11:30" and "90 min". The
        // record has no telemedicine, draft or waiting fields; tests insert those they are about.
        // "Antigas" is the stored note that the notes tests type over.
        return { { "id", id }, { "patient_id", "p1" }, { "patient_name", "Ana Lima" }, { "status", status },
            { "service", "Limpeza de pele" }, { "professional_name", "Dr. Bruno Lima" }, { "room", "Sala 1" },
            { "starts_at", "2026-12-17T13:00:00Z" }, { "ends_at", "2026-12-17T14:30:00Z" }, { "notes", "Antigas" } };
    }

    void answerPatient(const QJsonObject& patient)
    {
        // The route is a template, so this answer serves whatever patient id the record carries,
        // "p1" as well as the demo patient's "1".
        service().replace("GET", "/v1/patients/{id}", FakeAnswer::json(QJsonObject { { "patient", patient } }));
    }
    void answerHistory(const QJsonArray& history)
    {
        // Nothing is added to the list given: a test that expects the shown appointment among the
        // cards has to put it into `history` itself.
        service().replace(
            "GET", "/v1/patients/{id}/appointments", FakeAnswer::json(QJsonObject { { "appointments", history } }));
    }
    void answerFresh(const QJsonObject& fresh, const QJsonArray& photos = {})
    {
        // The record and the photos travel in one answer, so a call that sets only `fresh` also
        // sets an empty photo list. With an empty `fresh` the detail goes on showing the fields of
        // the record it was opened with.
        service().replace("GET", "/v1/appointments/{id}",
            FakeAnswer::json(QJsonObject { { "appointment", fresh }, { "execution_photos", photos } }));
    }

    // Opens the detail; `result` receives the choice once it closes.
    AppointmentDetailDialog* open(const QJsonObject& record, AppointmentDetailOptions options = {})
    {
        // The task is kept because show() ends only when the dialog closes, while the test has to
        // go on working with it meanwhile. result() takes it later. Emplacing drops a task that an
        // earlier open() left here.
        pending.emplace(AppointmentDetailDialog::show(&window(), record, std::move(options)));
        AppointmentDetailDialog* dialog = nullptr;
        // The dialog appears through the event loop, so it is polled for. The outcome of the wait
        // is not looked at: on a timeout `dialog` is still null and is returned as such, which is
        // why tests assert on it first.
        waitUntil([&dialog] { return (dialog = visibleDialog<AppointmentDetailDialog>()) != nullptr; });
        return dialog;
    }

    // The detail of an appointment of the demo patient whose contracts the service holds, on "Assinaturas".
    AppointmentDetailDialog* openSignatures()
    {
        // Only the patient id is changed; the contracts themselves are those the service already
        // holds for that patient. A missing dialog and a missing tab both give null, so one
        // assertion in the test covers the two.
        QJsonObject record = appointment();
        record.insert("patient_id", "1");
        AppointmentDetailDialog* dialog = open(record);
        return dialog && showDetailTab(dialog, QStringLiteral("Assinaturas")) ? dialog : nullptr;
    }

    // The detail once its fresh read is in, with notes saves answered and nothing recorded yet.
    AppointmentDetailDialog* openForNotes()
    {
        AppointmentDetailDialog* dialog = open(appointment());
        // The read has been requested before the save's answer is set and the recorded requests
        // are emptied. From then on the list holds what the test itself causes, and its counts of
        // PUT start from zero.
        if (!dialog || !waitUntil([&] { return !service().requestsTo("GET", "/v1/appointments/a1").empty(); }))
            return nullptr;
        // An empty appointment is enough for a save to count as accepted. Tests about refused,
        // slow or lost saves replace this answer or inject a fault after this helper has returned.
        service().replace(
            "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "appointment", QJsonObject {} } }));
        service().clearRequests();
        return dialog;
    }

    std::optional<AppointmentDetailChoice> result()
    {
        // Needs an open() before it, and one open() for each call, since the task is moved out and
        // the optional emptied. Waiting runs until the dialog has closed; nullopt means it closed
        // without a choice, as after reject() or "Fechar", otherwise the choice holds the action
        // and the appointment shown.
        auto task = std::move(*pending);
        pending.reset();
        return waitForTask(std::move(task));
    }

    // The keyboard leaves the field, as a click elsewhere would make it.
    static void leave(QWidget* field)
    {
        // The event is sent straight to the field, so its handler has run by the time leave()
        // returns. The application's focus widget is not moved, which lets a test leave the same
        // field several times in a row without giving it the focus back.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &out);
    }

    // Gives null when no label of that name exists, so tests use it both to reach a label and to
    // check that one was not built.
    static QLabel* named(QWidget* root, const char* name) { return findNamed<QLabel>(root, QString::fromLatin1(name)); }
    static QStringList chipIcons(QWidget* dialog)
    {
        // An icon drawn as a pixmap cannot tell which icon it is, so its name is read from the
        // label's "icon" property. The list keeps the order in which the labels are found, and
        // comparing it whole also catches an icon too many.
        QStringList icons;
        for (QLabel* icon : dialog->findChildren<QLabel*>(QStringLiteral("appointmentDetailChipIcon")))
            icons.append(icon->property("icon").toString());
        return icons;
    }

    // The patient's facts under the chips, in their order, one per line.
    static QString factsText(QWidget* dialog)
    {
        QStringList texts;
        // Callers wait for the facts block to exist before they call this, because it is used here
        // without a check for null. Joining the lines makes a missing, extra or misplaced fact
        // show up in a single comparison.
        auto* facts = findNamed<QWidget>(dialog, "appointmentDetailPatientFacts");
        for (QLabel* label : facts->findChildren<QLabel*>(QStringLiteral("appointmentDetailPatientFact")))
            texts.append(label->text());
        return texts.join(u'\n');
    }

    bool noticeShown(const QString& text)
    {
        // The list of notices is searched for the exact text. A notice with that text still in the
        // list satisfies the wait at once, so a test that must tell two saves apart also looks at
        // the requests sent.
        return waitUntil([this, text] { return notices().contains(text); });
    }

    static QMenu* visibleMenu(const char* name)
    {
        // A popup menu is a top-level window, so it is searched for among the application's
        // windows and not below the dialog. Visibility is checked because a closed menu may exist
        // for a while before it is deleted.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(top);
            if (menu && menu->isVisible() && menu->objectName() == QLatin1String(name))
                return menu;
        }
        return nullptr;
    }

    // Clicks the bar's button with this label, or its entry in the more menu.
    // A button of the bar by its label, or by its tooltip when it shows only an icon.
    static QPushButton* barButton(QWidget* dialog, const QString& label)
    {
        // On a narrow bar a button loses its text and keeps its label as tooltip, so either one
        // counts as a match. Hidden buttons are passed over; null therefore also means "not on the
        // bar now", which tests use to check that an action is not offered.
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>())
            if (candidate->isVisible() && (candidate->text() == label || candidate->toolTip() == label))
                return candidate;
        return nullptr;
    }

    static bool pick(AppointmentDetailDialog* dialog, const QString& label)
    {
        // The bar is tried first because the same action can stand there or in the more menu,
        // depending on the width and the plan. A caller thus names the action without knowing
        // where the current layout put it.
        if (QAbstractButton* shown = barButton(dialog, label)) {
            shown->click();
            return true;
        }
        return chooseMenuEntry(findNamed<QPushButton>(dialog, "appointmentDetailMore"), label);
    }

    // The execution composition: gauze registered at 2 and raised to 3 here, gloves as registered, a
    // syringe added for this appointment.
    void answerComposition(bool editedInPlan = false)
    {
        // A null default_quantity marks a supply the activity is not registered with, which is not
        // the same as a registered 0. The "change" word comes ready from the service: 3 against 2
        // is "changed", 1 against 1 is "none". `editedInPlan` leaves the supplies alone and sets
        // the flag that changes the note in the editor.
        const QJsonArray supplies {
            QJsonObject { { "stock_item_id", "gauze" }, { "item_name", "Gaze" }, { "unit", "pct" }, { "quantity", 3 },
                { "default_quantity", 2 }, { "change", "changed" } },
            QJsonObject { { "stock_item_id", "glove" }, { "item_name", "Luva" }, { "unit", "par" }, { "quantity", 1 },
                { "default_quantity", 1 }, { "change", "none" } },
            QJsonObject { { "stock_item_id", "syringe" }, { "item_name", "Seringa" }, { "unit", "un" },
                { "quantity", 1 }, { "default_quantity", QJsonValue() }, { "change", "added" } },
        };
        service().replace("GET", "/v1/appointments/{id}/execution-composition",
            FakeAnswer::json(QJsonObject { { "supplies", supplies }, { "composition_edited_in_plan", editedInPlan } }));
    }

    CompositionEditorDialog* openEditor(AppointmentDetailDialog* dialog)
    {
        // The editor opens after its composition has been loaded, hence the wait after the click.
        // Null stands for both a missing button and an editor that did not appear in time.
        if (!click(dialog, QString::fromUtf8("Ver composição")))
            return nullptr;
        CompositionEditorDialog* editor = nullptr;
        waitUntil([&editor] { return (editor = visibleDialog<CompositionEditorDialog>()) != nullptr; });
        return editor;
    }

    static QToolButton* rowButton(QWidget* editor, const char* itemId, const char* tip)
    {
        // A row is named after its stock item, so the search stays inside one supply although the
        // rows carry buttons with the same tooltips. Null covers a missing row and a row without
        // that button; the read-only test relies on the second.
        QWidget* row = findNamed<QWidget>(editor, QStringLiteral("composition-row-") + QLatin1String(itemId));
        if (!row)
            return nullptr;
        for (auto* button : row->findChildren<QToolButton*>())
            if (button->toolTip() == QString::fromUtf8(tip))
                return button;
        return nullptr;
    }

    static QString rowBadge(QWidget* editor, const char* itemId)
    {
        // An empty string means that the row shows no badge, which is what a supply at its
        // registered quantity is expected to have. A missing row gives the same, so tests also
        // read something else from the row.
        QWidget* row = findNamed<QWidget>(editor, QStringLiteral("composition-row-") + QLatin1String(itemId));
        const auto* badge = row ? row->findChild<AppBadge*>() : nullptr;
        return badge ? badge->label() : QString();
    }

    static QString rowText(QWidget* editor, const char* itemId, const char* label)
    {
        // `label` is the object name of the text label, such as "compositionRowQuantity", not the
        // words it shows. A missing row or label reads as an empty string, which no expected
        // quantity equals.
        QWidget* row = findNamed<QWidget>(editor, QStringLiteral("composition-row-") + QLatin1String(itemId));
        QLabel* shown = row ? findNamed<QLabel>(row, QLatin1String(label)) : nullptr;
        return shown ? shown->text() : QString();
    }

    // The running show() of the dialog opened last, held from open() until result() takes it;
    // empty in between.
    std::optional<QCoro::Task<std::optional<AppointmentDetailChoice>>> pending;
    // Time on this clock passes when a test advances it, so a ticking timer moves by an exact
    // step. It stands apart from the clinic clock, which tells the time of day: the waiting-timer
    // test drives both.
    ManualClock clock;
};

} // namespace

// With the default answers the history is empty. The three measures belong together: the label is
// as wide as its column, at least as high as its text needs at that width, and wide enough for the
// text on a single line. A label squeezed by its layout would fail the first or the second.
TEST_F(AppointmentDetailDialogTest, AnEmptyHistorySaysSoInWholeLines)
{
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    QLabel* empty = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (empty = named(dialog, "appointmentDetailHistoryEmpty")) != nullptr; }));
    // Sizes read before the layouts have run would be those of a widget not yet placed, so the
    // measuring has to wait for this.
    settleLayouts();
    const QWidget* column = empty->parentWidget();
    EXPECT_EQ(empty->width(), column->width()) << "the text has the column's width to wrap in";
    EXPECT_GE(empty->height(), empty->heightForWidth(empty->width())) << "no line is cut";
    EXPECT_GE(empty->width(), empty->fontMetrics().horizontalAdvance(empty->text())) << "one line at this width";
    grabToPng(dialog, "appointment_detail_empty_history_1366");
    dialog->reject();
    EXPECT_EQ(result(), std::nullopt);
}

// A history that cannot be read is never shown as a patient without appointments.
TEST_F(AppointmentDetailDialogTest, AFailedHistorySaysSoAndIsTriedAgain)
{
    // The service's own message is expected in the error state word for word, and the text for an
    // empty history must be absent at the same time.
    service().replace(
        "GET", "/v1/patients/{id}/appointments", FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    // The panel hides what it drops before deleting it later.
    const auto shownError = [dialog]() -> ErrorState* {
        for (ErrorState* each : dialog->findChildren<ErrorState*>(QStringLiteral("appointmentDetailHistoryError")))
            if (each->isVisible())
                return each;
        return nullptr;
    };
    ErrorState* failed = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (failed = shownError()) != nullptr; }));
    EXPECT_EQ(failed->message(), "Sem rede");
    EXPECT_FALSE(named(dialog, "appointmentDetailHistoryEmpty"));
    grabToPng(dialog, "appointment_detail_history_failed");

    // The good answer is put in place before the retry is pressed, so the second read finds it.
    // The list holds the shown appointment itself, whose card says "Em exibição"; that text is
    // thus the sign that the history was drawn.
    answerHistory({ appointment() });
    failed->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Em exibição"); }));
    EXPECT_FALSE(shownError());
    // Two reads in all, the failed one and the one asked for by the button: the panel did not
    // repeat the failed read by itself.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/p1/appointments").size(), 2u);
    dialog->reject();
}

TEST_F(AppointmentDetailDialogTest, ShowsThePatientTheNoShowsAndWhoBooked)
{
    answerPatient({ { "id", "p1" }, { "full_name", "Ana Lima" }, { "birth_date", "1990-05-20" },
        { "phone", "11 98888-7777" }, { "city", " Santos " }, { "last_appointment_at", QJsonValue() } });
    // The history holds three appointments and two of them are no-shows. The warning must
    // therefore say 2 while the history's heading says 3, so a count of the whole list would be
    // noticed.
    answerHistory({ QJsonObject { { "id", "h1" }, { "status", "no_show" }, { "starts_at", "2026-10-01T13:00:00Z" } },
        QJsonObject { { "id", "h2" }, { "status", "no_show" }, { "starts_at", "2026-11-01T13:00:00Z" } },
        appointment() });
    // Who booked comes with the fresh read and not with the record opened, so the line can appear
    // only after that answer. 12:05 UTC is shown as 09:05, the clinic being three hours behind.
    answerFresh(QJsonObject { { "created_by_name", "Carla Recepção" }, { "created_by_at", "2026-12-10T12:05:00Z" } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ElidedLabel* noShows = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (noShows = findNamed<ElidedLabel>(dialog, "appointmentDetailNoShows")); }));
    EXPECT_EQ(noShows->text(), "Faltou 2 vezes em 6 meses");
    EXPECT_TRUE(noShows->toolTip().isEmpty()) << "shown whole on a wide window";
    EXPECT_EQ(chipIcons(dialog), QStringList { "event_busy" }) << "the warning has its icon; no video chip";
    // The form shortcut is a chip with the edit icon, not a bare outlined button.
    auto* form = findNamed<AppActionChip>(dialog, "appointmentDetailPatientForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->icon(), AppIconKind::edit);
    EXPECT_EQ(form->text(), "Cadastro");
    // The facts are drawn when the patient's answer has come, later than the dialog itself;
    // factsText() needs them to be there.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "appointmentDetailPatientFacts") != nullptr; }));
    // A birth date alone is that very day, whatever the zone of the computer.
    const QString facts = factsText(dialog);
    EXPECT_TRUE(facts.contains("20 de mai. de 1990")) << facts.toStdString();
    EXPECT_TRUE(facts.contains(QString::fromUtf8("Santos"))) << facts.toStdString();
    EXPECT_TRUE(facts.contains(QString::fromUtf8("Última: Sem histórico"))) << facts.toStdString();
    ASSERT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailCreator") != nullptr; }));
    EXPECT_EQ(
        named(dialog, "appointmentDetailCreator")->text(), QString::fromUtf8("Carla Recepção · 10/12/2026 09:05"));
    EXPECT_EQ(named(dialog, "appointmentDetailTime")->text(), QString::fromUtf8("10:00 – 11:30"));
    EXPECT_EQ(named(dialog, "appointmentDetailDuration")->text(), "90 min");
    QStringList rowIcons;
    for (QLabel* icon : dialog->findChildren<QLabel*>(QStringLiteral("appointmentDetailRowIcon")))
        rowIcons.append(icon->property("icon").toString());
    // The first six icons are compared in their order and the last one on its own. Rows in between
    // are left open, so a further row there does not break this test, while one placed before the
    // room does.
    EXPECT_EQ(rowIcons.mid(0, 6),
        QStringList({ "calendar_today", "schedule", "medical_services", "timer", "person", "meeting_room" }));
    EXPECT_EQ(rowIcons.last(), QStringLiteral("edit_calendar")) << "who booked it, under the calendar with a pen";
    const auto* composition = findNamed<QPushButton>(dialog, "appointment-view-composition");
    ASSERT_TRUE(composition);
    // The expected icon is drawn in the button's own text colour. The two images are compared
    // pixel by pixel, so the same flask in another ink would count as different.
    const QColor ink = composition->palette().color(QPalette::ButtonText);
    EXPECT_EQ(composition->icon().pixmap(16).toImage(), themedIcon(u"science", ink).pixmap(16).toImage())
        << "the composition opens under the flask";
    auto* professional = findNamed<MemberAvatarRow>(dialog, "appointmentDetailProfessional");
    ASSERT_TRUE(professional) << "the professional is shown with their avatar";
    ASSERT_TRUE(professional->findChild<ElidedLabel*>());
    EXPECT_EQ(professional->findChild<ElidedLabel*>()->text(), "Dr. Bruno Lima");
    // The count is waited for because the history answers separately from the patient and the
    // fresh record. The label is read again on each pass.
    EXPECT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailHistoryCount")->text() == "3 agendamentos"; }));
    EXPECT_TRUE(findNamed<QWidget>(dialog, "appointmentDetailHistoryShown")) << "the shown appointment is marked";
    settleLayouts();
    grabToPng(dialog, "appointment_detail_light_1366");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(dialog, "appointment_detail_dark_1366");
    // The light theme is put back so that the checks and the picture that follow are made under
    // the theme the test began with.
    readProvider(themeModeProvider).set(ThemeMode::light);
    // The warning may be narrower than its text (the header's line is the limit): it then keeps one line, cut
    // with "…", the whole text in its tooltip. The history's answer drew the header again: the warning is
    // looked up anew.
    noShows = findNamed<ElidedLabel>(dialog, "appointmentDetailNoShows");
    ASSERT_TRUE(noShows);
    // A minimum hint below the full hint is what lets a layout make the label narrower than its
    // text. Forced to 90 pixels it has to cut the text, and then the tooltip carries it whole; on
    // the wide window above the tooltip was empty because nothing was cut.
    EXPECT_LT(noShows->minimumSizeHint().width(), noShows->sizeHint().width());
    noShows->resize(90, noShows->height());
    EXPECT_EQ(noShows->toolTip(), u"Faltou 2 vezes em 6 meses");
    grabToPng(noShows->parentWidget(), "appointment_detail_no_shows_cut");
    dialog->reject();
    EXPECT_EQ(result(), std::nullopt);
}

TEST_F(AppointmentDetailDialogTest, TheFactsCarryTheirIconsAndSkipWhatIsMissing)
{
    struct Case
    {
        const char* what;
        QJsonObject patient;
        QStringList facts;
        QStringList icons;
    };
    // In the first case the birth date "x" is given but cannot be read, so its line stays with a
    // dash. In the second the field is missing and the cake line goes altogether. A null last
    // visit still has its line, saying there is no history. Surrounding blanks are trimmed in the
    // texts expected.
    const QList<Case> cases {
        { "an unparsable birth date and a city without state",
            { { "id", "p1" }, { "birth_date", "x" }, { "city", " Santos " }, { "last_appointment_at", QJsonValue() } },
            { QString::fromUtf8("—"), "Santos", QString::fromUtf8("Última: Sem histórico") },
            { "cake", "place", "history" } },
        { "a state alone, the document and the insurer trimmed",
            { { "id", "p1" }, { "state", " SP " }, { "document", " 123.456.789-00 " },
                { "insurance_name", QString::fromUtf8(" Saúde Mais ") },
                { "last_appointment_at", "2026-11-03T13:00:00Z" } },
            { "SP", "123.456.789-00", QString::fromUtf8("Saúde Mais"), QString::fromUtf8("Última: 3 de nov. de 2026") },
            { "place", "badge", "medical_information", "history" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerPatient(c.patient);
        AppointmentDetailDialog* dialog = open(appointment());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "appointmentDetailPatientFacts") != nullptr; }));
        EXPECT_EQ(factsText(dialog), c.facts.join(u'\n'));
        QStringList icons;
        for (QLabel* icon : dialog->findChildren<QLabel*>(QStringLiteral("appointmentDetailFactIcon")))
            icons.append(icon->property("icon").toString());
        // The icons are compared with their order as well, so an icon cannot stay behind when the
        // fact it belongs to is left out.
        EXPECT_EQ(icons, c.icons);
        EXPECT_FALSE(named(dialog, "appointmentDetailPatientFirstLine")) << "no age and no phone: no first line";
        dialog->reject();
        result();
    }
}

// The patient edited through "Cadastro" is read again; the read made at opening, answering later, does not
// bring the old data back.
TEST_F(AppointmentDetailDialogTest, ThePatientReadAfterAnEditIsNotUndoneByTheFirstRead)
{
    // Counts the reads across calls of the answering function. The first read gets the old phone
    // after six seconds, the later ones get the new phone at once, so the answers arrive in the
    // opposite order to the requests.
    int reads = 0;
    service().replace("GET", "/v1/patients/{id}", [&reads](const RecordedRequest&) {
        const bool first = reads++ == 0;
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "patient",
            QJsonObject {
                { "id", "p1" }, { "full_name", "Ana Lima" }, { "phone", first ? "1133334444" : "11987654321" } } } });
        return first ? answer.after(std::chrono::milliseconds(6000)) : answer;
    });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    auto* form = findNamed<AppActionChip>(dialog, "appointmentDetailPatientForm");
    ASSERT_TRUE(form);
    QTest::mouseClick(form, Qt::LeftButton);
    PatientFormDialog* patientForm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (patientForm = visibleDialog<PatientFormDialog>()) != nullptr; }));
    // Closing the form is enough to have the patient read again; nothing is saved in this test.
    // The new phone can come only from a second read, as the first one carries the old number.
    patientForm->forceReject();
    const auto firstLine = [dialog] {
        const QLabel* line = named(dialog, "appointmentDetailPatientFirstLine");
        return line ? line->text() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return firstLine().contains("4321"); })) << firstLine().toStdString();
    // Every read answered, the one held back included.
    ASSERT_TRUE(waitUntil([&] {
        // Requests and answers are compared instead of waiting for a fixed number, so the test
        // does not depend on how often the dialog reads the patient again.
        return service().answersTo("GET", "/v1/patients/p1")
            == int(service().requestsTo("GET", "/v1/patients/p1").size());
    }));
    // The held answer has gone out; the dialog is given time to take it (a slow machine can only let the
    // fault pass unseen here, never fail a sound dialog).
    EXPECT_FALSE(waitUntil([&] { return firstLine().contains("3333"); }, std::chrono::milliseconds(3000)))
        << firstLine().toStdString();
    EXPECT_TRUE(firstLine().contains("4321")) << firstLine().toStdString();
    dialog->reject();
    result();
}

// Selection and copying work across labels. The text is selected in one label, the copy key goes
// to another, and a press on the second clears the selection in the first.
TEST_F(AppointmentDetailDialogTest, TheVisitsFactsAreSelectedAndCopiedOneSelectionAtATime)
{
    answerPatient({ { "id", "p1" } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    QWidget* general = findNamed<QWidget>(dialog, QStringLiteral("appointmentDetailGeneral"));
    ASSERT_TRUE(general);
    // The search is limited to the general page, so the same words in the history column or the
    // header are not picked up by mistake.
    const auto labelShowing = [general](const QString& text) -> QLabel* {
        for (QLabel* label : general->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return label;
        return nullptr;
    };
    // From here on `service` means this label inside the test and hides the fixture's service();
    // an answer has to be set before this line.
    QLabel* service = nullptr;
    QLabel* room = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (service = labelShowing("Limpeza de pele")) && (room = labelShowing("Sala 1")); }));
    // Characters 0 to 7 of "Limpeza de pele" are "Limpeza". The clipboard is filled with another
    // word first, so a copy key that did nothing would leave "antes" there and fail, instead of
    // passing on text copied earlier.
    tests::dragOverLabel(service, 0, 7);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(room, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("Limpeza"));
    QTest::mousePress(room, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(room, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(service->hasSelectedText());
    dialog->reject();
    result();
}

// An empty telemedicine object is enough to make the visit a teleconsultation: what counts is that
// the field is there. As nobody missed a visit in the empty history, the camera is the single chip
// icon expected.
TEST_F(AppointmentDetailDialogTest, ATeleconsultationShowsItsChipWithTheCamera)
{
    answerPatient({ { "id", "p1" } });
    QJsonObject online = appointment();
    online.insert("telemedicine", QJsonObject {});
    AppointmentDetailDialog* dialog = open(online);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailVideoChip") != nullptr; }));
    EXPECT_EQ(named(dialog, "appointmentDetailVideoChip")->text(), "Teleconsulta");
    EXPECT_EQ(chipIcons(dialog), QStringList { "videocam" });
    QLabel* line = named(dialog, "appointmentDetailTelemedicine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Paciente ainda não abriu o link nem aceitou o termo"));
    EXPECT_EQ(line->property("textRole").toString(), QStringLiteral("caption")) << "a small secondary line";
    dialog->reject();
    result();
}

// The photo address is present but empty, so the avatar falls back to the first letter of the
// name.
TEST_F(AppointmentDetailDialogTest, TheNameOpensTheRecordAndTheAvatarShowsThePatient)
{
    answerPatient({ { "id", "p1" }, { "photo_url", "" } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    auto* avatar = findNamed<PatientAvatar>(dialog, "appointmentDetailAvatar");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->letter(), "A");
    EXPECT_EQ(avatar->sizeHint().width(), 32) << "wide windows show the larger avatar";
    QLabel* name = named(dialog, "appointmentDetailPatientName");
    ASSERT_TRUE(name);
    QTest::mouseClick(name, Qt::LeftButton);
    // Going to the record is seen in the router's current location, which may change only after
    // the click has returned, hence the wait.
    EXPECT_TRUE(
        waitUntil([] { return readProvider(appRouterProvider).current().location() == u"/pacientes/p1/prontuario"; }));
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, AWaitingPatientsTimerCountsOnTheClinicsClock)
{
    // Two sources of time are in play. `now` is what the clinic clock tells and is changed by the
    // test through the captured reference; the fixture's manual clock fires the tick that makes
    // the timer read it again.
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(13, 0), Qt::UTC);
    readProvider(clinicClockProvider).setInstantSource([&now] { return now; });
    QJsonObject waiting = appointment("a1", "waiting");
    waiting.insert("waiting_elapsed_seconds", 125);
    AppointmentDetailDialog* dialog = open(waiting);
    ASSERT_TRUE(dialog);
    QLabel* timer = named(dialog, "appointmentDetailWaitingTimer");
    ASSERT_TRUE(timer);
    // 125 seconds are 2 minutes and 5 seconds, shown as "02:05".
    EXPECT_EQ(timer->text(), "02:05");
    EXPECT_EQ(timer->toolTip(), u"Tempo aguardando atendimento");
    // A teal pill with its hourglass before the digits.
    const QImage pill = timer->grab().toImage();
    // Counts the pixels that are clearly teal: green more than 60 and blue more than 40 above red.
    // Only the columns from `fromX` up to but not including `toX` are looked at, so the digits
    // further right cannot make up for a missing hourglass.
    const auto tealIn = [&pill](int fromX, int toX) {
        int count = 0;
        for (int x = fromX; x < toX; ++x) {
            for (int y = 0; y < pill.height(); ++y) {
                const QColor pixel = pill.pixelColor(x, y);
                count += pixel.green() > pixel.red() + 60 && pixel.blue() > pixel.red() + 40 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(tealIn(8, 23), 20) << "the hourglass";
    // The time of day jumps an hour while the tick clock moves one second. The timer must show
    // 1:02:05, that is 125 + 3600 seconds, and not 02:06: what it shows comes from the clinic's
    // time, and the tick merely tells it to look again.
    now = now.addSecs(3600);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(timer->text(), "1:02:05") << "hours in front once past the hour";
    // The ticker is kept by reference because it outlives the dialog: the same object is asked
    // again after the closing, when it must have stopped for want of listeners.
    WaitingTicker& ticker = readProvider(waitingTickerProvider);
    EXPECT_EQ(ticker.listeners(), 1) << "the timer counts on the tick every waiting timer shares";
    grabToPng(dialog, "appointment_detail_waiting_1366");
    dialog->reject();
    result();
    EXPECT_TRUE(waitUntil([&ticker] { return !ticker.running(); })) << "no tick runs once no timer is shown";
    QJsonObject started = appointment("a2", "waiting");
    // The second way to know the start: an instant instead of the elapsed seconds. `now` was moved
    // from 13:00 to 14:00 UTC above, so a wait begun at 13:50 reads 10:00.
    started.insert("waiting_started_at", "2026-12-17T13:50:00Z");
    dialog = open(started);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(named(dialog, "appointmentDetailWaitingTimer"));
    EXPECT_EQ(named(dialog, "appointmentDetailWaitingTimer")->text(), "10:00");
    dialog->reject();
    result();
    // The two ways to have no timer. The scheduled record has elapsed seconds but not the status,
    // and the waiting one has the status but no start.
    for (QJsonObject record : { appointment("a3", "scheduled"), appointment("a4", "waiting") }) {
        if (record.value("status") == "scheduled")
            record.insert("waiting_elapsed_seconds", 60);
        dialog = open(record);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(named(dialog, "appointmentDetailWaitingTimer"))
            << "only a waiting patient with a known start has a timer";
        dialog->reject();
        result();
    }
    // The source set above refers to a local variable of this test, so it is taken out before that
    // variable ends. Otherwise a later reading of the clinic's time would reach into a dead
    // object.
    readProvider(clinicClockProvider).setInstantSource({});
}

TEST_F(AppointmentDetailDialogTest, ASmallWindowDialsThePhoneAWideOneShowsIt)
{
    // Takes the place of the desktop service for this test, so that a call is recorded and no
    // program of the computer is started. It outlives the dialogs opened below and keeps one list
    // for all of them.
    RecordingDesktopService desktop;
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    resizeWindow(560, 700);
    // The first phone has 11 digits and gets a call button; the second has 6, below the 8 needed,
    // and stays plain text. The string's length, 13 against 7 characters, merely tells the loop
    // which of the two it has.
    for (const char* phone : { "11 98888-7777", "9888-77" }) {
        SCOPED_TRACE(phone);
        answerPatient({ { "id", "p1" }, { "phone", phone } });
        AppointmentDetailDialog* dialog = open(appointment());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "appointmentDetailPatientFacts") != nullptr; }));
        auto* call = findNamed<QPushButton>(dialog, "patient-call");
        QLabel* first = named(dialog, "appointmentDetailPatientFirstLine");
        if (QString::fromLatin1(phone).size() > 8) {
            ASSERT_TRUE(call);
            EXPECT_EQ(call->text(), "Ligar 11 98888-7777");
            EXPECT_FALSE(first) << "the number is on the button, not repeated";
            settleLayouts();
            grabToPng(dialog, "appointment_detail_call_560");
            call->click();
            ASSERT_EQ(desktop.opened.size(), 1);
            // The button shows the phone as it was stored, while the address handed to the system
            // holds the digits alone, without blank or hyphen.
            EXPECT_EQ(desktop.opened.front(), QUrl("tel:11988887777"));
            // The recorder now refuses to open, as a computer without a program for calls would.
            // It is set back afterwards so that the refusal does not reach beyond this check.
            desktop.opens = false;
            call->click();
            EXPECT_TRUE(waitUntil([dialog] {
                return noticesOn(*dialog).contains(QStringLiteral("Não foi possível abrir o link."));
            })) << "a call the system could not start is told";
            desktop.opens = true;
        } else {
            EXPECT_FALSE(call) << "fewer than 8 digits cannot be dialled";
            ASSERT_TRUE(first);
            EXPECT_EQ(first->text(), "9888-77");
        }
        dialog->reject();
        result();
    }
    // The same phone on a wide window: it stands in the first line, formatted with its area code
    // in brackets, and there is no call button.
    resizeWindow(1366, 768);
    answerPatient({ { "id", "p1" }, { "phone", "11 98888-7777" } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailPatientFirstLine") != nullptr; }));
    EXPECT_EQ(named(dialog, "appointmentDetailPatientFirstLine")->text(), "(11) 98888-7777");
    EXPECT_FALSE(findNamed<QPushButton>(dialog, "patient-call"));
    dialog->reject();
    result();
}

// The record keeps the patient's name but has no patient id. The reads of a patient must not be
// sent at all, and the tabs that need a patient say so in place of their panel.
TEST_F(AppointmentDetailDialogTest, WithoutAPatientNothingOfAPatientIsAsked)
{
    QJsonObject record = appointment();
    record.remove("patient_id");
    AppointmentDetailDialog* dialog = open(record);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, "Nenhum agendamento encontrado"));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/p1").empty());
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/p1/appointments").empty());
    for (const char* tab : { "Tratamento", "Assinaturas", "Formulários" }) {
        ASSERT_TRUE(showDetailTab(dialog, QString::fromUtf8(tab)));
        EXPECT_TRUE(shows(dialog, QString::fromUtf8("Paciente não vinculado"))) << tab;
    }
    ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Receitas")));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Sem acesso às receitas deste paciente")));
    ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Exames")));
    EXPECT_TRUE(shows(dialog, "Sem acesso aos exames deste paciente"));
    EXPECT_FALSE(barButton(dialog, "WhatsApp")) << "no contact without a patient";
    // An action missing from the bar could have moved into the more menu, so the menu is opened
    // and looked through too.
    findNamed<QPushButton>(dialog, "appointmentDetailMore")->click();
    QMenu* more = nullptr;
    ASSERT_TRUE(waitUntil([&more] { return (more = visibleMenu("appointmentDetailMoreMenu")) != nullptr; }));
    for (QAction* action : more->actions())
        EXPECT_NE(action->text(), "WhatsApp") << "no contact without a patient";
    more->close();
    dialog->reject();
    result();
}

// The demo service holds the exams of patient "1", so nothing is answered by hand here. The second
// half opens the same record for a member whose single right is to view the agenda; the rights
// change between two dialogs, not under an open one.
TEST_F(AppointmentDetailDialogTest, TheExamsTabListsOnlyThePatientsRequestsForThoseWhoMayReadThem)
{
    QJsonObject record = appointment();
    record.insert("patient_id", "1");
    AppointmentDetailDialog* dialog = open(record);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Exames")));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, "Perfil lipídico"); }));
    EXPECT_TRUE(shows(dialog, "Solicitações de exame"));
    EXPECT_FALSE(shows(dialog, "Resultados"));
    EXPECT_FALSE(button(dialog, "Excluir")) << "nothing is deleted from an appointment";
    settleLayouts();
    grabToPng(dialog, "appointment_detail_exams");
    dialog->reject();
    result();

    changeUser(QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "agenda.view" } } });
    dialog = open(record);
    ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Exames")));
    EXPECT_TRUE(shows(dialog, "Sem acesso aos exames deste paciente"));
    dialog->reject();
    result();
}

// The prescriptions tab lists the patient's prescriptions for those who may read them, with their actions
// only for those who may change them.
TEST_F(AppointmentDetailDialogTest, ThePrescriptionsTabFollowsThePrescriptionRights)
{
    QJsonObject record = appointment();
    record.insert("patient_id", "1");
    // Reading and changing are two separate rights. Without the first the panel is not built at
    // all, and with the first alone the rows are listed but offer no change.
    const struct
    {
        const char* name;
        QJsonArray permissions;
        bool listed;
        bool actions;
    } cases[] = {
        { "reads and changes",
            { "agenda.view", "medical_records.prescriptions.read", "medical_records.prescriptions.update" }, true,
            true },
        { "reads only", { "agenda.view", "medical_records.prescriptions.read" }, true, false },
        { "no right", { "agenda.view" }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changeUser(QJsonObject { { "role", "member" }, { "permissions", c.permissions } });
        AppointmentDetailDialog* dialog = open(record);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Receitas")));
        if (!c.listed) {
            EXPECT_TRUE(shows(dialog, QString::fromUtf8("Sem acesso às receitas deste paciente")));
            EXPECT_EQ(dialog->findChild<PatientPrescriptionsPanel*>(), nullptr);
        } else {
            auto* panel = dialog->findChild<PatientPrescriptionsPanel*>();
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QString::fromUtf8("Receita de colírio")); }));
            // Without the update right a row only copies its text.
            bool copyOnly = true;
            for (const QAbstractButton* control : panel->rows().first()->findChildren<QAbstractButton*>())
                copyOnly = copyOnly && control->toolTip() == u"Copiar texto";
            // `copyOnly` stays true while the controls met in the first row all have the copy
            // tooltip; one other control turns it false. It must then be the exact opposite of
            // `actions`, so the check also fails when someone who may change prescriptions sees
            // copying alone.
            EXPECT_EQ(copyOnly, !c.actions);
            if (c.actions) {
                settleLayouts();
                grabToPng(dialog, "appointment_detail_prescriptions");
            }
        }
        dialog->reject();
        result();
    }
}

// The signatures tab holds the patient's contracts: a signed one can be opened and printed, never deleted.
TEST_F(AppointmentDetailDialogTest, TheSignaturesTabShowsThePatientsContracts)
{
    AppointmentDetailDialog* dialog = openSignatures();
    ASSERT_TRUE(dialog);
    PatientContractsPanel* panel = nullptr;
    // The panel exists before its contracts have come, so both are waited for; counting earlier
    // would count an unfinished list.
    ASSERT_TRUE(waitUntil([&] {
        panel = dialog->findChild<PatientContractsPanel*>();
        return panel && !panel->isLoading();
    }));
    EXPECT_EQ(panel->inputs().patientId, "1");
    EXPECT_EQ(panel->contracts().size(), 4);
    EXPECT_EQ(button(dialog, QString::fromUtf8("Gerar termo de execução")), nullptr)
        << "only a completed appointment has an execution to sign";
    QWidget* signedRow = nullptr;
    // The row is found by the contract's id kept in a property, not by its place, so the order of
    // the list does not matter to the test.
    for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("contractRow"))) {
        if (row->property("contractId").toString() == u"5401")
            signedRow = row;
    }
    ASSERT_NE(signedRow, nullptr);
    QAbstractButton* more = nullptr;
    for (QAbstractButton* candidate : signedRow->findChildren<QAbstractButton*>()) {
        if (candidate->toolTip() == u"Mais ações")
            more = candidate;
    }
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // The texts are copied before the menu is closed, because its actions may go with it.
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    menu->close();
    EXPECT_TRUE(entries.contains("Imprimir"));
    EXPECT_FALSE(entries.contains("Excluir")) << entries.join(u',').toStdString();
    settleLayouts();
    grabToPng(dialog, "appointment_detail_signatures");
    dialog->reject();
    result();
}

// Contracts opened while the patient is still on its way send to the phone and e-mail that come later.
TEST_F(AppointmentDetailDialogTest, ContractsOpenedBeforeThePatientCameSendToItsContacts)
{
    // The six seconds leave time to open the signatures tab and find its panel while the patient
    // is still unknown.
    service().replace("GET", "/v1/patients/{id}",
        FakeAnswer::json(
            QJsonObject { { "patient", QJsonObject { { "phone", "11987654321" }, { "email", " ana@exemplo.com " } } } })
            .after(std::chrono::milliseconds(6000)));
    AppointmentDetailDialog* dialog = openSignatures();
    ASSERT_TRUE(dialog);
    PatientContractsPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = dialog->findChild<PatientContractsPanel*>()) != nullptr; }));
    // nullopt stands for "not known yet", unlike an empty phone. The same panel object is then
    // watched until the value comes, which shows that a panel already built is updated. The e-mail
    // arrives with blanks around it and is expected trimmed.
    EXPECT_EQ(panel->inputs().patientPhone, std::nullopt) << "the patient has not come yet";
    ASSERT_TRUE(waitUntil([&] { return panel->inputs().patientPhone.has_value(); }));
    EXPECT_EQ(panel->inputs().patientPhone, "11987654321");
    EXPECT_EQ(panel->inputs().patientEmail, "ana@exemplo.com");
    dialog->reject();
    result();
}

// The term follows the appointment shown: switching to one not yet completed takes it away, and back again
// brings it, so a term is never asked for an execution that did not happen.
TEST_F(AppointmentDetailDialogTest, ACompletedAppointmentsExecutionTermIsAskedFromTheSignaturesTab)
{
    // Both appointments are in the history, the shown one included, because the test goes from the
    // first to the second and back again by way of their cards.
    QJsonObject record = appointment("a1", "completed");
    record.insert("patient_id", "1");
    QJsonObject later = appointment("a2", "scheduled");
    later.insert("patient_id", "1");
    later.insert("starts_at", "2026-12-20T13:00:00Z");
    later.insert("ends_at", "2026-12-20T13:30:00Z");
    answerHistory({ record, later });
    AppointmentDetailDialog* dialog = open(record);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Assinaturas")));
    AppActionChip* term = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (term = findNamed<AppActionChip>(dialog, "appointmentDetailRequestSignature")) && term->isVisible();
    }));
    EXPECT_EQ(term->text(), QString::fromUtf8("Gerar termo de execução"));
    EXPECT_EQ(term->icon(), AppIconKind::edit) << "the pen";
    // Shows another appointment the way a user does: a click opens its card, and the button in the
    // open card puts it into the panel. It returns true only when the dialog's current record has
    // the id asked for, so the checks after it do not run against the former one.
    const auto showFromHistory = [&](const QString& id) {
        const auto card = [&]() -> QWidget* {
            for (QWidget* shown : dialog->findChildren<QWidget*>(QStringLiteral("appointmentDetailHistoryCard"))) {
                // Cards are drawn again when the history changes, and those being dropped may
                // still be found. The visible one is the card that takes the click.
                if (shown->property("appointmentId").toString() == id && shown->isVisible())
                    return shown;
            }
            return nullptr;
        };
        if (!waitUntil([&] { return card() != nullptr; }))
            return false;
        QTest::mouseClick(card(), Qt::LeftButton);
        return click(dialog, "Ver no painel") && waitUntil([&] { return dialog->current().value("id") == id; });
    };
    ASSERT_TRUE(showFromHistory(QStringLiteral("a2")));
    // `term` is kept through both switches, so the test expects the chip to be hidden and shown
    // again, not deleted and rebuilt.
    EXPECT_FALSE(term->isVisible()) << "a scheduled appointment has no execution to sign";
    ASSERT_TRUE(showFromHistory(QStringLiteral("a1")));
    EXPECT_TRUE(term->isVisible());
    QTest::mouseClick(term, Qt::LeftButton);
    const std::optional<AppointmentDetailChoice> choice = result();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->action, AppointmentDetailAction::requestSignature);
    EXPECT_EQ(choice->appointment.value("id"), "a1");
}

TEST_F(AppointmentDetailDialogTest, NotesAreSavedWhenLeftAndWhenTheDialogGoes)
{
    AppointmentDetailDialog* dialog = openForNotes();
    ASSERT_TRUE(dialog);
    auto* notes = findNamed<QPlainTextEdit>(dialog, "appointmentDetailNotes");
    ASSERT_TRUE(notes);

    // Leaving the field unchanged sends nothing; a change is sent once.
    leave(notes);
    // The two trailing blanks are typed on purpose: the text sent must come without them.
    notes->setPlainText(QString::fromUtf8("Alergia a látex  "));
    leave(notes);
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Observações salvas.")));
    leave(notes);
    auto puts = service().requestsTo("PUT", "/v1/appointments/a1");
    // Three leaves and one request: the first had no change and the third followed a save that was
    // accepted. The notice above was awaited before the third, so the save was finished by then.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject(), QJsonObject({ { "notes", QString::fromUtf8("Alergia a látex") } }));

    // A refused save says so, and the next leave tries again.
    service().replace("PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503));
    notes->setPlainText("");
    leave(notes);
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Não foi possível salvar as observações.")));
    // A field missing from the body would read as undefined, and isNull() is false for that. The
    // check therefore requires that "notes" is sent and holds null, not that it was left out.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/appointments/a1").back().json().toObject().value("notes").isNull())
        << "emptied notes are cleared";

    // Typed and never left: the closing dialog sends them all the same, and the screen says how it went.
    service().replace(
        "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "appointment", QJsonObject {} } }));
    notes->setPlainText("Trazer exames");
    // Emptied after typing and before the closing click, so the one PUT counted below can only
    // come from the dialog's going. The field is not left through leave() this time.
    service().clearRequests();
    ASSERT_TRUE(click(dialog, "Editar"));
    const std::optional<AppointmentDetailChoice> choice = result();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->action, AppointmentDetailAction::edit);
    // The returned appointment carries the typed text although the save may still be on its way,
    // so what opens next does not start from the old notes.
    EXPECT_EQ(choice->appointment.value("notes"), "Trazer exames");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/appointments/a1").size() == 1; }));
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/appointments/a1").front().json().toObject().value("notes"), "Trazer exames");
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Observações salvas.")));
}

// The click on a button leaves the notes first, so their save is under way when the dialog goes.
TEST_F(AppointmentDetailDialogTest, NotesStillSavingWhenTheDialogGoesAreReportedAndReturned)
{
    using namespace std::chrono_literals;
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    // Turns null when the dialog is deleted. The test waits for that before it looks for the
    // notice, which shows that the outcome is told even though the dialog that sent the notes is
    // gone.
    QPointer<AppointmentDetailDialog> alive(dialog);
    auto* notes = findNamed<QPlainTextEdit>(dialog, "appointmentDetailNotes");
    ASSERT_TRUE(notes);
    // Three seconds keep the save unanswered while the dialog is closed, and only then is it
    // refused.
    service().replace(
        "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503).after(3000ms));
    service().clearRequests();

    notes->setPlainText("Trazer exames");
    leave(notes);
    ASSERT_TRUE(click(dialog, "Fechar"));
    EXPECT_FALSE(result());
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Não foi possível salvar as observações.")))
        << "the screen underneath says the notes were not saved";
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/appointments/a1").back().json().toObject().value("notes"), "Trazer exames");

    // The same course with a save that succeeds in the end, and with "Editar" in place of
    // "Fechar", so that there is a choice whose notes can be checked.
    service().replace("PUT", "/v1/appointments/{id}",
        FakeAnswer::json(QJsonObject { { "appointment", QJsonObject {} } }).after(3000ms));
    dialog = open(appointment());
    ASSERT_TRUE(dialog);
    notes = findNamed<QPlainTextEdit>(dialog, "appointmentDetailNotes");
    notes->setPlainText("Retorno em 15 dias");
    leave(notes);
    ASSERT_TRUE(click(dialog, "Editar"));
    const std::optional<AppointmentDetailChoice> choice = result();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->appointment.value("notes"), "Retorno em 15 dias") << "the choice carries the typed notes";
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Observações salvas.")));
}

// A save whose answer was lost may be stored: it says so, and the next try sends the key it had, so the
// service keeps one change; after a definite answer the next save is another change.
TEST_F(AppointmentDetailDialogTest, NotesWhoseAnswerWasLostSayItAndAreSentAgainUnderTheirKey)
{
    AppointmentDetailDialog* dialog = openForNotes();
    ASSERT_TRUE(dialog);
    auto* notes = findNamed<QPlainTextEdit>(dialog, "appointmentDetailNotes");
    ASSERT_TRUE(notes);
    // The service does the work and the answer is dropped, so the client cannot tell whether the
    // notes were stored. The next attempt gets its answer, as the success notice further down
    // shows.
    service().injectFault("PUT", "/v1/appointments/{id}", { FakeFault::Kind::dropAfterWork });

    notes->setPlainText("Trazer exames");
    leave(notes);
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Não foi possível salvar as observações.")));
    // The text has not changed since the last attempt, yet leaving the field must send it again,
    // because that attempt was not confirmed.
    leave(notes);
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Observações salvas.")));
    notes->setPlainText("Trazer exames antigos");
    leave(notes);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/appointments/a1").size() == 3u; }));
    const auto sent = service().requestsTo("PUT", "/v1/appointments/a1");
    // Checked first because two missing keys would also be equal to each other. Of the three saves
    // the first two share a key, being one change sent twice; the third has new text and follows a
    // confirmed save, so its key must differ.
    EXPECT_FALSE(sent.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_NE(sent.at(1).header("Idempotency-Key"), sent.at(2).header("Idempotency-Key"));
    dialog->reject();
}

TEST_F(AppointmentDetailDialogTest, ChoicesCloseWithTheirActionAndTheStatusMenuMapsThePick)
{
    // Either `button` or `menuStatus` is filled in a case. An empty `action` means that no choice
    // is expected.
    struct Case
    {
        const char* name;
        const char* status;
        // A button of the bar (its text, or its name), or a status of the header's menu.
        const char* button;
        const char* menuStatus;
        std::optional<AppointmentDetailAction> action;
    };
    using A = AppointmentDetailAction;
    const Case cases[] = {
        { "primary", "scheduled", "appointmentDetailPrimary", nullptr, A::complete },
        { "inline", "scheduled", "Confirmar", nullptr, A::confirm },
        { "edit", "confirmed", "Editar", nullptr, A::edit },
        { "status completed", "scheduled", nullptr, "Realizado", A::markCompleted },
        { "status cancelled", "waiting", nullptr, "Cancelado", A::cancel },
        { "same status", "scheduled", nullptr, "Agendado", std::nullopt },
        { "close", "scheduled", "Fechar", nullptr, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentDetailDialog* dialog = open(appointment("a1", c.status));
        ASSERT_TRUE(dialog);
        // Names of widgets start with "appointment" and labels do not, so the start of the string
        // decides between a lookup by name and pick(). A label that began with that word would be
        // taken for a name.
        if (c.button && QByteArray(c.button).startsWith("appointment")) {
            findNamed<QPushButton>(dialog, QString::fromLatin1(c.button))->click();
        } else if (c.button) {
            ASSERT_TRUE(pick(dialog, QString::fromUtf8(c.button)));
        } else {
            // The agenda's status pill, with its arrow, opens the agenda's status menu.
            auto* status = findNamed<AgendaStatusChip>(dialog, "appointmentDetailStatus");
            ASSERT_TRUE(status);
            EXPECT_TRUE(status->showsArrow());
            EXPECT_EQ(status->text(), agendaStatusLabel(QString::fromLatin1(c.status)));
            ASSERT_TRUE(chooseMenuEntry(status, status->rect().center(), QString::fromUtf8(c.menuStatus)));
            // Picking the status the appointment already has does not close the dialog, so the
            // test has to close it here; result() would otherwise wait for a choice that does not
            // come.
            if (!c.action) {
                settleLayouts();
                EXPECT_TRUE(dialog->isVisible()) << "picking the status it has keeps the dialog open";
                dialog->reject();
            }
        }
        const std::optional<AppointmentDetailChoice> choice = result();
        EXPECT_EQ(choice ? std::optional(choice->action) : std::nullopt, c.action);
    }
}

TEST_F(AppointmentDetailDialogTest, AnUnfinishedExecutionIsThrownAwayOnlyOnceConfirmedAndStored)
{
    QJsonObject record = appointment();
    record.insert("has_execution_draft", true);
    AppointmentDetailDialog* dialog = open(record);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(findNamed<QWidget>(dialog, "appointmentDetailDraftBanner"));
    // The banner carries its note mark, and the discard button its bin.
    const auto* mark = findNamed<QLabel>(dialog, "appointmentDetailDraftMark");
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->pixmap().isNull());
    const auto* discard = findNamed<QPushButton>(dialog, "appointmentDetailDiscardDraft");
    ASSERT_TRUE(discard);
    EXPECT_FALSE(discard->icon().isNull());
    grabToPng(findNamed<QWidget>(dialog, "appointmentDetailDraftBanner"), "appointment_detail_draft_banner");

    // The answer to the next confirmation is laid down before the click that asks for it. With
    // "no" the request must not be sent, even after the layouts and events have settled.
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(click(dialog, "Descartar o que foi escrito"));
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/appointments/a1/execution-draft").empty());

    // Confirmed but refused by the service: the banner has to stay, since the unfinished execution
    // is still stored.
    service().replace("DELETE", "/v1/appointments/{id}/execution-draft", FakeAnswer::json(QJsonObject {}, 500));
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(dialog, "Descartar o que foi escrito"));
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Não foi possível descartar agora.")));
    EXPECT_TRUE(findNamed<QWidget>(dialog, "appointmentDetailDraftBanner"));

    // A lost answer may have thrown it away: said as unknown, and the next try goes under the same key.
    service().replace("DELETE", "/v1/appointments/{id}/execution-draft", FakeAnswer::empty(204));
    service().injectFault("DELETE", "/v1/appointments/{id}/execution-draft", { FakeFault::Kind::dropAfterWork });
    // Emptied so that the two requests compared at the end are the one whose answer was lost and
    // the one sent after it.
    service().clearRequests();
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(dialog, "Descartar o que foi escrito"));
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    ASSERT_TRUE(findNamed<QWidget>(dialog, "appointmentDetailDraftBanner"));
    // A second press while the discard is on its way asks nothing and sends nothing: pressed twice at once.
    service().replace("DELETE", "/v1/appointments/{id}/execution-draft",
        FakeAnswer::empty(204).after(std::chrono::milliseconds(300)));
    QPushButton* again = findNamed<QPushButton>(dialog, "appointmentDetailDiscardDraft");
    ASSERT_TRUE(again);
    // Two answers are laid down for two clicks made one right after the other, with no event
    // handled in between by the test. If the second click asked as well, it would use up the
    // second answer; that this answer is still pending shows it did not.
    answers().answerNext(confirmDialogKey, QVariant(true));
    answers().answerNext(confirmDialogKey, QVariant(true));
    again->click();
    again->click();
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("DELETE", "/v1/appointments/a1/execution-draft").size() == 2u; }));
    EXPECT_TRUE(answers().hasPending(confirmDialogKey));
    // Takes out the answer left over, so it cannot be given to some later confirmation.
    answers().take(confirmDialogKey);
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Execução em andamento descartada.")));
    const auto sent = service().requestsTo("DELETE", "/v1/appointments/a1/execution-draft");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "appointmentDetailDraftBanner") == nullptr; }));
    ASSERT_TRUE(click(dialog, "Editar"));
    const std::optional<AppointmentDetailChoice> choice = result();
    ASSERT_TRUE(choice);
    // A flag set to false and a flag removed both pass, as toBool() gives false for either.
    EXPECT_FALSE(choice->appointment.value("has_execution_draft").toBool());
}

// The session tells of every re-read and operation: the bar, with the focus on it, stays, and only the link
// follows the rights.
TEST_F(AppointmentDetailDialogTest, SessionNoticesKeepTheActionsAndTheLinkFollowsTheRights)
{
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    // Its own loads redraw it once they are in.
    ASSERT_TRUE(waitUntil([&] {
        return named(dialog, "appointmentDetailHistoryEmpty") && !service().requestsTo("GET", "/v1/patients/p1").empty()
            && !service().requestsTo("GET", "/v1/appointments/a1").empty();
    }));
    // The wait above sees the requests, while their answers may still have to be drawn. A few
    // rounds of the event loop let those redraws happen now, so that they are not mistaken for
    // ones caused by the session.
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
    // Becomes null if the button is deleted. That makes it possible to tell a button that stayed
    // from one that was built again with the same label, both here and after the rights change
    // below.
    const QPointer<QAbstractButton> edit = button(dialog, QStringLiteral("Editar"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(edit)) << "the bar was built again";
    EXPECT_TRUE(button(dialog, QString::fromUtf8("Copiar link de confirmação")));

    changeUser({ { "permissions", QJsonArray { "agenda.read" } } });
    ASSERT_TRUE(waitUntil([&] { return !button(dialog, QString::fromUtf8("Copiar link de confirmação")); }));
    EXPECT_TRUE(edit);
    dialog->reject();
    result();
}

// A load that lands redraws the header, the facts and the bar: the keyboard stays on the control it was on.
TEST_F(AppointmentDetailDialogTest, ALoadThatLandsKeepsTheKeyboardWhereItWas)
{
    const char* const controls[] = { "Editar", "Cadastro", "Ver composição" };
    for (const char* control : controls) {
        SCOPED_TRACE(control);
        // The two seconds let the test put the focus on the control first; the answer then lands
        // and causes the redraw the test is about.
        service().replace("GET", "/v1/patients/{id}",
            FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "phone", "11987654321" } } } })
                .after(std::chrono::milliseconds(2000)));
        AppointmentDetailDialog* dialog = open(appointment());
        ASSERT_TRUE(dialog);
        QAbstractButton* target = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (target = button(dialog, QString::fromUtf8(control))) != nullptr; }));
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "appointmentDetailPatientMeta") != nullptr; }));
        settleLayouts();
        // The control may have been built again during the redraw, so `target` is not used any
        // more. The widget that has the focus now is recognised by its text, or by its tooltip if
        // it shows an icon alone.
        const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        ASSERT_TRUE(focused);
        EXPECT_TRUE(focused->text() == QString::fromUtf8(control) || focused->toolTip() == QString::fromUtf8(control));
        dialog->reject();
        result();
    }
}

// The header, the facts, the photos, the bar and the history are drawn again as answers land; Tab still walks
// them top to bottom, the history column last.
TEST_F(AppointmentDetailDialogTest, TabWalksTheDetailInTheOrderItIsDrawnAfterItsLoadsLand)
{
    answerPatient(QJsonObject { { "phone", "11987654321" }, { "city", "Recife" } });
    QJsonObject earlier = appointment("a0", "completed");
    earlier.insert("starts_at", "2026-11-17T13:00:00Z");
    earlier.insert("ends_at", "2026-11-17T14:00:00Z");
    // Two appointments are needed because the card of the shown one takes no focus. The earlier
    // one supplies the card at which the walk ends. Being completed, the shown appointment also
    // has its photos drawn.
    answerHistory({ appointment("a1", "completed"), earlier });
    answerFresh(QJsonObject {}, { QJsonObject { { "url", "https://fotos.example/a1.jpg" } } });
    AppointmentDetailDialog* dialog = open(appointment("a1", "completed"));
    ASSERT_TRUE(dialog);
    // The cards a redraw drops are hidden before they go.
    const auto shownCard = [dialog] {
        QWidget* card = findNamed<QWidget>(dialog, "appointmentDetailHistoryCard");
        return card && card->isVisible() ? card : nullptr;
    };
    // The patient, the photos and the history come from three answers and can land in any order;
    // the walk is checked after all three have been drawn.
    ASSERT_TRUE(waitUntil([&] {
        return findNamed<QWidget>(dialog, "appointmentDetailPatientMeta")
            && findNamed<QWidget>(dialog, "appointmentDetailPhoto") && shownCard();
    }));
    settleLayouts();
    grabDialogToPng(dialog, QStringLiteral("appointment-detail-loaded"));
    auto* name = findNamed<QWidget>(dialog, "appointmentDetailPatientName");
    ASSERT_TRUE(name);
    const QList<QWidget*> expected { name, findNamed<QWidget>(dialog, "appointmentDetailPatientForm"),
        findNamed<QWidget>(dialog, "appointmentDetailStatus"), findNamed<QWidget>(dialog, "appointmentDetailClose"),
        findNamed<QWidget>(dialog, "appointment-view-composition"),
        findNamed<QWidget>(dialog, "appointmentDetailNotes"), findNamed<QWidget>(dialog, "appointmentDetailPhoto"),
        findNamed<QWidget>(dialog, "appointmentDetailEdit"), findNamed<QWidget>(dialog, "appointmentDetailCloseButton"),
        shownCard() };
    // The helper describes what is out of order, so comparing with an empty string puts the reason
    // into the failure message.
    EXPECT_EQ(outOfTabOrder(tabStopsFrom(name), expected).toStdString(), "");
    dialog->reject();
    result();
}

// A page opened later draws its list once the answer came; Tab goes from the tabs into it, before the link
// and the bar.
TEST_F(AppointmentDetailDialogTest, TabGoesFromTheTabsIntoAPageOpenedLater)
{
    // An empty list of plans makes the page draw its button to the record, the single control this
    // test needs on it.
    service().replace("GET", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "plans", QJsonArray {} } }));
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(showDetailTab(dialog, QStringLiteral("Tratamento")));
    QAbstractButton* plans = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (plans = button(dialog, QStringLiteral("Ver todos os planos no prontuário"))); }));
    settleLayouts();
    grabDialogToPng(dialog, QStringLiteral("appointment-detail-plans-empty"));
    QWidget* bar = findNamed<QWidget>(dialog, "appointmentDetailTabs")->findChild<QWidget*>("appTabBarTabs");
    ASSERT_TRUE(bar);
    // Qt puts a widget created later at the end of the focus chain, which would place this page's
    // button after the link and the bar. The expected order therefore holds only if the page is
    // fitted in after the tabs.
    const QList<QWidget*> expected { bar, plans, findNamed<QWidget>(dialog, "appointmentDetailCopyLink"),
        findNamed<QWidget>(dialog, "appointmentDetailEdit") };
    EXPECT_EQ(outOfTabOrder(tabStopsFrom(bar), expected).toStdString(), "");
    dialog->reject();
    result();
}

// A wide photo is cut evenly on both sides to fill its square: red, green and blue bands, the middle one shown
// whole with a little of each side.
TEST_F(AppointmentDetailDialogTest, AWidePhotoIsCroppedFromItsMiddle)
{
    // Three bands of 48 pixels, 144 by 72 in all. The middle square runs from 36 to 108: 12 pixels
    // of red, the whole 48 of green and 12 of blue. A cut from the left edge would show red at the
    // centre, and one from the right edge would show green at the left.
    QImage bands(144, 72, QImage::Format_ARGB32);
    bands.fill(QColor(220, 30, 30));
    QPainter painter(&bands);
    painter.fillRect(48, 0, 48, 72, QColor(30, 200, 30));
    painter.fillRect(96, 0, 48, 72, QColor(30, 30, 220));
    // The painter has to be finished before the image is saved, so that the drawing is complete
    // and the image is free again.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bands.save(&buffer, "PNG");
    service().on("GET", "/fotos/faixas.png", FakeAnswer::text(png, 200, "image/png"));
    // The picture is served by the fake service itself, so the address is built from its origin at
    // run time.
    const QString address = service().origin().toString() + QStringLiteral("/fotos/faixas.png");
    answerFresh(QJsonObject {}, { QJsonObject { { "url", address } } });
    AppointmentDetailDialog* dialog = open(appointment("a1", "completed"));
    ASSERT_TRUE(dialog);
    RemoteImageThumbnail* thumb = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        thumb = findNamed<RemoteImageThumbnail>(dialog, "appointmentDetailPhoto");
        return thumb && thumb->showsImage();
    }));
    settleLayouts();
    const QImage shown = thumb->grab().toImage();
    // Points 6, 36 and 66 of the 72-pixel square fall into the left strip of 12, the green band
    // and the right strip of 12. They keep clear of the borders between bands, where scaling may
    // mix the colours.
    const QColor left = shown.pixelColor(6, 36);
    const QColor middle = shown.pixelColor(36, 36);
    const QColor right = shown.pixelColor(66, 36);
    EXPECT_GT(left.red(), 150) << "a little of the red band on the left";
    EXPECT_GT(middle.green(), 150) << "the green band in the middle";
    EXPECT_GT(right.blue(), 150) << "a little of the blue band on the right, as much as of the red";
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, ConfirmationLinkSaysWhyItCouldNotBeHad)
{
    // The delay makes the busy state last long enough to be seen and pictured before the refusal
    // arrives.
    service().replace("GET", "/v1/appointments/{id}/confirmation-link",
        FakeAnswer::json(QJsonObject { { "message", "Paciente sem telefone." } }, 422)
            .after(std::chrono::milliseconds(3000)));
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    auto* copy = findNamed<QPushButton>(dialog, "appointmentDetailCopyLink");
    ASSERT_TRUE(copy);
    // The icon at rest is kept as an image: while the link is being fetched the icon must look
    // different from it, which shows that the spinner took its place.
    const QImage resting = copy->icon().pixmap(16).toImage();
    EXPECT_FALSE(resting.isNull()) << "the link icon";
    ASSERT_TRUE(click(dialog, QString::fromUtf8("Copiar link de confirmação")));
    // While the link is fetched the button spins and does nothing.
    ASSERT_TRUE(waitUntil([&] { return copy->text() == "Preparando link..."; }));
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_NE(copy->icon().pixmap(16).toImage(), resting);
    grabToPng(dialog, "appointment_detail_link_busy");
    auto* error = named(dialog, "appointmentDetailLinkError");
    ASSERT_TRUE(waitUntil([&] { return error->isVisible() && !error->text().isEmpty(); }));
    EXPECT_EQ(error->text(), "Paciente sem telefone.");
    // A style sheet's font reaches a widget when it is polished, so this is done before the size
    // is read.
    error->ensurePolished();
    EXPECT_EQ(error->font().pixelSize(), 12) << "the reason is small type";
    EXPECT_EQ(error->palette().color(QPalette::WindowText), appColors().danger);

    // An answer that succeeds but has an empty address is no link either. It brings no message of
    // its own, so the general text is expected in the same label.
    service().replace(
        "GET", "/v1/appointments/{id}/confirmation-link", FakeAnswer::json(QJsonObject { { "url", "" } }));
    ASSERT_TRUE(click(dialog, QString::fromUtf8("Copiar link de confirmação")));
    ASSERT_TRUE(waitUntil(
        [&] { return error->text() == QString::fromUtf8("Não foi possível obter o link. Tente novamente."); }));
    dialog->reject();
    result();

    QJsonObject past = appointment();
    past.insert("starts_at", "2026-12-16T14:00:00Z");
    dialog = open(past);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(button(dialog, QString::fromUtf8("Copiar link de confirmação"))) << "a past appointment has no link";
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, AnotherAppointmentOfThePatientIsShownInPlace)
{
    QJsonObject other = appointment("a2", "completed");
    other.insert("starts_at", "2026-11-20T13:00:00Z");
    other.insert("ends_at", "2026-11-20T13:50:00Z");
    other.insert("notes", "Primeira sessão");
    answerHistory({ appointment(), other });
    // Three photos are answered, the middle one without an address. Two thumbnails must remain,
    // and the viewer must count the same two.
    answerFresh(QJsonObject {},
        { QJsonObject { { "url", "https://fotos.invalid/1.jpg" } }, QJsonObject { { "url", "" } },
            QJsonObject { { "url", "http://192.168.0.10/2.jpg" } } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    QWidget* card = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (card = findNamed<QWidget>(dialog, "appointmentDetailHistoryCard")) != nullptr; }));
    const auto* pill = findNamed<AgendaStatusChip>(card, "appointmentDetailHistoryStatus");
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->text(), agendaStatusShortLabel(QStringLiteral("completed")))
        << "the agenda's pill, with its short label";
    // The keyboard reaches a card and opens and closes it, staying on it as the cards are drawn anew.
    EXPECT_EQ(card->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(findNamed<QWidget>(dialog, "appointmentDetailHistoryShown")->focusPolicy(), Qt::NoFocus)
        << "the shown appointment's card does not react";
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailHistoryTimes") != nullptr; }));
    // Opening a card draws the cards anew, so the widget with the focus is fetched again; `card`
    // may be one of those being dropped.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QStringLiteral("appointmentDetailHistoryCard"));
    QTest::keyClick(focused, Qt::Key_Space);
    // Cards drawn before wait for their deletion, hidden.
    const auto openCardTimes = [&] {
        for (QLabel* times : dialog->findChildren<QLabel*>(QStringLiteral("appointmentDetailHistoryTimes")))
            if (times->isVisible())
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return !openCardTimes(); }));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("appointmentDetailHistoryCard"));
    ASSERT_TRUE(waitUntil([&] {
        // Reset on each pass, so that a card found earlier and hidden since is not returned. The
        // one visible card of this name is the other appointment's, as the shown one goes by a
        // different name.
        card = nullptr;
        for (QWidget* each : dialog->findChildren<QWidget*>(QStringLiteral("appointmentDetailHistoryCard")))
            if (each->isVisible())
                card = each;
        return card != nullptr;
    }));
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailHistoryTimes") != nullptr; }));
    // 13:00 to 13:50 UTC is 10:00 to 10:50 at the clinic, 50 minutes.
    EXPECT_EQ(named(dialog, "appointmentDetailHistoryTimes")->text(), QString::fromUtf8("10:00 às 10:50 · 50 min"));
    EXPECT_EQ(named(dialog, "appointmentDetailHistoryNotes")->text(), QString::fromUtf8("Primeira sessão"))
        << "the notes stand in their own box";
    QStringList historyIcons;
    for (QLabel* icon : findNamed<QWidget>(dialog, "appointmentDetailHistory")->findChildren<QLabel*>()) {
        if (icon->isVisible() && icon->property("icon").isValid())
            historyIcons.append(icon->property("icon").toString());
    }
    EXPECT_EQ(historyIcons, QStringList({ "history", "schedule", "schedule" }))
        << "the heading's history icon, a clock on each card's time line";
    ASSERT_TRUE(click(dialog, "Ver no painel"));
    // The switch happens inside the same dialog, so `dialog` stays valid and its current record is
    // what changes. The notes field must follow, or the next save would write one appointment's
    // notes to another.
    ASSERT_TRUE(waitUntil([&] { return dialog->current().value("id") == "a2"; }));
    EXPECT_EQ(findNamed<QPlainTextEdit>(dialog, "appointmentDetailNotes")->toPlainText(),
        QString::fromUtf8("Primeira sessão"));
    EXPECT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "appointmentDetailPhotos") != nullptr; }))
        << "a completed appointment shows the photos of its execution";
    const QList<RemoteImageThumbnail*> thumbs
        = dialog->findChildren<RemoteImageThumbnail*>(QStringLiteral("appointmentDetailPhoto"));
    ASSERT_EQ(thumbs.size(), 2) << "a photo without an address is left out";
    EXPECT_TRUE(waitUntil([&] { return thumbs.back()->loadFailed(); }))
        << "a photo that cannot be read (an address on the local network is never fetched) is a square with the "
           "missing-image mark";
    settleLayouts();
    for (const RemoteImageThumbnail* thumb : thumbs)
        EXPECT_EQ(thumb->size(), QSize(72, 72)) << "a square thumbnail, the whole photo's crop shown";
    grabToPng(dialog, QStringLiteral("appointment_detail_photos"));
    QTest::mouseClick(thumbs.back(), Qt::LeftButton);
    ImageViewerDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (viewer = visibleDialog<ImageViewerDialog>()) != nullptr; }));
    EXPECT_EQ(viewer->count(), 2);
    // The index counts the photos that are shown: the last thumbnail was third in the answer and
    // is second here, so its index is 1.
    EXPECT_EQ(viewer->currentIndex(), 1) << "the viewer opens on the photo clicked";
    viewer->close();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ImageViewerDialog>() == nullptr; }));
    ASSERT_TRUE(click(dialog, "Editar"));
    const std::optional<AppointmentDetailChoice> choice = result();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->appointment.value("id"), "a2");
}

// The bar is tested on its own, without a dialog, so that its width can be set exactly.
TEST_F(AppointmentDetailDialogTest, TheBarShowsItsActionsWithIconsAndKeepsQuickActionsOnANarrowBar)
{
    DetailActionsBar bar;
    const QJsonObject waiting { { "status", "waiting" }, { "patient_id", "p1" },
        { "telemedicine", QJsonObject { { "id", "t1" } } } };
    // The plan is computed from the record's fields and the name of the main action. Status,
    // patient and teleconsultation are what this record has, so the buttons and entries expected
    // below follow from those three.
    bar.setPlan(detailActionsPlan(waiting, QStringLiteral("execute_service")));
    QList<AppointmentDetailAction> chosen;
    QObject::connect(&bar, &DetailActionsBar::actionChosen, &bar,
        [&chosen](AppointmentDetailAction action) { chosen.append(action); });
    struct Width
    {
        int width;
        bool stacked;
        QStringList labelled;
        QStringList iconsOnly;
    };
    // 640 and 639 are the two sides of the point where the bar changes: at 640 the buttons have
    // their full labels, one pixel less stacks the bar, shortens the main label and leaves the
    // other actions as icons.
    const Width widths[] {
        { 640, false, { "Executar serviço", "Chamar na TV", "Iniciar teleconsulta", "Editar", "Mais ações", "Fechar" },
            {} },
        { 639, true, { "Executar", "Fechar" }, { "Chamar na TV", "Iniciar teleconsulta", "Editar", "Mais ações" } },
    };
    for (const Width& w : widths) {
        SCOPED_TRACE(w.width);
        bar.resize(w.width, 80);
        bar.show();
        settleLayouts();
        EXPECT_EQ(bar.isStacked(), w.stacked);
        for (const QString& label : w.labelled) {
            QPushButton* shown = barButton(&bar, label);
            ASSERT_TRUE(shown) << label.toStdString();
            // barButton() also matches by tooltip, so the text is compared again here; a button
            // that shows an icon alone would otherwise pass as labelled.
            EXPECT_EQ(shown->text(), label);
        }
        for (const QString& tip : w.iconsOnly) {
            QPushButton* shown = barButton(&bar, tip);
            ASSERT_TRUE(shown) << tip.toStdString();
            EXPECT_TRUE(shown->text().isEmpty()) << tip.toStdString();
            EXPECT_FALSE(shown->icon().isNull()) << tip.toStdString();
            EXPECT_GE(shown->minimumWidth(), 44);
        }
        EXPECT_EQ(barButton(&bar, "Fechar")->property("variant").toString(), w.stacked ? u"text" : u"tonal");
        QPushButton* close = barButton(&bar, "Fechar");
        EXPECT_TRUE(bar.rect().contains(QRect(close->mapTo(&bar, QPoint(0, 0)), close->size())))
            << "\"Fechar\" is never cut";
        barButton(&bar, "Chamar na TV")->click();
        ASSERT_EQ(chosen.size(), 1);
        // Taking the entry out leaves the list empty for the next width, where exactly one action
        // is expected again.
        EXPECT_EQ(chosen.takeFirst(), AppointmentDetailAction::callOnPanel);

        // The more menu holds the rest only, each with its icon.
        barButton(&bar, "Mais ações")->click();
        QMenu* more = nullptr;
        ASSERT_TRUE(waitUntil([&more] { return (more = visibleMenu("appointmentDetailMoreMenu")) != nullptr; }));
        QStringList entries;
        for (QAction* action : more->actions()) {
            if (action->isSeparator())
                continue;
            entries.append(action->text());
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
        EXPECT_EQ(entries,
            (QStringList { "Enviar link", "WhatsApp", "Faltou", "Imprimir pulseira", "Lista de espera", "Criar tarefa",
                "Cancelar", "Excluir" }));
        more->close();
    }

    // Squeezed, the compact label is cut with an ellipsis and the whole label stays in its tooltip.
    bar.resize(360, 80);
    settleLayouts();
    auto* primary = findNamed<QPushButton>(&bar, "appointmentDetailPrimary");
    ASSERT_TRUE(primary);
    EXPECT_TRUE(primary->text().endsWith(QChar(0x2026))) << primary->text().toStdString();
    EXPECT_EQ(primary->toolTip(), "Executar serviço");
    bar.resize(639, 80);
    settleLayouts();
    // With room again the compact label comes back whole. This shows that the cut text is worked
    // out from the label for each width and not from the text cut before.
    EXPECT_EQ(primary->text(), "Executar");
}

// A window just wide enough for the history column leaves the main column a wide bar narrower than a waiting
// teleconsultation's buttons: they scroll sideways, none is cut and "Fechar" keeps its place at the end.
TEST_F(AppointmentDetailDialogTest, AWideBarNarrowerThanItsButtonsScrollsThemAndKeepsFechar)
{
    // At this size the window is wide enough for the history beside the main column, and the bar
    // gets what is left. It is still not stacked, which the test asserts first, because scrolling
    // is expected of the wide form.
    resizeWindow(1100, 760);
    QJsonObject waiting = appointment("a1", "waiting");
    waiting.insert("telemedicine", QJsonObject { { "id", "t1" } });
    AppointmentDetailDialog* dialog = open(waiting);
    ASSERT_TRUE(dialog);
    settleLayouts();
    auto* bar = dialog->findChild<DetailActionsBar*>();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->isStacked());
    auto* strip = findNamed<QScrollArea>(bar, "appointmentDetailActionsStrip");
    ASSERT_TRUE(strip);
    // A scroll range above zero means that the buttons together are wider than the strip; without
    // that the rest of the test would prove nothing.
    EXPECT_GT(strip->horizontalScrollBar()->maximum(), 0);
    QPushButton* close = barButton(bar, "Fechar");
    EXPECT_TRUE(bar->rect().contains(QRect(close->mapTo(bar, QPoint(0, 0)), close->size())));
    // The strip has to end where "Fechar" begins, so buttons that scroll cannot slide over or
    // under it.
    EXPECT_LE(strip->geometry().right(), close->geometry().left());
    for (const char* label : { "Executar serviço", "Chamar na TV", "Iniciar teleconsulta", "Editar", "Mais ações" }) {
        QPushButton* button = barButton(bar, QString::fromUtf8(label));
        ASSERT_TRUE(button) << label;
        EXPECT_GE(button->width(), button->sizeHint().width()) << label << ": its whole label";
        EXPECT_GE(strip->viewport()->height(), button->height()) << label << ": not cut below";
    }
    strip->ensureWidgetVisible(barButton(bar, QString::fromUtf8("Mais ações")));
    // The more button stands last in the strip, so bringing it fully into view must scroll to the
    // very end.
    EXPECT_EQ(strip->horizontalScrollBar()->value(), strip->horizontalScrollBar()->maximum());
    grabToPng(dialog, "appointment_detail_bar_scrolls_1100");
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, FitsSmallWindowsWithTheBarStacked)
{
    resizeWindow(1024, 700);
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    settleLayouts();
    // The frame is measured, window decoration included, against the size given to the window
    // below it.
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    EXPECT_LE(dialog->frameGeometry().width(), 1024);
    grabToPng(dialog, "appointment_detail_light_1024");
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, CompositionEditIsSavedOnlyOnceTheServiceTookIt)
{
    // The right to update the agenda is given here because without it the editor opens for reading
    // alone and has no buttons to press.
    changeUser({ { "permissions", QJsonArray { "agenda.update" } } });
    answerComposition();
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    CompositionEditorDialog* editor = openEditor(dialog);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(shows(editor, QString::fromUtf8("O ajuste feito aqui vale só para este agendamento.")));
    EXPECT_TRUE(shows(editor, QString::fromUtf8("Composição editada: diferente do cadastro da atividade.")));
    EXPECT_EQ(rowText(editor, "gauze", "compositionRowQuantity"), "3");

    // Gauze back down to its registered 2, the gloves taken out.
    ASSERT_TRUE(rowButton(editor, "gauze", "Diminuir quantidade"));
    rowButton(editor, "gauze", "Diminuir quantidade")->click();
    EXPECT_EQ(rowText(editor, "gauze", "compositionRowQuantity"), "2");
    ASSERT_TRUE(rowButton(editor, "glove", "Retirar da composição"));
    rowButton(editor, "glove", "Retirar da composição")->click();
    // Taking a supply out turns its row into another form, with "Voltar a usar" and a badge. This
    // lets the redraw finish before the row is read.
    settleLayouts();
    EXPECT_EQ(rowBadge(editor, "glove"), "Saiu");
    EXPECT_TRUE(button(findNamed<QWidget>(editor, "composition-row-glove"), "Voltar a usar"));
    EXPECT_EQ(rowBadge(editor, "syringe"), "Entrou");
    // Back at 2, the registered quantity, gauze counts as unchanged and has no badge although it
    // was opened at 3. The badge thus compares with the activity's registration and not with what
    // was loaded.
    EXPECT_EQ(rowBadge(editor, "gauze"), QString());
    grabToPng(editor, "composition_editor_light_1366");

    service().replace("PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "error", "falhou" } }, 500));
    ASSERT_TRUE(click(editor, QString::fromUtf8("Salvar composição")));
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Não salvei a composição agora. Tente de novo.")));
    // After a refused save the same editor must still be open with the edits in it, so that the
    // user can press save again without redoing them.
    EXPECT_EQ(visibleDialog<CompositionEditorDialog>(), editor);
    EXPECT_EQ(rowText(editor, "gauze", "compositionRowQuantity"), "2");
    ASSERT_TRUE(findNamed<QWidget>(editor, "composition-row-glove"));

    service().replace(
        "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "appointment", appointment() } }));
    ASSERT_TRUE(click(editor, QString::fromUtf8("Salvar composição")));
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Composição deste agendamento salva.")));
    const std::vector<RecordedRequest> puts = service().requestsTo("PUT", "/v1/appointments/a1");
    ASSERT_EQ(puts.size(), 2u);
    const QJsonObject body = puts.back().json().toObject();
    // Nothing but the supplies is sent, so saving the composition cannot overwrite notes or other
    // fields of the appointment.
    EXPECT_EQ(body.keys(), QStringList { "supplies" });
    // The whole composition is sent, the untouched syringe too. A supply taken out stays in the
    // list with quantity 0, which tells it from one that was not mentioned. The registered
    // quantity and the change word are not sent back.
    const QJsonArray expected {
        QJsonObject { { "stock_item_id", "gauze" }, { "item_name", "Gaze" }, { "unit", "pct" }, { "quantity", 2 } },
        QJsonObject { { "stock_item_id", "glove" }, { "item_name", "Luva" }, { "unit", "par" }, { "quantity", 0 } },
        QJsonObject { { "stock_item_id", "syringe" }, { "item_name", "Seringa" }, { "unit", "un" }, { "quantity", 1 } },
    };
    EXPECT_EQ(body.value("supplies").toArray(), expected);
    dialog->reject();
    result();
}

// A second press while the composition loads opens no second editor, and once it is closed it opens again.
TEST_F(AppointmentDetailDialogTest, CompositionPressedTwiceOpensOneEditor)
{
    const QJsonObject reply { { "supplies", QJsonArray {} } };
    service().replace("GET", "/v1/appointments/{id}/execution-composition",
        FakeAnswer::json(reply).after(std::chrono::milliseconds(300)));
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    QPushButton* composition = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        composition = findNamed<QPushButton>(dialog, "appointment-view-composition");
        return composition && composition->isVisible();
    }));
    // Both clicks come before the event loop runs again, so the second meets a load still on its
    // way; the 300 milliseconds keep it so. One GET in the record shows that the second press
    // asked for nothing.
    composition->click();
    composition->click();
    CompositionEditorDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&editor] { return (editor = visibleDialog<CompositionEditorDialog>()) != nullptr; }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("GET", "/v1/appointments/a1/execution-composition").size(), 1u);
    editor->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CompositionEditorDialog>() == nullptr; }));
    // Closed, it opens again once the closing editor has handed back.
    const auto gets = [&] { return service().requestsTo("GET", "/v1/appointments/a1/execution-composition").size(); };
    // The editor is out of sight a little before the dialog is ready to open another, and a press
    // in that moment is ignored. The press is therefore repeated until a second request is seen,
    // and no longer made once it has gone out.
    ASSERT_TRUE(waitUntil([&] {
        if (auto* again = findNamed<QPushButton>(dialog, "appointment-view-composition"); again && gets() == 1u)
            again->click();
        return gets() == 2u;
    }));
    ASSERT_TRUE(waitUntil([&editor] { return (editor = visibleDialog<CompositionEditorDialog>()) != nullptr; }));
    editor->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CompositionEditorDialog>() == nullptr; }));
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, CompositionOpensReadOnlyAndUnchangedSendsNothing)
{
    const struct
    {
        const char* what;
        const char* status;
        bool mayUpdate;
        bool planEdited;
        const char* note;
        // The default keeps the rows above short; the last row alone sets it to false, for an
        // owner whose permissions are null and who may edit by role.
        bool listed = true; // false: an owner with no permission list
    } cases[] = {
        { "completed", "completed", true, false, "Agendamento já executado ou fechado: só consulta." },
        { "no right", "scheduled", false, true,
            "Esta sessão segue a composição editada no plano de acompanhamento. Agendamento já executado ou fechado: "
            "só consulta." },
        { "open", "scheduled", true, true,
            "Esta sessão segue a composição editada no plano de acompanhamento. O ajuste feito aqui vale só para "
            "este agendamento." },
        { "owner without a list", "scheduled", true, false, "O ajuste feito aqui vale só para este agendamento.",
            false },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        if (item.listed)
            changeUser({ { "permissions", item.mayUpdate ? QJsonArray { "agenda.update" } : QJsonArray {} } });
        else
            changeUser({ { "permissions", QJsonValue() }, { "role", "owner" } });
        answerComposition(item.planEdited);
        AppointmentDetailDialog* dialog = open(appointment("a1", item.status));
        ASSERT_TRUE(dialog);
        CompositionEditorDialog* editor = openEditor(dialog);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(shows(editor, QString::fromUtf8(item.note)));
        // Editing needs both the right and a status that is still open; lacking either gives the
        // read-only form. Of the four cases the first two are read-only, one for its status and
        // one for the missing right.
        const bool readOnly = item.mayUpdate && QLatin1String(item.status) == "scheduled" ? false : true;
        EXPECT_EQ(rowButton(editor, "gauze", "Aumentar quantidade") == nullptr, readOnly);
        EXPECT_EQ(button(editor, QString::fromUtf8("Salvar composição")) == nullptr, readOnly);
        EXPECT_EQ(rowText(editor, "gauze", "compositionRowQuantity"), "3");
        if (readOnly)
            ASSERT_TRUE(click(editor, QStringLiteral("Fechar")));
        else
            ASSERT_TRUE(click(editor, QString::fromUtf8("Salvar composição")));
        EXPECT_TRUE(waitUntil([] { return visibleDialog<CompositionEditorDialog>() == nullptr; }));
        settleLayouts();
        EXPECT_TRUE(service().requestsTo("PUT", "/v1/appointments/a1").empty());
        dialog->reject();
        result();
    }
}

TEST_F(AppointmentDetailDialogTest, CompositionIsOfferedOnlyForAServiceAndALoadFailureIsShown)
{
    QJsonObject unnamed = appointment();
    // Without a service there is no composition to show, so the button is not offered.
    unnamed.remove("service");
    AppointmentDetailDialog* dialog = open(unnamed);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(button(dialog, QString::fromUtf8("Ver composição")));
    dialog->reject();
    result();

    service().replace("GET", "/v1/appointments/{id}/execution-composition", FakeAnswer::json(QJsonObject {}, 500));
    dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QString::fromUtf8("Ver composição")));
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Não carreguei a composição agora. Tente de novo.")));
    // The notice comes from the screen underneath: an editor that opened empty after a failed load
    // could be saved as an empty composition.
    EXPECT_FALSE(visibleDialog<CompositionEditorDialog>());
    dialog->reject();
    result();
}

TEST_F(AppointmentDetailDialogTest, TheDemoServiceAnswersTheSuppliesSavedOnTheAppointment)
{
    // No dialog is opened: the requests are made directly and the answers come from the demo data,
    // which no helper of the fixture has replaced for this appointment.
    const AppointmentApi& appointments = readProvider(appointmentApiProvider);
    // Appointment 32 performs an activity registered with paste (501) at 1 and gloves (502) at 2.
    const auto supplyOf = [](const QJsonObject& composition, const char* itemId) {
        // A supply that is not listed gives an empty object, whose fields then fail the
        // comparisons by their missing values.
        for (const QJsonValue& value : composition.value("supplies").toArray())
            if (value.toObject().value("stock_item_id").toString() == QLatin1String(itemId))
                return value.toObject();
        return QJsonObject {};
    };
    QJsonObject before = waitForTask(appointments.getExecutionComposition("32"));
    EXPECT_FALSE(before.value("composition_edited_in_plan").toBool());
    EXPECT_EQ(supplyOf(before, "502").value("default_quantity").toDouble(), 2.0);
    EXPECT_EQ(supplyOf(before, "502").value("change").toString(), "none");

    const QJsonArray supplies {
        QJsonObject { { "stock_item_id", "501" }, { "item_name", "Pasta" }, { "unit", "" }, { "quantity", 1.5 } },
        QJsonObject { { "stock_item_id", "502" }, { "item_name", "Luva" }, { "unit", "" }, { "quantity", 0 } },
        QJsonObject { { "stock_item_id", "503" }, { "item_name", "Outro" }, { "unit", "" }, { "quantity", 1 } },
    };
    // The save is waited for before the composition is read again, so the second read must see it.
    waitForTask(appointments.updateAppointment("32", { { "supplies", supplies } }));
    // Each supply is compared with its registration: 1.5 against 1 is changed, 0 against 2 is
    // removed yet still listed, and 1 against nothing is added with a null registered quantity.
    const QJsonObject after = waitForTask(appointments.getExecutionComposition("32"));
    const struct
    {
        const char* itemId;
        double quantity;
        QJsonValue registered;
        const char* change;
    } cases[] = {
        { "501", 1.5, 1.0, "changed" },
        { "502", 0.0, 2.0, "removed" },
        { "503", 1.0, QJsonValue(), "added" },
    };
    for (const auto& item : cases) {
        const QJsonObject supply = supplyOf(after, item.itemId);
        EXPECT_EQ(supply.value("quantity").toDouble(), item.quantity) << item.itemId;
        EXPECT_EQ(supply.value("default_quantity"), item.registered) << item.itemId;
        EXPECT_EQ(supply.value("change").toString(), QLatin1String(item.change)) << item.itemId;
    }
}

namespace {

TEST_F(AppointmentDetailDialogTest, TheFinancialTabShowsWhatItsModuleMadeForThePatient)
{
    QStringList askedFor;
    // The slot's function is what the dialog calls for the content of the financial tab. Noting
    // the patient id on each call shows both for whom the content was asked and how often.
    scope().read(appointmentFinancialSlotProvider).create = [&askedFor](const QString& patientId, QWidget* parent) {
        askedFor.append(patientId);
        auto* label = new QLabel(QStringLiteral("Resumo de ") + patientId, parent);
        return static_cast<QWidget*>(label);
    };
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    auto* tabs = findNamed<AppTabBar>(dialog, "appointmentDetailTabs");
    QStringList labels;
    for (int i = 0; i < tabs->tabBar()->count(); ++i)
        labels.append(tabs->tabBar()->tabText(i));
    EXPECT_EQ(labels,
        (QStringList { "Geral", "Tratamento", "Financeiro", "Assinaturas", "Formulários", "Receitas", "Exames" }));
    EXPECT_TRUE(askedFor.isEmpty()) << "built when first opened";
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(shows(dialog, "Resumo de p1"));
    EXPECT_EQ(askedFor, QStringList { "p1" });
    // Away to another tab and back: the list of calls must stay at one, so the content survives
    // while its tab is not shown.
    tabs->setCurrentIndex(6);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(askedFor.size(), 1) << "kept once built";
    dialog->reject();
    result();

    QJsonObject record = appointment();
    record.remove("patient_id");
    dialog = open(record);
    ASSERT_TRUE(dialog);
    findNamed<AppTabBar>(dialog, "appointmentDetailTabs")->setCurrentIndex(2);
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Paciente não vinculado")));
    // Still the one call of the first dialog: without a patient the slot is not asked at all.
    EXPECT_EQ(askedFor.size(), 1);
    dialog->reject();
    result();
}

} // namespace

namespace {

// The patient's overdue entries counted on the clinic's day: 01:30 UTC on the 17th is still the 16th at the
// clinic, so an entry due on the 16th is not late yet.
TEST(DetailOverdueCount, CountsWhatIsStillOwedPastItsDueDay)
{
    const QDate today(2026, 12, 16);
    struct Case
    {
        const char* what;
        QJsonObject entry;
        bool overdue;
    };
    // What is still owed is the remainder if there is one, otherwise the amount. So a remainder of
    // 0 clears an entry of 5000, one of 1200 counts although the amount is 0, and a null remainder
    // falls back to the amount. An entry with neither number still counts. The due day must lie
    // before today, so one due today does not.
    const Case cases[] = {
        { "due yesterday", { { "due_date", "2026-12-15" }, { "amount_cents", 5000 } }, true },
        { "due today", { { "due_date", "2026-12-16" }, { "amount_cents", 5000 } }, false },
        { "no due day", { { "amount_cents", 5000 } }, false },
        { "a due day that does not read", { { "due_date", "15/12/2026" }, { "amount_cents", 5000 } }, false },
        { "nothing left", { { "due_date", "2026-12-01" }, { "remaining_amount_cents", 0 }, { "amount_cents", 5000 } },
            false },
        { "what is left wins over the amount",
            { { "due_date", "2026-12-01" }, { "remaining_amount_cents", 1200 }, { "amount_cents", 0 } }, true },
        { "a null remainder reads the amount",
            { { "due_date", "2026-12-01" }, { "remaining_amount_cents", QJsonValue() }, { "amount_cents", 0 } },
            false },
        { "no amount at all", { { "due_date", "2026-12-01" } }, true },
        { "an instant's day", { { "due_date", "2026-12-15T23:00:00Z" }, { "amount_cents", 100 } }, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(detailOverdueCount({ c.entry }, today), c.overdue ? 1 : 0) << c.what;
}

// Adds to the dialog's fixture what the badge on the financial tab needs: content for that tab, an
// answer for the patient's entries and a way to read the badge.
class DetailOverdueBadgeTest : public AppointmentDetailDialogTest
{
protected:
    void SetUp() override
    {
        AppointmentDetailDialogTest::SetUp();
        scope().read(appointmentFinancialSlotProvider).create
            = [](const QString&, QWidget* parent) { return new QLabel(QStringLiteral("Resumo"), parent); };
    }

    void answerEntries(const QJsonArray& entries)
    {
        // Tests that do not call this get the entries of the demo data.
        service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", entries } }));
    }

    static QString badgeOf(AppointmentDetailDialog* dialog)
    {
        QTabBar* bar = findNamed<AppTabBar>(dialog, "appointmentDetailTabs")->tabBar();
        // The badge is a label on the right side of tab 2, "Financeiro". A missing badge and a
        // hidden one both read as an empty string, so an empty result means that the tab shows its
        // plain label.
        auto* badge = qobject_cast<QLabel*>(bar->tabButton(2, QTabBar::RightSide));
        return badge && badge->isVisible() ? badge->text() : QString();
    }

    // Tells that the count was requested, not that its answer has been taken in; callers wait for
    // the booker's line along with it.
    bool asked() { return !service().requestsTo("GET", "/v1/financial/entries").empty(); }
};

TEST_F(DetailOverdueBadgeTest, TheFinancialTabCountsThePatientsOverdueEntries)
{
    // 22:30 at the clinic on the 16th, already the 17th in UTC.
    wallClock().setNow(QDateTime(QDate(2026, 12, 17), QTime(1, 30), Qt::UTC));
    // Two entries were due before the clinic's today and the third is due on it. Counted on the
    // UTC day, which is already one further, the badge would say 3.
    answerEntries({ QJsonObject { { "id", "e1" }, { "due_date", "2026-12-10" }, { "amount_cents", 9000 } },
        QJsonObject { { "id", "e2" }, { "due_date", "2026-12-15" }, { "remaining_amount_cents", 2500 } },
        QJsonObject { { "id", "e3" }, { "due_date", "2026-12-16" }, { "amount_cents", 9000 } } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return !badgeOf(dialog).isEmpty(); }));
    EXPECT_EQ(badgeOf(dialog), "2") << "the entry due on the clinic's today is not late";
    EXPECT_EQ(findNamed<AppTabBar>(dialog, "appointmentDetailTabs")->tabBar()->tabText(2), "Financeiro");
    const RecordedRequest sent = service().requestsTo("GET", "/v1/financial/entries").back();
    EXPECT_EQ(sent.queryValue("patient_id"), "p1");
    // The service is asked for pending entries alone, so entries in another status do not reach
    // the count.
    EXPECT_EQ(sent.queryValue("status"), "pending");
    settleLayouts();
    grabToPng(dialog, "appointment_detail_overdue_badge_1366");
    dialog->reject();
    result();
}

// The demo clinic's Maria owes two pending entries past their day; her partly paid one is not asked for.
TEST_F(DetailOverdueBadgeTest, TheDemoClinicCountsMariasOverdueEntries)
{
    QJsonObject maria = appointment();
    maria.insert("patient_id", "1");
    AppointmentDetailDialog* dialog = open(maria);
    ASSERT_TRUE(dialog);
    // The entries are read after the dialog is up, so the badge is waited for and not expected at
    // once.
    ASSERT_TRUE(waitUntil([&] { return !badgeOf(dialog).isEmpty(); }));
    EXPECT_EQ(badgeOf(dialog), "2");
    dialog->reject();
    result();
}

TEST_F(DetailOverdueBadgeTest, NothingOverdueAFailureOrNoPatientLeaveThePlainLabel)
{
    // The fresh record is asked for after the count: once its booker shows, the count's answer is in too.
    answerFresh(QJsonObject { { "created_by_name", "Carla Recepção" }, { "created_by_at", "2026-12-10T12:05:00Z" } });
    const auto settled = [this](AppointmentDetailDialog* dialog) {
        return waitUntil([this, dialog] { return asked() && named(dialog, "appointmentDetailCreator") != nullptr; });
    };
    // Neither entry is late: the first falls due in the coming days, and the second is past its
    // day but has nothing left to pay.
    answerEntries({ QJsonObject { { "id", "e1" }, { "due_date", "2026-12-20" }, { "amount_cents", 9000 } },
        QJsonObject { { "id", "e2" }, { "due_date", "2026-12-01" }, { "remaining_amount_cents", 0 } } });
    AppointmentDetailDialog* dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(badgeOf(dialog), "");
    dialog->reject();
    result();

    service().replace(
        "GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    dialog = open(appointment());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(badgeOf(dialog), "");
    // The service's message is searched for inside the notices, so it would also be found as part
    // of a longer text.
    EXPECT_TRUE(notices().filter("Fora do ar").isEmpty()) << "the count fails silently";
    dialog->reject();
    result();

    QJsonObject record = appointment();
    record.remove("patient_id");
    // The number of requests so far is kept, because the two dialogs before have already asked.
    // Without a patient it must not grow; the booker's line is awaited first, so that the dialog
    // has had its chance to ask.
    const size_t asks = service().requestsTo("GET", "/v1/financial/entries").size();
    dialog = open(record);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return named(dialog, "appointmentDetailCreator") != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").size(), asks);
    dialog->reject();
    result();
}

} // namespace

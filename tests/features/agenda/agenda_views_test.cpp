// The painted agenda views driven with the mouse: what a click on a row, card, chip, badge or cell reports,
// the status menu, the linked appointments dialog, the shared waiting tick and the twin-day panes.

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/waiting_ticker.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"
#include "features/agenda/widgets/agenda_month_view.h"
#include "features/agenda/widgets/agenda_paint.h"
#include "features/agenda/widgets/agenda_record_list_model.h"
#include "features/agenda/widgets/agenda_search_results_view.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"
#include "features/agenda/widgets/agenda_week_view.h"
#include "features/agenda/widgets/linked_appointments_dialog.h"
#include "features/agenda/widgets/plan_final_stretch_list.h"
#include "features/appointment_detail/agenda_status_chip_view.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Thursday 14 March 2024, 12:00 in the clinic (UTC−3).
const QDateTime agendaViewsNow(QDate(2024, 3, 14), QTime(15, 0), Qt::UTC);

// Builds one appointment record on 14 March 2024, with `from` and `to` as "HH:MM" clinic times.
// Given "09:00", `starts_at` becomes "2024-03-14T09:00:00-03:00", which is 12:00 UTC. `extra` is
// taken by value, so the caller's object keeps its contents, and an `id`, `starts_at` or `ends_at`
// already in it is overwritten.
QJsonObject viewsAppointment(const QString& id, const char* from, const char* to, QJsonObject extra = {})
{
    // The -03:00 suffix has to agree with the offset SetUp gives the clinic clock; if one changes
    // without the other, rows land at other hours and the labels the tests look up no longer
    // exist.
    const auto at
        = [](const char* time) { return QStringLiteral("2024-03-14T%1:00-03:00").arg(QString::fromLatin1(time)); };
    extra.insert("id", id);
    extra.insert("starts_at", at(from));
    extra.insert("ends_at", at(to));
    return extra;
}

// Fixture with two separate sources of time: `clock` drives the timers, and the clinic clock's
// instant source says what time it is. Advancing one does not move the other, so a test about
// elapsed time has to move both.
class AgendaViewsTest : public ScreenTest
{
protected:
    // The base set-up runs first because the scope and the providers used here come from it. The
    // manual clock is put in place before the first provider is read here.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        ClinicClock& clinic = readProvider(clinicClockProvider);
        // Minus 180 minutes is UTC-3, so the fixed instant of 15:00 UTC reads as noon in the
        // clinic.
        clinic.setOffsetMinutes(-180);
        // The source returns a constant, so "now" stays at noon however long a test runs; a test
        // that needs time to pass installs its own source.
        clinic.setInstantSource([] { return agendaViewsNow; });
        // Wide enough for the wide row layout and for two panes side by side. Tests of the narrow
        // forms shrink the grid or the window themselves.
        resizeWindow(1300, 900);
    }

    // Shows a new grid with the given input and lets the layout settle before returning, because
    // the row and part rectangles the tests click on are only meaningful once the grid has its
    // final size.
    AgendaDayGridView* showGrid(DayGridInput input, AgendaDayGridOptions options = {})
    {
        auto* grid = show(new AgendaDayGridView(nullptr));
        grid->setInput(std::move(input), std::move(options));
        settleLayouts();
        return grid;
    }

    // Finds the first row with this time label and, when an id is given, this record too. Free
    // slots are looked up by label alone. It returns -1 when nothing matches, which is not an
    // index, so tests that use the result directly rely on the label being there.
    static int rowOf(const AgendaDayGridView* grid, const QString& label, const QString& id = {})
    {
        for (int i = 0; i < grid->rows().size(); ++i) {
            const DayGridRow& row = grid->rows()[i];
            if (row.label == label && (id.isEmpty() || agendaRecordId(row.record) == id))
                return i;
        }
        return -1;
    }

    // Clicks the centre of a painted part of a row. The parts are not widgets, so the click goes
    // to the viewport at the rectangle the grid reports. `action` picks one button by position
    // when the part is DayGridPart::action, and stays -1 for the other parts.
    static void clickAt(
        AgendaDayGridView* grid, int row, DayGridPart part, int action = -1, Qt::KeyboardModifiers modifiers = {})
    {
        // Scrolling comes before asking for the rectangle: the click uses viewport coordinates, so
        // a rectangle taken earlier would point to where the row used to be.
        grid->scrollToRow(row);
        const QRect rect = grid->partRect(row, part, action);
        // An empty rectangle means the part is not drawn on this row. The assertion leaves this
        // helper but not the calling test, which goes on and usually fails again at its next
        // signal count.
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // Time for timers moves only when a test calls `advance`, so ticks can be counted exactly and
    // without real waiting.
    ManualClock clock;
};

} // namespace

// One appointment of twenty minutes is enough to reach the different kinds of target on a wide
// row: free time, the row itself, the status chip and the action buttons. Each has its own signal,
// and the counts also prove that one click does not set off two of them.
TEST_F(AgendaViewsTest, DayGridReportsFreeRowsAppointmentsStatusAndActions)
{
    DayGridInput input;
    input.appointments = { viewsAppointment("a", "09:00", "09:20",
        { { "status", "scheduled" }, { "patient_id", "P" }, { "patient_name", "Maria" },
            { "patient_phone", "11999" } }) };
    // `appointments` is what gets rows, while `allAppointments` is the day before packages are
    // collapsed. With nothing to collapse the two are the same list.
    input.allAppointments = input.appointments;
    AgendaDayGridView* grid = showGrid(input);
    // A spy records only what is emitted after it is created, so all five exist before the first
    // click.
    QSignalSpy free(grid, &AgendaDayGridView::emptySlotTapped);
    QSignalSpy opened(grid, &AgendaDayGridView::appointmentOpened);
    QSignalSpy status(grid, &AgendaDayGridView::statusChangeRequested);
    QSignalSpy action(grid, &AgendaDayGridView::rowActionTriggered);
    QSignalSpy newWindow(grid, &AgendaDayGridView::rowActionInNewWindow);

    clickAt(grid, rowOf(grid, "07:30"), DayGridPart::row);
    // The appointment ends at 09:20, inside the 09:00 to 09:30 half hour, so the ten minutes left
    // over get a free row of their own, labelled with the time they begin.
    clickAt(grid, rowOf(grid, "09:20"), DayGridPart::row);
    ASSERT_EQ(free.size(), 2);
    EXPECT_EQ(free[0][0].toString(), u"07:30");
    EXPECT_EQ(free[1][0].toString(), u"09:20") << "the free remainder after a short appointment";

    const int row = rowOf(grid, "09:00", "a");
    clickAt(grid, row, DayGridPart::row);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(agendaRecordId(opened[0][0].toJsonObject()), u"a");

    clickAt(grid, row, DayGridPart::statusChip);
    auto* menu = grid->viewport()->findChild<AgendaStatusMenu*>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 7);
    // The active action is how the menu marks the current status, here the record's "scheduled".
    EXPECT_EQ(menu->activeAction()->text(), u"Agendado");
    // Triggering the action directly avoids depending on where the popup was placed. Index 5 is
    // the sixth entry, which reports the key "cancelled".
    menu->actions()[5]->trigger();
    ASSERT_EQ(status.size(), 1);
    // The signal carries the record first and the new status key second; the key is the service's
    // word, not the Portuguese label shown in the menu.
    EXPECT_EQ(status[0][1].toString(), u"cancelled");
    menu->close();

    // Scheduled with a phone and a patient: WhatsApp, confirmation, record, wristband, delete.
    clickAt(grid, row, DayGridPart::action, 4);
    // Ctrl turns the same button into a request for a new window, which goes out on the other
    // signal. That is why three clicks on buttons leave only two entries in `action`.
    clickAt(grid, row, DayGridPart::action, 2, Qt::ControlModifier);
    clickAt(grid, row, DayGridPart::action, 1);
    // The confirmation may arrive after the click has returned, so the test waits for the second
    // entry. The result of the wait is ignored because the assertion below checks the same count
    // before both entries are read.
    waitUntil([&] { return action.size() == 2; });
    ASSERT_EQ(action.size(), 2);
    EXPECT_EQ(action[0][0].value<AppointmentRowActionKind>(), AppointmentRowActionKind::remove);
    EXPECT_EQ(action[1][0].value<AppointmentRowActionKind>(), AppointmentRowActionKind::sendConfirmation)
        << "with a mouse the confirmation goes without a question";
    ASSERT_EQ(newWindow.size(), 1);
    EXPECT_EQ(newWindow[0][0].value<AppointmentRowActionKind>(), AppointmentRowActionKind::openRecord);
    // The one entry is the earlier click on the row itself; the chip and the three buttons added
    // nothing to it.
    EXPECT_TRUE(opened.size() == 1) << "clicks on controls do not open the appointment";
    grabToPng(grid, "agenda-day-grid");
}

// A double click on a row's button is one press of it: "Executar" (or a booking, or opening the row) runs once.
TEST_F(AgendaViewsTest, ADoubleClickOnARowButtonRunsItOnce)
{
    DayGridInput input;
    // On a confirmed appointment the button at position 0 is the primary action, the one pressed
    // below.
    input.appointments = { viewsAppointment(
        "a", "09:00", "09:30", { { "status", "confirmed" }, { "patient_id", "P" }, { "patient_name", "Maria" } }) };
    input.allAppointments = input.appointments;
    AgendaDayGridView* grid = showGrid(input);
    QSignalSpy action(grid, &AgendaDayGridView::rowActionTriggered);
    const int row = rowOf(grid, "09:00", "a");
    grid->scrollToRow(row);
    // The point is worked out once so that the whole gesture lands on the same pixel, as a real
    // double click does.
    const QPoint execute = grid->partRect(row, DayGridPart::action, 0).center();
    // What the window system sends: a click, then the second press as a double click and its release.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, execute);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, execute);
    // Ends the second press. Whether a button acts on press or on release, the count must still be
    // one after the full gesture.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, execute);
    ASSERT_EQ(action.size(), 1);
    EXPECT_EQ(action[0][0].value<AppointmentRowActionKind>(), AppointmentRowActionKind::primary);
    // A separate click must run the button again, which shows that the double click is swallowed
    // once and leaves no lasting block.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, execute);
    EXPECT_EQ(action.size(), 2) << "the click after it counts again";
}

// Three separate fields of the record each raise one alert. The badge's tooltip names them on one
// line, and a click opens a dialog that gives each its icon, title and explanation.
TEST_F(AgendaViewsTest, AlertMarkNamesTheAlertsAndExplainsEachOneUntilUnderstood)
{
    DayGridInput input;
    // The list of adrift services holds one usable name, one blank text and one number. The texts
    // expected below mention Pilates alone, so entries that are not real names have to be dropped.
    input.appointments = { viewsAppointment("a", "09:00", "09:30",
        { { "patient_name", "Maria" }, { "patient_has_overdue", true },
            { "patient_adrift_services", QJsonArray { "Pilates", " ", 3 } },
            { "plan_final_stretch",
                QJsonArray {
                    QJsonObject { { "activity", "Fisioterapia" }, { "n", 9 }, { "total", 10 }, { "left", 1 } } } } }) };
    input.allAppointments = input.appointments;
    AgendaDayGridView* grid = showGrid(input);
    const int row = rowOf(grid, "09:00", "a");
    const QRect mark = grid->partRect(row, DayGridPart::alertBadge);
    ASSERT_FALSE(mark.isEmpty());
    // The tooltip event is sent by hand because waiting for the hover delay would need real time
    // and a real pointer. It needs the position twice: in the viewport to find the part, and on
    // the screen to place the tip.
    QHelpEvent hover(QEvent::ToolTip, mark.center(), grid->viewport()->mapToGlobal(mark.center()));
    QCoreApplication::sendEvent(grid->viewport(), &hover);
    EXPECT_EQ(
        QToolTip::text(), QString::fromUtf8("Parcela vencida · Paciente à deriva (Pilates) · Reta final do plano"));
    // The tooltip is shared by the whole application, so it is dismissed before the test goes on
    // to the click.
    QToolTip::hideText();
    clickAt(grid, row, DayGridPart::alertBadge);
    auto* dialog = grid->window()->findChild<QDialog*>("appointmentAlertsDialog");
    ASSERT_TRUE(dialog);
    QStringList texts;
    // Hidden and empty labels are left out, so a text that exists in the dialog but is not shown
    // cannot satisfy the checks below.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    // Each text must equal the whole of a label. The last one comes from n 9, total 10 and left 1,
    // which read "9/10: falta 1 depois desta".
    for (const char* shown :
        { "Maria", "Parcela vencida", "Paciente à deriva", "Tem sessão vendida sem nada marcado: Pilates.",
            "Reta final do plano", "Fisioterapia 9/10: falta 1 depois desta" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    // Icons have no readable name once drawn, so each label's picture is compared with the three
    // candidates drawn at 20 px in the danger colour. A wrong shape, size or colour matches none
    // of them, and the final list also fixes the order.
    QStringList icons;
    for (const QLabel* icon : dialog->findChildren<QLabel*>("appointmentAlertIcon"))
        for (const char* name : { "payments", "sailing", "flag" })
            if (icon->pixmap().toImage() == iconPixmap(QString::fromLatin1(name), appColors().danger, 20).toImage())
                icons.append(QString::fromLatin1(name));
    EXPECT_EQ(icons, QStringList({ "payments", "sailing", "flag" }));
    grabToPng(dialog, "agenda_alerts_dialog");
    QPushButton* understood = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == u"Entendi")
            understood = button;
    ASSERT_TRUE(understood);
    // The dialog may be deleted as it closes. The guarded pointer turns null in that case, so the
    // wait below can accept either a deleted or a hidden dialog without touching freed memory.
    QPointer<QDialog> open(dialog);
    QTest::mouseClick(understood, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&open] { return !open || !open->isVisible(); }));
}

// The question a touch screen asks before a confirmation goes out.
TEST_F(AgendaViewsTest, TheConfirmationQuestionNamesThePatientAndSendsOnlyOnYes)
{
    // Both answers are tried in the same window, the refusal first, so the second pass also shows
    // that the question can be asked again.
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes);
        // Empty until the question is answered, which keeps "no answer yet" apart from an answer
        // of no.
        std::optional<bool> answer;
        // The question gives its answer later, as a task. Connecting to the task lets this test
        // carry on and press the button itself.
        QCoro::connect(askToSendConfirmation(&window(), viewsAppointment("a", "09:30", "10:00")), &window(),
            [&answer](bool given) { answer = given; });
        QDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog, this] {
            // The dialog of the first pass may still be a child of the window after closing, so
            // the search accepts only a visible one.
            for (QDialog* open : window().findChildren<QDialog*>())
                if (open->isVisible())
                    dialog = open;
            return dialog != nullptr;
        }));
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts.append(label->text());
        EXPECT_TRUE(texts.contains(QString::fromUtf8("Enviar confirmação pro paciente?")));
        // The date and time come from the record's start, 2024-03-14 at 09:30 in the clinic,
        // written as day and month without the year.
        EXPECT_TRUE(texts.contains(QString::fromUtf8("O paciente recebe agora, no WhatsApp da clínica, uma mensagem "
                                                     "pedindo para confirmar o horário de 14/03 às 09:30.")))
            << texts.join(" | ").toStdString();
        const auto* heading = dialog->findChild<AppDialogTitle*>();
        ASSERT_TRUE(heading);
        // Any label in the title may hold the mark, so the flag stays true once one of them
        // matches the icon drawn at 22 px in the agenda's primary colour. Labels without a picture
        // are skipped first.
        bool sendMark = false;
        for (const QLabel* label : heading->findChildren<QLabel*>())
            sendMark = sendMark
                || (!label->pixmap().isNull()
                    && label->pixmap().toImage() == iconPixmap(u"send", agendaPrimaryColor(), 22).toImage());
        EXPECT_TRUE(sendMark) << "the title carries the send mark";
        QPushButton* button = nullptr;
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>())
            if (candidate->text() == (yes ? QStringLiteral("Enviar pelo WhatsApp") : QString::fromUtf8("Agora não")))
                button = candidate;
        ASSERT_TRUE(button);
        // One comparison covers both passes: on yes the icon must be present (false equals false),
        // and on no it must be missing (true equals true).
        EXPECT_EQ(button->icon().isNull(), !yes) << "only the send button carries the send mark";
        button->click();
        ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
        EXPECT_EQ(*answer, yes);
        settleLayouts();
    }
}

// The twin layout replaces the row of buttons with a single menu button. The menu starts with
// opening the appointment, followed by the actions that this record allows.
TEST_F(AgendaViewsTest, TwinRowsGatherTheirActionsInAMenuThatOpensTheAppointmentFirst)
{
    DayGridInput input;
    // The record has neither a phone nor a patient id, and the menu expected below accordingly has
    // no entry for a message or for the patient's record.
    input.appointments = { viewsAppointment("a", "09:00", "09:30", { { "status", "completed" } }) };
    input.allAppointments = input.appointments;
    AgendaDayGridOptions options;
    options.layout = AgendaDayGridLayout::twin;
    AgendaDayGridView* grid = showGrid(input, options);
    grid->resize(900, 600);
    settleLayouts();
    QSignalSpy opened(grid, &AgendaDayGridView::appointmentOpened);
    clickAt(grid, rowOf(grid, "09:00", "a"), DayGridPart::actionsMenu);
    QMenu* menu = nullptr;
    // The assignment inside the condition keeps the menu as soon as it exists, and the wait allows
    // for one that opens after the click has been handled.
    ASSERT_TRUE(waitUntil([&menu, grid] { return (menu = grid->findChild<QMenu*>()) != nullptr; }));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, QStringList({ "Abrir agendamento", "Imprimir pulseira", "Excluir" }));
    // Pixmaps cannot be compared directly, so both are turned into images at the same size;
    // equality then covers shape and colour.
    EXPECT_EQ(menu->actions().first()->icon().pixmap(18).toImage(),
        themedIcon(u"open_in_new", appColors().ink).pixmap(18).toImage());
    menu->actions().first()->trigger();
    EXPECT_EQ(opened.size(), 1);
    menu->close();
}

// Three appointments of one patient that follow each other without a gap become one row. The test
// goes from that row's badge to the dialog, picks one line, runs it, and then shows the same
// package expanded on a narrow grid.
TEST_F(AgendaViewsTest, PackageBadgeOpensTheLinkedAppointmentsAndRunsTheBatch)
{
    // The fields shared by the three records. Copies of a QJsonObject are independent, so adding a
    // status to a copy leaves this one without any.
    const QJsonObject p { { "patient_id", "P" }, { "patient_name", "Maria" } };
    QJsonObject done = p;
    done.insert("status", "completed");
    QJsonObject scheduled = p;
    scheduled.insert("status", "scheduled");
    DayGridInput input;
    input.allAppointments = { viewsAppointment("1", "14:00", "14:30", scheduled),
        viewsAppointment("2", "14:30", "15:00", done), viewsAppointment("3", "15:00", "15:40", scheduled) };
    // Collapsing is done before the grid sees the data: the grid gets one entry for the package to
    // draw and the three originals to list in the dialog.
    input.appointments = collapseAgendaGroups(input.allAppointments, readProvider(clinicClockProvider));
    AgendaDayGridView* grid = showGrid(input);
    QSignalSpy batch(grid, &AgendaDayGridView::batchRequested);
    const int row = rowOf(grid, "14:00", "1");
    // From 14:00 to 15:40 is 100 minutes, a little over three half hours, so the row takes up
    // four.
    EXPECT_EQ(grid->rows()[row].span, 4);
    clickAt(grid, row, DayGridPart::groupBadge);
    auto* dialog = grid->findChild<LinkedAppointmentsDialog*>();
    ASSERT_TRUE(dialog);
    auto* runSelected = dialog->findChild<QPushButton*>("linkedRunSelected");
    auto* runAll = dialog->findChild<QPushButton*>("linkedRunAll");
    auto* list = dialog->findChild<QListView*>("linkedAppointmentsList");
    ASSERT_TRUE(runSelected && runAll && list);
    // Nothing is ticked at the start, so the count is 0 and the button is disabled. The other
    // button counts 2 because the completed appointment in the middle cannot be run.
    EXPECT_EQ(runSelected->text(), QString::fromUtf8("Executar seleção (0)"));
    EXPECT_FALSE(runSelected->isEnabled());
    EXPECT_EQ(runAll->text(), QString::fromUtf8("Executar todos os executáveis (2)"));
    EXPECT_EQ(runSelected->icon().pixmap(18).toImage(),
        themedIcon(u"playlist_play", agendaStatusColor(QStringLiteral("scheduled"))).pixmap(18).toImage());
    EXPECT_EQ(runAll->icon().pixmap(18).toImage(), themedIcon(u"play_arrow", Qt::white).pixmap(18).toImage());
    ASSERT_EQ(list->model()->rowCount(), 3);
    const QModelIndex second = list->model()->index(1, 0);
    EXPECT_EQ(second.data(agendaTagRole).toString(), u"2 de 3");
    // Line rectangles are only right after layout, and the click that follows is measured from the
    // corner of one.
    settleLayouts();
    // The tick box side of the line, away from its "Abrir" button.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).topLeft() + QPoint(20, 20));
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(runSelected->text(), QString::fromUtf8("Executar seleção (1)"));
    grabToPng(dialog, "agenda_linked_appointments");
    // Vertical centres are compared with 2 px to spare, so a small difference in button height
    // does not count as a new line.
    EXPECT_NEAR(runAll->geometry().center().y(), runSelected->geometry().center().y(), 2)
        << "side by side when there is room";
    EXPECT_GT(runAll->x(), runSelected->x());
    const QSize wide = dialog->size();
    // Only the width shrinks, so a button that moves down does so for lack of room beside the
    // other.
    dialog->resize(360, dialog->height());
    settleLayouts();
    EXPECT_GE(runAll->y(), runSelected->geometry().bottom()) << "the second button goes below the first when narrow";
    EXPECT_GE(runAll->geometry().right(), runSelected->geometry().right() - 1) << "both right-aligned";
    // Back to the first size so that the narrow arrangement plays no part in the click that
    // follows.
    dialog->resize(wide);
    settleLayouts();
    runSelected->click();
    ASSERT_EQ(batch.size(), 1);
    const JsonList chosen = batch[0][0].value<JsonList>();
    ASSERT_EQ(chosen.size(), 1);
    // The completed appointment is sent because it was ticked. What can be run matters to the
    // "all" button's count, not to a choice made by hand.
    EXPECT_EQ(agendaRecordId(chosen[0]), u"2") << "the selection is not limited to executable ones";

    // Expanded on a narrow grid: each card's badge tells its place in the package.
    dialog->close();
    // Giving the full list as the rows to draw is what expands the package: each member now has
    // its own card.
    input.appointments = input.allAppointments;
    grid->setInput(input, {});
    grid->resize(420, 700);
    settleLayouts();
    const int member = rowOf(grid, "14:30", "2");
    grid->scrollToRow(member);
    EXPECT_FALSE(grid->partRect(member, DayGridPart::groupBadge).isEmpty());
    // The card uses the short form "2/3", where the dialog writes "2 de 3" for the same place.
    EXPECT_EQ(dayGridBadgeText(grid->rows()[member]), u"2/3");
    grabToPng(grid, "agenda_day_grid_narrow_package");
}

// Working across units, a narrow grid's card names the appointment's unit under its place line, as the wide
// row does; the card grows by that line so the buttons stay clear of it.
TEST_F(AgendaViewsTest, ANarrowCardNamesTheUnitWhenTheUserWorksAcrossUnits)
{
    DayGridInput input;
    input.appointments = { viewsAppointment("u", "09:00", "09:30",
        { { "patient_name", "Maria" }, { "service", "Botox" }, { "room", "Sala 1" }, { "status", "scheduled" },
            { "unit_name", "Unidade Centro Histórico" } }) };
    input.allAppointments = input.appointments;
    // Draws the same appointment with and without the unit's name and returns the card's height
    // and its number of muted pixels. Because the rest is identical, the difference between two
    // calls is the extra line.
    const auto card = [&](bool acrossUnits) {
        AgendaDayGridView* grid = showGrid(input, { .showUnitName = acrossUnits });
        grid->resize(420, 700);
        settleLayouts();
        const int row = rowOf(grid, "09:00", "u");
        // Confirms that 420 px gives the card form; on a wide row the height comparison would mean
        // nothing.
        EXPECT_TRUE(grid->isNarrow());
        grid->scrollToRow(row);
        const QRect rect = grid->rowRect(row);
        // Only the card's own rectangle is captured, so muted text elsewhere in the grid does not
        // enter the count.
        const QPixmap face = grid->viewport()->grab(rect);
        if (acrossUnits)
            grabToPng(grid, "agenda_day_grid_narrow_unit");
        return std::pair { rect.height(), pixelsNear(face, appColors().inkMuted) };
    };
    const auto [plainHeight, plainMuted] = card(false);
    const auto [unitHeight, unitMuted] = card(true);
    // The growth must be exactly one line of the application font: less would let the text touch
    // the buttons, and more would leave a gap.
    EXPECT_EQ(unitHeight, plainHeight + QFontMetrics(QApplication::font()).height());
    // The plain card has muted text too, so its count is the base and the name must add clearly
    // more than 40 pixels to it.
    EXPECT_GT(unitMuted, plainMuted + 40) << "the unit's name is drawn in muted type";
}

// The chip and badges are painted: the keyboard reaches them from the row's menu, for the row it stands on.
TEST_F(AgendaViewsTest, TheKeyboardMenuOfARowChangesItsStatusAndOpensItsPackageAndAlerts)
{
    const QJsonObject p { { "patient_id", "P" }, { "patient_name", "Maria" }, { "status", "scheduled" } };
    // Only the first member has an overdue payment, yet the collapsed row must offer the alerts
    // entry.
    QJsonObject alerted = p;
    alerted.insert("patient_has_overdue", true);
    DayGridInput input;
    input.allAppointments = { viewsAppointment("1", "14:00", "14:30", alerted),
        viewsAppointment("2", "14:30", "15:00", p), viewsAppointment("3", "15:00", "15:40", p) };
    input.appointments = collapseAgendaGroups(input.allAppointments, readProvider(clinicClockProvider));
    // Added after the collapse, as a plain row with no package and no alerts for the last part of
    // the test. It comes last in the list but is earlier in the day, which is why its row is
    // looked up and not assumed.
    input.appointments.append(viewsAppointment("b", "09:00", "09:30", { { "patient_name", "Joana" } }));
    AgendaDayGridView* grid = showGrid(input);
    QSignalSpy status(grid, &AgendaDayGridView::statusChangeRequested);
    const int row = rowOf(grid, "14:00", "1");
    ASSERT_GE(row, 0);
    // Opens the row's menu by keys alone. Home goes to the first row and each Down moves one row,
    // so `row` presses land on the package. It is run anew for each entry because choosing one
    // closes the menu and may move the focus. It gives null when no popup appears, which callers
    // check.
    const auto openMenu = [grid, row]() -> QMenu* {
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Menu);
        QMenu* menu = nullptr;
        waitUntil([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
        return menu;
    };
    // Triggers the entry with exactly this text and says whether there was one, so a renamed or
    // missing entry fails at the call.
    const auto choose = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    };

    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(choose(menu, QStringLiteral("Trocar status")));
    AgendaStatusMenu* statuses = nullptr;
    // The row's own menu may still be the active popup for a moment. The cast to the status menu's
    // type rejects it, so the wait ends only when the second menu is up.
    ASSERT_TRUE(waitUntil(
        [&] { return (statuses = qobject_cast<AgendaStatusMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    ASSERT_TRUE(choose(statuses, QStringLiteral("Confirmado")));
    ASSERT_TRUE(waitUntil([&status] { return status.size() == 1; }));
    // The package answers as its first appointment, so the status change is reported for record
    // "1".
    EXPECT_EQ(agendaRecordId(status[0][0].toJsonObject()), u"1");
    EXPECT_EQ(status[0][1].toString(), u"confirmed");

    menu = openMenu();
    ASSERT_TRUE(menu);
    // The number in the entry is the size of the package, and the dialog it opens must list the
    // same three.
    ASSERT_TRUE(choose(menu, QStringLiteral("Agendamentos vinculados (3)")));
    LinkedAppointmentsDialog* linked = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (linked = grid->findChild<LinkedAppointmentsDialog*>()) != nullptr; }));
    EXPECT_EQ(linked->findChild<QListView*>("linkedAppointmentsList")->model()->rowCount(), 3);
    linked->close();

    menu = openMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(choose(menu, QStringLiteral("Ver alertas")));
    QDialog* alerts = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (alerts = grid->window()->findChild<QDialog*>("appointmentAlertsDialog")) != nullptr; }));
    alerts->close();

    // A row without a package or alerts offers only what it has.
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Home);
    for (int i = 0; i < rowOf(grid, "09:00", "b"); ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    // Shift+F10 is the other usual key for a context menu and has to work like the Menu key used
    // above.
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->text());
    // The status entry is offered even though this record carries no status at all.
    EXPECT_TRUE(texts.contains(QStringLiteral("Trocar status")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Ver alertas")));
    // Matching the beginning of the text rules out the linked appointments entry whatever number
    // it would show.
    EXPECT_FALSE(
        std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.startsWith("Agendamentos"); }));
    menu->close();
}

// The painted lines of both lists answer the keyboard as they answer the pointer.
TEST_F(AgendaViewsTest, TheKeyboardOpensSearchResultsAndTicksOrOpensLinkedAppointments)
{
    const JsonList found { viewsAppointment("a", "09:30", "10:00", { { "patient_name", "Maria" } }),
        viewsAppointment("b", "11:00", "11:30", { { "patient_name", "Maria" } }) };
    auto* results = show(new AgendaSearchResultsView(nullptr));
    results->setResults(found, false, {});
    settleLayouts();
    QSignalSpy opened(results, &AgendaSearchResultsView::appointmentOpened);
    auto* list = results->findChild<QListView*>("agendaSearchResultsList");
    ASSERT_TRUE(list);
    list->setFocus(Qt::TabFocusReason);
    // Focus can arrive a little after it is asked for, so the test waits for it before sending
    // keys.
    ASSERT_TRUE(waitUntil([list] { return list->hasFocus(); }));
    // The second line is made current so that opening "b" proves Enter follows the current line
    // and does not just take the first one.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(agendaRecordId(opened[0][0].toJsonObject()), u"b");

    auto* dialog = show(new LinkedAppointmentsDialog(found, nullptr));
    QSignalSpy linkedOpened(dialog, &LinkedAppointmentsDialog::appointmentOpened);
    auto* lines = dialog->findChild<QListView*>("linkedAppointmentsList");
    auto* runSelected = dialog->findChild<QPushButton*>("linkedRunSelected");
    ASSERT_TRUE(lines && runSelected);
    lines->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([lines] { return lines->hasFocus(); }));
    lines->setCurrentIndex(lines->model()->index(1, 0));
    // Space ticks the line and changes the button's count, while opening is left to Enter, as the
    // single entry in `linkedOpened` confirms.
    QTest::keyClick(lines, Qt::Key_Space);
    EXPECT_EQ(lines->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(runSelected->text(), QString::fromUtf8("Executar seleção (1)"));
    // Qt has separate codes for the main Return key and the keypad's Enter. The search list was
    // opened with the first, so this list is tried with the second.
    QTest::keyClick(lines, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(linkedOpened.size(), 1);
    EXPECT_EQ(agendaRecordId(linkedOpened[0][0].toJsonObject()), u"b");
    EXPECT_TRUE(waitUntil([dialog] { return !dialog->isVisible(); })) << "Abrir closes the dialog first";
}

// The record belongs to a group, but no other member is in the day's list, so there is nothing to
// collapse or to list. The row shows a mark with a tooltip, and unlike the group badge the mark is
// not a control: a click on it opens the appointment.
TEST_F(AgendaViewsTest, ALonePartOfAPackageIsMarkedAndStillOpensTheAppointment)
{
    DayGridInput input;
    input.appointments
        = { viewsAppointment("a", "09:00", "09:30", { { "patient_name", "Maria" }, { "service_group_id", "g1" } }) };
    input.allAppointments = input.appointments;
    // The mark is placed by each layout separately, so both are checked with the same steps.
    for (const AgendaDayGridLayout layout : { AgendaDayGridLayout::full, AgendaDayGridLayout::twin }) {
        SCOPED_TRACE(layout == AgendaDayGridLayout::full ? "full" : "twin");
        AgendaDayGridOptions options;
        options.layout = layout;
        AgendaDayGridView* grid = showGrid(input, options);
        QSignalSpy opened(grid, &AgendaDayGridView::appointmentOpened);
        const int row = rowOf(grid, "09:00", "a");
        grid->scrollToRow(row);
        const QRect mark = grid->partRect(row, DayGridPart::layersMark);
        ASSERT_FALSE(mark.isEmpty());
        QHelpEvent hover(QEvent::ToolTip, mark.center(), grid->viewport()->mapToGlobal(mark.center()));
        QCoreApplication::sendEvent(grid->viewport(), &hover);
        EXPECT_EQ(QToolTip::text(), u"Parte de um pacote de procedimentos");
        QToolTip::hideText();
        clickAt(grid, row, DayGridPart::layersMark);
        EXPECT_EQ(opened.size(), 1);
    }
}

// Whether `icon` appears in `drawn` (in its colour, anywhere within a few pixels): the shape, not only the colour.
static bool drawsIcon(const QImage& drawn, const QImage& icon)
{
    // Both images are brought to one format with plain alpha, so colours and transparency can be
    // read and compared the same way whatever the source used.
    const QImage picture = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage shape = icon.convertToFormat(QImage::Format_ARGB32);
    QColor ink;
    int inked = 0;
    // Collects the solid pixels of the icon. `ink` ends up as the colour of the last one, which is
    // enough for icons drawn in a single colour, and `inked` is the base for the tolerance further
    // down.
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x)
            if (shape.pixelColor(x, y).alpha() > 200) {
                ink = shape.pixelColor(x, y);
                ++inked;
            }
    // Adds up the differences of the three channels. Being off by 20, 20 and 19 gives 59 and still
    // counts as the ink; 20 on each gives 60 and does not.
    const auto near = [&ink](const QColor& pixel) {
        return std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green())
            + std::abs(pixel.blue() - ink.blue())
            < 60;
    };
    // Tries each position at which the icon fits whole inside the picture. A 16 px icon in a 24 px
    // picture has 9 positions each way; a picture smaller than the icon has none, and the answer
    // is false.
    for (int dy = 0; dy + shape.height() <= picture.height(); ++dy) {
        for (int dx = 0; dx + shape.width() <= picture.width(); ++dx) {
            int differing = 0;
            for (int y = 0; y < shape.height(); ++y)
                for (int x = 0; x < shape.width(); ++x) {
                    const int alpha = shape.pixelColor(x, y).alpha();
                    // Solid pixels must show the ink and clear ones must not, so a plain block of
                    // the right colour fails. Pixels with alpha from 30 to 200 are soft edges that
                    // blend with the background, and they are left out.
                    if (alpha > 200 || alpha < 30)
                        differing += (alpha > 200) != near(picture.pixelColor(dx + x, dy + y));
                }
            // Fewer than a tenth of the inked count may differ: with 100 solid pixels, 9
            // mismatches pass and 10 do not. An icon with no solid pixels can never match, since
            // nothing is less than zero.
            if (differing * 10 < inked)
                return true;
        }
    }
    return false;
}

// The mark is for a birthday today or this week; one later in the month gets no mark. Both the
// tooltip and the drawn cake are checked, on the wide row and on the narrow card.
TEST_F(AgendaViewsTest, TheBirthdayMarkSaysWhenTheBirthdayIs)
{
    const struct
    {
        const char* birthday;
        const char* hint; // nothing: no mark
    } cases[] = {
        { "today", "Faz aniversário hoje" },
        { "week", "Faz aniversário esta semana" },
        { "month", nullptr },
    };
    // 1300 px gives the wide row and 420 px the card, which place their marks separately.
    for (const int width : { 1300, 420 }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " " + c.birthday);
            DayGridInput input;
            input.appointments = { viewsAppointment(
                "a", "09:00", "09:30", { { "patient_name", "Maria" }, { "patient_birthday", c.birthday } }) };
            input.allAppointments = input.appointments;
            AgendaDayGridView* grid = showGrid(input);
            grid->resize(width, 700);
            settleLayouts();
            const int row = rowOf(grid, "09:00", "a");
            grid->scrollToRow(row);
            const QRect mark = grid->partRect(row, DayGridPart::birthdayMark);
            // One comparison serves both kinds of case: the mark must be missing exactly when the
            // table gives no hint.
            ASSERT_EQ(mark.isEmpty(), c.hint == nullptr);
            if (c.hint) {
                QHelpEvent hover(QEvent::ToolTip, mark.center(), grid->viewport()->mapToGlobal(mark.center()));
                QCoreApplication::sendEvent(grid->viewport(), &hover);
                EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.hint));
                QToolTip::hideText();
                // Four extra pixels on each side give the icon search room for a mark that is not
                // drawn exactly at the corner of its rectangle.
                const QImage drawn = grid->viewport()->grab(mark.adjusted(-4, -4, 4, 4)).toImage();
                EXPECT_TRUE(drawsIcon(drawn, iconPixmap(u"cake", appColors().gold500, 16).toImage()));
            }
        }
    }
}

// Waiting timers in different grids listen to one ticker, so the number of timers stays at one
// however many views are open. The ticker must stop when its last listener goes and start again
// when one returns.
TEST_F(AgendaViewsTest, WaitingRowsShareOneTickThatStopsWithTheLastOne)
{
    DayGridInput input;
    input.appointments
        = { viewsAppointment("w", "11:00", "11:30", { { "status", "waiting" }, { "waiting_elapsed_seconds", 90 } }) };
    WaitingTicker& ticker = readProvider(waitingTickerProvider);
    AgendaDayGridView* first = showGrid(input);
    // Built by hand beside the first grid, under the same parent, so that both are visible at
    // once.
    auto* second = new AgendaDayGridView(first->parentWidget());
    second->setInput(input, {});
    second->show();
    EXPECT_EQ(ticker.listeners(), 2);
    // Two listeners, yet a single timer is pending on the manual clock.
    EXPECT_EQ(clock.pendingTimers(), 1);
    const int row = rowOf(first, "11:00", "w");
    const QPoint timer = first->partRect(row, DayGridPart::statusChip).center();
    QHelpEvent hover(QEvent::ToolTip, timer, first->viewport()->mapToGlobal(timer));
    QCoreApplication::sendEvent(first->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), u"Tempo aguardando atendimento · Trocar status");
    QToolTip::hideText();
    QSignalSpy ticks(&ticker, &WaitingTicker::changed);
    clock.advance(2s);
    // Two seconds give two signals, one a second. A ticker for each grid would have left a second
    // timer above.
    EXPECT_EQ(ticks.size(), 2);
    // The two grids leave in different ways, one deleted and the other only hidden, and both must
    // stop listening for the ticker to stop.
    delete second;
    first->hide();
    EXPECT_FALSE(ticker.running());
    EXPECT_EQ(clock.pendingTimers(), 0);
    // A hidden grid that comes back has to sign up again, or its timer would stand still on
    // screen.
    first->show();
    EXPECT_TRUE(ticker.running());
}

// The service says how long the patient has waited when the day was read; the timer counts on from there
// (a quarter of an hour turns it amber) until the next reading.
TEST_F(AgendaViewsTest, AWaitingTimerCountsUpFromTheWaitTheServiceReported)
{
    // The clinic clock keeps the function that reads this value, so the value is shared with it:
    // the test can change the time later, and the function never refers to a local that is gone.
    const auto now = std::make_shared<QDateTime>(agendaViewsNow);
    readProvider(clinicClockProvider).setInstantSource([now] { return *now; });
    DayGridInput input;
    // 14 minutes and 50 seconds is 890 seconds, ten short of the 900 at which the colour changes.
    input.appointments = { viewsAppointment(
        "w", "11:00", "11:30", { { "status", "waiting" }, { "waiting_elapsed_seconds", 14 * 60 + 50 } }) };
    AgendaDayGridView* grid = showGrid(input);
    const int row = rowOf(grid, "11:00", "w");
    grid->scrollToRow(row);
    const QRect chip = grid->partRect(row, DayGridPart::statusChip);
    ASSERT_FALSE(chip.isEmpty());
    const QColor amber = QColor::fromRgba(0xFFF59E0B);
    // Not a single amber pixel is allowed before the limit, which also shows that nothing else in
    // the chip uses that colour.
    EXPECT_EQ(pixelsNear(grid->viewport()->grab(chip), amber), 0) << "14:50 is still teal";
    *now = now->addSecs(20);
    // The instant is now 20 seconds later, so the wait is 910 seconds. The one-second step only
    // fires the tick that repaints; counting ticks instead of reading the clock would give 891 and
    // stay teal.
    clock.advance(1s);
    EXPECT_TRUE(waitUntil([&] { return pixelsNear(grid->viewport()->grab(chip), amber) > 20; }))
        << "20 seconds on, the wait has passed 15 minutes";
}

// A tappable final-stretch line is a Tab stop that Enter opens; an inert one takes no focus.
TEST_F(AgendaViewsTest, TappableFinalStretchLinesAreReachedAndOpenedByKeyboard)
{
    const JsonList rows { QJsonObject { { "activity", "Pilates" }, { "n", 9 }, { "total", 10 }, { "left", 1 } },
        QJsonObject { { "activity", "Fisioterapia" }, { "n", 10 }, { "total", 10 }, { "last_of_plan", true } } };
    // Collects the `n` of each tapped row. The rows have 9 and 10, so the list tells which line
    // answered and how often.
    QList<int> taps;
    auto* tappable = show(new PlanFinalStretchList(
        rows, false, [&taps](const QJsonObject& row) { taps.append(row.value("n").toInt()); }, nullptr));
    const QList<QWidget*> lines = tappable->findChildren<QWidget*>(QStringLiteral("planFinalStretchLine"));
    ASSERT_EQ(lines.size(), 2);
    // Tests the Tab bit instead of one exact policy, because a line that also takes focus by click
    // is just as good here.
    for (QWidget* line : lines)
        EXPECT_TRUE(line->focusPolicy() & Qt::TabFocus);
    lines.first()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&lines] { return lines.first()->hasFocus(); }));
    QTest::keyClick(lines.first(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&lines] { return lines.last()->hasFocus(); })) << "Tab goes from line to line";
    QTest::keyClick(lines.last(), Qt::Key_Return);
    // A single 10 means that Enter opened the focused second line and that passing over the first
    // did not open it.
    EXPECT_EQ(taps, QList<int>({ 10 }));
    grabToPng(tappable, "agenda_final_stretch_focused");

    // An empty callback is what makes the list inert; its lines must then stay out of the Tab
    // order, having nothing to open.
    auto* inert = show(new PlanFinalStretchList(rows, false, {}, nullptr));
    for (QWidget* line : inert->findChildren<QWidget*>(QStringLiteral("planFinalStretchLine")))
        EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
}

// Four clicks, each on a different kind of target, must give one signal each with the right
// record, day or time.
TEST_F(AgendaViewsTest, WeekViewOpensCardsDaysAndSlots)
{
    auto* week = show(new AgendaWeekView(nullptr));
    const QJsonObject appointment = viewsAppointment("a", "10:00", "11:00", { { "patient_name", "Maria" } });
    const QJsonObject block
        = QJsonObject { { "starts_at", "2024-03-14T12:00:00-03:00" }, { "ends_at", "2024-03-14T13:00:00-03:00" } };
    // The date given is Saturday the 16th, the last day of its week, so the first day must go back
    // to Sunday the 10th.
    week->setInput({ { appointment }, { block }, QDate(2024, 3, 16), {}, false, {}, {}, {} });
    settleLayouts();
    EXPECT_EQ(week->firstDay(), QDate(2024, 3, 10));
    QSignalSpy opened(week, &AgendaWeekView::appointmentOpened);
    QSignalSpy blocked(week, &AgendaWeekView::blockTapped);
    QSignalSpy day(week, &AgendaWeekView::dayTapped);
    QSignalSpy slot(week, &AgendaWeekView::slotTapped);
    QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, week->cardRect(appointment).center());
    QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, week->cardRect(block).center());
    // Columns count from Sunday as 0, so header 1 is Monday the 11th and column 2 below is Tuesday
    // the 12th.
    QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, week->dayHeaderRect(1).center());
    QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, week->slotPoint(2, QTime(9, 40)));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(blocked.size(), 1);
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0][0].toDate(), QDate(2024, 3, 11));
    ASSERT_EQ(slot.size(), 1);
    EXPECT_EQ(slot[0][0].toDate(), QDate(2024, 3, 12));
    // The click was at 09:40; a slot is reported by the start of its half hour.
    EXPECT_EQ(slot[0][1].toTime(), QTime(9, 30));
    // The block's label is bold: its strokes ink about as many pixels as the same words drawn bold.
    const QRect blockCard = week->cardRect(block);
    const int drawn = pixelsNear(week->viewport()->grab(blockCard), agendaBlockPhraseColor());
    // Draws the same words at the same size and place on a white picture and counts the inked
    // pixels. Using the view's own font and label helpers leaves the weight as the only thing that
    // varies.
    const auto inkedAs = [&](QFont::Weight weight) {
        QPixmap reference(blockCard.size());
        reference.fill(Qt::white);
        QPainter painter(&reference);
        QFont font = agendaFont(week->font(), 0.8, weight);
        painter.setFont(font);
        painter.setPen(agendaBlockPhraseColor());
        painter.drawText(QPointF(4, 2 + QFontMetricsF(font).ascent()), u"12:00 " + agendaBlockLabel(block, {}));
        painter.end();
        return pixelsNear(reference, agendaBlockPhraseColor());
    };
    // The count only has to be nearer to bold than to medium. An exact number would depend on the
    // font and the smoothing of the machine.
    EXPECT_LT(std::abs(drawn - inkedAs(QFont::Bold)), std::abs(drawn - inkedAs(QFont::Medium)))
        << drawn << " inked, bold " << inkedAs(QFont::Bold) << ", medium " << inkedAs(QFont::Medium);
}

// The week by keys: the cards and the free slots in time order, the day's heading above them, Enter doing
// what a click does, and the place kept when the same week comes back from a reload.
TEST_F(AgendaViewsTest, WeekViewIsWalkedAndOpenedByKeyboard)
{
    auto* week = show(new AgendaWeekView(nullptr));
    // Too low for the whole day to fit, so moving by keys also has to scroll.
    week->resize(900, 420);
    const QJsonObject appointment = viewsAppointment("a", "10:00", "11:00", { { "patient_name", "Maria" } });
    const QJsonObject block = QJsonObject { { "id", "b" }, { "starts_at", "2024-03-14T12:00:00-03:00" },
        { "ends_at", "2024-03-14T13:00:00-03:00" } };
    week->setInput({ { appointment }, { block }, QDate(2024, 3, 14), {}, false, {}, {}, {} });
    settleLayouts();
    QSignalSpy opened(week, &AgendaWeekView::appointmentOpened);
    QSignalSpy blocked(week, &AgendaWeekView::blockTapped);
    QSignalSpy day(week, &AgendaWeekView::dayTapped);
    QSignalSpy slot(week, &AgendaWeekView::slotTapped);
    week->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([week] { return week->hasFocus(); }));
    EXPECT_EQ(week->keyboardDay(), QDate(2024, 3, 14)) << "it comes in on the shown day";
    // The day begins at 07:00, the first stop below the heading; the counts of key presses below
    // start from there.
    EXPECT_EQ(week->keyboardSlot(), QTime(7, 0));

    const auto press = [week](Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(week, key);
    };
    // Six steps go from 07:00 through the half hours up to 09:30 and on to the card at 10:00.
    press(Qt::Key_Down, 6);
    EXPECT_EQ(agendaRecordId(week->keyboardRecord()), "a") << "six free half hours lie above it";
    const QRect card = week->cardRect(appointment);
    // The frame may lie just outside the card, so the picture takes in 2 px more on each side.
    EXPECT_GT(pixelsNear(week->viewport()->grab(card.adjusted(-2, -2, 2, 2)), currentAccent().primary), 20)
        << "the card it stands on is framed in the accent";
    grabToPng(week, QStringLiteral("agenda_week_keyboard_card"));
    press(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toJsonObject(), appointment);

    press(Qt::Key_Down);
    // The appointment runs from 10:00 to 11:00 and is a single stop, so one step leaves it and
    // 10:30 is passed over.
    EXPECT_EQ(week->keyboardSlot(), QTime(11, 0)) << "the half hour under the appointment is not a stop";
    // From 11:00 to 11:30 and then to the block at 12:00, which is a stop like an appointment.
    press(Qt::Key_Down, 2);
    EXPECT_EQ(agendaRecordId(week->keyboardRecord()), "b");
    press(Qt::Key_Space);
    EXPECT_EQ(blocked.size(), 1);

    press(Qt::Key_Right);
    EXPECT_EQ(week->keyboardDay(), QDate(2024, 3, 15));
    // The block started at 12:00, and Friday is free at that hour, so the keyboard lands on the
    // slot.
    EXPECT_EQ(week->keyboardSlot(), QTime(12, 0)) << "the next day is entered at the same hour";
    press(Qt::Key_Enter);
    ASSERT_EQ(slot.size(), 1);
    EXPECT_EQ(slot[0][0].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(slot[0][1].toTime(), QTime(12, 0));

    press(Qt::Key_Home);
    // The first press goes from 07:00 to the day's heading and the second has nowhere further to
    // go. On a heading there is neither a slot nor a record.
    press(Qt::Key_Up, 2);
    EXPECT_FALSE(week->keyboardSlot().isValid());
    EXPECT_TRUE(week->keyboardRecord().isEmpty());
    press(Qt::Key_Return);
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0][0].toDate(), QDate(2024, 3, 15)) << "Enter on a day's heading opens the day";

    // Friday is five steps from Sunday; the other four presses must change nothing, neither
    // wrapping round nor moving to another week.
    press(Qt::Key_Left, 9);
    press(Qt::Key_Down);
    EXPECT_EQ(week->keyboardDay(), QDate(2024, 3, 10)) << "the arrows stop at Sunday";
    press(Qt::Key_End);
    EXPECT_EQ(week->keyboardSlot(), QTime(19, 30));
    // 19:45 lies halfway down the last half hour, so finding it in view means more than the top
    // edge of the slot is showing.
    const QPoint last = week->slotPoint(0, QTime(19, 45));
    EXPECT_TRUE(week->viewport()->rect().contains(last)) << "the last slot is scrolled into sight";

    // A reload keeps the keyboard on its card, wherever the card went.
    press(Qt::Key_Right, 4);
    press(Qt::Key_Home);
    press(Qt::Key_Down, 6);
    ASSERT_EQ(agendaRecordId(week->keyboardRecord()), "a");
    // The same id with a new time: the keyboard's place has to follow the record, not the hour.
    QJsonObject moved = viewsAppointment("a", "15:00", "16:00", { { "patient_name", "Maria" } });
    week->setInput({ { moved }, { block }, QDate(2024, 3, 14), {}, false, {}, {}, {} });
    // The whole object is compared, so the view must hold the newly loaded record and not its
    // earlier copy.
    EXPECT_EQ(week->keyboardRecord(), moved);
    press(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1][0].toJsonObject(), moved);

    // A click far from the keyboard's place opens what it was on, scrolls nothing, and the keyboard goes on
    // from there.
    press(Qt::Key_Home);
    week->clearFocus();
    // The keyboard's place is at the top of the day while the view is at the bottom, so a view
    // that scrolled back to that place would show up as a changed value.
    week->verticalScrollBar()->setValue(week->verticalScrollBar()->maximum());
    const int scrolled = week->verticalScrollBar()->value();
    const QPoint late = week->slotPoint(3, QTime(19, 10));
    // The point must be in sight, or the click would miss the viewport and the checks after it
    // would say nothing about clicks.
    ASSERT_TRUE(week->viewport()->rect().contains(late));
    QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, late);
    EXPECT_EQ(week->verticalScrollBar()->value(), scrolled);
    ASSERT_EQ(slot.size(), 2);
    EXPECT_EQ(slot[1][1].toTime(), QTime(19, 0));
    EXPECT_EQ(week->keyboardDay(), QDate(2024, 3, 13));
    EXPECT_EQ(week->keyboardSlot(), QTime(19, 0));
    // One step up from the clicked 19:00, which shows that the keyboard took over the place of the
    // click.
    press(Qt::Key_Up);
    EXPECT_EQ(week->keyboardSlot(), QTime(18, 30));
}

TEST_F(AgendaViewsTest, MonthViewChipsOpenAppointmentsAndCellsOpenDays)
{
    auto* month = show(new AgendaMonthView(nullptr));
    JsonList appointments;
    // Four appointments on the 14th, one more than a cell shows. Each uses its start time as its
    // id, so the reported id tells which chip was clicked.
    for (const char* time : { "08:00", "09:00", "10:00", "11:00" })
        appointments.append(viewsAppointment(QString::fromLatin1(time), time, "12:00"));
    appointments.append(QJsonObject { { "id", "april" }, { "starts_at", "2024-04-02T12:00:00Z" } });
    month->setInput(QDate(2024, 3, 1), appointments, {});
    settleLayouts();
    // Five days of February come before the 1st, and 5 + 31 = 36 cells need a sixth row of seven.
    EXPECT_EQ(month->rowCount(), 6) << "March 2024 starts on a Friday";
    QSignalSpy opened(month, &AgendaMonthView::appointmentOpened);
    QSignalSpy day(month, &AgendaMonthView::dayTapped);
    QTest::mouseClick(month, Qt::LeftButton, {}, month->chipRect(appointments[1]).center());
    EXPECT_TRUE(month->chipRect(appointments[3]).isEmpty()) << "only three chips a day";
    // Rows and columns count from 0 and weeks start on Sunday: row 2 is the 10th to the 16th, and
    // column 4 in it is Thursday the 14th.
    const QRect cell = month->cellRect(2, 4);
    // Three pixels in from the corner is inside the cell but clear of the chips, so the click
    // belongs to the day.
    QTest::mouseClick(month, Qt::LeftButton, {}, cell.bottomRight() - QPoint(3, 3));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(agendaRecordId(opened[0][0].toJsonObject()), u"09:00");
    // One entry for two clicks: the chip's click opened the appointment without also opening the
    // day.
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0][0].toDate(), QDate(2024, 3, 14));
}

TEST_F(AgendaViewsTest, StatusChipTextsArrowAndMenu)
{
    // The arrow shows only in the last case, where it is asked for, the chip can be changed and
    // the form is not compact. The other cases each lack at least one of these. A chip without a
    // status reads as "Agendado".
    const struct
    {
        std::optional<QString> status;
        bool compact;
        bool arrow;
        bool changeable;
        const char* text;
        bool showsArrow;
    } cases[] = {
        { std::nullopt, false, false, false, "Agendado", false },
        { QStringLiteral("in_progress"), true, true, true, "Em atend.", false },
        { QStringLiteral("in_progress"), false, true, false, "Em atendimento", false },
        { QStringLiteral("cancelled"), false, true, true, "Cancelado", true },
    };
    for (const auto& c : cases) {
        // On the stack although it has a parent: it is destroyed at the end of each pass, before
        // the window, and takes itself off the window's list of children.
        AgendaStatusChip chip(c.status, &window());
        chip.setCompact(c.compact);
        chip.setShowArrow(c.arrow);
        chip.setChangeable(c.changeable);
        EXPECT_EQ(chip.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(chip.showsArrow(), c.showsArrow) << c.text;
    }
    auto* chip = new AgendaStatusChip(QStringLiteral("cancelled"), &window());
    chip->move(20, 20);
    chip->show();
    chip->setChangeable(true);
    QSignalSpy changed(chip, &AgendaStatusChip::statusChanged);
    QTest::mouseClick(chip, Qt::LeftButton);
    auto* menu = chip->findChild<AgendaStatusMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->activeAction()->text(), u"Cancelado");
    // Both positions are taken on the screen, because the menu is a window of its own and its
    // coordinates are not those of the chip.
    EXPECT_GE(menu->geometry().top(), chip->mapToGlobal(chip->rect().bottomLeft()).y())
        << "the list opens below the chip, not over it";
    // Choosing the status that is already set still reports it, so whoever listens gets the signal
    // even when nothing changes.
    menu->activeAction()->trigger();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), u"cancelled");
    menu->close();
}

// The menu offers the seven statuses, scheduled marked when there is none, each with a 12 px dot as drawn at
// the menu's own icon size.
TEST_F(AgendaViewsTest, StatusMenuListsSevenStatusesWithTwelvePixelDots)
{
    AgendaStatusMenu menu(std::nullopt, &window());
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(menu.activeAction()->data().toString(), u"scheduled");
    // The dot is measured at the size the menu itself draws icons, since a size picked here could
    // scale the picture and hide a wrong dot.
    const int iconSize = menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu);
    for (const QAction* action : actions) {
        SCOPED_TRACE(action->text().toStdString());
        // The filter's entry for all statuses is not something an appointment can be set to, so it
        // must not be in this list.
        EXPECT_NE(action->text(), u"Todos status");
        const QImage dot = action->icon().pixmap(iconSize).toImage();
        // Counts the pixels that are not fully clear along the middle row, which is the dot's
        // diameter. One pixel either way is allowed for soft edges.
        int across = 0;
        for (int x = 0; x < dot.width(); ++x)
            across += qAlpha(dot.pixel(x, dot.height() / 2)) > 0 ? 1 : 0;
        EXPECT_GE(across, 11);
        EXPECT_LE(across, 13);
    }
}

// Two day grids side by side each keep their own professional and room. The test follows the first
// choice, a choice by click, new data, the signals that pass through, and the change to a narrow
// window.
TEST_F(AgendaViewsTest, TwinDayPanesKeepTheirOwnChoices)
{
    auto* twin = show(new AgendaTwinDayView(nullptr));
    AgendaTwinDayInput input;
    // The later letter comes first in the list, and B, among the options below, has no
    // appointment. The panes are still expected to start on A and C.
    input.grid.appointments = { viewsAppointment("c", "09:00", "09:30", { { "professional_name", "C" } }),
        viewsAppointment("a", "10:00", "10:30", { { "professional_name", "A" }, { "room", "Sala 1" } }) };
    input.grid.allAppointments = input.grid.appointments;
    for (const char* name : { "A", "B", "C" })
        input.professionalOptions.append({ QString::fromLatin1(name), Qt::blue, std::nullopt, false });
    input.roomOptions = { { QStringLiteral("Sala 1"), Qt::red, std::nullopt, false },
        { QStringLiteral("Sala 2"), Qt::red, std::nullopt, false } };
    twin->setInput(input);
    settleLayouts();
    EXPECT_EQ(twin->choice(0).professional, u"A");
    EXPECT_EQ(twin->choice(1).professional, u"C");
    EXPECT_TRUE(twin->sideBySide());

    agendaChip(agendaPaneProfessionals(twin, 1), "B")->click();
    agendaChip(agendaPaneRooms(twin, 1), "Sala 2")->click();
    // The extra parentheses keep the comma inside the braces from being read by the macro as
    // another argument.
    EXPECT_EQ(twin->choice(1), (AgendaPaneChoice { QStringLiteral("B"), QStringLiteral("Sala 2") }));
    EXPECT_EQ(twin->choice(0).professional, u"A");
    // The same input again stands for a reload; it must not put the pane back on its first choice,
    // C.
    twin->setInput(input);
    EXPECT_EQ(twin->choice(1).professional, u"B") << "new data keeps what the user picked";

    QSignalSpy slot(twin, &AgendaTwinDayView::emptySlotTapped);
    AgendaDayGridView* right = agendaPaneGrid(twin, 1);
    clickAt(right, rowOf(right, "08:00"), DayGridPart::row);
    ASSERT_EQ(slot.size(), 1);
    // The grid knows only the time. The pane adds its own professional and room, so that a booking
    // begins with what the user sees there.
    EXPECT_EQ(slot[0], QVariantList({ "08:00", "B", "Sala 2" }));
    QSignalSpy newWindow(twin, &AgendaTwinDayView::rowActionInNewWindow);
    // Emits the grid's signal directly, since only the passing on is in question here and not the
    // Ctrl click that normally causes it.
    emit right->rowActionInNewWindow(AppointmentRowActionKind::openRecord, QJsonObject { { "id", "x" } });
    EXPECT_EQ(newWindow.size(), 1) << "a pane's new-window press reaches the page as the single grid's does";

    agendaChip(agendaPaneProfessionals(twin, 1), "B")->click();
    EXPECT_FALSE(twin->choice(1).professional.has_value()) << "a click on the chosen chip shows everyone";
    EXPECT_EQ(agendaAllChip(agendaPaneProfessionals(twin, 0))->toolTip(), u"Profissional: mostrar todos");
    resizeWindow(800, 900);
    settleLayouts();
    // At 800 px wide the two panes no longer go next to each other.
    EXPECT_FALSE(twin->sideBySide());
}

TEST_F(AgendaViewsTest, SearchResultsAndFinalStretchLists)
{
    auto* none = show(new AgendaSearchResultsView(nullptr));
    // An empty answer must show a message, so that it does not look like a search that never ran.
    none->setResults({}, false, {});
    EXPECT_TRUE(shows(none, "Nenhum agendamento encontrado para este paciente"));

    const QJsonObject found = viewsAppointment("a", "09:30", "10:00",
        { { "patient_name", "Maria" }, { "service", "Botox" }, { "unit_name", "Unidade Centro" },
            { "status", "confirmed" } });
    auto* results = show(new AgendaSearchResultsView(nullptr));
    results->setResults({ found }, true, {});
    EXPECT_FALSE(shows(results, "Nenhum agendamento encontrado para este paciente"));
    auto* list = results->findChild<QListView*>("agendaSearchResultsList");
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), u"Maria");
    // The line under the name gives the unit, then the start in clinic time, then the service.
    // Only this part is looked for, so the line may hold more around it.
    EXPECT_TRUE(first.data(agendaSubtitleRole)
                    .toString()
                    .contains(QString::fromUtf8("Unidade Centro · 14/03/2024 09:30 · Botox")));
    EXPECT_EQ(first.data(agendaPillTextRole).toString(), u"Confirmado");
    grabToPng(results, "agenda_search_results");
    QSignalSpy opened(results, &AgendaSearchResultsView::appointmentOpened);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first().toJsonObject().value("patient_name").toString(), u"Maria");

    int taps = 0;
    const JsonList rows { QJsonObject { { "activity", "Pilates" }, { "n", 9 }, { "total", 10 }, { "left", 1 } },
        QJsonObject { { "patient_name", "Ana" }, { "activity", "Fisioterapia" }, { "n", 10 }, { "total", 10 },
            { "last_of_plan", true }, { "starts_at", "2026-03-05T12:30:00Z" } } };
    // What each line shows: its title, its badge and its day, when it has one.
    const auto lineTexts = [](PlanFinalStretchList* list) {
        QStringList texts;
        for (auto* line : list->findChildren<QWidget*>(QStringLiteral("planFinalStretchLine"))) {
            // The day label does not exist for a row without a start, so it is looked up first and
            // the text is added only when it is there.
            auto* when = line->findChild<QLabel*>(QStringLiteral("planFinalStretchWhen"));
            texts.append(line->findChild<QLabel*>(QStringLiteral("planFinalStretchTitle"))->text() + u" | "
                + line->findChild<AppBadge*>(QStringLiteral("planFinalStretchStatus"))->label()
                + (when ? u" | " + when->text() : QString()));
        }
        return texts;
    };
    auto* inert = show(new PlanFinalStretchList(rows, true, {}, nullptr));
    // With the patient shown, the title begins with the name. The start of 12:30 UTC becomes 09:30
    // in the clinic, on a Thursday.
    EXPECT_EQ(lineTexts(inert),
        QStringList({ QString::fromUtf8("Paciente · Pilates 9/10 | Falta 1 depois desta"),
            QString::fromUtf8("Ana · Fisioterapia 10/10 | Fim do plano | qui. 05/03 09:30") }));
    auto* firstInert = inert->findChildren<QWidget*>(QStringLiteral("planFinalStretchLine")).first();
    // This list was given no callback, so the click must have no effect; it is made before the
    // tappable one so that the total below covers both.
    QTest::mouseClick(firstInert, Qt::LeftButton, {}, firstInert->rect().center());
    auto* tappable = show(new PlanFinalStretchList(
        rows, false, [&taps](const QJsonObject& row) { taps += row.value("n").toInt(); }, nullptr));
    EXPECT_EQ(lineTexts(tappable).first(), u"Pilates 9/10 | Falta 1 depois desta");
    auto* second = tappable->findChildren<QWidget*>(QStringLiteral("planFinalStretchLine")).last();
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    // The total adds up the `n` of each tapped row. Exactly 10 is the second row once; a tap on
    // the first would have added 9.
    EXPECT_EQ(taps, 10) << "only the tappable list answers, with the row clicked";

    // The parts sit side by side, 8 px apart, and wrap instead of cutting the title when the line narrows.
    tappable->setFixedWidth(420);
    settleLayouts();
    auto* title = second->findChild<QLabel*>(QStringLiteral("planFinalStretchTitle"));
    auto* badge = second->findChild<AppBadge*>(QStringLiteral("planFinalStretchStatus"));
    // QRect's right edge is the last pixel inside, left + width - 1, so the gap is the difference
    // less one.
    EXPECT_EQ(badge->geometry().left() - title->geometry().right() - 1, 8);
    // The badge starts above the bottom of the title, so the two share a line.
    EXPECT_LT(badge->geometry().top(), title->geometry().bottom());
    grabToPng(tappable, "agenda_final_stretch");
    auto* narrow = show(new PlanFinalStretchList(
        { QJsonObject { { "patient_name", "Maria Aparecida dos Santos Oliveira" },
            { "activity", "Fisioterapia respiratória domiciliar" }, { "n", 3 }, { "total", 12 }, { "left", 9 } } },
        true, {}, nullptr));
    narrow->setFixedWidth(200);
    settleLayouts();
    auto* longTitle = narrow->findChild<QLabel*>(QStringLiteral("planFinalStretchTitle"));
    EXPECT_LE(longTitle->width(), 200);
    // The height must be at least what the wrapped text needs at this width; a smaller one would
    // cut off the last lines.
    EXPECT_GE(longTitle->height(), longTitle->heightForWidth(longTitle->width()));
    EXPECT_GT(longTitle->height(), 2 * longTitle->fontMetrics().height()) << "the title wraps onto several lines";
    EXPECT_GT(narrow->findChild<AppBadge*>()->geometry().top(), longTitle->geometry().bottom());
    grabToPng(narrow, "agenda_final_stretch_narrow");
}

// A busy day keeps its "+N mais" inside its own cell, whatever the height, and counts what its cell leaves
// out; the empty week below shows nothing.
TEST_F(AgendaViewsTest, MonthViewCountsTheHiddenAppointmentsInTheirOwnWeek)
{
    auto* month = show(new AgendaMonthView(nullptr));
    JsonList appointments;
    // Six on one day, so some stay hidden at each of the heights tried below.
    for (const char* time : { "08:00", "09:00", "10:00", "11:00", "13:00", "14:00" })
        appointments.append(viewsAppointment(QString::fromLatin1(time), time, "15:00"));
    month->setInput(QDate(2024, 3, 1), appointments, {});
    const QDate busy(2024, 3, 14);
    // From a low month, where a cell may have no room for three chips, to a tall one where three
    // fit.
    for (const int height : { 420, 560, 640, 760, 900 }) {
        SCOPED_TRACE(height);
        month->setFixedSize(900, height);
        settleLayouts();
        const QRect cell = month->cellRect(2, 4);
        int drawn = 0;
        // An empty rectangle stands for a chip that is not drawn. Counting the others gives the
        // number the "+N mais" text must agree with at this height.
        for (const QJsonObject& appointment : appointments) {
            const QRect chip = month->chipRect(appointment);
            if (chip.isEmpty())
                continue;
            ++drawn;
            EXPECT_TRUE(cell.contains(chip)) << "a chip never spills into the next week";
        }
        EXPECT_LE(drawn, 3);
        const QString more = month->moreText(busy);
        ASSERT_FALSE(more.isEmpty());
        // With three chips drawn the text is "+3 mais"; with one it would be "+5 mais". A fixed
        // number would be wrong at the lower heights.
        EXPECT_EQ(more, QStringLiteral("+%1 mais").arg(appointments.size() - drawn));
        EXPECT_TRUE(cell.contains(month->moreRect(busy)));
        // The 15th and 16th are the rest of the busy week and the 17th to the 23rd the next one. A
        // count drawn under the wrong date would show up here.
        for (int day = 15; day <= 23; ++day)
            EXPECT_TRUE(month->moreText(QDate(2024, 3, day)).isEmpty()) << day;

        // A new spy for each height, so that the count starts from zero each time.
        QSignalSpy tapped(month, &AgendaMonthView::dayTapped);
        QTest::mouseClick(month, Qt::LeftButton, {}, month->moreRect(busy).center());
        ASSERT_EQ(tapped.size(), 1);
        EXPECT_EQ(tapped[0][0].toDate(), busy);
    }
    month->setFixedSize(900, 900);
    settleLayouts();
    EXPECT_EQ(month->moreText(busy), u"+3 mais") << "a tall cell shows three chips";
    grabToPng(month, "agenda_month_dense_week");
}

// A day with appointments is tinted with the theme's primary container, a holiday in the danger colour, and
// the chips have rounded corners.
TEST_F(AgendaViewsTest, MonthViewTintsBusyDaysAndRoundsTheChips)
{
    auto* month = show(new AgendaMonthView(nullptr));
    const QJsonObject appointment = viewsAppointment("a", "09:00", "10:00", { { "status", "scheduled" } });
    // An ordinary appointment on 29 March 2024, which is Good Friday. Nothing in the record says
    // so; the date itself makes the day a holiday, and its colour must win over the tint of a busy
    // day.
    const QJsonObject holiday { { "id", "h" }, { "starts_at", "2024-03-29T12:00:00-03:00" } };
    month->setInput(QDate(2024, 3, 1), { appointment, holiday }, {});
    month->setFixedSize(900, 700);
    settleLayouts();
    const QImage picture = month->grab().toImage();
    const QColor surface = appColors().surface;
    // Mixes a colour into the surface by hand: at 0.25 each channel is three quarters surface and
    // one quarter tint. It gives the solid colour a half-clear tint leaves on the screen.
    const auto blend = [&surface](QColor over, double opacity) {
        return QColor::fromRgbF(surface.redF() * (1 - opacity) + over.redF() * opacity,
            surface.greenF() * (1 - opacity) + over.greenF() * opacity,
            surface.blueF() * (1 - opacity) + over.blueF() * opacity);
    };
    // Two steps of difference in each channel are allowed, because painting and this sum may round
    // differently.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
            && std::abs(a.blue() - b.blue()) <= 2;
    };
    const struct
    {
        const char* day;
        QRect cell;
        QColor expected;
    } cases[] = {
        { "14, with an appointment", month->cellRect(2, 4), blend(currentAccent().primaryContainer, 0.25) },
        { "29, Good Friday with an appointment", month->cellRect(4, 5), blend(appColors().danger, 0.35) },
        { "13, nothing", month->cellRect(2, 3), surface },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // Eight pixels in from the corner keeps clear of the cell's border and of the chips, so
        // the pixel shows the background alone.
        const QColor seen = picture.pixelColor(c.cell.bottomRight() - QPoint(8, 8));
        EXPECT_TRUE(near(seen, c.expected)) << seen.name().toStdString() << " " << c.expected.name().toStdString();
    }
    const QRect chip = month->chipRect(appointment);
    ASSERT_FALSE(chip.isEmpty());
    const QColor status = QColor::fromRgba(agendaStatusColor(QStringLiteral("scheduled")));
    // One pixel in from the left edge at half height is inside the chip's colour, while its very
    // corner must not be: the same edge checked twice tells a rounded chip from a square one.
    EXPECT_TRUE(near(picture.pixelColor(chip.left() + 1, chip.center().y()), status));
    EXPECT_FALSE(near(picture.pixelColor(chip.topLeft()), status)) << "the corner is rounded";
    grabToPng(month, "agenda_month_tints");
}

// Every status pill reads on the dark surface (7:1 against its own tint), "Faltou" included; on the light
// surface the status colours are kept as they are.
TEST(AgendaStatusPillText, ReadsOnTheDarkSurface)
{
    // Relative luminance as the web accessibility guidelines define it: each channel is made
    // linear first and then weighted, green the most. It runs from 0 for black to 1 for white.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // Both palettes are taken directly, so the result does not depend on the theme in use, and no
    // window is needed.
    const QColor dark = AppColorsExt::dark().surface;
    const QColor light = AppColorsExt::light().surface;
    // Goes through the shared list of statuses, so one added there is checked here without a
    // change to the test.
    for (const AgendaStatusOption& option : agendaStatusOptions()) {
        SCOPED_TRACE(option.label.toStdString());
        const QColor status = QColor::fromRgb(option.color);
        // The pill's background is 12% status colour over 88% surface. The text is read against
        // this mixture and not against the bare surface.
        const QColor under = QColor::fromRgbF(dark.redF() * 0.88 + status.redF() * 0.12,
            dark.greenF() * 0.88 + status.greenF() * 0.12, dark.blueF() * 0.88 + status.blueF() * 0.12);
        const QColor text = agendaStatusPillText(status, dark);
        const double a = luminance(text);
        const double b = luminance(under);
        // The contrast ratio puts the lighter colour on top, whichever of the two it is; white on
        // black gives 1.05 / 0.05 = 21, and 7 is the least allowed here.
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 7.0);
        EXPECT_EQ(agendaStatusPillText(status, light), status);
    }
}

// A block marks every day of the month it covers, however long it is: one of months marks the whole grid,
// like one of a single day marks that day.
TEST_F(AgendaViewsTest, MonthViewMarksTheDaysOfBlocksOfAnyLength)
{
    auto* month = show(new AgendaMonthView(nullptr));
    const auto block = [](const char* from, const char* to) {
        return QJsonObject { { "id", from }, { "starts_at", from }, { "ends_at", to } };
    };
    const auto cellPicture
        = [month](int row, int column) { return month->grab(month->cellRect(row, column)).toImage(); };
    // The month without blocks comes first, to get the picture of a free day. The 14th is also
    // "today" in these tests, but both pictures are of that cell, so whatever marks today cancels
    // out.
    month->setInput(QDate(2024, 3, 1), {}, {});
    const QImage free = cellPicture(2, 4);
    // The long block starts in January and ends in June, so neither end lies on the page shown.
    // Looking only at the start or the end date would miss it.
    const struct
    {
        const char* name;
        QJsonObject block;
    } cases[] = {
        { "one day", block("2024-03-14T13:00:00Z", "2024-03-14T20:00:00Z") },
        { "half a year", block("2024-01-02T13:00:00Z", "2024-06-28T20:00:00Z") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call replaces the blocks of the one before, so the long block is judged without the
        // short one's help.
        month->setInput(QDate(2024, 3, 1), {}, { c.block });
        EXPECT_NE(cellPicture(2, 4), free) << "Thursday 14 March is marked";
    }
}

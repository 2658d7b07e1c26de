/*
 * Drives the dialog that executes an appointment against a fake service with its own store, and
 * checks what the widgets show, which requests went out and what the store holds afterwards. Most
 * tests go through open(), which starts recordExecution() and waits for the loaded dialog; the
 * answer lands in the shared result once the dialog closes. Time moves only when a test advances
 * the manual clock, which is what lets a draft save happen on cue. Answers of the service are
 * replaced, held back or lost before the step that asks for them. TearDown closes a dialog left
 * open, so the waiting coroutine ends before the fixture does.
 */
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/execution/execute_appointment_dialog.h"
#include "features/execution/services/execution_requests.h"
#include "features/execution/widgets/execution_action_bar.h"
#include "features/execution/widgets/execution_control_tab.h"
#include "features/execution/widgets/execution_kit_component_row.h"
#include "features/execution/widgets/execution_lot_picker.h"
#include "features/execution/widgets/execution_main_tab.h"
#include "features/execution/widgets/execution_materials_tab.h"
#include "features/execution/widgets/execution_notes_tab.h"
#include "features/execution/widgets/execution_procedure_picker.h"
#include "features/execution/widgets/execution_quantity_box.h"
#include "features/execution/widgets/execution_services_row.h"
#include "features/execution/widgets/execution_supply_row.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/signature_delivery.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "signing_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace oravela::tests {
namespace {

using ExecutionResult = std::shared_ptr<std::optional<bool>>;

// Appointment, result and procedures are taken by value, so the coroutine's frame owns them while
// the dialog is open. The result is written after the dialog has answered, which makes has_value()
// the sign that it has closed.
QCoro::Task<> recordExecution(
    QWidget* context, QJsonObject appointment, ExecutionResult result, JsonList procedures = {})
{
    auto run = showExecuteAppointmentDialog(context, std::move(appointment), std::move(procedures));
    auto awaitedResult = co_await std::move(run);
    *result = std::move(awaitedResult);
}

class ExecuteDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because scope() and window() belong to it. The clock is
        // overridden before session() and before a dialog exists, so what is built afterwards
        // reads the manual clock and not the real one.
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    void TearDown() override
    {
        // A dialog left open answers, so its caller's frame ends within the test.
        if (auto* dialog = visibleDialog<ExecuteAppointmentDialog>())
            dialog->closeWith(false);
        // A test that opens no dialog leaves the result null. Otherwise the coroutine gets the
        // time to finish here, while the window and the services it works with still stand.
        if (result)
            waitUntil([this] { return result->has_value(); });
        ScreenTest::TearDown();
    }

    // Gives a copy of the stored record, so a test can change it without touching the store. The
    // id must exist, since the lookup is dereferenced unchecked; it is written back as the string
    // the test uses.
    QJsonObject appointment(const QString& id)
    {
        QJsonObject record = *devService().store().find("appointments", id);
        record.insert("id", id);
        return record;
    }

    // Starts the dialog and waits until its data is loaded. It returns null when no dialog shows,
    // so callers assert the pointer. A load that does not finish is not reported here: the wait
    // runs out and the dialog is returned as it is, which is why the test of a failed load opens
    // its dialog by hand.
    ExecuteAppointmentDialog* open(const QString& id, JsonList procedures = {})
    {
        // A new result for each opening: in a test that opens the dialog twice, the answer of the
        // first must not pass for that of the second.
        result = std::make_shared<std::optional<bool>>();
        // The returned task is dropped on purpose. A QCoro::Task starts running at once and its
        // coroutine goes on after the task object is gone, so the dialog opens now and the result
        // arrives later.
        recordExecution(&window(), appointment(id), result, std::move(procedures));
        ExecuteAppointmentDialog* dialog = nullptr;
        waitUntil([&dialog] { return (dialog = visibleDialog<ExecuteAppointmentDialog>()) != nullptr; });
        if (dialog)
            waitUntil([dialog] { return dialog->isLoaded(); });
        return dialog;
    }

    static ExecutionLotPicker* lotPickerOf(ExecuteAppointmentDialog* dialog, const QString& itemId)
    {
        // The dash after the id belongs to the match: without it, "material-row-si1" would also
        // find the row of "si15". The first matching row decides, and the answer is null when it
        // has no lot picker.
        for (QWidget* row : dialog->findChildren<QWidget*>())
            if (row->objectName().startsWith("material-row-" + itemId + "-"))
                return row->findChild<ExecutionLotPicker*>();
        return nullptr;
    }

    static bool chooseLot(ExecutionLotPicker* picker, const QString& lotId)
    {
        // Looks the lot up by its id and then picks it by its label, as the user would. The answer
        // is false when the lot is not among the options, so a test notices a lot that is no
        // longer offered.
        for (const AppSelectOption& option : picker->field()->options())
            if (option.value.toString() == lotId)
                return chooseOption(picker->field(), option.label);
        return false;
    }

    // Adds the catalogue's `label` through the services row's picker, once the row takes another.
    static bool addService(ExecutionServicesRow* row, const QString& label)
    {
        // The button is disabled while an earlier booking is under way, and a click on a disabled
        // button does nothing. Waiting for it lets a test add several services in a row.
        if (!waitUntil([row] { return row->addButton()->isEnabled(); }))
            return false;
        row->addButton()->click();
        ExecutionProcedurePicker* picker = nullptr;
        return waitUntil([&picker] { return (picker = visibleDialog<ExecutionProcedurePicker>()) != nullptr; })
            && clickListed(picker->list(), label);
    }

    // The execute button is pressed on the "Controle" page, so the dialog is taken there first.
    // The return value tells whether the button was clicked, not whether the execution went
    // through; that shows in the result and in the requests.
    bool execute(ExecuteAppointmentDialog* dialog)
    {
        dialog->goToTab(ExecuteAppointmentDialog::control);
        return click(dialog, "Executar serviço");
    }

    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        // With several requests to the same path the latest counts. With none sent, the empty
        // object makes each value undefined, so a comparison fails with a message instead of
        // reading past an empty list.
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    double stockOf(const QString& collection, const QString& id)
    {
        return devService()
            .store()
            .find(collection, id)
            ->value(collection == "stock_lots" ? "quantity" : "current_quantity")
            .toDouble();
    }

    ManualClock clock;
    // Shared with the coroutine's frame, so it stays valid for whichever of the two lives longer.
    // It is null until the first open().
    ExecutionResult result;
};

TEST_F(ExecuteDialogTest, ExecutesADoseTrackedProcedureFromAnotherLotAndTheServiceMovesTheStock)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    auto* main = dialog->findChild<ExecutionMainTab*>();
    // Last dose 25 UI plus the step of 5; the linked material follows the dose.
    EXPECT_EQ(main->doseField()->text(), "30");
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Sugestão de aumento: +5 UI sobre a última dose (25) = 30 UI")));
    QStringList marks;
    for (const QLabel* mark : main->findChildren<QLabel*>(QStringLiteral("executionTitleMark")))
        marks.append(mark->property("icon").toString());
    EXPECT_TRUE(marks.contains(QStringLiteral("medication"))) << marks.join(u',').toStdString();
    auto* dosage = findNamed<QWidget>(main, "controle-de-dosagem");
    ASSERT_TRUE(dosage);
    EXPECT_TRUE(dosage->findChild<DividerLine*>()) << "the earlier doses stand under a divider";
    ExecutionLotPicker* lots = lotPickerOf(dialog, "si15");
    ASSERT_NE(lots, nullptr);
    // The lot chosen to start with is the default one, although lt22 expires earlier; the warning
    // points that out and the choice stays with the user. The test then takes lt22, so that the
    // execution has to carry a lot other than the default.
    EXPECT_EQ(lots->field()->value().toString(), "lt21") << "the default lot";
    ASSERT_NE(lots->warning(), nullptr) << "another lot expires first";
    ASSERT_TRUE(chooseLot(lots, "lt22"));
    type(main->notesField(), "Aplicado sem intercorrências");
    dialog->goToTab(ExecuteAppointmentDialog::control);
    auto* control = dialog->findChild<ExecutionControlTab*>();
    // The performers arrive after the dialog's own data, so the page is checked once the field
    // offers more than one.
    ASSERT_TRUE(waitUntil([control] { return control->performerField()->options().size() > 1; }));
    // The materials table: a rule under its header and under each line.
    QWidget* materials = nullptr;
    // The table has no handle of its own here. It is found through its heading, two parents up, so
    // a change in how the heading is nested moves what the divider count below looks at.
    for (QLabel* label : control->findChildren<QLabel*>())
        if (label->isVisibleTo(dialog) && label->text().startsWith(u"Materiais ("))
            materials = label->parentWidget()->parentWidget();
    ASSERT_NE(materials, nullptr);
    EXPECT_TRUE(shows(materials, "PRODUTO"));
    const qsizetype lines = materials->findChildren<DividerLine*>().size();
    EXPECT_GE(lines, 2) << "the header's rule and one per line";
    grabToPng(materials, QStringLiteral("execute_control_materials"));
    // Read before the execution, because the check afterwards is about the difference: the dose of
    // 30 must leave the item's stock once.
    const double before = stockOf("stock_items", "si15");

    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    EXPECT_TRUE(**result);
    // The visit is first moved to "in_progress" and then executed. The stored status at the end of
    // this test is "completed", which comes from the execution itself and not from this request.
    EXPECT_EQ(lastBody("PUT", "/v1/appointments/47").value("status"), "in_progress");
    const QJsonObject body = lastBody("POST", "/v1/appointments/47/execute");
    EXPECT_EQ(body.value("notes"), QString::fromUtf8("Aplicado sem intercorrências"));
    EXPECT_EQ(body.value("dosage_amount"), 30.0);
    // The linked material follows the dose, so its quantity is 30 like dosage_amount, though the
    // test never typed either. The lot must be the one chosen above.
    const QJsonObject toxin = body.value("supplies").toArray().at(0).toObject();
    EXPECT_EQ(toxin.value("lot_id"), "lt22");
    EXPECT_EQ(toxin.value("quantity"), 30.0);
    EXPECT_EQ(body.value("performed_by_user_id"), 1);

    EXPECT_DOUBLE_EQ(stockOf("stock_items", "si15"), before - 30);
    // A fixed figure, unlike the item's stock above: it rests on the amount the demo data gives
    // this lot, and changing that amount means changing this line.
    EXPECT_DOUBLE_EQ(stockOf("stock_lots", "lt22"), 70);
    EXPECT_EQ(devService().store().find("appointments", "47")->value("status"), "completed");
    bool booked = false;
    // The id goes through a variant to a string, so an entry matches whether it holds the visit's
    // id as the number 47 or as the text "47".
    for (const QJsonValue& entry : devService().store().all("financial_entries"))
        booked = booked || entry.toObject().value("appointment_id").toVariant().toString() == "47";
    EXPECT_TRUE(booked);
}

// On the clinic's day, a material whose default lot expired five days ago starts on its good lot; the expired
// one is offered marked, and chosen it warns.
TEST_F(ExecuteDialogTest, AnExpiredLotIsMarkedAndNeverTheDefault)
{
    ExecuteAppointmentDialog* dialog = open("17");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    ExecutionLotPicker* lots = lotPickerOf(dialog, "si3");
    ASSERT_NE(lots, nullptr);
    EXPECT_EQ(lots->field()->value().toString(), "lt6") << "not the expired default lot lt5";
    QString expiredLabel;
    // The label is read from the options and not built here, because the test is about the ending
    // it carries. If lt5 were missing, the label would stay empty and the check after the loop
    // would fail.
    for (const AppSelectOption& option : lots->field()->options()) {
        if (option.value.toString() == "lt5")
            expiredLabel = option.label;
    }
    EXPECT_TRUE(expiredLabel.endsWith(QString::fromUtf8(" · vencido"))) << expiredLabel.toStdString();
    EXPECT_EQ(lots->warning(), nullptr) << "no good lot expires before lt6";
    ASSERT_TRUE(chooseLot(lots, "lt5"));
    // The picker is looked up again after the choice, so the checks read the one that now stands
    // in the row even if the choice had the row drawn anew.
    lots = lotPickerOf(dialog, "si3");
    ASSERT_NE(lots->warning(), nullptr);
    // The date is counted back from the clinic's day, as the lot's expiry is, so the expected text
    // stays right on whatever day the test runs.
    const QString expired = readProvider(clinicClockProvider).today().addDays(-5).toString("dd/MM/yyyy");
    EXPECT_EQ(lots->warning()->toolTip(), "Lote vencido em " + expired + ": confira antes de usar.");
    EXPECT_EQ(lots->warning()->iconName(), u"warning");
    lots->warning()->click();
    EXPECT_TRUE(QToolTip::isVisible()) << "a press on the mark tells why";
    EXPECT_EQ(QToolTip::text(), lots->warning()->toolTip());
    // A tooltip is shared by the whole application; left open, it would still count as visible in
    // a later check.
    QToolTip::hideText();
}

// What the execution stored is in the patient's record afterwards: its history lists the procedure.
TEST_F(ExecuteDialogTest, TheExecutionIsInThePatientsRecordAfterwards)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    type(dialog->findChild<ExecutionMainTab*>()->notesField(), "Aplicado sem intercorrências");
    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    ASSERT_TRUE(**result);

    // The demo owner's saved defaults show only evolutions and notes in the history.
    service().replace(
        "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
    // The history tab is the one given a panel to build, as it is the one this test reads. The
    // screen is opened for the patient of visit 47, so the entry found below comes from the
    // execution just stored.
    MedicalRecordSlots recordSlots;
    recordSlots.tabs[MedicalRecordTab::history] = createClinicalHistoryPanel;
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("30");
    auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
    ClinicalHistoryPanel* history = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (history = screen->findChild<ClinicalHistoryPanel*>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([history] { return !history->visibleEntries().isEmpty(); }));
    const QList<HistoryEntry> shown = history->visibleEntries();
    // The entry is recognised by the visit it came from, not by its title, so an earlier treatment
    // with the same name cannot stand in for it. The comparison is with a number: an id stored as
    // text would not match.
    const auto executed = std::find_if(shown.cbegin(), shown.cend(), [](const HistoryEntry& entry) {
        return entry.record.value("metadata").toObject().value("appointment_id") == 47;
    });
    ASSERT_NE(executed, shown.cend());
    EXPECT_EQ(executed->record.value("title").toString(), QString::fromUtf8("Toxina botulínica (terço superior)"));
    EXPECT_EQ(executed->record.value("record_type").toString(), "agendamento");
    EXPECT_EQ(executed->record.value("body").toString(), QString::fromUtf8("Aplicado sem intercorrências"));
    EXPECT_FALSE(shows(screen, "Nenhum registro no prontuário"));
}

TEST_F(ExecuteDialogTest, TheDraftKeepsNotesLotsAndAddedWorkAcrossCloseAndReopen)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    auto* triage = dialog->findChildren<ExecutionNotesTab*>().at(0);
    type(triage->editor(), "Sem queixas");
    // The draft is saved after a pause in typing, measured on the manual clock. Without this step
    // no time passes for the dialog and the wait below would run out.
    clock.advance(1200ms);
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("PUT", "/v1/appointments/47/execution-draft").empty(); }));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, "Em andamento salvo por"); }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("às 11:30 — outra pessoa pode continuar de outro computador")))
        << "the clinic's time of the save";
    auto* statusMark = dialog->findChild<QLabel*>(QStringLiteral("executionDraftStatusMark"));
    ASSERT_TRUE(statusMark);
    EXPECT_EQ(statusMark->property("icon").toString(), u"cloud_done") << "saved: the cloud with its tick";
    EXPECT_FALSE(statusMark->pixmap().isNull());
    // A second change, made after the first save. It is still unsaved when the dialog closes, so
    // the second request can come from nowhere but the closing.
    ASSERT_TRUE(chooseLot(lotPickerOf(dialog, "si15"), "lt22"));
    // Closed before the pause ends: the close sends the latest work once.
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    EXPECT_FALSE(**result);
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/appointments/47/execution-draft").size() == 2; }));

    dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    // The restored dialog is a new one, so these values come from the stored draft. The lot shows
    // that the last change before the close was in the second save, not just the notes of the
    // first.
    EXPECT_EQ(dialog->findChildren<ExecutionNotesTab*>().at(0)->editor()->toPlainText(), "Sem queixas");
    EXPECT_EQ(lotPickerOf(dialog, "si15")->field()->value().toString(), "lt22");
    EXPECT_TRUE(shows(dialog, "Em andamento salvo por")) << "who stored it shows before anything is typed";
    // Filling in the restored values must not count as a change. Five seconds are well past the
    // pause that let the first save go, so a save set off by restoring would raise the count from
    // 2 to 3.
    clock.advance(5s);
    EXPECT_EQ(service().requestsTo("PUT", "/v1/appointments/47/execution-draft").size(), 2u)
        << "restoring saves nothing";
}

// The note pages: the first template offered with its book mark, earlier notes of the same service (by its
// name whatever the case and blanks) before the others, each header ending with its "Repetir", which adds the
// note after what was typed and a blank line; the field grows with its text.
TEST_F(ExecuteDialogTest, TheNotePagesRepeatEarlierNotesIntoAFieldThatGrows)
{
    const QJsonObject visit = appointment("47");
    // The name is read from the store, so the test follows the demo data. It has to be the
    // procedure of this very visit, because the grouping compares earlier notes with it.
    const QString procedure = devService()
                                  .store()
                                  .find("procedures", visit.value("procedure_id").toVariant().toString())
                                  ->value("name")
                                  .toString();
    ASSERT_FALSE(procedure.isEmpty());
    // Stores an earlier execution of the same patient under a visit id of its own, so that it
    // counts as history and not as the visit now open.
    const auto earlier = [&](const char* id, const char* date, const QString& name, const char* triage) {
        QJsonObject record;
        record.insert("patient_id", visit.value("patient_id"));
        record.insert("appointment_id", QString::fromLatin1(id));
        record.insert("date", QString::fromUtf8(date));
        record.insert("procedure_name", name);
        record.insert("triage", QString::fromUtf8(triage));
        devService().store().create("appointment_executions", record);
    };
    // The name differs from the visit's in case and outer blanks and must still count as the same
    // service. The note has blanks around it as well, which are gone from the text expected
    // further down.
    earlier("9001", "2024-03-05", "  " + procedure.toUpper() + " ", "  Pressão 12x8  ");
    // "ontem" is no date that can be read, so the header shows it as it was stored, while
    // "2024-03-05" becomes "05/03/24".
    earlier("9002", "ontem", QString::fromUtf8("Outro serviço"), "Sem queixas");
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::triage);
    ExecutionNotesTab* triage = nullptr;
    // The note pages are of the same class, so the triage is told apart by its placeholder.
    for (ExecutionNotesTab* tab : dialog->findChildren<ExecutionNotesTab*>())
        if (tab->editor()->placeholderText().startsWith("Triagem"))
            triage = tab;
    ASSERT_NE(triage, nullptr);
    if (auto* first = triage->findChild<QPushButton*>("executionNoteFirstTemplate")) {
        EXPECT_FALSE(first->icon().isNull()) << "the first template's button carries its book";
    }

    auto* history = triage->findChild<QToolButton*>("executionNoteHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->icon().isNull());
    QTest::mouseClick(history, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shows(triage, "05/03/24 · " + procedure.toUpper()); }));
    EXPECT_TRUE(shows(triage, "Outros serviços"));
    EXPECT_TRUE(shows(triage, QString::fromUtf8("ontem · Outro serviço")));
    QList<QPushButton*> repeats;
    // Hidden buttons are left out, since a press on one would not reach it. At least two are
    // needed: one for the same service and one for the other.
    for (QPushButton* button : triage->findChildren<QPushButton*>())
        if (button->text() == "Repetir" && button->isVisible())
            repeats.append(button);
    ASSERT_GE(repeats.size(), 2);
    const QLabel* firstHeader = nullptr;
    for (QLabel* label : triage->findChildren<QLabel*>())
        if (label->text().startsWith("05/03/24"))
            firstHeader = label;
    ASSERT_NE(firstHeader, nullptr);
    // Both centres are mapped into the page, because label and button may sit in different
    // parents. Less than one button height between them means that they share a line, and the
    // larger x puts the button at its end.
    const QPoint headerAt = firstHeader->mapTo(triage, firstHeader->rect().center());
    const QPoint repeatAt = repeats.front()->mapTo(triage, repeats.front()->rect().center());
    EXPECT_LT(std::abs(headerAt.y() - repeatAt.y()), repeats.front()->height()) << "on its header's line";
    EXPECT_GT(repeatAt.x(), headerAt.x());
    EXPECT_FALSE(repeats.front()->icon().isNull());

    QCoreApplication::processEvents();
    grabToPng(dialog, "execution_triage_history_open");
    // Taken while the field is empty, as the measure for both later checks: a short note must
    // leave the height as it is, and fourteen lines must raise it.
    const int emptyHeight = triage->editor()->height();
    type(triage->editor(), "  Chegou bem");
    QTest::keyClick(triage->editor(), Qt::Key_Return);
    QTest::mouseClick(repeats.front(), Qt::LeftButton);
    // What was typed was "  Chegou bem" and a line break. The outer blanks and that break are
    // trimmed, as are those of the stored note, and exactly one blank line stands between the two
    // texts.
    EXPECT_EQ(triage->editor()->toPlainText(), QString::fromUtf8("Chegou bem\n\nPressão 12x8"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), "Texto repetido no campo.");
    EXPECT_EQ(triage->editor()->height(), emptyHeight) << "eight lines are room for a short note";
    QStringList lines;
    // Fourteen lines are more than the eight the field has room for, so it must grow. The hidden
    // scroll bar shows that it grew far enough, not just a little.
    for (int line = 0; line < 14; ++line)
        lines.append(QStringLiteral("Linha %1").arg(line));
    triage->editor()->setPlainText(lines.join(u'\n'));
    ASSERT_TRUE(waitUntil([&] { return triage->editor()->height() > emptyHeight; }));
    EXPECT_FALSE(triage->editor()->verticalScrollBar()->isVisible());
    QCoreApplication::processEvents();
    grabToPng(dialog, "execution_triage_history");
}

// A second press of the first-template button while the folders load opens no second editor.
TEST_F(ExecuteDialogTest, TheTemplateEditorOpensOnceForAPressedTwiceButton)
{
    // The triage has no template yet.
    ASSERT_TRUE(devService().store().remove("documents", "4504"));
    // With neither a triage document nor a triage template left, the page offers to make the first
    // one. The button under test depends on that.
    ASSERT_TRUE(devService().store().remove("execution_note_templates", "nt1"));
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::triage);
    QPushButton* first = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Several note pages have a button by this name, and findChildren() also returns those of
        // pages not shown. The visible one belongs to the triage.
        for (QPushButton* button : dialog->findChildren<QPushButton*>("executionNoteFirstTemplate"))
            if (button->isVisible())
                first = button;
        return first != nullptr;
    }));
    // The folders are never answered, so the first press is still waiting when the second comes.
    // With a quick answer the two presses would not overlap and the test would prove nothing.
    service().replace("GET", "/v1/document-folders", FakeAnswer::hanging());
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/document-folders").empty(); }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("GET", "/v1/document-folders").size(), 1u);
}

TEST_F(ExecuteDialogTest, TheDraftLineSaysSavingWithTheSyncMarkWhileThePutRuns)
{
    // The save is held open, so "Salvando…" stays for as long as the test looks at it. With an
    // ordinary answer the line would soon change to the saved state.
    service().replace("PUT", "/v1/appointments/{id}/execution-draft", FakeAnswer::hanging());
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    // The line must be absent before the typing, or finding it afterwards would say nothing about
    // the save.
    EXPECT_FALSE(shows(dialog, QString::fromUtf8("Salvando…")));
    type(dialog->findChild<ExecutionMainTab*>()->notesField(), "Sem intercorrências");
    clock.advance(1200ms);
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QString::fromUtf8("Salvando…")); }));
    const auto* mark = dialog->findChild<QLabel*>("executionDraftStatusMark");
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->property("icon").toString(), "sync");
    grabToPng(dialog, QStringLiteral("execution_draft_saving"));
}

TEST_F(ExecuteDialogTest, AFailedLoadShowsTheErrorAndNeitherSavesNorExecutesUntilARetryLoads)
{
    // The answer arrives but its JSON is cut short, so the load fails while reading it and not for
    // lack of a connection.
    service().injectFault("GET", "/v1/appointments/47/execution-composition", { FakeFault::Kind::truncatedJson });
    result = std::make_shared<std::optional<bool>>();
    // Opened by hand, since open() would wait for a loaded state that does not come here.
    recordExecution(&window(), appointment("47"), result);
    ExecuteAppointmentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<ExecuteAppointmentDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, "Erro ao carregar a execução"); }));
    // The way a batch submits the visit is closed too: without loaded data it answers false. A
    // visit sent in this state would carry no materials.
    EXPECT_FALSE(waitForTask(dialog->submitForBatch()));
    dialog->goToTab(ExecuteAppointmentDialog::control);
    // Two states pass here: the button may be missing from the page, or be there and disabled.
    EXPECT_FALSE(button(dialog, "Executar serviço") && button(dialog, "Executar serviço")->isEnabled());
    // Enough time for a draft save to fall due. A draft written now would hold an empty form and
    // could replace the good one already stored.
    clock.advance(5s);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/appointments/47/execution-draft").empty());
    EXPECT_TRUE(service().requestsTo("POST", "/v1/appointments/47/execute").empty());

    // The fault is spent on the first load, so the retry gets the true composition. Its two
    // materials show that the form was filled by the retry.
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isLoaded(); }));
    EXPECT_EQ(dialog->form().supplies.size(), 2);
}

TEST_F(ExecuteDialogTest, AnAlreadyExecutedAnswerSaysSoAndKeepsWhatWasTyped)
{
    // The service speaks of an "agendamento", the dialog of an "atendimento". The wait below is
    // for the dialog's own wording, which shows that this answer is recognised and not just passed
    // on.
    service().replace("POST", "/v1/appointments/{id}/execute",
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Este agendamento já foi executado.") } }, 422));
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    auto* evolution = dialog->findChildren<ExecutionNotesTab*>().at(1);
    type(evolution->editor(), "Boa resposta");
    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QString::fromUtf8("Este atendimento já foi executado.")); }));
    EXPECT_TRUE(dialog->isVisible());
    // The dialog has not answered its caller: the user can still copy the text or close the
    // dialog. The enabled button shows that the sending state was left again after the refusal.
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(evolution->editor()->toPlainText(), "Boa resposta");
    EXPECT_TRUE(button(dialog, "Executar serviço")->isEnabled());
}

TEST_F(ExecuteDialogTest, TheTabsCarryTheirIconsAndTheExecuteButtonSpinsWhileSending)
{
    FakeAnswer slow = FakeAnswer::json(QJsonObject { { "message", "ok" } });
    // The answer is complete but held back, so the dialog stays in its sending state while the
    // checks run.
    slow.hang = true;
    service().replace("POST", "/v1/appointments/{id}/execute", slow);
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    QTabBar* tabs = nullptr;
    // The strip is expected to be the dialog's one AppTabBar. With several, the last found would
    // be taken, and the count of six guards against having the wrong one.
    for (AppTabBar* bar : dialog->findChildren<AppTabBar*>())
        tabs = bar->tabBar();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 6);
    for (int index = 0; index < tabs->count(); ++index)
        EXPECT_FALSE(tabs->tabIcon(index).isNull()) << tabs->tabText(index).toStdString();
    QPushButton* addMaterial = nullptr;
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == u"Adicionar material")
            addMaterial = candidate;
    }
    ASSERT_TRUE(addMaterial);
    EXPECT_FALSE(addMaterial->icon().isNull()) << "the materials are added under the plus";
    auto* bar = dialog->findChild<ExecutionActionBar*>();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->showsSpinner());
    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([bar] { return bar->showsSpinner(); }));
    // While the request is out, a second press would send the execution again and a close would
    // lose its outcome. So the execute button, "Cancelar" and the title's close button are all
    // disabled together.
    EXPECT_FALSE(bar->executeButton()->isEnabled());
    EXPECT_EQ(bar->executeButton()->text(), QString::fromUtf8("Executar serviço")) << "the label stays";
    QAbstractButton* cancel = button(dialog, "Cancelar");
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(cancel->isEnabled());
    auto* title = dialog->findChild<AppDialogTitle*>();
    ASSERT_TRUE(title && title->closeButton());
    EXPECT_FALSE(title->closeButton()->isEnabled()) << "the dialog cannot be closed while the execution is out";
}

TEST_F(ExecuteDialogTest, WithoutTheExecuteMarkABannerSaysWhyUntilTheReloadedUserHasIt)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    // The user as reloaded after the dialog opened, without the mark.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    // The banner is checked right after the user changes, with no new opening: the dialog follows
    // the signed-in user while it stands open.
    auto* banner = dialog->findChild<QWidget*>(QStringLiteral("executionDangerBanner"));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    auto* mark = banner->findChild<QLabel*>(QStringLiteral("executionBannerMark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->property("icon").toString(), u"lock");
    EXPECT_TRUE(shows(banner, QStringLiteral("Seu perfil não tem a marcação \"Executar agendamentos\"")));
    dialog->goToTab(ExecuteAppointmentDialog::control);
    auto* bar = dialog->findChild<ExecutionActionBar*>();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->executeButton()->isEnabled());
    grabToPng(dialog, "execute_dialog_without_permission");

    changeUser({ { "permissions", QJsonArray { "agenda.view", "agenda.execute" } } });
    // The permission coming back is enough to enable the button and hide the banner, so what has
    // been filled in survives a change of permissions.
    EXPECT_TRUE(waitUntil([bar] { return bar->executeButton()->isEnabled(); }));
    EXPECT_FALSE(banner->isVisible());
}

// "Executar e assinar" stores the execution once and then takes the guide to the patient; when the guide
// cannot be made the visit is still done, the dialog says so and closes without posting again.
TEST_F(ExecuteDialogTest, ExecutingAndSigningStoresOnceEvenWhenTheGuideFails)
{
    // Kept because the execution changes it. The second round needs the visit as the first one
    // found it.
    const QString firstStatus = appointment("47").value("status").toString();
    // A blank service still names the guide.
    devService().store().update("appointments", "47", { { "service", "  " } });
    // The round that succeeds has to come first: nothing in the loop takes back the failing
    // answers that the second round puts in place.
    for (const bool guideFails : { false, true }) {
        SCOPED_TRACE(guideFails ? "guide fails" : "guide made");
        // The count of executions below is per round. Without this, the second round would find
        // the first one's request as well and see 2.
        service().clearRequests();
        if (guideFails) {
            // No earlier signature is listed, so a new guide has to be asked for, and that request
            // fails with 500.
            service().replace("GET", "/v1/appointments/execution-signatures",
                FakeAnswer::json(QJsonObject { { "signatures", QJsonArray {} } }));
            service().replace("POST", "/v1/appointments/{id}/execution-term-signature",
                FakeAnswer::json(QJsonObject { { "message", "Modelo de guia ausente." } }, 500));
        }
        ExecuteAppointmentDialog* dialog = open("47");
        ASSERT_NE(dialog, nullptr);
        dialog->goToTab(ExecuteAppointmentDialog::control);
        // Queued before the press, because the question how to sign is asked during the run.
        // Signing now is what leads to the in-person dialog awaited below.
        answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::signNow)));
        ASSERT_TRUE(click(dialog, "Executar e assinar"));
        if (!guideFails) {
            // The caller gets its answer after the signing has ended, so the signing dialog must
            // be dealt with before the wait for the result. In the failing round there is no guide
            // and so no such dialog.
            QDialog* signing = nullptr;
            ASSERT_TRUE(waitUntil([&signing] { return (signing = visibleDialog<InPersonSignDialog>()) != nullptr; }));
            // The service was set to two blanks above. The title falls back to "atendimento" and
            // does not end in an empty name.
            EXPECT_TRUE(shows(signing, QString::fromUtf8("Guia de execução — atendimento")));
            openInPersonSigningAndClose();
        }
        ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
        // True in both rounds: the execution was stored, and a missing guide does not undo it. A
        // false here would tell the caller that the visit is still to be done.
        EXPECT_EQ(**result, true);
        EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/47/execute").size(), 1u);
        const QStringList shown = notices();
        const bool toldFailure = std::any_of(shown.begin(), shown.end(), [](const QString& notice) {
            return notice.startsWith(
                QStringLiteral("Atendimento concluído, mas a guia de assinatura não pôde ser gerada: "));
        });
        EXPECT_EQ(toldFailure, guideFails) << shown.join(u'|').toStdString();
        if (!guideFails) {
            // The successful round must have asked for the stored signatures.
            EXPECT_FALSE(service().requestsTo("GET", "/v1/appointments/execution-signatures").empty());
        }
        // The same visit again, as it was before, for the second round.
        devService().store().update("appointments", "47", { { "status", firstStatus }, { "has_execution", false } });
    }
}

// The visit is moved to "in_progress" before the execution is posted; a refusal puts its earlier status back,
// and says so when that fails too.
TEST_F(ExecuteDialogTest, ARefusedExecutionLeavesTheVisitsStatusAsItWas)
{
    // The first case has a text of its own, the second repeats the service's message after "Erro
    // ao executar: ". The third adds where the visit was left, because there its status really did
    // not return.
    const struct
    {
        const char* name;
        const char* message;
        bool restoreFails;
        const char* shown;
    } cases[] = {
        { "already executed", "Este agendamento já foi executado.", false, "Este atendimento já foi executado." },
        { "refused", "Lote vencido.", false, "Erro ao executar: Lote vencido." },
        { "refused, and the status cannot go back", "Lote vencido.", true,
            "O agendamento ficou \"Em atendimento\": ajuste o status na agenda." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("POST", "/v1/appointments/{id}/execute",
            FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8(c.message) } }, 422));
        // This case stands last, because nothing in the loop takes the replaced answer back.
        if (c.restoreFails) {
            // The move to "in_progress" is answered without being stored; putting the status back fails.
            service().replace("PUT", "/v1/appointments/{id}", [](const RecordedRequest& request) {
                // The status in the body decides: the first move succeeds on paper and the return
                // fails with 503. As neither is stored, the visit in the store is still
                // "confirmed" at the end of the round.
                return request.json().toObject().value("status") == "in_progress"
                    ? FakeAnswer::json(QJsonObject { { "appointment", QJsonObject { { "id", "47" } } } })
                    : FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 503);
            });
        }
        service().clearRequests();
        // Guards the start of each round: the one before must have left the visit "confirmed", or
        // the status put back below would be another.
        ASSERT_EQ(devService().store().find("appointments", "47")->value("status"), "confirmed");
        ExecuteAppointmentDialog* dialog = open("47");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(execute(dialog));
        ASSERT_TRUE(waitUntil([dialog, &c] { return shows(dialog, QString::fromUtf8(c.shown)); }));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(button(dialog, "Executar serviço")->isEnabled());
        // Collects the requested statuses in the order sent. A refused request is recorded too, so
        // the third case shows the same pair as the others: the return was tried although it
        // failed.
        QStringList statuses;
        for (const RecordedRequest& put : service().requestsTo("PUT", "/v1/appointments/47"))
            statuses.append(put.json().toObject().value("status").toString());
        EXPECT_EQ(statuses, (QStringList { "in_progress", "confirmed" }));
        EXPECT_EQ(devService().store().find("appointments", "47")->value("status"), "confirmed");
        // The hint to set the status in the agenda appears just where the return failed. In the
        // other cases it would send the user to correct something that is already right.
        EXPECT_EQ(shows(dialog, QString::fromUtf8("ficou \"Em atendimento\"")), c.restoreFails);
        dialog->closeWith(false);
        ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    }
}

// The execution's answer is lost after the service stored it: the dialog says it cannot tell, and pressing
// again sends it under the key it had, so the stock moves once and the visit is not moved twice.
TEST_F(ExecuteDialogTest, AnExecutionWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    const QString path = QStringLiteral("/v1/appointments/47/execute");
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    const double before = stockOf("stock_items", "si15");
    // The service does its work and then the answer is dropped. To the dialog this looks the same
    // as a request that never arrived, so it may claim neither success nor failure.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(shows(dialog, "Erro ao executar")) << "an unknown outcome is no failure";
    EXPECT_FALSE(result->has_value());
    // The dialog keeps the moved status in its own copy of the visit. That is how the second press
    // knows that the move is done and sends no further PUT.
    EXPECT_EQ(dialog->appointment().value("status"), "in_progress");
    // The button is disabled while sending. The second press has to wait for it, or the click
    // would have no effect.
    ASSERT_TRUE(waitUntil([dialog] {
        const QAbstractButton* again = button(dialog, "Executar serviço");
        return again && again->isEnabled();
    }));

    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    EXPECT_TRUE(**result);
    const auto sent = service().requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 2u);
    // An empty key in both requests would also be equal, so the first is checked for content. The
    // equal keys are what let the service recognise the second request as the first one repeated.
    EXPECT_FALSE(sent.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/appointments/47").size(), 1u) << "the visit was moved already";
    // Two requests, one dose: 30 less and not 60.
    EXPECT_DOUBLE_EQ(stockOf("stock_items", "si15"), before - 30);
}

// The services added during the visit run after it, one by one: one refused goes back to the agenda as
// scheduled and is named; one whose answer was lost may be stored, so it is left as it is and said unknown.
TEST_F(ExecuteDialogTest, AnAddedServiceThatFailsIsToldAndOneWhoseAnswerWasLostIsLeftAsItIs)
{
    // The statuses are those requested for the second service. A refusal is certain, so the
    // service goes back to "scheduled"; after a lost answer it may be done, and putting it back
    // could undo a stored execution.
    const struct
    {
        const char* name;
        bool lost;
        QStringList statuses;
        const char* told;
    } cases[] = {
        { "refused", false, { "in_progress", "scheduled" },
            "O serviço \"Peeling\" ficou agendado, mas não foi concluído: Lote vencido." },
        { "answer lost", true, { "in_progress" }, "O serviço \"Peeling\" ficou sem confirmação: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // executeVisitExtras() is called without a dialog, so each request it makes needs an
        // answer here. The services x1 and x2 do not exist in the store; the first succeeds in
        // both cases and the second carries the difference.
        service().replace(
            "PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "appointment", QJsonObject() } }));
        service().replace("GET", "/v1/appointments/{id}/execution-composition", FakeAnswer::json(QJsonObject {}));
        service().replace("POST", "/v1/appointments/x1/execute", FakeAnswer::json(QJsonObject {}));
        service().replace("POST", "/v1/appointments/x2/execute",
            c.lost ? FakeAnswer::json(QJsonObject {})
                   : FakeAnswer::json(QJsonObject { { "message", "Lote vencido." } }, 422));
        // The plain answer set above would count as success. The fault on top of it loses that
        // answer after the work is done.
        if (c.lost)
            service().injectFault("POST", "/v1/appointments/x2/execute", { FakeFault::Kind::dropAfterWork });
        const JsonList extras { QJsonObject { { "id", "x1" }, { "service", "Limpeza" } },
            QJsonObject { { "id", "x2" }, { "service", "Peeling" } } };
        const QStringList notices
            = waitForTask(executeVisitExtras(extras, QStringLiteral("Toxina"), QJsonObject {}, std::nullopt));
        // One notice for two services: the one that went well is not mentioned.
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices.front().startsWith(QString::fromUtf8(c.told))) << notices.front().toStdString();
        EXPECT_EQ(tellsOfLostAnswer(notices.front()), c.lost);
        QStringList statuses;
        for (const RecordedRequest& put : service().requestsTo("PUT", "/v1/appointments/x2"))
            statuses.append(put.json().toObject().value("status").toString());
        EXPECT_EQ(statuses, c.statuses);
        // The first service is executed once whatever happens to the second.
        EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/x1/execute").size(), 1u);
        // The fault belongs to this round; clearing it keeps it from reaching requests made later.
        service().clearFaults();
    }
}

TEST_F(ExecuteDialogTest, TheChosenPerformerIsTheOneSent)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::control);
    auto* control = dialog->findChild<ExecutionControlTab*>();
    ASSERT_TRUE(waitUntil([control] { return control->performerField()->options().size() > 1; }));
    EXPECT_EQ(control->performerField()->value(), QVariant(qint64(1))) << "the signed-in user to start";
    ASSERT_TRUE(chooseOption(control->performerField(), "Dra. Carla Mendes"));
    // The page is already the right one, so the button is clicked directly and not through
    // execute().
    ASSERT_TRUE(click(dialog, "Executar serviço"));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    // The user picks by name and the request carries that person's id, here 3 in place of the
    // signed-in user's 1.
    EXPECT_EQ(lastBody("POST", "/v1/appointments/47/execute").value("performed_by_user_id"), 3);
}

TEST_F(ExecuteDialogTest, AKitComponentUsedBeyondTheKitComesFromTheLooseStock)
{
    // A restoration later today, with the restoration kit among its materials.
    ExecuteAppointmentDialog* dialog = open("17");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    const auto rows = dialog->findChildren<ExecutionKitComponentRow*>();
    ASSERT_EQ(rows.size(), 3);
    // A component is marked as a sub-item by an arrow drawn before its name, not by a character in it.
    for (const ExecutionKitComponentRow* row : rows) {
        const auto* mark = row->findChild<QLabel*>("kitComponentMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->pixmap().isNull());
        for (const QLabel* label : row->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(u'↳')) << label->text().toStdString();
    }
    // The button has no name to search for and is found by its tooltip, within the first
    // component's row. The plus buttons of other rows have the same tooltip.
    QAbstractButton* more = nullptr;
    for (QAbstractButton* candidate : rows.front()->findChildren<QAbstractButton*>())
        if (candidate->toolTip() == "Aumentar quantidade")
            more = candidate;
    ASSERT_NE(more, nullptr);
    // One press takes the component from 1 to 2, one more than the kit holds. That one has to come
    // from the loose stock.
    more->click();
    EXPECT_TRUE(shows(rows.front(), "1 un a mais sai do estoque avulso"));
    {
        // Where the difference goes is told in the primary colour, not in the ink of the name.
        auto* difference = rows.front()->findChild<QLabel*>("kitComponentDifference");
        ASSERT_NE(difference, nullptr);
        const QImage drawn = difference->grab().toImage();
        const QColor primary = currentAccent().primary;
        // Counts the pixels whose red, green and blue together differ by less than 30 from the
        // primary colour. Letters have blended edges that fall outside this, so more than 20
        // matches are asked for and not a share of the image.
        int tinted = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                tinted += std::abs(pixel.red() - primary.red()) + std::abs(pixel.green() - primary.green())
                        + std::abs(pixel.blue() - primary.blue())
                    < 30;
            }
        EXPECT_GT(tinted, 20);
    }
    grabToPng(rows.front()->parentWidget(), QStringLiteral("execute_kit_components"));
    // The row's object name joins its parts with "::"; what follows the first separator is the
    // component's stock item id.
    const QString component = rows.front()->objectName().section("::", 1);
    ASSERT_EQ(component, "si3") << "the resin, also a material of its own (2,5 g)";
    // Taken before the execution, as the demo data may change. The item leaves the stock in two
    // ways at once, and the sum is checked at the end.
    const double loose = stockOf("stock_items", component);
    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    QJsonObject kit;
    // The kit is one of several supplies in the request, so it is found by its item id and not by
    // its place.
    for (const QJsonValue& entry : lastBody("POST", "/v1/appointments/17/execute").value("supplies").toArray())
        if (entry.toObject().value("stock_item_id") == "si12")
            kit = entry.toObject();
    // The request carries the full amount used, 2, and not the difference of 1.
    EXPECT_EQ(kit.value("kit_components").toArray().at(0).toObject().value("quantity"), 2.0);
    // 2.5 are used by the material line of its own and 1 is the piece beyond the kit. The piece
    // that belongs to the kit is not taken from the loose stock, so the total is 3.5 and not 4.5.
    EXPECT_DOUBLE_EQ(stockOf("stock_items", component), loose - 2.5 - 1);
}

// "Não usei este item" leaves the component out of the kit: its name greys out and is struck through, the row says
// it goes back to the loose stock, the button turns off, and the component is still sent, with 0.
TEST_F(ExecuteDialogTest, AComponentLeftUnusedGreysOutAndIsSentWithNothing)
{
    ExecuteAppointmentDialog* dialog = open("17");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    const auto rows = dialog->findChildren<ExecutionKitComponentRow*>();
    ASSERT_FALSE(rows.isEmpty());
    ExecutionKitComponentRow* row = rows.back();
    auto* name = row->findChild<QLabel*>(QStringLiteral("kitComponentName"));
    ASSERT_NE(name, nullptr);
    // Kept to show that the colour changes: had the name been muted from the start, the check
    // after the press would pass without the press doing anything.
    const QColor before = name->palette().color(QPalette::WindowText);
    // The quantity box is the general one, but in a kit component its remove button means "not
    // used". The tooltip checked next tells the two apart.
    AppIconButton* unused = row->findChild<ExecutionQuantityBox*>()->removeButton();
    EXPECT_EQ(unused->toolTip(), u"Não usei este item");
    unused->click();
    EXPECT_TRUE(name->font().strikeOut());
    EXPECT_EQ(name->palette().color(QPalette::WindowText), appColors().inkMuted);
    EXPECT_NE(before, appColors().inkMuted);
    EXPECT_TRUE(shows(row, QString::fromUtf8("Não usei este item — volta para o estoque avulso")));
    EXPECT_FALSE(unused->isEnabled());
    const QString component = row->objectName().section("::", 1);
    ASSERT_TRUE(execute(dialog));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    QJsonArray sent;
    for (const QJsonValue& entry : lastBody("POST", "/v1/appointments/17/execute").value("supplies").toArray())
        if (entry.toObject().contains("kit_components"))
            sent = entry.toObject().value("kit_components").toArray();
    // The flag is needed because a component missing from the request must fail as well. The check
    // on the quantity runs inside the match and would be skipped without a word.
    bool found = false;
    for (const QJsonValue& entry : sent)
        if (entry.toObject().value("stock_item_id") == component) {
            found = true;
            EXPECT_EQ(entry.toObject().value("quantity").toDouble(), 0.0);
        }
    EXPECT_TRUE(found) << "the unused component goes out with 0";
}

TEST_F(ExecuteDialogTest, AKitsHiddenComponentsStayHiddenWhenAnotherMaterialIsRemoved)
{
    ExecuteAppointmentDialog* dialog = open("17");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    // Looks the kit's row up afresh at each call, because removing a material can replace the
    // rows, and a pointer kept from before could then be dangling. The row is known by having
    // component rows, shown or hidden.
    const auto kitRow = [dialog]() -> ExecutionSupplyRow* {
        for (ExecutionSupplyRow* row : dialog->findChildren<ExecutionSupplyRow*>())
            if (row->isVisible() && row->findChild<ExecutionKitComponentRow*>())
                return row;
        return nullptr;
    };
    // Presses the button with this tooltip and tells whether there was one. The tooltip changes
    // with the state, so finding "Ver composição do kit" later on also shows that the kit is still
    // folded.
    const auto toggle = [&kitRow](const QString& tip) {
        for (QAbstractButton* candidate : kitRow()->findChildren<QAbstractButton*>())
            if (candidate->toolTip() == tip && candidate->isVisible()) {
                candidate->click();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(kitRow());
    ASSERT_TRUE(toggle(QString::fromUtf8("Ocultar composição")));
    // findChild() finds hidden widgets too, so the component's row still exists when folded and
    // just is not visible.
    EXPECT_FALSE(kitRow()->findChild<ExecutionKitComponentRow*>()->isVisible());
    // Another visible material, not the kit, is the one to be removed. It makes the list change
    // without touching the kit.
    ExecutionSupplyRow* other = nullptr;
    for (ExecutionSupplyRow* row : dialog->findChildren<ExecutionSupplyRow*>())
        if (row->isVisible() && row != kitRow())
            other = row;
    ASSERT_TRUE(other);
    other->quantityBox()->removeButton()->click();
    ASSERT_TRUE(kitRow());
    EXPECT_FALSE(kitRow()->findChild<ExecutionKitComponentRow*>()->isVisible()) << "still as the user left it";
    ASSERT_TRUE(toggle(QString::fromUtf8("Ver composição do kit")));
    EXPECT_TRUE(kitRow()->findChild<ExecutionKitComponentRow*>()->isVisible());
}

// A service picked during the visit is booked right after it, shows as a chip on the band and asks why it joined;
// while the next one is being booked its button turns into a spinner.
TEST_F(ExecuteDialogTest, AServiceAddedDuringTheVisitIsBookedAfterItWithASpinnerMeanwhile)
{
    const JsonList procedures { QJsonObject {
        { "id", "p-peel" }, { "label", "Peeling" }, { "duration_minutes", 45 } } };
    ExecuteAppointmentDialog* dialog = open("47", procedures);
    ASSERT_NE(dialog, nullptr);
    auto* row = dialog->findChild<ExecutionServicesRow*>();
    ASSERT_TRUE(row && row->addButton()->isEnabled());
    // Opens the picker and picks the service, and is used for both bookings of this test. It
    // returns false when the picker does not appear, so the caller's assertion fails there.
    const auto pick = [&row] {
        row->addButton()->click();
        ExecutionProcedurePicker* picker = nullptr;
        waitUntil([&picker] { return (picker = visibleDialog<ExecutionProcedurePicker>()) != nullptr; });
        if (!picker)
            return false;
        const QList<QLineEdit*> fields = picker->findChildren<QLineEdit*>();
        EXPECT_TRUE(!fields.isEmpty() && !fields.front()->actions().isEmpty()) << "the search carries its mark";
        // The entry shows label and duration together, so 45 minutes make "Peeling  ·  45 min",
        // with two blanks on either side of the dot.
        return clickListed(picker->list(), QString::fromUtf8("Peeling  ·  45 min"));
    };
    ASSERT_TRUE(pick());
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/appointments").empty(); }));
    const QJsonObject booked = lastBody("POST", "/v1/appointments");
    // The new booking starts where the visit ends, and the end comes from the stored visit. The
    // request carries UTC times, so the expected ones are turned into UTC as well.
    const QDateTime end = parseServiceInstant(appointment("47").value("ends_at")).value();
    EXPECT_EQ(booked.value("service"), "Peeling");
    EXPECT_EQ(booked.value("starts_at").toString(), end.toUTC().toString(Qt::ISODate));
    // 45 minutes are 45 * 60 = 2700 seconds after the start.
    EXPECT_EQ(booked.value("ends_at").toString(), end.addSecs(45 * 60).toUTC().toString(Qt::ISODate));
    const auto chip = [row]() -> AppBadge* {
        for (AppBadge* badge : row->findChildren<AppBadge*>())
            if (badge->label() == u"Peeling" && badge->isVisible())
                return badge;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&chip] { return chip() != nullptr; })) << noticesOn(*dialog).join(" | ").toStdString();
    EXPECT_EQ(chip()->toolTip(), QString::fromUtf8("Gera pendência financeira"));
    EXPECT_TRUE(row->justificationField()->isVisibleTo(dialog)) << "why the service joined is asked";
    EXPECT_FALSE(row->showsAddSpinner());
    grabToPng(dialog, "execute_services_band");

    // The second booking is never answered, which holds the row in its booking state. Up to here
    // the spinner must not have stayed on from the first booking.
    service().replace("POST", "/v1/appointments", FakeAnswer::hanging());
    ASSERT_TRUE(pick());
    ASSERT_TRUE(waitUntil([row] { return row->showsAddSpinner(); }));
    EXPECT_FALSE(row->addButton()->isVisibleTo(dialog)) << "the spinner stands in the button's place";
}

// The same service added twice, the service answering without ids: removing one chip drops that one only, and
// with no appointment to cancel nothing is sent.
TEST_F(ExecuteDialogTest, RemovingOneOfTwoAlikeServicesKeepsTheOther)
{
    const JsonList procedures { QJsonObject { { "id", "p-peel" }, { "label", "Peeling" } } };
    // The answer holds an appointment without an id. Two such services cannot be told apart by id,
    // nor by their equal names, so the removal has to know which chip was pressed.
    service().replace("POST", "/v1/appointments", FakeAnswer::json(QJsonObject { { "appointment", QJsonObject() } }));
    ExecuteAppointmentDialog* dialog = open("47", procedures);
    ASSERT_NE(dialog, nullptr);
    auto* row = dialog->findChild<ExecutionServicesRow*>();
    ASSERT_TRUE(row);
    const auto chips = [row] {
        QList<AppBadge*> shown;
        for (AppBadge* badge : row->findChildren<AppBadge*>())
            if (badge->label() == u"Peeling" && badge->isVisible())
                shown.append(badge);
        return shown;
    };
    // The second is added after the first chip is there, so each addition is seen on its own.
    for (int added = 1; added <= 2; ++added) {
        ASSERT_TRUE(addService(row, QStringLiteral("Peeling")));
        ASSERT_TRUE(waitUntil([&] { return chips().size() == added; })) << added;
    }
    // The last visible button is taken; with two alike chips it does not matter which of them
    // goes.
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* button : row->findChildren<QAbstractButton*>())
        if (button->toolTip() == u"Remover" && button->isVisible())
            remove = button;
    ASSERT_TRUE(remove);
    remove->click();
    ASSERT_TRUE(waitUntil([&] { return chips().size() == 1; }));
    // Gives a wrongly removed second chip the time to disappear before the count is read once
    // more.
    settleLayouts();
    EXPECT_EQ(chips().size(), 1);
    EXPECT_TRUE(row->justificationField()->isVisibleTo(dialog)) << "one added service is still there";
    // Without an id there is no address to cancel, so no DELETE may go out. A request with an
    // empty id in its path would be caught here as well.
    EXPECT_TRUE(std::ranges::none_of(service().requests(), [](const RecordedRequest& request) {
        return request.method == "DELETE" && request.path.startsWith(u"/v1/appointments");
    }));
}

// Leaving asks once what to do with the services added in the visit: pressing Cancelar again while their
// cancellations travel neither asks again nor cancels one twice, nor executes the visit. The dialog closed by the
// fixture meanwhile ends them without touching it.
TEST_F(ExecuteDialogTest, LeavingWithAddedServicesCancelsEachOnceHoweverOftenItIsPressed)
{
    const JsonList procedures { QJsonObject { { "id", "p-peel" }, { "label", "Peeling" } } };
    ExecuteAppointmentDialog* dialog = open("47", procedures);
    ASSERT_NE(dialog, nullptr);
    auto* row = dialog->findChild<ExecutionServicesRow*>();
    ASSERT_TRUE(row);
    // Counts the booking requests and not the chips, so the next pick waits until the one before
    // it has been sent.
    for (size_t added = 1; added <= 2; ++added) {
        ASSERT_TRUE(addService(row, QStringLiteral("Peeling")));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/appointments").size() == added; }));
    }
    ASSERT_TRUE(waitUntil([row] { return row->addButton()->isEnabled(); }));
    // With the reason filled in, an empty justification cannot be what keeps the visit from being
    // executed further down.
    type(row->justificationField(), QStringLiteral("Pedido da paciente"));
    const auto cancellations = [this] {
        int sent = 0;
        for (const RecordedRequest& request : service().requests())
            sent += request.method == "DELETE" && request.path.startsWith(u"/v1/appointments/") ? 1 : 0;
        return sent;
    };
    // The first cancellation is held until the client gives up on it.
    service().replace("DELETE", "/v1/appointments/{id}", FakeAnswer::hanging());
    // Two answers are queued though one question is expected. Should the dialog ask again, the
    // second answer confirms it at once and the repeated leaving shows up as a further
    // cancellation.
    answers().answerNext(confirmDialogKey, QVariant(true));
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return cancellations() == 1; }));
    // The ways out are tried while the first cancellation hangs: the button again, Escape, and
    // then the execution. Each could start the leaving over or send a visit whose services are
    // being withdrawn.
    ASSERT_TRUE(click(dialog, "Cancelar"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->goToTab(ExecuteAppointmentDialog::control);
    EXPECT_TRUE(click(dialog, QStringLiteral("Executar serviço (+1)")));
    // The wait is expected to run out. It has to be long enough for a wrong second request to be
    // sent, and short enough to end while the first is still held.
    EXPECT_FALSE(waitUntil([&] { return cancellations() > 1; }, 2500ms)) << "the other service is cancelled twice";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/appointments/47/execute").empty())
        << "a visit being left is not executed with services on their way out";
    EXPECT_TRUE(dialog->isVisible()) << "the dialog closes once the cancellations are done";
}

// A booking whose answer was lost is told as unknown; picking the same service again is its retry and books it
// once, while a later pick after the answer came is a new booking.
TEST_F(ExecuteDialogTest, PickingTheSameServiceAfterALostBookingBooksItOnce)
{
    const JsonList procedures { QJsonObject { { "id", "p-peel" }, { "label", "Peeling" } } };
    // Stores each new booking and loses answers on the way; the returned counter tells how many
    // were really stored. It is the counter, not the number of requests, that shows whether a
    // retry booked twice.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", "/v1/appointments", [](const RecordedRequest&, int count) {
              return QJsonObject { { "appointment", QJsonObject { { "id", QString::number(900 + count) } } } };
          });
    ExecuteAppointmentDialog* dialog = open("47", procedures);
    ASSERT_NE(dialog, nullptr);
    auto* row = dialog->findChild<ExecutionServicesRow*>();
    ASSERT_TRUE(row);
    const auto chips = [row] {
        // Counts the visible chips, since a removed one may exist for a while longer before it is
        // deleted.
        return std::ranges::count_if(row->findChildren<AppBadge*>(),
            [](const AppBadge* badge) { return badge->label() == u"Peeling" && badge->isVisible(); });
    };
    const auto add = [&row] {
        if (!waitUntil([row] { return row->addButton()->isEnabled(); }))
            return false;
        row->addButton()->click();
        ExecutionProcedurePicker* picker = nullptr;
        if (!waitUntil([&picker] { return (picker = visibleDialog<ExecutionProcedurePicker>()) != nullptr; }))
            return false;
        return clickListed(picker->list(), QStringLiteral("Peeling"));
    };
    ASSERT_TRUE(add());
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    // No chip for a booking that is not confirmed: showing one would claim a service that may not
    // exist.
    EXPECT_EQ(chips(), 0);
    ASSERT_TRUE(add());
    ASSERT_TRUE(waitUntil([&] { return chips() == 1; }));
    // Two requests have gone out by now and one booking is stored, because the second repeated the
    // first one's key.
    EXPECT_EQ(*stored, 1) << "the retry is not booked twice";
    ASSERT_TRUE(add());
    ASSERT_TRUE(waitUntil([&] { return chips() == 2; }));
    EXPECT_EQ(*stored, 2);
    // Three requests in all: the second has the key of the first, the third a new one. Had the
    // third kept the old key, the service would have taken it for one more repeat and the second
    // chip would stand for nothing.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", "/v1/appointments"))));
}

// A dose off the suggestion asks why, in at most a thousand characters, and is not executed without it; back on
// the suggestion the question goes.
TEST_F(ExecuteDialogTest, ADoseOffTheSuggestionAsksWhyBeforeItIsExecuted)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    auto* dosage = dialog->findChild<QWidget*>(QStringLiteral("controle-de-dosagem"));
    ASSERT_TRUE(dosage);
    auto* dose = dosage->findChild<QLineEdit*>();
    auto* why = dialog->findChild<QWidget*>(QStringLiteral("dosagem-justificativa"));
    ASSERT_TRUE(dose && why);
    ASSERT_EQ(dose->text(), "30") << "the suggestion: the last dose 25 and the step 5";
    EXPECT_FALSE(why->isVisibleTo(dialog));
    // 32 is above the suggested 30, and a dose changed by hand is the one thing that makes the
    // question appear here.
    retype(dose, "32");
    ASSERT_TRUE(why->isVisibleTo(dialog));
    ASSERT_TRUE(execute(dialog));
    EXPECT_TRUE(waitUntil([dialog] {
        return noticesOn(*dialog).contains(
            QString::fromUtf8("A dose está fora da sugestão: informe a justificativa na aba Execução."));
    }));
    // The notice names the page to go to, and the dialog is already there: it left "Controle",
    // where the button was pressed, for the page with the question.
    EXPECT_EQ(dialog->currentTabIndex(), int(ExecuteAppointmentDialog::execution));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/appointments/47/execute").empty());
    auto* text = why->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(text);
    text->setFocus();
    // Inserted in one go, as a paste would be. Text over the limit is cut at 1000 characters; the
    // insertion is not refused as a whole.
    text->insertPlainText(QString(1200, u'a'));
    EXPECT_EQ(text->toPlainText().size(), 1000);
    // Back on the suggestion no reason is needed, so the question goes even though a text stands
    // in it.
    retype(dose, "30");
    EXPECT_FALSE(why->isVisibleTo(dialog));
}

TEST_F(ExecuteDialogTest, AKitComponentsLotStandsBesideItsTextsOnWideWindowsAndUnderThemOnNarrowOnes)
{
    // The application's window stands behind the dialog, as the user has it, so its resizes are delivered.
    window().show();
    ExecuteAppointmentDialog* dialog = open("17");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    settleLayouts();
    const auto rows = dialog->findChildren<ExecutionKitComponentRow*>();
    ASSERT_FALSE(rows.isEmpty());
    ExecutionKitComponentRow* row = rows.front();
    // The second label in the row is taken as its name. value() gives null when there are fewer
    // labels, where at() would stop the test run.
    const QLabel* name = row->findChildren<QLabel*>().value(1);
    ASSERT_NE(name, nullptr);
    const struct
    {
        int width;
        // The limit is 900 px of window width: 899 puts the lot under the texts and 900 beside
        // them. The order makes each resize cross the limit, so the row has to change over in both
        // directions while it is shown.
        bool beside;
    } cases[] = { { 1366, true }, { 899, false }, { 900, true }, { 720, false } };
    for (const auto& c : cases) {
        resizeWindow(c.width, 768);
        settleLayouts();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(row->lotBesideTexts(), c.beside);
        const QRect lot = row->lotControl()->geometry();
        if (c.beside) {
            // Beside the texts the lot has a fixed width of 340 px; under them no width is asked
            // for, just that it starts below the name.
            EXPECT_EQ(lot.width(), 340);
            EXPECT_GE(lot.left(), name->geometry().left() + 100) << "right of the texts";
        } else {
            EXPECT_GT(lot.top(), name->geometry().bottom()) << "under the texts";
        }
        grabToPng(row->parentWidget(), QStringLiteral("execute_kit_lot_%1").arg(c.width));
    }
}

// Each material shows how the composition changed it; removing one of the items already taken today keeps the
// banner as the user opened it, and a lot stands right of its material on wide windows.
TEST_F(ExecuteDialogTest, TheMaterialsShowTheirChangesAndKeepTheBannerAsOpened)
{
    window().show();
    // One default lot for the second material, so that row has a lot control to place. The others
    // have none.
    const QJsonObject lot { { "id", "lot-b" }, { "is_default", true }, { "batch_number", "B1" } };
    // One material for each kind of change: removed, added, changed and none. The fifth has no
    // "change" at all and is a kit by its unit, without components.
    const QJsonArray supplies {
        QJsonObject { { "stock_item_id", "a" }, { "item_name", "Gaze" }, { "quantity", 0 }, { "change", "removed" },
            { "category", "descartáveis" } },
        QJsonObject { { "stock_item_id", "b" }, { "item_name", "Luva" }, { "quantity", 2 }, { "change", "added" },
            { "category", "descartáveis" }, { "lots", QJsonArray { lot } } },
        QJsonObject { { "stock_item_id", "c" }, { "item_name", "Seringa" }, { "quantity", 1 }, { "change", "changed" },
            { "default_quantity", 2 }, { "is_zero_qty", true } },
        QJsonObject { { "stock_item_id", "d" }, { "item_name", "Álcool" }, { "quantity", 1 }, { "change", "none" },
            { "category", "Antissépticos" } },
        // Filed as a kit by its unit, with nothing to unfold: a plain line.
        QJsonObject { { "stock_item_id", "e" }, { "item_name", "Kit curativo" }, { "unit", "kit" }, { "quantity", 1 } },
    };
    // The edited mark brings the notice above the list, and the entry about today brings the
    // banner. Its two names are the first two materials, so removing one of them touches the
    // banner's own subject.
    const QJsonObject composition { { "supplies", supplies }, { "composition_edited", true },
        { "already_consumed_today",
            QJsonObject { { "at", "09:10" }, { "item_names", QJsonArray { "Gaze", "Luva" } } } } };
    service().replace("GET", "/v1/appointments/{id}/execution-composition", FakeAnswer::json(composition));
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    settleLayouts();
    // Finds a material's visible row by name at each call. Rows can be replaced as the list
    // changes, and null tells that the material is gone.
    const auto row = [dialog](const QString& id) -> ExecutionSupplyRow* {
        for (ExecutionSupplyRow* candidate : dialog->findChildren<ExecutionSupplyRow*>())
            if (candidate->objectName().startsWith("material-row-" + id + "-") && candidate->isVisible())
                return candidate;
        return nullptr;
    };
    // An invalid colour stands for no accent, so an unchanged material must not get one.
    const struct
    {
        const char* id;
        QColor accent;
    } marks[] = { { "a", appColors().danger }, { "b", appColors().success }, { "c", appColors().gold500 },
        { "d", QColor() } };
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.id);
        ASSERT_TRUE(row(mark.id));
        EXPECT_EQ(row(mark.id)->accent(), mark.accent);
    }
    auto* gaze = row("a")->findChild<ElidedLabel*>(QStringLiteral("executionSupplyName"));
    ASSERT_TRUE(gaze);
    EXPECT_TRUE(gaze->font().strikeOut()) << "a removed material is struck through";
    QStringList sections;
    for (QFrame* strip : dialog->findChildren<QFrame*>(QStringLiteral("executionMaterialSection")))
        if (strip->isVisible())
            sections.append(strip->findChild<QLabel*>()->text());
    // The sections are the categories in alphabetical order and upper case, then what has no
    // category, then the kits. "Álcool" opens the first, "Gaze" and "Luva" share the second,
    // "Seringa" has no category, and "Kit curativo" goes to the kits by its unit although it names
    // no category either.
    EXPECT_EQ(sections, (QStringList { "ANTISSÉPTICOS", "DESCARTÁVEIS", "SEM CATEGORIA", "KITS" }));
    // A hidden badge may still exist in the row, so the text alone is not enough; it also has to
    // be visible within the row.
    const auto badgeShown = [&row](const QString& id, const QString& text) {
        for (const AppBadge* badge : row(id)->findChildren<AppBadge*>())
            if (badge->label() == text && badge->isVisibleTo(row(id)))
                return true;
        return false;
    };
    EXPECT_TRUE(badgeShown("a", "Saiu"));
    EXPECT_FALSE(row("e")->findChild<ElidedLabel*>(QStringLiteral("executionSupplyName"))->font().bold());
    EXPECT_FALSE(badgeShown("e", "Kit"));
    EXPECT_TRUE(shows(row("e"), "Sem lote cadastrado"));
    for (const AppIconButton* control : row("e")->findChildren<AppIconButton*>())
        EXPECT_FALSE(control->toolTip().contains(u"composição")) << "nothing to unfold";
    {
        // The strips follow the theme: switched to dark, none stays a light band.
        auto* strip = dialog->findChild<QFrame*>(QStringLiteral("executionMaterialSection"));
        // The pixel is 3 px from the right end at half height, away from the text on the left, so
        // it shows the strip's background.
        const QColor light = strip->grab().toImage().pixelColor(strip->width() - 3, strip->height() / 2);
        readProvider(themeModeProvider).set(ThemeMode::dark);
        settleLayouts();
        const QColor dark = strip->grab().toImage().pixelColor(strip->width() - 3, strip->height() / 2);
        // A drop of 60 in lightness, on a scale that ends at 255, is more than a shade: the strip
        // has to have taken the dark colours.
        EXPECT_LT(dark.lightness(), light.lightness() - 60);
        // The light theme is put back, because the rest of the test and its pictures continue in
        // it.
        readProvider(themeModeProvider).set(ThemeMode::light);
        settleLayouts();
    }
    auto* notice = dialog->findChild<QWidget*>(QStringLiteral("execution-edited-procedure-notice"));
    ASSERT_TRUE(notice && notice->findChild<QLabel*>(QStringLiteral("executionTitleMark")));
    EXPECT_EQ(
        notice->findChild<QLabel*>(QStringLiteral("executionTitleMark"))->property("icon").toString(), u"edit_note");
    EXPECT_TRUE(row("b")->lotBesideTexts());
    EXPECT_EQ(row("b")->lotControl()->width(), 340);
    grabToPng(dialog, "execute_materials_changes_1366");

    // Used after all, the removed material is an ordinary line again.
    retype(row("a")->quantityBox()->field(), "1");
    EXPECT_FALSE(row("a")->accent().isValid());
    EXPECT_FALSE(row("a")->findChild<ElidedLabel*>(QStringLiteral("executionSupplyName"))->font().strikeOut());
    EXPECT_FALSE(badgeShown("a", "Saiu"));
    // Back at 0 the line counts as removed again, so the mark follows the quantity and not just
    // the composition that was loaded.
    retype(row("a")->quantityBox()->field(), "0");
    EXPECT_TRUE(badgeShown("a", "Saiu"));

    auto* banner = dialog->findChild<CollapsibleBanner*>(QStringLiteral("executionDuplicateBanner"));
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isExpanded());
    // The banner is opened through its header, found by its accessible name. The loop is safe to
    // run over the other buttons of the banner, as they do not start with that text.
    for (QAbstractButton* header : banner->findChildren<QAbstractButton*>())
        if (header->accessibleName().startsWith(u"Parte do material"))
            header->click();
    ASSERT_TRUE(banner->isExpanded());
    settleLayouts();
    grabToPng(dialog, "execute_materials_banner_open");
    for (QLabel* line : banner->findChildren<QLabel*>())
        if (line->text().startsWith(u"Se for o mesmo atendimento")) {
            // A wrapped label reports the height it needs for its width; one that is lower than
            // this would cut off its last lines.
            EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the advice is shown whole";
            EXPECT_GT(line->width(), banner->width() / 2) << "across the banner";
        }
    row("a")->quantityBox()->removeButton()->click();
    settleLayouts();
    EXPECT_EQ(row("a"), nullptr);
    // Looked up again, since the removal may have replaced the page. A new banner starts closed,
    // so staying open means that the state was carried over.
    banner = dialog->findChild<CollapsibleBanner*>(QStringLiteral("executionDuplicateBanner"));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isExpanded()) << "the list of what was taken today stays open while the user clears it";

    resizeWindow(899, 700);
    settleLayouts();
    EXPECT_TRUE(waitUntil([&row] { return !row("b")->lotBesideTexts(); })) << "under its texts below 900";
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "execute_materials_changes_1024");
}

// With nothing to fill in the dialog opens on its last step; its materials page says there are none.
TEST_F(ExecuteDialogTest, AnEmptyCompositionOpensOnControleWithNoMaterials)
{
    service().replace("GET", "/v1/appointments/{id}/execution-composition", FakeAnswer::json(QJsonObject {}));
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    // With neither dose nor materials there is nothing to fill in before the last step, so
    // "Controle" is where the dialog starts.
    EXPECT_EQ(dialog->currentTabIndex(), ExecuteAppointmentDialog::control);
    dialog->goToTab(ExecuteAppointmentDialog::materials);
    settleLayouts();
    auto* materials = dialog->findChild<ExecutionMaterialsTab*>();
    ASSERT_TRUE(materials);
    EXPECT_TRUE(button(materials, "Adicionar material"));
    QLabel* none = nullptr;
    for (QLabel* label : materials->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == u"Nenhum insumo cadastrado para este procedimento.")
            none = label;
    ASSERT_TRUE(none);
    // The text stands in the middle of the page, not at its left.
    const int textWidth = none->fontMetrics().horizontalAdvance(none->text());
    // The text can be centred in two ways: by a wide label that aligns it, or by a narrow label
    // placed in the middle. The left edge of the text is worked out for either, so the check does
    // not depend on how the page is laid out.
    const bool centredInLabel = none->alignment() & Qt::AlignHCenter;
    const int textLeft
        = none->mapTo(materials, QPoint(0, 0)).x() + (centredInLabel ? (none->width() - textWidth) / 2 : 0);
    // The middle of the text may be 24 px off the middle of the page, which leaves room for
    // margins and a scroll bar.
    EXPECT_NEAR(textLeft + textWidth / 2, materials->width() / 2, 24);
    EXPECT_TRUE(dialog->findChildren<ExecutionSupplyRow*>().isEmpty());
    grabToPng(dialog, "execute_materials_empty");

    // A page of a visit stays on "Execução": the visit moves between its services' tabs itself.
    auto* page
        = new ExecuteAppointmentDialog(&window(), appointment("47"), {}, ExecutionEmbedding { .embedded = true });
    ASSERT_TRUE(waitUntil([page] { return page->isLoaded(); }));
    EXPECT_EQ(page->currentTabIndex(), ExecuteAppointmentDialog::execution);
    // Built directly and not through open(), the page has no coroutine waiting for it, so it is
    // deleted here and the recorded result is not touched.
    delete page;
}

// The pages arrive with the composition, after the frame was built: Tab still walks from the tab strip into the
// page shown and only then to the action bar, also after a material was added.
TEST_F(ExecuteDialogTest, TabWalksThePageBeforeTheActionBar)
{
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::triage);
    // The tab strip's arrow stands in front of the page in the tab order and is a fixed place to
    // start both walks from.
    QWidget* next = buttonWithTip(dialog, QStringLiteral("Próximo"));
    ASSERT_NE(next, nullptr);
    QWidget* triage = nullptr;
    // The editor of the page shown and the button "Avançar" must both be there. Several note pages
    // exist, and the visible one is the triage.
    ASSERT_TRUE(waitUntil([&] {
        for (ExecutionNotesTab* page : dialog->findChildren<ExecutionNotesTab*>())
            if (page->isVisible())
                triage = page->editor();
        return triage && button(dialog, "Avançar");
    }));
    // The helper returns a text that names what is out of turn, and an empty one when the stops
    // come in the given order; that text is the message on failure.
    const QString outOfTurn = outOfTabOrder(tabStopsFrom(next), { next, triage, button(dialog, "Avançar") });
    EXPECT_TRUE(outOfTurn.isEmpty()) << outOfTurn.toStdString();

    // "Controle" is drawn again when it opens: its guide button still comes before the execute buttons.
    dialog->goToTab(ExecuteAppointmentDialog::control);
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Visualizar guia") && button(dialog, "Executar serviço"); }));
    const QString controlOutOfTurn = outOfTabOrder(
        tabStopsFrom(next), { next, button(dialog, "Visualizar guia"), button(dialog, "Executar serviço") });
    EXPECT_TRUE(controlOutOfTurn.isEmpty()) << controlOutOfTurn.toStdString();
}

// Over a wide window the dialog keeps a margin and takes at most 900 by 92 % of the height; over a
// compact one it takes the whole window, and it follows the window's resizes.
TEST_F(ExecuteDialogTest, TheDialogIsSizedByTheWindowItOpensOver)
{
    window().show();
    const struct
    {
        QSize window;
        QSize dialog;
    } cases[] = {
        { QSize(1366, 768), QSize(900, 706) },
        { QSize(1024, 700), QSize(900, 644) },
        { QSize(700, 600), QSize(700, 600) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        resizeWindow(c.window.width(), c.window.height());
        ExecuteAppointmentDialog* dialog = open("47");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), c.dialog);
        dialog->closeWith(false);
        // Both are awaited, because the next open() looks for a visible dialog and would otherwise
        // find the one that is closing.
        ASSERT_TRUE(waitUntil([this] { return result->has_value() && !visibleDialog<ExecuteAppointmentDialog>(); }));
    }
    // The window resized under an open dialog: it follows.
    resizeWindow(1366, 768);
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    // The first resize stays on the wide side and the second crosses to the compact one, so the
    // open dialog has to change its rule and not just its size.
    resizeWindow(1024, 700);
    EXPECT_TRUE(waitUntil([dialog] { return dialog->size() == QSize(900, 644); })) << dialog->height();
    resizeWindow(700, 600);
    EXPECT_TRUE(waitUntil([dialog] { return dialog->size() == QSize(700, 600); })) << dialog->width();
}

TEST_F(ExecuteDialogTest, LooksRightInLightAndDarkAtBothWindowSizes)
{
    window().show();
    ExecuteAppointmentDialog* dialog = open("47");
    ASSERT_NE(dialog, nullptr);
    // One dialog goes through both themes and both sizes, so the pictures also show whether an
    // open dialog follows a change of theme.
    for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
        readProvider(themeModeProvider).set(mode);
        for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
            resizeWindow(size.width(), size.height());
            dialog->goToTab(ExecuteAppointmentDialog::execution);
            settleLayouts();
            // The dialog must fit the window before its pages are pictured; otherwise its lower
            // edge, with the action bar, would be out of sight.
            EXPECT_LE(dialog->height(), size.height());
            // Four of the six pages are pictured, which makes 2 themes * 2 sizes * 4 pages = 16
            // files, each with theme, width and page in its name.
            for (int tab : { 0, 2, 4, 5 }) {
                dialog->goToTab(tab);
                settleLayouts();
                grabToPng(dialog,
                    QStringLiteral("execute_%1_%2_tab%3")
                        .arg(mode == ThemeMode::dark ? "dark" : "light")
                        .arg(size.width())
                        .arg(tab));
            }
        }
    }
}

} // namespace
} // namespace oravela::tests

// The schedule table of financial entries driven as a user would: filtering by the column filters and the
// search, sorting by a title, ticking open rows for a batch payment, the actions of a row and its menu,
// the links to the patient, the plan and the agenda, and the compact list below 600 px. Every date is on a
// fixed clinic day.

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/sortable_header_label.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/widgets/schedule_appointment_dialog.h"
#include "features/financial/widgets/schedule_check_box.h"
#include "features/financial/widgets/schedule_filter_row.h"
#include "features/financial/widgets/schedule_filters_dialog.h"
#include "features/financial/widgets/schedule_header_row.h"
#include "features/financial/widgets/schedule_painting.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// 11:30 on Wednesday 16 December 2026 at the clinic (UTC−3).
const QDateTime scheduleNow(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);

// Text that does not parse gives an empty document and so an empty list, with no error of its own:
// a typo in the JSON below shows up as missing rows in a test. An array element that is not an
// object becomes an empty entry without an id.
JsonList scheduleEntries(const char* json)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray(json)).array())
        list.append(value.toObject());
    return list;
}

// Against the fixed day, 16 December 2026, the six entries show six different statuses: e1 is
// Vencido, e2 (due that very day) Em aberto, e3 Pago, e4 (no due date) Pendente, e5 Cancelado and
// e6 Pago parcialmente, although its due date has passed. The amounts all differ too, so sorting
// by either has a single right order. Some tests reach entries by their place in this array, so a
// new entry should not shift the existing ones.
const char* const payablesJson = R"([
    {"id": "e1", "description": "Aluguel", "supplier": "Imobiliária Central", "category_id": "fc5",
     "category": {"id": "fc5", "name": "Aluguel"}, "payment_method": "boleto", "amount_cents": 650000,
     "due_date": "2026-12-10"},
    {"id": "e2", "description": "Energia elétrica", "supplier": "Companhia de Energia", "category_id": "fc13",
     "category": {"id": "fc13", "name": "Energia elétrica"}, "payment_method": "pix", "amount_cents": 48390,
     "due_date": "2026-12-16"},
    {"id": "e3", "description": "Conta de telefone", "supplier": "Operadora Fone", "category_id": "fc14",
     "category": {"id": "fc14", "name": "Telefone"}, "status": "paid", "amount_cents": 60000, "due_date": "2026-11-20"},
    {"id": "e4", "description": "Conserto do compressor", "supplier": "Técnico Odonto", "category_id": "fc6",
     "category": {"id": "fc6", "name": "Materiais"}, "amount_cents": 35000},
    {"id": "e5", "description": "Seguro", "supplier": "Seguradora", "category_id": "fc5",
     "category": {"id": "fc5", "name": "Aluguel"}, "status": "cancelled", "amount_cents": 98000, "due_date": "2027-01-31"},
    {"id": "e6", "description": "Autoclave nova", "supplier": "Dental Sul", "category_id": "fc6",
     "category": {"id": "fc6", "name": "Materiais"}, "status": "partial", "installment_number": 2,
     "amount_cents": 120000, "paid_amount_cents": 50000, "due_date": "2026-12-06"}])";

// The two entries are opposites: r1 has a plan and a scheduled appointment, r2 has no plan but one
// it could be linked to, and a completed appointment. The space in the id "p 1" makes the links
// prove their percent-encoding, and r1's start falls on different days in UTC and at the clinic.
const char* const receivablesJson = R"([
    {"id": "r1", "description": "Sessão do plano", "patient_id": "p 1", "patient_name": "Maria Aparecida",
     "treatment_plan_id": "pl1", "category": {"name": "Planos"}, "amount_cents": 150000, "due_date": "2026-12-20",
     "appointment": {"id": "a1", "status": "scheduled", "starts_at": "2026-12-17T01:00:00Z"}},
    {"id": "r2", "description": "Retorno", "patient_id": "6", "patient_name": "Antônio", "amount_cents": 0,
     "category": {"name": "Consultas"}, "linkable_plan": {"id": "9", "title": "Plano"},
     "appointment": {"id": "a2", "status": "completed", "starts_at": "2026-12-15T19:00:00Z"}}])";

// Plays the part of the page around the table: it hands over inputs, records what the callbacks
// report and keeps the selection. The helpers find rows by entry id and click the painted parts
// through the rows' viewport, since those parts are rectangles and not widgets.
class ScheduleTableTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The status of an entry depends on today, so the clock must be fixed before a table is
        // built. 14:30 UTC less 180 minutes is 11:30 on the same day, which leaves e2 due today
        // and e1 six days late.
        ClinicClock& clinic = readProvider(clinicClockProvider);
        clinic.setOffsetMinutes(-180);
        clinic.setInstantSource([] { return scheduleNow; });
        // Wide enough for the column layout; tests of the cards resize the window themselves.
        resizeWindow(1366, 768);
    }

    // A payables table wired as the page wires it; what it reports back lands in the members below.
    FinancialScheduleTable* openPayables()
    {
        FinancialScheduleInputs inputs = payablesInputs();
        return show(new FinancialScheduleTable(inputs));
    }

    // Builds a fresh set on each call, with `selected` as it stands at that moment. Calling it
    // again and passing the result to setInputs is how a test plays the page handing a changed
    // selection back to the table.
    FinancialScheduleInputs payablesInputs()
    {
        FinancialScheduleInputs inputs;
        inputs.entries = scheduleEntries(payablesJson);
        inputs.categories = scheduleEntries(R"([{"id": "fc5", "name": "Aluguel"}, {"id": "fc6", "name": "Materiais"},
            {"id": "fc13", "name": "Energia elétrica"}])");
        // Counts the picks of the manage entry, which is an action and not a category to filter
        // by.
        inputs.categoryManage = AppSelectManage { [this] { ++managed; }, true, QStringLiteral("Gerenciar categorias") };
        // The callbacks write a verb and the entry's id into one list, so a test can check which
        // action ran, on which row and in what order.
        inputs.onRegisterPayment = [this](const QJsonObject& entry) { called.append("pay:" + id(entry)); };
        inputs.onEdit = [this](const QJsonObject& entry) { called.append("edit:" + id(entry)); };
        inputs.onDelete = [this](const QJsonObject& entry) { called.append("delete:" + id(entry)); };
        inputs.canDelete = true;
        inputs.onShowReceipt = [this](const QJsonObject& entry) { called.append("receipt:" + id(entry)); };
        // The first text is the label shown in the menu, the second the value that comes back
        // through onMenuAction: picking the item on e2 records "cancel_entry:e2".
        inputs.menuItemsFor = [](const QJsonObject&) {
            return QList<ScheduleMenuItem> { { QStringLiteral("Cancelar lançamento"),
                QStringLiteral("cancel_entry") } };
        };
        inputs.onMenuAction
            = [this](const QJsonObject& entry, const QString& value) { called.append(value + ":" + id(entry)); };
        inputs.selectedIds = selected;
        // The table reports the whole new set and not the difference, so the handler replaces what
        // was there. Ticked rows that a filter hides must therefore be in the reported set or they
        // would be lost.
        inputs.onSelectionChanged = [this](const QSet<QString>& ids) { selected = ids; };
        // An empty optional means that no status is chosen; otherwise it holds the label as shown,
        // such as "Vencido".
        inputs.onStatusFilterChanged = [this](const std::optional<QString>& label) { statuses.append(label); };
        return inputs;
    }

    // Receivables that can be charged and linked to a plan, as the page's income lists are.
    FinancialScheduleInputs receivablesInputs()
    {
        FinancialScheduleInputs inputs;
        inputs.entries = scheduleEntries(receivablesJson);
        inputs.isIncome = true;
        inputs.onCharge = [this](const QJsonObject& entry) { called.append("charge:" + id(entry)); };
        inputs.onLinkPlan = [this](const QJsonObject& entry) { called.append("link:" + id(entry)); };
        return inputs;
    }

    static QString id(const QJsonObject& entry) { return entry.value(u"id").toString(); }

    // Keeps the order of visibleRows, so one comparison checks the filtering and the sorting
    // together.
    static QStringList shownIds(const FinancialScheduleTable* table)
    {
        QStringList ids;
        for (const QJsonObject& row : table->visibleRows())
            ids.append(id(row));
        return ids;
    }

    // Works for the columns and the cards alike, because partRect and rowsViewport both follow the
    // layout in use. The assertion leaves this helper and not the calling test, which goes on with
    // the failure recorded.
    static void clickPart(FinancialScheduleTable* table, const QString& entryId, ScheduleHit hit)
    {
        // An empty rectangle means that the row does not offer this part in its present state;
        // clicking its centre would hit something else.
        const QRect part = table->partRect(entryId, hit);
        ASSERT_FALSE(part.isEmpty()) << entryId.toStdString();
        QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, part.center());
    }

    // Returns null when no menu shows up before the wait ends, so callers assert the pointer
    // before they use it.
    static QMenu* openMenu(FinancialScheduleTable* table, const QString& entryId)
    {
        clickPart(table, entryId, ScheduleHit::menu);
        QMenu* menu = nullptr;
        // The result of the wait is dropped on purpose: the lambda stores the menu it finds, and a
        // null pointer tells of the failure.
        waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; });
        return menu;
    }

    // Separators appear as a dash so that the grouping is compared too, and so that a position in
    // this list is the same position in menu->actions().
    static QStringList menuTexts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        return texts;
    }

    // Entries such as "pay:e1", in the order in which the callbacks ran.
    QStringList called;
    // The page's side of the selection. A change reaches the table when the test passes new
    // inputs.
    QSet<QString> selected;
    // Every report is kept, not just the latest, so that a test can also count them.
    QList<std::optional<QString>> statuses;
    int managed = 0;
};

} // namespace

// Goes through the filters one after the other without clearing in between, so each step also
// checks how a filter combines with those already set.
TEST_F(ScheduleTableTest, TheColumnFiltersAndTheSearchNarrowTheRowsAndTellThePageTheStatus)
{
    FinancialScheduleTable* table = openPayables();
    // 20 November, 6, 10 and 16 December, 31 January, then e4 without a date.
    EXPECT_EQ(shownIds(table), QStringList({ "e3", "e6", "e1", "e2", "e5", "e4" }))
        << "by due date, the undated one last";
    grabToPng(&window(), "financial_schedule_wide");
    const auto* wide = table->findChild<QScrollArea*>(QStringLiteral("scheduleWide"));
    EXPECT_FALSE(wide->horizontalScrollBar()->isVisible()) << "1366 px need no sideways scroll";

    ScheduleFilterRow* filters = table->filterRow();
    EXPECT_FALSE(filters->statusField()->isSearchable()) << "seven statuses are a plain drop-down";
    EXPECT_TRUE(filters->methodField()->isSearchable()) << "eight methods open the searchable menu";
    EXPECT_TRUE(filters->categoryField()->isSearchable()) << "the category filter carries its manage entry";
    EXPECT_FALSE(filters->personField()->isSearchable()) << "six people are a plain drop-down";
    EXPECT_FALSE(filters->clearButton()->isVisible());

    ASSERT_TRUE(chooseOption(filters->statusField(), QStringLiteral("Vencido")));
    EXPECT_EQ(shownIds(table), QStringList({ "e1" })) << "the partial one is 'Pago parcialmente', not overdue";
    // One report in all: building and showing the table sent none, and a single choice is not
    // reported twice.
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.last(), QStringLiteral("Vencido"));
    EXPECT_TRUE(filters->clearButton()->isVisible());

    ASSERT_TRUE(chooseOption(filters->statusField(), QStringLiteral("Todos")));
    EXPECT_EQ(statuses.last(), std::nullopt);
    ASSERT_TRUE(chooseOption(filters->categoryField(), QStringLiteral("Aluguel")));
    // Both entries carry category fc5, and they keep their order by due date.
    EXPECT_EQ(shownIds(table), QStringList({ "e1", "e5" }));
    // Narrows the category that is still chosen: of the two rent entries, e5 alone has this
    // supplier.
    ASSERT_TRUE(chooseOption(filters->personField(), QStringLiteral("Seguradora")));
    EXPECT_EQ(shownIds(table), QStringList({ "e5" }));
    type(filters->searchBox(), QStringLiteral("xyz"));
    EXPECT_TRUE(shownIds(table).isEmpty());
    // Chosen while the search already hides every row, so that clearing has a method to reset as
    // well. The field's value is the code stored in the entries, "pix", and not the label "PIX".
    ASSERT_TRUE(chooseOption(filters->methodField(), QStringLiteral("PIX")));
    EXPECT_EQ(filters->methodField()->value().toString(), QStringLiteral("pix"));
    EXPECT_EQ(table->emptyMessage(), QStringLiteral("Nenhum resultado com os filtros aplicados"));
    // More than one label may have this name, so it is enough that one of them is visible with the
    // right text.
    const QList<QLabel*> empty = table->findChildren<QLabel*>(QStringLiteral("scheduleEmpty"));
    EXPECT_TRUE(std::any_of(empty.cbegin(), empty.cend(), [](const QLabel* label) {
        return label->isVisible() && label->text() == u"Nenhum resultado com os filtros aplicados";
    }));

    QTest::mouseClick(filters->clearButton(), Qt::LeftButton);
    // All six rows come back only if the category, the person, the method and the search were all
    // reset; any one of them left over would still hide some.
    EXPECT_EQ(shownIds(table).size(), 6);
    EXPECT_TRUE(filters->searchBox()->text().isEmpty());
    EXPECT_EQ(statuses.last(), std::nullopt) << "clearing tells the page that no status is chosen";
    EXPECT_FALSE(filters->clearButton()->isVisible());
    EXPECT_TRUE(filters->methodField()->value().isNull()) << "the fields show no choice either";
    EXPECT_TRUE(filters->statusField()->value().isNull());

    type(filters->searchBox(), QStringLiteral("ENERGIA"));
    EXPECT_EQ(shownIds(table), QStringList({ "e2" })) << "the search ignores case";
    // New entries from the page keep the table's filters.
    FinancialScheduleInputs next = payablesInputs();
    // Takes away e6, which the search hides anyway: the entries really change while the expected
    // row stays the same.
    next.entries.removeLast();
    table->setInputs(next);
    EXPECT_EQ(shownIds(table), QStringList({ "e2" }));
    EXPECT_EQ(table->filters().search, QStringLiteral("ENERGIA"));
}

// New inputs must be run through the filter and the header box again. A result kept from the
// earlier entries would still show e1 and an empty box.
TEST_F(ScheduleTableTest, NewEntriesAreFilteredAndTickedAsTheyNowAre)
{
    FinancialScheduleTable* table = openPayables();
    ASSERT_TRUE(chooseOption(table->filterRow()->statusField(), QStringLiteral("Vencido")));
    EXPECT_EQ(shownIds(table), QStringList({ "e1" }));
    EXPECT_EQ(table->header()->checkBox()->state(), Qt::Unchecked);

    // The page loads again: the rent was paid meanwhile, the energy bill fell due and was ticked.
    selected = { "e2" };
    // Must come after `selected` is set, because payablesInputs reads the selection when it is
    // called.
    FinancialScheduleInputs next = payablesInputs();
    // Positions 0 and 1 are those of the JSON array, e1 and e2, and not those of the sorted table.
    // With these changes e1 becomes Pago and leaves the filter, while e2, now due the day before
    // the fixed today, becomes Vencido and enters it.
    next.entries[0].insert("status", "paid");
    next.entries[1].insert("due_date", "2026-12-15");
    table->setInputs(next);
    EXPECT_EQ(shownIds(table), QStringList({ "e2" }));
    // e2 is the one visible row and it is ticked, so the box is full although other open rows are
    // hidden and unticked.
    EXPECT_EQ(table->header()->checkBox()->state(), Qt::Checked);
}

// The manage entry sits in the same menu as the categories, so picking it must run its callback
// without being taken for a choice.
TEST_F(ScheduleTableTest, PickingManageCategoriesLeavesTheFilterAsItWas)
{
    FinancialScheduleTable* table = openPayables();
    AppSelectField* category = table->filterRow()->categoryField();
    // Queued before the field opens, so that the menu is answered at once: no category chosen, and
    // the manage flag set.
    answers().answerNext(AppSelectSearchMenu::dialogKey, QVariant::fromValue(AppSelectMenuResult { {}, true }));
    category->open();
    ASSERT_TRUE(waitUntil([&] { return managed == 1; }));
    EXPECT_FALSE(table->filters().categoryId);
    EXPECT_EQ(shownIds(table).size(), 6);
}

// Covers the first click on a title, the second click on it, and the move to another title.
TEST_F(ScheduleTableTest, TitlesSortTheRowsAndASecondClickTurnsTheOrder)
{
    FinancialScheduleTable* table = openPayables();
    SortableHeaderLabel* amount = table->header()->title(ScheduleSortKey::amount);
    QTest::mouseClick(amount, Qt::LeftButton);
    // 350, 483.90, 600, 980, 1,200 and 6,500 in reais. The partly paid e6 counts with its full
    // 1,200; by the 700 still owed it would come before e5.
    EXPECT_EQ(shownIds(table), QStringList({ "e4", "e2", "e3", "e5", "e6", "e1" }));
    EXPECT_TRUE(amount->isActive());
    QTest::mouseClick(amount, Qt::LeftButton);
    EXPECT_EQ(shownIds(table).first(), QStringLiteral("e1"));
    // The amounts were in falling order at this point. A newly clicked title starts in rising
    // order and does not take over that direction.
    QTest::mouseClick(table->header()->title(ScheduleSortKey::status), Qt::LeftButton);
    EXPECT_EQ(shownIds(table), QStringList({ "e5", "e2", "e3", "e6", "e4", "e1" }))
        << "Cancelado, Em aberto, Pago, Pago parcialmente, Pendente, Vencido";
    EXPECT_FALSE(amount->isActive());
}

// Selection goes round through the page: a click reports a set, the test hands it back with
// setInputs, and the header box is read after that.
TEST_F(ScheduleTableTest, TheHeaderBoxTicksTheVisibleOpenRowsOnlyAndKeepsHiddenOnes)
{
    FinancialScheduleTable* table = openPayables();
    ScheduleCheckBox* all = table->header()->checkBox();
    EXPECT_EQ(all->state(), Qt::Unchecked);
    EXPECT_TRUE(table->partRect("e3", ScheduleHit::checkbox).isEmpty()) << "a paid row cannot be ticked";
    EXPECT_TRUE(table->partRect("e5", ScheduleHit::checkbox).isEmpty()) << "nor a cancelled one";

    clickPart(table, "e4", ScheduleHit::checkbox);
    ASSERT_TRUE(waitUntil([&] { return selected == QSet<QString>({ "e4" }); }));
    table->setInputs(payablesInputs());
    // One of the four rows that can be ticked (e1, e2, e4 and e6) is ticked.
    EXPECT_EQ(all->state(), Qt::PartiallyChecked);

    // The search looks at the description and the supplier. "Conserto do compressor" and "Técnico
    // Odonto" hold no "a", so e4 goes; its category "Materiais" has one, which shows that the
    // category is not searched.
    type(table->filterRow()->searchBox(), QStringLiteral("a"));
    const QStringList visible = shownIds(table);
    ASSERT_FALSE(visible.contains("e4")) << "the search hides the ticked row";
    QTest::mouseClick(all, Qt::LeftButton);
    // The open rows in view are added to the hidden e4. The paid e3 and the cancelled e5 are in
    // view as well but stay out of the set.
    EXPECT_EQ(selected, QSet<QString>({ "e1", "e2", "e6", "e4" }));
    table->setInputs(payablesInputs());
    // Full although e3 and e5 are visible and unticked: rows that cannot be ticked do not count.
    EXPECT_EQ(all->state(), Qt::Checked);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(selected, QSet<QString>({ "e4" })) << "unticking leaves the hidden row ticked";
}

// The same painted part can do different work: the primary action pays an open row and shows the
// receipt of a paid one.
TEST_F(ScheduleTableTest, RowActionsFollowTheStatusAndReachThePage)
{
    FinancialScheduleTable* table = openPayables();
    EXPECT_FALSE(table->partRect("e3", ScheduleHit::attach).isEmpty()) << "a paid row takes receipts";
    EXPECT_TRUE(table->partRect("e3", ScheduleHit::charge).isEmpty());
    EXPECT_TRUE(table->partRect("e5", ScheduleHit::primary).isEmpty()) << "a cancelled row has only its menu";
    EXPECT_FALSE(table->partRect("e5", ScheduleHit::menu).isEmpty());
    EXPECT_TRUE(table->partRect("e1", ScheduleHit::charge).isEmpty()) << "payables are never charged";

    clickPart(table, "e1", ScheduleHit::primary);
    clickPart(table, "e3", ScheduleHit::primary);
    clickPart(table, "e3", ScheduleHit::attach);
    ASSERT_TRUE(waitUntil([&] { return called.size() == 3; }));
    // Attaching a receipt to the paid e3 goes through the payment callback, hence "pay:e3" after
    // "receipt:e3".
    EXPECT_EQ(called, QStringList({ "pay:e1", "receipt:e3", "pay:e3" }));

    QMenu* menu = openMenu(table, "e2");
    ASSERT_TRUE(menu);
    // The table's own items come first, then a separator and the items the page supplied.
    EXPECT_EQ(menuTexts(menu), QStringList({ "Editar", "Excluir", "—", "Cancelar lançamento" }));
    // The separator takes position 2, so the page's item is at 3.
    menu->actions().at(3)->trigger();
    // Triggering an action from code does not close the menu. Left open, it would be found again
    // by the next openMenu in place of a new one.
    menu->close();
    menu = openMenu(table, "e2");
    ASSERT_TRUE(menu);
    menu->actions().at(1)->trigger();
    menu->close();
    // Skips the three calls already checked above.
    EXPECT_EQ(called.mid(3), QStringList({ "cancel_entry:e2", "delete:e2" }));

    // A click anywhere else on the row edits it.
    const QRect due = table->tableView()->visualRect(table->tableView()->model()->index(0, 1));
    // Row 0 is e3, which has the earliest due date, and column 1 lies outside the painted actions.
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, due.center());
    ASSERT_TRUE(waitUntil([&] { return called.size() == 6; }));
    EXPECT_EQ(called.last(), QStringLiteral("edit:e3"));
}

// Checks that no separator is left behind when the group after it is empty.
TEST_F(ScheduleTableTest, WithoutDeletionOrPageItemsTheMenuOnlyEdits)
{
    FinancialScheduleInputs inputs = payablesInputs();
    // The delete callback is still set here, so it is the flag that takes the item away.
    inputs.canDelete = false;
    inputs.menuItemsFor = {};
    auto* table = show(new FinancialScheduleTable(inputs));
    QMenu* menu = openMenu(table, "e1");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(menu), QStringList({ "Editar" }));
    menu->close();
}

// r1 has the direct links to the patient, the plan and the agenda; r2 takes the ways open to an
// entry without a plan, which are linking one or opening the attendance.
TEST_F(ScheduleTableTest, LinksLeadToThePatientThePlanAndTheAgendaOnTheClinicsDay)
{
    session();
    FinancialScheduleInputs inputs = receivablesInputs();
    inputs.highlightedEntryId = QStringLiteral("r2");
    auto* table = show(new FinancialScheduleTable(inputs));
    grabToPng(&window(), "financial_schedule_income");
    AppRouter& router = readProvider(appRouterProvider);

    clickPart(table, "r1", ScheduleHit::patient);
    // The first two links lead to the same record and differ in the tab, so each wait looks for
    // its own tab; waiting for the path alone would be met by the earlier navigation.
    ASSERT_TRUE(waitUntil([&] { return router.current().location().contains(u"tab=financeiro"); }));
    // The space in "p 1" is encoded as %20, which gives p%201.
    EXPECT_EQ(router.current().location(), QStringLiteral("/pacientes/p%201/prontuario?tab=financeiro&entry=r1"));

    clickPart(table, "r1", ScheduleHit::origin);
    ASSERT_TRUE(waitUntil([&] { return router.current().location().contains(u"tab=tratamento"); }));
    EXPECT_EQ(router.current().location(), QStringLiteral("/pacientes/p%201/prontuario?tab=tratamento&plan=pl1"));

    // 01:00 UTC on the 17th is still the 16th at the clinic.
    clickPart(table, "r1", ScheduleHit::appointment);
    ASSERT_TRUE(waitUntil([&] { return router.current().location().startsWith(u"/agenda"); }));
    EXPECT_EQ(router.current().location(), QStringLiteral("/agenda?appointment=a1&date=2026-12-16"));

    clickPart(table, "r2", ScheduleHit::linkPlan);
    // r2 has an amount of 0 and still offers the charge action.
    clickPart(table, "r2", ScheduleHit::charge);
    ASSERT_TRUE(waitUntil([&] { return called.size() == 2; }));
    EXPECT_EQ(called, QStringList({ "link:r2", "charge:r2" }));

    // A completed attendance without a plan opens its dialog, which leads to the procedure in the record.
    clickPart(table, "r2", ScheduleHit::origin);
    ScheduleAppointmentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ScheduleAppointmentDialog>()) != nullptr; }));
    // 19:00 UTC less three hours, on the same day.
    EXPECT_TRUE(shows(dialog, QStringLiteral("15/12/2026 · 16:00")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Abrir o procedimento na ficha do paciente")));
    grabToPng(dialog, "financial_schedule_appointment");
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("scheduleAppointmentOpen")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.current().location().contains(u"procedimentos"); }));
    EXPECT_EQ(router.current().location(), QStringLiteral("/pacientes/6/prontuario?tab=procedimentos&appointment=a2"));
}

// On a window too short for the four filters they scroll, with the title and the buttons in view.
TEST_F(ScheduleTableTest, TheFiltersDialogScrollsOnAShortWindow)
{
    // Opened at full width first, so the resize that follows also takes the table from columns to
    // cards.
    FinancialScheduleTable* table = openPayables();
    resizeWindow(599, 300);
    // The switch to cards follows from the new size, so the layouts have to settle before
    // isCompact is read.
    settleLayouts();
    ASSERT_TRUE(table->isCompact());
    QTest::mouseClick(table->filtersButton(), Qt::LeftButton);
    ScheduleFiltersDialog* filters = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (filters = visibleDialog<ScheduleFiltersDialog>()) != nullptr; }));
    settleLayouts();
    EXPECT_LE(filters->height(), 300);
    auto* scroll = filters->findChild<QScrollArea*>(QStringLiteral("scheduleFiltersScroll"));
    ASSERT_TRUE(scroll);
    // A range above zero means that the fields are taller than the space they have, so there is
    // something to scroll.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QAbstractButton* done = button(filters, QStringLiteral("Ver resultado"));
    ASSERT_TRUE(done);
    // Maps the lower edge of the button into the dialog's coordinates. A button placed among the
    // scrolled fields could end up below the dialog's edge.
    EXPECT_LE(done->mapTo(filters, QPoint(0, done->height())).y(), filters->height());
    grabToPng(filters, "financial_schedule_filters_short");
    // Taken before the click because the pointer turns null when the dialog is destroyed, which is
    // how the wait tells a deleted dialog from one that is merely hidden.
    const QPointer<ScheduleFiltersDialog> closing(filters);
    QTest::mouseClick(done, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
}

// Sets the filters in the wide layout and reads them in the compact one, then changes them from
// the dialog: both layouts work on one set of filters.
TEST_F(ScheduleTableTest, ANarrowTableShowsCardsWithTheSameFilters)
{
    FinancialScheduleTable* table = openPayables();
    type(table->filterRow()->searchBox(), QStringLiteral("a"));
    ASSERT_TRUE(chooseOption(table->filterRow()->statusField(), QStringLiteral("Vencido")));
    resizeWindow(599, 700);
    settleLayouts();
    ASSERT_TRUE(table->isCompact());
    EXPECT_TRUE(table->listView()->isVisible());
    EXPECT_EQ(table->compactSearch()->text(), QStringLiteral("a"));
    // The status is counted. The search is not, since it has a field of its own in view.
    EXPECT_EQ(table->filtersButton()->text(), QStringLiteral("Filtros (1)"));
    EXPECT_EQ(shownIds(table), QStringList({ "e1" }));
    EXPECT_FALSE(table->partRect("e1", ScheduleHit::primary).isEmpty());

    QTest::mouseClick(table->filtersButton(), Qt::LeftButton);
    ScheduleFiltersDialog* filters = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (filters = visibleDialog<ScheduleFiltersDialog>()) != nullptr; }));
    ASSERT_TRUE(chooseOption(filters->statusField(), QStringLiteral("Todos")));
    // The search for "a" is still on and hides e4, which leaves five of the six.
    EXPECT_EQ(shownIds(table).size(), 5) << "a choice applies at once, behind the dialog";
    EXPECT_EQ(statuses.last(), std::nullopt);
    grabToPng(filters, "financial_schedule_filters");
    // Clears more than the dialog's own fields: the search box behind it is emptied too, so e4
    // comes back.
    ASSERT_TRUE(click(filters, QStringLiteral("Limpar")));
    EXPECT_TRUE(table->compactSearch()->text().isEmpty());
    EXPECT_EQ(shownIds(table).size(), 6);
    const QPointer<ScheduleFiltersDialog> closing(filters);
    ASSERT_TRUE(click(filters, QStringLiteral("Ver resultado")));
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); })) << "the dialog closes and is gone";
    grabToPng(&window(), "financial_schedule_compact");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "financial_schedule_compact_dark");

    // Narrower than its minimums the wide table would hide its actions: the cards stay.
    resizeWindow(1000, 700);
    settleLayouts();
    EXPECT_TRUE(table->isCompact());
    // The window is wide enough for the columns here but was not at 1000, so the switch depends on
    // the width the columns need and not on one fixed window size.
    resizeWindow(1200, 700);
    settleLayouts();
    EXPECT_FALSE(table->isCompact());
    EXPECT_LE(
        table->findChild<QWidget*>(QStringLiteral("scheduleHeader"))->parentWidget()->width(), table->offeredWidth())
        << "the wide table fits without scrolling sideways";
    grabToPng(&window(), "financial_schedule_wide_dark");
}

// The cards are made only when the table first shows too narrow for its columns: made then, they show the
// inputs and filters the table holds, take the clicks and keep their place in the Tab order.
TEST_F(ScheduleTableTest, ATableFirstShownNarrowMakesItsCardsFromWhatItHolds)
{
    // Each case is built from the payables inputs and then changed. `income` swaps in the
    // receivables without a selection, and `rows` says whether entries are left to show.
    const struct
    {
        const char* name;
        bool income;
        bool rows;
        const char* placeholder;
    } cases[] = {
        { "payables", false, true, "Buscar descrição ou credor" },
        { "receivables", true, true, "Buscar descrição ou paciente" },
        { "no payables", false, false, "Buscar descrição ou credor" },
    };
    // Done before the loop builds a table, so that no table is ever shown wide first.
    resizeWindow(560, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FinancialScheduleInputs inputs = payablesInputs();
        if (c.income) {
            inputs.entries = scheduleEntries(receivablesJson);
            inputs.isIncome = true;
            // No selection at all, which differs from an empty one: without it the select-all box
            // is not shown.
            inputs.selectedIds.reset();
        }
        if (!c.rows)
            inputs.entries.clear();
        auto* table = new FinancialScheduleTable(inputs);
        EXPECT_EQ(table->listView(), nullptr) << "no cards before the table shows";
        show(table);
        settleLayouts();
        ASSERT_TRUE(table->isCompact());
        ASSERT_NE(table->listView(), nullptr);
        // The viewport for the rows is now that of the cards, and that is what lets clickPart
        // serve both layouts.
        EXPECT_EQ(table->rowsViewport(), table->listView()->viewport());
        EXPECT_EQ(table->listView()->isVisible(), c.rows);
        EXPECT_EQ(table->compactSearch()->placeholderText().toStdString(), c.placeholder);
        // Depends on the selection being offered and not on there being rows: the case without
        // payables still shows the box.
        EXPECT_EQ(table->compactSelectAll()->isVisible(), !c.income);
        EXPECT_EQ(table->filtersButton()->text(), QStringLiteral("Filtros"));
        if (!c.rows) {
            EXPECT_TRUE(shows(table, QStringLiteral("Nenhuma despesa no período")));
            // The checks below take the first visible row, which does not exist in this case.
            continue;
        }
        // The rows' order is the table's: its first card takes the click.
        const QString first = id(table->visibleRows().constFirst());
        EXPECT_FALSE(table->partRect(first, ScheduleHit::menu).isEmpty());
        QList<QWidget*> order;
        // The focus chain is a ring, so the walk passes over unrelated widgets until it has met
        // four of these. If one were missing from the ring, the walk would come round to the first
        // and append it again, and the comparison would fail instead of looping for ever.
        for (QWidget* next = table->compactSelectAll(); order.size() < 4; next = next->nextInFocusChain()) {
            if (next == table->compactSelectAll() || next == table->compactSearch() || next == table->filtersButton()
                || next == table->listView())
                order.append(next);
        }
        EXPECT_EQ(order,
            QList<QWidget*>(
                { table->compactSelectAll(), table->compactSearch(), table->filtersButton(), table->listView() }));
    }
}

// Runs with a font sized in points and one sized in pixels, because a QFont holds just one of the
// two and shrinking has to work from either.
TEST(SchedulePainting, AmountsShrinkToFitTheirColumnInsteadOfBeingCut)
{
    QFont inPoints = QApplication::font();
    inPoints.setPointSizeF(10.5);
    QFont inPixels = QApplication::font();
    inPixels.setPixelSize(14);
    const struct
    {
        // The non-breaking space after the currency sign is part of the measured text, so it has
        // to be the same here as in the column's sample amount.
        QString text;
        bool fits;
    } cases[] = {
        { QStringLiteral("R$\u00a0600,00"), true },
        { QStringLiteral("R$\u00a09.999,00"), true },
        { QStringLiteral("R$\u00a018.500,00"), true },
        { QStringLiteral("R$\u00a0118.500,00"), true },
        { QStringLiteral("R$\u00a0999.999.999.999,00"), false },
    };
    for (const QFont& base : { inPoints, inPixels }) {
        const QFont strong = schedulePaint::strongFont(base);
        // As wide as a thousand to the pixel, which eliding may already cut.
        const int column = QFontMetrics(strong).horizontalAdvance(QStringLiteral("R$\u00a09.999,00"));
        for (const auto& c : cases) {
            // A font sized in points reports a pixel size of -1, which tells the two runs apart in
            // the message.
            SCOPED_TRACE(c.text.toStdString() + (base.pixelSize() > 0 ? " in pixels" : " in points"));
            const QFont shown = schedulePaint::fittedFont(strong, c.text, column);
            // The lower limit is three quarters of the size, rounded down: a strong font of 14
            // pixels may shrink to 10. The trillion-scale amount reaches this limit and is still
            // cut.
            EXPECT_GE(QFontInfo(shown).pixelSize(), QFontInfo(strong).pixelSize() * 3 / 4);
            // Text that comes back unchanged from eliding fits in the column, so this compares the
            // outcome with the case's `fits`.
            EXPECT_EQ(QFontMetrics(shown).elidedText(c.text, Qt::ElideRight, column) == c.text, c.fits);
            if (QFontMetrics(strong).elidedText(c.text, Qt::ElideRight, column) == c.text) {
                // An amount that needs no shrinking must get the very same font, or amounts in one
                // column would differ in size for no reason.
                EXPECT_EQ(shown, strong) << "what fits keeps its size";
            }
        }
    }
}

// Widths are measured with the running font and not written as numbers, so the cases hold whatever
// font the machine has.
TEST(SchedulePainting, DescriptionsWrapAtWordsWithinTheWidthAndOnlyATextThatGoesOnIsCut)
{
    const QFontMetrics metrics(QApplication::font());
    // The three spaces in the middle are deliberate: wrapping must treat a run of spaces as one.
    const QString words = QStringLiteral("Consulta de retorno com   avaliação completa do tratamento");
    const QString whole = words.simplified();
    const int wholeWidth = metrics.horizontalAdvance(whole);
    const int firstTwoWords = metrics.horizontalAdvance(QStringLiteral("Consulta de"));
    // The words left over, "completa do tratamento", are shorter than this first part, so two
    // lines of this width hold the whole text.
    const int firstHalf = metrics.horizontalAdvance(QStringLiteral("Consulta de retorno com avaliação"));
    // Eliding measures unrounded: a text as wide as the width to the pixel may still be cut.
    const bool cutAtItsWidth = metrics.elidedText(whole, Qt::ElideRight, wholeWidth) != whole;
    // `lines` is the exact number of lines expected, and `cut` says whether the last one ends in
    // an ellipsis.
    const struct
    {
        const char* name;
        int width;
        int maxLines;
        qsizetype lines;
        bool cut;
    } cases[] = {
        { "wider than the text", wholeWidth + 20, 2, 1, false },
        { "a pixel wider than the text", wholeWidth + 1, 2, 1, false },
        { "as wide as the text", wholeWidth, 2, 1, cutAtItsWidth },
        { "the first words a line", firstHalf + 2, 2, 2, false },
        { "two words a line", firstTwoWords + 2, 2, 2, true },
        { "one line only", wholeWidth / 2, 1, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = schedulePaint::wrappedLines(words, metrics, c.width, c.maxLines);
        // Stops the test on a wrong count, so that the calls to last() below never meet an empty
        // list.
        ASSERT_EQ(lines.size(), c.lines) << lines.join(u'|').toStdString();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
        EXPECT_EQ(lines.last().endsWith(u'…'), c.cut) << lines.last().toStdString();
        if (!c.cut) {
            // Joined with single spaces, the lines must give back the simplified text, which also
            // shows that a break takes the place of exactly one space.
            EXPECT_EQ(lines.join(u' '), whole) << "no word is lost or cut";
        }
    }
}

// By keyboard: the arrows move the current row, which is marked; Space ticks it; the menu key (or
// Shift+F10) opens its menu with the row's painted actions first, each doing what its click does.
TEST_F(ScheduleTableTest, TheKeyboardMarksTheCurrentRowTicksItAndReachesItsActions)
{
    // Kept in a local so that the same inputs can be passed again later with nothing but the
    // selection changed.
    FinancialScheduleInputs inputs = payablesInputs();
    auto* table = show(new FinancialScheduleTable(inputs));
    QTableView* view = table->tableView();
    view->setFocus(Qt::TabFocusReason);
    // Keys go to the view as its user would send them, so it must really hold the focus first.
    ASSERT_TRUE(waitUntil([view] { return view->hasFocus(); }));
    const QStringList ids = shownIds(table);
    // The rows are e3, e6, e1 and so on, so e1 is at position 2 and two presses of Down reach it
    // from the top.
    const int open = int(ids.indexOf(QStringLiteral("e1")));
    ASSERT_GE(open, 0);
    view->setCurrentIndex(view->model()->index(0, 1));
    for (int step = 0; step < open; ++step)
        QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(view->currentIndex().row(), open);
    grabToPng(&window(), "financial_schedule_keyboard_row");

    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(selected, QSet<QString>({ "e1" }));
    // Handed back as the page would do it. The tick in the menu and the later unticking both rely
    // on the table knowing that e1 is selected.
    inputs.selectedIds = selected;
    table->setInputs(inputs);

    QTest::keyClick(view, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    EXPECT_EQ(menuTexts(menu),
        QStringList({ "Marcar para pagar em lote", "Pagar", "—", "Editar", "Excluir", "—", "Cancelar lançamento" }));
    // The first item shows the state of the row and not just an action: e1 was ticked above.
    EXPECT_TRUE(menu->actions().first()->isChecked());
    // Position 1 is "Pagar", which must end in the same callback as a click on the painted button.
    menu->actions().at(1)->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return called.size() == 1; }));
    EXPECT_EQ(called, QStringList({ "pay:e1" }));

    // A paid row: its receipt and the proof of payment, and no tick.
    const int paid = int(ids.indexOf(QStringLiteral("e3")));
    view->setCurrentIndex(view->model()->index(paid, 1));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(selected, QSet<QString>({ "e1" })) << "a paid row is not ticked";
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // Just the first group is compared; what follows the separator is covered by the menu of the
    // open row.
    EXPECT_EQ(menuTexts(menu).mid(0, 3), QStringList({ "Recibo", "Anexar comprovante", "—" }));
    menu->actions().at(1)->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return called.size() == 2; }));
    // As with the painted part, the proof of payment goes through the payment callback.
    EXPECT_EQ(called.last(), QStringLiteral("pay:e3"));

    // Space on the ticked row again unticks it.
    view->setCurrentIndex(view->model()->index(open, 1));
    // The table still holds the selection {e1} from the last inputs, so this key press reports an
    // empty set.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(selected.isEmpty());
}

// Receivables without a selection and without deletion: the card's menu starts with the links, has
// no item for ticking and offers no "Excluir".
TEST_F(ScheduleTableTest, TheCardsTakeTheSameKeysAndTheirMenuOffersTheLinks)
{
    session();
    FinancialScheduleInputs inputs = receivablesInputs();
    inputs.onRegisterPayment = [this](const QJsonObject& entry) { called.append("pay:" + id(entry)); };
    inputs.onEdit = [this](const QJsonObject& entry) { called.append("edit:" + id(entry)); };
    // Narrowed before the table is shown, so the cards are there from the start.
    resizeWindow(599, 700);
    auto* table = show(new FinancialScheduleTable(inputs));
    settleLayouts();
    ASSERT_TRUE(table->isCompact());
    QListView* list = table->listView();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([list] { return list->hasFocus(); }));
    // The list has a single column, hence 0, where the table view uses column 1.
    list->setCurrentIndex(list->model()->index(int(shownIds(table).indexOf(QStringLiteral("r1"))), 0));
    grabToPng(&window(), "financial_schedule_keyboard_card");

    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    EXPECT_EQ(menuTexts(menu),
        QStringList({ "Abrir o financeiro da ficha do paciente", "Abrir o plano de tratamento", "Abrir o dia na agenda",
            "Receber", "Cobrar (Pix/boleto/link)", "—", "Editar" }));
    // The three links fill positions 0 to 2, so 3 is "Receber", the payment callback.
    menu->actions().at(3)->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return called.size() == 1; }));
    EXPECT_EQ(called, QStringList({ "pay:r1" }));

    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // Position 2 is the agenda link; it leads to the clinic's day, the 16th, just as a click on
    // the card's appointment does.
    menu->actions().at(2)->trigger();
    menu->close();
    AppRouter& router = readProvider(appRouterProvider);
    ASSERT_TRUE(waitUntil([&] { return router.current().location().startsWith(u"/agenda"); }));
    EXPECT_EQ(router.current().location(), QStringLiteral("/agenda?appointment=a1&date=2026-12-16"));
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "financial_schedule_keyboard_1024");
}

// A double click on a row, or on its pay button, does its work once: the page would open two dialogs.
TEST_F(ScheduleTableTest, ADoubleClickOnARowOrItsButtonActsOnce)
{
    FinancialScheduleTable* table = openPayables();
    // Row 0 is e3, and column 1 is a cell whose click edits the row.
    const QRect due = table->tableView()->visualRect(table->tableView()->model()->index(0, 1));
    doubleClickAt(table->rowsViewport(), due.center());
    ASSERT_TRUE(waitUntil([&] { return !called.isEmpty(); }));
    // The first wait ends with the first call, so a second one needs time to arrive. This wait is
    // expected to run its full 500 ms without seeing it.
    EXPECT_FALSE(waitUntil([&] { return called.size() > 1; }, std::chrono::milliseconds(500)));
    EXPECT_EQ(called, QStringList({ "edit:e3" }));

    // Emptied before each new action, since the waits below go by whether the list has an entry.
    called.clear();
    const QRect pay = table->partRect("e1", ScheduleHit::primary);
    ASSERT_FALSE(pay.isEmpty());
    doubleClickAt(table->rowsViewport(), pay.center());
    ASSERT_TRUE(waitUntil([&] { return !called.isEmpty(); }));
    EXPECT_FALSE(waitUntil([&] { return called.size() > 1; }, std::chrono::milliseconds(500)));
    EXPECT_EQ(called, QStringList({ "pay:e1" }));

    // From the keyboard, Enter edits the current row, once.
    called.clear();
    QTableView* view = table->tableView();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 1));
    // Enter goes through the view's current index, so the row must be made current before the key
    // is sent.
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !called.isEmpty(); }));
    EXPECT_FALSE(waitUntil([&] { return called.size() > 1; }, std::chrono::milliseconds(500)));
    EXPECT_EQ(called, QStringList({ "edit:e3" }));
}

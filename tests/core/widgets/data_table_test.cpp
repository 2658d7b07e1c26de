// The data table of the kit: the record model and its filter/sort proxy (checked by Qt's model tester while
// they change), the table and the card list driven with the mouse and keyboard.

#include "core/theme/pixel_font.h"
#include "core/widgets/data/action_button_strip.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_column_widths.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_header.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/expandable_text_cell_delegate.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/record_card_delegate.h"

#include "card_list_driver.h"
#include "kit_test.h"
#include "machine_time_zone.h"
#include "screenshot.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace oravela;
using oravela::tests::grabToPng;
using oravela::tests::KitTest;
using oravela::tests::settleLayouts;

namespace {

// The amount and the due date come in as JSON values rather than as a number and a text, so that a
// caller can pass null for either, as charge 4 does.
QJsonObject charge(int id, const QString& patient, const QJsonValue& cents, const QJsonValue& due,
    const QString& status = QStringLiteral("pending"))
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("patient_name"), patient },
        { QStringLiteral("amount_cents"), cents }, { QStringLiteral("due_date"), due },
        { QStringLiteral("status"), status } };
}

// The values are picked so that each sort gives its own order. Amounts rise as 9000, 20000,
// 100000, 300000 for ids 5, 2, 1, 3, due dates rise as 2, 3, 5, 1, and charge 4 has neither. The
// names mix lower case and accents for the sort and search tests. Many expectations below spell
// these ids out, so a changed value here moves them.
JsonList charges()
{
    return { charge(1, QStringLiteral("Diego Rocha"), 100000, QStringLiteral("2027-03-10"), QStringLiteral("paid")),
        charge(2, QStringLiteral("Érica Nunes"), 20000, QStringLiteral("2026-12-31")),
        charge(3, QStringLiteral("ana souza"), 300000, QStringLiteral("2027-01-05")),
        charge(4, QStringLiteral("Conceição Araújo"), QJsonValue::Null, QJsonValue::Null),
        charge(5, QStringLiteral("Bruno Lima"), 9000, QStringLiteral("2027-02-28T23:30:00")) };
}

// Any status other than "paid" falls to the gold badge, so a record needs that exact text to count
// as paid here and in the delete button's rule.
DataBadge statusBadge(const QJsonObject& record)
{
    return readText(record, u"status") == u"paid" ? DataBadge { QStringLiteral("Pago"), BadgeTone::success }
                                                  : DataBadge { QStringLiteral("Pendente"), BadgeTone::gold };
}

// Unscoped, so that a name can be passed where Qt takes an int column. The order must match the
// list that chargeColumns() returns, and a test that prepends a column can no longer use these
// names.
enum Column { patientColumn, amountColumn, dueColumn, statusColumn, actionsColumn };

// Holds one column of each kind the model tests read: text, money, date, badges and buttons. The
// position in the list is the model's column number, as named by Column.
QList<DataColumn> chargeColumns()
{
    RecordAction remove { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true };
    // Paid charges cannot be deleted.
    remove.shownFor = [](const QJsonObject& record) { return readText(record, u"status") != u"paid"; };
    return { DataColumn::text(QStringLiteral("patient_name"), QStringLiteral("Paciente")),
        DataColumn::money(QStringLiteral("amount_cents"), QStringLiteral("Valor")),
        DataColumn::date(QStringLiteral("due_date"), QStringLiteral("Vencimento")),
        DataColumn::badges(QStringLiteral("Status"), statusBadge),
        DataColumn::actionButtons(
            { { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") }, remove }) };
}

// Reads each record through RecordRole on column 0, so it works alike on the source model and on
// the sorted or filtered proxy. An id sent as 2 or as "2" comes out as "2". The optional is
// dereferenced unchecked, so the records must have an id.
QStringList idsInOrder(const QAbstractItemModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(*jsonIdAsString(model.index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject().value(u"id")));
    return ids;
}

// Drives the model and the proxy alone, with no view, so what these tests see comes from the data
// layer only.
class RecordModelTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so both testers already watch when the columns
    // and the source model are set.
    RecordModelTest()
    {
        model.setColumns(chargeColumns());
        proxy.setRecordModel(&model);
    }

    // The declaration order matters: the testers take the addresses of the model and the proxy, so
    // they must be built after them and, in reverse order, destroyed before them.
    JsonRecordModel model;
    JsonRecordFilterProxy proxy;
    // In Fatal mode a broken model rule, such as a row count that disagrees with the insert
    // signals, aborts the run at the change that broke it. The tests therefore need no checks of
    // their own for it.
    QAbstractItemModelTester modelTester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };
    QAbstractItemModelTester proxyTester { &proxy, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

} // namespace

// Follows one model through append, replace and remove, and counts signals to prove that none of
// them falls back on a full reset, which would cost an attached view its selection and current
// row.
TEST_F(RecordModelTest, ChangesSignalOnlyWhatChanged)
{
    // The first fill comes before the spies exist, so the counts below cover only the later
    // changes.
    model.setRecords(charges().mid(0, 3));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.appendRecords(charges().mid(3));
    ASSERT_EQ(inserted.count(), 1);
    // The signal carries the parent, the first row and the last row. Three records were there, so
    // the two new ones, ids 4 and 5, take rows 3 to 4.
    EXPECT_EQ(inserted.first().at(1).toInt(), 3);
    EXPECT_EQ(inserted.first().at(2).toInt(), 4);
    EXPECT_EQ(idsInOrder(model), (QStringList { "1", "2", "3", "4", "5" }));

    // The service may send an id as a text: it is the same record.
    QJsonObject paid
        = charge(2, QStringLiteral("Érica Nunes"), 20000, QStringLiteral("2026-12-31"), QStringLiteral("paid"));
    paid[QStringLiteral("id")] = QStringLiteral("2");
    EXPECT_TRUE(model.replaceRecord(paid));
    // One signal spans the row from its first to its last column, because a single field can
    // change several cells: the status decides both the badge and whether the delete button shows.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex(), model.index(1, 0));
    EXPECT_EQ(changed.first().at(1).toModelIndex(), model.index(1, actionsColumn));
    EXPECT_EQ(model.index(1, statusColumn).data().toString(), QStringLiteral("Pago"));
    // An unknown id is refused rather than added; the id list checked after the removal has no 99
    // in it.
    EXPECT_FALSE(model.replaceRecord(charge(99, QStringLiteral("Ninguém"), 1, QStringLiteral("2027-01-01"))));

    // The first call finds the record and the second finds nothing to remove, which is reported by
    // the result and not treated as an error.
    EXPECT_TRUE(model.removeRecord(QStringLiteral("4")));
    EXPECT_FALSE(model.removeRecord(QStringLiteral("4")));
    EXPECT_EQ(idsInOrder(model), (QStringList { "1", "2", "3", "5" }));
    // The rows after the removed one move up by one: Bruno, who stood on row 4, is now found on
    // row 3 by place as well as by id.
    EXPECT_EQ(readText(model.record(3), u"patient_name"), QStringLiteral("Bruno Lima"));
    // Appending nothing must stay silent, since an insert signal needs a last row that is not
    // before its first. The count is still the 1 of the earlier append.
    model.appendRecords({});
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(RecordModelTest, CellsShowMoneyDatesAndBadgesInPortuguese)
{
    // Bruno's due instant is UTC; without a signed-in clinic it is shown on the computer's clock.
    const tests::MachineTimeZone zone("America/Sao_Paulo");
    // The time zone guard above must be in place before the cells are read. Bruno's 23:30 UTC is
    // 20:30 in São Paulo, still 28 February, while a zone an hour ahead of UTC would already show
    // 1 March.
    model.setRecords(charges());
    struct Case
    {
        int row;
        int column;
        QString shown;
    };
    // Amounts are stored in cents, so 100000 reads as 1.000,00, with a no-break space after the
    // currency sign. Empty values differ by kind: a null amount shows a dash, a null date shows
    // nothing, and the buttons cell has no text at all.
    const Case cases[] = {
        { 0, amountColumn, QStringLiteral("R$\u00A01.000,00") },
        { 1, amountColumn, QStringLiteral("R$\u00A0200,00") },
        { 3, amountColumn, QStringLiteral("—") },
        { 0, dueColumn, QStringLiteral("10/03/2027") },
        { 4, dueColumn, QStringLiteral("28/02/2027") },
        { 3, dueColumn, QString() },
        { 0, statusColumn, QStringLiteral("Pago") },
        { 0, actionsColumn, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(model.index(c.row, c.column).data().toString(), c.shown);
    }
    // The badge travels as a typed value under its own role, which carries the tone that the
    // display text cannot. A column of another kind answers the role with an invalid value, so a
    // caller can tell the two apart.
    const auto badge = model.index(1, statusColumn).data(JsonRecordModel::BadgeRole).value<DataBadge>();
    EXPECT_EQ(badge, (DataBadge { QStringLiteral("Pendente"), BadgeTone::gold }));
    EXPECT_FALSE(model.index(1, amountColumn).data(JsonRecordModel::BadgeRole).isValid());
    // The title of a money column reports the right-hand alignment too. The role holds a plain
    // int, so it is turned back into flags before the comparison.
    EXPECT_EQ(Qt::Alignment(model.headerData(amountColumn, Qt::Horizontal, Qt::TextAlignmentRole).toInt()),
        Qt::AlignRight | Qt::AlignVCenter);

    // Past the largest amount a number is shown as it came, never wrapped into a negative amount.
    model.setRecords({ QJsonObject { { QStringLiteral("amount_cents"), 9.3e18 } },
        QJsonObject { { QStringLiteral("amount_cents"), 9.2e18 } } });
    // A signed 64-bit integer ends near 9.22e18, so 9.3e18 cents cannot be held in one. Only the
    // missing minus sign is checked, not the exact text.
    EXPECT_FALSE(model.index(0, amountColumn).data().toString().contains(u'-'));
    // 9.2e18 still fits, and divided by 100 it gives 92 followed by fifteen zeros, so the limit
    // does not cut off amounts that can be formatted.
    EXPECT_EQ(model.index(1, amountColumn).data().toString(), QStringLiteral("R$\u00A092.000.000.000.000.000,00"));
}

// An empty cell counts as the largest value: charge 4 is last in ascending order and therefore
// first in descending order.
TEST_F(RecordModelTest, ColumnsSortByValueWithEmptyCellsLast)
{
    model.setRecords(charges());
    struct Case
    {
        int column;
        Qt::SortOrder order;
        QStringList ids;
    };
    // As text, "R$ 1.000,00" would come before "R$ 200,00" and "31/12/2026" after "10/03/2027".
    const Case cases[] = {
        { amountColumn, Qt::AscendingOrder, { "5", "2", "1", "3", "4" } },
        { amountColumn, Qt::DescendingOrder, { "4", "3", "1", "2", "5" } },
        { dueColumn, Qt::AscendingOrder, { "2", "3", "5", "1", "4" } },
        { patientColumn, Qt::AscendingOrder, { "3", "5", "4", "1", "2" } },
        { -1, Qt::AscendingOrder, { "1", "2", "3", "4", "5" } },
    };
    // The same proxy runs through all the cases, so each sort also replaces the one before. The
    // name order puts "ana" before "Bruno" and "Érica" after "Diego", so neither case nor accent
    // sends a name to the end. Column -1 comes last to show that the served order returns after
    // real sorts.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.order);
        proxy.sort(c.column, c.order);
        EXPECT_EQ(idsInOrder(proxy), c.ids);
    }
    // A sorted list keeps its order as pages arrive and records change.
    proxy.sort(amountColumn, Qt::AscendingOrder);
    // 15000 lies between the 9000 of charge 5 and the 20000 of charge 2, so the new row lands
    // second although the model appended it at the end.
    model.appendRecords({ charge(6, QStringLiteral("Fábio Gomes"), 15000, QStringLiteral("2027-04-01")) });
    EXPECT_EQ(idsInOrder(proxy), (QStringList { "5", "6", "2", "1", "3", "4" }));
    // Charge 5 goes from 9000 to 500000 and moves from the front to past charge 3 with its 300000.
    // It still stops before charge 4, whose amount is empty.
    model.replaceRecord(charge(5, QStringLiteral("Bruno Lima"), 500000, QStringLiteral("2027-02-28")));
    EXPECT_EQ(idsInOrder(proxy), (QStringList { "6", "2", "1", "3", "5", "4" }));
}

// Without search keys the proxy matches the texts the cells show; with keys it matches the
// record's own values under those keys. That is why "pago" finds charge 1 by its badge, and "paid"
// finds it only through the status key.
TEST_F(RecordModelTest, SearchIgnoresAccentsOrMatchesThemExactly)
{
    model.setRecords(charges());
    using Accents = JsonRecordFilterProxy::AccentMatch;
    struct Case
    {
        QString search;
        Accents accents;
        QStringList keys;
        QStringList ids;
    };
    // Letter case is ignored in both modes: "CONCEIÇÃO" matches under exact, and "conceicao" does
    // not because of its missing accents alone. Blanks around the search are dropped, and an empty
    // search lets all five records through.
    const Case cases[] = {
        { QStringLiteral("conceicao"), Accents::ignore, {}, { "4" } },
        { QStringLiteral("ERICA"), Accents::ignore, {}, { "2" } },
        { QStringLiteral("  araújo "), Accents::ignore, {}, { "4" } },
        { QStringLiteral("conceicao"), Accents::exact, {}, {} },
        { QStringLiteral("CONCEIÇÃO"), Accents::exact, {}, { "4" } },
        { QStringLiteral("1.000,00"), Accents::ignore, {}, { "1" } },
        { QStringLiteral("pago"), Accents::ignore, {}, { "1" } },
        { QStringLiteral("pago"), Accents::ignore, { QStringLiteral("patient_name") }, {} },
        { QStringLiteral("paid"), Accents::ignore, { QStringLiteral("status") }, { "1" } },
        { QString(), Accents::ignore, {}, { "1", "2", "3", "4", "5" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        // All three settings are applied for every case, so nothing is carried over from the case
        // before and the cases can be reordered freely.
        proxy.setAccentMatch(c.accents);
        proxy.setSearchKeys(c.keys);
        proxy.setSearchText(c.search);
        EXPECT_EQ(idsInOrder(proxy), c.ids);
    }
    // The key list still holds whatever the last case left, so it is cleared to search the shown
    // texts again.
    proxy.setSearchKeys({});
    // The record filter and the search must both accept a row. "Diego Rocha" has an "o" but is
    // paid, so the filter drops him; "Érica Nunes" is pending, but none of her cells shows an "o".
    // Charges 3, 4 and 5 remain.
    proxy.setRecordFilter([](const QJsonObject& record) { return readText(record, u"status") != u"paid"; });
    proxy.setSearchText(QStringLiteral("o"));
    EXPECT_EQ(idsInOrder(proxy), (QStringList { "3", "4", "5" }));
}

// Starts each test with a table in a window, holding the five charges in served order, so view row
// 0 is charge 1 until something sorts. The helpers turn rows, columns and button keys into
// viewport points, which lets the tests act through real mouse events.
class DataTableTest : public KitTest
{
protected:
    DataTableTest()
    {
        resizeWindow(900, 600);
        table = place(new DataTable);
        table->setColumns(chargeColumns());
        table->setRecords(charges());
        // Work posted by the fill runs here, before a test reads a cell's position or clicks on
        // one.
        QCoreApplication::processEvents();
    }

    QTableView* view() const { return table->view(); }

    // Rows are those of the view's model, the proxy, so the same row number means another record
    // after a sort. The point is in viewport coordinates, which is what the mouse helpers expect
    // together with the viewport.
    QPoint cellCenter(int row, int column) const
    {
        return view()->visualRect(view()->model()->index(row, column)).center();
    }

    // The section's position is taken relative to the viewport, so sideways scrolling is accounted
    // for. The click lands in the middle of the title, away from the section edges where a press
    // would start a resize.
    void clickHeader(int column) const
    {
        QHeaderView* header = view()->horizontalHeader();
        const QPoint at(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Where the user sees the button `key` in the actions cell of `row`, or nothing.
    std::optional<QPoint> buttonOf(int row, const QString& key) const
    {
        // The row is a view row, and the delegate decides which buttons its record shows, so a
        // button hidden by shownFor is not found even though the column lists it.
        const QModelIndex index = view()->model()->index(row, actionsColumn);
        auto* actions = qobject_cast<ActionsCellDelegate*>(view()->itemDelegateForIndex(index));
        const QRect cell = view()->visualRect(index);
        // Asks the delegate about each pixel along the cell's middle line and stops at the first
        // one that answers with the key. That pixel is the button's left edge, so the returned
        // point is moved 8 px inwards to fall well inside it.
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (actions->actionAt(index, QPoint(x, cell.center().y())) == key)
                return QPoint(x + 8, cell.center().y());
        }
        // The whole cell was scanned without an answer. The tests read this as the button not
        // being offered for that record.
        return std::nullopt;
    }

    DataTable* table = nullptr;
};

// Checks the order of the rows and the indicator in the header separately, since a click could
// change one without the other.
TEST_F(DataTableTest, ClickingAHeaderSortsAndAgainReverses)
{
    // The first click sorts ascending: 9000, 20000, 100000, 300000, then the charge with no
    // amount.
    clickHeader(amountColumn);
    EXPECT_EQ(idsInOrder(*view()->model()), (QStringList { "5", "2", "1", "3", "4" }));
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorSection(), int(amountColumn));
    clickHeader(amountColumn);
    EXPECT_EQ(idsInOrder(*view()->model()), (QStringList { "4", "3", "1", "2", "5" }));
    // The buttons column has no order: the rows and the indicator stay.
    clickHeader(actionsColumn);
    EXPECT_EQ(idsInOrder(*view()->model()), (QStringList { "4", "3", "1", "2", "5" }));
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorSection(), int(amountColumn));
    // The direction is kept as well as the column, so a click on the buttons' title leaves the
    // header telling the truth about the rows.
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// A title stands where its column's cells stand: a centred column's title in the middle, with room on both
// sides alike; a left one at the start.
TEST_F(DataTableTest, ATitleFollowsItsColumnsAlignment)
{
    QList<DataColumn> columns = chargeColumns();
    // Index 2 is the due date column. Setting the alignment in the list changes nothing by itself;
    // the columns have to be handed to the table again.
    columns[2].alignment = Qt::AlignCenter;
    table->setColumns(columns);
    QCoreApplication::processEvents();
    QHeaderView* header = view()->horizontalHeader();
    const QImage drawn = header->viewport()->grab().toImage();
    // Measures the blank space on both sides of a title inside its section, taking pixels darker
    // than 160 as ink. For a section from 100 to 300 with ink from 180 to 219, it gives 80 on the
    // left and 299 - 219 = 80 on the right. Widget positions are used as image positions, which
    // assumes a device pixel ratio of 1.
    const auto inkSpan = [&](int column) {
        const int from = header->sectionViewportPosition(column);
        const int to = from + header->sectionSize(column);
        int first = to;
        int last = from;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (drawn.pixelColor(x, y).lightness() < 160) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::tuple { first - from, to - 1 - last };
    };
    const auto [centreLeft, centreRight] = inkSpan(2);
    // An odd width and the blank edges inside the letters keep the ink from splitting the room
    // exactly, so up to 3 px of difference is accepted.
    EXPECT_LE(std::abs(centreLeft - centreRight), 3) << centreLeft << " " << centreRight;
    const auto [startLeft, startRight] = inkSpan(0);
    // A title at the start has its larger blank on the right. This also shows that the centring of
    // one column did not spread to another.
    EXPECT_LT(startLeft, startRight);
    grabToPng(header, QStringLiteral("data_table_centred_title"));
}

// With server sort on, a header click only emits the column's key and the wanted order; the table
// waits for new records and does not sort the ones it has.
TEST_F(DataTableTest, ServerSortAsksForTheOrderAndLeavesTheRowsAsServed)
{
    table->setServerSort(true);
    QSignalSpy asked(table, &DataTable::sortRequested);
    // Taken before the clicks, so the comparison at the end is with the order the records came in.
    const QStringList served = idsInOrder(*view()->model());
    clickHeader(amountColumn);
    clickHeader(amountColumn);
    clickHeader(patientColumn);
    clickHeader(actionsColumn);
    ASSERT_EQ(asked.count(), 3) << "a column of buttons asks for nothing";
    // The second click on the same title reverses the order, and a click on another title starts
    // again from ascending. The key is the record's field name, not the title shown.
    const struct
    {
        const char* key;
        Qt::SortOrder order;
    } expected[] = { { "amount_cents", Qt::AscendingOrder }, { "amount_cents", Qt::DescendingOrder },
        { "patient_name", Qt::AscendingOrder } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(asked.at(i).at(0).toString(), QLatin1String(expected[i].key)) << i;
        EXPECT_EQ(asked.at(i).at(1).value<Qt::SortOrder>(), expected[i].order) << i;
    }
    EXPECT_EQ(idsInOrder(*view()->model()), served);
    // The mark stays on the last column that asked for an order. The later click on the buttons'
    // title does not move it.
    EXPECT_EQ(table->sortMarkColumn(), int(patientColumn));
    // Qt's header uses section -1 for no indicator, so clearing the mark leaves no title pointed
    // at.
    table->clearSortMark();
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorSection(), -1);
}

// The list is sorted first on purpose. View row 1 is then Bruno, while row 1 of the source model
// is Érica, so reporting the right record needs the row to be mapped back through the proxy.
TEST_F(DataTableTest, ARowButtonReportsItsKeyAndRecordWithoutActivatingTheRow)
{
    QSignalSpy actions(table, &DataTable::actionTriggered);
    QSignalSpy activated(table, &DataTable::rowActivated);
    clickHeader(patientColumn); // ana souza, Bruno Lima, Conceição Araújo, Diego Rocha, Érica Nunes

    const auto remove = buttonOf(1, QStringLiteral("delete"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, *remove);
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(readText(actions.first().at(0).toJsonObject(), u"patient_name"), QStringLiteral("Bruno Lima"));
    EXPECT_EQ(actions.first().at(1).toString(), QStringLiteral("delete"));
    // The press is used up by the button. If it also reached the row, deleting a charge would open
    // it at the same time.
    EXPECT_EQ(activated.count(), 0);

    // The help event is sent straight to the viewport, as Qt would do after the pointer rests, so
    // the test does not wait for the hover delay. It needs the point twice, in the viewport and on
    // the screen.
    QHelpEvent tip(QEvent::ToolTip, *remove, view()->viewport()->mapToGlobal(*remove));
    QCoreApplication::sendEvent(view()->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Excluir"));
    // The tooltip is shared by the whole application, so it is taken down before the next steps.
    QToolTip::hideText();

    // A paid charge offers no delete button; its edit button still works.
    EXPECT_FALSE(buttonOf(3, QStringLiteral("delete")));
    // Row 3 is Diego, the paid charge. His missing button is tied to the record's status and not
    // to a row, so it follows him through the sort.
    const auto edit = buttonOf(3, QStringLiteral("edit"));
    ASSERT_TRUE(edit);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, *edit);
    ASSERT_EQ(actions.count(), 2);
    EXPECT_EQ(readText(actions.last().at(0).toJsonObject(), u"patient_name"), QStringLiteral("Diego Rocha"));
    EXPECT_EQ(actions.last().at(1).toString(), QStringLiteral("edit"));
    EXPECT_EQ(activated.count(), 0);
}

// Finds the button by asking the delegate which pixels answer to it, then compares that span with
// the font's width, with the drawn pixels and with a click on the words.
TEST_F(DataTableTest, ALabelledButtonShowsItsWordsBesideTheIconAndTheyAnswerClicks)
{
    RecordAction restore {
        .key = QStringLiteral("restore"), .icon = QStringLiteral("restore"), .label = QStringLiteral("Restaurar")
    };
    table->setColumns({ DataColumn::text(QStringLiteral("patient_name"), QStringLiteral("Paciente")),
        DataColumn::actionButtons(
            { restore, { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } }) });
    table->setRecords(charges());
    settleLayouts();
    QSignalSpy actions(table, &DataTable::actionTriggered);
    grabToPng(table, QStringLiteral("data_table_labelled_action"));

    // This table has two columns only, so the buttons are in column 1 and the fixture's
    // actionsColumn and buttonOf() do not apply.
    const QModelIndex index = view()->model()->index(0, 1);
    const QRect cell = view()->visualRect(index);
    auto* delegate = qobject_cast<ActionsCellDelegate*>(view()->itemDelegateForIndex(index));
    ASSERT_TRUE(delegate);
    // After the scan these hold the first and last pixel that answer to "restore", both included,
    // or -1 if none does. The steps below measure from them, hence the assert that follows the
    // loop.
    int first = -1;
    int last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        if (delegate->actionAt(index, QPoint(x, cell.center().y())) == u"restore") {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0) << "the labelled button is in the cell";
    // The words are measured in the 14 px semi-bold font that the labelled button is expected to
    // use; another size or weight in the button has to be matched here.
    const int words = QFontMetrics(pixelFont(QGuiApplication::font(), 14, QFont::DemiBold))
                          .horizontalAdvance(QStringLiteral("Restaurar"));
    // Both ends of the span belong to the button, so its width is last - first + 1. Padding and
    // the gap come on top, which is why only a least width is checked.
    EXPECT_GE(last - first + 1, ActionButtonStrip::iconSize + words) << "as wide as its icon and its words";
    EXPECT_GE(cell.width(), delegate->buttons().fullWidth()) << "the column fits both buttons";

    // The words are drawn in ink, right of the icon.
    const QImage shown = view()->viewport()->grab(cell).toImage();
    // The cell's corner stands for the background, so it must be free of buttons and text.
    const QColor background = shown.pixelColor(0, 0);
    int inked = 0;
    // The grabbed image starts at the cell's left edge, so view positions are shifted by
    // cell.left(). Skipping the padding, the icon and the gap leaves only the part where the words
    // are drawn; counting the icon too would let a button without words pass.
    for (int x = first - cell.left() + ActionButtonStrip::labelPadding + ActionButtonStrip::iconSize
             + ActionButtonStrip::labelGap;
         x <= last - cell.left(); ++x) {
        for (int y = 0; y < shown.height(); ++y)
            inked += shown.pixelColor(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(inked, 20) << "the words show";

    // Presses near the right end of the button, far from the icon, to prove that the words belong
    // to the clickable area.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(last - 4, cell.center().y()));
    ASSERT_EQ(actions.count(), 1) << "a click on the words";
    EXPECT_EQ(actions.first().at(1).toString(), QStringLiteral("restore"));
    // The search starts one pixel after the labelled button, so finding "delete" there also proves
    // that the two areas do not overlap and keep the order of the list.
    int remove = -1;
    for (int x = last + 1; x <= cell.right() && remove < 0; ++x) {
        if (delegate->actionAt(index, QPoint(x, cell.center().y())) == u"delete")
            remove = x;
    }
    EXPECT_GT(remove, last) << "the icon button stays on its right";
}

// A semi-bold text column draws its texts with more ink than the same texts in the usual weight.
TEST_F(DataTableTest, AStrongTextColumnDrawsItsTextsHeavier)
{
    DataColumn strong = DataColumn::text(QStringLiteral("patient_name"), QStringLiteral("Paciente"));
    strong.strongText = true;
    // Both columns read the same field, so on any row they draw the same text, and weight is the
    // only thing that can change the amount of ink.
    table->setColumns({ DataColumn::text(QStringLiteral("patient_name"), QStringLiteral("Paciente")), strong });
    table->setRecords(charges());
    settleLayouts();
    // Counts only pixels at least clearly darker than the cell's corner, by more than 80 steps of
    // lightness, so the faint edges left by smoothing do not blur the comparison.
    const auto inked = [this](int column) {
        const QImage shown = view()->viewport()->grab(view()->visualRect(view()->model()->index(0, column))).toImage();
        const QColor background = shown.pixelColor(0, 0);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixelColor(x, y).lightness() < background.lightness() - 80 ? 1 : 0;
        }
        return count;
    };
    // The semi-bold cell needs over 10% more ink, in whole numbers: with 200 dark pixels in the
    // usual weight, more than 220 are needed.
    EXPECT_GT(inked(1), inked(0) * 11 / 10);
}

// The table is left in served order, so rows 0, 1 and 2 are Diego, Érica and ana.
TEST_F(DataTableTest, ClickOrEnterOnARowActivatesIt)
{
    QSignalSpy activated(table, &DataTable::rowActivated);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(2, amountColumn));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(readText(activated.first().first().toJsonObject(), u"patient_name"), QStringLiteral("ana souza"));

    // Beside the buttons, the actions cell belongs to the row.
    const QRect actionsCell = view()->visualRect(view()->model()->index(0, actionsColumn));
    // Two pixels in from the cell's left edge no button answers, so the click counts as one on the
    // row.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(actionsCell.left() + 2, actionsCell.center().y()));
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(readText(activated.last().first().toJsonObject(), u"patient_name"), QStringLiteral("Diego Rocha"));

    view()->setFocus();
    // The last click made row 0 current, so one step down reaches Érica on row 1, and Enter
    // activates the current row just as a click would.
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 3);
    EXPECT_EQ(readText(activated.last().first().toJsonObject(), u"patient_name"), QStringLiteral("Érica Nunes"));
}

// Rows without an id open by their place among the records, which a sort does not change; the link's click, Enter
// on the growing cell and Space open or close a row without activating it, Enter elsewhere still activates; a
// table given columns that do not grow has one row height again.
TEST_F(DataTableTest, AGrowingColumnOpensRowsWithoutIdsAndOtherColumnsBringOneHeightBack)
{
    // Six repeats make the note far longer than the two lines a closed row shows, so the link has
    // something to reveal. Ana's short note fits and gets no link.
    const QString note = QStringLiteral("uma anotação comprida que passa de duas linhas na coluna ").repeated(6);
    QList<DataColumn> columns { DataColumn::text(QStringLiteral("name"), QStringLiteral("Nome")),
        DataColumn::text(QStringLiteral("note"), QStringLiteral("Anotação"))
            .withExpandableText({ 2, 12, QStringLiteral("Ver mais"), QStringLiteral("Recolher") }) };
    table->setColumns(columns);
    table->setRecords(
        { QJsonObject { { "name", "Bruno" }, { "note", note } }, QJsonObject { { "name", "Ana" }, { "note", "curta" } },
            QJsonObject { { "name", "Carla" }, { "note", note } } });
    QCoreApplication::processEvents();
    QSignalSpy activated(table, &DataTable::rowActivated);
    auto* cells = qobject_cast<ExpandableTextCellDelegate*>(view()->itemDelegateForColumn(1));
    ASSERT_NE(cells, nullptr);
    // Looks a record up by its name each time, because the sort moves rows and a remembered number
    // would point at someone else. Gives -1 when the name is not shown.
    const auto rowOf = [&](const QString& name) {
        for (int row = 0; row < table->proxy()->rowCount(); ++row) {
            if (table->proxy()->record(row).value("name").toString() == name)
                return row;
        }
        return -1;
    };
    // The link's words tell the state: "Ver mais" while closed, "Recolher" while open, and empty
    // when the text fits and there is nothing to open.
    const auto label = [&](const QString& name) { return cells->linkLabel(table->proxy()->index(rowOf(name), 1)); };
    // Taken while all rows are closed, to serve as the height that an unopened row must keep.
    const int collapsed = view()->rowHeight(rowOf("Bruno"));
    EXPECT_EQ(label("Ana"), u"");

    const QRect link = cells->linkRect(table->proxy()->index(rowOf("Bruno"), 1));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, link.center());
    EXPECT_EQ(label("Bruno"), u"Recolher");
    EXPECT_GT(view()->rowHeight(rowOf("Bruno")), collapsed);
    // Sorting by name gives Ana, Bruno, Carla, so Bruno moves from row 0 to row 1. His row must
    // still be open and Carla's closed: the open state belongs to the record, not to the row
    // number.
    clickHeader(0);
    ASSERT_EQ(rowOf("Bruno"), 1);
    EXPECT_EQ(label("Bruno"), u"Recolher");
    EXPECT_EQ(label("Carla"), u"Ver mais");
    EXPECT_EQ(view()->rowHeight(rowOf("Carla")), collapsed);

    view()->setFocus();
    // The current cell decides what Enter does. Here it is the growing cell, so Enter opens the
    // row, and Space then closes it again.
    view()->setCurrentIndex(table->proxy()->index(rowOf("Carla"), 1));
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(label("Carla"), u"Recolher");
    QTest::keyClick(view(), Qt::Key_Space);
    EXPECT_EQ(label("Carla"), u"Ver mais");
    EXPECT_EQ(activated.count(), 0) << "opening a row does not activate it";
    // Same row, other column: Enter now activates the row and leaves its text closed.
    view()->setCurrentIndex(table->proxy()->index(rowOf("Carla"), 0));
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(label("Carla"), u"Ver mais");

    // Without the expandable part the column is an ordinary text column. Bruno's row was still
    // open, so this also checks that his extra height does not outlive the change of columns.
    columns.last().expandable.reset();
    table->setColumns(columns);
    for (int row = 0; row < table->proxy()->rowCount(); ++row)
        EXPECT_EQ(view()->rowHeight(row), dataTableMetrics::rowHeight) << row;
}

// A row of stacked buttons is as tall as the buttons its record shows. A long list gives the rows a first frame
// shows their height at once and the rest right after; a sort, a changed record or a new width keeps every row
// on its record's height.
TEST_F(DataTableTest, StackedButtonsGiveEachRowItsRecordsHeightThroughSortsAndChanges)
{
    // "open" shows on all records and "close" only on open ones, so a row has one or two buttons
    // depending on its status.
    RecordAction open { QStringLiteral("open"), QStringLiteral("visibility"), QStringLiteral("Abrir") };
    RecordAction close { QStringLiteral("close"), QStringLiteral("close"), QStringLiteral("Fechar") };
    close.shownFor = [](const QJsonObject& record) { return readText(record, u"status") == u"open"; };
    DataColumn buttons = DataColumn::actionButtons({ open, close });
    buttons.stackedActions = true;
    table->setColumns({ DataColumn::text(QStringLiteral("name"), QStringLiteral("Nome")), buttons });
    // Ids divisible by 3 are open, so tall and low rows are mixed through the whole list. The
    // number is padded to three digits, which makes the order by text the same as the order by
    // number.
    JsonList records;
    for (int id = 0; id < 300; ++id)
        records.append(QJsonObject { { "id", id }, { "name", QStringLiteral("Item %1").arg(id, 3, 10, QChar(u'0')) },
            { "status", id % 3 == 0 ? "open" : "closed" } });
    // Works the expected height out from the shared metrics instead of asking the table. Two
    // buttons need two button sizes, one gap and the padding above and below; a single one needs
    // no gap. The result is not allowed under the normal row height.
    const auto heightOf = [](const QJsonObject& record) {
        const int shown = readText(record, u"status") == u"open" ? 2 : 1;
        return std::max(dataTableMetrics::rowHeight,
            shown * ActionButtonStrip::buttonSize + (shown - 1) * ActionButtonStrip::gap
                + 2 * dataTableMetrics::cellPaddingY);
    };
    // Compares each row with the record now standing on it, so it stays valid after a sort, and
    // returns the wrong rows so that a failure names them.
    const auto wrongRows = [&] {
        QList<int> wrong;
        for (int row = 0; row < view()->model()->rowCount(); ++row) {
            if (view()->rowHeight(row) != heightOf(table->proxy()->record(row)))
                wrong.append(row);
        }
        return wrong;
    };
    // If two buttons fitted into the normal height, all rows would be equal and the checks below
    // would prove nothing.
    ASSERT_GT(heightOf(records.first()), dataTableMetrics::rowHeight);

    table->setRecords(records);
    // No events run between the fill and this loop, so these heights must have been set inside
    // setRecords().
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(view()->rowHeight(row), heightOf(table->proxy()->record(row))) << "in sight at once: " << row;
    // The rows further down may wait for the event loop; after it has run, all 300 must be right.
    QCoreApplication::processEvents();
    EXPECT_EQ(wrongRows(), QList<int> {});

    // The first click sorts ascending and the second descending, which brings Item 299 to the top
    // and puts other records on nearly all the rows.
    clickHeader(0);
    clickHeader(0);
    ASSERT_EQ(readText(table->proxy()->record(0), u"name"), u"Item 299");
    QCoreApplication::processEvents();
    EXPECT_EQ(wrongRows(), QList<int> {});

    // Scrolled away from the top, the rows are measured whole at once.
    view()->scrollToBottom();
    // 298 was closed and 297 was open. Under the descending sort they stand on rows 1 and 2, so
    // their heights must change places, far from the part of the list in view.
    records[298].insert(QStringLiteral("status"), QStringLiteral("open"));
    records[297].insert(QStringLiteral("status"), QStringLiteral("closed"));
    table->setRecords(records);
    // Checked without running events first, unlike after the first fill, because here no row may
    // wait for a later pass.
    EXPECT_EQ(wrongRows(), QList<int> {});

    resizeWindow(700, 600);
    settleLayouts();
    QCoreApplication::processEvents();
    EXPECT_EQ(wrongRows(), QList<int> {});
}

TEST_F(DataTableTest, ACheckColumnAsksToFlipItsTickAndTheNameCarriesItsDot)
{
    // The ticks live here, outside the table. The column asks through its function, and a click
    // only emits checkToggled; the set is not touched by it, so whoever listens decides whether
    // the tick changes.
    QSet<QString> ticked { QStringLiteral("2") };
    QList<DataColumn> columns = chargeColumns();
    columns.prepend(DataColumn::checkBoxes(
        [&ticked](const QJsonObject& record) { return ticked.contains(*jsonIdAsString(record.value(u"id"))); }));
    // The prepended tick column moves all others by one, so the name is now column 1 and the names
    // in Column no longer fit. An invalid colour means that the record gets no dot.
    columns[1].withDot([](const QJsonObject& record) {
        return readText(record, u"status") == u"paid" ? QColor(Qt::green) : QColor();
    });
    table->setColumns(columns);
    QSignalSpy toggled(table, &DataTable::checkToggled);
    QSignalSpy activated(table, &DataTable::rowActivated);
    const QStringList shown = idsInOrder(*view()->model());
    // Looks the row up from the ids shown, so the test does not depend on where the record stands.
    const int row = int(shown.indexOf(QStringLiteral("2")));
    EXPECT_EQ(view()->model()->index(row, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(row, 0));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.first().first().toJsonObject().value(u"id").toVariant().toString(), u"2");
    EXPECT_EQ(activated.count(), 0) << "ticking opens nothing";
    // A click on the cell beside it does the opposite: it activates the row and leaves the tick
    // alone.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(row, 1));
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(toggled.count(), 1);

    // The check column neither sorts nor asks for an order.
    clickHeader(0);
    EXPECT_EQ(idsInOrder(*view()->model()), shown);
    // The dot reaches the view as the cell's decoration colour, valid for the paid charge alone.
    for (int shownRow = 0; shownRow < view()->model()->rowCount(); ++shownRow) {
        const QModelIndex name = view()->model()->index(shownRow, 1);
        const bool paid = readText(name.data(JsonRecordModel::RecordRole).toJsonObject(), u"status") == u"paid";
        EXPECT_EQ(name.data(Qt::DecorationRole).value<QColor>().isValid(), paid) << shownRow;
    }
}

// The selection is kept by record id. New records replace the rows, so a selection held as row
// positions would be lost.
TEST_F(DataTableTest, CtrlClicksPickSeveralRowsThatOutliveNewRecords)
{
    table->setMultiSelection(true);
    QSignalSpy activated(table, &DataTable::rowActivated);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(0, amountColumn));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(2, amountColumn));
    // With Ctrl held the click belongs to the selection. Opening a record at the same time would
    // interrupt the picking of several.
    EXPECT_EQ(activated.count(), 0) << "a selecting click opens nothing";
    const QStringList picked = table->selectedIds();
    ASSERT_EQ(picked.size(), 2);

    // The same five charges arrive anew, as after a reload, and the same two ids must be selected
    // afterwards.
    table->setRecords(charges());
    EXPECT_EQ(table->selectedIds(), picked);
    table->clearSelection();
    EXPECT_TRUE(table->selectedRecords().isEmpty());
}

// Rows can vanish through the proxy or through the model, and the table has to notice both. The
// test therefore changes each one directly as well as through the table.
TEST_F(DataTableTest, PlaceholderShowsWhileNoRowMatches)
{
    // Found by its object name, so renaming the label in the table breaks this lookup. It starts
    // hidden because the fixture has already filled the table.
    auto* placeholder = table->findChild<QLabel*>(QStringLiteral("dataTablePlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isVisible());
    table->setPlaceholderText(QStringLiteral("Nenhuma cobrança encontrada."));
    table->proxy()->setSearchText(QStringLiteral("zzz"));
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->text(), QStringLiteral("Nenhuma cobrança encontrada."));
    table->proxy()->setSearchText(QString());
    EXPECT_FALSE(placeholder->isVisible());
    table->setRecords({});
    EXPECT_TRUE(placeholder->isVisible());
    // The record is appended on the model behind the table's back, and the placeholder must still
    // give way to it.
    table->model()->appendRecords(charges().mid(0, 1));
    EXPECT_FALSE(placeholder->isVisible());
}

namespace {

// Rooms count from 1 and the odd ones are active, so the list holds both kinds of pill.
JsonList rooms(int count)
{
    JsonList records;
    for (int i = 1; i <= count; ++i) {
        records.append({ { QStringLiteral("id"), i }, { QStringLiteral("name"), QStringLiteral("Sala %1").arg(i) },
            { QStringLiteral("active"), i % 2 == 1 } });
    }
    return records;
}

// A card is described by functions that are given the record, so one description serves all rows.
// Title and pill depend on the room; colour, icon and subtitle are the same for all.
RecordCardContent roomCard()
{
    RecordCardContent card;
    card.circleColor = [](const QJsonObject&, int) { return QColor(0x5A, 0x7A, 0x9B); };
    card.icon = [](const QJsonObject&) { return QStringLiteral("meeting_room"); };
    card.title = [](const QJsonObject& room) { return readText(room, u"name"); };
    card.subtitle = [](const QJsonObject&) { return QStringLiteral("Térreo"); };
    card.pill = [](const QJsonObject& room) {
        return RecordCardPill { readBool(room, u"active") ? QStringLiteral("Ativa") : QStringLiteral("Inativa"),
            Qt::darkGreen };
    };
    // Listed from left to right. The tests count buttons from the right edge, so delete is number
    // 0 and edit is number 1.
    card.actions = { { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    return card;
}

// Starts each test with three rooms, in a window tall enough for the tests to click on all of
// them.
class CardListTest : public KitTest
{
protected:
    CardListTest()
    {
        resizeWindow(700, 600);
        list = place(new DataCardList(roomCard()));
        list->setRecords(rooms(3));
        QCoreApplication::processEvents();
    }

    // Gives the point of a part of a card, or nothing when the card does not show it. nth tells
    // parts of the same kind apart, such as the two buttons.
    std::optional<QPoint> pointOf(int row, RecordCardDelegate::Part part, int nth = 0) const
    {
        return tests::cardPartPoint(*list, row, part, nth);
    }

    void click(QPoint at) const { QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, at); }

    DataCardList* list = nullptr;
};

} // namespace

// A card has three targets, each with its own signal. After the clicks, the counts show that none
// of them set off another's signal.
TEST_F(CardListTest, PillButtonsAndCardBodyEachReportTheirRecord)
{
    QSignalSpy pills(list, &DataCardList::pillClicked);
    QSignalSpy actions(list, &DataCardList::actionTriggered);
    QSignalSpy activated(list, &DataCardList::cardActivated);
    using Part = RecordCardDelegate::Part;

    const auto pill = pointOf(1, Part::pill);
    ASSERT_TRUE(pill);
    click(*pill);
    ASSERT_EQ(pills.count(), 1);
    EXPECT_EQ(readText(pills.first().first().toJsonObject(), u"name"), QStringLiteral("Sala 2"));

    // From the right: delete, then edit.
    const auto remove = pointOf(2, Part::button, 0);
    const auto edit = pointOf(2, Part::button, 1);
    // Both points are dereferenced below, so a missing button has to stop the test here.
    ASSERT_TRUE(remove && edit);
    click(*remove);
    click(*edit);
    ASSERT_EQ(actions.count(), 2);
    EXPECT_EQ(actions.at(0).at(1).toString(), QStringLiteral("delete"));
    EXPECT_EQ(actions.at(1).at(1).toString(), QStringLiteral("edit"));
    EXPECT_EQ(readText(actions.at(1).at(0).toJsonObject(), u"name"), QStringLiteral("Sala 3"));

    const auto body = pointOf(0, Part::card);
    ASSERT_TRUE(body);
    click(*body);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(readText(activated.first().first().toJsonObject(), u"name"), QStringLiteral("Sala 1"));
    // The click on the body added nothing to the pill and button counts.
    EXPECT_EQ(pills.count(), 1);
    EXPECT_EQ(actions.count(), 2);

    // The gap between two cards belongs to neither.
    const QRect second = list->view()->visualRect(list->view()->model()->index(1, 0));
    // A row's rectangle includes the gap above its card, so a point half a gap below the top is
    // inside row 1 but above what is drawn as the card.
    click(QPoint(second.center().x(), second.top() + RecordCardDelegate::gap / 2));
    EXPECT_EQ(activated.count(), 1);

    QHelpEvent tip(QEvent::ToolTip, *edit, list->view()->viewport()->mapToGlobal(*edit));
    QCoreApplication::sendEvent(list->view()->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Editar"));
    QToolTip::hideText();
}

// The points are taken while the pill and the buttons still show. Afterwards the same places are
// clicked, to prove that hidden parts do not keep answering.
TEST_F(CardListTest, AReadOnlyListHidesButtonsAndIgnoresClicksOnCards)
{
    QSignalSpy actions(list, &DataCardList::actionTriggered);
    QSignalSpy activated(list, &DataCardList::cardActivated);
    QSignalSpy pills(list, &DataCardList::pillClicked);
    const auto button = pointOf(0, RecordCardDelegate::Part::button);
    ASSERT_TRUE(button);
    const auto pill = pointOf(0, RecordCardDelegate::Part::pill);
    ASSERT_TRUE(pill);

    // Three separate switches: without buttons and pill, a click there would fall through to the
    // card, so the card must be made inactive as well.
    list->setShowActions(false);
    list->setShowPill(false);
    list->setActivatable(false);
    click(*button);
    click(*pill);
    click(QPoint(60, 30));
    list->view()->setFocus();
    // The keyboard is a second way to activate a card and has to obey the same switch.
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(pills.count(), 0);
    EXPECT_EQ(activated.count(), 0);
    EXPECT_FALSE(pointOf(0, RecordCardDelegate::Part::button));
}

TEST_F(CardListTest, AFittingListGrowsWithItsCardsAndNeverScrolls)
{
    list->setFitsContent(true);
    // Read before any event runs, so the new height is set within the call. Three cards need only
    // two gaps, as the first one has none above it.
    const int three = list->height();
    EXPECT_EQ(three, 3 * RecordCardDelegate::cardHeight + 2 * RecordCardDelegate::gap);
    QCoreApplication::processEvents();
    // QRect::bottom() is the last pixel inside the rectangle, so the edge is one further.
    EXPECT_EQ(list->view()->visualRect(list->view()->model()->index(2, 0)).bottom() + 1, three)
        << "the last card ends where the list does";
    list->model()->appendRecords(rooms(5).mid(3));
    QCoreApplication::processEvents();
    // Rooms 4 and 5 each bring a card and the gap above it.
    EXPECT_EQ(list->height(), three + 2 * (RecordCardDelegate::cardHeight + RecordCardDelegate::gap));
    EXPECT_EQ(list->view()->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(list->view()->verticalScrollBar()->isVisible());
    // The height follows the rows that pass the search, not all the records: one match leaves one
    // card and no gap.
    list->proxy()->setSearchText(QStringLiteral("sala 4"));
    EXPECT_EQ(list->height(), RecordCardDelegate::cardHeight);

    // Back in the usual mode all five cards return, but the window is only 200 px high, so the
    // list takes the height it is given and scrolls.
    list->setFitsContent(false);
    list->proxy()->setSearchText(QString());
    resizeWindow(700, 200);
    QCoreApplication::processEvents();
    EXPECT_LT(list->height(), 5 * RecordCardDelegate::cardHeight);
    EXPECT_GT(list->view()->verticalScrollBar()->maximum(), 0);
}

namespace {

// A stock-like table: the item's name shares the room with eight fixed columns, the last its buttons.
QList<DataColumn> wideColumns()
{
    // Column 0 is the name, 1 to 6 are plain texts, 7 is the status and 8 the buttons. The tests
    // below rely on these positions.
    QList<DataColumn> columns { DataColumn::text(QStringLiteral("name"), QStringLiteral("Item")) };
    const char* titles[] = { "Categoria", "Estoque", "Quantidade", "Mínimo", "Custo", "Venda" };
    const int widths[] = { 150, 140, 170, 100, 120, 120 };
    // The keys "0" to "5" match no field of namedRows(), so these columns matter for their titles
    // and widths only. The six widths add up to 800 px, and the status brings the fixed part to
    // 970.
    for (int i = 0; i < 6; ++i)
        columns.append(DataColumn::text(QString::number(i), QString::fromUtf8(titles[i])).withWidth(widths[i]));
    columns.append(DataColumn::badges(QStringLiteral("Status"), statusBadge).withWidth(170));
    DataColumn buttons = DataColumn::actionButtons(
        { { QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Visualizar") },
            { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } });
    // The key lets cellRect() find the buttons by name.
    buttons.key = QStringLiteral("actions");
    columns.append(buttons);
    return columns;
}

// Adds nothing to the kit's fixture and only groups the tests. Each one builds its own table,
// because when it is filled, shown and sized is part of what is tested.
class DataTableWidthsTest : public KitTest
{
};

JsonList namedRows()
{
    JsonList rows;
    for (int id = 1; id <= 30; ++id)
        rows.append(
            { { QStringLiteral("id"), id }, { QStringLiteral("name"), QStringLiteral("Resina composta A%1").arg(id) },
                { QStringLiteral("status"), QStringLiteral("pending") } });
    return rows;
}

} // namespace

// On a 1024, 1366 or 1920 px window (the table as wide as a page leaves it beside the sidebar), the name
// column keeps its minimum and every row's buttons are on screen, however the other columns fare; past
// their minimums the table scrolls sideways with both held at its edges.
TEST_F(DataTableWidthsTest, TheNameColumnAndTheButtonsStayOnScreenAtEveryWindowWidth)
{
    auto* table = place(new DataTable);
    table->setColumns(wideColumns());
    table->setRecords(namedRows());
    table->show();
    // Taken from the same actions as the column, so the least width follows the list of buttons.
    const int buttonsWidth = ActionButtonStrip(wideColumns().last().actions).fullWidth();
    // At 1366 the table gets 1366 - 272 = 1094 px, less than the 970 of the fixed columns plus 200
    // for the name. It must still fit without scrolling, so the given widths can shrink towards
    // their minimums. At 1024 only 752 px are left and the minimums no longer fit.
    const struct
    {
        int window;
        bool scrolls;
    } cases[] = { { 1024, true }, { 1366, false }, { 1920, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // The sidebar and the page's margins take 272 px.
        resizeWindow(c.window - 272);
        settleLayouts();
        QScrollBar* sideways = table->view()->horizontalScrollBar();
        EXPECT_EQ(sideways->maximum() > 0, c.scrolls);
        EXPECT_EQ(table->nameColumn(), 0);
        // The two ends are the hard cases: at the start the buttons would be off to the right, and
        // at the end the name off to the left.
        for (const int at : { sideways->minimum(), sideways->maximum() }) {
            sideways->setValue(at);
            settleLayouts();
            const QRect shown = table->view()->viewport()->rect();
            // Asks for the cell by record id and column key, and gets the place where it is shown,
            // whether the main view or a pinned one draws it.
            const QRect name = table->cellRect(QStringLiteral("1"), QStringLiteral("name"));
            const QRect buttons = table->cellRect(QStringLiteral("1"), QStringLiteral("actions"));
            EXPECT_GE(name.width(), 200);
            EXPECT_TRUE(shown.contains(name)) << "the name column is in view, scrolled to " << at;
            EXPECT_GE(buttons.width(), buttonsWidth);
            EXPECT_TRUE(shown.contains(buttons)) << "the buttons are in view, scrolled to " << at;
        }
        sideways->setValue(sideways->maximum() / 2);
        settleLayouts();
        grabToPng(&m_window, QStringLiteral("data_table_widths_%1").arg(c.window));
    }
}

// A tick column leads the rows: when the columns overflow it stays first, held at the start with the name
// column after it, and a tick there still answers for its row.
TEST_F(DataTableWidthsTest, TheTickColumnStaysFirstBeforeThePinnedName)
{
    auto* table = place(new DataTable);
    QList<DataColumn> columns = wideColumns();
    // No row is ticked: only the place of the column and the signal of a click matter here.
    DataColumn tick = DataColumn::checkBoxes([](const QJsonObject&) { return false; });
    tick.key = QStringLiteral("selected");
    columns.prepend(tick);
    table->setColumns(columns);
    table->setRecords(namedRows());
    table->show();
    QSignalSpy toggled(table, &DataTable::checkToggled);
    for (const int window : { 1024, 1366 }) {
        SCOPED_TRACE(window);
        resizeWindow(window - 272);
        settleLayouts();
        QScrollBar* sideways = table->view()->horizontalScrollBar();
        EXPECT_EQ(sideways->maximum() > 0, window == 1024);
        // The tick column was prepended, so the name is now column 1, and the table has to find it
        // there instead of taking the first column.
        EXPECT_EQ(table->nameColumn(), 1);
        for (const int at : { sideways->minimum(), sideways->maximum() }) {
            sideways->setValue(at);
            settleLayouts();
            const QRect shown = table->view()->viewport()->rect();
            const QRect box = table->cellRect(QStringLiteral("2"), QStringLiteral("selected"));
            const QRect name = table->cellRect(QStringLiteral("2"), QStringLiteral("name"));
            EXPECT_TRUE(shown.contains(box)) << "scrolled to " << at;
            EXPECT_TRUE(shown.contains(name)) << "scrolled to " << at;
            EXPECT_EQ(box.left(), shown.left()) << "first, scrolled to " << at;
            // QRect::right() is the last pixel inside the cell, so the name must start exactly one
            // further, with no gap and no overlap between the two held columns.
            EXPECT_EQ(box.right() + 1, name.left()) << "the name right after it, scrolled to " << at;
            EXPECT_GE(name.width(), 200);
        }
        grabToPng(&m_window, QStringLiteral("data_table_tick_first_%1").arg(window));
    }
    // Scrolled to the end on the narrow window, the tick is pressed where it is shown: in the pinned start.
    resizeWindow(1024 - 272);
    settleLayouts();
    table->view()->horizontalScrollBar()->setValue(table->view()->horizontalScrollBar()->maximum());
    settleLayouts();
    // The pinned columns are drawn by a view of their own above the main one. A test click goes to
    // the widget it is given and not to the one on top, so the pinned view has to be named here,
    // as that is where a user's press would land.
    auto* pinned = table->findChild<QTableView*>(QStringLiteral("dataTablePinnedStart"));
    ASSERT_TRUE(pinned && pinned->isVisible());
    const QPoint centre = table->cellRect(QStringLiteral("2"), QStringLiteral("selected")).center();
    // The cell is known in the main viewport's coordinates, so the point goes through screen
    // coordinates into those of the pinned view.
    const QPoint on = pinned->viewport()->mapFromGlobal(table->view()->viewport()->mapToGlobal(centre));
    ASSERT_EQ(pinned->indexAt(on).column(), 0);
    QTest::mouseClick(pinned->viewport(), Qt::LeftButton, {}, on);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.first().first().toJsonObject().value(u"id").toInt(), 2);
}

// A column kept in view (the row's status) is held beside the buttons once the columns scroll sideways: it
// shows at either end of the scroll, the columns between scroll beneath it, and a wide table keeps its order.
TEST_F(DataTableWidthsTest, AColumnKeptInViewStaysBesideTheButtonsWhenTheRowsScrollSideways)
{
    QList<DataColumn> columns = wideColumns();
    // Nine columns, so the status is number 7, just before the buttons.
    const int status = int(columns.size()) - 2;
    columns[status].key = QStringLiteral("status");
    columns[status].keptInView = true;
    auto* table = place(new DataTable);
    table->setColumns(columns);
    table->setRecords(namedRows());
    table->show();
    resizeWindow(1024 - 272);
    settleLayouts();
    QScrollBar* sideways = table->view()->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the columns overflow";
    const QRect shown = table->view()->viewport()->rect();
    for (const int at : { sideways->minimum(), sideways->maximum() / 2, sideways->maximum() }) {
        SCOPED_TRACE(at);
        sideways->setValue(at);
        settleLayouts();
        // The three held cells are compared with each other at the start, the middle and the end
        // of the scroll: the status must be clear of the name on one side and of the buttons on
        // the other.
        const QRect name = table->cellRect(QStringLiteral("1"), QStringLiteral("name"));
        const QRect kept = table->cellRect(QStringLiteral("1"), QStringLiteral("status"));
        const QRect buttons = table->cellRect(QStringLiteral("1"), QStringLiteral("actions"));
        EXPECT_TRUE(shown.contains(kept)) << "the status in view";
        EXPECT_GE(kept.width(), dataTableMetrics::badgeColumnMinWidth);
        EXPECT_LE(kept.right(), buttons.left()) << "just before the buttons";
        EXPECT_GE(kept.left(), name.right()) << "clear of the name";
        EXPECT_TRUE(shown.contains(buttons));
    }
    // The columns between scroll beneath it: the last of them comes out from under it at the end.
    const QRect lastMiddle = table->view()->visualRect(table->proxy()->index(0, status - 1));
    EXPECT_LE(lastMiddle.right(), table->cellRect(QStringLiteral("1"), QStringLiteral("status")).left() + 1);
    // The pointer is used again after the window grows, where the held view must be hidden but
    // still exist.
    auto* pinned = table->findChild<QTableView*>(QStringLiteral("dataTablePinnedKept"));
    ASSERT_TRUE(pinned);
    EXPECT_TRUE(pinned->isVisible());
    grabToPng(&m_window, QStringLiteral("data_table_kept_in_view_1024"));

    resizeWindow(1920 - 272);
    settleLayouts();
    EXPECT_EQ(sideways->maximum(), 0);
    EXPECT_FALSE(pinned->isVisible()) << "nothing held once every column fits";
    // Holding the column must not leave it moved: once everything fits, its visual place equals
    // its number again.
    EXPECT_EQ(table->view()->horizontalHeader()->visualIndex(status), status) << "in its own place";
}

// A table filled and laid out before its window opens (a dialog builds it first) shows its pinned columns on
// the rows they belong to, under the table's own titles.
TEST_F(DataTableWidthsTest, PinnedColumnsOfATableFilledBeforeItShowsStayOnTheirRows)
{
    resizeWindow(700);
    auto* table = new DataTable;
    table->setColumns(wideColumns());
    table->setRecords(namedRows());
    // The table gets a size, columns and rows while it has no window, so the pinned views are
    // first laid out against a geometry that changes when the table is placed and shown.
    table->resize(600, 400);
    place(table);
    table->show();
    settleLayouts();
    ASSERT_GT(table->view()->horizontalScrollBar()->maximum(), 0) << "the columns overflow";
    const int name = table->nameColumn();
    const int actions = table->actionsColumn();
    for (const int row : { 0, 3 }) {
        SCOPED_TRACE(row);
        // Column 3 is not pinned and comes from the main view, so its top is the true place of the
        // row. The held name and buttons must share it, or they would seem to belong to another
        // record.
        const QRect middle = table->view()->visualRect(table->proxy()->index(row, 3));
        EXPECT_EQ(table->shownCellRect(row, name).top(), middle.top());
        EXPECT_EQ(table->shownCellRect(row, actions).top(), middle.top());
    }
    auto* pinned = table->findChild<QTableView*>(QStringLiteral("dataTablePinnedStart"));
    ASSERT_TRUE(pinned);
    // The pinned view draws titles as well, so it must start at the same height as the table's
    // header. mapTo() needs the main view to be an ancestor of the pinned one.
    EXPECT_EQ(pinned->mapTo(table->view(), QPoint()).y(),
        table->view()->horizontalHeader()->mapTo(table->view(), QPoint()).y());
    grabToPng(&m_window, QStringLiteral("data_table_pinned_before_shown"));
}

// Tables without a growing column keep one height for every row, however long their texts, in the main view and
// in the pinned ones.
TEST_F(DataTableWidthsTest, RowsOfATableWithoutAGrowingColumnAreAllOneHeight)
{
    resizeWindow(700);
    QList<DataColumn> columns = wideColumns();
    // The note may use two lines, and its text is much longer than that. A table that sized rows
    // by their text would give itself away here.
    columns.insert(1, DataColumn::text(QStringLiteral("note"), QStringLiteral("Observação")).withLines(2));
    JsonList rows = namedRows();
    for (QJsonObject& row : rows)
        row.insert(
            QStringLiteral("note"), QStringLiteral("uma observação longa que não cabe em duas linhas ").repeated(8));
    auto* table = place(new DataTable);
    table->setColumns(columns);
    table->setRecords(rows);
    table->show();
    settleLayouts();
    QList<const QTableView*> views { table->view() };
    // A missing view is added as null and caught by the assert in the loop, before anything is
    // read from it.
    for (const char* name : { "dataTablePinnedStart", "dataTablePinnedEnd" })
        views.append(table->findChild<QTableView*>(QString::fromLatin1(name)));
    for (const QTableView* view : views) {
        ASSERT_TRUE(view && view->isVisible()) << "the columns overflow: both edges are pinned";
        SCOPED_TRACE(view->objectName().toStdString());
        for (int row = 0; row < view->model()->rowCount(); ++row)
            EXPECT_EQ(view->rowHeight(row), dataTableMetrics::rowHeight) << row;
    }
}

namespace {

// The numbers needed to judge a layout, read together once the table has come to rest: the widths
// of all columns, the room left for them, whether the rows scroll, and how far the columns scroll
// sideways.
struct SettledColumns
{
    int sum = 0;
    int viewport = 0;
    bool downwards = false;
    int sideways = 0;
};

SettledColumns settledColumns(const DataTable& table)
{
    SettledColumns settled;
    const QHeaderView* header = table.view()->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        settled.sum += header->sectionSize(column);
    settled.viewport = table.view()->viewport()->width();
    // A scroll bar with a maximum above 0 has something to scroll, which tells more than its
    // visibility would.
    settled.downwards = table.view()->verticalScrollBar()->maximum() > 0;
    settled.sideways = table.view()->horizontalScrollBar()->maximum();
    return settled;
}

// Lets the view lay its rows out, which it does from a zero timer.
void settleTable()
{
    // One round can bring about the next: laying out the rows may bring the scroll bar, which
    // narrows the viewport and makes the columns change again.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        settleLayouts();
    }
}

} // namespace

// Whether the rows bring a vertical scroll bar or not, whether they come before the table shows or after,
// or replace many rows before the view has laid those out, the columns end filling the viewport left beside
// the bar, and past their minimums the sideways scroll reaches the last column.
TEST_F(DataTableWidthsTest, ColumnsFillTheRoomTheVerticalScrollBarLeaves)
{
    // The moment when rows arrive decides which step sees the scroll bar first, so each size and
    // row count is tried in all three ways.
    enum class Arrival { beforeShowing, afterShowing, replacingManyAtOnce };
    const struct
    {
        QSize window;
        int rows;
        bool overflows;
    } cases[] = { { { 1366, 768 }, 3, false }, { { 1366, 768 }, 30, false }, { { 1024, 700 }, 3, true },
        { { 1024, 700 }, 30, true } };
    for (const auto& c : cases) {
        for (const Arrival arrival : { Arrival::beforeShowing, Arrival::afterShowing, Arrival::replacingManyAtOnce }) {
            SCOPED_TRACE(
                testing::Message() << c.window.width() << " px, " << c.rows << " rows, arrival " << int(arrival));
            resizeWindow(c.window.width() - 272, c.window.height() - 160);
            auto* table = new DataTable;
            table->setColumns(wideColumns());
            // A widget hidden explicitly is not shown along with its parent, so the table stays
            // out of sight until the show() below.
            table->hide();
            place(table);
            settleTable();
            const JsonList rows = namedRows().mid(0, c.rows);
            if (arrival == Arrival::beforeShowing)
                table->setRecords(rows);
            table->show();
            settleTable();
            // Many rows, then a few before the view lays the many out: the bar they would bring never comes.
            if (arrival == Arrival::replacingManyAtOnce)
                table->setRecords(namedRows());
            // In the third way this call follows the one with 30 rows directly, with no events
            // between. With 3 rows to end on, any width set aside for the larger list's scroll bar
            // has to be given back.
            if (arrival != Arrival::beforeShowing)
                table->setRecords(rows);
            settleTable();
            const SettledColumns settled = settledColumns(*table);
            EXPECT_EQ(settled.downwards, c.rows == 30);
            // maximumViewportSize() is the viewport as it would be without scroll bars, so the
            // viewport and the bar's width together must fill it exactly.
            EXPECT_EQ(settled.viewport + (settled.downwards ? table->view()->verticalScrollBar()->width() : 0),
                table->view()->maximumViewportSize().width());
            // The scroll must reach the end and no further: with 1000 px of columns in a viewport
            // of 740, its maximum is 260. When the columns fit, they fill the viewport to the
            // pixel.
            if (c.overflows)
                EXPECT_EQ(settled.sideways, settled.sum - settled.viewport);
            else
                EXPECT_EQ(settled.sum, settled.viewport);
            // Deleted here so that the next round starts without this table in the window.
            delete table;
        }
    }
}

namespace {

// Many amounts, the widest `widest` at `at`; the others short.
JsonList amountRows(int count, int at, const QString& widest)
{
    // Ids count from 1, so `at` is an id and not an index. The other amounts stay at two digits
    // through id % 90, far shorter than the widest, which makes the one row at `at` decide the
    // width.
    JsonList rows;
    for (int id = 1; id <= count; ++id)
        rows.append({ { QStringLiteral("id"), id }, { QStringLiteral("name"), QStringLiteral("Guia %1").arg(id) },
            { QStringLiteral("total"), id == at ? widest : QStringLiteral("R$ %1,00").arg(id % 90) } });
    return rows;
}

// The width asked for is only 80 px, too little for the long amounts, so a wider column can only
// come from keepingWholeText().
QList<DataColumn> amountColumns()
{
    return { DataColumn::text(QStringLiteral("name"), QStringLiteral("Guia")),
        DataColumn::text(QStringLiteral("total"), QStringLiteral("Total")).withWidth(80).keepingWholeText() };
}

} // namespace

// A column that keeps its texts whole is as wide as its widest text, wherever that row stands in a long list,
// once the table is on screen; texts of records replaced before that are not kept.
TEST_F(DataTableWidthsTest, AWholeTextColumnTakesTheWidestOfEveryRowOnceShown)
{
    // Two lines, the second the longer one, so the column has to measure line by line and not stop
    // at the first.
    const QString widest = QStringLiteral("R$ 1.234.567.890,00\nPago R$ 1.234.567.890,00 · Glosa R$ 0,00");
    // Longer than either line of the text that stays, so if its width were remembered, the upper
    // limit below would be passed.
    const QString replaced = QStringLiteral("R$ 9.999.999.999.999.999,00 · R$ 9.999.999.999.999.999,00");
    const struct
    {
        const char* name;
        int rows;
        int at;
        bool replacedFirst;
    } cases[] = { { "a short list", 5, 3, false }, { "its last row", 2000, 2000, false },
        { "its first row", 2000, 1, false }, { "a list replaced before showing", 2000, 1500, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resizeWindow(1366 - 272, 768 - 160);
        auto* table = place(new DataTable);
        table->setColumns(amountColumns());
        if (c.replacedFirst)
            table->setRecords(amountRows(c.rows, 7, replaced));
        // In the last case this replaces the longer texts before the table has been shown at all.
        table->setRecords(amountRows(c.rows, c.at, widest));
        table->show();
        settleTable();
        // section() from 1 on gives the text after the line break, which is the longer line.
        const int widestLine = QFontMetrics(table->view()->font()).horizontalAdvance(widest.section(u'\n', 1));
        const int width = table->view()->columnWidth(1);
        // The column may be from 32 to 47 px wider than the text: a line of 280 px allows widths
        // from 312 to 327. The lower limit guards against cut text, and the upper one against a
        // width left over from other records.
        EXPECT_GE(width, widestLine + 32) << "the widest text whole";
        EXPECT_LT(width, widestLine + 48) << "no wider than the widest text shown";
        delete table;
    }
}

// Sharing columns split the room by their parts, a part too small for a column's least width gives way to it,
// and fixed columns keep theirs; equal parts split as evenly as before, the first taking the odd pixels.
TEST(DataColumnShares, TheRoomGoesByPartsAboveEachLeastWidth)
{
    // The last number of a column is its part and the one before it its least width. Parts 8 and
    // 32 of 100 px would give 20 and 80, but the first needs 40, so the other gets the remaining
    // 60. With 30 of 120 px fixed, the 90 left split 1 to 2 into 30 and 60.
    const struct
    {
        QList<DataColumnRoom> columns;
        int room;
        QList<int> widths;
    } cases[] = {
        { { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } }, 100, { 34, 33, 33 } },
        { { { 0, 0, 1 }, { 0, 0, 3 } }, 100, { 25, 75 } },
        { { { 0, 40, 8 }, { 0, 0, 32 } }, 100, { 40, 60 } },
        { { { 30, 30, 1 }, { 0, 0, 1 }, { 0, 0, 2 } }, 120, { 30, 30, 60 } },
        { { { 0, 0, 8 }, { 0, 0, 9 }, { 0, 0, 20 } }, 370, { 80, 90, 200 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        const DataColumnWidths laid = layOutDataColumns(c.columns, c.room);
        EXPECT_EQ(laid.widths, c.widths);
        // In all these cases the least widths fit into the room, so nothing may be reported as
        // overflowing.
        EXPECT_FALSE(laid.overflows);
    }
}

// A column given its title's least width shows that title whole: the width is not a fraction short of it.
TEST(DataTableHeaderTitles, ATitleAtItsLeastWidthIsNeverCut)
{
    QTableView view;
    const DataTableHeader* header = setUpDataTableView(&view);
    // Titles are measured in semi-bold, which is wider than the header's usual weight; measuring
    // in the plain font would let a column that is too narrow pass.
    QFont title = header->font();
    title.setWeight(QFont::DemiBold);
    for (const QString& text : { QStringLiteral("Data e hora"), QStringLiteral("Profissional"),
             QStringLiteral("Anexos"), QStringLiteral("Conteúdo") }) {
        SCOPED_TRACE(text.toStdString());
        // elidedText() returns the text unchanged only if it fits, and otherwise ends it with an
        // ellipsis. The padding on both sides is taken off first, because titleRoom() is compared
        // here as the width of the whole section.
        const QString shown = QFontMetrics(title).elidedText(
            text, Qt::ElideRight, header->titleRoom(text) - 2 * dataTableMetrics::cellPaddingX);
        EXPECT_EQ(shown, text);
    }
}

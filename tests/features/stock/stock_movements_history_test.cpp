// The movements history: its columns by detail, the texts of a movement, the filters it sends and its files.

#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/models/stock_history_columns.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/widgets/stock_history_compact_model.h"
#include "features/stock/widgets/stock_history_table_model.h"

#include "recording_desktop.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Keeps the order of the columns, so a caller that joins the result with | checks in one string
// both which columns there are and how they follow one another.
QStringList titles(const QList<StockHistoryColumn>& columns)
{
    QStringList list;
    for (const StockHistoryColumn& column : columns)
        list.append(column.title);
    return list;
}

// Looks a column up by its shown title and runs its value function on the movement. A title that
// is not there gives "<no column>" and not an empty string, so a test that expects an empty cell
// still fails when the column itself is gone.
QString cell(const QList<StockHistoryColumn>& columns, const QString& title, const QJsonObject& movement)
{
    for (const StockHistoryColumn& column : columns) {
        if (column.title == title)
            return column.value(movement);
    }
    return QStringLiteral("<no column>");
}

// The table's own delegate paints exactly what the style's plain one does.
// The type column is left out: it draws the type's pill.
bool drawsAsTheStyle(QTableView* table)
{
    // Movimentação comes second, right after Data/hora, in the column lists of the three modes, so
    // a fixed index finds it whatever mode the table is in.
    const int typeColumn = 1;
    // Viewport coordinates, measured once and used for both pictures. The full viewport height
    // covers the pills of the visible rows.
    const QRect type(
        table->columnViewportPosition(typeColumn), 0, table->columnWidth(typeColumn), table->viewport()->height());
    // Both pictures go through the same step: grab the viewport, then black out the type column,
    // so a pill cannot make them differ. The painter is a temporary and has finished before the
    // image is returned.
    const auto grabbed = [table, type] {
        QImage image = table->viewport()->grab().toImage();
        QPainter(&image).fillRect(
            QRect(type.topLeft() * image.devicePixelRatio(), type.size() * image.devicePixelRatio()), Qt::black);
        return image;
    };
    // A view does not own the delegate it is given. The table's own one therefore survives the
    // swap, and it has to be put back before the local plain delegate is destroyed at the end of
    // the function.
    QAbstractItemDelegate* own = table->itemDelegate();
    const QImage drawn = grabbed();
    QStyledItemDelegate style;
    table->setItemDelegate(&style);
    const QImage expected = grabbed();
    table->setItemDelegate(own);
    // Images compare pixel by pixel, with no tolerance: a text shifted by one pixel is enough to
    // return false.
    return drawn == expected;
}

} // namespace

// Checks the columns against whole lists of titles, so a column added, lost, renamed or moved
// fails here. The quantity is titled "Quantidade" in the simple and medium modes but "Qtd" in the
// advanced one, which matters to code that finds a column by its title.
TEST(StockHistoryColumns, EachDetailViewAndCostRightHasItsColumns)
{
    const struct
    {
        StockHistoryMode mode;
        // True for the history of the whole stock, false for that of a single item, where the Item
        // column is dropped and the rest keep their order.
        bool general;
        // False takes away "Valor unit." and leaves the other columns as they are.
        bool costs;
        QString expected;
    } cases[] = {
        { StockHistoryMode::simple, true, true,
            "Data/hora|Movimentação|Item|Quantidade|Valor unit.|Atividade|Paciente|Responsável|Observações" },
        { StockHistoryMode::medium, true, true,
            "Data/hora|Movimentação|Item|Saldo antes|Quantidade|Valor unit.|Saldo após|Atividade|Paciente|"
            "Responsável|Motivo|Observações" },
        { StockHistoryMode::advanced, true, true,
            "Data/hora|Movimentação|Item|Saldo antes|Qtd|Valor unit.|Saldo após|Lote|Validade|Estoque|Lugar|Marca|"
            "Fornecedor|Atividade|Paciente|Responsável|Motivo|Observações" },
        { StockHistoryMode::simple, true, false,
            "Data/hora|Movimentação|Item|Quantidade|Atividade|Paciente|Responsável|Observações" },
        { StockHistoryMode::simple, false, true,
            "Data/hora|Movimentação|Quantidade|Valor unit.|Atividade|Paciente|Responsável|Observações" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(stockHistoryColumns(c.mode, c.general, c.costs)).join(u'|'), c.expected)
            << c.expected.toStdString();
}

TEST(StockHistoryColumns, AMovementsTextsColoursAndUsers)
{
    // The advanced mode with both flags on holds each column looked up below; Lote, Validade and
    // Estoque are missing from the smaller modes.
    const auto columns = stockHistoryColumns(StockHistoryMode::advanced, true, true);
    // The quantity is a text and the balances are numbers, as both forms have to be read. The
    // balance falls from 9 to 1, which would colour another type red, so the blue expected below
    // shows that the type is looked at before the balances.
    const QJsonObject transfer { { "type", "transfer" }, { "quantity", "2.500" }, { "previous_quantity", 9 },
        { "new_quantity", 1 }, { "location", QJsonObject { { "name", "Central" } } },
        { "destination_location", QJsonObject { { "name", "Sala 2" } } },
        { "lot", QJsonObject { { "batch_number", "L7" }, { "expiry_date", "2026-03-31" } } } };
    EXPECT_EQ(cell(columns, "Movimentação", transfer), u"Transferência de Central para Sala 2");
    EXPECT_EQ(cell(columns, "Estoque", transfer), u"Central para Sala 2");
    // The text "2.500" is read as the number 2.5, then written without its trailing zeros and with
    // a decimal comma.
    EXPECT_EQ(cell(columns, "Qtd", transfer), u"2,5");
    EXPECT_EQ(cell(columns, "Lote", transfer), u"L7") << "read from the lot when the movement has none";
    EXPECT_EQ(cell(columns, "Validade", transfer), u"31/03/26") << "a calendar date, no zone change";
    EXPECT_EQ(stockHistoryQuantityColor(transfer), u"blue") << "a transfer is blue whatever the balances";
    // Without the names of the stocks the label falls back to the bare word, with no dangling "de"
    // or "para".
    EXPECT_EQ(cell(columns, "Movimentação", QJsonObject { { "type", "transfer" } }), u"Transferência");

    // A type that has no label of its own and no other field, to pin what each text falls back to:
    // a missing quantity reads 0, a missing cost reads as a dash, and the type is shown as it
    // came.
    const QJsonObject bare { { "type", "custom" } };
    EXPECT_EQ(cell(columns, "Qtd", bare), u"0");
    EXPECT_EQ(cell(columns, "Valor unit.", bare), u"—");
    EXPECT_EQ(cell(columns, "Movimentação", bare), u"custom");
    EXPECT_EQ(stockHistoryBadgeColor("custom"), u"neutral");
    // With neither balance present there is no rise or fall to show, so the colour is the same
    // blue as a transfer's.
    EXPECT_EQ(stockHistoryQuantityColor(bare), u"blue");
    // The new balance is a text with a decimal comma: "1,5" has to be read as 1.5, above 1, to
    // give green. Cut down to 1 it would equal the previous balance and show no rise.
    EXPECT_EQ(
        stockHistoryQuantityColor(QJsonObject { { "previous_quantity", 1 }, { "new_quantity", "1,5" } }), u"green");
    EXPECT_EQ(stockHistoryQuantityColor(QJsonObject { { "previous_quantity", 2 }, { "new_quantity", 1 } }), u"red");

    // For this consumption the reason "x" gives way to a fixed text and the note about the lot is
    // left out of its column.
    const QJsonObject automatic { { "type", "consumption" }, { "notes", "Lote L1" }, { "reason", "x" } };
    EXPECT_EQ(cell(columns, "Motivo", automatic), u"Consumo automático");
    EXPECT_EQ(cell(columns, "Observações", automatic), u"");
    // An ordinary exit also counts as automatic consumption through the wording of its reason, yet
    // it keeps its note. Being automatic is thus not enough on its own to blank the notes.
    const QJsonObject procedure { { "type", "out" }, { "reason", "Consumo em procedimento 4" }, { "notes", "ok" } };
    EXPECT_TRUE(stockHistoryIsAutoConsumption(procedure));
    EXPECT_EQ(cell(columns, "Observações", procedure), u"ok");

    // Id 4 comes first without a name and again at the end as Caio, and one id is a text. The list
    // thus holds a repeated user, a late name and an id of the wrong type.
    const JsonList movements { QJsonObject { { "user", QJsonObject { { "id", 4 } } } },
        QJsonObject { { "user", QJsonObject { { "id", "7" }, { "name", "Texto" } } } },
        QJsonObject { { "user", QJsonObject { { "id", 2 }, { "name", "Bia" } } } },
        QJsonObject { { "user", QJsonObject { { "id", 4 }, { "name", "Caio" } } } } };
    // Four movements give two users: the first puts id 4 in front, the text "7" is dropped, id 2
    // follows, and the last one gives id 4 its name without moving it.
    const QList<QPair<qint64, QString>> users = stockHistoryUsers(movements);
    ASSERT_EQ(users.size(), 2) << "a text id is not offered";
    EXPECT_EQ(users[0], qMakePair(qint64(4), QStringLiteral("Caio"))) << "the later name, the first position";
    EXPECT_EQ(users[1], qMakePair(qint64(2), QStringLiteral("Bia")));
    // A user who has an id but no name leaves the cell empty; the id is not shown in its place.
    EXPECT_EQ(cell(columns, "Responsável", movements[0]), u"");

    // Nothing given and an empty permission list both show the costs. They are hidden when the
    // list has entries and "values.costs" is not among them, so an empty list does not mean that
    // nothing is allowed.
    EXPECT_TRUE(stockHistorySeesCosts(std::nullopt));
    EXPECT_TRUE(stockHistorySeesCosts(QJsonObject { { "permissions", QJsonArray {} } }));
    EXPECT_FALSE(stockHistorySeesCosts(QJsonObject { { "permissions", QJsonArray { "stock.read" } } }));
    EXPECT_TRUE(stockHistorySeesCosts(QJsonObject { { "permissions", QJsonArray { "values.costs" } } }));
}

TEST(StockHistoryFiles, CsvQuotingAndJsonKeepTheColumnOrder)
{
    // In this set Observações is the last column, so the note under test ends the file and can be
    // checked by the tail alone.
    const auto columns = stockHistoryColumns(StockHistoryMode::simple, false, false);
    const struct
    {
        QString notes;
        // The field as it stands in the file. A semicolon, a line break or a quote puts the field
        // between quotes, and a quote inside it is doubled; plain text stays bare.
        QString written;
    } cases[] = { { "a;b", "\"a;b\"" }, { "linha\nduas", "\"linha\nduas\"" }, { "diz \"oi\"", "\"diz \"\"oi\"\"\"" },
        { "simples", "simples" } };
    for (const auto& c : cases) {
        const QByteArray csv = stockHistoryCsv({ QJsonObject { { "notes", c.notes } } }, columns);
        // The file opens with the three bytes of the UTF-8 byte order mark. This is asserted first
        // because the checks that follow cut those three bytes off before they decode the text.
        ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
        // The separator is part of the expected tail, so the whole field is compared: "simples"
        // put between quotes would not pass.
        EXPECT_TRUE(QString::fromUtf8(csv.mid(3)).endsWith(u';' + c.written)) << c.notes.toStdString();
    }
    // Balances below zero stay numbers in the file; a note that starts like a formula is still guarded.
    const QByteArray figures
        = stockHistoryCsv({ QJsonObject { { "type", "out" }, { "previous_quantity", 1 }, { "quantity", 2.5 },
                              { "new_quantity", "-1,5" }, { "notes", "-x" } } },
            stockHistoryColumns(StockHistoryMode::medium, false, false));
    // Read field by field: no date, the type, 1 before, 2,5 moved, -1,5 after, then four empty
    // fields for activity, patient, responsible and reason. The note gets an apostrophe in front,
    // while the balance that also starts with a minus does not.
    EXPECT_TRUE(QString::fromUtf8(figures).endsWith(u"\n;Saída;1;2,5;-1,5;;;;;'-x")) << figures.toStdString();
    // With no movements the CSV still has its header, with no line break after it, while the JSON
    // is an empty list.
    const QByteArray empty = stockHistoryCsv({}, columns);
    EXPECT_EQ(QString::fromUtf8(empty.mid(3)),
        u"Data/hora;Movimentação;Quantidade;Atividade;Paciente;Responsável;Observações");
    EXPECT_EQ(stockHistoryJson({}, columns), "[]");

    // The JSON holds what the table shows and not the raw movement: its keys are the column titles
    // and its values are texts, so the number 3 is written as "3".
    const QByteArray json = stockHistoryJson({ QJsonObject { { "type", "in" }, { "quantity", 3 } } }, columns);
    const QJsonArray parsed = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(parsed.size(), 1);
    EXPECT_EQ(parsed[0].toObject().value("Movimentação").toString(), u"Entrada");
    EXPECT_EQ(parsed[0].toObject().value("Quantidade").toString(), u"3");
    // The order is looked up in the bytes because a parsed QJsonObject sorts its keys and would
    // hide it. The second search text stops before the first accented letter of the title, so it
    // stays plain ASCII.
    EXPECT_LT(json.indexOf("Data/hora"), json.indexOf("Observa")) << "keys in column order";
    EXPECT_TRUE(json.contains("\n    \"Data/hora\": \"\"")) << "two-space indent";
    EXPECT_EQ(stockHistoryFileName(QDate(2025, 3, 14), "csv"), u"movimentacoes-2025-03-14.csv");
}

// Takes the history of one item through a cancelled date pick, a change of mode, a type filter and
// an export. The count of requests made before the first step tells which of them ask the service
// again.
TEST_F(StockScreenTest, TheItemHistoryFiltersByTypeAndExportsWhatItShows)
{
    // The export writes into a temporary folder, which goes away with the test. The folder and the
    // file opener are overridden before the view is made, so nothing in the view can have picked
    // up others.
    QTemporaryDir downloads;
    DownloadsFolder folder(downloads.path());
    scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, folder);
    RecordingFileOpener opener;
    scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    session();
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({ .itemId = QStringLiteral("si1") }));
    ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible(); }));
    EXPECT_GT(view.table()->model()->rowCount(), 0);
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").back().queryValue("item_id"), u"si1");
    // Taken once the first load is on screen; the later checks compare against it.
    const std::size_t calls = service().requestsTo("GET", "/v1/stock/movements").size();

    // The period's calendar runs from 1 January six years back to 1 January six years ahead.
    auto* from = view.findChild<StockDateField*>("stockHistoryFrom");
    ASSERT_NE(from, nullptr);
    for (AppIconButton* button : from->findChildren<AppIconButton*>())
        if (button->toolTip() == u"Escolher data")
            button->click();
    QCalendarWidget* calendar = nullptr;
    // The condition also stores the calendar it finds, so after the wait the pointer is set and
    // the picker is open. The picker may not be there right after the click.
    ASSERT_TRUE(waitUntil([&] {
        AppDialog* picker = visibleDialog<AppDialog>();
        return picker && (calendar = picker->findChild<QCalendarWidget*>()) != nullptr;
    }));
    // The year comes from the clinic's clock and not from the system date, the same source the
    // limits are checked against. With 2026 the calendar runs from 1 January 2020 to 1 January
    // 2032.
    const int year = readProvider(clinicClockProvider).today().year();
    EXPECT_EQ(calendar->minimumDate(), QDate(year - 6, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(year + 6, 1, 1));
    visibleDialog<AppDialog>()->reject();
    // The dialog has to be gone before the requests are counted, so that whatever closing it sets
    // off has had its chance to run.
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppDialog>() == nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").size(), calls) << "a cancelled pick changes nothing";

    view.setMode(StockHistoryMode::advanced);
    // Index 3 holds because the view shows one item: without the Item column the order is date,
    // type, balance before, quantity. In the whole stock's history the same column would be at 4.
    EXPECT_EQ(view.table()->model()->headerData(3, Qt::Horizontal).toString(), u"Qtd");
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").size(), calls) << "a mode change calls nothing";

    auto* type = view.findChild<QComboBox*>("stockHistoryType");
    ASSERT_NE(type, nullptr);
    // Found by the value the service knows, "out", and not by the label shown in the menu.
    const int exits = type->findData(QStringLiteral("out"));
    type->setCurrentIndex(exits);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it to stand for that choice.
    emit type->activated(exits);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/movements").size() > calls; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").back().queryValue("type"), u"out");
    // The request is recorded before its answer reaches the view. Waiting for the movements
    // themselves keeps the export below from writing the unfiltered list.
    ASSERT_TRUE(waitUntil([&] {
        const JsonList& shown = view.movements();
        return std::all_of(
            shown.begin(), shown.end(), [](const QJsonObject& m) { return m.value("type").toString() == u"out"; });
    }));

    view.exportText("csv");
    // The name is built from the clinic's clock, as the export's day is the clinic's day.
    const QString name = "movimentacoes-" + readProvider(clinicClockProvider).today().toString("yyyy-MM-dd") + ".csv";
    QFile file(QDir(downloads.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(u'\n');
    // One line for each movement plus the header. This count relies on the listed notes having no
    // line break, as a quoted note may run over several lines of the file.
    EXPECT_EQ(lines.size(), view.movements().size() + 1);
    // The header is that of the advanced mode chosen above, without Item: the file takes the
    // columns on screen.
    EXPECT_TRUE(lines[0].startsWith(u"Data/hora;Movimentação;Saldo antes;Qtd;"));
    EXPECT_EQ(notices().back(), u"CSV baixado.");
    EXPECT_EQ(opener.opened, QList<QUrl> { QUrl::fromLocalFile(file.fileName()) }) << "the saved file opens";
}

TEST_F(StockScreenTest, AHistoryThatNeverLoadedOffersARetry)
{
    // Replaced before the view is shown, since showing it starts the first load. The message in
    // the answer's body is what ends the notice below.
    service().replace("GET", "/v1/stock/movements", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    session();
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({}));
    auto* spinner = view.findChild<LoadingState*>("stockHistoryLoading");
    ASSERT_NE(spinner, nullptr);
    // No notice yet means that the failure has not come in, so the spinner is seen while the load
    // is still running.
    EXPECT_TRUE(notices().isEmpty() && spinner->isVisible()) << "a spinner while the first load runs";
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().back(), u"Erro ao carregar histórico: Fora do ar");
    auto* retry = view.findChild<QPushButton*>("stockHistoryRetry");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    EXPECT_FALSE(view.table()->isVisible());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(shows(&view, QStringLiteral("Não foi possível carregar o histórico.")));

    // The service now answers with an empty list, so the retry has to leave the error and end on
    // the empty text: an answer with nothing in it is not a failure.
    service().replace("GET", "/v1/stock/movements",
        FakeAnswer::json(QJsonObject { { "movements", QJsonArray {} }, { "item_options", QJsonArray {} } }));
    retry->click();
    auto* empty = view.findChild<QLabel*>("stockHistoryEmpty");
    ASSERT_TRUE(waitUntil([&] { return empty->isVisible(); }));
    EXPECT_TRUE(view.movements().isEmpty());
}

TEST_F(StockScreenTest, TheWholeStocksHistoryFiltersByCategoryStockPlaceAndOffersItsItems)
{
    session();
    // No item id is given, which makes this the history of the whole stock and brings in the
    // general filters checked below.
    StockMovementsHistoryArgs args;
    args.categories = { QJsonObject { { "id", "sc1" }, { "name", "Descartáveis" } },
        QJsonObject { { "id", "sc2" }, { "name", "Materiais restauradores" } } };
    args.stocks = { QJsonObject { { "id", "sl1" }, { "name", "Almoxarifado" } },
        QJsonObject { { "id", "sl2" }, { "name", "Consultório 1" } } };
    // Two places belong to different stocks through location_id and the third has a null one, so
    // the place menu can be checked for a match, a mismatch and no stock at all.
    args.places = { QJsonObject { { "id", "sp1" }, { "name", "Prateleira A" }, { "location_id", "sl1" } },
        QJsonObject { { "id", "sp3" }, { "name", "Gaveta 1" }, { "location_id", "sl2" } },
        QJsonObject { { "id", "sp4" }, { "name", "Armário antigo" }, { "location_id", QJsonValue() } } };
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView(args));
    ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible(); }));
    ASSERT_NE(view.generalFilters(), nullptr);
    // Looks the last request up anew on each call, so it can be used inside a wait.
    const auto lastQuery = [this] { return service().requestsTo("GET", "/v1/stock/movements").back(); };
    // The size of the unfiltered list, needed to tell later that the category filter really
    // shortened it.
    const qsizetype everything = view.movements().size();
    const auto* items = view.findChild<AppMultiChipSelect*>("stockHistoryItems");
    ASSERT_NE(items, nullptr);
    EXPECT_GT(items->options().size(), 5) << "the items the service listed with the movements";
    // One strip reads: the period, the whole stock's filters, then type, responsible and export.
    const QLayout* strip = view.findChild<QWidget*>("stockHistoryFilters")->layout();
    ASSERT_NE(strip, nullptr);
    // Gives the slot of the strip whose widget is the control or holds it, as a control may sit
    // inside a labelled piece. Layout items without a widget, such as spacers, are passed over,
    // and a control outside the strip gives -1.
    const auto placeOf = [strip](const QWidget* control) {
        for (int index = 0; index < strip->count(); ++index) {
            const QWidget* piece = strip->itemAt(index)->widget();
            if (piece && (piece == control || piece->isAncestorOf(control)))
                return index;
        }
        return -1;
    };
    QList<int> order;
    for (const char* name : { "stockHistoryModes", "stockHistoryFrom", "stockHistoryTo", "stockHistoryItems",
             "stockHistoryCategory", "stockHistoryStock", "stockHistoryPlace", "stockHistoryPatient",
             "stockHistoryType", "stockHistoryUser", "stockHistoryExport" })
        order.append(placeOf(view.findChild<QWidget*>(QString::fromLatin1(name))));
    // Consecutive numbers from 0 say more than the order: each control has a slot of its own and
    // nothing else stands between them.
    EXPECT_EQ(order, (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));

    ASSERT_TRUE(chooseOption(view.findChild<AppSelectField*>("stockHistoryCategory"), "Descartáveis"));
    // The category is sent by its name, while the stock and the place further down are sent by
    // their ids.
    ASSERT_TRUE(waitUntil([&] { return lastQuery().queryValue("category") == u"Descartáveis"; }));
    // Waits for a list that is shorter but not empty, so the loop over the movements has something
    // to check and does not run on the old list.
    ASSERT_TRUE(waitUntil([&] { return view.movements().size() < everything && !view.movements().isEmpty(); }));
    for (const QJsonObject& movement : view.movements())
        EXPECT_TRUE(QStringList({ "si1", "si2", "si6", "si7", "si11" }).contains(movement.value("item_id").toString()));

    auto* places = view.findChild<AppSelectField*>("stockHistoryPlace");
    // Choosing sl2 narrows the place menu: Prateleira A belongs to sl1 and drops out, Gaveta 1
    // belongs to sl2 and stays.
    ASSERT_TRUE(chooseOption(view.findChild<AppSelectField*>("stockHistoryStock"), "Consultório 1"));
    ASSERT_TRUE(waitUntil([&] { return lastQuery().queryValue("location_id") == u"sl2"; }));
    QStringList offered;
    for (const AppSelectOption& option : places->options())
        offered.append(option.label);
    EXPECT_EQ(offered, (QStringList { "Todos", "Gaveta 1", "Armário antigo" })) << "a place of no stock goes with all";
    ASSERT_TRUE(chooseOption(places, "Gaveta 1"));
    ASSERT_TRUE(waitUntil([&] { return lastQuery().queryValue("physical_location_id") == u"sp3"; }));
    EXPECT_EQ(view.filterQuery().value("physical_location_id").toString(), u"sp3") << "the PDF asks the same";
    // The filters add up: category, stock and place together match no movement, and the view says
    // so in words of its own.
    ASSERT_TRUE(waitUntil([&] { return shows(&view, "Nenhuma movimentação no filtro."); }));

    // Gaveta 1 is still chosen at this point but belongs to the other stock. Kept in the query, it
    // would ask for a place outside sl1; the category does not depend on the stock and stays.
    ASSERT_TRUE(chooseOption(view.findChild<AppSelectField*>("stockHistoryStock"), "Almoxarifado"));
    ASSERT_TRUE(waitUntil([&] { return lastQuery().queryValue("location_id") == u"sl1"; }));
    EXPECT_EQ(lastQuery().queryValue("physical_location_id"), u"") << "another stock clears the place";
    EXPECT_EQ(lastQuery().queryValue("category"), u"Descartáveis");
}

TEST(StockHistoryColumns, ACompactEntryReadsTheMovementThenTheBalancesThenTheRest)
{
    const QJsonObject movement { { "type", "out" }, { "item_name", "Luva" }, { "quantity", 2 },
        { "previous_quantity", 5 }, { "new_quantity", 3 }, { "patient_name", "Ana" } };
    // The entry is built from the columns it is given, so the same movement reads differently by
    // mode. Here the details join the item and the balances 5 and 3, and the rest follows as title
    // and value. Empty values are left out, but the missing cost is a dash, which is not empty,
    // and so it stays.
    const StockHistoryCompactEntry medium
        = stockHistoryCompactEntry(movement, stockHistoryColumns(StockHistoryMode::medium, true, true));
    EXPECT_EQ(medium.movement, u"Saída");
    EXPECT_EQ(medium.quantity, u"2");
    EXPECT_EQ(medium.details, u"Luva · saldo 5 → 3") << "no moment: left out";
    EXPECT_EQ(medium.extras, u"Valor unit.: — · Paciente: Ana") << "an absent cost still reads as such";
    // Without the Item, balance and cost columns the same movement has nothing left for its
    // details, and the patient is the one extra.
    const StockHistoryCompactEntry simple
        = stockHistoryCompactEntry(movement, stockHistoryColumns(StockHistoryMode::simple, false, false));
    EXPECT_EQ(simple.details, u"") << "an item's simple history has no item and no balances";
    EXPECT_EQ(simple.extras, u"Paciente: Ana");
}

TEST_F(StockScreenTest, ANarrowHistoryListsCompactEntries)
{
    session();
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({ .itemId = QStringLiteral("si1") }));
    ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible(); }));
    // The width decides between the two forms: at 520 the list takes the place of the table, and
    // at 900, at the end of the test, the table comes back.
    view.resize(520, 600);
    ASSERT_TRUE(waitUntil([&] { return view.compactList()->isVisible(); }));
    EXPECT_FALSE(view.table()->isVisible());
    // Both forms show the same movements, one row for each.
    ASSERT_EQ(view.compactList()->model()->rowCount(), view.movements().size());
    // The plain text of an entry starts with the type, two spaces and the quantity, the same two
    // values that the roles below hand out one by one.
    EXPECT_TRUE(view.compactList()->model()->index(0, 0).data().toString().startsWith(u"Entrada  5"));
    // The entry's first line is the type's pill and the quantity in its colour.
    const QModelIndex first = view.compactList()->model()->index(0, 0);
    EXPECT_EQ(first.data(StockHistoryTableModel::TypeLabelRole).toString(), u"Entrada");
    EXPECT_EQ(first.data(StockHistoryTableModel::TypeColorRole).toString(), u"green");
    EXPECT_EQ(first.data(StockHistoryCompactModel::QuantityRole).toString(), u"5");
    EXPECT_GE(view.compactList()->visualRect(first).height(), 40) << "room for the pill and the lines under it";
    // Pending layout work has to be done before the picture is taken, or it could show the view
    // halfway through the change.
    settleLayouts();
    grabToPng(&view, QStringLiteral("stock_history_compact"));
    view.resize(900, 600);
    ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible(); }));
}

TEST_F(StockScreenTest, TheResponsibleMenuOffersTheMovementsUsersAndKeepsTheChosenOne)
{
    // Builds a movement with just what this test needs; the user's id is a number, as a text id
    // would not be offered in the menu.
    const auto movement = [](const QString& id, int user, const QString& name) {
        return QJsonObject { { "id", id }, { "type", "out" }, { "quantity", 1 },
            { "user", QJsonObject { { "id", user }, { "name", name } } } };
    };
    // The service filters by the chosen user.
    service().replace("GET", "/v1/stock/movements", [movement](const RecordedRequest& request) {
        // Ana made two of the three movements, so the menu has to list her once.
        const QJsonArray all { movement("m1", 3, "Ana"), movement("m2", 5, "Bruno"), movement("m3", 3, "Ana") };
        // The filtered answer holds Bruno alone. The menu is made from the movements, so this
        // reload is what could make it lose entries or the choice itself.
        const QJsonArray chosen { movement("m2", 5, "Bruno") };
        return FakeAnswer::json(QJsonObject { { "movements", request.queryValue("user_id") == u"5" ? chosen : all } });
    });
    session();
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({}));
    ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible(); }));
    auto* users = view.findChild<QComboBox*>("stockHistoryUser");
    ASSERT_NE(users, nullptr);
    // Reads the menu as it stands at the moment of the call, so the same helper serves before and
    // after the reload.
    const auto offered = [users] {
        QStringList names;
        for (int i = 0; i < users->count(); ++i)
            names.append(users->itemText(i));
        return names;
    };

    users->showPopup();
    EXPECT_EQ(offered(), (QStringList { "Todos", "Ana", "Bruno" }));
    users->hidePopup();
    const std::size_t calls = service().requestsTo("GET", "/v1/stock/movements").size();
    // The entries carry the user's id, looked up here as a qint64, the type in which
    // stockHistoryUsers gives it.
    const int bruno = users->findData(QVariant::fromValue(qint64(5)));
    users->setCurrentIndex(bruno);
    emit users->activated(bruno);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/movements").size() > calls; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").back().queryValue("user_id"), u"5");
    // One row means that the filtered answer has arrived; the menu's texts are read after that.
    ASSERT_TRUE(waitUntil([&] { return view.table()->model()->rowCount() == 1; }));
    EXPECT_EQ(users->currentText(), u"Bruno") << "the reloaded history still shows whom it is filtered by";
    EXPECT_EQ(offered(), (QStringList { "Todos", "Bruno" }));
}

TEST_F(StockScreenTest, TheMovementsTableDrawsItsCellsAsTheStyleDoes)
{
    // Short texts, coloured bold quantities, a name that wraps, a word too long for its column, a line break and
    // accents: the cells the delegate draws itself and those it leaves to the style.
    const auto movement = [](int i, const QString& name, const QString& notes) {
        // The number sets the variety: odd ones are entries and even ones transfers, and a
        // multiple of 3 has no patient. Number 2, for example, is a transfer of 3 that takes the
        // balance from 10 to 12, with the patient's name filled in.
        return QJsonObject { { "id", QStringLiteral("m%1").arg(i) }, { "type", i % 2 ? "in" : "transfer" },
            { "item_name", name }, { "quantity", 1 + i }, { "previous_quantity", 10 }, { "new_quantity", 10 + i },
            { "unit_cost", 12.5 }, { "created_at", "2026-11-03T13:05:00Z" },
            { "user", QJsonObject { { "id", 1 }, { "name", "Conceição Araújo" } } },
            { "location", QJsonObject { { "name", "Consultório 1" } } },
            { "destination_location", QJsonObject { { "name", "Sala 2" } } }, { "reason", "Uso em atendimento" },
            { "notes", notes }, { "patient_name", i % 3 ? QJsonValue("Ana Lúcia") : QJsonValue() } };
    };
    const QJsonArray movements { movement(1, "Luva", "Conferido"),
        movement(2, "Seringa descartável de três partes com agulha hipodérmica", ""),
        movement(3, "Gaze", "Lote trocado\nna entrada"),
        movement(4, "Soroantiofídicopolivalentemuitoconcentrado", "Ok"), movement(5, "Álcool 70%", "ç ã é") };
    service().replace("GET", "/v1/stock/movements",
        FakeAnswer::json(QJsonObject { { "movements", movements }, { "item_options", QJsonArray {} } }));
    session();
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({}));
    ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible() && view.table()->model()->rowCount() == 5; }));
    // The smallest and the fullest set of columns: the same texts meet different widths, so they
    // wrap or are cut in different places.
    for (const StockHistoryMode mode : { StockHistoryMode::simple, StockHistoryMode::advanced }) {
        view.setMode(mode);
        // The comparison takes two pictures one after the other; a layout still pending could move
        // the cells between them.
        settleLayouts();
        EXPECT_TRUE(drawsAsTheStyle(view.table())) << "mode " << int(mode);
    }
    // The type is a pill; a transfer names its stocks under it and in its tooltip.
    const QModelIndex transfer = view.table()->model()->index(1, 1);
    EXPECT_EQ(transfer.data(StockHistoryTableModel::TypeLabelRole).toString(), u"Transferência");
    EXPECT_EQ(transfer.data(StockHistoryTableModel::TypeColorRole).toString(), u"blue");
    // The same sentence is written in two ways: the line under the pill starts in lower case, the
    // tooltip with a capital.
    EXPECT_EQ(transfer.data(StockHistoryTableModel::TransferLineRole).toString(), u"de Consultório 1 para Sala 2");
    EXPECT_EQ(transfer.data(Qt::ToolTipRole).toString(), u"De Consultório 1 para Sala 2");
    // The first movement is an entry that also carries both stocks, yet its line is empty: the
    // type decides, not the presence of the names.
    EXPECT_TRUE(view.table()->model()->index(0, 1).data(StockHistoryTableModel::TransferLineRole).toString().isEmpty());
    grabToPng(&view, QStringLiteral("stock_history_table"));
    // Rows tall enough for the wrapped texts: the delegate draws their lines itself, where the style puts them.
    view.table()->verticalHeader()->setDefaultSectionSize(60);
    settleLayouts();
    EXPECT_TRUE(drawsAsTheStyle(view.table())) << "wrapped texts shown whole";
}

// The cells keep their laid-out texts between paints: each change a paint can meet draws what the style draws.
TEST_F(StockScreenTest, TheMovementsTableDrawsAsTheStyleDoesAfterItsTextsFontAndColumnsChange)
{
    // Four movements with the same ids and figures whatever the arguments, so a second answer
    // changes the texts of the cells but not the number of rows.
    const auto movements = [](const QString& item, const QString& user) {
        QJsonArray list;
        for (int i = 0; i < 4; ++i)
            list.append(QJsonObject { { "id", QStringLiteral("m%1").arg(i) }, { "type", i % 2 ? "in" : "out" },
                { "item_name", item }, { "quantity", 2 }, { "previous_quantity", 10 }, { "new_quantity", 12 },
                { "created_at", "2026-11-03T13:05:00Z" }, { "user", QJsonObject { { "id", 1 }, { "name", user } } },
                { "notes", "Conferido" } });
        return QJsonObject { { "movements", list }, { "item_options", QJsonArray {} } };
    };
    service().replace("GET", "/v1/stock/movements", FakeAnswer::json(movements("Luva", "Bruno")));
    session();
    StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({}));
    QTableView* table = view.table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 4; }));
    auto* types = view.findChild<QComboBox*>(QStringLiteral("stockHistoryType"));
    ASSERT_TRUE(types);
    // Item comes third, after the date and the type, since no item id is given to the view.
    const int item = 2;
    // The steps run in this order on one table and build on each other: the column is narrowed
    // with the new texts in it, widened again, and the font grows last.
    const struct
    {
        const char* change;
        std::function<void()> apply;
        // The item text to wait for when the step loads new movements; left empty by the steps
        // that change just the table, which have nothing to wait for.
        QString reloaded;
    } changes[] = {
        { "drawn again unchanged", [] {} },
        { "other texts in the same cells",
            [&] {
                service().replace(
                    "GET", "/v1/stock/movements", FakeAnswer::json(movements("Gaze estéril", "Conceição Araújo")));
                // A new answer alone changes nothing on screen. This stands for a choice in the
                // type menu, which makes the view ask the service again.
                Q_EMIT types->activated(0);
            },
            QStringLiteral("Gaze estéril") },
        { "a column too narrow for its text", [&] { table->setColumnWidth(item, 40); } },
        { "the column wide again", [&] { table->setColumnWidth(item, 260); } },
        { "a larger font",
            [&] {
                QFont font = table->font();
                font.setPointSizeF(font.pointSizeF() + 3);
                table->setFont(font);
            } },
    };
    for (const auto& change : changes) {
        change.apply();
        if (!change.reloaded.isEmpty()) {
            // The row count is 4 before and after the reload, so the text of a cell is what tells
            // that the new movements are in.
            ASSERT_TRUE(waitUntil([&] { return table->model()->index(0, item).data().toString() == change.reloaded; }))
                << change.change;
        }
        settleLayouts();
        EXPECT_TRUE(drawsAsTheStyle(table)) << change.change;
    }
}

// The movements come read apart as records when every one is an object; otherwise the items that are no
// record are skipped. Either way the item options come with them.
TEST_F(StockScreenTest, TheHistoryShowsTheMovementsReadApartOrFromTheAnswersListAlike)
{
    session();
    const QJsonObject first { { "id", "m1" }, { "item_id", "si1" }, { "type", "in" }, { "quantity", 2 } };
    const QJsonObject second { { "id", "m2" }, { "item_id", "si2" }, { "type", "out" }, { "quantity", 1 } };
    const QJsonArray options { QJsonObject { { "id", "si1" }, { "name", "Luvas" } },
        QJsonObject { { "id", "si2" }, { "name", "Gaze" } } };
    // The same two movements, once alone and once with a text between them. The lists have 2 and 3
    // items, so the size printed on a failure tells which of them was in use.
    for (const QJsonArray& listed : { QJsonArray { first, second }, QJsonArray { first, "m", second } }) {
        service().replace("GET", "/v1/stock/movements",
            FakeAnswer::json(QJsonObject { { "movements", listed }, { "item_options", options } }));
        // A new view for each answer, so what it shows comes from its own first load and not from
        // the previous round.
        StockMovementsHistoryView& view = *show(new StockMovementsHistoryView({}));
        ASSERT_TRUE(waitUntil([&] { return view.table()->isVisible(); })) << listed.size();
        // The stray text is dropped without a gap, and the records on both sides of it keep their
        // order.
        EXPECT_EQ(view.movements(), (JsonList { first, second })) << listed.size();
        const auto* items = view.findChild<AppMultiChipSelect*>("stockHistoryItems");
        ASSERT_NE(items, nullptr);
        // The options are a list of their own in the answer, so an item skipped among the
        // movements takes none of them away.
        EXPECT_EQ(items->options().size(), 2) << listed.size();
    }
}

// The item's movements table and the stock report's spreadsheet, as the stock page hands them out.

#include "core/async/while_alive.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "features/stock/models/stock_movement_rows.h"
#include "features/stock/models/stock_report_csv.h"
#include "features/stock/screens/stock_screen_actions.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/widgets/stock_movements_dialog.h"

#include "recording_desktop.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

// Checks what the stock page hands out: the spreadsheet text, the display values of movements, the
// history dialog, its sortable table and the saved file. The first two tests call the builders
// directly with hand-made JSON, and the others run on a stock screen with a fake service. There,
// window width, service answers and the download folder are set before the step that reads them. A
// dialog is dismissed and awaited before the next one opens, since the search for a visible dialog
// could otherwise return the old one.
TEST(StockReportCsv, CellsAreQuotedAndFormulasNeutralised)
{
    StockReportExportSelection selection;
    selection.periodDays = 7;
    // One item with a hard case in almost every field: texts that start with =, +, @ and -, a name
    // holding both the separator and quotes, and a quantity given as text with a decimal comma.
    selection.reportItems = { QJsonObject { { "sku", "=1+1" }, { "barcode", "+55" }, { "name", "Luva; \"M\"" },
        { "category", "@soma" }, { "unit", "-cx" }, { "current_quantity", "2,5" }, { "effective_unit_cost", 1.005 },
        { "total_value", 2.5125 }, { "sale_price", 3 }, { "location", QJsonObject { { "name", "Almoxarifado" } } } } };
    const QString csv = buildStockReportCsv(selection);
    // The byte order mark lets spreadsheet programs recognise UTF-8. It is one QChar, so mid(1)
    // drops it before the lines are compared.
    ASSERT_TRUE(csv.startsWith(QChar(0xFEFF)));
    const QStringList lines = csv.mid(1).split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("Entradas (7 dias);Saídas (7 dias);Uso médio semanal"));
    // A plain split that ignores quoting, so the semicolon in the name makes two pieces of one
    // cell. Only the cells ahead of the name can be read by index; later ones are searched for in
    // the whole line.
    const QStringList cells = lines[1].split(u';');
    EXPECT_EQ(cells[0], u"'=1+1");
    EXPECT_EQ(cells[1], u"'+55");
    // Sections 2 to 3 join the two halves of the name again. Luva; "M" has its quotes doubled and
    // is then wrapped in a pair of its own.
    EXPECT_EQ(lines[1].section(u';', 2, 3), u"\"Luva; \"\"M\"\"\"") << "quoted, inner quotes doubled";
    EXPECT_TRUE(lines[1].contains(u";'@soma;'-cx;Almoxarifado;"));
    EXPECT_TRUE(lines[1].contains(u";2,5;")) << "quantities with the decimal comma";
    // 2.5125 is 251.25 cents, which rounds to 251 and prints as 2,51.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";2,51;"))) << "totals to the cent, half away from zero, no sign";
    // The flag picks kits or supplies, month and day are padded to two digits, and the extension
    // isn't part of the result.
    EXPECT_EQ(stockReportFileName(true, QDate(2025, 3, 5)), u"estoque-kits-2025-03-05");
    EXPECT_EQ(stockReportFileName(false, QDate(2025, 3, 5)), u"estoque-insumos-2025-03-05");
}

TEST(StockMovementRows, TypesQuantitiesAndMissingValues)
{
    // Three records with different gaps: no user, a blank quantity with a date that can't be
    // parsed, and no type at all. The rows come back in the order given.
    const JsonList rows = stockMovementRows({ QJsonObject { { "type", "consumption" }, { "quantity", 0 } },
        QJsonObject { { "type", "custom" }, { "quantity", "" }, { "created_at", "ontem" } },
        QJsonObject { { "quantity", "1,5" }, { "user", QJsonObject { { "name", "Ana" } } } } });
    EXPECT_EQ(rows[0].value("_type").toString(), u"Uso em atendimento");
    EXPECT_EQ(rows[0].value("_quantity").toString(), u"0") << "a zero is a value";
    // A type without a label of its own is shown as it came.
    EXPECT_EQ(rows[1].value("_type").toString(), u"custom");
    EXPECT_EQ(rows[1].value("_quantity").toString(), u"—");
    EXPECT_EQ(rows[1].value("_at").toString(), u"—");
    // A missing type stays empty, unlike a missing quantity, date or user, which become a dash.
    EXPECT_EQ(rows[2].value("_type").toString(), u"");
    EXPECT_EQ(rows[2].value("_quantity").toString(), u"1,5");
    EXPECT_EQ(rows[2].value("_user").toString(), u"Ana");
    EXPECT_EQ(rows[0].value("_user").toString(), u"—");
}

TEST_F(StockScreenTest, TheHistoryListsTheItemsMovementsAndAFailedFetchIsTold)
{
    StockScreen* screen = open();
    // The callback is empty because the test watches for the dialog itself, not for the end of the
    // call.
    whileAlive(screen,
        showStockMovementsHistory(screen, QJsonObject { { "id", "si1" }, { "name", "Luva nitrílica M" } }), [] {});
    StockMovementsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockMovementsDialog>()) != nullptr; }));
    ASSERT_NE(dialog->table(), nullptr);
    EXPECT_GT(dialog->table()->model()->rowCount(), 0);
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").back().queryValue("item_id"), u"si1");
    EXPECT_EQ(dialog->width(), 900);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockMovementsDialog>() == nullptr; }));

    // From 600 px the simple table; below, the full history view, opened at once.
    struct Case
    {
        int width;
        bool full;
    };
    // The two widths on either side of the limit: 599 must give the full view and 600 the simple
    // table.
    for (const Case c : { Case { 599, true }, Case { 600, false } }) {
        SCOPED_TRACE(c.width);
        // Resized before the history is asked for, because the kind of dialog is settled when it
        // opens.
        resizeWindow(c.width, 700);
        whileAlive(
            screen, showStockMovementsHistory(screen, QJsonObject { { "id", "si1" }, { "name", "Luva" } }), [] {});
        // Searched by the common base class, since either kind may appear. The object name then
        // tells which one did.
        AppDialog* shown = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (shown = visibleDialog<AppDialog>()) != nullptr; }));
        EXPECT_EQ(shown->objectName(), c.full ? u"stockCompactHistory" : u"stockMovementsDialog");
        EXPECT_EQ(shown->findChild<StockMovementsHistoryView*>() != nullptr, c.full);
        shown->reject();
        ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppDialog>() == nullptr; }));
    }
    // Back to a wide window, as the steps below expect the simple dialog again.
    resizeWindow(1366, 768);

    // No movement yet: the sentence centred where the table would stand.
    service().replace("GET", "/v1/stock/movements", FakeAnswer::json(QJsonObject { { "movements", QJsonArray() } }));
    whileAlive(screen, showStockMovementsHistory(screen, QJsonObject { { "id", "si1" }, { "name", "Luva" } }), [] {});
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockMovementsDialog>()) != nullptr; }));
    // With no movements the table isn't built at all, so code that uses table() has to allow for
    // null.
    EXPECT_EQ(dialog->table(), nullptr);
    auto* none = dialog->findChild<QLabel*>(QStringLiteral("stockMovementsNone"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), u"Nenhuma movimentação registrada");
    EXPECT_TRUE(none->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(none->height(), 460);
    grabToPng(dialog, "stock_history_none");
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockMovementsDialog>() == nullptr; }));

    service().replace("GET", "/v1/stock/movements", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    whileAlive(screen, showStockMovementsHistory(screen, QJsonObject { { "id", "si1" } }), [] {});
    // Waits for any notice, so it relies on the earlier steps having raised none.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().back(), u"Erro ao carregar histórico: Fora do ar");
    // A failed fetch leaves only the notice; no empty dialog opens behind it.
    EXPECT_EQ(visibleDialog<StockMovementsDialog>(), nullptr);
}

TEST_F(StockScreenTest, TheSpreadsheetIsSavedUnderTheTabsNameBeforeItIsSaidDone)
{
    QTemporaryDir downloads;
    DownloadsFolder folder(downloads.path());
    scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, folder);
    RecordingFileOpener opener;
    scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    StockScreen* screen = open();
    auto* actions = screen->findChild<StockScreenActions*>();
    ASSERT_NE(actions, nullptr);
    StockReportExportSelection selection;
    // Every item on the screen, with no filter applied.
    selection.reportItems = screen->state().items();
    actions->exportCsv(selection);
    const QString name = "estoque-insumos-" + readProvider(clinicClockProvider).today().toString("yyyy-MM-dd") + ".csv";
    QFile file(QDir(downloads.path()).filePath(name));
    // No wait after exportCsv(): the file must be on disk by the time the call returns.
    ASSERT_TRUE(file.exists()) << name.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte order mark again, this time as the three bytes it takes in UTF-8.
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(notices().contains("CSV baixado."));
    EXPECT_EQ(opener.opened, QList<QUrl> { QUrl::fromLocalFile(file.fileName()) }) << "the saved file opens";
    // The opener now reports failure. The file is still saved, so the notice must say that it
    // couldn't be opened, not that the download failed.
    opener.opens = false;
    actions->exportCsv(selection);
    EXPECT_TRUE(notices().back().endsWith(u", mas não foi possível abri-lo."))
        << "where the file is, when nothing opened it";

    // A plain file takes the folder's path, so creating anything beneath it fails whatever
    // permissions the test runs with.
    QDir(downloads.path()).removeRecursively();
    QFile blocker(downloads.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the folder was: nothing can be written";
    blocker.close();
    actions->exportCsv(selection);
    ASSERT_FALSE(notices().isEmpty());
    EXPECT_TRUE(notices().back().startsWith("Não foi possível baixar o arquivo")) << notices().back().toStdString();
}

// The movements table sorts each column by its raw value (dates as dates, types by their label, people by
// name), missing values last going up and first going down; the people columns carry their pictures.
TEST_F(StockScreenTest, TheMovementsTableSortsByValueAndShowsWhoMovedIt)
{
    StockScreen* screen = open();
    // m1 has every field, m2 lacks both people, and m3 lacks the date. The times use different
    // offsets: m2 is 12:00 UTC on 1 March and m1 is 10:00 UTC on 2 March, so m2 is the earlier.
    const JsonList movements {
        QJsonObject { { "id", "m1" }, { "created_at", "2026-03-02T10:00:00Z" }, { "type", "out" },
            { "professional_name", "Dra. Ana" },
            { "reason", "Perda por armazenamento fora da temperatura indicada pelo fabricante na embalagem" },
            { "notes", "Caixa aberta encontrada no fundo do armário da sala 2, sem etiqueta de abertura" },
            { "user", QJsonObject { { "name", "Bruno" }, { "avatar_url", "https://fotos.example/b.png" } } } },
        QJsonObject { { "id", "m2" }, { "created_at", "2026-03-01T09:00:00-03:00" }, { "type", "in" } },
        QJsonObject { { "id", "m3" }, { "type", "consumption" }, { "user", QJsonObject { { "name", "ana" } } } },
    };
    // Built straight from the list, so no request is involved and the starting order is exactly
    // the one above.
    auto* dialog = new StockMovementsDialog(screen, "Luva", movements);
    whileAlive(screen, runAppDialog(dialog, QStringLiteral("stock_movements_history")), [](std::optional<QVariant>) {});
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible() && dialog->table()->view()->isVisible(); }));
    QTableView* view = dialog->table()->view();
    // Columns are found by heading, so reordering them doesn't break the test. An unknown heading
    // records a failure and falls back to 0, because ASSERT can't be used where a value is
    // returned.
    const auto column = [&](const QString& title) {
        for (int index = 0; index < view->model()->columnCount(); ++index)
            if (view->model()->headerData(index, Qt::Horizontal).toString() == title)
                return index;
        ADD_FAILURE() << "no column " << title.toStdString();
        return 0;
    };
    const auto sortBy = [&](const QString& title) {
        const int index = column(title);
        // A column scrolled out of sight would put the click outside the header, so it is brought
        // into view first.
        view->scrollTo(view->model()->index(0, index));
        QHeaderView* header = view->horizontalHeader();
        // The click goes to the header's viewport, which receives its mouse events, and to the
        // middle of the section, since the edges are for resizing.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(index) + header->sectionSize(index) / 2, header->height() / 2));
    };
    // Reads ids from the model the view shows, so the result is the order on screen.
    const auto shownOrder = [&] {
        QStringList ids;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            ids.append(
                view->model()->index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject().value("id").toString());
        return ids;
    };
    EXPECT_EQ(shownOrder(), (QStringList { "m1", "m2", "m3" })) << "the service's order until a header is tapped";
    // The expected orders tell similar rules apart. Sorting types by raw code would give m3, m2,
    // m1 and not m2, m1, m3, and a case-sensitive sort would put "Bruno" ahead of "ana".
    const struct
    {
        const char* header;
        QStringList order;
    } taps[] = {
        { "Data/hora", { "m2", "m1", "m3" } },
        { "Data/hora", { "m3", "m1", "m2" } },
        { "Tipo", { "m2", "m1", "m3" } },
        { "Quem fez", { "m3", "m1", "m2" } },
        { "Quem fez", { "m2", "m1", "m3" } },
    };
    // The taps build on one another: a second tap on the same heading reverses it, and a new
    // heading starts going up.
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.header);
        sortBy(tap.header);
        EXPECT_EQ(shownOrder(), tap.order);
    }

    // This model keeps the original order whatever the view sorts by. Row 0 is still m1 here,
    // although the last tap left m2 at the top of the screen.
    const JsonRecordModel* model = dialog->table()->model();
    const auto cell
        = [&](int row, const QString& title, int role) { return model->index(row, column(title)).data(role); };
    EXPECT_EQ(cell(0, "Quem fez", JsonRecordModel::AvatarRole).toString(), u"https://fotos.example/b.png");
    EXPECT_EQ(cell(0, "Quem fez", Qt::DisplayRole).toString(), u"Bruno");
    EXPECT_TRUE(cell(0, "Profissional", JsonRecordModel::AvatarRole).isValid()) << "initials without a photo";
    EXPECT_EQ(cell(1, "Quem fez", Qt::DisplayRole).toString(), u"—");
    EXPECT_FALSE(cell(1, "Quem fez", JsonRecordModel::AvatarRole).isValid()) << "no picture beside the dash";
    EXPECT_FALSE(cell(1, "Profissional", JsonRecordModel::AvatarRole).isValid());
    // A long reason or note is cut rather than widening its column.
    for (const char* title : { "Motivo", "Observação" }) {
        const int index = column(title);
        // The model still holds the whole text; only the column is narrow. A width under half of
        // what the text needs proves that it is cut.
        const QString text = cell(0, title, Qt::DisplayRole).toString();
        EXPECT_LT(view->columnWidth(index), view->fontMetrics().horizontalAdvance(text) / 2) << title;
        EXPECT_LE(view->columnWidth(index), 200) << title;
    }
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_movements_table"));
    dialog->reject();
}

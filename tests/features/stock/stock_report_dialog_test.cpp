// The stock report as a manager uses it from the stock page: periods, filters, lots and the three exports.

#include "core/routing/route_state.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/stock_screens.h"
#include "features/stock/widgets/stock_report_dialog.h"
#include "features/stock/widgets/stock_report_tags_delegate.h"

#include "recording_desktop.h"
#include "stock_screen_fixture.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeView>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the stock report dialog from a stock screen backed by a fake service, and checks both
// what the dialog shows and which requests were sent. The fixture opens the report by its button
// and waits for the first list; its helpers then read the items model, the figure cards and the
// lot rows as plain text. Service answers are swapped before the step that asks for them, because
// the request takes whatever answer stands at that moment. Loads finish later than the click that
// starts them, so their results are awaited before they are compared, while filter changes are
// compared at once.
class StockReportTest : public StockScreenTest
{
protected:
    // Returns null when no dialog appears. The checks here are EXPECT because an ASSERT can't be
    // used in a function that returns a value, so callers stop the test themselves with ASSERT_NE
    // before using the pointer.
    StockReportDialog* openReport(StockScreen* screen)
    {
        EXPECT_TRUE(click(screen, "Relatórios"));
        StockReportDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockReportDialog>()) != nullptr; }));
        if (dialog) {
            EXPECT_TRUE(loaded(dialog, 1));
        }
        return dialog;
    }

    // Waits for `count` item requests and the list they fill.
    bool loaded(StockReportDialog* dialog, size_t count)
    {
        // The count covers the whole test so far, not the time since the last step: after the
        // first load a caller passes 2 to wait for a reload. A request is recorded before its
        // answer is on screen, which is why the rows are checked as well.
        return waitUntil([this, dialog, count] {
            return service().requestsTo("GET", "/v1/stock/reports/items").size() >= count
                && dialog->itemsModel()->rowCount() > 0;
        });
    }

    // Needs at least one recorded request, since back() on an empty list is undefined.
    // openReport() has waited for one before the tests call this.
    RecordedRequest lastItemsRequest() { return service().requestsTo("GET", "/v1/stock/reports/items").back(); }

    // Walks the top-level rows only. Lots are children of the name cell, so unfolding an item adds
    // nothing to this list.
    static QStringList rowNames(StockReportDialog* dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog->itemsModel()->rowCount(); ++row)
            names.append(dialog->itemsModel()->item(row, 0)->text());
        return names;
    }

    // The index follows the order in which findChildren() meets the cards, so adding or moving a
    // card in the dialog shifts it. The tests read 0 as the number of items listed and 2 as an
    // amount of money. An index past the end gives an empty string, because QList::value() then
    // returns a null pointer.
    static QString kpi(StockReportDialog* dialog, int index)
    {
        const QList<KpiCard*> cards = dialog->findChildren<KpiCard*>();
        return cards.value(index) ? cards.value(index)->value() : QString();
    }

    // Lots hang under column 0, the name cell. The blank child that stands in while lots are
    // loading counts as one line with empty text. The row must exist, because item() returns null
    // outside the model.
    static QStringList lotLines(StockReportDialog* dialog, int row)
    {
        QStringList lines;
        QStandardItem* title = dialog->itemsModel()->item(row, 0);
        for (int child = 0; child < title->rowCount(); ++child)
            lines.append(title->child(child, 0)->text());
        return lines;
    }

    // Gives -1 when the name isn't listed, so tests check for 0 or more before building an index
    // from it. The match is on the whole name.
    int rowOf(StockReportDialog* dialog, const QString& name) { return int(rowNames(dialog).indexOf(name)); }
};

} // namespace

TEST_F(StockReportTest, PresetsAndACustomStartAskForTheirDaysFromTheClinicsToday)
{
    StockScreen* screen = open();
    StockReportDialog* dialog = openReport(screen);
    ASSERT_NE(dialog, nullptr);
    // The expected dates come from the clinic's clock rather than QDate::currentDate(), whose day
    // can differ around midnight on a machine in another time zone.
    const QDate today = readProvider(clinicClockProvider).today();
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/reports/summary").back().queryValue("is_kit"), u"0");
    // The start is today minus 30 with today as the end: on 31 March the request runs from 1 March
    // to 31 March.
    EXPECT_EQ(lastItemsRequest().queryValue("start_date"), today.addDays(-30).toString(Qt::ISODate));
    EXPECT_EQ(lastItemsRequest().queryValue("end_date"), today.toString(Qt::ISODate));
    EXPECT_TRUE(rowNames(dialog).contains("Luva nitrílica M"));
    EXPECT_FALSE(rowNames(dialog).contains("Kit restauração")) << "the supplies tab reports supplies";
    EXPECT_EQ(dialog->itemsModel()->horizontalHeaderItem(4)->text(), u"Entrou (30 d)");
    // Every heading shows whole, its period included.
    const QHeaderView* header = dialog->findChild<QTreeView*>()->header();
    // sectionSizeHint() is the width the heading needs. A section narrower than that would cut the
    // text.
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(dialog->itemsModel()->horizontalHeaderItem(column)->text().toStdString());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
    }

    clickWidget(dialog->findChild<AppTabChip*>("stockReportPreset90"));
    // An exact count, so a single click on a preset must cause a single reload. The typed date
    // below must likewise bring the total to 3 and no further.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/reports/items").size() == 2; }));
    EXPECT_EQ(lastItemsRequest().queryValue("start_date"), today.addDays(-90).toString(Qt::ISODate));
    // The heading has its own wait because the request is recorded before the heading has to
    // change.
    ASSERT_TRUE(waitUntil([&] { return dialog->itemsModel()->horizontalHeaderItem(4)->text() == u"Entrou (90 d)"; }));
    EXPECT_TRUE(dialog->findChild<AppTabChip*>("stockReportPreset90")->isSelected());

    QLineEdit* from = dialog->findChild<StockDateField*>("stockReportFrom")->edit();
    // Day first: this is 1 December. Read month first it would be 2026-01-12, so the date chosen
    // tells the two orders apart.
    type(from, "01/12/2026");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/reports/items").size() == 3; }));
    EXPECT_EQ(lastItemsRequest().queryValue("start_date"), u"2026-12-01");
    EXPECT_FALSE(lastItemsRequest().query.hasQueryItem("end_date")) << "only the bound chosen";
    // A typed bound replaces the preset, so neither the default 30 days nor the 90 just clicked
    // may stay marked.
    EXPECT_FALSE(dialog->findChild<AppTabChip*>("stockReportPreset30")->isSelected());
    EXPECT_FALSE(dialog->findChild<AppTabChip*>("stockReportPreset90")->isSelected());

    // The calendar runs from 1 January six years back to 1 January six years ahead.
    dialog->findChild<StockDateField*>("stockReportTo")->pick();
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The report is passed as a dialog to leave out, so the search finds the picker opened
        // over it. The same call giving null further down shows that the picker has closed.
        AppDialog* picker = visibleDialog<AppDialog>({ dialog });
        return picker && (calendar = picker->findChild<QCalendarWidget*>()) != nullptr;
    }));
    // With today in 2026 the range is 2020-01-01 to 2032-01-01, so the last year offers a single
    // day.
    EXPECT_EQ(calendar->minimumDate(), QDate(today.year() - 6, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(today.year() + 6, 1, 1));
    // window() climbs from the calendar to the top-level dialog that holds it, which is the one to
    // dismiss.
    qobject_cast<AppDialog*>(calendar->window())->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppDialog>({ dialog }) == nullptr; }));
}

TEST_F(StockReportTest, FiltersNarrowTheListAndTheFiguresWithoutAskingAgain)
{
    StockScreen* screen = open();
    StockReportDialog* dialog = openReport(screen);
    ASSERT_NE(dialog, nullptr);
    // The baseline for the last check of this test: no filter change below may raise this number.
    const size_t asked = service().requestsTo("GET", "/v1/stock/reports/items").size();
    const int all = dialog->itemsModel()->rowCount();
    EXPECT_EQ(kpi(dialog, 0), QString::number(all));
    auto* clear = dialog->findChild<QPushButton*>("stockReportClearFilters");
    EXPECT_FALSE(clear->isVisible());

    ASSERT_TRUE(chooseOption(dialog->findChild<AppChipSelect*>("stockReportCategory"), "Anestésicos"));
    // Compared without a wait, since the filter is applied to rows already loaded before the
    // choice returns.
    EXPECT_EQ(rowNames(dialog), QStringList { "Lidocaína 2% com epinefrina" });
    EXPECT_EQ(kpi(dialog, 0), u"1");
    EXPECT_TRUE(clear->isVisible());

    // Clearing comes before the status filter because filters add up. With the category still set,
    // the status check would not stand on its own.
    clickWidget(clear);
    EXPECT_EQ(dialog->itemsModel()->rowCount(), all);
    ASSERT_TRUE(chooseOption(dialog->findChild<AppChipSelect*>("stockReportStatus"), "Crítico"));
    EXPECT_EQ(rowNames(dialog), QStringList { "Fio dental (brinde)" });
    EXPECT_EQ(kpi(dialog, 1), u"1");
    // Both filters now apply together. The only critical item isn't an anaesthetic, so nothing is
    // left and the empty message takes the list's place.
    ASSERT_TRUE(chooseOption(dialog->findChild<AppChipSelect*>("stockReportCategory"), "Anestésicos"));
    EXPECT_EQ(dialog->itemsModel()->rowCount(), 0);
    EXPECT_TRUE(findNamed<QWidget>(dialog, "stockReportNoItems")->isVisible());
    // An empty list totals a formatted zero, not a blank. The space after R$ is a non-breaking
    // one, U+00A0, so an ordinary space would not match.
    EXPECT_EQ(kpi(dialog, 2), QStringLiteral("R$\u00a00,00"));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/reports/items").size(), asked) << "filters are local";
}

// The status column draws each tag as a pill in its colour; "normal" and "none" are never drawn.
TEST_F(StockReportTest, TheStatusCellShowsTheTagsAsColouredPills)
{
    StockScreen* screen = open();
    StockReportDialog* dialog = openReport(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(qobject_cast<StockReportTagsDelegate*>(dialog->itemsView()->itemDelegateForColumn(2)));
    // Each tag is a list of strings: the label first, then the name of its colour. The row has to
    // exist, as item() is used without a null check.
    const auto tagsOf = [dialog](const QString& name) {
        QList<QStringList> tags;
        const int row = int(rowNames(dialog).indexOf(name));
        for (const QVariant& tag : dialog->itemsModel()->item(row, 2)->data(StockReportTagsDelegate::TagsRole).toList())
            tags.append(tag.toStringList());
        return tags;
    };
    // This item is both low and expired, so it carries two tags at once, the stock level ahead of
    // the expiry.
    const QList<QStringList> paper = tagsOf("Papel A4");
    ASSERT_EQ(paper.size(), 2);
    EXPECT_EQ(paper[0].value(0), u"Baixo");
    EXPECT_EQ(paper[1].value(0), u"Vencido");
    for (const QStringList& tag : paper)
        EXPECT_EQ(badgeToneFromColorName(tag.value(1)) == BadgeTone::neutral, false) << tag.join(u' ').toStdString();
    EXPECT_TRUE(tagsOf("Luva nitrílica M").isEmpty()) << "a normal item with no expiry draws no pill";
    grabToPng(dialog, "stock_report_tags");
}

TEST_F(StockReportTest, TheListAndAnItemsLotsWaitBehindASpinner)
{
    StockScreen* screen = open();
    StockReportDialog* dialog = openReport(screen);
    ASSERT_NE(dialog, nullptr);
    const int glove = rowOf(dialog, "Luva nitrílica M");
    ASSERT_GE(glove, 0);
    // An answer that never arrives keeps the lots loading for as long as the test looks. It is put
    // in place after the report has opened and before the item is unfolded.
    service().replace("GET", "/v1/stock/items/si1/lots", FakeAnswer::hanging());
    const QModelIndex title = dialog->itemsModel()->index(glove, 0);
    dialog->itemsView()->expand(title);
    // The spinner sits on the item's first child row and is looked up straight after expand() with
    // no wait, so the dialog must put it there while handling the unfolding itself.
    auto* lots = qobject_cast<BusySpinner*>(dialog->itemsView()->indexWidget(dialog->itemsModel()->index(0, 0, title)));
    ASSERT_TRUE(lots) << "the unfolded item turns a spinner while its lots are read";
    EXPECT_EQ(lotLines(dialog, glove), QStringList({ QString() }));
    grabToPng(dialog, "stock_report_lots_loading");
    dialog->reject();

    // Only the summary hangs, yet the whole list must stay behind the spinner. openReport() can't
    // be used for this opening, because it waits for rows.
    service().replace("GET", "/v1/stock/reports/summary", FakeAnswer::hanging());
    ASSERT_TRUE(click(screen, "Relatórios"));
    StockReportDialog* waiting = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (waiting = visibleDialog<StockReportDialog>()) != nullptr; }));
    auto* spinner = waiting->findChild<BusySpinner*>(QStringLiteral("stockReportLoading"));
    // The null check inside the wait turns a missing spinner into a failed assertion instead of a
    // crash.
    ASSERT_TRUE(waitUntil([spinner] { return spinner && spinner->isTurning(); }));
    // While the answer is outstanding the dialog can't know that there are no items, so neither
    // the empty panel nor its sentence may show.
    EXPECT_FALSE(findNamed<QWidget>(waiting, "stockReportNoItems")->isVisible());
    EXPECT_FALSE(shows(waiting, QStringLiteral("Nenhum item corresponde aos filtros")));
}

TEST_F(StockReportTest, UnfoldingShowsTheLotsOnceAndAFailureIsToldAndAskedAgain)
{
    StockScreen* screen = open();
    StockReportDialog* dialog = openReport(screen);
    ASSERT_NE(dialog, nullptr);
    const int glove = rowOf(dialog, "Luva nitrílica M");
    ASSERT_GE(glove, 0);
    // The lots request fails with a message of its own, which the notice must repeat after the
    // dialog's own prefix.
    service().replace(
        "GET", "/v1/stock/items/si1/lots", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    dialog->itemsView()->expand(dialog->itemsModel()->index(glove, 0));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesOn(*dialog);
        return !shown.isEmpty() && shown.back() == u"Erro ao carregar lotes: Fora do ar";
    }));
    // Folding first is required: QTreeView does nothing when asked to expand a row that is already
    // open, so the lots would not be asked for again.
    dialog->itemsView()->collapse(dialog->itemsModel()->index(glove, 0));
    // One ordinary lot, one used up and one pending. The last checks that pending lots are listed
    // too, in line with the include_pending=1 sent with the request.
    const QJsonArray lots { QJsonObject { { "quantity", 9 }, { "batch_number", "L2026001" } },
        QJsonObject { { "quantity", 0 }, { "batch_number", "L0" } },
        QJsonObject { { "quantity", 2 }, { "batch_number", "P1" }, { "status", "pending" } } };
    service().replace("GET", "/v1/stock/items/si1/lots", FakeAnswer::json(QJsonObject { { "lots", lots } }));
    dialog->itemsView()->expand(dialog->itemsModel()->index(glove, 0));
    // Two lines mark the end of the load, since the blank placeholder alone would count as one.
    ASSERT_TRUE(waitUntil([&] { return lotLines(dialog, glove).size() == 2; }))
        << lotLines(dialog, glove).join(u'\n').toStdString();
    EXPECT_EQ(lotLines(dialog, glove),
        QStringList({ "9 cx · Lote L2026001 · Sem validade", "2 cx · Lote P1 · Sem validade" }))
        << "asked again after the failure; a lot at 0 left out";
    const auto asks = service().requestsTo("GET", "/v1/stock/items/si1/lots");
    EXPECT_EQ(asks.back().queryValue("include_pending"), u"1");
    const size_t asked = asks.size();
    dialog->itemsView()->collapse(dialog->itemsModel()->index(glove, 0));
    dialog->itemsView()->expand(dialog->itemsModel()->index(glove, 0));
    // Changing the period reloads the items, which must neither fetch the lots again nor fold the
    // item. The count of 2 is the first load plus this one.
    clickWidget(dialog->findChild<AppTabChip*>("stockReportPreset60"));
    ASSERT_TRUE(loaded(dialog, 2));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items/si1/lots").size(), asked) << "held for the dialog's life";
    // The row is looked up again by name, because an index taken before the reload need not point
    // at the same item.
    EXPECT_TRUE(lotLines(dialog, rowOf(dialog, "Luva nitrílica M")).value(0).startsWith("9 cx")) << "unfolded still";
}

TEST_F(StockReportTest, ExportsHandTheFilteredItemsToThePagesFiles)
{
    // Removes its folder when the test ends. This and the two overrides come before open(), so the
    // page works with a temporary folder and a recording opener rather than the desktop's own.
    QTemporaryDir downloads;
    DownloadsFolder folder(downloads.path());
    scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, folder);
    RecordingFileOpener opener;
    // The cast makes the template deduce the interface type that the provider holds instead of the
    // recorder's own class.
    scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    StockScreen* screen = open();
    StockReportDialog* dialog = openReport(screen);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(chooseOption(dialog->findChild<AppChipSelect*>("stockReportCategory"), "Anestésicos"));
    const QString day = readProvider(clinicClockProvider).today().toString("yyyy-MM-dd");
    // QIcon has no equality operator, so both icons are drawn at 18 pixels and the images
    // compared.
    EXPECT_EQ(dialog->exportButton()->icon().pixmap(18).toImage(),
        themedIcon(u"download", appColors().sage700).pixmap(18).toImage())
        << "the export menu's button carries the download icon";

    ASSERT_TRUE(chooseMenuEntry(dialog->exportButton(), "Planilha (CSV)"));
    QFile csv(QDir(downloads.path()).filePath("estoque-insumos-" + day + ".csv"));
    ASSERT_TRUE(waitUntil([&] { return csv.exists(); }));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n');
    // Also shows that the file has no newline at its end, which would make split() return a third,
    // empty entry.
    ASSERT_EQ(lines.size(), 2) << "the header and the one item shown";
    // The separators on both sides prove that the name and the category are whole cells, and that
    // the name isn't the first column.
    EXPECT_TRUE(lines[1].contains(";Lidocaína 2% com epinefrina;Anestésicos;"));

    ASSERT_TRUE(chooseMenuEntry(dialog->exportButton(), "JSON"));
    QFile json(QDir(downloads.path()).filePath("estoque-insumos-" + day + ".json"));
    ASSERT_TRUE(waitUntil([&] { return json.exists(); }));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(json.readAll()).object();
    EXPECT_EQ(document.value("filters").toObject().value("category").toString(), u"Anestésicos");
    EXPECT_EQ(document.value("items").toArray().size(), 1);
    EXPECT_TRUE(document.value("summary").isObject());
    EXPECT_TRUE(document.value("exported_at").toString().endsWith("-03:00")) << "the clinic's clock";
    EXPECT_TRUE(noticesOn(*dialog).contains("JSON baixado.")) << "told over the report";
    // The list is compared in order, CSV then JSON, and an extra opening of either file would fail
    // it.
    EXPECT_EQ(
        opener.opened, (QList<QUrl> { QUrl::fromLocalFile(csv.fileName()), QUrl::fromLocalFile(json.fileName()) }))
        << "each saved file opens";

    ASSERT_TRUE(chooseMenuEntry(dialog->exportButton(), "PDF / Imprimir"));
    // Unlike the other two exports, which are written to the folder, the PDF is asked of the
    // service, so the filters have to travel in the request.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/stock/reports/pdf").empty(); }));
    const RecordedRequest pdf = service().requestsTo("GET", "/v1/stock/reports/pdf").back();
    EXPECT_EQ(pdf.queryValue("category"), u"Anestésicos");
    EXPECT_EQ(pdf.queryValue("is_kit"), u"0");
    EXPECT_FALSE(pdf.query.hasQueryItem("start_date")) << "the service picks the PDF's period";
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(preview, QStringLiteral("Relatório de estoque — Anestésicos")));
    preview->reject();
    EXPECT_TRUE(dialog->isVisible()) << "the report stays open";
}

TEST_F(StockReportTest, AFailedLoadIsToldAndTheMovementsTabShowsTheHistory)
{
    // Replaced before the report opens so that its first load fails. openReport() is avoided below
    // for the same reason: it would wait for rows.
    service().replace("GET", "/v1/stock/reports/summary",
        FakeAnswer::json(QJsonObject { { "message", "Relatório indisponível" } }, 500));
    StockScreen* screen = open();
    ASSERT_TRUE(click(screen, "Relatórios"));
    StockReportDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockReportDialog>()) != nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(*dialog).contains("Erro ao carregar relatório: Relatório indisponível"); }));
    EXPECT_TRUE(findNamed<QWidget>(dialog, "stockReportNoItems")->isVisible());

    QTabBar* tabs = dialog->tabs()->tabBar();
    // A real click in the middle of the second tab, so the change goes through the tab bar as it
    // does for a user.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    auto* history = dialog->findChild<StockMovementsHistoryView*>();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isGeneral());
    // The history fills although the summary still answers with an error, so this tab must not
    // depend on the report's load.
    ASSERT_TRUE(waitUntil([&] { return !history->movements().isEmpty(); }));
}

// Only "relatorio=1" in the address opens the report; the search and the highlighted item pass as given.
TEST(StockRouteInputs, OnlyRelatorioOneOpensTheReport)
{
    // An empty optional means that the parameter is absent, which the comparison keeps apart from
    // one that is present but blank.
    const struct
    {
        const char* address;
        bool openReport;
        std::optional<QString> query;
        std::optional<QString> highlight;
    } cases[] = {
        { "/estoque?relatorio=1", true, std::nullopt, std::nullopt },
        { "/estoque?relatorio=0", false, std::nullopt, std::nullopt },
        { "/estoque?relatorio=", false, std::nullopt, std::nullopt },
        { "/estoque?relatorio=true", false, std::nullopt, std::nullopt },
        { "/estoque", false, std::nullopt, std::nullopt },
        { "/estoque?highlight=9&q=Luvas%20P", false, QStringLiteral("Luvas P"), QStringLiteral("9") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        RouteState state;
        // The addresses are plain ASCII, and the parser decodes the escapes: "Luvas%20P" must
        // arrive as "Luvas P".
        state.location = RouteLocation::parse(QString::fromLatin1(c.address));
        const StockScreenInputs inputs = stockScreenInputsFromRoute(state);
        EXPECT_EQ(inputs.openReport, c.openReport);
        EXPECT_EQ(inputs.initialQuery, c.query);
        EXPECT_EQ(inputs.highlightId, c.highlight);
    }
}

TEST_F(StockReportTest, TheTotalValueFigureAndTheAddressOpenTheReport)
{
    StockScreen* screen = open();
    KpiCard* total = nullptr;
    // The card is found by the label it shows, so renaming the label breaks this lookup and not
    // the click.
    for (KpiCard* card : screen->findChildren<KpiCard*>()) {
        if (card->label() == u"Valor total")
            total = card;
    }
    ASSERT_NE(total, nullptr);
    clickWidget(total);
    StockReportDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockReportDialog>()) != nullptr; }));
    dialog->reject();
    // The first report must be gone before the next screen is shown, or the next wait would find
    // it and pass without a new one.
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockReportDialog>() == nullptr; }));

    // The same flag that "relatorio=1" sets, given to the screen directly and without parsing an
    // address.
    StockScreenInputs inputs;
    inputs.openReport = true;
    show(new StockScreen(inputs));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockReportDialog>()) != nullptr; }));
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockReportDialog>() == nullptr; }));

    // A first load that fails still ends with the report the address asked for.
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    auto* failed = show(new StockScreen(inputs));
    // Waits for the failed load to end first, so what follows checks that the report is still
    // opened after an error. Only the page's item list fails here; the report's own requests keep
    // their answers.
    ASSERT_TRUE(waitUntil([&] { return !failed->state().isLoading(); }));
    EXPECT_TRUE(waitUntil([&] { return visibleDialog<StockReportDialog>() != nullptr; }));
}

// The revenue reports against the development service: the day's cash closed with its reversal and exported,
// a late answer dropped, the treatment plans listed, re-staged and saved as a sheet, and the sales report's
// tree from the financial page.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/revenue/cash_closing_report_dialog.h"
#include "features/revenue/sales_report_section.h"
#include "features/revenue/treatment_plans_overview_section.h"
#include "features/revenue/widgets/cash_closing_report_dialog.h"
#include "features/revenue/widgets/plan_overview_detail_dialog.h"
#include "features/revenue/widgets/plan_overview_list.h"

#include "answered.h"
#include "cut_texts.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The app writes amounts with a no-break space after "R$". Expected texts are typed with a plain
// space and converted here, because the two characters do not compare equal.
QString reportsBrl(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("R$ "), QStringLiteral("R$\u00a0"));
}

// Takes the place of the desktop's file opener: it records each address handed over and opens
// nothing. The address is recorded before the answer is given, so a test can look at the saved
// file even when the opener refuses it.
class RevenueReportsOpener : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return !refuses;
    }
    QList<QUrl> opened;
    bool refuses = false;
};

// Fixture for the dialogs and sections below. Exports are written to a temporary folder and handed
// to the recording opener, so a test reads the file's path from opener.opened.
class RevenueReportsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // Both overrides are in place before a test shows its first widget, so no export reaches
        // the real downloads folder or the desktop.
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        // The cast passes the opener as its base interface rather than as the recorder's own type.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        session();
    }

    // Shows the dialog over an empty host and waits for its first report. A timeout is recorded as
    // a failure but does not stop the test, and the pointer may then be null, which is why each
    // caller asserts on it.
    CashClosingReportDialog* openCashClosing()
    {
        auto* host = show(new QWidget);
        whileAliveClosing(host);
        CashClosingReportDialog* dialog = nullptr;
        // The dialog is looked up again on each pass, since it may not be visible yet when the
        // wait starts.
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<CashClosingReportDialog>();
            return dialog && dialog->state().status() == LoadStatus::ready;
        }));
        settleLayouts();
        return dialog;
    }

    static void whileAliveClosing(QWidget* host);

    // Reads one column, counted from zero, from top to bottom. Without a table, as in a compact
    // window, the list is empty. Each row needs an item in the column asked for.
    static QStringList tableColumn(QWidget* root, int column)
    {
        QStringList texts;
        auto* table = root->findChild<QTableWidget*>(QStringLiteral("cashClosingTable"));
        for (int row = 0; table && row < table->rowCount(); ++row)
            texts.append(table->item(row, column)->text());
        return texts;
    }

    // The mode picks which plans are asked for, and the callback counts how often the section
    // sends the user on to the schedule. Returning after the first load and a settled layout
    // matters: tileRect needs tiles that are already placed.
    TreatmentPlansOverviewSection* openOverview(const QString& mode)
    {
        auto* section = show(new TreatmentPlansOverviewSection(mode, [this] { ++schedulesOpened; }));
        EXPECT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
        settleLayouts();
        return section;
    }

    // findChildren does not look at visibility, so badges that are hidden are listed too.
    static QStringList badges(QWidget* root)
    {
        QStringList labels;
        for (const AppBadge* badge : root->findChildren<AppBadge*>())
            labels.append(badge->label());
        return labels;
    }

    // The rectangle is in the coordinates of the list's viewport, so clicks based on it must be
    // sent to list()->viewport() and not to the list or the section.
    static QRect tileRect(TreatmentPlansOverviewSection* section, int row)
    {
        return section->list()->visualRect(section->list()->model()->index(row, 0));
    }

    // Members are built in the order they are declared: the folder has to come before downloads,
    // whose initializer asks for its path.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    RevenueReportsOpener opener;
    int schedulesOpened = 0;
};

// Nothing waits here; openCashClosing polls for the dialog after this returns.
void RevenueReportsTest::whileAliveClosing(QWidget* host) { showCashClosingReportDialog(host); }

} // namespace

// Follows one dialog from its opening through a filter, a cancelled export, a finished export and
// a change of view. The steps build on each other: the professional chosen early is expected in
// the export and again at the end.
TEST_F(RevenueReportsTest, TheDaysCashIsClosedWithItsReversalAndExported)
{
    CashClosingReportDialog* dialog = openCashClosing();
    ASSERT_TRUE(dialog);
    // The first request shows the defaults: a single day, so both ends are 2026-12-16, and the
    // "faturado" view.
    const auto first = service().requestsTo("GET", "/v1/financial/cash-closing").front();
    EXPECT_EQ(first.queryValue("from"), QStringLiteral("2026-12-16"));
    EXPECT_EQ(first.queryValue("to"), QStringLiteral("2026-12-16"));
    EXPECT_EQ(first.queryValue("view"), QStringLiteral("faturado"));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, reportsBrl("Total: R$ 1.470,00")); }));
    const QStringList services = tableColumn(dialog, 3);
    // A reversal is a row of its own, marked by the "Estorno: " prefix, and is not merged into the
    // receipt it cancels.
    EXPECT_TRUE(services.contains(QStringLiteral("Estorno: Limpeza (profilaxia)")))
        << services.join(u'|').toStdString();
    EXPECT_TRUE(tableColumn(dialog, 1).contains(QStringLiteral("-"))) << "a receipt without its time";
    EXPECT_TRUE(tableColumn(dialog, 6).contains(QStringLiteral("Não registrado")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Resumo por forma de pagamento")));
    // The short wait lets the event loop run pending paints before the picture is taken.
    QTest::qWait(30);
    grabToPng(dialog, "revenue_cash_closing");
    resizeWindow(1024, 700);
    settleLayouts();
    QTest::qWait(30);
    grabToPng(dialog, "revenue_cash_closing_1024");
    // The width goes back to the first one so that the steps below run on the wide layout.
    resizeWindow(1366, 768);

    ASSERT_TRUE(chooseOption(dialog->professionalField(), QStringLiteral("Dr. Bruno Lima")));
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    // Choosing a professional asks the service again instead of filtering the rows at hand, so the
    // newest request is the one to look at.
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/cash-closing").back().queryValue("professional"),
        QStringLiteral("Dr. Bruno Lima"));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, reportsBrl("Total: R$ 0,00")); })) << "the sale and its reversal";

    // The three formats wear a printer, a table and a document.
    QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
    AppChoiceDialog* formats = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (formats = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    QList<AppIconKind> marks;
    for (const AppChoiceCard* card : formats->cards())
        marks.append(card->icon());
    EXPECT_EQ(marks, (QList<AppIconKind> { AppIconKind::print, AppIconKind::tableChart, AppIconKind::description }));
    formats->reject();
    // Cancelling has to end the export as well as close the choice. Waiting for both keeps the
    // next click from meeting an export still under way.
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppChoiceDialog>() == nullptr && !dialog->isExporting(); }));
    // The answer is queued before the click so that it is ready when the export asks for a format;
    // this time no card has to be clicked.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("xlsx")));
    QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    // The development service answers the sheet as CSV text: the file is named for what it is.
    EXPECT_EQ(QFileInfo(opener.opened.first().toLocalFile()).fileName(),
        QStringLiteral("fechamento-de-caixa_2026-12-16_2026-12-16.csv"));
    const auto exported = service().requestsTo("GET", "/v1/financial/cash-closing/export");
    // Exactly one request: the export cancelled at the format choice must not have reached the
    // service.
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported.front().queryValue("professional"), QStringLiteral("Dr. Bruno Lima"));
    EXPECT_EQ(exported.front().queryValue("format"), QStringLiteral("xlsx"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isExporting(); }));

    dialog->setView(QStringLiteral("vendido"));
    // The field is checked before waiting for the new report, so it has to go as soon as the view
    // changes.
    EXPECT_FALSE(dialog->professionalField()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/financial/cash-closing").back().query.hasQueryItem("professional"))
        << "the agenda filter is not sent with the sales";
    EXPECT_EQ(dialog->professional(), QStringLiteral("Dr. Bruno Lima")) << "and is still there for the receipts";
    dialog->closeWith(true);
}

// A sheet saved that nothing on the desktop would open is said so, with where it stays.
TEST_F(RevenueReportsTest, ACashClosingFileThatDoesNotOpenIsToldAndKept)
{
    CashClosingReportDialog* dialog = openCashClosing();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    // A tiny fixed sheet is enough here, as the test is about what follows the saving and not
    // about the contents.
    service().replace("GET", "/v1/financial/cash-closing/export", FakeAnswer::text("a;b", 200, "text/csv"));
    opener.refuses = true;
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("csv")));
    QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
    // Both conditions are needed: the opener having been called does not mean that the export has
    // finished, and the notices are read right after.
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty() && !dialog->isExporting(); }));
    const QString saved = opener.opened.first().toLocalFile();
    EXPECT_TRUE(QFileInfo::exists(saved)) << "the file saved stays";
    // The whole list of notices is compared, so a second one, such as a general export failure,
    // would fail the test too.
    EXPECT_EQ(notices(),
        QStringList {
            QStringLiteral("Arquivo salvo em %1, mas não foi possível abri-lo.").arg(QDir::toNativeSeparators(saved)) })
        << "said once, and not as a file that was never made";
    EXPECT_TRUE(dialog->exportButton()->isEnabled());
    dialog->closeWith(true);
}

// Two period changes overlap: the first answer takes 700 ms and carries 111 cents, the second
// comes without that delay and carries 222. The totals tell which answer the dialog kept.
TEST_F(RevenueReportsTest, OnlyTheNewestCashClosingAnswerIsDrawnAndServiceDaysAreChecked)
{
    CashClosingReportDialog* dialog = openCashClosing();
    ASSERT_TRUE(dialog);
    service().replace("GET", "/v1/financial/cash-closing",
        FakeAnswer::json(QJsonObject { { "from", "2026-12-10" }, { "to", "2026-12-16" }, { "total_cents", 111 },
                             { "receipts", QJsonArray() } })
            .after(std::chrono::milliseconds(700)));
    // The period changes between the two replacements, so that the week's request gets the slow
    // answer and the month's request the quick one.
    dialog->changePeriod(QStringLiteral("days7"));
    // Seven days count both ends: 10 to 16 December.
    EXPECT_EQ(dialog->from(), QDate(2026, 12, 10));
    // The "from" sent back is not a date and contains path separators, which would change the
    // folder if it went into a file name unchecked.
    service().replace("GET", "/v1/financial/cash-closing",
        FakeAnswer::json(QJsonObject {
            { "from", "../../x" }, { "to", "2026-12-31" }, { "total_cents", 222 }, { "receipts", QJsonArray() } }));
    dialog->changePeriod(QStringLiteral("month"));
    EXPECT_EQ(dialog->from(), QDate(2026, 12, 1));
    // The month runs to its last day, beyond the 16th on which the dialog opened.
    EXPECT_EQ(dialog->to(), QDate(2026, 12, 31));
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    const QString closing = QStringLiteral("/v1/financial/cash-closing");
    // The late answer must have arrived before the total is checked. Without this wait, 222 would
    // pass merely because the 111 was still on its way.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", closing)) << "the week's answer came";
    EXPECT_EQ(dialog->state().value()->value(u"total_cents").toInt(), 222) << "the week's late answer is dropped";
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Nenhum recebimento no período.")); }));

    service().replace("GET", "/v1/financial/cash-closing/export", FakeAnswer::text("a;b", 200, "text/csv"));
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("csv")));
    QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    // The start of the name is the dialog's own 2026-12-01, in place of the text the service sent.
    EXPECT_EQ(QFileInfo(opener.opened.first().toLocalFile()).fileName(),
        QStringLiteral("fechamento-de-caixa_2026-12-01_2026-12-31.csv"))
        << "a service day that is not a plain day never names the file";
    // The folder is compared as well, so a name that led elsewhere would be caught.
    EXPECT_EQ(QFileInfo(opener.opened.first().toLocalFile()).dir(), QDir(folder.path()));

    service().replace(
        "GET", "/v1/financial/cash-closing", FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503));
    dialog->load();
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::failed; }));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Não foi possível carregar o relatório.")); }));
    // With the report failed there is nothing to export, so the button is off.
    EXPECT_FALSE(dialog->exportButton()->isEnabled());
    dialog->closeWith(true);
}

// The window is narrowed before the dialog opens, so the compact form is what it shows from the
// start.
TEST_F(RevenueReportsTest, OnACompactWindowEachReceiptIsAnEntry)
{
    resizeWindow(520, 700);
    CashClosingReportDialog* dialog = openCashClosing();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(
        waitUntil([&] { return shows(dialog, QStringLiteral("Estorno: Limpeza (profilaxia) · Dr. Bruno Lima")); }));
    // The table must not exist at all; one that was merely hidden would still be found.
    EXPECT_EQ(dialog->findChild<QTableWidget*>(QStringLiteral("cashClosingTable")), nullptr);
    // The two spaces after the date are part of the expected text of a receipt that has no time.
    EXPECT_TRUE(shows(dialog, QStringLiteral("16/12/2026  · Boleto · Não registrado"))) << "no time, then the method";
    QTest::qWait(30);
    grabToPng(dialog, "revenue_cash_closing_compact");
    dialog->closeWith(true);
}

// Walks through the approved plans first (badges, detail, instalments, sheet) and then switches
// the same section to the budgets, where stages can be changed. The request counts taken on the
// way are compared with later ones, so the order of the steps matters.
TEST_F(RevenueReportsTest, ThePlansAreListedReStagedAndSavedAsASheet)
{
    TreatmentPlansOverviewSection* section = openOverview(QStringLiteral("approved"));
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans/overview").back().queryValue("scope"),
        QStringLiteral("approved"));
    EXPECT_EQ(section->filtered().size(), 4);
    EXPECT_TRUE(badges(section->header()).contains(QStringLiteral("4 planos")));
    EXPECT_TRUE(badges(section->header()).contains(QStringLiteral("1 parcela vencida")));
    // The label is joined from two pieces because the amount alone needs its no-break space.
    EXPECT_TRUE(badges(section->header()).contains(QStringLiteral("falta receber ") + reportsBrl("R$ 2.320,00")));
    QTest::qWait(30);
    grabToPng(section, "revenue_plans_overview");

    QTest::mouseClick(section->list()->viewport(), Qt::LeftButton, {}, tileRect(section, 2).center());
    PlanOverviewDetailDialog* detail = nullptr;
    // The dialog being visible is not enough: the wait also covers the "7/12" count, so the detail
    // is filled in before its buttons are used.
    ASSERT_TRUE(waitUntil([&] {
        detail = visibleDialog<PlanOverviewDetailDialog>();
        return detail && shows(detail, QStringLiteral("7/12"));
    }));
    const auto detailButtons = detail->findChildren<QPushButton*>();
    // The search compares each button's text through a projection. The list is kept in a variable
    // so that the iterator found and end() belong to the same container.
    const auto payments = std::ranges::find(detailButtons, QStringLiteral("Pagamentos"), &QPushButton::text);
    ASSERT_NE(payments, detailButtons.end());
    EXPECT_FALSE((*payments)->icon().isNull()) << "the receipt";
    ASSERT_TRUE(click(detail, QStringLiteral("Pagamentos")));
    AppFormDialog* installments = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // This dialog is found by its object name, since AppFormDialog is a general type that does
        // not say which dialog it is.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"planInstallmentsDialog" && top->isVisible())
                installments = qobject_cast<AppFormDialog*>(top);
        }
        return installments != nullptr;
    }));
    EXPECT_TRUE(badges(installments).contains(QStringLiteral("Vencida")));
    EXPECT_TRUE(badges(installments).contains(QStringLiteral("Paga")));
    QTest::qWait(30);
    grabToPng(installments, "revenue_plan_installments");
    ASSERT_TRUE(click(installments, QStringLiteral("Ver no cronograma")));
    // Going to the schedule must run the callback once and also close the detail dialog
    // underneath.
    ASSERT_TRUE(waitUntil([&] { return schedulesOpened == 1; }));
    EXPECT_FALSE(visibleDialog<PlanOverviewDetailDialog>());

    section->exportCsv();
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    const QString path = opener.opened.first().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("planos-2026-12-16.csv"));
    QFile sheet(path);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QByteArray bytes = sheet.readAll();
    // The sheet starts with the three bytes of the UTF-8 byte order mark, which help spreadsheet
    // programs read the accents. They are cut off before the text is split into lines.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u'\n');
    // One heading and four plans make five lines. A line break at the end would add an empty
    // sixth.
    EXPECT_EQ(lines.size(), 5);
    // The percentages are rounded from the counts in the same line: 1 of 3 gives 33%, and 7 of 12,
    // or 58.3, gives 58%.
    EXPECT_TRUE(lines.contains(QStringLiteral("Francisca Lima Santos;Alinhamento ortodôntico;Em aberto;1;3;1;")
        + reportsBrl("R$ 2.000,00") + QStringLiteral(";16/11/2026;7;12;33%;58%")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(notices().contains(QStringLiteral("Planilha baixada.")));

    section->setMode(QStringLiteral("budget"));
    ASSERT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    settleLayouts();
    ASSERT_EQ(section->filtered().size(), 2);
    QTest::qWait(30);
    grabToPng(section, "revenue_plan_budgets");
    // Counted before leaving, so that the read on return can be told from the earlier ones.
    const size_t loads = service().requestsTo("GET", "/v1/treatment-plans/overview").size();
    ASSERT_TRUE(click(section->header(), QStringLiteral("Novo orçamento")));
    EXPECT_EQ(readProvider(appRouterProvider).current().visited.value(0), u"/planos/novo");
    // The section stands alone in this test, so hiding and showing it by hand plays the part of
    // the editor covering it and going away again.
    section->hide();
    readProvider(appRouterProvider).pop();
    section->show();
    ASSERT_TRUE(waitUntil([&] {
        // Exactly one more read is expected, and it must have been answered too.
        return service().requestsTo("GET", "/v1/treatment-plans/overview").size() == loads + 1
            && section->state().status() == LoadStatus::ready;
    })) << "back from the editor, the budgets are read again";
    // The second budget has no stage. Were that read as "preparado", this change would look like
    // no change and no request would go out.
    const QJsonObject unstaged = section->filtered().at(1);
    section->changeStage(unstaged, QStringLiteral("preparado"));
    EXPECT_TRUE(waitUntil([&] {
        return service().requestsTo("PATCH", "/v1/treatment-plans/6/commercial-stage").size() == 1;
    })) << "a budget without a stage is not taken for \"preparado\"";
    // The first budget is already at "orcado", so choosing it again must send nothing.
    section->changeStage(section->filtered().at(0), QStringLiteral("orcado"));
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/treatment-plans/2/commercial-stage").empty()) << "the same stage";
    // The {id} pattern answers for whichever plan is patched, so from here on stage changes are
    // refused.
    service().replace("PATCH", "/v1/treatment-plans/{id}/commercial-stage",
        FakeAnswer::json(QJsonObject { { "message", "Sem permissão" } }, 403));
    section->changeStage(section->filtered().at(0), QStringLiteral("negociado"));
    EXPECT_EQ(section->filtered().at(0).value(u"commercial_stage"), QJsonValue("negociado")) << "shown at once";
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Não foi possível mudar a etapa. Tente de novo.")); }));
    // The old stage is looked for after the notice, when the refusal has been dealt with.
    EXPECT_EQ(section->filtered().at(0).value(u"commercial_stage"), QJsonValue("orcado")) << "and put back";
}

// Three choices in a row, with the first and last refused. Changes go out one at a time: a refusal
// with a newer choice waiting is passed over in silence, while one with nothing after it is
// reported and undone.
TEST_F(RevenueReportsTest, ALateFailedStageChangeNeverUndoesANewerOne)
{
    TreatmentPlansOverviewSection* section = openOverview(QStringLiteral("budget"));
    // Reads the stage from the list's model, which is what the tile is drawn from, and does so
    // afresh on each call.
    const auto shownStage = [section] {
        return section->list()
            ->model()
            ->index(0, 0)
            .data(Qt::UserRole)
            .toJsonObject()
            .value(u"commercial_stage")
            .toString();
    };
    ASSERT_EQ(shownStage(), QStringLiteral("orcado"));
    const QString planId = jsonIdAsString(section->filtered().at(0).value(u"id")).value_or(QString());
    // "Negociado" is refused, late; any other stage is stored at once.
    std::vector<QJsonValue> sent;
    // Each stage is noted when its request reaches the service, so the list shows the order of
    // sending and not just the order of choosing.
    service().replace("PATCH", "/v1/treatment-plans/{id}/commercial-stage", [&](const RecordedRequest& request) {
        const QJsonValue stage = request.json().toObject().value(u"commercial_stage");
        sent.push_back(stage);
        if (stage == QJsonValue("negociado"))
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500).after(std::chrono::milliseconds(300));
        // The change is written to the store as well, because the checks at the end compare the
        // tile with what is stored.
        devService().store().update(
            QStringLiteral("plans_overview"), planId, QJsonObject { { "commercial_stage", stage } });
        return FakeAnswer::empty(204);
    });
    // Opens the menu as a user would, by clicking the stage area of the first tile. The rectangle
    // is worked out on each call, since the tile may have moved.
    const auto chooseStage = [section](const QString& label) {
        const QRect stage = PlanOverviewDelegate::stageRect(tileRect(section, 0));
        return chooseMenuEntry(section->list()->viewport(), stage.center(), label);
    };

    ASSERT_TRUE(chooseStage(QStringLiteral("Negociado")));
    // Chosen while the first change is still waiting for its refusal 300 ms away, so the tile must
    // show this one and keep it when the refusal comes.
    ASSERT_TRUE(chooseStage(QStringLiteral("Preparado")));
    EXPECT_EQ(shownStage(), QStringLiteral("preparado")) << "shown at once";
    // The second request reaching the service means that the first has had its turn, and that
    // "preparado" is now stored.
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 2; }));
    // Refused too, this one is put back on what the service holds.
    ASSERT_TRUE(chooseStage(QStringLiteral("Negociado")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // Two refusals but one notice. Going back means "preparado", the last stage stored, and not
    // the "orcado" the plan began with.
    EXPECT_EQ(notices(), QStringList { QStringLiteral("Não foi possível mudar a etapa. Tente de novo.") })
        << "the first refusal came with a newer choice waiting";
    EXPECT_EQ(sent, (std::vector<QJsonValue> { "negociado", "preparado", "negociado" })) << "one after another";
    EXPECT_EQ(devService().store().find("plans_overview", planId)->value(u"commercial_stage"), "preparado");
    EXPECT_EQ(shownStage(), QStringLiteral("preparado"));
}

// A stage change whose answer is lost may be stored: said as unknown, and the plans read again show it.
TEST_F(RevenueReportsTest, AStageChangeWhoseAnswerIsLostShowsWhatTheServiceHolds)
{
    TreatmentPlansOverviewSection* section = openOverview(QStringLiteral("budget"));
    const QString planId = jsonIdAsString(section->filtered().at(0).value(u"id")).value_or(QString());
    // Counted before the change, so that the read that follows the lost answer can be recognised.
    const size_t reads = service().requestsTo("GET", "/v1/treatment-plans/overview").size();
    // With this fault the change goes through but its answer does not come back: the store is
    // found holding "negociado" further down.
    service().injectFault("PATCH", "/v1/treatment-plans/{id}/commercial-stage", FakeFault {});
    const QRect stage = PlanOverviewDelegate::stageRect(tileRect(section, 0));
    ASSERT_TRUE(chooseMenuEntry(section->list()->viewport(), stage.center(), QStringLiteral("Negociado")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // The notice must be the one for a lost answer, since a plain failure message would say that
    // nothing was changed.
    EXPECT_TRUE(tellsOfLostAnswer(notices().last())) << notices().last().toStdString();
    ASSERT_EQ(devService().store().find("plans_overview", planId)->value(u"commercial_stage"), "negociado");
    // Both parts are needed: the section is already ready before the new read starts, so its
    // status alone would pass too early.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/treatment-plans/overview").size() > reads
            && section->state().status() == LoadStatus::ready;
    }));
    const QJsonObject shown = section->filtered().at(0);
    // The id is compared too, to be sure that the first row is still the same plan after the read.
    EXPECT_EQ(jsonIdAsString(shown.value(u"id")), planId);
    EXPECT_EQ(shown.value(u"commercial_stage"), "negociado");
}

// The read after a lost answer may travel while the user picks another stage: what it found is older than
// that choice, so the plan keeps it and ends on what the service holds after it.
TEST_F(RevenueReportsTest, AReadOlderThanANewerStageDoesNotPutTheOldOneBack)
{
    TreatmentPlansOverviewSection* section = openOverview(QStringLiteral("budget"));
    const QString planId = jsonIdAsString(section->filtered().at(0).value(u"id")).value_or(QString());
    const QString overview = QStringLiteral("/v1/treatment-plans/overview");
    // Set for one read only; the handler clears it as it uses it, so the reads after the held one
    // answer without delay.
    bool holdNext = false;
    // The plans are gathered when the request arrives, not when the answer leaves. A held answer
    // therefore carries the stage of that moment, "negociado", even though the store moves on
    // during the 3.5 seconds.
    service().replace("GET", overview, [&](const RecordedRequest& request) {
        QJsonArray plans;
        for (const QJsonValue& value : devService().store().all(QStringLiteral("plans_overview"))) {
            if (value.toObject().value(u"scope").toString() == request.queryValue(QStringLiteral("scope")))
                plans.append(value);
        }
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "plans", plans } });
        if (std::exchange(holdNext, false))
            answer.after(std::chrono::milliseconds(3500));
        return answer;
    });
    const auto storedStage
        = [&] { return devService().store().find("plans_overview", planId)->value(u"commercial_stage").toString(); };
    const auto chooseStage = [section](const QString& label) {
        const QRect stage = PlanOverviewDelegate::stageRect(tileRect(section, 0));
        return chooseMenuEntry(section->list()->viewport(), stage.center(), label);
    };
    const size_t reads = service().requestsTo("GET", overview).size();
    service().injectFault("PATCH", "/v1/treatment-plans/{id}/commercial-stage", FakeFault {});
    // Raised after the first load and before the change, so the read held back is the one the lost
    // answer causes.
    holdNext = true;
    ASSERT_TRUE(chooseStage(QStringLiteral("Negociado")));
    // This waits for the request and not for its answer, which leaves time to choose again while
    // the read is travelling.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", overview).size() > reads; }))
        << "the plans are read again after the lost answer";
    ASSERT_EQ(storedStage(), QStringLiteral("negociado"));
    ASSERT_TRUE(chooseStage(QStringLiteral("Preparado")));
    // The newer stage is stored while the older read is still held, which is the overlap being
    // tested.
    ASSERT_TRUE(waitUntil([&] { return storedStage() == QStringLiteral("preparado"); }));
    // The opening read is one answer, so a second one means that the held read has arrived with
    // its old stage.
    ASSERT_TRUE(waitUntil([&] { return service().answersTo("GET", overview) > 1; })) << "the held read came";
    EXPECT_TRUE(waitUntil([&] {
        // Beyond the held read there must be a further one, made after the newer choice, and the
        // plan is checked once that is in.
        return service().requestsTo("GET", overview).size() > reads + 1
            && section->state().status() == LoadStatus::ready;
    })) << "read again after the newer choice";
    EXPECT_EQ(section->filtered().at(0).value(u"commercial_stage"), QJsonValue("preparado"));
}

// A reload that fails says so in place of the list, keeps the plans it had, and its retry reads again.
TEST_F(RevenueReportsTest, AFailedReloadKeepsThePlansItHadAndItsRetryReadsAgain)
{
    TreatmentPlansOverviewSection* section = openOverview(QStringLiteral("approved"));
    ASSERT_EQ(section->filtered().size(), 4);
    // The handler looks at this flag on each request, so turning it off later makes the same route
    // answer again.
    bool refusing = true;
    service().replace("GET", "/v1/treatment-plans/overview", [&](const RecordedRequest&) {
        if (refusing)
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500);
        // The retry brings a single plan where four were loaded before, so the counts tell a fresh
        // read from the plans kept.
        return FakeAnswer::json(QJsonObject { { "plans",
            QJsonArray { QJsonObject { { "id", "90" }, { "patient_name", "Rita Prado" }, { "title", "Clareamento" },
                { "status", "active" } } } } });
    });
    // The button is found by its object name, and its tooltip is checked as the text that explains
    // it.
    auto* refresh = section->header()->findChild<QAbstractButton*>(QStringLiteral("plansRefresh"));
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->toolTip(), QStringLiteral("Atualizar"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::failed; }));
    settleLayouts();
    EXPECT_TRUE(shows(section, QStringLiteral("Erro ao carregar")));
    EXPECT_TRUE(shows(section, QStringLiteral("Não foi possível carregar os planos. Tente de novo.")));
    // The failure takes the list's place on screen, but the plans and the header's count stay as
    // they were.
    EXPECT_EQ(section->filtered().size(), 4) << "the plans loaded before stay";
    EXPECT_TRUE(badges(section->header()).contains(QStringLiteral("4 planos")));

    refusing = false;
    ASSERT_TRUE(click(section, QStringLiteral("Tentar de novo")));
    ASSERT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    settleLayouts();
    ASSERT_EQ(section->filtered().size(), 1);
    EXPECT_FALSE(shows(section, QStringLiteral("Erro ao carregar")));
    EXPECT_TRUE(section->list()->isVisible());
}

// The stage menu and the plan's detail are both reached from the list by key; then the window is
// narrowed to see that the stages and the header still fit.
TEST_F(RevenueReportsTest, ThePlansAnswerTheKeyboard)
{
    TreatmentPlansOverviewSection* section = openOverview(QStringLiteral("budget"));
    QListView* list = section->list();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // Whichever row the arrow lands on is remembered, as the request checked below must be for
    // that very plan.
    const int row = list->currentIndex().row();
    ASSERT_GE(row, 0) << "the arrows walk the tiles";
    QTest::qWait(30);
    grabToPng(section, "revenue_plan_budgets_keyboard");

    QTest::keyClick(list, Qt::Key_Space);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // A menu is a window of its own, so it is looked for among the top-level widgets and not
        // under the section.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<QMenu*>(top); open && open->isVisible())
                menu = open;
        }
        return menu != nullptr;
    })) << "Space opens the stage menu";
    const auto actions = menu->actions();
    const auto negotiated = std::ranges::find(actions, QStringLiteral("Negociado"), &QAction::text);
    ASSERT_NE(negotiated, actions.end());
    (*negotiated)->trigger();
    // Triggering an action from code does not close its menu, so it is closed here to let the list
    // receive the keys again.
    menu->close();
    const QString planId = jsonIdAsString(section->filtered().at(row).value(u"id")).value_or(QString());
    // The address holds the plan's id, so a change sent for another row would not be counted.
    EXPECT_TRUE(waitUntil([&] {
        return service().requestsTo("PATCH", "/v1/treatment-plans/" + planId + "/commercial-stage").size() == 1;
    }));

    QTest::keyClick(list, Qt::Key_Return);
    PlanOverviewDetailDialog* detail = nullptr;
    // A failure here does not end the test, so the narrow window is still checked; that is why the
    // pointer is tested before the dialog is closed.
    EXPECT_TRUE(waitUntil([&] { return (detail = visibleDialog<PlanOverviewDetailDialog>()) != nullptr; }))
        << "Enter opens the plan";
    if (detail)
        detail->closeWith(true);

    resizeWindow(1024, 700);
    settleLayouts();
    QTest::qWait(30);
    grabToPng(section, "revenue_plan_budgets_1024");
    // The whole stage area must lie inside the viewport; one cut at the edge fails.
    EXPECT_TRUE(list->viewport()->rect().contains(PlanOverviewDelegate::stageRect(tileRect(section, 0))))
        << "a narrower window still shows each budget's stage";
    EXPECT_EQ(cutTextsUnder(section->header()), QStringList {}) << "the header keeps its texts whole";
}

// Goes from the page down to its sections, so it also checks that the page passes a change of view
// on to the service and keeps the tree's open branches across the reload.
TEST_F(RevenueReportsTest, TheFinancialPageShowsTheSalesTreeAndSwitchesItsView)
{
    auto* screen = show(new FinancialScreen());
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("relatorio"));
    settleLayouts();
    SalesReportSection* sales = screen->salesReport();
    ASSERT_TRUE(sales->isVisible());
    EXPECT_TRUE(waitUntil([&] { return shows(sales, QStringLiteral("Total vendido")); }));
    const auto nodes = sales->findChildren<QWidget*>(QStringLiteral("salesNode"));
    ASSERT_FALSE(nodes.isEmpty());
    // The path is copied out before toggling. Afterwards the old list of widgets is used just for
    // its size, since the tree may have rebuilt its nodes by then.
    const QString path = nodes.first()->property("nodePath").toString();
    sales->toggle(path);
    EXPECT_TRUE(sales->expanded().contains(path));
    // The nodes are searched for again and the two counts compared; opening a branch has to change
    // the number.
    EXPECT_FALSE(sales->findChildren<QWidget*>(QStringLiteral("salesNode")).size() == nodes.size())
        << "its professionals show under it";
    QTest::qWait(30);
    grabToPng(screen, "revenue_sales_report");
    resizeWindow(1024, 700);
    settleLayouts();
    QTest::qWait(30);
    grabToPng(screen, "revenue_sales_report_1024");

    // The section's signal is sent directly in place of a click on the view switch, which leaves
    // the page's answer to it as the thing under test.
    Q_EMIT sales->viewChanged(QStringLiteral("faturado"));
    ASSERT_TRUE(waitUntil([&] {
        // The newest request must carry the new view before the status counts, as the page was
        // already ready beforehand.
        return service().requestsTo("GET", "/v1/financial/sales-report").back().queryValue("view") == u"faturado"
            && screen->state().status() == LoadStatus::ready;
    }));
    settleLayouts();
    EXPECT_TRUE(waitUntil([&] { return shows(sales, QStringLiteral("Total faturado")); }));
    EXPECT_TRUE(sales->expanded().contains(path)) << "what was open stays open";

    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("recorrencia"));
    ASSERT_TRUE(waitUntil([screen] {
        // The overview may not exist right after the tab changes, so the pointer is checked on
        // each pass before its state is read.
        auto* overview = screen->findChild<TreatmentPlansOverviewSection*>();
        return overview && overview->state().status() == LoadStatus::ready;
    }));
}

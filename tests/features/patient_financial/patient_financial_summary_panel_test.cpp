// The patient's financial summary as a receptionist uses it, against the development service: Maria (patient
// 1) has an approved budget with an overdue instalment, plan instalments, a series, standalone entries, an
// undated one, a courtesy, an advance payment and a hidden amount. The clinic's day is 16 December 2026.

#include "core/api/financial/financial_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_header.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_financial/models/patient_financial_reports.h"
#include "features/patient_financial/patient_financial_summary_panel.h"
#include "features/patient_financial/widgets/charge_appointment_dialog.h"
#include "features/patient_financial/widgets/deleted_budgets_tab.h"
#include "features/patient_financial/widgets/entry_payments_dialog.h"
#include "features/patient_financial/widgets/entry_schedule_view.h"
#include "features/patient_financial/widgets/monthly_payments_chart.h"
#include "features/patient_financial/widgets/patient_financial_reports_tab.h"
#include "features/patient_financial/widgets/payment_history_row_delegate.h"
#include "features/patient_financial/widgets/uncharged_appointments_card.h"
#include "features/payment_account/widgets/charge_patient_dialog.h"
#include "features/payments/register_payment_dialog.h"
#include "features/payments/reverse_receipt_dialog.h"

#include "card_list_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "table_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QJsonArray>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

class PatientFinancialPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, opener);
        session();
    }

    RecordingDesktopService opener;

    PatientFinancialSummaryPanel* open(const QString& patientId, std::optional<QString> highlight = std::nullopt)
    {
        auto* panel = show(new PatientFinancialSummaryPanel(
            PatientFinancialSummaryInputs::ofUser(patientId, readProvider(authProvider).user(), std::move(highlight))));
        EXPECT_TRUE(
            waitUntil([panel] { return panel->state().hasValue() || panel->state().status() == LoadStatus::failed; }));
        settleLayouts();
        return panel;
    }

    static QString figure(QWidget* panel, const QString& label)
    {
        for (KpiCard* card : panel->findChildren<KpiCard*>()) {
            if (card->label() == label && card->isVisibleTo(panel))
                return card->value();
        }
        return QStringLiteral("(none)");
    }

    static void openTab(PatientFinancialSummaryPanel* panel, int index)
    {
        QTabBar* bar = panel->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    static QStringList tabLabels(PatientFinancialSummaryPanel* panel)
    {
        QStringList labels;
        QTabBar* bar = panel->findChild<QTabBar*>();
        for (int i = 0; i < bar->count(); ++i)
            labels.append(bar->tabText(i));
        return labels;
    }

    static QStringList shownIds(DataTable* table)
    {
        QStringList ids;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            ids.append(table->model()->record(row).value(u"id").toString());
        return ids;
    }

    static QString shownCell(DataTable* table, const QString& id, int column)
    {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->record(row).value(u"id").toString() == id)
                return table->model()->index(row, column).data().toString();
        }
        return QStringLiteral("(missing)");
    }

    // "Cobrar" on the banner's appointment at `index` (of the two of Maria), then its dialog.
    static AppDialog* openCharge(PatientFinancialSummaryPanel* panel, int index)
    {
        const QList<QAbstractButton*> charges = panel->findChildren<QAbstractButton*>("chargeAppointment");
        if (charges.size() != 2)
            return nullptr;
        QTest::mouseClick(charges.at(index), Qt::LeftButton);
        AppDialog* dialog = nullptr;
        return waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }) ? dialog : nullptr;
    }

    qsizetype entryLoads() { return service().requestsTo("GET", "/v1/financial/entries").size(); }

    // An entry's payment, charge or history takes no press until the one before it has ended, a moment after
    // its dialog closed: presses `key` on the entry until `opened` holds.
    static bool pressUntil(DataTable& table, const QString& id, const QString& key, const std::function<bool()>& opened)
    {
        return waitUntil([&] {
            if (!opened())
                clickTableAction(table, id, key);
            return opened();
        });
    }
};

TEST_F(PatientFinancialPanelTest, FiguresTabsFilterAndSortForMaria)
{
    PatientFinancialSummaryPanel* panel = open("1");
    ASSERT_TRUE(panel->state().hasValue());
    const auto& entries = service().requestsTo("GET", "/v1/financial/entries");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().query.queryItemValue("patient_id"), "1");

    struct Figure
    {
        const char* label;
        const char* value;
    };
    // Contracted: the approved budget (1.200,00) and every receivable outside a budget; the overdue figure
    // holds only budget and plan instalments (fe90's 300,00, fe91's 208,00 left), not the standalone fe1.
    const QList<Figure> figures {
        { "Total Contratado", "R$\u00a03.586,00" },
        { "Total Pago", "R$\u00a0500,00" },
        { "A Receber", "R$\u00a03.086,00" },
        { "Em Atraso", "R$\u00a0508,00" },
        { "Crédito disponível", "R$\u00a050,00" },
        { "Não cobrado", "R$\u00a0180,00" },
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.label);
        EXPECT_EQ(figure(panel, f.label), f.value);
    }
    for (KpiCard* card : panel->findChildren<KpiCard*>()) {
        if (card->label() == u"Crédito disponível") {
            EXPECT_EQ(card->shownIconName(), u"savings") << "the credit wears the piggy bank";
        }
        if (card->label() == u"Em Atraso") {
            EXPECT_EQ(card->currentBorderColor(), appColors().danger) << "a debt past due outlines its card";
        }
    }
    EXPECT_TRUE(shows(panel, "2 atendimentos realizados sem lançamento"));
    EXPECT_EQ(tabLabels(panel),
        QStringList({ "Orçamentos", "Cronograma (11)", "Pendências (1)", "Relatórios", "Excluídos" }));
    EXPECT_EQ(panel->currentTab(), PatientFinancialSummaryPanel::budgetsTab);
    QAbstractButton* legacy = button(panel, "Orçamentos antigos (1)");
    ASSERT_TRUE(legacy && legacy->isVisibleTo(panel));
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(18, 18).toImage(); };
    EXPECT_EQ(drawn(legacy->icon()), drawn(appIcon(AppIconKind::history, appColors().sage600, 18)));
    QAbstractButton* receive = button(panel, "Receber valor");
    ASSERT_TRUE(receive);
    EXPECT_EQ(drawn(receive->icon()), drawn(appIcon(AppIconKind::payments, appColors().sage600, 18)));
    ASSERT_TRUE(click(panel, "Orçamentos antigos (1)"));
    QAbstractButton* back = button(panel, "Voltar aos orçamentos");
    ASSERT_TRUE(back);
    EXPECT_EQ(drawn(back->icon()), drawn(themedIcon(QStringLiteral("arrow_back"), appColors().sage600)));
    ASSERT_TRUE(click(panel, "Voltar aos orçamentos"));
    EXPECT_TRUE(button(panel, "Orçamentos antigos (1)"));

    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    EXPECT_EQ(panel->currentTab(), PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();
    EXPECT_EQ(shownCell(table, "fe90", 2), "Fisioterapia — 10 sessões - Parcela 2/4");
    EXPECT_EQ(shownCell(table, "fe201", 2), "Pagamento Avulso - Parcela 1");
    EXPECT_EQ(shownCell(table, "fe206", 3), "R$\u00a0600,00");
    EXPECT_EQ(shownCell(table, "fe13", 4), "Cartão de débito");
    EXPECT_EQ(shownCell(table, "fe1", 5), "Vencido");
    EXPECT_EQ(shownCell(table, "fe25", 5), "Em aberto");
    grabToPng(&window(), "patient_financial_schedule_1366");
    // Every heading whole on its line, the sorted one with its arrow ("Vencimento" broke in two).
    for (const DataTableHeader* heading : table->findChildren<DataTableHeader*>()) {
        for (int section = 0; section < heading->count(); ++section) {
            const QString title = heading->model()->headerData(section, Qt::Horizontal).toString();
            if (heading->isSectionHidden(section) || title.isEmpty())
                continue;
            const int arrow = heading->sortIndicatorSection() == section ? 18 : 0;
            EXPECT_GE(heading->sectionSize(section), heading->titleRoom(title) + arrow) << title.toStdString();
        }
    }

    ASSERT_TRUE(click(panel, "Vencidos (3)"));
    EXPECT_EQ(panel->scheduleFilter(), "vencido");
    EXPECT_EQ(shownIds(table), QStringList({ "fe1", "fe90", "fe91" }));
    ASSERT_TRUE(click(panel, "Parcial (0)"));
    EXPECT_FALSE(table->isVisibleTo(panel));
    EXPECT_TRUE(shows(panel, "Não há itens com este status."));
    ASSERT_TRUE(click(panel, "Pagos (4)"));
    ASSERT_TRUE(click(panel, "Todos (11)"));

    // A click on "Status" lists the overdue first, then open, partial, paid.
    QHeaderView* header = table->view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2));
    const QStringList byStatus = shownIds(table);
    ASSERT_EQ(byStatus.size(), 11);
    EXPECT_EQ(byStatus.mid(0, 2), QStringList({ "fe1", "fe90" })) << byStatus.join(",").toStdString();
    EXPECT_EQ(byStatus.at(2), "fe91") << "partial past due is overdue too";
    EXPECT_EQ(byStatus.mid(3, 4), QStringList({ "fe25", "fe70", "fe202", "fe206" }));

    openTab(panel, PatientFinancialSummaryPanel::pendingTab);
    EXPECT_EQ(shownIds(panel->pendingView()->table()), QStringList({ "fe203" }));
    EXPECT_EQ(shownCell(panel->pendingView()->table(), "fe203", 5), "Pendente");

    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "patient_financial_schedule_1024");
    // Beside "Receber valor" and "Novo orçamento" the last tabs go past the edge of a narrow panel: an arrow
    // says so, where "Excluídos" was cut with nothing to tell.
    resizeWindow(760, 700);
    settleLayouts();
    auto* tabs = panel->findChild<AppTabBar*>();
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(waitUntil([tabs] { return tabs->strip()->canScrollRight(); }));
    EXPECT_TRUE(tabs->rightArrowVisible());
    const auto top = [panel](const QWidget* widget) { return widget->mapTo(panel, QPoint(0, 0)).y(); };
    EXPECT_GE(top(receive) + receive->height(), top(tabs)) << "beside the tabs";
    // On a compact window the buttons stand in their own row above the tabs.
    resizeWindow(560, 700);
    settleLayouts();
    EXPECT_LE(top(receive) + receive->height(), top(tabs));
    QAbstractButton* create = button(panel, "Novo orçamento");
    ASSERT_TRUE(create);
    EXPECT_LE(top(create) + create->height(), top(tabs));
    grabToPng(&window(), "patient_financial_compact_560");
}

// Beside the record's side panel a 1024 px window leaves the summary some 480 px: the two buttons go above the
// tabs, which show their first ones whole instead of "Orçam" and an arrow.
TEST_F(PatientFinancialPanelTest, BesideASidePanelTheButtonsLeaveTheTabsWhole)
{
    resizeWindow(1024, 700);
    PatientFinancialSummaryPanel* panel = open(QStringLiteral("1"));
    panel->setMaximumWidth(480);
    settleLayouts();
    auto* tabs = panel->findChild<AppTabBar*>();
    ASSERT_TRUE(tabs);
    QAbstractButton* receive = button(panel, "Receber valor");
    QAbstractButton* create = button(panel, "Novo orçamento");
    ASSERT_TRUE(receive && create);
    const auto box = [panel](const QWidget* widget) { return QRect(widget->mapTo(panel, QPoint()), widget->size()); };
    EXPECT_LE(box(receive).bottom(), box(tabs).top());
    EXPECT_LE(box(create).bottom(), box(tabs).top());
    EXPECT_TRUE(panel->rect().contains(box(create)));
    const QWidget* strip = tabs->strip()->viewport();
    for (int tab = 0; tab < 2; ++tab) {
        const QRect shown(
            tabs->tabBar()->mapTo(strip, tabs->tabBar()->tabRect(tab).topLeft()), tabs->tabBar()->tabRect(tab).size());
        EXPECT_TRUE(strip->rect().contains(shown)) << tab;
    }
    grabToPng(panel, QStringLiteral("patient_financial_beside_side_panel"));
}

TEST_F(PatientFinancialPanelTest, PaysAnInstalmentAndUndoesAReceipt)
{
    changeUser({ { "permissions",
        QJsonArray { "financial.reverse_receipt", "financial.read", "financial.create", "financial.write",
            "values.revenue" } } });
    PatientFinancialSummaryPanel* panel = open("1", QStringLiteral("fe90"));
    EXPECT_EQ(panel->currentTab(), PatientFinancialSummaryPanel::scheduleTab)
        << "a highlighted entry opens the schedule";
    DataTable* table = panel->scheduleView()->table();
    EXPECT_EQ(table->selectedIds(), QStringList({ "fe90" })) << "the highlighted entry is marked";
    EXPECT_FALSE(clickTableAction(*table, "fe206", "pay")) << "a hidden amount cannot be paid from here";
    // Paying is a worded button; the other actions are bare marks (undoing a receipt is an undo mark).
    QStringList worded;
    for (const RecordAction& action : table->model()->column(table->actionsColumn()).actions) {
        if (!action.label.isEmpty())
            worded.append(action.icon + QStringLiteral(": ") + action.label);
    }
    EXPECT_EQ(worded, QStringList({ "credit_card: Pagar" }));
    for (const RecordAction& action : table->model()->column(table->actionsColumn()).actions) {
        if (action.key == u"no-receipts")
            EXPECT_EQ(action.color, appColors().inkMuted) << "no receipt is told by a muted clip";
    }

    const qsizetype loads = entryLoads();
    ASSERT_TRUE(clickTableAction(*table, "fe90", "pay"));
    RegisterPaymentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->draft().references.accounts.isEmpty(); }));
    ASSERT_TRUE(chooseOption(
        dialog->findChild<AppSelectField*>("splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([&] { return entryLoads() > loads && !panel->state().isLoading(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/entries/fe90/register-payment").size(), 1u);
    EXPECT_EQ(shownCell(table, "fe90", 5), "Pago");
    EXPECT_EQ(figure(panel, "Em Atraso"), "R$\u00a0208,00");

    ASSERT_TRUE(clickTableAction(*table, "fe13", "reverse"));
    ReverseReceiptDialog* reverse = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (reverse = visibleDialog<ReverseReceiptDialog>()) != nullptr; }));
    type(reverse->findChild<QPlainTextEdit*>("reversalReason"), "recebido em duplicidade");
    ASSERT_TRUE(click(reverse, "Desfazer recebimento"));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Recebimento desfeito. O lançamento voltou a ficar em aberto."); }));
    ASSERT_TRUE(waitUntil([&] { return shownCell(table, "fe13", 5) == "Vencido"; }));
}

// "Pagar" reads the entry again first: a refused read says the service's words, an unreadable one says
// what it was about and why; neither opens the payment.
TEST_F(PatientFinancialPanelTest, AnEntryThatCannotBeReadAgainOpensNoPayment)
{
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();
    const struct
    {
        FakeAnswer answer;
        const char* notice;
    } cases[] = {
        { FakeAnswer::json(QJsonObject { { "message", "Lançamento bloqueado." } }, 409), "Lançamento bloqueado." },
        { FakeAnswer::json(QJsonObject { { "entry", "?" } }), "Erro ao carregar o recebimento: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        service().replace("GET", "/v1/financial/entries/{id}", c.answer);
        const qsizetype told = notices().size();
        ASSERT_TRUE(clickTableAction(*table, "fe90", "pay"));
        ASSERT_TRUE(waitUntil([&] { return notices().size() > told; }));
        EXPECT_TRUE(notices().last().startsWith(QString::fromUtf8(c.notice))) << notices().last().toStdString();
        EXPECT_FALSE(visibleDialog<RegisterPaymentDialog>());
    }
}

// A second press on "Pagar" while the entry is being read again opens no second payment, nor does one on
// "Cobrar" while the categories are read.
TEST_F(PatientFinancialPanelTest, ASecondPressWhileAnEntryOpensOpensNothingMore)
{
    using namespace std::chrono_literals;
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();
    service().injectFault("GET", "/v1/financial/entries/{id}", { FakeFault::Kind::late, 300ms });
    ASSERT_TRUE(clickTableAction(*table, "fe90", "pay"));
    ASSERT_TRUE(clickTableAction(*table, "fe90", "pay"));
    RegisterPaymentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries/fe90").size(), 1u) << "the entry is read once";
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegisterPaymentDialog>() == nullptr; }));

    // The payments' history alike.
    const QString history = QStringLiteral("/v1/financial/entries/fe13/payments");
    service().injectFault(
        "GET", QStringLiteral("/v1/financial/entries/{id}/payments"), { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(waitUntil([&] {
        clickTableAction(*table, "fe13", "history");
        return !service().requestsTo("GET", history).empty();
    }));
    ASSERT_TRUE(clickTableAction(*table, "fe13", "history"));
    EntryPaymentsDialog* payments = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (payments = visibleDialog<EntryPaymentsDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", history).size(), 1u) << "the history is read once";
    payments->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<EntryPaymentsDialog>() == nullptr; }));

    // The payment's flow ends a moment after its dialog: presses until the charge takes one, then another.
    const QString categories = QStringLiteral("/v1/financial/categories");
    service().injectFault("GET", categories, { FakeFault::Kind::late, 3000ms });
    const QList<QAbstractButton*> charges = panel->findChildren<QAbstractButton*>("chargeAppointment");
    ASSERT_FALSE(charges.isEmpty());
    ASSERT_TRUE(waitUntil([&] {
        QTest::mouseClick(charges.first(), Qt::LeftButton);
        return !service().requestsTo("GET", categories).empty();
    }));
    QTest::mouseClick(charges.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargeAppointmentDialog>() != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", categories).size(), 1u) << "the categories are read once";
}

// Below 600 px the schedule is a list of cards, every action of an entry within reach, rather than a table
// whose actions column runs past the panel's edge.
TEST_F(PatientFinancialPanelTest, OnANarrowPanelEachEntryIsACardWithEveryAction)
{
    changeUser({ { "permissions",
        QJsonArray { "financial.reverse_receipt", "financial.read", "financial.create", "financial.write",
            "values.revenue" } } });
    resizeWindow(560, 700);
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    settleLayouts();
    EntryScheduleView* view = panel->scheduleView();
    ASSERT_TRUE(view->isCompact()) << view->width();
    EXPECT_LE(panel->findChild<UnchargedAppointmentsCard*>()->width(), 560) << "nothing holds the panel wider";
    EXPECT_FALSE(view->table()->isVisible());
    DataCardList* cards = view->cards();
    ASSERT_TRUE(cards->isVisible());
    grabToPng(&window(), "patient_financial_schedule_cards_560");
    int row = -1;
    for (int i = 0; i < cards->model()->rowCount(); ++i) {
        if (cards->model()->record(i).value(u"id").toString() == u"fe90")
            row = i;
    }
    ASSERT_GE(row, 0);
    const QModelIndex index = cards->model()->index(row, 0);
    cards->view()->scrollTo(index);
    settleLayouts();

    // Which buttons the card shows, right to left, each one inside the card's list.
    QStringList keys;
    {
        QSignalSpy pressed(cards, &DataCardList::actionTriggered);
        const QSignalBlocker quiet(view);
        for (int nth = 0; nth < 8; ++nth) {
            const std::optional<QPoint> at = cardPartPoint(*cards, row, RecordCardDelegate::Part::button, nth);
            if (!at)
                break;
            EXPECT_LT(at->x(), cards->view()->viewport()->width()) << "no button past the edge";
            QTest::mouseClick(cards->view()->viewport(), Qt::LeftButton, {}, *at);
            keys.append(pressed.isEmpty() ? QString() : pressed.takeLast().at(1).toString());
        }
    }
    EXPECT_TRUE(keys.contains(u"history"));
    const qsizetype pay = keys.indexOf(u"pay");
    ASSERT_GE(pay, 0) << keys.join(u',').toStdString();
    ASSERT_TRUE(clickCardPart(*cards, row, RecordCardDelegate::Part::button, int(pay)));
    RegisterPaymentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
    dialog->reject();

    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_FALSE(view->isCompact());
    EXPECT_TRUE(view->table()->isVisibleTo(panel));
}

// Below 600 px an entry's card reads like its row: the name on up to two lines with the amount at its right,
// green once a standalone entry is received; the status at the right of the dates' line, above the actions; the
// entry the panel was opened for tinted like its row.
TEST_F(PatientFinancialPanelTest, ANarrowCardReadsLikeItsRow)
{
    resizeWindow(560, 700);
    PatientFinancialSummaryPanel* panel = open("1", QStringLiteral("fe25"));
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    settleLayouts();
    DataCardList* cards = panel->scheduleView()->cards();
    ASSERT_TRUE(cards->isVisible());
    QListView* list = cards->view();
    const auto rowOf = [cards](const char* id) {
        for (int row = 0; row < cards->model()->rowCount(); ++row) {
            if (cards->model()->record(row).value(u"id").toString() == QLatin1String(id))
                return row;
        }
        return -1;
    };
    const AppColorsExt& colors = appColors();
    struct Seen
    {
        QRect card;
        QRect pill;
        int buttonsY = -1;
        int successPixels = 0;
        int titleInkRows = 0;
        QColor edge;
    };
    // What the card of `id` shows, looked at on the screen.
    const auto look = [&](const char* id) {
        const int row = rowOf(id);
        EXPECT_GE(row, 0) << id;
        const QModelIndex index = list->model()->index(std::max(row, 0), 0);
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
        settleLayouts();
        Seen seen;
        seen.card = list->visualRect(index);
        for (int y = seen.card.top(); y <= seen.card.bottom(); ++y) {
            // A pill is some 50 px wide: a point in every 4 finds its edges closely enough.
            for (int x = seen.card.center().x(); x <= seen.card.right(); x += 4) {
                if (cards->delegate()->partAt(index, QPoint(x, y)) == RecordCardDelegate::Part::pill)
                    seen.pill |= QRect(x, y, 1, 1);
            }
        }
        if (const auto button = cardPartPoint(*cards, row, RecordCardDelegate::Part::button))
            seen.buttonsY = button->y();
        const QImage shot = list->viewport()->grab().toImage();
        const int headEnd = seen.pill.isValid() ? seen.pill.top() : seen.card.top() + RecordCardDelegate::cardHeight;
        for (int y = seen.card.top(); y < headEnd; ++y) {
            bool ink = false;
            for (int x = seen.card.left(); x < seen.card.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                seen.successPixels += x > seen.card.center().x() && pixel == colors.success ? 1 : 0;
                ink = ink || (x < seen.card.center().x() && pixel == colors.ink);
            }
            seen.titleInkRows += ink ? 1 : 0;
        }
        seen.edge = shot.pixelColor(seen.card.left() + 4, seen.card.center().y());
        return seen;
    };

    const Seen paid = look("fe13");
    grabToPng(&window(), "patient_financial_cards_paid_560");
    ASSERT_TRUE(paid.pill.isValid());
    EXPECT_GT(paid.pill.right(), paid.card.right() - 40) << "the status at the card's right end";
    ASSERT_GE(paid.buttonsY, 0);
    EXPECT_LT(paid.pill.bottom(), paid.buttonsY) << "the actions have their line to themselves, under the status";
    EXPECT_GT(paid.successPixels, 10) << "a standalone entry received: its amount is green";
    EXPECT_EQ(paid.edge, colors.surface);

    const Seen instalment = look("fe201");
    EXPECT_EQ(instalment.successPixels, 0) << "an instalment of a series keeps the usual ink";

    const Seen highlighted = look("fe25");
    grabToPng(&window(), "patient_financial_cards_highlighted_560");
    EXPECT_EQ(highlighted.edge, colors.sage50) << "tinted like the highlighted row of the table";
    EXPECT_EQ(highlighted.successPixels, 0) << "still to be received";

    // "Consulta de avaliação — Maria Aparecida da Silva" takes a second line; "Clareamento de consultório" not.
    const Seen shortName = look("fe206");
    EXPECT_GT(highlighted.titleInkRows, shortName.titleInkRows + 6) << "the long name goes on to a second line";

    // The table's amounts follow the same rule.
    resizeWindow(1366, 768);
    settleLayouts();
    DataTable* table = panel->scheduleView()->table();
    ASSERT_TRUE(table->isVisible());
    const auto amountColor = [table](const char* id) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->record(row).value(u"id").toString() == QLatin1String(id))
                return table->model()->index(row, 3).data(Qt::ForegroundRole).value<QColor>();
        }
        return QColor(Qt::magenta);
    };
    EXPECT_EQ(amountColor("fe13"), colors.success);
    EXPECT_FALSE(amountColor("fe201").isValid());
    EXPECT_FALSE(amountColor("fe25").isValid());
}

TEST_F(PatientFinancialPanelTest, DeletesOnlyStandaloneEntriesAfterAsking)
{
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();

    // An instalment shows the button faded: a click does nothing.
    clickTableAction(*table, "fe90", "delete");
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/financial/entries/fe90").empty());

    bool refuse = true;
    service().replace("DELETE", "/v1/financial/entries/{id}", [this, &refuse](const RecordedRequest& request) {
        if (refuse)
            return FakeAnswer::json(QJsonObject { { "message", "Bloqueado" } }, 422);
        devService().store().remove("financial_entries", request.path.section('/', -1));
        return FakeAnswer::empty();
    });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickTableAction(*table, "fe25", "delete"));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao excluir").isEmpty(); }));
    EXPECT_TRUE(shownIds(table).contains("fe25"));

    refuse = false;
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(clickTableAction(*table, "fe25", "delete"));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/financial/entries/fe25").size(), 1u) << "a no sends nothing";

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickTableAction(*table, "fe25", "delete"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Lançamento excluído."); }));
    ASSERT_TRUE(waitUntil([&] { return !shownIds(table).contains("fe25"); }));
    EXPECT_EQ(tabLabels(panel).at(1), "Cronograma (10)");
}

// A deletion whose answer was lost may have been done: told as unconfirmed, and the panel read again shows
// the entry gone.
TEST_F(PatientFinancialPanelTest, ADeletionWhoseAnswerIsLostReadsThePanelAgain)
{
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();
    service().injectFault("DELETE", "/v1/financial/entries/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickTableAction(*table, "fe25", "delete"));
    ASSERT_TRUE(waitUntil([&] { return !shownIds(table).contains("fe25"); }));
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave)) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Lançamento excluído."));
}

// A second delete pressed while the first is on its way asks nothing and sends nothing more.
TEST_F(PatientFinancialPanelTest, AnEntryIsDeletedOnceWhateverThePresses)
{
    using namespace std::chrono_literals;
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();
    const QString path = QStringLiteral("/v1/financial/entries/fe25");
    service().injectFault("DELETE", "/v1/financial/entries/{id}", { FakeFault::Kind::late, 3000ms });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickTableAction(*table, "fe25", "delete"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", path).size() == 1u; }));
    answers().answerNext(confirmDialogKey, true);
    clickTableAction(*table, "fe25", "delete");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Lançamento excluído."); }));
    ASSERT_TRUE(waitUntil([&] { return !shownIds(table).contains("fe25"); }));
    EXPECT_EQ(service().requestsTo("DELETE", path).size(), 1u);
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked again";
    answers().take(confirmDialogKey);
    EXPECT_TRUE(notices().filter("Erro ao excluir").isEmpty()) << notices().join(u'|').toStdString();
}

TEST_F(PatientFinancialPanelTest, WithoutDeleteRightThereIsNoDeleteButton)
{
    auto* panel = show(new PatientFinancialSummaryPanel({ .patientId = "1", .canManage = true, .canDelete = false }));
    ASSERT_TRUE(waitUntil([panel] { return panel->state().hasValue(); }));
    panel->setCurrentTab(PatientFinancialSummaryPanel::scheduleTab);
    EXPECT_FALSE(clickTableAction(*panel->scheduleView()->table(), "fe25", "delete"));
}

TEST_F(PatientFinancialPanelTest, FailedFirstLoadOffersRetryAndHiddenPricesShowStars)
{
    service().replace("GET", "/v1/patients/{id}/financial-summary", FakeAnswer::json(QJsonObject(), 500));
    PatientFinancialSummaryPanel* panel = open("1");
    EXPECT_EQ(panel->state().status(), LoadStatus::failed);
    ErrorState* error = panel->findChild<ErrorState*>();
    ASSERT_TRUE(error && error->isVisibleTo(panel));
    EXPECT_EQ(error->message(), "Não foi possível carregar o resumo");
    EXPECT_FALSE(notices().filter("Erro ao carregar resumo financeiro").isEmpty());

    service().replace(
        "GET", "/v1/patients/{id}/financial-summary", FakeAnswer::json(QJsonObject { { "prices_hidden", true } }));
    ASSERT_TRUE(click(panel, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([panel] { return panel->state().hasValue(); }));
    EXPECT_FALSE(error->isVisibleTo(panel));
    EXPECT_EQ(figure(panel, "Total Contratado"), "****");
    EXPECT_EQ(figure(panel, "Não cobrado"), "****");
    EXPECT_EQ(shownCell(panel->scheduleView()->table(), "fe25", 3), "****");
}

TEST_F(PatientFinancialPanelTest, AnotherPatientReloadsThePanel)
{
    PatientFinancialSummaryPanel* panel = open("1");
    ASSERT_EQ(tabLabels(panel).at(1), "Cronograma (11)");
    panel->setPatientId("2");
    ASSERT_TRUE(waitUntil([panel] { return panel->state().hasValue(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/2/financial-summary").size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/2/budgets").size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").back().query.queryItemValue("patient_id"), "2");
    EXPECT_EQ(tabLabels(panel).at(1), "Cronograma (3)");
    EXPECT_EQ(figure(panel, "Não cobrado"), "R$\u00a00,00");
    EXPECT_EQ(figure(panel, "Em Atraso"), "R$\u00a00,00");
    for (KpiCard* card : panel->findChildren<KpiCard*>()) {
        if (card->label() == u"Em Atraso")
            EXPECT_EQ(card->currentBorderColor(), appColors().border) << "nothing past due: the usual outline";
    }
}

TEST_F(PatientFinancialPanelTest, PaymentsHistoryReceiptsAndStoredFiles)
{
    PatientFinancialSummaryPanel* panel = open("1");
    panel->setCurrentTab(PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();

    // A receipt kept at an address opens at once, without the history.
    ASSERT_TRUE(clickTableAction(*table, "fe201", "view-receipts"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toString(), "https://comprovantes.oravela.dev/demo/fe201.pdf");
    EXPECT_TRUE(service().requestsTo("GET", "/v1/financial/entries/fe201/payments").empty());

    ASSERT_TRUE(clickTableAction(*table, "fe201", "history"));
    EntryPaymentsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EntryPaymentsDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, "Histórico — Pagamento Avulso - Parcela 1"));
    EXPECT_TRUE(shows(dialog, "R$\u00a0150,00"));
    // Paid 40 days ago at 11:30 clinic time; the money reached the account 30 days later.
    EXPECT_TRUE(shows(dialog,
        "06/11/2026 11:30 · Cartão de crédito · Stone — recepção · Visa 3x · Itaú — conta corrente · taxa "
        "R$\u00a04,50 · líquido R$\u00a0145,50 · juros do comprador · cai em 06/12/2026"))
        << shownTexts(dialog).join('|').toStdString();
    EXPECT_TRUE(shows(dialog, "Pago na recepção após a consulta."));
    EXPECT_FALSE(button(dialog, "Imprimir recibo"));
    grabToPng(dialog, "entry_payments_history");
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<EntryPaymentsDialog>() == nullptr; }));

    // Stored files only: the receipt view, loose receipts first, each file opened through its address.
    ASSERT_TRUE(pressUntil(
        *table, "fe13", "view-receipts", [&] { return (dialog = visibleDialog<EntryPaymentsDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, "Recibo — Consulta de avaliação — Maria Aparecida da Silva"));
    EXPECT_TRUE(shows(dialog, "Pago em 09/11/2026 · R$\u00a0250,00 · Cartão de débito"));
    EXPECT_TRUE(shows(dialog, "Comprovante anexado"));
    const QList<QWidget*> items = dialog->findChildren<QWidget*>(QStringLiteral("entryPaymentItem"));
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(
        items.first()->parentWidget()->findChildren<DividerLine*>(Qt::FindDirectChildrenOnly).size(), items.size() - 1)
        << "a line between the items";
    auto* print = dialog->findChild<QPushButton*>(QStringLiteral("entryPaymentsPrint"));
    ASSERT_TRUE(print);
    EXPECT_EQ(print->icon().pixmap(18).toImage(), themedIcon(u"print", appColors().sage700).pixmap(18).toImage());
    grabToPng(dialog, "entry_payments_receipt");
    QList<QAbstractButton*> files;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->toolTip().startsWith("pix-"))
            files.append(b);
    }
    ASSERT_EQ(files.size(), 2);
    service().replace(
        "GET", "/v1/files/{id}/download-url", FakeAnswer::json(QJsonObject { { "download_url", "ftp://x" } }));
    files.first()->click();
    ASSERT_TRUE(waitUntil([dialog] {
        return noticesOn(*dialog).contains("Erro ao abrir comprovante: URL de download inválida.");
    })) << noticesOn(*dialog).join('|').toStdString();
    EXPECT_EQ(opener.opened.size(), 1);
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<EntryPaymentsDialog>() == nullptr; }));

    service().replace("GET", "/v1/financial/entries/{id}/payments", FakeAnswer::json(QJsonObject(), 500));
    ASSERT_TRUE(pressUntil(
        *table, "fe25", "history", [this] { return !notices().filter("Erro ao carregar histórico").isEmpty(); }));
    EXPECT_EQ(visibleDialog<EntryPaymentsDialog>(), nullptr);
}

TEST_F(PatientFinancialPanelTest, DeletedBudgetsAreAskedForOnceThenRestoredOrDeletedForGood)
{
    PatientFinancialSummaryPanel* panel = open("1");
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/1/budgets-deleted").empty()) << "only when the tab opens";
    openTab(panel, PatientFinancialSummaryPanel::deletedTab);
    ASSERT_TRUE(waitUntil([panel] { return panel->deletedBudgets()->budgets().hasValue(); }));
    EXPECT_EQ(tabLabels(panel).at(PatientFinancialSummaryPanel::deletedTab), "Excluídos (2)");
    DataCardList* list = panel->deletedBudgets()->list();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->record(0).value("budget_name"), "Clareamento caseiro");
    QStringList shownActions;
    for (const RecordAction& action : list->delegate()->content().actions)
        shownActions.append(action.label + u'|' + action.icon);
    EXPECT_EQ(shownActions, QStringList({ "Restaurar|restore", "|delete_forever" }))
        << "the text button \"Restaurar\", then the delete-forever icon";
    grabToPng(&window(), "patient_financial_deleted");
    // Pulled down at its top, the list is read again.
    const std::size_t deletedReads = service().requestsTo("GET", "/v1/patients/1/budgets-deleted").size();
    PageBody* body = panel->deletedBudgets()->body();
    ASSERT_TRUE(body->isRefreshOffered());
    body->refresh();
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1/budgets-deleted").size() > deletedReads; }));
    ASSERT_TRUE(waitUntil([panel] { return !panel->deletedBudgets()->budgets().isLoading(); }));
    EXPECT_EQ(list->model()->rowCount(), 2) << "the cards stay while the list is read again";

    // The second card's buttons, from the right: delete for good, restore.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(clickCardPart(*list, 1, RecordCardDelegate::Part::button, 0));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/patients/1/budgets/5302/force").empty());
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickCardPart(*list, 1, RecordCardDelegate::Part::button, 0));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Orçamento excluído definitivamente."); }));
    ASSERT_TRUE(waitUntil([list] { return list->model()->rowCount() == 1; }));
    EXPECT_EQ(tabLabels(panel).at(PatientFinancialSummaryPanel::deletedTab), "Excluídos (1)");

    const std::size_t summaryLoads = service().requestsTo("GET", "/v1/patients/1/financial-summary").size();
    ASSERT_TRUE(clickCardPart(*list, 0, RecordCardDelegate::Part::button, 1));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Orçamento restaurado."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/budgets/5301/restore").size(), 1u);
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/patients/1/financial-summary").size() > summaryLoads
            && !panel->state().isLoading() && !panel->deletedBudgets()->budgets().isLoading();
    }));
    EXPECT_TRUE(shows(panel, "Nenhum orçamento excluído"));
    grabToPng(&window(), "patient_financial_deleted_empty");
    EXPECT_EQ(tabLabels(panel).at(PatientFinancialSummaryPanel::deletedTab), "Excluídos");
    // The restored approved budget counts again.
    EXPECT_EQ(figure(panel, "Total Contratado"), "R$\u00a04.036,00");

    openTab(panel, PatientFinancialSummaryPanel::budgetsTab);
    openTab(panel, PatientFinancialSummaryPanel::deletedTab);
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/budgets-deleted").size(), 4u)
        << "the first opening, the pull and one reload after each change, not one per opening";
}

// A restore whose answer was lost may have been done: told as unconfirmed, never as restored, and both the
// deleted list and the panel are read again to show where the budget is.
TEST_F(PatientFinancialPanelTest, ARestoreWhoseAnswerIsLostReadsBothListsAgain)
{
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::deletedTab);
    ASSERT_TRUE(waitUntil([panel] { return panel->deletedBudgets()->budgets().hasValue(); }));
    DataCardList* list = panel->deletedBudgets()->list();
    const std::size_t summaryLoads = service().requestsTo("GET", "/v1/patients/1/financial-summary").size();
    service().injectFault("POST", "/v1/patients/{id}/budgets/{id}/restore", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(clickCardPart(*list, 0, RecordCardDelegate::Part::button, 1));
    ASSERT_TRUE(waitUntil([&] {
        return list->model()->rowCount() == 1
            && service().requestsTo("GET", "/v1/patients/1/financial-summary").size() > summaryLoads;
    }));
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave)) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Orçamento restaurado."));
}

TEST_F(PatientFinancialPanelTest, ADeletedBudgetIsRestoredOnceWhateverTheClicks)
{
    using namespace std::chrono_literals;
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::deletedTab);
    ASSERT_TRUE(waitUntil([panel] { return panel->deletedBudgets()->budgets().hasValue(); }));
    DataCardList* list = panel->deletedBudgets()->list();
    ASSERT_EQ(list->model()->rowCount(), 2);
    service().injectFault("POST", "/v1/patients/1/budgets/5302/restore", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(clickCardPart(*list, 1, RecordCardDelegate::Part::button, 1));
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/patients/1/budgets/5302/restore").size() == 1u; }));
    clickCardPart(*list, 1, RecordCardDelegate::Part::button, 1);
    service().injectFault("GET", "/v1/patients/1/budgets-deleted", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Orçamento restaurado."); }));
    // Restored, its card stays until the list read again drops it: a click meanwhile sends nothing.
    clickCardPart(*list, 1, RecordCardDelegate::Part::button, 1);
    ASSERT_TRUE(waitUntil([panel] { return !panel->deletedBudgets()->budgets().isLoading(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/budgets/5302/restore").size(), 1u);
    EXPECT_TRUE(notices().filter("Erro ao restaurar").isEmpty()) << notices().join(u'|').toStdString();
}

} // namespace

// Maria's uncharged appointments: "Consulta de retorno" with 180,00 and "Ajuste de aparelho" without a value,
// done on Saturday 12 December at 22:30, already the 13th in UTC.
TEST_F(PatientFinancialPanelTest, ChargesAnUnchargedAppointmentKeepingWhatWasTypedWhenRefused)
{
    PatientFinancialSummaryPanel* panel = open("1");
    ASSERT_TRUE(panel->state().hasValue());
    EXPECT_TRUE(shows(panel, "2 atendimentos realizados ainda não foram cobrados"));
    EXPECT_TRUE(shows(panel, "Total R$\u00a0180,00 · 1 sem valor registrado, fora do total"));
    EXPECT_TRUE(shows(panel, "12/12/2026 · Ajuste de aparelho")) << "the day is the clinic's, not UTC's";
    EXPECT_TRUE(shows(panel, "Dra. Ana Souza · Unidade Centro"));
    QStringList badges;
    for (AppBadge* badge : panel->findChildren<AppBadge*>())
        badges.append(badge->label());
    EXPECT_TRUE(badges.contains("Sem valor")) << "the appointment without a value says so";
    grabToPng(&window(), "patient_financial_uncharged_1366");

    const QList<QAbstractButton*> charges = panel->findChildren<QAbstractButton*>("chargeAppointment");
    ASSERT_EQ(charges.size(), 2);
    auto* chip = qobject_cast<AppActionChip*>(charges.at(0));
    ASSERT_TRUE(chip) << "a chip with a quote mark";
    EXPECT_EQ(chip->icon(), AppIconKind::requestQuote);
    devService().store().update(
        QStringLiteral("entry_demo_switches"), QStringLiteral("entries"), { { QStringLiteral("fail_create"), true } });
    QTest::mouseClick(charges.at(1), Qt::LeftButton);
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    auto* description = dialog->findChild<QLineEdit*>("chargeDescription");
    auto* amount = dialog->findChild<QLineEdit*>("chargeAmount");
    ASSERT_TRUE(description && amount);
    EXPECT_EQ(description->text(), "Ajuste de aparelho - 12/12/2026");
    EXPECT_TRUE(amount->text().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return dialog->focusWidget() == amount; })) << "a value to type: the focus is there";
    EXPECT_EQ(dialog->findChild<AppDateField*>("chargeDue")->value(), QDate(2026, 12, 16));
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(18, 18).toImage(); };
    EXPECT_EQ(drawn(dialog->findChild<QAbstractButton*>("chargeAndSend")->icon()),
        drawn(appIcon(AppIconKind::qrCode, appColors().sage600, 18)));
    EXPECT_EQ(drawn(dialog->findChild<QAbstractButton*>("chargeAndReceive")->icon()),
        drawn(appIcon(AppIconKind::payments, appColors().sage600, 18)));

    ASSERT_TRUE(click(dialog, "Lançar"));
    EXPECT_TRUE(shows(dialog, "Informe um valor válido.")) << "an empty amount is refused in the dialog";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/entries").empty());

    type(amount, "123456");
    retype(description, "  Ajuste mensal  ");
    ASSERT_TRUE(click(dialog, "Lançar"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/financial/entries").size() == 1u; }));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao lançar cobrança").isEmpty(); }))
        << notices().join(u'|').toStdString();
    const QJsonObject sent = service().requestsTo("POST", "/v1/financial/entries").back().json().toObject();
    EXPECT_EQ(sent.value(u"amount_cents").toInteger(), 123456);
    EXPECT_EQ(sent.value(u"description").toString(), "Ajuste mensal");
    EXPECT_EQ(sent.value(u"due_date").toString(), "2026-12-16");
    EXPECT_EQ(sent.value(u"appointment_id").toString(), "ua2");
    EXPECT_EQ(sent.value(u"patient_id"), QJsonValue(1)) << "as the service keys its patients";
    EXPECT_FALSE(sent.contains(u"payment_method")) << "no method chosen, none sent";
    EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps the dialog open";
    EXPECT_EQ(amount->text(), "R$\u00a01.234,56");
    EXPECT_EQ(description->text(), "  Ajuste mensal  ");
    grabToPng(dialog, "patient_financial_charge_refused");

    devService().store().update(
        QStringLiteral("entry_demo_switches"), QStringLiteral("entries"), { { QStringLiteral("fail_create"), false } });
    ASSERT_TRUE(click(dialog, "Lançar e receber"));
    RegisterPaymentDialog* receive = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (receive = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
    EXPECT_TRUE(notices().contains("Cobrança lançada."));
    receive->closeWith(false);
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, "1 atendimento realizado ainda não foi cobrado"); }))
        << "the charged appointment leaves the banner after the reload";
}

// A charge whose answer was lost may be stored: leaving the dialog then reads the panel again, so the banner
// shows whether the appointment is still to be charged.
TEST_F(PatientFinancialPanelTest, AChargeLeftAfterALostAnswerReadsThePanelAgain)
{
    PatientFinancialSummaryPanel* panel = open("1");
    AppDialog* dialog = openCharge(panel, 1);
    ASSERT_TRUE(dialog);
    type(dialog->findChild<QLineEdit*>("chargeAmount"), "9000");
    service().injectFault("POST", "/v1/financial/entries", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Lançar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, "1 atendimento realizado ainda não foi cobrado"); }));
    EXPECT_FALSE(notices().contains("Cobrança lançada."));
}

// What is typed while the charge travels would close away with the dialog, unsent.
// The patient page leaves the panel some 430 px at 1024×700: the uncharged card keeps its lines and its
// "Cobrar" buttons whole, the list under the tabs takes what is left.
TEST_F(PatientFinancialPanelTest, ATapOnAnUnchargedRowOpensItsCharge)
{
    auto* panel = show(new PatientFinancialSummaryPanel(
        PatientFinancialSummaryInputs::ofUser("1", readProvider(authProvider).user())));
    ASSERT_TRUE(waitUntil([panel] { return panel->state().hasValue(); }));
    settleLayouts();
    const QList<QWidget*> rows = panel->findChildren<QWidget*>("unchargedRow");
    ASSERT_EQ(rows.size(), 2);
    QTest::mouseClick(rows.at(0), Qt::LeftButton, {}, QPoint(8, rows.at(0)->height() / 2));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->findChild<QLineEdit*>("chargeDescription")->text(), "Consulta de retorno - 10/12/2026");
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
}

TEST_F(PatientFinancialPanelTest, TheUnchargedCardKeepsItsLinesOnAShortWindow)
{
    PatientFinancialSummaryPanel* panel = open("1");
    resizeWindow(1024, 430);
    settleLayouts();
    auto* card = panel->findChild<UnchargedAppointmentsCard*>();
    ASSERT_TRUE(card && card->isVisible());
    // Its hints wrap: the height its width needs.
    const int needed = card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
    EXPECT_GE(card->height(), needed);
    for (const QPushButton* button : card->findChildren<QPushButton*>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
        }
    }
    grabToPng(&window(), "patient_financial_uncharged_short");
}

TEST_F(PatientFinancialPanelTest, TheChargeTakesNoEditsWhileItIsSent)
{
    using namespace std::chrono_literals;
    PatientFinancialSummaryPanel* panel = open("1");
    AppDialog* dialog = openCharge(panel, 0);
    ASSERT_TRUE(dialog);
    auto* description = dialog->findChild<QLineEdit*>("chargeDescription");
    ASSERT_TRUE(description);
    service().injectFault("POST", "/v1/financial/entries", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(dialog, "Lançar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/financial/entries").size() == 1u; }));
    for (const char* name : { "chargeDescription", "chargeAmount", "chargeDue", "chargeCategory", "chargeMethod" })
        EXPECT_FALSE(dialog->findChild<QWidget*>(name)->isEnabled()) << name;
    const QString sentText = description->text();
    type(description, " extra");
    EXPECT_EQ(description->text(), sentText);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Cobrança lançada."); }));
}

TEST_F(PatientFinancialPanelTest, ChargesEntriesThroughThePaymentAccount)
{
    PatientFinancialSummaryPanel* panel = open("1");
    openTab(panel, PatientFinancialSummaryPanel::scheduleTab);
    DataTable* table = panel->scheduleView()->table();
    EXPECT_FALSE(clickTableAction(*table, "fe206", "charge")) << "a hidden amount is not charged";
    EXPECT_FALSE(clickTableAction(*table, "fe13", "charge")) << "a paid entry is not charged";

    // An open entry: its open amount, not its whole amount.
    ASSERT_TRUE(clickTableAction(*table, "fe91", "charge"));
    ChargePatientDialog* charge = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (charge = visibleDialog<ChargePatientDialog>()) != nullptr; }));
    EXPECT_EQ(charge->state().amountCents, 20800);
    const qsizetype loads = entryLoads();
    charge->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargePatientDialog>() == nullptr; }));
    EXPECT_EQ(entryLoads(), loads) << "nothing changed, nothing reloaded";

    // "Lançar e enviar": the posted entry goes on to the charge dialog, then the panel reloads.
    // The entry's charge ends a moment after its dialog, and takes no other press until then.
    const QList<QAbstractButton*> charges = panel->findChildren<QAbstractButton*>("chargeAppointment");
    ASSERT_FALSE(charges.isEmpty());
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        if (!visibleDialog<AppDialog>())
            QTest::mouseClick(charges.at(0), Qt::LeftButton);
        return (dialog = visibleDialog<AppDialog>()) != nullptr;
    }));
    ASSERT_TRUE(click(dialog, "Lançar e enviar"));
    ASSERT_TRUE(waitUntil([&] { return (charge = visibleDialog<ChargePatientDialog>()) != nullptr; }));
    EXPECT_TRUE(notices().contains("Cobrança lançada."));
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/entries").size(), 1u);
    EXPECT_GT(charge->state().amountCents, 0);
    EXPECT_EQ(visibleDialog<RegisterPaymentDialog>(), nullptr) << "one follow-up only";
    charge->reject();
    ASSERT_TRUE(waitUntil([&] { return entryLoads() > loads; })) << "a posted charge reloads the panel";
}

TEST(PatientFinancialReports, CountsInstalmentsAndSumsByBudgetAndMethod)
{
    const QDate today(2026, 12, 16);
    const auto entry = [](std::initializer_list<std::pair<QString, QJsonValue>> keys) {
        QJsonObject object { { "budget_id", "b1" } };
        for (const auto& [key, value] : keys)
            object.insert(key, value);
        return object;
    };
    const JsonList entries = reportIncomeEntries({
        entry({ { "status", "paid" }, { "paid_amount_cents", 10000 }, { "payment_method", "pix" } }),
        entry({ { "status", "pending" }, { "due_date", "2026-12-01" } }),
        entry({ { "status", "pending" }, { "due_date", "2026-12-20" } }),
        entry({ { "status", "partial" }, { "due_date", "2026-12-30" }, { "paid_amount_cents", 5000 } }),
        entry({ { "status", "cancelled" }, { "due_date", "2026-12-01" } }),
        entry({ { "status", "pending" }, { "category", QJsonObject { { "type", "expense" } } } }),
        QJsonObject { { "status", "paid" }, { "paid_amount_cents", 2500 } },
    });
    const InstallmentCounts counts = installmentCounts(entries, today);
    EXPECT_EQ(counts.total, 4) << "cancelled, expenses and loose entries are not instalments";
    EXPECT_EQ(counts.paid, 1);
    EXPECT_EQ(counts.open, 2);
    EXPECT_EQ(counts.overdue, 1);

    const struct
    {
        int overdue;
        int total;
        const char* text;
    } shares[] = { { 0, 4, "" }, { 1, 3, "33% do total" }, { 1, 8, "13% do total" }, { 2, 3, "67% do total" },
        { 3, 3, "100% do total" } };
    for (const auto& share : shares)
        EXPECT_EQ(overdueShareText({ .overdue = share.overdue, .total = share.total }), share.text) << share.text;

    EXPECT_EQ(paymentsByMethod(entries), (LabelledCents { { "PIX", 10000 }, { "Não informada", 7500 } }));
    const JsonList budgets { QJsonObject { { "status", "approved" }, { "budget_name", "Implante" },
                                 { "final_value_cents", 300000 } },
        QJsonObject { { "status", "draft" }, { "budget_name", "Rascunho" }, { "final_value_cents", 1 } },
        QJsonObject { { "status", "paid" }, { "final_value_cents", 5000 } },
        QJsonObject { { "status", "in_progress" }, { "budget_name", "Implante" }, { "final_value_cents", 100000 } },
        QJsonObject { { "status", "approved" }, { "budget_name", "Vazio" } } };
    EXPECT_EQ(
        revenueByBudget(budgets), (LabelledCents { { "Implante", 400000 }, { "Orçamento", 5000 }, { "Vazio", 0 } }));
    EXPECT_EQ(largestFirst({ { "a", 5 }, { "b", 0 }, { "c", 9 } }), (LabelledCents { { "c", 9 }, { "a", 5 } }));

    for (const auto& [reais, label] : { std::pair { 0, "R$0" }, std::pair { 999, "R$999" }, std::pair { 1500, "R$2k" },
             std::pair { 12400, "R$12k" } })
        EXPECT_EQ(MonthlyPaymentsChart::axisLabel(reais), label);
}

TEST_F(PatientFinancialPanelTest, ReportMonthsCrossTheYearEndOnTheClinicClock)
{
    const JsonList entries {
        // A due 1st stays in its month; 01:30 UTC on 1 January is still 31 December at the clinic.
        QJsonObject { { "id", "a" }, { "due_date", "2026-12-01" }, { "amount_cents", 20000 },
            { "paid_at", "2027-01-01T01:30:00Z" }, { "paid_amount_cents", 20000 } },
        QJsonObject { { "id", "b" }, { "due_date", "2027-02-01T00:00:00Z" }, { "amount_cents", 5000 } },
        QJsonObject { { "id", "c" }, { "due_date", "2026-08-31" }, { "amount_cents", 7000 } },
        QJsonObject { { "id", "d" }, { "paid_amount_cents", 100 } },
        QJsonObject { { "id", "e" }, { "due_date", "2027-01-05" }, { "paid_amount_cents", 300 } },
    };
    const QList<MonthTotals> months = lastSixMonths(entries, QDate(2027, 2, 10));
    ASSERT_EQ(months.size(), 6);
    EXPECT_EQ(months.first().month, QDate(2026, 9, 1));
    EXPECT_EQ(months.last().month, QDate(2027, 2, 1));
    EXPECT_EQ(months[3].expectedCents, 20000);
    EXPECT_EQ(months[3].paidCents, 20000);
    EXPECT_EQ(months[4].paidCents, 0);
    EXPECT_EQ(months[5].expectedCents, 5000);
    qint64 all = 0;
    for (const MonthTotals& month : months)
        all += month.expectedCents;
    EXPECT_EQ(all, 25000) << "August is outside the six months";

    QStringList order;
    for (const QJsonObject& paid : paymentHistory(entries))
        order.append(readText(paid, u"id"));
    EXPECT_EQ(order, QStringList({ "e", "a", "d" })) << "newest first by payment, else due day; neither last";
    EXPECT_EQ(paymentHistoryLine(entries[0]), "31/12/2026 · Não informada");
}

TEST_F(PatientFinancialPanelTest, ReportsTabReadsWhatThePanelLoaded)
{
    PatientFinancialSummaryPanel* panel = open("1");
    const qsizetype loads = entryLoads();
    openTab(panel, PatientFinancialSummaryPanel::reportsTab);
    EXPECT_EQ(entryLoads(), loads) << "nothing more is asked";
    PatientFinancialReportsTab* reports = panel->reports();
    ASSERT_TRUE(reports->isVisible());
    QStringList labels;
    for (KpiCard* card : reports->kpis())
        labels.append(card->label());
    EXPECT_EQ(labels, QStringList({ "Parcelas Pagas", "Pendentes + Parciais", "Vencidas" }));
    EXPECT_TRUE(shows(reports, "Receita por Orçamento"));
    EXPECT_TRUE(shows(reports, "Pagamentos por Forma"));
    EXPECT_TRUE(shows(reports, "Pagamentos Mensais (últimos 6 meses)"));
    // A legend line names its slice alone (cut when long), its amount standing apart.
    QStringList legendNames;
    for (const ElidedLabel* name : reports->findChildren<ElidedLabel*>("proportionLegendName"))
        legendNames.append(name->text());
    EXPECT_TRUE(legendNames.contains("PIX")) << legendNames.join(" | ").toStdString();
    EXPECT_FALSE(legendNames.join(u'|').contains("R$"));
    ASSERT_FALSE(reports->historyRows().isEmpty());
    // Each history row shows its name, then its date and method apart, and the amount paid at its end.
    auto* history = reports->findChild<QListView*>("patientPaymentHistory");
    ASSERT_TRUE(history);
    ASSERT_EQ(history->model()->rowCount(), reports->historyRows().size());
    const QModelIndex first = history->model()->index(0, 0);
    EXPECT_EQ(first.data().toString() + u'\n' + first.data(PaymentHistoryRowDelegate::detailRole).toString()
            + QStringLiteral(" · ") + first.data(PaymentHistoryRowDelegate::amountRole).toString(),
        reports->historyRows().first());
    EXPECT_TRUE(first.data(PaymentHistoryRowDelegate::amountRole).toString().startsWith("R$"));
    EXPECT_FALSE(first.data().toString().contains(u'\n')) << "the name stands alone on its line";
    settleLayouts();
    grabToPng(history, "patient_financial_payment_history");
    EXPECT_TRUE(reports->findChild<MonthlyPaymentsChart*>());
    settleLayouts();
    grabToPng(&window(), "patient_financial_reports_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "patient_financial_reports_1024");
}

TEST_F(PatientFinancialPanelTest, TheAppointmentViewShowsTheBannerAndTwoTabs)
{
    PatientFinancialSummaryInputs inputs
        = PatientFinancialSummaryInputs::ofUser("1", readProvider(authProvider).user());
    inputs.forAppointment = true;
    auto* panel = show(new PatientFinancialSummaryPanel(inputs));
    ASSERT_TRUE(waitUntil([panel] { return panel->state().hasValue(); }));
    settleLayouts();
    EXPECT_EQ(tabLabels(panel), QStringList({ "Cronograma (11)", "Pendências (1)" }));
    auto* tabs = panel->findChild<AppTabBar*>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabIconKind(0), AppIconKind::calendar);
    EXPECT_EQ(tabs->tabIconKind(1), AppIconKind::pendingActions);
    grabToPng(panel, "patient_financial_appointment_view_tabs");
    EXPECT_EQ(panel->currentTab(), PatientFinancialSummaryPanel::scheduleTab);
    EXPECT_EQ(panel->scheduleFilter(), "open") << "the open entries first";
    EXPECT_EQ(figure(panel, "Total Pago"), "(none)") << "no key figures";
    EXPECT_FALSE(button(panel, "Receber valor"));
    EXPECT_TRUE(shows(panel, "2 atendimentos realizados ainda não foram cobrados"));
    EXPECT_FALSE(shows(panel, "Dr. Bruno Lima")) << "the banner starts collapsed";
    openTab(panel, 1);
    EXPECT_EQ(panel->currentTab(), PatientFinancialSummaryPanel::pendingTab);
    EXPECT_TRUE(panel->pendingView()->table()->isVisible());
    grabToPng(&window(), "patient_financial_appointment_view");
}

TEST(UnchargedAppointmentsCardTexts, TitleCountsTheItemsAndSubtitleLeavesOutEmptyParts)
{
    struct Case
    {
        QJsonObject uncharged;
        const char* title;
        const char* subtitle;
    };
    const QJsonArray one { QJsonObject { { "id", "a" } } };
    const QJsonArray two { QJsonObject { { "id", "a" } }, QJsonObject { { "id", "b" } } };
    const QList<Case> cases {
        { { { "count", 5 }, { "items", one }, { "total_cents", 15000 } },
            "1 atendimento realizado ainda não foi cobrado", "Total R$\u00a0150,00" },
        { { { "items", two }, { "total_cents", 0 }, { "without_value_count", 2 } },
            "2 atendimentos realizados ainda não foram cobrados", "2 sem valor registrado, fora do total" },
        { { { "items", two }, { "total_cents", 100 }, { "without_value_count", 1 } },
            "2 atendimentos realizados ainda não foram cobrados",
            "Total R$\u00a01,00 · 1 sem valor registrado, fora do total" },
        { { { "items", one }, { "total_cents", QJsonValue::Null } }, "1 atendimento realizado ainda não foi cobrado",
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(UnchargedAppointmentsCard::titleText(UnchargedAppointmentsCard::items(c.uncharged).size()), c.title);
        EXPECT_EQ(UnchargedAppointmentsCard::subtitleText(c.uncharged), c.subtitle);
    }
    EXPECT_TRUE(UnchargedAppointmentsCard::items(QJsonObject { { "count", 3 } }).isEmpty());
}

TEST_F(PatientFinancialPanelTest, TheChargeNamesTheClinicDayOfTheAppointment)
{
    const QJsonObject late { { "service", "Consulta" }, { "starts_at", "2025-03-06T01:30:00Z" } };
    EXPECT_EQ(unchargedAppointmentDescription(late), "Consulta - 05/03/2025") << "22:30 in the clinic is still the 5th";
    EXPECT_EQ(unchargedAppointmentDescription(QJsonObject { { "starts_at", "not a date" } }), "Atendimento");
}

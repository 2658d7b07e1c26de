// The clinic's support tickets ("Meus chamados") against a loopback service: 5,000 tickets, from opening the
// dialog to the first painted frame of its list, against opening the patients page in the same run.

#include "core/widgets/data/app_interactive_list_row.h"
#include "features/team_chat/support_tickets_dialog.h"

#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int supportTicketsBenchRows = 5000;

QJsonArray supportTicketsBenchList()
{
    static const QStringList statuses { "open", "in_progress", "waiting_customer", "resolved", "closed" };
    QJsonArray tickets;
    for (int i = 0; i < supportTicketsBenchRows; ++i) {
        // For i = 29: number 2029, unit 29 % 12 = 5, status 29 % 5 = 4 (closed), day 1 + 29 % 28 =
        // 2.
        tickets.append(QJsonObject { { "id", QStringLiteral("t%1").arg(i) }, { "number", 2000 + i },
            { "subject", QStringLiteral("A agenda não abre na unidade %1").arg(i % 12) },
            { "status", statuses.at(i % statuses.size()) },
            { "created_at", QStringLiteral("2026-12-%1T12:30:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')) } });
    }
    return tickets;
}

qint64 supportTicketsBenchFirstFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768),
        [](QWidget* window) {
            // The window is the dialog's parent, which owns it and lets findChild reach it below.
            auto* dialog = new SupportTicketsDialog(window);
            dialog->show();
            return new QWidget(window);
        },
        [](QWidget* page) -> QWidget* {
            auto* dialog = page->window()->findChild<SupportTicketsDialog*>();
            if (!dialog || !dialog->isVisible())
                return nullptr;
            // One visible row is enough, as the rows are not counted. The lookup goes by object
            // name, so renaming the row in the dialog would keep this null.
            auto* row = dialog->findChild<AppInteractiveListRow*>(QStringLiteral("supportTicketRow"));
            return row && row->isVisible() ? row : nullptr;
        });
}

void BM_SupportTicketsFiveThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on("GET", "/v1/support-tickets",
        tests::FakeAnswer::json(QJsonObject { { "tickets", supportTicketsBenchList() } }));
    setup.compareWithPatientsPage(state, "support_tickets", supportTicketsBenchFirstFrame);
}

} // namespace

BENCHMARK(BM_SupportTicketsFiveThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);

/*
 * Turns the schedule on screen into a downloaded file. exportFinancialSchedule() folds the
 * section's range, pill and column status into its copy of the page's filter, asks for a format
 * and then sends the request. PDF and CSV go straight from the answer to the download, while the
 * receipts option runs the coroutine exportReceitaSaudeFile(), which first asks for a
 * professional. Dialogs and requests finish later, so the context widget travels as a QPointer,
 * which turns null if the widget is destroyed in the meantime.
 */
#include "features/financial/widgets/schedule_export.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/receita_saude_rules.h"
#include "features/financial/widgets/financial_schedule_section.h"

#include <QPointer>

namespace oravela {

namespace {

// The arguments are taken by value because the coroutine's frame has to keep them across its
// waits, after the lambda that started it has returned.
QCoro::Task<> exportReceitaSaudeFile(QPointer<QWidget> where, QString from, QString to)
{
    const FinancialReportApi& reports = readProvider(financialReportApiProvider);
    const QJsonObject summary = co_await reports.getReceitaSaudeSummary(from, to);
    // The widget can go away while the summary loads; the export then ends without a word, as
    // there is nowhere left to show a dialog.
    if (!where)
        co_return;
    const JsonList professionals = readList(summary, u"professionals");
    if (professionals.isEmpty()) {
        AppNotice::info(where,
            QStringLiteral("Nenhum pagamento de paciente com profissional no lançamento neste período. Abra o "
                           "lançamento no Cronograma e escolha o Prestador para ele entrar no arquivo."));
        co_return;
    }
    QList<AppChoiceOption> choices;
    for (const QJsonObject& professional : professionals) {
        const QString name = readText(professional, u"name");
        // The option's value is the whole professional object, so the answer brings back the
        // receipts and the id without a second lookup.
        choices.append({ QVariant(professional), AppIconKind::person,
            name.isEmpty() ? QStringLiteral("Profissional") : name, receitaSaudeChoiceText(professional) });
    }
    // Named first: a string made inside a co_await's operand is freed twice by the optimised build.
    const QString subtitle = receitaSaudeSubtitle(summary);
    const QString title = QStringLiteral("Recibos do Receita Saúde");
    const std::optional<QVariant> chosen = co_await showAppChoiceDialog(where, choices, subtitle, title);
    if (!chosen || !where)
        co_return;
    const QJsonObject professional = chosen->toJsonObject();
    // A text returned here is the reason to stop: it is shown, and no file is requested.
    if (const std::optional<QString> blocked = receitaSaudeBlocked(professional)) {
        AppNotice::info(where, *blocked);
        co_return;
    }
    // Without receipts there is no request and no empty file; only the notice below can still
    // appear.
    if (financialCents(professional, u"receipts") > 0) {
        const auto professionalId = financialCents(professional, u"user_id");
        const QByteArray bytes = co_await reports.exportReceitaSaude(from, to, professionalId);
        saveDownloadOrNotice(where, bytes,
            { .name = receitaSaudeFileName(from),
                .extension = QStringLiteral(".csv"),
                .failureContext = QStringLiteral("Erro ao exportar os recibos") });
    }
    // Kept outside the block above, so one export can give both a file and a notice about what was
    // left out. The widget is tested again because the export request may have been awaited since
    // the last test.
    if (const std::optional<QString> skipped = receitaSaudeSkippedNotice(professional); skipped && where)
        AppNotice::info(where, *skipped);
}

// A failed request speaks for itself; anything else is named with its context.
QString receitaSaudeFailureText(std::exception_ptr error)
{
    // An exception_ptr cannot be inspected directly, so it is thrown again here and sorted by
    // type. The pointer must not be null, which std::rethrow_exception does not allow.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return messageFromError(error, QStringLiteral("Erro ao exportar os recibos."));
    } catch (...) {
        return errorNotice(QStringLiteral("Erro ao exportar os recibos"), error);
    }
}

} // namespace

std::optional<QString> scheduleExportStatus(
    const QString& pill, const std::optional<QString>& pageStatus, const std::optional<QString>& columnLabel)
{
    // The column's status comes first, so the pill is looked at only when the column label gives
    // none.
    if (const std::optional<QString> column = scheduleColumnStatusToApi(columnLabel))
        return column;
    // For example, "vencidos" gives "overdue". A pill not named in these tests falls through to
    // the page's own status, which may be empty and then sets no status filter.
    if (pill == u"pendentes")
        return QStringLiteral("open");
    if (pill == u"vencidos")
        return QStringLiteral("overdue");
    if (pill == u"pagos")
        return QStringLiteral("paid");
    if (pill == u"em_analise")
        return QStringLiteral("in_review");
    return pageStatus;
}

void exportFinancialSchedule(QObject* owner, QWidget* context, const FinancialScheduleSection* section,
    FinancialEntryFilter pageFilter, QDate today)
{
    FinancialEntryFilter filter = pageFilter;
    const ScheduleBounds bounds = scheduleRangeBounds(section->range());
    // Each end is replaced on its own: a range with only a last day keeps the first day of the
    // page's filter, if it has one.
    if (bounds.first)
        filter.dueFrom = bounds.first->toString(Qt::ISODate);
    if (bounds.last)
        filter.dueTo = bounds.last->toString(Qt::ISODate);
    filter.status = scheduleExportStatus(section->pill(), pageFilter.status, section->table()->filters().statusLabel);
    // A patient set in the page's filter does not narrow the exported file.
    filter.patientId.reset();
    // The schedule on screen decides, whatever type the page was opened with.
    filter.type = section->isIncome() ? QStringLiteral("income") : QStringLiteral("expense");
    // Ends the file name: a range starting on 1 March 2025 gives "cronograma_2025-03-01", while
    // without a first day the current month is used, as in "cronograma_2025-03".
    const QString stamp = filter.dueFrom.value_or(today.toString(QStringLiteral("yyyy-MM")));
    QList<AppChoiceOption> choices {
        { QStringLiteral("pdf"), AppIconKind::assessment, QStringLiteral("Relatório em PDF"),
            QStringLiteral("No layout da Oravela, pronto para enviar") },
        { QStringLiteral("csv"), AppIconKind::tableChart, QStringLiteral("Planilha (CSV)"),
            QStringLiteral("Para abrir no Excel ou mandar para a contabilidade") },
    };
    if (section->isIncome())
        choices.append(
            { QStringLiteral("receita_saude"), AppIconKind::receiptLong, QStringLiteral("Recibos do Receita Saúde"),
                QStringLiteral("Arquivo para emitir os recibos de uma vez no Carnê-Leão") });
    // The receipts file covers a whole period: the range on screen, else the page's, else this month.
    const QDate monthStart(today.year(), today.month(), 1);
    const QString from = filter.dueFrom.value_or(monthStart.toString(Qt::ISODate));
    // The last day is found by stepping one month on and one day back, which copes with months of
    // different lengths: from 2024-02-01 to 2024-03-01, then back to 2024-02-29.
    const QString to = filter.dueTo.value_or(monthStart.addMonths(1).addDays(-1).toString(Qt::ISODate));
    const QPointer<QWidget> where(context);
    whileAlive(owner,
        showAppChoiceDialog(context, choices, QStringLiteral("O arquivo sai com os filtros que estão na tela."),
            QStringLiteral("Exportar o cronograma")),
        [owner, where, filter, stamp, from, to](std::optional<QVariant> chosen) {
            if (!chosen || !where)
                return;
            if (chosen->toString() == u"receita_saude") {
                // The success callback is empty because the coroutine saves the file and shows its
                // notices itself; only a failure is left to tell here.
                whileAlive(
                    owner, exportReceitaSaudeFile(where, from, to), [] {},
                    [where](std::exception_ptr error) {
                        if (where)
                            AppNotice::info(where, receitaSaudeFailureText(error));
                    });
                return;
            }
            // The receipts choice has already returned, so of the options offered above a value
            // other than "pdf" can only be "csv".
            const bool pdf = chosen->toString() == u"pdf";
            const QString name = (pdf ? QStringLiteral("cronograma_") : QStringLiteral("lancamentos_")) + stamp;
            const auto failed = [where](std::exception_ptr error) {
                if (where)
                    AppNotice::error(where, errorNotice(QStringLiteral("Erro ao exportar"), error));
            };
            whileAlive(
                owner,
                readProvider(financialApiProvider)
                    .exportFinancialEntries(pdf ? QStringLiteral("pdf") : QStringLiteral("csv"), filter),
                [where, name, pdf](const QByteArray& bytes) {
                    saveDownloadOrNotice(where, bytes,
                        { .name = name,
                            .extension = pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"),
                            .failureContext = QStringLiteral("Erro ao exportar") });
                },
                failed);
        });
}

} // namespace oravela

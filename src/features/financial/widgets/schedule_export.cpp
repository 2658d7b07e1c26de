#include "features/financial/widgets/schedule_export.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/widgets/financial_schedule_section.h"

#include <QPointer>
#include <QUrl>

namespace oravela {

std::optional<QString> scheduleExportStatus(
    const QString& pill, const std::optional<QString>& pageStatus, const std::optional<QString>& columnLabel)
{
    if (const std::optional<QString> column = scheduleColumnStatusToApi(columnLabel))
        return column;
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
    if (bounds.first)
        filter.dueFrom = bounds.first->toString(Qt::ISODate);
    if (bounds.last)
        filter.dueTo = bounds.last->toString(Qt::ISODate);
    filter.status = scheduleExportStatus(section->pill(), pageFilter.status, section->table()->filters().statusLabel);
    filter.patientId.reset();
    const QString stamp = filter.dueFrom.value_or(today.toString(QStringLiteral("yyyy-MM")));
    const QList<AppChoiceOption> choices {
        { QStringLiteral("pdf"), AppIconKind::description, QStringLiteral("Relatório em PDF"),
            QStringLiteral("No layout da Oravela, pronto para enviar") },
        { QStringLiteral("csv"), AppIconKind::description, QStringLiteral("Planilha (CSV)"),
            QStringLiteral("Para abrir no Excel ou mandar para a contabilidade") },
    };
    const QPointer<QWidget> where(context);
    whileAlive(owner,
        showAppChoiceDialog(context, choices, QStringLiteral("O arquivo sai com os filtros que estão na tela."),
            QStringLiteral("Exportar o cronograma")),
        [owner, where, filter, stamp](std::optional<QVariant> chosen) {
            if (!chosen || !where)
                return;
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
                [name, pdf, failed](const QByteArray& bytes) {
                    try {
                        const QString path
                            = readProvider(downloadsFolderProvider)
                                  .save(bytes, name, pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
                        readProvider(systemFileOpenerProvider).open(QUrl::fromLocalFile(path));
                    } catch (...) {
                        failed(std::current_exception());
                    }
                },
                failed);
        });
}

} // namespace oravela

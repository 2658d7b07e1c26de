/*
 * Requests the execution details of one record on construction and replaces the spinner with
 * either the details or a single message. Every outcome goes through clear(), which empties the
 * column and marks the view as loaded. showDetails() draws the plan line first and the supplies
 * table below it, and falls back to showText() when the reply holds neither.
 */
#include "features/clinical_history/widgets/execution_details_view.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/clinical_history/execution_supplies_table.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/clinical_history/widgets/record_meta_line.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

QString executionPlanText(const QJsonObject& plan)
{
    // A plan titled "Implante" with session 2 gives "Implante · sessão 2"; without the title it
    // gives "sessão 2", and with neither the text is empty.
    QStringList parts;
    const QString title = recordValueText(plan.value(u"title"));
    if (!title.isEmpty())
        parts.append(title);
    const QString session = recordValueText(plan.value(u"session_number"));
    if (!session.isEmpty())
        parts.append(QStringLiteral("sessão ") + session);
    return parts.join(QStringLiteral(" · "));
}

ExecutionDetailsView::ExecutionDetailsView(const QString& patientId, const QString& recordId, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("executionDetails"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_column->addWidget(new BusySpinner(24, appColors().sage600, this), 0, Qt::AlignLeft);
    // Both handlers use this view when the answer arrives, possibly long after the constructor has
    // returned, so the request is tied to the view's lifetime.
    whileAlive(
        this, readProvider(medicalRecordApiProvider).getMedicalRecordExecutionDetails(patientId, recordId),
        [this](const QJsonObject& details) { showDetails(details); },
        [this](const std::exception_ptr&) {
            showText(QStringLiteral("Não foi possível carregar os detalhes da execução."));
        });
}

void ExecutionDetailsView::clear()
{
    // Set on failure and on an empty reply too, because showText() also comes through here:
    // hasLoaded() means the wait is over, not that details were received.
    m_loaded = true;
    // Taking index 0 each time works because the remaining items move down, until takeAt() returns
    // null. The layout item doesn't own its widget, so both are deleted.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void ExecutionDetailsView::showText(const QString& text)
{
    clear();
    QLabel* label = makeWrappedLabel(text, this);
    label->setObjectName(QStringLiteral("executionDetailsMessage"));
    label->setProperty("textRole", QStringLiteral("muted"));
    m_column->addWidget(label);
}

void ExecutionDetailsView::showDetails(const QJsonObject& details)
{
    const JsonList supplies = readList(details, u"supplies");
    const QJsonObject plan = readMap(details, u"plan");
    // Presence is read from the raw value rather than from the map above, so a plan that is absent
    // or null counts as none, while an object with blank fields still gets its line.
    const bool hasPlan = details.value(u"plan").isObject();
    if (supplies.isEmpty() && !hasPlan) {
        showText(QStringLiteral("Nenhum insumo consumido nem plano vinculado."));
        return;
    }
    clear();
    if (hasPlan) {
        auto* line = new RecordMetaLine(
            QStringLiteral("assignment_turned_in"), QStringLiteral("Plano"), executionPlanText(plan), this);
        line->setObjectName(QStringLiteral("executionDetailsPlan"));
        m_column->addWidget(line);
    }
    if (!supplies.isEmpty()) {
        QLabel* heading = makeWrappedLabel(QStringLiteral("Insumos consumidos"), this);
        heading->setProperty("textRole", QStringLiteral("subtitle"));
        m_column->addWidget(heading);
        m_column->addWidget(new ExecutionSuppliesTable(supplies, this));
    }
}

} // namespace oravela

#include "moc_execution_details_view.cpp"

/*
 * Shows either a list of found appointments or a label saying there are none. setResults() stores
 * the unit flag and the members, then hands the appointments to the model, whose describe function
 * turns each one into the title, subtitle and status pill that the line delegate draws. Clicks and
 * keys share one handler, which emits the whole appointment of the chosen row.
 */
#include "features/agenda/widgets/agenda_search_results_view.h"

#include "core/auth/unit_scope.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/data/item_view_keys.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/widgets/agenda_record_line_delegate.h"
#include "features/agenda/widgets/agenda_record_list_model.h"
#include "features/appointment_detail/agenda_status_chip_view.h"

#include <QColor>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace oravela {

AgendaSearchResultsView::AgendaSearchResultsView(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_empty = new QLabel(QStringLiteral("Nenhum agendamento encontrado para este paciente"), this);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty);
    // The function runs whenever the view asks for a role, not once per search, so it reads the
    // members and the unit flag as they are at that moment. The view is also the model's parent,
    // so the captured pointer stays valid while the model is in use.
    m_model = new AgendaRecordListModel(
        [this](const QJsonObject& appointment, int, int role) -> QVariant {
            switch (role) {
            case Qt::DisplayRole:
                return readText(appointment, u"patient_name");
            case agendaSubtitleRole: {
                // A start that gives no time leaves the first part empty, and the service and
                // professional still follow.
                const auto start = clinicTimeOf(readProvider(clinicClockProvider), appointment, u"starts_at");
                const QStringList parts { start ? start->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(),
                    appointmentServiceLabel(appointment),
                    professionalDisplayName(m_members, readText(appointment, u"professional_name")) };
                return joinItemSubtitle(appointment, parts, m_showUnitName);
            }
            case agendaPillTextRole:
                return agendaStatusLabel(appointmentStatusOf(appointment));
            case agendaPillColorRole:
                return QColor::fromRgba(agendaStatusColor(appointmentStatusOf(appointment)));
            // No tone is answered, so the delegate paints the status pill in the colour above
            // instead of the kit's badge, and no trailing text is drawn.
            default:
                return {};
            }
        },
        this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("agendaSearchResultsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // The view measures one line and uses that height for the rest, which spares a size query per
    // row.
    m_list->setUniformItemSizes(true);
    // A view does not own its delegate, so the list is given as its parent to delete it.
    m_list->setItemDelegate(new AgendaRecordLineDelegate(m_list));
    m_list->setModel(m_model);
    const auto open
        = [this](const QModelIndex& index) { emit appointmentOpened(index.data(agendaRecordRole).toJsonObject()); };
    connect(m_list, &QListView::clicked, this, open);
    new ItemViewKeys(m_list, open);
    column->addWidget(m_list);
    setResults({}, false, {});
}

void AgendaSearchResultsView::setResults(const JsonList& appointments, bool showUnitName, const JsonList& members)
{
    // Both fields are set before the records, because the model's reset makes the view ask for the
    // texts again.
    m_showUnitName = showUnitName;
    m_members = members;
    m_model->setRecords(appointments);
    m_empty->setVisible(appointments.isEmpty());
    m_list->setVisible(!appointments.isEmpty());
}

} // namespace oravela

#include "moc_agenda_search_results_view.cpp"

#include "features/agenda/widgets/agenda_search_results_view.h"

#include "core/auth/unit_scope.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/widgets/agenda_status_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace oravela {

AgendaSearchResultsView::AgendaSearchResultsView(
    const JsonList& appointments, bool showUnitName, const JsonList& members, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (appointments.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Nenhum agendamento encontrado para este paciente"), this);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        return;
    }
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    for (const QJsonObject& appointment : appointments) {
        auto* item = new QListWidgetItem(m_list);
        auto* entry = new QWidget(m_list);
        auto* row = new QHBoxLayout(entry);
        auto* texts = new QVBoxLayout;
        texts->addWidget(new QLabel(readText(appointment, u"patient_name"), entry));
        const auto start = clinicTimeOf(clock, appointment, u"starts_at");
        const QStringList parts { start ? start->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(),
            appointmentServiceLabel(appointment),
            professionalDisplayName(members, readText(appointment, u"professional_name")) };
        auto* subtitle = new QLabel(joinItemSubtitle(appointment, parts, showUnitName), entry);
        subtitle->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        row->addWidget(new AgendaStatusChip(appointmentStatusOf(appointment), entry));
        item->setSizeHint(entry->sizeHint());
        item->setData(Qt::UserRole, appointment);
        m_list->setItemWidget(item, entry);
    }
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { emit appointmentOpened(item->data(Qt::UserRole).toJsonObject()); });
    column->addWidget(m_list);
}

} // namespace oravela

#include "moc_agenda_search_results_view.cpp"

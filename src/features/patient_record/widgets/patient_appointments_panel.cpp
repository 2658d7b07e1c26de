#include "features/patient_record/widgets/patient_appointments_panel.h"

#include "core/api/error_texts.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "domain/appointments/appointment_status.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The agenda's colour of a status, so a visit reads the same here and on the agenda.
QColor appointmentsPanelColor(const QString& status) { return QColor::fromRgb(agendaStatusColor(status)); }

// One card per appointment: the service, when, with whom and where, and the status.
RecordCardContent appointmentsPanelCard()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& appointment, int) {
        return appointmentsPanelColor(appointment.value(u"status").toString());
    };
    content.icon = [](const QJsonObject&) { return QStringLiteral("event"); };
    content.tintedCircle = true;
    content.title = [](const QJsonObject& appointment) {
        return appointment.value(u"service").toString(QStringLiteral("Atendimento"));
    };
    // When, with whom (after the professional's avatar) and where, each on its own line.
    content.stackedLines = [](const QJsonObject& appointment) {
        QList<RecordCardLine> lines;
        for (const PatientAppointmentLine& line : patientAppointmentLines(appointment))
            lines.append({ line.text, line.person });
        return lines;
    };
    content.pill = [](const QJsonObject& appointment) {
        const QString status = appointment.value(u"status").toString();
        return RecordCardPill { patientAppointmentStatusLabel(status), appointmentsPanelColor(status) };
    };
    return content;
}

} // namespace

PatientAppointmentsPanel::PatientAppointmentsPanel(QString patientId, NavigateTo go, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_go(std::move(go))
{
    setObjectName(QStringLiteral("patientAppointmentsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_header = new PageHeader(QStringLiteral("Atendimentos"), this);
    column->addWidget(m_header);
    m_bar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Buscar procedimento ou profissional"), this);
    m_bar->setObjectName(QStringLiteral("patientAppointmentsFilterBar"));
    m_status = new AppChipSelect(QStringLiteral("Todos os status"));
    m_status->setObjectName(QStringLiteral("patientAppointmentsStatusChip"));
    m_status->setOptions(patientAppointmentStatusOptions());
    m_bar->setFilters({ m_status });
    m_bar->setClearFiltersEnabled(true);
    m_bar->setHandlers(this,
        { .searchChanged =
                [this](const QString& text) {
                    m_filter.search = text;
                    redraw();
                },
            .clearFilters =
                [this] {
                    m_bar->clearSearch();
                    m_status->setValue(QVariant());
                    m_filter = {};
                    redraw();
                } });
    connect(m_status, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.status
            = value.isValid() && !value.toString().isEmpty() ? std::optional(value.toString()) : std::nullopt;
        redraw();
    });
    column->addWidget(m_bar);
    m_body = new PageBody(this);
    m_body->setScrollable(true);
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    column->addWidget(m_body, 1);
    m_list = new DataCardList(appointmentsPanelCard());
    m_list->setObjectName(QStringLiteral("patientAppointmentsList"));
    m_list->setFitsContent(true);
    connect(m_list, &DataCardList::cardActivated, this, [this](const QJsonObject& appointment) {
        const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
        m_go(QStringLiteral("/agenda?appointment=") + encodeQueryComponent(id));
    });
    m_body->setContent(m_list);
    connect(m_body, &PageBody::retryRequested, this, &PatientAppointmentsPanel::load);
    m_badgeBox = new QWidget;
    new QHBoxLayout(m_badgeBox);
    m_badgeBox->layout()->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> actions;
    if (canSchedule()) {
        auto* create = new AppCreateButton(
            QStringLiteral("Agendar"), AppIconKind::eventAvailable, AppCreateButtonStyle::primary, true);
        connect(create, &AppCreateButton::clicked, this, &PatientAppointmentsPanel::schedule);
        actions.append(create);
    }
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(refresh, &AppIconButton::clicked, this, &PatientAppointmentsPanel::load);
    actions.append({ m_badgeBox, refresh });
    m_header->setActions(actions);
    load();
}

bool PatientAppointmentsPanel::canSchedule() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("agenda.write"));
}

void PatientAppointmentsPanel::load()
{
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).getPatientAppointments(m_patientId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        if (error)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar atendimentos"), error));
        redraw();
    });
    redraw();
}

void PatientAppointmentsPanel::schedule()
{
    m_go(QStringLiteral("/agenda?patient=") + encodeQueryComponent(m_patientId));
}

void PatientAppointmentsPanel::redraw()
{
    const JsonList all = m_state.value().value_or(JsonList {});
    const JsonList shown = filterPatientAppointments(all, m_filter);
    m_bar->setHasActiveFilters(m_filter.isActive());
    qDeleteAll(m_badgeBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    if (!all.isEmpty()) {
        auto* badge = new AppBadge(
            QStringLiteral("%1 de %2").arg(shown.size()).arg(all.size()), BadgeTone::sage, {}, m_badgeBox);
        m_badgeBox->layout()->addWidget(badge);
        badge->show();
    }
    // The first load shows its spinner alone; a reload keeps what is shown.
    const bool firstLoad = m_state.isLoading() && all.isEmpty();
    m_header->setVisible(!firstLoad);
    m_bar->setVisible(!firstLoad);
    if (firstLoad) {
        m_body->setStatus(PageStatus::loading);
        return;
    }
    // A first load that failed is not an empty record: it says so and offers to try again.
    if (m_state.status() == LoadStatus::failed && !m_state.hasValue()) {
        m_body->setErrorMessage(QStringLiteral("Erro ao carregar atendimentos."));
        m_body->setStatus(PageStatus::error);
        return;
    }
    m_list->setRecords(shown);
    if (shown.isEmpty()) {
        m_body->setEmptyState(buildEmpty());
        m_body->setStatus(PageStatus::empty);
        return;
    }
    m_body->setStatus(PageStatus::data);
}

EmptyState* PatientAppointmentsPanel::buildEmpty()
{
    if (!m_state.value().value_or(JsonList {}).isEmpty()) {
        auto* none = new EmptyState(QStringLiteral("Nenhum atendimento encontrado"),
            QStringLiteral("Nenhum atendimento corresponde aos filtros."), PageStateIconKind::search);
        none->setIconName(QStringLiteral("search_off"));
        return none;
    }
    if (!canSchedule()) {
        auto* empty = new EmptyState(QStringLiteral("Nenhum atendimento registrado"),
            QStringLiteral("Este paciente ainda não tem consulta na agenda."), PageStateIconKind::inbox);
        empty->setIcon(AppIconKind::calendar);
        return empty;
    }
    auto* empty = new EmptyState(QStringLiteral("Nenhum atendimento registrado"),
        QStringLiteral("Marque a primeira consulta deste paciente."), PageStateIconKind::inbox);
    empty->setIcon(AppIconKind::calendar);
    auto* button = new AppCreateButton(QStringLiteral("Agendar consulta"), AppIconKind::add);
    connect(button, &AppCreateButton::clicked, this, &PatientAppointmentsPanel::schedule);
    empty->setAction(button);
    return empty;
}

} // namespace oravela

#include "moc_patient_appointments_panel.cpp"

#include "features/patient_record/widgets/patient_appointments_panel.h"

#include "core/api/error_texts.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/route_location.h"
#include "core/state/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* appointmentsPanelLine(const QString& text, QWidget* parent, const char* role = "muted")
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QLatin1String(role));
    return label;
}

BadgeTone appointmentsPanelTone(const QString& status)
{
    if (status == u"completed" || status == u"confirmed")
        return BadgeTone::success;
    if (status == u"cancelled" || status == u"no_show")
        return BadgeTone::danger;
    if (status == u"waiting" || status == u"in_progress")
        return BadgeTone::gold;
    return BadgeTone::info;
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
    m_status = new AppChipSelect(QStringLiteral("Todos os status"));
    m_status->setOptions(patientAppointmentStatusOptions());
    m_bar->setFilters({ m_status });
    m_bar->setClearFiltersEnabled(true);
    connect(m_bar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filter.search = text;
        redraw();
    });
    connect(m_bar, &FilterBar::clearRequested, this, [this] { m_bar->searchField()->clear(); });
    connect(m_bar, &FilterBar::clearFiltersRequested, this, [this] {
        m_bar->searchField()->clear();
        m_status->setValue(QVariant());
        m_filter = {};
        redraw();
    });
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
    m_badgeBox = new QWidget;
    new QHBoxLayout(m_badgeBox);
    m_badgeBox->layout()->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> actions;
    if (canSchedule()) {
        auto* create = new AppCreateButton(
            QStringLiteral("Agendar"), AppIconKind::calendar, AppCreateButtonStyle::primary, true);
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
    if (m_state.isLoading() && all.isEmpty()) {
        m_body->setStatus(PageStatus::loading);
        return;
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("patientAppointmentsList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    if (shown.isEmpty())
        rows->addWidget(buildEmpty(list));
    for (const QJsonObject& appointment : shown)
        rows->addWidget(buildRow(appointment, list));
    rows->addStretch(1);
    m_body->setContent(list);
    m_body->setStatus(PageStatus::data);
}

QWidget* PatientAppointmentsPanel::buildEmpty(QWidget* parent)
{
    if (!m_state.value().value_or(JsonList {}).isEmpty())
        return new EmptyState(QStringLiteral("Nenhum atendimento encontrado"),
            QStringLiteral("Nenhum atendimento corresponde aos filtros."), PageStateIconKind::search, parent);
    if (!canSchedule())
        return new EmptyState(QStringLiteral("Nenhum atendimento registrado"),
            QStringLiteral("Este paciente ainda não tem consulta na agenda."), PageStateIconKind::inbox, parent);
    auto* empty = new EmptyState(QStringLiteral("Nenhum atendimento registrado"),
        QStringLiteral("Marque a primeira consulta deste paciente."), PageStateIconKind::inbox, parent);
    empty->setIcon(AppIconKind::calendar);
    auto* button = new AppCreateButton(QStringLiteral("Agendar consulta"), AppIconKind::add);
    connect(button, &AppCreateButton::clicked, this, &PatientAppointmentsPanel::schedule);
    empty->setAction(button);
    return empty;
}

QWidget* PatientAppointmentsPanel::buildRow(const QJsonObject& appointment, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("patientAppointmentRow"));
    card->setTappable(true);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const QString status = appointment.value(u"status").toString();
    auto* icon = new QLabel(content);
    icon->setPixmap(appIconPixmap(AppIconKind::calendar, badgeColors(appointmentsPanelTone(status)).text, 20));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new QLabel(appointment.value(u"service").toString(QStringLiteral("Atendimento")), content));
    const QDateTime starts = QDateTime::fromString(appointment.value(u"starts_at").toString(), Qt::ISODateWithMs);
    if (starts.isValid())
        text->addWidget(appointmentsPanelLine(
            readProvider(clinicClockProvider).at(starts).toString(QStringLiteral("dd/MM/yyyy HH:mm")), content));
    if (appointment.value(u"professional_name").isString())
        text->addWidget(appointmentsPanelLine(appointment.value(u"professional_name").toString(), content, "caption"));
    if (appointment.value(u"room").isString())
        text->addWidget(appointmentsPanelLine(
            QStringLiteral("Sala: ") + appointment.value(u"room").toString(), content, "caption"));
    line->addLayout(text, 1);
    line->addWidget(new AppBadge(patientAppointmentStatusLabel(status), appointmentsPanelTone(status), {}, content), 0,
        Qt::AlignTop);
    card->setContent(content);
    const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
    connect(card, &AppSurfaceCard::clicked, this,
        [this, id] { m_go(QStringLiteral("/agenda?appointment=") + encodeQueryComponent(id)); });
    return card;
}

} // namespace oravela

#include "moc_patient_appointments_panel.cpp"

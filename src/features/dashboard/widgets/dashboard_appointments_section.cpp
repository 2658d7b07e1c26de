#include "features/dashboard/widgets/dashboard_appointments_section.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

BadgeTone dashboardStatusTone(const QString& status)
{
    static const QHash<QString, BadgeTone> tones {
        { "scheduled", BadgeTone::info },
        { "confirmed", BadgeTone::sage },
        { "waiting", BadgeTone::info },
        { "in_progress", BadgeTone::gold },
        { "completed", BadgeTone::success },
        { "cancelled", BadgeTone::danger },
        { "no_show", BadgeTone::danger },
    };
    return tones.value(status, BadgeTone::neutral);
}

// A row that reacts to a click as a whole.
class DashboardAppointmentRow final : public PressableWidget
{
public:
    explicit DashboardAppointmentRow(QWidget* parent)
        : PressableWidget(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!isHovered())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors().sage50);
        painter.drawRoundedRect(rect(), 8, 8);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            Q_EMIT clicked();
        else
            PressableWidget::keyPressEvent(event);
    }
};

} // namespace

DashboardAppointmentsSection::DashboardAppointmentsSection(DashboardAppointmentsInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("dashboardAppointments"));
    const DashboardCardFrame frame = fillWithDashboardCard(this);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    auto* header = new QHBoxLayout;
    header->addWidget(dashboardTitle(m_inputs.title, content), 1);
    if (m_inputs.onNew && !needsFirstPatient()) {
        auto* create = new AppCreateButton(
            QStringLiteral("Novo agendamento"), AppIconKind::add, AppCreateButtonStyle::primary, true, content);
        connect(create, &QAbstractButton::clicked, this, [this] { m_inputs.onNew(); });
        header->addWidget(create);
    }
    layout->addLayout(header);
    if (!m_inputs.appointments.isEmpty()) {
        m_filter = new FilterBarSearchField(content);
        m_filter->setObjectName(QStringLiteral("dashboardAppointmentsFilter"));
        m_filter->setAccessibleName(QStringLiteral("Filtrar"));
        m_filter->setPlaceholderText(QString::fromUtf8("Paciente, serviço ou profissional"));
        m_filter->setText(m_inputs.filter);
        connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_inputs.filter = text;
            if (m_inputs.onFilterChanged)
                m_inputs.onFilterChanged(text);
            rebuildRows();
        });
        connect(m_filter, &FilterBarSearchField::clearRequested, m_filter, &QLineEdit::clear);
        layout->addWidget(m_filter);
    }
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    addDashboardRows(frame, m_rows, m_inputs.fillHeight);
    frame.card->setContent(content);
    rebuildRows();
}

bool DashboardAppointmentsSection::needsFirstPatient() const
{
    return m_inputs.clinicHasNoPatient && m_inputs.appointments.isEmpty();
}

void DashboardAppointmentsSection::rebuildRows()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const JsonList shown = DashboardOverviewRules::filterAppointments(m_inputs.appointments, m_inputs.filter);
    if (shown.isEmpty() && needsFirstPatient()) {
        m_rowsLayout->addWidget(buildFirstPatientPrompt(m_rows));
    } else if (shown.isEmpty()) {
        QLabel* empty = dashboardMuted(m_inputs.appointments.isEmpty()
                ? m_inputs.emptyMessage
                : QString::fromUtf8("Nenhuma consulta corresponde à busca"),
            m_rows);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 16, 0, 16);
        m_rowsLayout->addWidget(empty);
    } else {
        for (const QJsonObject& appointment : shown)
            m_rowsLayout->addWidget(buildRow(appointment, m_rows));
    }
    m_rowsLayout->addStretch(1);
}

QWidget* DashboardAppointmentsSection::buildRow(const QJsonObject& appointment, QWidget* parent)
{
    auto* row = new DashboardAppointmentRow(parent);
    row->setObjectName(QStringLiteral("dashboardAppointmentRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    auto* time = new QWidget(row);
    auto* timeLayout = new QVBoxLayout(time);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->setSpacing(0);
    QLabel* start = makeWrappedLabel(DashboardOverviewRules::startTimeLabel(appointment, clock), time);
    start->setWordWrap(false);
    QFont bold = start->font();
    bold.setWeight(QFont::DemiBold);
    start->setFont(bold);
    timeLayout->addWidget(start);
    if (const std::optional<QString> duration = DashboardOverviewRules::durationLabel(appointment)) {
        QLabel* label = dashboardMuted(*duration, time);
        label->setWordWrap(false);
        timeLayout->addWidget(label);
    }
    time->setMinimumWidth(48);
    layout->addWidget(time, 0, Qt::AlignTop);
    auto* text = new QWidget(row);
    auto* textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(2);
    QLabel* patient = makeWrappedLabel(readText(appointment, u"patient_name", QString::fromUtf8("—")), text);
    patient->setFont(bold);
    textLayout->addWidget(patient);
    for (const char16_t* key : { u"service", u"professional_name", u"unit_name" }) {
        const QString value = readText(appointment, key);
        if (!value.isEmpty())
            textLayout->addWidget(dashboardMuted(value, text));
    }
    if (m_inputs.showDates) {
        if (const auto day = serviceClinicDay(appointment.value(u"starts_at"), clock))
            textLayout->addWidget(dashboardMuted(day->toString(QStringLiteral("dd/MM")), text));
    }
    layout->addWidget(text, 1);
    const QString status = readText(appointment, u"status");
    layout->addWidget(
        new StatusBadge(DashboardOverviewRules::statusLabel(status), dashboardStatusTone(status), {}, row), 0,
        Qt::AlignTop);
    connect(row, &PressableWidget::clicked, this, [this, appointment] {
        if (m_inputs.onOpen)
            m_inputs.onOpen(appointment);
    });
    return row;
}

QWidget* DashboardAppointmentsSection::buildFirstPatientPrompt(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(12);
    QLabel* message = dashboardMuted(m_inputs.emptyMessage, box);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    if (!m_inputs.onFirstPatient && !m_inputs.onNew)
        return box;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (m_inputs.onFirstPatient) {
        QPushButton* create = makeFilledButton(QStringLiteral("Cadastrar paciente"), box);
        connect(create, &QPushButton::clicked, this, [this] { m_inputs.onFirstPatient(); });
        buttons->addWidget(create, 1);
    }
    if (m_inputs.onNew) {
        QPushButton* book = makeTextButton(QStringLiteral("Agendar"), box);
        connect(book, &QPushButton::clicked, this, [this] { m_inputs.onNew(); });
        buttons->addWidget(book);
    }
    layout->addLayout(buttons);
    return box;
}

} // namespace oravela

#include "moc_dashboard_appointments_section.cpp"

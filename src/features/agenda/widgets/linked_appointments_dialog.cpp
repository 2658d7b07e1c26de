#include "features/agenda/widgets/linked_appointments_dialog.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/widgets/agenda_status_chip.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr QRgb linkedPackageColor = 0xFF7C3AED;

QFrame* linkedDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(appColors().border.name()));
    return line;
}

} // namespace

bool isExecutableAppointment(const QJsonObject& appointment)
{
    const QString status = appointment.value(u"status").toString();
    return status == u"scheduled" || status == u"confirmed" || status == u"waiting" || status == u"in_progress";
}

LinkedAppointmentsDialog::LinkedAppointmentsDialog(JsonList appointments, QWidget* parent)
    : AppDialog(parent)
    , m_appointments(std::move(appointments))
{
    setMaximumSize(640, 560);
    resize(600, 420);
    auto* column = new QVBoxLayout(this);
    auto* title = new AppDialogTitle(QStringLiteral("Agendamentos vinculados"), this);
    title->setNamedIcon(QStringLiteral("link"), QColor::fromRgba(linkedPackageColor));
    column->addWidget(title);
    column->addWidget(linkedDivider(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* entries = new QVBoxLayout(list);
    for (int i = 0; i < m_appointments.size(); ++i) {
        if (i > 0)
            entries->addWidget(linkedDivider(list));
        entries->addWidget(buildEntry(i, list));
    }
    entries->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(linkedDivider(this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_runSelected = makeOutlinedButton(QString(), this);
    m_runSelected->setIcon(themedIcon(u"done_all", agendaStatusColor(QStringLiteral("scheduled"))));
    m_runAll = makeFilledButton(QString(), this);
    m_runAll->setIcon(themedIcon(u"arrow_forward", Qt::white));
    buttons->addWidget(m_runSelected);
    buttons->addSpacing(8);
    buttons->addWidget(m_runAll);
    column->addLayout(buttons);
    connect(m_runSelected, &QPushButton::clicked, this, [this] {
        JsonList chosen;
        for (const QJsonObject& appointment : m_appointments) {
            if (m_selected.contains(agendaRecordId(appointment)))
                chosen.append(appointment);
        }
        run(chosen);
    });
    connect(m_runAll, &QPushButton::clicked, this, [this] {
        JsonList executable;
        for (const QJsonObject& appointment : m_appointments) {
            if (isExecutableAppointment(appointment))
                executable.append(appointment);
        }
        run(executable);
    });
    refreshButtons();
}

QWidget* LinkedAppointmentsDialog::buildEntry(int index, QWidget* parent)
{
    const QJsonObject appointment = m_appointments[index];
    const QString id = agendaRecordId(appointment);
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    auto* check = new QCheckBox(entry);
    m_checks.append(check);
    check->setProperty("appointmentId", id);
    connect(check, &QCheckBox::toggled, this, [this, id](bool ticked) { setTicked(id, ticked); });
    row->addWidget(check);
    auto* texts = new QVBoxLayout;
    auto* titleLine = new QHBoxLayout;
    const QColor package = QColor::fromRgba(linkedPackageColor);
    auto* tag = new QLabel(QStringLiteral("%1 de %2").arg(index + 1).arg(m_appointments.size()), entry);
    tag->setStyleSheet(
        QStringLiteral("color: %1; background: rgba(124,58,237,26); border-radius: 3px; padding: 1px 4px;"
                       "font-weight: bold; font-size: 11px;")
            .arg(package.name()));
    titleLine->addWidget(tag);
    auto* name = new QLabel(readText(appointment, u"patient_name", QString::fromUtf8("—")), entry);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titleLine->addWidget(name, 1);
    auto* chip = new AgendaStatusChip(appointmentStatusOf(appointment), entry);
    chip->setCompact(true);
    titleLine->addWidget(chip);
    texts->addLayout(titleLine);
    QStringList subtitle;
    if (const auto start = clinicTimeOf(readProvider(clinicClockProvider), appointment, u"starts_at"))
        subtitle.append(start->toString(QStringLiteral("HH:mm")));
    if (const QString service = readText(appointment, u"service"); !service.isEmpty())
        subtitle.append(service);
    auto* sub = new QLabel(subtitle.join(QStringLiteral(" · ")), entry);
    sub->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto* open = makeTextButton(QStringLiteral("Abrir"), entry);
    open->setIcon(themedIcon(u"visibility", agendaStatusColor(QStringLiteral("scheduled"))));
    connect(open, &QPushButton::clicked, this, [this, appointment] {
        closeWith({});
        emit appointmentOpened(appointment);
    });
    row->addWidget(open);
    return entry;
}

void LinkedAppointmentsDialog::setTicked(const QString& id, bool ticked)
{
    if (ticked)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    // Entries sharing an id (none given) tick together.
    for (QCheckBox* check : std::as_const(m_checks)) {
        if (check->property("appointmentId").toString() == id && check->isChecked() != ticked) {
            const QSignalBlocker blocker(check);
            check->setChecked(ticked);
        }
    }
    refreshButtons();
}

void LinkedAppointmentsDialog::refreshButtons()
{
    const auto executable = std::count_if(m_appointments.cbegin(), m_appointments.cend(), isExecutableAppointment);
    m_runSelected->setText(QString::fromUtf8("Executar seleção (%1)").arg(m_selected.size()));
    m_runSelected->setEnabled(!m_selected.isEmpty());
    m_runAll->setText(QString::fromUtf8("Executar todos os executáveis (%1)").arg(executable));
    m_runAll->setEnabled(executable > 0);
}

void LinkedAppointmentsDialog::run(const JsonList& appointments)
{
    if (appointments.isEmpty())
        return;
    closeWith({});
    emit batchRequested(appointments);
}

} // namespace oravela

#include "moc_linked_appointments_dialog.cpp"

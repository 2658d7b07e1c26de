/*
 * Lists a package's appointments and lets the user open one or run several. The appointments stay
 * as given to the constructor; what changes is the set of ticked ids, which the rows read through
 * describe and the buttons through refreshButtons, so a change to the set has to refresh both.
 * Mouse and keyboard lead to the same open and toggle steps. Opening and running both close the
 * dialog first and then emit the signal that carries the records.
 */
#include "features/agenda/widgets/linked_appointments_dialog.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/item_view_keys.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/widgets/agenda_record_list_model.h"
#include "features/agenda/widgets/linked_appointment_delegate.h"
#include "features/appointment_detail/agenda_status_chip_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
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

// Matches these four statuses exactly; a missing status, or one that is not a string, reads as
// empty and counts as not executable.
bool isExecutableAppointment(const QJsonObject& appointment)
{
    const QString status = appointment.value(u"status").toString();
    return status == u"scheduled" || status == u"confirmed" || status == u"waiting" || status == u"in_progress";
}

// Both buttons are created without text, and refreshButtons fills in their labels and enabled
// state. It dereferences both of them, so it has to stay after their creation.
LinkedAppointmentsDialog::LinkedAppointmentsDialog(JsonList appointments, QWidget* parent)
    : AppDialog(parent)
    , m_appointments(std::move(appointments))
{
    setObjectName(QStringLiteral("linkedAppointmentsDialog"));
    setMaximumSize(640, 560);
    resize(600, 420);
    auto* column = new QVBoxLayout(this);
    auto* title = new AppDialogTitle(QStringLiteral("Agendamentos vinculados"), this);
    title->setNamedIcon(QStringLiteral("link"), QColor::fromRgba(linkedPackageColor));
    column->addWidget(title);
    column->addWidget(linkedDivider(this));
    column->addWidget(buildList(), 1);
    column->addWidget(linkedDivider(this));
    // Right-aligned, the second button going below the first when the dialog is too narrow for both.
    auto* buttonRow = new QWidget(this);
    auto* buttons = new FlowLayout(buttonRow, 8, 8, Qt::AlignRight);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_runSelected = makeOutlinedButton(QString(), this);
    m_runSelected->setObjectName(QStringLiteral("linkedRunSelected"));
    m_runSelected->setIcon(themedIcon(u"playlist_play", agendaStatusColor(QStringLiteral("scheduled"))));
    m_runAll = makeFilledButton(QString(), this);
    m_runAll->setObjectName(QStringLiteral("linkedRunAll"));
    m_runAll->setIcon(themedIcon(u"play_arrow", Qt::white));
    buttons->addWidget(m_runSelected);
    buttons->addWidget(m_runAll);
    column->addWidget(buttonRow);
    connect(m_runSelected, &QPushButton::clicked, this, [this] {
        JsonList chosen;
        // Walking the appointments instead of the set keeps the batch in list order, since a QSet
        // has no order of its own. A ticked appointment is taken whatever its status.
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

QWidget* LinkedAppointmentsDialog::buildList()
{
    // The model asks describe for a row's values, and describe reads the current ticks. The
    // callback holds this, which is sound because the model is a child of the dialog.
    m_model = new AgendaRecordListModel(
        [this](const QJsonObject& appointment, int row, int role) { return describe(appointment, row, role); }, this);
    m_model->setRecords(m_appointments);
    auto* list = new QListView(this);
    list->setObjectName(QStringLiteral("linkedAppointmentsList"));
    list->setFrameShape(QFrame::NoFrame);
    // The ticks are kept in m_selected, apart from the view's selection, which is therefore
    // switched off.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // The view may measure one row and use that size for the others, which holds because the
    // delegate's height depends on the font and not on the record.
    list->setUniformItemSizes(true);
    auto* delegate = new LinkedAppointmentDelegate(list);
    list->setItemDelegate(delegate);
    list->setModel(m_model);
    const auto idAt
        = [](const QModelIndex& index) { return agendaRecordId(index.data(agendaRecordRole).toJsonObject()); };
    connect(delegate, &LinkedAppointmentDelegate::toggleRequested, this,
        [this, idAt](const QModelIndex& index) { toggle(idAt(index)); });
    const auto open = [this](const QModelIndex& index) {
        // The record is taken out of the index before closing, so the signal no longer depends on
        // the list or its model.
        const QJsonObject appointment = index.data(agendaRecordRole).toJsonObject();
        closeWith({});
        emit appointmentOpened(appointment);
    };
    connect(delegate, &LinkedAppointmentDelegate::openRequested, this, open);
    // The keyboard ticks the current line with Space and opens it ("Abrir") with Enter.
    new ItemViewKeys(list, open, [this, idAt](const QModelIndex& index) { toggle(idAt(index)); });
    return list;
}

// Answers one role of one row, with an empty value for roles it does not handle. The tag counts
// from one: row 0 of three appointments gives "1 de 3".
QVariant LinkedAppointmentsDialog::describe(const QJsonObject& appointment, int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return readText(appointment, u"patient_name", QString::fromUtf8("—"));
    case agendaTagRole:
        return QStringLiteral("%1 de %2").arg(row + 1).arg(m_appointments.size());
    // A missing time or service is left out together with its separator: 09:30 with a service
    // gives both joined by a dot, a service alone stands without one, and neither gives an empty
    // line.
    case agendaSubtitleRole: {
        QStringList subtitle;
        if (const auto start = clinicTimeOf(readProvider(clinicClockProvider), appointment, u"starts_at"))
            subtitle.append(start->toString(QStringLiteral("HH:mm")));
        if (const QString service = readText(appointment, u"service"); !service.isEmpty())
            subtitle.append(service);
        return subtitle.join(QStringLiteral(" · "));
    }
    case agendaPillTextRole:
        return agendaStatusShortLabel(appointmentStatusOf(appointment));
    case agendaPillColorRole:
        return QColor::fromRgba(agendaStatusColor(appointmentStatusOf(appointment)));
    case Qt::CheckStateRole:
        return m_selected.contains(agendaRecordId(appointment)) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

// The set changes first, because the rows and the button count are both worked out from it again.
void LinkedAppointmentsDialog::toggle(const QString& id)
{
    if (m_selected.contains(id))
        m_selected.remove(id);
    else
        m_selected.insert(id);
    m_model->refreshRows();
    refreshButtons();
}

// A button with nothing to run is disabled. With one scheduled, one waiting and one appointment in
// a status outside the executable four, the second button shows 2, and the first stays disabled
// until something is ticked.
void LinkedAppointmentsDialog::refreshButtons()
{
    const auto executable = std::count_if(m_appointments.cbegin(), m_appointments.cend(), isExecutableAppointment);
    m_runSelected->setText(QString::fromUtf8("Executar seleção (%1)").arg(m_selected.size()));
    m_runSelected->setEnabled(!m_selected.isEmpty());
    m_runAll->setText(QString::fromUtf8("Executar todos os executáveis (%1)").arg(executable));
    m_runAll->setEnabled(executable > 0);
}

// An empty list leaves the dialog open and reports nothing.
void LinkedAppointmentsDialog::run(const JsonList& appointments)
{
    if (appointments.isEmpty())
        return;
    closeWith({});
    emit batchRequested(appointments);
}

} // namespace oravela

#include "moc_linked_appointments_dialog.cpp"

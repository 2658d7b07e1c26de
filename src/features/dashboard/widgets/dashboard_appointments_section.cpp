/*
 * Builds the dashboard's appointments card and keeps its rows in step with the filter field. The
 * constructor lays out the header, the optional filter, a container for messages and the list,
 * then fills them through rebuildRows. Each edit of the filter is stored in m_inputs, reported to
 * the callback and followed by another rebuildRows, which hands the matching records to the model
 * or shows a message in place of the list. Clicks and keys both end in open, which passes the
 * row's record to onOpen. The full appointment list in m_inputs is never cut down, so each
 * filtering starts from all of it.
 */
#include "features/dashboard/widgets/dashboard_appointments_section.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/list_content_fit.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_appointment_delegate.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The patient's name is each row's title: what the list's keyboard search and assistive tools read.
DataColumn patientColumn()
{
    DataColumn column;
    column.reader = [](const QJsonObject& appointment) {
        return QVariant(readText(appointment, u"patient_name", QString::fromUtf8("—")));
    };
    return column;
}

} // namespace

DashboardAppointmentsSection::DashboardAppointmentsSection(DashboardAppointmentsInputs inputs, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("dashboardAppointments"));
    const DashboardCardFrame frame = fillDashboardCard(this);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    auto* header = new QHBoxLayout;
    header->addWidget(dashboardTitle(m_inputs.title, content), 1);
    // Left out when the card shows the first-patient prompt, which offers its own booking button.
    if (m_inputs.onNew && !needsFirstPatient()) {
        auto* create = new AppCreateButton(
            QStringLiteral("Novo agendamento"), AppIconKind::add, AppCreateButtonStyle::primary, true, content);
        connect(create, &QAbstractButton::clicked, this, [this] { m_inputs.onNew(); });
        header->addWidget(create);
    }
    layout->addLayout(header);
    // With no appointments there is nothing to filter and m_filter stays null.
    if (!m_inputs.appointments.isEmpty()) {
        m_filter = new FilterBarSearchField(content);
        m_filter->setObjectName(QStringLiteral("dashboardAppointmentsFilter"));
        m_filter->setAccessibleName(QStringLiteral("Filtrar"));
        m_filter->setPlaceholderText(QString::fromUtf8("Paciente, serviço ou profissional"));
        // Set before textChanged is connected: the handler would otherwise run rebuildRows while
        // m_messageLayout and m_list are still null, and report the restored text as a change.
        m_filter->setText(m_inputs.filter);
        connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
            // Stored first, because rebuildRows reads the filter from m_inputs.
            m_inputs.filter = text;
            if (m_inputs.onFilterChanged)
                m_inputs.onFilterChanged(text);
            rebuildRows();
        });
        // Clearing goes through textChanged, so it takes the same path as typing.
        connect(m_filter, &FilterBarSearchField::clearRequested, m_filter, &QLineEdit::clear);
        layout->addWidget(m_filter);
    }
    auto* message = new QWidget(content);
    m_messageLayout = new QVBoxLayout(message);
    m_messageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(message);
    buildList(content);
    layout->addWidget(m_list, m_inputs.fillHeight ? 1 : 0);
    if (!m_inputs.fillHeight)
        layout->addStretch(1);
    finishDashboardCard(frame);
    // Comes last: it needs the message layout, the list and the model in place.
    rebuildRows();
}

void DashboardAppointmentsSection::buildList(QWidget* parent)
{
    m_model = new JsonRecordModel(this);
    m_model->setColumns({ patientColumn() });
    m_list = new QListView(parent);
    m_list->setObjectName(QStringLiteral("dashboardAppointmentsList"));
    m_list->setAccessibleName(m_inputs.title);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows keep their height when the card narrows: the texts are cut, not wrapped.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setModel(m_model);
    m_delegate = new DashboardAppointmentDelegate(m_inputs.showDates, m_list);
    m_list->setItemDelegate(m_delegate);
    // Keys reach the focused list, not this card, so the card watches them from here.
    m_list->installEventFilter(this);
    connect(m_list, &QAbstractItemView::clicked, this, &DashboardAppointmentsSection::open);
    // In a card that fills its cell the list scrolls by itself; otherwise it is as tall as its rows.
    m_fit = new ListContentFit(m_list, m_list);
    m_fit->setEnabled(!m_inputs.fillHeight);
}

bool DashboardAppointmentsSection::needsFirstPatient() const
{
    // Tests the unfiltered list, so a search without matches does not bring up the prompt.
    return m_inputs.clinicHasNoPatient && m_inputs.appointments.isEmpty();
}

bool DashboardAppointmentsSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Selection is off, so the current index tells which row the keyboard is on. Without one
        // the key goes on to the list; with one it is consumed here.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            && m_list->currentIndex().isValid()) {
            open(m_list->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardAppointmentsSection::open(const QModelIndex& index) const
{
    // The row counts within the filtered records, so it is looked up in the model: if only the
    // third appointment matches, it is row 0 there but index 2 in m_inputs.appointments.
    if (m_inputs.onOpen && index.isValid())
        m_inputs.onOpen(m_model->record(index.row()));
}

void DashboardAppointmentsSection::rebuildRows()
{
    // A layout item does not own its widget, so both are deleted. On the first call the layout is
    // empty and the loop ends at once.
    while (QLayoutItem* item = m_messageLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    JsonList shown = DashboardOverviewRules::filterAppointments(m_inputs.appointments, m_inputs.filter);
    m_list->setVisible(!shown.isEmpty());
    if (shown.isEmpty())
        m_messageLayout->addWidget(buildMessage(m_messageLayout->parentWidget()));
    // Set even when empty, so no rows of the previous filter remain in the hidden list. The move
    // comes after the last check of shown.
    m_model->setRecords(std::move(shown));
}

QWidget* DashboardAppointmentsSection::buildMessage(QWidget* parent)
{
    if (needsFirstPatient())
        return buildFirstPatientPrompt(parent);
    // With 0 appointments the caller's message appears; with 5 of which none matches the filter,
    // the search message does.
    QLabel* empty
        = dashboardMuted(m_inputs.appointments.isEmpty() ? m_inputs.emptyMessage
                                                         : QString::fromUtf8("Nenhuma consulta corresponde à busca"),
            parent);
    empty->setAlignment(Qt::AlignCenter);
    empty->setContentsMargins(0, 16, 0, 16);
    return empty;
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
    // Without either action the prompt is the message alone, with no empty button row below it.
    if (!m_inputs.onFirstPatient && !m_inputs.onNew)
        return box;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (m_inputs.onFirstPatient) {
        QPushButton* create = makeFilledButton(QStringLiteral("Cadastrar paciente"), box);
        // The callback was checked when the button was made, so the click calls it directly; the
        // same holds for the booking button.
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

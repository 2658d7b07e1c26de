#include "features/appointment_detail/widgets/detail_history_panel.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/service_instants.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A card that reports a click anywhere on it.
class HistoryCardFrame final : public QFrame
{
public:
    HistoryCardFrame(std::function<void()> onClick, QWidget* parent)
        : QFrame(parent)
        , m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

DetailHistoryPanel::DetailHistoryPanel(JsonList members, QWidget* parent)
    : QWidget(parent)
    , m_members(std::move(members))
{
    setObjectName(QStringLiteral("appointmentDetailHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* title = new QHBoxLayout;
    title->addWidget(makeWrappedLabel(QString::fromUtf8("Histórico de Agendamentos"), this, "sectionTitle"), 1);
    m_count = makeWrappedLabel(QString(), this, "muted");
    m_count->setObjectName(QStringLiteral("appointmentDetailHistoryCount"));
    title->addWidget(m_count);
    column->addLayout(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(6);
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);
    rebuild();
}

void DetailHistoryPanel::setHistory(const std::optional<JsonList>& history, const QString& shownId)
{
    if (shownId != m_shownId)
        m_expandedId.clear();
    m_history = history;
    m_shownId = shownId;
    rebuild();
}

void DetailHistoryPanel::rebuild()
{
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_count->setText(m_history
            ? countedText(m_history->size(), QStringLiteral("agendamento"), QStringLiteral("agendamentos"))
            : QString());
    if (!m_history) {
        auto* spinner = new BusySpinner(24, palette().color(QPalette::Highlight), m_body);
        m_bodyLayout->addWidget(spinner, 0, Qt::AlignCenter);
        spinner->show();
    } else if (m_history->isEmpty()) {
        auto* empty = makeWrappedLabel(QStringLiteral("Nenhum agendamento encontrado"), m_body, "muted");
        empty->setObjectName(QStringLiteral("appointmentDetailHistoryEmpty"));
        // The text centres inside a label as wide as the column: a wrapped label given an alignment in the
        // layout keeps its narrow first guess and cuts its lines.
        empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_bodyLayout->addWidget(empty);
        empty->show();
    } else {
        for (const QJsonObject& appointment : *m_history) {
            QWidget* card = buildCard(appointment);
            m_bodyLayout->addWidget(card);
            card->show();
        }
    }
    m_bodyLayout->addStretch(1);
}

QWidget* DetailHistoryPanel::buildCard(const QJsonObject& appointment)
{
    const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
    const bool shown = !id.isEmpty() && id == m_shownId;
    const bool expanded = !shown && !id.isEmpty() && id == m_expandedId;
    auto* card = new HistoryCardFrame(
        [this, id, shown] {
            if (shown || id.isEmpty())
                return;
            m_expandedId = m_expandedId == id ? QString() : id;
            rebuild();
        },
        m_body);
    card->setObjectName(
        shown ? QStringLiteral("appointmentDetailHistoryShown") : QStringLiteral("appointmentDetailHistoryCard"));
    card->setProperty("appointmentId", id);
    const QColor border
        = shown ? palette().color(QPalette::Highlight) : QColor(agendaStatusColor(appointmentStatusOf(appointment)));
    card->setStyleSheet(
        QStringLiteral("#%1 { border: %2px solid %3; border-radius: 8px; }")
            .arg(card->objectName(), shown ? QStringLiteral("1.5") : QStringLiteral("1"), border.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, appointment, u"starts_at");
    QStringList first { start ? start->toString(QStringLiteral("dd/MM/yyyy")) : QString::fromUtf8("—") };
    const QString service = appointmentServiceLabel(appointment);
    if (!service.isEmpty())
        first.append(service);
    first.append(agendaStatusShortLabel(appointmentStatusOf(appointment)));
    column->addWidget(makeWrappedLabel(first.join(QString::fromUtf8(" · ")), card));
    QStringList second;
    if (start)
        second.append(start->toString(QStringLiteral("HH:mm")));
    const QString professional = professionalDisplayName(m_members, readText(appointment, u"professional_name"));
    if (!professional.isEmpty())
        second.append(professional);
    auto* line = new QHBoxLayout;
    line->addWidget(makeWrappedLabel(second.join(QString::fromUtf8(" • ")), card, "muted"), 1);
    if (shown) {
        auto* mark = makeWrappedLabel(QString::fromUtf8("Em exibição"), card, "accent");
        mark->setObjectName(QStringLiteral("appointmentDetailHistoryShownMark"));
        line->addWidget(mark);
    }
    column->addLayout(line);
    if (expanded)
        addExpanded(column, appointment);
    return card;
}

void DetailHistoryPanel::addExpanded(QVBoxLayout* column, const QJsonObject& appointment)
{
    QWidget* card = column->parentWidget();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, appointment, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, appointment, u"ends_at");
    if (start)
        column->addWidget(makeWrappedLabel(
            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(start->date(), QStringLiteral("dddd, dd 'de' MMMM")),
            card));
    if (start && end) {
        auto* times = makeWrappedLabel(start->toString(QStringLiteral("HH:mm")) + QString::fromUtf8(" às ")
                + end->toString(QStringLiteral("HH:mm")) + QString::fromUtf8(" · ")
                + QString::number(wholeMinutesBetween(*start, *end)) + QStringLiteral(" min"),
            card);
        times->setObjectName(QStringLiteral("appointmentDetailHistoryTimes"));
        column->addWidget(times);
    }
    QStringList who;
    const QString professional = professionalDisplayName(m_members, readText(appointment, u"professional_name"));
    if (!professional.isEmpty())
        who.append(professional);
    if (!readText(appointment, u"room").isEmpty())
        who.append(readText(appointment, u"room"));
    if (!who.isEmpty())
        column->addWidget(makeWrappedLabel(who.join(QString::fromUtf8(" · ")), card));
    const QString notes = readText(appointment, u"notes").trimmed();
    if (!notes.isEmpty())
        column->addWidget(makeWrappedLabel(notes, card, "muted"));
    auto* buttons = new QHBoxLayout;
    QPushButton* open = makeOutlinedButton(QStringLiteral("Ver no painel"), card);
    open->setObjectName(QStringLiteral("appointmentDetailHistoryOpen"));
    connect(open, &QPushButton::clicked, this, [this, appointment] {
        m_expandedId.clear();
        emit openRequested(appointment);
    });
    buttons->addWidget(open, 1);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), card);
    connect(close, &QPushButton::clicked, this, [this] {
        m_expandedId.clear();
        rebuild();
    });
    buttons->addWidget(close);
    column->addLayout(buttons);
}

} // namespace oravela

#include "moc_detail_history_panel.cpp"

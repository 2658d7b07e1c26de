/*
 * Shows a list of appointments as cards, one of which can be open at a time, and marks the one
 * already on display in the detail. What is drawn follows from four fields: m_history, m_failure,
 * m_shownId and m_expandedId. setHistory, setFailed and toggle change those fields and then call
 * rebuild, which empties the body and draws it again. A click on a card goes through toggle and
 * rebuild to buildCard, which calls addExpanded for the open one. Loading, retrying and switching
 * the detail to another appointment are left to the owner, who is told by signals.
 */
#include "features/appointment_detail/widgets/detail_history_panel.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/error_state.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/service_instants.h"
#include "features/appointment_detail/widgets/agenda_status_chip.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The label carries the icon's name as a property, since the pixmap alone does not say which icon
// it is.
QLabel* historyIcon(AppIconKind kind, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(appIconPixmap(kind, appColors().inkMuted, size));
    icon->setProperty("icon", appIconName(kind));
    return icon;
}

QFrame* historyDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    // A style sheet sets the line's colour here, so it matches the panel's border rather than the
    // palette.
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().border.name()));
    return divider;
}

// Faint: the card's state shows in its tint, its text stays readable.
QString faint(QColor color, double alpha)
{
    // The colour is a copy, so the caller's stays opaque. The result puts alpha first, a form Qt
    // style sheets read: black at 0.5 becomes "#80000000".
    color.setAlphaF(float(alpha));
    return color.name(QColor::HexArgb);
}

} // namespace

DetailHistoryPanel::DetailHistoryPanel(JsonList members, QWidget* parent)
    : QWidget(parent)
    , m_members(std::move(members))
{
    setObjectName(QStringLiteral("appointmentDetailHistory"));
    // Set apart from the main column by a line and a slightly darker surface.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget, which keeps the background and the left border from being
    // applied to the labels and cards inside it.
    setStyleSheet(QStringLiteral("QWidget#appointmentDetailHistory { background: %1; border-left: 1px solid %2; }")
                      .arg(appColors().background.name(), appColors().border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(historyIcon(AppIconKind::history, 20, this));
    auto* heading = new ElidedLabel(QString::fromUtf8("Histórico de Agendamentos"), this);
    heading->setObjectName(QStringLiteral("appointmentDetailHistoryTitle"));
    QFont strong = heading->font();
    strong.setWeight(QFont::DemiBold);
    heading->setFont(strong);
    title->addWidget(heading, 1);
    m_count = new QLabel(this);
    m_count->setProperty("textRole", QStringLiteral("muted"));
    m_count->setObjectName(QStringLiteral("appointmentDetailHistoryCount"));
    title->addWidget(m_count);
    column->addLayout(title);
    column->addWidget(historyDivider(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body and its layout last as long as the panel; rebuild changes what they hold. As the
    // scroll area resizes its widget, the cards follow the panel's width.
    m_body = new QWidget(scroll);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(6);
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);
    // Comes last because rebuild uses m_count and m_bodyLayout. With neither history nor failure
    // set yet, the panel starts with the spinner.
    rebuild();
}

// No value means the list is still loading and shows the spinner; an empty list means it loaded
// and held nothing. Either way an earlier failure is forgotten.
void DetailHistoryPanel::setHistory(const std::optional<JsonList>& history, const QString& shownId)
{
    // Compared before m_shownId is overwritten below. A reload for the same appointment keeps the
    // open card open, while moving to another one closes it.
    if (shownId != m_shownId)
        m_expandedId.clear();
    m_history = history;
    m_failure.reset();
    m_shownId = shownId;
    rebuild();
}

// Drops the list, which also blanks the count. The shown and expanded ids are kept, so a
// successful retry for the same appointment opens the same card again.
void DetailHistoryPanel::setFailed(const QString& message)
{
    m_history.reset();
    m_failure = message;
    rebuild();
}

// Brings the body in line with the fields, in one of four states: failure, loading, empty or
// cards. It may be called at any time after construction and repeats no work of the setters.
void DetailHistoryPanel::rebuild()
{
    // The old widgets are hidden now and deleted later because a click on a card or its "Fechar"
    // button leads here while that widget is still handling the click. Hiding keeps them from
    // showing beside the new ones meanwhile. The stretch at the end has no widget, just an item to
    // delete.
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
    // Failure is tested before the missing list, since setFailed clears the history too and would
    // otherwise show an endless spinner.
    if (m_failure) {
        auto* failed = new ErrorState(*m_failure, m_body);
        failed->setObjectName(QStringLiteral("appointmentDetailHistoryError"));
        connect(failed, &ErrorState::retryRequested, this, &DetailHistoryPanel::retryRequested);
        m_bodyLayout->addWidget(failed);
        failed->show();
    } else if (!m_history) {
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
            // A new child counts as hidden until it is shown, and toggle skips hidden cards when
            // it looks for the one to focus, so this cannot wait for the event loop.
            card->show();
        }
    }
    // Takes up the spare height, which keeps a short list at the top instead of spread over the
    // panel.
    m_bodyLayout->addStretch(1);
    keepTabStopsInPlace(this);
}

// Opens the card, or closes it when it is open; the keyboard stays on it though the cards are drawn anew.
void DetailHistoryPanel::toggle(const QString& id)
{
    // Has to be asked before rebuild, which hides the card that holds the focus and so makes it
    // lose it.
    const bool keyboard = m_body->isAncestorOf(QApplication::focusWidget());
    // An empty id stands for no open card. With "4" open, a click on "4" leaves none open and a
    // click on "9" leaves "9" open, so two are never open together.
    m_expandedId = m_expandedId == id ? QString() : id;
    rebuild();
    if (!keyboard)
        return;
    // The cards taken out by rebuild are still children of the body until they are deleted, with
    // the same name and id as the new ones. The hidden test tells them apart.
    for (auto* card : m_body->findChildren<PressableWidget*>(QStringLiteral("appointmentDetailHistoryCard"))) {
        if (card->property("appointmentId").toString() == id && !card->isHidden())
            card->setFocus(Qt::TabFocusReason);
    }
}

// Makes a card in one of three looks: on display, open or closed. The look decides its name,
// colours and whether it reacts to clicks; the two text lines are built alike for all three.
QWidget* DetailHistoryPanel::buildCard(const QJsonObject& appointment)
{
    // A missing id becomes empty text. Such a card can be neither on display nor open, because an
    // empty m_shownId or m_expandedId means none and must not match it.
    const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
    const bool shown = !id.isEmpty() && id == m_shownId;
    // The card on display does not expand, even if its id is in m_expandedId.
    const bool expanded = !shown && !id.isEmpty() && id == m_expandedId;
    auto* card = new PressableWidget(m_body);
    card->setAttribute(Qt::WA_StyledBackground);
    // A card that opens is a Tab stop; Enter or Space opens it as a click does.
    if (!shown && !id.isEmpty()) {
        card->setFocusRing(currentAccent().focus, 8);
        connect(card, &PressableWidget::clicked, this, [this, id] { toggle(id); });
    }
    // The name serves twice: as the selector of the style sheet below and as what toggle searches
    // for. Renaming it here means renaming it there.
    card->setObjectName(
        shown ? QStringLiteral("appointmentDetailHistoryShown") : QStringLiteral("appointmentDetailHistoryCard"));
    card->setProperty("appointmentId", id);
    const QColor primary = palette().color(QPalette::Highlight);
    const QColor statusColor(agendaStatusColor(appointmentStatusOf(appointment)));
    // The card on display takes the highlight colour, an open one the neutral border, and a closed
    // one the colour of its status.
    const QColor border = shown ? primary : (expanded ? appColors().border : statusColor);
    const QString background
        = shown ? faint(primary, 0.06) : (expanded ? faint(appColors().sage100, 0.6) : faint(appColors().ink, 0.02));
    card->setStyleSheet(
        QStringLiteral("#%1 { border: %2px solid %3; border-radius: 8px; background: %4; }")
            .arg(card->objectName(), shown ? QStringLiteral("1.5") : QStringLiteral("1"), border.name(), background));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // Times are read on the clinic's clock. Without a start the date becomes a dash and the second
    // line drops the hour.
    const std::optional<QDateTime> start = clinicTimeOf(clock, appointment, u"starts_at");
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(new QLabel(start ? start->toString(QStringLiteral("dd/MM/yyyy")) : QString::fromUtf8("—"), card));
    auto* service = new ElidedLabel(appointmentServiceLabel(appointment), card);
    service->setObjectName(QStringLiteral("appointmentDetailHistoryService"));
    first->addWidget(service, 1);
    auto* status = new AgendaStatusChip(appointmentStatusOf(appointment), card);
    status->setObjectName(QStringLiteral("appointmentDetailHistoryStatus"));
    status->setCompact(true);
    first->addWidget(status);
    column->addLayout(first);
    // Collecting the parts first avoids a loose dot: "14:30" and "Ana" give "14:30 • Ana", and a
    // missing start leaves "Ana" by itself.
    QStringList second;
    if (start)
        second.append(start->toString(QStringLiteral("HH:mm")));
    const QString professional = professionalDisplayName(m_members, readText(appointment, u"professional_name"));
    if (!professional.isEmpty())
        second.append(professional);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(historyIcon(AppIconKind::clock, 14, card));
    auto* when = new ElidedLabel(second.join(QString::fromUtf8(" • ")), card);
    when->setObjectName(QStringLiteral("appointmentDetailHistoryWhen"));
    when->setColor(appColors().inkMuted);
    line->addWidget(when, 1);
    if (shown) {
        auto* mark = new QLabel(QString::fromUtf8("Em exibição"), card);
        mark->setObjectName(QStringLiteral("appointmentDetailHistoryShownMark"));
        mark->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(primary.name()));
        line->addWidget(mark);
    }
    column->addLayout(line);
    if (expanded)
        addExpanded(column, appointment);
    return card;
}

// Adds the details below the two lines of an open card. `column` must already be the card's own
// layout, because the card is found through it and becomes the parent of everything added here.
void DetailHistoryPanel::addExpanded(QVBoxLayout* column, const QJsonObject& appointment)
{
    QWidget* card = column->parentWidget();
    column->addWidget(historyDivider(card));
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, appointment, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, appointment, u"ends_at");
    // Weekday and month names come from the Brazilian locale whatever the system's language, as in
    // "terça-feira, 05 de março".
    if (start)
        column->addWidget(makeWrappedLabel(
            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(start->date(), QStringLiteral("dddd, dd 'de' MMMM")),
            card));
    // A length needs both ends, so one missing time drops the whole line. From 14:00 to 14:45 it
    // reads "14:00 às 14:45 · 45 min".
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
    // Trimmed first, so notes made of spaces or line breaks do not leave an empty grey box.
    const QString notes = readText(appointment, u"notes").trimmed();
    if (!notes.isEmpty()) {
        QLabel* box = makeWrappedLabel(notes, card);
        box->setObjectName(QStringLiteral("appointmentDetailHistoryNotes"));
        box->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 6px; padding: 8px;").arg(faint(appColors().ink, 0.05)));
        column->addWidget(box);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* open = makeOutlinedButton(QStringLiteral("Ver no painel"), card);
    open->setObjectName(QStringLiteral("appointmentDetailHistoryOpen"));
    // The handler holds its own copy of the appointment, as the list may be replaced before the
    // click. The open card is forgotten before the signal goes out, so a redraw set off by the
    // receiver already draws it closed; nothing is redrawn here.
    connect(open, &QPushButton::clicked, this, [this, appointment] {
        m_expandedId.clear();
        emit openRequested(appointment);
    });
    buttons->addWidget(open, 1);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), card);
    connect(close, &QPushButton::clicked, this, [this] { toggle(m_expandedId); });
    buttons->addWidget(close);
    column->addLayout(buttons);
}

} // namespace oravela

#include "moc_detail_history_panel.cpp"

#include "features/agenda/screens/agenda_page_toolbar.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/unkept_preference_notice.h"
#include "features/agenda/models/agenda_coverage.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/widgets/agenda_toolbar_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// Between the chip's calendar mark and its title.
constexpr int dateChipSpacing = 6;

// The date picker reaches two years either way.
constexpr int agendaToolbarPickerReachDays = 730;

// Whether two loaded appointments share a package, so collapsing would change what is shown.
bool agendaToolbarHasGroups(const JsonList& appointments, const ClinicClock& clock)
{
    QSet<QString> seen;
    for (const QString& key : agendaGroupKeys(appointments, clock)) {
        if (seen.contains(key))
            return true;
        seen.insert(key);
    }
    return false;
}

} // namespace

AgendaPageToolbar::AgendaPageToolbar(AgendaPageState& state, QWidget* parent)
    : QObject(parent)
    , m_state(state)
{
    auto* previous = m_previous = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Dia anterior"));
    connect(previous, &QAbstractButton::clicked, this, [this] { m_state.stepDate(-1); });
    auto* today = new AppCreateButton(QStringLiteral("Hoje"), AppIconKind::today, AppCreateButtonStyle::tonal);
    connect(today, &QAbstractButton::clicked, this,
        [this] { m_state.goToDate(readProvider(clinicClockProvider).today()); });
    auto* next = m_next = new AppIconButton(AppIconKind::chevronRight, QString::fromUtf8("Próximo dia"));
    connect(next, &QAbstractButton::clicked, this, [this] { m_state.stepDate(1); });
    // The toolbar's rows keep their own gaps: no space of the bar's own under it.
    m_views = new AppSegmentedBar({}, AppSegmentedBarOptions { .bottomSpacing = 0 });
    m_packages = new ConversationFilterChip(QStringLiteral("Expandir pacotes"));
    m_packages->setObjectName(QStringLiteral("agenda-expand-packages"));
    connect(m_packages, &QAbstractButton::clicked, this,
        [this] { warnUnlessPreferenceKept(m_packages, m_state.setExpanded(!m_state.isExpanded())); });
    auto* split = m_split
        = new AppCreateButton(QStringLiteral("Dividir"), AppIconKind::viewColumn, AppCreateButtonStyle::tonal);
    split->setObjectName(QStringLiteral("agenda-split"));
    connect(split, &QAbstractButton::clicked, this, [this] { m_state.toggleSplit(); });
    m_coverage = new AppActionChip(QString(), AppIconKind::info, appColors().gold700);
    m_coverage->setTinted(true);
    m_coverage->setObjectName(QStringLiteral("agenda-coverage-gap"));
    m_coverage->hide();
    connect(m_coverage, &QAbstractButton::clicked, this, &AgendaPageToolbar::coverageGapRequested);
    auto* report = new AppChipShell(AppCreateButtonStyle::report);
    report->setText(QString::fromUtf8("Relatório"));
    report->setLeadingIcon(AppIconKind::assessment);
    report->setFixedHeight(36);
    report->setObjectName(QStringLiteral("agenda-report-compact"));
    connect(report, &QAbstractButton::clicked, this, &AgendaPageToolbar::reportRequested);
    m_frame = new AgendaToolbarFrame({ .views = m_views,
                                         .split = split,
                                         .packages = m_packages,
                                         .today = today,
                                         .previous = previous,
                                         .dateChip = buildDateChip(),
                                         .next = next,
                                         .coverage = m_coverage,
                                         .report = report },
        parent);
    m_frame->setObjectName(QStringLiteral("agendaToolbar"));
    m_frame->installEventFilter(this);
    paintDateChip();
    setParent(m_frame);
    // The title's length and the view choice's shape follow the width class.
    connect(m_frame, &AgendaToolbarFrame::arranged, this, &AgendaPageToolbar::shapeViewChoice);
    connect(m_frame, &AgendaToolbarFrame::arranged, this, &AgendaPageToolbar::redraw);
    // The new rows give the title its width only once they are laid out, and a width equal to the last one
    // sends no resize: fit once more after that.
    connect(m_frame, &AgendaToolbarFrame::arranged, this,
        [this] { QTimer::singleShot(0, this, &AgendaPageToolbar::fitDateTitle); });
}

QWidget* AgendaPageToolbar::buildDateChip()
{
    auto* chip = m_dateChip = new QWidget;
    chip->setObjectName(QStringLiteral("agendaDateChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setCursor(Qt::PointingHandCursor);
    chip->installEventFilter(this);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(2, 0, 14, 0);
    row->setSpacing(dateChipSpacing);
    auto* pick = new AppIconButton(AppIconKind::calendar, QStringLiteral("Escolher data"), chip);
    m_datePick = pick;
    connect(pick, &QAbstractButton::clicked, this, [this] { pickDate(); });
    m_dateTitle = new QLabel(chip);
    m_dateTitle->setObjectName(QStringLiteral("agendaDateTitle"));
    m_dateTitle->setProperty("textRole", QStringLiteral("title"));
    // As wide as its text, which the chip's room decides: the chip can still be narrower than a long title.
    m_dateTitle->setMinimumWidth(1);
    m_dateTitle->setCursor(Qt::PointingHandCursor);
    m_dateTitle->installEventFilter(this);
    // The mark and the title stand together in the middle of the chip.
    row->addStretch(1);
    row->addWidget(pick);
    row->addWidget(m_dateTitle);
    row->addStretch(1);
    return chip;
}

void AgendaPageToolbar::redraw()
{
    const AgendaPosition& at = m_state.query().position;
    fitDateTitle();
    m_frame->setVisible(!m_state.query().isSearching());
    m_packages->setSelected(m_state.isExpanded());
    m_packages->setIconName(m_state.isExpanded() ? QStringLiteral("unfold_more") : QStringLiteral("unfold_less"));
    m_packages->setToolTip(m_state.isExpanded()
            ? QStringLiteral("Cada procedimento aparece em sua própria linha. Desligue para juntar o pacote e o mesmo "
                             "paciente do dia em uma linha.")
            : QStringLiteral("O pacote e o mesmo paciente do dia estão juntos em uma linha. Ligue para ver cada "
                             "procedimento separado."));
    redrawSteps();
    redrawCoverage();
    m_packages->setEnabled(agendaToolbarHasGroups(m_state.appointments(), readProvider(clinicClockProvider)));
    QList<AppSegmentedItem> items;
    const std::pair<AgendaView, QString> choices[] = { { AgendaView::day, QStringLiteral("Dia") },
        { AgendaView::week, QStringLiteral("Semana") }, { AgendaView::month, QString::fromUtf8("Mês") } };
    for (const auto& [view, label] : choices)
        items.append(
            { label, at.view == view, [this, view] { warnUnlessPreferenceKept(m_views, m_state.chooseView(view)); } });
    m_views->setItems(items);
}

// The narrow rows share their width between the view choice and the report chip, both a row's height.
void AgendaPageToolbar::shapeViewChoice()
{
    const bool narrow = !m_frame->isWide();
    m_views->setObjectName(narrow ? QStringLiteral("agenda-view-compact") : QStringLiteral("agenda-view"));
    m_views->setOptions(
        { .bottomSpacing = 0, .fullWidth = narrow, .height = narrow ? AgendaToolbarFrame::narrowRowHeight : 0 });
}

void AgendaPageToolbar::paintDateChip()
{
    // A tonal pill in the theme's colours; set again only when they changed, as setting it repolishes.
    const QString look = QStringLiteral("#agendaDateChip { background: %1; border-radius: 18px; }")
                             .arg(AppChipShell::colors(AppCreateButtonStyle::tonal, false).background.name());
    if (m_dateChip->styleSheet() != look)
        m_dateChip->setStyleSheet(look);
}

void AgendaPageToolbar::redrawSteps()
{
    const AgendaView view = m_state.query().position.view;
    const bool split = m_state.query().split;
    m_previous->setToolTip(view == AgendaView::month ? QString::fromUtf8("Mês anterior")
            : view == AgendaView::week               ? QStringLiteral("Semana anterior")
                                                     : QStringLiteral("Dia anterior"));
    m_next->setToolTip(view == AgendaView::month ? QString::fromUtf8("Próximo mês")
            : view == AgendaView::week           ? QString::fromUtf8("Próxima semana")
                                                 : QString::fromUtf8("Próximo dia"));
    // Two agendas side by side exist for a day only: the switch is offered in the day view alone.
    m_split->setVisible(view == AgendaView::day);
    m_split->setText(split ? QStringLiteral("Unificar") : QStringLiteral("Dividir"));
    m_split->setLeadingIcon(split ? AppIconKind::viewColumnFilled : AppIconKind::viewColumn);
    m_split->setToolTip(split
            ? QStringLiteral("Volta para uma agenda só, com todas as salas e profissionais.")
            : QStringLiteral("Abre duas agendas lado a lado. Em cada metade, escolha a sala ou o profissional."));
}

void AgendaPageToolbar::fitDateTitle()
{
    const AgendaPosition& at = m_state.query().position;
    const AgendaDateTitleForm preferred = m_frame->isWide() ? AgendaDateTitleForm::brief
        : m_frame->breakpoint() == Breakpoint::mobile       ? AgendaDateTitleForm::briefest
                                                            : AgendaDateTitleForm::full;
    // The window's class picks the form; a shorter one is taken where the row leaves too little room.
    const QFontMetrics metrics = m_dateTitle->fontMetrics();
    const int room = dateTitleRoom();
    m_dateTitle->setMaximumWidth(std::max(1, room));
    const QString shortest = agendaDateTitle(at.date, at.view, AgendaDateTitleForm::briefest);
    QString title = shortest;
    for (const AgendaDateTitleForm form :
        { AgendaDateTitleForm::full, AgendaDateTitleForm::brief, AgendaDateTitleForm::briefest }) {
        if (form < preferred)
            continue;
        title = agendaDateTitle(at.date, at.view, form);
        if (metrics.horizontalAdvance(title) <= room)
            break;
    }
    // Where even the shortest form does not fit, it is cut with an ellipsis rather than clipped.
    if (metrics.horizontalAdvance(title) > room && room > 0)
        title = metrics.elidedText(title, Qt::ElideRight, room);
    if (m_dateTitle->text() != title)
        m_dateTitle->setText(title);
}

int AgendaPageToolbar::dateTitleRoom() const
{
    const QLayout* row = m_dateChip->layout();
    const QMargins margins = row->contentsMargins();
    // The spacing stands between the two stretches, the mark and the title.
    return m_dateChip->width() - margins.left() - margins.right() - m_datePick->sizeHint().width()
        - 3 * dateChipSpacing;
}

bool AgendaPageToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dateChip && event->type() == QEvent::Resize)
        fitDateTitle();
    if (watched == m_frame && event->type() == QEvent::PaletteChange)
        paintDateChip();
    // The whole date chip opens the picker, its title as well as its calendar mark.
    if ((watched == m_dateTitle || watched == m_dateChip) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Taken here, so a click on the title does not reach the chip beneath it as a second one.
        pickDate();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AgendaPageToolbar::redrawCoverage()
{
    const AgendaCoverageHint hint = m_state.coverage();
    const auto label = agendaCoverageGapLabel(hint.missing.value_or(0), hint.whatsappDown);
    // Without a report, only the chip that leads to the WhatsApp settings has somewhere to go.
    const bool leads = hint.whatsappDown || m_reportAvailable;
    // On a line of its own the day view keeps the chip's place whether it shows or not, so the day below never
    // moves when the day's answer brings it; in the date row it takes room from the title alone.
    QSizePolicy policy = m_coverage->sizePolicy();
    policy.setRetainSizeWhenHidden(
        m_frame->coverageOnOwnLine() && m_state.query().isPlainDay() && !m_state.query().isSearching());
    m_coverage->setSizePolicy(policy);
    m_coverage->setVisible(label.has_value() && leads && !m_state.query().isSearching());
    m_coverage->setText(label.value_or(QString()));
    m_coverage->setIconName(hint.whatsappDown ? QStringLiteral("link_off") : QStringLiteral("notifications_off"));
    m_coverage->updateGeometry();
    m_coverage->setToolTip(agendaCoverageTooltip(hint));
}

void AgendaPageToolbar::setReportAvailable(bool available)
{
    m_reportAvailable = available;
    m_frame->setReportShown(available);
    redrawCoverage();
}

QCoro::Task<> AgendaPageToolbar::pickDate()
{
    QPointer<AgendaPageToolbar> self(this);
    const QDate today = readProvider(clinicClockProvider).today();
    auto picker = showAppDatePicker(m_frame, today.addDays(-agendaToolbarPickerReachDays),
        m_state.query().position.date, today.addDays(agendaToolbarPickerReachDays));
    const std::optional<QDate> picked = co_await std::move(picker);
    if (!self || !picked)
        co_return;
    m_state.goToDate(*picked);
}

} // namespace oravela

#include "moc_agenda_page_toolbar.cpp"

/*
 * Shows one month of a member's time clock by rebuilding the whole body from the current state
 * instead of updating widgets in place. A chosen month, the retry button and an editor that ended
 * in anything but leaving all go through load(), which renders once after starting the request and
 * again when it ends. buildBody() then picks the permission notice, the error notice or the month
 * view. As a rebuild takes the focused control away, parts carry a name in a property, and
 * m_focusPart hands that name over to the part built in its place.
 */
#include "features/time_clock/widgets/jornada_tab.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/async/load_into.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/time_clock/models/jornada_summary_format.h"
#include "features/time_clock/models/jornada_tab_format.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/widgets/jornada_schedule_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The tab's notices sit inside a page: a smaller icon than a whole page's empty state.
constexpr int centredNoticeIconSize = 40;

// The property naming a part the keyboard is given back to after a rebuild.
constexpr char focusPartKey[] = "jornadaPart";

// Has no default branch: neutral leaves the switch and shares the last return with a value outside
// the enumeration, so a badge still gets a tone.
BadgeTone toneOf(JornadaDayBadge::Tone tone)
{
    switch (tone) {
    case JornadaDayBadge::danger:
        return BadgeTone::danger;
    case JornadaDayBadge::gold:
        return BadgeTone::gold;
    case JornadaDayBadge::sage:
        return BadgeTone::sage;
    case JornadaDayBadge::neutral:
        break;
    }
    return BadgeTone::neutral;
}

QLabel* plain(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Labels guess the format of their text otherwise, and a string that looks like markup would
    // be rendered as such instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

} // namespace

JornadaTab::JornadaTab(qint64 userId, QString name, QWidget* parent)
    : QWidget(parent)
    , m_userId(userId)
    , m_name(std::move(name))
{
    setObjectName(QStringLiteral("jornadaTab"));
    const QDate today = readProvider(clinicClockProvider).today();
    // The month is held as its first day, so 17 May becomes 1 May. chooseMonth() builds its dates
    // the same way, which is what makes its comparison with m_month work.
    m_month = QDate(today.year(), today.month(), 1);
    m_slot = new QVBoxLayout(this);
    m_slot->setContentsMargins(0, 0, 0, 0);
    // Comes last because load() renders straight away and render() adds the body to m_slot.
    load();
}

// Takes the "yyyy-MM" form that buildBody() sets on the chip: "2024-03" splits into 2024 and 3 and
// gives 1 March 2024. Text without exactly two parts, or with a month such as 13, gives an invalid
// date and is ignored, and so is the month already shown, which spares a second request.
void JornadaTab::chooseMonth(const QString& value)
{
    const QStringList parts = value.split(u'-');
    const QDate month = parts.size() == 2 ? QDate(parts[0].toInt(), parts[1].toInt(), 1) : QDate();
    if (!month.isValid() || month == m_month)
        return;
    m_month = month;
    // The chip chosen from is built anew with the body: the keyboard goes on to the new one.
    m_focusPart = QStringLiteral("month");
    load();
}

void JornadaTab::load()
{
    // Cleared before the request so that a refusal of an earlier load does not keep the permission
    // notice up during this one.
    m_forbidden = false;
    const auto [from, to] = jornadaMonthRange(m_month);
    loadInto(this, m_state,
        readProvider(timeClockApiProvider)
            .getTimeClockSummary(from.toString(Qt::ISODate), to.toString(Qt::ISODate), m_userId),
        [this](std::exception_ptr error) {
            // The callback runs on success too, with a null error, so the pointer is tested before
            // its status is looked at. Only a 403 counts as forbidden; other failures are left to
            // the error held in m_state.
            m_forbidden = error && timeClockFailedWithStatus(error, 403);
            render();
        });
    // Renders without waiting for the answer, so the newly chosen month and the disabled edit
    // button show while the request runs.
    render();
}

void JornadaTab::render()
{
    // Read before the old body is hidden, while the focus is still inside it. When the keyboard is
    // elsewhere, a name set earlier by chooseMonth() or editSchedule() stays in place.
    const QString focused = focusedPart();
    if (!focused.isEmpty())
        m_focusPart = focused;
    // Parked on the tab while its parts are rebuilt: hiding the focused part would hand the keyboard on.
    QWidget* holder = window()->focusWidget();
    if (m_body && holder && m_body->isAncestorOf(holder))
        setFocus(Qt::OtherFocusReason);
    if (m_body) {
        // Hidden at once but deleted later: render() can be running inside a signal of the old
        // body's own chip or retry button, and that sender must outlive its handler.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = buildBody();
    m_slot->addWidget(m_body);
    m_body->show();
    // Once laid out: the card rows take their cards over as they find their width.
    if (!m_focusPart.isEmpty())
        QTimer::singleShot(0, this, &JornadaTab::restoreFocusPart);
}

QString JornadaTab::focusedPart() const
{
    // The window's own: behind a dialog that has just closed, the window is not active again yet.
    QWidget* focused = window()->focusWidget();
    if (!m_body || !focused || !m_body->isAncestorOf(focused))
        return {};
    // Climbs from the focused widget towards the body, so a control nested inside a card or the
    // month chip still reports the name of the part around it. Widgets without a name on that path
    // give an empty result.
    for (QWidget* at = focused; at && at != m_body; at = at->parentWidget()) {
        const QString part = at->property(focusPartKey).toString();
        if (!part.isEmpty())
            return part;
    }
    return {};
}

// Can run twice for one reload. After a save started from "Editar horário", the first pass finds
// that button disabled, moves nothing and keeps the name because the load is running; the pass
// after the answer finds it enabled, focuses it and clears the name. If no part bears the name any
// more, the focus stays where it is.
void JornadaTab::restoreFocusPart()
{
    if (m_focusPart.isEmpty() || !m_body)
        return;
    // Never taken from a control of this window outside the tab the user went on to.
    QWidget* now = window()->focusWidget();
    // The tab itself is accepted as the current holder because render() parks the keyboard there.
    if (now && now != this && !isAncestorOf(now)) {
        m_focusPart.clear();
        return;
    }
    for (QWidget* part : m_body->findChildren<QWidget*>()) {
        if (part->property(focusPartKey).toString() != m_focusPart)
            continue;
        if (part->isEnabled())
            part->setFocus(Qt::OtherFocusReason);
        break;
    }
    // Held for the body the answer builds, until the load is over.
    if (!m_state.isLoading())
        m_focusPart.clear();
}

QWidget* JornadaTab::buildBody()
{
    // Tested ahead of the general error, so a 403 gets the permission text and no retry button.
    if (m_forbidden) {
        auto* notice = new EmptyState(QStringLiteral("Jornada indisponível"),
            QStringLiteral("Você não tem permissão para acessar o controle de ponto."));
        notice->setIconName(QStringLiteral("schedule"));
        notice->setIconSize(centredNoticeIconSize);
        return notice;
    }
    if (!m_state.error().isEmpty()) {
        auto* error = new EmptyState(QStringLiteral("Erro"), QStringLiteral("Não foi possível carregar a jornada."));
        error->setIcon(AppIconKind::errorOutline);
        error->setIconSize(centredNoticeIconSize);
        auto* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"));
        connect(retry, &QPushButton::clicked, this, &JornadaTab::load);
        error->setAction(retry);
        return error;
    }
    // Without an answer an empty object stands in, so can_manage reads false and the edit button
    // stays out until an answer grants it.
    const QJsonObject answer = m_state.value().value_or(QJsonObject());
    const bool canManage = answer.value(u"can_manage").toBool(false);
    const QJsonObject summary = readMap(answer, u"summary");
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(16);
    m_monthChip = new AppChipSelect(QStringLiteral("Mês"));
    m_monthChip->setProperty(focusPartKey, QStringLiteral("month"));
    m_monthChip->setIcon(AppIconKind::calendar);
    QList<AppSelectOption> options;
    for (const JornadaMonthOption& option : jornadaMonthOptions(readProvider(clinicClockProvider).today()))
        options.append({ option.value, option.label });
    m_monthChip->setOptions(options);
    m_monthChip->setValue(m_month.toString(QStringLiteral("yyyy-MM")));
    // Connected after setValue(), so filling in the current month cannot come back as a choice.
    connect(m_monthChip, &AppChipSelect::valueChanged, this,
        [this](const QVariant& value) { chooseMonth(value.toString()); });
    QList<QWidget*> filters { m_monthChip };
    if (canManage) {
        auto* edit = makeOutlinedButton(QStringLiteral("Editar horário"));
        edit->setProperty(focusPartKey, QStringLiteral("edit"));
        edit->setIcon(themedIcon(u"edit_calendar", currentAccent().primary));
        edit->setEnabled(!m_state.isLoading());
        // The returned task is dropped here; a QCoro task starts at once and runs to its end
        // without anyone holding it.
        connect(edit, &QPushButton::clicked, this, [this] { editSchedule(); });
        filters.append(edit);
    }
    column->addWidget(new FilterStrip(filters, 8, 8, content));
    // The filter strip is already in the column, so another month can be picked while the spinner
    // stands below it.
    if (!m_state.hasValue()) {
        column->addWidget(LoadingState::spinner(content));
    } else {
        column->addWidget(buildDashboard(summary, canManage));
        column->addWidget(plain(QStringLiteral("Batidas do período"), "subtitle", content));
        column->addWidget(buildHistory(summary));
    }
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget* JornadaTab::buildDashboard(const QJsonObject& summary, bool canManage)
{
    QList<KpiGrid::CardBuilder> builders;
    const QList<JornadaCard> cards = jornadaCards(summary);
    for (qsizetype index = 0; index < cards.size(); ++index) {
        // Hands the grid functions that make cards, not finished cards, because the look depends
        // on the compact flag the grid passes in. The card, its index and canManage are captured
        // by value, as the local list is gone once this method returns.
        builders.append([this, card = cards[index], index, canManage](bool compact) {
            auto* kpi = new KpiCard(card.label, card.value, AppIconKind::clock);
            // Named by position, "card0" for the first, so after a reload the keyboard returns to
            // the card in the same place.
            kpi->setProperty(focusPartKey, QStringLiteral("card%1").arg(index));
            kpi->setIconName(card.icon);
            kpi->setSubtitle(card.line);
            kpi->setCompact(compact);
            // Cards with a trending icon are coloured by sign: danger when negative, sage
            // otherwise, with the same colour at 12 % opacity as a second shade.
            if (card.icon.startsWith(u"trending")) {
                const QColor tone = card.negative ? appColors().danger : appColors().sage800;
                kpi->setLook({ tone, withOpacity(tone, 0.12), tone, {} });
            }
            // A card opens the editor by mouse or keyboard alike, as "Editar horário" does.
            kpi->setTappable(canManage);
            if (canManage)
                connect(kpi, &KpiCard::clicked, this, [this] { editSchedule(); });
            return kpi;
        });
    }
    return new KpiGrid(builders, 3);
}

QWidget* JornadaTab::buildHistory(const QJsonObject& summary)
{
    const QList<QJsonObject> days = jornadaHistoryDays(summary);
    if (days.isEmpty()) {
        auto* none = plain(QStringLiteral("Sem batidas neste mês."), "muted", nullptr);
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    auto* list = new QWidget;
    // dayTexts() finds the list by this name. The notice for an empty month does not carry it, so
    // dayTexts() is then empty.
    list->setObjectName(QStringLiteral("jornadaDays"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    for (qsizetype index = 0; index < days.size(); ++index) {
        // A divider goes before each day but the first: three days get two dividers and none at
        // the edges.
        if (index > 0)
            column->addWidget(new DividerLine(list));
        column->addWidget(buildDay(days[index], list));
    }
    return list;
}

QWidget* JornadaTab::buildDay(const QJsonObject& day, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->addWidget(plain(jornadaDayHeading(day), "subtitle", block));
    const JornadaDayBadge badge = jornadaDayBadge(day);
    heading->addWidget(new AppBadge(badge.label, toneOf(badge.tone), {}, block));
    // Takes up the spare width, keeping the badge beside the heading.
    heading->addStretch(1);
    column->addLayout(heading);
    column->addWidget(plain(jornadaPunchLine(day, readProvider(clinicClockProvider)), "body", block));
    column->addWidget(plain(jornadaWorkLine(day), "muted", block));
    return block;
}

// Searches the current body alone, so cards of a replaced body still waiting for deletion are not
// returned.
QList<KpiCard*> JornadaTab::cards() const { return m_body ? m_body->findChildren<KpiCard*>() : QList<KpiCard*>(); }

// Lists the label texts first and the badge texts after them as a group, so a badge does not stand
// next to the texts of its day.
QStringList JornadaTab::dayTexts() const
{
    QStringList texts;
    QWidget* list = m_body ? m_body->findChild<QWidget*>(QStringLiteral("jornadaDays")) : nullptr;
    if (!list)
        return texts;
    for (const QLabel* label : list->findChildren<QLabel*>())
        texts.append(label->text());
    for (const AppBadge* badge : list->findChildren<AppBadge*>())
        texts.append(badge->label());
    return texts;
}

QCoro::Task<> JornadaTab::editSchedule()
{
    // One editor at a time: a second press while it opens is ignored.
    if (m_editing)
        co_return;
    m_editing = true;
    // The editor holds the keyboard until it closes: the part it was opened from gets it back after the reload.
    const QString openedFrom = focusedPart();
    // The tab may be destroyed while the dialog is open. The guarded pointer is checked after the
    // wait, before any member is touched.
    QPointer<JornadaTab> self(this);
    QCoro::Task<FormDialogEnd> editing = showJornadaScheduleDialog(this, m_userId, m_name);
    const FormDialogEnd outcome = co_await std::move(editing);
    if (!self)
        co_return;
    m_editing = false;
    // Leaving the editor costs no request; any other end reloads the month.
    if (outcome == FormDialogEnd::left)
        co_return;
    m_focusPart = openedFrom;
    load();
}

} // namespace oravela

#include "moc_jornada_tab.cpp"

/*
 * Draws one day's reminder coverage and sends single confirmations from its rows. Picking a day
 * starts a load into m_coverage, and redraw() then builds the body afresh from that state, from
 * m_sent and from m_sending. A send goes through the automation when the loaded report counts
 * active rules, and otherwise, or when the reply says there is no automation, through a link shown
 * in a manual dialog. m_sending holds the appointment being sent and blocks other sends. The
 * coroutines keep a QPointer to the view and test it after waiting, because the view can be
 * destroyed meanwhile.
 */
#include "features/reminders/widgets/reminder_coverage_view.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/retried_write.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "features/reminders/models/reminder_coverage_rows.h"
#include "features/reminders/widgets/manual_confirmation_dialog.h"
#include "features/reminders/widgets/tinted_mark_banner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// The problem case leaves the switch for the shared return, so a value outside the three
// enumerators is drawn in the danger colour too.
QColor toneColor(CoverageTone tone)
{
    switch (tone) {
    case CoverageTone::good:
        return appColors().success;
    case CoverageTone::waiting:
        return appColors().inkMuted;
    case CoverageTone::problem:
        break;
    }
    return appColors().danger;
}

// The colour goes into the style sheet as well as the palette, since a style sheet rule takes
// precedence over a palette role. QColor::name() writes #rrggbb, so an alpha value in the colour
// would be lost in the style sheet.
void paintCoverageText(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

// Red-tinted and red-bordered, the notifications-off mark before the text.
QWidget* automationOffBanner(QWidget* parent)
{
    const QColor danger = appColors().danger;
    const TintedMarkBannerLook look { QStringLiteral("coverageOffBanner"), QStringLiteral("coverageOffMark"),
        QStringLiteral("notifications_off"), danger, 20, 0.08, 0.45 };
    auto* text = makeWrappedLabel(
        QStringLiteral("O envio automático está desligado. Enquanto ficar assim, nenhum paciente recebe lembrete."),
        parent);
    paintCoverageText(text, danger);
    return tintedMarkBanner(look, text, parent);
}

// The clock is asked again at each call, so a view left open past midnight uses the new day on its
// next click or redraw.
QDate clinicToday() { return readProvider(clinicClockProvider).today(); }

} // namespace

// Initial data is fed through the same begin and succeed steps as a load, so redraw() needs no
// separate path for it. Without it the first fetch starts here, and the chips and column must
// already exist because fetch() draws at once.
ReminderCoverageView::ReminderCoverageView(
    Loader loader, QDate day, std::optional<QJsonObject> initialData, QWidget* parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
    , m_day(day)
    , m_today(new AppTabChip(QStringLiteral("Hoje"), false, std::nullopt, this))
    , m_tomorrow(new AppTabChip(QStringLiteral("Amanhã"), false, std::nullopt, this))
    , m_other(new AppTabChip(QStringLiteral("Outro dia"), false, AppIconKind::calendar, this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("reminderCoverageView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    auto* chips = new QHBoxLayout;
    chips->addWidget(m_today);
    chips->addWidget(m_tomorrow);
    chips->addWidget(m_other);
    chips->addStretch(1);
    m_column->addLayout(chips);
    // The chips are item 0 and this stretch is item 1. redraw() inserts the body at index 1, which
    // places it between them and keeps the content at the top.
    m_column->addStretch(1);
    connect(m_today, &AppTabChip::clicked, this, [this] { pick(clinicToday()); });
    connect(m_tomorrow, &AppTabChip::clicked, this, [this] { pick(clinicToday().addDays(1)); });
    connect(m_other, &AppTabChip::clicked, this, &ReminderCoverageView::pickOtherDay);
    if (initialData) {
        const auto ticket = m_coverage.begin();
        m_coverage.succeed(ticket, *initialData);
        redraw();
    } else {
        fetch();
    }
}

// An invalid date or the day already shown starts no request. Reading the same day again after a
// failure therefore goes through the retry button, which calls fetch() directly.
void ReminderCoverageView::pick(const QDate& day)
{
    if (!day.isValid() || day == m_day)
        return;
    m_day = day;
    fetch();
}

// The completion callback ignores its exception argument: m_coverage already records how the load
// ended, and redraw() picks the rows or the failure text from it.
void ReminderCoverageView::fetch()
{
    // Each fetch is the newest load: an answer for a day left behind never replaces the day shown.
    loadInto(this, m_coverage, m_loader(m_day), [this](std::exception_ptr) { redraw(); });
    // Drawn now as well as at the end of the load, so the chips follow the new m_day without
    // waiting for the answer.
    redraw();
}

void ReminderCoverageView::pickOtherDay()
{
    const QDate today = clinicToday();
    // The range runs from 1 January two years back to 1 January two years ahead. With today in
    // 2025 it is 01/01/2023 to 01/01/2027, so of the last year just its first day can be picked.
    const QDate first(today.year() - 2, 1, 1);
    const QDate last(today.year() + 2, 1, 1);
    QPointer<ReminderCoverageView> self(this);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine frame. Captures would live in the temporary lambda object and be gone when the
    // picker answers.
    [](QPointer<ReminderCoverageView> view, QDate first, QDate initial, QDate last) -> QCoro::Task<> {
        QString help = QStringLiteral("Escolha o dia do relatório");
        const auto picked = co_await showAppDatePicker(view, first, initial, last, help);
        if (view && picked)
            view->pick(*picked);
    }(self, first, m_day, last);
}

// Exactly one chip is selected. With today at 10/03, a report for 11/03 selects the second chip,
// while one for 15/03 selects the third and writes "15/03" on it.
void ReminderCoverageView::redrawChips()
{
    const QDate today = clinicToday();
    const bool isToday = m_day == today;
    const bool isTomorrow = m_day == today.addDays(1);
    m_today->setSelected(isToday);
    m_tomorrow->setSelected(isTomorrow);
    m_other->setSelected(!isToday && !isTomorrow);
    m_other->setText(isToday || isTomorrow ? QStringLiteral("Outro dia") : m_day.toString(QStringLiteral("dd/MM")));
}

// Replaces the whole body instead of updating it, so pointers to widgets inside the old body must
// not be kept across a call.
void ReminderCoverageView::redraw()
{
    redrawChips();
    // The old body leaves the layout at once; it is freed once its events are done.
    if (m_body) {
        // A redraw can start from a click on the body's own retry or send button. Deleting the
        // body here would destroy that button while it is still emitting its signal.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_column->insertWidget(1, m_body);
    // The value is tested before the loading flag, so a state that has both draws its rows and not
    // the spinner.
    if (!m_coverage.hasValue()) {
        if (m_coverage.isLoading()) {
            auto* spinner = new BusySpinner(24, appColors().sage600, m_body);
            spinner->setObjectName(QStringLiteral("coverageLoading"));
            column->addWidget(spinner, 0, Qt::AlignCenter);
            return;
        }
        // Neither a value nor a running load means the day could not be read, and fetch() asks for
        // the same m_day again.
        column->addWidget(makeWrappedLabel(QStringLiteral("Não foi possível carregar."), m_body));
        auto* retry = makeTextButton(QStringLiteral("Tentar de novo"), m_body);
        connect(retry, &QPushButton::clicked, this, &ReminderCoverageView::fetch);
        column->addWidget(retry, 0, Qt::AlignLeft);
        return;
    }
    const QJsonObject& coverage = *m_coverage.value();
    const QJsonObject summary = coverage.value(u"summary").toObject();
    if (coverageAutomationOff(coverage)) {
        column->addWidget(automationOffBanner(m_body));
    }
    const QList<QJsonObject> rows = coverageRowsInOrder(coverage);
    if (!coverageDayIsEmpty(summary, rows)) {
        const CoverageSummaryLines lines = coverageSummaryLines(summary, rows);
        // An unknown first line takes the muted role and keeps that role's colour. Otherwise the
        // line is painted in danger or success, according to firstIsProblem.
        auto* first = makeWrappedLabel(lines.first, m_body, lines.firstIsUnknown ? "muted" : "subtitle");
        first->setObjectName(QStringLiteral("coverageSummary"));
        if (!lines.firstIsUnknown)
            paintCoverageText(first, lines.firstIsProblem ? appColors().danger : appColors().success);
        column->addWidget(first);
        if (!lines.second.isEmpty()) {
            auto* second = makeWrappedLabel(lines.second, m_body, "small");
            paintCoverageText(second, appColors().success);
            column->addWidget(second);
        }
    } else {
        column->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma consulta marcada neste dia."), m_body, "muted"));
    }
    // The divider goes before each row except the first, so none trails after the last one.
    bool firstRow = true;
    for (const QJsonObject& row : rows) {
        if (!firstRow)
            column->addWidget(new DividerLine(m_body));
        firstRow = false;
        column->addWidget(rowOf(row));
    }
}

// Sending starts disabled and the constructor has already drawn by the time this can be called, so
// the body must be built again for the buttons to appear or go.
void ReminderCoverageView::setSendingEnabled(bool enabled)
{
    m_sendingEnabled = enabled;
    redraw();
}

// The id is read through QVariant so that a numeric and a textual JSON id both become text. While
// m_sending is set, every send button is disabled, and the one whose id matches also shows the
// spinner.
QWidget* ReminderCoverageView::sendButton(const QJsonObject& row, QWidget* parent)
{
    const QString id = row.value(u"appointment_id").toVariant().toString();
    auto* button = makeTextButton(QStringLiteral("Enviar"), parent);
    button->setObjectName(QStringLiteral("coverageSend"));
    button->setIcon(appIcon(AppIconKind::send, currentAccent().primary, 18));
    // While its own appointment goes, a spinner stands in place of the send mark.
    auto* busy = new BusyButtonIcon(button, currentAccent().primary);
    busy->setBusy(m_sending == id);
    button->setEnabled(!m_sending);
    // The row is captured by value because the button outlives the list that redraw() built it
    // from.
    connect(button, &QPushButton::clicked, this, [this, row] { send(row); });
    return button;
}

// The server's own message wins; the fallback is used when that field is missing, empty or not a
// string.
void ReminderCoverageView::tell(const QJsonObject& reply, const QString& fallback)
{
    const QString message = reply.value(u"message").toString();
    AppNotice::info(this, message.isEmpty() ? fallback : message);
}

// Tries the automation first when active rules exist, then the link if the reply is
// "no_automation". The row is taken by value because this coroutine outlives the button that
// started it: the redraw below already discards that button.
QCoro::Task<> ReminderCoverageView::send(QJsonObject row)
{
    const QString id = row.value(u"appointment_id").toVariant().toString();
    // One send at a time, and a row without an id cannot be addressed.
    if (m_sending || id.isEmpty())
        co_return;
    QPointer<ReminderCoverageView> self(this);
    const QJsonObject rules = m_coverage.value().value_or(QJsonObject()).value(u"rules").toObject();
    // Missing counts read as 0. With simple_active 0 and smart_active 1 the sum is 1 and the
    // automation is tried; with both missing the sum is 0 and the link is used at once.
    const bool automatic = rules.value(u"simple_active").toDouble() + rules.value(u"smart_active").toDouble() > 0;
    // Set before the first wait, so a second click finds it and returns. The redraw puts the
    // spinner on this row and disables the other buttons.
    m_sending = id;
    redraw();
    try {
        bool byLink = !automatic;
        if (automatic) {
            // The task is kept in an optional so that it can be started inside the guard's scope
            // and awaited outside it. The guard covers the start of the request alone and is not
            // in force while other work runs during the wait.
            std::optional<QCoro::Task<RefusableReply>> sending;
            {
                const WriteActionGuard keys(m_sendWrites.begin(id));
                sending.emplace(readProvider(appointmentApiProvider).sendAppointmentConfirmation(id));
            }
            const RefusableReply answer = co_await std::move(*sending);
            if (!self)
                co_return;
            const QString status = answer.reply.value(u"status").toString();
            if (status == u"sent") {
                // The id stays here for the life of the view, so rowOf() keeps showing the row as
                // just sent even after the day is loaded again.
                m_sent.insert(id);
                tell(answer.reply, QStringLiteral("Confirmação enviada pelo WhatsApp."));
            } else if (status != u"no_automation") {
                tell(answer.reply, QStringLiteral("Não foi possível enviar a confirmação agora."));
            }
            // "no_automation" gave no notice above, because it is not an ending: the send carries
            // on by link.
            byLink = status == u"no_automation";
        }
        if (byLink) {
            const QString patientName = row.value(u"patient_name").toString(QStringLiteral("Paciente"));
            const bool alive = co_await sendByLink(id, patientName);
            if (!alive)
                co_return;
        }
    } catch (...) {
        // The view is tested before m_sendWrites or the notice is touched, since the exception may
        // arrive after the view was destroyed.
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        m_sendWrites.failed(id, error);
        AppNotice::info(
            this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível enviar a confirmação agora.")));
        // The message may have gone out though its answer was lost: the day is read again to show it.
        if (isOutcomeUnknown(error)) {
            // Cleared before fetch() because fetch() redraws at once, and buttons drawn with
            // m_sending still set would be disabled.
            m_sending.reset();
            fetch();
            co_return;
        }
    }
    if (!self)
        co_return;
    // sendByLink() clears m_sending before its dialog opens, so another row may have started
    // sending in the meantime. The comparison keeps this send from clearing that one's mark.
    if (m_sending == id)
        m_sending.reset();
    redraw();
}

// The result says whether the view is still alive, not whether a message went out: a link that
// cannot be prepared also gives true. The row is not added to m_sent, as sending is left to the
// person using the dialog.
QCoro::Task<bool> ReminderCoverageView::sendByLink(QString id, QString patientName)
{
    QPointer<ReminderCoverageView> self(this);
    const QJsonObject link = co_await readProvider(appointmentApiProvider).getAppointmentConfirmationLink(id);
    if (!self)
        co_return false;
    // The prepared message is preferred and the bare url takes its place when that is empty. With
    // both empty there is nothing to send.
    QString text = link.value(u"message").toString();
    if (text.isEmpty())
        text = link.value(u"url").toString();
    if (text.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Não foi possível preparar a mensagem. Tente novamente."));
        co_return true;
    }
    // The request is over once the text is ready. Releasing the mark before the dialog opens makes
    // the other rows' buttons usable again.
    m_sending.reset();
    redraw();
    const QString number = link.value(u"whatsapp_number").toString();
    co_await showManualConfirmationDialog(this, text, number, patientName);
    co_return !self.isNull();
}

// The layout comes back without an owner and the caller must add it to one, while its widgets
// belong to parent. A start that does not parse leaves out the time label. The default name
// replaces a missing or non-string name; an empty string stays empty.
QHBoxLayout* ReminderCoverageView::rowTitle(const QJsonObject& row, QWidget* parent) const
{
    auto* title = new QHBoxLayout;
    if (const auto start = parseServiceInstant(row.value(u"starts_at"))) {
        const QString time = readProvider(clinicClockProvider).at(*start).toString(QStringLiteral("HH:mm"));
        title->addWidget(makeWrappedLabel(time, parent, "subtitle"));
    }
    const QString name = row.value(u"patient_name").toString(QStringLiteral("Paciente"));
    // An id that is not a JSON string, such as a number or null, is passed to the link as no id.
    const auto patientId
        = row.value(u"patient_id").isString() ? std::optional(row.value(u"patient_id").toString()) : std::nullopt;
    title->addWidget(new PatientLink(name, patientId, PatientLink::Options { .push = true }, parent), 1);
    return title;
}

// The body is rebuilt when the width crosses the limit and not on each resize: 419 is compact and
// 420 is not. The flag is stored even before a body exists, so the first drawing already uses it.
void ReminderCoverageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < compactWidth;
    if (compact == m_compact)
        return;
    m_compact = compact;
    if (m_body)
        redraw();
}

QWidget* ReminderCoverageView::rowOf(const QJsonObject& row)
{
    const QString id = row.value(u"appointment_id").toVariant().toString();
    // Tested before the loaded status, so a confirmation sent from here shows at once, and without
    // a send button, whatever the report still says.
    if (m_sent.contains(id)) {
        auto* done = new QWidget(m_body);
        auto* layout = new QHBoxLayout(done);
        layout->setContentsMargins(0, 4, 0, 4);
        auto* icon = new QLabel(done);
        icon->setPixmap(iconPixmap(QStringLiteral("check_circle"), appColors().success, 20));
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->addLayout(rowTitle(row, done));
        auto* sentNow = makeWrappedLabel(QStringLiteral("Enviado agora"), done);
        paintCoverageText(sentNow, appColors().success);
        text->addWidget(sentNow);
        layout->addLayout(text, 1);
        return done;
    }
    auto* line = new QWidget(m_body);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    const CoverageState state = coverageStateOf(row.value(u"status").toString());
    const QColor color = toneColor(state.tone);
    auto* icon = new QLabel(line);
    icon->setPixmap(iconPixmap(state.iconName, color, 20));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addLayout(rowTitle(row, line));
    auto* status = makeWrappedLabel(coverageStateText(row), line);
    paintCoverageText(status, color);
    text->addWidget(status);
    layout->addLayout(text, 1);
    const CoverageAnswer answer = coverageAnswerOf(row);
    // Whether the row can be sent is judged at the moment of drawing and changes with the next
    // redraw. A send button takes the place of the answer badge, so the two do not appear
    // together.
    if (m_sendingEnabled && coverageRowSendable(row, readProvider(clinicClockProvider).currentInstant())) {
        // A narrow row keeps the button under the state so the name keeps its line.
        if (m_compact)
            text->addWidget(sendButton(row, line), 0, Qt::AlignLeft);
        else
            layout->addWidget(sendButton(row, line), 0, Qt::AlignVCenter);
    } else if (!answer.text.isEmpty()) {
        auto* badge
            = new AppBadge(answer.text, answer.tone, themedIcon(answer.iconName, badgeColors(answer.tone).text), line);
        badge->setObjectName(QStringLiteral("coverageAnswer"));
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    return line;
}

} // namespace oravela

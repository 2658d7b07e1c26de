/*
 * Covers the window while access is restricted, telling why and offering a release request, a
 * manual check and signing out. The text comes from accessRestrictedProvider: showBody() runs once
 * at construction and again on each change. A periodic timer and the "Já fui liberado" button
 * share check(), which lets one check run at a time. When a check passes, the provider is cleared;
 * when it fails, the cover stays, and a notice appears only if somebody pressed the button.
 */
#include "features/access/widgets/access_restricted_overlay.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/api/access_restricted_notifier.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/access/access_requests.h"
#include "features/access/models/access_request_options.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

// No restriction, or one with another reason, counts as not being by device.
bool accessRestrictedByDevice()
{
    const std::optional<QJsonObject>& body = readProvider(accessRestrictedProvider).value();
    return body && readText(*body, u"reason") == u"device";
}

QLabel* accessOverlayText(QWidget* parent, const QString& role)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("textRole", role);
    return label;
}

} // namespace

AccessRestrictedOverlay::AccessRestrictedOverlay(
    std::function<void()> onLogout, std::chrono::milliseconds pollInterval, QWidget* parent)
    : QWidget(parent)
    , m_onLogout(std::move(onLogout))
    , m_icon(new QLabel(this))
    , m_title(accessOverlayText(this, QStringLiteral("titleLarge")))
    , m_message(accessOverlayText(this, QStringLiteral("muted")))
    , m_request(makeFilledButton(QStringLiteral("Pedir liberação"), this))
    , m_check(makeTextButton(QStringLiteral("Já fui liberado"), this))
    , m_logout(makeTextButton(QStringLiteral("Sair do sistema"), this))
{
    setObjectName(QStringLiteral("accessRestrictedOverlay"));
    // Keeps mouse events the cover doesn't handle from reaching its parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    const AppColorsExt& colors = appColors();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    m_logout->setIcon(themedIcon(u"logout", colors.inkSoft));
    outer->addWidget(m_logout, 0, Qt::AlignRight);
    // A short window scrolls the texts and buttons rather than cutting them.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and page stay unfilled so that the background drawn in paintEvent() shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    // With twice this stretch below the content, it sits above the middle: of 300 spare pixels,
    // 100 go above and 200 below.
    pageColumn->addStretch(1);
    auto* centre = new QWidget(page);
    centre->setMaximumWidth(460);
    auto* column = new QVBoxLayout(centre);
    column->setSpacing(12);
    m_icon->setFixedSize(64, 64);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(colors.sage50.name()));
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_message);
    auto* buttons = new QWidget(centre);
    buttons->setObjectName(QStringLiteral("accessRestrictedButtons"));
    auto* flow = new FlowLayout(buttons, 8, 8, Qt::AlignHCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    m_request->setIcon(themedIcon(u"lock_open", Qt::white));
    m_check->setIcon(themedIcon(u"refresh", colors.sage600));
    m_checkProgress = new BusyButtonIcon(m_check, colors.sage600);
    flow->addWidget(m_request);
    flow->addWidget(m_check);
    column->addWidget(buttons);
    auto* footnote = accessOverlayText(centre, QStringLiteral("caption"));
    footnote->setText(QStringLiteral("O que você estava fazendo continua aberto atrás desta tela."));
    column->addWidget(footnote);
    // Stretches rather than an alignment: the column then gets the height its wrapped texts need at its width.
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    // The high factor gives the column nearly all the width until it reaches its 460 maximum;
    // beyond that the side stretches share the rest equally and centre it.
    middle->addWidget(centre, 100);
    middle->addStretch(1);
    pageColumn->addLayout(middle);
    pageColumn->addStretch(2);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);
    connect(m_logout, &QPushButton::clicked, this, [this] {
        if (m_onLogout)
            m_onLogout();
    });
    connect(m_request, &QPushButton::clicked, this, [this] {
        whileAlive(this, showAccessRequestDialog(this, accessReleaseModuleKey, QStringLiteral("o sistema")), [] {});
    });
    connect(m_check, &QPushButton::clicked, this, [this] { whileAlive(this, check(true), [] {}); });
    connect(&readProvider(accessRestrictedProvider), &Notifier::changed, this, &AccessRestrictedOverlay::showBody);
    // A tick that comes while a check is still running starts no second one, as check() returns
    // early.
    m_timer = readProvider(appClockProvider).start(pollInterval, TimerRepeat::periodic, [this] {
        whileAlive(this, check(false), [] {});
    });
    // The changed signal only tells of later changes, so the restriction already in force is shown
    // here.
    showBody();
}

AccessRestrictedOverlay::~AccessRestrictedOverlay() = default;

QString AccessRestrictedOverlay::title() const { return m_title->text(); }

QString AccessRestrictedOverlay::message() const { return m_message->text(); }

// When the restriction empties, the last texts stay, so the cover doesn't go blank before it is
// removed. An empty message from the service is replaced by a general sentence.
void AccessRestrictedOverlay::showBody()
{
    const std::optional<QJsonObject>& body = readProvider(accessRestrictedProvider).value();
    if (!body)
        return;
    const bool device = accessRestrictedByDevice();
    m_icon->setPixmap(iconPixmap(device ? u"computer" : u"lock_clock", appColors().sage700, 32, devicePixelRatioF()));
    m_title->setText(
        device ? QStringLiteral("Computador não autorizado") : QStringLiteral("Fora do horário de acesso"));
    const QString message = readText(*body, u"message");
    m_message->setText(message.isEmpty() ? QStringLiteral("Seu acesso ao sistema não está liberado agora.") : message);
}

bool AccessRestrictedOverlay::checkShowsProgress() const { return m_checkProgress->isBusy(); }

void AccessRestrictedOverlay::setChecking(bool checking, bool manual)
{
    m_checking = checking;
    m_checkProgress->setBusy(checking);
    // Disabling the focused button would hand the keyboard to Sair do sistema, where a second Space signs
    // out: the poll leaves the button alone, and a manual check parks the focus on the cover meanwhile.
    if (!manual)
        return;
    if (checking) {
        // Remembered so that the focus returns to the button only if it was there when the check
        // began. It moves to the cover before the button is disabled, and comes back after
        // enabling, since a disabled widget can't take focus.
        m_refocusCheck = window()->focusWidget() == m_check;
        if (m_refocusCheck)
            setFocus(Qt::OtherFocusReason);
    }
    m_check->setEnabled(!checking);
    if (!checking && m_refocusCheck)
        m_check->setFocus(Qt::OtherFocusReason);
}

// The timer passes false and the button true. A refusal found by the timer alone stays silent, so
// the notice doesn't come back at every tick.
QCoro::Task<> AccessRestrictedOverlay::check(bool manual)
{
    if (m_checking) {
        // Pressed while the minute's check runs: that check's answer is told as this press's.
        m_pressedMeanwhile = m_pressedMeanwhile || manual;
        co_return;
    }
    QPointer<AccessRestrictedOverlay> self(this);
    // Cleared before the wait, so only a press during this check counts. If the timer started the
    // check and the button is pressed before a 403 arrives, the notice is still shown.
    m_pressedMeanwhile = false;
    setChecking(true, manual);
    // Stays empty when the check passes; each failure below fills it, which is how the two
    // outcomes are told apart after the wait.
    QString refusal;
    try {
        QCoro::Task<> checking = readProvider(accessProfileApiProvider).checkAccessRestriction();
        co_await std::move(checking);
    } catch (const RequestFailure& failure) {
        refusal = failure.status() == 403 ? QStringLiteral("Seu acesso ainda não foi liberado.")
                                          : QStringLiteral("Sem conexão com o servidor. Tente de novo.");
    } catch (...) {
        // Not a refusal of the service: reported, and the member may try again.
        reportUnexpectedError(std::current_exception());
        refusal = QStringLiteral("Sem conexão com o servidor. Tente de novo.");
    }
    // The cover may have been deleted during the wait. The coroutine's locals outlive it but its
    // members don't, so this test comes before any of them is used.
    if (!self)
        co_return;
    // Has to come before the provider is cleared, as the cover may no longer exist after that.
    setChecking(false, manual);
    if (refusal.isEmpty()) {
        // The shell takes the cover away (and deletes it) when the restriction empties.
        readProvider(accessRestrictedProvider).clear();
        co_return;
    }
    if (manual || m_pressedMeanwhile)
        AppNotice::error(this, refusal);
}

void AccessRestrictedOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrow windows take the buttons' compact look.
    const QString density = width() < 400 ? QStringLiteral("compact") : QString();
    for (QPushButton* button : { m_request, m_check }) {
        if (button->property("density").toString() == density)
            continue;
        button->setProperty("density", density);
        // A style sheet doesn't look at a changed property by itself; unpolishing and polishing
        // applies its rules again. Skipping unchanged buttons above avoids that work on every
        // resize step.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

void AccessRestrictedOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole area, so the page behind doesn't show through.
    painter.fillRect(rect(), appColors().background);
}

} // namespace oravela

#include "moc_access_restricted_overlay.cpp"

#include "features/home/shell_top_bar.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/permissions.h"
#include "core/navigation/quick_slots_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/auth/impersonation_chip.h"
#include "features/auth/impersonation_top_bar.h"
#include "features/auth/unit_switcher.h"
#include "features/home/global_search_bar_button.h"
#include "features/home/mobile_top_bar_fit.h"
#include "features/home/notifications_bell.h"
#include "features/home/profile_pill.h"
#include "features/home/quick_slot_buttons.h"
#include "features/home/shell_hooks.h"
#include "features/home/shell_support_chat.h"
#include "features/home/top_bar_brand.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/time_clock/time_clock_shortcut.h"

#include <QHBoxLayout>
#include <QPainter>

namespace oravela {

namespace {

constexpr int leadingWidth = 224;
constexpr int logoHeight = 44;
constexpr int brandHeight = 32;
constexpr int extraWideFrom = 1280;

} // namespace

ShellTopBar::ShellTopBar(std::function<void(const QString&)> go, QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_leading(new QWidget(this))
    , m_logo(new TopBarBrand(TopBarBrandMark::wordmark, logoHeight, m_leading))
    , m_brand(new TopBarBrand(TopBarBrandMark::seal, brandHeight, this))
    , m_profile(new ProfilePill(this))
    , m_search(new GlobalSearchBarButton(this))
    , m_bell(new NotificationsBell(this))
    , m_newTask(new AppIconButton(AppIconKind::add, QStringLiteral("Nova tarefa"), this))
    , m_support(new AppIconButton(AppIconKind::add, QStringLiteral("Suporte"), this))
    , m_birthdays(new AppIconButton(AppIconKind::add, QString::fromUtf8("Aniversariantes do mês"), this))
    , m_titleDivider(new QWidget(this))
    , m_go(go)
{
    setObjectName(QStringLiteral("shellTopBar"));
    // The slots are asked for with the bar, so they are in by the time a wide bar first shows its buttons.
    readProvider(quickSlotsProvider);
    m_logo->setObjectName(QStringLiteral("topBarLeadingLogo"));
    // The brand's fit decides what the narrow bar shows; the bar's actions never widen the window.
    setMinimumWidth(1);
    m_leading->setFixedWidth(leadingWidth);
    auto* leadingRow = new QHBoxLayout(m_leading);
    leadingRow->setContentsMargins(16, 0, 0, 0);
    leadingRow->addWidget(m_logo);
    leadingRow->addStretch();

    const auto toDashboard = [go] { go(QStringLiteral("/dashboard")); };
    connect(m_logo, &QAbstractButton::clicked, this, toDashboard);
    connect(m_brand, &QAbstractButton::clicked, this, toDashboard);
    connect(m_profile, &QAbstractButton::clicked, this, [go] { go(QStringLiteral("/meu-perfil")); });
    m_newTask->setObjectName(QStringLiteral("topBarNewTask"));
    m_newTask->setIconName(QStringLiteral("add_task"));
    connect(m_newTask, &QAbstractButton::clicked, this, [this] {
        if (const auto& newTask = readProvider(shellHooksProvider).newTask)
            newTask(this);
    });

    m_support->setObjectName(QStringLiteral("topBarSupport"));
    connect(m_support, &QAbstractButton::clicked, this, &ShellSupportChat::toggleFromButton);
    connect(&readProvider(supportChatProvider), &Notifier::changed, this, &ShellTopBar::showSupportState);
    showSupportState();
    m_birthdays->setObjectName(QStringLiteral("topBarBirthdays"));
    m_birthdays->setIconName(QStringLiteral("cake"));
    connect(m_birthdays, &QAbstractButton::clicked, this, [this] {
        if (const auto& birthdays = readProvider(shellHooksProvider).birthdays)
            birthdays(this);
    });

    // Enter presses them as Space does, as everywhere else in the shell.
    for (QAbstractButton* button : { static_cast<QAbstractButton*>(m_search), static_cast<QAbstractButton*>(m_newTask),
             static_cast<QAbstractButton*>(m_support), static_cast<QAbstractButton*>(m_birthdays) })
        new EnterKeyClick(button);

    m_titleDivider->setObjectName(QStringLiteral("topBarTitleDivider"));
    m_titleDivider->setFixedSize(1, 24);
    m_titleDivider->setAutoFillBackground(true);
    QPalette divider = m_titleDivider->palette();
    divider.setColor(QPalette::Window, appColors().border);
    m_titleDivider->setPalette(divider);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(8);
    arrange(false);

    connect(&m_auth, &Notifier::changed, this, &ShellTopBar::renderUser);
    renderUser();
}

ShellTopBar::~ShellTopBar() = default;

void ShellTopBar::setWindowWidth(int width)
{
    m_width = width;
    const bool wide = width >= AppBreakpoints::wideFrom;
    const bool tight = ImpersonationTopBar::resolve(m_auth.isImpersonated(), width).tight;
    setFixedHeight(wide ? wideHeight : narrowHeight);
    m_leading->setVisible(wide);
    layout()->setContentsMargins(wide ? 0 : 12, 0, wide ? 16 : 8, 0);
    if (wide) {
        m_brand->setMark(TopBarBrandMark::none, brandHeight);
        m_newTask->setVisible(offersNewTask());
    } else {
        const MobileTopBarFit fit = mobileTopBarFit(showsTimeClockShortcut(), width);
        m_brand->setMark(fit.mark, brandHeight);
        m_newTask->setVisible(fit.newTask && offersNewTask());
        if (m_timeClock)
            m_timeClock->setCompact(!fit.timeClockLabel);
    }
    // The wide bar always has room for the shortcut's label.
    if (wide && m_timeClock)
        m_timeClock->setCompact(false);
    // A support session between 960 and 1280 px keeps the bar to what that session needs.
    if (m_timeClock)
        m_timeClock->setVisible(!tight && m_timeClock->offersButton());
    if (wide)
        showUnitSwitcher();
    else if (m_units)
        m_units->hide();
    m_birthdays->setVisible(wide && !tight && bool(readProvider(shellHooksProvider).birthdays));
    if (wide)
        makeQuickSlots();
    if (m_quickSlots)
        m_quickSlots->setVisible(wide && !tight);
    const bool extraWide = width >= extraWideFrom;
    m_search->setCompact(!extraWide);
    m_titleDivider->setVisible(extraWide);
    if (extraWide != m_extraWide)
        arrange(extraWide);
    m_profile->setVisible(m_auth.isAuthenticated());
    m_profile->setNameShown(wide && !tight);
}

// Made the first time the bar is wide: the narrow bar has no room for it (the drawer holds one).
void ShellTopBar::showUnitSwitcher()
{
    if (!m_units) {
        m_units = new UnitSwitcher(UnitSwitcher::Variant::topBar, this);
        m_units->setObjectName(QStringLiteral("topBarUnitSwitcher"));
        arrange(m_extraWide);
    }
    m_units->show();
}

// Made the first time the bar is wide: the narrow bar never shows them.
void ShellTopBar::makeQuickSlots()
{
    if (m_quickSlots)
        return;
    m_quickSlots = new QuickSlotButtons([] { return readProvider(appRouterProvider).current().state.uri(); },
        [this] { return visibleNavItems(m_auth.user(), buildPrimaryNav()); }, m_go, this);
    arrange(m_extraWide);
}

// Made the first time a support session opens in this bar (most sessions are none), in its place after the bell;
// it shows and hides itself from then on.
void ShellTopBar::makeImpersonationChip()
{
    if (m_chip || !m_auth.isImpersonated())
        return;
    m_chip = new ImpersonationChip(this);
    arrange(m_extraWide);
    // Its first showing makes it follow the window's width, as one made with the bar: it hides itself at once
    // where the window is too narrow for it.
    m_chip->show();
}

void ShellTopBar::renderUser()
{
    makeImpersonationChip();
    const std::optional<QJsonObject>& user = m_auth.user();
    m_profile->setUser(
        user ? user->value(u"name").toString() : QString(), user ? user->value(u"avatar_url").toString() : QString());
    renderTimeClockShortcut();
    if (m_width > 0)
        setWindowWidth(m_width);
}

void ShellTopBar::setPunchReminderGate(std::function<bool()> mayRemind)
{
    m_mayRemind = std::move(mayRemind);
    m_timeClockKey.clear();
    renderTimeClockShortcut();
}

bool ShellTopBar::offersNewTask() const { return bool(readProvider(shellHooksProvider).newTask); }

bool ShellTopBar::showsTimeClockShortcut() const { return m_timeClock && m_timeClock->offersButton(); }

void ShellTopBar::renderTimeClockShortcut()
{
    // Only inside a shell that can tell when a reminder may open.
    if (!m_mayRemind)
        return;
    const std::optional<QJsonObject>& user = m_auth.user();
    const std::optional<QString> tenant = user ? jsonIdAsString(user->value(u"current_tenant_id")) : std::nullopt;
    const std::optional<QString> id = user ? jsonIdAsString(user->value(u"id")) : std::nullopt;
    // The owners and admins of a clinic without permission lists pass, as in the time-clock shell.
    const bool allowed = tenant && id && hasTenantPermission(user, QStringLiteral("ponto.read"));
    const QString account = allowed ? *tenant + u':' + *id : QString();
    // Another clinic or user is a new shortcut with state of its own.
    if (QStringLiteral("ponto:") + account == m_timeClockKey && (m_timeClock != nullptr) == allowed)
        return;
    m_timeClockKey = QStringLiteral("ponto:") + account;
    delete m_timeClock;
    m_timeClock = nullptr;
    if (!allowed)
        return;
    const std::function<bool()> gate = m_mayRemind;
    m_timeClock = new TimeClockShortcut(
        account, [gate] { return gate && gate(); }, true, this);
    // A crowded bar squeezes its other parts (the unit's name elides), never the label "Ponto".
    m_timeClock->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Its button, made again as it gains or loses its label, keeps its Tab place.
    connect(m_timeClock, &TimeClockShortcut::buttonMade, this, [this] { orderTabs(); });
    connect(m_timeClock, &TimeClockShortcut::offerChanged, this, [this] {
        if (m_width > 0)
            setWindowWidth(m_width);
    });
    arrange(m_extraWide);
}

void ShellTopBar::arrange(bool extraWide)
{
    m_extraWide = extraWide;
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Only the layout's items go: the parts stay in the bar, so none is styled again.
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
    row->addWidget(m_leading);
    row->addWidget(m_brand);
    row->addStretch(1);
    if (extraWide) {
        for (QWidget* part : titleParts())
            row->addWidget(part);
        row->insertSpacing(row->indexOf(m_titleDivider), 4);
        row->addStretch(1);
    }
    for (QWidget* part : actionParts())
        row->addWidget(part);
    if (!extraWide)
        row->addWidget(m_titleDivider);
    orderTabs();
}

QList<QWidget*> ShellTopBar::titleParts() const
{
    if (!m_extraWide)
        return {};
    QList<QWidget*> parts { m_search, m_titleDivider, m_quickSlots };
    parts.removeAll(nullptr);
    return parts;
}

QList<QWidget*> ShellTopBar::actionParts() const
{
    QList<QWidget*> parts { m_chip, m_timeClock, m_birthdays, m_units };
    if (!m_extraWide)
        parts << m_search << m_quickSlots;
    parts << m_newTask << m_bell << m_support << m_profile;
    parts.removeAll(nullptr);
    return parts;
}

// Tab follows the bar from left to right, parts made after the rest of the window included. Qt orders only the
// widgets that take the focus, so each part brings its own keys, in the order they were made.
void ShellTopBar::orderTabs()
{
    QList<QWidget*> keys;
    for (QWidget* part : QList<QWidget*> { m_logo, m_brand } + titleParts() + actionParts()) {
        if (part->focusPolicy() != Qt::NoFocus)
            keys.append(part);
        for (QWidget* inner : part->findChildren<QWidget*>()) {
            if (inner->focusPolicy() != Qt::NoFocus)
                keys.append(inner);
        }
    }
    chainTabOrder(keys);
}

// While the chat is open the button closes it, and says so.
void ShellTopBar::showSupportState()
{
    const bool open = readProvider(supportChatProvider).isOpen();
    m_support->setToolTip(open ? QStringLiteral("Fechar suporte") : QStringLiteral("Suporte"));
    m_support->setAccessibleName(m_support->toolTip());
    m_support->setIconName(open ? QStringLiteral("headset") : QStringLiteral("headset_outlined"));
    m_support->setIconColor(open ? currentAccent().primary : QColor());
}

void ShellTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), appColors().surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), appColors().border);
}

} // namespace oravela

#include "moc_shell_top_bar.cpp"

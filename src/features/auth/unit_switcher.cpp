/*
 * Shows the unit in use on a button and opens a menu below it to switch unit, choose a clinic or
 * go to the unit settings. What is seen comes from render(), which reads the session, m_menuOpen
 * and m_switching, so a change to any of these has to be followed by a call to it. A switch runs
 * asynchronously: the menu closes, a spinner replaces the icon and a notice tells the outcome. The
 * highlight of the open menu fades on its own and is painted from m_highlight.
 */
#include "features/auth/unit_switcher.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/auth/widgets/unit_switcher_menu.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVariantAnimation>

namespace oravela {

namespace {

// These two limits hold for the top bar only; in the drawer the button may grow with its row.
constexpr int unitSwitcherTopBarLabel = 180;
constexpr int unitSwitcherTopBarWidth = 220;
constexpr int unitSwitcherMenuGap = 4;
constexpr int unitSwitcherFadeMs = 150;
// The open menu's highlight: the bar's own foreground, faint (white on the dark drawer, ink on the light bar).
constexpr int unitSwitcherHighlightAlpha = 40;

// Used when the switch call throws, and when a refusal comes without a text from the session.
const QString unitSwitcherFallback = QStringLiteral("Não foi possível trocar de unidade.");

} // namespace

UnitSwitcher::UnitSwitcher(Variant variant, QWidget* parent)
    : QAbstractButton(parent)
    , m_auth(readProvider(authProvider))
    , m_variant(variant)
    , m_icon(new QLabel(this))
    , m_spinner(new BusySpinner(18, variant == Variant::drawer ? QColor(Qt::white) : appColors().sage600, this))
    , m_label(new ElidedLabel(QString(), this))
    , m_arrow(new QLabel(this))
    , m_highlightFade(new QVariantAnimation(this))
{
    m_highlightFade->setDuration(unitSwitcherFadeMs);
    // The fade only writes m_highlight and asks for a repaint, so paintEvent needs to know nothing
    // of the animation.
    connect(m_highlightFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_highlight = value.toReal();
        update();
    });
    setObjectName(QStringLiteral("unitSwitcher"));
    m_icon->setObjectName(QStringLiteral("unitSwitcherIcon"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Trocar de unidade"));
    setAccessibleName(QStringLiteral("Trocar de unidade"));
    new EnterKeyClick(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(m_icon);
    row->addWidget(m_spinner);
    row->addWidget(m_label, 1);
    row->addWidget(m_arrow);
    if (variant == Variant::topBar) {
        m_label->setMaximumWidth(unitSwitcherTopBarLabel);
    }
    // Presses on the icon or the text have to reach the button itself, so its children let mouse
    // events through. The casts give the list a single element type.
    for (QWidget* part : { static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_spinner),
             static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_arrow) })
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] { setMenuOpen(!m_menuOpen); });
    // The session can also change from elsewhere, so the label follows its signal and not just the
    // switches made here.
    connect(&m_auth, &Notifier::changed, this, &UnitSwitcher::render);
    render();
}

// Deletion is deferred, so a menu still inside one of its own signal handlers is not destroyed
// under it.
UnitSwitcher::~UnitSwitcher()
{
    if (m_menu)
        m_menu->deleteLater();
}

// At least 40 pixels high: a layout of 30 gives 40, one of 46 stays at 46.
QSize UnitSwitcher::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, 40)); }

void UnitSwitcher::render()
{
    // Without units there is nothing to tell: the switcher keeps no room in its row (the bar decides
    // whether it is shown at all).
    const bool shown = !m_auth.availableUnits().isEmpty() || m_auth.currentUnit().has_value();
    const int widest = m_variant == Variant::topBar ? unitSwitcherTopBarWidth : QWIDGETSIZE_MAX;
    setMaximumSize(shown ? QSize(widest, QWIDGETSIZE_MAX) : QSize(0, 0));
    setEnabled(shown);
    const QColor ink = m_variant == Variant::drawer ? QColor(Qt::white) : appColors().ink;
    QString label = QStringLiteral("Todas as clínicas");
    if (!m_auth.isAllUnitsScope())
        label = readText(m_auth.currentUnit().value_or(QJsonObject()), u"name", QStringLiteral("Unidade"));
    m_label->setText(label);
    m_label->setColor(ink);
    QFont font = m_label->font();
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    m_icon->setPixmap(iconPixmap(u"store", ink, 18));
    m_icon->setVisible(!m_switching);
    m_spinner->setVisible(m_switching);
    m_arrow->setPixmap(iconPixmap(m_menuOpen ? u"expand_less" : u"expand_more", ink, 18));
    fadeHighlightTo(m_menuOpen ? 1 : 0);
    update();
}

void UnitSwitcher::fadeHighlightTo(qreal target)
{
    const bool already = m_highlightFade->state() == QAbstractAnimation::Running
        ? m_highlightFade->endValue().toReal() == target
        : m_highlight == target;
    if (already)
        return;
    m_highlightFade->stop();
    // With reduced motion, or while hidden, the value jumps to its target. No repaint is asked for
    // here, because render() does that right after this call.
    if (motionReduced() || !isVisible()) {
        m_highlight = target;
        return;
    }
    m_highlightFade->setStartValue(m_highlight);
    m_highlightFade->setEndValue(target);
    m_highlightFade->start();
}

void UnitSwitcher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool drawer = m_variant == Variant::drawer;
    if (m_highlight > 0) {
        QColor fill = drawer ? QColor(Qt::white) : appColors().ink;
        // The opacity follows the fade: halfway, 40 * 0.5 gives an alpha of 20 out of 255.
        fill.setAlpha(qRound(unitSwitcherHighlightAlpha * m_highlight));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, fill);
    }
    // Painted last, so the ring lies over the highlight.
    paintFocusRing(painter, *this, QRectF(rect()), 8, drawer ? QColor(Qt::white) : appColors().sage600);
}

void UnitSwitcher::setMenuOpen(bool open)
{
    // Lets callers ask to close without knowing whether a menu is open, and keeps the close below
    // from running without one.
    if (open == m_menuOpen)
        return;
    if (!open) {
        // m_menuOpen is not cleared here: closing the dialog emits finished, and the handler
        // connected below does it.
        m_menu->close();
        return;
    }
    m_menu = new UnitSwitcherMenu(this, UnitSwitcherChoices::of(m_auth), m_switching);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    // Taken when the menu opens and carried with the request, so the choice is compared with the
    // unit that was current then.
    const QString currentUnitId = UnitSwitcherChoices::of(m_auth).currentUnitId;
    connect(m_menu, &UnitSwitcherMenu::switchRequested, this,
        [this, currentUnitId](const QString& target) { switchTo(target, currentUnitId); });
    connect(m_menu, &UnitSwitcherMenu::chooseClinicRequested, this, &UnitSwitcher::chooseClinic);
    connect(m_menu, &UnitSwitcherMenu::manageUnitsRequested, this, &UnitSwitcher::openManageUnits);
    // Told while the menu is still whole (not from its destruction).
    connect(m_menu, &QDialog::finished, this, [this] {
        m_menuOpen = false;
        render();
    });
    // Sized before it is placed, because the surface height below is read from the menu's own
    // height.
    m_menu->adjustSize();
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    // The menu hangs below the switcher: what does not fit above the screen's bottom scrolls.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown) {
        // With the screen's usable bottom at 1079 and the switcher's at 99, 976 pixels remain
        // after the gap of 4, less the shadow margin.
        m_menu->limitSurfaceHeight(
            shown->availableGeometry().bottom() - anchor.bottom() - unitSwitcherMenuGap - UnitSwitcherMenu::shadow);
    }
    // The menu's height includes a shadow margin above and below, which is not part of the
    // surface.
    const int surfaceHeight = m_menu->height() - 2 * UnitSwitcherMenu::shadow;
    // The drawer lines up the left edges, the top bar the right ones. QRect::right() is the last
    // pixel inside, hence the + 1: a switcher at 500 with a width of 200 has its right at 699, and
    // the menu ends at the same pixel.
    const int left = m_variant == Variant::drawer ? anchor.left() : anchor.right() + 1 - UnitSwitcherMenu::menuWidth;
    m_menu->placeSurface(
        QRect(left, anchor.bottom() + 1 + unitSwitcherMenuGap, UnitSwitcherMenu::menuWidth, surfaceHeight));
    m_menuOpen = true;
    m_menu->show();
    render();
}

// The target is a unit id or the word "all", and each is checked in its own way against where the
// user already is.
void UnitSwitcher::switchTo(const QString& target, const QString& currentUnitId)
{
    // The menu can be opened again during a switch, so a second request is dropped until the first
    // has ended.
    if (m_switching)
        return;
    // Where the user already works: nothing to ask, and the menu stays open for another choice.
    if (target == u"all" ? m_auth.isAllUnitsScope() : target == currentUnitId)
        return;
    setMenuOpen(false);
    // Set after the menu has closed; the render() that follows brings in the spinner.
    m_switching = true;
    render();
    whileAlive(
        this, m_auth.switchUnit(target),
        [this](bool switched) {
            m_switching = false;
            render();
            showSwitchResult(switched);
        },
        [this](std::exception_ptr) {
            // Not a refusal the session put into words: its error() may still hold an older failure's text.
            m_switching = false;
            render();
            AppNotice::error(this, unitSwitcherFallback);
        });
}

// On success the notice is worded from the session, not from the requested target, so it names the
// unit now in force.
void UnitSwitcher::showSwitchResult(bool switched)
{
    if (!switched) {
        AppNotice::error(this, m_auth.error().isEmpty() ? unitSwitcherFallback : m_auth.error());
        return;
    }
    if (m_auth.isAllUnitsScope()) {
        AppNotice::info(this, QStringLiteral("Visão consolidada de todas as clínicas"));
        return;
    }
    const QString name = readText(m_auth.currentUnit().value_or(QJsonObject()), u"name");
    AppNotice::info(
        this, QStringLiteral("Unidade alterada para ") + (name.isEmpty() ? QStringLiteral("nova unidade") : name));
}

// The dialog hangs on the switcher, not on the menu, which is deleted once it closes.
void UnitSwitcher::chooseClinic()
{
    setMenuOpen(false);
    showChooseClinicDialog(this);
}

void UnitSwitcher::openManageUnits()
{
    setMenuOpen(false);
    // The hook is optional and runs before the route changes.
    if (m_onNavigate)
        m_onNavigate();
    readProvider(appRouterProvider).go(QStringLiteral("/configuracoes?tab=unidades"));
}

} // namespace oravela

#include "moc_unit_switcher.cpp"

#include "features/time_clock/widgets/punch_action_button.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>

namespace oravela {

namespace {

QColor punchButtonInk(bool filled) { return filled ? currentAccent().onPrimary : currentAccent().primary; }

} // namespace

PunchActionButton::PunchActionButton(const QString& label, const QString& icon, bool filled, QWidget* parent)
    : QPushButton(label, parent)
    , m_icon(icon)
    , m_filled(filled)
    , m_spinner(new BusySpinner(18, punchButtonInk(filled), this))
{
    if (filled)
        setProperty("variant", QStringLiteral("filled"));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setFixedHeight(52);
    // The height in its sheet as well (inside the outline; the filled one has none): the theme's button minimum
    // otherwise outweighs the fixed height and the button came out 42 px high.
    setStyleSheet(QStringLiteral("QPushButton { min-height: 50px; max-height: 50px; }"
                                 "QPushButton[variant=\"filled\"] { min-height: 52px; max-height: 52px; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setIconSize(QSize(20, 20));
    setIcon(themedIcon(icon, punchButtonInk(filled)));
    m_spinner->hide();
    auto* slot = new QHBoxLayout(this);
    slot->setContentsMargins(16, 0, 0, 0);
    slot->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

void PunchActionButton::setBusy(bool busy)
{
    setEnabled(!busy);
    setIcon(busy ? QIcon() : themedIcon(m_icon, punchButtonInk(m_filled)));
    m_spinner->setVisible(busy);
}

} // namespace oravela

#include "moc_punch_action_button.cpp"

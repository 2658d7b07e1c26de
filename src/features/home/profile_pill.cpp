/*
 * Shows an avatar and a name label in a row layout, so painting adds only the hover fill and the
 * focus ring. setUser fills both children together and setNameShown folds the label away; each
 * ends in updateGeometry, because sizeHint is read from the layout and the parent has to ask for
 * it again.
 */
#include "features/home/profile_pill.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

ProfilePill::ProfilePill(QWidget* parent)
    : QAbstractButton(parent)
    , m_avatar(new AppSelectAvatar(QString(), QString(), 32, this))
    , m_name(new QLabel(this))
{
    setObjectName(QStringLiteral("profilePill"));
    setToolTip(QStringLiteral("Meu perfil"));
    setAccessibleName(QStringLiteral("Meu perfil"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repaints on hover changes
    // Tab reaches the pill, while a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    // Mouse events pass through both children, so a press on the picture or the name lands on the
    // button itself.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The user's name as the service has it: text, never markup.
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont = m_name->font();
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 12, 4);
    row->setSpacing(8);
    row->addWidget(m_avatar);
    row->addWidget(m_name);
}

void ProfilePill::setUser(const QString& name, const QString& avatarUrl)
{
    m_avatar->setPerson(name, avatarUrl);
    m_name->setText(name);
    updateGeometry();
}

void ProfilePill::setNameShown(bool shown)
{
    m_name->setVisible(shown);
    layout()->setContentsMargins(4, 4, shown ? 12 : 4, 4);
    updateGeometry();
}

// isHidden reads the label's own flag, so the answer stays right while the pill or its window is
// off screen; isVisible would be false then.
bool ProfilePill::isNameShown() const { return !m_name->isHidden(); }

QSize ProfilePill::sizeHint() const { return layout()->sizeHint(); }

void ProfilePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the height turns the ends into semicircles: a height of 40 gives a radius of 20.
    const qreal radius = height() / 2.0;
    if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors().sage50);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    paintFocusRing(painter, *this, QRectF(rect()), radius, currentAccent().focus);
}

} // namespace oravela

#include "moc_profile_pill.cpp"

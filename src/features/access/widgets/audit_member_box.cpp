#include "features/access/widgets/audit_member_box.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

AuditMemberBox::AuditMemberBox(const QString& name, const QString& avatarUrl, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_name(name)
{
    setObjectName(QStringLiteral("auditMemberBox"));
    setTappable(true);
    // Tab reaches each member's dashboard; Enter or Space opens it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(name + QStringLiteral(": ver dashboard"));
    setFixedWidth(150);
    // At 150 px a long name is cut: the whole of it shows wherever the box is hovered, not only over the name.
    setToolTip(name);
    setPadding(QMargins(10, 8, 10, 8));
    const QColor primary = currentAccent().primary;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new MemberAvatarRow(name, avatarUrl, 32, content));
    auto* link = new QHBoxLayout;
    link->setSpacing(4);
    auto* icon = new QLabel(content);
    icon->setPixmap(iconPixmap(u"insights", primary, 14, devicePixelRatioF()));
    link->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("Ver dashboard"), content);
    text->setObjectName(QStringLiteral("auditMemberBoxLink"));
    text->setProperty("textRole", QStringLiteral("caption"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(primary.name()));
    link->addWidget(text, 1);
    column->addLayout(link);
    setContent(content);
}

} // namespace oravela

#include "moc_audit_member_box.cpp"

#include "features/profile/certificate_pfx_pick_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QFontMetrics>

namespace oravela {

CertificatePfxPickButton::CertificatePfxPickButton(const QString& label, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("certificatePick"));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setIcon(themedIcon(u"upload", appColors().sage700));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumWidth(120);
    setMaximumWidth(420);
    setText(fontMetrics().elidedText(label, Qt::ElideMiddle, 360));
}

} // namespace oravela

#include "moc_certificate_pfx_pick_button.cpp"

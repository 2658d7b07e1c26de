/*
 * Builds the layout shared by the rows of the prescription dialogs, with a fixed icon and a text
 * column that takes the remaining width and is filled by the caller.
 */
#include "features/prescriptions/widgets/prescription_icon_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

PrescriptionIconRow makePrescriptionIconRow(QWidget* row, const QString& icon, int iconSize, const QMargins& margins)
{
    // Installs itself on row, which must not have a layout yet; row then owns what is created
    // here.
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(margins);
    line->setSpacing(12);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("prescriptionRowMark"));
    mark->setProperty("iconName", icon);
    mark->setPixmap(themedIcon(icon, appColors().inkSoft).pixmap(iconSize, iconSize));
    line->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    line->addLayout(texts, 1);
    return { line, texts };
}

} // namespace oravela

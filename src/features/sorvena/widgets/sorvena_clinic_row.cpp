/*
 * Builds one clinic's card once, in the constructor, from a JSON object that is read there and not
 * kept. An icon stands at the top left and a column of texts beside it takes the remaining width.
 * A row therefore never updates itself: changed clinic data needs a new row.
 */
#include "features/sorvena/widgets/sorvena_clinic_row.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/sorvena/models/sorvena_request_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

SorvenaClinicRow::SorvenaClinicRow(const QJsonObject& clinic, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sorvenaClinicRow"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding(QMargins(16, 12, 16, 12));
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(content);
    // The accent colour is read once here and drawn into the pixmap.
    icon->setPixmap(iconPixmap(u"local_hospital", currentAccent().primary, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(readText(clinic, u"name"), content, "title"));
    // Without this check a clinic with an empty subtitle would still get a blank second line.
    if (const QString subtitle = sorvenaClinicSubtitle(clinic); !subtitle.isEmpty())
        texts->addWidget(makeWrappedLabel(subtitle, content, "muted"));
    row->addLayout(texts, 1);
    card->setContent(content);
}

} // namespace oravela

#include "moc_sorvena_clinic_row.cpp"

/*
 * Lays out one clickable birthday row and draws its frame. The constructor builds the avatar, the
 * texts and the date column from the patient map, and reads the today flag that picks both the
 * badge and the gold frame. The labels are filled only there, so a changed patient needs a new
 * tile. Painting draws just the rounded box behind the child widgets, and a left button released
 * inside the tile emits the signal.
 */
#include "features/patients/widgets/birthday_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/patients/models/birthday_months.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* birthdayTileLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

} // namespace

BirthdayTile::BirthdayTile(const QJsonObject& patient, int month, QWidget* parent)
    : QWidget(parent)
    , m_patient(patient)
    , m_today(patient.value(u"is_today").toBool())
{
    setObjectName(QStringLiteral("birthdayTile"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(PatientAvatar::fromMap(patient, 20, false, this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* name = new ElidedLabel(patient.value(u"full_name").toString(), this);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    nameRow->addWidget(name);
    if (m_today)
        nameRow->addWidget(new AppBadge(QStringLiteral("Hoje! 🎉"), BadgeTone::gold, {}, this));
    // Takes up spare width after the name and badge, so the badge stays beside the name.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    // A missing phone or e-mail adds no line, so the text column is shorter instead of holding a
    // blank row.
    if (const QString phone = BirthdayMonths::phoneText(patient); !phone.isEmpty())
        texts->addWidget(birthdayTileLine(QStringLiteral("☎ ") + phone, this));
    if (const QString email = patient.value(u"email").toString(); !email.isEmpty())
        texts->addWidget(birthdayTileLine(QStringLiteral("✉ ") + email, this));
    // The stretch of 1 gives the texts the spare width and holds the date at the right edge.
    row->addLayout(texts, 1);

    auto* date = new QVBoxLayout;
    date->setSpacing(0);
    auto* day = new QLabel(BirthdayMonths::dayText(patient), this);
    day->setObjectName(QStringLiteral("birthdayDay"));
    day->setAlignment(Qt::AlignCenter);
    const QString accent = appColors().gold600.name();
    day->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; color: %1;").arg(accent));
    // The month comes from the caller, not from the patient's map.
    auto* mark = new QLabel(BirthdayMonths::mark(month), this);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 600; color: %1;").arg(accent));
    date->addWidget(day);
    date->addWidget(mark);
    row->addLayout(date);
}

void BirthdayTile::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so half a pixel inwards keeps the whole stroke inside: in
    // a tile 200 wide the box runs from 0.5 to 199.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_today ? colors.gold500 : colors.borderSoft, 1));
    painter.setBrush(m_today ? withOpacity(colors.gold500, 0.10) : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 10, 10);
}

void BirthdayTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A press grabs the mouse, so a release outside the tile arrives here too; the bounds test
    // lets the user cancel by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT chosen();
    // Runs after the signal, so a slot must not delete the tile directly; deleteLater is fine.
    QWidget::mouseReleaseEvent(event);
}

} // namespace oravela

#include "moc_birthday_tile.cpp"

#include "features/patients/widgets/patient_tile_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/patients/models/patient_rights.h"
#include "features/patients/models/patient_tags.h"
#include "features/patients/widgets/patient_avatar_painter.h"

#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

constexpr int tilePadding = 12;
constexpr int tileAvatar = 40;
constexpr int tileSpacing = 12;
constexpr int tileButton = 32;
constexpr int tileLineGap = 4;
constexpr int tileChipGap = 6;

int lineHeight(const QFont& base) { return std::max(QFontMetrics(pixelFont(base, 12, QFont::Normal)).height(), 20); }

QString insuranceOf(const QJsonObject& patient) { return patient.value(u"insurance_name").toString().trimmed(); }

} // namespace

PatientTileDelegate::PatientTileDelegate(const ClinicClock& clock, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clock(clock)
{
}

QRect PatientTileDelegate::menuRect(const QRect& tile) const
{
    if (!m_options.menu)
        return {};
    return { tile.right() - tilePadding - tileButton + 1, tile.center().y() - tileButton / 2, tileButton, tileButton };
}

QRect PatientTileDelegate::whatsappRect(const QRect& tile) const
{
    if (!m_options.whatsapp)
        return {};
    const int right = m_options.menu ? menuRect(tile).left() - 4 : tile.right() - tilePadding + 1;
    return { right - tileButton, tile.center().y() - tileButton / 2, tileButton, tileButton };
}

int PatientTileDelegate::lineCount(const QJsonObject& patient) const
{
    int lines = 1; // the insurance and status line is always there
    if (!patientTileContactLine(patient, m_options.rights, m_clock).isEmpty())
        ++lines;
    if (!PatientTags::of(patient).isEmpty())
        ++lines;
    return lines;
}

QSize PatientTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject patient = index.data(JsonRecordModel::RecordRole).toJsonObject();
    const int name = QFontMetrics(pixelFont(option.font, 14, QFont::DemiBold)).height();
    const int text = name + lineCount(patient) * (lineHeight(option.font) + tileLineGap);
    return { 0, std::max(tileAvatar, text) + 2 * tilePadding + 1 };
}

int PatientTileDelegate::paintChips(QPainter& painter, const QStringList& chips, QPoint at, const QFont& base) const
{
    const BadgeColors colors = badgeColors(BadgeTone::neutral);
    for (const QString& chip : chips) {
        const QSize size = badgePill::size(base, chip);
        badgePill::paint(painter, QRect(at, size), chip, colors, base);
        at.rx() += size.width() + tileChipGap;
    }
    return at.x();
}

void PatientTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject patient = index.data(JsonRecordModel::RecordRole).toJsonObject();
    const QRect tile = option.rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(tile, withOpacity(colors.inkMuted, 0.06));
    painter->setPen(QPen(colors.borderSoft, 1));
    painter->drawLine(tile.bottomLeft(), tile.bottomRight());

    const QString name = patient.value(u"full_name").toString();
    const QRectF avatar(tile.left() + tilePadding, tile.top() + tilePadding, tileAvatar, tileAvatar);
    paintPatientAvatar(*painter, avatar, name, patient.value(u"photo_url").toString());

    const int left = int(avatar.right()) + tileSpacing;
    QRect trailing = menuRect(tile);
    if (const QRect chat = whatsappRect(tile); !chat.isEmpty())
        trailing = chat;
    const int right = trailing.isEmpty() ? tile.right() - tilePadding : trailing.left() - 8;
    const int width = std::max(0, right - left);

    int y = tile.top() + tilePadding;
    const QFont nameFont = pixelFont(option.font, 14, QFont::DemiBold);
    const QFontMetrics nameMetrics(nameFont);
    painter->setFont(nameFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(name, Qt::ElideRight, width));
    y += nameMetrics.height() + tileLineGap;

    const QFont small = pixelFont(option.font, 12, QFont::Normal);
    const QFontMetrics smallMetrics(small);
    const int line = lineHeight(option.font);
    painter->setFont(small);
    painter->setPen(colors.inkMuted);
    if (const QString contact = patientTileContactLine(patient, m_options.rights, m_clock); !contact.isEmpty()) {
        painter->drawText(QRect(left, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(contact, Qt::ElideRight, width));
        y += line + tileLineGap;
    }

    int x = left;
    const QString insurance = insuranceOf(patient);
    if (m_options.mayUpdate || !insurance.isEmpty()) {
        const QString shown = insurance.isEmpty() ? QStringLiteral("-") : insurance;
        const int textWidth = std::min(smallMetrics.horizontalAdvance(shown) + 2, width / 2);
        painter->setPen(colors.inkMuted);
        painter->drawText(QRect(x, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(shown, Qt::ElideRight, textWidth));
        x += textWidth + tileChipGap;
    }
    const QString status = patientStatusText(patient);
    const QSize pill = badgePill::size(option.font, status);
    badgePill::paint(*painter, QRect(QPoint(x, y + (line - pill.height()) / 2), pill), status,
        badgeColors(patientStatusTone(patient)), option.font);
    y += line + tileLineGap;

    if (const QStringList tags = PatientTags::of(patient); !tags.isEmpty())
        paintChips(*painter, patientTagChipTexts(tags), QPoint(left, y), option.font);

    if (const QRect chat = whatsappRect(tile); !chat.isEmpty())
        painter->drawPixmap(chat.adjusted(6, 6, -6, -6), iconPixmap(u"chat", QColor(0x25, 0xD3, 0x66), 20, ratio));
    if (const QRect menu = menuRect(tile); !menu.isEmpty())
        painter->drawPixmap(menu.adjusted(6, 6, -6, -6), iconPixmap(u"more_vert", colors.inkMuted, 20, ratio));
    painter->restore();
}

bool PatientTileDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    if (const QRect menu = menuRect(option.rect); menu.contains(at))
        emit menuRequested(index, menu);
    else if (whatsappRect(option.rect).contains(at))
        emit whatsappRequested(index);
    else
        emit opened(index);
    return true;
}

} // namespace oravela

#include "moc_patient_tile_delegate.cpp"

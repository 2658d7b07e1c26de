/*
 * Paints a patient tile and turns mouse releases on it into signals. linesOf computes the text
 * rectangles once for both painting and fieldRect, so what is drawn and what can be clicked stay
 * aligned. sizeHint reaches the tile height separately through lineCount, which has to count the
 * same optional lines as linesOf. The options decide which buttons and editors exist, and an empty
 * rectangle stands for an absent one throughout.
 */
#include "features/patients/widgets/patient_tile_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/focus_ring.h"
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
constexpr int tileIcon = 14;
constexpr int tileArrow = 16;

// Lines are at least 20 high, and a larger font wins: a font height of 15 gives 20, one of 23
// gives 23. sizeHint and linesOf both use this, so a change here moves the height and the layout
// together.
int lineHeight(const QFont& base) { return std::max(QFontMetrics(pixelFont(base, 12, QFont::Normal)).height(), 20); }

// Trimming makes a name of blanks count as no insurance, the same as a missing key.
QString insuranceOf(const QJsonObject& patient) { return patient.value(u"insurance_name").toString().trimmed(); }

} // namespace

// The clock is held by reference, so it must outlive the delegate.
PatientTileDelegate::PatientTileDelegate(const ClinicClock& clock, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clock(clock)
{
}

// QRect::right() is the last pixel inside, hence the + 1. On a tile with left 0 and width 400,
// right() is 399 and the button starts at 399 - 12 - 32 + 1 = 356, leaving 12 pixels free after
// it.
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
    // Here right is the first pixel past the button. On the same 400 wide tile it is 356 - 4 = 352
    // beside the menu, so the button starts at 320; without the menu it is 388 and the button
    // takes the menu's place at 356.
    const int right = m_options.menu ? menuRect(tile).left() - 4 : tile.right() - tilePadding + 1;
    return { right - tileButton, tile.center().y() - tileButton / 2, tileButton, tileButton };
}

// The conditions must match those in linesOf. A line counted in only one of them would leave a gap
// in the tile or run past its bottom.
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
    // With a name height of 19 and three lines of 20, the text needs 19 + 3 * 24 = 91 and the tile
    // 91 + 24 + 1 = 116. The extra pixel leaves room for the separator on the bottom row.
    const int text = name + lineCount(patient) * (lineHeight(option.font) + tileLineGap);
    return { 0, std::max(tileAvatar, text) + 2 * tilePadding + 1 };
}

// Returns the x just past the last chip and its gap, where the caller puts the arrow. The point is
// a copy, so moving it along does not touch the caller's.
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

PatientTileDelegate::Lines PatientTileDelegate::linesOf(
    const QRect& tile, const QJsonObject& patient, const QFont& font) const
{
    Lines lines;
    lines.left = tile.left() + tilePadding + tileAvatar + tileSpacing;
    QRect trailing = menuRect(tile);
    // The chat button sits left of the menu, so when both are shown it is the one that limits the
    // text. On a 400 wide tile at left 0, text runs from 64 to 320 - 8 = 312, a width of 248.
    if (const QRect chat = whatsappRect(tile); !chat.isEmpty())
        trailing = chat;
    const int right = trailing.isEmpty() ? tile.right() - tilePadding : trailing.left() - 8;
    // A tile too narrow for its picture and buttons gives width 0, never a negative one.
    lines.width = std::max(0, right - lines.left);
    int y = tile.top() + tilePadding;
    const int nameHeight = QFontMetrics(pixelFont(font, 14, QFont::DemiBold)).height();
    lines.name = QRect(lines.left, y, lines.width, nameHeight);
    y += nameHeight + tileLineGap;
    const int line = lineHeight(font);
    if (!patientTileContactLine(patient, m_options.rights, m_clock).isEmpty()) {
        lines.contact = QRect(lines.left, y, lines.width, line);
        y += line + tileLineGap;
    }
    int x = lines.left;
    const QString insurance = insuranceOf(patient);
    // Those who may update get a "-" for a missing insurance, so there is still something to
    // click. For others the part is left out and the status moves to the left edge.
    if (m_options.mayUpdate || !insurance.isEmpty()) {
        const QFontMetrics small(pixelFont(font, 12, QFont::Normal));
        const QString shown = insurance.isEmpty() ? QStringLiteral("-") : insurance;
        const int arrow = m_options.mayUpdate ? tileArrow : 0;
        // The cap at half the width keeps a long insurance name from pushing the status away. With
        // width 248, an editable name 60 wide takes 14 + 4 + 60 + 2 + 16 = 96, while one 150 wide
        // would need 186 and is cut to 124.
        const int room = std::min(tileIcon + 4 + small.horizontalAdvance(shown) + 2 + arrow, lines.width / 2);
        lines.insurance = QRect(x, y, room, line);
        x += room + tileChipGap;
    }
    const QSize pill = badgePill::size(font, patientStatusText(patient));
    lines.status = QRect(QPoint(x, y + (line - pill.height()) / 2), pill);
    y += line + tileLineGap;
    if (const QStringList tags = PatientTags::of(patient); !tags.isEmpty()) {
        // Adds up the same chip widths and gaps that paintChips steps through, so the area covers
        // the chips and the arrow. Chips of 50 and 70 give 56 + 76 = 132, or 148 with the arrow.
        // The result is then capped at the line width, which keeps the clickable area clear of the
        // trailing buttons.
        int width = 0;
        for (const QString& chip : patientTagChipTexts(tags))
            width += badgePill::size(font, chip).width() + tileChipGap;
        if (m_options.mayUpdate)
            width += tileArrow;
        lines.tags = QRect(lines.left, y, std::min(width, lines.width), line);
    }
    return lines;
}

QRect PatientTileDelegate::fieldRect(
    const QRect& tile, const QJsonObject& patient, const QString& field, const QFont& font) const
{
    // The right to update is checked before any layout, so without it both clicks and the keyboard
    // menu find no editor. With it, tags still come back empty for a patient who has none.
    if (!m_options.mayUpdate)
        return {};
    const Lines lines = linesOf(tile, patient, font);
    if (field == u"insurance_name")
        return lines.insurance;
    if (field == u"status")
        return lines.status;
    if (field == u"tags")
        return lines.tags;
    return {};
}

QList<PatientTileDelegate::Part> PatientTileDelegate::keyboardParts(
    const QRect& tile, const QJsonObject& patient, const QFont& font) const
{
    QList<Part> parts;
    const auto add = [&](const QString& field, const QString& label) {
        // Going through fieldRect keeps the keyboard menu to the same editors a mouse can reach.
        // Empty areas are dropped, except for the chat entry below, which is added with an empty
        // area on purpose.
        if (const QRect area = fieldRect(tile, patient, field, font); !area.isEmpty())
            parts.append({ field, label, area });
    };
    add(QStringLiteral("insurance_name"), QStringLiteral("Alterar convênio"));
    add(QStringLiteral("status"), QStringLiteral("Alterar status"));
    add(QStringLiteral("tags"), QStringLiteral("Editar tags"));
    if (m_options.whatsapp)
        parts.append({ QStringLiteral("whatsapp"), QStringLiteral("Abrir conversa no WhatsApp"), {} });
    return parts;
}

void PatientTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject patient = index.data(JsonRecordModel::RecordRole).toJsonObject();
    const QRect tile = option.rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The view hands over its own painter, so the font, pen and hints changed below must be undone
    // by the restore at the end. An early return in between would break that pairing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(tile, withOpacity(colors.inkMuted, 0.06));
    painter->setPen(QPen(colors.borderSoft, 1));
    painter->drawLine(tile.bottomLeft(), tile.bottomRight());

    const QString name = patient.value(u"full_name").toString();
    const QRectF avatar(tile.left() + tilePadding, tile.top() + tilePadding, tileAvatar, tileAvatar);
    paintPatientAvatar(*painter, avatar, name, patient.value(u"photo_url").toString());

    const Lines lines = linesOf(tile, patient, option.font);
    const QFont nameFont = pixelFont(option.font, 14, QFont::DemiBold);
    painter->setFont(nameFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(lines.name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, lines.width));
    const QFont small = pixelFont(option.font, 12, QFont::Normal);
    painter->setFont(small);
    painter->setPen(colors.inkMuted);
    if (!lines.contact.isEmpty()) {
        painter->drawText(lines.contact, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(
                patientTileContactLine(patient, m_options.rights, m_clock), Qt::ElideRight, lines.width));
    }
    paintEditableLines(*painter, lines, patient, option.font);

    // Taking 6 off each side of the 32 wide button leaves 20, the size asked of iconPixmap, so the
    // icon fits its target.
    if (const QRect chat = whatsappRect(tile); !chat.isEmpty())
        painter->drawPixmap(chat.adjusted(6, 6, -6, -6), iconPixmap(u"chat", QColor(0x25, 0xD3, 0x66), 20, ratio));
    if (const QRect menu = menuRect(tile); !menu.isEmpty())
        painter->drawPixmap(menu.adjusted(6, 6, -6, -6), iconPixmap(u"more_vert", colors.inkMuted, 20, ratio));
    // The tile Enter opens and Space acts on, for whoever moves through the list with the arrows.
    if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus())
        paintFocusRing(*painter, *option.widget, QRectF(tile), 4, colors.sage600);
    painter->restore();
}

// The insurance with its ID-badge icon, the status and the tags; those the user may change end in an arrow.
void PatientTileDelegate::paintEditableLines(
    QPainter& painter, const Lines& lines, const QJsonObject& patient, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QFont small = pixelFont(font, 12, QFont::Normal);
    const QFontMetrics smallMetrics(small);
    // Draws the arrow flush with the right end of the box and centred on its height.
    const auto arrowAt = [&](const QRect& box) {
        painter.drawPixmap(QRect(box.right() - tileArrow + 1, box.center().y() - tileArrow / 2, tileArrow, tileArrow),
            iconPixmap(u"expand_more", colors.inkMuted, tileArrow, ratio));
    };
    if (!lines.insurance.isEmpty()) {
        const QRect icon(lines.insurance.left(), lines.insurance.center().y() - tileIcon / 2, tileIcon, tileIcon);
        painter.drawPixmap(icon, iconPixmap(u"badge", colors.inkMuted, tileIcon, ratio));
        const QString insurance = insuranceOf(patient);
        const QString shown = insurance.isEmpty() ? QStringLiteral("-") : insurance;
        // The text starts after the icon and its gap, 14 + 4 = 18, and stops before the arrow. In
        // the box of 96 for a 60 wide name, 96 - 18 - 16 = 62 is left, so the name fits; in a
        // capped box it is elided.
        QRect text = lines.insurance.adjusted(tileIcon + 4, 0, 0, 0);
        if (m_options.mayUpdate) {
            text.setRight(text.right() - tileArrow);
            arrowAt(lines.insurance);
        }
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(shown, Qt::ElideRight, text.width()));
    }
    const QString status = patientStatusText(patient);
    badgePill::paint(painter, lines.status, status, badgeColors(patientStatusTone(patient)), font);
    if (lines.tags.isEmpty())
        return;
    // The arrow box runs from the first chip to 16 pixels past the returned end, so the arrow
    // follows the last chip's gap.
    const int end = paintChips(painter, patientTagChipTexts(PatientTags::of(patient)), lines.tags.topLeft(), font);
    if (m_options.mayUpdate)
        arrowAt(QRect(lines.tags.left(), lines.tags.top(), end - lines.tags.left() + tileArrow, lines.tags.height()));
}

bool PatientTileDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only releases are handled here; other events keep the base class behaviour.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    // Tests go from the most specific target to the whole tile, and the first hit ends the search
    // so a click sends one signal. A hidden button has an empty rectangle, which contains no
    // point.
    if (const QRect menu = menuRect(option.rect); menu.contains(at)) {
        emit menuRequested(index, menu);
        return true;
    }
    if (whatsappRect(option.rect).contains(at)) {
        emit whatsappRequested(index);
        return true;
    }
    const QJsonObject patient = index.data(JsonRecordModel::RecordRole).toJsonObject();
    for (const QString& field :
        { QStringLiteral("insurance_name"), QStringLiteral("status"), QStringLiteral("tags") }) {
        if (const QRect area = fieldRect(option.rect, patient, field, option.font); area.contains(at)) {
            emit fieldEditRequested(index, field, area);
            return true;
        }
    }
    // Reached by clicks on the name, the contact line or free space, and by clicks on the
    // insurance, status or tags when the user may not update.
    emit opened(index);
    return true;
}

} // namespace oravela

#include "moc_patient_tile_delegate.cpp"

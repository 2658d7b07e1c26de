/*
 * Paints the rows of a registration list and handles the buttons drawn in them, which are not
 * widgets. parts works out where the avatar, the title and the buttons go, and painting, hover,
 * clicks and tooltips all rely on it, so what is seen and what reacts agree. sizeHint must leave
 * room for the same text lines that paint draws. editorEvent turns a release on a button into the
 * partClicked signal. Which buttons exist depends on m_look, and one that doesn't has an empty
 * rectangle.
 */
#include "features/crm/widgets/crm_registration_row_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/crm/models/crm_patient_leads_state.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oravela {

namespace {

// Sizes in pixels. The pad and the avatar are used by both parts and sizeHint, and together they
// set the lowest row: 10 + 40 + 10 = 60.
constexpr int crmRegistrationPad = 10;
constexpr int crmRegistrationSide = 12;
constexpr int crmRegistrationAvatar = 40;
constexpr int crmRegistrationButton = 32;
constexpr int crmRegistrationGap = 4;
const QString crmRegistrationPromoteLabel = QStringLiteral("Promover");
const QColor crmWhatsAppGreen { 0x25, 0xD3, 0x66 };

QFont crmRegistrationSmall(const QFont& base) { return scaledFont(base, 0.9); }

QFont crmRegistrationStrong(const QFont& base)
{
    QFont strong = base;
    strong.setWeight(QFont::DemiBold);
    return strong;
}

// Label plus 18 for the icon, 6 between icon and text, and 12 at each side. paintButtons uses the
// same numbers: with a label 60 wide the button is 108, the text runs from 36 to 96, and 12 are
// left at the end. Change both together.
int crmPromoteWidth(const QFont& font)
{
    return QFontMetrics(crmRegistrationStrong(font)).horizontalAdvance(crmRegistrationPromoteLabel) + 18 + 6 + 24;
}

// An index without a record gives an empty object, so the readers of its fields meet missing
// values and not an error.
QJsonObject crmRegistrationOf(const QModelIndex& index)
{
    return index.data(JsonRecordModel::RecordRole).toJsonObject();
}

} // namespace

// The hover tracker asks partAt whether a point lies on a button, so hovering follows the same
// rectangles as clicking.
CrmRegistrationRowDelegate::CrmRegistrationRowDelegate(
    QAbstractItemView* view, const ClinicClock& clock, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_clock(clock)
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) {
              return partAt(index, position) != CrmRegistrationPart::none;
          },
          this))
{
}

// The taller of the text and the smallest badge, so the badge beside the name fits in the line.
// Only the last font is remembered; another one is measured afresh and replaces it.
int CrmRegistrationRowDelegate::lineHeight(const QFont& font) const
{
    // Each row asks on every layout of the list: measured once per font.
    if (!m_line || m_line->first != font)
        m_line = std::pair { font, std::max(QFontMetrics(font).height(), badgePill::minimumSize(font).height()) };
    return m_line->second;
}

// Counts the gap above the line as well, the same step by which paint moves down from one small
// line to the next.
int CrmRegistrationRowDelegate::smallLineHeight(const QFont& font) const
{
    if (!m_smallLine || m_smallLine->first != font)
        m_smallLine = std::pair { font, QFontMetrics(crmRegistrationSmall(font)).height() + crmRegistrationGap };
    return m_smallLine->second;
}

// Places the buttons from the right edge inwards and gives the title what is left. For a row from
// 0, 400 wide, with a promote button of 108: that button starts at 280, the chat button at 244,
// the title at 64, and the title's width is 240 - 64 - 8 = 168. Without a button, its space goes
// to the title.
CrmRegistrationRowDelegate::Parts CrmRegistrationRowDelegate::parts(const QRect& item, const QFont& font) const
{
    Parts at;
    const int top = item.top() + crmRegistrationPad;
    at.avatar = QRect(item.left() + crmRegistrationSide, top, crmRegistrationAvatar, crmRegistrationAvatar);
    // QRect's right() is the last pixel inside, so the 1 turns it into the edge just past it, from
    // which widths can be subtracted.
    int right = item.right() - crmRegistrationSide + 1;
    const int buttonTop = top + (crmRegistrationAvatar - crmRegistrationButton) / 2;
    if (m_look.promote) {
        const int width = crmPromoteWidth(font);
        at.promote = QRect(right - width, buttonTop, width, crmRegistrationButton);
        right = at.promote.left() - crmRegistrationGap;
    }
    if (m_look.whatsApp) {
        at.whatsApp = QRect(right - crmRegistrationButton, buttonTop, crmRegistrationButton, crmRegistrationButton);
        right = at.whatsApp.left() - crmRegistrationGap;
    }
    const int left = at.avatar.right() + 1 + 12;
    // In a very narrow row the buttons may reach past the title's start; the width then stays at 0
    // instead of going negative.
    at.title = QRect(left, top, std::max(0, right - left - 8), lineHeight(font));
    return at;
}

// Works from the row's place in the viewport and the view's font, while paint gets both from its
// option. The fonts must match, because the width of the promote button depends on them.
QRect CrmRegistrationRowDelegate::partRect(const QModelIndex& index, CrmRegistrationPart part) const
{
    if (!index.isValid())
        return {};
    const Parts at = parts(m_view->visualRect(index), m_view->font());
    if (part == CrmRegistrationPart::whatsApp)
        return at.whatsApp;
    if (part == CrmRegistrationPart::promote)
        return at.promote;
    return {};
}

CrmRegistrationPart CrmRegistrationRowDelegate::partAt(const QModelIndex& index, QPoint position) const
{
    // A button that isn't shown has an empty rectangle, which contains no point, so it needs no
    // test of its own here.
    for (const CrmRegistrationPart part : { CrmRegistrationPart::whatsApp, CrmRegistrationPart::promote }) {
        if (partRect(index, part).contains(position))
            return part;
    }
    return CrmRegistrationPart::none;
}

void CrmRegistrationRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject patient = crmRegistrationOf(index);
    const AppColorsExt& colors = appColors();
    painter->save();
    // The hover and focus tints are translucent and add up when a row has both. They go first, so
    // that the content is drawn over them.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, withOpacity(colors.ink, 0.03));
    if (option.state & QStyle::State_HasFocus)
        painter->fillRect(option.rect, withOpacity(currentAccent().primary, 0.06));
    // bottom() is the last pixel line inside the row, so the divider lies within the row's own
    // height.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), colors.borderSoft);
    const Parts at = parts(option.rect, option.font);
    paintAvatar(*painter, at.avatar, readText(patient, u"full_name"), readText(patient, u"photo_url"));

    const QFont strong = crmRegistrationStrong(option.font);
    const QSize pill = badgePill::size(option.font, QStringLiteral("Lead"));
    // Keeps room for the badge and 8 pixels before it: a title of 168 and a badge of 40 leave 120.
    // The name keeps at least 40 even when the title is narrower than that.
    const int nameRoom = std::max(40, at.title.width() - pill.width() - 8);
    const QString name = QFontMetrics(strong).elidedText(readText(patient, u"full_name"), Qt::ElideRight, nameRoom);
    painter->setFont(strong);
    painter->setPen(colors.ink);
    painter->drawText(
        QRect(at.title.left(), at.title.top(), nameRoom, at.title.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    // Measured on the shortened name, so the badge follows right after the text that is drawn and
    // doesn't sit at the far end.
    const int pillLeft = at.title.left() + QFontMetrics(strong).horizontalAdvance(name) + 8;
    badgePill::paint(*painter, QRect(QPoint(pillLeft, at.title.top() + (at.title.height() - pill.height()) / 2), pill),
        QStringLiteral("Lead"), badgeColors(BadgeTone::gold), option.font);

    const QFont small = crmRegistrationSmall(option.font);
    const QFontMetrics metrics(small);
    painter->setFont(small);
    painter->setPen(colors.inkMuted);
    int y = at.title.bottom() + 1 + crmRegistrationGap;
    const int width = at.title.width();
    // An empty line is skipped without leaving a gap. The lines drawn here have to be the ones
    // sizeHint counts, or the text would run out of the row.
    for (const QString& line : { crmRegistrationContacts(patient), crmRegistrationDate(patient, m_clock) }) {
        if (line.isEmpty())
            continue;
        painter->drawText(QRect(at.title.left(), y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(line, Qt::ElideRight, width));
        y += metrics.height() + crmRegistrationGap;
    }
    // Drawn last because it changes the pen, brush, font and antialiasing, which the restore below
    // takes back for the next row.
    paintButtons(*painter, at, m_hover->positionOver(index), option.font);
    painter->restore();
}

void CrmRegistrationRowDelegate::paintButtons(
    QPainter& painter, const Parts& at, std::optional<QPoint> hover, const QFont& font) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // False when there is no pointer position for this row, so its buttons are then drawn without
    // a highlight.
    const auto hovered = [&hover](const QRect& rect) { return hover && rect.contains(*hover); };
    if (!at.whatsApp.isEmpty()) {
        if (hovered(at.whatsApp)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(crmWhatsAppGreen, 0.12));
            painter.drawEllipse(at.whatsApp.adjusted(2, 2, -2, -2));
        }
        const QRect icon(at.whatsApp.center().x() - 10, at.whatsApp.center().y() - 10, 20, 20);
        painter.drawPixmap(icon, iconPixmap(u"chat", crmWhatsAppGreen, 20));
    }
    if (!at.promote.isEmpty()) {
        const QColor ink = currentAccent().primary;
        if (hovered(at.promote)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(ink, 0.08));
            painter.drawRoundedRect(at.promote, at.promote.height() / 2.0, at.promote.height() / 2.0);
        }
        const QRect icon(at.promote.left() + 12, at.promote.center().y() - 9, 18, 18);
        painter.drawPixmap(icon, iconPixmap(u"how_to_reg", ink, 18));
        painter.setFont(crmRegistrationStrong(font));
        painter.setPen(ink);
        painter.drawText(
            at.promote.adjusted(12 + 18 + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, crmRegistrationPromoteLabel);
    }
}

// m_lines is looked up by row number, so it has to follow the order of the model; a row it doesn't
// cover is worked out from its record. With a line of 20 and small lines of 19, both present, the
// text is 58 and the row 78; with neither, the avatar decides and the row is 60.
QSize CrmRegistrationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every row is measured before the list paints one: only whether its lines are there counts.
    const CrmRegistrationRowLines lines = size_t(index.row()) < m_lines.size()
        ? m_lines[size_t(index.row())]
        : crmRegistrationRowLines(crmRegistrationOf(index));
    const int small = smallLineHeight(option.font);
    int text = lineHeight(option.font);
    if (lines.contacts)
        text += small;
    if (lines.date)
        text += small;
    return { 300, crmRegistrationPad + std::max(text, crmRegistrationAvatar) + crmRegistrationPad };
}

bool CrmRegistrationRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Each left press starts afresh, so the flag tells whether the latest click ended on a button
    // and not an earlier one.
    if (event->type() == QEvent::MouseButtonPress)
        m_partClick = false;
    const CrmRegistrationPart part = partAt(index, mouse->position().toPoint());
    if (part == CrmRegistrationPart::none)
        return false;
    // The press is taken too, so a click on a button never counts as a click on the row.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Set before the signal, so a slot that runs during it already finds the flag up.
        m_partClick = true;
        Q_EMIT partClicked(crmRegistrationOf(index), part);
    }
    return true;
}

bool CrmRegistrationRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only the chat button gets a tooltip here, as it is drawn without words. Everywhere else the
    // base class shows what the model offers.
    if (partAt(index, event->pos()) != CrmRegistrationPart::whatsApp)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), QStringLiteral("Abrir conversa no WhatsApp"), view->viewport());
    return true;
}

} // namespace oravela

#include "moc_crm_registration_row_delegate.cpp"

/*
 * Lays out, measures, paints and hit-tests the rows of the lead list. layout() turns a row's
 * rectangle and its lead into part rectangles; paint() draws from them, and partRect() computes
 * them afresh for clicks and tooltips, so what is drawn and what is hit agree. height() reaches
 * the same total from the lead's line summary without a layout, so a change to the lines or
 * spacing of one belongs in the other too. The look from setLook() steers both. Clicks come in
 * through editorEvent(), which marks a part's click for takePartClick() and then emits
 * partClicked().
 */
#include "features/crm/widgets/crm_lead_row_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/pixel_font.h"
#include "core/utils/app_masks.h"
#include "core/utils/origin_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_format.h"
#include "features/crm/crm_status_badge.h"
#include "features/crm/widgets/crm_lead_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace oravela {

namespace {

// These sizes are shared by layout() and height(): a distance changed in only one of them makes
// rows too short or too tall for what they hold.
constexpr int crmRowPad = 10;
constexpr int crmRowSide = 12;
constexpr int crmRowButton = 32;
constexpr int crmRowGap = 4;
constexpr int crmRowAvatar = 20;

// The kinds of line below the title. Their order on screen is the order layout() adds them in, not
// the order here.
enum class CrmDetail { contact, origin, responsible, tags, conversation };

QFont crmRowSmall(const QFont& base) { return scaledFont(base, 0.9); }

QFont crmRowStrong(const QFont& base)
{
    QFont strong = base;
    strong.setWeight(QFont::DemiBold);
    return strong;
}

int crmPillHeight(const QFont& font) { return badgePill::minimumSize(font).height(); }

QString crmPartTip(CrmRowPart part)
{
    switch (part) {
    case CrmRowPart::check:
        return QStringLiteral("Selecionar");
    case CrmRowPart::edit:
        return QStringLiteral("Editar");
    case CrmRowPart::history:
        return QStringLiteral("Interações");
    case CrmRowPart::menu:
        return QStringLiteral("Mais ações");
    case CrmRowPart::conversation:
        return QStringLiteral("Abrir conversa");
    case CrmRowPart::none:
        break;
    }
    // An empty tip tells helpEvent() to leave the tooltip to the base class.
    return {};
}

QString crmPartIcon(CrmRowPart part)
{
    if (part == CrmRowPart::edit)
        return QStringLiteral("edit");
    if (part == CrmRowPart::history)
        return QStringLiteral("history");
    // Anything but edit and history ends up with the menu's icon; paintButtons() asks for those
    // three parts only.
    return QStringLiteral("more_vert");
}

} // namespace

// Where the parts of one row lie, in the coordinates of the item rectangle given to layout(). A
// part the row does not show keeps its default rectangle, which is empty and contains no point, so
// painting and hit-testing can skip it without a flag.
struct CrmLeadRowDelegate::Layout
{
    QRect check;
    QRect title;
    QRect stage;
    QRect edit;
    QRect history;
    QRect menu;
    QList<QPair<CrmDetail, QRect>> details;
    // One text for each contact entry in details, in the same order: paintDetails() pairs them by
    // counting.
    QStringList contacts;
};

// The view is kept because partRect() needs its geometry and font. The tracker's test goes through
// partAt(), so hover and clicks share one idea of where the parts are.
CrmLeadRowDelegate::CrmLeadRowDelegate(QAbstractItemView* view, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) { return partAt(index, position) != CrmRowPart::none; },
          this))
{
}

bool CrmLeadRowDelegate::setLook(CrmLeadRowLook look)
{
    // Compared before m_look is replaced. Only compact moves heights: masking changes the contact
    // text but not the number of lines, while busy and the selection only change how the row is
    // painted.
    const bool heightsMove = look.compact != m_look.compact;
    m_look = std::move(look);
    return heightsMove;
}

// Compact rows give at most one line, phone first and then email; wide rows give one line each,
// email first. A lead with both thus yields one text or two, and height() counts on exactly that.
QStringList CrmLeadRowDelegate::contactLines(const QJsonObject& lead) const
{
    // Applied after the test for empty text, so masking never decides whether a line exists.
    const auto shown = [this](const QString& text) { return m_look.masked ? AppMasks::maskSensitive(text) : text; };
    const QString email = readText(lead, u"email").trimmed();
    const QString phone = AppMasks::formatPhone(readText(lead, u"phone").trimmed());
    QStringList parts;
    if (m_look.compact) {
        if (!phone.isEmpty())
            parts.append(shown(phone));
        if (!email.isEmpty())
            parts.append(shown(email));
        return parts.isEmpty() ? QStringList() : QStringList { parts.join(QStringLiteral(" · ")) };
    }
    if (!email.isEmpty())
        parts.append(shown(email));
    if (!phone.isEmpty())
        parts.append(shown(phone));
    return parts;
}

// Works inward from the right edge (menu, history, edit, stage) and leaves the title what remains,
// then stacks the detail lines below it. For a wide row of 400 px starting at 0 and without a
// stage, the menu starts at 356, history at 324 and edit at 292; the title starts at 42 and is 242
// px wide.
CrmLeadRowDelegate::Layout CrmLeadRowDelegate::layout(
    const QRect& item, const QJsonObject& lead, const QFont& font) const
{
    Layout parts;
    const int lineHeight = std::max(QFontMetrics(font).height(), crmPillHeight(font));
    const int top = item.top() + crmRowPad;
    const int left = item.left() + crmRowSide;
    parts.check = QRect(left, top + (lineHeight - 18) / 2, 18, 18);
    // From here on, right is one past the last free pixel. QRect::right() is the last pixel
    // itself, hence the + 1.
    int right = item.right() - crmRowSide + 1;
    // Negative offsets are expected: on a 24 px title line the 32 px button starts 4 px above it,
    // within the row's padding.
    const int buttonTop = top + (lineHeight - crmRowButton) / 2;
    parts.menu = QRect(right - crmRowButton, buttonTop, crmRowButton, crmRowButton);
    right = parts.menu.left();
    if (!m_look.compact) {
        parts.history = QRect(right - crmRowButton, buttonTop, crmRowButton, crmRowButton);
        parts.edit = QRect(parts.history.left() - crmRowButton, buttonTop, crmRowButton, crmRowButton);
        right = parts.edit.left() - crmRowGap;
        const QString stage = crmLeadStageName(lead);
        if (!stage.isEmpty()) {
            const QSize size = badgePill::size(font, stage);
            // The cap keeps a long stage name from eating the title's room.
            const int width = std::min(size.width(), 180);
            parts.stage = QRect(right - width, top + (lineHeight - size.height()) / 2, width, size.height());
            right = parts.stage.left() - 8;
        }
    }
    const int contentLeft = parts.check.right() + 1 + 12;
    parts.title = QRect(contentLeft, top, std::max(0, right - contentLeft - 4), lineHeight);
    const int width = std::max(0, item.right() - crmRowSide - contentLeft);
    int y = parts.title.bottom() + 1 + crmRowGap;
    // Places one line and moves y past it and the gap. The conditions for the calls below must
    // match the flags height() reads, or the last lines fall outside the row.
    const auto add = [&parts, &y, contentLeft, width](CrmDetail kind, int height) {
        parts.details.append({ kind, QRect(contentLeft, y, width, height) });
        y += height + crmRowGap;
    };
    const int smallHeight = QFontMetrics(crmRowSmall(font)).height();
    parts.contacts = contactLines(lead);
    for (qsizetype i = 0; i < parts.contacts.size(); ++i)
        add(CrmDetail::contact, smallHeight);
    if (!readText(lead, u"source").trimmed().isEmpty())
        add(CrmDetail::origin, smallHeight);
    // A null or absent user gives no line, so the lines below move up.
    if (lead.value(u"assigned_user").isObject())
        add(CrmDetail::responsible, crmRowAvatar);
    if (!readList(lead, u"tags").isEmpty())
        add(CrmDetail::tags, crmPillHeight(crmRowSmall(font)));
    if (crmConversationSignalContent(lead))
        add(CrmDetail::conversation, CrmConversationSignal::rowHeight(font));
    return parts;
}

// Adds the gap and line height for each detail, as layout() does. With a 24 px title line and no
// details, the buttons decide: (24 + 32) / 2 = 28, plus 10 px padding above and below, makes 48.
// One 15 px detail line gives 24 + 4 + 15 = 43, so the row becomes 63.
int CrmLeadRowDelegate::height(const CrmLeadRowLines& lines, const QFont& font) const
{
    // Every row asks on each layout of the list: the heights come from metrics measured once per font.
    if (!m_metrics || m_metrics->font != font) {
        const QFont small = crmRowSmall(font);
        m_metrics = RowMetrics { font, std::max(QFontMetrics(font).height(), crmPillHeight(font)),
            QFontMetrics(small).height(), crmPillHeight(small), CrmConversationSignal::rowHeight(font) };
    }
    const RowMetrics& metrics = *m_metrics;
    int height = metrics.line;
    const auto add = [&height](int line) { height += crmRowGap + line; };
    // Mirrors contactLines(): email and phone together count once in a compact row and twice in a
    // wide one.
    const int contacts = m_look.compact ? (lines.email || lines.phone ? 1 : 0) : int(lines.email) + int(lines.phone);
    for (int i = 0; i < contacts; ++i)
        add(metrics.small);
    if (lines.origin)
        add(metrics.small);
    if (lines.responsible)
        add(crmRowAvatar);
    if (lines.tags)
        add(metrics.pill);
    if (lines.conversation)
        add(metrics.conversation);
    // The buttons stand centred on the title line and may reach below it.
    return crmRowPad + std::max(height, (metrics.line + crmRowButton) / 2) + crmRowPad;
}

// Lays the row out again from its present place in the view, so the result is in viewport
// coordinates and goes stale on scrolling or resizing. It uses the view's font where paint() uses
// option.font; the two have to match for the hit areas to lie on the drawn parts.
QRect CrmLeadRowDelegate::partRect(const QModelIndex& index, CrmRowPart part) const
{
    if (!index.isValid())
        return {};
    const QJsonObject lead = index.data(CrmLeadListModel::LeadRole).toJsonObject();
    const Layout parts = layout(m_view->visualRect(index), lead, m_view->font());
    switch (part) {
    case CrmRowPart::check:
        // The hit area reaches 6 px past the tick on each side, 30 px in all, while the tick is
        // still painted at 18.
        return parts.check.adjusted(-6, -6, 6, 6);
    case CrmRowPart::edit:
        return parts.edit;
    case CrmRowPart::history:
        return parts.history;
    case CrmRowPart::menu:
        return parts.menu;
    case CrmRowPart::conversation:
        // The conversation line has no field of its own in Layout, as its place depends on which
        // lines come before it.
        for (const auto& [kind, rect] : parts.details) {
            if (kind == CrmDetail::conversation)
                return rect;
        }
        return {};
    case CrmRowPart::none:
        break;
    }
    return {};
}

// Takes a viewport position. Parts the row lacks, and an invalid index, give empty rectangles that
// contain nothing, so the search ends at none.
CrmRowPart CrmLeadRowDelegate::partAt(const QModelIndex& index, QPoint position) const
{
    for (const CrmRowPart part :
        { CrmRowPart::check, CrmRowPart::edit, CrmRowPart::history, CrmRowPart::menu, CrmRowPart::conversation }) {
        if (partRect(index, part).contains(position))
            return part;
    }
    return CrmRowPart::none;
}

void CrmLeadRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject lead = index.data(CrmLeadListModel::LeadRole).toJsonObject();
    const AppColorsExt& colors = appColors();
    // The look may come without a selection test; calling an empty std::function would throw.
    const bool selected = m_look.isSelected && m_look.isSelected(crmLeadId(lead));
    // The helpers change font, pen and brush and leave antialiasing on; save and restore keep that
    // from leaking into the next row.
    painter->save();
    if (selected)
        painter->fillRect(option.rect, withOpacity(currentAccent().primary, 0.08));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, withOpacity(colors.ink, 0.03));
    // Drawn after the background so the selection or hover tint does not cover it; bottom() is the
    // row's last pixel line.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), colors.borderSoft);
    const Layout parts = layout(option.rect, lead, option.font);
    QStyleOptionButton box;
    box.rect = parts.check;
    box.state = QStyle::State_Active | (selected ? QStyle::State_On : QStyle::State_Off);
    if (!m_look.busy)
        box.state |= QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
    paintTitle(*painter, parts, lead, option.font);
    // Empty when the pointer is not over this row; otherwise the helpers compare it with their
    // rectangles to highlight a part.
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    paintDetails(*painter, parts, lead, option.font, hover);
    paintButtons(*painter, parts, hover);
    painter->restore();
}

// Runs x from left to right over the name, value, status and, in compact rows, the stage. The
// widths of what follows the name are reserved first, so the name is the piece that gives way.
void CrmLeadRowDelegate::paintTitle(
    QPainter& painter, const Layout& parts, const QJsonObject& lead, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    const QFont strong = crmRowStrong(font);
    const std::optional<QString> value = crmPositiveValueText(lead);
    const std::optional<CrmStatusLook> status = crmStatusLook(crmLeadStatus(lead));
    // Compact layouts have no stage rectangle, so the pill follows the status here. Wide rows
    // leave this empty and use parts.stage at the end, so the stage is drawn once at most.
    const QString stage = m_look.compact ? crmLeadStageName(lead) : QString();
    const int valueWidth = value ? QFontMetrics(strong).horizontalAdvance(*value) : 0;
    int reserved = 0;
    if (value)
        reserved += valueWidth + 8;
    if (status)
        reserved += badgePill::size(font, status->label, true).width() + 8;
    if (!stage.isEmpty())
        reserved += std::min(badgePill::size(font, stage).width(), 140) + 8;
    const QRect area = parts.title;
    const QString name = crmLeadName(lead);
    // In a 242 px title with 156 px reserved, the name gets 86 px. It keeps 60 px even when the
    // reserve takes more than that leaves.
    const int nameRoom = std::max(60, area.width() - reserved);
    painter.setFont(strong);
    painter.setPen(colors.ink);
    // Shaped once each: eliding, drawing and measuring apart shaped every name three times.
    int x = area.left()
        + m_lines.draw(
            painter, QRect(area.left(), area.top(), nameRoom, area.height()), Qt::AlignLeft | Qt::AlignVCenter, name)
        + 8;
    // x stands 8 px past the width draw() returned for the name, so the value follows a short name
    // closely instead of starting after its whole room.
    if (value) {
        painter.setPen(currentAccent().primary);
        m_lines.draw(
            painter, QRect(x, area.top(), valueWidth + 2, area.height()), Qt::AlignLeft | Qt::AlignVCenter, *value);
        x += valueWidth + 8;
    }
    const int pillHeight = crmPillHeight(font);
    const int pillTop = area.top() + (area.height() - pillHeight) / 2;
    if (status) {
        const QSize size = badgePill::size(font, status->label, true);
        const BadgeColors tone = badgeColors(status->tone);
        badgePill::paint(
            painter, QRect(QPoint(x, pillTop), size), status->label, tone, font, themedIcon(status->icon, tone.text));
        x += size.width() + 8;
    }
    if (!stage.isEmpty()) {
        // The stage takes its natural width or what is left of the title, whichever is less; with
        // 24 px or less left it is dropped.
        const int width = std::min(badgePill::size(font, stage).width(), std::max(0, area.right() - x));
        if (width > 24)
            badgePill::paint(painter, QRect(x, pillTop, width, pillHeight), stage, badgeColors(BadgeTone::sage), font);
    }
    if (!parts.stage.isEmpty())
        badgePill::paint(painter, parts.stage, crmLeadStageName(lead), badgeColors(BadgeTone::sage), font);
}

// Walks the lines in the order layout() placed them, so the rectangles need no further arithmetic
// here.
void CrmLeadRowDelegate::paintDetails(QPainter& painter, const Layout& parts, const QJsonObject& lead,
    const QFont& font, std::optional<QPoint> hover) const
{
    const AppColorsExt& colors = appColors();
    const QFont small = crmRowSmall(font);
    int contact = 0;
    for (const auto& [kind, rect] : parts.details) {
        // Set anew for each line, because the responsible line leaves another pen behind.
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        switch (kind) {
        case CrmDetail::contact:
            m_lines.draw(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, parts.contacts.value(contact++));
            break;
        case CrmDetail::origin:
            m_lines.draw(painter, rect, Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("Origem: ") + originText(readText(lead, u"source")));
            break;
        case CrmDetail::responsible: {
            const QString name = readText(readMap(lead, u"assigned_user"), u"name").trimmed();
            const QRect avatar(rect.left(), rect.top(), crmRowAvatar, crmRowAvatar);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.sage100);
            painter.drawEllipse(avatar);
            painter.setPen(colors.sage800);
            // A user without a name gets an empty circle, as left(1) of an empty text is empty.
            painter.drawText(avatar, Qt::AlignCenter, name.left(1).toUpper());
            painter.setPen(colors.inkSoft);
            const QRect text = rect.adjusted(crmRowAvatar + 6, 0, 0, 0);
            m_lines.draw(painter, text, Qt::AlignLeft | Qt::AlignVCenter, name);
            break;
        }
        case CrmDetail::tags: {
            int x = rect.left();
            for (const QJsonObject& tag : readList(lead, u"tags")) {
                const QString label = readText(tag, u"name");
                const QSize size = badgePill::size(small, label);
                // Stops at the first tag that does not fit, even if a later one is shorter. On a
                // line from 42 to 386, tags of 100 px start at 42, 146 and 250; a fourth would
                // need to reach 454 and is left out. The break leaves the tag loop, not the
                // switch.
                if (x + size.width() > rect.right())
                    break;
                badgePill::paint(
                    painter, QRect(QPoint(x, rect.top()), size), label, badgeColors(BadgeTone::neutral), small);
                x += size.width() + 4;
            }
            break;
        }
        case CrmDetail::conversation:
            // The content is read again because the layout keeps only the line's rectangle.
            if (const std::optional<CrmConversationSignalContent> content = crmConversationSignalContent(lead))
                CrmConversationSignal::paint(painter, rect, *content, font, hover && rect.contains(*hover));
            break;
        }
    }
}

void CrmLeadRowDelegate::paintButtons(QPainter& painter, const Layout& parts, std::optional<QPoint> hover) const
{
    const QColor ink = appColors().inkMuted;
    for (const auto& [part, rect] : { std::pair { CrmRowPart::edit, parts.edit },
             std::pair { CrmRowPart::history, parts.history }, std::pair { CrmRowPart::menu, parts.menu } }) {
        // Compact rows have no edit and history rectangles, so only the menu is drawn there.
        if (rect.isEmpty())
            continue;
        if (hover && rect.contains(*hover)) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(appColors().ink, 0.06));
            painter.drawEllipse(rect.adjusted(2, 2, -2, -2));
        }
        const QRect icon(rect.center().x() - 9, rect.center().y() - 9, 18, 18);
        painter.drawPixmap(icon, iconPixmap(crmPartIcon(part), ink, 18));
    }
}

QSize CrmLeadRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model read each row's lines when the leads came.
    if (const auto* leads = qobject_cast<const CrmLeadListModel*>(index.model()))
        return { 300, height(leads->lines(index.row()), option.font) };
    // For any other model, such as a proxy, the lines are read from the lead on each call, which
    // gives the same height at a higher cost.
    return { 300, height(crmLeadRowLines(index.data(CrmLeadListModel::LeadRole).toJsonObject()), option.font) };
}

// Returning true keeps the event for the delegate; false leaves it to the view, which then treats
// it as a click on the row.
bool CrmLeadRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // A new press drops a mark nobody took, so an earlier part click cannot swallow a later click
    // on the row.
    if (event->type() == QEvent::MouseButtonPress)
        m_partClick = false;
    const CrmRowPart part = partAt(index, mouse->position().toPoint());
    if (part == CrmRowPart::none)
        return false;
    // The press is taken too, so a click on a part never counts as a click on the row.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Set before the signal, so slots already find the mark in place.
        m_partClick = true;
        // The rectangle is in viewport coordinates; a receiver placing something beside the part
        // has to map it from there.
        Q_EMIT partClicked(index.data(CrmLeadListModel::LeadRole).toJsonObject(), part, partRect(index, part));
    }
    return true;
}

bool CrmLeadRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Uses the same hit test as clicks, so a tip shows exactly where a click would reach that
    // part.
    const QString tip = crmPartTip(partAt(index, event->pos()));
    if (tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), tip, view->viewport());
    return true;
}

} // namespace oravela

#include "moc_crm_lead_row_delegate.cpp"

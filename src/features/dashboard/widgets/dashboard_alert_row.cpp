/*
 * Works out the size of one alert row and paints it, using the same sums for both. The size
 * methods lay the texts out through cached measures, and textRects() turns the final size into the
 * places where paintEvent() draws. fixedWidth() links the two: what it counts as taken must equal
 * what the painting puts beside the texts. A font or style change empties the caches and makes the
 * layout ask again.
 */
#include "features/dashboard/widgets/dashboard_alert_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

constexpr int alertRowMargin = 12;
constexpr int alertRowGap = 12;
constexpr int alertRowLineGap = 2;
constexpr int alertIconSize = 20;
constexpr int alertChevronSize = 18;

// A wrapped label's measures, as the label takes them: its preferred width tries narrower boxes while the
// text stays short, its minimum is its longest word on the height of one line. A label never given a text
// measures as an empty line.
QSize emptyLine(const QFont& font)
{
    const QFontMetrics metrics(font);
    return { metrics.averageCharWidth(), metrics.height() };
}

// No width limit is passed here, so this gives the text's own preferred box; wrapping at a real
// width is measured by wrappedHeight().
QSize wrappedHint(const WrapTextMeasure& measure, const QFont& font, const QString& text)
{
    return text.isEmpty() ? emptyLine(font) : measure.preferred(QWIDGETSIZE_MAX);
}

QSize wrappedMinimum(const WrapTextMeasure& measure, const QFont& font, const QString& text)
{
    return text.isEmpty() ? emptyLine(font) : measure.minimum(QWIDGETSIZE_MAX);
}

int wrappedHeight(const WrapTextMeasure& measure, const QFont& font, const QString& text, int width)
{
    return text.isEmpty() ? emptyLine(font).height() : measure.height(width);
}

} // namespace

// The content is already moved into m_content when the body runs, so the body reads only the
// member. Icon and chevron are rendered once, in the colours current at that moment.
DashboardAlertRow::DashboardAlertRow(Content content, QWidget* parent)
    : PressableWidget(parent)
    , m_content(std::move(content))
{
    setObjectName(QStringLiteral("dashboardAlertRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_content.title);
    setAccessibleDescription(m_content.summary);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_icon = iconPixmap(m_content.iconName, m_content.color, alertIconSize);
    m_chevron = iconPixmap(u"chevron_right", appColors().inkMuted, alertChevronSize);
    forgetMeasures();
}

QFont DashboardAlertRow::titleFont() const
{
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    return font;
}

// Width taken by everything but the texts: margins 24, icon 20, chevron 18 and two gaps of 12 make
// 86. A pill 24 wide adds itself and one more gap, giving 122. textRects() and paintEvent() place
// things by the same sums, so a change here has to be made there too.
int DashboardAlertRow::fixedWidth() const
{
    int width = 2 * alertRowMargin + alertIconSize + alertRowGap + alertRowGap + alertChevronSize;
    if (!m_content.count.isEmpty())
        width += pillSize().width() + alertRowGap;
    return width;
}

QSize DashboardAlertRow::pillSize() const
{
    if (!m_pill)
        m_pill = dashboardPillSize(font(), m_content.count);
    return *m_pill;
}

// Tallest of icon, chevron, texts and pill, margins not included. A title of 17 and a summary of
// 34 make 17 + 2 + 34 = 53. Without a summary the 2 px gap goes as well, and a 17 px title then
// leaves the height to the 20 px icon or a taller pill.
int DashboardAlertRow::contentHeight(int titleHeight, int summaryHeight) const
{
    const int text = titleHeight + (m_content.summary.isEmpty() ? 0 : alertRowLineGap + summaryHeight);
    int height = std::max({ alertIconSize, alertChevronSize, text });
    if (!m_content.count.isEmpty())
        height = std::max(height, pillSize().height());
    return height;
}

// Built on first use and kept until forgetMeasures(). It is made for one text in one font, so it
// must not survive a font change.
const WrapTextMeasure& DashboardAlertRow::titleMeasure() const
{
    if (!m_titleMeasure)
        m_titleMeasure.emplace(m_content.title, titleFont());
    return *m_titleMeasure;
}

const WrapTextMeasure& DashboardAlertRow::summaryMeasure() const
{
    if (!m_summaryMeasure)
        m_summaryMeasure.emplace(m_content.summary, font());
    return *m_summaryMeasure;
}

int DashboardAlertRow::titleHeight(int width) const
{
    return wrappedHeight(titleMeasure(), titleFont(), m_content.title, width);
}

int DashboardAlertRow::summaryHeight(int width) const
{
    return wrappedHeight(summaryMeasure(), font(), m_content.summary, width);
}

QSize DashboardAlertRow::sizeHint() const
{
    // Polishing can change the font, which arrives as a change event and clears the caches. It has
    // to come before the look at m_hint, or a size measured in the unstyled font could be
    // returned.
    ensurePolished();
    if (m_hint)
        return *m_hint;
    int textWidth = wrappedHint(titleMeasure(), titleFont(), m_content.title).width();
    if (!m_content.summary.isEmpty())
        textWidth = std::max(textWidth, wrappedHint(summaryMeasure(), font(), m_content.summary).width());
    const int width = fixedWidth() + textWidth;
    m_hint = QSize(width, heightForWidth(width));
    return *m_hint;
}

QSize DashboardAlertRow::minimumSizeHint() const
{
    ensurePolished();
    if (m_minimum)
        return *m_minimum;
    const QSize title = wrappedMinimum(titleMeasure(), titleFont(), m_content.title);
    QSize summary(0, 0);
    if (!m_content.summary.isEmpty())
        summary = wrappedMinimum(summaryMeasure(), font(), m_content.summary);
    m_minimum = QSize(fixedWidth() + std::max(title.width(), summary.width()),
        2 * alertRowMargin + contentHeight(title.height(), summary.height()));
    return *m_minimum;
}

int DashboardAlertRow::heightForWidth(int width) const
{
    ensurePolished();
    // Blank slots hold QSize(-1, -1); the height test keeps a query for width -1 from matching one
    // of them.
    for (const QSize& known : m_heights) {
        if (known.width() == width && known.height() >= 0)
            return known.height();
    }
    const int height = measuredHeight(width);
    // Slots are overwritten in turn, so with six of them the seventh new width replaces the
    // oldest.
    m_heights.at(m_nextHeight) = QSize(width, height);
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    return height;
}

void DashboardAlertRow::forgetMeasures() const
{
    m_heights.fill(QSize(-1, -1));
    m_nextHeight = 0;
    m_hint.reset();
    m_minimum.reset();
    m_titleMeasure.reset();
    m_summaryMeasure.reset();
    m_pill.reset();
}

int DashboardAlertRow::measuredHeight(int width) const
{
    const int textWidth = width - fixedWidth();
    const int title = titleHeight(textWidth);
    const int summary = m_content.summary.isEmpty() ? 0 : summaryHeight(textWidth);
    return 2 * alertRowMargin + contentHeight(title, summary);
}

DashboardAlertRow::Texts DashboardAlertRow::textRects(int width, int height) const
{
    const int textWidth = std::max(width - fixedWidth(), 0);
    const int room = height - 2 * alertRowMargin;
    const int left = alertRowMargin + alertIconSize + alertRowGap;
    if (m_content.summary.isEmpty())
        return { QRect(left, alertRowMargin, textWidth, room), {} };
    // Room beyond the two texts is shared between them, as a column layout shares it.
    const int title = titleHeight(textWidth);
    const int summary = summaryHeight(textWidth);
    const int shared = room - alertRowLineGap;
    // Each text gets half the shared room, the title taking the odd pixel, unless one needs more
    // than its half. With 74 to share, a title of 17 and a summary of 34 get 37 each; a summary of
    // 51 does not fit in 37, so it gets 51 and the title 23. A title taller than half is served
    // first.
    int titleRoom = (shared + 1) / 2;
    if (titleRoom < title)
        titleRoom = title;
    else if (shared - titleRoom < summary)
        titleRoom = shared - summary;
    const QRect titleRect(left, alertRowMargin, textWidth, titleRoom);
    const int summaryTop = titleRect.bottom() + 1 + alertRowLineGap;
    return { titleRect, QRect(left, summaryTop, textWidth, shared - titleRoom) };
}

void DashboardAlertRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The cached measures belong to the old font, so they are dropped before the layout is
        // told to ask for sizes again.
        forgetMeasures();
        updateGeometry();
    }
    PressableWidget::changeEvent(event);
}

void DashboardAlertRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(m_content.color, 0.2), 1));
    painter.setBrush(withOpacity(m_content.color, isHovered() ? 0.1 : 0.06));
    // The half-pixel inset keeps the 1 px outline inside the widget and on pixel centres, where it
    // stays sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Centred in the content's height the way a layout centres a fixed-size widget.
    const int room = height() - 2 * alertRowMargin;
    painter.drawPixmap(alertRowMargin, alertRowMargin + (room - alertIconSize) / 2, m_icon);
    const int chevronLeft = width() - alertRowMargin - alertChevronSize;
    painter.drawPixmap(chevronLeft, alertRowMargin + (room - alertChevronSize) / 2, m_chevron);
    if (!m_content.count.isEmpty()) {
        // Placed from the right edge inwards. At width 400 the chevron starts at 370, and a pill
        // 24 wide covers 334 to 358. The texts, 400 - 122 = 278 wide from 44, end at 322, one gap
        // before the pill.
        const int pillWidth = pillSize().width();
        const int pillRight = chevronLeft - alertRowGap;
        paintDashboardPill(painter, QRect(pillRight - pillWidth, alertRowMargin, pillWidth, room), font(),
            m_content.count, m_content.color, withOpacity(m_content.color, 0.12));
    }
    const Texts texts = textRects(width(), height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(titleFont());
    painter.drawText(texts.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_content.title);
    if (m_content.summary.isEmpty())
        return;
    painter.setFont(font());
    painter.drawText(texts.summary, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_content.summary);
}

} // namespace oravela

#include "moc_dashboard_alert_row.cpp"

/*
 * Builds, paints and animates one notice card. The constructor puts icon, message, optional action
 * and close button in a frame set in by the shadow margin, and leaves the card transparent.
 * animateIn and animateOut both run animateTo, whose steps go through setProgress; that updates
 * the opacity and emits progressChanged, on which the host moves the stack. Button presses leave
 * only as signals: the card neither hides nor deletes itself, so its holder does both after the
 * exit.
 */
#include "core/widgets/notices/app_notice_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>

namespace oravela {

namespace {

// Must stay below AppNoticeHost::removalDelay (280 ms), or the card would be discarded before it
// has faded out.
constexpr int animationMs = 180;
constexpr int iconSize = 20;
constexpr int closeIconSize = 16;
constexpr int touchSize = 48;

void drawCircleGlyph(QPainter& painter, const QRectF& box) { painter.drawEllipse(box.adjusted(1.5, 1.5, -1.5, -1.5)); }

// The ends of the bar are fractions of the box height, and the dot lies 0.17 further down: in a 20
// px box, 0.27 and 0.55 give a bar from 5.4 to 11 and a dot at 14.4.
void drawExclamation(QPainter& painter, const QRectF& box, double top, double bottom)
{
    const double x = box.center().x();
    painter.drawLine(QPointF(x, box.top() + box.height() * top), QPointF(x, box.top() + box.height() * bottom));
    painter.drawPoint(QPointF(x, box.top() + box.height() * (bottom + 0.17)));
}

// Uses the pen already set on the painter; its round caps turn each drawPoint into a round dot.
void drawGlyph(QPainter& painter, const QRectF& box, AppNoticeType type)
{
    const double h = box.height();
    const double w = box.width();
    switch (type) {
    case AppNoticeType::info: {
        drawCircleGlyph(painter, box);
        const double x = box.center().x();
        painter.drawPoint(QPointF(x, box.top() + h * 0.3));
        painter.drawLine(QPointF(x, box.top() + h * 0.45), QPointF(x, box.top() + h * 0.72));
        break;
    }
    case AppNoticeType::success: {
        drawCircleGlyph(painter, box);
        QPainterPath check;
        check.moveTo(box.left() + w * 0.3, box.top() + h * 0.52);
        check.lineTo(box.left() + w * 0.45, box.top() + h * 0.66);
        check.lineTo(box.left() + w * 0.71, box.top() + h * 0.38);
        painter.drawPath(check);
        break;
    }
    case AppNoticeType::warning: {
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top() + h * 0.1);
        triangle.lineTo(box.right() - w * 0.06, box.bottom() - h * 0.1);
        triangle.lineTo(box.left() + w * 0.06, box.bottom() - h * 0.1);
        triangle.closeSubpath();
        painter.drawPath(triangle);
        drawExclamation(painter, box, 0.4, 0.62);
        break;
    }
    case AppNoticeType::error:
        drawCircleGlyph(painter, box);
        drawExclamation(painter, box, 0.27, 0.55);
        break;
    }
}

QPixmap paintPixmap(int size, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    const qreal ratio = 2.0; // crisp on high-density screens, scaled down elsewhere
    QPixmap pixmap(QSize(size, size) * ratio);
    // Set before the painter opens, so drawing uses logical units: size 20 gives 40 x 40 pixels
    // but a box of 0 to 20.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(0, 0, size, size));
    return pixmap;
}

QString kindName(AppNoticeType type)
{
    switch (type) {
    case AppNoticeType::success:
        return QStringLiteral("success");
    case AppNoticeType::warning:
        return QStringLiteral("warning");
    case AppNoticeType::error:
        return QStringLiteral("error");
    case AppNoticeType::info:
        break;
    }
    return QStringLiteral("info");
}

} // namespace

AppNoticeCard::AppNoticeCard(AppNoticeType type, const QString& message, const QString& actionLabel, QWidget* parent)
    : QWidget(parent)
    , m_type(type)
    , m_frame(new QFrame(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    m_frame->setObjectName(QStringLiteral("appNoticeCard"));
    // Set before the card is first shown: a style sheet rule on this property is matched when the
    // widget is polished, not again when the value changes.
    m_frame->setProperty("noticeKind", kindName(type));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    outer->addWidget(m_frame);

    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(14, 4, 4, 4);
    row->setSpacing(10);

    auto* icon = new QLabel(m_frame);
    // Painted once, so a card already showing keeps the colour it was made with.
    icon->setPixmap(glyph(type, iconSize));
    icon->setFixedSize(iconSize, touchSize);
    icon->setAlignment(Qt::AlignCenter);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* text = new QLabel(message, m_frame);
    text->setObjectName(QStringLiteral("appNoticeMessage"));
    text->setWordWrap(true);
    // A message containing < or & is shown as written, never read as markup.
    text->setTextFormat(Qt::PlainText);
    // The first line sits level with the icon and the 48 px buttons.
    text->setContentsMargins(0, 14, 0, 14);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(text, 1, Qt::AlignTop);

    if (!actionLabel.isEmpty()) {
        auto* action = new QPushButton(actionLabel, m_frame);
        action->setObjectName(QStringLiteral("appNoticeAction"));
        action->setMinimumSize(touchSize, touchSize);
        action->setCursor(Qt::PointingHandCursor);
        connect(action, &QPushButton::clicked, this, &AppNoticeCard::actionClicked);
        row->addWidget(action, 0, Qt::AlignTop);
    }

    auto* close = new QPushButton(m_frame);
    close->setObjectName(QStringLiteral("appNoticeClose"));
    close->setAccessibleName(QStringLiteral("Fechar"));
    close->setIcon(appIcon(AppIconKind::close, appColors().inkMuted, closeIconSize));
    close->setIconSize(QSize(closeIconSize, closeIconSize));
    close->setFixedSize(touchSize, touchSize);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &AppNoticeCard::closeClicked);
    row->addWidget(close, 0, Qt::AlignTop);

    // Matches the initial m_progress of 0: the host shows the card one loop turn before animateIn
    // runs, and an opaque card would flash in between.
    m_opacity->setOpacity(0.0);
    setGraphicsEffect(m_opacity);
}

AppNoticeCard::~AppNoticeCard() = default;

QColor AppNoticeCard::kindColor(AppNoticeType type)
{
    const AppColorsExt& colors = appColors();
    switch (type) {
    case AppNoticeType::success:
        return colors.success;
    case AppNoticeType::warning:
        // The same amber in light and dark themes.
        return QColor::fromRgba(0xFFB4881F);
    case AppNoticeType::error:
        return colors.danger;
    case AppNoticeType::info:
        break;
    }
    return colors.info;
}

QPixmap AppNoticeCard::glyph(AppNoticeType type, int size)
{
    const QColor color = kindColor(type);
    return paintPixmap(size, [type, &color](QPainter& painter, const QRectF& box) {
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawGlyph(painter, box, type);
    });
}

void AppNoticeCard::animateIn() { animateTo(1.0); }

void AppNoticeCard::animateOut() { animateTo(0.0); }

// Starts from the current progress, not from an end point: a card dismissed at 0.6 while still
// entering fades from 0.6 to 0 without a jump.
void AppNoticeCard::animateTo(double target)
{
    // Two running animations would both write the progress. Stopping also deletes the old one
    // (DeleteWhenStopped), and the QPointer then clears itself.
    if (m_animation)
        m_animation->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(animationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(m_progress);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setProgress(value.toDouble()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AppNoticeCard::setProgress(double progress)
{
    // Stored before the signal goes out, because the host's place() reads progress() while
    // handling it.
    m_progress = progress;
    m_opacity->setOpacity(progress);
    // A fully shown card is drawn without the effect, so its text stays crisp.
    m_opacity->setEnabled(progress < 1.0);
    Q_EMIT progressChanged();
}

// Relies on the wrapping message label, which gives the layout a height for each width; without
// one heightForWidth answers -1. A card height of 76 means a frame of 56.
int AppNoticeCard::frameHeightForWidth(int width) const { return heightForWidth(width) - 2 * shadowMargin; }

void AppNoticeCard::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A soft shadow (elevation about 6) below the frame, fading outwards.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF frame = QRectF(m_frame->geometry()).translated(0, 2);
    // The lowest layer reaches 2 + 8 = 10 px below the frame, exactly shadowMargin; more layers or
    // a larger offset would be cut off at the widget's edge.
    constexpr int layers = 8;
    for (int i = layers; i >= 1; --i) {
        // Alpha runs from 0 at i = 8 to 7 at i = 1. The layers overlap, so the shadow adds up
        // towards the frame.
        painter.setBrush(QColor(0, 0, 0, int(64.0 / layers * (1.0 - double(i) / (layers + 1)))));
        painter.drawRoundedRect(frame.adjusted(-i, -i / 2.0, i, i), 8 + i, 8 + i);
    }
}

} // namespace oravela

#include "moc_app_notice_card.cpp"

#include "features/auth/widgets/auth_error_banner.h"

#include "core/theme/app_colors.h"
#include "features/auth/widgets/auth_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

namespace {

// The theme's colour scheme has no error container of its own, so the banner stands on the error colour itself
// and writes on it in the scheme's on-error colour.
QColor onError() { return appColors() == AppColorsExt::dark() ? QColor(0x2E, 0x10, 0x0A) : QColor(Qt::white); }

} // namespace

AuthErrorBanner::AuthErrorBanner(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("authErrorBanner"));
}

void AuthErrorBanner::buildContents()
{
    auto* icon = new QLabel(this);
    icon->setPixmap(AuthIcons::icon(AuthIconKind::errorOutline, appColors().danger, 20).pixmap(20, 20));
    icon->setFixedSize(20, 20);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    applyTextColour();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    // Made after the banner may have been shown: shown with it from now on.
    icon->show();
    m_text->show();
}

void AuthErrorBanner::setMessage(const QString& message)
{
    if (!m_text && message.isEmpty())
        return;
    if (!m_text)
        buildContents();
    m_text->setText(message);
}

void AuthErrorBanner::showKeepingSpace(const QString& message)
{
    if (message.isEmpty()) {
        // The last text stays, holding the height the banner had.
        setVisible(false);
        return;
    }
    setMessage(message);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    setVisible(true);
}

void AuthErrorBanner::applyTextColour()
{
    // Its own sheet: the application's would draw a label in the ink colour over any palette.
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(onError().name()));
}

void AuthErrorBanner::changeEvent(QEvent* event)
{
    // A change of theme restyles every widget.
    if (event->type() == QEvent::StyleChange && m_text)
        applyTextColour();
    QFrame::changeEvent(event);
}

QString AuthErrorBanner::message() const { return m_text ? m_text->text() : QString(); }

void AuthErrorBanner::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QColor fill = colors.danger;
    fill.setAlphaF(0.65);
    QColor border = colors.danger;
    border.setAlphaF(0.35);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oravela

#include "moc_auth_error_banner.cpp"

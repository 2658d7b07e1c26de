#include "features/auth/widgets/auth_error_banner.h"

#include "core/theme/app_colors.h"
#include "features/auth/widgets/auth_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

namespace {

// The theme has no error-container colour of its own: a light tint of the error colour over the surface
// keeps the message readable in both themes.
QColor errorContainer(const AppColorsExt& colors)
{
    QColor tint = colors.danger;
    tint.setAlphaF(0.16);
    const qreal a = tint.alphaF();
    const QColor base = colors.surface;
    return QColor::fromRgbF(base.redF() * (1 - a) + tint.redF() * a, base.greenF() * (1 - a) + tint.greenF() * a,
        base.blueF() * (1 - a) + tint.blueF() * a);
}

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
    m_text->setProperty("textRole", QStringLiteral("danger"));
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

QString AuthErrorBanner::message() const { return m_text ? m_text->text() : QString(); }

void AuthErrorBanner::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QColor fill = errorContainer(colors);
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

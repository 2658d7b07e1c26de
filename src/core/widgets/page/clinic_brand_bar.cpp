/*
 * Shows a logo, a title and an optional subtitle on a painted background whose colour can change
 * with a fade. Two colours are kept: m_target is the one asked for, which color and foreground go
 * by, and m_shown is the one painted now, which the animation moves towards the target. decodeLogo
 * stands apart and turns a "data:" text into the bytes that Content takes.
 */
#include "core/widgets/page/clinic_brand_bar.h"

#include "core/theme/hex_color.h"
#include "core/widgets/foundation/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int kLogoHeight = 48;
constexpr int kLogoMaxWidth = 160;

// A white rounded box holding the logo scaled to fit whole.
QLabel* logoBox(const QByteArray& bytes)
{
    auto* box = new QLabel;
    box->setObjectName(QStringLiteral("clinicBrandLogo"));
    box->setStyleSheet(QStringLiteral("background: white; border-radius: 6px;"));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedHeight(kLogoHeight);
    QPixmap logo;
    if (logo.loadFromData(bytes)) {
        logo = logo.scaled(kLogoMaxWidth, kLogoHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        box->setPixmap(logo);
        // The box follows the scaled logo between 48 and 160: a 300x100 image becomes 144x48 in a
        // box 144 wide, while a 40x80 one becomes 24x48 and is centred in a box 48 wide.
        box->setFixedWidth(std::min(kLogoMaxWidth, std::max(kLogoHeight, logo.width())));
    } else {
        box->setFixedWidth(kLogoHeight);
    }
    return box;
}

} // namespace

ClinicBrandBar::ClinicBrandBar(const Content& content, QWidget* parent)
    : QWidget(parent)
    , m_shown(content.brandColor.value_or(QColor::fromRgba(defaultColor)))
    , m_target(m_shown)
    , m_fade(new QVariantAnimation(this))
    , m_title(new ElidedLabel(content.title))
{
    setObjectName(QStringLiteral("clinicBrandBar"));
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.value<QColor>();
        update();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    if (content.logo)
        row->addWidget(logoBox(*content.logo));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    column->addWidget(m_title);
    if (!content.subtitle.isEmpty()) {
        m_subtitle = new ElidedLabel(content.subtitle);
        QFont small = m_subtitle->font();
        small.setPixelSize(12);
        m_subtitle->setFont(small);
        column->addWidget(m_subtitle);
    }
    row->addLayout(column, 1);
    applyForeground();
}

void ClinicBrandBar::setBrandColor(const std::optional<QColor>& color)
{
    const QColor target = color.value_or(QColor::fromRgba(defaultColor));
    // Compared with the target, not the painted colour, so asking again for the same colour during
    // a fade does not restart it.
    if (target == m_target)
        return;
    m_target = target;
    m_fade->stop();
    // Starts from the colour on screen, so a change in the middle of a fade goes on without a
    // jump.
    m_fade->setStartValue(m_shown);
    m_fade->setEndValue(target);
    m_fade->start();
    // The text takes its final colour at once, while the background is still fading.
    applyForeground();
}

// The cast relies on the constructor having installed a QHBoxLayout. The text column takes the
// spare width, which pushes the control to the end; a second call adds another after it.
void ClinicBrandBar::setTrailing(QWidget* trailing) { static_cast<QHBoxLayout*>(layout())->addWidget(trailing); }

QColor ClinicBrandBar::foreground() const { return brandForeground(m_target); }

std::optional<QByteArray> ClinicBrandBar::decodeLogo(const std::optional<QString>& text)
{
    if (!text || !text->startsWith(QStringLiteral("data:")))
        return std::nullopt;
    const qsizetype comma = text->indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // Everything between "data:" and the first comma: for "data:image/png;base64,AAAA" the comma
    // is at 21, so 16 characters are taken, "image/png;base64".
    const QString header = text->mid(5, comma - 5);
    const QByteArray payload = text->mid(comma + 1).toLatin1();
    if (!header.endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromPercentEncoding(payload);
    // Strict decoding: one character outside the alphabet gives no logo rather than damaged bytes.
    auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

void ClinicBrandBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_shown);
}

void ClinicBrandBar::applyForeground()
{
    const QColor text = foreground();
    m_title->setColor(text);
    if (m_subtitle) {
        QColor soft = text;
        // The subtitle is the same colour, softened: an opaque title gives a subtitle at 0.75.
        soft.setAlphaF(text.alphaF() * 0.75);
        m_subtitle->setColor(soft);
    }
}

} // namespace oravela

#include "moc_clinic_brand_bar.cpp"

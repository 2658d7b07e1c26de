#include "features/access/widgets/permission_chip.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

constexpr int permissionChipPadding = 10;
constexpr int permissionChipTick = 14;
constexpr int permissionChipMaxLines = 4;

} // namespace

PermissionChip::PermissionChip(const QString& label, bool percentage, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_percentage(percentage)
{
    setObjectName(QStringLiteral("permissionChip"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString PermissionChip::shownLabel() const { return m_percentage ? m_label + QStringLiteral(" (%)") : m_label; }

void PermissionChip::setState(bool selected, PermissionChipLook look)
{
    m_selected = selected;
    m_look = look;
    setCursor(isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    switch (look) {
    case PermissionChipLook::implied:
        setToolTip(QStringLiteral("Concedido automaticamente por Editar ou Excluir"));
        break;
    case PermissionChipLook::heldNotGrantable:
        setToolTip(QStringLiteral("Seu acesso não tem esta permissão: desmarque para salvar."));
        break;
    case PermissionChipLook::notGrantable:
        setToolTip(QStringLiteral("Seu acesso não tem esta permissão, então você não pode entregá-la. Peça a um "
                                  "administrador da clínica."));
        break;
    case PermissionChipLook::plain:
        setToolTip({});
        break;
    }
    update();
}

bool PermissionChip::isTappable() const
{
    return m_look == PermissionChipLook::plain || m_look == PermissionChipLook::heldNotGrantable;
}

void PermissionChip::setMaximumLabelWidth(int width)
{
    m_maxLabelWidth = std::max(48, width);
    updateGeometry();
}

QRect PermissionChip::labelRect(int width) const
{
    const QFontMetrics metrics(font());
    return metrics.boundingRect(QRect(0, 0, width, metrics.lineSpacing() * permissionChipMaxLines),
        Qt::TextWordWrap | Qt::AlignLeft, shownLabel());
}

QSize PermissionChip::sizeHint() const
{
    const QRect text = labelRect(m_maxLabelWidth);
    const int lines = std::min(permissionChipMaxLines, std::max(1, text.height() / fontMetrics().lineSpacing()));
    const int height = std::max(32, lines * fontMetrics().lineSpacing() + 12);
    return { text.width() + 2 * permissionChipPadding + permissionChipTick + 6, height };
}

QSize PermissionChip::minimumSizeHint() const { return sizeHint(); }

void PermissionChip::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colors.surface;
    QColor border = colors.border;
    QColor text = colors.ink;
    if (m_look == PermissionChipLook::heldNotGrantable) {
        fill = QColor::fromRgb(0xFDECEA);
        border = colors.danger;
        text = colors.danger;
    } else if (m_selected) {
        fill = colors.sage100;
        border = colors.sage500;
        text = colors.sage900;
    }
    if (m_look == PermissionChipLook::notGrantable || m_look == PermissionChipLook::implied)
        painter.setOpacity(0.6);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? colors.sage700 : border, hasFocus() ? 2 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, 8, 8);
    int x = permissionChipPadding;
    if (m_selected) {
        painter.drawPixmap(x, (height() - permissionChipTick) / 2, iconPixmap(u"check", text, permissionChipTick));
    } else if (m_look == PermissionChipLook::notGrantable) {
        painter.drawPixmap(x, (height() - permissionChipTick) / 2, iconPixmap(u"block", text, permissionChipTick));
    }
    x += permissionChipTick + 6;
    painter.setPen(text);
    painter.drawText(QRect(x, 0, width() - x - permissionChipPadding, height()),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, shownLabel());
}

void PermissionChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isTappable())
        Q_EMIT tapped();
    event->accept();
}

void PermissionChip::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && isTappable()) {
        Q_EMIT tapped();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace oravela

#include "moc_permission_chip.cpp"

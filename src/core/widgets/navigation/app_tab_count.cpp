/*
 * Paints a tab's count as bare text and keeps the widget exactly as large as that text, resizing
 * itself when the number changes.
 */
#include "core/widgets/navigation/app_tab_count.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace oravela {

AppTabCount::AppTabCount(qsizetype count, QWidget* parent)
    : QWidget(parent)
    , m_text(QString::number(count))
{
    setObjectName(QStringLiteral("appTabCount"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // m_text is already set by the initializer list, so the hint measures the real number.
    resize(sizeHint());
}

void AppTabCount::setCount(qsizetype count)
{
    const QString text = QString::number(count);
    if (text == m_text)
        return;
    // Replaced before the resize, since sizeHint measures m_text; updateGeometry then tells a
    // parent layout that the hint has changed.
    m_text = text;
    resize(sizeHint());
    updateGeometry();
    update();
}

void AppTabCount::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize AppTabCount::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_text), metrics.height() };
}

void AppTabCount::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The same inks as the tab's label (selected or not).
    painter.setPen(m_selected ? appColors().ink : appColors().inkMuted);
    painter.setOpacity(opacity);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace oravela

#include "moc_app_tab_count.cpp"

/*
 * Stacks a coloured figure over its caption in a small widget whose number and text are fixed at
 * construction.
 */
#include "features/patients/widgets/import_stat_chip.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

// m_label is created first but added to the column after the figure, which puts it underneath. The
// right margin of 16 separates chips placed side by side.
ImportStatChip::ImportStatChip(const QString& label, qint64 count, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_count(count)
{
    setObjectName(QStringLiteral("importStatChip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 16, 0);
    column->setSpacing(0);
    auto* figure = new QLabel(QString::number(count), this);
    figure->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 700; color: %1;").arg(color.name()));
    m_label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(color.name()));
    column->addWidget(figure);
    column->addWidget(m_label);
}

QString ImportStatChip::label() const { return m_label->text(); }

} // namespace oravela

#include "moc_import_stat_chip.cpp"

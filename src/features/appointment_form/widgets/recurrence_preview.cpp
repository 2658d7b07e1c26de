#include "features/appointment_form/widgets/recurrence_preview.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* recurrenceCell(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

QColor recurrenceCheckColor(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return appColors().success;
    case OccurrenceCheck::busy:
    case OccurrenceCheck::attention:
        return appColors().gold500;
    case OccurrenceCheck::checking:
    case OccurrenceCheck::failed:
        break;
    }
    return appColors().inkMuted;
}

AppIconKind recurrenceCheckIcon(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return AppIconKind::check;
    case OccurrenceCheck::busy:
    case OccurrenceCheck::attention:
    case OccurrenceCheck::failed:
        return AppIconKind::errorOutline;
    case OccurrenceCheck::checking:
        break;
    }
    return AppIconKind::clock;
}

QString recurrenceCheckTip(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("Horário livre \u2014 clique para ver a agenda do dia");
    case OccurrenceCheck::busy:
        return QStringLiteral("Horário ocupado \u2014 clique para ver a agenda do dia e ajustar");
    case OccurrenceCheck::attention:
        return QStringLiteral("Horário com avisos \u2014 clique para ver a agenda do dia e ajustar");
    case OccurrenceCheck::failed:
        return QStringLiteral("Não foi possível verificar \u2014 clique para ver a agenda do dia");
    case OccurrenceCheck::checking:
        break;
    }
    return QStringLiteral("Verificando a disponibilidade \u2014 clique para ver a agenda do dia");
}

QPushButton* recurrenceIconButton(AppIconKind icon, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(appIcon(icon, appColors().inkSoft, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFlat(true);
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; min-height: 0px; padding: 4px; }"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString recurrenceDateText(const QDateTime& start)
{
    const QString text
        = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(start, QStringLiteral("ddd, dd/MM/yyyy"));
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

OccurrenceCheck occurrenceCheckOf(const std::optional<AvailabilityVerdict>& verdict)
{
    if (!verdict)
        return OccurrenceCheck::checking;
    switch (verdict->kind) {
    case AvailabilityKind::free:
        return OccurrenceCheck::free;
    case AvailabilityKind::issues:
        return verdict->conflicts.isEmpty() ? OccurrenceCheck::attention : OccurrenceCheck::busy;
    case AvailabilityKind::unchecked:
        break;
    }
    return OccurrenceCheck::failed;
}

QString occurrenceCheckText(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("Livre");
    case OccurrenceCheck::busy:
        return QStringLiteral("Ocupado");
    case OccurrenceCheck::attention:
        return QStringLiteral("Atenção");
    case OccurrenceCheck::failed:
        return QStringLiteral("Não verificado");
    case OccurrenceCheck::checking:
        break;
    }
    return QStringLiteral("Checando");
}

RecurrencePreview::RecurrencePreview(QWidget* parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("recurrencePreview"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#recurrencePreview { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    m_heading->setProperty("textRole", QStringLiteral("title"));
    layout->addWidget(m_heading);
    layout->addLayout(m_grid);
    m_grid->setHorizontalSpacing(14);
    m_grid->setColumnStretch(1, 1);
}

void RecurrencePreview::clearRows()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
}

void RecurrencePreview::showOccurrences(
    const QList<QDateTime>& starts, int durationMinutes, const QMap<int, AvailabilityVerdict>& verdicts)
{
    clearRows();
    const qsizetype count = starts.size();
    m_heading->setText(QStringLiteral("%1 %2").arg(count).arg(
        count == 1 ? QStringLiteral("agendamento será criado") : QStringLiteral("agendamentos serão criados")));
    const QStringList headers { QStringLiteral("Status"), QStringLiteral("Data"), QStringLiteral("Início"),
        QStringLiteral("Dur."), QStringLiteral("Fim") };
    for (int column = 0; column < headers.size(); ++column)
        m_grid->addWidget(recurrenceCell(headers.at(column), this), 0, column);
    for (int i = 0; i < count; ++i)
        addRow(i, starts.at(i), durationMinutes,
            occurrenceCheckOf(verdicts.contains(i) ? std::optional(verdicts.value(i)) : std::nullopt), count > 1);
    // Cells added to a shown table would wait for the next pass to appear; its height is needed now.
    for (int i = 0; i < m_grid->count(); ++i)
        if (QWidget* cell = m_grid->itemAt(i)->widget())
            cell->show();
    updateGeometry();
}

void RecurrencePreview::addRow(
    int index, const QDateTime& start, int durationMinutes, OccurrenceCheck check, bool removable)
{
    Row row;
    const QColor color = recurrenceCheckColor(check);
    row.status = new QPushButton(occurrenceCheckText(check) + QStringLiteral("  \u203A"), this);
    row.status->setIcon(appIcon(recurrenceCheckIcon(check), color, 16));
    row.status->setFlat(true);
    row.status->setCursor(Qt::PointingHandCursor);
    row.status->setToolTip(recurrenceCheckTip(check));
    row.status->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; text-align: left; min-width: 0px; min-height: 28px; padding: 2px 6px; }")
                                  .arg(color.name()));
    connect(row.status, &QPushButton::clicked, this, [this, index] { emit statusClicked(index); });
    row.texts = { occurrenceCheckText(check), recurrenceDateText(start), start.toString(u"HH:mm"),
        QStringLiteral("%1m").arg(durationMinutes), start.addSecs(qint64(durationMinutes) * 60).toString(u"HH:mm") };
    m_grid->addWidget(row.status, index + 1, 0);
    for (int column = 1; column < row.texts.size(); ++column)
        m_grid->addWidget(new QLabel(row.texts.at(column), this), index + 1, column);
    row.edit = recurrenceIconButton(AppIconKind::calendar, QStringLiteral("Ajustar dia/horário"), this);
    row.remove = recurrenceIconButton(
        AppIconKind::remove, QStringLiteral("Excluir (mantém o total: acrescenta uma no fim)"), this);
    row.remove->setEnabled(removable);
    connect(row.edit, &QPushButton::clicked, this, [this, index] { emit editClicked(index); });
    connect(row.remove, &QPushButton::clicked, this, [this, index] { emit removeClicked(index); });
    m_grid->addWidget(row.edit, index + 1, 5);
    m_grid->addWidget(row.remove, index + 1, 6);
    m_rows.append(row);
}

QString RecurrencePreview::heading() const { return m_heading->text(); }

QStringList RecurrencePreview::statusTexts() const
{
    QStringList texts;
    for (const Row& row : m_rows)
        texts.append(row.texts.constFirst());
    return texts;
}

QStringList RecurrencePreview::rowTexts(int index) const { return m_rows.value(index).texts; }

QPushButton* RecurrencePreview::statusButton(int index) const { return m_rows.value(index).status; }

QPushButton* RecurrencePreview::editButton(int index) const { return m_rows.value(index).edit; }

QPushButton* RecurrencePreview::removeButton(int index) const { return m_rows.value(index).remove; }

} // namespace oravela

#include "moc_recurrence_preview.cpp"

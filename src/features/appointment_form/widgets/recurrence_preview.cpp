#include "features/appointment_form/widgets/recurrence_preview.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* recurrenceCell(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

QString recurrenceCheckColor(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("#5A8B6C");
    case OccurrenceCheck::busy:
        return QStringLiteral("#C45C4C");
    case OccurrenceCheck::checking:
    case OccurrenceCheck::failed:
        break;
    }
    return QStringLiteral("#6F7873");
}

} // namespace

QString occurrenceCheckText(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("Livre");
    case OccurrenceCheck::busy:
        return QStringLiteral("Ocupado");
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
    setStyleSheet(QStringLiteral("#recurrencePreview { border: 1px solid palette(mid); border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    m_heading->setProperty("textRole", QStringLiteral("title"));
    layout->addWidget(m_heading);
    layout->addLayout(m_grid);
    m_grid->setHorizontalSpacing(14);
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
    m_statuses.clear();
}

void RecurrencePreview::showOccurrences(
    const QList<QDateTime>& starts, int durationMinutes, const QMap<int, OccurrenceCheck>& checks)
{
    clearRows();
    const qsizetype count = starts.size();
    m_heading->setText(QStringLiteral("%1 %2").arg(count).arg(
        count == 1 ? QStringLiteral("agendamento será criado") : QStringLiteral("agendamentos serão criados")));
    const QStringList headers { QStringLiteral("Status"), QStringLiteral("Data"), QStringLiteral("Início"),
        QStringLiteral("Dur."), QStringLiteral("Fim") };
    for (int column = 0; column < headers.size(); ++column)
        m_grid->addWidget(recurrenceCell(headers.at(column), this), 0, column);
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < count; ++i) {
        const QDateTime& start = starts.at(i);
        const OccurrenceCheck check = checks.value(i, OccurrenceCheck::checking);
        auto* status = new QLabel(occurrenceCheckText(check), this);
        status->setStyleSheet(QStringLiteral("color: %1;").arg(recurrenceCheckColor(check)));
        m_statuses.append(status);
        m_grid->addWidget(status, i + 1, 0);
        m_grid->addWidget(new QLabel(locale.toString(start, QStringLiteral("ddd, dd/MM/yyyy")), this), i + 1, 1);
        m_grid->addWidget(new QLabel(start.toString(u"HH:mm"), this), i + 1, 2);
        m_grid->addWidget(new QLabel(QStringLiteral("%1 min").arg(durationMinutes), this), i + 1, 3);
        m_grid->addWidget(new QLabel(start.addSecs(qint64(durationMinutes) * 60).toString(u"HH:mm"), this), i + 1, 4);
    }
}

QString RecurrencePreview::heading() const { return m_heading->text(); }

QStringList RecurrencePreview::statusTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_statuses)
        texts.append(label->text());
    return texts;
}

} // namespace oravela

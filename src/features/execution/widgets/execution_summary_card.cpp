/*
 * Builds a tinted panel with the visit's main facts in a grid of two columns, read from the
 * appointment's JSON. The constructor fills the cells once, except the professional's:
 * setMembers() replaces that one each time it is called, first with an empty list from the
 * constructor and again when the members are known. Missing values are shown as a dash, while
 * empty notes add nothing.
 */
#include "features/execution/widgets/execution_summary_card.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/member_options.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/execution/widgets/execution_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Text made only of spaces counts as empty, and other text loses the spaces around it.
QString summaryOrDash(const QString& text)
{
    return text.trimmed().isEmpty() ? QString::fromUtf8("—") : text.trimmed();
}

} // namespace

ExecutionSummaryTime executionSummaryTime(const QJsonObject& appointment, const ClinicClock& clock)
{
    const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
    // Without a readable start there is neither a day nor a duration to show, even if the end is
    // known.
    if (!start)
        return { QString::fromUtf8("—"), QString::fromUtf8("—") };
    const QDateTime local = clock.at(*start);
    QString time = local.toString(QStringLiteral("HH:mm"));
    // From 14:00 to 14:45 there are 2700 seconds, and 2700 / 60 gives "14:00 · 45min". The
    // division drops leftover seconds. Without a readable end only the hour is shown.
    if (const std::optional<QDateTime> end = parseServiceInstant(appointment.value(u"ends_at")))
        time += QStringLiteral(" · %1min").arg(start->secsTo(*end) / 60);
    return { local.toString(QStringLiteral("dd/MM/yyyy")), time };
}

ExecutionSummaryCard::ExecutionSummaryCard(QJsonObject appointment, QWidget* parent)
    : QFrame(parent)
    , m_appointment(std::move(appointment))
    , m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("executionSummaryCard"));
    // A lightly tinted panel, apart from the cards of the blocks under it.
    QColor tint = currentAccent().primary;
    tint.setAlphaF(0.06f);
    // The selector goes by object name because labels are frames too: a plain QFrame rule would
    // draw the border around each of them.
    setStyleSheet(
        QStringLiteral("QFrame#executionSummaryCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(tint.name(QColor::HexArgb), appColors().borderSoft.name()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(executionLabel(QStringLiteral("Resumo"), QStringLiteral("subtitle"), this));
    // The grid was created without a parent and gets its owner here, before any cell is added.
    layout->addLayout(m_grid);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    const ExecutionSummaryTime when = executionSummaryTime(m_appointment, readProvider(clinicClockProvider));
    addItem(0, 0, QStringLiteral("Paciente"), summaryOrDash(readText(m_appointment, u"patient_name")));
    addItem(0, 1, QString::fromUtf8("Serviço"), summaryOrDash(readText(m_appointment, u"service")));
    addItem(1, 0, QStringLiteral("Data"), when.date);
    addItem(1, 1, QString::fromUtf8("Horário"), when.time);
    addItem(2, 1, QStringLiteral("Sala"), summaryOrDash(readText(m_appointment, u"room")));
    // Until the members arrive the professional is shown from the appointment's own name.
    setMembers({});
    if (const QString notes = readText(m_appointment, u"notes").trimmed(); !notes.isEmpty()) {
        QLabel* box = executionLabel(notes, QString(), this);
        box->setObjectName(QStringLiteral("executionSummaryNotes"));
        layout->addWidget(box);
    }
}

void ExecutionSummaryCard::setMembers(const JsonList& members)
{
    // The cell is empty on the first call. Later the old item leaves the grid before it is
    // deleted, taking its caption and value along, so that cells do not pile up in the same place.
    if (QLayoutItem* old = m_grid->itemAtPosition(2, 0)) {
        QWidget* item = old->widget();
        m_grid->removeWidget(item);
        delete item;
    }
    const QString name = professionalDisplayName(members, readText(m_appointment, u"professional_name")).trimmed();
    // Without a name there is nothing to make an avatar from, so a plain dash is shown.
    if (name.isEmpty())
        addItem(2, 0, QStringLiteral("Profissional"), summaryOrDash(name));
    else
        addItem(2, 0, QStringLiteral("Profissional"), new MemberAvatarRow(name, QString(), 22, this));
}

void ExecutionSummaryCard::addItem(int row, int column, const QString& caption, const QString& value)
{
    addItem(row, column, caption, executionLabel(value, QString(), this));
}

void ExecutionSummaryCard::addItem(int row, int column, const QString& caption, QWidget* value)
{
    auto* item = new QWidget(this);
    auto* lines = new QVBoxLayout(item);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(executionLabel(caption, QStringLiteral("caption"), item));
    // The layout makes the value a child of the item, whatever parent it was created with, so
    // deleting the item in setMembers() deletes it too.
    lines->addWidget(value);
    m_grid->addWidget(item, row, column);
}

} // namespace oravela

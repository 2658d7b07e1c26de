/*
 * Shows the minutes worked today, a progress bar and one line for each punch. The header and the
 * bar are built once and updated in place by setMinutes(), while setEntries() discards the whole
 * rows widget and puts a new one in a fixed slot of the layout. The two share no state, so they
 * can be called in either order. A punch with coordinates gets a button that hands its entry to
 * the callback given at construction.
 */
#include "features/time_clock/widgets/today_punches_card.h"

#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "features/time_clock/models/time_clock_coordinates.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/models/time_clock_status.h"
#include "features/time_clock/widgets/shift_progress_bar.h"
#include "features/time_clock/widgets/time_clock_badges.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

TodayPunchesCard::TodayPunchesCard(OpenLocation openLocation, QWidget* parent)
    : QWidget(parent)
    , m_openLocation(std::move(openLocation))
    , m_worked(new QLabel(this))
    , m_bar(new ShiftProgressBar(this))
{
    setObjectName(QStringLiteral("todayPunchesCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Hoje"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(title);
    header->addStretch(1);
    m_worked->setObjectName(QStringLiteral("punchWorked"));
    m_worked->setProperty("textRole", QStringLiteral("muted"));
    header->addWidget(m_worked);
    column->addLayout(header);
    column->addWidget(m_bar);
    // This slot keeps the rows below the bar however often they are rebuilt; it has to exist
    // before the setEntries() call that ends the constructor.
    m_rowsSlot = new QVBoxLayout;
    m_rowsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rowsSlot);
    setEntries({});
}

void TodayPunchesCard::setMinutes(int worked, int expected)
{
    QString text = QStringLiteral("Trabalhado: ") + timeClockHoursText(worked);
    // Without expected minutes the journey part is left out of the text, but the bar still
    // receives both numbers.
    if (expected >= 1)
        text += QStringLiteral(" · Jornada: ") + timeClockHoursText(expected);
    m_worked->setText(text);
    m_bar->setMinutes(worked, expected);
}

QString TodayPunchesCard::workedText() const { return m_worked->text(); }

void TodayPunchesCard::setEntries(const JsonList& entries)
{
    // deleteLater() frees the old rows only once control is back in the event loop, so they are
    // hidden now to keep them from showing beside the new ones. The delay also lets a click
    // handler of an old row finish if it led here.
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget(this);
    m_rows->setObjectName(QStringLiteral("todayPunchRows"));
    auto* column = new QVBoxLayout(m_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (entries.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhuma batida registrada hoje."), m_rows);
        none->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(none);
    }
    for (const QJsonObject& entry : entries)
        column->addWidget(buildRow(entry, m_rows));
    m_rowsSlot->addWidget(m_rows);
    // A widget added under a parent that is already visible does not appear at once by itself.
    m_rows->show();
}

QWidget* TodayPunchesCard::buildRow(const QJsonObject& entry, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("todayPunchRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(newPunchTypeBadge(entry.value(u"type").toString(), row));
    const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"punched_at"));
    // An entry that yields no clinic time still gets its row, with a dash in place of the time.
    auto* time = new QLabel(at ? at->toString(QStringLiteral("HH:mm")) : QStringLiteral("—"), row);
    // A QLabel otherwise guesses from its content whether the text is rich text.
    time->setTextFormat(Qt::PlainText);
    time->setObjectName(QStringLiteral("todayPunchTime"));
    line->addWidget(time);
    line->addStretch(1);
    if (timeClockEntryCoordinates(entry)) {
        auto* place = new AppIconButton(AppIconKind::search, QStringLiteral("Ver local da batida"), row, 18, 32);
        place->setIconName(QStringLiteral("place"));
        place->setObjectName(QStringLiteral("todayPunchPlace"));
        // The entry is captured by value because the button outlives the list given to
        // setEntries(). The check matters since calling an empty std::function throws.
        connect(place, &QAbstractButton::clicked, this, [this, entry] {
            if (m_openLocation)
                m_openLocation(entry);
        });
        line->addWidget(place);
    }
    // The badge takes the place of the source, so an adjusted punch does not show where it came
    // from.
    if (timeClockFlag(entry, u"adjusted")) {
        line->addWidget(
            newTimeClockBadge(QStringLiteral("Ajustada"), TimeClockTone::gold, QStringLiteral("edit"), row));
    } else {
        auto* source = new QLabel(timeClockSource(entry.value(u"source").toString()).shortLabel, row);
        source->setTextFormat(Qt::PlainText);
        source->setProperty("textRole", QStringLiteral("caption"));
        line->addWidget(source);
    }
    return row;
}

} // namespace oravela

#include "moc_today_punches_card.cpp"

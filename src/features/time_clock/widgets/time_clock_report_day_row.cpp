#include "features/time_clock/widgets/time_clock_report_day_row.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/time_clock/models/time_clock_coordinates.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/models/time_clock_report.h"
#include "features/time_clock/widgets/punch_location_dialog.h"
#include "features/time_clock/widgets/shift_progress_bar.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* dayLabel(const QString& text, QWidget* parent, const char* role = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (role)
        label->setProperty("textRole", QLatin1String(role));
    return label;
}

QString chipIcon(const QString& type)
{
    if (type == u"lunch_out" || type == u"lunch_in")
        return QStringLiteral("restaurant");
    return type == u"in" ? QStringLiteral("login") : QStringLiteral("logout");
}

} // namespace

TimeClockReportDayRow::TimeClockReportDayRow(const QJsonObject& day, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timeClockReportDayRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(buildDate(day), 0, Qt::AlignTop);
    row->addWidget(buildItems(day), 1);
    column->addLayout(row);
    const qint64 expected = timeClockReportNumber(day, u"expected_minutes");
    if (expected > 0 && !day.value(u"excused").toBool()) {
        auto* bar = new ShiftProgressBar(this, 8);
        const qint64 worked = timeClockReportNumber(day, u"worked_minutes");
        bar->setMinutes(int(std::min<qint64>(worked, 1 << 30)), int(std::min<qint64>(expected, 1 << 30)));
        column->addWidget(bar);
    }
}

QWidget* TimeClockReportDayRow::buildDate(const QJsonObject& day)
{
    auto* box = new QWidget(this);
    box->setFixedWidth(112);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QDate date = QDate::fromString(readText(day, u"date"), Qt::ISODate);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    column->addWidget(dayLabel(
        date.isValid() ? brazil.toString(date, QStringLiteral("dd/MM (ddd)")) : readText(day, u"date"), box, "strong"));
    column->addWidget(dayLabel(timeClockReportDayHours(day), box, "caption"));
    return box;
}

QWidget* TimeClockReportDayRow::buildItems(const QJsonObject& day)
{
    auto* box = new QWidget(this);
    auto* flow = new FlowLayout(box, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const bool excused = day.value(u"excused").toBool();
    const JsonList punches = readList(day, u"punches");
    if (excused) {
        auto* badge = new AppBadge(
            QStringLiteral("Descartado"), BadgeTone::neutral, themedIcon(u"event_busy", appColors().inkSoft), box);
        badge->setToolTip(readText(day, u"excuse_reason"));
        flow->addWidget(badge);
    } else if (punches.isEmpty()) {
        flow->addWidget(dayLabel(
            day.value(u"absent").toBool() ? QStringLiteral("Falta") : QStringLiteral("Sem batidas"), box, "caption"));
    }
    for (const QJsonObject& entry : punches)
        addEntryChip(entry, box);
    if (timeClockReportDayOutside(day))
        flow->addWidget(new AppBadge(
            QStringLiteral("Fora da jornada"), BadgeTone::neutral, themedIcon(u"weekend", appColors().inkSoft), box));
    if (day.value(u"incomplete").toBool())
        flow->addWidget(new AppBadge(QStringLiteral("Pendente de ajuste"), BadgeTone::danger, {}, box));
    const qint64 late = timeClockReportNumber(day, u"late_minutes");
    if (late > 0)
        flow->addWidget(new AppBadge(
            QStringLiteral("Atraso ") + QString::number(late) + QStringLiteral("min"), BadgeTone::gold, {}, box));
    addActions(excused, box);
    return box;
}

void TimeClockReportDayRow::addEntryChip(const QJsonObject& entry, QWidget* parent)
{
    const QString type = readText(entry, u"type");
    const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"punched_at"));
    const QString time = at ? at->toString(QStringLiteral("HH:mm")) : QStringLiteral("—");
    auto* chip = new QPushButton(parent);
    chip->setObjectName(QStringLiteral("timeClockReportEntryChip"));
    chip->setProperty("punchTime", time);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; min-height: 0px; }"));
    auto* line = new QHBoxLayout(chip);
    // A button takes its own size hint, not its layout's: the layout sets the least size.
    line->setSizeConstraint(QLayout::SetMinimumSize);
    line->setContentsMargins(10, 4, 10, 4);
    line->setSpacing(4);
    const QColor tint = timeClockOpensSession(type) ? currentAccent().primary : appColors().inkMuted;
    const auto addIcon = [chip, line](const QString& name, const QColor& color, int size, const char* objectName) {
        QLabel* icon = dayLabel(QString(), chip);
        icon->setObjectName(QLatin1String(objectName));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setPixmap(iconPixmap(name, color, size));
        line->addWidget(icon);
    };
    addIcon(chipIcon(type), tint, 16, "timeClockChipType");
    QLabel* label = dayLabel(time, chip);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label);
    if (entry.value(u"adjusted").toBool())
        addIcon(QStringLiteral("edit"), appColors().inkMuted, 14, "timeClockChipAdjusted");
    if (timeClockSelfieId(entry))
        addIcon(QStringLiteral("photo_camera"), appColors().inkMuted, 14, "timeClockChipSelfie");
    chip->setToolTip(timeClockPunchType(type).label);
    connect(chip, &QPushButton::clicked, this, [this, entry] { Q_EMIT entryOpened(entry); });
    parent->layout()->addWidget(chip);
    const bool outside = readText(entry, u"location_status") == u"outside";
    if (timeClockEntryCoordinates(entry)) {
        auto* place = new AppIconButton(
            AppIconKind::search, QStringLiteral("Ver localização da batida ") + time, parent, 18, 32);
        place->setIconName(QStringLiteral("place"));
        place->setObjectName(QStringLiteral("timeClockReportEntryPlace"));
        if (outside)
            place->setIconColor(appColors().danger);
        connect(place, &QAbstractButton::clicked, this, [this, entry] { showTimeClockLocationDialog(this, entry); });
        parent->layout()->addWidget(place);
    }
    if (outside)
        parent->layout()->addWidget(new AppBadge(QStringLiteral("Fora do local"), BadgeTone::gold, {}, parent));
}

void TimeClockReportDayRow::addActions(bool excused, QWidget* parent)
{
    auto* add = new AppIconButton(AppIconKind::add, QStringLiteral("Adicionar batida neste dia"), parent, 18, 32);
    add->setObjectName(QStringLiteral("timeClockReportAddEntry"));
    connect(add, &QAbstractButton::clicked, this, &TimeClockReportDayRow::addEntryRequested);
    parent->layout()->addWidget(add);
    auto* more = new AppIconButton(AppIconKind::dropDown, QStringLiteral("Ações do dia"), parent, 18, 32);
    more->setIconName(QStringLiteral("more_vert"));
    more->setObjectName(QStringLiteral("timeClockReportDayMenu"));
    m_menu = new QMenu(this);
    if (excused)
        m_menu->addAction(QStringLiteral("Restaurar dia"), this, &TimeClockReportDayRow::restoreRequested);
    else
        m_menu->addAction(QStringLiteral("Descartar dia"), this, &TimeClockReportDayRow::excuseRequested);
    connect(more, &QAbstractButton::clicked, this,
        [this, more] { m_menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    parent->layout()->addWidget(more);
}

} // namespace oravela

#include "moc_time_clock_report_day_row.cpp"

#pragma once

#include "core/theme/badge_tone.h"
#include "features/financial/models/financial_schedule_rules.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What the schedule table needs to know about its rows besides the entries.
struct ScheduleRowContext
{
    bool isIncome = false;
    bool chargeOffered = false;
    bool linkPlanOffered = false;
    QDate today;
    const ClinicClock* clock = nullptr;
    bool receiptOffered = true;
};

enum class ScheduleAmountTone { income, expense, unpriced };

// One row of the schedule as it is drawn, worked out once per entry shown.
struct ScheduleRowView
{
    QJsonObject entry;
    std::optional<QString> id;
    QString dueText; // "dd/MM/yy" or "—"
    QString personText; // patient, else supplier (as sent), else "—"
    std::optional<QString> patientRoute;
    QString categoryText;
    QString descriptionText;
    ScheduleOrigin origin;
    std::optional<ScheduleAppointmentLine> appointment;
    bool linkPlan = false;
    std::optional<QString> methodLabel;
    QString amountText;
    ScheduleAmountTone amountTone = ScheduleAmountTone::expense;
    QString statusLabel;
    QString badgeText; // the label, with " · Nª" for an instalment
    BadgeTone badgeTone = BadgeTone::neutral;
    bool cancelled = false;
    bool selectable = false;
    ScheduleRowActions actions;
};

ScheduleRowView scheduleRowView(const QJsonObject& entry, const ScheduleRowContext& context);

// Column widths of the wide table for the width its parent offers. With room to spare, the spare room goes
// to description (half), person (three tenths) and category (the rest); with less, every column but the
// actions gives up room in proportion to what it has above its minimum (scheduleColumnMinimums), the
// person column keeping 200. A parent narrower than the minimums (scheduleWideMinimum) shows the cards.
struct ScheduleColumnWidths
{
    int select = 0;
    int due = 120;
    int person = 200;
    int category = 130;
    int description = 190;
    int method = 140;
    int amount = 120;
    int status = 150;
    int actions = 122;

    int total() const;
};
inline constexpr ScheduleColumnWidths scheduleColumnMinimums { 0, 120, 200, 100, 140, 100, 112, 120, 122 };
// The narrowest the wide table gets: 1014 (1058 with the selection column).
int scheduleWideMinimum(bool withSelection);
ScheduleColumnWidths scheduleColumnWidths(int offeredWidth, bool withSelection);

} // namespace oravela

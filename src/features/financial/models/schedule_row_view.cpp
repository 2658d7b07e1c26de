/*
 * Turns one schedule entry into the texts, tones and flags its row draws, and divides the table's
 * width among its columns. scheduleRowView reads the entry's JSON through the shared financial
 * rules, while the context supplies the day, the direction and what is on offer; nothing is kept
 * between calls. The width functions work apart from the rows, growing or shrinking the defaults
 * of ScheduleColumnWidths to the width offered.
 */
#include "features/financial/models/schedule_row_view.h"

#include "core/json/json_read.h"
#include "domain/financial/financial_entry.h"

namespace oravela {

namespace {

QString scheduleTextOr(const QJsonObject& entry, QStringView key, const QString& fallback)
{
    const QString text = readText(entry, key);
    return text.isEmpty() ? fallback : text;
}

// An empty name counts as missing, so a patient sent as "" gives way to the supplier.
QString schedulePersonText(const QJsonObject& entry)
{
    const std::optional<QString> patient = readOptionalText(entry, u"patient_name");
    if (patient && !patient->isEmpty())
        return *patient;
    const std::optional<QString> supplier = readOptionalText(entry, u"supplier");
    return supplier && !supplier->isEmpty() ? *supplier : QStringLiteral("—");
}

} // namespace

ScheduleRowView scheduleRowView(const QJsonObject& entry, const ScheduleRowContext& context)
{
    ScheduleRowView row;
    row.entry = entry;
    row.id = financialEntryId(entry);
    const std::optional<QDate> due = financialDueDate(entry);
    row.dueText = due ? financialShortDateText(*due) : QStringLiteral("—");
    row.personText = schedulePersonText(entry);
    row.patientRoute = schedulePatientRoute(entry);
    row.categoryText = scheduleTextOr(readMap(entry, u"category"), u"name", QStringLiteral("—"));
    row.descriptionText = scheduleTextOr(entry, u"description", QStringLiteral("—"));
    row.origin = scheduleOriginOf(entry);
    // Without a clock the appointment stays empty, whatever the entry carries.
    if (context.clock)
        row.appointment = scheduleAppointmentLine(entry, *context.clock);
    row.linkPlan = context.linkPlanOffered && entry.value(u"linkable_plan").isObject();
    row.methodLabel = paymentMethodLabelOf(entry.value(u"payment_method"));
    // Tested before amount_hidden, so an unpriced row says "Sem valor" even when its value is
    // marked as withheld.
    if (isUnpricedScheduleRow(entry, context.isIncome)) {
        row.amountText = QStringLiteral("Sem valor");
        row.amountTone = ScheduleAmountTone::unpriced;
    } else {
        // The service withholds the value from users who may not see it.
        row.amountText = readBool(entry, u"amount_hidden") ? QStringLiteral("****")
                                                           : formatFinancialCents(financialAmountCents(entry));
        row.amountTone = context.isIncome ? ScheduleAmountTone::income : ScheduleAmountTone::expense;
    }
    row.statusLabel = effectiveStatusLabel(entry, context.today);
    row.badgeText = row.statusLabel;
    if (const std::optional<qint64> number = jsonWholePart(entry.value(u"installment_number")))
        row.badgeText += QStringLiteral(" · %1ª").arg(*number);
    // Chosen from the bare label, because badgeText may already end in an instalment such as " ·
    // 2ª".
    row.badgeTone = statusToneForLabel(row.statusLabel);
    row.cancelled = financialEntryStatus(entry) == u"cancelled";
    row.selectable = isSelectableScheduleRow(entry);
    row.actions = scheduleRowActions(entry, context.chargeOffered, context.receiptOffered);
    return row;
}

namespace {

constexpr int scheduleSelectWidth = 44;

} // namespace

int ScheduleColumnWidths::total() const
{
    return select + due + person + category + description + method + amount + status + actions;
}

int scheduleWideMinimum(bool withSelection)
{
    return scheduleColumnMinimums.total() + (withSelection ? scheduleSelectWidth : 0);
}

ScheduleColumnWidths scheduleColumnWidths(int offeredWidth, bool withSelection)
{
    ScheduleColumnWidths widths;
    widths.select = withSelection ? scheduleSelectWidth : 0;
    // The defaults add up to 1172, or 1216 with the selection column. An offer of 1275 without it
    // leaves 103 to share: 30, 20 and 53.
    const int spare = offeredWidth - widths.total();
    if (spare >= 0) {
        const int person = spare * 3 / 10;
        const int category = spare / 5;
        widths.person += person;
        widths.category += category;
        // Half of the spare room, and whatever the rounding left, so the columns fill the width exactly.
        widths.description += spare - person - category;
        return widths;
    }
    const ScheduleColumnWidths& least = scheduleColumnMinimums;
    int ScheduleColumnWidths::*const shrinking[]
        = { &ScheduleColumnWidths::due, &ScheduleColumnWidths::category, &ScheduleColumnWidths::description,
              &ScheduleColumnWidths::method, &ScheduleColumnWidths::amount, &ScheduleColumnWidths::status };
    // The defaults stand 158 above the minimums, so the division below has no zero divisor. The
    // due column is already at its minimum and gives nothing.
    int room = 0;
    for (const auto part : shrinking)
        room += widths.*part - least.*part;
    const int missing = std::min(-spare, room);
    int taken = 0;
    for (const auto part : shrinking) {
        // An offer of 1072 without selection misses 100: the shares round down to 0, 18, 31, 25, 5
        // and 18, together 97, and the 3 left bring the description to 156.
        const int given = (widths.*part - least.*part) * missing / room;
        widths.*part -= given;
        taken += given;
    }
    // What the rounding left comes off the description, so the columns end at the edge.
    widths.description = std::max(least.description, widths.description - (missing - taken));
    return widths;
}

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
#include "domain/financial/financial_entry_fields.h"
#include "features/financial/models/schedule_range.h"

#include <QDate>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace oravela {

class ClinicClock;

// What the schedule table filters by; every field the user left alone is none (or "" for the search).
struct ScheduleFilters
{
    QString search {}; // trimmed
    std::optional<QString> person {};
    std::optional<QString> categoryId {};
    std::optional<QString> paymentMethod {};
    std::optional<QString> statusLabel {};

    // Any filter, the search included.
    bool any() const;
    // How many of the four choice filters are set (the search not counted).
    int activeChoices() const;
};

enum class ScheduleSortKey { dueDate, people, category, description, amount, status };

struct ScheduleSort
{
    ScheduleSortKey key = ScheduleSortKey::dueDate;
    bool ascending = true;

    // A click on a header: the same key flips the direction, another starts ascending.
    ScheduleSort toggled(ScheduleSortKey clicked) const;
};

// The person of a row: the patient, else the supplier, trimmed; none when empty.
std::optional<QString> schedulePersonOf(const QJsonObject& entry);

// What the filters and the batch selection read of one entry. The table reads them once per list of
// entries, so a keystroke filters thousands of rows without going back to their maps.
struct ScheduleEntryKeys
{
    FinancialEntryFields fields;
    std::optional<QString> id;
    std::optional<QString> person;
    QString searchText; // description, patient and supplier, lower-cased
    std::optional<QString> categoryId;
    QString paymentMethod;
};
std::vector<ScheduleEntryKeys> scheduleEntryKeys(const JsonList& entries);

// The rows shown: those every filter keeps, ordered by the table comparison (absent values last when
// ascending, first when descending). Status labels are taken on `today`.
JsonList visibleScheduleRows(
    const JsonList& entries, const ScheduleFilters& filters, const ScheduleSort& sort, QDate today);
// The same as positions in `entries`; `keys` (one per entry) are read only when a filter is on, and may be
// empty otherwise.
std::vector<qsizetype> visibleScheduleIndexes(const JsonList& entries, const std::vector<ScheduleEntryKeys>& keys,
    const ScheduleFilters& filters, const ScheduleSort& sort, QDate today);
// The same ordering by due day from `read` (one per entry) when it was read with the entries.
std::vector<qsizetype> visibleScheduleIndexes(const JsonList& entries, const std::vector<ScheduleRangeEntry>& read,
    const std::vector<ScheduleEntryKeys>& keys, const ScheduleFilters& filters, const ScheduleSort& sort, QDate today);
// The person filter's choices: every distinct person of all entries, in plain text order.
QStringList schedulePersonOptions(const JsonList& entries);
QStringList schedulePersonOptions(const std::vector<ScheduleRangeEntry>& read);

// Rows that can be ticked for a batch payment: with an id and still open ("in_review" is not).
bool isSelectableScheduleRow(const QJsonObject& entry);
bool isSelectableScheduleRow(const QString& status, const std::optional<QString>& id);
// An open income row without a value ("Sem valor").
bool isUnpricedScheduleRow(const QJsonObject& entry, bool isIncome);
// The header box over the visible rows: unticked when none of their open rows is ticked (or there is none),
// ticked when all are, partly otherwise.
Qt::CheckState scheduleHeaderCheckState(const JsonList& visibleRows, const QSet<QString>& selected);
// The same over the rows at `visible` of `entries`, and whether any of them is open; from `keys` when they
// were read (one per entry), else from the entries.
struct ScheduleTickState
{
    Qt::CheckState state = Qt::Unchecked;
    bool anyOpen = false;
};
ScheduleTickState scheduleTickState(const JsonList& entries, const std::vector<ScheduleEntryKeys>& keys,
    const std::vector<qsizetype>& visible, const QSet<QString>& selected);
// The selection after the header box is pressed: all visible open rows ticked, or, when they all were,
// unticked; rows the filters hide keep their state.
QSet<QString> scheduleToggledAll(const JsonList& visibleRows, const QSet<QString>& selected);
QSet<QString> scheduleWithSelected(const QSet<QString>& selected, const QString& id, bool ticked);

// The buttons at the end of a row, before its "Mais ações" menu.
enum class SchedulePrimaryAction { none, receipt, pay };
struct ScheduleRowActions
{
    SchedulePrimaryAction primary = SchedulePrimaryAction::none;
    bool attachReceipt = false;
    bool charge = false;
};
// `chargeOffered` and `receiptOffered`: the page can charge patients and show receipts (a button whose target
// the page lacks is not shown).
ScheduleRowActions scheduleRowActions(const QJsonObject& entry, bool chargeOffered, bool receiptOffered = true);

// One entry of the row menu; a divider has no text.
struct ScheduleMenuItem
{
    QString text;
    QString value;

    bool isDivider() const { return text.isEmpty(); }
    friend bool operator==(const ScheduleMenuItem&, const ScheduleMenuItem&) = default;
};
inline const QString scheduleEditValue = QStringLiteral("__edit");
inline const QString scheduleDeleteValue = QStringLiteral("__delete");
// "Editar", "Excluir" when allowed, then a divider and the page's own items when there are any.
QList<ScheduleMenuItem> scheduleMenuItems(bool canDelete, const QList<ScheduleMenuItem>& pageItems);

// Where a row's texts lead. Ids go into the addresses encoded.
std::optional<QString> schedulePatientRoute(const QJsonObject& entry);
struct ScheduleOrigin
{
    enum class Kind { none, plan, appointment };
    Kind kind = Kind::none;
    QString route; // the plan's address
    QString tooltip;
};
ScheduleOrigin scheduleOriginOf(const QJsonObject& entry);

// The attendance under a row's description: its day and status, and the agenda address it opens.
struct ScheduleAppointmentLine
{
    QString text;
    std::optional<QString> route;
};
std::optional<ScheduleAppointmentLine> scheduleAppointmentLine(const QJsonObject& entry, const ClinicClock& clock);
QString appointmentStatusText(const std::optional<QString>& status);

// The small "Agendamento" dialog of a row's attendance.
struct ScheduleAppointmentSheet
{
    QString description;
    QString when; // "dd/MM/yyyy · HH:mm" or "Sem data"
    QString statusLabel;
    QString hint;
    QString route;
};
std::optional<ScheduleAppointmentSheet> scheduleAppointmentSheet(const QJsonObject& entry, const ClinicClock& clock);

// The agenda address of an appointment, on the clinic's day of its start when known.
QString scheduleAgendaRoute(const QString& appointmentId, const std::optional<QDate>& day);

} // namespace oravela

/*
 * Derives what an entry shows from its stored fields: type and category name through its category
 * record, open amount and overdue flag from status, amounts and due date. presentedDemoEntry()
 * puts these into a copy of the entry, so the stored one keeps its own fields. The functions build
 * on one another: a change to isOpenDemoEntry() reaches both the open amount and the overdue flag.
 */
#include "financial_entries.h"

namespace oravela::dev {

namespace {

std::optional<QJsonObject> demoCategoryOf(const DemoStore& store, const QJsonObject& entry)
{
    const QString id = demoIdOrEmpty(entry.value(u"category_id"));
    if (id.isEmpty())
        return std::nullopt;
    return store.find(QStringLiteral("financial_categories"), id);
}

} // namespace

QString demoIdOrEmpty(const QJsonValue& id)
{
    return id.isUndefined() || id.isNull() ? QString() : DemoStore::idText(id);
}

QString demoEntryType(const DemoStore& store, const QJsonObject& entry)
{
    const std::optional<QJsonObject> category = demoCategoryOf(store, entry);
    // An entry whose category is missing counts as an expense, so its amount stays out of a
    // patient's overdue income.
    return category && category->value(u"type").toString() == u"income" ? QStringLiteral("income")
                                                                        : QStringLiteral("expense");
}

QString demoEntryCategoryName(const DemoStore& store, const QJsonObject& entry)
{
    const std::optional<QJsonObject> category = demoCategoryOf(store, entry);
    return category ? category->value(u"name").toString() : QString();
}

// toInteger() gives 0 for a missing field or one that is not a whole number, so an entry without
// payments counts as paid 0.
qint64 demoEntryPaidCents(const QJsonObject& entry) { return entry.value(u"paid_amount_cents").toInteger(); }

bool isOpenDemoEntry(const QJsonObject& entry)
{
    // An entry without a status counts as pending, hence open.
    const QString status = entry.value(u"status").toString(QStringLiteral("pending"));
    return status == u"pending" || status == u"partial";
}

qint64 demoEntryOpenCents(const QJsonObject& entry)
{
    if (!isOpenDemoEntry(entry))
        return 0;
    // 10000 less 4000 paid leaves 6000; 12000 paid on 10000 leaves 0, not -2000.
    return std::max<qint64>(0, entry.value(u"amount_cents").toInteger() - demoEntryPaidCents(entry));
}

QString demoEntryDueDay(const QJsonObject& entry) { return entry.value(u"due_date").toString().left(10); }

bool isOverdueDemoEntry(const QJsonObject& entry, const QString& today)
{
    const QString due = demoEntryDueDay(entry);
    // Both days are zero-padded ISO text, so text order is date order: "2024-03-09" comes before
    // "2024-03-10". An entry due today is not overdue yet.
    return isOpenDemoEntry(entry) && !due.isEmpty() && due < today;
}

qint64 demoPatientOverdueCents(const DemoStore& store, const QString& patientId)
{
    const QString today = store.clock().todayText();
    qint64 overdue = 0;
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        const QJsonObject entry = value.toObject();
        const QString status = entry.value(u"status").toString();
        if (DemoStore::idText(entry.value(u"patient_id")) != patientId || demoEntryType(store, entry) != u"income"
            || status == u"paid" || status == u"cancelled" || demoEntryDueDay(entry) >= today)
            continue;
        overdue += entry.value(u"amount_cents").toInteger() - demoEntryPaidCents(entry);
    }
    return overdue;
}

QJsonObject presentedDemoEntry(const DemoStore& store, QJsonObject entry, const QString& today)
{
    if (const std::optional<QJsonObject> category = demoCategoryOf(store, entry)) {
        QJsonObject shown { { "id", category->value(u"id") }, { "name", category->value(u"name") },
            { "type", category->value(u"type") }, { "color", category->value(u"color") } };
        // Copied only when the category has the key, so a category without a parent field is
        // answered without one.
        if (category->contains(u"parent_id"))
            shown.insert("parent_id", category->value(u"parent_id"));
        entry.insert("category", shown);
    }
    // The service names the entry's patient from its record, however the entry was made.
    const QString patient = demoIdOrEmpty(entry.value(u"patient_id"));
    // A name already stored as text is kept, even an empty one; the patient's record fills in a
    // missing or null name.
    if (!patient.isEmpty() && !entry.value(u"patient_name").isString()) {
        if (const auto record = store.find(QStringLiteral("patients"), patient))
            entry.insert("patient_name", record->value(u"full_name"));
    }
    entry.insert("remaining_amount_cents", demoEntryOpenCents(entry));
    entry.insert("is_overdue", isOverdueDemoEntry(entry, today));
    const QString account = demoIdOrEmpty(entry.value(u"bank_account_id"));
    if (!account.isEmpty()) {
        if (const auto bank = store.find(QStringLiteral("bank_accounts"), account))
            entry.insert("bank_account_name", bank->value(u"name"));
    }
    return entry;
}

} // namespace oravela::dev

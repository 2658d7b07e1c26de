/*
 * Reads and changes the demo account, a single record with id "1", and reads the switches kept the
 * same way in another collection.
 */
#include "payment_account_demo.h"

namespace oravela::dev {

namespace {

const QString demoAccountKey = QStringLiteral("payment_account");

} // namespace

QJsonObject demoPaymentAccount(const DemoStore& store)
{
    // Without the record this is an empty object, whose balance reads as 0.
    return store.find(demoAccountKey, QStringLiteral("1")).value_or(QJsonObject {});
}

qint64 demoAccountBalance(const DemoStore& store)
{
    return demoPaymentAccount(store).value(u"balance_cents").toInteger();
}

qint64 moveDemoAccountBalance(DemoStore& store, qint64 delta)
{
    // A balance of 5000 moved by -1500 becomes 3500.
    const qint64 balance = demoAccountBalance(store) + delta;
    store.update(demoAccountKey, QStringLiteral("1"), { { "balance_cents", balance } });
    return balance;
}

bool paymentAccountSwitchOn(const DemoStore& store, QStringView name)
{
    const auto switches = store.find(QStringLiteral("demo_switches"), QStringLiteral("1"));
    // A missing record or name leaves the switch off.
    return switches && switches->value(name).toBool();
}

std::optional<tests::FakeAnswer> missingAccountRefusal(const DemoStore& store)
{
    // nullopt lets the route go on to its own answer.
    if (!paymentAccountSwitchOn(store, u"missing_account"))
        return std::nullopt;
    return tests::FakeAnswer::json(
        QJsonObject { { "message", QStringLiteral("Conta de recebimento Asaas não configurada para esta clínica.") } },
        409);
}

} // namespace oravela::dev

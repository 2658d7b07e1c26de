// The receipt summary of a settled receivable: totals, discounts, fees and how it was paid, and what it
// says when the payments could not be loaded.

#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/models/entry_receipt_rules.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/financial_schedule_section.h"
#include "features/financial/widgets/schedule_painting.h"

#include "financial_screen_fixture.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// The rules are called directly here, with hand-built JSON and no page or service, so the expected
// lines can be checked by arithmetic.
TEST(EntryReceiptRules, FeesCourtesyAndCompositionAreShownOnlyWhenKnown)
{
    // The time is 15:00 UTC, which is the same calendar day in any zone behind UTC or up to eight
    // hours ahead of it, so the expected date does not hang on the machine running the test.
    const QJsonObject paid { { "description", "Consulta" }, { "status", "paid" }, { "amount_cents", 10000 },
        { "paid_amount_cents", 10000 }, { "paid_at", "2026-12-10T15:00:00Z" } };
    // The two payments add up to the entry's paid amount: 6000 + 4000 = 10000 cents. Their fees
    // add up to 150 + 250 = 400 cents.
    const JsonList payments { QJsonObject {
                                  { "amount_cents", 6000 }, { "fee_cents", 150 }, { "payment_method", "pix" } },
        QJsonObject { { "amount_cents", 4000 }, { "fee_cents", 250 }, { "payment_method", "credit_card" },
            { "card_brand", "Visa" }, { "installments", 2 } } };
    const QList<EntryReceiptLine> lines = entryReceiptLines(paid, payments);
    // The payment date is pinned to the second place, while the checks below use contains and
    // leave the order of the other lines open.
    EXPECT_EQ(lines.at(1), (EntryReceiptLine { "Data do pagamento", "10/12/2026" }));
    EXPECT_TRUE(lines.contains(EntryReceiptLine { "Total pago", "R$\u00a0100,00", true }));
    EXPECT_TRUE(lines.contains(EntryReceiptLine { "Taxas de recebimento", "R$\u00a04,00" }));
    // The net is what was paid less the fees: 10000 - 400 = 9600 cents.
    EXPECT_TRUE(lines.contains(EntryReceiptLine { "Líquido recebido", "R$\u00a096,00" }));
    // List equality also checks the order, so the parts must come out as the payments went in,
    // with brand and instalment count joined to the card's method.
    EXPECT_EQ(entryReceiptComposition(payments),
        (QList<EntryReceiptLine> { { "PIX", "R$\u00a060,00" }, { "Cartão de crédito · Visa 2x", "R$\u00a040,00" } }));
    EXPECT_TRUE(entryReceiptComposition({ payments.first() }).isEmpty()) << "one plain payment needs no breakdown";

    // No value stands for payments that did not load, while an empty list, as used for the
    // courtesy below, stands for a load that found none.
    const QList<EntryReceiptLine> unknown = entryReceiptLines(paid, std::nullopt);
    // The search is by label alone, so a fee line with any amount, even zero, fails the test.
    EXPECT_FALSE(std::any_of(unknown.begin(), unknown.end(), [](const EntryReceiptLine& line) {
        return line.label == u"Taxas de recebimento";
    })) << "fees that did not load are not shown as none";

    // Nothing was charged and 15000 cents were discounted, so the original value is 0 + 15000, or
    // R$ 150,00, and the entry counts as settled by courtesy.
    const QJsonObject courtesy { { "status", "paid" }, { "amount_cents", 0 }, { "discount_cents", 15000 } };
    const QList<EntryReceiptLine> free = entryReceiptLines(courtesy, JsonList {});
    EXPECT_TRUE(free.contains(EntryReceiptLine { "Valor original", "R$\u00a0150,00" }));
    EXPECT_TRUE(free.contains(EntryReceiptLine { "Liquidação", "Cortesia integral", true }));
}

using EntryReceiptScreenTest = FinancialScreenFixture;

TEST_F(EntryReceiptScreenTest, APaidReceivableOpensItsReceiptAndAFailedLoadIsSaid)
{
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    auto* screen = show(new FinancialScreen(route));
    // The table is filled from the page's own load, so it is not touched before the page is ready
    // and its layouts have settled.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    settleLayouts();
    FinancialScheduleTable* table = screen->incomeSchedule()->table();
    // The failing answer has to be in place before the click, because opening the receipt is what
    // asks for the payments.
    service().replace("GET", "/v1/financial/entries/{id}/payments",
        FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 500));
    const QRect part = table->partRect(QStringLiteral("fe2"), ScheduleHit::primary);
    // An empty rectangle still yields a centre point, so without this check the click would land
    // somewhere unrelated and the wait below would merely time out.
    ASSERT_FALSE(part.isEmpty());
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, part.center());
    QDialog* dialog = nullptr;
    // The active modal widget may be null or some other dialog for a while; the cast passes null
    // through and the object name settles which dialog it is.
    ASSERT_TRUE(waitUntil([&] {
        dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->objectName() == u"entryReceiptDialog";
    }));
    // A failed payments request does not keep the receipt closed: the message takes the place of
    // the breakdown, and the total is still there.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Não foi possível carregar a composição e as taxas do pagamento.")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Total pago")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
}

TEST_F(EntryReceiptScreenTest, AReceiptPaidInPartsSetsItsBreakdownApartAndPrintsWithItsIcon)
{
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    auto* screen = show(new FinancialScreen(route));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    settleLayouts();
    FinancialScheduleTable* table = screen->incomeSchedule()->table();
    // Neither part carries a fee. Two parts are needed, since a single plain payment would produce
    // no breakdown to set apart.
    const QJsonArray payments { QJsonObject { { "amount_cents", 6000 }, { "payment_method", "pix" } },
        QJsonObject { { "amount_cents", 4000 }, { "payment_method", "dinheiro" } } };
    service().replace(
        "GET", "/v1/financial/entries/{id}/payments", FakeAnswer::json(QJsonObject { { "payments", payments } }));
    const QRect part = table->partRect(QStringLiteral("fe2"), ScheduleHit::primary);
    ASSERT_FALSE(part.isEmpty());
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, part.center());
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->objectName() == u"entryReceiptDialog";
    }));
    // Positions are compared below, and they mean nothing until the dialog's layouts have run.
    settleLayouts();
    const QLabel* heading = nullptr;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == u"Composição do pagamento")
            heading = label;
    }
    ASSERT_TRUE(heading);
    const auto* rule = dialog->findChild<DividerLine*>();
    ASSERT_TRUE(rule) << "the breakdown is set apart by a rule";
    // QRect::bottom() is top + height - 1, so a one-pixel rule at y = 100 has its bottom at 100
    // and a heading starting at 101 passes.
    EXPECT_LT(rule->geometry().bottom(), heading->geometry().top());
    EXPECT_TRUE(shows(dialog, QStringLiteral("Dinheiro")));
    const QAbstractButton* print = button(dialog, QStringLiteral("Imprimir recibo"));
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->icon().isNull());
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
}

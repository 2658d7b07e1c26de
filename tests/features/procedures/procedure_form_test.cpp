// The procedure form as a user fills it: a new procedure with composition and price, a save whose
// composition step failed and is tried again, what is sent for hidden costs and an unloaded composition,
// and the margin of the pricing tab.

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/json/json_read.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/pricing_section.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/procedures/models/composition_lines.h"
#include "features/procedures/models/fee_payable_config.h"
#include "features/procedures/models/procedure_form_values.h"
#include "features/procedures/widgets/procedure_form_dialog.h"
#include "features/stock/stock_picker.h"

#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// openForm() starts the dialog and leaves its result in m_answer, which stays empty while the form
// is open. A test fills the form, presses its buttons, waits for m_answer to get a value where the
// form should close, and then reads what the service recorded. True tells the caller to read the
// list again, false that nothing was stored.
class ProcedureFormTest : public ScreenTest
{
protected:
    ProcedureFormDialog* openForm(ProcedureFormInputs inputs)
    {
        session();
        auto* host = show(new QWidget);
        // Each opening gets a new holder, so a test that opens two forms cannot take the first
        // one's answer for the second's. It is shared with the coroutine, which may write to it
        // later.
        m_answer = std::make_shared<std::optional<bool>>();
        // The lambda captures nothing and takes all it needs as parameters. Parameters are copied
        // into the coroutine's frame, while captures would die with the temporary lambda at the
        // first suspension.
        [](QWidget* context, ProcedureFormInputs in, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            auto awaitedOut = co_await showProcedureFormDialog(context, std::move(in));
            *out = std::move(awaitedOut);
        }(host, std::move(inputs), m_answer);
        ProcedureFormDialog* dialog = nullptr;
        // The pointer is refreshed at each poll, as the dialog appears some time after the call.
        // Tests get it only once its loading has ended, so the fields already hold the record.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureFormDialog>()) && !dialog->isLoading(); }));
        return dialog;
    }

    // The record is taken from the list the service gives, so a form opens over the same data the
    // procedures screen would hand it. An unknown id gives nullopt; tests that dereference the
    // result directly rely on the id being in the fake data.
    std::optional<QJsonObject> procedure(const QString& id)
    {
        const JsonList all = waitForTask(api().procedureCatalog().getProcedures());
        for (const QJsonObject& record : all) {
            // Ids may come as numbers or as text, so both are brought to text before they are
            // compared.
            if (jsonIdAsString(record.value(u"id")) == id)
                return record;
        }
        return std::nullopt;
    }

    // Index 0 is the general tab, 1 the composition and 2 the pricing. Checks of isVisible() need
    // the right tab in front first.
    static void showTab(ProcedureFormDialog* dialog, int index)
    {
        dialog->findChild<AppTabBar*>(QStringLiteral("procedureFormTabs"))->setCurrentIndex(index);
    }

    // This reads the figure as displayed. The expected texts carry a no-break space (U+00A0)
    // between "R$" and the number, and an ordinary space would not match.
    static QString netValue(ProcedureFormDialog* dialog)
    {
        return dialog->findChild<PriceRow*>(QStringLiteral("procedureNetValue"))->valueText()->text();
    }

    // The pointer is null until openForm() runs, and the optional inside is empty until the form
    // closes. Hence has_value() asks "closed?" and **m_answer reads the answer itself.
    std::shared_ptr<std::optional<bool>> m_answer;
};

} // namespace

// A save has two steps, the procedure and then its composition. When the second fails, the form
// must remember the id it got from the first, so that the next "Salvar" updates that procedure
// instead of creating another.
TEST_F(ProcedureFormTest, ANewProcedureWithCompositionAndPriceIsCreatedOnceEvenWhenItsCompositionFailedFirst)
{
    resizeWindow(1024, 700);
    ProcedureFormDialog* dialog = openForm({ .initialLabel = QStringLiteral("Peeling químico") });
    settleLayouts();
    grabToPng(dialog, "procedure_form_general_1024");
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("procedureName"))->text(), u"Peeling químico");
    showTab(dialog, 1);
    // The picker's answer is queued before the button that opens it is clicked. Its quantity is in
    // thousandths: the 2000 picked here is sent as quantity 2 at the end of the test.
    answers().answerNext(stockPickerDialogKey, QVariant::fromValue(StockPickList { { QStringLiteral("si1"), 2000 } }));
    click(dialog, QStringLiteral("Adicionar insumo ou kit"));
    // `supplies` is optional, empty while the composition is unknown, so it is tested before its
    // size. The line appears only after the picker has answered.
    ASSERT_TRUE(waitUntil([&] { return dialog->values().supplies && dialog->values().supplies->size() == 1; }));
    showTab(dialog, 2);
    // The digits typed are taken as cents: 123456 is R$ 1.234,56 and goes out as 123456, with no
    // step through a decimal number.
    type(dialog->findChild<QLineEdit*>(QStringLiteral("procedurePrice")), QStringLiteral("123456"));
    settleLayouts();
    grabToPng(dialog, "procedure_form_pricing_1024");

    int syncs = 0;
    // The handler counts its calls, refusing the first with 503 and accepting those after it. The
    // same counter then tells the test that the first attempt has reached the service.
    service().replace("PUT", "/v1/settings/procedures/{id}/supplies", [&syncs](const RecordedRequest&) {
        return ++syncs == 1 ? FakeAnswer::json(QJsonObject { { "message", "Estoque indisponível" } }, 503)
                            : FakeAnswer::json(QJsonObject { { "supplies", QJsonArray() } });
    });
    click(dialog, QStringLiteral("Salvar"));
    // Both halves are needed: the counter moves when the request arrives, the notice comes only
    // once the refusal has been handled.
    ASSERT_TRUE(waitUntil([&] { return syncs == 1 && !notices().isEmpty(); }));
    EXPECT_TRUE(visibleDialog<ProcedureFormDialog>()) << "the form stays open after a failed composition";
    EXPECT_EQ(notices().last(), u"Estoque indisponível") << "a refused step says what the service said";
    const auto creates = service().requestsTo("POST", "/v1/settings/procedures");
    ASSERT_EQ(creates.size(), 1u);
    const QJsonObject body = creates.front().json().toObject();
    EXPECT_EQ(body.value(u"label").toString(), u"Peeling químico");
    EXPECT_EQ(body.value(u"total_price_cents").toInteger(), 123456);
    EXPECT_EQ(body.value(u"fee_amount_cents").toInteger(), 123456);
    // A duration that was not filled in is left out of the body, but the companion's is sent as
    // null. isNull() is false for a missing key, so the second check also proves that the key is
    // there.
    EXPECT_FALSE(body.contains(u"duration_minutes"));
    EXPECT_TRUE(body.value(u"companion_duration_minutes").isNull());
    EXPECT_TRUE(body.value(u"has_composition").toBool());
    // This id separates the two saves: without it the next one would be a creation again.
    ASSERT_TRUE(dialog->savedId());
    const QString id = *dialog->savedId();

    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return m_answer->has_value(); }));
    EXPECT_TRUE(**m_answer);
    EXPECT_EQ(service().requestsTo("POST", "/v1/settings/procedures").size(), 1u) << "never a second procedure";
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/procedures/" + id).size(), 1u);
    // There are two attempts at the composition, the refused one and the one that worked. The
    // counts above show one POST for the first save and one PUT of the procedure for the second.
    const auto sync = service().requestsTo("PUT", "/v1/settings/procedures/" + id + "/supplies");
    ASSERT_EQ(sync.size(), 2u);
    // The picker gave an id and a quantity only, so the item's name must have been added from the
    // stock. The whole array is compared, and a further key in the line would fail.
    EXPECT_EQ(sync.back().json().toObject().value(u"supplies").toArray(),
        (QJsonArray {
            QJsonObject { { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "quantity", 2 } } }));
}

// A procedure that may be stored (its answer was lost, or it was made and only its composition was refused)
// has the list read again when the form is then left, so "Novo" is not pressed for it a second time.
TEST_F(ProcedureFormTest, AFormLeftWhenTheProcedureMayBeStoredHasTheListReadAgain)
{
    const QString route = QStringLiteral("/v1/settings/procedures");
    // The service stores the procedure but its answer is dropped, and this happens for two
    // requests, so the repeated save ends without an answer too.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork }, 2);
    ProcedureFormDialog* dialog = openForm({ .initialLabel = QStringLiteral("Peeling químico") });
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "POST", route));
    ASSERT_FALSE(m_answer->has_value());
    // The button is clicked once it is enabled again, since the form may still be finishing the
    // save. Leaving by "Cancelar" must answer true here, although the form never learned of a
    // success.
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return m_answer->has_value(); }));
    EXPECT_TRUE(**m_answer) << "after a lost answer";

    // The second half is the other way to leave something stored: creation now works, and just the
    // composition is refused. The faults are cleared first so that they cannot disturb the new
    // POST.
    service().clearFaults();
    service().replace("PUT", "/v1/settings/procedures/{id}/supplies",
        FakeAnswer::json(QJsonObject { { "message", "Estoque indisponível" } }, 503));
    dialog = openForm({ .initialLabel = QStringLiteral("Limpeza de pele") });
    ASSERT_TRUE(dialog);
    showTab(dialog, 1);
    answers().answerNext(stockPickerDialogKey, QVariant::fromValue(StockPickList { { QStringLiteral("si1"), 2000 } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar insumo ou kit")));
    ASSERT_TRUE(waitUntil([&] { return dialog->values().supplies && dialog->values().supplies->size() == 1; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Estoque indisponível"); }));
    ASSERT_TRUE(dialog->savedId()) << "the procedure itself was made";
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return m_answer->has_value(); }));
    EXPECT_TRUE(**m_answer) << "after a made procedure whose composition was refused";
}

// The figures are chosen so that each cost shows in the net value. Of R$ 200,00, the tax takes 6%
// (12,00), the structure 30 min × 0,50 (15,00), the professional 50,00 and the supplies 25,50,
// which leaves 97,50.
TEST_F(ProcedureFormTest, PricingBreaksThePriceDownInCents)
{
    session();
    // The card fee is given as text and the other two as numbers, so the form has to read both
    // kinds.
    waitForTask(api().procedureCatalog().updatePricingConfig(QJsonObject {
        { "default_tax_percentage", 6 }, { "structural_cost_per_minute", 0.5 }, { "card_fee_3x", "4.5" } }));
    QJsonObject record = *procedure(QStringLiteral("101"));
    record.insert("total_price_cents", 20000);
    record.insert("duration_minutes", 30);
    record.insert("professional_fee_cost_cents", 5000);
    record.insert("advanced_pricing", true);
    // The cost of supplies is not in the record: the form loads the composition by itself, so the
    // answer must be in place before the form opens.
    service().replace("GET", "/v1/settings/procedures/101/supplies",
        FakeAnswer::json(QJsonObject { { "supplies",
            QJsonArray { QJsonObject { { "stock_item_id", "si1" }, { "item_name", "Luva" }, { "quantity", 1 },
                { "cost_cents", 2550 } } } } }));
    resizeWindow(1366, 768);
    ProcedureFormDialog* dialog = openForm({ .existing = record });
    showTab(dialog, 2);
    EXPECT_EQ(netValue(dialog), u"R$\u00a097,50") << "paid at once, no card fee";
    ASSERT_TRUE(
        chooseOption(dialog->findChild<AppChipSelect*>(QStringLiteral("procedureInstalments")), QStringLiteral("3x")));
    // In three instalments the card takes 4,5% of 200,00, which is 9,00, and 97,50 becomes 88,50.
    EXPECT_EQ(netValue(dialog), u"R$\u00a088,50");
    EXPECT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Imposto (6.00%)")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("4.50%")));
    settleLayouts();
    grabToPng(dialog, "procedure_form_breakdown_1366");

    auto* price = dialog->findChild<QLineEdit*>(QStringLiteral("procedurePrice"));
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Backspace);
    // The tax follows the price down to zero, while the fixed costs remain: 15,00 + 50,00 + 25,50
    // is 90,50, shown as a negative value.
    EXPECT_EQ(netValue(dialog), u"-R$\u00a090,50") << "an empty price leaves only the costs";

    // The fee field must stay where it is while its figures follow each key: a field taken out and put back
    // loses the focus, and the user's next key goes elsewhere.
    auto* fee = dialog->findChild<QLineEdit*>(QStringLiteral("procedureProfessionalFee"));
    EXPECT_TRUE(fee->text().startsWith(QStringLiteral("R$"))) << "the currency leads the figure";
    EXPECT_TRUE(fee->alignment() & Qt::AlignRight);
    // The parent is noted before the first key. A field taken out of its layout and put back would
    // show another parent at some point, even if it ended up looking the same.
    const QWidget* home = fee->parentWidget();
    fee->selectAll();
    QTest::keyClick(fee, Qt::Key_Backspace);
    // The keys go in one by one because the fault to catch lies between them. ASSERT stops at the
    // first key after which the field has moved, and the message names that key.
    for (const char c : std::string("150,00")) {
        QTest::keyClick(fee, c);
        ASSERT_EQ(fee->parentWidget(), home) << "moved after typing " << c;
        ASSERT_FALSE(fee->isHidden()) << "hidden after typing " << c;
    }
    EXPECT_TRUE(fee->text().endsWith(QStringLiteral("150,00"))) << fee->text().toStdString();
    // Only the fee has changed, from 50,00 to 150,00, so the net value falls by exactly 100,00
    // from -90,50.
    EXPECT_EQ(netValue(dialog), u"-R$\u00a0190,50");
}

// A form must not send back what it could not read, or the save would overwrite stored figures
// with blanks. Each row takes one such gap and lists which keys may travel.
TEST_F(ProcedureFormTest, WhatASaveSendsDependsOnWhatTheFormCouldSee)
{
    session();
    const struct
    {
        const char* name;
        QString id;
        bool failComposition;
        bool pricesSent;
        bool compositionSent;
    } cases[] = {
        { "costs hidden", QStringLiteral("111"), false, false, true },
        { "composition not loaded", QStringLiteral("103"), true, true, false },
    };
    for (const auto& c : cases) {
        // Both rows share one fake service. Clearing its record here keeps the counts below to the
        // current row.
        service().clearRequests();
        if (c.failComposition) {
            // The refusal is set before the form opens, since the composition is read during
            // loading and a later change would miss it.
            service().replace("GET", "/v1/settings/procedures/" + c.id + "/supplies",
                FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
        }
        ProcedureFormDialog* dialog = openForm({ .existing = *procedure(c.id) });
        if (c.failComposition) {
            // The warning sits on the composition tab, and isVisible() is false for a widget on a
            // tab that is not in front.
            showTab(dialog, 1);
            EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("composicao-nao-carregou"))->isVisible()) << c.name;
        }
        click(dialog, QStringLiteral("Salvar"));
        ASSERT_TRUE(waitUntil([&] { return m_answer->has_value(); })) << c.name;
        const auto puts = service().requestsTo("PUT", "/v1/settings/procedures/" + c.id);
        ASSERT_EQ(puts.size(), 1u) << c.name;
        const QJsonObject body = puts.front().json().toObject();
        // The three amounts stand or fall together: with costs hidden none is sent, otherwise all
        // three are.
        for (const char* key : { "total_price_cents", "fee_amount_cents", "professional_fee_cost_cents" })
            EXPECT_EQ(body.contains(QLatin1String(key)), c.pricesSent) << c.name << " " << key;
        EXPECT_EQ(body.contains(u"has_composition"), c.compositionSent) << c.name;
        // When the composition is unknown the second step is left out completely. An empty list
        // sent instead would wipe the lines the service still holds.
        EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/procedures/" + c.id + "/supplies").size(),
            c.compositionSent ? 1u : 0u)
            << c.name;
    }
}

TEST_F(ProcedureFormTest, ARecordTravelsBackWithTheKeysTheFormHasNoControlFor)
{
    // No dialog is opened here: the record goes through fromRecord() and procedurePayload()
    // directly. Whatever gets lost between the two would be lost at every save of an existing
    // procedure.
    const QJsonObject record { { "id", "9" }, { "label", "Botox" }, { "status", "inactive" }, { "color", "#10b981" },
        { "code", "B-1" }, { "no_invoice", true }, { "category_ids", QJsonArray { 4, 6501 } } };
    const ProcedureFormValues values = ProcedureFormValues::fromRecord(record, {});
    EXPECT_FALSE(values.active);
    const QJsonObject body = procedurePayload(values);
    EXPECT_EQ(body.value(u"status").toString(), u"inactive");
    // The default given to toBool() is true, so a missing key would fail the check instead of
    // passing for false.
    EXPECT_FALSE(body.value(u"active").toBool(true));
    EXPECT_EQ(body.value(u"code").toString(), u"B-1");
    EXPECT_TRUE(body.value(u"no_invoice").toBool());
    // Category ids come in as numbers and leave as text, in the order they had.
    EXPECT_EQ(body.value(u"category_ids").toArray(), (QJsonArray { "4", "6501" }));
    EXPECT_FALSE(body.contains(u"has_composition")) << "nothing is known of a composition not loaded";
}

// Looking only, the dialog has no footer: the title's close button leaves it, answering no save.
TEST_F(ProcedureFormTest, AProcedureOnlyLookedAtHasNoFooterAndLeavesByItsTitle)
{
    ProcedureFormInputs inputs;
    inputs.existing = QJsonObject { { "id", "9" }, { "label", "Botox" } };
    inputs.viewOnly = true;
    ProcedureFormDialog* dialog = openForm(std::move(inputs));
    ASSERT_TRUE(dialog);
    // The loading indicator must be gone as well, since a form that cannot be edited has no later
    // step that would hide it.
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("procedureFormLoading"))->isVisible());
    // Buttons may exist as long as they are hidden, so visibility and text are tested together
    // over all the push buttons in the dialog.
    for (const char* text : { "Fechar", "Cancelar", "Salvar" }) {
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            EXPECT_FALSE(button->isVisible() && button->text() == QString::fromUtf8(text)) << text;
    }
    grabToPng(dialog, "procedure_form_view_only");
    QTest::mouseClick(dialog->dialogTitle()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return m_answer->has_value(); }));
    // Nothing can have been stored, so the caller is told false and does not read the list again.
    EXPECT_FALSE(**m_answer);
}

// The box asks for the expense's name before it turns on. The test first gives the question up,
// then accepts it, and checks that the box follows the answer and not the click.
TEST_F(ProcedureFormTest, TheFeePayableIsSwitchedOnOnlyOnceItsExpenseIsNamed)
{
    session();
    QJsonObject record = *procedure(QStringLiteral("101"));
    // The dialog's texts are built from this record: 15000 cents becomes "R$ 150,00" in the
    // explanation, and the label "Botox" ends the suggested name.
    record.insert("advanced_pricing", true);
    record.insert("professional_fee_cost_cents", 15000);
    record.insert("label", "Botox");
    ProcedureFormDialog* dialog = openForm({ .existing = record });
    showTab(dialog, 2);
    auto* toggle = dialog->findChild<QCheckBox*>(QStringLiteral("procedureFeePayable"));
    ASSERT_TRUE(toggle);

    // Given up: the box stays off.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    AppFormDialog* fee = nullptr;
    // The procedure form is passed as a dialog to leave out, so that the search gives the question
    // lying over it.
    ASSERT_TRUE(waitUntil([&] { return (fee = visibleDialog<AppFormDialog>({ dialog })) != nullptr; }));
    EXPECT_TRUE(shows(fee, QStringLiteral("uma despesa de R$\u00a0150,00 (o honorário)")));
    EXPECT_EQ(fee->findChild<QLineEdit*>(QStringLiteral("feePayableDescription"))->text(), u"Honorários — Botox");
    EXPECT_TRUE(waitUntil([&] {
        return QApplication::focusWidget() == fee->findChild<QLineEdit*>(QStringLiteral("feePayableDescription"));
    })) << "the name takes the focus";
    fee->reject();
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<AppFormDialog>({ dialog }); }));
    // Qt turns a check box over on a click, so the form has to hold it back until the question has
    // been answered.
    EXPECT_FALSE(toggle->isChecked());

    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return (fee = visibleDialog<AppFormDialog>({ dialog })) != nullptr; }));
    click(fee, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return toggle->isChecked(); }));
    const QString summary = dialog->findChild<ElidedLabel*>(QStringLiteral("procedureFeePayableSummary"))->text();
    // Only the start is compared, since the name of the chosen category may follow.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Sai como “Honorários — Botox”"))) << summary.toStdString();

    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return m_answer->has_value(); }));
    // The path ends at the id, so this is the save of the procedure itself and not the one of its
    // composition.
    const QJsonObject body = service().requestsTo("PUT", "/v1/settings/procedures/101").front().json().toObject();
    EXPECT_TRUE(body.value(u"professional_fee_creates_payable").toBool());
    EXPECT_EQ(body.value(u"professional_fee_payable_description").toString(), u"Honorários — Botox");
}

TEST(FeePayable, ChoosesTheCategoryTheStoredIdNames)
{
    // The tree is small: "1" is a root, "2" its child, and "3" a root whose name is null, which
    // must still be found by its id.
    const JsonList categories { QJsonObject { { "id", "1" }, { "name", "Pessoal" }, { "parent_id", QJsonValue::Null } },
        QJsonObject { { "id", "2" }, { "name", "Repasses" }, { "parent_id", "1" } },
        QJsonObject { { "id", "3" }, { "name", QJsonValue::Null }, { "parent_id", QJsonValue::Null } } };
    const struct
    {
        std::optional<QString> stored;
        std::optional<QString> parent;
        std::optional<QString> child;
    } cases[] = {
        { QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2") },
        { QStringLiteral("3"), QStringLiteral("3"), std::nullopt },
        { QStringLiteral("99"), QStringLiteral("1"), std::nullopt },
        { std::nullopt, QStringLiteral("1"), std::nullopt },
    };
    // A stored child is split into its parent and itself ("2" gives 1 and 2), and a stored root
    // fills the parent alone ("3"). An id no longer in the list, such as "99", and no id at all
    // both fall back to the first root.
    for (const auto& c : cases) {
        const FeeCategoryChoice choice = initialFeeCategory(categories, c.stored);
        EXPECT_EQ(choice.parentId, c.parent);
        EXPECT_EQ(choice.childId, c.child);
    }
    // The pair is parent and child. The child wins when it is given, so id "2" and its name are
    // kept, and the blanks around the typed description are trimmed.
    const FeePayableConfig withChild = chosenFeePayable(categories, QStringLiteral(" Honorários "), { "1", "2" });
    EXPECT_EQ(withChild, (FeePayableConfig { "Honorários", "2", "Repasses" }));
    EXPECT_EQ(feePayableSummary(withChild, QStringLiteral("Botox")), u"Sai como “Honorários” em Repasses");
    // With no description stored one is made from the procedure's label. A label of blanks counts
    // as none, so no dash is left hanging after "Honorários".
    EXPECT_EQ(feePayableSummary({}, QStringLiteral("  ")), u"Sai como “Honorários”");
    // Without categories to choose from, the description is still kept and the category's id and
    // name stay empty.
    EXPECT_EQ(chosenFeePayable({}, QStringLiteral("x"), {}), (FeePayableConfig { "x", std::nullopt, std::nullopt }));
    // With no fee entered there is no amount to quote, so the text speaks of the fee's value in
    // words.
    EXPECT_TRUE(feePayableExplanation(0).contains(QStringLiteral("no valor do honorário")));
}

TEST(CompositionLines, SortByNameAndWarnWhenTheCategorySkipsTheExecution)
{
    const JsonList lines { QJsonObject { { "item_name", "Zinco" } }, QJsonObject { { "item_name", "agulha" } },
        QJsonObject { { "item_name", "Água destilada" } }, QJsonObject { { "item_name", "Éter" } },
        QJsonObject { { "item_name", "esparadrapo" } } };
    QStringList names;
    for (const QJsonObject& line : sortedSupplyLines(lines))
        names.append(line.value(u"item_name").toString());
    // The order ignores case and accents, as a reader would expect. A comparison by character code
    // would put "Zinco" before "agulha" and the accented names last.
    EXPECT_EQ(names, (QStringList { "Água destilada", "agulha", "esparadrapo", "Éter", "Zinco" }));

    const JsonList categories { QJsonObject {
                                    { "id", 4 }, { "name", "Harmonização" }, { "post_booking_action", "open_record" } },
        QJsonObject { { "id", 1 }, { "name", "Geral" } } };
    // The category's id is the number 4 in the record and the text "4" in the question, and the
    // two must match. Its name is returned because its action opens the record; a category without
    // that action gives nothing.
    EXPECT_EQ(categoryWithoutExecution(categories, QStringLiteral("4")), QStringLiteral("Harmonização"));
    EXPECT_FALSE(categoryWithoutExecution(categories, QStringLiteral("1")));
    EXPECT_FALSE(categoryWithoutExecution(categories, std::nullopt));

    // Quantities step from the line's own cost: 2 × 2,50 is 500 cents, one less never goes below zero.
    const QJsonObject line { { "stock_item_id", "x" }, { "unit_cost", 2.5 }, { "quantity", 2 } };
    // The cost is worked out anew from the unit cost, 3 × 2,50 = 7,50 or 750 cents, and not by
    // adding to an older total.
    EXPECT_EQ(withSupplyQuantity(line, 3, {}).value(u"cost_cents").toInteger(), 750);
    EXPECT_EQ(withSupplyQuantity(line, -0.5, {}).value(u"quantity").toDouble(), 0);
    // 1,5 × 0,35 is 52,5 cents, which rounds up to 53; cutting off the fraction would give 52. The
    // line also lacks an id and a quantity, which must not matter.
    EXPECT_EQ(withSupplyQuantity(QJsonObject { { "unit_cost", 0.35 } }, 1.5, {}).value(u"cost_cents").toInteger(), 53);
}

// Procedure 109 already tracks a dose. The item is chosen on the composition tab, but it is saved
// with the procedure's own body and not with the supplies.
TEST_F(ProcedureFormTest, TheTrackedDoseFollowsTheCompositionAndTravelsWithTheSave)
{
    session();
    ProcedureFormDialog* dialog = openForm({ .existing = *procedure(QStringLiteral("109")) });
    showTab(dialog, 1);
    auto* item = dialog->findChild<AppSelectField*>(QStringLiteral("dosageItem"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value().toString(), u"si15");
    // The switch keeps its own title; what it needs is said under it, in the muted line.
    auto* tracking = dialog->findChild<AppSwitch*>(QStringLiteral("composicao-rastrear-dosagem"));
    ASSERT_TRUE(tracking);
    // The row is reached through the switch's parent, so the switch has to stay a direct child of
    // its AppSwitchRow for this test to find the title and the muted line.
    auto* trackingRow = qobject_cast<AppSwitchRow*>(tracking->parentWidget());
    ASSERT_TRUE(trackingRow);
    EXPECT_EQ(trackingRow->title(), u"Rastrear última dosagem");
    EXPECT_EQ(trackingRow->subtitle(), u"Ao executar, o sistema mostra a última dose e pede a dose atual.");
    grabToPng(dialog, "procedure_composition_dosage");
    auto* increment = dialog->findChild<QLineEdit*>(QStringLiteral("dosageIncrement"));
    // The increment is typed with a decimal comma, as users write it, and must arrive as the
    // number 2.5 and not as text.
    retype(increment, QStringLiteral("2,5"));
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return m_answer->has_value(); }));
    const QJsonObject body = service().requestsTo("PUT", "/v1/settings/procedures/109").front().json().toObject();
    EXPECT_TRUE(body.value(u"track_dosage").toBool());
    EXPECT_EQ(body.value(u"dosage_stock_item_id").toString(), u"si15");
    EXPECT_DOUBLE_EQ(body.value(u"dosage_increment").toDouble(), 2.5);
    // The application notes were not touched, and they must go back with the rest of the body.
    EXPECT_TRUE(body.value(u"application_notes").toString().startsWith(QStringLiteral("Diluir")));

    // The item and the increment are filled in while the tracking switch keeps its default, off.
    // This is the state left when a user chooses a dose and then switches the tracking off.
    const ProcedureFormValues off = [] {
        ProcedureFormValues values;
        values.dosageItemId = QStringLiteral("si15");
        values.dosageIncrementText = QStringLiteral("5");
        return values;
    }();
    // Both keys are expected as explicit nulls, since isNull() is false for a missing one. Left
    // out, they would not tell the service to drop an item it had stored earlier.
    const QJsonObject untracked = procedurePayload(off);
    EXPECT_TRUE(untracked.value(u"dosage_stock_item_id").isNull()) << "nothing is tracked with the switch off";
    EXPECT_TRUE(untracked.value(u"dosage_increment").isNull());
}

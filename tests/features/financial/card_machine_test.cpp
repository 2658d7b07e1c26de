// Card machines in the financial settings: the fee table read from and sent to the service, the checks
// that keep rates within 0–100 and brands named, and the "Maquininhas" sub-tab as a manager uses it.

#include "core/diagnostics/error_message.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "features/financial/models/card_machine_rules.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/card_brand_editor.h"
#include "features/financial/widgets/card_machine_dialog.h"
#include "features/financial/widgets/card_machine_settings.h"
#include "features/financial/widgets/financial_settings_tab.h"
#include "features/financial/widgets/financial_tab_panel.h"

#include "financial_screen_fixture.h"
#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// Follows card machine fees from the service's JSON to the texts a manager edits and back, first
// through the rules alone and then through the screen. A stored record becomes a form of texts,
// the form is checked for problems, and a body of numbers is built from it. The screen tests take
// the same path through the dialog and judge it by the requests the fake service recorded. Each of
// them starts with openMachines, which waits for the page to load, because tiles and buttons are
// looked up right after it. Dialogs, menus and answers arrive through the event loop, so checks on
// them wait first.
TEST(CardMachineRules, StoredRatesShowWithACommaAndGoBackAsNumbers)
{
    // The credit rates mix one good key with two that must be dropped: "1" is a number of
    // instalments, "19" lies past the last count of 18, and "x" is no count at all.
    const QJsonObject stored { { "name", "Stone" }, { "provider", "Stone" }, { "anticipates", true },
        { "pix_rate", 0.99 }, { "settlement_days", QJsonObject { { "debit", 1 }, { "credit", 30 } } },
        { "brands",
            QJsonArray { QJsonObject { { "name", "Visa" }, { "debit_rate", 3.0 },
                { "credit_rates", QJsonObject { { "1", 2.5 }, { "19", 9.0 }, { "x", 1.0 } } } } } },
        { "rates", QJsonArray { QJsonObject { { "label", "Débito" }, { "rate", 1.5 } } } } };
    const CardMachineForm form = cardMachineForm(stored);
    // Stops here when the brand is lost, since first() on an empty list is not allowed.
    ASSERT_EQ(form.brands.size(), 1);
    EXPECT_EQ(form.brands.first().debit, QStringLiteral("3"));
    // The form keeps credit rates by position, so the rate for count n sits at index n - 1: the
    // key "1" lands in credit[0].
    EXPECT_EQ(form.brands.first().credit[0], QStringLiteral("2,5"));
    EXPECT_EQ(form.pixRate, QStringLiteral("0,99"));
    const QJsonObject body = cardMachineBody(form);
    const QJsonObject brand = body.value(u"brands").toArray().first().toObject();
    // The field's "3" has to come back as the number 3, not as text, or the service would get
    // another type than it stored.
    EXPECT_EQ(brand.value(u"debit_rate"), QJsonValue(3.0));
    EXPECT_EQ(brand.value(u"credit_rates").toObject(), QJsonObject({ { "1", 2.5 } }))
        << "counts beyond 18 and keys that are not counts are gone";
    // The terms pass through text fields as well, yet return as the whole numbers 1 and 30.
    EXPECT_EQ(body.value(u"settlement_days").toObject(), QJsonObject({ { "debit", 1 }, { "credit", 30 } }));
    EXPECT_EQ(body.value(u"anticipates"), QJsonValue(true));
    EXPECT_FALSE(body.contains(u"id"));
    // The summary has three parts: the name, then anticipation with the brands, then the listed
    // rates. The provider equals the name here and adds no second "Stone". The rate keeps its
    // point, 1.5%, where a field would show 1,5.
    EXPECT_EQ(cardMachineSummary(stored),
        QStringList({ QStringLiteral("Stone"), QStringLiteral("Antecipa · Visa"), QStringLiteral("Débito 1.5%") }));
}

// A field shows the stored number as its own text (a comma in a field, a point in a listed rate); a rate stored
// as text stays as it came rather than going blank (and then null when saved).
TEST(CardMachineRules, StoredRatesShowAsTheShortestTextThatReadsBack)
{
    const struct
    {
        // A QJsonValue rather than a double, so that text, null and a missing value can stand in
        // the same table as numbers.
        QJsonValue stored;
        const char* field;
        const char* plain;
    } cases[] = {
        { 2.99, "2,99", "2.99" },
        { 3.0, "3", "3" },
        { 0.5, "0,5", "0.5" },
        { 12.3456, "12,3456", "12.3456" },
        { "2.5", "2.5", "2.5" },
        { QJsonValue::Null, "", "" },
        { QJsonValue::Undefined, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Converted to std::string so that the comparison is by content and a failure prints
        // readable text.
        EXPECT_EQ(financialRateFieldText(c.stored).toStdString(), c.field);
        EXPECT_EQ(financialPlainNumberText(c.stored).toStdString(), c.plain);
    }
    // The text "2.5" reaches the field with its point, and the body still reads it as 2.5: both
    // separators are understood on the way back.
    const CardMachineForm form = cardMachineForm(QJsonObject { { "pix_rate", "2.5" } });
    EXPECT_EQ(cardMachineBody(form).value(u"pix_rate"), QJsonValue(2.5)) << "a rate stored as text is not lost";
}

// Feeds one altered form per case to cardMachineProblem, then builds a body from a form with many
// blanks. The first half shows which message a manager gets, the second what a blank turns into:
// null, zero, or nothing sent at all, depending on the field.
TEST(CardMachineRules, RatesMustReadWithinAHundredAndBrandsNeedAName)
{
    const QString bad = QStringLiteral("Taxa inválida: use números de 0 a 100, ex. 2,99");
    const struct
    {
        // Alters a form that is valid before the change, so any message is caused by this change
        // alone.
        std::function<void(CardMachineForm&)> change;
        // No value means the form may be saved; otherwise it is the exact message shown.
        std::optional<QString> problem;
    } cases[] = {
        { [](CardMachineForm&) {}, std::nullopt },
        { [](CardMachineForm& f) { f.pixRate = QStringLiteral("2,99"); }, std::nullopt },
        { [](CardMachineForm& f) { f.pixRate = QStringLiteral("2.99"); }, std::nullopt },
        { [](CardMachineForm& f) { f.pixRate = QStringLiteral("1.234,56"); }, bad },
        { [](CardMachineForm& f) { f.pixRate = QStringLiteral("101"); }, bad },
        { [](CardMachineForm& f) { f.brands.first().credit[9] = QStringLiteral("-1"); }, bad },
        { [](CardMachineForm& f) {
             // A listed rate that has a label must hold a readable number, so "abc" is refused.
             f.rates.append(CardRateDraft { QStringLiteral("Débito"), QStringLiteral("abc") });
         },
            bad },
        { [](CardMachineForm& f) {
             // The same "abc" passes when the label is blank, because a listed rate without a
             // label is left out of the body anyway.
             f.rates.append(CardRateDraft { QString(), QStringLiteral("abc") });
         },
            std::nullopt },
        { [](CardMachineForm& f) { f.brands.append(CardBrandDraft {}); },
            QStringLiteral("Dê um nome a cada bandeira, ex. Visa") },
        { [](CardMachineForm& f) {
             // Two problems at once: an unnamed brand and an unreadable pix rate. The rate's
             // message wins, so rates are judged before names whatever the order in which the form
             // was changed.
             f.brands.append(CardBrandDraft {});
             f.pixRate = QStringLiteral("x");
         },
            bad },
    };
    int index = 0;
    for (const auto& testCase : cases) {
        // A new form for every case keeps one case's change from leaking into the next.
        CardMachineForm form;
        // The brand has a name and only blank rates. As the unchanged case expects no problem, a
        // blank rate counts as not given rather than as invalid.
        form.brands.append({ QStringLiteral("Visa"), {}, {} });
        testCase.change(form);
        EXPECT_EQ(cardMachineProblem(form), testCase.problem) << "case " << index++;
    }
    CardMachineForm blanks;
    // The spaces around the name are there to be trimmed: the body must say "Elo".
    blanks.brands.append({ QStringLiteral(" Elo "), {}, {} });
    blanks.brands.first().credit[0] = QStringLiteral("2,5");
    blanks.brands.first().credit[1] = QStringLiteral("3");
    // Index 9 is the count 10. With indexes 0 and 1 filled too, the body holds exactly the keys
    // "1", "2" and "10", and the blank counts between them are left out instead of sent as null.
    blanks.brands.first().credit[9] = QStringLiteral("4,75");
    // One entry has a label without a rate, the other a rate without a label. The first is sent
    // with the rate 0, the second is dropped.
    blanks.rates = { { QStringLiteral("Débito"), QString() }, { QString(), QStringLiteral("2") } };
    blanks.debitDays = QStringLiteral("30");
    const QJsonObject body = cardMachineBody(blanks);
    const QJsonObject brand = body.value(u"brands").toArray().first().toObject();
    EXPECT_EQ(brand.value(u"name"), QJsonValue("Elo"));
    // A blank debit rate is sent as null, unlike the blank listed rate below, which becomes 0.
    // Mixing the two up would turn "not given" into "free of charge".
    EXPECT_TRUE(brand.value(u"debit_rate").isNull());
    EXPECT_EQ(brand.value(u"credit_rates").toObject(), QJsonObject({ { "1", 2.5 }, { "2", 3.0 }, { "10", 4.75 } }));
    EXPECT_EQ(body.value(u"rates").toArray(), QJsonArray({ QJsonObject { { "label", "Débito" }, { "rate", 0.0 } } }));
    EXPECT_EQ(body.value(u"settlement_days").toObject().value(u"debit"), QJsonValue(30));
    // The credit term was never filled in, so its key carries null beside the debit term's 30.
    EXPECT_TRUE(body.value(u"settlement_days").toObject().value(u"credit").isNull());
    EXPECT_TRUE(body.value(u"pix_rate").isNull());
}

namespace {

// Shared steps of the screen tests: opening the sub-tab, reading a tile's menu and waiting for the
// dialog. The helpers that return a value report with EXPECT, because ASSERT works only in
// functions returning void; the caller has to check the result itself.
class CardMachineScreenTest : public FinancialScreenFixture
{
protected:
    CardMachineSettings* openMachines(FinancialScreen*& screen)
    {
        // The route names the sub-tab, so the screen opens on the card machines without a click on
        // the tab bar.
        FinancialPageRoute route;
        route.relatorio = QStringLiteral("maquininhas");
        screen = show(new FinancialScreen(route));
        // The tiles are built from loaded data, so looking for them before the screen is ready
        // could find nothing.
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        settleLayouts();
        return screen->settings()->machines();
    }

    // The entries of a tile's menu, opened from its button and closed again.
    static QStringList menuEntries(CardMachineSettings* machines, QWidget* tile)
    {
        // The button is sought inside the tile, because every machine has one with the same name.
        QTest::mouseClick(findNamed<QWidget>(tile, "cardMachineMenu"), Qt::LeftButton);
        QMenu* menu = nullptr;
        // The menu is looked up under the whole list, not the tile, and may appear only after the
        // click has been handled.
        EXPECT_TRUE(waitUntil([&] { return (menu = machines->findChild<QMenu*>("cardMachineActions")) != nullptr; }));
        QStringList entries;
        // A menu that never came gives an empty list, so the caller's comparison fails instead of
        // a null pointer being followed.
        if (!menu)
            return entries;
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        // The texts are copied before this, so the result does not depend on the menu living on
        // after it closes.
        menu->close();
        return entries;
    }

    // Gives null when no dialog shows up in time, which is why callers assert on the result before
    // using it.
    CardMachineDialog* openedDialog()
    {
        CardMachineDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CardMachineDialog>()) != nullptr; }));
        return dialog;
    }
};

} // namespace

// Walks through one whole addition: the list as loaded, a dialog filled with a rate of 150, the
// refusal, the corrected rate, and the list with the new machine. The order matters, since the
// corrected save relies on everything typed before the refusal still being in the dialog.
TEST_F(CardMachineScreenTest, AManagerAddsAMachineWithABrandAndARefusedRateKeepsTheDialog)
{
    FinancialScreen* screen = nullptr;
    CardMachineSettings* machines = openMachines(screen);
    EXPECT_EQ(screen->settings()->tabs()->currentKey(), QStringLiteral("maquininhas"));
    EXPECT_TRUE(shows(machines, QStringLiteral("Stone — recepção")));
    EXPECT_TRUE(shows(findNamed<QWidget>(machines, "cardMachine_cm1"), QStringLiteral("Visa · Mastercard")));
    EXPECT_TRUE(
        shows(findNamed<QWidget>(machines, "cardMachine_cm2"), QStringLiteral("Débito 1.59% · Crédito à vista")))
        << "listed rates as their own number text";
    grabToPng(&window(), "financial_card_machines");

    ASSERT_TRUE(click(machines, QStringLiteral("Adicionar")));
    CardMachineDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->brandEditors().isEmpty()) << "a new machine offers no brand by default";
    type(findNamed<QLineEdit>(dialog, "machineName"), QStringLiteral("Rede — sala 3"));
    type(findNamed<QLineEdit>(dialog, "machineDebitDays"), QStringLiteral("2"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar bandeira")));
    // Checked before first() is taken, and proof that one press adds exactly one brand.
    ASSERT_EQ(dialog->brandEditors().size(), 1);
    CardBrandEditor* brand = dialog->brandEditors().first();
    type(brand->nameField(), QStringLiteral("Visa"));
    type(brand->debitField(), QStringLiteral("1,39"));
    // creditField goes by the number of instalments, not by index: 3 here ends up under the key
    // "3" in the body. 150 is above the limit of 100 and makes the first save fail.
    type(brand->creditField(3), QStringLiteral("150"));
    settleLayouts();
    grabToPng(dialog, "financial_card_machine_dialog");
    // Units sit inside the fields, not in their captions.
    for (const char* caption : { "Taxa de pix", "Prazo do débito", "Prazo do crédito" })
        EXPECT_TRUE(shows(dialog, QString::fromUtf8(caption))) << caption;
    QStringList brandTexts;
    for (const QLabel* label : brand->findChildren<QLabel*>())
        brandTexts.append(label->text());
    EXPECT_TRUE(brandTexts.contains(QStringLiteral("Débito")));
    EXPECT_TRUE(brandTexts.contains(QStringLiteral("Crédito (parcelas)")));
    // Gives the unit shown inside a field, or an empty text when there is none or it is hidden.
    // isHidden asks about the label itself, whereas isVisible would also depend on every parent
    // being shown.
    const auto suffixOf = [](QLineEdit* field) {
        auto* unit = field->findChild<QLabel*>(QStringLiteral("fieldAffixText"));
        return unit && !unit->isHidden() ? unit->text() : QString();
    };
    // The pix rate and both settlement terms stand on one line.
    const int termsTop = findNamed<QLineEdit>(dialog, "machinePix")->mapTo(dialog, QPoint()).y();
    for (const char* term : { "machineDebitDays", "machineCreditDays" })
        EXPECT_EQ(findNamed<QLineEdit>(dialog, term)->mapTo(dialog, QPoint()).y(), termsTop) << term;
    EXPECT_EQ(suffixOf(findNamed<QLineEdit>(dialog, "machinePix")), QStringLiteral("%"));
    EXPECT_EQ(suffixOf(findNamed<QLineEdit>(dialog, "machineDebitDays")), QStringLiteral("dias"));
    EXPECT_EQ(suffixOf(brand->debitField()), QStringLiteral("%"));
    // 18 is the highest count, so the last field of the row is checked along with the debit one.
    EXPECT_EQ(suffixOf(brand->creditField(18)), QStringLiteral("%"));
    EXPECT_FALSE(button(dialog, QStringLiteral("Adicionar bandeira"))->icon().isNull());
    // The theme changes while the dialog is open, so the pictures show widgets that were repainted
    // rather than built in dark. It is set back to light below before the test goes on.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(&window(), "financial_card_machines_dark");
    grabToPng(dialog, "financial_card_machine_dialog_dark");
    readProvider(themeModeProvider).set(ThemeMode::light);
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Taxa inválida: use números de 0 a 100, ex. 2,99"); }));
    EXPECT_TRUE(dialog->isVisible());
    // The rate is refused before anything is sent, so the service must have seen no POST.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/card-machines").empty());

    // Only the wrong rate is replaced; the name and the 1,39 typed earlier must survive the
    // refusal and turn up in the body.
    retype(brand->creditField(3), QStringLiteral("4,5"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<CardMachineDialog>(); }));
    const auto sent = service().requestsTo("POST", "/v1/financial/card-machines");
    // Exactly one request over both saves, as the refused one sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent.front().json().toObject();
    EXPECT_EQ(body.value(u"name"), QJsonValue("Rede — sala 3"));
    const QJsonObject visa = body.value(u"brands").toArray().first().toObject();
    EXPECT_EQ(visa.value(u"debit_rate"), QJsonValue(1.39));
    EXPECT_EQ(visa.value(u"credit_rates").toObject(), QJsonObject({ { "3", 4.5 } }));
    ASSERT_TRUE(waitUntil([&] { return shows(machines, QStringLiteral("Rede — sala 3")); }))
        << "the page loads again and lists the new machine";
}

TEST_F(CardMachineScreenTest, RemovingABrandAndCancellingLeavesTheMachineAsStored)
{
    FinancialScreen* screen = nullptr;
    CardMachineSettings* machines = openMachines(screen);
    QWidget* tile = findNamed<QWidget>(machines, "cardMachine_cm1");
    ASSERT_TRUE(tile);
    // The tile's menu offers editing, and deleting only with the right; a tap on the tile edits too.
    EXPECT_EQ(menuEntries(machines, tile), QStringList({ "Editar", "Excluir" }));
    // The click is given a point near the tile's top left corner, since QTest would otherwise aim
    // at its centre.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 10));
    CardMachineDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    // The two editors match the "Visa · Mastercard" that this tile shows in the list.
    ASSERT_EQ(dialog->brandEditors().size(), 2);
    EXPECT_EQ(dialog->brandEditors().first()->debitField()->text(), QStringLiteral("1,15"));
    QTest::mouseClick(findNamed<QWidget>(dialog->brandEditors().first(), "brandRemove"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->brandEditors().size() == 1; }));
    // The dialog is destroyed after closing, and a QPointer turns null at that moment where a
    // plain pointer would dangle.
    const QPointer<CardMachineDialog> closing(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); })) << "the dialog is gone and its opener has finished";
    // Looked at only after the dialog is destroyed, so a save sent while it was closing would be
    // caught too.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/financial/card-machines/cm1").empty());
}

// Without the right to delete, a machine's menu offers editing alone.
TEST_F(CardMachineScreenTest, WithoutTheDeleteRightAMachineIsOnlyEdited)
{
    // Changed before the screen opens, so the tiles are built with these rights. Read and write
    // are enough to edit; nothing here grants deleting.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "financial.read", "financial.write" } } });
    FinancialScreen* screen = nullptr;
    CardMachineSettings* machines = openMachines(screen);
    QWidget* tile = findNamed<QWidget>(machines, "cardMachine_cm1");
    ASSERT_TRUE(tile);
    EXPECT_EQ(menuEntries(machines, tile), QStringList({ "Editar" }));
}

// Tab reaches a machine's tile and Enter opens it for editing, as a click does.
TEST_F(CardMachineScreenTest, AMachineIsOpenedFromTheKeyboard)
{
    FinancialScreen* screen = nullptr;
    CardMachineSettings* machines = openMachines(screen);
    QWidget* tile = findNamed<QWidget>(machines, "cardMachine_cm2");
    ASSERT_TRUE(tile);
    // Reaches the tile by Tab instead of setting the focus directly, which would pass even for a
    // tile outside the tab order.
    ASSERT_TRUE(tabTo(&window(), tile));
    EXPECT_TRUE(showsFocus(tile));
    grabToPng(machines, "financial_card_machine_focus");
    QTest::keyClick(tile, Qt::Key_Return);
    CardMachineDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    // The name proves that Enter opened the focused tile, cm2, and not the first one.
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "machineName")->text(), QStringLiteral("Cielo — consultório 2"));
    // The window shrinks while the dialog is already open, so the dialog has to adapt to it and
    // not merely open at a fitting size.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "financial_card_machine_dialog_1024");
    EXPECT_TRUE(window().geometry().contains(dialog->frameGeometry())) << "it fits a small window";
}

// A machine whose answer was lost may be stored: left with "Cancelar", the list is read again, and a retry from
// the dialog before that reuses its key instead of registering it a second time.
TEST_F(CardMachineScreenTest, ANewMachineLeftAfterALostAnswerIsReadAgain)
{
    FinancialScreen* screen = nullptr;
    CardMachineSettings* machines = openMachines(screen);
    ASSERT_TRUE(click(machines, QStringLiteral("Adicionar")));
    CardMachineDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    type(findNamed<QLineEdit>(dialog, "machineName"), QStringLiteral("Rede — sala 3"));
    // The service drops the connection instead of answering, so the dialog cannot know whether the
    // machine was stored.
    service().replace("POST", "/v1/financial/card-machines", FakeAnswer::dropped());
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The notices are joined so that the text is also found inside a longer notice; contains on
    // the list would want a whole entry to match.
    ASSERT_TRUE(waitUntil([&] { return notices().join(u'|').contains(ErrorTexts::unconfirmed); }))
        << notices().join(u'|').toStdString();
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/financial/card-machines").size() == 2u; }));
    const auto sent = service().requestsTo("POST", "/v1/financial/card-machines");
    // Checked first, because two missing keys would be equal as well and the next line would pass
    // for nothing.
    EXPECT_FALSE(sent.front().header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent.front().header("Idempotency-Key"), sent.back().header("Idempotency-Key"));
    ASSERT_EQ(visibleDialog<CardMachineDialog>(), dialog);
    // Counted before "Cancelar", so that the reads made when the page opened are not taken for the
    // one that closing has to cause.
    const size_t reads = service().requestsTo("GET", "/v1/financial/card-machines").size();
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/card-machines").size() > reads; }));
}

// The budget edit page against the development service: what it refuses and where it sends the user, and a
// save with its reason.

#include "core/api/error_texts.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/select/app_select_field.h"
#include "features/budgets/screens/budget_edit_screen.h"
#include "features/budgets/widgets/budget_item_editor.h"
#include "features/budgets/widgets/budget_step_navigation.h"
#include "features/recording/recording_controller.h"

#include "../recording/recording_bench.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The fixture shared by the page's tests. The page gets a callback that only counts, so "leaving"
// is seen as closed going up while the screen object lives on, and a test can keep driving it
// after it has asked to close.
class BudgetEditScreenTest : public ScreenTest
{
protected:
    // The base sets up first, since the window and the session used here come from it. The size is
    // the wide layout that the side by side checks rely on; a test that narrows the window has to
    // come back to it before making them.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Opens a budget of patient 1 at the given step, counted from 0, and waits until loading ends.
    // An unknown budget and a failed read end loading too, so a returned screen is not proof of a
    // loaded form. The wait is an EXPECT because an ASSERT cannot leave a function that returns a
    // value.
    BudgetEditScreen* open(const QString& budgetId, int step = 0)
    {
        auto* screen = show(new BudgetEditScreen(QStringLiteral("1"), budgetId, step, [this] { ++closed; }));
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }

    // Tries to save and checks both halves of a refusal: the notice, and the step the page jumps
    // to so the user sees the faulty field. Only the newest notice is read, and by its beginning,
    // so a caller may pass just the start of a long text.
    bool saveShows(BudgetEditScreen* screen, const QString& notice, int step)
    {
        // Saving is offered on the last step, so each attempt starts there; the step compared
        // below is therefore one the page chose itself, not one left over from the caller.
        screen->showStep(3);
        if (!click(screen, QStringLiteral("Salvar alterações")))
            return false;
        const bool shown = waitUntil([&] { return !notices().isEmpty() && notices().last().startsWith(notice); });
        EXPECT_TRUE(shown) << notices().join(u'|').toStdString();
        EXPECT_EQ(screen->step(), step);
        return shown;
    }

    // How many times the page asked to leave. It never goes down by itself, so a test with several
    // rounds either resets it or expects the next number.
    int closed = 0;
};

// One long walk through the four steps on a single page: each refusal is mended before the next is
// provoked, and the final body is the sum of all those edits. Moving a block changes the amounts
// expected further down.
TEST_F(BudgetEditScreenTest, SavingChecksNameSessionsAndPaidThenAsksTheReason)
{
    BudgetEditScreen* screen = open(QStringLiteral("1"));
    EXPECT_EQ(screen->step(), 0);
    // Compares icons by their cache key, which tells whether two icons share the same content. The
    // null checks below are separate because a key alone doesn't say that there is anything to
    // draw.
    const auto icon = [screen](const char* name) {
        return screen->findChild<QPushButton*>(QString::fromLatin1(name))->icon().cacheKey();
    };
    const qint64 forwardIcon = icon("budgetEditForward");
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("budgetEditForward"))->icon().isNull());
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("budgetEditBack"))->icon().isNull());
    screen->showStep(3);
    EXPECT_NE(icon("budgetEditForward"), forwardIcon) << "saving shows its check instead of the chevron";
    screen->showStep(0);
    auto* card = screen->findChild<AppSurfaceCard*>(QStringLiteral("budgetEditCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isAncestorOf(screen->findChild<QPushButton*>(QStringLiteral("budgetEditForward"))))
        << "the steps and their buttons stand on one card";
    // The steps' strip shows the card's surface behind its chips, not a band of the page's colour.
    settleLayouts();
    auto* strip = card->findChild<HorizontalDragScrollView*>();
    ASSERT_TRUE(strip);
    // A point 4 pixels in from the strip's right edge at half its height, where no chip reaches,
    // translated to the card because the card is what gets grabbed.
    const QPoint besideChips = strip->mapTo(card, QPoint(strip->width() - 4, strip->height() / 2));
    // The grabbed image is in device pixels while the point is in logical ones, hence the factor:
    // at a ratio of 1.5 the point (200, 20) is read at pixel (300, 30).
    EXPECT_EQ(
        card->grab().toImage().pixelColor(besideChips * card->devicePixelRatioF()).name(), appColors().surface.name());
    auto* name = screen->findChild<QLineEdit*>(QStringLiteral("budgetEditName"));
    name->clear();
    EXPECT_TRUE(saveShows(screen, QStringLiteral("Informe o nome do orçamento"), 0));
    // Typing adds to what a field holds, so this gives a clean name only because the field was
    // cleared above. It also lifts the first refusal, letting the next save reach the items.
    type(name, QStringLiteral("Fisioterapia"));

    BudgetItemEditor* sessions = screen->itemEditors().first();
    screen->showStep(1);
    EXPECT_FALSE(button(screen, QStringLiteral("Adicionar item"))->icon().isNull()) << "the add icon before it";
    auto* done = sessions->findChild<AppBadge*>(QStringLiteral("budgetItemSessions"));
    ASSERT_TRUE(done);
    // The badge ties the quantity to sessions already done: 4 were held, so 4 is the lowest
    // quantity the item may take.
    EXPECT_EQ(done->label(), QStringLiteral("4 realizadas — quantidade mínima 4"));
    EXPECT_EQ(done->tone(), BadgeTone::success);
    auto* rowTotal = sessions->findChild<QLabel*>(QStringLiteral("budgetItemRowTotal"));
    ASSERT_TRUE(rowTotal);
    EXPECT_TRUE(rowTotal->isVisible()) << "a wide card shows the item's total beside its fields";
    EXPECT_EQ(rowTotal->text(), QStringLiteral("R$\u00a01.200,00"));
    // The item costs R$ 120,00 a session, so 3 sessions give the R$ 360,00 expected next, and 3 is
    // also one below the minimum of 4.
    retype(sessions->quantityField(), QStringLiteral("3"));
    EXPECT_EQ(rowTotal->text(), QStringLiteral("R$\u00a0360,00")) << "it follows the typing";
    EXPECT_TRUE(shows(screen, QStringLiteral("Mínimo 4")));
    EXPECT_EQ(done->tone(), BadgeTone::danger) << "below what was done";
    EXPECT_TRUE(saveShows(screen,
        QStringLiteral("O item \"Sessão de fisioterapia\" já tem 4 sessões realizadas — a quantidade mínima é 4."), 1));
    // 11 clears the minimum and sets the sums used from here on: 11 × R$ 120,00 is R$ 1.320,00,
    // and with the budget's remaining R$ 100,00 the total is R$ 1.420,00.
    retype(sessions->quantityField(), QStringLiteral("11"));

    screen->showStep(2);
    auto* discount = screen->findChild<AppSelectField*>(QStringLiteral("budgetDiscount"));
    ASSERT_TRUE(chooseOption(discount, QStringLiteral("Valor fixo (R$)")));
    // One beside the other: the kind and its amount; the number of instalments and the first due day.
    const auto sideBySide = [screen](QWidget* first, QWidget* second) {
        // Both rectangles are put in the screen's coordinates because the two widgets may have
        // different parents. They count as side by side when their heights overlap and the second
        // starts past the first's right edge: with the first at x 0 and 100 wide, right() is 99
        // and the second may start at 100.
        const QRect a(first->mapTo(screen, QPoint()), first->size());
        const QRect b(second->mapTo(screen, QPoint()), second->size());
        return first->isVisible() && second->isVisible() && a.top() < b.bottom() && b.top() < a.bottom()
            && b.left() > a.right();
    };
    EXPECT_TRUE(sideBySide(discount, screen->findChild<QLineEdit*>(QStringLiteral("budgetDiscountValue"))));
    // The digits are read as cents, so this is a discount of R$ 1.200,00. From R$ 1.420,00 it
    // leaves R$ 220,00, below the R$ 300,00 already paid, which the page says while typing and
    // again when saving.
    type(screen->findChild<QLineEdit*>(QStringLiteral("budgetDiscountValue")), QStringLiteral("120000"));
    EXPECT_TRUE(shows(screen, QStringLiteral("O valor final não pode ficar abaixo do já pago (R$\u00a0300,00).")));
    EXPECT_TRUE(
        saveShows(screen, QStringLiteral("O valor final (R$\u00a0220,00) não pode ficar menor que o já pago"), 2));
    // R$ 50,00 off leaves R$ 1.370,00, well above what was paid, so nothing stands in the way of
    // the save at the end.
    retype(screen->findChild<QLineEdit*>(QStringLiteral("budgetDiscountValue")), QStringLiteral("5000"));
    settleLayouts();
    // Each step's number and name stand whole in its chip, whichever step is shown.
    for (const QLabel* chip : screen->findChildren<QLabel*>(QStringLiteral("budgetStepChipText")))
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
    grabToPng(screen, "budget_edit_pricing_1366");
    screen->showStep(1);
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(screen, "budget_edit_items_1024");
    // Back to the wide window, because the payment step's fields are expected beside each other
    // next.
    resizeWindow(1366, 768);

    screen->showStep(3);
    settleLayouts();
    EXPECT_TRUE(sideBySide(screen->findChild<QLineEdit*>(QStringLiteral("budgetInstallments")),
        screen->findChild<QWidget*>(QStringLiteral("budgetFirstDue"))));
    // A chosen first due day keeps its calendar beside the button that clears it.
    auto* firstDue = screen->findChild<QWidget*>(QStringLiteral("budgetFirstDue"));
    // The search also finds hidden children, so a mark counts only when visible; one visible mark
    // is enough.
    bool calendarShown = false;
    for (const QLabel* mark : firstDue->findChildren<QLabel*>(QStringLiteral("appDateFieldCalendar")))
        calendarShown = calendarShown || mark->isVisible();
    EXPECT_TRUE(calendarShown);
    bool clearShown = false;
    for (const QAbstractButton* candidate : firstDue->findChildren<QAbstractButton*>())
        clearShown = clearShown || (candidate->isVisible() && candidate->toolTip() == u"Limpar");
    EXPECT_TRUE(clearShown);
    // The stored schedule reads each instalment's own state: the one past its day is still open here.
    QStringList states;
    // Badges of the other steps exist too but are hidden, and those counting sessions carry
    // "realizada" in their text. What remains is one badge for each instalment, compared in the
    // order they are found.
    for (const AppBadge* badge : screen->findChildren<AppBadge*>())
        if (badge->isVisible() && !badge->label().contains(u"realizada"))
            states << badge->label();
    EXPECT_EQ(states, QStringList({ "Paga", "Pendente", "Pendente", "Pendente" }));
    grabToPng(screen, "budget_edit_payment_1366");
    ASSERT_TRUE(click(screen, QStringLiteral("Salvar alterações")));
    QPlainTextEdit* reason = nullptr;
    // The dialog comes up on a later turn. The pointer is set inside the condition, so the wait
    // ends only once the dialog is visible and its text field has been found.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* dialog = visibleDialog<QDialog>();
        return dialog && (reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("budgetEditReason")));
    }));
    QWidget* dialog = reason->window();
    // Six characters are typed but the blanks at both ends don't count, which leaves four and
    // keeps the button disabled.
    type(reason, QStringLiteral(" Ajus "));
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar"))->isEnabled()) << "four characters are not a reason";
    // This continues the text to " Ajus te". Trimmed it is "Ajus te": the blank in the middle now
    // counts, and that trimmed form is what the body must carry.
    type(reason, QStringLiteral("te"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Orçamento atualizado")));
    const auto puts = service().requestsTo("PUT", "/v1/patients/1/budgets/1");
    // Exactly one write: the refused attempts above were stopped on the page and sent nothing to
    // the service.
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject body = puts.front().json().toObject();
    EXPECT_EQ(body.value(u"justification").toString(), QStringLiteral("Ajus te"));
    EXPECT_EQ(body.value(u"budget_name").toString(), QStringLiteral("Fisioterapia"));
    // In cents, the total is 11 × 12000 + 10000 = 142000; less the discount of 5000 it is 137000.
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 142000);
    EXPECT_EQ(body.value(u"final_value_cents").toInteger(), 137000);
    EXPECT_EQ(body.value(u"discount_value_cents").toInteger(), 5000);
    // What was left alone is not written again.
    for (const QStringView unchanged :
        { u"discount_type", u"discount_percentage", u"installments_count", u"payment_type", u"notes", u"valid_until" })
        EXPECT_FALSE(body.contains(unchanged)) << unchanged.toString().toStdString();
    const QJsonObject first = body.value(u"items").toArray().first().toObject();
    // The comparison is strict about type: the id must go out as the number 11, and the string
    // "11" would fail.
    EXPECT_EQ(first.value(u"id"), QJsonValue(11)) << "as the service keys it";
    EXPECT_FALSE(first.contains(u"item_type")) << "a stored item goes by its id";
    // A missing key reads as undefined, for which isNull() is false, so this asks for a
    // procedure_id that is present and explicitly null.
    EXPECT_TRUE(first.value(u"procedure_id").isNull());
}

TEST_F(BudgetEditScreenTest, ARefusedSaveKeepsTheReasonDialogOpenWithItsTextUntilATrySucceeds)
{
    // The replaced answer reads this flag at each request, so turning it below changes what the
    // next save gets without installing another handler.
    bool refusing = true;
    service().replace("PUT", "/v1/patients/1/budgets/1", [&refusing](const RecordedRequest&) {
        return refusing ? FakeAnswer::json(QJsonObject { { "message", "Orçamento em revisão." } }, 422)
                        : FakeAnswer::json(QJsonObject { { "id", "1" } });
    });
    BudgetEditScreen* screen = open(QStringLiteral("1"), 3);
    // Untouched, there is nothing to explain: the page leaves and nothing is written (a reason alone would add
    // a history entry).
    ASSERT_TRUE(click(screen, QStringLiteral("Salvar alterações")));
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    EXPECT_EQ(visibleDialog<QDialog>(), nullptr);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/patients/1/budgets/1").empty());
    // The page has only asked to leave and is still here, so the count starts over and the same
    // screen is used for the save that has a change.
    closed = 0;

    // One real change is needed for the page to ask for a reason at all.
    ASSERT_TRUE(chooseOption(
        screen->findChild<AppSelectField*>(QStringLiteral("budgetPayment")), QStringLiteral("Cartão parcelado")));
    ASSERT_TRUE(click(screen, QStringLiteral("Salvar alterações")));
    QPlainTextEdit* reason = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget* dialog = visibleDialog<QDialog>();
        return dialog && (reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("budgetEditReason")));
    }));
    // A guarded pointer turns null if the dialog is deleted, so the check after the refusal can
    // tell a vanished dialog from a hidden one. The text field belongs to the dialog and may be
    // read only once that check has passed.
    const QPointer<QWidget> dialog = reason->window();
    type(reason, QStringLiteral("Paciente pediu outra forma de pagamento"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The notice joins the page's own prefix with the message the service sent in its 422 answer.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Erro ao salvar orçamento: Orçamento em revisão."));
    })) << notices().join(u'|').toStdString();
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the reason went away with the refused save";
    EXPECT_EQ(reason->toPlainText(), QStringLiteral("Paciente pediu outra forma de pagamento"));
    EXPECT_EQ(closed, 0);

    refusing = false;
    // A disabled button takes no click, so the retry waits until the dialog offers saving again
    // after the refusal.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Salvar"))->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Orçamento atualizado")));
    const auto puts = service().requestsTo("PUT", "/v1/patients/1/budgets/1");
    // The refused request and the accepted one. The last body shows that the reason and the
    // changed payment both survived the refusal without being entered again.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts.back().json().toObject().value(u"justification").toString(),
        QStringLiteral("Paciente pediu outra forma de pagamento"));
    EXPECT_EQ(puts.back().json().toObject().value(u"payment_type"), QJsonValue("card_installments"));
}

// A save whose answer was lost may be stored: saved again with the same changes (the reason dialog closed and
// opened again between), it goes under the first key and the service records it once; other changes get a key
// of their own.
TEST_F(BudgetEditScreenTest, ASaveAgainAfterALostAnswerKeepsItsKeyUntilTheChangesDiffer)
{
    const QString path = QStringLiteral("/v1/patients/1/budgets/1");
    const QString reasonText = QStringLiteral("Paciente pediu outra forma de pagamento");
    // The order matters: the first round leaves the card stored, so the second has to start from
    // another type for its first save to hold a change.
    for (const bool sameChanges : { true, false }) {
        SCOPED_TRACE(sameChanges ? "same changes" : "other changes");
        // Both rounds use the same service, so the recorded requests are emptied for each round to
        // find just its own two writes.
        service().clearRequests();
        closed = 0;
        BudgetEditScreen* screen = open(QStringLiteral("1"), 3);
        auto* payment = screen->findChild<AppSelectField*>(QStringLiteral("budgetPayment"));
        // The service keeps each save: each case starts from a payment type other than the stored one.
        ASSERT_TRUE(chooseOption(payment, sameChanges ? QStringLiteral("Cartão parcelado") : QStringLiteral("Boleto")));
        // Saves with the same reason each time, so the reason is never what makes two attempts
        // differ. It returns the dialog, or null if none came up; the cast gives both returns one
        // type, and EXPECT is used because ASSERT cannot leave a lambda with a result.
        const auto saveWithReason = [&] {
            EXPECT_TRUE(click(screen, QStringLiteral("Salvar alterações")));
            QPlainTextEdit* reason = nullptr;
            EXPECT_TRUE(waitUntil([&] {
                QWidget* dialog = visibleDialog<QDialog>();
                return dialog && (reason = dialog->findChild<QPlainTextEdit*>(QStringLiteral("budgetEditReason")));
            }));
            if (!reason)
                return static_cast<QWidget*>(nullptr);
            type(reason, reasonText);
            EXPECT_TRUE(click(reason->window(), QStringLiteral("Salvar")));
            return reason->window();
        };
        // The service does the work and then drops the connection, so the budget is written
        // although the page never hears of it.
        service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork });
        // Held through a guarded pointer because the dialog is cancelled below and may be deleted
        // while the test still asks about it.
        const QPointer<QWidget> dialog = saveWithReason();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(u'|').toStdString();
        ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
        ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
        // Deleted or merely hidden, the dialog has to be gone, and the page has to accept a save
        // again, before the second attempt starts.
        ASSERT_TRUE(waitUntil([&] {
            return (!dialog || !dialog->isVisible())
                && button(screen, QStringLiteral("Salvar alterações"))->isEnabled();
        }));
        // A third type, unlike both the stored one and the one in the lost attempt, so the second
        // save differs from the first.
        if (!sameChanges)
            ASSERT_TRUE(chooseOption(payment, QStringLiteral("PIX recorrente")));
        ASSERT_TRUE(saveWithReason());
        ASSERT_TRUE(waitUntil([this] { return closed == 1; })) << notices().join(u'|').toStdString();
        const auto puts = service().requestsTo("PUT", path);
        ASSERT_EQ(puts.size(), 2u);
        const QByteArray firstKey = puts.front().header("Idempotency-Key");
        // Without this the comparison below would also hold for two requests that carry no key at
        // all, since two empty headers are equal.
        ASSERT_FALSE(firstKey.isEmpty());
        EXPECT_EQ(puts.back().header("Idempotency-Key") == firstKey, sameChanges);
    }
}

// A date cleared shows the day's pattern it takes; one chosen keeps its calendar beside "Limpar".
// An item added on the page is walked by Tab after the items above it, not after the page's buttons.
TEST_F(BudgetEditScreenTest, AnAddedItemKeepsItsPlaceInTheTabOrder)
{
    BudgetEditScreen* screen = open(QStringLiteral("1"), 1);
    const int before = int(screen->itemEditors().size());
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar item")));
    // The editor may appear on a later turn than the click; reading the last editor too early
    // would give one that was already there.
    ASSERT_TRUE(waitUntil([&] { return screen->itemEditors().size() == before + 1; }));
    // The stops come in the order Tab visits them, taken from the whole window, so positions in
    // the items and in the page's button row can be compared.
    const QList<QWidget*> stops = tabStopsWithin(screen->window());
    const auto at = [&stops](QWidget* widget) { return stops.indexOf(widget); };
    QWidget* added = screen->itemEditors().last()->nameField();
    // A widget that is no tab stop has the index -1, which would pass the two "comes before"
    // checks below, so its presence is settled first.
    ASSERT_GE(at(added), 0);
    // The expected walk is the value field of the last earlier item, the added item's name,
    // "Adicionar item", and then the page's forward button.
    EXPECT_LT(at(screen->itemEditors().at(before - 1)->valueField()), at(added));
    EXPECT_LT(at(added), at(button(screen, QStringLiteral("Adicionar item"))));
    EXPECT_LT(at(added), at(screen->findChild<QPushButton*>(QStringLiteral("budgetEditForward"))));
}

TEST_F(BudgetEditScreenTest, AClearedValidityShowsItsPattern)
{
    BudgetEditScreen* screen = open(QStringLiteral("1"));
    auto* validity = screen->findChild<AppDateField*>(QStringLiteral("budgetValidUntil"));
    ASSERT_TRUE(validity);
    // The stored budget must come with a date; otherwise there would be nothing to clear and the
    // pattern would prove nothing.
    ASSERT_TRUE(validity->value().isValid());
    QAbstractButton* clear = nullptr;
    // The button is found by its tooltip among the visible ones, because the field's other buttons
    // and hidden ones turn up in the same search.
    for (QAbstractButton* candidate : validity->findChildren<QAbstractButton*>())
        if (candidate->isVisible() && candidate->toolTip() == u"Limpar")
            clear = candidate;
    ASSERT_TRUE(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_FALSE(validity->value().isValid());
    EXPECT_EQ(validity->box()->shownText(), QStringLiteral("dd/mm/aaaa"));
}

TEST_F(BudgetEditScreenTest, AnUnknownBudgetIsNotFound)
{
    BudgetEditScreen* missing = open(QStringLiteral("999"));
    // The page's state is drawn on a turn after the answer.
    EXPECT_TRUE(waitUntil([missing] { return shows(missing, QStringLiteral("Orçamento não encontrado")); }));
    // Not finding the budget is a state of the page itself, so no passing notice goes with it.
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(BudgetEditScreenTest, AFailedLoadSaysSoAndATryAgainOpensTheBudget)
{
    // A few times: the transport may ask a read again by itself.
    service().injectFault("GET", "/v1/patients/1/budgets", FakeFault { FakeFault::Kind::truncatedJson }, 3);
    BudgetEditScreen* screen = open(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([screen] { return button(screen, QStringLiteral("Tentar novamente")) != nullptr; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Erro ao carregar orçamento")));
    // A read that failed says nothing about whether the budget exists, so the two messages must
    // not be mixed up.
    EXPECT_FALSE(shows(screen, QStringLiteral("Orçamento não encontrado")));

    // Faults that were not used up would spoil the retry as well, so they go before the click.
    service().clearFaults();
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    // The form's fields exist only after a good load, so finding the name field marks the end of
    // the retry.
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<QLineEdit*>(QStringLiteral("budgetEditName")); }));
    EXPECT_FALSE(button(screen, QStringLiteral("Tentar novamente")));
    EXPECT_FALSE(screen->findChild<QLineEdit*>(QStringLiteral("budgetEditName"))->text().isEmpty());
}

TEST_F(BudgetEditScreenTest, LeavingWithEditsAsksFirst)
{
    BudgetEditScreen* screen = open(QStringLiteral("1"), 3);
    EXPECT_EQ(screen->step(), 3);
    ASSERT_TRUE(click(screen, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return closed == 1; })) << "nothing changed: no question";
    // A single edited field is enough to make the page ask. The value needn't be valid, because
    // leaving doesn't check the form.
    type(screen->findChild<QLineEdit*>(QStringLiteral("budgetInstallments")), QStringLiteral("0"));
    // The answer is queued under the question's key before the click, so it is ready when the page
    // asks. False keeps the user on the page with the edits in place, and the next round answers
    // true.
    answers().answerNext(QStringLiteral("discard_changes"), QVariant(false));
    ASSERT_TRUE(click(screen, QStringLiteral("Cancelar")));
    EXPECT_EQ(closed, 1) << "the user kept the edits";
    answers().answerNext(QStringLiteral("discard_changes"), QVariant(true));
    ASSERT_TRUE(click(screen, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([this] { return closed == 2; }));
}

} // namespace

namespace {

class BudgetEditRecordingTest : public BudgetEditScreenTest
{
protected:
    // The bench goes into the scope before the base sets up, so it is in place before the session
    // starts and before a page is shown.
    void SetUp() override
    {
        bench.install(scope());
        BudgetEditScreenTest::SetUp();
    }

    RecordingBench bench;
};

} // namespace

// While a consultation recording shows its floating panel the buttons keep clear of its corner; on a page a
// side panel narrows they wrap at its right, "Voltar" standing in for "Cancelar" past the first step.
TEST_F(BudgetEditRecordingTest, TheButtonRowKeepsClearOfTheRecordingAndWrapsOnANarrowPage)
{
    BudgetEditScreen* screen = open(QStringLiteral("1"));
    auto* row = screen->findChild<BudgetStepNavigation*>();
    ASSERT_TRUE(row);
    settleLayouts();
    // The distance from a button's right edge to the page's right edge: on a page 1000 wide, a
    // button at x 700 that is 120 wide has 180 to spare.
    const auto clearance = [screen](QWidget* button) {
        return screen->width() - (button->mapTo(screen, QPoint()).x() + button->width());
    };
    EXPECT_FALSE(row->isWrapped());
    EXPECT_EQ(row->rightMargin(), BudgetStepNavigation::plainMargin);
    // The plain margin is checked first, so the wider one further down can only come from this
    // recording. It is not stopped afterwards, and the narrow pages in the loop are laid out while
    // it runs.
    waitForTask(readProvider(recordingProvider).start({}, QStringLiteral("1"), QStringLiteral("Ana Souza")));
    ASSERT_TRUE(readProvider(recordingProvider).showsIndicator());
    settleLayouts();
    EXPECT_EQ(row->rightMargin(), BudgetStepNavigation::besideRecording);
    EXPECT_GE(clearance(row->forwardButton()), BudgetStepNavigation::besideRecording);
    grabToPng(screen, QStringLiteral("budget_edit_recording_1366"));

    for (const SidePanelWidth& width : sidePanelWidths) {
        SCOPED_TRACE(width.besidePage);
        resizeWindow(width.window, width.window == 1024 ? 700 : 768);
        // Built here and not through open(), because the page has to stand beside a panel of a
        // given width. Its callback is empty since nothing leaves in this part.
        auto* narrow
            = showBeside(new BudgetEditScreen(QStringLiteral("1"), QStringLiteral("1"), 0, [] {}), width.besidePage);
        ASSERT_TRUE(waitUntil([narrow] { return !narrow->isLoading(); }));
        settleLayouts();
        auto* buttons = narrow->findChild<BudgetStepNavigation*>();
        // Wrapping follows the width left to the page, not the window's, so a wide window with a
        // wide panel may wrap as well.
        EXPECT_EQ(buttons->isWrapped(), narrow->width() < BudgetStepNavigation::wrapBelow);
        for (int step : { 0, 1 }) {
            narrow->showStep(step);
            settleLayouts();
            // Which buttons are visible depends on the step and on wrapping. Each visible one must
            // lie wholly inside the page, so one cut off at the edge fails.
            for (QPushButton* button : { buttons->cancelButton(), buttons->backButton(), buttons->forwardButton() }) {
                if (button->isVisible()) {
                    EXPECT_TRUE(narrow->rect().contains(QRect(button->mapTo(narrow, QPoint()), button->size())))
                        << button->text().toStdString();
                }
            }
            // Only a wrapped row swaps the two buttons by step, so an unwrapped one is not held to
            // this rule.
            if (buttons->isWrapped()) {
                EXPECT_EQ(buttons->cancelButton()->isVisible(), step == 0);
            }
        }
        grabToPng(narrow, QStringLiteral("budget_edit_beside_panel_%1").arg(narrow->width()));
    }
}

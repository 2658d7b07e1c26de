// The card registration dialog: each field's rule as a table, the number's check digit, a save that cannot
// be left while it runs, the card digits kept out of the failure text, and the inputs wiped on close.

#include "core/api/request_failure.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_validation.h"
#include "features/payments/card_form_dialog.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <qcoro/qcorosignal.h>

using namespace oravela;
using oravela::tests::KitTest;
using oravela::tests::waitUntil;

namespace {

// The card form's inputs in form order, found by their names.
QList<QLineEdit*> cardFormInputs(const QWidget& dialog)
{
    // A position in this list is the field index that validCard, fill and the rule table share: 0
    // is the number, 3 the CVV, 5 the document, 9 the address number. Adding or moving a name
    // means changing all of them together.
    QList<QLineEdit*> inputs;
    for (const char* name : { "cardNumber", "cardPrintedName", "cardExpiry", "cardCvv", "cardFullName", "cardDocument",
             "cardEmail", "cardPhone", "cardPostcode", "cardAddressNumber" })
        inputs.append(dialog.findChild<QLineEdit*>(QLatin1String(name)));
    return inputs;
}

// One accepted value per input, in the order of cardFormInputs. Tests replace a single entry, so
// an error can only come from that field; the far-off expiry keeps the card from counting as
// expired.
const QStringList validCard { "4111 1111 1111 1111", "ANA SOUZA", "12/2099", "123", "Ana Souza", "12345678901",
    "ana@x.com", "11987654321", "01234567", "120" };

// Opens a card form whose save step is supplied by the test. That step receives the card as JSON
// and returns a task, so a test can let it finish at once, hold it suspended or make it throw.
class CardDialogTest : public KitTest
{
protected:
    CardFormDialog* open(CardFormDialog::SaveCard save)
    {
        auto* dialog = new CardFormDialog(m_page, std::move(save), QStringLiteral("Nota"));
        // The dialog deletes itself once closed, so a test that closes it must not use the raw
        // pointer afterwards unless a QPointer guards it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }

    static void fill(CardFormDialog& dialog, const QStringList& values)
    {
        const QList<QLineEdit*> inputs = cardFormInputs(dialog);
        for (int i = 0; i < inputs.size(); ++i) {
            // Fields are emptied first because one dialog is filled many times. The text is then
            // typed key by key, so it passes through whatever the input does to typed keys, as
            // setText might not.
            inputs.at(i)->clear();
            QTest::keyClicks(inputs.at(i), values.at(i));
        }
    }

    static AppFieldFrame* frameOf(const CardFormDialog& dialog, const QLineEdit* input)
    {
        for (AppFieldFrame* frame : dialog.findChildren<AppFieldFrame*>()) {
            // Matched by the input's address, so the error text read later belongs to that field;
            // null means that no frame holds it.
            if (frame->input() == input)
                return frame;
        }
        return nullptr;
    }
};

TEST(CardNumberRuleTest, ThirteenToNineteenDigits)
{
    // Digits are counted, not characters: the grouped number is 19 characters long but has 16
    // digits.
    const std::pair<const char*, bool> cases[] = {
        { "4222222222222", true }, // 13 digits
        { "422222222222", false }, // 12 digits
        { "4111 1111 1111 1111", true }, // grouped as typed
        { "4111111111111112", true }, // the check digit is the payment service's to judge
        { "4917610000000000003", true }, // 19 digits
        { "49176100000000000030", false }, // 20 digits
        { "", false },
    };
    for (const auto& [number, valid] : cases) {
        SCOPED_TRACE(number);
        // numberError returns a value only for a refused number, hence the negation.
        EXPECT_EQ(!CardFormDialog::numberError(QString::fromLatin1(number)).has_value(), valid);
    }
}

TEST_F(CardDialogTest, EachFieldRefusesWhatItMustAndNothingIsSentUntilAllPass)
{
    int calls = 0;
    // Counts the calls and finishes at once, so `calls` tells whether a form got past its
    // validation.
    auto* dialog = open([&](QJsonObject) -> QCoro::Task<> {
        ++calls;
        co_return;
    });
    const struct
    {
        int field;
        const char* typed;
        const char* error; // empty: accepted
    } cases[] = {
        { 0, "411111111111", "Número do cartão inválido" },
        { 0, "4111111111111111", "" },
        { 1, "   ", "Obrigatório" },
        { 2, "13/2099", "Use MM/AAAA" },
        { 2, "01/2000", "Cartão vencido" },
        { 3, "12", "CVV inválido" },
        { 3, "1234", "" },
        { 4, "", "Obrigatório" },
        { 5, "1234567890", "CPF ou CNPJ inválido" },
        { 5, "12345678000199", "" },
        { 6, "ana.x.com", "E-mail inválido" },
        { 7, "119876543", "Telefone inválido" },
        { 7, "1132104567", "" }, // a landline's length passes although the mask is the mobile one
        { 8, "0123456", "CEP inválido" },
        { 9, "  ", "Obrigatório" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting from a valid card leaves one field under test; values from the previous row are
        // overwritten.
        QStringList values = validCard;
        values[c.field] = QString::fromLatin1(c.typed);
        fill(*dialog, values);
        // Refused rows go through save(), which must stop before the callback. Accepted rows only
        // run the validation, because save() would send the card and spoil the zero count checked
        // after the loop.
        if (*c.error)
            dialog->save();
        else
            EXPECT_TRUE(validateAndScrollToFirstError(dialog->scrollArea()->widget()));
        // Accepted rows expect an empty text, which also proves that an error left by an earlier
        // row is cleared: the CVV "1234" follows the refused "12".
        EXPECT_EQ(frameOf(*dialog, cardFormInputs(*dialog).at(c.field))->errorText(), QString::fromUtf8(c.error));
    }
    EXPECT_EQ(calls, 0);
    fill(*dialog, validCard);
    dialog->save();
    EXPECT_EQ(calls, 1);
}

TEST_F(CardDialogTest, NoWayOutWhileSavingAndTheCallerHearsSaved)
{
    // A public signal: awaiting a private one (QTimer::timeout) binds a null reference.
    QAction gate;
    // The save stays suspended until the action is triggered, so the dialog is held in its saving
    // state for as long as the test needs.
    auto* dialog = open([&](QJsonObject) -> QCoro::Task<> { co_await qCoro(&gate, &QAction::triggered); });
    QPointer<CardFormDialog> guard(dialog);
    // Empty means that the dialog has not finished, which a plain QVariant could not tell apart
    // from finishing without a result.
    std::optional<QVariant> result;
    // Read inside the signal, because the dialog may already be deleted by the time the test
    // looks.
    QObject::connect(dialog, &QDialog::finished, dialog, [&] { result = dialog->resultValue(); });
    fill(*dialog, validCard);
    dialog->save();
    ASSERT_TRUE(dialog->isSaving());

    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->dialogTitle()->closeButton()->click();
    dialog->reject();
    dialog->close();
    ASSERT_TRUE(tests::click(dialog, QStringLiteral("Cancelar")));
    // Lets a close that was only queued take effect, so it cannot slip past the checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard && guard->isVisible());
    EXPECT_FALSE(result.has_value());

    gate.trigger();
    // Closing also deletes the dialog, so a null guard counts as closed and is tested before it is
    // used.
    ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QVariant(true));
}

TEST_F(CardDialogTest, FailureTextNeverCarriesTheCardAndClosingWipesIt)
{
    auto* dialog = open([](QJsonObject card) -> QCoro::Task<> {
        // A service that repeats what it received in its refusal.
        throw PlainFailure(QStringLiteral("cartão %1 cvv %2 recusado")
                               .arg(card.value(u"number").toString(), card.value(u"ccv").toString()));
        // Never reached, but it makes the lambda a coroutine, so the exception travels through the
        // task to whoever awaits it.
        co_return;
    });
    fill(*dialog, validCard);
    dialog->save();
    ASSERT_TRUE(waitUntil([&] { return !dialog->failureText().isEmpty(); }));
    EXPECT_FALSE(dialog->failureText().contains(QStringLiteral("4111111111111111")));
    EXPECT_FALSE(dialog->failureText().contains(QStringLiteral("cvv 123")));
    EXPECT_TRUE(dialog->failureText().startsWith(QStringLiteral("Cartão não cadastrado: ")));
    // The labels in the overlay are searched as well, in case the number is shown somewhere other
    // than the failure text.
    for (QLabel* label : m_overlay->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains(QStringLiteral("4111111111111111")));
    }
    // A failed save keeps what was typed, so the user can try again; only closing wipes it. The
    // text has no spaces although the number was typed in groups.
    EXPECT_EQ(cardFormInputs(*dialog).first()->text(), QStringLiteral("4111111111111111"));

    QLineEdit* number = cardFormInputs(*dialog).at(0);
    QLineEdit* cvv = cardFormInputs(*dialog).at(3);
    dialog->hide();
    // The signal is emitted by hand so the wipe runs while the dialog still exists; a real close
    // first could delete the inputs before they are read.
    Q_EMIT dialog->finished(QDialog::Rejected);
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_TRUE(cvv->text().isEmpty());
    // Emptying the text is not enough: an undo step left behind could bring the number back.
    EXPECT_FALSE(number->isUndoAvailable());
    dialog->close();
}

} // namespace

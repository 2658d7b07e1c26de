// The card machines' receivables as reception settles them against the development service: the pending
// list with its totals, one anticipation of two receivables with what actually landed (asked once, however
// often the button is pressed), a refused one that leaves the dialog open with what was typed, marking one
// as received, a refused marking that keeps its dialog open with the day picked, and a load that fails.

#include "core/utils/money_text.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/payments/card_receivables_section.h"
#include "features/payments/models/card_receivable_rules.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

class CardReceivablesSectionTest : public ScreenTest
{
protected:
    // This width gives the table, which tick() needs for its cells; the narrow test resizes again
    // before it shows the section.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Returns once a row has loaded, so callers may take the first record. It does not suit an
    // empty or failing list: the wait would run out and be recorded as a failure, though the
    // section is still returned.
    CardReceivablesSection* openSection()
    {
        auto* section = show(new CardReceivablesSection);
        EXPECT_TRUE(waitUntil([section] { return section->table()->model()->rowCount() > 0; }));
        return section;
    }

    // Gives null when no button has that name, and most callers use the result directly, so the
    // name must match the section's.
    static QPushButton* named(QWidget* root, const char* name)
    {
        return root->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Ticks (or clears) the receivable's box as a user would, by clicking it.
    static void tick(CardReceivablesSection* section, const QString& id)
    {
        DataTable* table = section->table();
        // The proxy's rows are walked, not the model's, because the click needs the row's place on
        // screen after filtering and sorting.
        for (int row = 0; row < table->proxy()->rowCount(); ++row) {
            const QModelIndex index = table->proxy()->index(row, 0);
            if (index.data(JsonRecordModel::RecordRole).toJsonObject().value("id").toString() == id) {
                // A table's cells live in its viewport, so the click is sent there and not to the
                // view itself. Column 0 is the one with the box.
                QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, table->shownCellRect(row, 0).center());
                return;
            }
        }
        // An id that is not listed fails the test but does not stop it; the lines after the call
        // still run.
        ADD_FAILURE() << "no row " << id.toStdString();
    }

    // Ticks the first receivable listed and opens its "Marcar como recebido" dialog.
    QWidget* openMarkingOfTheFirst(CardReceivablesSection*& section)
    {
        // The section is handed back through the parameter and is set even when the dialog never
        // opens and the result is null.
        section = openSection();
        tick(section, section->table()->model()->records().first().value("id").toString());
        // Without this wait the click below could meet a button that is still off, and a disabled
        // button ignores click().
        if (!waitUntil([section] { return named(section, "receivablesReceive")->isEnabled(); }))
            return nullptr;
        named(section, "receivablesReceive")->click();
        return dialogNamed<QWidget>("markReceivedDialog");
    }

    // Dialogs are windows of their own, so they are sought among the top-level widgets and not
    // under the section. The search is repeated until a visible one of the right type turns up;
    // the result is null when the time runs out, so callers check it first.
    template <typename T> static T* dialogNamed(const char* name)
    {
        T* found = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                    found = qobject_cast<T*>(widget);
            }
            return found != nullptr;
        });
        return found;
    }
};

TEST_F(CardReceivablesSectionTest, AnticipatesTheChosenOnceWithWhatLanded)
{
    CardReceivablesSection* section = openSection();
    // A copy of the list as first shown; the totals and the ids below are worked out from it, even
    // after the list changes.
    const JsonList shown = section->table()->model()->records();
    for (const QJsonObject& row : shown)
        EXPECT_EQ(row.value("status"), "pending");
    QStringList ids;
    qint64 net = 0;
    for (const QJsonObject& row : shown) {
        ids.append(row.value("id").toString());
        net += row.value("net_cents").toInteger();
    }
    // Two rows are ticked by position below, so a shorter list must end the test here.
    ASSERT_GE(ids.size(), 2);
    // The header: what is still to land in gold, how many are listed in sage.
    auto* total = section->findChild<AppBadge*>("receivablesPendingTotal");
    ASSERT_TRUE(total);
    // The expected total is the sum of the listed nets, so it holds whatever amounts the service
    // serves.
    EXPECT_EQ(total->label(), QStringLiteral("a receber ") + formatCents(net));
    EXPECT_EQ(total->tone(), BadgeTone::gold);
    auto* count = section->findChild<AppBadge*>("receivablesCount");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->label(), QStringLiteral("%1 repasses").arg(shown.size()));
    EXPECT_EQ(count->tone(), BadgeTone::sage);
    // Nothing is ticked yet, so there is nothing to anticipate.
    EXPECT_FALSE(named(section, "receivablesAnticipate")->isEnabled());
    tick(section, ids.at(0));
    tick(section, ids.at(1));
    ASSERT_TRUE(waitUntil([section] { return named(section, "receivablesAnticipate")->isEnabled(); }));
    EXPECT_EQ(named(section, "receivablesReceive")->text(), "Marcar 2 como recebido");
    QCoreApplication::processEvents(); // the layout after the new button text
    grabToPng(section, "card_receivables_1366");
    resizeWindow(1024, 700);
    // The layout for the new width has to run before the picture is taken.
    QCoreApplication::processEvents();
    grabToPng(section, "card_receivables_1024");

    // The net of the two rows ticked above; the amounts typed below are set against it.
    const qint64 chosenNet = shown.at(0).value("net_cents").toInteger() + shown.at(1).value("net_cents").toInteger();
    named(section, "receivablesAnticipate")->click();
    auto* dialog = dialogNamed<QWidget>("anticipationDialog");
    ASSERT_TRUE(dialog);
    auto* landed = dialog->findChild<QLineEdit*>("landedAmount");
    auto* fee = dialog->findChild<QLabel*>("anticipationFee");
    // The field has not been touched yet: the dialog starts from the expected net, so the fee is
    // zero.
    EXPECT_EQ(fee->text(), QString::fromUtf8("Taxa da antecipação: R$\u00a00,00"));
    // The digits typed are read as cents, so this is one cent above the net, the smallest amount
    // that must be blocked.
    retype(landed, QString::number(chosenNet + 1));
    EXPECT_EQ(fee->text(), "O valor que caiu passa do líquido previsto. Confira.");
    EXPECT_FALSE(button(dialog, "Registrar antecipação")->isEnabled());
    // The fee is the net less what landed: with a net of 100000 cents, typing 97500 leaves 2500,
    // shown as R$ 25,00.
    retype(landed, QString::number(chosenNet - 2500));
    EXPECT_EQ(fee->text(), QString::fromUtf8("Taxa da antecipação: R$\u00a025,00"));
    ASSERT_TRUE(click(dialog, "Registrar antecipação"));
    // While it is stored the actions stay off: a second press sends nothing.
    named(section, "receivablesAnticipate")->click();
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains("Registrado."); }));
    const auto sent = service().requestsTo("POST", "/v1/financial/card-receivables/anticipate");
    // Counted after the notice, when the first request has been answered, so a second one from the
    // extra press would show here.
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent.front().json().toObject();
    EXPECT_EQ(body.value("ids").toArray().size(), 2);
    // What landed is sent, not the net or the fee.
    EXPECT_EQ(body.value("received_cents").toInteger(), chosenNet - 2500);
    // The day was left alone, so the dialog's own default is sent, which is the current day in
    // these tests.
    EXPECT_EQ(body.value("received_at"), "2026-12-16");
    // The anticipated receivable has to leave the pending list, which may happen some time after
    // the notice.
    ASSERT_TRUE(waitUntil([section, &ids] {
        const JsonList rows = section->table()->model()->records();
        return std::none_of(
            rows.begin(), rows.end(), [&ids](const QJsonObject& r) { return r.value("id") == ids.first(); });
    }));
}

TEST_F(CardReceivablesSectionTest, ARefusedAnticipationKeepsTheDialogOpenWithWhatLandedUntilATrySucceeds)
{
    // The answer below reads this flag by reference at each request, so clearing it later makes
    // the same path accept without replacing the answer again.
    bool refusing = true;
    const QString path = QStringLiteral("/v1/financial/card-receivables/anticipate");
    service().replace("POST", path, [&refusing](const RecordedRequest&) {
        const FakeAnswer answer = refusing
            ? FakeAnswer::json(QJsonObject { { "message", "Valor acima do previsto pela operadora." } }, 422)
            : FakeAnswer::json(QJsonObject { { "message", "Antecipação registrada." } });
        // The delay keeps the request in flight while the locked dialog is checked; an immediate
        // answer could unlock it before those lines run.
        return FakeAnswer(answer).after(std::chrono::milliseconds(300));
    });
    CardReceivablesSection* section = openSection();
    const QJsonObject first = section->table()->model()->records().first();
    tick(section, first.value("id").toString());
    ASSERT_TRUE(waitUntil([section] { return named(section, "receivablesAnticipate")->isEnabled(); }));
    named(section, "receivablesAnticipate")->click();
    // The pointer turns null if the dialog is deleted, so the checks below can tell that it is
    // gone without touching freed memory.
    const QPointer<QWidget> dialog = dialogNamed<QWidget>("anticipationDialog");
    ASSERT_TRUE(dialog);
    auto* landed = dialog->findChild<QLineEdit*>("landedAmount");
    // 150 cents under the net is an amount the dialog accepts, so the refusal comes from the
    // service.
    const QString typed = QString::number(first.value("net_cents").toInteger() - 150);
    retype(landed, typed);
    // The field shows its digits as money, so the text is kept in that form to compare after the
    // refusal.
    const QString shown = landed->text();

    ASSERT_TRUE(click(dialog, "Registrar antecipação"));
    // While it is sent the dialog stays and takes nothing more: a second press sends nothing.
    ASSERT_TRUE(dialog && dialog->isVisible()) << "closed before the anticipation was stored";
    EXPECT_FALSE(landed->isEnabled());
    EXPECT_FALSE(button(dialog, "Cancelar")->isEnabled());
    named(section, "receivablesAnticipate")->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Valor acima do previsto pela operadora."); }))
        << notices().join(u'|').toStdString();
    // The field belongs to the dialog, so the dialog must still exist before the field is read
    // again.
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the amount typed went away with the refused anticipation";
    EXPECT_EQ(landed->text(), shown);
    EXPECT_TRUE(landed->isEnabled());
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);

    refusing = false;
    // The dialog is unlocked after the refusal, and a click before that would be ignored.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Registrar antecipação")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Registrar antecipação"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Antecipação registrada."); }));
    // Closed may mean hidden or already deleted, and both are accepted.
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    const auto sent = service().requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 2u);
    // The second try sends the amount typed before the first, without typing it again.
    EXPECT_EQ(sent.back().json().toObject().value("received_cents").toInteger(), typed.toLongLong());
}

TEST_F(CardReceivablesSectionTest, MarksOneAsReceivedOnTheDayItLanded)
{
    CardReceivablesSection* section = openSection();
    const QString id = section->table()->model()->records().first().value("id").toString();
    tick(section, id);
    ASSERT_TRUE(waitUntil([section] { return named(section, "receivablesReceive")->isEnabled(); }));
    EXPECT_EQ(named(section, "receivablesReceive")->text(), "Marcar 1 como recebido");
    named(section, "receivablesReceive")->click();
    auto* dialog = dialogNamed<QWidget>("markReceivedDialog");
    ASSERT_TRUE(dialog);
    // One receivable takes the singular wording; the rules test at the end covers the plural.
    EXPECT_TRUE(shows(dialog, "1 repasse caiu na conta: "));
    ASSERT_TRUE(click(dialog, "Marcar como recebido"));
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("POST", "/v1/financial/card-receivables/receive").empty(); }));
    // The whole body is compared, so an extra or missing key fails as well as a wrong value. The
    // day is the default, since the field was not touched.
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/card-receivables/receive").front().json().toObject(),
        QJsonObject({ { "ids", QJsonArray { id } }, { "received_at", "2026-12-16" } }));
}

TEST_F(CardReceivablesSectionTest, ARefusedMarkingKeepsTheDialogOpenWithTheDayUntilATrySucceeds)
{
    // Read by reference at each request: the first try is refused, and the next is accepted once
    // this is cleared.
    bool refusing = true;
    const QString path = QStringLiteral("/v1/financial/card-receivables/receive");
    service().replace("POST", path, [&refusing](const RecordedRequest&) {
        const FakeAnswer answer = refusing
            ? FakeAnswer::json(QJsonObject { { "message", "Repasse já conciliado." } }, 422)
            : FakeAnswer::json(QJsonObject { { "message", "Repasse recebido." } });
        return FakeAnswer(answer).after(std::chrono::milliseconds(300));
    });
    CardReceivablesSection* section = nullptr;
    const QPointer<QWidget> dialog = openMarkingOfTheFirst(section);
    ASSERT_TRUE(dialog);
    auto* day = dialog->findChild<AppDateField*>("landedDay");
    // The money landed on a day already passed: the picker runs from 2020 to today.
    EXPECT_EQ(day->firstDate(), QDate(2020, 1, 1));
    EXPECT_EQ(day->lastDate(), QDate(2026, 12, 16));
    // The picker's answer is queued before the field is clicked, so the day is chosen without
    // working the calendar. It differs from the default of the 16th, which lets the checks below
    // tell a kept day from a reset one.
    answers().answerNext(datePickerKey, QVariant(QDate(2026, 12, 14)));
    day->findChild<AppFieldBox*>()->click();
    ASSERT_TRUE(waitUntil([day] { return day->value() == QDate(2026, 12, 14); }));

    ASSERT_TRUE(click(dialog, "Marcar como recebido"));
    // While it is sent the dialog stays and takes nothing more: a second press sends nothing.
    ASSERT_TRUE(dialog && dialog->isVisible()) << "closed before the marking was stored";
    EXPECT_FALSE(day->isEnabled());
    // Cancelling is off as well, so the dialog cannot be left while the outcome is unknown.
    EXPECT_FALSE(button(dialog, "Cancelar")->isEnabled());
    EXPECT_FALSE(named(section, "receivablesReceive")->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Repasse já conciliado."); }))
        << notices().join(u'|').toStdString();
    // The day field is a child of the dialog and is read next, so the test stops here if the
    // dialog went away.
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the day picked went away with the refused marking";
    EXPECT_EQ(day->value(), QDate(2026, 12, 14));
    EXPECT_TRUE(day->isEnabled());
    // The press that was refused sent one request, and nothing was tried again on its own.
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);

    refusing = false;
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Marcar como recebido")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Marcar como recebido"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Repasse recebido."); }));
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    const auto sent = service().requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 2u);
    // The retry carries the day picked, not the current day the dialog opens with.
    EXPECT_EQ(sent.back().json().toObject().value("received_at"), "2026-12-14");
}

// The marking may be stored though its answer was lost: a retry sends the same key, and leaving the dialog
// then reads the list again rather than showing the receivables as still to land.
TEST_F(CardReceivablesSectionTest, AMarkingWhoseAnswerWasLostIsReadAgainWhenTheDialogIsLeft)
{
    const QString path = QStringLiteral("/v1/financial/card-receivables/receive");
    // Only the marking loses its answer; the list is still served, which the count of reads below
    // relies on.
    service().replace("POST", path, FakeAnswer::dropped());
    CardReceivablesSection* section = nullptr;
    const QPointer<QWidget> dialog = openMarkingOfTheFirst(section);
    ASSERT_TRUE(dialog);
    // The notices are joined and searched for a fragment, because contains() on the list itself
    // would need the whole text of one.
    const auto toldUnknown
        = [this] { return notices().join(u'|').contains(QStringLiteral("a resposta do servidor não chegou")); };
    ASSERT_TRUE(click(dialog, "Marcar como recebido"));
    ASSERT_TRUE(waitUntil(toldUnknown)) << notices().join(u'|').toStdString();
    // The button is off until the lost answer has been dealt with, so this press waits for it to
    // come back on.
    ASSERT_TRUE(clickOnceEnabled(dialog, "Marcar como recebido"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 2u; }));
    const auto sent = service().requestsTo("POST", path);
    // Checked before the comparison, since two missing keys would be equal too.
    EXPECT_FALSE(sent.front().header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent.front().header("Idempotency-Key"), sent.back().header("Idempotency-Key"));
    // Counted just before leaving, so the loads made earlier are not taken for the new one.
    const size_t reads = service().requestsTo("GET", "/v1/financial/card-receivables").size();
    ASSERT_TRUE(clickOnceEnabled(dialog, "Cancelar"));
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/financial/card-receivables").size() > reads; }));
}

TEST_F(CardReceivablesSectionTest, ReceivedOnesAreListedWithoutActions)
{
    CardReceivablesSection* section = openSection();
    ASSERT_TRUE(chooseOption(section->findChild<AppChipSelect*>("receivablesStatus"), "Recebidos"));
    // The pending rows may stay in the model until the new answer arrives, so the wait looks at
    // the status of the first row and not just for rows.
    ASSERT_TRUE(waitUntil([section] {
        const JsonList rows = section->table()->model()->records();
        return !rows.isEmpty() && rows.first().value("status") != "pending";
    }));
    // The option "Recebidos" is asked of the service as "confirmed".
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/card-receivables").back().queryValue("status"), "confirmed");
    // Hidden, not merely disabled: isHidden() is true only for a widget that was itself hidden.
    EXPECT_TRUE(named(section, "receivablesReceive")->isHidden());
    EXPECT_TRUE(named(section, "receivablesAnticipate")->isHidden());
    EXPECT_NE(section->table()->model()->column(0).kind, DataCellKind::check) << "nothing to tick";

    // All of them: the actions come back, but a settled receivable has no box and a click chooses nothing.
    ASSERT_TRUE(chooseOption(section->findChild<AppChipSelect*>("receivablesStatus"), "Todos"));
    ASSERT_TRUE(waitUntil([this] {
        return service().requestsTo("GET", "/v1/financial/card-receivables").back().queryValue("status") == "all";
    }));
    // The request is recorded before its answer is shown, so the return of the column of boxes is
    // waited for separately.
    ASSERT_TRUE(waitUntil([section] { return section->table()->model()->column(0).kind == DataCellKind::check; }));
    std::optional<QString> settled;
    std::optional<QString> pending;
    // Each row's id goes to one of the two by its status, so each ends up with the last id of its
    // kind; the wait goes on until the list holds both.
    ASSERT_TRUE(waitUntil([&] {
        for (const QJsonObject& row : section->table()->model()->records())
            (row.value("status") == "pending" ? pending : settled) = row.value("id").toString();
        return settled && pending;
    }));
    // tick() clicks the middle of the cell whether or not a box is drawn there, so this shows that
    // the click itself has no effect.
    tick(section, *settled);
    EXPECT_FALSE(named(section, "receivablesReceive")->isEnabled());
    tick(section, *pending);
    EXPECT_TRUE(named(section, "receivablesReceive")->isEnabled());
    EXPECT_EQ(named(section, "receivablesReceive")->text(), "Marcar 1 como recebido");

    // The title's box ticks every pending one shown (never a settled one), then clears them.
    qsizetype pendingShown = 0;
    for (const QJsonObject& row : section->table()->model()->records())
        pendingShown += row.value("status") == "pending" ? 1 : 0;
    // With a single pending row, one tick would already be all of them and the title's box could
    // not be partly checked.
    ASSERT_GT(pendingShown, 1);
    EXPECT_EQ(section->table()->model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole), Qt::PartiallyChecked)
        << "one pending of several ticked";
    QHeaderView* header = section->table()->view()->horizontalHeader();
    // The click is aimed at the middle of the first section in the viewport's coordinates, which
    // also hold when the table is scrolled sideways.
    const auto clickTitleBox = [header] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
    };
    // From partly checked, the first click completes the choice instead of clearing it: with one
    // of three pending ticked, the button then counts three.
    clickTitleBox();
    EXPECT_EQ(
        named(section, "receivablesReceive")->text(), QStringLiteral("Marcar %1 como recebido").arg(pendingShown));
    // The settled rows stay without a tick and do not count against the title's box being fully
    // checked.
    EXPECT_EQ(section->table()->model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole), Qt::Checked);
    clickTitleBox();
    // With nothing chosen, the button's text drops its number.
    EXPECT_EQ(named(section, "receivablesReceive")->text(), "Marcar como recebido");
    EXPECT_FALSE(named(section, "receivablesReceive")->isEnabled());
    EXPECT_EQ(section->table()->model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole), Qt::Unchecked);
}

// A narrow window lists them as rows of a card: the patient with the net, when and by which machine it lands,
// what it refers to with gross and fee, its situation; a tap on a pending row ticks it.
TEST_F(CardReceivablesSectionTest, ANarrowWindowListsThemAsRowsThatTickWhenTapped)
{
    // Resized before the section is shown, so it is laid out narrow from the start.
    resizeWindow(560, 760);
    auto* section = show(new CardReceivablesSection);
    QWidget* compact = nullptr;
    // The boxes are waited for because they come with the rows. The list is looked up afresh at
    // each try, since it may not exist at the first.
    ASSERT_TRUE(waitUntil([&] {
        compact = section->findChild<QWidget*>("receivablesCompact");
        return compact && compact->isVisible() && !compact->findChildren<QCheckBox*>().isEmpty();
    }));
    // The rows' one-line texts are cut to the width they are laid out at: read them once that is done.
    settleLayouts();
    // The table is hidden, but its model still holds the records, so the expected texts are built
    // from it.
    EXPECT_FALSE(section->table()->isVisible());
    const QJsonObject first = section->table()->model()->records().first();
    const QString id = first.value("id").toString();
    // Each row's object name ends in its receivable's id, which ties the widget to the record.
    auto* row = compact->findChild<QWidget*>("receivable_" + id);
    ASSERT_TRUE(row);
    // The pieces come from the same rule functions and formatting the section can use, so what is
    // checked here is how they are put together and that they are shown.
    const QStringList texts { QStringLiteral("Cai em ") + receivableDay(first.value("expected_at")) + " · "
            + receivableMachineName(first) + " · " + receivableInstallment(first),
        formatCents(first.value("net_cents").toInteger()),
        QStringLiteral(" · bruto ") + formatCents(first.value("gross_cents").toInteger()) + ", taxa "
            + formatCents(first.value("fee_cents").toInteger()) };
    // On a loaded machine the rows may still be taking their final width.
    for (const QString& text : texts)
        EXPECT_TRUE(waitUntil([&] { return shows(row, text); })) << text.toStdString();
    // The tap lands in the middle of the row, so it is the row that has to take it and not just
    // its box.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    ASSERT_TRUE(waitUntil([section] { return named(section, "receivablesReceive")->isEnabled(); }));
    EXPECT_EQ(named(section, "receivablesReceive")->text(), "Marcar 1 como recebido");
    QCoreApplication::processEvents();
    grabToPng(section, "card_receivables_560");
}

TEST_F(CardReceivablesSectionTest, AFailedLoadOffersATryAgain)
{
    // Replaced before the section is shown so that the first load fails, and delayed so that the
    // spinner can be seen before the answer.
    service().replace("GET", "/v1/financial/card-receivables",
        FakeAnswer::json(QJsonObject(), 500).after(std::chrono::milliseconds(300)));
    // openSection() would wait for a row that never comes, so the section is shown directly.
    auto* section = show(new CardReceivablesSection);
    // A load in flight turns its spinner in the list's place.
    ASSERT_TRUE(waitUntil([section] { return section->findChild<QWidget*>("receivablesLoading")->isVisible(); }));
    auto* failed = section->findChild<EmptyState*>("receivablesFailed");
    ASSERT_TRUE(waitUntil([failed] { return failed->isVisible(); }));
    EXPECT_EQ(failed->title(), "Erro ao carregar");
    EXPECT_EQ(failed->message(), "Não foi possível carregar os repasses. Tente de novo.");
    grabToPng(section, "card_receivables_failed");
    // The retry is answered with an empty list, which must lead to the message for nothing pending
    // and not back to the failure.
    service().replace("GET", "/v1/financial/card-receivables",
        FakeAnswer::json(QJsonObject { { "card_receivables", QJsonArray() } }));
    ASSERT_TRUE(click(section, "Tentar de novo"));
    auto* nothing = section->findChild<EmptyState*>("receivablesNothingPending");
    ASSERT_TRUE(waitUntil([nothing] { return nothing->isVisible(); }));
    EXPECT_EQ(nothing->title(), "Nada a receber das maquininhas");
    EXPECT_FALSE(failed->isVisible());
    // The badge must not exist at all; one that was only hidden would still be found.
    EXPECT_FALSE(section->findChild<AppBadge*>("receivablesCount")) << "no count of an empty list";
}

TEST(CardReceivableRules, SituationsAndTotals)
{
    // The situation comes as a pair; its first part is the text, and the other part is not checked
    // here.
    const auto situation
        = [](const char* json) { return receivableSituation(QJsonDocument::fromJson(json).object()).first; };
    EXPECT_EQ(situation(R"({"status": "received", "received_at": "2026-12-10"})"), "Recebido 10/12/2026");
    // A null day reads as a dash, so the line keeps its shape.
    EXPECT_EQ(situation(R"({"status": "anticipated", "received_at": null})"), "Antecipado —");
    EXPECT_EQ(situation(R"({"status": "pending", "is_late": true})"), "Atrasado");
    // A record that says nothing about being late counts as on time.
    EXPECT_EQ(situation(R"({"status": "pending"})"), "A receber");
    // The net comes first, then what landed: an amount equal to the net is allowed, one cent more
    // is not, and neither is zero.
    EXPECT_TRUE(anticipationAllowed(1000, 1000));
    EXPECT_FALSE(anticipationAllowed(1000, 1001));
    EXPECT_FALSE(anticipationAllowed(1000, 0));
    // The line is worked out even for an amount that would not be allowed: 1000 less 0 leaves 1000
    // cents, R$ 10,00.
    EXPECT_EQ(anticipationFeeLine(1000, 0), QString::fromUtf8("Taxa da antecipação: R$\u00a010,00"));
    EXPECT_EQ(receivedLine(2, 150), QString::fromUtf8("2 repasses caíram na conta: R$\u00a01,50 líquido."));
}

} // namespace

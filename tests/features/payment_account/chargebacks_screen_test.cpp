// The chargebacks page and its defence dialog against the development service: the rows with their badges,
// deadlines and the only defence offered, a clinic without a payment account, a failing list, and a defence
// of at most 11 files.

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/payment_account/screens/chargebacks_screen.h"
#include "features/payment_account/widgets/chargeback_dispute_dialog.h"
#include "features/payment_account/widgets/patient_payments_setup_state.h"

#include "chosen_file_picker.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the chargebacks page. A test arranges the service first, then calls openPage(),
// reads the cards through column() and reaches the defence dialog through clickDefend(). The file
// picker hands back the paths in `picked`, so a test has to fill that list before it presses the
// attach button.
class ChargebacksTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // The builder reads `picked` when the provider is built, not here, so a test can still
        // fill the list after SetUp. The override is registered before the session starts and
        // before a page could ask for the picker.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        session();
    }

    ChargebacksScreen* openPage()
    {
        auto* screen = show(new ChargebacksScreen);
        // The page only emits the location it wants to go to; this connection takes the router
        // there. Without it the setup test would find the router's location unchanged. With the
        // screen as context object, the connection ends when the screen is destroyed.
        QObject::connect(screen, &ChargebacksScreen::navigationRequested, screen,
            [](const QString& location) { readProvider(appRouterProvider).go(location); });
        // Waits for the loading state to end rather than for data, so the same helper serves a
        // page that ends in the setup invitation. A helper that returns a value cannot use ASSERT,
        // so a timeout is recorded here and the test goes on.
        EXPECT_TRUE(waitUntil([screen] { return screen->scaffold()->status() != PageStatus::loading; }));
        settleLayouts();
        return screen;
    }

    // The cards shown, in order.
    static QList<QWidget*> cards(ChargebacksScreen* screen)
    {
        QList<QWidget*> shown;
        for (QWidget* card : screen->rows()->findChildren<QWidget*>(QStringLiteral("chargebackRow"))) {
            // isVisibleTo() leaves out cards that are hidden inside the page but still children of
            // it, which findChildren() would return as well.
            if (card->isVisibleTo(screen))
                shown.append(card);
        }
        return shown;
    }

    // One text per card: the part named `part` ("chargebackPatient", "chargebackDeadline", ...), empty where a
    // card leaves it out; "badge" reads the status badge.
    static QStringList column(ChargebacksScreen* screen, const char* part)
    {
        QStringList texts;
        for (QWidget* card : cards(screen)) {
            // The badge is found by its type and not by an object name, so this word is handled
            // before the name lookup. A card without a badge still adds an empty text, which keeps
            // index n of the result on card n.
            if (qstrcmp(part, "badge") == 0) {
                const auto* badge = card->findChild<AppBadge*>();
                texts.append(badge ? badge->label() : QString());
                continue;
            }
            const auto* label = card->findChild<QLabel*>(QString::fromLatin1(part));
            texts.append(label ? label->text() : QString());
        }
        return texts;
    }

    // Clicks the "Defender" button of the chargeback `id`; false when its card shows none.
    static bool clickDefend(ChargebacksScreen* screen, const QString& id)
    {
        for (QWidget* card : cards(screen)) {
            // The first card with this id decides the result. When no card has it the loop runs
            // out and the answer is false too, the same as for a card without a usable button.
            if (card->property("chargebackId").toString() != id)
                continue;
            auto* defend = card->findChild<QPushButton*>(QStringLiteral("chargebackDefend"));
            // The button has to exist, be visible and read exactly "Defender"; a button under the
            // same object name with another text counts as no defence offered.
            if (!defend || !defend->isVisible() || defend->text() != u"Defender")
                return false;
            QTest::mouseClick(defend, Qt::LeftButton);
            return true;
        }
        return false;
    }

    void setSwitch(const char* name, bool on)
    {
        // Changes one field of the single switches row in the service's store. It affects requests
        // answered afterwards, so it has to be called before the page or dialog sends the one it
        // is meant for.
        devService().store().update(
            QStringLiteral("demo_switches"), QStringLiteral("1"), { { QLatin1String(name), on } });
    }

    // The defence dialog of "cb1" with one file written as `name` attached; null when a step failed.
    ChargebackDisputeDialog* defenceWithOneFile(ChargebacksScreen* screen, const QString& name)
    {
        // Set before the dialog is opened, because the attach click further down asks the picker
        // for this list.
        picked = { QDir(folder.path()).filePath(name) };
        QFile file(picked.first());
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write("%PDF-1.4");
        // Closing flushes the eight bytes to disk before the dialog gets to see the path.
        file.close();
        if (!clickDefend(screen, "cb1"))
            return nullptr;
        ChargebackDisputeDialog* dialog = nullptr;
        // The condition assigns while it polls, so `dialog` holds the widget found by the last,
        // successful round.
        if (!waitUntil([&] { return (dialog = visibleDialog<ChargebackDisputeDialog>()) != nullptr; }))
            return nullptr;
        // The click alone does not prove that the file arrived; the helper returns once the dialog
        // lists it, so callers can press the send button straight away.
        if (!click(dialog, QStringLiteral("Anexar arquivos"))
            || !waitUntil([dialog] { return dialog->files().size() == 1; }))
            return nullptr;
        return dialog;
    }

    QStringList picked;
    // Each test has its own fixture object, so the folder and the files written to it are removed
    // when that test ends.
    QTemporaryDir folder;
};

} // namespace

TEST_F(ChargebacksTest, RowsShowTheirStatusDeadlineAndOnlyTheOpenOneIsDefended)
{
    ChargebacksScreen* screen = openPage();
    EXPECT_EQ(column(screen, "chargebackPatient"),
        QStringList({ QString::fromUtf8("Marcos Antônio Carvalho"), QString::fromUtf8("Fernanda Araújo Rocha"),
            "Lucas Gabriel Mendes", QString::fromUtf8("João Vitor Oliveira") }));
    // The third chargeback has no deadline, and column() reports that as an empty text instead of
    // skipping the card.
    EXPECT_EQ(column(screen, "chargebackDeadline"),
        QStringList({ "Prazo: 22/12/2026", "Prazo: 18/12/2026", "", "Prazo: 01/11/2026" }));
    EXPECT_EQ(column(screen, "badge"), QStringList({ "Aberto", "Em disputa", "Revertido", "Perdemos" }));
    // value(0) gives an empty text when there are no cards, so the check fails without reading
    // past the list. The space after R$ is a non-breaking one, and an ordinary space would not
    // match.
    EXPECT_EQ(column(screen, "chargebackAmount").value(0), QStringLiteral("R$\u00a0900,00"));
    // Cards one under the other, 12 apart.
    const QList<QWidget*> shown = cards(screen);
    // The at() calls below need these cards to exist, so a wrong count has to stop the test here.
    ASSERT_EQ(shown.size(), 4);
    // QRect::bottom() is top + height - 1, hence the extra 1. A card at 0 with height 100 has its
    // bottom at 99; with the next one at 112 the gap is 112 - 99 - 1 = 12.
    EXPECT_EQ(shown.at(1)->geometry().top() - shown.at(0)->geometry().bottom() - 1, 12);
    ASSERT_TRUE(clickDefend(screen, "cb1"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargebackDisputeDialog>() != nullptr; }));
    ASSERT_TRUE(click(visibleDialog<ChargebackDisputeDialog>(), QStringLiteral("Cancelar")));
    // The dialog has to be gone before the other cards are tried, so that it does not stand over
    // the page.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargebackDisputeDialog>() == nullptr; }));
    EXPECT_FALSE(clickDefend(screen, "cb2"));
    EXPECT_FALSE(clickDefend(screen, "cb3"));
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/chargebacks").front().query.toString(), "offset=0&limit=50");
    grabToPng(&window(), "chargebacks_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "chargebacks_1024");
}

TEST_F(ChargebacksTest, WithoutAPaymentAccountThePageInvitesToSetOneUp)
{
    // Set before the page opens, since the page asks the service as soon as it is shown.
    setSwitch("missing_account", true);
    ChargebacksScreen* screen = openPage();
    auto* setup = findNamed<PatientPaymentsSetupState>(screen, "patientPaymentsSetupState");
    ASSERT_TRUE(setup && setup->isVisible());
    EXPECT_EQ(setup->title(), "Configure sua conta de recebimento");
    // A missing account is a state of its own and must not appear as a failed load.
    EXPECT_FALSE(shows(screen, QString::fromUtf8("Não foi possível carregar as contestações.")));
    grabToPng(&window(), "chargebacks_setup");
    ASSERT_TRUE(click(screen, QStringLiteral("Configurar recebimentos")));
    // Read right after the click without waiting, so the page has to emit its request, and the
    // router has to follow it, within the click itself.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/configuracoes?tab=pagamentos");
}

TEST_F(ChargebacksTest, AFailedReloadReplacesTheRowsUntilAGoodOne)
{
    ChargebacksScreen* screen = openPage();
    // Replaced only after the first load succeeded, so that rows are on the page when the reload
    // fails.
    service().replace("GET", "/v1/financial/chargebacks", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // The signal is emitted directly while the rows are shown; once the error state is up, its own
    // button is clicked instead.
    Q_EMIT screen->scaffold()->retryRequested();
    ASSERT_TRUE(waitUntil([screen] { return screen->scaffold()->status() == PageStatus::error; }));
    // The item has nothing but an id and a status, so the checks below read the page's substitutes
    // for a missing patient, reason and amount.
    service().replace("GET", "/v1/financial/chargebacks",
        FakeAnswer::json(
            QJsonObject { { "items", QJsonArray { QJsonObject { { "id", "cb9" }, { "status", "DONE" } } } } }));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([screen] { return screen->scaffold()->status() == PageStatus::data; }));
    EXPECT_EQ(column(screen, "chargebackPatient"), QStringList({ "Paciente" }));
    EXPECT_EQ(column(screen, "chargebackReason"), QStringList({ QString::fromUtf8("Contestação") }));
    EXPECT_EQ(column(screen, "badge"), QStringList({ "Encerrado" }));
    EXPECT_EQ(column(screen, "chargebackAmount"), QStringList({ QString::fromUtf8("—") })) << "no amount";
    // Looks for the label itself, because column() gives an empty text both for a missing label
    // and for one without text.
    EXPECT_TRUE(cards(screen).first()->findChildren<QLabel*>(QStringLiteral("chargebackDeadline")).isEmpty());

    service().replace("GET", "/v1/financial/chargebacks", FakeAnswer::json(QJsonObject { { "items", QJsonArray() } }));
    Q_EMIT screen->scaffold()->retryRequested();
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QString::fromUtf8("Nenhuma contestação nesta conta.")); }));
}

TEST_F(ChargebacksTest, AnAnswerOfMoreThanOnePageShowsTheFirstFifty)
{
    // The service answers with 51 items although the page asks for 50, so the page itself has to
    // drop the last one.
    QJsonArray items;
    for (int n = 1; n <= 51; ++n)
        items.append(QJsonObject { { "id", QStringLiteral("cb%1").arg(n) },
            { "patient_name", QStringLiteral("Paciente %1").arg(n) }, { "value_cents", 100 * n } });
    service().replace("GET", "/v1/financial/chargebacks", FakeAnswer::json(QJsonObject { { "items", items } }));
    ChargebacksScreen* screen = openPage();
    // The cards past the first frame's follow it.
    EXPECT_TRUE(waitUntil([screen] { return column(screen, "chargebackPatient").size() >= 50; }));
    settleLayouts();
    const QStringList names = column(screen, "chargebackPatient");
    ASSERT_EQ(names.size(), 50);
    EXPECT_EQ(names.first(), u"Paciente 1");
    EXPECT_EQ(names.last(), u"Paciente 50");
}

TEST_F(ChargebacksTest, ADefenceTakesAtMostElevenFilesAndReloadsTheList)
{
    // Twelve files are one more than a defence takes, so the picker's answer has to be cut and not
    // merely accepted.
    for (int n = 1; n <= 12; ++n) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("recibo-%1.pdf").arg(n));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 recibo");
        picked.append(path);
    }
    ChargebacksScreen* screen = openPage();
    ASSERT_TRUE(clickDefend(screen, "cb1"));
    ChargebackDisputeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ChargebackDisputeDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Marcos Antônio Carvalho")));
    EXPECT_EQ(findNamed<QLabel>(dialog, "chargebackDisputePatient")->property("textRole").toString(), u"titleSmall");
    EXPECT_EQ(button(dialog, QStringLiteral("Anexar arquivos"))->property("variant").toString(), u"tonal");
    // Nothing is attached yet, and a defence without files cannot be sent.
    EXPECT_FALSE(button(dialog, QStringLiteral("Enviar defesa"))->isEnabled());
    ASSERT_TRUE(click(dialog, QStringLiteral("Anexar arquivos")));
    // The files are kept in the order picked: numbers 1 to 11 stay and number 12 is dropped, as
    // the two name checks show.
    ASSERT_TRUE(waitUntil([&] { return dialog->files().size() == 11; }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("recibo-11.pdf")));
    EXPECT_FALSE(shows(dialog, QStringLiteral("recibo-12.pdf")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Anexar arquivos"))->isEnabled());
    settleLayouts();
    grabToPng(dialog, "chargeback_dispute");

    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar defesa")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargebackDisputeDialog>() == nullptr; }));
    const auto sent = service().requestsTo("POST", "/v1/financial/chargebacks/cb1/dispute");
    ASSERT_EQ(sent.size(), 1u);
    // Eleven parts for eleven files means the request has no other form field. They share the name
    // "files[]", so the file names are what tells them apart.
    ASSERT_EQ(sent.front().parts.size(), 11);
    EXPECT_EQ(sent.front().parts.first().name, "files[]");
    EXPECT_EQ(sent.front().parts.first().fileName, "recibo-1.pdf");
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains("Defesa enviada com 11 arquivos."); }));
    // The badge changes after the dialog has closed, which shows that the list was read again; the
    // card then offers no defence any more.
    ASSERT_TRUE(waitUntil([screen] { return column(screen, "badge").value(0) == "Em disputa"; }));
    EXPECT_FALSE(clickDefend(screen, "cb1"));
}

TEST_F(ChargebacksTest, ARefusedDefenceKeepsTheDialogAndItsFiles)
{
    // The route is given as a pattern, so the refusal applies to whichever chargeback is defended.
    service().replace("POST", "/v1/financial/chargebacks/{id}/dispute",
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Prazo de defesa encerrado.") } }, 422));
    ChargebacksScreen* screen = openPage();
    ChargebackDisputeDialog* dialog = defenceWithOneFile(screen, QStringLiteral("contrato.pdf"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar defesa")));
    ASSERT_TRUE(
        waitUntil([this] { return noticesOn(window()).contains(QString::fromUtf8("Prazo de defesa encerrado.")); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->files().size(), 1);
    // The button has to come back after the refusal, or the user could not send the kept files
    // again.
    EXPECT_TRUE(button(dialog, QStringLiteral("Enviar defesa"))->isEnabled());
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargebackDisputeDialog>() == nullptr; }));
    // The single read is the one made by openPage(). The refused defence changed nothing, so
    // leaving the dialog must not cause another.
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/chargebacks").size(), 1u) << "nothing to reload";
}

// The defence's answers are lost after the service took it: sent again it keeps its key, and when the dialog is
// then left the list is read again, so the row no longer offers a defence already received.
TEST_F(ChargebacksTest, ADefenceLeftAfterLostAnswersHasTheListReadAgain)
{
    const QString path = QStringLiteral("/v1/financial/chargebacks/cb1/dispute");
    ChargebacksScreen* screen = openPage();
    ChargebackDisputeDialog* dialog = defenceWithOneFile(screen, QStringLiteral("recibo.pdf"));
    ASSERT_TRUE(dialog);
    // Two faults, one for each of the two sends below: the service does its work both times but
    // neither answer arrives.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Enviar defesa"), "POST", path));
    // Counted after both sends and before the dialog is left, so a higher number later can only
    // come from a read that followed.
    const size_t reads = service().requestsTo("GET", "/v1/financial/chargebacks").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargebackDisputeDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/chargebacks").size() > reads; }));
    ASSERT_TRUE(waitUntil([screen] { return column(screen, "badge").value(0) == "Em disputa"; }));
    EXPECT_FALSE(clickDefend(screen, "cb1"));
}

// The terms tab's "Documentos" as a manager uses it: the stored templates by name with their badges, the
// search, a failed first read that offers a retry instead of an empty list, copying the text and deleting
// a numeric id.

#include "core/api/error_texts.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/terms_settings/term_templates_tab.h"
#include "features/terms_settings/terms_settings_tab.h"

#include "card_list_driver.h"
#include "hurried_deletion.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "term_templates_screen.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <optional>

using namespace oravela;
using namespace oravela::tests;
using Part = RecordCardDelegate::Part;

namespace {

using TermTemplatesTest = TermTemplatesScreenTest;

} // namespace

TEST_F(TermTemplatesTest, TheTemplatesShowByNameAndTheSearchLooksAtNameLayoutAndText)
{
    TermTemplatesTab* tab = openTab();
    // The names are compared in the order the tab gives them, so this pins the sorting by name as
    // well as the content.
    EXPECT_EQ(shownNames(tab),
        (QStringList { "Contrato de tratamento ortodôntico", "Termo de consentimento para clareamento",
            "Termo de uso de imagem" }));
    grabToPng(&window(), "term_templates");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "term_templates_small");

    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("termTemplatesSearch"));
    auto* noMatch = tab->findChild<QLabel*>(QStringLiteral("termTemplatesNoMatch"));
    // The first case has outer spaces and capitals, and both must be ignored for "  CONTRATO " to
    // find the contract. The last one matches nothing, so the label for an empty result has to
    // appear.
    const struct
    {
        const char* typed;
        QStringList expected;
    } cases[] = {
        { "  CONTRATO ", { "Contrato de tratamento ortodôntico" } },
        { "cpf_paciente", { "Contrato de tratamento ortodôntico" } }, // in the text only
        { "xyz", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // setText replaces the whole search, so each case filters the full list again instead of
        // narrowing the result of the case before.
        search->setText(QString::fromUtf8(c.typed));
        settleLayouts();
        EXPECT_EQ(shownNames(tab), c.expected);
        EXPECT_EQ(noMatch->isVisible(), c.expected.isEmpty()) << "a filter without matches is not an empty clinic";
    }
}

TEST_F(TermTemplatesTest, AFailedFirstReadIsAnErrorWithARetryNotAnEmptyList)
{
    bool reachable = false;
    // The handler holds a reference to the flag, so one replacement serves both halves of the
    // test: it answers 500 until the flag is flipped, then one template. It is installed before
    // the tab opens so that the very first read fails.
    service().replace("GET", "/v1/settings/term-contract-templates", [&reachable](const RecordedRequest&) {
        if (!reachable)
            return FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 500);
        return FakeAnswer::json(QJsonObject { { "templates",
            QJsonArray { QJsonObject { { "id", "tpl-a" }, { "name", "Termo A" }, { "auto_dispatch", true } } } } });
    });
    TermTemplatesTab* tab = openTab(PageStatus::error);
    // No value at all is what sets a failed first read apart from a clinic with zero templates,
    // which would hold an empty list.
    EXPECT_FALSE(tab->state().hasValue());
    grabToPng(&window(), "term_templates_error");

    reachable = true;
    // The scaffold's signal is emitted directly, so this covers how the tab reacts to a retry, not
    // the button that would ask for it.
    Q_EMIT scaffold(tab)->retryRequested();
    ASSERT_TRUE(waitUntil([tab] { return scaffold(tab)->status() == PageStatus::data; }));
    EXPECT_EQ(shownNames(tab), QStringList { "Termo A" });
}

// The automatic sending and a known print template show as badges with their icons; an unknown one is left out.
TEST_F(TermTemplatesTest, TheCardBadgesCarryTheSendAndPrintIcons)
{
    // Both answers are in place before the tab opens. Only "p1" exists among the print templates,
    // so the "gone" that Termo B points to has nothing to resolve to.
    service().replace("GET", "/v1/settings/print-templates",
        FakeAnswer::json(QJsonObject { { "templates",
            QJsonArray {
                QJsonObject { { "id", "p1" }, { "name", "Folha A4" }, { "template_type", "document" } } } } }));
    service().replace("GET", "/v1/settings/term-contract-templates",
        FakeAnswer::json(QJsonObject { { "templates",
            QJsonArray { QJsonObject { { "id", "a" }, { "name", "Termo A" }, { "auto_dispatch", true },
                             { "print_template_id", "p1" } },
                QJsonObject { { "id", "b" }, { "name", "Termo B" }, { "print_template_id", "gone" } } } } }));
    TermTemplatesTab* tab = openTab();
    grabToPng(&window(), "term_templates_badges");
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    ASSERT_TRUE(cards);
    // The badges are asked of the delegate's content for a given record, so the check compares
    // labels and icon names and needs no pixels.
    const RecordCardContent& content = cards->delegate()->content();
    // Row 0 is Termo A: auto_dispatch gives "Envio automático|send" and "p1" resolves to "Folha
    // A4|print", in that order. Row 1 is Termo B, which has no auto_dispatch and an unknown print
    // template, so its list stays empty.
    const struct
    {
        int row;
        QStringList badges;
    } cases[] = { { 0, { "Envio automático|send", "Folha A4|print" } }, { 1, {} } };
    for (const auto& c : cases) {
        QStringList badges;
        for (const RecordCardBadge& badge : content.titleBadges(tab->filteredTemplates().at(c.row)))
            badges.append(badge.label + u'|' + badge.icon);
        EXPECT_EQ(badges, c.badges) << c.row;
    }
}

TEST_F(TermTemplatesTest, AClinicWithoutTemplatesShowsTheEmptyState)
{
    service().replace("GET", "/v1/settings/term-contract-templates",
        FakeAnswer::json(QJsonObject { { "templates", QJsonArray {} } }));
    // A successful answer with zero templates has a page status of its own, apart from both data
    // and error.
    TermTemplatesTab* tab = openTab(PageStatus::empty);
    EXPECT_TRUE(shownNames(tab).isEmpty());
    EXPECT_TRUE(shows(tab, QStringLiteral("Nenhum documento cadastrado. Crie o primeiro para usar no prontuário.")));
    // The count widget still exists on the empty page and is only hidden, which is why it is
    // looked up and asked for its visibility.
    EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("termTemplatesCount"))->isVisible()) << "no count";
    QAbstractButton* create = button(tab, QStringLiteral("Novo documento"));
    ASSERT_TRUE(create) << "the first template can be created from the empty page";
    EXPECT_TRUE(create->isEnabled());
}

TEST_F(TermTemplatesTest, DeletingAsksFirstAndSendsTheNumericIdAsText)
{
    TermTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    // The first card by name is the contract, stored with the number 602. Its actions stand in one menu at
    // the card's end, in their order.
    EXPECT_FALSE(cardPartPoint(*cards, 0, Part::button, 1)) << "one button: the menu";
    // Without a fourth argument the point is that of the card's first button, while the check
    // above asks for index 1 and must find none.
    const std::optional<QPoint> menu = cardPartPoint(*cards, 0, Part::button);
    ASSERT_TRUE(menu);
    QStringList entries;
    QTest::mouseClick(cards->view()->viewport(), Qt::LeftButton, {}, *menu);
    QMenu* popped = nullptr;
    // The popup is polled for because it may open only once the event loop runs. The assignment
    // inside the condition leaves popped pointing at the menu as soon as the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (popped = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    for (const QAction* action : popped->actions())
        entries << action->text();
    // The texts were copied out before this, so nothing below needs the menu to stay alive.
    popped->close();
    EXPECT_EQ(entries,
        QStringList({ QStringLiteral("Visualizar"), QStringLiteral("Editar"), QStringLiteral("Duplicar"),
            QStringLiteral("Copiar conteúdo"), QStringLiteral("Excluir") }));
    // The menu is opened a second time here, as the first opening only served to read its entries.
    ASSERT_TRUE(chooseMenuEntry(cards->view()->viewport(), *menu, QStringLiteral("Excluir")));
    auto* question = visibleDialog<AppDialog>();
    ASSERT_TRUE(question);
    const auto* message = question->findChild<QLabel*>(QStringLiteral("confirmMessage"));
    ASSERT_TRUE(message);
    // The question names the template in quotes, so the user can see which card the menu belonged
    // to.
    EXPECT_EQ(message->text(), u"Excluir \"Contrato de tratamento ortodôntico\"?");
    click(question, QStringLiteral("Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo excluído.")); }));
    // The notice comes after the service has answered, so the count can be read without another
    // wait. The number 602 has to appear in the path as the text "602".
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/term-contract-templates/602").size(), 1u);
    // Three templates were listed at the start, so two are left once the deletion shows.
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == 2; }));
}

// Excluir pressed again while the deletion travels asks and sends nothing more.
TEST_F(TermTemplatesTest, ASecondDeleteWhileTheFirstTravelsSendsNothing)
{
    TermTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    ASSERT_TRUE(cards);
    settleLayouts();
    // The helper gets the service, the answers, a way to read the notices, the step that presses
    // Excluir and the path to watch. The step works out the menu's point anew on each call and
    // returns false when the card has no button, so it can be repeated while the list changes.
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [cards] {
            const std::optional<QPoint> menu = cardPartPoint(*cards, 0, Part::button);
            return menu && chooseMenuEntry(cards->view()->viewport(), *menu, QStringLiteral("Excluir"));
        },
        QStringLiteral("/v1/settings/term-contract-templates/602") });
}

// A deletion whose answer was lost may have been done: told as unconfirmed, and the list read again no longer
// shows the template.
TEST_F(TermTemplatesTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndReadAgain)
{
    TermTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    ASSERT_TRUE(cards);
    // Taken before the deletion, so the last check compares against it and does not depend on how
    // many templates are stored.
    const qsizetype shownBefore = shownNames(tab).size();
    // With this fault the service carries out the deletion and only its answer is lost, so the
    // template is really gone although the tab never hears of it.
    service().injectFault("DELETE", "/v1/settings/term-contract-templates/602", { FakeFault::Kind::dropAfterWork });
    const std::optional<QPoint> menu = cardPartPoint(*cards, 0, Part::button);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(chooseMenuEntry(cards->view()->viewport(), *menu, QStringLiteral("Excluir")));
    auto* question = visibleDialog<AppDialog>();
    ASSERT_TRUE(question);
    click(question, QStringLiteral("Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // Reporting a plain failure would be wrong here, since the template may already be deleted.
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao excluir"));
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == shownBefore - 1; })) << "the list is read again";
}

// A copy whose answer was lost may exist: told as unconfirmed, the list read again shows it, and duplicating the
// same template again sends the first key, so one copy is stored.
TEST_F(TermTemplatesTest, ACopyWhoseAnswerIsLostIsReadAgainAndDuplicatedAgainOnce)
{
    TermTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    const qsizetype shownBefore = shownNames(tab).size();
    // Counts the rows in the service's own store, not the cards, so a second copy would be noticed
    // whatever the list shows.
    const auto stored = [this] { return devService().store().all(QStringLiteral("term_contract_templates")).size(); };
    const qsizetype storedBefore = stored();
    // The fault strikes the first POST only. The second one gets its answer, as the success notice
    // further down shows.
    service().injectFault("POST", "/v1/settings/term-contract-templates", { FakeFault::Kind::dropAfterWork });
    // The menu's point is looked up on each call because the list is read again in between. Row 0
    // must be the same template both times, since the shared key belongs to the copying of that
    // one template. A failed ASSERT leaves only this lambda, so the waits after each call are what
    // stop the test.
    const auto duplicateFirst = [&] {
        const std::optional<QPoint> menu = cardPartPoint(*cards, 0, Part::button);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(chooseMenuEntry(cards->view()->viewport(), *menu, QStringLiteral("Duplicar")));
    };
    duplicateFirst();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao duplicar"));
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).size() == shownBefore + 1; })) << "the list is read again";

    duplicateFirst();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo duplicado.")); }));
    const auto posts = service().requestsTo("POST", "/v1/settings/term-contract-templates");
    ASSERT_EQ(posts.size(), 2u);
    // Two requests went out, but the equal key lets the service recognise the second as a repeat
    // of the first, which is why the store grows by one and not by two.
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    EXPECT_EQ(stored(), storedBefore + 1) << "one copy stored";
}

// Without the right to write a template can still be looked at and copied, never changed.
TEST_F(TermTemplatesTest, WithoutTheWritePermissionNothingCanBeDeleted)
{
    TermTemplatesTab* tab = openTab();
    // The user changes while the tab is already open, so the card menu has to follow the
    // permissions of the moment, not those it was opened with.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    settleLayouts();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    const std::optional<QPoint> menuAt = cardPartPoint(*cards, 0, Part::button);
    ASSERT_TRUE(menuAt);
    QTest::mouseClick(cards->view()->viewport(), Qt::LeftButton, {}, *menuAt);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    menu->close();
    // Editar, Duplicar and Excluir are gone because each of them writes; the two entries left only
    // read.
    EXPECT_EQ(entries, (QStringList { QStringLiteral("Visualizar"), QStringLiteral("Copiar conteúdo") }));
    // Calling the method directly goes around the menu, so the method itself has to refuse as
    // well: it asks no question and sends no request.
    tab->deleteTemplate(tab->filteredTemplates().first());
    EXPECT_FALSE(visibleDialog<AppDialog>());
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/settings/term-contract-templates/602").empty());
}

TEST_F(TermTemplatesTest, CopyingPutsThePlainTextOnTheClipboardAndRefusesAnEmptyOne)
{
    TermTemplatesTab* tab = openTab();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    ASSERT_TRUE(chooseMenuEntry(
        cards->view()->viewport(), *cardPartPoint(*cards, 0, Part::button), QStringLiteral("Copiar conteúdo")));
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains(QStringLiteral("Conteúdo copiado para a área de transferência")); }));
    // The text comes out as paragraphs parted by blank lines, with placeholders such as
    // {{nome_paciente}} left unfilled.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        u"Contrato de prestação de serviços odontológicos.\n\nContratante: {{nome_paciente}}, CPF {{cpf_paciente}}."
        u"\n\n{{assinatura}}");

    // A hand-made record is enough here, as the method works on what it is given. Its body of two
    // spaces counts as no content. The check below does not wait, so the refusal must be told
    // before the call returns.
    tab->copyContent(
        QJsonObject { { "id", "x" }, { "name", "Vazio" }, { "content", QJsonObject { { "body", "  " } } } });
    EXPECT_TRUE(notices().contains(QStringLiteral("Modelo sem conteúdo para copiar")));
}

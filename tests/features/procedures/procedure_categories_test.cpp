// The procedure categories tab and the pricing parameters tab, driven as a user would.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "features/procedures/models/pricing_parameters.h"
#include "features/procedures/models/procedure_category_rules.h"
#include "features/procedures/widgets/pricing_settings_tab.h"
#include "features/procedures/widgets/procedure_categories_tab.h"

#include "cut_texts.h"
#include "hurried_deletion.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Shared ground for the tests of both tabs. The helpers look records and widgets up by the name on
// screen at the moment of the call, so a test that waits for a reload can ask again instead of
// holding on to something from before it.
class ProcedureCategoriesTest : public ScreenTest
{
protected:
    // Returns once the state is ready, which comes before the cards are drawn. A test that goes on
    // to touch cards or rows therefore waits for a visible text as well; one that works through
    // category() and the tab's own methods can start at once.
    ProcedureCategoriesTab* openTab()
    {
        session();
        auto* tab = show(new ProcedureCategoriesTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // Searches the loaded state, not the widgets, two levels deep: a parent is compared first,
    // then its children, then the next parent. The first match wins. An unknown name gives an
    // empty object, which is why isEmpty() serves below as the sign that a category is gone. The
    // state must hold a value, as it is dereferenced without a check.
    static QJsonObject category(ProcedureCategoriesTab* tab, const QString& name)
    {
        for (const QJsonObject& parent : *tab->state().value()) {
            if (parent.value(u"name").toString() == name)
                return parent;
            for (const QJsonValue& child : parent.value(u"children").toArray()) {
                if (child.toObject().value(u"name").toString() == name)
                    return child.toObject();
            }
        }
        return {};
    }

    // The delete button of the subcategory row that shows `name`.
    static AppIconButton* deleteButtonOf(ProcedureCategoriesTab* tab, const QString& name)
    {
        // findChildren also returns hidden widgets, so both the row and its button are checked for
        // visibility. Null means that no such button is on screen yet, which lets callers poll
        // this function until the row is drawn.
        for (QWidget* row : tab->findChildren<QWidget*>(QStringLiteral("subcategoryRow"))) {
            if (!row->isVisible() || !shows(row, name))
                continue;
            for (auto* button : row->findChildren<AppIconButton*>()) {
                if (button->toolTip() == u"Excluir" && button->isVisible())
                    return button;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ProcedureCategoriesTest, ShowsTheTreeWithDefaultsAndActions)
{
    ProcedureCategoriesTab* tab = openTab();
    // Cards are shown once the event loop has run after the load.
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Harmonização orofacial")); }));
    // The labels of all badges are gathered first and searched afterwards, so neither the order of
    // the cards nor the action badges beside the count matter.
    QStringList badges;
    for (const AppBadge* badge : tab->findChildren<AppBadge*>())
        badges.append(badge->label());
    EXPECT_TRUE(badges.contains(QStringLiteral("2 sub")));
    EXPECT_TRUE(shows(tab, QStringLiteral("45 min · R$\u00a01.500,00")));
    resizeWindow(1024, 700);
    grabToPng(&window(), "procedure_categories_1024");

    // Prices are in cents: 15000 becomes 150,00, with a no-break space after R$ that a plain space
    // would not match. A missing field drops its part together with the dot between the two. A
    // duration of 0 is still a value and reads "0 min", while a record with neither field gives no
    // text at all rather than an empty one.
    const struct
    {
        QJsonObject record;
        std::optional<QString> text;
    } defaults[] = {
        { { { "duration_minutes", 30 }, { "price_cents", 15000 } }, QStringLiteral("30 min · R$\u00a0150,00") },
        { { { "price_cents", 15000 } }, QStringLiteral("R$\u00a0150,00") },
        { { { "duration_minutes", 0 } }, QStringLiteral("0 min") },
        { {}, std::nullopt },
    };
    for (const auto& c : defaults)
        EXPECT_EQ(categoryDefaultsText(c.record), c.text);
}

// The action is a badge in its tone; its menu changes it.
TEST_F(ProcedureCategoriesTest, TheActionBadgeOpensTheMenuThatChangesTheAction)
{
    ProcedureCategoriesTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Harmonização orofacial")); }));
    // The card is found by the category name shown in it, since the object name is shared by the
    // cards.
    QWidget* card = nullptr;
    for (QWidget* shown : tab->findChildren<QWidget*>(QStringLiteral("categoryCard"))) {
        if (shown->isVisible() && shows(shown, QStringLiteral("Harmonização orofacial")))
            card = shown;
    }
    ASSERT_TRUE(card);
    auto* action = card->findChild<QToolButton*>(QStringLiteral("categoryAction"));
    ASSERT_TRUE(action);
    // The badge is a child of the tool button, so its label and tone are read from there and not
    // from the button's own text.
    const auto* badge = action->findChild<AppBadge*>();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->label(), u"Execução");
    EXPECT_EQ(badge->tone(), BadgeTone::success);
    EXPECT_EQ(action->toolTip(), u"Ação ao concluir agendamento");
    ASSERT_TRUE(action->menu());
    const QList<QAction*> entries = action->menu()->actions();
    // The size is asserted before the entries are indexed; at() outside the list would abort the
    // whole run instead of failing this test.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0)->text(), u"Execução de Serviço — abre o registro do serviço");
    // Triggering the entry runs its handler directly, without popping up the menu, so no popup has
    // to be opened and closed by the test.
    entries.at(1)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/settings/procedure-categories/4").empty(); }));
    // The body holds the action alone. Name, duration and price are not sent along, so switching
    // the action cannot overwrite them with older values.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/procedure-categories/4").front().json().toObject(),
        (QJsonObject { { "post_booking_action", "open_record" } }));
}

TEST_F(ProcedureCategoriesTest, AReloadThatFailsReplacesTheTreeWithTheErrorAndTheRetryBringsItBack)
{
    ProcedureCategoriesTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Harmonização orofacial")); }));
    // The change is stored; the tree read after it comes back broken.
    service().injectFault("GET", "/v1/settings/procedure-categories", { FakeFault::Kind::truncatedJson });
    // The fault is set after the first load has succeeded, because a drawn card is needed to
    // trigger the change that leads to the reload. One failed read uses the fault up, so the retry
    // further down gets a whole answer.
    QToolButton* action = nullptr;
    for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("categoryCard"))) {
        if (card->isVisible() && shows(card, QStringLiteral("Harmonização orofacial")))
            action = card->findChild<QToolButton*>(QStringLiteral("categoryAction"));
    }
    ASSERT_TRUE(action && action->menu());
    action->menu()->actions().at(1)->trigger();
    ASSERT_TRUE(waitUntil([&] { return tab->state().status() == LoadStatus::failed; }));
    // The failed state is reached before the widgets have necessarily caught up; the layouts are
    // settled so that the two text checks look at the finished error view.
    settleLayouts();
    EXPECT_TRUE(shows(tab, QStringLiteral("Erro ao carregar categorias: ")));
    EXPECT_FALSE(shows(tab, QStringLiteral("Harmonização orofacial")));
    ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
    // The tree may show again before the reload has ended.
    ASSERT_TRUE(waitUntil([tab] {
        return tab->state().status() == LoadStatus::ready && shows(tab, QStringLiteral("Harmonização orofacial"));
    }));
}

// More cards than the window holds scroll: no card squeezes its lines or its subcategories' buttons away.
TEST_F(ProcedureCategoriesTest, TheCardsScrollRatherThanSqueezeTheirLines)
{
    ProcedureCategoriesTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Harmonização orofacial")); }));
    // The same checks run at a common window size and at one only 500 pixels high, where the
    // pressure to squeeze the cards is greatest.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 500) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        settleLayouts();
        const auto cards = tab->findChildren<QWidget*>(QStringLiteral("categoryCard"));
        // Without cards the loop below would check nothing and the test would pass; this makes an
        // empty tab a failure.
        ASSERT_FALSE(cards.isEmpty());
        for (const QWidget* card : cards)
            EXPECT_GE(card->height(), card->minimumSizeHint().height());
        // Cards are held to their minimum size hint, but rows and buttons to their full size hint:
        // a card could meet its own minimum while a button inside it was pressed flat.
        for (const QWidget* row : tab->findChildren<QWidget*>(QStringLiteral("subcategoryRow"))) {
            EXPECT_GE(row->height(), row->sizeHint().height());
            for (const QAbstractButton* button : row->findChildren<QAbstractButton*>())
                EXPECT_GE(button->height(), button->sizeHint().height());
        }
    }
    grabToPng(&window(), "procedure_categories_short_window");
}

TEST_F(ProcedureCategoriesTest, CreatesEditsAndDeletesWithTheRightBodies)
{
    ProcedureCategoriesTab* tab = openTab();
    // The id given is that of the parent, so the new record is a subcategory. It has to come back
    // in the body as parent_id.
    tab->create(QStringLiteral("4"));
    auto* dialog = visibleDialog<AppFormDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->findChild<QLineEdit*>(QStringLiteral("categoryName")), QStringLiteral("Fios"));
    // Half a minute is not accepted as a duration: "30,5" is sent as null, neither rounded to 30
    // nor read as 305. The price left blank is null too, and both keys are still present in the
    // body.
    type(dialog->findChild<QLineEdit*>(QStringLiteral("categoryDuration")), QStringLiteral("30,5"));
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/settings/procedure-categories").empty(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/settings/procedure-categories").front().json().toObject(),
        (QJsonObject { { "name", "Fios" }, { "duration_minutes", QJsonValue::Null },
            { "price_cents", QJsonValue::Null }, { "parent_id", "4" } }));
    // The new entry appears after the tree has been read again, hence the wait. Going through
    // QVariant makes the comparison hold whether the parent id arrives as the number 4 or as the
    // text "4".
    EXPECT_TRUE(waitUntil([&] {
        return category(tab, QStringLiteral("Fios")).value(u"parent_id").toVariant().toString() == u"4";
    })) << "listed under its parent";

    // The action already set sends nothing; the other one sends only itself.
    tab->setAction(category(tab, QStringLiteral("Harmonização orofacial")), QStringLiteral("execute_service"));
    // Both calls are made before any waiting. If the first one had sent a request, it would be
    // among the recorded ones and the count below would be 2 instead of 1.
    tab->setAction(category(tab, QStringLiteral("Harmonização orofacial")), QStringLiteral("open_record"));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/settings/procedure-categories/4").empty(); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/procedure-categories/4");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "post_booking_action", "open_record" } }));
    // A refused change says what the service said, or "Operação falhou." when it said nothing.
    const std::pair<QJsonObject, const char*> refusals[]
        = { { QJsonObject { { "message", "Categoria em uso" } }, "Categoria em uso" }, { {}, "Operação falhou." } };
    // A refused switch leaves the category's action as it was, so the second round is again a real
    // change and not one skipped because the action is already set.
    for (const auto& [answer, notice] : refusals) {
        service().replace("PUT", "/v1/settings/procedure-categories/{id}", FakeAnswer::json(answer, 422));
        // The mark is taken before the change is made. Waiting for a newer notice keeps one left
        // from an earlier step from being mistaken for the answer to this one.
        const int before = newestNotice();
        tab->setAction(category(tab, QStringLiteral("Ortodontia")), QStringLiteral("open_record"));
        ASSERT_TRUE(waitUntil([&] { return newestNotice() > before; }));
        EXPECT_EQ(notices().last(), QString::fromUtf8(notice));
    }

    // The cascade flag goes only with a category that still has subcategories. "Harmonização
    // orofacial" has at least "Fios", created under it above, so it is expected there; the
    // subcategory "Toxina" and "Ortodontia" are deleted without it.
    const struct
    {
        const char* name;
        const char* path;
        bool cascade;
    } deletions[] = {
        { "Toxina", "/v1/settings/procedure-categories/6501", false },
        { "Harmonização orofacial", "/v1/settings/procedure-categories/4", true },
        { "Ortodontia", "/v1/settings/procedure-categories/2", false },
    };
    for (const auto& c : deletions) {
        // The answer is queued before remove() asks its question. Queued afterwards, it would come
        // too late for the confirmation it is meant for.
        answers().answerNext(confirmDialogKey, true);
        tab->remove(category(tab, QString::fromUtf8(c.name)));
        ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", QString::fromLatin1(c.path)).empty(); }))
            << c.name;
        // What counts is whether the parameter is present in the query, so a plain deletion must
        // leave it out altogether, not send it with a false value.
        EXPECT_EQ(service().requestsTo("DELETE", QString::fromLatin1(c.path)).front().query.hasQueryItem("cascade"),
            c.cascade)
            << c.name;
    }
    EXPECT_TRUE(waitUntil([&] { return category(tab, QStringLiteral("Toxina")).isEmpty(); })) << "a subcategory goes";
    // The question names the category and the number of subcategories that go with it, here 3, so
    // the user sees the reach of the deletion before confirming.
    EXPECT_EQ(categoryDeleteQuestion(QJsonObject { { "name", "Estética" } }, 3),
        u"Excluir \"Estética\" remove a categoria e as 3 subcategorias dela. Deseja continuar?");
}

// A category's Excluir pressed again while its deletion travels asks and sends nothing more.
TEST_F(ProcedureCategoriesTest, ASecondDeleteWhileTheFirstTravelsAsksAndSendsNothing)
{
    ProcedureCategoriesTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return deleteButtonOf(tab, QStringLiteral("Toxina")) != nullptr; }));
    // The first function given presses the button and reports whether there was one to press; the
    // last tells whether the row shows a deletion under way, which means disabled and busy
    // together. Each looks the button up again, so no pointer to a row is kept between the
    // presses.
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [tab] {
            AppIconButton* remove = deleteButtonOf(tab, QStringLiteral("Toxina"));
            if (remove)
                QTest::mouseClick(remove, Qt::LeftButton);
            return remove != nullptr;
        },
        QStringLiteral("/v1/settings/procedure-categories/6501"),
        [tab] {
            AppIconButton* remove = deleteButtonOf(tab, QStringLiteral("Toxina"));
            return remove && !remove->isEnabled() && remove->isBusy();
        } });
}

// A category's dialog stays on screen until the service took it: a refusal leaves what was typed there with
// the reason, and nothing typed while the save travels is closed away.
TEST_F(ProcedureCategoriesTest, TheCategoryDialogClosesOnlyOnceTheCategoryIsSaved)
{
    using namespace std::chrono_literals;
    ProcedureCategoriesTab* tab = openTab();
    // The counter picks the answer: the first POST is refused with 422, later ones succeed with
    // 201. It also tells the test when the second save has reached the service, and it must
    // outlive the handler that holds a reference to it.
    int posts = 0;
    service().replace("POST", "/v1/settings/procedure-categories", [&posts](const RecordedRequest&) {
        if (++posts == 1)
            return FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Nome já usado") } }, 422);
        return FakeAnswer::json(QJsonObject { { "category", QJsonObject { { "id", 77 } } } }, 201);
    });
    tab->create(std::nullopt);
    auto* dialog = visibleDialog<AppFormDialog>();
    ASSERT_TRUE(dialog);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("categoryName"));
    type(name, QStringLiteral("Fios"));
    click(dialog, QStringLiteral("Salvar"));
    // A refusal says what the service said.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QString::fromUtf8("Nome já usado")); }))
        << notices().join(" / ").toStdString();
    // The pointer is compared, not just the presence of a dialog: closing the form and opening a
    // new one with the same text would fail here.
    ASSERT_EQ(visibleDialog<AppFormDialog>(), dialog) << "a refused category is not closed away";
    EXPECT_EQ(name->text().toStdString(), "Fios");

    // The answer is held back for three seconds, which leaves time to type while the save is under
    // way. The counter reaches 2 as soon as the request is handled, well before the dialog hears
    // of it.
    service().injectFault("POST", "/v1/settings/procedure-categories", { FakeFault::Kind::late, 3000ms });
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return posts == 2; }));
    // These keystrokes must have no effect. If the field took them, the screen would show "Fios
    // lisos" while the service had stored "Fios", and closing the dialog would lose the
    // difference.
    type(name, QStringLiteral(" lisos"));
    EXPECT_EQ(name->text().toStdString(), "Fios") << "the name is locked while it travels";
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/settings/procedure-categories").back().json().toObject().value(u"name"),
        QJsonValue(QStringLiteral("Fios")));
    // One read belongs to opening the tab; the second shows that the tree was fetched again after
    // the save.
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/settings/procedure-categories").size() >= 2; }));
}

// Enter and a click on "Salvar" send one category; one whose answer was lost keeps the prompt and its name, and
// "Salvar" again sends it under its first key, so the service stores one. Left after a lost answer, the prompt
// leaves the tree read again, as the category may be stored.
TEST_F(ProcedureCategoriesTest, ACategoryWhoseAnswerIsLostIsSentAgainUnderItsKeyAndTheTreeReadAgain)
{
    const QString route = QStringLiteral("/v1/settings/procedure-categories");
    ProcedureCategoriesTab* tab = openTab();
    // The counter follows what is stored, not what is requested: two POSTs under one key must
    // leave it at 1. Its answers carry an id, as a stored category needs one.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int count) {
              return QJsonObject { { "category", QJsonObject { { "id", 70 + count } } } };
          });
    // Reads of the tree are compared before and after a step instead of with a fixed number, so
    // the test does not depend on how many were made earlier.
    const auto reads = [this, route] { return service().requestsTo("GET", route).size(); };
    ASSERT_TRUE(click(tab, QStringLiteral("Nova categoria")));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("categoryName"));
    type(name, QStringLiteral("Fios"));
    // The key and the click follow each other without a wait, so the click lands while the save
    // begun by Enter has not finished. It has to be swallowed, which the count of one POST below
    // confirms.
    QTest::keyClick(name, Qt::Key_Return);
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("POST", route).size(), 1u) << "Enter and the click are one save";
    ASSERT_EQ(visibleDialog<AppFormDialog>(), dialog);
    EXPECT_EQ(name->text(), u"Fios");

    // Taken before the second attempt, so the growth checked further down can only come from what
    // follows it.
    const std::size_t before = reads();
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    const std::vector<RecordedRequest> posts = service().requestsTo("POST", route);
    ASSERT_EQ(posts.size(), 2u);
    // The same key is what lets the service recognise the second POST as the first one sent again.
    // With a new key it would store "Fios" twice.
    EXPECT_EQ(idempotencyKeys(posts).at(1), idempotencyKeys(posts).at(0));
    EXPECT_EQ(*stored, 1) << "the service holds one category";
    EXPECT_TRUE(waitUntil([&] { return reads() > before; }));

    // The work is done and the answer then dropped, so from the dialog's side it is open whether
    // "Peelings" exists.
    service().injectFault("POST", route, FakeFault { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(tab, QStringLiteral("Nova categoria")));
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    type(dialog->findChild<QLineEdit*>(QStringLiteral("categoryName")), QStringLiteral("Peelings"));
    click(dialog, QStringLiteral("Salvar"));
    // The notice alone would not do, as the one from the first lost answer may still be in the
    // list. The third request together with an enabled "Salvar" shows that this attempt has ended
    // and the dialog can be left.
    ASSERT_TRUE(waitUntil([&] {
        QAbstractButton* save = button(dialog, QStringLiteral("Salvar"));
        return service().requestsTo("POST", route).size() == 3 && save && save->isEnabled()
            && notices().contains(ErrorTexts::unconfirmedSave);
    }));
    // Counted just before leaving, so that the read expected at the end is the one caused by
    // "Cancelar".
    const std::size_t left = reads();
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return reads() > left; })) << "the tree shows what the service stored";
}

// An edit left after its answer was lost, an action switch or a deletion whose answer was lost: each may be
// stored, so the tree is read again and shows what the service holds.
TEST_F(ProcedureCategoriesTest, AChangeWhoseAnswerIsLostIsReadAgain)
{
    const QString route = QStringLiteral("/v1/settings/procedure-categories");
    ProcedureCategoriesTab* tab = openTab();
    const auto reads = [this, route] { return service().requestsTo("GET", route).size(); };
    // Runs one change with its answer dropped after the work is done, and returns true once the
    // unconfirmed-save notice has appeared anew. The fault and the mark must both be in place
    // before the change starts; otherwise the answer might get through, or a notice from an
    // earlier block might count.
    const auto lose = [&](const QByteArray& method, const QString& path, const std::function<void()>& act) {
        service().injectFault(method, path, FakeFault { FakeFault::Kind::dropAfterWork });
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        act();
        return waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; });
    };
    {
        SCOPED_TRACE("an edit, then the prompt left");
        tab->edit(category(tab, QStringLiteral("Ortodontia")));
        AppFormDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
        retype(dialog->findChild<QLineEdit*>(QStringLiteral("categoryName")), QStringLiteral("Ortodontia fixa"));
        ASSERT_TRUE(lose("PUT", route + QStringLiteral("/2"), [&] { click(dialog, QStringLiteral("Salvar")); }));
        // A lost answer leaves the prompt open. The tree is expected to be read when the prompt is
        // left, so the count is taken between the two.
        const std::size_t left = reads();
        click(dialog, QStringLiteral("Cancelar"));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
        EXPECT_TRUE(waitUntil([&] { return reads() > left; }));
        // The new name is looked for in the tab's state, which is filled from the service. Finding
        // it there means the edit was stored although its answer never arrived.
        EXPECT_TRUE(waitUntil([&] { return !category(tab, QStringLiteral("Ortodontia fixa")).isEmpty(); }));
    }
    {
        // Here no answer is lost: an ordinary edit one level down closes its prompt and shows up
        // in the tree as well.
        SCOPED_TRACE("a subcategory's edit");
        tab->edit(category(tab, QStringLiteral("Toxina")));
        AppFormDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
        retype(dialog->findChild<QLineEdit*>(QStringLiteral("categoryName")), QStringLiteral("Toxina botulínica"));
        click(dialog, QStringLiteral("Salvar"));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
        EXPECT_TRUE(waitUntil([&] { return !category(tab, QStringLiteral("Toxina botulínica")).isEmpty(); }));
    }
    {
        SCOPED_TRACE("an action switched");
        // No prompt is open in this case, so there is nothing to leave: the read has to follow the
        // lost answer by itself.
        ASSERT_TRUE(lose("PUT", route + QStringLiteral("/4"), [&] {
            tab->setAction(category(tab, QStringLiteral("Harmonização orofacial")), QStringLiteral("open_record"));
        }));
        EXPECT_TRUE(waitUntil([&] {
            return category(tab, QStringLiteral("Harmonização orofacial")).value(u"post_booking_action").toString()
                == u"open_record";
        }));
    }
    {
        SCOPED_TRACE("a deletion");
        // The confirmation is queued outside the helper, before remove() asks. Nothing is sent
        // without it, and the wait for the notice would run out.
        answers().answerNext(confirmDialogKey, true);
        ASSERT_TRUE(lose("DELETE", route + QStringLiteral("/3"),
            [&] { tab->remove(category(tab, QStringLiteral("Estética facial"))); }));
        EXPECT_TRUE(waitUntil([&] { return category(tab, QStringLiteral("Estética facial")).isEmpty(); }));
    }
}

TEST(PricingParameters, ReadsAndWritesTheTwoParameters)
{
    const struct
    {
        const char* tax;
        std::optional<double> sent;
    } taxes[] = {
        { "6,5", 6.5 },
        // A dot is a decimal mark here: "6.5" is 6,5 %, never 65 %.
        { "6.5", 6.5 },
        { "", 0 },
        { "1,2,3", std::nullopt },
    };
    // A blank tax counts as 0 and is sent, whereas malformed text such as "1,2,3" yields no body
    // at all, so nothing can be saved from it. The cost is the same in each row and is read from
    // money text into 0.85.
    for (const auto& c : taxes) {
        const std::optional<QJsonObject> body
            = PricingParameters::body(QString::fromLatin1(c.tax), QStringLiteral("R$ 0,85"));
        ASSERT_EQ(body.has_value(), c.sent.has_value()) << c.tax;
        if (body) {
            EXPECT_DOUBLE_EQ(body->value(u"default_tax_percentage").toDouble(), *c.sent) << c.tax;
            EXPECT_DOUBLE_EQ(body->value(u"structural_cost_per_minute").toDouble(), 0.85);
        }
    }
    // A number and a number kept as text are both shown with two decimals and a comma: 6 gives
    // "6,00" and "7.5" gives "7,50". Null gives a blank field, not "0,00", so a missing tax can be
    // told from one of zero.
    EXPECT_EQ(PricingParameters::taxText(QJsonValue(6)), u"6,00");
    EXPECT_EQ(PricingParameters::taxText(QJsonValue(QStringLiteral("7.5"))), u"7,50");
    EXPECT_EQ(PricingParameters::taxText(QJsonValue(QJsonValue::Null)), u"");
    // The cost per minute times 60: 0,85 gives 51,00 and 25,00 gives 1500,00, written without a
    // thousands separator. An empty field counts as 0.
    EXPECT_EQ(PricingParameters::hourEquivalent(QStringLiteral("R$ 0,85")), u"Equivalente hora: R$ 51,00");
    EXPECT_EQ(PricingParameters::hourEquivalent(QStringLiteral("R$ 25,00")), u"Equivalente hora: R$ 1500,00");
    EXPECT_EQ(PricingParameters::hourEquivalent({}), u"Equivalente hora: R$ 0,00");
}

// A parameter the user left as it was read goes back as stored; one typed over goes as typed.
TEST(PricingParameters, WhatWasLeftAloneGoesBackAsStored)
{
    // What is left alone is told by the text: a field that still shows what the stored value reads
    // as keeps that value. A stored 0.125 would otherwise come back through its money text and
    // lose the third decimal. Where nothing is stored and the field is blank, null goes out, not
    // 0.
    const struct
    {
        const char* name;
        QJsonObject stored;
        QString tax;
        QString cost;
        QJsonObject sent;
    } cases[] = {
        { "a cost finer than a cent",
            QJsonObject { { "default_tax_percentage", 6 }, { "structural_cost_per_minute", 0.125 } },
            QStringLiteral("6,00"), QString(),
            QJsonObject { { "default_tax_percentage", 6 }, { "structural_cost_per_minute", 0.125 } } },
        { "nothing stored stays nothing", QJsonObject(), QString(), QString(),
            QJsonObject {
                { "default_tax_percentage", QJsonValue() }, { "structural_cost_per_minute", QJsonValue() } } },
        { "a tax kept as text goes as its number", QJsonObject { { "default_tax_percentage", "7.5" } },
            QStringLiteral("7,50"), QStringLiteral("R$ 0,85"),
            QJsonObject { { "default_tax_percentage", 7.5 }, { "structural_cost_per_minute", 0.85 } } },
        { "typed over", QJsonObject { { "default_tax_percentage", 6 }, { "structural_cost_per_minute", 0.125 } },
            QStringLiteral("6,5"), QStringLiteral("R$ 0,20"),
            QJsonObject { { "default_tax_percentage", 6.5 }, { "structural_cost_per_minute", 0.2 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cost field shows the stored cost as the money text it was given.
        const QString cost
            = c.cost.isNull() ? PricingParameters::costText(c.stored.value(u"structural_cost_per_minute")) : c.cost;
        EXPECT_EQ(PricingParameters::bodyOver(c.stored, c.tax, cost), c.sent);
    }
}

// The card to the fees reads whole on the small window and leads to the financial page.
TEST_F(ProcedureCategoriesTest, PricingTabsFeesCardWrapsAndLeadsToTheFinancialPage)
{
    session();
    // The window is sized before the tab is shown, so the card is laid out for the small width
    // from the start.
    resizeWindow(1024, 700);
    auto* tab = show(new PricingSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    settleLayouts();
    auto* card = tab->findChild<QWidget*>(QStringLiteral("pricingCardFeesLink"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(shows(card, QStringLiteral("Taxas de cartão, PIX e parcelamento")));
    EXPECT_TRUE(shows(card,
        QStringLiteral(
            "Cadastre cada maquininha/conta com as suas taxas reais em Financeiro → Config → Maquininhas.")));
    // An empty list means that no text in the card is cut off; the long sentence has to wrap
    // instead.
    EXPECT_EQ(cutTextsUnder(card), QStringList());
    EXPECT_LE(card->geometry().right(), tab->width());
    EXPECT_TRUE(isFloatingObstacle(card)) << "floating buttons keep off the card";
    QTest::mouseClick(card, Qt::LeftButton);
    // The click changes the route, so the proof is the router's current location, not something on
    // the tab.
    EXPECT_TRUE(waitUntil([this] { return scope().read(appRouterProvider).current().location() == u"/financeiro"; }));
}

// The same card is reached by Tab and Enter leads to the financial page too.
TEST_F(ProcedureCategoriesTest, PricingTabsFeesCardLeadsOnFromTheKeyboard)
{
    session();
    auto* tab = show(new PricingSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    settleLayouts();
    auto* card = tab->findChild<QWidget*>(QStringLiteral("pricingCardFeesLink"));
    ASSERT_TRUE(card);
    // The card must be part of the focus chain to be reached this way. Setting the focus on it
    // directly would pass even if a keyboard user could not get there.
    ASSERT_TRUE(tabTo(tab->window(), card));
    // The card is not a plain button with a label, so its name for assistive tools is checked
    // separately; it equals the heading shown.
    EXPECT_EQ(card->accessibleName(), u"Taxas de cartão, PIX e parcelamento");
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return scope().read(appRouterProvider).current().location() == u"/financeiro"; }));
}

TEST_F(ProcedureCategoriesTest, PricingTabSavesWhatWasTypedAndNeverOverAFailedLoad)
{
    session();
    auto* tab = show(new PricingSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    auto* tax = tab->findChild<QLineEdit*>(QStringLiteral("pricingTax"));
    auto* cost = tab->findChild<QLineEdit*>(QStringLiteral("pricingCost"));
    EXPECT_EQ(tax->text(), u"6,00");
    EXPECT_EQ(cost->text(), u"R$\u00a02,50");
    grabToPng(&window(), "pricing_settings");
    retype(tax, QStringLiteral("6.5"));
    auto* save = tab->findChild<QPushButton*>(QStringLiteral("pricingSave"));
    click(tab, QStringLiteral("Salvar precificação"));
    // Checked right after the click, before the event loop has had a turn to bring the answer.
    // After a wait the save could be over and the button enabled again.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(save->text().isEmpty()) << "a spinner stands in the label while saving";
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Precificação salva")); }));
    EXPECT_EQ(save->text(), u"Salvar precificação");
    const auto puts = service().requestsTo("PUT", "/v1/settings/pricing");
    ASSERT_EQ(puts.size(), 1u);
    // The tax typed with a dot goes out as 6.5, and the cost nobody touched goes out as the stored
    // 2.5. Both parameters travel in one body.
    EXPECT_EQ(puts.front().json().toObject(),
        (QJsonObject { { "default_tax_percentage", 6.5 }, { "structural_cost_per_minute", 2.5 } }));

    // The answer is replaced after the first tab has loaded, so only the tab created next meets
    // the 503.
    service().replace("GET", "/v1/settings/pricing", FakeAnswer::json(QJsonObject { { "message", "fora" } }, 503));
    auto* failed = show(new PricingSettingsTab);
    ASSERT_TRUE(waitUntil([failed] { return failed->state().status() == LoadStatus::failed; }));
    // save() is called directly because the disabled button cannot be clicked. The method itself
    // has to refuse: with nothing loaded, its fields would overwrite the stored parameters. The
    // count stays at the one PUT of the first tab.
    failed->save();
    EXPECT_FALSE(failed->findChild<QPushButton*>(QStringLiteral("pricingSave"))->isEnabled());
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/pricing").size(), 1u);
}

TEST_F(ProcedureCategoriesTest, PricingTabSendsAnUntouchedCostAsStored)
{
    session();
    // Set before the tab exists, as the tab reads its parameters when it is shown. The record sits
    // under "config", the shape the tab expects.
    service().replace("GET", "/v1/settings/pricing",
        FakeAnswer::json(QJsonObject {
            { "config", QJsonObject { { "default_tax_percentage", 6 }, { "structural_cost_per_minute", 0.125 } } } }));
    auto* tab = show(new PricingSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // Only the tax is changed. The PUT still carries both parameters, which is how an untouched
    // cost could be damaged by a change to the other field.
    retype(tab->findChild<QLineEdit*>(QStringLiteral("pricingTax")), QStringLiteral("7"));
    click(tab, QStringLiteral("Salvar precificação"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Precificação salva")); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/pricing");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject(),
        (QJsonObject { { "default_tax_percentage", 7 }, { "structural_cost_per_minute", 0.125 } }))
        << "the cost left alone is not rounded to the cent";
}

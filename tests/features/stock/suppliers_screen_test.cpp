// The suppliers page, form, manager and details dialog, driven as a user would against the development
// service: the list and its search, the CNPJ and postcode lookups, saves the service refuses, a supplier
// opened from its address, purchases and attachments.

#include "core/api/error_texts.h"
#include "core/api/http_client.h"
#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/patients/postcode_lookup.h"
#include "features/stock/screens/suppliers_screen.h"
#include "features/stock/services/cnpj_lookup_service.h"
#include "features/stock/supplier_autocomplete_field.h"
#include "features/stock/suppliers_manager.h"
#include "features/stock/widgets/supplier_attachment_dialog.h"
#include "features/stock/widgets/supplier_catalog_picker_dialog.h"
#include "features/stock/widgets/supplier_details_dialog.h"
#include "features/stock/widgets/supplier_form_dialog.h"
#include "features/stock/widgets/supplier_purchase_dialog.h"
#include "features/stock/widgets/suppliers_manager_dialog.h"

#include "card_list_driver.h"
#include "lost_save_retry.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace oravela;
using namespace oravela::tests;
using Part = RecordCardDelegate::Part;

namespace {

// Runs the supplier screens on the development service, with the lookups and the desktop replaced
// before a test begins. The helpers below open a page or dialog, wait until it can be used and
// read back what was shown or sent.
class SuppliersTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The lookups go to the development service's stand-ins of the public services.
        scope().overrideWith(cnpjLookupServiceProvider, [this](ProviderScope& s) {
            QUrl base = service().origin();
            // The lookup service adds its own path to this base, so a CNPJ is asked for at
            // /dev/cnpj/api/cnpj/v1/ followed by its digits. cnpjLookups counts requests under
            // that path and must change along with it.
            base.setPath(QStringLiteral("/dev/cnpj"));
            return std::make_unique<CnpjLookupService>(s.read(httpClientProvider), base);
        });
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            QUrl primary = service().origin();
            // Two separate paths let the requests tell which of the postcode services was asked.
            // The primary one receives /ws/, the digits and /json after this base.
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
        // Addresses the application opens are recorded in this member instead of reaching a
        // browser, and the test of attachment links reads them there.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
    }

    void TearDown() override
    {
        // Some tests end with a dialog still open, such as the details after a retry. These are
        // closed before the base class takes the rest down.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The first reading of the suppliers answers late with one of them; every later one at once with "Casa das
    // Brocas" added. Hands the count of readings.
    std::shared_ptr<int> answerTheFirstReadingLate()
    {
        using namespace std::chrono_literals;
        const QJsonObject known { { "id", 1 }, { "name", "Dental Sul" } };
        const QJsonObject added { { "id", 2 }, { "name", "Casa das Brocas" } };
        // The counter is shared with the answer function, which goes on running after this method
        // has returned. A local number captured by reference would be gone by then.
        auto reads = std::make_shared<int>(0);
        // The count goes up when a request arrives, not when it is answered. A test can so wait
        // for 1 and know that the first reading is under way while its answer is still 1500 ms
        // off. A second reading asked meanwhile is answered before it.
        service().replace("GET", "/v1/suppliers", [reads, known, added](const RecordedRequest&) {
            if (++*reads == 1)
                return FakeAnswer::json(QJsonObject { { "suppliers", QJsonArray { known } } }).after(1500ms);
            return FakeAnswer::json(QJsonObject { { "suppliers", QJsonArray { known, added } } });
        });
        return reads;
    }

    // Ready means the page has its list. A supplier given here opens its details on top, which
    // load on their own: follow with waitForDetails before touching them.
    SuppliersScreen* openPage(std::optional<QString> supplier = std::nullopt)
    {
        auto* page = show(new SuppliersScreen(std::move(supplier)));
        EXPECT_TRUE(waitUntil([page] { return page->state().status() == LoadStatus::ready; }));
        return page;
    }

    // Names come in the order of the rows, so comparing them with a list checks the sorting as
    // well as the content.
    static QStringList shownNames(DataCardList* list)
    {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names.append(list->model()->record(row).value(u"name").toString());
        return names;
    }

    // Gives the first matching row, or -1 when there is none, which the tests also use to see that
    // a record is gone. A value that is no text reads as empty, so numbers cannot be looked for
    // this way.
    static int rowOf(DataCardList* list, const QString& key, const QString& value)
    {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->record(row).value(key).toString() == value)
                return row;
        }
        return -1;
    }

    // No supplier passed to the page means a new one. On a timeout the expectation marks the test
    // as failed and null is returned, so callers must assert the form before typing into it.
    SupplierFormDialog* openNewForm(SuppliersScreen* page)
    {
        page->openForm(std::nullopt);
        SupplierFormDialog* form = nullptr;
        EXPECT_TRUE(waitUntil([&form] { return (form = visibleDialog<SupplierFormDialog>()) != nullptr; }));
        return form;
    }

    // Returns null when no child has that object name, and callers use the result at once. The
    // names given must therefore match those set in the dialogs.
    static QLineEdit* field(QWidget* root, const char* name)
    {
        return root->findChild<QLineEdit*>(QLatin1String(name));
    }

    // Counts the requests for one CNPJ alone, so a lookup of another number typed in the same test
    // does not disturb the figure.
    size_t cnpjLookups(const QString& digits)
    {
        return service().requestsTo("GET", "/dev/cnpj/api/cnpj/v1/" + digits).size();
    }

    // Gives the latest body when a path was used several times, as after a refused save followed
    // by a good one. With no request there is nothing to dereference, so wait for the save before
    // reading it.
    std::optional<QJsonObject> lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        if (sent.empty())
            return std::nullopt;
        return sent.back().json().toObject();
    }

    // The dialog is looked up anew at each try because it may not exist at the first, and it is
    // visible before its lists have arrived. After a timeout the pointer may be null or a dialog
    // that is still loading.
    SupplierDetailsDialog* waitForDetails()
    {
        SupplierDetailsDialog* details = nullptr;
        EXPECT_TRUE(waitUntil([&details] {
            details = visibleDialog<SupplierDetailsDialog>();
            return details && details->state().status() == LoadStatus::ready;
        }));
        return details;
    }

    RecordingDesktopService desktop;
};

} // namespace

TEST_F(SuppliersTest, ListsEverySupplierWithItsBadgesAndSearchesNameDocumentAndEmail)
{
    SuppliersScreen* page = openPage();
    EXPECT_FALSE(service().requestsTo("GET", "/v1/suppliers").front().query.hasQueryItem("is_active"))
        << "inactive suppliers are listed too";
    // This is the order the development service's records appear in, and the tests that delete the
    // first row depend on there being one.
    EXPECT_EQ(shownNames(page->cards()),
        (QStringList { "Dental Sul", "Odonto Distribuidora", "Laboratório Prótese Sul", "Papelaria Central" }));
    EXPECT_EQ(page->findChild<CountBadge*>(QStringLiteral("suppliersCount"))->label(), u"4 fornecedores");
    grabToPng(&window(), "suppliers_page");
    // The card's menu offers the purchases and files, the form and the deletion.
    const std::optional<QPoint> menu = cardPartPoint(*page->cards(), 0, RecordCardDelegate::Part::button);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(cardPartPoint(*page->cards(), 0, RecordCardDelegate::Part::button, 1)) << "one button: the menu";
    ASSERT_TRUE(chooseMenuEntry(page->cards()->view()->viewport(), *menu, QStringLiteral("Compras e anexos")));
    SupplierDetailsDialog* details = waitForDetails();
    ASSERT_TRUE(details);
    details->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<SupplierDetailsDialog>() == nullptr; }));
    // Closing the dialog may leave layout work pending. The menu's point is worked out afresh
    // afterwards instead of reusing the one from before.
    settleLayouts();
    ASSERT_TRUE(chooseMenuEntry(page->cards()->view()->viewport(),
        *cardPartPoint(*page->cards(), 0, RecordCardDelegate::Part::button), QStringLiteral("Editar")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<SupplierFormDialog>() != nullptr; }));
    // Leaves the form without saving. It must be gone before the search is typed, as the page lies
    // under it.
    visibleDialog<SupplierFormDialog>()->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<SupplierFormDialog>() == nullptr; }));

    // The page follows the same rules as filterSuppliers: case is ignored, accents count, and a
    // run of digits such as 22333444 is found inside a stored document.
    const struct
    {
        const char* search;
        QStringList names;
    } searches[] = { { "LABORATÓRIO", { "Laboratório Prótese Sul" } }, { "laboratorio", {} },
        { "22333444", { "Odonto Distribuidora" } }, { "vendas@", { "Dental Sul" } } };
    QLineEdit* search = page->findChild<QLineEdit*>(QStringLiteral("suppliersSearch"));
    for (const auto& s : searches) {
        retype(search, QString::fromUtf8(s.search));
        // When nothing matches the list is hidden, and a hidden list counts as no names whatever
        // its model still holds.
        EXPECT_EQ(page->cards()->isVisible() ? shownNames(page->cards()) : QStringList(), s.names) << s.search;
    }
    retype(search, QStringLiteral("zzz"));
    EXPECT_TRUE(shows(page, QStringLiteral("Nenhum fornecedor para \"zzz\".")));
    EXPECT_EQ(page->findChild<PageScaffold*>()->status(), PageStatus::data) << "the search stays on screen";

    // The search is cleared first, because the list has to be visible again for its width on the
    // small window to mean anything.
    retype(search, QString());
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_GE(page->cards()->width(), 600) << "the cards keep their names and actions on a small window";
    grabToPng(&window(), "suppliers_page_small");
}

TEST_F(SuppliersTest, ARefusedDeletionKeepsTheListAndALostAnswerIsToldAsUnconfirmedAndReadAgain)
{
    SuppliersScreen* page = openPage();
    // The record comes from the model as the page holds it, so remove gets the same object a press
    // on the card would give.
    const QJsonObject first = page->cards()->model()->record(0);
    const QString path = QStringLiteral("/v1/suppliers/") + first.value(u"id").toString();
    service().replace("DELETE", path, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // Both halves of the test compare with this count. The refused deletion must leave it as it
    // is, so a higher count at the end can come from the lost answer alone.
    const size_t loads = service().requestsTo("GET", "/v1/suppliers").size();
    // The answer is queued before the question is asked. It stands for the user's yes, so no
    // confirmation dialog has to be found and pressed.
    answers().answerNext(confirmDialogKey, true);
    page->remove(first);
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível excluir o fornecedor.")); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/suppliers").size(), loads) << "nothing changed, nothing read";

    service().replace("DELETE", path, FakeAnswer::empty(204));
    // The service does the work and then drops the connection. The deletion may have been made, so
    // neither success nor refusal may be told.
    service().injectFault("DELETE", path, { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    page->remove(first);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The one notice found is that of the first, refused attempt. A second one would mean that the
    // lost answer was also reported as a failure.
    EXPECT_EQ(notices().filter(QStringLiteral("Não foi possível excluir o fornecedor.")).size(), 1);
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/suppliers").size() > loads; }));
}

// A second "Excluir" for a supplier whose removal travels asks nothing and sends nothing: it would only be
// told "not found" while the first succeeds. Both lists that offer the removal are driven.
TEST_F(SuppliersTest, ASecondRemovalWhileTheFirstTravelsAsksAndSendsNothing)
{
    using namespace std::chrono_literals;
    // The page and the manager each have their own way to remove a supplier, so the same steps run
    // on both.
    struct Host
    {
        const char* name;
        bool manager;
    };
    for (const Host host : { Host { "page", false }, Host { "manager", true } }) {
        SCOPED_TRACE(host.name);
        SuppliersScreen* page = nullptr;
        SuppliersManagerDialog* manager = nullptr;
        DataCardList* list = nullptr;
        if (host.manager) {
            // The name the manager may hand back does not matter here, hence the empty callback.
            whileAlive(&window(), showSuppliersManagerDialog(&window()), [](std::optional<QString>) {});
            ASSERT_TRUE(waitUntil([&manager] {
                manager = visibleDialog<SuppliersManagerDialog>();
                return manager && manager->hasLoaded();
            }));
            list = manager->list();
        } else {
            page = openPage();
            list = page->cards();
        }
        ASSERT_GT(list->model()->rowCount(), 0);
        const QJsonObject first = list->model()->record(0);
        // Going through a variant gives a usable path for a numeric id too, where toString on the
        // JSON value itself would give an empty text.
        const QString path = QStringLiteral("/v1/suppliers/") + first.value(u"id").toVariant().toString();
        // The delay keeps the first removal traveling long enough for the second press to fall
        // within it.
        service().replace("DELETE", path, FakeAnswer::empty(204).after(3500ms));
        const size_t reads = service().requestsTo("GET", "/v1/suppliers").size();
        // Counts are taken per round, because the second host may remove the same supplier and the
        // requests of the first stay recorded.
        const size_t sent = service().requestsTo("DELETE", path).size();
        // One answer is queued for each press. If the second press asked, it would take its
        // answer, so an answer left over at the end proves that it did not.
        answers().answerNext(confirmDialogKey, true);
        answers().answerNext(confirmDialogKey, true);
        // Raising the list's signal sends both presses the same way on page and manager, without
        // depending on an open menu.
        Q_EMIT list->actionTriggered(first, QStringLiteral("delete"));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", path).size() == sent + 1; }));
        Q_EMIT list->actionTriggered(first, QStringLiteral("delete"));
        // The list is read again once the first removal has been answered. The number of deletions
        // is compared after that, when a second one would have had its chance to be sent.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/suppliers").size() > reads; }));
        EXPECT_EQ(service().requestsTo("DELETE", path).size(), sent + 1);
        EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked nothing";
        // The unused answer is taken out, or it would still be waiting when the next round queues
        // its own two.
        answers().take(confirmDialogKey);
        if (manager) {
            ASSERT_TRUE(click(manager, QStringLiteral("Fechar")));
            ASSERT_TRUE(waitUntil([] { return !visibleDialog<SuppliersManagerDialog>(); }));
        }
    }
}

// In the details, a removal or a link runs once while it travels, and one whose answer was lost may have been
// made: the lists are read again to show what the service keeps.
TEST_F(SuppliersTest, ADetailsRemovalOrLinkRunsOnceAndALostAnswerReadsTheListsAgain)
{
    openPage(QStringLiteral("su1"));
    SupplierDetailsDialog* details = waitForDetails();
    ASSERT_TRUE(details);
    details->showTab(SupplierDetailsDialog::Tab::attachments);
    // The row is found by name, since the position of an attachment in the list is not fixed by
    // this test. Its id is sa1, as the path of the removal below shows.
    const int row = rowOf(details->attachments(), "name", QStringLiteral("Tabela de preços 2026.pdf"));
    ASSERT_GE(row, 0);
    const QJsonObject attachment = details->attachments()->model()->record(row);
    const size_t reads = service().requestsTo("GET", "/v1/suppliers/su1/attachments").size();
    service().injectFault("DELETE", "/v1/suppliers/su1/attachments/sa1", { FakeFault::Kind::dropAfterWork });
    // A single yes is queued although deleteAttachment is called twice with no wait between the
    // calls. The second call is expected to stop before it asks anything.
    answers().answerNext(confirmDialogKey, true);
    details->deleteAttachment(attachment);
    details->deleteAttachment(attachment);
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*details).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*details).join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/suppliers/su1/attachments/sa1").size(), 1u)
        << "the second press while the first traveled sent nothing";
    // The success text must stay away: the attachment is in fact gone, but the application cannot
    // know that from a lost answer.
    EXPECT_FALSE(noticesOn(*details).contains(u"Anexo excluído."));
    // Both conditions are needed. The count shows that the list was asked for again, and the
    // missing row that the new answer has reached the screen.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/suppliers/su1/attachments").size() > reads
            && rowOf(details->attachments(), "name", QStringLiteral("Tabela de preços 2026.pdf")) < 0;
    })) << "the list read again shows the attachment gone";

    details->showTab(SupplierDetailsDialog::Tab::items);
    // The picker hands back the chosen item as compact JSON bytes. Queuing such bytes under its
    // key takes the place of a user choosing in the dialog.
    const QByteArray picked = QJsonDocument(QJsonObject { { "id", "si11" }, { "name", "Fio dental (brinde)" } })
                                  .toJson(QJsonDocument::Compact);
    const size_t catalogReads = service().requestsTo("GET", "/v1/suppliers/su1/catalog").size();
    service().injectFault("POST", "/v1/suppliers/su1/catalog", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(SupplierCatalogPickerDialog::dialogKey, picked);
    // A double press reads the items and opens the picker once.
    details->addCatalogItem();
    details->addCatalogItem();
    // Two are expected because the notice about the attachment is still counted, and the link adds
    // the second.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*details).count(ErrorTexts::unconfirmedSave) == 2; }));
    EXPECT_FALSE(visibleDialog<SupplierCatalogPickerDialog>()) << "no second picker";
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/suppliers/su1/catalog").size() > catalogReads
            && rowOf(details->items(), "name", QStringLiteral("Fio dental (brinde)")) >= 0;
    })) << "the list read again shows the item linked";
    EXPECT_EQ(service().requestsTo("POST", "/v1/suppliers/su1/catalog").size(), 1u);
}

TEST_F(SuppliersTest, AClinicWithoutSuppliersIsAskedToRegisterTheFirst)
{
    // The service answers properly with no suppliers. This is the empty state, with its invitation
    // to register one, and differs from a search without matches, which keeps the page in its data
    // state.
    service().replace("GET", "/v1/suppliers", FakeAnswer::json(QJsonObject { { "suppliers", QJsonArray() } }));
    SuppliersScreen* page = openPage();
    EXPECT_EQ(page->findChild<PageScaffold*>()->status(), PageStatus::empty);
    const auto* empty = page->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->iconName(), u"local_shipping") << "a delivery truck, as on the supplier field";
    EXPECT_TRUE(shows(page, QStringLiteral("Nenhum fornecedor cadastrado")));
    ASSERT_TRUE(click(page, QStringLiteral("Cadastrar fornecedor")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<SupplierFormDialog>() != nullptr; }));
}

TEST_F(SuppliersTest, ACnpjFillsOnlyEmptyFieldsAndIsLookedUpOnceUntilAskedAgain)
{
    SuppliersScreen* page = openPage();
    SupplierFormDialog* form = openNewForm(page);
    ASSERT_TRUE(form);
    // Typed before the CNPJ, so the registry's trade name finds this field taken and has to leave
    // it alone.
    type(field(form, "supplierName"), QStringLiteral("Meu fornecedor"));
    QLineEdit* document = field(form, "supplierDocument");
    // The fourteenth digit starts the lookup by itself, with no button pressed. The dots, slash
    // and dash are added while typing.
    type(document, QStringLiteral("11444777000161"));
    EXPECT_EQ(document->text(), u"11.444.777/0001-61");
    // Asking for isLookingUp alone could succeed before the lookup has begun, so the request must
    // have been counted as well.
    ASSERT_TRUE(waitUntil([this, form] { return cnpjLookups("11444777000161") == 1 && !form->isLookingUp(); }));
    ASSERT_TRUE(waitUntil([form] { return !field(form, "supplierLegalName")->text().isEmpty(); }));
    EXPECT_EQ(field(form, "supplierName")->text(), u"Meu fornecedor") << "typed text stays";
    EXPECT_EQ(field(form, "supplierLegalName")->text(), u"Odontomed Distribuidora de Produtos Odontológicos Ltda");
    EXPECT_EQ(field(form, "supplierPhone")->text(), u"(11) 3210-4500");
    EXPECT_EQ(field(form, "supplierCep")->text(), u"01310-100");
    EXPECT_EQ(field(form, "supplierStreet")->text(), u"Avenida Paulista");
    EXPECT_TRUE(service().requestsTo("GET", "/dev/postcode/primary/ws/01310100/json").empty())
        << "a CEP from the registry is not looked up";
    // The registry is a public service outside the clinic's own, so the session's credentials must
    // not go along with the lookup.
    EXPECT_FALSE(
        service().requestsTo("GET", "/dev/cnpj/api/cnpj/v1/11444777000161").front().hasHeader("Authorization"));
    grabToPng(form, "supplier_form_filled");

    // Deleting the last digit and typing it again ends on the same fourteen digits, which were
    // already answered.
    QTest::keyClick(document, Qt::Key_Backspace);
    type(document, QStringLiteral("1"));
    EXPECT_FALSE(form->isLookingUp()) << "the same digits are not looked up twice";
    // The button goes past the memory of the last number, so a user can ask again after a failure
    // or a change at the registry.
    QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("supplierCnpjSearch")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this, form] { return cnpjLookups("11444777000161") == 2 && !form->isLookingUp(); }))
        << "the search button asks again";
    // One lookup came from typing and one from the button. A third would show that retyping the
    // last digit had asked after all.
    EXPECT_EQ(cnpjLookups("11444777000161"), 2u);

    // Eleven digits make a CPF, which the registry of companies does not hold. The notice is
    // checked without waiting, as it needs no answer from a service.
    retype(document, QStringLiteral("52998224725"));
    QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("supplierCnpjSearch")), Qt::LeftButton);
    EXPECT_TRUE(noticesOn(*form).contains(QStringLiteral("A busca automática funciona apenas para CNPJ.")));
    // This number has the fourteen digits of a CNPJ and is looked up without a press, but it is
    // not found. The notice depends on an answer, so it is waited for.
    retype(document, QStringLiteral("99999999000199"));
    EXPECT_TRUE(
        waitUntil([form] { return noticesOn(*form).contains(QStringLiteral("CNPJ não encontrado na Receita.")); }));
}

TEST_F(SuppliersTest, APostcodeFillsTheEmptyAddressFieldsAndLeavesTypedOnes)
{
    SuppliersScreen* page = openPage();
    SupplierFormDialog* form = openNewForm(page);
    ASSERT_TRUE(form);
    // Street and number are filled in before the postcode, whose eighth digit starts the lookup.
    // The order makes sure the answer finds them taken.
    type(field(form, "supplierStreet"), QStringLiteral("Rua digitada"));
    type(field(form, "supplierNumber"), QStringLiteral("77"));
    type(field(form, "supplierCep"), QStringLiteral("01310100"));
    // The city was left empty, so text in it shows that the answer has landed. Checked any
    // earlier, the typed street would still be there for no other reason than that nothing had
    // happened yet.
    ASSERT_TRUE(waitUntil([form] { return !field(form, "supplierCity")->text().isEmpty(); }));
    EXPECT_EQ(field(form, "supplierStreet")->text(), u"Rua digitada") << "typed text is the user's";
    EXPECT_EQ(field(form, "supplierNumber")->text(), u"77");
    EXPECT_EQ(field(form, "supplierState")->text(), u"SP");
}

TEST_F(SuppliersTest, ALateCnpjAnswerLeavesWhatWasTypedMeanwhileAndFillsTheRest)
{
    SuppliersScreen* page = openPage();
    SupplierFormDialog* form = openNewForm(page);
    ASSERT_TRUE(form);
    // A widget has the keyboard focus only in the active window, and the waits on the cursor below
    // depend on it.
    QApplication::setActiveWindow(form);
    // The form puts the cursor in the CNPJ once it is shown.
    ASSERT_TRUE(waitUntil([form] { return field(form, "supplierDocument")->hasFocus(); }));
    // Typing turns no event loop: the registry's answer lands only after every field below was typed.
    type(field(form, "supplierDocument"), QStringLiteral("11444777000161"));
    type(field(form, "supplierName"), QStringLiteral("Ótica Ênio & Filhos"));
    type(field(form, "supplierPhone"), QStringLiteral("11955554444"));
    type(field(form, "supplierEmail"), QStringLiteral("enio@otica.exemplo"));
    // This CEP differs from the registry's 01310-100, so the check further down can tell which of
    // the two was kept.
    type(field(form, "supplierCep"), QStringLiteral("04538133"));
    QLineEdit* street = field(form, "supplierStreet");
    // The cursor rests in an empty field when the answers come, which is the case that could mix a
    // filled text with one being typed.
    street->setFocus(Qt::MouseFocusReason);
    // The legal name was not typed, so it shows that the registry's answer has been applied. The
    // checks on the typed fields mean something from here on.
    ASSERT_TRUE(waitUntil([form] { return !field(form, "supplierLegalName")->text().isEmpty(); }));
    ASSERT_TRUE(waitUntil([form] { return !form->isLookingUp(); }));
    EXPECT_EQ(field(form, "supplierName")->text(), u"Ótica Ênio & Filhos");
    EXPECT_EQ(field(form, "supplierPhone")->text(), u"(11) 95555-4444");
    EXPECT_EQ(field(form, "supplierEmail")->text(), u"enio@otica.exemplo");
    EXPECT_EQ(field(form, "supplierCep")->text(), u"04538-133");
    EXPECT_EQ(field(form, "supplierLegalName")->text(), u"Odontomed Distribuidora de Produtos Odontológicos Ltda")
        << "empty: filled";
    // The number was never typed, so the registry may fill it even though the CEP beside it is the
    // user's.
    EXPECT_EQ(field(form, "supplierNumber")->text(), u"1578");
    // The field under the cursor takes the answer selected, so the next key replaces it instead of joining it.
    ASSERT_TRUE(waitUntil([street] { return !street->text().isEmpty(); }));
    // The text is typed without clearing the field, unlike retype. It comes out alone only if the
    // filled street was selected. Otherwise the two would be joined.
    type(street, QStringLiteral("Rua Funchal"));
    EXPECT_EQ(street->text(), u"Rua Funchal");
}

TEST_F(SuppliersTest, AnEditedSupplierSendsOnlyWhatChanged)
{
    SuppliersScreen* page = openPage();
    // Read from the service's store and not from the page, so the record holds all that is kept
    // about the supplier and can be compared in full after the save. It must be copied before the
    // form is opened.
    const QJsonObject before = *devService().store().find(QStringLiteral("suppliers"), QStringLiteral("su1"));
    page->openForm(before);
    SupplierFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<SupplierFormDialog>()) != nullptr; }));
    retype(field(form, "supplierNumber"), QStringLiteral("1002"));
    click(form, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<SupplierFormDialog>(); }));
    // The body holds the changed number and nothing else, while a new supplier sends all thirteen
    // texts. Sending untouched fields as well could overwrite changes made elsewhere in the
    // meantime.
    EXPECT_EQ(*lastBody("PUT", "/v1/suppliers/su1"), (QJsonObject { { "number", "1002" } }));
    QJsonObject after = *devService().store().find(QStringLiteral("suppliers"), QStringLiteral("su1"));
    EXPECT_EQ(after.value(u"number").toString(), u"1002");
    // The number and the time of change are the two values allowed to differ. With them put back,
    // comparing the whole records finds a change in any other field.
    after.insert("number", before.value(u"number"));
    after.insert("updated_at", before.value(u"updated_at"));
    EXPECT_EQ(after, before) << "the tags, alternate names and the rest stay as stored";
}

TEST_F(SuppliersTest, ASavedSupplierReloadsThePageAndARefusedSaveKeepsTheForm)
{
    SuppliersScreen* page = openPage();
    SupplierFormDialog* form = openNewForm(page);
    ASSERT_TRUE(form);
    // The form is still blank, so it stops at the missing name. No request may have left, which
    // the empty list of posts confirms.
    click(form, QStringLiteral("Salvar"));
    EXPECT_TRUE(noticesOn(*form).contains(QStringLiteral("Informe o nome fantasia do fornecedor.")));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/suppliers").empty());

    service().replace(
        "POST", "/v1/suppliers", FakeAnswer::json(QJsonObject { { "message", "Documento já cadastrado." } }, 422));
    // The spaces around the name serve two checks: the refused form must still show them, and the
    // stored text must come without them.
    type(field(form, "supplierName"), QStringLiteral("  Nova Loja  "));
    type(field(form, "supplierState"), QStringLiteral("sp"));
    click(form, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/suppliers").size() == 1; }));
    // The button comes back once the refusal has been handled. Without this wait the form would be
    // found open merely because the save was still traveling.
    ASSERT_TRUE(
        waitUntil([form] { return form->findChild<QPushButton*>(QStringLiteral("supplierSave"))->isEnabled(); }));
    EXPECT_TRUE(form->isVisible()) << "a refused save keeps the form";
    EXPECT_EQ(field(form, "supplierName")->text(), u"  Nova Loja  ");
    EXPECT_TRUE(noticesOn(*form).filter(QStringLiteral("Erro ao salvar")).size() == 1)
        << noticesOn(*form).join('|').toStdString();

    // The new answer takes the place of the refusal, so the second press succeeds. It sends the
    // body back with an id added, as a service storing the supplier would.
    service().replace("POST", "/v1/suppliers", [this](const RecordedRequest& r) {
        QJsonObject created = r.json().toObject();
        created.insert("id", "su9");
        return FakeAnswer::json(QJsonObject { { "supplier", created } }, 201);
    });
    const size_t loads = service().requestsTo("GET", "/v1/suppliers").size();
    click(form, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<SupplierFormDialog>(); }));
    // The refused save used the same path, so this is the body of the second press. It has
    // thirteen texts although two were typed, the others being empty.
    const QJsonObject body = *lastBody("POST", "/v1/suppliers");
    EXPECT_EQ(body.size(), 13);
    EXPECT_EQ(body.value(u"name").toString(), u"Nova Loja");
    EXPECT_EQ(body.value(u"state").toString(), u"SP");
    EXPECT_TRUE(waitUntil([this, loads] { return service().requestsTo("GET", "/v1/suppliers").size() > loads; }));
}

// A supplier whose answer was lost may be stored: saved again it goes under its first key; left with "Cancelar"
// the page (or the manager) reads its list again, and the field the manager serves takes no name on a guess.
TEST_F(SuppliersTest, ASupplierLeftAfterALostAnswerIsReadAgainAndTakenByNoField)
{
    SuppliersScreen* page = openPage();
    // The fault is set for two posts, one for each of the two saves made below. The service does
    // its work on both and drops the answers.
    service().injectFault("POST", "/v1/suppliers", { FakeFault::Kind::dropAfterWork }, 2);
    SupplierFormDialog* form = openNewForm(page);
    ASSERT_TRUE(form);
    type(field(form, "supplierName"), QStringLiteral("Nova Loja"));
    // Saves twice and checks that both requests carry one key, by which the service can tell a
    // repeated save from a second supplier.
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), form, QStringLiteral("Salvar"), "POST", "/v1/suppliers"));
    // Counted after the two saves, so a further reading is owed to leaving the form.
    size_t loads = service().requestsTo("GET", "/v1/suppliers").size();
    // The buttons may still be disabled while the last answer is being given up, so the press
    // waits for this one.
    ASSERT_TRUE(clickOnceEnabled(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this, &loads] { return service().requestsTo("GET", "/v1/suppliers").size() > loads; }))
        << "the page reads its list again";

    auto* supplierField = show(new SupplierAutocompleteField(
        QString(), [](const QString&) {}, QStringLiteral("Fornecedor (opcional)")));
    ASSERT_TRUE(waitUntil([supplierField] { return supplierField->hasLoaded(); }));
    // Opens the manager through the field, as its button does, so that what the manager hands back
    // on closing reaches this field.
    supplierField->openManager();
    SuppliersManagerDialog* manager = nullptr;
    ASSERT_TRUE(waitUntil([&manager] {
        manager = visibleDialog<SuppliersManagerDialog>();
        return manager && manager->hasLoaded();
    }));
    // Counted in the open manager and not written as a number, since the supplier saved earlier in
    // this test may already be among the rows.
    const int rows = manager->list()->model()->rowCount();
    service().injectFault("POST", "/v1/suppliers", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(manager, QStringLiteral("Novo")));
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<SupplierFormDialog>()) != nullptr; }));
    type(field(form, "supplierName"), QStringLiteral("Casa das Brocas"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    // The form stays open with its notice, leaving it to the user to save again or to cancel.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*form).contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(clickOnceEnabled(form, QStringLiteral("Cancelar")));
    // The service did store the supplier, so exactly one row is added. The form must be gone and
    // the manager loaded again, or the old rows could be counted.
    ASSERT_TRUE(waitUntil([manager, rows] {
        return !visibleDialog<SupplierFormDialog>() && manager->hasLoaded()
            && manager->list()->model()->rowCount() == rows + 1;
    })) << "the manager reads its list again";
    ASSERT_TRUE(click(manager, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<SuppliersManagerDialog>(); }));
    // The names are read again once the manager is closed, even though it hands back none. This
    // wait also gives a wrongly taken name time to show up before the field is checked.
    ASSERT_TRUE(
        waitUntil([supplierField] { return supplierField->names().contains(QStringLiteral("Casa das Brocas")); }));
    EXPECT_TRUE(supplierField->text().isEmpty()) << "no name is taken on a guess";
}

TEST_F(SuppliersTest, ASupplierAddressOpensItsDetailsOnceAndARefusedPurchaseKeepsItsValues)
{
    SuppliersScreen* page = openPage(QStringLiteral("su1"));
    SupplierDetailsDialog* details = waitForDetails();
    ASSERT_TRUE(details);
    EXPECT_TRUE(shows(details, QStringLiteral("R$\u00a02.340,00"))) << "the service's total";
    EXPECT_EQ(details->purchases()->model()->rowCount(), 2);
    // The object name picks out the label of the total, as the same amount may be shown elsewhere
    // in the dialog.
    auto* total = details->findChild<QLabel*>(QStringLiteral("supplierPurchasesTotal"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->font().weight(), QFont::DemiBold) << "the summary's values are semibold";
    grabToPng(details, "supplier_details");
    // The create button follows the tab.
    const struct
    {
        const char* chip;
        const char* create;
    } tabs[] = { { "Itens que vende", "Vincular item" }, { "Anexos", "Novo anexo" },
        { "Histórico de compras", "Nova compra" } };
    auto* create = details->findChild<QPushButton*>(QStringLiteral("supplierDetailsCreate"));
    ASSERT_TRUE(create);
    // The chips are pressed in an order that ends on the purchases, because the step after the
    // loop needs the button to say "Nova compra".
    for (const auto& tab : tabs) {
        ASSERT_TRUE(click(details, QString::fromUtf8(tab.chip))) << tab.chip;
        EXPECT_EQ(create->text(), QString::fromUtf8(tab.create));
    }

    // The service refuses the purchase for a reason of its own, so the values typed are valid and
    // must outlive the refusal.
    service().replace("POST", "/v1/suppliers/su1/purchases",
        FakeAnswer::json(QJsonObject { { "message", "Fornecedor bloqueado." } }, 422));
    click(details, QStringLiteral("Nova compra"));
    SupplierPurchaseDialog* purchase = nullptr;
    ASSERT_TRUE(waitUntil([&purchase] { return (purchase = visibleDialog<SupplierPurchaseDialog>()) != nullptr; }));
    type(purchase->findChild<QLineEdit*>(QStringLiteral("purchaseDescription")), QStringLiteral("Brocas"));
    // Digits typed in the amount count as cents: 12345 stands for R$ 123,45 and is sent as the
    // whole number 12345.
    type(purchase->findChild<QLineEdit*>(QStringLiteral("purchaseAmount")), QStringLiteral("12345"));
    click(purchase, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/suppliers/su1/purchases").size() == 1; }));
    // An enabled button means the refusal was handled. Only then does a visible dialog show that
    // the form was kept.
    ASSERT_TRUE(waitUntil(
        [purchase] { return purchase->findChild<QPushButton*>(QStringLiteral("purchaseSave"))->isEnabled(); }));
    EXPECT_TRUE(purchase->isVisible());
    EXPECT_EQ(purchase->findChild<QLineEdit*>(QStringLiteral("purchaseDescription"))->text(), u"Brocas");
    const QJsonObject body = *lastBody("POST", "/v1/suppliers/su1/purchases");
    EXPECT_EQ(body.value(u"amount_cents").toInteger(), 12345);
    // The date was not touched, so the form's own proposal is sent. It is today by the clinic's
    // clock, which near midnight can be another day than the computer's.
    EXPECT_EQ(body.value(u"purchase_date").toString(), readProvider(clinicClockProvider).today().toString(Qt::ISODate));
    // The purchase form lies over the details and is left first, then the details under it.
    purchase->reject();
    details->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<SupplierDetailsDialog>(); }));
    // Loading the page again goes through the step that opened the supplier at first. The supplier
    // must not come back after the user has closed it.
    page->load();
    ASSERT_TRUE(waitUntil([page] { return page->state().status() == LoadStatus::ready; }));
    EXPECT_FALSE(visibleDialog<SupplierDetailsDialog>()) << "the address opens the supplier once";
}

// A purchase or attachment form left after saves whose answers were lost: the record may be stored, so the
// details read their lists again and show it.
TEST_F(SuppliersTest, ADetailsFormLeftAfterALostAnswerReadsTheListsAgain)
{
    openPage(QStringLiteral("su1"));
    SupplierDetailsDialog* details = waitForDetails();
    ASSERT_TRUE(details);
    // The two forms share the steps in the loop and differ in their fields, so each entry brings a
    // function that waits for its own dialog and fills it. The key and value say which row to
    // expect afterwards.
    const struct
    {
        const char* tab;
        const char* create;
        const char* path;
        const char* key;
        const char* value;
        DataCardList* list;
        std::function<AppDialog*()> fill;
    } forms[] = {
        { "Histórico de compras", "Nova compra", "/v1/suppliers/su1/purchases", "description", "Brocas",
            details->purchases(),
            [] {
                SupplierPurchaseDialog* form = nullptr;
                // An ASSERT cannot be used in a function that returns a value, so a dialog that
                // never appears is reported as null, and the loop asserts on that.
                if (!waitUntil([&form] { return (form = visibleDialog<SupplierPurchaseDialog>()) != nullptr; }))
                    return static_cast<AppDialog*>(nullptr);
                type(form->findChild<QLineEdit*>(QStringLiteral("purchaseDescription")), QStringLiteral("Brocas"));
                type(form->findChild<QLineEdit*>(QStringLiteral("purchaseAmount")), QStringLiteral("12345"));
                return static_cast<AppDialog*>(form);
            } },
        { "Anexos", "Novo anexo", "/v1/suppliers/su1/attachments", "name", "Contrato", details->attachments(),
            [] {
                SupplierAttachmentDialog* form = nullptr;
                if (!waitUntil([&form] { return (form = visibleDialog<SupplierAttachmentDialog>()) != nullptr; }))
                    return static_cast<AppDialog*>(nullptr);
                // A name and an address are enough to save an attachment, so no file has to be
                // picked.
                type(form->findChild<QLineEdit*>(QStringLiteral("attachmentName")), QStringLiteral("Contrato"));
                type(form->findChild<QLineEdit*>(QStringLiteral("attachmentUrl")),
                    QStringLiteral("https://loja.exemplo/c.pdf"));
                return static_cast<AppDialog*>(form);
            } },
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.create);
        ASSERT_TRUE(click(details, QString::fromUtf8(form.tab)));
        ASSERT_TRUE(click(details, QString::fromUtf8(form.create)));
        AppDialog* dialog = form.fill();
        ASSERT_TRUE(dialog);
        const QString path = QString::fromUtf8(form.path);
        // Counted before the saves, for the list that belongs to this form.
        const std::size_t reads = service().requestsTo("GET", path).size();
        // Both saves of the next line lose their answers, while the service stores the record.
        service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
        ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "POST", path));
        ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
        ASSERT_TRUE(waitUntil([&] {
            // A new request alone would not show that its answer arrived, and the row is what the
            // user looks for. The list is reached through the pointer taken before the loop, since
            // the tabs keep their lists.
            return service().requestsTo("GET", path).size() > reads
                && rowOf(form.list, QString::fromUtf8(form.key), QString::fromUtf8(form.value)) >= 0;
        })) << "the list read again shows what the lost answer stored";
    }
}

TEST_F(SuppliersTest, AFailedFirstLoadOfTheDetailsOffersARetryInsteadOfEmptyLists)
{
    // One broken answer among the lists of the details is enough to fail the whole load. The fault
    // has to be set before the page opens, as the address starts the loading at once.
    service().injectFault("GET", "/v1/suppliers/su1/purchases", { FakeFault::Kind::truncatedJson });
    openPage(QStringLiteral("su1"));
    SupplierDetailsDialog* details = nullptr;
    // The helper waitForDetails cannot be used here, as it waits for a ready state that this load
    // does not reach.
    ASSERT_TRUE(waitUntil([&details] {
        details = visibleDialog<SupplierDetailsDialog>();
        return details && details->state().status() == LoadStatus::failed;
    }));
    auto* error = details->findChild<ErrorState*>(QStringLiteral("supplierDetailsError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    // The fixed beginning is compared and the cause after the colon left open, since its wording
    // belongs to another part.
    EXPECT_TRUE(error->message().startsWith(u"Erro ao carregar dados do fornecedor: "))
        << error->message().toStdString();
    EXPECT_FALSE(shows(details, QStringLiteral("Nenhuma compra registrada"))) << "a failure is not an empty history";

    // The fault struck once and is used up, so the same request now gets its proper answer.
    ASSERT_TRUE(click(details, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([details] { return details->state().status() == LoadStatus::ready; }));
    // The error stays in the dialog and is hidden after a good load, so the pointer found earlier
    // can still be asked.
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(details->purchases()->model()->rowCount(), 2);
    EXPECT_TRUE(shows(details, QStringLiteral("R$\u00a02.340,00")));
}

TEST_F(SuppliersTest, AnAttachmentFallsBackOnAnAddressWhenUploadsAreOff)
{
    // The round with storage must come first: the replaced configuration stays in force and would
    // switch uploads off for a later round.
    for (const bool storage : { true, false }) {
        if (!storage)
            service().replace("GET", "/v1/files/config", FakeAnswer::json(QJsonObject { { "enabled", false } }));
        openPage(QStringLiteral("su1"));
        SupplierDetailsDialog* details = waitForDetails();
        ASSERT_TRUE(details);
        ASSERT_TRUE(click(details, QStringLiteral("Anexos")));
        ASSERT_TRUE(click(details, QStringLiteral("Novo anexo")));
        SupplierAttachmentDialog* form = nullptr;
        ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<SupplierAttachmentDialog>()) != nullptr; }));
        auto* pick = form->findChild<QPushButton*>(QStringLiteral("attachmentPick"));
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->text(), u"Selecionar arquivo");
        EXPECT_FALSE(pick->icon().isNull()) << "the upload icon";
        // The button follows the configuration and the explanation appears in the opposite case,
        // so one comparison with the flag covers both rounds.
        EXPECT_EQ(pick->isEnabled(), storage);
        EXPECT_EQ(shows(form, QStringLiteral("Upload indisponível: armazenamento não configurado. Use URL externa.")),
            !storage);
        // With storage on, the look of the form is all that is checked. Both dialogs are closed so
        // that the next round finds its own and not these.
        if (storage) {
            grabToPng(form, "supplier_attachment_form");
            form->reject();
            details->reject();
            ASSERT_TRUE(waitUntil([] { return !visibleDialog<SupplierDetailsDialog>(); }));
            continue;
        }
        // Neither file nor address is given, so the form has to refuse and stay open.
        ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
        EXPECT_TRUE(waitUntil(
            [form] { return noticesOn(*form).contains(QStringLiteral("Selecione um arquivo ou informe uma URL.")); }));
        EXPECT_TRUE(form->isVisible());
        // Name and address are typed with spaces around them, and the body compared below has
        // neither.
        type(form->findChild<QLineEdit*>(QStringLiteral("attachmentName")), QStringLiteral(" Contrato "));
        type(form->findChild<QLineEdit*>(QStringLiteral("attachmentUrl")),
            QStringLiteral(" https://loja.exemplo/c.pdf "));
        ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<SupplierAttachmentDialog>(); }));
        // The whole body is compared, so a key for a stored file, or an empty one, would fail here
        // too.
        EXPECT_EQ(*lastBody("POST", "/v1/suppliers/su1/attachments"),
            (QJsonObject { { "name", "Contrato" }, { "file_url", "https://loja.exemplo/c.pdf" } }));
        EXPECT_TRUE(waitUntil([details] { return noticesOn(*details).contains(QStringLiteral("Anexo registrado.")); }));
    }
}

TEST_F(SuppliersTest, OnlyHttpsAttachmentsOpen)
{
    // The first attachment has an https address and the second a plain http one. The check on web
    // addresses accepts both, so the refusal expected here belongs to the opening.
    const struct
    {
        const char* supplier;
        const char* attachment;
        bool opens;
    } cases[] = { { "su1", "Catálogo on-line", true }, { "su2", "Certidão negativa", false } };
    for (const auto& c : cases) {
        // The desktop is shared by both rounds, and without this the address opened in the first
        // would break the check that nothing was opened in the second.
        desktop.opened.clear();
        openPage(QString::fromUtf8(c.supplier));
        SupplierDetailsDialog* details = waitForDetails();
        ASSERT_TRUE(details);
        details->showTab(SupplierDetailsDialog::Tab::attachments);
        DataCardList* attachments = details->attachments();
        const int row = rowOf(attachments, "name", QString::fromUtf8(c.attachment));
        ASSERT_GE(row, 0) << c.attachment;
        // The rows of the tab just shown need their final places before the point of a menu button
        // can be worked out.
        settleLayouts();
        // Opened from the row's menu, as a user would.
        const std::optional<QPoint> menu = cardPartPoint(*attachments, row, RecordCardDelegate::Part::button);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(chooseMenuEntry(attachments->view()->viewport(), *menu, QStringLiteral("Abrir")));
        if (c.opens) {
            ASSERT_TRUE(waitUntil([this] { return desktop.opened.size() == 1; }));
            EXPECT_EQ(desktop.opened.front().toString(), u"https://dentalsul.exemplo/catalogo");
        } else {
            // The notice is waited for first, because an empty list of opened addresses proves
            // nothing until the choice has been dealt with.
            EXPECT_TRUE(waitUntil(
                [details] { return noticesOn(*details).contains(QStringLiteral("Não foi possível abrir o link.")); }));
            EXPECT_TRUE(desktop.opened.isEmpty()) << "a plain http address is not handed over";
        }
        details->reject();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<SupplierDetailsDialog>(); }));
    }
}

// The names read when the field opened may answer after those read once the manager closed: the older list
// never takes a supplier just registered out of the suggestions.
TEST_F(SuppliersTest, AnOlderReadingOfTheSupplierNamesNeverReplacesANewerOne)
{
    using namespace std::chrono_literals;
    const auto reads = answerTheFirstReadingLate();
    auto* field = show(new SupplierAutocompleteField(
        QString(), [](const QString&) {}, QStringLiteral("Fornecedor")));
    // The first request has arrived and its answer is still on the way, so the reading started
    // below overtakes it.
    ASSERT_TRUE(waitUntil([reads] { return *reads == 1; }));
    // The manager is answered with an empty value, as when it is closed without a saved name. The
    // field must read the names again even so.
    answers().answerNext(SuppliersManagerDialog::dialogKey, QVariant());
    AppIconButton* manage = nullptr;
    // The button is recognized by its tooltip. The assertion after the loop catches a changed
    // text, which would otherwise end in a press on null.
    for (auto* candidate : field->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == u"Gerenciar fornecedores")
            manage = candidate;
    }
    ASSERT_TRUE(manage);
    QTest::mouseClick(manage, Qt::LeftButton);
    // This name is in the second answer and not in the first, so its presence shows that the newer
    // reading was taken.
    ASSERT_TRUE(waitUntil([field] { return field->names().contains(QStringLiteral("Casa das Brocas")); }));
    // Past the older reading's arrival, the newer names still stand.
    EXPECT_FALSE(waitUntil([field] { return !field->names().contains(QStringLiteral("Casa das Brocas")); }, 2500ms));
}

// In the manager too, the list read on opening never replaces the one read after a supplier was saved.
TEST_F(SuppliersTest, TheManagerShowsTheListReadAfterASaveOverAnOlderOne)
{
    using namespace std::chrono_literals;
    const auto reads = answerTheFirstReadingLate();
    // Built directly and not through its opening function, so the test keeps the pointer and
    // deletes the dialog itself at the end.
    auto* manager = new SuppliersManagerDialog(&window());
    manager->show();
    ASSERT_TRUE(waitUntil([reads] { return *reads == 1; }));
    // The form is answered as if a supplier had been saved under this name. No form opens and
    // nothing is posted, as the second reading already contains the supplier.
    answers().answerNext(SupplierFormDialog::dialogKey, QStringLiteral("Casa das Brocas"));
    ASSERT_TRUE(click(manager, QStringLiteral("Novo")));
    // Two rows can come from the second reading alone, since the first has one. The wait so ends
    // while the older answer is still expected.
    ASSERT_TRUE(waitUntil([manager] { return manager->hasLoaded() && manager->list()->model()->rowCount() == 2; }));
    // Past the older reading's arrival, the newer list still stands.
    EXPECT_FALSE(waitUntil([manager] { return manager->list()->model()->rowCount() != 2; }, 2500ms));
    delete manager;
}

TEST_F(SuppliersTest, TheSupplierFieldSuggestsAndTakesTheNameSavedInTheManager)
{
    // Gathers each text the field tells its host, so the last entry is what the host holds at that
    // moment.
    QStringList told;
    auto* field = show(new SupplierAutocompleteField(
        QString(), [&told](const QString& text) { told.append(text); }, QStringLiteral("Fornecedor (opcional)")));
    ASSERT_TRUE(waitUntil([field] { return field->hasLoaded(); }));
    EXPECT_EQ(field->suggestions().size(), 4) << "an empty field suggests every supplier";
    // The space and the missing accent are no hindrance to the suggestions, while the host is told
    // the text unchanged.
    type(field->edit(), QStringLiteral(" protese"));
    EXPECT_EQ(field->suggestions(), QStringList { "Laboratório Prótese Sul" });
    EXPECT_EQ(told.last(), u" protese") << "the host gets the text as typed";
    // Shows all four names although " protese" is still in the field, so a user can look through
    // the list without deleting the text.
    field->showAll();
    EXPECT_EQ(field->suggestions().size(), 4);

    // The delivery truck opens the manager.
    AppIconButton* manage = nullptr;
    for (auto* candidate : field->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == u"Gerenciar fornecedores")
            manage = candidate;
    }
    ASSERT_TRUE(manage);
    EXPECT_EQ(manage->iconName(), u"local_shipping");
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/local_shipping.svg")));
    grabToPng(field, "supplier_autocomplete_field");
    QTest::mouseClick(manage, Qt::LeftButton);
    SuppliersManagerDialog* manager = nullptr;
    ASSERT_TRUE(waitUntil([&manager] {
        manager = visibleDialog<SuppliersManagerDialog>();
        return manager && manager->hasLoaded();
    }));
    EXPECT_EQ(manager->list()->model()->rowCount(), 4);
    grabToPng(manager, "suppliers_manager");
    click(manager, QStringLiteral("Novo"));
    SupplierFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<SupplierFormDialog>()) != nullptr; }));
    // The name is typed with spaces, and the field later takes it without them.
    type(form->findChild<QLineEdit*>(QStringLiteral("supplierName")), QStringLiteral(" Casa das Brocas "));
    click(form, QStringLiteral("Salvar"));
    // Four suppliers and the new one make five. The form has to be gone as well, or the press on
    // "Fechar" could come while it still covers the manager.
    ASSERT_TRUE(waitUntil(
        [manager] { return !visibleDialog<SupplierFormDialog>() && manager->list()->model()->rowCount() == 5; }));
    // The saved name is handed over when the manager closes, not at the save. After a confirmed
    // save the field takes it, in contrast to a lost answer.
    click(manager, QStringLiteral("Fechar"));
    EXPECT_TRUE(waitUntil([field] { return field->text() == u"Casa das Brocas"; }));
    EXPECT_EQ(told.last(), u"Casa das Brocas");
    EXPECT_TRUE(waitUntil([field] { return field->names().contains(QStringLiteral("Casa das Brocas")); }))
        << "the suggestions are loaded again";
}

// Walking the suggestions with the arrow keys writes the row into the field: the host must hold what the
// field shows, also when the list is then closed without Enter.
TEST_F(SuppliersTest, TheHostHoldsTheNameTheSuggestionKeysPutInTheField)
{
    QStringList told;
    auto* field = show(new SupplierAutocompleteField(
        QString(), [&told](const QString& text) { told.append(text); }, QStringLiteral("Fornecedor")));
    ASSERT_TRUE(waitUntil([field] { return field->hasLoaded(); }));
    field->edit()->setFocus();
    // Without the accent "pro" is still found in "Laboratório Prótese Sul", so there is a
    // suggestion for the keys to walk to.
    type(field->edit(), QStringLiteral("pro"));
    auto* completer = field->findChild<QCompleter*>();
    ASSERT_TRUE(completer);
    QAbstractItemView* popup = completer->popup();
    // The list opens after the typing, and keys sent to it before it is visible would not do what
    // they do for a user.
    ASSERT_TRUE(waitUntil([popup] { return popup->isVisible(); }));
    // The key goes to the list and not to the field, because an open completion popup takes the
    // keyboard.
    QTest::keyClick(popup, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([field] { return field->text() != u"pro"; }));
    EXPECT_EQ(told.last(), field->text()) << "a highlighted suggestion is what the field now holds";
    // Escape closes the list without a choice. Whatever text the field is left with, the host must
    // have been told the same.
    QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([popup] { return !popup->isVisible(); }));
    EXPECT_EQ(told.last(), field->text()) << "closing the list keeps the host and the field alike";
}

// Record tags and document types as a manager keeps them against the development service: tags of every
// kind with their badges, system tags fixed, the form that keeps its input until the save succeeded, the
// document type a document tag needs, deletion with the tag put back when it fails, the tab limited to one
// kind, and the document types with their create and delete.

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/print_templates/models/record_tags.h"
#include "features/print_templates/widgets/document_types_tab.h"
#include "features/print_templates/widgets/name_dialog.h"
#include "features/print_templates/widgets/record_tag_dialog.h"
#include "features/print_templates/widgets/record_tags_tab.h"

#include "card_list_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the tags tab and the document types tab. The tag helpers open a tab or its form and
// read the tab's list; tests of the document types build their tab themselves and call session()
// first. lastBody() serves both, showing what was really sent rather than what the form holds.
class RecordTagsTest : public ScreenTest
{
protected:
    // Forms and menus are windows of their own and stay open when an ASSERT ends a test early.
    // They are closed while the main window still exists, before the base class takes its things
    // down.
    void TearDown() override
    {
        closeTopLevelsBut(&window());
        ScreenTest::TearDown();
    }

    // Without a record type the tab shows every kind; with one it is limited to that kind. May be
    // called several times in a test, each call showing a new tab.
    RecordTagsTab* openTags(std::optional<QString> recordType = std::nullopt)
    {
        session();
        resizeWindow(1024, 700);
        auto* tab = show(new RecordTagsTab(std::move(recordType)));
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // Returns an empty object for an unknown name, which callers then find in no list.
    static QJsonObject named(const RecordTagsTab* tab, const QString& name)
    {
        for (const QJsonObject& tag : tab->tags()) {
            if (tag.value(u"name").toString() == name)
                return tag;
        }
        return {};
    }

    static QStringList names(const RecordTagsTab* tab)
    {
        QStringList all;
        for (const QJsonObject& tag : tab->tags())
            all.append(tag.value(u"name").toString());
        return all;
    }

    // Without a tag the form creates, with one it edits. The dialog is looked up without waiting,
    // so it must be visible when the tab's openForm() returns. It may be null, which is why
    // callers assert it before use.
    RecordTagDialog* openForm(RecordTagsTab* tab, std::optional<QJsonObject> tag = std::nullopt)
    {
        tab->openForm(std::move(tag));
        auto* dialog = visibleDialog<RecordTagDialog>();
        EXPECT_TRUE(dialog);
        return dialog;
    }

    // Body of the latest request with this method and path, or an empty object when none was sent;
    // comparing it with a filled object then fails with a readable difference.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto requests = service().requestsTo(method, path);
        return requests.empty() ? QJsonObject() : requests.back().json().toObject();
    }
};

} // namespace

TEST_F(RecordTagsTest, EveryKindShowsItsBadgeAndSystemTagsStayFixed)
{
    RecordTagsTab* tab = openTags();
    EXPECT_EQ(tab->findChild<PageHeader*>()->title(), u"Tags do Prontuário");
    // The one type known to the badge function; ids other than this one count as unknown below.
    const JsonList types { QJsonObject { { "id", "dt-atestado" }, { "name", "Atestado" } } };
    const struct
    {
        // The two fallbacks matter most: an unknown record type is shown as "Nota", and a document
        // type that no longer exists leaves plain "Documento" instead of an empty name after the
        // dot.
        const char* tag;
        const char* badge;
    } badges[] = { { R"({"record_type": "evolution"})", "Evolução" },
        { R"({"record_type": "annotation"})", "Anotação" }, { R"({"record_type": "bogus"})", "Nota" },
        { R"({"record_type": "document", "document_type_id": "dt-atestado"})", "Documento · Atestado" },
        { R"({"record_type": "document", "document_type_id": "gone"})", "Documento" } };
    for (const auto& b : badges) {
        const QJsonObject tag = QJsonDocument::fromJson(b.tag).object();
        EXPECT_EQ(recordTagBadge(tag, types).label, QString::fromUtf8(b.badge)) << b.tag;
    }
    // The position in tags() is used as the row of the card. A missing tag gives an empty object
    // and the index -1, which the next line catches.
    const int system = int(tab->tags().indexOf(named(tab, QStringLiteral("Laboratório"))));
    ASSERT_GE(system, 0);
    EXPECT_FALSE(cardPartPoint(*tab->cards(), system, RecordCardDelegate::Part::button)) << "also for the owner";
    // No card looks clickable: each opens only through its pencil.
    for (int row = 0; row < int(tab->tags().size()); ++row)
        EXPECT_FALSE(cardPartPoint(*tab->cards(), row, RecordCardDelegate::Part::card)) << row;
    // The first tag is no system tag, so the missing button above is due to the tag and not to the
    // user.
    EXPECT_TRUE(cardPartPoint(*tab->cards(), 0, RecordCardDelegate::Part::button));
    // No answer is queued for a question: for a system tag both calls must return before any
    // dialog opens, even when they are called past the missing buttons.
    tab->deleteTag(named(tab, QStringLiteral("Laboratório")));
    tab->openForm(named(tab, QStringLiteral("Laboratório")));
    EXPECT_FALSE(visibleDialog<RecordTagDialog>());
    grabToPng(&window(), "record_tags_1024");
}

TEST_F(RecordTagsTest, TheFormKeepsItsInputUntilTheServiceTookTheTag)
{
    RecordTagsTab* tab = openTags();
    RecordTagDialog* dialog = openForm(tab);
    ASSERT_TRUE(dialog);
    // A blank name says so under the field instead of "Salvar" doing nothing.
    retype(dialog->nameField(), QStringLiteral("   "));
    // Saving goes through the button here, so a disabled "Salvar" would also fail the test.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(dialog->nameField())->errorText(), u"Informe o nome da tag.");
    // The same dialog object must still be open, not a new one in its place.
    EXPECT_EQ(visibleDialog<RecordTagDialog>(), dialog);
    retype(dialog->nameField(), QStringLiteral("  Laudo  "));
    // Typing a valid name takes the message away without another attempt to save.
    EXPECT_TRUE(fieldFrameOf(dialog->nameField())->errorText().isEmpty());
    ASSERT_TRUE(chooseOption(dialog->recordTypeField(), QStringLiteral("Documento")));
    // The field for the document type appears with the kind "Documento".
    EXPECT_FALSE(dialog->documentTypeField()->isHidden());
    dialog->save();
    // The select field carries its message in a frame of its own, found as a child.
    EXPECT_EQ(
        dialog->documentTypeField()->findChild<AppFieldFrame*>()->errorText(), u"Escolha o tipo de documento da tag.");
    // Neither the blank name nor the missing document type reached the service.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/settings/medical-record-tags").empty());
    settleLayouts();
    grabToPng(dialog, "record_tag_form_errors");

    ASSERT_TRUE(chooseOption(dialog->documentTypeField(), QStringLiteral("Atestado")));
    // The first attempt is refused; the next one is stored as the service would.
    auto attempts = std::make_shared<int>(0);
    // The counter sits behind a shared pointer, so that it stays one counter even if the service
    // copies the handler, and lives as long as the handler does.
    service().replace("POST", "/v1/settings/medical-record-tags", [this, attempts](const RecordedRequest& request) {
        // The counter is read before it grows: the first request sees 0 and is refused, the second
        // sees 1 and is stored.
        if ((*attempts)++ == 0)
            return FakeAnswer::json(QJsonObject { { "message", "Nome já usado." } }, 422);
        // The tag is written to the store as well, because the tab reads its list again after the
        // save and must find it there.
        const QJsonObject tag = devService().store().create("medical_record_tags", request.json().toObject());
        return FakeAnswer::json(QJsonObject { { "tag", tag } }, 201);
    });
    dialog->save();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Nome já usado.")); }));
    EXPECT_EQ(visibleDialog<RecordTagDialog>(), dialog) << "still open with what was typed";
    // The blanks around the name stay in the field after a refusal; they are removed in the body
    // sent, as the next check shows.
    EXPECT_EQ(dialog->nameField()->text(), u"  Laudo  ");

    dialog->save();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RecordTagDialog>(); }));
    // Compares the whole object, so a further key in the body would fail as well.
    EXPECT_EQ(lastBody("POST", "/v1/settings/medical-record-tags"),
        QJsonObject({ { "name", "Laudo" }, { "record_type", "document" }, { "document_type_id", "dt-atestado" } }));
    // The form closes before the list has been read again, hence a second wait.
    ASSERT_TRUE(waitUntil([tab] { return names(tab).contains(u"Laudo"); }));

    // A document tag turned into a note loses its document type.
    dialog = openForm(tab, named(tab, QStringLiteral("Atestado")));
    ASSERT_TRUE(chooseOption(dialog->recordTypeField(), QStringLiteral("Nota")));
    dialog->save();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RecordTagDialog>(); }));
    // An id may be a number or a string in the JSON; the helper gives the text needed for the
    // path.
    const QString id = jsonIdAsString(named(tab, QStringLiteral("Atestado")).value(u"id")).value_or(QString());
    // The document type is absent from the body, not sent as null or empty text.
    EXPECT_EQ(lastBody("PUT", "/v1/settings/medical-record-tags/" + id),
        QJsonObject({ { "name", "Atestado" }, { "record_type", "note" } }));
}

TEST_F(RecordTagsTest, ADeletedTagLeavesAtOnceAndComesBackWhenTheDeleteFails)
{
    RecordTagsTab* tab = openTags();
    const QJsonObject retorno = named(tab, QStringLiteral("Retorno"));
    const QString id = jsonIdAsString(retorno.value(u"id")).value_or(QString());
    // A failure by the service itself, after which the tag is still stored.
    service().replace("DELETE", "/v1/settings/medical-record-tags/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    answers().answerNext(confirmDialogKey, true);
    tab->deleteTag(retorno);
    // Read directly after the call, before the answer can have been handled.
    EXPECT_FALSE(names(tab).contains(u"Retorno")) << "leaves before the answer";
    ASSERT_TRUE(waitUntil([tab] { return names(tab).contains(u"Retorno"); }));
    EXPECT_FALSE(notices().isEmpty());

    // A tag the service no longer has counts as deleted, without a notice.
    service().replace("DELETE", "/v1/settings/medical-record-tags/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Not found" } }, 404));
    // The notice of the first failure is still in the list, so only those after this mark are
    // looked at.
    const int noticesBefore = newestNotice();
    answers().answerNext(confirmDialogKey, true);
    // Looked up again, which also shows that the tag put back is complete enough to be deleted.
    tab->deleteTag(named(tab, QStringLiteral("Retorno")));
    // Two requests in all: the one that failed above and this one. The count alone does not say
    // that the answer was handled, so the next wait follows.
    ASSERT_TRUE(waitUntil(
        [this, id] { return service().requestsTo("DELETE", "/v1/settings/medical-record-tags/" + id).size() == 2; }));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(noticesSince(noticesBefore), QStringList());
}

// A deletion whose answer was lost may be done: told as unconfirmed, and the list read again shows it gone.
TEST_F(RecordTagsTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    RecordTagsTab* tab = openTags();
    // The service deletes the tag and drops the answer, so putting the tag back as after a refusal
    // would show something that no longer exists.
    service().injectFault("DELETE", "/v1/settings/medical-record-tags/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    tab->deleteTag(named(tab, QStringLiteral("Retorno")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The general failure text would claim that nothing was done, which is not known here.
    EXPECT_FALSE(notices().contains(QStringLiteral("Operação falhou.")));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    EXPECT_FALSE(names(tab).contains(u"Retorno")) << "the service deleted it";
}

// A creation whose answer was lost may be stored: the form left then (Cancelar) has the list read again,
// which shows the new tag or type, with no word of it being saved.
TEST_F(RecordTagsTest, AFormLeftAfterALostAnswerHasTheListReadAgain)
{
    const struct
    {
        // The name picks the tab and the form; the steps after opening are the same for both.
        const char* name;
        const char* path;
    } cases[] = { { "tag", "/v1/settings/medical-record-tags" }, { "type", "/v1/document-types" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as a QByteArray, because == between two char pointers would compare addresses.
        const bool tag = QByteArray(c.name) == "tag";
        // Exactly one of the two tabs is set in a round. The round for the types relies on the
        // session and window size that openTags() set up in the first.
        RecordTagsTab* tags = tag ? openTags() : nullptr;
        DocumentTypesTab* types = nullptr;
        if (!tag) {
            types = show(new DocumentTypesTab);
            ASSERT_TRUE(waitUntil([types] { return types->state().status() == LoadStatus::ready; }));
        }
        const QString path = QString::fromLatin1(c.path);
        // Counted after the first load, so that a larger number means a further read.
        const std::size_t reads = service().requestsTo("GET", path).size();
        service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
        // Both forms are dialogs with a name field, so base class pointers let the rest of the
        // round be written once.
        QDialog* dialog = nullptr;
        QLineEdit* name = nullptr;
        if (tag) {
            RecordTagDialog* form = openForm(tags);
            ASSERT_TRUE(form);
            dialog = form;
            name = form->nameField();
        } else {
            types->create();
            auto* form = visibleDialog<NameDialog>();
            ASSERT_TRUE(form);
            dialog = form;
            name = form->nameField();
        }
        retype(name, QStringLiteral("Perdida"));
        // The first round leaves the same notice text behind; without this mark the second round
        // would find it and pass too early.
        const int noticesBefore = newestNotice();
        ASSERT_TRUE(click(dialog, tag ? QStringLiteral("Salvar") : QStringLiteral("Criar")));
        ASSERT_TRUE(waitUntil([&] { return noticesSince(noticesBefore).contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(" | ").toStdString();
        // The form stays open for another attempt, so the list behind it is left alone until the
        // form goes.
        EXPECT_EQ(service().requestsTo("GET", path).size(), reads) << "nothing read while the form stays";
        ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
        // Cancelling is what starts the read here, since the form knows that its last attempt may
        // have been stored.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > reads; }));
        if (tag) {
            ASSERT_TRUE(waitUntil([tags] { return names(tags).contains(u"Perdida"); }));
        } else {
            ASSERT_TRUE(waitUntil([types] {
                // The state holds no value while nothing is loaded; an empty list then simply
                // keeps the wait going.
                const JsonList shown = types->state().value().value_or(JsonList());
                return std::any_of(shown.cbegin(), shown.cend(),
                    [](const QJsonObject& type) { return type.value(u"name").toString() == u"Perdida"; });
            }));
        }
        // Closes what the round left open, so that the next lookup of a visible dialog cannot find
        // an old one.
        closeTopLevelsBut(&window());
    }
}

TEST_F(RecordTagsTest, ATabLimitedToOneKindCreatesOnlyThatKind)
{
    const struct
    {
        // The stored value, not the title, is what the tab gets and what must come back in the
        // body.
        const char* type;
        const char* title;
    } cases[] = { { "annotation", "Tags de anotação" }, { "exame", "Tags de exame" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        RecordTagsTab* tab = openTags(QString::fromLatin1(c.type));
        EXPECT_EQ(tab->findChild<PageHeader*>()->title(), QString::fromUtf8(c.title));
        for (const QJsonObject& tag : tab->tags())
            EXPECT_EQ(tag.value(u"record_type").toString(), QString::fromLatin1(c.type));
        RecordTagDialog* dialog = openForm(tab);
        ASSERT_TRUE(dialog);
        // With the kind fixed by the tab there is nothing to choose, so the form has no such field
        // at all and returns null.
        EXPECT_FALSE(dialog->recordTypeField());
        retype(dialog->nameField(), QStringLiteral("Nova"));
        dialog->save();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<RecordTagDialog>(); }));
        // The form had no field for the kind, so the value sent can only come from the tab.
        EXPECT_EQ(lastBody("POST", "/v1/settings/medical-record-tags").value(u"record_type").toString(),
            QString::fromLatin1(c.type));
    }
    // Only the exam tags let a user with the exam permission create, and nobody without settings.write edits.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "medical_records.exams.create_tags" } } });
    // The tab is built after the change of user, so its buttons follow the new rights.
    RecordTagsTab* exams = openTags(QStringLiteral("exame"));
    EXPECT_TRUE(exams->mayCreate());
    EXPECT_TRUE(button(exams, QStringLiteral("Nova tag")));
    // This permission covers creating alone: the cards still have no button for editing.
    EXPECT_FALSE(cardPartPoint(*exams->cards(), 0, RecordCardDelegate::Part::button));
    // The same user on another kind, which shows that the permission is tied to the exam tags.
    RecordTagsTab* notes = openTags(QStringLiteral("annotation"));
    EXPECT_FALSE(notes->mayCreate());
    EXPECT_FALSE(button(notes, QStringLiteral("Nova tag")));
    // A user who cannot create is sent to the administrator instead of being offered a button that
    // is not there.
    EXPECT_EQ(recordTagsEmptyText(false, std::nullopt), u"Peça ao administrador para cadastrar tags.");
}

// Whoever may change the clinic's settings manages the document types from a document tag's form.
TEST_F(RecordTagsTest, TheDocumentTypesEntryFollowsTheSettingsRight)
{
    const struct
    {
        const char* name;
        // Both users are staff and differ in this one permission, so the entry's state can come
        // from nothing else.
        QJsonArray permissions;
        bool enabled;
    } cases[] = { { "settings", QJsonArray { "settings.write" }, true },
        { "documents only", QJsonArray { "documents.write" }, false } };
    // Opened for its session and window alone; the tab itself is not used.
    openTags();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changeUser({ { "role", "staff" }, { "permissions", c.permissions } });
        // The form is built directly with the kind "document", so the field for the document type
        // shows without a choice before it. The user has to be changed before this line, as the
        // form is made for the current one.
        auto* dialog = new RecordTagDialog(&window(), std::nullopt, QStringLiteral("document"), {});
        dialog->show();
        ASSERT_TRUE(waitUntil([dialog] { return dialog->documentTypeField()->isVisible(); }));
        dialog->documentTypeField()->open();
        AppSelectSearchMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
        // Both users get the entry; what differs is whether it can be used and what it says.
        auto* entry = menu->findChild<AppManageEntry*>();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->isEnabled(), c.enabled);
        // Off, the entry says why instead of its label.
        EXPECT_EQ(entry->text() == u"Gerenciar tipos de documento", c.enabled) << entry->text().toStdString();
        // The menu goes before the form it belongs to, and the form is deleted in the round that
        // made it. Otherwise the next round's lookup could find the old menu, with the state for
        // the other user.
        menu->close();
        dialog->reject();
        delete dialog;
    }
}

// A clinic without tags of a kind sees the empty state headed by a tag, with the way to create one.
TEST_F(RecordTagsTest, NoTagsShowsTheTagHeadedEmptyState)
{
    // Has to be in place before the tab opens, because openTags() returns only after the first
    // read.
    service().replace(
        "GET", "/v1/settings/medical-record-tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray {} } }));
    RecordTagsTab* tab = openTags(QStringLiteral("exame"));
    EmptyState* empty = nullptr;
    // The empty state is searched for on each try, as it may be built or shown only after the tab
    // reports itself ready.
    ASSERT_TRUE(waitUntil([&] {
        empty = tab->findChild<EmptyState*>();
        return empty && empty->isVisible();
    }));
    EXPECT_EQ(empty->title(), u"Nenhuma tag cadastrada");
    EXPECT_EQ(empty->iconName(), u"sell");
    // The default user may create tags, so the empty state carries its button; the read-only case
    // is checked with the document types.
    EXPECT_TRUE(empty->action());
}

// A read that fails over a list read before says why with its retry, rather than leaving the old list as if
// it were current.
TEST_F(RecordTagsTest, AReadThatFailsOverAListShowsWhyWithARetry)
{
    const struct
    {
        const char* path;
        // Only the start of the message; the service's own words follow it.
        const char* error;
    } cases[] = { { "/v1/settings/medical-record-tags", "Erro ao carregar tags: " },
        { "/v1/document-types", "Erro ao carregar os tipos: " } };
    session();
    resizeWindow(1024, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // QLatin1String compares the text; two plain char pointers would compare addresses.
        const bool tags = c.path == QLatin1String("/v1/settings/medical-record-tags");
        // The tabs are different classes, so the round keeps a plain QWidget and uses the flag to
        // cast back to the type it was created as.
        QWidget* tab = tags ? static_cast<QWidget*>(show(new RecordTagsTab(std::nullopt)))
                            : static_cast<QWidget*>(show(new DocumentTypesTab));
        const auto status = [tab, tags] {
            return tags ? static_cast<RecordTagsTab*>(tab)->state().status()
                        : static_cast<DocumentTypesTab*>(tab)->state().status();
        };
        ASSERT_TRUE(waitUntil([&] { return status() == LoadStatus::ready; }));
        auto* scaffold = tab->findChild<PageScaffold*>();
        ASSERT_TRUE(scaffold);
        // The list is on the page before the service starts to fail, which makes this a failure
        // over shown data rather than a failed first load.
        EXPECT_EQ(scaffold->status(), PageStatus::data);
        service().replace(
            "GET", QString::fromLatin1(c.path), FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
        // Taken after the first read, so the two reads counted below are the ones that follow.
        const std::size_t before = service().requestsTo("GET", QString::fromLatin1(c.path)).size();
        if (tags)
            static_cast<RecordTagsTab*>(tab)->load();
        else
            static_cast<DocumentTypesTab*>(tab)->load();
        ASSERT_TRUE(waitUntil([&] { return status() == LoadStatus::failed; }));
        // The page must switch from data to error, although the earlier list would still be at
        // hand.
        EXPECT_EQ(scaffold->status(), PageStatus::error);
        EXPECT_TRUE(shows(tab, QString::fromUtf8(c.error) + QStringLiteral("Fora do ar")));
        ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
        // One read by load() and one by the button. The service still refuses, so the retry is
        // known by its request and not by a new list.
        EXPECT_TRUE(
            waitUntil([&] { return service().requestsTo("GET", QString::fromLatin1(c.path)).size() == before + 2; }));
        // The tab leaves before the next one is shown, so a round looks at its own page only.
        delete tab;
    }
}

TEST_F(RecordTagsTest, DocumentTypesAreCreatedByNameAndOnlyTheClinicsOwnDeleted)
{
    session();
    resizeWindow(1024, 700);
    auto* tab = show(new DocumentTypesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // A copy of the list as first read; the waits below compare the current size with its size.
    const JsonList types = *tab->state().value();
    // Position of the clinic's own type among the system ones. If it is missing, the result equals
    // the size and the next line stops the test.
    const int own = int(std::find_if(types.cbegin(), types.cend(), [](const QJsonObject& type) {
        return type.value(u"id").toString() == u"dt-4513";
    }) - types.cbegin());
    ASSERT_LT(own, types.size());
    EXPECT_FALSE(cardPartPoint(*tab->cards(), 0, RecordCardDelegate::Part::button)) << "a system type";
    EXPECT_TRUE(cardPartPoint(*tab->cards(), own, RecordCardDelegate::Part::button));

    tab->create();
    auto* dialog = visibleDialog<NameDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->nameField(), QStringLiteral("   "));
    click(dialog, QStringLiteral("Criar"));
    // Checked directly after the click, with the dialog still open for the name typed next.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/document-types").empty()) << "a blank name sends nothing";
    retype(dialog->nameField(), QStringLiteral(" Relatório "));
    click(dialog, QStringLiteral("Criar"));
    // The value is tested first because it may be absent while the list is read again.
    ASSERT_TRUE(
        waitUntil([tab, &types] { return tab->state().value() && tab->state().value()->size() == types.size() + 1; }));
    // The blanks around the name are gone in the body.
    EXPECT_EQ(lastBody("POST", "/v1/document-types"), QJsonObject({ { "name", "Relatório" } }));

    answers().answerNext(confirmDialogKey, true);
    // The position found at the start is used again on the longer list, which holds as long as the
    // new type comes after it. The path checked below confirms that "dt-4513" was the one deleted.
    tab->deleteType(tab->state().value()->at(own));
    ASSERT_TRUE(
        waitUntil([tab, &types] { return tab->state().value() && tab->state().value()->size() == types.size(); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/document-types/dt-4513").size(), 1u);
    grabToPng(&window(), "document_types_1024");
}

// The cards' buttons are painted: the menu key on the current card offers them, and nothing on a card that
// shows none (a system type).
TEST_F(RecordTagsTest, TheMenuKeyOffersACardsButtons)
{
    session();
    resizeWindow(1024, 700);
    auto* tab = show(new DocumentTypesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    const JsonList types = *tab->state().value();
    const auto own = std::find_if(types.cbegin(), types.cend(),
        [](const QJsonObject& type) { return type.value(u"id").toString() == u"dt-4513"; });
    ASSERT_NE(own, types.cend());
    QListView* view = tab->cards()->view();
    // The view needs the focus, as the keys are handled for its current card.
    view->setFocus(Qt::TabFocusReason);
    // Row 0 is a system type, whose card shows no button.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Menu);
    // Waits for something that must not happen: running out the 200 ms is the good result, and a
    // popup would end the wait early and fail.
    EXPECT_FALSE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, std::chrono::milliseconds(200)))
        << "a system type";

    view->setCurrentIndex(view->model()->index(int(own - types.cbegin()), 0));
    // Shift+F10 is the other usual key for a context menu, so both ways are covered in one test.
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* popup = nullptr;
    // The cast gives null for no popup or for one that is not a menu, which keeps the wait going.
    ASSERT_TRUE(waitUntil([&popup] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    // Asserted before first() is called, which needs a list that is not empty.
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions().first()->text(), u"Excluir");
    // Queued before the action runs, because triggering it leads to the question.
    answers().answerNext(confirmDialogKey, true);
    popup->actions().first()->trigger();
    // An action triggered from code does not close its menu as a click would.
    popup->close();
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("DELETE", "/v1/document-types/dt-4513").size() == 1; }));
}

TEST_F(RecordTagsTest, ARefusedTypeChangeSaysWhyAndLeavesTheList)
{
    session();
    resizeWindow(1024, 700);
    auto* tab = show(new DocumentTypesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    const JsonList types = *tab->state().value();
    // Refused for its content with a message of the service, which must reach the user word for
    // word.
    service().replace("POST", "/v1/document-types",
        FakeAnswer::json(QJsonObject { { "message", "Já existe um tipo com esse nome." } }, 422));
    tab->create();
    auto* dialog = visibleDialog<NameDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->nameField(), QStringLiteral("Laudo"));
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Já existe um tipo com esse nome.")); }));
    EXPECT_EQ(dialog->nameField()->text(), u"Laudo") << "the dialog stays with the typed name";
    // The dialog stayed open after the refusal and has to go before the deletion is tried.
    dialog->reject();

    // System types cannot be deleted, so the first type of the clinic's own is taken.
    const auto own
        = std::find_if(types.cbegin(), types.cend(), [](const QJsonObject& type) { return !isSystemTag(type); });
    ASSERT_NE(own, types.cend());
    service().replace(
        "DELETE", "/v1/document-types/{id}", FakeAnswer::json(QJsonObject { { "message", "Tipo em uso." } }, 409));
    answers().answerNext(confirmDialogKey, true);
    tab->deleteType(*own);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Tipo em uso.")); }));
    // The whole list is compared with the copy from the start, so a type that is missing, changed
    // or moved would show.
    EXPECT_EQ(*tab->state().value(), types);
}

// The page reads the list again after a create: an answer without the new type is still a success.
TEST_F(RecordTagsTest, ATypeCreatedWithoutTheTypeInTheAnswerClosesTheDialog)
{
    session();
    resizeWindow(1024, 700);
    auto* tab = show(new DocumentTypesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // The fixed answer also means that nothing is stored. The list does not grow, and the success
    // can be seen only by the closed dialog and the further read.
    service().replace("POST", "/v1/document-types", FakeAnswer::json(QJsonObject(), 201));
    // Counted before the create, so the first load does not pass for the read expected after it.
    const std::size_t reads = service().requestsTo("GET", "/v1/document-types").size();
    tab->create();
    auto* dialog = visibleDialog<NameDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->nameField(), QStringLiteral("Laudo"));
    click(dialog, QStringLiteral("Criar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<NameDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/document-types").size() > reads; }));
    // An empty body in a successful answer must not be reported as a failure.
    EXPECT_TRUE(notices().isEmpty()) << notices().join(u'|').toStdString();
}

TEST_F(RecordTagsTest, WithoutDocumentsWriteTheTypesAreOnlyListed)
{
    session();
    // Reading is allowed, so the list loads; what is missing is the right to change it.
    changeUser({ { "permissions", QJsonArray { "documents.read" } }, { "role", "staff" } });
    resizeWindow(1024, 700);
    auto* tab = show(new DocumentTypesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    const JsonList types = *tab->state().value();
    // Without this the loop over the cards would pass on an empty list without checking anything.
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(button(tab, QStringLiteral("Novo tipo")), nullptr);
    // Goes through all rows, so the clinic's own types are covered as well, which do have a button
    // for a user with the right.
    for (int row = 0; row < int(types.size()); ++row)
        EXPECT_FALSE(cardPartPoint(*tab->cards(), row, RecordCardDelegate::Part::button)) << row;

    // An empty list: the category icon, and no button for this user.
    service().replace(
        "GET", "/v1/document-types", FakeAnswer::json(QJsonObject { { "document_types", QJsonArray() } }));
    // The same tab reads again and goes from a filled list to an empty one.
    tab->load();
    // The value must be there and be empty; a missing value would mean that the read has not
    // delivered yet.
    ASSERT_TRUE(waitUntil([tab] { return tab->state().value() && tab->state().value()->isEmpty(); }));
    auto* empty = tab->findChild<EmptyState*>();
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(waitUntil([empty] { return empty->isVisible(); }));
    EXPECT_EQ(empty->title(), u"Nenhum tipo cadastrado");
    EXPECT_EQ(empty->iconName(), u"category");
    // The empty state offers its create button only to users who may create.
    EXPECT_EQ(empty->action(), nullptr);
    EXPECT_EQ(button(tab, QStringLiteral("Novo tipo")), nullptr);
    grabToPng(&window(), "document_types_empty_read_only");
}

// Needs no window or service, hence a plain TEST: the function turns an exception into text.
TEST(DocumentTypeFailures, TheServiceWordsForARequestTheContextForAnythingElse)
{
    // Builds the failure as an exception pointer without throwing it, with the status and body a
    // refused request would carry.
    const auto refused = [](int status, QJsonValue body) {
        return std::make_exception_ptr(
            RequestFailure(ApiRequest::post(QStringLiteral("/v1/document-types")), status, std::move(body), {}));
    };
    // The function gets two texts of its own. For a refused request the service's message wins,
    // and the short text steps in when the body has none. For another error the longer text comes
    // first, then a colon and the error's own words, so "disco cheio" becomes "Erro ao criar o
    // tipo: disco cheio".
    const std::pair<std::exception_ptr, QString> cases[] = {
        { refused(422, QJsonObject { { "message", "Nome já usado." } }), QStringLiteral("Nome já usado.") },
        { std::make_exception_ptr(PlainFailure(QStringLiteral("Sem espaço no computador"))),
            QStringLiteral("Erro ao criar o tipo: Sem espaço no computador") },
        { refused(422, QJsonObject()), QStringLiteral("Erro ao criar.") },
        { std::make_exception_ptr(std::runtime_error("disco cheio")),
            QStringLiteral("Erro ao criar o tipo: disco cheio") },
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(
            documentTypeFailureText(error, QStringLiteral("Erro ao criar."), QStringLiteral("Erro ao criar o tipo")),
            text);
}

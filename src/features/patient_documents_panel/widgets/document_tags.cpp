/*
 * Reads, creates, renames and deletes document tags through the print settings API, and holds the
 * dialog in which the user manages them. The panel state owns the current list: after a change,
 * reload() reads the tags of the state's document type again and hands them to setTags(). The
 * dialog draws its rows from that list and redraws on tagsChanged instead of patching rows itself.
 * The state is held by QPointer because it can go away while a request or a prompt is awaited.
 */
#include "features/patient_documents_panel/widgets/document_tags.h"

#include "core/api/lost_answer_note.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "features/document_folders/name_prompt.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>

#include <memory>

namespace oravela::document_tags {

namespace {

const PrintSettingsApi& tagsApi() { return readProvider(printSettingsApiProvider); }

// The tag operations name their failure in one fixed sentence.
std::function<QString(std::exception_ptr)> fixedWording(QString text)
{
    return [text = std::move(text)](std::exception_ptr) { return text; };
}

QString tagId(const QJsonObject& tag) { return jsonIdAsString(tag.value(u"id")).value_or(QString()); }

// The prompt's callback yields no value, so the created tag travels back through `into`, shared
// with create(). Arguments are taken by value because the coroutine outlives the call that starts
// it. A failed request throws at the await and leaves `into` as it was.
QCoro::Task<> created(QString name, std::optional<QString> documentTypeId, std::shared_ptr<QJsonObject> into)
{
    // Without a document type the "document_type_id" key is left out of the body, not sent as
    // null.
    QJsonObject body { { "name", name }, { "record_type", QStringLiteral("document") } };
    if (documentTypeId)
        body.insert("document_type_id", *documentTypeId);
    QCoro::Task<QJsonObject> creating = tagsApi().createMedicalRecordTag(body);
    auto awaitedInto = co_await std::move(creating);
    *into = std::move(awaitedInto);
}

// The service's reply is dropped: renameTag() reads the whole list again afterwards.
QCoro::Task<> renamed(QString id, QString name)
{
    QCoro::Task<QJsonObject> renaming = tagsApi().updateMedicalRecordTag(id, QJsonObject { { "name", name } });
    co_await std::move(renaming);
}

// The dialog's content, drawn again after each change.
class DocumentTagsDialog : public AppFormDialog
{
public:
    DocumentTagsDialog(QWidget* context, QPointer<DocumentsPanelState> state)
        : AppFormDialog(context, QStringLiteral("Gerenciar tags"), FormDialogSizing { .requestedWidth = 360 })
        , m_state(std::move(state))
    {
        setObjectName(QStringLiteral("documentTagsDialog"));
        fields()->setTwoColumns(false);
        m_rows = new QWidget(this);
        m_rowsLayout = new QVBoxLayout(m_rows);
        m_rowsLayout->setContentsMargins(0, 0, 0, 0);
        m_rowsLayout->setSpacing(2);
        fields()->addFullWidthField(m_rows);
        QPushButton* add = makeTextButton(QStringLiteral("Nova tag"));
        add->setIcon(appIcon(AppIconKind::add, appColors().inkSoft, 18));
        QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
        connect(add, &QPushButton::clicked, this, [this] { whileAlive(this, addTag(), [] {}); });
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        setActions({ add, close });
        // With the state already gone the dialog still opens, showing the empty-list text and
        // getting no redraws.
        if (m_state)
            connect(m_state, &DocumentsPanelState::tagsChanged, this, &DocumentTagsDialog::redraw);
        redraw();
    }

private:
    void redraw()
    {
        while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                // The row may hold the button whose click is still being handled, so it is hidden
                // at once and deleted later from the event loop.
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        const JsonList tags = m_state ? m_state->tags() : JsonList {};
        if (tags.isEmpty()) {
            auto* none = new QLabel(QStringLiteral("Nenhuma tag deste tipo de documento ainda."), m_rows);
            none->setTextFormat(Qt::PlainText);
            none->setWordWrap(true);
            m_rowsLayout->addWidget(none);
        }
        for (const QJsonObject& tag : tags)
            m_rowsLayout->addWidget(tagRow(tag));
        // Drawn after the dialog's buttons, the rows would otherwise come after them in the Tab order.
        keepTabStopsInPlace(m_rows);
    }

    QWidget* tagRow(const QJsonObject& tag)
    {
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("documentTagRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(readText(tag, u"name"), row);
        name->setTextFormat(Qt::PlainText);
        layout->addWidget(name, 1);
        auto* rename = new AppIconButton(AppIconKind::draw, QStringLiteral("Renomear"), row, 18, 32);
        rename->setIconName(QStringLiteral("edit"));
        // The lambda keeps its own copy of the tag, since the list it came from may be replaced
        // before the click. The prompt therefore starts from the name this row shows.
        connect(rename, &AppIconButton::clicked, this, [this, tag] { whileAlive(this, renameTag(tag), [] {}); });
        layout->addWidget(rename);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir"), row, 18, 32);
        remove->setIconName(QStringLiteral("delete"));
        connect(remove, &AppIconButton::clicked, this, [this, tag, remove] { removeTag(tag, remove); });
        layout->addWidget(remove);
        return row;
    }

    // The created tag is not needed here: create() has already reloaded the state, and the rows
    // follow from that.
    QCoro::Task<> addTag()
    {
        QCoro::Task<std::optional<QJsonObject>> creating = document_tags::create(this, m_state);
        co_await std::move(creating);
    }

    QCoro::Task<> renameTag(QJsonObject tag)
    {
        // The dialog can be closed while the prompt is awaited; m_state is a member, so it may be
        // read only if `self` still points to the dialog.
        const QPointer<DocumentTagsDialog> self(this);
        const QString id = tagId(tag);
        // Shared by the prompt's callback and this coroutine, as the write runs inside the prompt.
        // Cancelling before anything was sent leaves no name and false, so nothing is reloaded;
        // leaving after a lost answer gives no name but true, and the list is read again.
        const auto lost = std::make_shared<bool>(false);
        NamePrompt prompt { QStringLiteral("Renomear tag"), readText(tag, u"name"),
            QStringLiteral("Não foi possível renomear a tag"),
            [id, lost](QString name) { return notingLostAnswer(renamed(id, name), lost); } };
        prompt.failureWording = fixedWording(QStringLiteral("Não foi possível renomear a tag."));
        QCoro::Task<std::optional<QString>> asking = promptName(this, std::move(prompt));
        const std::optional<QString> name = co_await std::move(asking);
        // Left after a lost answer, the tag may carry the new name: the list read again shows it.
        if ((name || *lost) && self) {
            QCoro::Task<> reloading = reload(m_state);
            co_await std::move(reloading);
        }
    }

    // Asked and sent once: "Excluir" pressed again while the deletion travels would only fail.
    void removeTag(const QJsonObject& tag, QAbstractButton* button)
    {
        const QString id = tagId(tag);
        // Copied out of the member so that the callbacks below can check the state without going
        // through the dialog.
        const QPointer<DocumentsPanelState> state = m_state;
        const auto reread = [this, state] { whileAlive(this, reload(state), [] {}); };
        confirmThenWriteOnce(this, m_deleting, id,
            { { QStringLiteral("Excluir tag"),
                  QString(u"Excluir a tag \"" + readText(tag, u"name") + u"\"? Ela sai dos documentos que a usam."),
                  QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true },
                [id] { return tagsApi().deleteMedicalRecordTag(id); },
                [state, id, reread] {
                    if (state)
                        Q_EMIT state->tagDeleted(id);
                    // The list is read after tagDeleted went out. DocumentTagPicker drops the id
                    // from its selection on that signal alone; its rebuild on a new list would
                    // leave the id chosen without a chip.
                    reread();
                },
                // A lost answer proves nothing: the list read again shows what the service holds, and the
                // document being written keeps its tags.
                [this](std::exception_ptr failure) {
                    if (isOutcomeUnknown(failure))
                        AppNotice::warning(this, unconfirmedSaveText(failure));
                    else
                        AppNotice::info(this, QStringLiteral("Não foi possível excluir a tag."));
                },
                reread, buttonBusy(button) });
    }

    QPointer<DocumentsPanelState> m_state;
    // Ids of the tags being deleted. Kept on the dialog and not on the buttons, because a redraw
    // replaces the buttons while a deletion may still be running.
    QSet<QString> m_deleting;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace

// A failed read is not reported: the caller gets an empty list, the same as for a type without
// tags.
QCoro::Task<JsonList> load(std::optional<QString> documentTypeId)
{
    try {
        QCoro::Task<JsonList> loading = tagsApi().getMedicalRecordTags(QStringLiteral("document"), documentTypeId);
        JsonList tags = co_await std::move(loading);
        co_return tags;
    } catch (...) {
        // The tags only narrow lists: without them every list shows all.
    }
    co_return JsonList {};
}

// The state is checked twice, before its document type is read and again after the wait, during
// which the panel may have closed.
QCoro::Task<> reload(QPointer<DocumentsPanelState> state)
{
    if (!state)
        co_return;
    QCoro::Task<JsonList> loading = load(state->documentTypeId());
    JsonList tags = co_await std::move(loading);
    if (state)
        state->setTags(std::move(tags));
}

QList<AppSelectOption> filterOptions(const JsonList& tags)
{
    // The first entry carries an invalid QVariant, standing for no filter. One tag with id "7" and
    // name "Exames" gives two options: "Todas as tags" without a value, then "Exames" with "7".
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todas as tags") } };
    for (const QJsonObject& tag : tags)
        options.append({ tagId(tag), readText(tag, u"name") });
    return options;
}

// Tags without a name are skipped, so the result can be shorter than the document's tag list and
// positions in the two need not match.
QStringList namesOf(const QJsonObject& document)
{
    QStringList names;
    for (const QJsonObject& tag : readList(document, u"tags")) {
        const QString name = readText(tag, u"name");
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// Ends in one of three ways: with a name, the list is reloaded and the tag returned; with no name
// but a lost answer, the list is reloaded and nothing returned; with neither, nothing is reloaded
// or returned.
QCoro::Task<std::optional<QJsonObject>> create(QWidget* context, QPointer<DocumentsPanelState> state)
{
    const QPointer<QWidget> guard(context);
    // Read before the prompt opens, so the tag belongs to the type shown when the user asked for
    // it, even if the panel changes type meanwhile. Without a state the tag is created with no
    // type.
    const std::optional<QString> typeId = state ? state->documentTypeId() : std::nullopt;
    auto made = std::make_shared<QJsonObject>();
    const auto lost = std::make_shared<bool>(false);
    NamePrompt prompt { QStringLiteral("Nova tag"), QString(), QStringLiteral("Não foi possível criar a tag"),
        [typeId, made, lost](QString name) { return notingLostAnswer(created(name, typeId, made), lost); } };
    prompt.failureWording = fixedWording(QStringLiteral("Não foi possível criar a tag."));
    QCoro::Task<std::optional<QString>> asking = promptName(context, std::move(prompt));
    const std::optional<QString> name = co_await std::move(asking);
    // Left after a lost answer, the tag may have been made: the list read again shows it.
    if (!name && !*lost)
        co_return std::nullopt;
    QCoro::Task<> reloading = reload(state);
    co_await std::move(reloading);
    if (!name)
        co_return std::nullopt;
    co_return *made;
}

// The dialog's own result is dropped, because its changes reach the panel through the state.
QCoro::Task<> manage(QWidget* context, QPointer<DocumentsPanelState> state)
{
    auto* dialog = new DocumentTagsDialog(context, std::move(state));
    QCoro::Task<std::optional<QVariant>> showing = runAppDialog(dialog, QStringLiteral("documentTags"));
    co_await std::move(showing);
}

// Looks up the current user at each call. Widgets that keep the answer, such as the picker's
// manage button, follow a changed right only at their next refresh.
bool mayManage() { return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")); }

// The right is evaluated when the entry is built, so an entry kept for longer holds the answer of
// that moment.
AppSelectManage manageEntry(std::function<void()> onTap)
{
    return { std::move(onTap), mayManage(), QStringLiteral("Gerenciar tags") };
}

} // namespace oravela::document_tags

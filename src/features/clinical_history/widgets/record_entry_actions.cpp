/*
 * Offers the actions of one history entry and runs the chosen one. showMenu() works out the lines
 * from the entry, the user's rights and the document's deletion state, and each enabled line leads
 * to run() with its value. run() passes most choices to functions shared with other views, while
 * attach() and archive() also keep track of what is still on its way.
 */
#include "features/clinical_history/widgets/record_entry_actions.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/pixel_font.h"
#include "core/time/clinic_clock.h"
#include "features/clinical_history/widgets/procedure_edit_dialog.h"
#include "features/clinical_history/widgets/record_deletion.h"
#include "features/clinical_history/widgets/record_entry_operations.h"
#include "features/clinical_history/widgets/record_take_out.h"
#include "features/medical_records/medical_record_state.h"

#include <QMenu>
#include <QPointer>

#include <exception>

namespace oravela {

namespace {

QString actionEntryId(const HistoryEntry& entry)
{
    return jsonIdAsString(entry.record.value(u"id")).value_or(QString());
}

} // namespace

RecordEntryActions::RecordEntryActions(QWidget* view, MedicalRecordPanelContext record, OpenEntry openLarge)
    : QObject(view)
    , m_view(view)
    , m_record(std::move(record))
    , m_openLarge(std::move(openLarge))
{
}

// Worked out anew on each call, so the WhatsApp right follows the patient the state holds at that
// moment.
RecordActionRights RecordEntryActions::rights() const
{
    return { .canWrite = m_record.rights.canWrite,
        .canEditEvolution = m_record.rights.canEditEvolution,
        .canDeleteRecords = m_record.rights.canDeleteRecords,
        .canUseWhatsApp = canWhatsAppRecordPatient(m_record.state->patient()) };
}

// Returns the open menu, or null when there is nothing to list, so callers have to check. The menu
// deletes itself on closing, and the pointer is not valid after that.
QMenu* RecordEntryActions::showMenu(const HistoryEntry& entry, const QPoint& globalAnchor, const QList<PartLine>& parts)
{
    const DocumentDeletion deletion = documentDeletionAction(
        entry, readProvider(authProvider).user(), readProvider(clinicClockProvider).currentInstant());
    const QList<RecordActionItem> items = recordActionItems(entry, rights(), deletion);
    if (items.isEmpty() && parts.isEmpty())
        return nullptr;
    auto* menu = new QMenu(m_view);
    menu->setObjectName(QStringLiteral("historyActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // With this object as the connection's context, a line does nothing once the object is
    // destroyed.
    for (const PartLine& part : parts)
        connect(menu->addAction(part.label), &QAction::triggered, this, part.run);
    // The separator needs lines on both sides: two parts and no items give a menu without one.
    if (!parts.isEmpty() && !items.isEmpty())
        menu->addSeparator();
    for (const RecordActionItem& item : items) {
        QAction* action = menu->addAction(item.label);
        action->setEnabled(item.enabled);
        // A line without a value names no action for run(); it is set in the smaller font.
        if (item.value.isEmpty())
            action->setFont(pixelFont(menu->font(), 12, QFont::Normal));
        // The entry and value are captured as copies because the choice comes after showMenu() has
        // returned, when its references may be gone.
        if (item.enabled)
            connect(action, &QAction::triggered, this, [this, entry, value = item.value] { run(entry, value); });
    }
    // popup() returns at once, unlike exec(), so the caller gets the menu while it is still open.
    menu->popup(globalAnchor);
    return menu;
}

// Does not look at the rights itself: it counts on being called with a value the menu offered as
// enabled. A value that matches no branch does nothing.
void RecordEntryActions::run(const HistoryEntry& entry, const QString& value)
{
    MedicalRecordState* state = m_record.state;
    if (value == u"view")
        m_openLarge(entry);
    else if (value == u"whatsapp")
        openRecordWhatsApp(m_view, entry, *state);
    else if (value == u"attach")
        attach(entry);
    else if (value == u"export")
        exportRecordOfferingSending(m_view, entry, state);
    else if (value == u"supplies")
        ProcedureEditDialog::start(m_view, state, entry.record);
    else if (value == u"archive")
        archive(entry);
    else if (value == u"delete")
        deleteRecordAfterAsking(m_view, state, actionEntryId(entry));
    else if (value == u"delete_document")
        deleteDocumentEntryAfterAsking(m_view, entry, state);
    else if (value == u"move_document")
        moveDocumentEntry(m_view, entry, state);
    else if (value == u"request_document_deletion")
        requestEntryDeletion(m_view, entry, state);
}

void RecordEntryActions::edit(const HistoryEntry& entry)
{
    // The rights are asked again at the click, so an edit that is no longer offered does not open.
    if (recordOffersEditButton(entry, rights()))
        editHistoryRecord(m_view, m_record.state, entry.record);
}

// A second "Anexar documento" while files are still going up is ignored.
void RecordEntryActions::attach(const HistoryEntry& entry)
{
    if (m_attaching)
        return;
    // Set before the picker opens, so the lock covers choosing the files as well as sending them.
    m_attaching = true;
    QPointer<RecordEntryActions> self(this);
    // Both callbacks release the lock. The bool is ignored because an attempt that sent nothing
    // must also allow the next one.
    whileAlive(
        this, attachFilesToRecord(m_view, m_record.state, actionEntryId(entry)),
        [self](bool) {
            if (self)
                self->m_attaching = false;
        },
        [self](const std::exception_ptr&) {
            if (self)
                self->m_attaching = false;
        });
}

void RecordEntryActions::archive(const HistoryEntry& entry)
{
    const QString id = actionEntryId(entry);
    // The lock is per entry: while "12" is being archived, "15" can still be archived, but a
    // second request for "12" stops here.
    if (m_archiving.contains(id))
        return;
    m_archiving.insert(id);
    QPointer<RecordEntryActions> self(this);
    // Shared by success and failure; without it on the failure path the entry could not be
    // archived again from here.
    const auto done = [self, id] {
        if (self)
            self->m_archiving.remove(id);
    };
    whileAlive(
        this, archiveHistoryRecord(m_view, m_record.state, id), [done](bool) { done(); },
        [done](const std::exception_ptr&) { done(); });
}

} // namespace oravela

#include "moc_record_entry_actions.cpp"

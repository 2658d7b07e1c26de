/*
 * Shows the medications of one prescription as editable rows and sends the whole list back in one
 * update. The dialog holds the rows as data, the rows as first read and the line edits on screen,
 * matched by index. Typed text reaches the data only through collect(), so it runs before rows are
 * rebuilt, removed or saved. On save, prescriptionEditBody() compares the data with what was read,
 * and the result goes out through the save action. The caller awaits the dialog's end.
 */
#include "features/post_visit/widgets/prescription_edit_dialog.h"

#include "core/api/prescription/prescription_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace oravela {

namespace {

// The keys a row can send, in the order prescriptionEditBody() goes through them; other keys of a
// read row pass through untouched.
const QStringList medicationKeys { QStringLiteral("name"), QStringLiteral("dosage"), QStringLiteral("quantity"),
    QStringLiteral("route"), QStringLiteral("frequency"), QStringLiteral("notes") };

// Takes its arguments by value: the coroutine may still be waiting after the caller's own copies
// are gone.
QCoro::Task<> savePrescriptionMedications(QString patientId, QString prescriptionId, QJsonArray medications)
{
    auto sent = readProvider(prescriptionApiProvider)
                    .updatePrescription(patientId, prescriptionId, QJsonObject { { "medications", medications } });
    co_await std::move(sent);
}

// Adding or removing a row must change m_items and m_opened together, since a row is compared on
// save with the opened one at its index.
class PrescriptionEditDialog : public AppFormDialog
{
public:
    PrescriptionEditDialog(QWidget* context, QString patientId, const QJsonObject& prescription)
        : AppFormDialog(context,
            prescription.value(u"title").toString().isEmpty() ? QStringLiteral("Receita")
                                                              : prescription.value(u"title").toString(),
            { .baseWidth = 720, .cap = 720 })
        , m_patientId(std::move(patientId))
        , m_prescriptionId(jsonIdAsString(prescription.value(u"id")).value_or(QString()))
    {
        setObjectName(QStringLiteral("postVisitPrescriptionEdit"));
        auto* body = new QWidget(this);
        m_rows = new QVBoxLayout(body);
        m_rows->setContentsMargins(0, 0, 0, 0);
        fields()->addFullWidthField(body);
        QPushButton* add = makeTextButton(QStringLiteral("Adicionar medicamento"), this);
        m_add = add;
        add->setIcon(themedIcon(u"add", appColors().sage700));
        // The empty object in m_opened marks the row as added, which makes it send all its keys.
        // What is typed in the other rows survives, because render() collects it first.
        connect(add, &QPushButton::clicked, this, [this] {
            m_items.append(QJsonObject());
            m_opened.append(QJsonObject());
            render();
        });
        fields()->addFullWidthField(add);
        m_items = readList(prescription, u"items");
        // A separate value: later edits of m_items leave it as read.
        m_opened = m_items;
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
        m_save = makeFilledButton(QStringLiteral("Salvar a receita"));
        m_save->setObjectName(QStringLiteral("prescriptionSave"));
        setActions({ cancel, m_save });
        m_saveAction = new SaveAction(this, m_save, QStringLiteral("Não consegui salvar a receita"));
        // The service's own refusal as it wrote it; the fixed sentence only when it sent none.
        m_saveAction->setFailureWording([](std::exception_ptr error) {
            return writeFailureText(std::move(error), QStringLiteral("Não consegui salvar a receita."));
        });
        // The rows too: what is typed or taken out while the save travels would be closed away unsent.
        m_saveAction->lockWhileSaving({ cancel, add, body });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        connect(m_save, &QPushButton::clicked, this, [this] { save(); });
        // Comes last because render() uses m_save, and may use m_add.
        render();
    }

    std::shared_ptr<const bool> answerLost() const { return m_saveAction->answerLost(); }

private:
    // The typed rows back into items (the route, which has no field, kept as it was).
    void collect()
    {
        // Both bounds matter: just after "Adicionar medicamento" there can be three items but two
        // rows of edits, so the first two are copied and the new one stays empty. After a removal
        // m_edits is empty and nothing is copied.
        for (int i = 0; i < m_edits.size() && i < m_items.size(); ++i)
            for (auto it = m_edits[i].cbegin(); it != m_edits[i].cend(); ++it)
                if (it.value())
                    m_items[i].insert(it.key(), it.value()->text());
    }

    // Rebuilds all rows from m_items. The typed text is collected before the line edits are
    // deleted, as afterwards their pointers are null and the text is gone.
    void render()
    {
        collect();
        m_edits.clear();
        // Gone at once, so that the check of the form sees only the rows on screen.
        while (QLayoutItem* item = m_rows->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < m_items.size(); ++i)
            m_rows->addWidget(row(i));
        // A prescription without rows can't be saved; save() checks the same again.
        m_save->setEnabled(!m_items.isEmpty());
        // The rows are made after the dialog's buttons: they keep their place in the Tab order.
        keepTabStopsInPlace(m_rows->parentWidget());
        // A row taken out from the keyboard hands the focus on to the row now in its place, else "Adicionar".
        if (const std::optional<int> at = std::exchange(m_focusAfterRemove, std::nullopt)) {
            // The index is capped to the last row: taking out the third of three rows leaves index
            // 2 with two rows, so the second row's name gets the focus. The exchange above clears
            // the request, so a later render doesn't move the focus again.
            if (m_edits.isEmpty())
                m_add->setFocus(Qt::TabFocusReason);
            else if (QLineEdit* name = m_edits.at(std::min(*at, int(m_edits.size()) - 1)).value(QStringLiteral("name")))
                name->setFocus(Qt::TabFocusReason);
        }
    }

    // Builds the widgets for one item and appends its line edits to m_edits. It has to be called
    // for index 0 upwards on an emptied m_edits, otherwise collect() would write texts into the
    // wrong items.
    QWidget* row(int index)
    {
        auto* row = new QWidget(m_rows->parentWidget());
        auto* grid = new QGridLayout(row);
        grid->setContentsMargins(0, 8, 0, 8);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("Item %1").arg(index + 1), row);
        title->setStyleSheet(QStringLiteral("font-weight: 600;"));
        header->addWidget(title, 1);
        QPushButton* remove = makeTextButton(QStringLiteral("Tirar da receita"), row);
        remove->setIcon(themedIcon(u"close", appColors().sage700));
        connect(remove, &QPushButton::clicked, this, [this, index, remove] {
            // Only a button that itself holds the focus asks for it to be handed on.
            if (remove->window()->focusWidget() == remove)
                m_focusAfterRemove = index;
            // Collected while the indexes of m_edits and m_items still agree.
            collect();
            m_items.removeAt(index);
            m_opened.removeAt(index);
            // The old edits no longer match: with A, B and C and A removed, the collect() in
            // render() would write A's text over B.
            m_edits.clear();
            // The button belongs to the row that goes: the rows are made again after its click.
            QMetaObject::invokeMethod(
                this, [this] { render(); }, Qt::QueuedConnection);
        });
        header->addWidget(remove);
        grid->addLayout(header, 0, 0, 1, 2);
        QHash<QString, QPointer<QLineEdit>> edits;
        const QJsonObject& item = m_items[index];
        // Captures by reference, so it is for use within row() only; r, c and span place the field
        // in the two-column grid, whose row 0 is the header.
        auto field = [&](const QString& key, const QString& label, int r, int c, int span) {
            auto* edit = new QLineEdit(item.value(key).toString(), row);
            edit->setObjectName(QStringLiteral("prescription_") + key);
            auto* frame = new AppFieldFrame(label, edit, row);
            // Only the name is required, and spaces alone count as empty.
            if (key == u"name")
                frame->setValidator([edit]() -> std::optional<QString> {
                    if (edit->text().trimmed().isEmpty())
                        return QStringLiteral("Informe o medicamento");
                    return std::nullopt;
                });
            grid->addWidget(frame, r, c, 1, span);
            edits.insert(key, edit);
        };
        field(QStringLiteral("name"), QStringLiteral("Medicamento"), 1, 0, 1);
        field(QStringLiteral("dosage"), QStringLiteral("Dose"), 1, 1, 1);
        field(QStringLiteral("frequency"), QStringLiteral("Como tomar"), 2, 0, 1);
        field(QStringLiteral("quantity"), QStringLiteral("Quantidade"), 2, 1, 1);
        field(QStringLiteral("notes"), QStringLiteral("Orientação"), 3, 0, 2);
        m_edits.append(edits);
        return row;
    }

    // Validates the fields on screen first, then collects them, so the body is built from texts
    // that passed.
    void save()
    {
        if (m_items.isEmpty() || !validateAndScrollToFirstError(this))
            return;
        collect();
        const QJsonArray medications = prescriptionEditBody(m_items, m_opened);
        // The action gets its own copies of the ids and the body, so what it sends is fixed at the
        // press.
        m_saveAction->run([patient = m_patientId, id = m_prescriptionId, medications] {
            return savePrescriptionMedications(patient, id, medications);
        });
    }

    QString m_patientId;
    QString m_prescriptionId;
    JsonList m_items;
    // Each row as it was read (empty for a row added here), in the same order.
    JsonList m_opened;
    // One map per row on screen, from key to line edit; a pointer turns null once its line edit is
    // deleted.
    QList<QHash<QString, QPointer<QLineEdit>>> m_edits;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_add = nullptr;
    SaveAction* m_saveAction = nullptr;
    // Set by a removal and used up by the next render().
    std::optional<int> m_focusAfterRemove;
};

} // namespace

// Example: read with name "Dipirona" and dosage "500 mg", and the dosage now "1 g ", the row goes
// out with the same name and dosage "1 g". A quantity that was not read and is still blank is left
// out.
QJsonArray prescriptionEditBody(const JsonList& rows, const JsonList& opened)
{
    QJsonArray medications;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QJsonObject& row = rows.at(index);
        // Past the end of `opened` this gives an empty object, so such a row counts as added.
        const QJsonObject read = opened.value(index);
        // The row as read (its keys the dialog has no field for included), each text changed trimmed.
        QJsonObject medication = read;
        for (const QString& key : medicationKeys) {
            const QString typed = row.value(key).toString();
            // An untouched text keeps its read value, outer spaces included. A value that is not a
            // string, such as the number 30, reads as empty text here, so it too goes out as it
            // was while its field stays empty.
            if (read.contains(key) && typed == read.value(key).toString())
                continue;
            // Written when the key was read and its text changed (a cleared one goes out as an
            // empty string), when a key not read now has text, or when the row was added.
            if (read.contains(key) || !typed.trimmed().isEmpty() || read.isEmpty())
                medication.insert(key, typed.trimmed());
        }
        medications.append(medication);
    }
    return medications;
}

// Completes when the dialog has ended. The lost-answer flag is shared with runFormDialog() before
// the wait begins.
QCoro::Task<FormDialogEnd> editPostVisitPrescription(QWidget* context, QString patientId, QJsonObject prescription)
{
    auto* dialog = new PrescriptionEditDialog(context, std::move(patientId), prescription);
    auto shown = runFormDialog(dialog, prescriptionEditDialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(shown);
    co_return end;
}

} // namespace oravela

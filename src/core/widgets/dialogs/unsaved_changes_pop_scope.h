#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AppDialog;

// Asks "Descartar alterações?" before a dialog whose text fields were edited is left (Escape, the title's
// close button, the window's close). The texts the fields hold when the dialog is first shown (a loaded
// record) are the baseline; editing a text back to it makes the form clean again. The watched fields
// (QLineEdit, QTextEdit, QPlainTextEdit) belong to the form.
class UnsavedChangesPopScope : public QObject
{
    Q_OBJECT

public:
    // ModalAnswers key of the confirmation (answer true to discard).
    static inline const QString dialogKey = QStringLiteral("discard_changes");

    UnsavedChangesPopScope(AppDialog* dialog, QList<QObject*> textFields);

    bool isDirty() const { return m_dirty; }
    bool hasBaseline() const { return m_baseline.has_value(); }

Q_SIGNALS:
    void dirtyChanged(bool dirty);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordBaseline();
    void check();
    void askToDiscard();
    QStringList currentTexts() const;

    QPointer<AppDialog> m_dialog;
    QList<QPointer<QObject>> m_fields;
    std::optional<QStringList> m_baseline;
    bool m_dirty = false;
    bool m_asking = false;
};

// The text a QLineEdit, QTextEdit or QPlainTextEdit holds; empty for anything else.
QString editableFieldText(const QObject* field);

// The discard confirmation over `context`: true when the user chose "Descartar".
QCoro::Task<bool> confirmDiscardChanges(QWidget* context);

} // namespace oravela

#pragma once

#include "features/clinical_history/record_attachments.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QPushButton;

namespace oravela {

// The files picked for a note before it exists: one chip per file (exam results with a laboratory icon),
// each removable, and the button that picks more. They are uploaded once the note was saved.
class ComposerAttachments : public QWidget
{
    Q_OBJECT

public:
    explicit ComposerAttachments(QString patientId, QWidget* parent = nullptr);

    // The attach button, made where the composer places it: with its label, or as an icon whose tooltip
    // says the same.
    QPushButton* createAttachButton(QWidget* parent);
    QAbstractButton* createAttachIconButton(QWidget* parent);
    const PickedRecordAttachments& picked() const { return m_picked; }
    int count() const { return int(m_picked.files.size() + m_picked.exams.size()); }
    // While the note is being saved nothing is picked or removed.
    void setSaving(bool saving);
    // Uploads what was picked to the new note and empties the list; answers what to tell the user (empty
    // when every file went up with its tag).
    QCoro::Task<QString> uploadTo(QString recordId);

private:
    QCoro::Task<> pick();
    void refresh();
    void addChip(const QString& name, bool exam, int index);
    void remove(bool exam, int index);

    QString m_patientId;
    PickedRecordAttachments m_picked;
    bool m_saving = false;
    bool m_uploading = false;
    bool m_picking = false;
    QList<QPointer<QAbstractButton>> m_buttons;
};

} // namespace oravela

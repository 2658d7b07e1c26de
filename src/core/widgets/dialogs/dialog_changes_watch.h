#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <optional>

class QDialog;
class QWidget;

namespace oravela {

// What the user changed in a dialog's fields. A field counts from the moment the user first reaches it (a key,
// a click, a drop), with the value it held then, so whatever the program puts in before (a loaded record, a
// list that arrived late) is never taken for the user's work; a field edited back to that value is clean
// again. Fields are line and text edits, check boxes and switches, drop-downs and spin boxes, and the kit's
// fields that name their value as their user property; a widget marked with ignoreForUnsavedChanges (a
// search box) is none.
class DialogChangesWatch : public QObject
{
public:
    explicit DialogChangesWatch(QDialog* dialog);

    bool isDirty() const;
    // What was changed so far is kept (a save that leaves the dialog open).
    void forgetChanges();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool shown);
    void noteReached(QObject* target);
    void reach(QWidget* field);

    struct Reached
    {
        QPointer<QWidget> field;
        QVariant value;
    };

    // The dialog is told apart by address, as its events keep coming while it is destroyed.
    QPointer<QObject> m_dialog;
    QList<Reached> m_reached;
    bool m_following = false;
    bool m_registered = false;
};

// Marks `widget` as no field of its dialog's work: typing into it is never asked about before closing.
void ignoreForUnsavedChanges(QWidget* widget);

// The value of a widget as a field of a form, or none when it is no field (buttons, lists, labels, a
// read-only edit).
std::optional<QVariant> formFieldValue(const QWidget* widget);

} // namespace oravela

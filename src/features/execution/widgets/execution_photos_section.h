#pragma once

#include "features/execution/models/execution_form.h"

#include <QWidget>

class QPushButton;

namespace oravela {

class BusyButtonIcon;
class FlowLayout;

// The photos of one moment of the visit ("before" on the triage tab, "after" on the evolution tab):
// thumbnails of the photos taken, each removable, and "Adicionar foto".
class ExecutionPhotosSection final : public QWidget
{
    Q_OBJECT

public:
    ExecutionPhotosSection(ExecutionForm& form, QString moment, QWidget* parent = nullptr);

    const QString& moment() const { return m_moment; }
    QPushButton* addButton() const { return m_add; }
    bool isUploading() const;
    // Shows the form's photos of this moment again.
    void showPhotos();
    // One upload at a time for the whole dialog.
    void setUploading(bool uploading);

Q_SIGNALS:
    void addRequested();
    // A photo was taken out of the form.
    void removed();

private:
    QWidget* thumbnail(const QJsonObject& photo, int index);
    // The viewer over this moment's photos, opened on the one at `formIndex` of the form's list.
    void showLarge(int formIndex);

    ExecutionForm& m_form;
    QString m_moment;
    QPushButton* m_add;
    BusyButtonIcon* m_busy = nullptr;
    QWidget* m_row;
    FlowLayout* m_thumbnails;
};

} // namespace oravela

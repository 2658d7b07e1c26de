#pragma once

#include "core/json/json_read.h"
#include "features/appointment_detail/appointment_insurance_slot.h"

#include <QJsonObject>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class BusySpinner;

// The "Geral" page of the appointment detail: the unfinished-execution banner, the appointment's facts,
// the notes (saved when the field is left) and the photos of its execution.
class DetailGeneralTab final : public QWidget
{
    Q_OBJECT

public:
    explicit DetailGeneralTab(JsonList members, QWidget* parent = nullptr);

    void showAppointment(const QJsonObject& appointment);
    void showPhotos(const JsonList& photos);
    void setSaving(bool saving);

    QPlainTextEdit* notesField() const { return m_notes; }
    QString notesText() const;
    void setNotesText(const QString& text);

signals:
    void notesLeft();
    void discardDraftRequested();
    // "Ver composição", offered for appointments that name a service.
    void compositionRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDetails(const QJsonObject& appointment);
    QWidget* buildDraftBanner();
    QWidget* buildNotes();
    QWidget* placeHolder();

    JsonList m_members;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_detailsPlace = nullptr;
    QWidget* m_details = nullptr;
    QWidget* m_photosPlace = nullptr;
    QWidget* m_photos = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    BusySpinner* m_saving = nullptr;
    AppointmentInsuranceBlock m_insurance;
};

} // namespace oravela

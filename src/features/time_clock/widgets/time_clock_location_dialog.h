#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppDialogTitle;
class BusySpinner;
class SaveAction;
class TimeClockLocationMap;
struct TimeClockLocationForm;
struct TimeClockPoint;

// Creates or edits one allowed punch place: its name, radius and address, and its point set by tapping the
// map, by the device's position or by typing the coordinates; the circle shows what will count as inside.
// `onSave` stores the finished record; the dialog closes with it only once that succeeded and otherwise
// shows why at its top, keeping everything typed. Every attempt sends the same record id.
class TimeClockLocationDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using OnSave = std::function<QCoro::Task<void>(QJsonObject record)>;

    static inline const QString dialogKey = QStringLiteral("time_clock_location");

    TimeClockLocationDialog(QWidget* context, std::optional<QJsonObject> initial, OnSave onSave);
    ~TimeClockLocationDialog() override;

    TimeClockLocationMap* map() const { return m_map; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* radiusField() const { return m_radius; }
    QLineEdit* addressField() const { return m_address; }
    QLineEdit* latitudeField() const { return m_latitude; }
    QLineEdit* longitudeField() const { return m_longitude; }
    QString saveError() const;
    QString locationMessage() const;

    // A tap on the map or a located position: the coordinates with six decimals.
    void setPoint(const TimeClockPoint& point);
    // The record as it would be sent now (its id made on the first call).
    QJsonObject record();
    // Set once a save's answer was lost: the list may be stored though the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QLineEdit* addTextField(const QString& key, const QString& label, const QString& text, bool fullRow);
    void addValidators();
    void addLocateRow();
    void addMapBlock();
    void redrawMap();
    TimeClockLocationForm form() const;
    void locate();
    void setLocating(bool locating);
    void save();
    void setFormSaving(bool saving);

    std::optional<QJsonObject> m_initial;
    OnSave m_onSave;
    QString m_id;
    AppDialogTitle* m_title = nullptr;
    QLabel* m_saveError = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_radius = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLineEdit* m_longitude = nullptr;
    QPushButton* m_locate = nullptr;
    BusySpinner* m_locateSpinner = nullptr;
    QLabel* m_locationMessage = nullptr;
    TimeClockLocationMap* m_map = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
    bool m_locating = false;
    bool m_saving = false;
};

// Opens the dialog; saved once the record is stored, unconfirmed when it was left after a lost answer.
QCoro::Task<FormDialogEnd> showTimeClockLocationDialog(
    QWidget* context, std::optional<QJsonObject> initial, TimeClockLocationDialog::OnSave onSave);

} // namespace oravela
